// The host page on phones, tablets and a laptop: every dialog whole inside its box, labels that
// read at a glance, the records' rows uncut, the records buttons in view after a game, the
// focus coming back to a control when a dialog or a summary goes, and axe-core's checks, on
// every screen size a player is likely to hold.
import assert from "node:assert/strict";

import {
  answerByKeyboard,
  axeViolations,
  GAME_URL,
  nextPayload,
  openGame,
  openPage,
  payloadCount,
  playLevelByKeyboard,
  settle,
  sharedBrowser,
  startGame,
  test,
} from "./helpers.mjs";

const browser = sharedBrowser();

const touch = (width, height) => ({ viewport: { width, height }, hasTouch: true, isMobile: true });
// The narrowest phone first; a phone held sideways, a tablet upright, a laptop.
const LAYOUTS = [
  ["320 x 640", touch(320, 640)],
  ["360 x 740", touch(360, 740)],
  ["375 x 667", touch(375, 667)],
  ["390 x 844", touch(390, 844)],
  ["667 x 375", touch(667, 375)],
  ["768 x 1024", touch(768, 1024)],
  ["1366 x 768", { viewport: { width: 1366, height: 768 } }],
];

// Runs in the page: where the open dialog `selector` is not whole as a player sees it. Every
// element of `items` lies inside the dialog's width and, scrolled to within the dialog, inside
// both the dialog and the viewport; every element of `parts` inside the element of `items`
// that holds it. Gives one line per fault.
function boxFaults({ selector, items, parts }) {
  const faults = [];
  const dialog = document.querySelector(selector);
  const inside = (inner, outer, slack = 0.5) =>
    inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
    inner.top >= outer.top - slack && inner.bottom <= outer.bottom + slack;
  const name = (element) => (element.textContent || element.className).trim().slice(0, 24);
  const view = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const box = dialog.getBoundingClientRect();
  if (!inside(box, view)) {
    faults.push(`the dialog ${JSON.stringify(box)} outside the viewport`);
  }
  if (dialog.scrollWidth > dialog.clientWidth + 1) {
    faults.push(`the dialog scrolls sideways: ${dialog.scrollWidth} > ${dialog.clientWidth}`);
  }
  // The dialog's inside, within its border.
  const room = () => {
    const outer = dialog.getBoundingClientRect();
    return { left: outer.left + dialog.clientLeft, top: outer.top + dialog.clientTop,
      right: outer.left + dialog.clientLeft + dialog.clientWidth,
      bottom: outer.top + dialog.clientTop + dialog.clientHeight };
  };
  for (const item of dialog.querySelectorAll(items)) {
    item.scrollIntoView({ block: "nearest", inline: "nearest" });
    const itemBox = item.getBoundingClientRect();
    if (!inside(itemBox, room()) || !inside(itemBox, view)) {
      faults.push(`"${name(item)}" ${JSON.stringify(itemBox)} not whole in the dialog ` +
        JSON.stringify(room()));
    }
    for (const part of item.querySelectorAll(parts)) {
      if (!inside(part.getBoundingClientRect(), itemBox)) {
        faults.push(`"${name(part)}" sticks out of "${name(item)}"`);
      }
    }
  }
  dialog.scrollTop = 0;
  return faults;
}

// Runs in the page: every element of `labels` in the open dialog `selector` that takes more than
// `maxLines` lines, or splits a word across two. Gives one line per fault.
function labelFaults({ selector, labels, maxLines }) {
  const faults = [];
  const name = (element) => element.textContent.trim().slice(0, 24);
  // Adds `top` to `tops` unless a line this close is there already.
  const addLine = (tops, top) => {
    if (!tops.some((seen) => Math.abs(seen - top) < 4)) {
      tops.push(top);
    }
  };
  for (const label of document.querySelector(selector).querySelectorAll(labels)) {
    const tops = [];
    const split = [];
    const walker = document.createTreeWalker(label, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const pattern = /\S+/g;
      for (let match = pattern.exec(node.data); match; match = pattern.exec(node.data)) {
        const range = document.createRange();
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        const wordTops = [];
        for (const rect of range.getClientRects()) {
          addLine(wordTops, rect.top);
        }
        if (wordTops.length > 1) {
          split.push(match[0]);
        }
        wordTops.forEach((top) => addLine(tops, top));
      }
    }
    if (tops.length > maxLines) {
      faults.push(`"${name(label)}" on ${tops.length} lines`);
    }
    if (split.length > 0) {
      faults.push(`"${name(label)}" breaks inside ${split.join(", ")}`);
    }
  }
  return faults;
}

// The faults of both kinds in the open dialog.
async function dialogFaults(page, options) {
  return [...await page.evaluate(boxFaults, options), ...await page.evaluate(labelFaults, options)];
}

async function openSettings(page) {
  await settle(page);
  await page.click("#settings-open");
  await page.waitForSelector("dialog.settings[open]");
}

test("every settings switch and the way back fit inside the dialog, each label on two lines " +
  "at most and no word split", async (t) => {
  for (const [name, options] of LAYOUTS) {
    const { context, page } = await openGame(browser(), options);
    t.after(() => context.close());
    await openSettings(page);
    const faults = await dialogFaults(page, {
      selector: "dialog.settings", items: ".settings-switch, .settings-note, button.primary",
      parts: ".settings-name, .settings-state", labels: ".settings-name, .settings-state",
      maxLines: 2,
    });
    assert.deepEqual(faults, [], name);
    await context.close();
  }
});

// Rows of a dozen sessions, every column at its widest: late at night, over an hour, 80 answers.
const HEADER = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared," +
  "correct_actions,wrong_actions,hints_used,restarts,score\r\n";
const WIDE_ROWS = Array.from({ length: 12 }, (_, i) => {
  const day = `2026-12-${String(10 + i).padStart(2, "0")}`;
  return `quarlo_65_temporal_order,${i % 2 ? "completed" : "stopped"},${day}T23:58:00,` +
    `${day}T23:59:00,${i % 3 ? 5999 : 30},ko,${i % 2 ? 20 : 3},${i % 2 ? 80 : 0},` +
    `${i % 2 ? 0 : 12},0,0,80\r\n`;
});

// Stores the rows as the page's own store keeps them, from a blank page of the same origin.
async function storeRows(context, rows) {
  const page = await context.newPage();
  await page.route(`${GAME_URL}blank`, (route) =>
    route.fulfill({ body: "", contentType: "text/html" }));
  await page.goto(`${GAME_URL}blank`);
  await page.evaluate(({ header, rows }) => new Promise((resolve, reject) => {
    const open = indexedDB.open("ramondi", 2);
    open.onupgradeneeded = () => {
      open.result.createObjectStore("session_rows", { autoIncrement: true });
      open.result.createObjectStore("side_files", { keyPath: "key" });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction("session_rows", "readwrite");
      rows.forEach((text, i) => transaction.objectStore("session_rows").add({
        file: "quarlo_65_temporal_order_sessions.csv", header, rows: text, endedAt: 1000 + i,
        id: `stored.${i}`,
      }));
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), { header: HEADER, rows });
  await page.close();
}

test("the records show every row whole, no column cut, their page buttons in the dialog",
  async (t) => {
    for (const [name, options] of LAYOUTS) {
      const context = await browser().newContext({ ...options, timezoneId: "Asia/Seoul" });
      t.after(() => context.close());
      await storeRows(context, WIDE_ROWS);
      const { page } = await openPage(context);
      await settle(page);
      await page.click("#records-open");
      await page.waitForSelector("dialog.records[open] .records-sessions tbody tr");
      assert.equal(await page.locator(".records-sessions tbody tr").count(), 10, name);
      const faults = await dialogFaults(page, {
        selector: "dialog.records",
        items: ".records-sessions tbody tr, .records-pager, #records-close",
        parts: "td, .records-page-button", labels: ".records-page-button", maxLines: 1,
      });
      // A cell whose text is wider than the cell is cut.
      const cut = await page.evaluate(() => [...document.querySelectorAll(".records-sessions td")]
        .filter((cell) => cell.scrollWidth > cell.clientWidth + 1)
        .map((cell) => `"${cell.textContent}" cut: ${cell.scrollWidth} > ${cell.clientWidth}`));
      assert.deepEqual([...faults, ...cut], [], name);
      await context.close();
    }
  });

// The option block that holds the 정답 mark's block, and how the mark's text sits: its line
// boxes, and whether its ink lies inside the option. Null while no mark is shown.
function markFaults() {
  const blocks = [...document.querySelectorAll("#blocks .block")];
  const mark = blocks.find((block) => block.textContent === "정답" && block.getAttribute("role") !== "button");
  if (!mark) {
    return null;
  }
  const range = document.createRange();
  range.selectNodeContents(mark);
  const rects = [...range.getClientRects()];
  const ink = range.getBoundingClientRect();
  const markBox = mark.getBoundingClientRect();
  const option = blocks.find((block) => {
    const box = block.getBoundingClientRect();
    return block !== mark && box.left <= markBox.left + 1 && box.right >= markBox.right - 1 &&
      box.top <= markBox.top + 1 && box.bottom >= markBox.bottom - 1;
  });
  const faults = [];
  const tops = new Set(rects.map((rect) => Math.round(rect.top)));
  if (tops.size !== 1) {
    faults.push(`정답 on ${tops.size} lines`);
  }
  if (!option) {
    faults.push(`no option holds the mark at ${JSON.stringify(markBox)}`);
  } else {
    const box = option.getBoundingClientRect();
    if (ink.left < box.left || ink.right > box.right || ink.top < box.top ||
        ink.bottom > box.bottom) {
      faults.push(`정답 ${JSON.stringify(ink)} outside its option ${JSON.stringify(box)}`);
    }
  }
  return faults;
}

// Turns 정답 보여 주기 on through the settings dialog and goes back to the menu.
async function showRightAnswers(page) {
  await openSettings(page);
  await page.keyboard.press("4");
  await page.waitForFunction(() =>
    document.querySelectorAll("[role=switch]")[3]?.getAttribute("aria-checked") === "true");
  await page.keyboard.press("Escape");
  await page.waitForSelector("dialog.settings", { state: "hidden" });
}

test("the 정답 mark after a wrong answer stays on one line inside its option", async (t) => {
  for (const [name, options] of LAYOUTS) {
    const { context, page } = await openGame(browser(), options);
    t.after(() => context.close());
    await showRightAnswers(page);
    // The focused option is answered, question after question, until one is wrong.
    let faults = null;
    let from = (await startGame(page)).index;
    for (let asked = 0; faults === null && asked < 12; asked++) {
      const number = (asked % 4) + 1;
      if (number === 1 && asked > 0) {
        await nextPayload(page, from, (state) => state.modalVisible);
        await page.keyboard.press("Enter");
        from = (await nextPayload(page, from, (state) => !state.modalVisible)).index;
      }
      if (number === 1) {
        await page.keyboard.press("Space");
      }
      const feedback = await answerByKeyboard(page, number, from);
      from = feedback.index;
      if (feedback.state.contentBlocks.some((block) => block.text === "정답")) {
        faults = await page.evaluate(markFaults);
      }
    }
    assert.ok(faults !== null, `${name}: a wrong answer within three levels`);
    assert.deepEqual(faults, [], name);
    await context.close();
  }
});

test("after a game the records buttons are in view on a 360 x 740 phone without scrolling",
  async (t) => {
    const { context, page } = await openGame(browser(), touch(360, 740));
    t.after(() => context.close());
    const summary = await playLevelByKeyboard(page);
    await page.keyboard.press("Escape");
    await nextPayload(page, summary.index, (state) => state.menuVisible && state.todayLine);
    await page.waitForSelector("#today:not([hidden])");
    const ids = ["records-open", "download", "download-answers"];
    const boxes = await page.evaluate((ids) => ids.map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return { id, top: box.top, bottom: box.bottom, scrolled: document.getElementById("menu")
        .scrollTop };
    }), ids);
    for (const box of boxes) {
      assert.ok(box.scrolled === 0 && box.top >= 0 && box.bottom <= 740, JSON.stringify(box));
    }
  });

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  return element === document.body ? "body" : element.id || element.dataset.action ||
    element.textContent;
});

// Waits until the control that `expected` names (an id, or a button's action word) has the
// focus; gives the one that had it otherwise.
async function focusLandsOn(page, expected) {
  const got = await page.waitForFunction((expected) => {
    const element = document.activeElement;
    return (element.id === expected || element.dataset.action === expected) && element;
  }, expected, { timeout: 3000 }).then(() => expected, () => focused(page));
  return got;
}

// Each way out of a dialog or a summary: how it opens (from the menu), how it is left, and where
// the focus lands: the button that opened it, else the menu's first button ("continue" after a
// level, which leaves a level to continue from), or "canvas", the game itself.
const WAYS_OUT = [
  ["settings, Escape", "#settings-open", "Escape", "settings-open"],
  ["settings, its button", "#settings-open", "dialog.settings button.primary", "settings-open"],
  ["records, Escape", "#records-open", "Escape", "records-open"],
  ["records, its button", "#records-open", "#records-close", "records-open"],
  ["guide, Escape", "button[data-action=guide]", "Escape", "guide"],
  ["guide, its button", "button[data-action=guide]", "#modal-primary", "guide"],
  ["level summary, Escape", "summary", "Escape", "continue"],
  ["level summary, to the menu", "summary", "#modal-secondary", "continue"],
  ["level summary, next level", "summary", "#modal-primary", "canvas"],
];

// Takes each way out in turn from the menu; gives [way, the control the focus landed on].
async function waysOut(page, ways) {
  const landed = [];
  for (const [way, open, leave, expected] of ways) {
    if (open === "summary") {
      await playLevelByKeyboard(page);
    } else {
      await settle(page);
      await page.click(open);
      await page.waitForFunction(() => document.querySelector("dialog[open]") ||
        !document.getElementById("modal").hidden).catch((error) => {
        throw new Error(`${way}: nothing opened (${error.message})`);
      });
    }
    const from = await payloadCount(page);
    if (leave === "Escape") {
      await page.keyboard.press("Escape");
    } else {
      await page.focus(leave);
      await page.keyboard.press("Enter");
    }
    landed.push([way, await focusLandsOn(page, expected)]);
    if (expected === "canvas") {
      // Back to the menu for the next way out.
      await nextPayload(page, from, (state) => state.hudVisible);
      await page.keyboard.press("Escape");
      await nextPayload(page, from, (state) => state.menuVisible && !state.modalVisible);
    }
  }
  return landed;
}

// The rule names no size; the dialogs are left at every size, the summaries (a level played for
// each) on the narrowest phone and the laptop.
for (const [name, options] of LAYOUTS) {
  test(`${name}: after Escape or a button on a dialog or a summary the focus lands on a ` +
    "control, never the page", async (t) => {
    const { context, page } = await openGame(browser(), options);
    t.after(() => context.close());
    const ways = /^(320|1366) /.test(name) ? WAYS_OUT :
      WAYS_OUT.filter(([, open]) => open !== "summary");
    assert.deepEqual(await waysOut(page, ways),
      ways.map(([way, , , expected]) => [way, expected]));
  });
}

// A level summary, the menu after a game (today's line), the settings, the records and the guide.
for (const [name, options] of LAYOUTS) {
  test(`${name}: axe-core finds no serious or critical fault, dialogs included`, async (t) => {
    const context = await browser().newContext({ ...options, timezoneId: "Asia/Seoul" });
    t.after(() => context.close());
    await storeRows(context, WIDE_ROWS.slice(0, 3));
    const { page } = await openPage(context);
    const found = [];
    const check = async (screen) => {
      for (const violation of await axeViolations(page)) {
        found.push({ screen, ...violation });
      }
    };
    const summary = await playLevelByKeyboard(page);
    await check("level summary");
    await page.keyboard.press("Escape");
    await nextPayload(page, summary.index, (state) => state.menuVisible && state.todayLine);
    await page.waitForSelector("#today:not([hidden])");
    await check("menu after a game");
    await openSettings(page);
    await check("settings");
    await page.keyboard.press("Escape");
    await settle(page);
    await page.click("#records-open");
    await page.waitForSelector("dialog.records[open] .records-sessions");
    await check("records");
    await page.keyboard.press("Escape");
    const from = await payloadCount(page);
    await settle(page);
    await page.click("button[data-action=guide]");
    await nextPayload(page, from, (state) => state.modalVisible);
    await check("guide");
    for (const v of found) {
      t.diagnostic(`${v.screen}: ${v.impact} ${v.id} at ${v.nodes.join("; ")}`);
    }
    assert.deepEqual(found.filter((v) => v.impact === "serious" || v.impact === "critical"), []);
  });
}
