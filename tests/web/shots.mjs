// Screenshots of the web build in headless chromium, as a new player's first minute shows
// it: the loading text on a slow connection, the main screen, the upgrade window, and the
// tray holding the tutorial's two swords.
// Usage: node shots.mjs BUILD_WEB_DIR OUT_DIR [WIDTHxHEIGHT ...]   (default 540x1170 720x1600)
import fs from "node:fs";
import path from "node:path";
import { PredefinedNetworkConditions } from "puppeteer-core";
import { launch, phonePage, serve, tap, waitForGame } from "./lib.mjs";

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
} finally {
  await server.close();
}
