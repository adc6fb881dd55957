// The settings dialog of the host page, opened from the menu by its button or the S key: four
// switches named by their choices, each stating whether it is on. The program keeps the choices
// and makes every text (Module.ramondiSettings); a switch hands the program its action word.
// High contrast also takes the page's own colours. Every text goes in through textContent.
"use strict";

(function () {
  var settings = null;
  var dialog = null;
  var opener = document.getElementById("settings-open");

  var element = window.ramondiDialog.element;

  function switches() {
    return dialog ? Array.prototype.slice.call(dialog.querySelectorAll("[role=switch]")) : [];
  }

  var act = window.ramondiDialog.act;

  function toggle(index) {
    var item = settings && settings.toggles[index];
    if (item) {
      act(item.action);
    }
  }

  function fill() {
    var card = dialog.querySelector(".settings-card");
    var focused = switches().indexOf(document.activeElement);
    card.replaceChildren();
    var title = card.appendChild(element("h2", "", settings.title));
    title.id = "settings-title";
    var list = card.appendChild(element("div", "settings-list"));
    settings.toggles.forEach(function (item, index) {
      var button = list.appendChild(element("button", "settings-switch"));
      button.type = "button";
      button.setAttribute("role", "switch");
      button.setAttribute("aria-checked", item.on ? "true" : "false");
      button.setAttribute("aria-label", item.name);
      button.appendChild(element("span", "settings-name", (index + 1) + "  " + item.name));
      button.appendChild(element("span", "settings-state", item.state));
      if (item.note) {
        var note = list.appendChild(element("p", "settings-note", item.note));
        note.id = "settings-note-" + index;
        button.setAttribute("aria-describedby", note.id);
      }
      button.addEventListener("click", function () {
        toggle(index);
      });
    });
    if (settings.notice) {
      card.appendChild(element("p", "settings-notice", settings.notice)).setAttribute("role",
                                                                                      "status");
    }
    var close = card.appendChild(element("button", "primary", settings.close));
    close.type = "button";
    close.addEventListener("click", closeSettings);
    var again = switches()[focused];
    if (again) {
      again.focus({ preventScroll: true });
    }
  }

  function makeDialog() {
    dialog = document.body.appendChild(element("dialog", "settings"));
    dialog.id = "settings";
    dialog.setAttribute("role", "dialog");
    dialog.setAttribute("aria-labelledby", "settings-title");
    dialog.appendChild(element("div", "settings-card"));
    // The page's own handlers would hand the keys back to the game after a press.
    dialog.addEventListener("click", function (event) {
      event.stopPropagation();
      if (event.target === dialog) {
        closeSettings();
      }
    });
    dialog.addEventListener("close", function () {
      act("settings_close");
      if (opener) {
        opener.focus({ preventScroll: true });
      }
    });
  }

  function openSettings() {
    if (!settings) {
      return;
    }
    if (!dialog) {
      makeDialog();
    }
    fill();
    if (!dialog.open) {
      dialog.showModal();
      // With 읽어 주기 on, the program reads the dialog rather than the menu behind it.
      act("settings_open");
    }
    switches()[0].focus({ preventScroll: true });
  }

  function closeSettings() {
    if (dialog && dialog.open) {
      dialog.close();
    }
  }

  // The program's settings, handed over at start and whenever they change.
  window.ramondiSettingsChanged = function (json) {
    settings = JSON.parse(json);
    document.documentElement.classList.toggle("high-contrast", Boolean(settings.highContrast));
    if (dialog && dialog.open) {
      fill();
    }
  };

  if (opener) {
    opener.addEventListener("click", function (event) {
      event.stopPropagation();
      openSettings();
    });
  }

  // While the dialog is open no key reaches the game; the keys 1 to 4 turn the switches, the
  // arrows move between them and A reads the dialog again, as on the desktop's screen. On the
  // menu S opens it.
  window.ramondiDialog.keys(function () {
    return dialog;
  }, "KeyS", openSettings, function (event) {
    var all = switches();
    var at = all.indexOf(document.activeElement);
    if (event.key === "Escape") {
      event.preventDefault();
      closeSettings();
    } else if (/^[1-4]$/.test(event.key) && !event.repeat) {
      event.preventDefault();
      all[Number(event.key) - 1].focus({ preventScroll: true });
      toggle(Number(event.key) - 1);
    } else if (window.ramondiDialog.isSayAgain(event)) {
      event.preventDefault();
      act("say_again");
    } else if ((event.key === "ArrowDown" || event.key === "ArrowUp") && all.length > 0) {
      event.preventDefault();
      var next = at < 0 ? 0 : at + (event.key === "ArrowDown" ? 1 : -1);
      all[Math.max(0, Math.min(all.length - 1, next))].focus({ preventScroll: true });
    }
  });
})();
