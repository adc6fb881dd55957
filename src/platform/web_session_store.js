// The session directory of the browser build. The program appends its rows to files in memory
// (/session_logs); every row it adds there is kept in IndexedDB as a record of its own (the
// answers file's rows in a store of their own beside the session rows' store), so pages
// open side by side each add their rows and none writes over another's, and a reload finds
// every row in the order the sessions ended. Every other file there (the program's side files:
// its settings, progress and the open session's journal) is kept whole, as a record of its own
// in the same database; of two pages the later write wins. Runs before the program: the files
// are filled from the records before main starts, and ramondiPersistSessions (called by the
// frame loop after every frame and after its end) stores what the program changed.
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
// The resource base of the browser build is "/", so the session directory is /session_logs.
Module['ramondiSessionDir'] = '/session_logs';

(function () {
  var dir = Module['ramondiSessionDir'];
  var DB_NAME = 'ramondi';
  // 2: the side files' store beside the rows; 3: the answers' rows in a store of their own.
  var DB_VERSION = 3;
  var STORE = 'session_rows';
  var ANSWER_STORE = 'answer_rows';
  var SIDE_STORE = 'side_files';
  var SESSION_SUFFIX = '_sessions.csv';
  var ANSWERS_SUFFIX = '_answers.csv';
  // The open session's journal, which belongs to the page that wrote it.
  var JOURNAL_SUFFIX = '_journal.txt';
  // Earlier builds kept the whole directory through Emscripten's IDBFS, under these names.
  var OLD_DB_NAME = '/session_logs';
  var OLD_STORE = 'FILE_DATA';
  var OPEN_TIMEOUT_MS = 3000;
  var PAGE = Date.now().toString(36) + '.' + Math.random().toString(36).slice(2);
  var PAGE_LOCK_PREFIX = 'ramondi-page:';

  var db = null;
  var usable = false;   // IndexedDB answered once: a connection that closes is opened again
  var opening = [];     // callbacks waiting for a connection being opened
  var taken = {};       // session file name -> bytes of the file in memory already taken up
  var headers = {};     // session file name -> its first line
  var pending = [];     // row records not stored yet, oldest first
  var sides = {};       // side file name -> its bytes as last taken
  var sideWaiting = {}; // side record key -> the record to store, or null to remove it
  var seen = {};        // file name -> "size:mtime" as last looked at
  var dirSeen = null;   // the directory's mtime as last looked at
  var lookedAt = 0;     // Date.now() at the last look
  var changed = false;  // the look under way found something to store
  var writing = false;
  var failed = false;
  var atRisk = null;
  var serial = 0;

  function decode(bytes) {
    return new TextDecoder().decode(bytes);
  }

  function firstLine(text) {
    var end = text.indexOf('\n');
    return end < 0 ? text : text.slice(0, end + 1);
  }

  function isAnswersFile(name) {
    return name.slice(-ANSWERS_SUFFIX.length) === ANSWERS_SUFFIX;
  }

  // The files the program only appends rows to: the session file and the answers file.
  function isSessionFile(name) {
    return name.slice(-SESSION_SUFFIX.length) === SESSION_SUFFIX || isAnswersFile(name);
  }

  function storeFor(file) {
    return isAnswersFile(file) ? ANSWER_STORE : STORE;
  }

  function sideKey(name) {
    return name.slice(-JOURNAL_SUFFIX.length) === JOURNAL_SUFFIX ? PAGE + '/' + name : name;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) {
      return false;
    }
    for (var i = 0; i < a.length; i++) {
      if (a[i] !== b[i]) {
        return false;
      }
    }
    return true;
  }

  function tellPage() {
    var now = !usable || failed;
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

  // ---- Stored records ------------------------------------------------------------------------

  // One record: the rows a session end appended to a file, with the file's header line and the
  // time it was taken up. `id` tells a stored record from its copy still waiting in memory.
  function record(file, rows) {
    serial += 1;
    return {file: file, header: headers[file], rows: rows, endedAt: Date.now(),
            id: Date.now().toString(36) + '.' + Math.random().toString(36).slice(2) + '.' + serial};
  }

  // A side file whole; a journal with the page it belongs to.
  function sideRecord(name, bytes) {
    var entry = {key: sideKey(name), file: name, bytes: bytes, savedAt: Date.now()};
    if (entry.key !== name) {
      entry.page = PAGE;
    }
    return entry;
  }

  // In the order the sessions ended: a row stored late, after a failed write, goes back before
  // the rows that other pages stored meanwhile. Records of earlier builds come first.
  function inOrder(records) {
    return records.slice().sort(function (a, b) {
      return (a.endedAt || 0) - (b.endedAt || 0);
    });
  }

  function waitingNothing() {
    return pending.length === 0 && Object.keys(sideWaiting).length === 0;
  }

  function flush() {
    if (writing || waitingNothing()) {
      tellPage();
      return;
    }
    writing = true;
    write(false);
  }

  // Stores the waiting rows and side files in one transaction, so a journal goes only with the
  // row it became. A failed write is tried once more on a new connection: the database may have
  // been deleted or closed under this page.
  function write(retried) {
    withDatabase(function (database) {
      var rows = pending.slice();
      var changes = Object.keys(sideWaiting).map(function (key) {
        return [key, sideWaiting[key]];
      });
      var settled = false;
      var settle = function (stored) {
        // A request that throws may still abort its transaction afterwards.
        if (settled) {
          return;
        }
        settled = true;
        if (stored) {
          pending.splice(0, rows.length);
          changes.forEach(function (change) {
            if (sideWaiting[change[0]] === change[1]) {
              delete sideWaiting[change[0]];
            }
          });
          writing = false;
          failed = false;
          return flush();
        }
        if (!retried && usable) {
          dropDatabase();
          return write(true);
        }
        writing = false;
        failed = true;
        tellPage();
      };
      if (database === null) {
        return settle(false);
      }
      try {
        var transaction = database.transaction([STORE, ANSWER_STORE, SIDE_STORE], 'readwrite');
        var sideStore = transaction.objectStore(SIDE_STORE);
        rows.forEach(function (entry) {
          transaction.objectStore(storeFor(entry.file)).add(entry);
        });
        changes.forEach(function (change) {
          if (change[1] === null) {
            sideStore.delete(change[0]);
          } else {
            sideStore.put(change[1]);
          }
        });
        transaction.oncomplete = function () {
          settle(true);
        };
        transaction.onabort = function () {
          settle(false);
        };
      } catch (e) {
        settle(false);
      }
    });
  }

  // Calls done(rows, sides) with every stored row record (the sessions' and the answers') and
  // side record, or done(null, null).
  function readRecords(database, done) {
    try {
      var transaction = database.transaction([STORE, ANSWER_STORE, SIDE_STORE]);
      var rows = transaction.objectStore(STORE).getAll();
      var answers = transaction.objectStore(ANSWER_STORE).getAll();
      var sideFiles = transaction.objectStore(SIDE_STORE).getAll();
      transaction.oncomplete = function () {
        done(rows.result.concat(answers.result), sideFiles.result);
      };
      transaction.onabort = function () {
        done(null, null);
      };
    } catch (e) {
      done(null, null);
    }
  }

  // Calls done(records) with the rows an earlier build kept through IDBFS, or with none.
  function readOldFiles(done) {
    var none = function () {
      done([]);
    };
    var open = function () {
      var request;
      try {
        request = indexedDB.open(OLD_DB_NAME);
      } catch (e) {
        return none();
      }
      request.onerror = none;
      request.onsuccess = function () {
        var old = request.result;
        if (!old.objectStoreNames.contains(OLD_STORE)) {
          old.close();
          return none();
        }
        var all = old.transaction(OLD_STORE).objectStore(OLD_STORE).openCursor();
        var records = [];
        all.onerror = none;
        all.onsuccess = function () {
          var cursor = all.result;
          if (!cursor) {
            old.close();
            return done(records);
          }
          var path = String(cursor.key);
          var contents = cursor.value && cursor.value.contents;
          if (contents && path.indexOf(dir + '/') === 0) {
            var text = decode(contents);
            var header = firstLine(text);
            if (text.length > header.length) {
              records.push({file: path.slice(dir.length + 1), header: header,
                            rows: text.slice(header.length), id: 'idbfs:' + path});
            }
          }
          cursor.continue();
        };
      };
    };
    // Looking the old database up by name first keeps an empty one from being made.
    if (indexedDB.databases) {
      indexedDB.databases().then(function (list) {
        return list.some(function (entry) {
          return entry.name === OLD_DB_NAME;
        }) ? open() : none();
      }, none);
    } else {
      open();
    }
  }

  // Calls done(database, made) with a connection, `made` when the database had to be made
  // (with oldRecords as its first rows), or done(null) when IndexedDB cannot be used.
  function openDatabase(oldRecords, done) {
    try {
      var made = false;
      var request = indexedDB.open(DB_NAME, DB_VERSION);
      request.onupgradeneeded = function () {
        var database = request.result;
        if (!database.objectStoreNames.contains(STORE)) {
          made = true;
          var store = database.createObjectStore(STORE, {autoIncrement: true});
          oldRecords.forEach(function (entry) {
            store.add(entry);
          });
        }
        if (!database.objectStoreNames.contains(SIDE_STORE)) {
          database.createObjectStore(SIDE_STORE, {keyPath: 'key'});
        }
        if (!database.objectStoreNames.contains(ANSWER_STORE)) {
          database.createObjectStore(ANSWER_STORE, {autoIncrement: true});
        }
      };
      request.onsuccess = function () {
        done(request.result, made);
      };
      request.onerror = function () {
        done(null, false);
      };
    } catch (e) {
      done(null, false);
    }
  }

  function useDatabase(database) {
    db = database;
    usable = true;
    // Another page deleting the database or upgrading it, or the browser clearing the site's
    // data: the next write opens it again.
    database.onversionchange = function () {
      if (db === database) {
        dropDatabase();
      }
    };
    database.onclose = function () {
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

  // Calls done(database) with the open connection, opening it again when it was closed, or
  // done(null) when there is none.
  function withDatabase(done) {
    if (db !== null || !usable) {
      return done(db);
    }
    opening.push(done);
    if (opening.length > 1) {
      return;
    }
    var answered = false;
    var answer = function () {
      answered = true;
      clearTimeout(timer);
      opening.splice(0).forEach(function (waiting) {
        waiting(db);
      });
    };
    var timer = setTimeout(answer, OPEN_TIMEOUT_MS);
    openDatabase([], function (database, made) {
      if (answered) {
        if (database !== null) {
          database.close();
        }
        return;
      }
      if (database !== null) {
        useDatabase(database);
        // A database made anew under a running page (its site data cleared) gets the page's
        // side files as they stand: the page goes on with them. The rows cleared stay cleared.
        if (made) {
          Object.keys(sides).forEach(function (name) {
            sideWaiting[sideKey(name)] = sideRecord(name, sides[name]);
          });
        }
      }
      answer();
    });
  }

  // Calls done(claimed) with the journal records of one page that is gone, now this page's own,
  // or with none. The records change keys in one transaction: a second page taking them at the
  // same time finds them gone.
  function claimJournals(database, sideRecords, done) {
    var left = sideRecords.filter(function (entry) {
      return entry.page && entry.page !== PAGE;
    });
    if (left.length === 0 || !navigator.locks) {
      // Without Web Locks no page can tell whether a journal's page is still open.
      return done([]);
    }
    navigator.locks.query().then(function (state) {
      var open = {};
      state.held.concat(state.pending).forEach(function (lock) {
        open[lock.name] = true;
      });
      var gone = left.filter(function (entry) {
        return !open[PAGE_LOCK_PREFIX + entry.page];
      }).sort(function (a, b) {
        return a.savedAt - b.savedAt;
      });
      if (gone.length === 0) {
        return done([]);
      }
      var theirs = gone.filter(function (entry) {
        return entry.page === gone[0].page;
      });
      var claimed = [];
      var transaction;
      try {
        transaction = database.transaction(SIDE_STORE, 'readwrite');
      } catch (e) {
        return done([]);
      }
      var store = transaction.objectStore(SIDE_STORE);
      theirs.forEach(function (entry) {
        var request = store.get(entry.key);
        request.onsuccess = function () {
          if (request.result) {
            var mine = sideRecord(request.result.file, request.result.bytes);
            store.delete(entry.key);
            store.put(mine);
            claimed.push(mine);
          }
        };
      });
      transaction.oncomplete = function () {
        done(claimed);
      };
      transaction.onabort = function () {
        done([]);
      };
    }).catch(function () {
      done([]);
    });
  }

  // Holds this page's lock while it is open, then calls done() once.
  function holdPageLock(done) {
    var called = false;
    var once = function () {
      if (!called) {
        called = true;
        done();
      }
    };
    try {
      navigator.locks.request(PAGE_LOCK_PREFIX + PAGE, function () {
        once();
        return new Promise(function () {});
      }).catch(once);
    } catch (e) {
      once();
    }
  }

  // ---- Files in memory -----------------------------------------------------------------------

  // Writes the stored session files, the side files shared by every page and the journals
  // claimed into memory, as the files the program starts from.
  function fillFiles(records, sideRecords) {
    var texts = {};
    inOrder(records).forEach(function (entry) {
      if (!(entry.file in texts)) {
        headers[entry.file] = entry.header;
        texts[entry.file] = entry.header;
      }
      texts[entry.file] += entry.rows;
    });
    Object.keys(texts).forEach(function (file) {
      var bytes = new TextEncoder().encode(texts[file]);
      FS.writeFile(dir + '/' + file, bytes);
      taken[file] = bytes.length;
    });
    sideRecords.forEach(function (entry) {
      if (entry.key === sideKey(entry.file)) {
        FS.writeFile(dir + '/' + entry.file, entry.bytes);
        sides[entry.file] = entry.bytes;
      }
    });
    look();
  }

  // Takes up what the program changed in the directory since the last look: rows appended to a
  // session file as a record waiting to be stored, a side file written or removed as its record
  // to store or remove. Names that start with a dot are the program's drafts and probes. A look
  // with nothing changed costs a stat of the directory and of each file. Gives whether anything
  // is waiting anew.
  function look() {
    var now = Date.now();
    var since = lookedAt;
    var stat;
    try {
      stat = FS.stat(dir);
    } catch (e) {
      return false;
    }
    lookedAt = now;
    changed = false;
    var names = Object.keys(seen);
    // An mtime at or after the last look may have changed again within the same millisecond.
    var dirTime = stat.mtime.getTime();
    if (dirTime !== dirSeen || dirTime >= since) {
      dirSeen = dirTime;
      try {
        names = FS.readdir(dir).filter(function (name) {
          return name.charAt(0) !== '.';
        });
      } catch (e) {
        return false;
      }
      Object.keys(seen).forEach(function (name) {
        if (names.indexOf(name) < 0) {
          forget(name);
        }
      });
    }
    names.forEach(function (name) {
      var path = dir + '/' + name;
      var file;
      try {
        file = FS.stat(path);
      } catch (e) {
        return forget(name);
      }
      if (!FS.isFile(file.mode)) {
        return;
      }
      var time = file.mtime.getTime();
      var state = file.size + ':' + time;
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
    var before = taken[name] || 0;
    if (size === before) {
      return;
    }
    taken[name] = size;
    if (size < before) {
      return;
    }
    var text = decode(FS.readFile(path).subarray(before));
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
    var bytes;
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

  Module['ramondiPersistSessions'] = function () {
    if (look()) {
      flush();
    }
  };

  // Calls done(text) with the session file `file` as it stands: the header and every stored row
  // of every page, then this page's rows still waiting; the copy in memory when IndexedDB cannot
  // be read; null when there is no row at all.
  Module['ramondiReadSessions'] = function (file, done) {
    Module['ramondiPersistSessions']();
    var inMemory = function () {
      try {
        done(decode(FS.readFile(dir + '/' + file)));
      } catch (e) {
        done(null);
      }
    };
    withDatabase(function (database) {
      if (database === null) {
        return inMemory();
      }
      readRecords(database, function (records) {
        if (records === null) {
          return inMemory();
        }
        var stored = {};
        var text = '';
        var header = headers[file];
        inOrder(records.concat(pending)).forEach(function (entry) {
          if (entry.file === file && !stored[entry.id]) {
            stored[entry.id] = true;
            header = header || entry.header;
            text += entry.rows;
          }
        });
        done(text === '' ? null : header + text);
      });
    });
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    try {
      FS.mkdir(dir);
    } catch (e) {
      return;
    }
    addRunDependency('ramondi-session-store');
    var started = false;
    var start = function () {
      if (!started) {
        started = true;
        removeRunDependency('ramondi-session-store');
      }
    };
    // IndexedDB that never answers: the game starts without it, the rows kept in memory.
    var timer = setTimeout(function () {
      tellPage();
      start();
    }, OPEN_TIMEOUT_MS);
    var opened = function (database, records, sideRecords) {
      clearTimeout(timer);
      if (started) {
        // An answer after the start finds the program's files already begun: what it stored
        // before stays in IndexedDB, where a download still finds the rows.
        look();
      } else {
        fillFiles(records, sideRecords);
      }
      useDatabase(database);
      start();
      flush();
    };
    var none = function () {
      clearTimeout(timer);
      start();
      tellPage();
    };
    var openStore = function () {
      try {
        readOldFiles(fromOldFiles);
      } catch (e) {
        none();
      }
    };
    var fromOldFiles = function (oldRecords) {
      openDatabase(oldRecords, function (database) {
        if (database === null) {
          return none();
        }
        readRecords(database, function (records, sideRecords) {
          if (records === null) {
            database.close();
            return none();
          }
          if (started) {
            return opened(database, records, sideRecords);
          }
          claimJournals(database, sideRecords, function (claimed) {
            opened(database, records, sideRecords.concat(claimed));
          });
        });
      });
    };
    try {
      if (navigator.locks) {
        holdPageLock(openStore);
      } else {
        openStore();
      }
    } catch (e) {
      none();
    }
  });
})();
