// Makes the game an app that starts offline: the service worker (sw.js) is registered once the
// program has loaded, so that its own downloads do not slow the first visit. A page that an
// older build's worker served reloads into the new build as soon as its worker takes over,
// unless a game was begun here: the page's rows stay where they are.
"use strict";

(function () {
  if (!("serviceWorker" in navigator)) {
    return;
  }
  var servedByWorker = navigator.serviceWorker.controller !== null;
  var menu = document.getElementById("menu");
  var menuShown = false;
  var gameBegun = false;
  new MutationObserver(function () {
    menuShown = menuShown || !menu.hidden;
    gameBegun = gameBegun || (menuShown && menu.hidden);
  }).observe(menu, { attributes: true, attributeFilter: ["hidden"] });
  navigator.serviceWorker.addEventListener("controllerchange", function () {
    if (servedByWorker && !gameBegun) {
      location.reload();
    }
  });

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
