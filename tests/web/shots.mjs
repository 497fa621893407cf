// Screenshots of the web build in headless chromium, as a new player's first minute shows
// it: the loading text on a slow connection, the main screen, the upgrade window, and the
// tray holding the tutorial's two swords; then the page's own cards: a 360 px phone at device
// ratio 3 (the canvas drawn at ratio 2), the same phone held sideways, a second tab, and a
// failed download; a save that could not be read, and the note of a browser without IndexedDB.
// Usage: node shots.mjs BUILD_WEB_DIR OUT_DIR [WIDTHxHEIGHT ...]   (default 540x1170 720x1600)
import fs from "node:fs";
import path from "node:path";
import { PredefinedNetworkConditions } from "puppeteer-core";
import { launch, phonePage, serve, tap, until, waitForGame } from "./lib.mjs";
import { INJECTED, openGame } from "./save.mjs";

const BATTLE = "UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root";
const UPGRADE = "UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow/Root/background";
const [root, outDir, ...sizes] = process.argv.slice(2);
if (!root || !outDir) {
  console.error("usage: node shots.mjs BUILD_WEB_DIR OUT_DIR [WIDTHxHEIGHT ...]");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await serve(root);
try {
  {
    // The page's own loading text, held on screen by a slow connection.
    const browser = await launch();
    try {
      const { page } = await phonePage(browser, 540, 1170);
      await page.emulateNetworkConditions(PredefinedNetworkConditions["Slow 3G"]);
      await page.goto(server.url, { waitUntil: "domcontentloaded" });
      await pause(4000);
      const file = path.join(outDir, "loading-540x1170.png");
      await page.screenshot({ path: file });
      console.log(file);
    } finally {
      await browser.close();
    }
  }
  for (const size of sizes.length ? sizes : ["540x1170", "720x1600"]) {
    const [width, height] = size.split("x").map(Number);
    const browser = await launch();
    try {
      const { page, log } = await phonePage(browser, width, height);
      const shot = async (name) => {
        const file = path.join(outDir, `${name}-${size}.png`);
        await page.screenshot({ path: file });
        console.log(file);
      };
      await page.goto(server.url, { waitUntil: "load" });
      await waitForGame(page, 90000).catch((error) => {
        console.error(log.slice(-20).join("\n"));
        throw error;
      });
      await pause(1500);
      await shot("main-screen");
      await tap(page, `${BATTLE}/btnUpgrade`);
      await pause(800);
      await shot("upgrade-window");
      await tap(page, `${UPGRADE}/BuildScroll View/imgBuilding/Content/Sword/btnBuild`);
      await pause(3000);
      await tap(page, `${BATTLE}/OrderBG/imgOrderBG/Slot0/btnAdd`);
      await pause(800);
      await tap(page, "UIRoot2D(Clone)/ModalCanvas/Win_OrderWindow/Root/background/Order/Card0/btnAccept");
      await pause(800);
      await tap(page, `${BATTLE}/OrderBG/btnUP`);
      await pause(2000);
      await shot("tray-weapons");
    } finally {
      await browser.close();
    }
  }
  {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      const shot = async (name) => {
        const file = path.join(outDir, `${name}.png`);
        await page.screenshot({ path: file });
        console.log(file);
      };
      await page.setViewport({ width: 360, height: 800, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
      await page.goto(server.url, { waitUntil: "load" });
      await waitForGame(page, 90000);
      await pause(1500);
      await shot("phone-360x800-ratio3");
      await page.setViewport({ width: 800, height: 360, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
      await pause(800);
      await shot("sideways-800x360");
      const second = await browser.newPage();
      await second.setViewport({ width: 360, height: 800, isMobile: true, hasTouch: true });
      await second.goto(server.url, { waitUntil: "load" });
      await until("the second tab is refused", () => second.evaluate(() => document.body.dataset.state === "elsewhere"),
                  10000);
      const file = path.join(outDir, "second-tab-360x800.png");
      await second.screenshot({ path: file });
      console.log(file);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}

// A failed download of the assets, with its details fold opened.
const broken = await serve(root, ["index.data"]);
try {
  const browser = await launch();
  try {
    const { page } = await phonePage(browser, 360, 800);
    await page.goto(broken.url, { waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.state === "failed", { timeout: 90000 });
    await page.evaluate(() => { document.querySelector("#status details").open = true; });
    const file = path.join(outDir, "failed-download-360x800.png");
    await page.screenshot({ path: file });
    console.log(file);
  } finally {
    await browser.close();
  }
} finally {
  await broken.close();
}

// The save's cards: its first read fails, and a browser without IndexedDB plays on a page-long save.
const saveServer = await serve(root);
try {
  const browser = await launch();
  try {
    for (const [name, init] of [["unreadable-save", INJECTED.failFirstRead], ["no-indexeddb", INJECTED.noIndexedDB]]) {
      const page = await openGame(browser, saveServer.url, init);
      await pause(1500);
      const file = path.join(outDir, `${name}-360x800.png`);
      await page.setViewport({ width: 360, height: 800, isMobile: true, hasTouch: true });
      await pause(500);
      await page.screenshot({ path: file });
      console.log(file);
      await page.close();
    }
  } finally {
    await browser.close();
  }
} finally {
  await saveServer.close();
}
