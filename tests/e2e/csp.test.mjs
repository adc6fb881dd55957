// The page's Content-Security-Policy: the same policy in the page and in the server's header, and
// the whole game (a level, the records, the guide, the download, a start by the service worker)
// runs under it without one violation.
import assert from "node:assert/strict";

import {
  GAME_URL,
  answerByKeyboard,
  downloadSessions,
  nextPayload,
  openGame,
  payloadCount,
  settle,
  sharedBrowser,
  startGame,
  test,
} from "./helpers.mjs";

const browser = sharedBrowser();

// Runs in the page before its scripts: every violation the page reports lands in
// window.__violations.
function recordViolations() {
  window.__violations = [];
  document.addEventListener("securitypolicyviolation", (event) => {
    window.__violations.push(`${event.effectiveDirective} ${event.blockedURI}`);
  });
}

test("the server sends the page's own policy with every file", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  const meta = await page.getAttribute("meta[http-equiv=Content-Security-Policy]", "content");
  for (const directive of ["default-src 'none'", "script-src 'self' 'wasm-unsafe-eval'",
    "object-src 'none'", "base-uri 'none'"]) {
    assert.ok(meta.split("; ").includes(directive), directive);
  }
  for (const file of ["", "host.js", "ramondi.wasm", "sw.js", "nothing.js"]) {
    const response = await page.request.get(new URL(file, GAME_URL).href);
    const header = response.headers()["content-security-policy"];
    if (response.status() === 404) {
      assert.equal(header, undefined, "a missing file");
      continue;
    }
    // A meta tag cannot forbid framing; the header does.
    assert.equal(header, `${meta}; frame-ancestors 'none'`, file || "the page");
  }
});

test("the game runs under its policy without a violation, from the network and offline", async (t) => {
  const { context, page, errors } = await openGame(browser(), { init: recordViolations });
  t.after(() => context.close());
  const refused = [];
  page.on("console", (message) => {
    if (/Content Security Policy|Refused to/.test(message.text())) {
      refused.push(message.text());
    }
  });
  await startGame(page);
  await page.keyboard.press("Space");
  const answered = await answerByKeyboard(page, 1);
  await page.keyboard.press("Escape");
  await nextPayload(page, answered.index, (state) => state.menuVisible);
  assert.ok(await downloadSessions(page), "the download");
  await page.click("#records-open");
  await page.locator("dialog#records svg").waitFor();
  await page.keyboard.press("Escape");
  const from = await payloadCount(page);
  await settle(page);
  await page.click("button[data-action=guide]");
  await nextPayload(page, from, (state) => state.modalKicker === "GUIDE");
  await page.keyboard.press("Escape");

  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 15000 });
  await context.setOffline(true);
  await page.reload();
  await nextPayload(page, 0, (state) => state.menuVisible);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  assert.deepEqual(await page.evaluate(() => window.__violations), []);
  assert.deepEqual(refused, []);
  assert.deepEqual(errors, []);
});
