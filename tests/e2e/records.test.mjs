// The records dialog of the host page: what the program reads from the stored session file,
// shown as a chart, a table for screen readers and the latest sessions.
import assert from "node:assert/strict";

import {
  answerByKeyboard,
  axeViolations,
  isStudy,
  nextPayload,
  openGame,
  payloadCount,
  settle,
  sharedBrowser,
  test,
} from "./helpers.mjs";

const browser = sharedBrowser();

// One session: started from the menu, one question answered, left with Escape.
async function playShortSession(page) {
  const from = await payloadCount(page);
  await settle(page);
  await page.click("button[data-action=start]");
  const study = await nextPayload(page, from, isStudy);
  await page.keyboard.press("Space");
  // This session's question, not an earlier session's on the same page.
  const answered = await answerByKeyboard(page, 1, study.index);
  await page.keyboard.press("Escape");
  await nextPayload(page, answered.index, (state) => state.menuVisible);
}

test("a new player's records: empty, then two sessions on two days", async (t) => {
  const { context, page, errors } = await openGame(browser(), { timezoneId: "Asia/Seoul" });
  t.after(() => context.close());
  const dialog = page.locator("dialog#records");

  await page.click("#records-open");
  assert.equal(await dialog.isVisible(), true);
  assert.equal(await page.locator(".records-notice").textContent(),
    "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 나옵니다.");
  assert.equal(await page.evaluate(() => document.activeElement.id), "records-close");
  await page.keyboard.press("Escape");
  assert.equal(await dialog.isVisible(), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "records-open");
  assert.equal(await page.locator("#menu").isVisible(), true, "back on the menu");

  await page.clock.setFixedTime(new Date("2026-12-17T09:30:00+09:00"));
  await playShortSession(page);
  await page.clock.setFixedTime(new Date("2026-12-18T15:05:00+09:00"));
  await playShortSession(page);

  // The R key on the menu opens the records too.
  await page.locator("#canvas").focus();
  await page.keyboard.press("r");
  assert.equal(await dialog.isVisible(), true);
  assert.equal(await page.locator("#records-title").textContent(), "기록");
  assert.match(await page.locator(".records-totals").textContent(),
    /^답하신 2번 · 모두 2번 · 하신 날 2일 · 문제 2개 · 맞힌 비율 (0|50|100)%$/);
  assert.equal(await page.locator(".records-chart circle").count(), 2, "a point per day");
  assert.equal(await page.locator(".records-chart polyline").count(), 1, "joined by a line");
  assert.equal(await page.locator(".records-chart").getAttribute("aria-hidden"), "true");

  const days = await page.locator(".records-days tbody tr").allInnerTexts();
  assert.equal(days.length, 2, "the chart's table has a row per day");
  const dayCells = await page.locator(".records-days tbody tr").first().locator("td").allTextContents();
  assert.equal(dayCells[0], "2026년 12월 17일");
  assert.match(dayCells[1], /^(0|100)%$/);
  assert.equal(await page.locator(".records-days caption").textContent(), "날마다 맞힌 비율 표");

  const sessions = page.locator(".records-sessions tbody tr");
  assert.equal(await sessions.count(), 2, "the latest sessions, newest first");
  const newest = await sessions.first().locator("td").allTextContents();
  assert.equal(newest[0], "2026년 12월 18일 오후 3시 5분");
  assert.equal(newest[1], "1분 미만");
  assert.equal(newest[4], "1단계", "the level its answer was given in");
  assert.equal(newest[5], "멈춤");
  // Each share written by its point.
  assert.equal(await page.locator(".records-chart .records-share").count(), 2);
  assert.equal(await page.locator(".records-answers h3").first().textContent(),
    "문제 종류별 맞힌 비율 (최근 30일)");
  const older = await sessions.nth(1).locator("td").allTextContents();
  assert.equal(older[0], "2026년 12월 17일 오전 9시 30분");

  // The shares put the points: 100 % at the top of the plot, 0 % at its bottom.
  const ys = await page.locator(".records-chart circle").evaluateAll((circles) =>
    circles.map((c) => Number(c.getAttribute("cy"))));
  for (const y of ys) {
    assert.ok(y === 24 || y === 236, `a point at ${y}`);
  }

  // Keys stay with the dialog: Space does not start a game behind it.
  const before = await payloadCount(page);
  await page.keyboard.press("Space");
  await page.waitForTimeout(200);
  assert.equal(await dialog.isVisible(), false, "Space pressed the focused close button");
  const later = await page.evaluate(() => window.__lastPayload);
  assert.equal(later.menuVisible, true, "no game started");
  assert.ok((await payloadCount(page)) >= before);
  assert.deepEqual(errors, []);
});

// On phones, upright and sideways, with sessions to show: the chart's scale reads "100%" whole,
// every text is 16 CSS px at least, and axe-core finds nothing serious (the red of 틀림 on a
// row's pale green included).
test("the records on a phone: whole labels, large text, no serious axe fault", async (t) => {
  for (const viewport of [{ width: 360, height: 740 }, { width: 375, height: 667 },
    { width: 667, height: 375 }]) {
    const name = `${viewport.width} x ${viewport.height}`;
    const { context, page } = await openGame(browser(),
      { viewport, hasTouch: true, isMobile: true });
    t.after(() => context.close());
    await playShortSession(page);
    await playShortSession(page);
    await settle(page);
    await page.click("#records-open");
    await page.waitForSelector("dialog.records[open] .records-sessions");
    const scale = await page.evaluate(() => {
      const svg = document.querySelector(".records-chart").getBoundingClientRect();
      const top = [...document.querySelectorAll(".records-scale")]
        .find((label) => label.textContent === "100%").getBoundingClientRect();
      return { svgLeft: svg.left, labelLeft: top.left };
    });
    assert.ok(scale.labelLeft >= scale.svgLeft, `"100%" whole at ${name}: ${JSON.stringify(scale)}`);
    const least = await page.evaluate(() => {
      let size = Infinity;
      for (const element of document.querySelectorAll("dialog.records *")) {
        const own = [...element.childNodes].some((node) => node.nodeType === 3 && node.data.trim());
        if (!own || element.closest(".visually-hidden, thead") || !element.getClientRects().length) {
          continue;
        }
        let px = parseFloat(getComputedStyle(element).fontSize);
        if (element instanceof SVGElement) {
          px *= element.ownerSVGElement.getScreenCTM().a;
        }
        size = Math.min(size, px);
      }
      return size;
    });
    t.diagnostic(`records at ${name}: smallest text ${least.toFixed(1)} px`);
    assert.ok(least >= 16, `the records' smallest text at ${name}: ${least} px`);
    const grave = (await axeViolations(page))
      .filter((v) => v.impact === "serious" || v.impact === "critical");
    assert.deepEqual(grave, [], name);
    await context.close();
  }
});
