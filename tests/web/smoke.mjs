// Browser test of the web build, served by scripts/serve-web.sh as a host would serve it:
// - chromium at a phone's size with touch: the game loads compressed and draws; its sound
//   waits for the first touch and runs after it, with the sounds fetched after the first
//   frame, and is suspended while the page is hidden; a new player
//   builds the sword floor by touch (the live region announces it) and closes a window with
//   Escape; the floor is still there after a reload; a second tab is refused and takes the
//   game over with the first tab's last state; a new build shows its note and the tap
//   reloads into it, save and all; with the server gone the offline copy plays;
// - the loading text rises before the program has arrived on a slow link; the canvas stays
//   within its pixel limits at a device ratio of 3; a phone held sideways pauses the game
//   behind a card, a desktop window does not; pages that cannot load say so with a reload
//   button and the technical line folded away;
// - the stored save survives a failed read-in, a browser without IndexedDB and a close during
//   a copy (save.mjs);
// - Firefox ESR (headful: it has no WebGL 2 headless) plays with the mouse.
// Usage: node smoke.mjs BUILD_WEB_DIR [SCREENSHOT.png]   (Firefox needs a display: xvfb-run)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { decodePng, frames, largestColourShare, launch, launchFirefox, phonePage, preference, saveCopied, serve,
         serveLikeAHost, stillPoint, tap, TestFailure, uiPoint, until, waitForGame } from "./lib.mjs";
import { saveCases } from "./save.mjs";

const TIME_LIMIT_MS = 600000;
const LOAD_MS = 90000;
const UPGRADE = "UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade";
const UPGRADE_WINDOW = "UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow/Root/background";
const BUILD_SWORD = `${UPGRADE_WINDOW}/BuildScroll View/imgBuilding/Content/Sword/btnBuild`;
// A first visit with brotli: the page, its script, the program and the assets.
const MOST_BROTLI_BYTES = 1.3e6;

const built = process.argv[2];
const shotFile = process.argv[3];
if (!built || !fs.existsSync(`${built}/index.html`)) {
  console.error(`usage: node smoke.mjs BUILD_WEB_DIR [SCREENSHOT.png] (no index.html in "${built}")`);
  process.exit(2);
}
// The update check writes a new build over this copy.
const root = fs.mkdtempSync(path.join(os.tmpdir(), "forgeyard-web-"));
fs.cpSync(built, root, { recursive: true });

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
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const pageText = (page) => page.evaluate(() => document.getElementById("status").innerText.replace(/\s+/g, " "));
const state = (page) => page.evaluate(() => document.body.dataset.state);

/** What the page's first load sent over the network: bytes and encoding per file. */
async function watchTransfer(page) {
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  const files = new Map();
  session.on("Network.responseReceived", ({ requestId, response }) => {
    files.set(requestId, { name: path.basename(new URL(response.url).pathname) || "index.html",
                           encoding: response.headers["content-encoding"] || response.headers["Content-Encoding"] });
  });
  session.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
    if (files.has(requestId)) files.get(requestId).bytes = encodedDataLength;
  });
  return files;
}

/** A phone's browser holds a page's sound until the player's first gesture: an audio context
 * starts suspended, and resume() works only once there was a touchend, a mouse press or a
 * key (a touchstart is none). The test's own page calls count as gestures to chromium
 * (puppeteer sends them as such), so the page is given that rule, over trusted events
 * alone, before its scripts run. */
function holdSoundUntilGesture(page) {
  return page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    if (!Real) return;
    let gestured = false;
    // The events that make a user activation: a touch's pointerdown does not, its pointerup does.
    const activates = {
      touchend: () => true, mousedown: () => true, keydown: () => true,
      pointerdown: (event) => event.pointerType === "mouse", pointerup: (event) => event.pointerType !== "mouse",
    };
    for (const [name, counts] of Object.entries(activates)) {
      window.addEventListener(name, (event) => { gestured = gestured || (event.isTrusted && counts(event)); }, true);
    }
    const resume = Real.prototype.resume;
    Real.prototype.resume = function () { return gestured ? resume.call(this) : Promise.resolve(); };
    window.AudioContext = class extends Real {
      constructor(...options) {
        super(...options);
        if (!gestured) this.suspend();
      }
    };
  });
}

/** The state of SDL's audio context on the page ("suspended", "running"), or "none". */
const soundState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
                                                   Module.SDL2.audioContext.state : "none"));

/** Before the first touch the page's sound is held (no audio context yet, or a suspended one):
 * browsers allow it only after a gesture. */
async function soundHeld(page) {
  const held = await soundState(page);
  check("the sound waits for the first touch", held === "none" || held === "suspended", `the audio context is ${held}`);
}

/** The first touch starts the sound, and the sounds fetched after the first frame are there. */
async function soundStarted(page, pageLog) {
  const started = await until("the audio context runs after the first touch",
                              async () => ((await soundState(page)) === "running" ? "running" : null), 5000);
  const count = await until("the sounds arrive after the first frame", () => page.evaluate(() => {
    const folder = Module.FS.analyzePath("/assets/audio");
    return folder.exists ? Module.FS.readdir("/assets/audio").filter((name) => name.endsWith(".wav")).length : 0;
  }), 10000);
  const faults = pageLog.filter((line) => /\[(error|warning)\].*(sound|audio)|Forgeyard: (no sounds|the sound)/i.test(line));
  check("the first touch starts the sound, with every sound there", started === "running" && count >= 12 &&
        faults.length === 0, `audio context ${started}, ${count} sounds; ${faults.join("; ") || "no sound faults"}`);
}

/** A hidden page's sound is suspended, and runs again once the page shows. */
async function soundFollowsVisibility(page) {
  const setHidden = (hidden) => page.evaluate((value) => {
    if (value === null) {
      delete document.hidden;
      delete document.visibilityState;
    } else {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
    }
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hidden = await until("a hidden page's sound is suspended",
                             async () => ((await soundState(page)) === "suspended" ? "suspended" : null), 5000);
  await setHidden(null);
  const shown = await until("the sound runs again when the page shows",
                            async () => ((await soundState(page)) === "running" ? "running" : null), 5000);
  check("a hidden page's sound is suspended and runs again when it shows", hidden === "suspended" &&
        shown === "running", `hidden: ${hidden}, shown again: ${shown}`);
}

/** Taps the visible button of the page's own card (not the canvas). */
async function tapCardButton(page, selector = "#status button") {
  await page.waitForSelector(selector, { visible: true, timeout: 10000 });
  await page.tap(selector);
}

async function firstVisit(server, browser, log) {
  const { page, log: pageLog } = await phonePage(browser, 540, 1170);
  log.push(pageLog);
  const transfer = await watchTransfer(page);
  await holdSoundUntilGesture(page);
  await page.goto(server.url, { waitUntil: "load", timeout: LOAD_MS });
  const firstFrameMs = await waitForGame(page, LOAD_MS);
  check("the game draws its first frame", true, `${Math.round(firstFrameMs)} ms after opening the page`);
  await pause(1000);

  const sent = [...transfer.values()].filter((file) => /^index\.(html|js|wasm|data)$/.test(file.name));
  const total = sent.reduce((sum, file) => sum + (file.bytes || 0), 0);
  const listed = sent.map((file) => `${file.name} ${file.bytes} ${file.encoding || "plain"}`).join(", ");
  check("the first visit comes brotli-compressed", sent.length === 4 && sent.every((file) => file.encoding === "br") &&
        total <= MOST_BROTLI_BYTES, `${total} bytes: ${listed}`);

  const shot = await page.screenshot({ type: "png" });
  if (shotFile) {
    fs.writeFileSync(shotFile, shot);
  }
  const { share, colours } = largestColourShare(decodePng(Buffer.from(shot)));
  check("the screenshot is not blank", share < 0.9,
        `${colours} colours, the most common covers ${(100 * share).toFixed(1)} % of the screen`);

  await soundHeld(page);
  await page.touchscreen.touchStart(270, 700);
  for (let y = 680; y >= 400; y -= 20) {
    await page.touchscreen.touchMove(270, y);
  }
  await page.touchscreen.touchEnd();
  const view = await page.evaluate(() => ({ scrollY: window.scrollY, scale: window.visualViewport.scale,
                                             width: window.innerWidth }));
  check("a drag on the canvas neither scrolls nor zooms the page", view.scrollY === 0 && view.scale === 1 &&
        view.width === 540, JSON.stringify(view));
  await soundStarted(page, pageLog);
  await soundFollowsVisibility(page);

  check("a new save has no sword floor", (await preference(page, "Floor_Sword")) !== "1",
        `Floor_Sword is ${await preference(page, "Floor_Sword")}`);
  await tap(page, UPGRADE);
  await tap(page, BUILD_SWORD);
  await until("Floor_Sword becomes 1 after the build tap", async () => (await preference(page, "Floor_Sword")) === "1",
              10000);
  check("the tapped build button built the sword floor", true, "Floor_Sword 1");
  const heard = await until("the live region announces the floor",
                            () => page.evaluate(() => document.getElementById("announcer").textContent), 5000);
  check("a screen reader hears the floor built", heard === "Floor built: sword floor, 1 of 5 floors", heard);
  // The build closed the window: opened again, Escape closes it.
  await until("the upgrade window has closed after the build", async () => (await uiPoint(page, UPGRADE_WINDOW)) === null,
              5000);
  await tap(page, UPGRADE);
  await until("the upgrade window shows again", () => uiPoint(page, UPGRADE_WINDOW), 5000);
  await pause(800);
  await page.keyboard.press("Escape");
  await until("Escape closes the upgrade window", async () => (await uiPoint(page, UPGRADE_WINDOW)) === null, 5000);
  check("Escape closes the upgrade window", true);
  await saveCopied(page, 10000);

  await page.reload({ waitUntil: "load", timeout: LOAD_MS });
  await waitForGame(page, LOAD_MS);
  const restored = await preference(page, "Floor_Sword");
  check("the reloaded page finds the sword floor in its restored save", restored === "1", `Floor_Sword is ${restored}`);
  return page;
}

/** A second tab is refused; its takeover stops the first after it wrote its save. */
async function secondTab(browser, first, url) {
  const { page: second } = await phonePage(browser, 540, 1170);
  await second.goto(url, { waitUntil: "load", timeout: LOAD_MS });
  await until("the second tab is refused", async () => (await state(second)) === "elsewhere", 10000);
  const refused = await pageText(second);
  check("a second tab says the game is open in another tab", /open in another tab/.test(refused), refused);
  check("the first tab plays on meanwhile", (await state(first)) === "playing", await state(first));

  await tapCardButton(second);
  await until("the second tab takes over", async () => (await state(second)) !== "elsewhere", 5000);
  await waitForGame(second, LOAD_MS);
  const stopped = await until("the first tab says it stopped", async () => (await state(first)) === "elsewhere" &&
                              pageText(first), 10000);
  check("the first tab stopped and says so", /playing in another tab/.test(stopped), stopped);
  const taken = await preference(second, "Floor_Sword");
  check("the tab that took over plays the first tab's save", taken === "1", `Floor_Sword is ${taken}`);
  await first.close();
  return second;
}

/** A new build on the server: its note shows, and its tap reloads into it with the save. */
async function update(page) {
  await until("the offline worker controls the page", () => page.evaluate(() => !!navigator.serviceWorker.controller),
              10000);
  const worker = path.join(root, "sw.js");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const BUILD = "([^"]*)"/, 'const BUILD = "$1-next"'));
  fs.rmSync(`${worker}.br`);
  fs.rmSync(`${worker}.gz`);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
  await page.waitForSelector("#update", { visible: true, timeout: 20000 });
  const note = await page.evaluate(() => document.getElementById("update").textContent);
  check("a waiting build shows its note", note === "New version: tap to reload", note);
  await Promise.all([page.waitForNavigation({ waitUntil: "load", timeout: LOAD_MS }), page.tap("#update")]);
  await waitForGame(page, LOAD_MS);
  const caches = await page.evaluate(() => caches.keys());
  const kept = await preference(page, "Floor_Sword");
  check("the tap reloaded into the new build with the save", caches.some((name) => name.endsWith("-next")) &&
        kept === "1", `caches ${caches.join(", ")}; Floor_Sword is ${kept}`);
}

async function offline(server, page) {
  await server.close();
  await page.reload({ waitUntil: "load", timeout: LOAD_MS });
  await waitForGame(page, LOAD_MS);
  const kept = await preference(page, "Floor_Sword");
  check("with the server gone the page plays from its offline copy, save and all", kept === "1",
        `Floor_Sword is ${kept}`);
}

/** On a slow link the loading text counts the program's download too. */
async function slowLoad(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 1170, isMobile: true, hasTouch: true });
    await page.emulateNetworkConditions({ download: 400 * 1024, upload: 100 * 1024, latency: 50 });
    let wasmArrived = false;
    page.on("requestfinished", (request) => { if (request.url().endsWith("index.wasm")) wasmArrived = true; });
    await page.goto(url, { waitUntil: "domcontentloaded" });
    const seen = [];
    while (!wasmArrived && seen.length < 600) {
      const text = await pageText(page);
      const percent = /(\d+) %/.exec(text);
      if (percent && !wasmArrived) seen.push(Number(percent[1]));
      await pause(100);
    }
    const rising = seen.filter((value) => value > 0 && value < 100);
    check("the loading percentage rises before the program has arrived",
          rising.length > 0 && seen.every((value, k) => k === 0 || value >= seen[k - 1]),
          `seen before index.wasm arrived: ${[...new Set(seen)].join(" ")}`);
  } finally {
    await browser.close();
  }
}

/** A sharp but bounded canvas; a phone held sideways pauses behind a card, a desktop does not. */
async function screens(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await page.goto(url, { waitUntil: "load", timeout: LOAD_MS });
    await waitForGame(page, LOAD_MS);
    await pause(500);
    const canvas = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
    check("at a device ratio of 3 the canvas is drawn at most at ratio 2 and 2.5 million pixels",
          canvas.width <= 2 * 390 && canvas.width * canvas.height <= 2.6e6 && canvas.width >= 390,
          `${canvas.width} x ${canvas.height}`);

    await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await until("the turn card shows", () => page.evaluate(() => document.body.classList.contains("sideways")), 5000);
    const held = await frames(page);
    await pause(1000);
    const still = await frames(page);
    check("a phone held sideways shows the turn card over the paused game", still - held <= 1,
          `${still - held} frames ran in a second sideways`);
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await until("the game runs again upright", async () => (await frames(page)) > still + 10, 5000);
    check("upright again, the game plays on", true);

    await page.close();
    const desktop = await browser.newPage();
    await desktop.setViewport({ width: 1280, height: 720 });
    await desktop.goto(url, { waitUntil: "load", timeout: LOAD_MS });
    await waitForGame(desktop, LOAD_MS);
    const sideways = await desktop.evaluate(() => document.body.classList.contains("sideways"));
    check("a desktop window in landscape keeps the game without the card", !sideways, `sideways ${sideways}`);
  } finally {
    await browser.close();
  }
}

/** A page that cannot load shows a message that says so, not a blank canvas. */
async function failsReadably(name, browserArgs, refuse, expected, withDetails) {
  const server = await serve(root, refuse);
  const browser = await launch(browserArgs);
  try {
    const { page } = await phonePage(browser, 540, 1170);
    await page.goto(server.url, { waitUntil: "load", timeout: LOAD_MS });
    await page.waitForFunction(() => document.body.dataset.state !== "loading", { timeout: LOAD_MS })
      .catch(() => {});
    const shown = await page.evaluate(() => {
      const box = document.getElementById("status");
      const details = box.querySelector("details");
      return { state: document.body.dataset.state, title: box.querySelector("h1")?.textContent,
               button: box.querySelector("button")?.textContent, folded: details ? !details.open : null,
               detail: details?.querySelector("pre")?.textContent || "" };
    });
    check(name, shown.state === "failed" && expected.test(shown.title) && shown.button === "Reload" &&
          (!withDetails || (shown.folded === true && shown.detail.length > 0)), JSON.stringify(shown));
  } finally {
    await browser.close();
    await server.close();
  }
}

/** Clicks the object where it stands until `done` holds. Headful Firefox under a loaded Xvfb
 * draws a few frames a second and now and then loses a click; a player clicks again, and so
 * does the test, at most three times, saying so. */
async function clickUntil(page, target, done, what) {
  for (let attempt = 1; ; ++attempt) {
    const point = await stillPoint(page, target);
    await page.mouse.click(point.x, point.y);
    try {
      await until(what, done, 5000);
      if (attempt > 1) {
        console.log(`note: ${what} after ${attempt} clicks on ${path.basename(target)}`);
      }
      return;
    } catch (error) {
      if (attempt === 3) {
        throw error;
      }
    }
  }
}

/** Firefox ESR plays with the mouse. */
async function firefox(url) {
  const browser = await launchFirefox();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960 });
    await page.goto(url, { waitUntil: "load", timeout: LOAD_MS });
    await waitForGame(page, LOAD_MS);
    // A click where the button stands once its window's tween is over opens the upgrade
    // window, then builds the sword floor.
    await clickUntil(page, UPGRADE, () => uiPoint(page, BUILD_SWORD), `"${BUILD_SWORD}" shows`);
    check("Firefox: a click on btnUpgrade lands where it shows", true);
    await clickUntil(page, BUILD_SWORD, async () => Number(await preference(page, "Floor_Sword")) >= 1,
                     "Floor_Sword becomes 1 in Firefox");
    check("Firefox ESR plays with the mouse: the sword floor is built", true);
  } finally {
    await browser.close();
  }
}

const log = [];
let code = 0;
const limit = setTimeout(() => {
  console.error(`FAILED: the browser test took longer than ${TIME_LIMIT_MS / 1000} s`);
  process.exit(1);
}, TIME_LIMIT_MS);
try {
  const server = await serveLikeAHost(root);
  const browser = await launch();
  try {
    const first = await firstVisit(server, browser, log);
    const second = await secondTab(browser, first, server.url);
    await update(second);
    await offline(server, second);
  } finally {
    await browser.close();
    await server.close();
  }
  const fresh = await serveLikeAHost(built);
  try {
    await slowLoad(fresh.url);
    await screens(fresh.url);
    await saveCases(fresh.url, check);
    if (process.env.DISPLAY) {
      await firefox(fresh.url);
    } else {
      console.log("skipped: Firefox ESR (no display; scripts/web-test.sh runs the test under xvfb-run)");
    }
  } finally {
    await fresh.close();
  }
  await failsReadably("a failed download of the assets shows a message with a reload button", [], ["index.data"],
                      /could not load/i, true);
  await failsReadably("a browser without WebGL 2 is told so", ["--disable-webgl2"], [], /cannot show Forgeyard/, false);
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
  fs.rmSync(root, { recursive: true, force: true });
}
const passed = results.filter(Boolean).length;
console.log(`web: ${passed} passed, ${results.length - passed} failed`);
process.exit(code);
