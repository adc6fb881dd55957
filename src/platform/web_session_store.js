// The session directory of the browser build. The program appends its rows to files in memory
// (/session_logs); every row it adds there is kept in IndexedDB as a record of its own, so pages
// open side by side each add their rows and none writes over another's, and a reload finds
// every row in the order the sessions ended. Runs before the program: the files are filled from
// the records before main starts, and ramondiPersistSessions (called by the frame loop after
// every frame and after its end) stores what the program appended.
//
// Storage may fail: no IndexedDB at all (blocked storage, some private windows), an open that
// fails or never answers, a write over quota or an aborted transaction. The game then starts
// all the same (after OPEN_TIMEOUT_MS at most), a row that could not be stored stays in memory,
// is stored with the next session's row and downloads meanwhile, and the page is told through
// ramondiSessionsAtRisk(true) so that it can say so.
//
// The resource base of the browser build is "/", so the session directory is /session_logs.
Module['ramondiSessionDir'] = '/session_logs';

(function () {
  var dir = Module['ramondiSessionDir'];
  var DB_NAME = 'ramondi';
  var DB_VERSION = 1;
  var STORE = 'session_rows';
  // Earlier builds kept the whole directory through Emscripten's IDBFS, under these names.
  var OLD_DB_NAME = '/session_logs';
  var OLD_STORE = 'FILE_DATA';
  var OPEN_TIMEOUT_MS = 3000;

  var db = null;
  var taken = {};    // file name -> bytes of the file in memory already taken up
  var headers = {};  // file name -> its first line
  var pending = [];  // records not stored yet, oldest first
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

  function tellPage() {
    var now = db === null || failed;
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

  // In the order the sessions ended: a row stored late, after a failed write, goes back before
  // the rows that other pages stored meanwhile. Records of earlier builds come first.
  function inOrder(records) {
    return records.slice().sort(function (a, b) {
      return (a.endedAt || 0) - (b.endedAt || 0);
    });
  }

  function flush() {
    if (db === null || writing || pending.length === 0) {
      tellPage();
      return;
    }
    var batch = pending.slice();
    writing = true;
    var settle = function (stored) {
      writing = false;
      failed = !stored;
      if (stored) {
        pending.splice(0, batch.length);
        flush();
      } else {
        tellPage();
      }
    };
    try {
      var transaction = db.transaction(STORE, 'readwrite');
      var store = transaction.objectStore(STORE);
      batch.forEach(function (entry) {
        store.add(entry);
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
  }

  // Calls done(records) with every stored record in the order stored, or done(null).
  function readRecords(database, done) {
    try {
      var request = database.transaction(STORE).objectStore(STORE).getAll();
      request.onsuccess = function () {
        done(request.result);
      };
      request.onerror = function () {
        done(null);
      };
    } catch (e) {
      done(null);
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

  // Calls done(database, records), or done(null, null) when IndexedDB cannot be used.
  function openStore(done) {
    try {
      readOldFiles(function (oldRecords) {
        try {
          var request = indexedDB.open(DB_NAME, DB_VERSION);
          request.onupgradeneeded = function () {
            var store = request.result.createObjectStore(STORE, {autoIncrement: true});
            oldRecords.forEach(function (entry) {
              store.add(entry);
            });
          };
          request.onsuccess = function () {
            var database = request.result;
            readRecords(database, function (records) {
              if (records === null) {
                database.close();
                return done(null, null);
              }
              done(database, records);
            });
          };
          request.onerror = function () {
            done(null, null);
          };
        } catch (e) {
          done(null, null);
        }
      });
    } catch (e) {
      done(null, null);
    }
  }

  function useDatabase(database) {
    db = database;
    // Another page deleting the database, or the browser clearing the site's data.
    database.onversionchange = function () {
      database.close();
      db = null;
      tellPage();
    };
    database.onclose = function () {
      db = null;
      tellPage();
    };
  }

  // ---- Files in memory -----------------------------------------------------------------------

  function fillFiles(records) {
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
  }

  // The rows appended to each file since the last look, as records waiting to be stored. Names
  // that start with a dot are the program's drafts and probes.
  function takeNewRows() {
    var names;
    try {
      names = FS.readdir(dir);
    } catch (e) {
      return;
    }
    names.forEach(function (name) {
      if (name.charAt(0) === '.') {
        return;
      }
      var path = dir + '/' + name;
      var size = FS.stat(path).size;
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
      }
    });
  }

  Module['ramondiPersistSessions'] = function () {
    var count = pending.length;
    takeNewRows();
    if (pending.length > count) {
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
    if (db === null) {
      return inMemory();
    }
    readRecords(db, function (records) {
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
    openStore(function (database, records) {
      clearTimeout(timer);
      if (database !== null) {
        // An answer after the start finds the program's files already begun: the rows it
        // stored before stay in IndexedDB, where a download still finds them.
        if (!started) {
          fillFiles(records);
        }
        useDatabase(database);
      }
      start();
      flush();
    });
  });
})();
