// What the browser tests share: a static server for build-web/, headless chromium at a
// phone's size with touch, and the game's page seen through its exported test entry.
import { spawn } from "node:child_process";
import http from "node:http";
import net from "node:net";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

/** Serves `root` on a free port of 127.0.0.1; files only, nothing outside `root`. The file
 * names in `refuse` are answered with a server error, as a broken server would. */
export async function serve(root, refuse = []) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    let file = path.resolve(base, "." + decodeURIComponent(url.pathname));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (refuse.includes(path.basename(file))) {
      response.writeHead(500, { "Content-Type": "text/plain" }).end("refused by the test");
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) {
      file = path.join(file, "index.html");
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      response.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      response.end(bytes);
    });
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

/** A free port of 127.0.0.1. */
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

/** `root` served by scripts/serve-web.sh, as a player's browser meets it (compressed copies
 * and all), on a free port; `close()` stops it. */
export async function serveLikeAHost(root) {
  const port = await freePort();
  const script = new URL("../../scripts/serve-web.sh", import.meta.url).pathname;
  // Its request log stays out of the test's output.
  const child = spawn(script, [String(port), root], { stdio: "ignore" });
  const url = `http://127.0.0.1:${port}/`;
  await until("scripts/serve-web.sh answers", () => new Promise((resolve) => {
    http.get(url, (response) => {
      response.resume();
      resolve(response.statusCode === 200);
    }).on("error", () => resolve(false));
  }), 10000);
  return {
    url,
    close: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) {
        resolve();
        return;
      }
      child.once("exit", resolve);
      child.kill();
    }),
  };
}

export function chromiumPath() {
  const candidates = [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"].filter(Boolean);
  const found = candidates.find((file) => fs.existsSync(file));
  if (!found) {
    throw new Error(`no chromium at ${candidates.join(", ")} (scripts/setup.sh installs Debian's chromium)`);
  }
  return found;
}

/** Headless chromium that draws WebGL 2 in software; `extraArgs` e.g. to lift the frame cap. */
export async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    protocolTimeout: 120000,
    args: [
      "--no-sandbox",
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist",
      "--no-first-run",
      "--no-default-browser-check",
      ...extraArgs,
    ],
  });
}

/** Debian's Firefox ESR, headful (its headless mode has no WebGL 2 here): needs a display,
 * such as xvfb-run's. */
export async function launchFirefox() {
  const candidates = [process.env.FIREFOX, "/usr/bin/firefox-esr", "/usr/bin/firefox"].filter(Boolean);
  const found = candidates.find((file) => fs.existsSync(file));
  if (!found) {
    throw new Error(`no Firefox at ${candidates.join(", ")} (scripts/setup.sh installs Debian's firefox-esr)`);
  }
  return puppeteer.launch({
    browser: "firefox",
    executablePath: found,
    headless: false,
    protocolTimeout: 120000,
    extraPrefsFirefox: { "webgl.force-enabled": true },
  });
}

/** A tab at a phone's size, touch as its pointer, its console kept for failure messages. */
export async function phonePage(browser, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  const log = [];
  page.on("console", (message) => log.push(`console.${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => log.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) => log.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
  return { page, log };
}

export class TestFailure extends Error {}

/** Waits for the page to leave its loading state; fails with the page's own message. */
export async function waitForGame(page, timeoutMs) {
  try {
    // A tab taking the game over from another loads once the other has let go.
    await page.waitForFunction(() => document.body && !["loading", "taking-over"].includes(document.body.dataset.state), {
      timeout: timeoutMs,
      polling: 100,
    });
  } catch (error) {
    const status = await page.evaluate(() => document.getElementById("status")?.textContent).catch(() => "");
    throw new TestFailure(`the game drew no frame within ${timeoutMs / 1000} s (page says: "${status}")`);
  }
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== "playing") {
    const shown = await page.evaluate(() => (document.getElementById("status") || document.body).innerText);
    throw new TestFailure(state === "failed" ? `the page shows a failure instead of the game: ${shown}`
                                             : `the game's page did not load; the browser shows: ${shown.slice(0, 300)}`);
  }
  return page.evaluate(() => window.forgeyardFirstFrameMs);
}

/** The stored value under `key` as `prefs get` prints it, or null. */
export function preference(page, key) {
  return page.evaluate((name) => Module.ccall("forgeyard_test_pref", "string", ["string"], [name]), key);
}

export function frames(page) {
  return page.evaluate(() => Module._forgeyard_test_frames());
}

/** Waits until `check()` gives a true value, polling; fails with `what` after `timeoutMs`. */
export async function until(what, check, timeoutMs, intervalMs = 100) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await check();
    if (last) {
      return last;
    }
    if (Date.now() > end) {
      throw new TestFailure(`${what} (not within ${timeoutMs / 1000} s; last seen: ${JSON.stringify(last)})`);
    }
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}

/** The page point (CSS pixels) of the interface object at `scenePath`, or null when not shown. */
export async function uiPoint(page, scenePath) {
  return page.evaluate((target) => {
    const text = Module.ccall("forgeyard_test_ui_centre", "string", ["string"], [target]);
    if (!text) {
      return null;
    }
    const [x, y, width, height] = text.split(" ").map(Number);
    const box = Module.canvas.getBoundingClientRect();
    return { x: box.left + (x * box.width) / width, y: box.top + (y * box.height) / height };
  }, scenePath);
}

/** The object's centre once it stands still (as after an opening window's tween): two looks
 * 150 ms apart agree. */
export function stillPoint(page, scenePath, timeoutMs = 10000) {
  let previous = null;
  return until(`"${scenePath}" stands on the screen`, async () => {
    const now = await uiPoint(page, scenePath);
    const still = now && previous && Math.abs(now.x - previous.x) < 0.5 && Math.abs(now.y - previous.y) < 0.5;
    previous = now;
    return still ? now : null;
  }, timeoutMs, 150);
}

/** A real touch on the canvas at the object's centre once it stands still: touchstart, then
 * touchend. */
export async function tap(page, scenePath, timeoutMs = 10000) {
  const point = await stillPoint(page, scenePath, timeoutMs);
  await page.touchscreen.tap(point.x, point.y);
  return point;
}

/** Waits until the save's lasting copy in IndexedDB has caught up with every commit. */
export function saveCopied(page, timeoutMs) {
  return until("the save was copied to IndexedDB", () => page.evaluate(() => Module._forgeyard_save_copy_busy() === 0),
               timeoutMs);
}

/** Pixels of a PNG (8-bit RGB or RGBA, not interlaced), as Chromium's screenshots are. */
export function decodePng(bytes) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString("ascii", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`unexpected PNG kind (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
      }
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = value & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

/** How much of the picture its most common colour covers (1: one colour, a blank screen). */
export function largestColourShare(png) {
  const counts = new Map();
  const { pixels, channels } = png;
  for (let i = 0; i < pixels.length; i += channels) {
    const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  let most = 0;
  for (const count of counts.values()) {
    most = Math.max(most, count);
  }
  return { share: most / (png.width * png.height), colours: counts.size };
}
