// Practice over weeks in the browser: the level reached is kept in the browser's storage, so a
// player who left continues there after a reload; Escape leaves a summary; the menu says what
// was answered today; the records dialog pages every session.
import assert from "node:assert/strict";

import {
  isStudy,
  nextPayload,
  openGame,
  payloadCount,
  playLevelByKeyboard,
  settle,
  sharedBrowser,
  SESSION_FILE,
  test,
} from "./helpers.mjs";

const browser = sharedBrowser();
const PROGRESS_FILE = "/session_logs/quarlo_65_temporal_order_progress.txt";

test("level 1 finished, the page left and opened again: the game continues at level 2",
  async (t) => {
    const { context, page, errors } = await openGame(browser());
    t.after(() => context.close());
    assert.equal(await page.locator("#continue").isVisible(), false, "nothing to continue yet");
    assert.equal(await page.locator("#today").isVisible(), false, "no answers today");

    const summary = await playLevelByKeyboard(page);
    assert.equal(summary.state.modalLines[1], "1 / 20 단계", "how far the game has come");
    await page.keyboard.press("Escape");
    const menu = await nextPayload(page, summary.index, (state) => state.menuVisible);
    assert.equal(menu.state.continueLabel, "이어서 하기 (2단계부터)");
    assert.equal(await page.locator("#continue").textContent(), "이어서 하기 (2단계부터)");
    assert.match(await page.locator("#today").textContent(), /^오늘 4문제 · 맞힌 비율 \d+%$/);
    assert.equal(await page.evaluate((path) => Module.FS.readFile(path, { encoding: "utf8" }),
      PROGRESS_FILE), "quarlo_65_temporal_order progress 1\ncontinue_level=2\n");

    // The stored copy is what a reload starts from.
    await page.waitForTimeout(500);
    await page.reload();
    await nextPayload(page, 0, (state) => state.menuVisible);
    assert.equal(await page.locator("#continue").textContent(), "이어서 하기 (2단계부터)",
      "kept across a reload");
    assert.deepEqual((await page.locator("#menu button:visible").allTextContents()).slice(0, 2),
      ["이어서 하기 (2단계부터)", "1단계부터 새로 하기"],
      "continuing is the first button, starting again from level 1 beside it");
    const spaceFrom = await payloadCount(page);
    await page.keyboard.press("Space");
    const bySpace = await nextPayload(page, spaceFrom, isStudy);
    assert.equal(bySpace.state.leftLines[0], "단계 2", "Space continues");
    await page.keyboard.press("Escape");
    await nextPayload(page, bySpace.index, (state) => state.menuVisible);
    const from = await payloadCount(page);
    await settle(page);
    await page.click("#continue");
    const study = await nextPayload(page, from, isStudy);
    assert.equal(study.state.leftLines[0], "단계 2");

    // "start", now "1단계부터 새로 하기", begins at level 1.
    await page.keyboard.press("Escape");
    const back = await nextPayload(page, study.index, (state) => state.menuVisible);
    await settle(page);
    await page.click("button[data-action=start]");
    const first = await nextPayload(page, back.index, isStudy);
    assert.equal(first.state.leftLines[0], "단계 1");
    assert.deepEqual(errors, []);
  });

test("the records dialog pages every session, newest first, and marks one without answers",
  async (t) => {
    const { context, page, errors } = await openGame(browser());
    t.after(() => context.close());
    const header = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared," +
      "correct_actions,wrong_actions,hints_used,restarts,score\r\n";
    let text = header;
    for (let day = 1; day <= 12; day++) {
      const date = `2026-11-${String(day).padStart(2, "0")}T10:00:00`;
      const answers = day === 12 ? "0,0" : "3,1";
      text += `quarlo_65_temporal_order,stopped,${date},${date},300,ko,0,${answers},0,0,3\r\n`;
    }
    await page.evaluate(([path, csv]) => Module.FS.writeFile(path, csv), [SESSION_FILE, text]);

    await page.click("#records-open");
    const rows = page.locator(".records-sessions tbody tr");
    assert.equal(await rows.count(), 10);
    const newest = await rows.first().locator("td").allTextContents();
    assert.equal(newest[0], "2026년 11월 12일 오전 10시");
    assert.equal(newest[2], "답하지 않음");
    assert.equal(await page.locator(".records-totals").textContent(),
      "답하신 11번 · 모두 12번 · 하신 날 11일 · 문제 44개 · 맞힌 비율 75%");
    assert.equal(await page.locator(".records-page-line").textContent(), "1~10번째 / 모두 12번");
    assert.equal(await page.locator(".records-page-button").first().isDisabled(), true);

    await page.locator(".records-page-button").nth(1).click();
    assert.equal(await rows.count(), 2);
    assert.equal(await page.locator(".records-page-line").textContent(), "11~12번째 / 모두 12번");
    assert.equal((await rows.last().locator("td").allTextContents())[0],
      "2026년 11월 1일 오전 10시", "the oldest session is reached");
    await page.keyboard.press("PageUp");
    assert.equal(await page.locator(".records-page-line").textContent(), "1~10번째 / 모두 12번");
    await page.keyboard.press("PageDown");
    assert.equal(await rows.count(), 2, "PageDown turns the page too");
    assert.deepEqual(errors, []);
  });
