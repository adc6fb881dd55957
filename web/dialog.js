// What the page's dialogs (the records, the settings) share: how their elements are made, and
// which keys reach them rather than the game.
"use strict";

window.ramondiDialog = {
  // A new element of `tag` with the class and the text given; the text is set as text, never as
  // markup.
  element: function (tag, className, text) {
    var node = document.createElement(tag);
    if (className) {
      node.className = className;
    }
    if (text !== undefined) {
      node.textContent = String(text);
    }
    return node;
  },

  // Hands the program one of its action words (a switch, a dialog opened or closed, A inside a
  // dialog); nothing before the program is there.
  act: function (word) {
    if (window.Module && Module.ramondiAction) {
      Module.ramondiAction(word);
    }
  },

  // A inside a dialog, which reads it again while 읽어 주기 is on, as on the desktop's screens.
  isSayAgain: function (event) {
    return event.code === "KeyA" && !event.repeat && !event.ctrlKey && !event.metaKey &&
      !event.altKey;
  },

  // Ahead of the game's own handlers: while the dialog that `current()` gives is open, every key
  // goes to `onKey(event)` and none to the game (nor its text input); on the menu, with no
  // dialog of the page open, the key of `code` (no modifier, no repeat) calls `open()`.
  keys: function (current, code, open, onKey) {
    function isOpen() {
      var dialog = current();
      return dialog && dialog.open;
    }
    function menuShown() {
      var menu = document.getElementById("menu");
      return menu && !menu.hidden && !document.querySelector("dialog[open]");
    }
    window.addEventListener("keydown", function (event) {
      if (isOpen()) {
        onKey(event);
        event.stopPropagation();
        return;
      }
      if (event.code === code && !event.repeat && !event.ctrlKey && !event.metaKey &&
          !event.altKey && menuShown()) {
        event.preventDefault();
        event.stopPropagation();
        open();
      }
    }, true);
    ["keyup", "keypress"].forEach(function (type) {
      window.addEventListener(type, function (event) {
        if (isOpen()) {
          event.stopPropagation();
        }
      }, true);
    });
  },
};
