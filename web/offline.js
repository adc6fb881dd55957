// Makes the game an app that starts offline: the service worker (sw.js) is registered once the
// program has loaded, so that its own downloads do not slow the first visit.
"use strict";

(function () {
  if (!("serviceWorker" in navigator)) {
    return;
  }
  var loaded = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (loaded) {
      loaded();
    }
    navigator.serviceWorker.register("sw.js").catch(function () {
      // Without the worker the game still runs; it just needs the network at the next visit.
    });
  };
})();
