// Browser smoke test of the web build: the game loads and draws at a phone's size, a new
// player builds the sword floor by touch, the floor is still there after a reload and after
// one more with the server gone (the offline worker's copy), and pages that cannot load say so.
// Usage: node smoke.mjs BUILD_WEB_DIR [SCREENSHOT.png]
import fs from "node:fs";
import { decodePng, largestColourShare, launch, phonePage, preference, saveCopied, serve, tap, TestFailure,
         until, waitForGame } from "./lib.mjs";

const TIME_LIMIT_MS = 240000;
const LOAD_MS = 90000;
const UPGRADE = "UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade";
const BUILD_SWORD =
  "UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow/Root/background/BuildScroll View/imgBuilding/Content/Sword/btnBuild";

const root = process.argv[2];
const shotFile = process.argv[3];
if (!root || !fs.existsSync(`${root}/index.html`)) {
  console.error(`usage: node smoke.mjs BUILD_WEB_DIR [SCREENSHOT.png] (no index.html in "${root}")`);
  process.exit(2);
}

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? "ok" : "FAILED"}: ${name}${detail ? ` (${detail})` : ""}`);
  if (!ok) {
    const failure = new TestFailure(`${name}: ${detail}`);
    failure.reported = true;
    throw failure;
  }
}

async function run(server, browser, log) {
  const { page, log: pageLog } = await phonePage(browser, 540, 1170);
  log.push(pageLog);
  await page.goto(server.url, { waitUntil: "load", timeout: LOAD_MS });
  const firstFrameMs = await waitForGame(page, LOAD_MS);
  check("the game draws its first frame", true, `${Math.round(firstFrameMs)} ms after opening the page`);
  await new Promise((resolve) => setTimeout(resolve, 1000));

  const shot = await page.screenshot({ type: "png" });
  if (shotFile) {
    fs.writeFileSync(shotFile, shot);
  }
  const { share, colours } = largestColourShare(decodePng(Buffer.from(shot)));
  check("the screenshot is not blank", share < 0.9,
        `${colours} colours, the most common covers ${(100 * share).toFixed(1)} % of the screen`);

  await page.touchscreen.touchStart(270, 700);
  for (let y = 680; y >= 400; y -= 20) {
    await page.touchscreen.touchMove(270, y);
  }
  await page.touchscreen.touchEnd();
  const view = await page.evaluate(() => ({ scrollY: window.scrollY, scale: window.visualViewport.scale,
                                             width: window.innerWidth }));
  check("a drag on the canvas neither scrolls nor zooms the page", view.scrollY === 0 && view.scale === 1 &&
        view.width === 540, JSON.stringify(view));

  check("a new save has no sword floor", (await preference(page, "Floor_Sword")) !== "1",
        `Floor_Sword is ${await preference(page, "Floor_Sword")}`);
  await tap(page, UPGRADE);
  await tap(page, BUILD_SWORD);
  await until("Floor_Sword becomes 1 after the build tap", async () => (await preference(page, "Floor_Sword")) === "1",
              10000);
  check("the tapped build button built the sword floor", true, "Floor_Sword 1");
  await saveCopied(page, 10000);

  await page.reload({ waitUntil: "load", timeout: LOAD_MS });
  await waitForGame(page, LOAD_MS);
  const restored = await preference(page, "Floor_Sword");
  check("the reloaded page finds the sword floor in its restored save", restored === "1", `Floor_Sword is ${restored}`);

  // Offline: the server is gone, the page's worker serves the build it keeps.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until("the offline worker controls the page", () => page.evaluate(() => !!navigator.serviceWorker.controller),
              10000);
  await server.close();
  await page.reload({ waitUntil: "load", timeout: LOAD_MS });
  await waitForGame(page, LOAD_MS);
  const offline = await preference(page, "Floor_Sword");
  check("with the server gone the page plays from its offline copy, save and all", offline === "1",
        `Floor_Sword is ${offline}`);
}

/** A page that cannot load shows a message that says so, not a blank canvas. */
async function failsReadably(name, browserArgs, refuse, expected) {
  const server = await serve(root, refuse);
  const browser = await launch(browserArgs);
  try {
    const { page } = await phonePage(browser, 540, 1170);
    await page.goto(server.url, { waitUntil: "load", timeout: LOAD_MS });
    await page.waitForFunction(() => document.body.dataset.state !== "loading", { timeout: LOAD_MS })
      .catch(() => {});
    const state = await page.evaluate(() => document.body.dataset.state);
    const text = await page.evaluate(() => document.getElementById("status").innerText);
    check(name, state === "failed" && expected.test(text), `page state ${state}, message "${text.replace(/\s+/g, " ")}"`);
  } finally {
    await browser.close();
    await server.close();
  }
}

const server = await serve(root);
const browser = await launch();
const log = [];
let code = 0;
const limit = setTimeout(() => {
  console.error(`FAILED: the smoke test took longer than ${TIME_LIMIT_MS / 1000} s`);
  process.exit(1);
}, TIME_LIMIT_MS);
try {
  await run(server, browser, log);
  await failsReadably("a failed download of the assets shows a message", [], ["index.data"], /could not load/i);
  await failsReadably("a browser without WebGL 2 is told so", ["--disable-webgl2"], [], /WebGL 2/);
} catch (error) {
  code = 1;
  if (!error.reported) {
    console.log(`FAILED: ${error instanceof TestFailure ? error.message : error.stack || error}`);
    results.push(false);
  }
  const lines = log.flat();
  console.log("last lines of the page's console:\n  " + lines.slice(-25).join("\n  "));
} finally {
  clearTimeout(limit);
  await browser.close();
  await server.close();
}
const passed = results.filter(Boolean).length;
console.log(`web: ${passed} passed, ${results.length - passed} failed`);
process.exit(code);
