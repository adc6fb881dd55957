// Several people sharing one browser copy: a second player added through the players dialog's
// text field, a level played as them, the chooser after a reload, each player's rows in store
// records of their own, their records and downloads; the names' messages; a damaged list; two
// pages open side by side, each adding a player.
import assert from "node:assert/strict";

import {
  downloadSessions,
  nextPayload,
  openGame,
  openPage,
  payloadCount,
  playLevelByKeyboard,
  settle,
  sharedBrowser,
  test,
} from "./helpers.mjs";

const browser = sharedBrowser();
const SESSIONS = "quarlo_65_temporal_order_sessions.csv";
const SECOND = "players/2/";

// Every stored record as {rows: {file: text}, sides: {key: text}}: what a reload starts from.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("ramondi");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const stores = ["session_rows", "answer_rows", "side_files"];
      const transaction = db.transaction(stores);
      const found = { rows: {}, sides: {} };
      stores.forEach((name) => {
        transaction.objectStore(name).getAll().onsuccess = (event) => {
          event.target.result.forEach((record) => {
            if (name === "side_files") {
              found.sides[record.key] = new TextDecoder().decode(record.bytes);
            } else {
              found.rows[record.file] = (found.rows[record.file] || "") + record.rows;
            }
          });
        };
      });
      transaction.oncomplete = () => {
        db.close();
        resolve(found);
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }));
}

// The stored records once `ready(found)` holds of them: the page stores a change a moment later.
async function storedWhen(page, ready) {
  for (let tries = 0; ; tries++) {
    const found = await storedFiles(page);
    if (ready(found) || tries >= 100) {
      return found;
    }
    await page.waitForTimeout(50);
  }
}

const rowCount = (text) => (text || "").split("\n").filter((line) => line !== "").length;

async function openPlayers(page) {
  await page.click("#settings-open");
  await page.getByRole("dialog", { name: "설정" }).waitFor();
  await page.click("#settings-players");
  const dialog = page.getByRole("dialog", { name: "함께 하시는 분" });
  await dialog.waitFor();
  return dialog;
}

// Types `name` into the field, once it asks `question` (the focus is then there), and hands it
// over with Enter.
async function typeName(page, name, question) {
  const field = page.locator("#players input");
  await field.waitFor();
  await waitForText(page, "#players-ask", question);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), "INPUT",
    "the field has the focus, ready for typing");
  await field.fill("");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
}

async function waitForText(page, selector, text) {
  await page.waitForFunction(([selector, text]) =>
    document.querySelector(selector)?.textContent === text, [selector, text]);
}

async function listed(page) {
  return page.locator("#players .players-name").allTextContents();
}

// Leaves the players dialog and the settings for the menu.
async function backToMenu(page) {
  await page.click("#players .players-close");
  await page.getByRole("dialog", { name: "설정" }).waitFor();
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.querySelector("dialog[open]"));
}

async function chooser(page, from) {
  await nextPayload(page, from, (state) => state.chooserVisible);
  await page.locator("#chooser-players button").first().waitFor();
  return page.locator("#chooser-players button").allTextContents();
}

// Plays level 1 and goes back to the menu from its summary.
async function playOneLevel(page) {
  const summary = await playLevelByKeyboard(page);
  await settle(page);
  await page.click("#modal-secondary");
  await nextPayload(page, summary.index, (state) => state.menuVisible);
}

async function download(page, button = "#download") {
  const saved = page.waitForEvent("download", { timeout: 5000 });
  await page.click(button);
  return (await saved).suggestedFilename();
}

test("a second player added by name plays into files of their own, kept across a reload",
  async (t) => {
    const { context, page, errors } = await openGame(browser());
    t.after(() => context.close());
    assert.equal(await page.locator("#player-name").isHidden(), true, "one player: no name");
    assert.equal(await page.locator("#switch-player").isHidden(), true);

    const dialog = await openPlayers(page);
    assert.deepEqual(await listed(page), ["지금까지 하신 분"]);
    await dialog.getByRole("button", { name: "새로 추가하기" }).click();
    // The one who played so far is asked first; an empty name is refused with its message.
    await typeName(page, "   ", "지금까지 하신 분의 이름을 먼저 적어 주세요");
    await waitForText(page, "#players-message", "이름을 한 글자 이상 적어 주세요.");
    await typeName(page, "김영희", "지금까지 하신 분의 이름을 먼저 적어 주세요");
    await waitForText(page, "#players-ask", "새로 오신 분의 이름을 적어 주세요");
    await typeName(page, " 김영희 ", "새로 오신 분의 이름을 적어 주세요");
    await waitForText(page, "#players-message",
      "같은 이름이 이미 있습니다. 다른 이름을 적어 주세요.");
    await typeName(page, "박철수", "새로 오신 분의 이름을 적어 주세요");
    await waitForText(page, "#players .players-note", "새로 추가했습니다.");
    assert.deepEqual(await listed(page), ["김영희", "박철수"]);
    await backToMenu(page);
    await waitForText(page, "#player-name", "김영희 님");
    assert.equal(await page.locator("#switch-player").textContent(), "다른 분으로 바꾸기");

    // The chooser, the one who played last first; 박철수 plays a level.
    let from = await payloadCount(page);
    await settle(page);
    await page.click("#switch-player");
    assert.deepEqual(await chooser(page, from), ["1  김영희", "2  박철수"]);
    await settle(page);
    await page.click("#chooser-players button >> nth=1");
    await waitForText(page, "#player-name", "박철수 님");
    await playOneLevel(page);
    let stored = await storedWhen(page, (found) => found.rows[SECOND + SESSIONS]);
    assert.equal(rowCount(stored.rows[SECOND + SESSIONS]), 1, "박철수's row in his own records");
    assert.equal(stored.rows[SESSIONS], undefined, "nothing in the first player's");
    assert.match(stored.sides[SECOND + "quarlo_65_temporal_order_player.txt"], /name=박철수/);
    assert.match(stored.sides["quarlo_65_temporal_order_players.txt"], /player=2 박철수/);
    assert.equal(await download(page), "quarlo_65_temporal_order_sessions_박철수.csv");
    assert.equal(rowCount(await downloadSessions(page)), 2, "the header and 박철수's row");

    // His records say whose they are; the button beside them shows 김영희's, who has none yet.
    await page.click("#records-open");
    const records = page.locator("dialog#records");
    await records.waitFor();
    assert.equal(await records.locator("h2").textContent(), "기록 · 박철수 님");
    assert.equal(await records.locator(".records-sessions tbody tr").count(), 1);
    const overview = await records.locator(".records-overview-lines li").allTextContents();
    assert.equal(overview.length, 2);
    assert.match(overview[0], /^박철수 님 · 마지막 .* · 최근 7일 1번, 4문제 · 맞힌 비율 /);
    assert.equal(overview[1], "김영희 님 · 아직 하신 기록이 없습니다");
    await page.click("#records-next-player");
    await waitForText(page, "dialog#records h2", "기록 · 김영희 님");
    assert.equal(await records.locator(".records-sessions").count(), 0, "none of his rows");
    await page.keyboard.press("Escape");

    // After a reload the chooser comes first, 박철수 first; 김영희 is chosen with her number.
    from = 0;
    await page.reload();
    assert.deepEqual(await chooser(page, from), ["1  박철수", "2  김영희"]);
    await page.keyboard.press("2");
    await waitForText(page, "#player-name", "김영희 님");
    await playOneLevel(page);
    stored = await storedWhen(page, (found) => found.rows[SESSIONS]);
    assert.equal(rowCount(stored.rows[SESSIONS]), 1, "김영희's row in the first player's file");
    assert.equal(rowCount(stored.rows[SECOND + SESSIONS]), 1, "박철수's still his one");
    assert.equal(await download(page), "quarlo_65_temporal_order_sessions_김영희.csv");
    assert.equal(await download(page, "#download-answers"),
      "quarlo_65_temporal_order_answers_김영희.csv");
    assert.deepEqual(errors, []);
  });

test("the last one listed stays; one taken off keeps their records and comes back",
  async (t) => {
    const { context, page, errors } = await openGame(browser());
    t.after(() => context.close());
    const dialog = await openPlayers(page);
    await dialog.getByRole("button", { name: "새로 추가하기" }).click();
    await typeName(page, "Kim 1", "지금까지 하신 분의 이름을 먼저 적어 주세요");
    await typeName(page, "이순자", "새로 오신 분의 이름을 적어 주세요");
    await waitForText(page, "#players .players-note", "새로 추가했습니다.");

    await dialog.getByRole("button", { name: "이순자 목록에서 빼기" }).click();
    await waitForText(page, "#players .players-note",
      "목록에서 뺐습니다. 기록은 지우지 않고 그대로 둡니다.");
    assert.deepEqual(await listed(page), ["Kim 1", "이순자 · 목록에서 뺌"]);
    await dialog.getByRole("button", { name: "Kim 1 목록에서 빼기" }).click();
    await waitForText(page, "#players .players-note", "마지막 한 분은 목록에서 뺄 수 없습니다.");
    await backToMenu(page);
    await page.waitForFunction(() => document.querySelector("#player-name").hidden);
    assert.equal(await page.locator("#switch-player").isHidden(), true, "one listed: no chooser");
    assert.deepEqual(await page.evaluate(() => {
      const { folder, suffix } = window.ramondiPlayersDialog.state();
      return { folder, suffix };
    }), { folder: "", suffix: "" }, "the downloads' plain names again");

    await openPlayers(page);
    await dialog.getByRole("button", { name: "이순자 다시 넣기" }).click();
    await waitForText(page, "#players .players-note", "목록에 다시 넣었습니다.");
    await dialog.getByRole("button", { name: "Kim 1 이름 바꾸기" }).click();
    await typeName(page, "김영희", "새 이름을 적어 주세요");
    await page.waitForFunction(() =>
      document.querySelector("#players .players-name")?.textContent === "김영희");
    await backToMenu(page);
    await waitForText(page, "#player-name", "김영희 님");
    assert.deepEqual(errors, []);
  });

test("a damaged list of players is made whole again from the players' own files", async (t) => {
  const { context, page, errors } = await openGame(browser());
  t.after(() => context.close());
  const dialog = await openPlayers(page);
  await dialog.getByRole("button", { name: "새로 추가하기" }).click();
  await typeName(page, "김영희", "지금까지 하신 분의 이름을 먼저 적어 주세요");
  await typeName(page, "박철수", "새로 오신 분의 이름을 적어 주세요");
  await waitForText(page, "#players .players-note", "새로 추가했습니다.");
  await backToMenu(page);
  await storedWhen(page, (found) => found.sides["players/2/quarlo_65_temporal_order_player.txt"]);
  // Another program's bytes where the list was.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("ramondi");
    open.onsuccess = () => {
      const db = open.result;
      const transaction = db.transaction("side_files", "readwrite");
      const name = "quarlo_65_temporal_order_players.txt";
      transaction.objectStore("side_files").put({ key: name, file: name,
        bytes: new TextEncoder().encode("\u0000\u0001 not a list\n"), savedAt: Date.now() });
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
    open.onerror = () => reject(open.error);
  }));
  await page.reload();
  const names = (await chooser(page, 0)).map((label) => label.replace(/^\d+ {2}/, ""));
  assert.deepEqual(names.sort(), ["김영희", "박철수"], "both players are back on the chooser");
  assert.deepEqual(errors, []);
});

test("two pages open side by side each add a player into a folder of their own", async (t) => {
  const { context, page: first, errors } = await openGame(browser());
  t.after(() => context.close());
  // Both pages have loaded the files before either adds anyone.
  const { page: second, errors: secondErrors } = await openPage(context);

  const dialog = await openPlayers(first);
  await dialog.getByRole("button", { name: "새로 추가하기" }).click();
  await typeName(first, "이순자", "지금까지 하신 분의 이름을 먼저 적어 주세요");
  await typeName(first, "김영희", "새로 오신 분의 이름을 적어 주세요");
  await waitForText(first, "#players .players-note", "새로 추가했습니다.");
  await backToMenu(first);
  await storedWhen(first, (found) => found.sides[SECOND + "quarlo_65_temporal_order_player.txt"]);

  // The second page, not reloaded, knows the first player's name and 김영희 by now.
  const other = await openPlayers(second);
  await second.waitForFunction((names) => names === Array.from(
    document.querySelectorAll("#players .players-name"), (node) => node.textContent).join(","),
  "이순자,김영희", { timeout: 5000 }).catch(() => {});
  assert.deepEqual(await listed(second), ["이순자", "김영희"]);
  await other.getByRole("button", { name: "새로 추가하기" }).click();
  await typeName(second, "박철수", "새로 오신 분의 이름을 적어 주세요");
  await waitForText(second, "#players .players-note", "새로 추가했습니다.");
  await backToMenu(second);
  const third = "players/3/";
  let stored = await storedWhen(second,
    (found) => found.sides[third + "quarlo_65_temporal_order_player.txt"]);
  assert.match(stored.sides[SECOND + "quarlo_65_temporal_order_player.txt"], /name=김영희/);
  assert.match(stored.sides[third + "quarlo_65_temporal_order_player.txt"], /name=박철수/);

  // After a reload both pages list all three; each plays a level as one of the two added.
  await first.reload();
  await second.reload();
  for (const page of [first, second]) {
    const names = (await chooser(page, 0)).map((label) => label.replace(/^\d+ {2}/, ""));
    assert.deepEqual(names.sort(), ["김영희", "박철수", "이순자"]);
  }
  for (const [page, name] of [[first, "김영희"], [second, "박철수"]]) {
    // The keys go to the page in front.
    await page.bringToFront();
    await settle(page);
    await page.locator("#chooser-players button", { hasText: name }).click();
    await waitForText(page, "#player-name", name + " 님");
    await playOneLevel(page);
  }
  stored = await storedWhen(first, (found) => found.rows[SECOND + SESSIONS] &&
    found.rows[third + SESSIONS]);
  assert.equal(rowCount(stored.rows[SECOND + SESSIONS]), 1, "김영희's row in her own folder");
  assert.equal(rowCount(stored.rows[third + SESSIONS]), 1, "박철수's row in his own folder");
  assert.equal(stored.rows[SESSIONS], undefined, "nothing in the first player's");
  assert.deepEqual(errors.concat(secondErrors), []);
});

// speechSynthesis that says nothing: each utterance's text, and "<cancel>" for each cancel, in
// window.__spoken.
function stubSpeech() {
  window.__spoken = [];
  const synth = {
    speak: (utterance) => window.__spoken.push(utterance.text),
    cancel: () => window.__spoken.push("<cancel>"),
    getVoices: () => [{ lang: "ko-KR", name: "stub ko-KR" }],
  };
  Object.defineProperty(window, "speechSynthesis", { value: synth, configurable: true });
}

// What was said after `act`, since its last cancel, once `last` has been said.
async function saidAfter(page, act, last) {
  await page.evaluate(() => {
    window.__spoken = [];
  });
  await act();
  await page.waitForFunction((last) => window.__spoken.includes(last), last);
  return page.evaluate(() => window.__spoken.slice(window.__spoken.lastIndexOf("<cancel>") + 1));
}

test("read-aloud says the players dialog's title and names as it opens, on A and back in the " +
  "settings, and the name field's question and problem as they appear", async (t) => {
  const { context, page } = await openGame(browser(), { init: stubSpeech });
  t.after(() => context.close());
  await page.click("#settings-open");
  const settings = page.getByRole("dialog", { name: "설정" });
  await settings.waitFor();
  await page.keyboard.press("3");
  await page.waitForSelector("[role=switch][aria-checked=true]");

  // Two on the list, the second taken off: the mark as the dialog shows it is read with the name.
  const dialog = page.getByRole("dialog", { name: "함께 하시는 분" });
  await page.click("#settings-players");
  await dialog.waitFor();
  await page.click("#players [data-focus=add]");
  await typeName(page, "김영희", "지금까지 하신 분의 이름을 먼저 적어 주세요");
  await typeName(page, "이순자", "새로 오신 분의 이름을 적어 주세요");
  await waitForText(page, "#players .players-note", "새로 추가했습니다.");
  await page.click("#players [data-focus=remove_2]");
  await page.waitForSelector("#players .players-removed");
  await page.click("#players .players-close");
  await settings.waitFor();

  const shown = async () => [await page.locator("#players-title").textContent(), ...await listed(page)];
  const opened = await saidAfter(page, () => page.click("#settings-players"), "이순자 · 목록에서 뺌");
  await dialog.waitFor();
  const expected = await shown();
  assert.deepEqual(expected, ["함께 하시는 분", "김영희", "이순자 · 목록에서 뺌"]);
  assert.deepEqual(opened.slice(0, 3), expected, "opening reads the title and each name shown");

  assert.deepEqual((await saidAfter(page, () => page.keyboard.press("a"), expected[2])).slice(0, 3),
    expected, "A reads the dialog again");
  assert.equal(await dialog.isVisible(), true, "A leaves the dialog open");

  // The name field: its question as it opens, then what is wrong with a name as it appears.
  await page.click("#players [data-focus=add]");
  await page.locator("#players input").waitFor();
  const question = await page.locator("#players-ask").textContent();
  await page.waitForFunction((q) => window.__spoken.includes(q), question);
  await page.locator("#players input").fill("   ");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector("#players-message")?.textContent);
  const problem = await page.locator("#players-message").textContent();
  await page.waitForFunction((p) => window.__spoken.includes(p), problem);
  const field = await page.evaluate(() => window.__spoken.slice(window.__spoken.lastIndexOf("<cancel>") + 1));
  assert.deepEqual(field, [question, problem], "the question, then the problem");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.querySelector("#players input"));

  // Back in the settings, those are read again.
  const back = await saidAfter(page, () => page.click("#players .players-close"), "정답 보여 주기, 꺼짐");
  assert.equal(back[0], "설정", "back in the settings, the settings are read");
});
