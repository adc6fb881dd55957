// The host page's side of the game: the canvas metrics the program maps touches through, the UI
// bridge it sends its state to and takes button presses from, and the download of the session
// file. Every text of the state goes in through textContent, never as markup.
//
// Test aids: window.__lastPayload holds the last state handed to setState, and
// window.__firstStateAt the page's clock (performance.now()) at the first one.
"use strict";

(function () {
  var CANVAS_WIDTH = 1440;
  // A pointer click this soon (ms) after the action or screen change before it is the second half
  // of a double click, meant for the screen before; the program drops canvas presses alike.
  var DOUBLE_PRESS_MS = 400;
  var SESSION_FILE = "quarlo_65_temporal_order_sessions.csv";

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

  function measure() {
    var box = canvas.getBoundingClientRect();
    metrics.left = box.left;
    metrics.top = box.top;
    metrics.width = box.width;
    metrics.height = box.height;
    stage.style.setProperty("--s", String(box.width / CANVAS_WIDTH));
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
  measure();

  // ---- UI bridge -----------------------------------------------------------------------------

  var actions = [];

  function queue(action) {
    if (action) {
      actions.push(action);
    }
  }

  window.__veltoGameUi = {
    focusCanvas: function () {
      canvas.focus({ preventScroll: true });
    },
    // Each word once, oldest first; undefined when none is pending.
    consumeAction: function () {
      return actions.length > 0 ? actions.shift() : undefined;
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
    (blocks || []).forEach(function (block) {
      var element = document.createElement("div");
      element.className = "block";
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
  }

  var shownDialog = null;

  function renderModal(state) {
    byId("modal").hidden = !state.modalVisible;
    if (!state.modalVisible) {
      shownDialog = null;
      return;
    }
    byId("modal-kicker").textContent = state.modalKicker;
    byId("modal-title").textContent = state.modalTitle;
    byId("modal-body").textContent = state.modalBody;
    fillLines(byId("modal-lines"), "li", state.modalLines);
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

  function render(state) {
    byId("menu").hidden = !state.menuVisible;
    byId("hud").hidden = !state.hudVisible;
    fillLines(byId("hud-left"), "div", state.leftLines);
    byId("hud-center").textContent = state.centerLine;
    fillLines(byId("hud-right"), "div", state.rightLines);
    renderBlocks(state.contentBlocks);
    byId("toast").textContent = state.toastText;
    byId("shield").hidden = !state.blockPointer;
    renderModal(state);
  }

  // ---- Buttons -------------------------------------------------------------------------------

  // When the screen last changed: an action taken, or another screen shown. The first screen
  // shown counts as no change.
  var screenChangedAt = -Infinity;
  var shownScreen = null;

  function noteScreen(state) {
    var screen = [state.menuVisible, state.modalVisible, state.modalKicker, state.modalTitle]
      .join("\n");
    if (shownScreen !== null && screen !== shownScreen) {
      screenChangedAt = performance.now();
    }
    shownScreen = screen;
  }

  document.addEventListener("click", function (event) {
    var button = event.target.closest("button[data-action]");
    if (!button) {
      return;
    }
    // Enter or Space on a button clicks it without a pointer (detail 0): keys always act.
    var now = performance.now();
    if (event.detail > 0 && now - screenChangedAt < DOUBLE_PRESS_MS) {
      return;
    }
    screenChangedAt = now;
    queue(button.dataset.action);
  });

  // Enter and Space on one of our buttons press that button and stop there: the game would
  // otherwise take the same key as its own.
  window.addEventListener("keydown", function (event) {
    var button = document.activeElement;
    if ((event.key === "Enter" || event.key === " ") && button && button.tagName === "BUTTON") {
      event.preventDefault();
      event.stopPropagation();
      if (!event.repeat) {
        button.click();
      }
    }
  }, true);
  window.addEventListener("keyup", function (event) {
    var button = document.activeElement;
    if ((event.key === "Enter" || event.key === " ") && button && button.tagName === "BUTTON") {
      event.preventDefault();
      event.stopPropagation();
    }
  }, true);

  // ---- The session file ----------------------------------------------------------------------

  byId("download").addEventListener("click", function () {
    var note = byId("download-note");
    var path = (window.Module && Module.ramondiSessionDir || "/session_logs") + "/" + SESSION_FILE;
    var text;
    try {
      text = Module.FS.readFile(path, { encoding: "utf8" });
    } catch (e) {
      note.textContent = "아직 저장된 기록이 없습니다.";
      return;
    }
    note.textContent = "";
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/csv;charset=utf-8" }));
    link.download = SESSION_FILE;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 0);
  });

  // ---- The program ---------------------------------------------------------------------------

  window.Module = {
    canvas: canvas,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    onAbort: function () {
      var loading = byId("loading");
      loading.textContent = "문제가 생겼습니다. 페이지를 새로 고쳐 주세요.";
      loading.hidden = false;
    }
  };
})();
