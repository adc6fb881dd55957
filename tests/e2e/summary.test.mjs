// The printable summary in the browser: the records dialog's "인쇄용 요약" button prints the page
// the program makes (the desktop's own), under the page's Content-Security-Policy, alone and on
// one A4 sheet; on the screen nothing changes.
import assert from "node:assert/strict";
import { test } from "node:test";

import {
  answerByKeyboard,
  isStudy,
  nextPayload,
  openGame,
  payloadCount,
  settle,
  sharedBrowser,
} from "./helpers.mjs";

const browser = sharedBrowser();

// Runs in the page before its scripts: policy violations land in window.__violations, and
// window.print only counts its calls and notes what the print would hold, as headless Chromium
// shows no print dialog.
function watchPrint() {
  window.__violations = [];
  document.addEventListener("securitypolicyviolation", (event) => {
    window.__violations.push(`${event.effectiveDirective} ${event.blockedURI}`);
  });
  window.__prints = [];
  window.print = () => {
    const room = document.getElementById("summary-print");
    window.__prints.push({ title: document.title, text: room ? room.textContent : "" });
  };
}

async function playShortSession(page) {
  const from = await payloadCount(page);
  await settle(page);
  await page.click("button[data-action=start]");
  await nextPayload(page, from, isStudy);
  await page.keyboard.press("Space");
  const answered = await answerByKeyboard(page, 1);
  await page.keyboard.press("Escape");
  await nextPayload(page, answered.index, (state) => state.menuVisible);
}

// The number of pages of a PDF: its page objects.
function pageCount(pdf) {
  return (pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g) || []).length;
}

test("the records dialog prints the program's summary alone, on one A4 page, under the policy",
  async (t) => {
    const { context, page, errors } = await openGame(browser(), {
      init: watchPrint,
      timezoneId: "Asia/Seoul",
    });
    t.after(() => context.close());
    const refused = [];
    page.on("console", (message) => {
      if (/Content Security Policy|Refused to/.test(message.text())) {
        refused.push(message.text());
      }
    });
    await page.clock.setFixedTime(new Date("2027-01-04T10:00:00+09:00"));
    await playShortSession(page);

    await page.click("#records-open");
    const button = page.locator("#records-summary");
    assert.equal(await button.textContent(), "인쇄용 요약");
    await button.click();
    const prints = await page.evaluate(() => window.__prints);
    assert.equal(prints.length, 1, "one press, one print");
    assert.equal(prints[0].title, "라몬디 연습 기록 요약", "the sheet's header names the summary");
    assert.match(prints[0].text, /처음 하신 2027년 1월 4일부터 1일에 걸쳐 1번, 모두 1분 미만 하셨습니다\./);
    assert.match(prints[0].text, /전체 맞힌 비율: (0|100)% \(1문제 중 [01]문제\)/);
    assert.match(prints[0].text, /이 요약은 진단이 아닙니다\./);
    assert.equal(await page.title(), "라몬디", "the game's title comes back after the print");

    // On the screen the dialog stays as it was and nothing of the summary shows.
    assert.equal(await page.locator("dialog#records").isVisible(), true);
    assert.equal(await page.locator("#summary-print").isVisible(), false);

    // In print, the summary alone, in its own style: black on white, nothing under 11 pt.
    await page.emulateMedia({ media: "print" });
    assert.equal(await page.locator("#summary-print").isVisible(), true);
    assert.equal(await page.locator("#stage").isVisible(), false);
    assert.equal(await page.locator("dialog#records").isVisible(), false);
    assert.equal(await page.locator("#menu").isVisible(), false);
    const looks = await page.evaluate(() => {
      // A chart's text is as large as its font size times the chart's scale.
      const scale = (node) => {
        const svg = node.closest("svg");
        return svg ? svg.getBoundingClientRect().width / svg.viewBox.baseVal.width : 1;
      };
      const sizes = [...document.querySelectorAll("#summary-print *")]
        .filter((node) => node.childNodes.length && [...node.childNodes].some(
          (child) => child.nodeType === Node.TEXT_NODE && child.textContent.trim()))
        .map((node) => parseFloat(getComputedStyle(node).fontSize) * scale(node));
      const main = getComputedStyle(document.querySelector("#summary-print .summary"));
      return { smallest: Math.min(...sizes), color: main.color, background: main.backgroundColor,
        bars: document.querySelectorAll("#summary-print svg rect").length };
    });
    assert.ok(looks.smallest >= (11 * 96) / 72 - 0.01, `smallest text ${looks.smallest}px`);
    assert.equal(looks.color, "rgb(0, 0, 0)");
    assert.equal(looks.background, "rgb(255, 255, 255)");
    assert.equal(looks.bars, 1, "a bar for the week played");
    const pdf = await page.pdf({ preferCSSPageSize: true });
    assert.equal(pageCount(pdf), 1, "one sheet");
    await page.emulateMedia({ media: "screen" });

    // A second print replaces the first rather than adding to it.
    await button.click();
    assert.equal(await page.locator("#summary-print main.summary").count(), 1);
    assert.deepEqual(await page.evaluate(() => window.__violations), []);
    assert.deepEqual(refused, []);
    assert.deepEqual(errors, []);
  });

test("an empty record prints its notes and no figure", async (t) => {
  const { context, page, errors } = await openGame(browser(), { init: watchPrint });
  t.after(() => context.close());
  await page.click("#records-open");
  await page.click("#records-summary");
  const prints = await page.evaluate(() => window.__prints);
  assert.equal(prints.length, 1);
  assert.match(prints[0].text, /아직 기록이 없습니다\./);
  assert.match(prints[0].text, /시험이 아닙니다\./);
  assert.equal(await page.locator("#summary-print svg").count(), 0);
  assert.deepEqual(await page.evaluate(() => window.__violations), []);
  assert.deepEqual(errors, []);
});
