// The players dialog of the host page, opened from the settings dialog's "함께 하시는 분": who
// shares this copy, a new one added with an ordinary text field, a name changed, one taken off
// the list (their records kept) or put back. The program keeps the list, judges every name and
// makes every text (Module.ramondiPlayers); this file places them and hands back the presses as
// action words (players_page.h). Every text goes in through textContent.
"use strict";

(function () {
  var players = null;
  var dialog = null;
  var element = window.ramondiDialog.element;
  // The field's question when last shown, so that a new question starts with the field's focus.
  var asked = null;

  function act(word) {
    if (window.Module && Module.ramondiAction) {
      Module.ramondiAction(word);
    }
  }

  function button(text, className, onClick) {
    var node = element("button", className, text);
    node.type = "button";
    node.addEventListener("click", onClick);
    return node;
  }

  function submit() {
    var field = dialog.querySelector("input");
    if (field) {
      act("players_name:" + field.value);
    }
  }

  // The name's field, its question above it and the program's message under it.
  function naming(card) {
    var box = card.appendChild(element("form", "players-naming"));
    box.addEventListener("submit", function (event) {
      event.preventDefault();
      submit();
    });
    box.appendChild(element("h3", "", players.asked)).id = "players-ask";
    var label = box.appendChild(element("label", "players-label", players.label));
    var field = label.appendChild(element("input", "players-field"));
    field.type = "text";
    field.autocomplete = "off";
    field.spellcheck = false;
    field.value = players.text;
    field.maxLength = players.maxLength;
    field.setAttribute("aria-describedby", "players-message players-hint");
    var message = box.appendChild(element("p", "players-message", players.message));
    message.id = "players-message";
    message.setAttribute("role", "alert");
    box.appendChild(element("p", "players-hint", players.hint)).id = "players-hint";
    var buttons = box.appendChild(element("div", "players-buttons"));
    var done = buttons.appendChild(element("button", "primary", players.done));
    done.type = "submit";
    buttons.appendChild(button(players.cancel, "secondary", function () {
      act("players_cancel");
    }));
    return field;
  }

  function list(card) {
    var items = card.appendChild(element("ul", "players-list"));
    players.players.forEach(function (player) {
      var item = items.appendChild(element("li", player.removed ? "players-removed" : ""));
      var name = item.appendChild(element("span", "players-name player-name-text", player.name));
      if (player.removed) {
        name.appendChild(element("span", "players-mark", " · " + players.removedMark));
      }
      var actions = item.appendChild(element("div", "players-actions"));
      var rename = actions.appendChild(button(players.rename, "secondary", function () {
        act("players_rename_" + player.number);
      }));
      rename.dataset.focus = "rename_" + player.number;
      rename.setAttribute("aria-label", player.name + " " + players.rename);
      var remove = actions.appendChild(button(player.removed ? players.putBack : players.remove,
        "secondary", function () {
          act("players_remove_" + player.number);
        }));
      remove.dataset.focus = "remove_" + player.number;
      remove.setAttribute("aria-label", player.name + " " +
                          (player.removed ? players.putBack : players.remove));
    });
  }

  function fill() {
    var card = dialog.querySelector(".players-card");
    var focused = document.activeElement && document.activeElement.dataset
      ? document.activeElement.dataset.focus : null;
    card.replaceChildren();
    card.appendChild(element("h2", "", players.title)).id = "players-title";
    list(card);
    card.appendChild(element("p", "players-kept", players.keptNote));
    var note = card.appendChild(element("p", "players-note", players.note));
    note.setAttribute("role", "status");
    var field = null;
    if (players.asked) {
      field = naming(card);
    } else {
      card.appendChild(button(players.add, "primary", function () {
        act("players_add");
      })).dataset.focus = "add";
    }
    card.appendChild(button(players.close, "secondary players-close", closePlayers))
      .dataset.focus = "close";
    var question = players.asked || null;
    var again = focused && card.querySelector("[data-focus='" + focused + "']");
    if (field && (question !== asked || !again)) {
      field.focus({ preventScroll: true });
      field.select();
    } else if (again) {
      again.focus({ preventScroll: true });
    } else {
      card.querySelector("[data-focus=add]").focus({ preventScroll: true });
    }
    asked = question;
  }

  function makeDialog() {
    dialog = document.body.appendChild(element("dialog", "players"));
    dialog.id = "players";
    dialog.setAttribute("aria-labelledby", "players-title");
    dialog.appendChild(element("div", "players-card"));
    dialog.addEventListener("click", function (event) {
      event.stopPropagation();
      if (event.target === dialog) {
        closePlayers();
      }
    });
    // Back to the settings, where the dialog was opened from.
    dialog.addEventListener("close", function () {
      act("players_cancel");
      if (window.ramondiSettingsDialog) {
        window.ramondiSettingsDialog.open();
      }
    });
  }

  function openPlayers() {
    if (!players) {
      return;
    }
    if (!dialog) {
      makeDialog();
    }
    asked = null;
    act("players_open");
    fill();
    if (!dialog.open) {
      dialog.showModal();
    }
  }

  function closePlayers() {
    if (dialog && dialog.open) {
      dialog.close();
    }
  }

  // The program's players, handed over at start and whenever they change.
  window.ramondiPlayersChanged = function (json) {
    players = JSON.parse(json);
    if (dialog && dialog.open) {
      fill();
    }
  };

  window.ramondiPlayersDialog = {
    // The settings dialog's button: its text, or null before the program has said.
    label: function () {
      return players ? players.open : null;
    },
    open: openPlayers,
    // Who shares the copy, as the program last said; null before it has.
    state: function () {
      return players;
    }
  };

  // While the dialog is open no key reaches the game; the field takes what is typed, Enter (once
  // the input method has committed) hands the name over, and Escape closes the field or else the
  // dialog.
  window.ramondiDialog.keys(function () {
    return dialog;
  }, null, openPlayers, function (event) {
    // A reads the dialog again, unless it is a letter of the name being typed.
    if (window.ramondiDialog.isSayAgain(event) && !(players && players.asked)) {
      event.preventDefault();
      act("say_again");
    } else if (event.key === "Escape") {
      event.preventDefault();
      if (players && players.asked) {
        act("players_cancel");
      } else {
        closePlayers();
      }
    }
  });
})();
