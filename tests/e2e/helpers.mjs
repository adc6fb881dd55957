// Shared by the end-to-end tests: the browser, the served page, and the state payloads the
// program hands to the page, recorded in order.
import { accessSync, constants, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { delimiter, join } from "node:path";
import { after, before, test as nodeTest } from "node:test";

import { chromium } from "playwright-core";

export const GAME_URL = process.env.RAMONDI_WEB_URL;
export const SESSION_FILE = "/session_logs/quarlo_65_temporal_order_sessions.csv";
const WAIT_MS = 15000;

if (!GAME_URL) {
  throw new Error("RAMONDI_WEB_URL must name the served build-web/ (scripts/test.d/web sets it)");
}

// The longest one test may take, on a busy two-core machine. A fault that leaves a test waiting
// for good (a page that never answers, a database another connection keeps from being deleted)
// fails that test at this limit instead of holding up the whole run.
export const TEST_LIMIT_MS = 300000;

// node:test's test, with TEST_LIMIT_MS as its time limit unless `options` give another.
export function test(name, options, fn) {
  return typeof options === "function" ? nodeTest(name, { timeout: TEST_LIMIT_MS }, options)
    : nodeTest(name, { timeout: TEST_LIMIT_MS, ...options }, fn);
}

// $CHROMIUM, or Debian's chromium as found on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    try {
      accessSync(join(dir, "chromium"), constants.X_OK);
      return join(dir, "chromium");
    } catch {
      // not in this directory
    }
  }
  throw new Error("chromium is not on PATH (Debian package chromium)");
}

// One headless Chromium for the tests of a file: launched before the first, closed after the
// last. Gives a function that returns it.
export function sharedBrowser() {
  let browser;
  before(async () => {
    browser = await chromium.launch({
      executablePath: chromiumPath(),
      args: ["--disable-gpu", "--disable-dev-shm-usage", "--mute-audio"],
    });
  }, { timeout: 60000 });
  after(async () => {
    await browser?.close();
  }, { timeout: 30000 });
  return () => browser;
}

// Runs in the page before its own scripts: every payload handed to setState lands in
// window.__payloads, and the page's clock at that moment in window.__payloadTimes, whenever the
// page installs its bridge.
function recordPayloads() {
  window.__payloads = [];
  window.__payloadTimes = [];
  let bridge;
  Object.defineProperty(window, "__veltoGameUi", {
    configurable: true,
    get: () => bridge,
    set: (value) => {
      const setState = value.setState;
      value.setState = (json) => {
        window.__payloads.push(JSON.parse(json));
        window.__payloadTimes.push(performance.now());
        return setState.call(value, json);
      };
      bridge = value;
    },
  });
}

// Runs in the page before its own scripts: animation frames come `hz` times a second, on the
// beats of that rate as a display's would, however long each callback takes.
function displayRate(hz) {
  const period = 1000 / hz;
  window.requestAnimationFrame = (callback) =>
    setTimeout(() => callback(performance.now()), period - (performance.now() % period));
}

// A page of the game in a fresh context (its own IndexedDB), showing its menu. `displayHz`
// replaces the browser's animation frames by ones at that rate; `init` (with `initArg`) runs in
// the page before its own scripts, to inject faults.
export async function openGame(browser, { displayHz, init, initArg, ...options } = {}) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 },
    acceptDownloads: true,
    ...options,
  });
  return { context, ...(await openPage(context, { displayHz, init, initArg })) };
}

// Another page of the game in the same context, showing its menu; options as for openGame.
// `errors` collects the page's uncaught errors and `dialogs` the messages of its alert,
// confirm and prompt dialogs.
export async function openPage(context, { displayHz, init, initArg } = {}) {
  const page = await context.newPage();
  await page.addInitScript(recordPayloads);
  if (displayHz) {
    await page.addInitScript(displayRate, displayHz);
  }
  if (init) {
    await page.addInitScript(init, initArg);
  }
  const errors = [];
  const dialogs = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("dialog", (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss().catch(() => {});
  });
  await page.goto(GAME_URL);
  await nextPayload(page, 0, (state) => state.menuVisible);
  return { page, errors, dialogs };
}

// The first payload at or after index `from` for which `predicate(state, arg)` holds, with its
// index. The predicate runs in the page, so it may use nothing but its two arguments. It is
// polled from here, each look an evaluation of its own text: the page's policy lets an
// evaluation compile text, where Playwright's polls inside the page could not.
export async function nextPayload(page, from, predicate, arg) {
  const expression = `((test, from, arg) => {
    const payloads = window.__payloads || [];
    for (let i = from; i < payloads.length; i++) {
      if (test(payloads[i], arg)) {
        return { index: i, state: payloads[i] };
      }
    }
    return false;
  })(${predicate.toString()}, ${from}, ${arg === undefined ? "undefined" : JSON.stringify(arg)})`;
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const found = await page.evaluate(expression).catch((error) => {
      // A page that navigates meanwhile is looked at again once it is there.
      if (/Execution context was destroyed|navigat/i.test(error.message)) {
        return false;
      }
      throw error;
    });
    if (found) {
      return found;
    }
    if (Date.now() >= deadline) {
      throw new Error(`no payload from ${from} on within ${WAIT_MS} ms for which ${predicate} holds`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// A player's pause after a screen changes: a pointer press sooner is taken for the second half of
// a double click and dropped.
export const DOUBLE_PRESS_MS = 400;
export function settle(page) {
  return page.waitForTimeout(DOUBLE_PRESS_MS + 100);
}

export function payloadCount(page) {
  return page.evaluate(() => window.__payloads.length);
}

// The client point at the centre of a content block, through the canvas as it is displayed.
export async function blockCentre(page, block) {
  const canvas = page.locator("#canvas");
  const box = await canvas.boundingBox();
  const size = await canvas.evaluate((element) => ({ w: element.width, h: element.height }));
  return {
    x: box.x + ((block.x + block.w / 2) * box.width) / size.w,
    y: box.y + ((block.y + block.h / 2) * box.height) / size.h,
  };
}

export const isStudy = (state) =>
  state.hudVisible && state.centerLine === "잘 보아 두세요." && state.contentBlocks.length >= 6;

// Question `number` of the level, before it is answered.
export const isQuestion = (state, number) =>
  state.hudVisible && state.leftLines[1] === `문항 ${number} / 4` && state.toastText === "";

// Answers the question on screen with Space (the focused option) and waits for its feedback;
// `from` is the first payload of the level, when it is not the page's first.
export async function answerByKeyboard(page, number, from = 0) {
  const asked = await nextPayload(page, from, isQuestion, number);
  await page.keyboard.press("Space");
  return nextPayload(page, asked.index, (state) => state.toastText !== "");
}

// Starts a game with the menu's button; gives level 1's study screen.
export async function startGame(page) {
  const from = await payloadCount(page);
  await settle(page);
  await page.click("button[data-action=start]");
  return nextPayload(page, from, isStudy);
}

// Plays level 1 to its summary: every question answered with Space.
export async function playLevelByKeyboard(page) {
  const study = await startGame(page);
  await page.keyboard.press("Space");
  for (let number = 1; number <= 4; number++) {
    await answerByKeyboard(page, number, study.index);
  }
  return nextPayload(page, study.index, (state) => state.modalVisible);
}

// The session file as the download button hands it over, or null when it offers none; with
// "#download-answers", the answers file.
export async function downloadSessions(page, button = "#download") {
  const saved = page.waitForEvent("download", { timeout: 2000 }).catch(() => null);
  await page.click(button);
  const download = await saved;
  if (!download) {
    return null;
  }
  const stream = await download.createReadStream();
  const chunks = [];
  for await (const chunk of stream) {
    chunks.push(chunk);
  }
  return Buffer.concat(chunks).toString("utf8");
}

// The session file as IndexedDB holds it, which is what a reload starts from: the header and
// the rows of every stored record in the order the sessions ended; null when there is none. With
// the answers' store and file, the answers file.
export function storedSessions(page, store = "session_rows", file = SESSION_FILE) {
  return page.evaluate(
    async ([store, file]) => {
      // Opening a database that is not there would make an empty one.
      if (!(await indexedDB.databases()).some((entry) => entry.name === "ramondi")) {
        return null;
      }
      return new Promise((resolve, reject) => {
        const open = indexedDB.open("ramondi");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains(store)) {
            db.close();
            resolve(null);
            return;
          }
          const all = db.transaction(store).objectStore(store).getAll();
          all.onerror = () => reject(all.error);
          all.onsuccess = () => {
            db.close();
            const records = all.result
              .filter((record) => record.file === file)
              .sort((a, b) => (a.endedAt || 0) - (b.endedAt || 0));
            resolve(records.length === 0 ? null :
              records[0].header + records.map((record) => record.rows).join(""));
          };
        };
      });
    },
    [store, file.slice(file.lastIndexOf("/") + 1)],
  );
}

// axe-core's violations on the page as it is now, each as { id, impact, nodes }.
export async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) {
    // Evaluated rather than added as a script element, which the page's policy refuses.
    await page.evaluate(readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"),
      "utf8"));
  }
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => ({
      id: v.id,
      impact: v.impact,
      nodes: v.nodes.map((node) => node.target.join(" ")),
    }));
  });
}
