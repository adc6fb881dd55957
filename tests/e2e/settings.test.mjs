// The settings dialog of the host page: four switches the program keeps, high contrast on the
// page and the canvas, read-aloud through a stubbed speechSynthesis, and sound through SDL's
// Web Audio.
import assert from "node:assert/strict";

import {
  axeViolations,
  isQuestion,
  nextPayload,
  openGame,
  playLevelByKeyboard,
  settle,
  sharedBrowser,
  startGame,
  test,
} from "./helpers.mjs";

const browser = sharedBrowser();
const NAMES = ["고대비 화면", "소리", "읽어 주기", "정답 보여 주기"];

// speechSynthesis that says nothing: each utterance's text and language as they were when it
// was handed to speak, and "<cancel>" for each cancel, in window.__spoken. `voices` are the
// languages of the voices it lists.
function stubSpeech(voices) {
  window.__spoken = [];
  const synth = {
    speak: (utterance) => window.__spoken.push({ text: utterance.text, lang: utterance.lang }),
    cancel: () => window.__spoken.push({ text: "<cancel>" }),
    getVoices: () => voices.map((lang) => ({ lang, name: `stub ${lang}` })),
  };
  Object.defineProperty(window, "speechSynthesis", { value: synth, configurable: true });
}

// Counts the audio contexts the page makes, in window.__audioContexts.
function countAudioContexts() {
  window.__audioContexts = 0;
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      window.__audioContexts += 1;
    }
  };
  window.webkitAudioContext = window.AudioContext;
}

async function openSettings(page) {
  await page.click("#settings-open");
  const dialog = page.getByRole("dialog", { name: "설정" });
  await dialog.waitFor();
  return dialog;
}

// Presses the key on the open dialog and waits until its switch says the state.
async function pressSwitch(page, number, checked) {
  await page.keyboard.press(String(number));
  await page.waitForFunction(
    ({ number, checked }) =>
      document.querySelectorAll("[role=switch]")[number - 1]?.getAttribute("aria-checked") ===
      String(checked),
    { number, checked });
}

test("four switches named by their choices, each stating its state; Escape closes", async (t) => {
  const { context, page, errors } = await openGame(browser());
  t.after(() => context.close());
  const dialog = await openSettings(page);
  const switches = dialog.getByRole("switch");
  assert.equal(await switches.count(), 4);
  for (let i = 0; i < 4; i++) {
    const item = switches.nth(i);
    assert.equal(await item.getAttribute("aria-label"), NAMES[i]);
    assert.equal(await item.getAttribute("aria-checked"), "false", "all off for a new player");
    assert.equal(await item.locator(".settings-state").textContent(), "꺼짐");
  }
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")),
    "고대비 화면", "the first switch takes the focus");

  await pressSwitch(page, 4, true);
  assert.equal(await switches.nth(3).locator(".settings-state").textContent(), "켜짐");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("Space");
  await page.waitForFunction(() =>
    document.querySelectorAll("[role=switch]")[2].getAttribute("aria-checked") === "true");
  await switches.nth(1).click();
  await page.waitForFunction(() =>
    document.querySelectorAll("[role=switch]")[1].getAttribute("aria-checked") === "true");
  assert.equal(await page.locator("#menu").isVisible(), true, "the menu stays behind");

  await page.keyboard.press("Escape");
  assert.equal(await dialog.isVisible(), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), "settings-open");

  // The S key on the menu opens it too.
  await page.locator("#canvas").focus();
  await page.keyboard.press("s");
  assert.equal(await dialog.isVisible(), true);
  assert.deepEqual(await switches.evaluateAll((all) => all.map((s) => s.ariaChecked)),
    ["false", "true", "true", "true"]);
  assert.deepEqual(errors, []);

  // Kept beside the rows in the browser's storage: a reload finds the same choices.
  await page.reload();
  await nextPayload(page, 0, (state) => state.menuVisible);
  await openSettings(page);
  await page.waitForFunction(() =>
    document.querySelectorAll("[role=switch]")[1]?.getAttribute("aria-checked") === "true");
  assert.deepEqual(await switches.evaluateAll((all) => all.map((s) => s.ariaChecked)),
    ["false", "true", "true", "true"]);
});

test("high contrast takes the page and the canvas, and axe still finds nothing serious", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  const found = [];
  const check = async (screen) => {
    await page.waitForTimeout(50);
    for (const violation of await axeViolations(page)) {
      if (violation.impact === "serious" || violation.impact === "critical") {
        found.push({ screen, ...violation });
      }
    }
  };
  await openSettings(page);
  await pressSwitch(page, 1, true);
  await pressSwitch(page, 4, true);
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains(
    "high-contrast")), true);
  await check("settings dialog");
  await page.keyboard.press("Escape");
  await check("menu");

  const study = await startGame(page);
  await check("study");
  assert.ok(study.state.contentBlocks.every((block) => block.color === "#14161e"),
    "the canvas's texts in the high-contrast palette");
  await page.keyboard.press("Space");
  const question = await nextPayload(page, study.index, isQuestion, 1);
  await check("question");
  // A wrong answer, when the first option is not the right one, shows the right one.
  await page.keyboard.press("Space");
  const feedback = await nextPayload(page, question.index, (state) => state.toastText !== "");
  await check("feedback");
  if (feedback.state.toastText !== "맞았습니다.") {
    const word = feedback.state.contentBlocks.find((block) => block.text === "정답");
    assert.ok(word, "정답 on the right option");
    assert.equal(word.color, "#126c34");
  }
  assert.deepEqual(found, []);
});

test("read-aloud speaks each screen in Korean, set before speaking", async (t) => {
  const { context, page } = await openGame(browser(), { init: stubSpeech, initArg: ["ko-KR"] });
  t.after(() => context.close());
  await openSettings(page);
  await pressSwitch(page, 3, true);
  assert.equal(await page.locator(".settings-note").count(), 0, "a Korean voice is listed");
  await page.keyboard.press("Escape");
  await page.evaluate(() => {
    window.__spoken = [];
  });
  const study = await startGame(page);
  await page.waitForFunction(() => window.__spoken.some((u) => u.text === "이 차례대로 있었던 일입니다"));
  await page.keyboard.press("Space");
  const question = await nextPayload(page, study.index, isQuestion, 1);
  const prompt = question.state.contentBlocks[0].text;
  await page.waitForFunction((prompt) => window.__spoken.some((u) => u.text === prompt), prompt);
  const spoken = await page.evaluate(() => window.__spoken);
  const texts = spoken.filter((u) => u.text !== "<cancel>");
  assert.ok(texts.every((u) => u.lang === "ko-KR"), JSON.stringify(texts));
  const promptAt = spoken.findIndex((u) => u.text === prompt);
  assert.equal(spoken[promptAt - 1].text, "<cancel>", "a new screen interrupts the last");
  const options = question.state.contentBlocks.slice(1).map((block) => block.text);
  assert.deepEqual(spoken.slice(promptAt + 1, promptAt + 1 + options.length).map((u) => u.text),
    options.map((option, i) => `보기 ${i + 1}: ${option}`), "then its options, in order");
});

// What one screen said: the utterances since the last cancel, once one holding `last` has come.
async function screenSaid(page, last) {
  await page.waitForFunction((last) => window.__spoken.some((u) => u.text.includes(last)), last);
  return page.evaluate(() => {
    const texts = window.__spoken.map((u) => u.text);
    return texts.slice(texts.lastIndexOf("<cancel>") + 1);
  });
}

test("read-aloud says each screen in the page's own words", async (t) => {
  const { context, page } = await openGame(browser(), { init: stubSpeech, initArg: ["ko-KR"] });
  t.after(() => context.close());
  await openSettings(page);
  await pressSwitch(page, 3, true);
  await page.keyboard.press("Escape");
  const visible = () => page.evaluate(() => document.body.innerText);
  const desktopWords = /화면을 눌러 시작|화면을 누르면 다음 단계|ESC/;

  const menu = await screenSaid(page, "버튼을 누르면");
  assert.deepEqual(menu, ["라몬디", "시작하기 버튼을 누르면 1단계부터 시작합니다."]);
  assert.ok(await page.getByRole("button", { name: "시작하기" }).isVisible(), "the button named");

  const study = await startGame(page);
  const studySaid = await screenSaid(page, "다 외우셨으면");
  const shown = await visible();
  for (const line of studySaid) {
    assert.ok(shown.includes(line), `"${line}" is on the page`);
  }
  assert.equal(studySaid.length, study.state.contentBlocks.length, "every line of the screen");

  await page.keyboard.press("Space");
  const question = await nextPayload(page, study.index, isQuestion, 1);
  const questionSaid = await screenSaid(page, "보기 4:");
  const options = question.state.contentBlocks.slice(1).map((block) => block.text);
  assert.deepEqual(questionSaid, [question.state.contentBlocks[0].text,
    ...options.map((option, i) => `보기 ${i + 1}: ${option}`)]);

  for (let n = 1; n <= 4; n++) {
    if (n > 1) {
      await nextPayload(page, question.index, isQuestion, n);
    }
    await page.keyboard.press("Space");
  }
  const summarySaid = await screenSaid(page, "계속 진행");
  const summaryShown = await visible();
  assert.equal(summarySaid[0], "단계를 마쳤습니다");
  assert.match(summarySaid[1], /^이번 단계 점수 4점 가운데 \d점$/);
  assert.equal(summarySaid[2], "20단계 가운데 1단계");
  assert.equal(summarySaid[3], "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.");
  for (const line of [summarySaid[0], summarySaid[3]]) {
    assert.ok(summaryShown.includes(line), `"${line}" is on the page`);
  }
  assert.ok(await page.getByRole("button", { name: "다음 단계" }).isVisible());
  for (const line of [...menu, ...studySaid, ...questionSaid, ...summarySaid]) {
    assert.doesNotMatch(line, desktopWords, "never a desktop instruction");
  }
});

test("read-aloud says the settings dialog as it opens and on A, in the dialog's own words",
  async (t) => {
    const { context, page } = await openGame(browser(), { init: stubSpeech, initArg: ["ko-KR"] });
    t.after(() => context.close());
    const dialog = await openSettings(page);
    await pressSwitch(page, 3, true);
    await page.keyboard.press("Escape");
    await screenSaid(page, "버튼을 누르면");
    // The dialog's title, then each switch by its name with the state it shows.
    const shown = async () => [
      await dialog.getByRole("heading").textContent(),
      ...await dialog.getByRole("switch").evaluateAll((all) => all.map((item) =>
        `${item.getAttribute("aria-label")}, ${item.querySelector(".settings-state").textContent}`)),
    ];
    const said = async (open) => {
      await page.evaluate(() => {
        window.__spoken = [];
      });
      await open();
      const lines = await screenSaid(page, "정답 보여 주기, ");
      assert.equal(await page.evaluate(() => window.__spoken[0].text), "<cancel>",
        "what was being said is cut off first");
      return lines;
    };

    // Opened by the S key on the menu; a switch turned on the way is read in its new state.
    await page.locator("#canvas").focus();
    const opened = await said(() => page.keyboard.press("s"));
    assert.equal(await dialog.isVisible(), true);
    const expected = await shown();
    assert.deepEqual(expected, ["설정", "고대비 화면, 꺼짐", "소리, 꺼짐", "읽어 주기, 켜짐",
      "정답 보여 주기, 꺼짐"]);
    assert.deepEqual(opened, expected);
    const visible = await dialog.innerText();
    for (const line of opened) {
      for (const words of line.split(", ")) {
        assert.ok(visible.includes(words), `"${words}" is in the dialog`);
      }
    }

    // A, which the dialog keeps from the game, reads the dialog again rather than the menu.
    await pressSwitch(page, 1, true);
    assert.deepEqual(await said(() => page.keyboard.press("a")), await shown());
    assert.equal(await dialog.isVisible(), true, "A leaves the dialog open");

    // Opened by its button, it is read the same.
    await page.keyboard.press("Escape");
    await screenSaid(page, "버튼을 누르면");
    assert.deepEqual(await said(() => page.click("#settings-open")), await shown());
  });

// The records dialog's first lines as it shows them: its title, then its totals, or the line
// that stands for them while there are none.
const recordsShown = (page) => page.evaluate(() => {
  const dialog = document.querySelector("dialog#records");
  const first = dialog.querySelector(".records-totals") || dialog.querySelector(".records-notice");
  return [dialog.querySelector("#records-title").innerText, first.innerText];
});

test("read-aloud says the records dialog's title and totals as it opens and on A, and closing " +
  "it cuts them off for the menu", async (t) => {
  const { context, page } = await openGame(browser(), { init: stubSpeech, initArg: ["ko-KR"] });
  t.after(() => context.close());
  await openSettings(page);
  await pressSwitch(page, 3, true);
  await page.keyboard.press("Escape");
  await screenSaid(page, "버튼을 누르면");
  const dialog = page.locator("dialog#records");
  const spokenFrom = async (act) => {
    await page.evaluate(() => {
      window.__spoken = [];
    });
    await act();
  };
  const ways = [
    ["R, before any game", async () => {
      await page.locator("#canvas").focus();
      await page.keyboard.press("r");
    }],
    ["its button, after a level", async () => {
      const summary = await playLevelByKeyboard(page);
      await page.keyboard.press("Escape");
      await nextPayload(page, summary.index, (state) => state.menuVisible && state.todayLine);
      await settle(page);
      await page.click("#records-open");
    }],
  ];
  for (const [way, open] of ways) {
    await spokenFrom(open);
    await page.waitForSelector("dialog#records[open]");
    const shown = await recordsShown(page);
    assert.deepEqual(await screenSaid(page, shown[1]), shown, `${way}: the title and totals`);
    await spokenFrom(() => page.keyboard.press("a"));
    assert.deepEqual(await screenSaid(page, shown[1]), shown, `${way}: A reads them again`);
    assert.equal(await dialog.isVisible(), true, `${way}: A leaves the dialog open`);

    await spokenFrom(() => page.keyboard.press("Escape"));
    const menu = await screenSaid(page, "버튼을 누르면");
    assert.equal(await page.evaluate(() => window.__spoken[0].text), "<cancel>",
      `${way}: closing cuts off what is still being said`);
    assert.equal(menu[0], "라몬디", `${way}: closed, the menu is read`);
  }
});

test("without a Korean voice the dialog says so beside read-aloud", async (t) => {
  const { context, page } = await openGame(browser(), { init: stubSpeech, initArg: ["en-US"] });
  t.after(() => context.close());
  const dialog = await openSettings(page);
  await pressSwitch(page, 3, true);
  const note = dialog.locator(".settings-note");
  await note.waitFor();
  assert.equal(await note.textContent(), "한국어 목소리가 없어 읽어 드릴 수 없습니다");
  assert.equal(await dialog.getByRole("switch").nth(2).getAttribute("aria-describedby"),
    await note.getAttribute("id"));
});

test("sound opens the page's audio only once it is on", async (t) => {
  const { context, page, errors } = await openGame(browser(), { init: countAudioContexts });
  t.after(() => context.close());
  const study = await startGame(page);
  await page.keyboard.press("Space");
  const question = await nextPayload(page, study.index, isQuestion, 1);
  await page.keyboard.press("Space");
  await nextPayload(page, question.index, (state) => state.toastText !== "");
  assert.equal(await page.evaluate(() => window.__audioContexts), 0, "off: no audio at all");
  await page.keyboard.press("Escape");
  await nextPayload(page, question.index, (state) => state.menuVisible);

  await openSettings(page);
  await pressSwitch(page, 2, true);
  await page.keyboard.press("Escape");
  const again = await startGame(page);
  await page.keyboard.press("Space");
  const asked = await nextPayload(page, again.index, isQuestion, 1);
  await page.keyboard.press("Space");
  await nextPayload(page, asked.index, (state) => state.toastText !== "");
  await page.waitForFunction(() => window.__audioContexts > 0);
  assert.deepEqual(errors, []);
});

test("with the right answer shown, a wrong answer's feedback waits for a press and says so",
  async (t) => {
    const { context, page } = await openGame(browser());
    t.after(() => context.close());
    await openSettings(page);
    await pressSwitch(page, 4, true);
    await page.keyboard.press("Escape");
    // The first option of every question is answered, level after level, until one is wrong:
    // four levels all right by chance come once in 4^16 runs.
    const study = await startGame(page);
    await page.keyboard.press("Space");
    let from = study.index;
    for (let level = 1; level <= 4; level++) {
      for (let number = 1; number <= 4; number++) {
        const question = await nextPayload(page, from, isQuestion, number);
        await page.keyboard.press("Space");
        const feedback = await nextPayload(page, question.index, (state) => state.toastText !== "");
        if (feedback.state.toastText === "맞았습니다.") {
          assert.equal(feedback.state.centerLine, "알맞은 것을 골라 주세요.");
          from = feedback.index;
          continue;
        }
        assert.equal(feedback.state.centerLine, "화면을 누르시면 다음 문제로 넘어갑니다.");
        await page.waitForTimeout(2000);
        const still = await page.evaluate(() => window.__payloads.at(-1));
        assert.equal(still.toastText, feedback.state.toastText, "still shown after 2 s");
        const pressFrom = await page.evaluate(() => window.__payloads.length);
        await page.keyboard.press("Space");
        await nextPayload(page, pressFrom, (state) => state.toastText === "");
        return;
      }
      // Every answer of the level was right: on to the next level's study, then its questions.
      const summary = await nextPayload(page, from, (state) => state.modalVisible);
      await page.keyboard.press("Space");
      const next = await nextPayload(page, summary.index, (state) => !state.modalVisible);
      await page.keyboard.press("Space");
      from = next.index;
    }
    assert.fail("every first option of four levels was right");
  });
