// The session directory of the browser build, kept in the browser's IndexedDB so that no row is
// lost when the page is closed or reloaded. Runs before the program: the directory is filled
// from IndexedDB before main starts, and every change the program makes to it is written back
// (ramondiPersistSessions, called by the frame loop after every frame and after its end).
//
// The resource base of the browser build is "/", so the session directory is /session_logs.
Module['ramondiSessionDir'] = '/session_logs';

(function () {
  var dir = Module['ramondiSessionDir'];
  var known = '';
  var writing = false;
  var again = false;

  // Names, sizes and modification times of the directory's files: what tells a change.
  function snapshot() {
    var parts = [];
    try {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') {
          return;
        }
        var stat = FS.stat(dir + '/' + name);
        parts.push(name + ':' + stat.size + ':' + stat.mtime.getTime());
      });
    } catch (e) {
      return known;
    }
    return parts.join('|');
  }

  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function () {
      writing = false;
      if (again) {
        write();
      }
    });
  }

  Module['ramondiPersistSessions'] = function () {
    var now = snapshot();
    if (now === known) {
      return;
    }
    known = now;
    if (writing) {
      again = true;
    } else {
      write();
    }
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    try {
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      return;
    }
    addRunDependency('ramondi-session-store');
    // Without IndexedDB (a private window may refuse it) the rows stay in memory for this visit.
    FS.syncfs(true, function () {
      known = snapshot();
      removeRunDependency('ramondi-session-store');
    });
  });
})();
