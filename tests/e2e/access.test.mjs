// The host page for keyboard, screen reader and phone players: focus, roles, axe-core's checks,
// the page's colours, Korean line breaks, the guide and the feedback line's place.
import assert from "node:assert/strict";

import {
  answerByKeyboard,
  axeViolations,
  isQuestion,
  isStudy,
  nextPayload,
  openGame,
  payloadCount,
  playLevelByKeyboard,
  settle,
  sharedBrowser,
  startGame,
  test,
} from "./helpers.mjs";

const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
// Phones held upright and sideways, the narrowest first.
const PHONES = [
  ["360 x 740 upright", { width: 360, height: 740 }],
  ["375 x 667 upright", { width: 375, height: 667 }],
  ["667 x 375 sideways", { width: 667, height: 375 }],
  ["844 x 390 sideways", { width: 844, height: 390 }],
].map(([name, viewport]) => [name, { viewport, hasTouch: true, isMobile: true }]);
const NOTICE = "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.";

const browser = sharedBrowser();

const focusedId = (page) => page.evaluate(() => document.activeElement?.id || "");

// Presses Tab until the element with `id` has the focus; the ids passed on the way, in order.
async function tabTo(page, id, key = "Tab") {
  const passed = [];
  for (let i = 0; i < 8 && (await focusedId(page)) !== id; i++) {
    await page.keyboard.press(key);
    passed.push(await page.evaluate(() =>
      document.activeElement?.id || document.activeElement?.textContent || ""));
  }
  assert.equal(await focusedId(page), id, `Tab reaches #${id} (passed ${passed.join(", ")})`);
  return passed;
}

// From the menu to the screen of question 1.
async function firstQuestion(page) {
  const study = await startGame(page);
  await page.keyboard.press("Space");
  return nextPayload(page, study.index, isQuestion, 1);
}

test("Tab reaches the menu's buttons, and a pointer's press hands the keys back", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());

  const passed = await tabTo(page, "download");
  for (const name of ["시작하기", "게임 안내", "records-open"]) {
    assert.ok(passed.includes(name), `${name} in ${passed.join(", ")}`);
  }
  await page.keyboard.press("Shift+Tab");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "기록 보기");
  await page.keyboard.press("Tab");

  // A button reached by Tab acts on Enter and Space and keeps the focus; the game stays.
  for (const key of ["Enter", "Space"]) {
    await page.evaluate(() => {
      document.getElementById("download-note").textContent = "";
    });
    await page.keyboard.press(key);
    // The stored rows are read before the note is written.
    await page.waitForFunction(() =>
      document.getElementById("download-note").textContent === "아직 저장된 기록이 없습니다.");
    assert.equal(await focusedId(page), "download");
    assert.equal((await page.evaluate(() => window.__lastPayload)).menuVisible, true);
  }

  // After a click on it the keys are the game's: Space starts, as the start button does.
  await page.click("#download");
  assert.equal(await focusedId(page), "canvas");
  const from = await payloadCount(page);
  await page.keyboard.press("Space");
  const study = await nextPayload(page, from, isStudy);
  assert.deepEqual(study.state.leftLines, ["단계 1"]);
  assert.equal(await page.locator("#download-note").textContent(), "아직 저장된 기록이 없습니다.");
});

test("a dialog keeps the focus among its buttons, and leaving it hands the keys back",
  async (t) => {
    const { context, page } = await openGame(browser());
    t.after(() => context.close());

    await playLevelByKeyboard(page);
    assert.equal(await focusedId(page), "modal-primary");
    const order = [];
    for (const key of ["Tab", "Tab", "Tab", "Shift+Tab", "Shift+Tab", "Shift+Tab"]) {
      await page.keyboard.press(key);
      order.push(await focusedId(page));
    }
    assert.deepEqual(order, ["modal-secondary", "modal-primary", "modal-secondary",
      "modal-primary", "modal-secondary", "modal-primary"]);
    assert.equal(await page.evaluate(() => document.getElementById("stage").inert), true,
      "nothing behind the dialog takes the focus");

    // Space on the "menu" button reached by Tab; the focus lands on the menu's first button,
    // never the page: after a level that is continuing, and Enter there continues.
    await page.keyboard.press("Tab");
    const from = await payloadCount(page);
    await page.keyboard.press("Space");
    await nextPayload(page, from, (state) => state.menuVisible);
    await page.waitForFunction(() => document.activeElement.dataset.action === "continue");
    const menu = await payloadCount(page);
    await page.keyboard.press("Enter");
    await nextPayload(page, menu, isStudy);
  });

test("options are named buttons, the focused one marked, the prompt the heading", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());

  // The live region is in the accessibility tree before anything is announced in it.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Accessibility.enable");
  const toastNode = async () => {
    const { result } = await cdp.send("Runtime.evaluate",
      { expression: "document.getElementById('toast')" });
    const { nodes } = await cdp.send("Accessibility.getPartialAXTree",
      { objectId: result.objectId, fetchRelatives: false });
    return nodes[0];
  };

  const question = await firstQuestion(page);
  const texts = question.state.contentBlocks.map((block) => block.text);
  const empty = await toastNode();
  assert.equal(empty.ignored, false, "the empty live region is in the tree");
  assert.equal(empty.role.value, "status");
  assert.equal(await page.locator("#toast").getAttribute("aria-live"), "polite");

  await page.waitForFunction(() => document.querySelector("#blocks [aria-current=true]"));
  assert.equal(await page.getByRole("heading", { level: 1 }).textContent(), texts[0]);
  for (const text of texts.slice(1)) {
    assert.equal(await page.getByRole("button", { name: text, exact: true }).count(), 1, text);
  }
  const current = () => page.evaluate(() => {
    const marked = document.querySelectorAll("#blocks [aria-current=true]");
    const canvas = document.getElementById("canvas");
    return {
      texts: [...marked].map((element) => element.textContent),
      active: document.getElementById(canvas.getAttribute("aria-activedescendant"))?.textContent,
    };
  });
  assert.deepEqual(await current(), { texts: [texts[1]], active: texts[1] });
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction((text) =>
    document.querySelector("#blocks [aria-current=true]")?.textContent === text, texts[2]);
  assert.deepEqual(await current(), { texts: [texts[2]], active: texts[2] });

  // A screen reader's press on an option block answers that question.
  const from = await payloadCount(page);
  await page.getByRole("button", { name: texts[4], exact: true }).dispatchEvent("click");
  const feedback = await nextPayload(page, from, (state) => state.toastText !== "");
  assert.equal(feedback.state.leftLines[1], "문항 1 / 4");
  await page.waitForFunction(() => document.getElementById("toast").textContent !== "");
  assert.equal(await page.locator("#toast").textContent(), feedback.state.toastText);
  assert.equal((await toastNode()).ignored, false);
});

// Every screen a player meets, as axe-core sees it; none may have a serious or critical fault.
test("axe-core finds no serious or critical violation on any screen", async (t) => {
  const found = [];
  const check = async (page, screen) => {
    await page.waitForTimeout(50);
    for (const violation of await axeViolations(page)) {
      found.push({ screen, ...violation });
    }
  };
  const devices = [["desktop", {}], ["desktop upright", { viewport: { width: 800, height: 1280 } }],
    ["phone", PHONE], ...PHONES];
  for (const [device, options] of devices) {
    const { context, page } = await openGame(browser(), options);
    t.after(() => context.close());
    await check(page, `${device} menu`);

    await settle(page);
    await page.click("#records-open");
    await page.waitForSelector("dialog.records[open]");
    await check(page, `${device} records`);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.querySelector("dialog.records[open]"));

    let from = await payloadCount(page);
    await page.click("button[data-action=guide]");
    await nextPayload(page, from, (state) => state.modalVisible);
    await check(page, `${device} guide`);
    from = await payloadCount(page);
    await settle(page);
    await page.click("#modal-primary");
    await nextPayload(page, from, (state) => state.menuVisible);

    const study = await startGame(page);
    await check(page, `${device} study`);
    await page.keyboard.press("Space");
    await nextPayload(page, study.index, isQuestion, 1);
    await page.waitForFunction(() => document.querySelector("#blocks [aria-current=true]"));
    await check(page, `${device} question`);
    await page.keyboard.press("Space");
    await nextPayload(page, study.index, (state) => state.toastText !== "");
    await check(page, `${device} feedback`);
    for (let number = 2; number <= 4; number++) {
      await answerByKeyboard(page, number);
    }
    const summary = await nextPayload(page, study.index, (state) => state.modalVisible);
    await check(page, `${device} level summary`);

    // The game summary comes after twenty levels; the page is shown its dialog directly.
    await page.evaluate((state) => {
      window.__veltoGameUi.setState(JSON.stringify({
        ...state, modalKicker: "COMPLETE", modalTitle: "모든 단계를 마쳤습니다",
        modalBody: "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.",
        modalLines: ["전체 점수 70 / 80"], primaryAction: "menu", primaryLabel: "메인으로",
        secondaryAction: "", secondaryLabel: "",
      }));
    }, summary.state);
    await check(page, `${device} game summary`);
  }
  const counts = {};
  for (const v of found) {
    counts[v.impact] = (counts[v.impact] || 0) + 1;
    t.diagnostic(`${v.screen}: ${v.impact} ${v.id} at ${v.nodes.join("; ")}`);
  }
  t.diagnostic(`axe violations by impact: ${JSON.stringify(counts)}`);
  const grave = found.filter((v) => v.impact === "serious" || v.impact === "critical");
  assert.deepEqual(grave, []);
});

test("the page's own colours meet WCAG AA on white", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await tabTo(page, "download");
  const menu = await page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      primary: [style("button.primary").color, style("button.primary").backgroundColor],
      hint: [style(".hint").color, style("#menu .card").backgroundColor],
      edge: [style("button.secondary").borderTopColor, style("#menu .card").backgroundColor],
      ring: [style("#download").outlineColor, style("#menu .card").backgroundColor],
    };
  });
  await firstQuestion(page);
  const hud = await page.evaluate(() =>
    [getComputedStyle(document.getElementById("hud-center")).color,
      getComputedStyle(document.getElementById("hud")).backgroundColor]);
  const title = await page.evaluate(() =>
    [getComputedStyle(document.getElementById("modal-title")).color,
      getComputedStyle(document.querySelector("#modal .card")).backgroundColor]);

  const cases = [
    ["button text on green", menu.primary, 4.5],
    ["menu hint", menu.hint, 4.5],
    ["status line", hud, 4.5],
    ["dialog title", title, 4.5],
    ["a button's edge", menu.edge, 3],
    ["the focus ring", menu.ring, 3],
  ];
  for (const [name, [fore, back], goal] of cases) {
    const ratio = contrast(fore, back);
    t.diagnostic(`${name}: ${fore} on ${back} = ${ratio.toFixed(2)}:1 (goal ${goal}:1)`);
    assert.ok(ratio >= goal, `${name}: ${ratio.toFixed(2)}:1`);
  }
});

// The WCAG contrast ratio of two computed colours ("rgb(r, g, b)").
function contrast(first, second) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [a, b] = [luminance(first), luminance(second)].sort((x, y) => y - x);
  return (a + 0.05) / (b + 0.05);
}

// The words of the elements that a line break splits, on a narrow phone.
function splitWords(page, selector) {
  return page.evaluate((selector) => {
    const split = [];
    for (const element of document.querySelectorAll(selector)) {
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const pattern = /\S+/g;
        for (let match = pattern.exec(node.data); match; match = pattern.exec(node.data)) {
          const range = document.createRange();
          range.setStart(node, match.index);
          range.setEnd(node, match.index + match[0].length);
          const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
          if (tops.size > 1) {
            split.push(match[0]);
          }
        }
      }
    }
    return split;
  }, selector);
}

test("on a phone: the guide's text behind a button, no keys named, words kept whole",
  async (t) => {
    const { context, page } = await openGame(browser(), PHONE);
    t.after(() => context.close());

    assert.equal(await page.locator(".keys-hint").isVisible(), false, "no keys on a phone");
    assert.deepEqual(await splitWords(page, "#menu p, #menu button"), []);

    const from = await payloadCount(page);
    await settle(page);
    await page.locator("button[data-action=guide]").tap();
    const guide = await nextPayload(page, from, (state) => state.modalVisible);
    assert.equal(guide.state.modalTitle, "게임 안내");
    assert.equal(guide.state.modalLines.length, 0, "the payload carries no guide lines");
    const text = await page.locator("#modal-guide").innerText();
    assert.ok(text.includes(NOTICE), "the notice that it neither diagnoses nor treats dementia");
    for (const line of ["연구 힌트", "조작 방법", "시간 제한이 없습니다."]) {
      assert.ok(text.includes(line), line);
    }
    assert.deepEqual(await splitWords(page, "#modal p, #modal li"), []);

    const menu = await payloadCount(page);
    await settle(page);
    await page.locator("#modal-primary").tap();
    await nextPayload(page, menu, (state) => state.menuVisible);
    assert.equal(await page.locator("#modal").isHidden(), true);
  });

test("the I key shows the same guide on a desktop, and Escape leaves it", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  assert.equal(await page.locator(".keys-hint").isVisible(), true);

  let from = await payloadCount(page);
  await page.keyboard.press("i");
  await nextPayload(page, from, (state) => state.modalVisible && state.modalKicker === "GUIDE");
  assert.ok((await page.locator("#modal-guide").innerText()).includes(NOTICE));
  // The research the guide names lies beside the page, linked from it and readable as text.
  const research = await page.locator("#modal-guide a").getAttribute("href");
  const response = await page.request.get(new URL(research, page.url()).href);
  assert.equal(response.status(), 200);
  assert.match(response.headers()["content-type"], /^text\/plain; charset=utf-8/);
  assert.ok((await response.text()).includes("라몬디의 바탕이 된 생각"));
  // The guide's text takes the focus by Tab, and keys there scroll it rather than play.
  await tabTo(page, "modal-guide");
  const top = await page.locator("#modal-guide").evaluate((element) => element.scrollTop);
  await page.keyboard.press("PageDown");
  await page.waitForFunction((top) =>
    document.getElementById("modal-guide").scrollTop > top, top);

  from = await payloadCount(page);
  await page.keyboard.press("Escape");
  await nextPayload(page, from, (state) => state.menuVisible);
});

test("the feedback line covers no option and no status line at any size", async (t) => {
  for (const viewport of [
    { width: 360, height: 740 },
    { width: 375, height: 667 },
    { width: 390, height: 844 },
    { width: 667, height: 375 },
    { width: 844, height: 390 },
    { width: 1100, height: 740 },
    { width: 1280, height: 800 },
    { width: 1920, height: 1080 },
  ]) {
    const { context, page } = await openGame(browser(), { viewport });
    t.after(() => context.close());
    await firstQuestion(page);
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press("ArrowDown");
    }
    await answerByKeyboard(page, 1);
    await page.waitForFunction(() => document.getElementById("toast").textContent !== "");
    const boxes = await page.evaluate(() => {
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      };
      return {
        toast: box(document.getElementById("toast")),
        options: [...document.querySelectorAll("#blocks [role=button]")].map(box),
        hud: box(document.getElementById("hud")),
        stage: box(document.getElementById("stage")),
      };
    });
    const name = `${viewport.width} x ${viewport.height}`;
    assert.equal(boxes.options.length, 4, `four options at ${name}`);
    assert.ok(boxes.toast.bottom <= boxes.stage.bottom + 0.5, `the toast on the stage at ${name}`);
    for (const option of [...boxes.options, boxes.hud]) {
      const apart = boxes.toast.bottom <= option.top || option.bottom <= boxes.toast.top ||
        boxes.toast.right <= option.left || option.right <= boxes.toast.left;
      assert.ok(apart, `the toast ${JSON.stringify(boxes.toast)} covers an option ` +
        `${JSON.stringify(option)} at ${name}`);
    }
    await context.close();
  }
});

// The smallest font size of the texts a player sees on the page now, in CSS pixels, and which
// text has it; and the smallest of the options.
function smallestTexts(page) {
  return page.evaluate(() => {
    let least = { size: Infinity, text: "" };
    let option = Infinity;
    for (const element of document.querySelectorAll("body *")) {
      const own = [...element.childNodes].some((node) => node.nodeType === 3 && node.data.trim());
      if (!own || element.getClientRects().length === 0 || element.closest("[hidden]") ||
          element.closest(".visually-hidden, thead, [aria-hidden=true]")) {
        continue;
      }
      const style = getComputedStyle(element);
      if (style.visibility === "hidden") {
        continue;
      }
      const size = parseFloat(style.fontSize);
      if (size < least.size) {
        least = { size, text: element.textContent.slice(0, 30) };
      }
      if (element.matches("#blocks [role=button]")) {
        option = Math.min(option, size);
      }
    }
    return { ...least, option };
  });
}

test("on a phone every text is 16 CSS px at least and every option 20", async (t) => {
  for (const [device, options] of PHONES) {
    const { context, page } = await openGame(browser(), options);
    t.after(() => context.close());
    const sizes = {};
    const measure = async (screen) => {
      const found = await smallestTexts(page);
      sizes[screen] = found.size;
      t.diagnostic(`${device} ${screen}: ${found.size} px ("${found.text}")` +
        (found.option < Infinity ? `, options ${found.option} px` : ""));
      assert.ok(found.size >= 16, `${device} ${screen}: "${found.text}" at ${found.size} px`);
      if (found.option < Infinity) {
        assert.ok(found.option >= 20, `${device} ${screen}: options at ${found.option} px`);
      }
    };
    await measure("menu");
    let from = await payloadCount(page);
    await settle(page);
    await page.locator("button[data-action=guide]").tap();
    await nextPayload(page, from, (state) => state.modalVisible);
    await measure("guide");
    // Its way back stands in the view, however low the phone held sideways is.
    const button = await page.locator("#modal-primary").boundingBox();
    assert.ok(button.y >= 0 && button.y + button.height <= options.viewport.height,
      `${device}: the guide's button at ${JSON.stringify(button)}`);
    from = await payloadCount(page);
    await settle(page);
    await page.locator("#modal-primary").tap();
    await nextPayload(page, from, (state) => state.menuVisible);

    const study = await startGame(page);
    await measure("study");
    await page.keyboard.press("Space");
    await nextPayload(page, study.index, isQuestion, 1);
    await page.waitForFunction(() => document.querySelector("#blocks [role=button]"));
    await measure("question");
    await context.close();
  }
});

test("a touch screen names touches where a desktop names keys", async (t) => {
  for (const [device, options, study, guide] of [
    ["desktop", {}, "다 외우셨으면 화면을 누르거나 스페이스를 누르세요.",
      "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다."],
    ["phone", PHONE, "다 외우셨으면 화면을 눌러 주세요.",
      "메인으로 버튼을 누르면 처음 화면으로 돌아갑니다."],
  ]) {
    const { context, page } = await openGame(browser(), options);
    t.after(() => context.close());
    let from = await payloadCount(page);
    await settle(page);
    await page.click("button[data-action=guide]");
    await nextPayload(page, from, (state) => state.modalVisible);
    assert.equal(await page.locator("#modal-body").textContent(), guide, device);
    from = await payloadCount(page);
    await settle(page);
    await page.click("#modal-primary");
    await nextPayload(page, from, (state) => state.menuVisible);
    const shown = await startGame(page);
    const texts = shown.state.contentBlocks.map((block) => block.text);
    assert.ok(texts.includes(study), `${device}: ${texts.join(" | ")}`);
    await context.close();
  }
});

test("the first Tab on the menu lands on its first button; Escape from the guide goes back to " +
  "the guide's button", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await page.keyboard.press("Tab");
  const first = await page.evaluate(() => ({
    text: document.activeElement.textContent,
    visible: document.activeElement.matches(":focus-visible"),
  }));
  assert.deepEqual(first, { text: "시작하기", visible: true });

  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.dataset.action), "guide");
  let from = await payloadCount(page);
  await page.keyboard.press("Enter");
  await nextPayload(page, from, (state) => state.modalVisible && state.modalKicker === "GUIDE");
  from = await payloadCount(page);
  await page.keyboard.press("Escape");
  await nextPayload(page, from, (state) => state.menuVisible);
  await page.waitForFunction(() => document.activeElement.dataset.action === "guide");

  // The I key opens it too, and Escape comes back to the same button.
  from = await payloadCount(page);
  await page.keyboard.press("i");
  await nextPayload(page, from, (state) => state.modalVisible);
  from = await payloadCount(page);
  await page.keyboard.press("Escape");
  await nextPayload(page, from, (state) => state.menuVisible);
  await page.waitForFunction(() => document.activeElement.dataset.action === "guide");
});

// Runs in the page before its own scripts: every key event that reaches the window after the
// page's own handlers, where the game's are, in window.__keysReached.
function countKeysReached() {
  window.__keysReached = [];
  for (const type of ["keydown", "keyup", "keypress"]) {
    window.addEventListener(type, (event) => window.__keysReached.push(`${type} ${event.code}`));
  }
}

// Keys that do something in the game on the menu, or on a screen it could go to; none is one of
// the dialogs' own keys, which are Tab, Escape, Enter and Space on the focused control, 1 to 4
// and the arrows in the settings, PageDown and PageUp in the records.
const GAME_KEYS = ["KeyI", "KeyR", "KeyS", "KeyC", "KeyN", "KeyA", "KeyX", "Digit5", "Home",
  "End", "Backspace", "F2"];

test("no key typed in an open settings or records dialog reaches the game behind it",
  async (t) => {
    const { context, page } = await openGame(browser(), { init: countKeysReached });
    t.after(() => context.close());
    for (const [name, opener, open, extra] of [
      ["settings", "#settings-open", "dialog.settings[open]", ["ArrowDown", "Digit2", "Digit2"]],
      ["records", "#records-open", "dialog.records[open]", ["PageDown", "ArrowDown"]],
    ]) {
      await settle(page);
      await page.click(opener);
      await page.waitForSelector(open);
      const from = await payloadCount(page);
      await page.evaluate(() => {
        window.__keysReached.length = 0;
      });
      for (const key of [...GAME_KEYS, ...extra]) {
        await page.keyboard.press(key);
      }
      await page.waitForTimeout(300);
      assert.deepEqual(await page.evaluate(() => window.__keysReached), [], name);
      assert.deepEqual(await page.evaluate(() =>
        [...document.querySelectorAll("dialog[open]")].map((dialog) => dialog.id)), [name],
      `only ${name} open`);
      const after = await page.evaluate((from) => window.__payloads.slice(from), from);
      assert.ok(after.every((state) => state.menuVisible && !state.modalVisible && !state.hudVisible),
        `${name}: the game behind stayed on its menu`);
      await page.keyboard.press("Escape");
      await page.waitForFunction(() => !document.querySelector("dialog[open]"));
    }
  });
