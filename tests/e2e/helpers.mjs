// Shared by the end-to-end tests: the browser, the served page, and the state payloads the
// program hands to the page, recorded in order.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";

import { chromium } from "playwright-core";

export const GAME_URL = process.env.RAMONDI_WEB_URL;
export const SESSION_FILE = "/session_logs/quarlo_65_temporal_order_sessions.csv";
const CANVAS_WIDTH = 1440;
const CANVAS_HEIGHT = 900;
const WAIT_MS = 15000;

if (!GAME_URL) {
  throw new Error("RAMONDI_WEB_URL must name the served build-web/ (scripts/test.d/web sets it)");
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

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-dev-shm-usage", "--mute-audio"],
  });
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
// replaces the browser's animation frames by ones at that rate.
export async function openGame(browser, { displayHz, ...options } = {}) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 800 },
    acceptDownloads: true,
    ...options,
  });
  const page = await context.newPage();
  await page.addInitScript(recordPayloads);
  if (displayHz) {
    await page.addInitScript(displayRate, displayHz);
  }
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(GAME_URL);
  await nextPayload(page, 0, (state) => state.menuVisible);
  return { context, page, errors };
}

// The first payload at or after index `from` for which `predicate(state, arg)` holds, with its
// index. The predicate runs in the page, so it may use nothing but its two arguments.
export async function nextPayload(page, from, predicate, arg) {
  const handle = await page.waitForFunction(
    ({ from, source, arg }) => {
      const test = new Function("state", "arg", `return (${source})(state, arg);`);
      const payloads = window.__payloads || [];
      for (let i = from; i < payloads.length; i++) {
        if (test(payloads[i], arg)) {
          return { index: i, state: payloads[i] };
        }
      }
      return false;
    },
    { from, source: predicate.toString(), arg },
    { timeout: WAIT_MS, polling: 20 },
  );
  return handle.jsonValue();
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
  const box = await page.locator("#canvas").boundingBox();
  return {
    x: box.x + ((block.x + block.w / 2) * box.width) / CANVAS_WIDTH,
    y: box.y + ((block.y + block.h / 2) * box.height) / CANVAS_HEIGHT,
  };
}

export const isStudy = (state) =>
  state.hudVisible && state.centerLine === "잘 보아 두세요." && state.contentBlocks.length >= 6;

// Question `number` of the level, before it is answered.
export const isQuestion = (state, number) =>
  state.hudVisible && state.leftLines[1] === `문항 ${number} / 4` && state.toastText === "";

// Answers the question on screen with Space (the focused option) and waits for its feedback.
export async function answerByKeyboard(page, number) {
  const asked = await nextPayload(page, 0, isQuestion, number);
  await page.keyboard.press("Space");
  return nextPayload(page, asked.index, (state) => state.toastText !== "");
}

// The session file as the download button hands it over, or null when it offers none.
export async function downloadSessions(page) {
  const saved = page.waitForEvent("download", { timeout: 2000 }).catch(() => null);
  await page.click("#download");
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

// The session file as IndexedDB holds it, which is what a reload starts from; null when absent.
export function storedSessions(page) {
  return page.evaluate(
    (path) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("/session_logs");
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          if (!open.result.objectStoreNames.contains("FILE_DATA")) {
            open.result.close();
            resolve(null);
            return;
          }
          const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(path);
          get.onerror = () => reject(get.error);
          get.onsuccess = () => {
            const entry = get.result;
            open.result.close();
            resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
          };
        };
      }),
    SESSION_FILE,
  );
}
