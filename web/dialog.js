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
