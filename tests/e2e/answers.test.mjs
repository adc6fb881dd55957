// Every answer kept in the browser: two levels played, then both files downloaded, both as the
// browser's storage holds them (each rows' store its own), both again after a reload, and the
// records dialog saying which levels the session played.
import assert from "node:assert/strict";

import {
  downloadSessions,
  isQuestion,
  isStudy,
  nextPayload,
  openGame,
  playLevelByKeyboard,
  settle,
  sharedBrowser,
  storedSessions,
  test,
} from "./helpers.mjs";

const browser = sharedBrowser();
const ANSWERS_FILE = "/session_logs/quarlo_65_temporal_order_answers.csv";
const ANSWERS_HEADER = "game,session,session_started_at,answered_at,level,question,kind,events," +
  "asked,chosen,right,correct,response_ms";

test("two levels played: the session row counts them and each answer has its row in both files",
  async (t) => {
    const { context, page, errors } = await openGame(browser(), { timezoneId: "Asia/Seoul" });
    t.after(() => context.close());
    assert.equal(await downloadSessions(page, "#download-answers"), null, "no answers yet");
    assert.equal(await page.locator("#download-note").textContent(),
      "아직 저장된 답 기록이 없습니다.");

    const first = await playLevelByKeyboard(page);
    await settle(page);
    await page.click("#modal-primary");
    const study = await nextPayload(page, first.index, isStudy);
    await page.keyboard.press("Space");
    // Level 2's questions, each looked for after the last one's feedback.
    let from = study.index;
    for (let number = 1; number <= 4; number++) {
      const asked = await nextPayload(page, from, isQuestion, number);
      await page.keyboard.press("Space");
      from = (await nextPayload(page, asked.index, (state) => state.toastText !== "")).index;
    }
    const second = await nextPayload(page, study.index, (state) => state.modalVisible);
    assert.equal(second.state.modalLines[1], "2 / 20 단계");
    await settle(page);
    await page.click("#modal-secondary");
    await nextPayload(page, second.index, (state) => state.menuVisible);

    const sessions = (await downloadSessions(page)).split("\r\n");
    assert.equal(sessions.length, 3, "the header, one row and the last CR LF");
    const row = sessions[1].split(",");
    assert.equal(row[1], "stopped");
    assert.equal(row[6], "2", "levels_cleared: both levels had their fourth answer");

    const answers = await downloadSessions(page, "#download-answers");
    const lines = answers.split("\r\n");
    assert.equal(lines.at(-1), "", "every line ends with CR LF");
    assert.equal(lines[0], ANSWERS_HEADER);
    assert.equal(lines.length, 10, "the header, eight answers and the last CR LF");
    let right = 0;
    lines.slice(1, 9).forEach((line, i) => {
      const fields = line.split(",");
      assert.equal(fields.length, 13, line);
      assert.equal(fields[0], "quarlo_65_temporal_order");
      assert.match(fields[1], /^\d+$/, "the session's own name");
      assert.equal(fields[2], row[2], "joins its session's row by started_at");
      assert.equal(fields[4], String(Math.floor(i / 4) + 1), "the level");
      assert.equal(fields[5], String((i % 4) + 1), "the question");
      assert.ok(["first", "last", "nth", "before", "after"].includes(fields[6]), line);
      assert.equal(fields[11], fields[9] === fields[10] ? "1" : "0", line);
      assert.ok(Number(fields[12]) >= 0, line);
      right += Number(fields[11]);
    });
    assert.equal(String(right), row[7], "the rows agree with correct_actions");

    // Kept in a store of its own, and the same file after a reload.
    const deadline = Date.now() + 5000;
    while ((await storedSessions(page, "answer_rows", ANSWERS_FILE)) !== answers &&
      Date.now() < deadline) {
      await page.waitForTimeout(50);
    }
    assert.equal(await storedSessions(page, "answer_rows", ANSWERS_FILE), answers);
    assert.equal(await storedSessions(page, "session_rows", ANSWERS_FILE), null,
      "no answer among the session rows");
    await page.reload();
    await nextPayload(page, 0, (state) => state.menuVisible);
    assert.equal(await downloadSessions(page, "#download-answers"), answers);

    await page.click("#records-open");
    const cells = await page.locator(".records-sessions tbody tr").first().locator("td")
      .allTextContents();
    assert.equal(cells[4], "1~2단계");
    assert.equal(cells[5], "멈춤");
    assert.equal(await page.locator(".records-answers .records-cells").count(), 2,
      "the kinds' table and the weeks'");
    assert.deepEqual(errors, []);
  });
