// What the browser game costs: the first visit on a slow phone network, with and without the
// compressed copies; the main thread's time on a still question, against a trivial page that
// fills one canvas per animation frame, measured side by side in one run; and no frames at all
// while the question stays still, which a key still answers at once.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import {
  GAME_URL,
  isQuestion,
  isStudy,
  nextPayload,
  openGame,
  sharedBrowser,
  test,
} from "./helpers.mjs";

const IDLE_MS = 3000;
// A slow phone network: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
const SLOW_NETWORK = {
  offline: false,
  latency: 150,
  downloadThroughput: 1.6e6 / 8,
  uploadThroughput: 0.75e6 / 8,
};
const SLOW_MENU_GOAL_MS = 4000;
// What a first visit with the compressed copies brings over the network, in bodies: the page's
// own loads and the files the service worker fetches for the offline cache.
const FIRST_VISIT_LIMIT_BYTES = 400 * 1024;
// A still question against the page that fills its canvas at every frame.
const STILL_GOAL_RATIO = 0.2;
// From a key to the page's new state while the frames were stopped: one animation frame and the
// frame's own work, with room for a machine busy with other work.
const WAKE_GOAL_MS = 250;

const browser = sharedBrowser();

// The page's main-thread task time so far, in seconds, through the DevTools protocol.
async function taskClock(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  return async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((metric) => metric.name === "TaskDuration").value;
  };
}

// Every file of the offline cache, as the build lists them.
const CACHED_FILES = readFileSync(join(process.env.RAMONDI_WEB_DIR, "page-files.txt"), "utf8")
  .split("\n").filter(Boolean);
const CACHE_FILLED_MS = 30000;

// The body of each response of the context once it has ended, the service worker's among them,
// as { url, body, worker } in `into`. Resolves once every file of the offline cache has come, and
// fails naming the files that have not come within CACHE_FILLED_MS.
function countBodies(context, into) {
  const missing = () => CACHED_FILES.filter((file) =>
    !into.some(({ url }) => new URL(url).pathname.endsWith(`/${file}`)));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(
      `not fetched within ${CACHE_FILLED_MS} ms: ${missing().join(" ")}`)), CACHE_FILLED_MS);
    context.on("requestfinished", async (request) => {
      const { responseBodySize } = await request.sizes();
      into.push({ url: request.url(), body: responseBodySize, worker: !!request.serviceWorker() });
      if (missing().length === 0) {
        clearTimeout(timer);
        resolve();
      }
    });
  });
}

// A first visit over the slow network: the page's clock when the menu came, the bytes of
// each response as they crossed the network, with their Content-Encoding, and every body that
// came once the service worker has filled the offline cache.
async function slowFirstVisit(headers) {
  const context = await browser().newContext({
    viewport: { width: 1280, height: 800 },
    extraHTTPHeaders: headers,
  });
  try {
    const bodies = [];
    const cached = countBodies(context, bodies);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW_NETWORK);
    const sent = new Map();
    cdp.on("Network.responseReceived", ({ requestId, response }) => {
      const coding = Object.entries(response.headers)
        .find(([name]) => name.toLowerCase() === "content-encoding")?.[1];
      sent.set(requestId, { url: response.url, coding });
    });
    cdp.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
      if (sent.has(requestId)) {
        sent.get(requestId).bytes = encodedDataLength;
      }
    });
    await page.goto(GAME_URL);
    await page.waitForFunction(() => window.__firstStateAt !== undefined, null, {
      timeout: 30000,
    });
    const menuMs = await page.evaluate(() => window.__firstStateAt);
    await page.waitForLoadState("networkidle");
    await cached;
    return { menuMs, responses: [...sent.values()], bodies };
  } finally {
    await context.close();
  }
}

test("a first visit on a slow phone network reaches the menu within 4 s", async (t) => {
  const plain = await slowFirstVisit({ "Accept-Encoding": "identity" });
  // The emulated network only ever adds time on a machine busy with other work, so up to three
  // visits are made and the fastest counts.
  let packed;
  for (let attempt = 0; attempt < 3 && !(packed?.menuMs < SLOW_MENU_GOAL_MS); ++attempt) {
    const visit = await slowFirstVisit({});
    if (!packed || visit.menuMs < packed.menuMs) {
      packed = visit;
    }
  }
  for (const [name, visit] of [["uncompressed", plain], ["compressed", packed]]) {
    const bytes = visit.responses.reduce((sum, response) => sum + (response.bytes || 0), 0);
    for (const { url, coding, bytes: size } of visit.responses) {
      t.diagnostic(`${name} ${url.slice(GAME_URL.length) || "/"}: ${size} B ${coding || ""}`);
    }
    console.log(`web: slow network, ${name}: menu at ${visit.menuMs.toFixed(0)} ms, ` +
      `${(bytes / 1024).toFixed(0)} KiB over the network`);
  }
  const bodies = packed.bodies.reduce((sum, { body }) => sum + body, 0);
  for (const { url, body, worker } of packed.bodies) {
    const by = worker ? " (service worker)" : "";
    t.diagnostic(`first visit ${url.slice(GAME_URL.length) || "/"}: ${body} B${by}`);
  }
  console.log(`web: first visit, compressed: ${bodies} B (${(bodies / 1024).toFixed(1)} KiB) of ` +
    `bodies, the offline cache's own fetches among them`);
  assert.ok(bodies < FIRST_VISIT_LIMIT_BYTES,
    `${bodies} B of bodies on a first visit (limit ${FIRST_VISIT_LIMIT_BYTES} B)`);
  const wasm = packed.responses.find((response) => response.url.endsWith("/ramondi.wasm"));
  assert.equal(wasm?.coding, "br");
  assert.ok(plain.responses.every((response) => !response.coding), "identity asked, none sent");
  assert.ok(packed.menuMs < SLOW_MENU_GOAL_MS,
    `menu at ${packed.menuMs.toFixed(0)} ms (goal ${SLOW_MENU_GOAL_MS} ms)`);
});

// Fills its 1440 x 900 canvas in a new colour at every animation frame.
const TRIVIAL_PAGE = `<!doctype html><canvas width="1440" height="900"></canvas><script>
  const context = document.querySelector("canvas").getContext("2d");
  let shade = 0;
  (function fill() {
    shade = (shade + 1) % 256;
    context.fillStyle = "rgb(" + shade + ", 80, 120)";
    context.fillRect(0, 0, 1440, 900);
    requestAnimationFrame(fill);
  })();
</script>`;

test("a still question costs less than a page that fills a canvas per frame", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await page.click("button[data-action=start]");
  const study = await nextPayload(page, 0, isStudy);
  await page.keyboard.press("Space");
  await nextPayload(page, study.index, isQuestion, 1);

  const trivialContext = await browser().newContext({ viewport: { width: 1280, height: 800 } });
  t.after(() => trivialContext.close());
  const trivial = await trivialContext.newPage();
  await trivial.setContent(TRIVIAL_PAGE);

  // A machine busy with other work throttles the trivial page's frames more than the game's
  // still ones: up to three measurements, the best of them counts. A game whose frames go on
  // on a still screen costs a third or more of the trivial page in every one.
  const clocks = [await taskClock(page), await taskClock(trivial)];
  let best;
  for (let attempt = 0; attempt < 3 && !(best?.ratio <= STILL_GOAL_RATIO); ++attempt) {
    const start = await Promise.all(clocks.map((clock) => clock()));
    const began = Date.now();
    await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
    const end = await Promise.all(clocks.map((clock) => clock()));
    const seconds = (Date.now() - began) / 1000;
    const [game, fill] = end.map((value, i) => (value - start[i]) / seconds);
    const ratio = game / fill;
    console.log(`web: still question ${(game * 100).toFixed(1)} % of a core, canvas fill ` +
      `${(fill * 100).toFixed(1)} %, ratio ${ratio.toFixed(2)}`);
    assert.ok(fill > 0, "the trivial page ran");
    if (!best || ratio < best.ratio) {
      best = { ratio };
    }
  }
  assert.ok(best.ratio <= STILL_GOAL_RATIO,
    `still question / canvas fill = ${best.ratio.toFixed(2)} (goal ${STILL_GOAL_RATIO})`);
  assert.equal((await page.evaluate(() => window.__lastPayload)).leftLines[1], "문항 1 / 4");
});

// Runs in the page before its own scripts: counts the animation frames asked for, and notes the
// page's clock at every key press.
function countFrames() {
  window.__framesAsked = 0;
  window.__keyTimes = [];
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.__framesAsked += 1;
    return ask(callback);
  };
  window.addEventListener("keydown", () => window.__keyTimes.push(performance.now()), true);
}

test("a still question asks for no frames, and a key still answers it at once", async (t) => {
  const { context, page } = await openGame(browser(), { init: countFrames });
  t.after(() => context.close());
  await page.click("button[data-action=start]");
  const study = await nextPayload(page, 0, isStudy);
  await page.keyboard.press("Space");
  const question = await nextPayload(page, study.index, isQuestion, 1);

  // The frames that drew the question are over by then.
  await page.waitForTimeout(500);
  const before = await page.evaluate(() => window.__framesAsked);
  await page.waitForTimeout(IDLE_MS);
  const asked = (await page.evaluate(() => window.__framesAsked)) - before;
  assert.equal(asked, 0, `${asked} animation frames asked for in ${IDLE_MS} ms of a still question`);

  await page.keyboard.press("Space");
  const feedback = await nextPayload(page, question.index, (state) => state.toastText !== "");
  const delay = await page.evaluate(
    (index) => window.__payloadTimes[index] - window.__keyTimes.at(-1), feedback.index);
  console.log(`web: a key on a still question shown after ${delay.toFixed(0)} ms`);
  assert.ok(delay < WAKE_GOAL_MS, `the answer came ${delay.toFixed(0)} ms after the key`);
  assert.equal(feedback.state.leftLines[1], "문항 1 / 4");
});
