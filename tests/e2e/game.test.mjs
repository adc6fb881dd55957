// The browser build played through its host page in headless Chromium.
import assert from "node:assert/strict";
import { gzipSync } from "node:zlib";

import {
  GAME_URL,
  answerByKeyboard,
  blockCentre,
  downloadSessions,
  isQuestion,
  isStudy,
  nextPayload,
  openGame,
  payloadCount,
  playLevelByKeyboard,
  settle,
  sharedBrowser,
  startGame,
  storedSessions,
  test,
} from "./helpers.mjs";

const SIZE_GOAL_BYTES = 1024 * 1024;
const FIRST_FRAME_GOAL_MS = 1000;
const SESSION_HEADER =
  "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions," +
  "wrong_actions,hints_used,restarts,score";

const browser = sharedBrowser();

test("a level played with mouse, touch and keyboard, then the next level", async (t) => {
  const { context, page, errors } = await openGame(browser(), { hasTouch: true });
  t.after(() => context.close());

  const study = await startGame(page);
  const lines = study.state.contentBlocks.length - 2;
  assert.ok(lines >= 4 && lines <= 7, `1 + n + 1 blocks with n from 4 to 7, got n = ${lines}`);
  assert.deepEqual(study.state.leftLines, ["단계 1"]);
  const shown = await page.locator("#blocks .block").allTextContents();
  assert.deepEqual(shown, study.state.contentBlocks.map((block) => block.text));
  assert.equal(await page.locator("#hud-center").textContent(), "잘 보아 두세요.");

  await page.keyboard.press("Space");
  const first = await nextPayload(page, study.index, isQuestion, 1);
  assert.equal(first.state.contentBlocks.length, 5, "the prompt and four options");

  // A click on the canvas over the second option answers it.
  const clicked = await blockCentre(page, first.state.contentBlocks[2]);
  await page.mouse.click(clicked.x, clicked.y);
  const feedback = await nextPayload(page, first.index, (state) => state.toastText !== "");
  assert.equal(feedback.state.leftLines[1], "문항 1 / 4");
  assert.equal(await page.locator("#toast").textContent(), feedback.state.toastText);
  assert.equal(await page.locator("#toast").getAttribute("aria-live"), "polite");

  // A touch on the third option answers the second question.
  const second = await nextPayload(page, feedback.index, isQuestion, 2);
  const touched = await blockCentre(page, second.state.contentBlocks[3]);
  await page.touchscreen.tap(touched.x, touched.y);
  const touchFeedback = await nextPayload(page, second.index, (state) => state.toastText !== "");
  assert.equal(touchFeedback.state.leftLines[1], "문항 2 / 4");

  await answerByKeyboard(page, 3);
  await answerByKeyboard(page, 4);
  const summary = await nextPayload(page, touchFeedback.index, (state) => state.modalVisible);
  assert.equal(summary.state.primaryAction, "next");
  assert.equal(summary.state.secondaryAction, "menu");
  assert.match(summary.state.modalLines[0], /^이번 단계 점수 [0-4] \/ 4$/);
  const dialog = page.locator("[role=dialog]");
  assert.equal(await dialog.getAttribute("aria-modal"), "true");
  assert.equal(await page.locator("#modal-title").textContent(), "단계를 마쳤습니다");
  assert.equal(await page.evaluate(() => document.activeElement.id), "modal-primary");

  // Enter on the focused "next" button: the very next payload is level 2's study screen.
  const lastDialog = (await payloadCount(page)) - 1;
  await page.keyboard.press("Enter");
  const next = await nextPayload(page, lastDialog + 1, () => true);
  assert.ok(isStudy(next.state), "the payload after the dialog is a study screen");
  assert.deepEqual(next.state.leftLines, ["단계 2"]);
  assert.equal(await page.locator("#modal").isHidden(), true);
  assert.deepEqual(errors, []);
});

test("a tap on the study screen shows the question and answers nothing", async (t) => {
  const { context, page } = await openGame(browser(), { hasTouch: true });
  t.after(() => context.close());

  const study = await startGame(page);
  const line = await blockCentre(page, study.state.contentBlocks[2]);
  await settle(page);
  await page.touchscreen.tap(line.x, line.y);
  const question = await nextPayload(page, study.index, isQuestion, 1);
  await page.waitForTimeout(300);
  const later = await page.evaluate(() => window.__lastPayload);
  assert.equal(later.toastText, "", "no answer was counted");
  assert.equal(later.leftLines[1], question.state.leftLines[1]);
});

test("a double click on a button acts once; presses 500 ms apart both act", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await settle(page);

  // The second click comes once the menu has gone: it lands on the study screen's canvas.
  const start = await page.locator("button[data-action=start]").boundingBox();
  const at = { x: start.x + start.width / 2, y: start.y + start.height / 2 };
  const from = await payloadCount(page);
  await page.mouse.click(at.x, at.y);
  const study = await nextPayload(page, from, isStudy);
  await page.mouse.click(at.x, at.y);
  await page.waitForTimeout(600);
  assert.ok(isStudy(await page.evaluate(() => window.__lastPayload)), "still the study screen");

  // Both halves fast, on the button itself: the game starts once.
  await page.keyboard.press("Escape");
  await nextPayload(page, study.index, (state) => state.menuVisible);
  await settle(page);
  await page.dblclick("button[data-action=start]");
  await page.waitForTimeout(600);
  const once = await page.evaluate(() => window.__lastPayload);
  assert.ok(isStudy(once), "one start, the study screen shown");

  // A second press after a pause acts: the question comes up.
  const shown = await payloadCount(page);
  await page.mouse.click(at.x, at.y);
  await nextPayload(page, shown, isQuestion, 1);
});

test("a feedback line lasts one second on 60 Hz and 120 Hz displays", async (t) => {
  for (const displayHz of [undefined, 120]) {
    const { context, page } = await openGame(browser(), { displayHz });
    t.after(() => context.close());
    await startGame(page);
    await page.keyboard.press("Space");
    const shown = await answerByKeyboard(page, 1);
    const gone = await nextPayload(page, shown.index, (state) => state.toastText === "");
    const times = await page.evaluate(() => window.__payloadTimes);
    const seconds = (times[gone.index] - times[shown.index]) / 1000;
    const display = displayHz ? `${displayHz} Hz` : "the browser's own rate";
    t.diagnostic(`feedback shown for ${seconds.toFixed(3)} s at ${display}`);
    // 59 drawn frames and the one that moves on: 60 game frames, never faster than 60 a second.
    assert.ok(seconds >= 0.95 && seconds <= 1.5, `${seconds} s at ${display}`);
  }
});

test("menu on a level summary appends one stopped row, kept across a reload", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());

  assert.equal(await downloadSessions(page), null, "a new visitor has no rows");
  assert.equal(await page.locator("#download-note").textContent(), "아직 저장된 기록이 없습니다.");

  const summary = await playLevelByKeyboard(page);
  await settle(page);
  await page.click("#modal-secondary");
  await nextPayload(page, summary.index, (state) => state.menuVisible);

  const csv = await downloadSessions(page);
  const rows = csv.split("\r\n");
  assert.equal(rows.at(-1), "", "every line ends with CR LF");
  assert.equal(rows[0], SESSION_HEADER);
  assert.equal(rows.length, 3, "the header and one row");
  const row = rows[1].split(",");
  assert.equal(row.length, 12);
  assert.deepEqual(row.slice(0, 2), ["quarlo_65_temporal_order", "stopped"]);
  assert.equal(Number(row[7]) + Number(row[8]), 4, "four answers counted");

  // Written through to IndexedDB, so a reload finds the same file.
  const deadline = Date.now() + 5000;
  while ((await storedSessions(page)) !== csv && Date.now() < deadline) {
    await page.waitForTimeout(50);
  }
  assert.equal(await storedSessions(page), csv);
  await page.reload();
  await nextPayload(page, 0, (state) => state.menuVisible);
  assert.equal(await downloadSessions(page), csv);
});

test("the canvas takes the viewport's shape as a phone turns, and the text stays on it",
  async (t) => {
    const { context, page } = await openGame(browser());
    t.after(() => context.close());
    await startGame(page);
    await page.keyboard.press("Space");
    await nextPayload(page, 0, isQuestion, 1);

    for (const viewport of [
      { width: 390, height: 844 },
      { width: 844, height: 390 },
      { width: 390, height: 844 },
      { width: 1280, height: 800 },
      { width: 1920, height: 1080 },
    ]) {
      await page.setViewportSize(viewport);
      // The page follows a new viewport in its next rendering step (the resize event): before
      // it the canvas already has its new box and the texts their old scale.
      await page.evaluate(() => new Promise((done) =>
        requestAnimationFrame(() => requestAnimationFrame(done))));
      const name = `${viewport.width} x ${viewport.height}`;
      const portrait = viewport.height > viewport.width;
      const [width, height] = portrait ? [900, 1440] : [1440, 900];
      // The program turns its play area on its next frame and sends the question laid out anew.
      await page.waitForFunction(
        ({ width, height }) => {
          const canvas = document.getElementById("canvas");
          const option = window.__lastPayload.contentBlocks[1];
          return canvas.width === width && canvas.height === height &&
            option.x + option.w <= width && option.y + option.h <= height;
        },
        { width, height },
        { timeout: 5000 },
      );
      const box = await page.locator("#canvas").boundingBox();
      assert.ok(Math.abs(box.width / box.height - width / height) < 0.01, `shape at ${name}`);
      assert.ok(box.x >= 0 && box.y >= 0, `inside at ${name}`);
      assert.ok(box.x + box.width <= viewport.width + 0.5, `fits the width at ${name}`);
      assert.ok(box.y + box.height <= viewport.height + 0.5, `fits the height at ${name}`);
      assert.ok(
        box.width >= viewport.width - 0.5 || box.height >= viewport.height - 0.5,
        `as large as fits at ${name}`,
      );

      // Every block on its place of the displayed canvas: canvas pixels times displayed width
      // over canvas width.
      const scale = box.width / width;
      const blocks = (await page.evaluate(() => window.__lastPayload)).contentBlocks;
      const placed = await page.locator("#blocks .block").evaluateAll((elements) =>
        elements.map((element) => {
          const r = element.getBoundingClientRect();
          return { x: r.x, y: r.y, w: r.width, h: r.height,
                   fontSize: parseFloat(getComputedStyle(element).fontSize) };
        }));
      assert.equal(placed.length, blocks.length);
      blocks.forEach((block, i) => {
        assert.ok(Math.abs(placed[i].x - (box.x + block.x * scale)) < 1, `block ${i} x at ${name}`);
        assert.ok(Math.abs(placed[i].y - (box.y + block.y * scale)) < 1, `block ${i} y at ${name}`);
        assert.ok(Math.abs(placed[i].w - block.w * scale) < 1, `block ${i} width at ${name}`);
      });
      const optionPx = Math.min(...placed.slice(1).map((p) => p.fontSize));
      t.diagnostic(`${name}: canvas ${width} x ${height}, option text ${optionPx.toFixed(1)} px`);
      if (viewport.width === 390) {
        assert.ok(optionPx >= 20, `option text ${optionPx} px on a 390 px wide phone`);
      }
      const metrics = await page.evaluate(() => ({ ...window.__veltoCanvasMetrics }));
      assert.ok(Math.abs(metrics.width - box.width) < 0.5, `metrics follow a resize at ${name}`);
    }

    // A tap still lands on the option under the finger after the turns.
    const question = await page.evaluate(() => window.__payloads.length - 1);
    const option = (await page.evaluate(() => window.__lastPayload)).contentBlocks[2];
    const point = await blockCentre(page, option);
    await page.mouse.click(point.x, point.y);
    await nextPayload(page, question, (state) => state.toastText !== "");
  });

test("a failing bridge and missing metrics do not stop the game", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());

  await page.evaluate(() => {
    const bridge = window.__veltoGameUi;
    const setState = bridge.setState;
    bridge.setState = (json) => {
      setState.call(bridge, json);
      throw new Error("setState fails after showing the state");
    };
    bridge.consumeAction = () => {
      throw new Error("consumeAction fails");
    };
    bridge.focusCanvas = undefined;
    delete window.__veltoCanvasMetrics;
  });
  const from = await payloadCount(page);
  await page.keyboard.press("Space");
  const study = await nextPayload(page, from, isStudy);
  await page.keyboard.press("Space");
  await nextPayload(page, study.index, isQuestion, 1);

  // Without its bridge at all, the game still takes keys; a new bridge is found at once.
  const saved = await page.evaluate(() => {
    window.__savedBridge = window.__veltoGameUi;
    delete window.__veltoGameUi;
    return true;
  });
  assert.ok(saved);
  await page.keyboard.press("Escape");
  await page.waitForTimeout(200);
  await page.evaluate(() => {
    window.__veltoGameUi = window.__savedBridge;
  });
  await nextPayload(page, study.index, (state) => state.menuVisible);
});

test("download size, first frame, and the page's text set in the game's font", async (t) => {
  const context = await browser().newContext({ viewport: { width: 1280, height: 800 } });
  t.after(() => context.close());
  const page = await context.newPage();
  const bodies = [];
  page.on("response", (response) => {
    if (response.url().startsWith(GAME_URL)) {
      bodies.push(response.body().then((body) => ({ url: response.url(), body })));
    }
  });
  await page.goto(GAME_URL);
  await page.waitForFunction(() => window.__firstStateAt !== undefined, null, { timeout: 15000 });
  const firstFrameMs = await page.evaluate(() => window.__firstStateAt);
  await page.waitForLoadState("networkidle");

  let total = 0;
  for (const { url, body } of await Promise.all(bodies)) {
    const packed = gzipSync(body, { level: 9 }).length;
    total += packed;
    t.diagnostic(`${url.slice(GAME_URL.length) || "/"}: ${body.length} B, ${packed} B gzip`);
  }
  t.diagnostic(`download: ${total} B gzip (goal ${SIZE_GOAL_BYTES} B)`);
  t.diagnostic(`first frame: ${firstFrameMs.toFixed(0)} ms after navigation ` +
    `(goal ${FIRST_FRAME_GOAL_MS} ms)`);
  console.log(`web: download ${(total / 1024).toFixed(0)} KiB gzip, ` +
    `first frame ${firstFrameMs.toFixed(0)} ms`);
  assert.ok(total <= SIZE_GOAL_BYTES, `gzip download ${total} B exceeds ${SIZE_GOAL_BYTES} B`);
  const urls = (await Promise.all(bodies)).map(({ url }) => url.slice(GAME_URL.length));
  for (const file of ["", "host.css", "host.js", "ramondi.js", "ramondi.wasm"]) {
    assert.ok(urls.includes(file), `${file || "the page"} downloaded`);
  }
  assert.ok(!urls.some((url) => /\.(ttf|otf|woff2?)$/.test(url)), `no font file: ${urls}`);

  // The font comes inside the program, which hands it to the page for the menu's text.
  const faces = await page.evaluate(async () => {
    await document.fonts.ready;
    return [...document.fonts].map((face) => `${face.family} ${face.status}`);
  });
  assert.deepEqual(faces, ["Ramondi loaded"]);
  const title = page.locator("#menu-title");
  assert.match(await title.evaluate((node) => getComputedStyle(node).fontFamily), /^"?Ramondi/);
  assert.ok(await page.evaluate(() => document.fonts.check('700 40px "Ramondi"', "라몬디")));
});
