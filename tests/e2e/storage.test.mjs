// The session rows of the browser build in IndexedDB: two tabs of one browser, and storage that
// is missing, refuses, never answers, aborts or runs over its quota. Every row a session ended
// with is either stored or still offered for download, and the page says so calmly.
import assert from "node:assert/strict";

import {
  GAME_URL,
  downloadSessions,
  isQuestion,
  isStudy,
  nextPayload,
  openGame,
  openPage,
  payloadCount,
  settle,
  sharedBrowser,
  storedSessions,
  test,
} from "./helpers.mjs";

const STORAGE_NOTE =
  "이 브라우저에는 기록을 저장할 수 없어, 페이지를 닫으면 기록이 사라집니다. " +
  "닫기 전에 ‘기록 내려받기’로 내려받아 두세요.";
const OPEN_TIMEOUT_MS = 3000;

const browser = sharedBrowser();

// One session from the menu back to it: `answers` questions answered (at most 3 of a level's
// 4), then Escape, which ends it as "stopped". The row's answer count tells the sessions apart.
async function playSession(page, answers) {
  await page.bringToFront();
  const from = await payloadCount(page);
  await settle(page);
  await page.click("button[data-action=start]");
  const study = await nextPayload(page, from, isStudy);
  let shown = study.index;
  if (answers > 0) {
    await page.keyboard.press("Space");
    for (let number = 1; number <= answers; number++) {
      const asked = await nextPayload(page, shown, isQuestion, number);
      await page.keyboard.press("Space");
      const feedback = await nextPayload(page, asked.index, (state) => state.toastText !== "");
      shown = (await nextPayload(page, feedback.index, (state) => state.toastText === "")).index;
    }
  }
  await page.keyboard.press("Escape");
  await nextPayload(page, shown, (state) => state.menuVisible);
}

// The answer counts of the file's rows, in order; the file must have its header.
function answerCounts(csv) {
  assert.ok(csv, "a session file");
  const lines = csv.split("\r\n");
  assert.match(lines[0], /^game,status,/);
  assert.equal(lines.at(-1), "", "every line ends with CR LF");
  return lines.slice(1, -1).map((line) => {
    const fields = line.split(",");
    assert.equal(fields[1], "stopped");
    return Number(fields[7]) + Number(fields[8]);
  });
}

async function waitForStored(page, expected) {
  const deadline = Date.now() + 5000;
  let stored = await storedSessions(page);
  while (stored !== expected && Date.now() < deadline) {
    await page.waitForTimeout(50);
    stored = await storedSessions(page);
  }
  return stored;
}

async function noteShown(page) {
  const note = page.locator("#storage-note");
  return (await note.isVisible()) ? note.textContent() : null;
}

test("two tabs of one browser keep every row, in the order the sessions ended", async (t) => {
  const { context, page: first } = await openGame(browser(), { init: failingWrites });
  t.after(() => context.close());
  const { page: second } = await openPage(context, { init: failingWrites });

  await playSession(first, 0);
  await playSession(second, 1);
  await playSession(first, 2);
  const csv = await downloadSessions(second);
  assert.deepEqual(answerCounts(csv), [0, 1, 2]);
  assert.equal(await downloadSessions(first), csv, "both tabs offer every row");
  assert.equal(await waitForStored(first, csv), csv);

  // A row that the first tab stores late, after a failed write, keeps its place.
  await setFailing(first, true);
  await playSession(first, 3);
  await playSession(second, 2);
  await setFailing(first, false);
  await playSession(first, 0);
  const all = await downloadSessions(second);
  assert.deepEqual(answerCounts(all), [0, 1, 2, 3, 2, 0]);
  assert.equal(await downloadSessions(first), all);
  assert.equal(await waitForStored(first, all), all);

  await second.reload();
  await nextPayload(second, 0, (state) => state.menuVisible);
  await playSession(second, 1);
  assert.deepEqual(answerCounts(await downloadSessions(first)), [0, 1, 2, 3, 2, 0, 1]);
  assert.equal(await noteShown(first), null, "no notice while storage works");
  assert.equal(await noteShown(second), null);
});

// Each runs in the page before its scripts.
const UNUSABLE = [
  {
    name: "no IndexedDB at all",
    init: () => Object.defineProperty(window, "indexedDB", { configurable: true, value: undefined }),
  },
  {
    name: "IndexedDB denied",
    init: () => {
      IDBFactory.prototype.open = () => {
        throw new DOMException("The user denied permission to access the database.",
          "SecurityError");
      };
    },
  },
  {
    name: "open() fails",
    init: () => {
      IDBFactory.prototype.open = function () {
        const request = {};
        setTimeout(() => {
          request.error = new DOMException("Internal error opening backing store", "UnknownError");
          request.onerror?.(new Event("error"));
        }, 20);
        return request;
      };
    },
  },
  {
    name: "IndexedDB that never answers",
    init: () => {
      IDBFactory.prototype.open = () => ({});
    },
    startsAfter: OPEN_TIMEOUT_MS,
  },
];

test("without usable IndexedDB the game starts and keeps its rows for download", async (t) => {
  for (const fault of UNUSABLE) {
    await t.test(fault.name, async (st) => {
      const context = await browser().newContext({ acceptDownloads: true });
      st.after(() => context.close());
      const { page, errors, dialogs } = await openPage(context, { init: fault.init });
      const menuAt = await page.evaluate(() => window.__firstStateAt);
      if (fault.startsAfter) {
        assert.ok(menuAt >= fault.startsAfter, `menu at ${menuAt} ms`);
        assert.ok(menuAt < fault.startsAfter + 3000, `menu at ${menuAt} ms`);
      }
      assert.equal(await noteShown(page), STORAGE_NOTE);

      await playSession(page, 1);
      await playSession(page, 0);
      assert.deepEqual(answerCounts(await downloadSessions(page)), [1, 0]);
      assert.equal(await page.locator("#modal").isHidden(), true);
      assert.equal(await noteShown(page), STORAGE_NOTE);
      assert.deepEqual(errors, []);
      assert.deepEqual(dialogs, []);
    });
  }
});

// Runs in the page before its scripts: while window.__failWrites is set, every transaction that
// adds a record is aborted, as the browser aborts one that runs over the quota.
function failingWrites() {
  const add = IDBObjectStore.prototype.add;
  IDBObjectStore.prototype.add = function (...args) {
    const request = add.apply(this, args);
    if (window.__failWrites) {
      this.transaction.abort();
    }
    return request;
  };
}

const setFailing = (page, failing) =>
  page.evaluate((failing) => {
    window.__failWrites = failing;
  }, failing);

// The origin's quota through the DevTools protocol. Chromium 156 takes the override without
// enforcing it (navigator.storage.estimate() keeps the disk's quota and writes go through);
// there the refusal is injected as well.
async function overrideQuota(page, quotaSize) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(GAME_URL).origin, quotaSize });
  await cdp.detach();
  const { quota } = await page.evaluate(() => navigator.storage.estimate());
  await setFailing(page, quotaSize !== undefined && quota > quotaSize);
}

// A write that fails keeps its row in memory until the next session end stores both.
const FAILING_WRITES = [
  {
    name: "an aborted transaction",
    fail: (page) => setFailing(page, true),
    heal: (page) => setFailing(page, false),
  },
  {
    name: "a write over quota",
    fail: (page) => overrideQuota(page, 1),
    heal: (page) => overrideQuota(page, undefined),
  },
];

test("a failed write is kept, offered and stored at the next session end", async (t) => {
  for (const fault of FAILING_WRITES) {
    await t.test(fault.name, async (st) => {
      const context = await browser().newContext({ acceptDownloads: true });
      st.after(() => context.close());
      const { page, errors, dialogs } = await openPage(context, { init: failingWrites });
      await playSession(page, 0);
      const first = await downloadSessions(page);
      assert.equal(await waitForStored(page, first), first);

      await fault.fail(page);
      await playSession(page, 1);
      const kept = await downloadSessions(page);
      assert.deepEqual(answerCounts(kept), [0, 1], "the failed row still downloads");
      assert.equal(await storedSessions(page), first, "not stored");
      assert.equal(await noteShown(page), STORAGE_NOTE);

      await fault.heal(page);
      await playSession(page, 2);
      const all = await downloadSessions(page);
      assert.deepEqual(answerCounts(all), [0, 1, 2]);
      assert.equal(await waitForStored(page, all), all, "both rows stored");
      assert.equal(await noteShown(page), null, "the notice goes once the rows are stored");

      await page.reload();
      await nextPayload(page, 0, (state) => state.menuVisible);
      assert.equal(await downloadSessions(page), all);
      assert.deepEqual(errors, []);
      assert.deepEqual(dialogs, []);
    });
  }
});

// Each takes the database from under a page with a session open.
const CLEARED = [
  {
    name: "the site's data cleared",
    clear: async (page) => {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("Storage.clearDataForOrigin", {
        origin: new URL(GAME_URL).origin,
        storageTypes: "all",
      });
      await cdp.detach();
    },
  },
  {
    name: "the database deleted by another page",
    clear: async (page) => {
      const other = await page.context().newPage();
      await other.route(`${GAME_URL}blank`, (route) =>
        route.fulfill({ body: "", contentType: "text/html" }));
      await other.goto(`${GAME_URL}blank`);
      await other.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.deleteDatabase("ramondi");
        request.onsuccess = resolve;
        request.onerror = () => reject(request.error);
      }));
      await other.close();
    },
  },
  {
    name: "a connection that refuses transactions",
    clear: (page) => page.evaluate(() => {
      window.__connectionGone = true;
    }),
    init: () => {
      const transaction = IDBDatabase.prototype.transaction;
      const gone = new WeakSet();
      IDBDatabase.prototype.transaction = function (...args) {
        if (window.__connectionGone && !gone.size) {
          gone.add(this);
          window.__connectionGone = false;
        }
        if (gone.has(this)) {
          throw new DOMException("The database connection is closing.", "InvalidStateError");
        }
        return transaction.apply(this, args);
      };
    },
  },
];

test("a database taken away mid-session is made again: every later row is kept", async (t) => {
  for (const fault of CLEARED) {
    await t.test(fault.name, async (st) => {
      const context = await browser().newContext({ acceptDownloads: true });
      st.after(() => context.close());
      const { page, errors, dialogs } = await openPage(context, { init: fault.init });
      await playSession(page, 3);
      assert.deepEqual(answerCounts(await waitForStored(page, await downloadSessions(page))), [3]);

      // The next session is cleared under between its first and second answers.
      const from = await payloadCount(page);
      await settle(page);
      await page.click("button[data-action=start]");
      const study = await nextPayload(page, from, isStudy);
      await page.keyboard.press("Space");
      let shown = study.index;
      for (let number = 1; number <= 2; number++) {
        const asked = await nextPayload(page, shown, isQuestion, number);
        if (number === 2) {
          await fault.clear(page);
        }
        await page.keyboard.press("Space");
        const feedback = await nextPayload(page, asked.index, (state) => state.toastText !== "");
        shown = (await nextPayload(page, feedback.index, (state) => state.toastText === "")).index;
      }
      await page.keyboard.press("Escape");
      await nextPayload(page, shown, (state) => state.menuVisible);
      await playSession(page, 0);
      await playSession(page, 1);

      const all = await downloadSessions(page);
      const kept = fault.name.startsWith("a connection") ? [3, 2, 0, 1] : [2, 0, 1];
      assert.deepEqual(answerCounts(all), kept);
      assert.equal(await waitForStored(page, all), all);
      assert.equal(await noteShown(page), null, "storing works again: no notice");
      await page.reload();
      await nextPayload(page, 0, (state) => state.menuVisible);
      assert.equal(await downloadSessions(page), all);
      assert.deepEqual(errors, []);
      assert.deepEqual(dialogs, []);
    });
  }
});

test("rows that an earlier build kept in its IDBFS file are taken over", async (t) => {
  const context = await browser().newContext({ acceptDownloads: true });
  t.after(() => context.close());
  const page = await context.newPage();
  const old =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared," +
    "correct_actions,wrong_actions,hints_used,restarts,score\r\n" +
    "quarlo_65_temporal_order,stopped,2026-01-02T10:00:00,2026-01-02T10:05:00,300,ko,1,3,2,0," +
    "0,3\r\n";
  // A blank page of the same origin writes the old database as the earlier build did.
  await page.route(`${GAME_URL}blank`, (route) => route.fulfill({ body: "", contentType: "text/html" }));
  await page.goto(`${GAME_URL}blank`);
  await page.evaluate(
    (text) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("/session_logs", 21);
        open.onupgradeneeded = () => {
          open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
        };
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const store = open.result.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
          store.put({ timestamp: new Date(), mode: 16877 }, "/session_logs");
          store.put(
            { timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(text) },
            "/session_logs/quarlo_65_temporal_order_sessions.csv",
          );
          store.transaction.oncomplete = () => {
            open.result.close();
            resolve();
          };
        };
      }),
    old,
  );

  const { page: game } = await openPage(context);
  await playSession(game, 1);
  const csv = await downloadSessions(game);
  assert.ok(csv.startsWith(old), "the old rows come first");
  assert.deepEqual(answerCounts(csv), [5, 1]);
  assert.equal(await waitForStored(game, csv), csv);
});

// Lines of a session file that the game did not write, as the download gives them: each field
// that a spreadsheet would run as a formula turned into text. The game's own rows (a negative
// duration included, as builds before the steady clock wrote) go out as they are.
const FOREIGN_LINES = [
  ["=1+2,plain,@SUM(A1)", "'=1+2,plain,'@SUM(A1)"],
  ['"=HYPERLINK(""http://x.invalid"",""y"")",note', `"'=HYPERLINK(""http://x.invalid"",""y"")",note`],
  ["+cmd|' /C calc'!A0,-5,ok", "'+cmd|' /C calc'!A0,'-5,ok"],
  ['"-1,5",x,', `"'-1,5",x,`],
  ['"two\nlines",=y', `"two\nlines",'=y`],
  [
    "quarlo_65_temporal_order,stopped,2026-01-02T10:00:00,2026-01-02T10:05:00,-3455998,ko,1,3,2,0,0,3",
    "quarlo_65_temporal_order,stopped,2026-01-02T10:00:00,2026-01-02T10:05:00,-3455998,ko,1,3,2,0,0,3",
  ],
  [
    "quarlo_65_temporal_order,stopped,=2026,2026-01-02T10:05:00,300,ko,1,3,2,0,0,3",
    "quarlo_65_temporal_order,stopped,'=2026,2026-01-02T10:05:00,300,ko,1,3,2,0,0,3",
  ],
];

test("the download turns formulas in lines the game did not write into text", async (t) => {
  const context = await browser().newContext({ acceptDownloads: true });
  t.after(() => context.close());
  const { page } = await openPage(context);
  await playSession(page, 1);
  const own = await waitForStored(page, await downloadSessions(page));
  const [header, ...ownRows] = own.split(/(?<=\r\n)/);
  await page.evaluate((rows) => new Promise((resolve, reject) => {
    const open = indexedDB.open("ramondi");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction("session_rows", "readwrite");
      transaction.objectStore("session_rows").add({
        file: "quarlo_65_temporal_order_sessions.csv",
        header: "game,status,started_at,ended_at,duration_seconds,language,levels_cleared," +
          "correct_actions,wrong_actions,hints_used,restarts,score\r\n",
        rows, endedAt: 0, id: "by hand",
      });
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
    };
  }), FOREIGN_LINES.map(([line]) => `${line}\r\n`).join(""));

  const csv = await downloadSessions(page);
  assert.equal(csv, header + FOREIGN_LINES.map(([, safe]) => `${safe}\r\n`).join("") +
    ownRows.join(""));
});
