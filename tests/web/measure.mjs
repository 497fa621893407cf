// Measures the web build in headless chromium at 540 x 1170: the time from opening the page
// to the first drawn frame (a fresh save), and, with a staged save, the frame rate and the CPU
// time per frame of the page's main thread and of the whole browser (its GPU process draws
// WebGL in software). Prints one JSON object.
// RATIO is the device pixel ratio of the staged run (default 1). SERVED_URL measures a build
// already being served (such as by scripts/serve-web.sh) instead of serving BUILD_WEB_DIR.
// Usage: node measure.mjs BUILD_WEB_DIR STAGED_SAVE.db [SECONDS] [RATIO] [SERVED_URL]
import fs from "node:fs";
import { frames, launch, phonePage, serve, waitForGame } from "./lib.mjs";

const [root, staged, secondsText, ratioText, servedUrl] = process.argv.slice(2);
if (!root || !staged) {
  console.error("usage: node measure.mjs BUILD_WEB_DIR STAGED_SAVE.db [SECONDS]");
  process.exit(2);
}
const seconds = Number(secondsText || 10);
const ratio = Number(ratioText || 1);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const TICKS = 100; // the kernel's clock ticks a second for /proc/PID/stat

/** CPU seconds (user + system) of `pid` and every process below it. */
function treeCpu(pid) {
  const children = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const parent = Number(fields[1]);
    cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / TICKS);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  let total = 0;
  const stack = [pid];
  while (stack.length) {
    const next = stack.pop();
    total += cpu.get(next) || 0;
    stack.push(...(children.get(next) || []));
  }
  return total;
}

/** The save file as the page's IndexedDB copy holds it, written while no game runs. */
async function stageSave(page, url, bytes) {
  await page.goto(`${url}manifest.webmanifest`);
  await page.evaluate(async (contents) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open("/save", 21);
      request.onupgradeneeded = () => {
        const store = request.result.createObjectStore("FILE_DATA");
        store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const transaction = db.transaction(["FILE_DATA"], "readwrite");
      transaction.objectStore("FILE_DATA").put(
        { timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(contents) }, "/save/forgeyard.db");
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, [...bytes]);
}

/** Reads one of the page's performance counters (they count from Performance.enable). */
async function counters(page) {
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  return async (name) => {
    const { metrics } = await session.send("Performance.getMetrics");
    return metrics.find((entry) => entry.name === name).value;
  };
}

const server = servedUrl ? { url: servedUrl, close: async () => {} } : await serve(root);
const result = { ratio };
try {
  let browser = await launch();
  try {
    const { page } = await phonePage(browser, 540, 1170);
    const network = await page.createCDPSession();
    await network.send("Network.enable");
    const sent = new Map();
    network.on("Network.responseReceived", ({ requestId, response }) => {
      sent.set(requestId, { file: new URL(response.url).pathname.split("/").pop() || "index.html",
                            encoding: response.headers["content-encoding"] || response.headers["Content-Encoding"] ||
                                      "none" });
    });
    network.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
      if (sent.has(requestId)) sent.get(requestId).bytes = encodedDataLength;
    });
    const opened = Date.now();
    await page.goto(server.url, { waitUntil: "load" });
    result.firstFrameMs = Math.round(await waitForGame(page, 90000));
    result.firstFrameWallMs = Date.now() - opened;
    const game = [...sent.values()].filter((entry) => /^index\.(html|js|wasm|data)$/.test(entry.file));
    result.transferBytes = game.reduce((sum, entry) => sum + (entry.bytes || 0), 0);
    result.transfer = Object.fromEntries(game.map((entry) => [entry.file, `${entry.bytes} ${entry.encoding}`]));
    // The first paint is the page's own loading text.
    result.loadingTextMs = Math.round(await page.evaluate(
      () => performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? -1));
  } finally {
    await browser.close();
  }

  browser = await launch();
  try {
    const { page } = await phonePage(browser, 540, 1170);
    await page.setViewport({ width: 540, height: 1170, isMobile: true, hasTouch: true, deviceScaleFactor: ratio });
    await stageSave(page, server.url, fs.readFileSync(staged));
    await page.goto(server.url, { waitUntil: "load" });
    result.stagedFirstFrameMs = Math.round(await waitForGame(page, 90000));
    result.canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
    result.floors = await page.evaluate(() => ["Sword", "Axe", "Shield", "Dagger", "Ring"].map(
      (type) => Module.ccall("forgeyard_test_pref", "string", ["string"], [`Floor_${type}`])));
    await pause(3000);
    const pid = browser.process().pid;
    const metric = await counters(page);
    const before = { frames: await frames(page), task: await metric("TaskDuration"), cpu: treeCpu(pid),
                     time: Date.now() };
    await pause(seconds * 1000);
    const after = { frames: await frames(page), task: await metric("TaskDuration"), cpu: treeCpu(pid),
                    time: Date.now() };
    const count = after.frames - before.frames;
    result.seconds = (after.time - before.time) / 1000;
    result.frames = count;
    result.fps = Number((count / result.seconds).toFixed(1));
    result.frameIntervalMs = Number(((1000 * result.seconds) / count).toFixed(2));
    result.mainThreadMsPerFrame = Number(((1000 * (after.task - before.task)) / count).toFixed(2));
    result.browserCpuMsPerFrame = Number(((1000 * (after.cpu - before.cpu)) / count).toFixed(2));
  } finally {
    await browser.close();
  }
} finally {
  await server.close();
}
console.log(JSON.stringify(result));
