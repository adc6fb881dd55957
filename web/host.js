// The host page's side of the game: the canvas metrics the program maps touches through, the UI
// bridge it sends its state to and takes button presses from, and the download of the session
// file. Every text of the state goes in through textContent, never as markup.
//
// Test aids: window.__lastPayload holds the last state handed to setState, and
// window.__firstStateAt the page's clock (performance.now()) at the first one.
"use strict";

(function () {
  // A pointer click this soon (ms) after the action or screen change before it is the second half
  // of a double click, meant for the screen before; the program drops canvas presses alike.
  var DOUBLE_PRESS_MS = 400;
  var SESSION_FILE = "quarlo_65_temporal_order_sessions.csv";
  var ANSWERS_FILE = "quarlo_65_temporal_order_answers.csv";

  var stage = document.getElementById("stage");
  var canvas = document.getElementById("canvas");
  var byId = function (id) {
    return document.getElementById(id);
  };

  // ---- Canvas metrics ------------------------------------------------------------------------

  // The canvas box and the latest contact, in client coordinates. No viewport factors: SDL gives
  // a finger's position as a fraction of the canvas itself, which the program already maps
  // by the canvas size when no contact is known.
  var metrics = {};
  window.__veltoCanvasMetrics = metrics;

  // The stage takes the canvas's own shape, which the program turns with the phone; positions
  // inside it are canvas pixels times --s.
  function measure() {
    stage.classList.toggle("portrait", canvas.height > canvas.width);
    stage.style.setProperty("--cw", String(canvas.width));
    var box = canvas.getBoundingClientRect();
    metrics.left = box.left;
    metrics.top = box.top;
    metrics.width = box.width;
    metrics.height = box.height;
    stage.style.setProperty("--s", String(box.width / canvas.width));
  }

  function recordContact(x, y) {
    measure();
    metrics.clientX = x;
    metrics.clientY = y;
  }

  // In the capture phase, so the contact is recorded before SDL's own handlers queue the event.
  window.addEventListener("pointerdown", function (event) {
    recordContact(event.clientX, event.clientY);
  }, true);
  window.addEventListener("touchstart", function (event) {
    var touch = event.changedTouches[event.changedTouches.length - 1];
    if (touch) {
      recordContact(touch.clientX, touch.clientY);
    }
  }, { capture: true, passive: true });
  window.addEventListener("resize", measure);
  window.addEventListener("scroll", measure, true);
  window.addEventListener("load", measure);
  new MutationObserver(measure).observe(canvas, { attributes: true,
                                                  attributeFilter: ["width", "height"] });
  measure();

  // ---- UI bridge -----------------------------------------------------------------------------

  var actions = [];

  // The program's frames may be stopped on a still screen: they go on to take the action.
  function queue(action) {
    if (action) {
      actions.push(action);
      if (window.Module && Module.ramondiWake) {
        Module.ramondiWake();
      }
    }
  }

  window.__veltoGameUi = {
    // Behind an open dialog the canvas cannot take the focus; where it goes when the dialog goes
    // is focusAfterDialog's.
    focusCanvas: function () {
      canvas.focus({ preventScroll: true });
    },
    // Each word once, oldest first; undefined when none is pending.
    consumeAction: function () {
      return actions.length > 0 ? actions.shift() : undefined;
    },
    // How many words the program has still to take.
    waiting: function () {
      return actions.length;
    },
    setState: function (json) {
      var state = JSON.parse(json);
      if (window.__firstStateAt === undefined) {
        window.__firstStateAt = performance.now();
        byId("loading").hidden = true;
      }
      window.__lastPayload = state;
      noteScreen(state);
      render(state);
    }
  };

  // ---- Rendering the state -------------------------------------------------------------------

  function fillLines(element, tag, lines) {
    element.replaceChildren();
    (lines || []).forEach(function (line) {
      var item = document.createElement(tag);
      item.textContent = String(line);
      element.appendChild(item);
    });
  }

  function renderBlocks(blocks) {
    var holder = byId("blocks");
    holder.replaceChildren();
    (blocks || []).forEach(function (block, index) {
      var element = document.createElement("div");
      element.className = "block";
      element.id = "block-" + index;
      [["--x", block.x], ["--y", block.y], ["--w", block.w], ["--h", block.h],
       ["--fs", block.fontSize], ["--px", block.paddingX || 0],
       ["--py", block.paddingY || 0]].forEach(function (pair) {
        element.style.setProperty(pair[0], String(Number(pair[1]) || 0));
      });
      if (block.fontWeight) {
        element.style.fontWeight = String(block.fontWeight);
      }
      if (block.color) {
        element.style.color = String(block.color);
      }
      if (block.lineHeight) {
        element.style.lineHeight = String(block.lineHeight);
      }
      element.textContent = String(block.text);
      holder.appendChild(element);
    });
    describeBlocks();
  }

  // ---- What the blocks are, for a screen reader ----------------------------------------------

  // The program's last description of the screen: which blocks are its heading and options, and
  // which option the focus ring marks (indices into the blocks; -1 for none).
  var described = { heading: -1, options: [], focused: -1 };

  // The block's box in canvas pixels.
  function blockBox(element) {
    var at = function (name) {
      return Number(element.style.getPropertyValue(name)) || 0;
    };
    return { x: at("--x"), y: at("--y"), right: at("--x") + at("--w"),
             bottom: at("--y") + at("--h") };
  }

  function within(inner, outer) {
    return inner.x >= outer.x && inner.right <= outer.right && inner.y >= outer.y &&
      inner.bottom <= outer.bottom;
  }

  function describeBlocks() {
    var blocks = byId("blocks").children;
    var focused = blocks[described.focused];
    var options = described.options.map(function (index) {
      return blocks[index] ? blockBox(blocks[index]) : null;
    });
    Array.prototype.forEach.call(blocks, function (element, index) {
      element.removeAttribute("role");
      element.removeAttribute("aria-level");
      element.removeAttribute("aria-current");
      var option = described.options.indexOf(index) >= 0;
      if (index === described.heading) {
        element.setAttribute("role", "heading");
        element.setAttribute("aria-level", "1");
      } else if (option) {
        element.setAttribute("role", "button");
      }
      // A word inside an option (its 정답 mark) is set in the page's font, which on a phone is
      // larger than the program measured it for: it keeps one line, from its right end.
      var box = blockBox(element);
      element.classList.toggle("in-option", !option && options.some(function (outer) {
        return outer && within(box, outer);
      }));
    });
    if (focused && described.options.indexOf(described.focused) >= 0) {
      focused.setAttribute("aria-current", "true");
      canvas.setAttribute("aria-activedescendant", focused.id);
    } else {
      canvas.removeAttribute("aria-activedescendant");
    }
  }

  // A screen reader's press on an option block: the block lets pointers through to the canvas,
  // so the press is handed to the canvas at the block's centre, as a finger there would be.
  byId("blocks").addEventListener("click", function (event) {
    var element = event.target.closest(".block[role=button]");
    if (!element) {
      return;
    }
    var box = element.getBoundingClientRect();
    var point = { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2,
                  button: 0, bubbles: true };
    recordContact(point.clientX, point.clientY);
    canvas.dispatchEvent(new MouseEvent("mousedown", point));
    canvas.dispatchEvent(new MouseEvent("mouseup", point));
  });

  var shownDialog = null;

  // The guide's lines as the program's guide screen has them; the program hands them over once.
  var guideLines = [];

  function renderGuide(element, lines) {
    element.replaceChildren();
    var list = null;
    lines.forEach(function (line) {
      var text = String(line);
      if (text.indexOf("- ") === 0) {
        if (!list) {
          list = element.appendChild(document.createElement("ul"));
        }
        list.appendChild(document.createElement("li")).textContent = text.slice(2);
        return;
      }
      list = null;
      if (text !== "") {
        element.appendChild(document.createElement("p")).textContent = text;
      }
    });
    if (lines.length > 0) {
      var more = element.appendChild(document.createElement("p"));
      var link = more.appendChild(document.createElement("a"));
      link.href = "RESEARCH_BASIS.md";
      link.target = "_blank";
      link.rel = "noopener";
      link.textContent = "참고 연구 자세히 읽기 (RESEARCH_BASIS.md)";
    }
    element.hidden = lines.length === 0;
  }

  // Where the focus goes when a dialog of the program (the guide, a summary) has gone, however it
  // was left, so that it never falls to the page: back on the menu, to the button that opened
  // the guide, or else to the menu's first button; in the game, to the game itself.
  function focusAfterDialog(closed, state) {
    if (!state.menuVisible) {
      canvas.focus({ preventScroll: true });
      return;
    }
    var first = Array.prototype.find.call(byId("menu").querySelectorAll("button"),
      function (button) {
        return !button.hidden;
      });
    var target = closed.indexOf("GUIDE\n") === 0 ? guideButton : first;
    if (target) {
      target.focus({ preventScroll: true });
    }
  }

  function renderModal(state) {
    var open = Boolean(state.modalVisible);
    byId("modal").hidden = !open;
    // Behind an open dialog, nothing takes the focus or a screen reader's reading.
    stage.inert = open;
    byId("menu").inert = open;
    if (!open) {
      var closed = shownDialog;
      shownDialog = null;
      if (closed !== null) {
        focusAfterDialog(closed, state);
      }
      return;
    }
    byId("modal-kicker").textContent = state.modalKicker;
    byId("modal-title").textContent = state.modalTitle;
    byId("modal-body").textContent = state.modalBody;
    fillLines(byId("modal-lines"), "li", state.modalLines);
    renderGuide(byId("modal-guide"), state.modalKicker === "GUIDE" ? guideLines : []);
    var primary = byId("modal-primary");
    var secondary = byId("modal-secondary");
    primary.textContent = state.primaryLabel;
    primary.dataset.action = state.primaryAction;
    secondary.textContent = state.secondaryLabel;
    secondary.dataset.action = state.secondaryAction;
    secondary.hidden = !state.secondaryAction;
    // A dialog that has just come up takes the focus, so Enter or Space answers it at once.
    var dialog = state.modalKicker + "\n" + state.modalTitle;
    if (dialog !== shownDialog) {
      shownDialog = dialog;
      primary.focus({ preventScroll: true });
    }
  }

  // The chooser of who plays, while others share the copy: a large button a player on its page,
  // the one who played last first. It is drawn afresh only when what it shows changed, and a
  // chooser that has just come up gives its first button the focus.
  var shownChooser = null;

  function renderChooser(state) {
    var chooser = byId("chooser");
    chooser.hidden = !state.chooserVisible;
    if (!state.chooserVisible) {
      shownChooser = null;
      return;
    }
    var shown = JSON.stringify([state.chooserTitle, state.chooserHint, state.chooserPlayers,
                                state.chooserPrevious, state.chooserNext]);
    if (shown === shownChooser) {
      return;
    }
    shownChooser = shown;
    byId("chooser-title").textContent = state.chooserTitle;
    byId("chooser-hint").textContent = state.chooserHint;
    var list = byId("chooser-players");
    list.replaceChildren();
    (state.chooserPlayers || []).forEach(function (label, index) {
      var button = list.appendChild(document.createElement("button"));
      button.type = "button";
      button.className = "primary";
      button.dataset.action = "chooser_" + index;
      button.textContent = String(label);
    });
    [["chooser-previous", state.chooserPrevious], ["chooser-next", state.chooserNext]]
      .forEach(function (page) {
        byId(page[0]).textContent = page[1] || "";
        byId(page[0]).hidden = !page[1];
      });
    if (list.firstChild) {
      list.firstChild.focus({ preventScroll: true });
    }
  }

  // On the chooser the arrows move between the buttons; a player's number, the page keys and
  // Escape (on with the one who played last) are the program's own, as on the desktop.
  window.addEventListener("keydown", function (event) {
    var step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[event.key];
    var buttons = Array.prototype.slice.call(byId("chooser-players").children);
    if (byId("chooser").hidden || !step || buttons.length === 0) {
      return;
    }
    var at = buttons.indexOf(document.activeElement);
    buttons[Math.max(0, Math.min(buttons.length - 1, at < 0 ? 0 : at + step))]
      .focus({ preventScroll: true });
    event.preventDefault();
    event.stopPropagation();
  }, true);

  var guideButton = document.querySelector("#menu button[data-action=guide]");
  var startButton = document.querySelector("#menu button[data-action=start]");
  var START_LABEL = startButton.textContent;

  function render(state) {
    byId("menu").hidden = !state.menuVisible;
    // Sent only while there is a level to continue from, or answers today.
    // With a level to continue from, continuing is the first button and starting again from
    // level 1 the one beside it.
    var continueButton = byId("continue");
    continueButton.textContent = state.continueLabel || "";
    continueButton.hidden = !state.continueLabel;
    startButton.textContent = state.continueLabel ? state.newGameLabel : START_LABEL;
    startButton.className = state.continueLabel ? "secondary" : "primary";
    byId("today").textContent = state.todayLine || "";
    byId("today").hidden = !state.todayLine;
    // Sent only while others share the copy: whose game it is, and the way to another.
    byId("player-name").textContent = state.playerName || "";
    byId("player-name").hidden = !state.playerName;
    byId("switch-player").textContent = state.switchLabel || "";
    byId("switch-player").hidden = !state.switchLabel;
    renderChooser(state);
    // Under the menu the canvas is out of Tab's way: the first Tab lands on the menu's first
    // button. It still takes the focus the program gives it, so the keys stay the game's.
    canvas.tabIndex = state.menuVisible ? -1 : 0;
    byId("hud").hidden = !state.hudVisible;
    fillLines(byId("hud-left"), "div", state.leftLines);
    byId("hud-center").textContent = state.centerLine;
    fillLines(byId("hud-right"), "div", state.rightLines);
    renderBlocks(state.contentBlocks);
    byId("toast").textContent = state.toastText;
    byId("shield").hidden = !state.blockPointer;
    renderModal(state);
  }

  // ---- Buttons and keys ----------------------------------------------------------------------

  // When the screen last changed: an action taken, or another screen shown. The first screen
  // shown counts as no change.
  var screenChangedAt = -Infinity;
  var shownScreen = null;

  function noteScreen(state) {
    var screen = [state.menuVisible, state.modalVisible, state.modalKicker, state.modalTitle,
                  Boolean(state.chooserVisible)].join("\n");
    if (shownScreen !== null && screen !== shownScreen) {
      screenChangedAt = performance.now();
    }
    shownScreen = screen;
  }

  document.addEventListener("click", function (event) {
    var button = event.target.closest("button");
    if (!button) {
      return;
    }
    // Enter or Space on a button clicks it without a pointer (detail 0): keys always act.
    var now = performance.now();
    if (event.detail > 0 && now - screenChangedAt < DOUBLE_PRESS_MS) {
      return;
    }
    if (button.dataset.action) {
      screenChangedAt = now;
      queue(button.dataset.action);
    }
    // After a pointer's press the keys are the game's again, so Space starts rather than pressing
    // the same button once more; a button reached by Tab keeps the focus.
    if (event.detail > 0) {
      canvas.focus({ preventScroll: true });
    }
  });

  var modal = byId("modal");

  function dialogStops() {
    return Array.prototype.filter.call(modal.querySelectorAll("button, a[href], [tabindex='0']"),
      function (element) {
        return !element.hidden;
      });
  }

  // Tab inside an open dialog goes round its own buttons and text.
  function tabInDialog(event) {
    var stops = dialogStops();
    if (stops.length === 0) {
      return;
    }
    var at = stops.indexOf(document.activeElement);
    var next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1)
                              : (at < 0 || at === stops.length - 1 ? 0 : at + 1);
    event.preventDefault();
    stops[next].focus();
  }

  // Whether the page keeps a key from the game. The game listens on the whole window, so Tab and
  // keys meant for the page's own elements stop here: Tab moves the focus, Enter and Space press
  // the focused button, and inside a dialog every key but Escape (which leaves the guide) stays
  // with the dialog, so its arrow keys scroll the guide.
  function pageKey(event) {
    var focused = document.activeElement;
    if (event.key === "Tab") {
      return true;
    }
    if ((event.key === "Enter" || event.key === " ") && focused && focused.tagName === "BUTTON") {
      return true;
    }
    return !modal.hidden && modal.contains(focused) && event.key !== "Escape";
  }

  window.addEventListener("keydown", function (event) {
    if (!pageKey(event)) {
      return;
    }
    event.stopPropagation();
    var focused = document.activeElement;
    if (event.key === "Tab") {
      if (!modal.hidden) {
        tabInDialog(event);
      }
    } else if ((event.key === "Enter" || event.key === " ") && focused.tagName === "BUTTON") {
      event.preventDefault();
      if (!event.repeat) {
        focused.click();
      }
    }
  }, true);
  window.addEventListener("keyup", function (event) {
    if (pageKey(event)) {
      event.stopPropagation();
      if (event.key === "Enter" || event.key === " ") {
        event.preventDefault();
      }
    }
  }, true);

  // ---- The session file ----------------------------------------------------------------------

  // Every stored row of every tab, and this tab's rows not stored yet (session_store.js).
  // The answers file the same way, beside it.
  [["download", SESSION_FILE, "아직 저장된 기록이 없습니다."],
   ["download-answers", ANSWERS_FILE, "아직 저장된 답 기록이 없습니다."]].forEach(function (file) {
    byId(file[0]).addEventListener("click", function () {
      // The one playing's file, from their folder, named after them while others share the copy.
      var whose = window.ramondiPlayersDialog && window.ramondiPlayersDialog.state();
      var place = whose || { folder: "", suffix: "" };
      var done = function (text) {
        download(text, file[1].replace(/\.csv$/, place.suffix + ".csv"), file[2]);
      };
      if (Module.ramondiReadSessions) {
        Module.ramondiReadSessions(place.folder + file[1], done);
      } else {
        done(null);
      }
    });
  });

  // A row as the game writes it: the game, its status, two times, the duration, the language and
  // six counts. No field of it starts a formula but a negative number, which a spreadsheet reads
  // as the number it is.
  var GAME_ROW = new RegExp("^" + SESSION_FILE.replace("_sessions.csv", "") +
    ",(completed|stopped)(,\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d){2},-?\\d+," +
    "[A-Za-z][A-Za-z0-9_-]*(,-?\\d+){6}$");
  // An answer's row: the game, the session's name, two times, the level, the question, the kind,
  // the day's events, the position asked (or none), the options chosen and right, 1 or 0, the
  // milliseconds.
  var ANSWER_ROW = new RegExp("^" + SESSION_FILE.replace("_sessions.csv", "") +
    ",[0-9A-Za-z]+(,\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d){2},\\d+,\\d+," +
    "(first|last|nth|before|after),\\d+,\\d*,\\d+,\\d+,[01],\\d+$");
  // A spreadsheet takes a field that starts so for a formula.
  var FORMULA_START = /^[=+\-@]/;

  // The field's text as a CSV field: quoted where it holds a comma, a quote or a line end.
  function csvField(value) {
    return /[",\r\n]/.test(value) ? '"' + value.replace(/"/g, '""') + '"' : value;
  }

  // The session file with every field of a line the game did not write (the rows of an earlier
  // build's file, or anything else in the store) that a spreadsheet would run as a formula
  // turned into text by a leading single quote. The header and the game's rows stay byte for
  // byte, as does every other field.
  function spreadsheetSafe(text) {
    var out = "";
    var pos = 0;
    while (pos < text.length) {
      // A record ends at a line end outside quotes.
      var end = pos;
      var quoted = false;
      while (end < text.length && (quoted || text[end] !== "\n")) {
        quoted = text[end] === '"' ? !quoted : quoted;
        end++;
      }
      var line = text.slice(pos, end);
      var ending = end < text.length ? "\n" : "";
      if (line.slice(-1) === "\r") {
        line = line.slice(0, -1);
        ending = "\r" + ending;
      }
      pos = end + 1;
      if (GAME_ROW.test(line) || ANSWER_ROW.test(line)) {
        out += line + ending;
        continue;
      }
      var fields = [];
      var start = 0;
      quoted = false;
      for (var i = 0; i <= line.length; i++) {
        if (i === line.length || (line[i] === "," && !quoted)) {
          var raw = line.slice(start, i);
          var value = raw[0] === '"' ? raw.replace(/^"|"$/g, "").replace(/""/g, '"') : raw;
          fields.push(FORMULA_START.test(value) ? csvField("'" + value) : raw);
          start = i + 1;
        } else if (line[i] === '"') {
          quoted = !quoted;
        }
      }
      out += fields.join(",") + ending;
    }
    return out;
  }

  function download(text, file, none) {
    var note = byId("download-note");
    if (text === null) {
      note.textContent = none;
      return;
    }
    note.textContent = "";
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([spreadsheetSafe(text)],
                                             { type: "text/csv;charset=utf-8" }));
    link.download = file;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 0);
  }

  // ---- The program ---------------------------------------------------------------------------

  // The program's largest file, compiled as it arrives from the moment this script runs, rather
  // than once ramondi.js has come and asked for it. A browser without streaming compilation, or a
  // server that sends the file under another type, has it compiled once it is all there.
  function compileProgram() {
    var whole = function () {
      return fetch("ramondi.wasm", { credentials: "same-origin" }).then(function (response) {
        if (!response.ok) {
          throw new Error("ramondi.wasm: HTTP " + response.status);
        }
        return response.arrayBuffer();
      }).then(function (bytes) {
        return WebAssembly.compile(bytes);
      });
    };
    if (!WebAssembly.compileStreaming) {
      return whole();
    }
    return WebAssembly.compileStreaming(fetch("ramondi.wasm", { credentials: "same-origin" }))
      .catch(whole);
  }
  var compiled = typeof WebAssembly === "object" ? compileProgram() : null;

  window.Module = {
    canvas: canvas,
    instantiateWasm: compiled && function (imports, receiveInstance) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports);
      }).then(function (instance) {
        receiveInstance(instance);
      }, function (reason) {
        window.Module.onAbort(reason);
      });
      return {};
    },
    ramondiDescribeScreen: function (json) {
      described = JSON.parse(json);
      describeBlocks();
    },
    ramondiGuide: function (json) {
      guideLines = JSON.parse(json);
    },
    // The settings dialog (settings.js) takes the program's settings, and hands back its words.
    ramondiSettings: function (json) {
      if (window.ramondiSettingsChanged) {
        window.ramondiSettingsChanged(json);
      }
    },
    // Who shares the copy, for the players dialog (players.js), the records and the downloads.
    ramondiPlayers: function (json) {
      if (window.ramondiPlayersChanged) {
        window.ramondiPlayersChanged(json);
      }
    },
    ramondiAction: queue,
    // The file is a bold cut; every weight the game asks for uses it as it is.
    ramondiFont: function (bytes) {
      var face = new FontFace("Ramondi", bytes, { weight: "100 900" });
      document.fonts.add(face);
      face.load().catch(function () {
        // The page's text stays in the browser's own sans-serif.
      });
    },
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    // Rows that the browser does not store are kept only until the page is closed.
    ramondiSessionsAtRisk: function (atRisk) {
      byId("storage-note").hidden = !atRisk;
    },
    onAbort: function () {
      var loading = byId("loading");
      loading.textContent = "문제가 생겼습니다. 이 화면을 닫았다가 다시 열어 주세요.";
      loading.hidden = false;
    }
  };
})();
