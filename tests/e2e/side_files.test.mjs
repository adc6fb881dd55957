// The program's side files in the browser build: every file beside the session file is kept
// whole in IndexedDB and is there again before the program starts; the open session's journal
// belongs to its page, and a journal whose page is gone goes to one page only.
//
// The program writes a side file as a draft renamed over the file; these tests write them the
// same way through the page's Module.FS, then call the store's look as the frame loop does after
// the frame that wrote them (a still screen may have no next frame).
import assert from "node:assert/strict";

import {
  answerByKeyboard,
  downloadSessions,
  GAME_URL,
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

const browser = sharedBrowser();

const DIR = "/session_logs";
const SETTINGS = "quarlo_65_temporal_order_settings.txt";
const PROGRESS = "quarlo_65_temporal_order_progress.txt";
// A file of the journal's kind that the program does not read: what the store does with a journal,
// whatever the program then does with the game's own.
const JOURNAL = "store_test_journal.txt";
// The game's journal is named for the program that keeps it.
const GAME_JOURNAL = /^quarlo_65_temporal_order_.+_journal\.txt$/;

// Every byte value, so that nothing on the way takes the file for text.
const EVERY_BYTE = Array.from({ length: 256 }, (_, i) => i);

// Writes `bytes` (an array of byte values) to the side file `name` as the program does.
function writeSide(page, name, bytes) {
  return page.evaluate(({ dir, name, bytes }) => {
    const draft = `${dir}/.${name}.1.0.7.tmp`;
    Module.FS.writeFile(draft, new Uint8Array(bytes));
    Module.FS.rename(draft, `${dir}/${name}`);
    Module.ramondiPersistSessions();
  }, { dir: DIR, name, bytes });
}

function removeSide(page, name) {
  return page.evaluate((path) => {
    Module.FS.unlink(path);
    Module.ramondiPersistSessions();
  }, `${DIR}/${name}`);
}

// The file's bytes in the page's memory, or null when it has none.
function fileInPage(page, name) {
  return page.evaluate((path) => {
    try {
      return Array.from(Module.FS.readFile(path));
    } catch {
      return null;
    }
  }, `${DIR}/${name}`);
}

// Every side record in IndexedDB: { key, file, bytes (array), page }.
function storedSides(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("ramondi");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const all = open.result.transaction("side_files").objectStore("side_files").getAll();
      all.onsuccess = () => {
        open.result.close();
        resolve(all.result.map((entry) => ({ key: entry.key, file: entry.file,
          bytes: Array.from(entry.bytes), page: entry.page })));
      };
      all.onerror = () => reject(all.error);
    };
  }));
}

// The stored side records once `holds(records)` is true (within 5 s).
async function storedOnce(page, holds, what) {
  const deadline = Date.now() + 5000;
  let records = await storedSides(page);
  while (!holds(records) && Date.now() < deadline) {
    await page.waitForTimeout(50);
    records = await storedSides(page);
  }
  assert.ok(holds(records), `${what}: ${JSON.stringify(records.map((r) => r.key))}`);
  return records;
}

const named = (records, file) => records.filter((record) =>
  file instanceof RegExp ? file.test(record.file) : record.file === file);

async function reloaded(page) {
  await page.reload();
  await page.waitForFunction(() => window.__payloads?.some((state) => state.menuVisible));
}

test("side files are kept whole across reloads, the later write wins, a removal is kept", async (t) => {
  const { context, page: first, errors } = await openGame(browser());
  t.after(() => context.close());
  const { page: second } = await openPage(context);

  await writeSide(first, SETTINGS, EVERY_BYTE);
  await writeSide(first, PROGRESS, [0x37]);
  await storedOnce(first, (r) => named(r, SETTINGS).length === 1 && named(r, PROGRESS).length === 1,
    "both stored");
  // The second page writes the progress file later: its bytes win.
  await writeSide(second, PROGRESS, [0x31, 0x32]);
  await storedOnce(first, (r) => named(r, PROGRESS)[0]?.bytes.length === 2, "the later write");

  await reloaded(first);
  assert.deepEqual(await fileInPage(first, SETTINGS), EVERY_BYTE);
  assert.deepEqual(await fileInPage(first, PROGRESS), [0x31, 0x32]);
  const drafts = await first.evaluate((dir) => Module.FS.readdir(dir)
    .filter((name) => name.startsWith(".") && name.endsWith(".tmp")), DIR);
  assert.deepEqual(drafts, [], "no draft is kept");

  await removeSide(first, SETTINGS);
  await storedOnce(first, (r) => named(r, SETTINGS).length === 0, "the removal");
  await reloaded(first);
  assert.equal(await fileInPage(first, SETTINGS), null);
  assert.deepEqual(await fileInPage(first, PROGRESS), [0x31, 0x32]);
  assert.deepEqual(errors, []);
});

test("a database cleared under a page gets the page's side files again at its next write", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await writeSide(page, SETTINGS, [0x73]);
  await writeSide(page, JOURNAL, [0x6a]);
  await storedOnce(page, (r) => r.length === 2, "both stored");
  const cdp = await context.newCDPSession(page);
  await cdp.send("Storage.clearDataForOrigin", {
    origin: new URL(page.url()).origin,
    storageTypes: "indexeddb",
  });
  await cdp.detach();
  await writeSide(page, PROGRESS, [0x70]);
  const records = await storedOnce(page, (r) => r.length === 3, "the page's files stored again");
  assert.deepEqual(records.map((r) => [r.file, r.bytes]).sort(),
    [[JOURNAL, [0x6a]], [PROGRESS, [0x70]], [SETTINGS, [0x73]]].sort());
});

test("a look that finds nothing changed lists no directory and reads no file", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await writeSide(page, PROGRESS, [0x35]);
  await storedOnce(page, (r) => named(r, PROGRESS).length === 1, "stored");
  const calls = await page.evaluate(async () => {
    // A change in the millisecond of the last look is looked for once more.
    await new Promise((resolve) => setTimeout(resolve, 10));
    Module.ramondiPersistSessions();
    const counted = { readdir: 0, readFile: 0 };
    const originals = {};
    for (const name of Object.keys(counted)) {
      originals[name] = Module.FS[name];
      Module.FS[name] = (...args) => {
        counted[name] += 1;
        return originals[name](...args);
      };
    }
    // As many looks as a minute of frames.
    for (let frame = 0; frame < 3600; frame++) {
      Module.ramondiPersistSessions();
    }
    Object.assign(Module.FS, originals);
    return counted;
  });
  assert.deepEqual(calls, { readdir: 0, readFile: 0 });
});

// The page id a page's journal is stored under, once it is stored.
async function journalPage(page, name = JOURNAL) {
  const records = await storedOnce(page, (r) => named(r, name).length > 0, "a journal");
  return named(records, name)[0].page;
}

// Waits until no page holds the lock of the page `id`: a closed page lets it go.
async function lockGone(page, id) {
  await page.waitForFunction(async (name) =>
    !(await navigator.locks.query()).held.some((lock) => lock.name === name),
  `ramondi-page:${id}`, { polling: 50 });
}

test("a journal stays its page's while it is open, and goes to one later page once", async (t) => {
  const context = await browser().newContext({ acceptDownloads: true });
  t.after(() => context.close());
  const { page: playing } = await openPage(context);
  await writeSide(playing, JOURNAL, [0x61, 0x0a]);
  const id = await journalPage(playing);

  // A page opened while the journal's page is open does not take it.
  const { page: meanwhile } = await openPage(context);
  assert.equal(await fileInPage(meanwhile, JOURNAL), null);
  await writeSide(playing, JOURNAL, [0x61, 0x62, 0x0a]);
  await storedOnce(playing, (r) => named(r, JOURNAL)[0]?.bytes.length === 3, "rewritten");

  await playing.close();
  await lockGone(meanwhile, id);
  const opened = await Promise.all([openPage(context), openPage(context), openPage(context)]);
  const found = [];
  for (const { page } of opened) {
    found.push(await fileInPage(page, JOURNAL));
  }
  assert.deepEqual(found.filter((bytes) => bytes !== null), [[0x61, 0x62, 0x0a]],
    "one page finds the journal left behind");
  assert.equal(await fileInPage(meanwhile, JOURNAL), null);
  const taker = opened[found.findIndex((bytes) => bytes !== null)].page;
  const records = named(await storedSides(taker), JOURNAL);
  assert.equal(records.length, 1, "one journal record");
  assert.notEqual(records[0].page, id, "now the taking page's own");

  // The program turns it into its row and removes it: nothing is left for a later page.
  await removeSide(taker, JOURNAL);
  await storedOnce(taker, (r) => named(r, JOURNAL).length === 0, "removed");
  const { page: later } = await openPage(context);
  assert.equal(await fileInPage(later, JOURNAL), null);
});

test("a page reloaded mid-session finds its own journal", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await writeSide(page, JOURNAL, [0x7a]);
  await journalPage(page);
  await reloaded(page);
  assert.deepEqual(await fileInPage(page, JOURNAL), [0x7a]);
  assert.equal(named(await storedSides(page), JOURNAL).length, 1);
});

// The game's own journal, end to end: the program writes it after each answer and turns a
// journal left behind into its "stopped" row at the next start.

// The session file as IndexedDB holds it, once it is `expected` (within 5 s).
async function storedAs(page, expected) {
  const deadline = Date.now() + 5000;
  let stored = await storedSessions(page);
  while (stored !== expected && Date.now() < deadline) {
    await page.waitForTimeout(50);
    stored = await storedSessions(page);
  }
  return stored;
}

// Answers `answers` questions of a new session and leaves it open.
async function playUnfinished(page, answers) {
  const from = await payloadCount(page);
  await settle(page);
  await page.click("button[data-action=start]");
  await nextPayload(page, from, isStudy);
  await page.keyboard.press("Space");
  for (let number = 1; number <= answers; number++) {
    await answerByKeyboard(page, number);
  }
}

// The answer counts of the rows of a session file, each a "stopped" row.
function stoppedAnswers(csv) {
  return csv.split("\r\n").slice(1, -1).map((line) => {
    const fields = line.split(",");
    assert.equal(fields[1], "stopped", line);
    return Number(fields[7]) + Number(fields[8]);
  });
}

test("a tab closed mid-session becomes its stopped row once, whichever tab comes first", async (t) => {
  const context = await browser().newContext({ acceptDownloads: true });
  t.after(() => context.close());
  const { page: playing } = await openPage(context);
  await playUnfinished(playing, 2);
  const id = await journalPage(playing, GAME_JOURNAL);

  // A tab opened meanwhile leaves the open session's journal alone.
  const { page: meanwhile } = await openPage(context);
  assert.equal(await downloadSessions(meanwhile), null);

  await playing.close();
  await lockGone(meanwhile, id);
  await meanwhile.close();
  const [first, second] = await Promise.all([openPage(context), openPage(context)]);
  const csv = await downloadSessions(first.page);
  assert.deepEqual(stoppedAnswers(csv), [2], "one row, with the answers given");
  assert.equal(await storedAs(first.page, csv), csv);
  assert.equal(await downloadSessions(second.page), csv);
  assert.equal(named(await storedSides(first.page), GAME_JOURNAL).length, 0, "no journal left");

  await first.page.reload();
  await nextPayload(first.page, 0, (state) => state.menuVisible);
  assert.equal(await downloadSessions(first.page), csv, "still one row");
  assert.deepEqual([...first.errors, ...second.errors], []);
});

test("a tab reloaded mid-session gets its stopped row at once", async (t) => {
  const context = await browser().newContext({ acceptDownloads: true });
  t.after(() => context.close());
  const { page } = await openPage(context);
  for (let round = 1; round <= 3; round++) {
    await playUnfinished(page, round);
    await journalPage(page, GAME_JOURNAL);
    await page.reload();
    await nextPayload(page, 0, (state) => state.menuVisible);
    const csv = await downloadSessions(page);
    assert.deepEqual(stoppedAnswers(csv), [1, 2, 3].slice(0, round), `round ${round}`);
  }
});

// Runs in the page before its own scripts: the Web Locks state it is given has the lock of the
// page `id` waiting for its grant, not held, as while that page is still starting up.
function lockPending(id) {
  const name = `ramondi-page:${id}`;
  const query = navigator.locks.query.bind(navigator.locks);
  navigator.locks.query = async () => {
    const state = await query();
    return { held: state.held.filter((lock) => lock.name !== name),
      pending: [...state.pending, { name, mode: "exclusive", clientId: "elsewhere" }] };
  };
}

test("a page whose lock is still waiting to be granted counts as open: its journal stays its own",
  async (t) => {
    const context = await browser().newContext({ acceptDownloads: true });
    t.after(() => context.close());
    const { page: playing } = await openPage(context);
    await writeSide(playing, JOURNAL, [0x61, 0x0a]);
    const id = await journalPage(playing);
    await playing.close();
    // A page of the origin that runs no game, to see the lock go.
    const watcher = await context.newPage();
    await watcher.route(`${GAME_URL}blank`, (route) =>
      route.fulfill({ body: "", contentType: "text/html" }));
    await watcher.goto(`${GAME_URL}blank`);
    await lockGone(watcher, id);

    const { page: later } = await openPage(context, { init: lockPending, initArg: id });
    assert.equal(await fileInPage(later, JOURNAL), null, "the journal is not taken");
    assert.deepEqual(named(await storedSides(later), JOURNAL).map((record) => record.page), [id]);
    await later.close();

    // Without the waiting lock the next page takes it: the journal was there to take.
    const { page: taker } = await openPage(context);
    assert.deepEqual(await fileInPage(taker, JOURNAL), [0x61, 0x0a]);
  });
