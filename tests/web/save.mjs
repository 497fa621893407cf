// The browser save's lasting copy is never overwritten by something that was not read from
// it. Each case plays a sword floor into a fresh browser's IndexedDB, then opens the game in a
// page that something goes wrong in, then checks in a clean page that the floor is still
// stored:
// - the first IndexedDB read fails: the page offers "Try again" (which reads the save) and
//   "Start over" (a new game, which then replaces the stored one);
// - a browser without IndexedDB, and one whose IndexedDB refuses to open once: the game plays
//   on a save that lasts as long as the page, and a note says so;
// - the page is closed while a copy runs (its end never reported): the last copy still lands.
// Each case prints what it measured ("measured: …") before it checks it.
import { launch, phonePage, preference, saveCopied, tap, uiPoint, until, waitForGame } from "./lib.mjs";

const LOAD_MS = 90000;
const UPGRADE = "UIRoot2D(Clone)/NormalCanvas/Win_BattleWindow/Root/btnUpgrade";
const BUILD_SWORD = "UIRoot2D(Clone)/ModalCanvas/Win_UpgradeWindow/Root/background/BuildScroll View/imgBuilding/" +
                    "Content/Sword/btnBuild";

/** Init scripts of the pages that go wrong. */
export const INJECTED = {
  // The first transaction (the read-in) throws, as a browser's storage may once.
  failFirstRead: () => {
    const real = IDBDatabase.prototype.transaction;
    let failed = false;
    IDBDatabase.prototype.transaction = function (...args) {
      if (!failed) {
        failed = true;
        throw new DOMException("Internal error reading the database (injected by the test)", "UnknownError");
      }
      return real.apply(this, args);
    };
  },
  noIndexedDB: () => {
    Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined });
  },
  // A private window's refusal, once: a later open would work.
  openThrowsOnce: () => {
    const real = IDBFactory.prototype.open;
    let thrown = false;
    IDBFactory.prototype.open = function (...args) {
      if (!thrown) {
        thrown = true;
        throw new DOMException("The operation is insecure (injected by the test)", "SecurityError");
      }
      return real.apply(this, args);
    };
  },
  // Every write lands but its end is never reported: a copy is always running.
  copiesNeverEnd: () => {
    const real = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      const transaction = real.call(this, stores, mode, ...rest);
      if (mode === "readwrite") {
        Object.defineProperty(transaction, "oncomplete", { get: () => null, set: () => {} });
      }
      return transaction;
    };
  },
};

const cardOf = (page) => page.evaluate(() => {
  const box = document.getElementById("status");
  const note = document.getElementById("save-note");
  return { state: document.body.dataset.state, title: box.querySelector("h1")?.textContent || "",
           buttons: [...box.querySelectorAll("button")].map((button) => button.textContent),
           note: note && !note.hidden ? note.textContent : "" };
});

/** A tab of the game (`init` run before the page's own scripts) once it has left loading.
 * The tab closed just before may still hold the save lock for a moment: it waits that out. */
export async function openGame(browser, url, init) {
  const { page } = await phonePage(browser, 540, 1170);
  if (init) {
    await page.evaluateOnNewDocument(init);
  }
  await page.goto(url, { waitUntil: "load", timeout: LOAD_MS });
  await until("the page leaves loading", async () => {
    const state = await page.evaluate(() => document.body.dataset.state);
    if (state === "elsewhere") {
      await page.reload({ waitUntil: "load", timeout: LOAD_MS });
      return false;
    }
    return !["loading", "taking-over"].includes(state);
  }, LOAD_MS, 200);
  return page;
}

// A tap in the game's first frames may come before its interface listens: the build button,
// or the upgrade button while it does not show, is tapped until the floor is built.
async function buildSwordFloor(page) {
  await until("the sword floor is built", async () => {
    if ((await preference(page, "Floor_Sword")) === "1") {
      return true;
    }
    await tap(page, (await uiPoint(page, BUILD_SWORD)) ? BUILD_SWORD : UPGRADE).catch(() => {});
    return false;
  }, 30000, 1000);
}

/** A fresh browser whose stored save holds a built sword floor. */
async function browserWithSave(url) {
  const browser = await launch();
  const page = await openGame(browser, url);
  await waitForGame(page, LOAD_MS);
  await buildSwordFloor(page);
  await saveCopied(page, 10000);
  await page.close();
  return browser;
}

/** Floor_Sword as a clean tab reads it from the stored save. */
async function storedFloor(browser, url) {
  const page = await openGame(browser, url);
  await waitForGame(page, LOAD_MS);
  const floor = await preference(page, "Floor_Sword");
  await page.close();
  return floor;
}

/** Lets a page that plays write what it writes at start and after a few seconds. */
async function letItWrite(page) {
  await until("a few frames after the start", () => page.evaluate(() => Module._forgeyard_test_frames() > 120), 20000);
  await saveCopied(page, 10000);
}

async function failedReadIn(url, check) {
  const browser = await browserWithSave(url);
  try {
    const page = await openGame(browser, url, INJECTED.failFirstRead);
    const shown = await cardOf(page);
    let retried = null;
    if (shown.buttons.includes("Try again")) {
      await page.tap("#status button");
      await waitForGame(page, LOAD_MS);
      retried = await preference(page, "Floor_Sword");
    } else if (shown.state === "playing") {
      await letItWrite(page);
    }
    await page.close();
    const stored = await storedFloor(browser, url);
    console.log(`measured: failed read-in: ${JSON.stringify(shown)}; after "Try again" Floor_Sword ${retried}; ` +
                `stored Floor_Sword ${stored}`);
    check("a failed read-in offers \"Try again\" and \"Start over\" and starts no game",
          shown.state === "save-unreadable" && shown.buttons.join() === "Try again,Start over", JSON.stringify(shown));
    check("\"Try again\" reads the save in", retried === "1", `Floor_Sword ${retried}`);
    check("the stored progress survives a failed read-in", stored === "1", `Floor_Sword ${stored}`);

    const again = await openGame(browser, url, INJECTED.failFirstRead);
    await again.tap("#status button.secondary");
    await waitForGame(again, LOAD_MS);
    const fresh = await preference(again, "Floor_Sword");
    await letItWrite(again);
    await again.close();
    const replaced = await storedFloor(browser, url);
    check("\"Start over\" plays a new game, which then replaces the stored one",
          fresh !== "1" && replaced !== "1", `new game Floor_Sword ${fresh}, stored afterwards ${replaced}`);
  } finally {
    await browser.close();
  }
}

async function withoutIndexedDB(url, check, name, init) {
  const browser = await browserWithSave(url);
  try {
    const page = await openGame(browser, url, init);
    const shown = await cardOf(page);
    let frames = 0;
    if (shown.state === "playing") {
      await letItWrite(page);
      frames = await page.evaluate(() => Module._forgeyard_test_frames());
    }
    await page.close();
    const stored = await storedFloor(browser, url);
    console.log(`measured: ${name}: ${JSON.stringify(shown)}; ${frames} frames; stored Floor_Sword ${stored}`);
    check(`${name}: the game plays and says its progress lasts only while the page is open`,
          shown.state === "playing" && frames > 0 && /only while this page is open/.test(shown.note),
          JSON.stringify(shown));
    check(`${name}: the stored progress survives`, stored === "1", `Floor_Sword ${stored}`);
  } finally {
    await browser.close();
  }
}

async function closeDuringACopy(url, check) {
  const browser = await launch();
  try {
    const page = await openGame(browser, url, INJECTED.copiesNeverEnd);
    await waitForGame(page, LOAD_MS);
    const busy = () => page.evaluate(() => Module._forgeyard_save_copy_busy());
    await until("a copy runs", async () => (await busy()) === 1, 10000);
    await buildSwordFloor(page);
    const running = await busy();
    await page.close();
    const stored = await storedFloor(browser, url);
    console.log(`measured: close during a copy: copy running at the close ${running === 1}; stored Floor_Sword ${stored}`);
    check("a page closed while a copy runs still writes its last copy", running === 1 && stored === "1",
          `copy running at the close: ${running === 1}; stored Floor_Sword ${stored}`);
  } finally {
    await browser.close();
  }
}

/** Runs every case against the page at `url`; `check(name, ok, detail)` reports (and may throw). */
export async function saveCases(url, check) {
  await failedReadIn(url, check);
  await withoutIndexedDB(url, check, "without IndexedDB", INJECTED.noIndexedDB);
  await withoutIndexedDB(url, check, "IndexedDB refusing to open once", INJECTED.openThrowsOnce);
  await closeDuringACopy(url, check);
}
