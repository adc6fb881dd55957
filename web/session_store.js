// The session directory of the browser build. The program appends its rows to files in memory
// (/session_logs); every row it adds there is kept in IndexedDB as a record of its own (the
// answers file's rows in a store of their own beside the session rows' store), so pages
// open side by side each add their rows and none writes over another's, and a reload finds
// every row in the order the sessions ended. Every other file there (the program's side files:
// its settings, progress and the open session's journal) is kept whole, as a record of its own
// in the same database; of two pages the later write wins. Runs before the program (linked in
// ahead of ramondi.js): the files are filled from the records before main starts, and
// ramondiPersistSessions (called by the frame loop after every frame and after its end) stores
// what the program changed.
//
// The open session's journal belongs to its page: it is stored under the page's own key, and a
// page holds a Web Lock as long as it is open. A journal whose page is gone (closed or reloaded
// mid-session) is taken over by the next page to start, in one transaction, so only one page
// finds it in its files, as the journal left behind that the program turns into its row.
//
// Storage may fail: no IndexedDB at all (blocked storage, some private windows), an open that
// fails or never answers, a write over quota or an aborted transaction. The game then starts
// all the same (after OPEN_TIMEOUT_MS at most), a row that could not be stored stays in memory,
// is stored with the next change and downloads meanwhile, and the page is told through
// ramondiSessionsAtRisk(true) so that it can say so. A database deleted or closed under a page
// (the site's data cleared) is opened again, and a failed write is tried once more on a new
// connection before the page is told.
//
// Every player but the first keeps the same files under the same names in a folder of their own,
// players/<number>/ (the players' list and the first player's files lie in the directory
// itself): each record names its file by its path under the directory, so the first player's
// records keep the plain names and no player's rows or side files are read into another's.
//
// The resource base of the browser build is "/", so the session directory is /session_logs.
Module['ramondiSessionDir'] = '/session_logs';

(() => {
  const dir = Module['ramondiSessionDir'];
  const DB_NAME = 'ramondi';
  // 2: the side files' store beside the rows; 3: the answers' rows in a store of their own.
  const DB_VERSION = 3;
  const STORE = 'session_rows';
  const ANSWER_STORE = 'answer_rows';
  const SIDE_STORE = 'side_files';
  const SESSION_SUFFIX = '_sessions.csv';
  const ANSWERS_SUFFIX = '_answers.csv';
  // The open session's journal, which belongs to the page that wrote it.
  const JOURNAL_SUFFIX = '_journal.txt';
  // Earlier builds kept the whole directory through Emscripten's IDBFS, under these names.
  const OLD_DB_NAME = '/session_logs';
  const OLD_STORE = 'FILE_DATA';
  const OPEN_TIMEOUT_MS = 3000;
  const PAGE = Date.now().toString(36) + '.' + Math.random().toString(36).slice(2);
  const PAGE_LOCK_PREFIX = 'ramondi-page:';
  // The folder of the player folders, beside the first player's files.
  const PLAYERS_FOLDER = 'players';

  let db = null;
  let usable = false;    // IndexedDB answered once: a connection that closes is opened again
  let opening = null;    // the connection being opened again, as a promise
  const taken = {};      // session file name -> bytes of the file in memory already taken up
  const headers = {};    // session file name -> its first line
  const pending = [];    // row records not stored yet, oldest first
  const sides = {};      // side file name -> its bytes as last taken
  const sideWaiting = {}; // side record key -> the record to store, or null to remove it
  const seen = {};       // file name -> "size:mtime" as last looked at
  const folders = {};    // folder under dir ('' for dir) -> {time: its mtime, names} as last read
  let lookedAt = 0;      // Date.now() at the last look
  let changed = false;   // the look under way found something to store
  let writing = false;
  let failed = false;
  let atRisk = null;
  let serial = 0;
  const written = [];    // called once the writes under way have ended
  const afterFrame = []; // called after the program's next frame, its files taken up

  const decode = (bytes) => new TextDecoder().decode(bytes);

  function firstLine(text) {
    const end = text.indexOf('\n');
    return end < 0 ? text : text.slice(0, end + 1);
  }

  const isAnswersFile = (name) => name.endsWith(ANSWERS_SUFFIX);

  // The files the program only appends rows to: the session file and the answers file.
  const isSessionFile = (name) => name.endsWith(SESSION_SUFFIX) || isAnswersFile(name);

  const storeFor = (file) => (isAnswersFile(file) ? ANSWER_STORE : STORE);

  const sideKey = (name) => (name.endsWith(JOURNAL_SUFFIX) ? PAGE + '/' + name : name);

  const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

  function tellPage() {
    const now = !usable || failed;
    if (now !== atRisk) {
      atRisk = now;
      if (Module['ramondiSessionsAtRisk']) {
        try {
          Module['ramondiSessionsAtRisk'](now);
        } catch (e) {
          // The notice is the page's; the rows are kept either way.
        }
      }
    }
  }

  // ---- IndexedDB as promises -----------------------------------------------------------------

  // Whether the transaction completed (true) or aborted (false); it never rejects.
  const completed = (transaction) => new Promise((resolve) => {
    transaction.oncomplete = () => resolve(true);
    transaction.onabort = () => resolve(false);
  });

  // The request's result, or its error as a rejection.
  const requested = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

  // ---- Stored records ------------------------------------------------------------------------

  // One record: the rows a session end appended to a file, with the file's header line and the
  // time it was taken up. `id` tells a stored record from its copy still waiting in memory.
  function record(file, rows) {
    serial += 1;
    return {file, header: headers[file], rows, endedAt: Date.now(),
            id: Date.now().toString(36) + '.' + Math.random().toString(36).slice(2) + '.' + serial};
  }

  // A side file whole; a journal with the page it belongs to.
  function sideRecord(name, bytes) {
    const entry = {key: sideKey(name), file: name, bytes, savedAt: Date.now()};
    if (entry.key !== name) {
      entry.page = PAGE;
    }
    return entry;
  }

  // In the order the sessions ended: a row stored late, after a failed write, goes back before
  // the rows that other pages stored meanwhile. Records of earlier builds come first.
  const inOrder = (records) => records.slice().sort((a, b) => (a.endedAt || 0) - (b.endedAt || 0));

  const waitingNothing = () => pending.length === 0 && Object.keys(sideWaiting).length === 0;

  function flush() {
    if (writing || waitingNothing()) {
      tellPage();
      return;
    }
    writing = true;
    write();
  }

  // Stores the waiting rows and side files in one transaction; gives whether it completed.
  async function storeWaiting(rows, changes) {
    const database = await withDatabase();
    if (database === null) {
      return false;
    }
    try {
      const transaction = database.transaction([STORE, ANSWER_STORE, SIDE_STORE], 'readwrite');
      const done = completed(transaction);
      const sideStore = transaction.objectStore(SIDE_STORE);
      rows.forEach((entry) => transaction.objectStore(storeFor(entry.file)).add(entry));
      changes.forEach(([key, entry]) => {
        if (entry === null) {
          sideStore.delete(key);
        } else {
          sideStore.put(entry);
        }
      });
      return await done;
    } catch (e) {
      // A request that throws may still abort its transaction afterwards: it counts as failed.
      return false;
    }
  }

  function doneWriting() {
    writing = false;
    tellPage();
    written.splice(0).forEach((resolve) => resolve());
  }

  // Stores what is waiting, in one transaction each time, so a journal goes only with the row it
  // became, until nothing is left. A failed write is tried once more on a new connection: the
  // database may have been deleted or closed under this page.
  async function write() {
    let retried = false;
    for (;;) {
      const rows = pending.slice();
      const changes = Object.keys(sideWaiting).map((key) => [key, sideWaiting[key]]);
      if (await storeWaiting(rows, changes)) {
        pending.splice(0, rows.length);
        changes.forEach(([key, entry]) => {
          if (sideWaiting[key] === entry) {
            delete sideWaiting[key];
          }
        });
        failed = false;
        retried = false;
        if (waitingNothing()) {
          doneWriting();
          return;
        }
      } else if (!retried && usable) {
        dropDatabase();
        retried = true;
      } else {
        failed = true;
        doneWriting();
        return;
      }
    }
  }

  // Every stored row record (the sessions' and the answers') and side record as {rows, sides},
  // or null.
  async function readRecords(database) {
    try {
      const transaction = database.transaction([STORE, ANSWER_STORE, SIDE_STORE]);
      const done = completed(transaction);
      const rows = transaction.objectStore(STORE).getAll();
      const answers = transaction.objectStore(ANSWER_STORE).getAll();
      const sideFiles = transaction.objectStore(SIDE_STORE).getAll();
      return (await done) ? {rows: rows.result.concat(answers.result), sides: sideFiles.result}
                          : null;
    } catch (e) {
      return null;
    }
  }

  // The rows an earlier build kept through IDBFS, or none.
  async function readOldFiles() {
    try {
      // Looking the old database up by name first keeps an empty one from being made.
      if (indexedDB.databases &&
          !(await indexedDB.databases()).some((entry) => entry.name === OLD_DB_NAME)) {
        return [];
      }
      const old = await requested(indexedDB.open(OLD_DB_NAME));
      if (!old.objectStoreNames.contains(OLD_STORE)) {
        old.close();
        return [];
      }
      const records = [];
      await new Promise((resolve, reject) => {
        const all = old.transaction(OLD_STORE).objectStore(OLD_STORE).openCursor();
        all.onerror = () => reject(all.error);
        all.onsuccess = () => {
          const cursor = all.result;
          if (!cursor) {
            resolve();
            return;
          }
          const path = String(cursor.key);
          const contents = cursor.value && cursor.value.contents;
          if (contents && path.startsWith(dir + '/')) {
            const text = decode(contents);
            const header = firstLine(text);
            if (text.length > header.length) {
              records.push({file: path.slice(dir.length + 1), header,
                            rows: text.slice(header.length), id: 'idbfs:' + path});
            }
          }
          cursor.continue();
        };
      });
      old.close();
      return records;
    } catch (e) {
      return [];
    }
  }

  // A connection as {database, made}, `made` when the database had to be made (with oldRecords
  // as its first rows); {database: null} when IndexedDB cannot be used. An open that never
  // answers never settles: the callers' own timers go on without it.
  function openDatabase(oldRecords) {
    return new Promise((resolve) => {
      try {
        let made = false;
        const request = indexedDB.open(DB_NAME, DB_VERSION);
        request.onupgradeneeded = () => {
          const database = request.result;
          if (!database.objectStoreNames.contains(STORE)) {
            made = true;
            const store = database.createObjectStore(STORE, {autoIncrement: true});
            oldRecords.forEach((entry) => store.add(entry));
          }
          if (!database.objectStoreNames.contains(SIDE_STORE)) {
            database.createObjectStore(SIDE_STORE, {keyPath: 'key'});
          }
          if (!database.objectStoreNames.contains(ANSWER_STORE)) {
            database.createObjectStore(ANSWER_STORE, {autoIncrement: true});
          }
        };
        request.onsuccess = () => resolve({database: request.result, made});
        request.onerror = () => resolve({database: null, made: false});
      } catch (e) {
        resolve({database: null, made: false});
      }
    });
  }

  function useDatabase(database) {
    db = database;
    usable = true;
    // Another page deleting the database or upgrading it, or the browser clearing the site's
    // data: the next write opens it again.
    database.onversionchange = () => {
      if (db === database) {
        dropDatabase();
      }
    };
    database.onclose = () => {
      if (db === database) {
        db = null;
      }
    };
  }

  function dropDatabase() {
    if (db !== null) {
      try {
        db.close();
      } catch (e) {
        // Closed already.
      }
      db = null;
    }
  }

  // The open connection, opened again when it was closed (within OPEN_TIMEOUT_MS), or null
  // when there is none.
  function withDatabase() {
    if (db !== null || !usable) {
      return Promise.resolve(db);
    }
    if (opening === null) {
      opening = new Promise((resolve) => {
        let answered = false;
        const answer = () => {
          answered = true;
          clearTimeout(timer);
          opening = null;
          resolve(db);
        };
        const timer = setTimeout(answer, OPEN_TIMEOUT_MS);
        openDatabase([]).then(({database, made}) => {
          if (answered) {
            if (database !== null) {
              database.close();
            }
            return;
          }
          if (database !== null) {
            useDatabase(database);
            // A database made anew under a running page (its site data cleared) gets the
            // page's side files as they stand: the page goes on with them. The rows cleared
            // stay cleared.
            if (made) {
              Object.keys(sides).forEach((name) => {
                sideWaiting[sideKey(name)] = sideRecord(name, sides[name]);
              });
            }
          }
          answer();
        });
      });
    }
    return opening;
  }

  // The journal records of one page that is gone, now this page's own, or none. The records
  // change keys in one transaction: a second page taking them at the same time finds them gone.
  async function claimJournals(database, sideRecords) {
    const left = sideRecords.filter((entry) => entry.page && entry.page !== PAGE);
    if (left.length === 0 || !navigator.locks) {
      // Without Web Locks no page can tell whether a journal's page is still open.
      return [];
    }
    try {
      // A page whose lock is still waiting to be granted is starting up: it is open.
      const state = await navigator.locks.query();
      const open = new Set(state.held.concat(state.pending).map((lock) => lock.name));
      const gone = left.filter((entry) => !open.has(PAGE_LOCK_PREFIX + entry.page))
        .sort((a, b) => a.savedAt - b.savedAt);
      if (gone.length === 0) {
        return [];
      }
      const theirs = gone.filter((entry) => entry.page === gone[0].page);
      const claimed = [];
      const transaction = database.transaction(SIDE_STORE, 'readwrite');
      const done = completed(transaction);
      const store = transaction.objectStore(SIDE_STORE);
      theirs.forEach((entry) => {
        const request = store.get(entry.key);
        request.onsuccess = () => {
          if (request.result) {
            const mine = sideRecord(request.result.file, request.result.bytes);
            store.delete(entry.key);
            store.put(mine);
            claimed.push(mine);
          }
        };
      });
      return (await done) ? claimed : [];
    } catch (e) {
      return [];
    }
  }

  // Settles once this page holds its lock, which it then keeps as long as it is open, or once
  // the lock cannot be had.
  function holdPageLock() {
    return new Promise((resolve) => {
      try {
        navigator.locks.request(PAGE_LOCK_PREFIX + PAGE, () => {
          resolve();
          return new Promise(() => {});
        }).catch(resolve);
      } catch (e) {
        resolve();
      }
    });
  }

  // ---- Files in memory -----------------------------------------------------------------------

  // A player's file goes into their folder, made first.
  function writeFile(file, bytes) {
    const slash = file.lastIndexOf('/');
    if (slash > 0) {
      FS.mkdirTree(dir + '/' + file.slice(0, slash));
    }
    FS.writeFile(dir + '/' + file, bytes);
  }

  // Writes the stored session files, the side files shared by every page and the journals
  // claimed into memory, as the files the program starts from.
  function fillFiles(records, sideRecords) {
    const texts = {};
    inOrder(records).forEach((entry) => {
      if (!(entry.file in texts)) {
        headers[entry.file] = entry.header;
        texts[entry.file] = entry.header;
      }
      texts[entry.file] += entry.rows;
    });
    Object.keys(texts).forEach((file) => {
      const bytes = new TextEncoder().encode(texts[file]);
      writeFile(file, bytes);
      taken[file] = bytes.length;
    });
    sideRecords.forEach((entry) => {
      if (entry.key === sideKey(entry.file)) {
        writeFile(entry.file, entry.bytes);
        sides[entry.file] = entry.bytes;
      }
    });
    look();
  }

  // The names of the files in `folder` (a path under dir, '' for dir itself) as paths under dir,
  // with those of the player folders below the top one: what the folder held at the last look
  // while it has not changed since, read afresh otherwise. Null when the folder cannot be read.
  function namesIn(folder, since) {
    const path = folder === '' ? dir : dir + '/' + folder;
    let stat;
    try {
      stat = FS.stat(path);
    } catch (e) {
      return null;
    }
    // An mtime at or after the last look may have changed again within the same millisecond.
    const time = stat.mtime.getTime();
    const last = folders[folder];
    let entries = last && last.time === time && time < since ? last.names : null;
    if (entries === null) {
      try {
        entries = FS.readdir(path).filter((name) => name.charAt(0) !== '.');
      } catch (e) {
        return null;
      }
      folders[folder] = {time, names: entries};
    }
    const names = [];
    entries.forEach((name) => {
      const inner = folder === '' ? name : folder + '/' + name;
      const players = folder === '' ? name === PLAYERS_FOLDER : folder === PLAYERS_FOLDER;
      const below = players ? namesIn(inner, since) : null;
      if (below === null) {
        names.push(inner);
      } else {
        names.push(...below);
      }
    });
    return names;
  }

  // The names of every file to look at, the first player's and every player folder's; null when
  // the directory cannot be read. A look counts from the moment the directory could be seen.
  function namesToLook(since, now) {
    const names = namesIn('', since);
    if (names === null) {
      return null;
    }
    lookedAt = now;
    Object.keys(seen).filter((name) => !names.includes(name)).forEach(forget);
    return names;
  }

  // Takes up what the program changed in the directory since the last look: rows appended to a
  // session file as a record waiting to be stored, a side file written or removed as its record
  // to store or remove. Names that start with a dot are the program's drafts and probes. A look
  // with nothing changed costs a stat of the directory and of each file. Gives whether anything
  // is waiting anew.
  function look() {
    const now = Date.now();
    const since = lookedAt;
    changed = false;
    const names = namesToLook(since, now);
    if (names === null) {
      return false;
    }
    names.forEach((name) => {
      const path = dir + '/' + name;
      let file;
      try {
        file = FS.stat(path);
      } catch (e) {
        forget(name);
        return;
      }
      if (!FS.isFile(file.mode)) {
        return;
      }
      const time = file.mtime.getTime();
      const state = file.size + ':' + time;
      if (seen[name] === state && time < since) {
        return;
      }
      seen[name] = state;
      if (isSessionFile(name)) {
        takeRows(name, path, file.size);
      } else {
        takeSide(name, path);
      }
    });
    return changed;
  }

  function forget(name) {
    if (!(name in seen)) {
      return;
    }
    delete seen[name];
    if (isSessionFile(name)) {
      delete taken[name];
    } else if (name in sides) {
      delete sides[name];
      sideWaiting[sideKey(name)] = null;
      changed = true;
    }
  }

  function takeRows(name, path, size) {
    const before = taken[name] || 0;
    if (size === before) {
      return;
    }
    taken[name] = size;
    if (size < before) {
      return;
    }
    let text = decode(FS.readFile(path).subarray(before));
    if (before === 0) {
      headers[name] = firstLine(text);
      text = text.slice(headers[name].length);
    }
    if (text.length > 0) {
      pending.push(record(name, text));
      changed = true;
    }
  }

  function takeSide(name, path) {
    let bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return;
    }
    if (sides[name] && sameBytes(sides[name], bytes)) {
      return;
    }
    sides[name] = bytes;
    sideWaiting[sideKey(name)] = sideRecord(name, bytes);
    changed = true;
  }

  Module['ramondiPersistSessions'] = () => {
    if (look()) {
      flush();
    }
    afterFrame.splice(0).forEach((resolve) => resolve());
  };

  // ---- Players of pages side by side ---------------------------------------------------------

  // Each page started from the files as they were stored when it loaded, so a page open since
  // the morning does not know the player another page added since: both would claim players/2/
  // (the exclusive create that settles it on a disk sees only this page's files). So every
  // players' word goes to the program in a turn of its own that no other page's players' word
  // shares (a Web Lock): the list and every name file are first read afresh from the store into
  // the files (the program reads its list again before it changes it, so the folder it claims is
  // free in the store as it stands), and the turn ends once what the word changed is stored.
  // Refusing a name file that exists in the store instead would need the program told after the
  // fact and its claim undone. A turn that does not end in time ends all the same.
  const isPlayersFile = (name) => /_players?\.txt$/.test(name);
  const late = () => new Promise((resolve) => setTimeout(resolve, OPEN_TIMEOUT_MS));
  const frame = () => new Promise((resolve) => afterFrame.push(resolve));
  const ui = () => window['__veltoGameUi'];

  async function freshPlayers() {
    const database = await withDatabase();
    const store = database && database.transaction(SIDE_STORE).objectStore(SIDE_STORE);
    (store ? await requested(store.getAll()) : []).forEach((entry) => {
      const name = entry.file;
      // A change of this page's own still waiting is newer than the store's.
      if (entry.key === name && isPlayersFile(name) && !(name in sideWaiting)) {
        writeFile(name, entry.bytes);
        sides[name] = entry.bytes;
      }
    });
  }

  // The word handed over, once the page's own queue of words has been taken to its end.
  async function handed(word) {
    hand(word);
    do {
      await frame();
    } while (ui() && ui().waiting());
    await new Promise((resolve) => (writing ? written.push(resolve) : resolve()));
  }

  async function playersTurn(word) {
    await Promise.race([freshPlayers().catch(() => {}), late()]);
    await Promise.race([handed(word), late()]);
  }

  const hand = Module['ramondiAction'];
  let turns = Promise.resolve();
  Module['ramondiAction'] = hand && ((word) => {
    if (!String(word).startsWith('players_')) {
      hand(word);
      return;
    }
    const turn = () => playersTurn(word);
    turns = turns.then(() => (navigator.locks ? navigator.locks.request('ramondi-players', turn)
                                              : turn())).catch(() => {});
  });

  // The session file `file` as it stands: the header and every stored row of every page, then
  // this page's rows still waiting; the copy in memory when IndexedDB cannot be read; null when
  // there is no row at all.
  async function readSessions(file) {
    const inMemory = () => {
      try {
        return decode(FS.readFile(dir + '/' + file));
      } catch (e) {
        return null;
      }
    };
    const database = await withDatabase();
    const stored = database === null ? null : await readRecords(database);
    if (stored === null) {
      return inMemory();
    }
    const ids = new Set();
    let text = '';
    let header = headers[file];
    inOrder(stored.rows.concat(pending)).forEach((entry) => {
      if (entry.file === file && !ids.has(entry.id)) {
        ids.add(entry.id);
        header = header || entry.header;
        text += entry.rows;
      }
    });
    return text === '' ? null : header + text;
  }

  // Calls done(text) with the session file as readSessions gives it.
  Module['ramondiReadSessions'] = (file, done) => {
    Module['ramondiPersistSessions']();
    readSessions(file).then(done);
  };

  // The stored records and the journals claimed, with the connection that read them, as
  // {database, rows, sides}; null when IndexedDB cannot be used. `starting()` says whether the
  // program is still waiting for the files.
  async function openStore(starting) {
    if (navigator.locks) {
      await holdPageLock();
    }
    const {database} = await openDatabase(await readOldFiles());
    if (database === null) {
      return null;
    }
    const stored = await readRecords(database);
    if (stored === null) {
      database.close();
      return null;
    }
    const claimed = starting() ? await claimJournals(database, stored.sides) : [];
    return {database, rows: stored.rows, sides: stored.sides.concat(claimed)};
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], () => {
    try {
      FS.mkdir(dir);
    } catch (e) {
      return;
    }
    addRunDependency('ramondi-session-store');
    let started = false;
    const start = () => {
      if (!started) {
        started = true;
        removeRunDependency('ramondi-session-store');
      }
    };
    // IndexedDB that never answers: the game starts without it, the rows kept in memory.
    const timer = setTimeout(() => {
      tellPage();
      start();
    }, OPEN_TIMEOUT_MS);
    const none = () => {
      clearTimeout(timer);
      start();
      tellPage();
    };
    openStore(() => !started).then((found) => {
      if (found === null) {
        none();
        return;
      }
      clearTimeout(timer);
      if (started) {
        // An answer after the start finds the program's files already begun: what it stored
        // before stays in IndexedDB, where a download still finds the rows.
        look();
      } else {
        fillFiles(found.rows, found.sides);
      }
      useDatabase(found.database);
      start();
      flush();
    }, none);
  });
})();
