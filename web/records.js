// The records dialog of the host page, opened from the menu by its button or the R key. The
// program reads the session file and makes every text (window.Module._ramondi_records_json);
// this file only places them: the chart as SVG, the same figures as a table for screen readers,
// every session as large rows, a page of them at a time (its buttons, PageDown and PageUp turn
// the page). Every text goes in through textContent.
"use strict";

(function () {
  var SVG = "http://www.w3.org/2000/svg";
  // The chart's drawing area in SVG units; the SVG scales to the dialog's width. A narrow
  // screen (a phone held upright) gets a drawing of its own width, so its labels keep their size.
  var WIDE_CHART = { width: 1000, height: 300, left: 96, right: 24, top: 24, bottom: 64, font: 30 };
  var NARROW_BELOW = 700;

  // Room for each point's share beside its neighbours' on a narrow screen; more points than the
  // width holds make the chart wider than the screen, to be swiped along.
  var NARROW_POINT = 46;

  function chartSize(available, points) {
    if (available >= NARROW_BELOW) {
      return WIDE_CHART;
    }
    var width = Math.max(280, Math.floor(available), 84 + 28 + points * NARROW_POINT);
    // Room left of the plot for "100%" in the page's bold digits.
    return { width: width, height: 240, left: 84, right: 28, top: 20, bottom: 48, font: 20 };
  }

  var dialog = null;
  var opener = document.getElementById("records-open");
  // Sessions on one page of the dialog, newest first, and the page shown.
  var PAGE_ROWS = 10;
  var shown = null;
  var firstRow = 0;

  var element = window.ramondiDialog.element;

  function shape(tag, attributes, text) {
    var node = document.createElementNS(SVG, tag);
    Object.keys(attributes).forEach(function (name) {
      node.setAttribute(name, String(attributes[name]));
    });
    if (text !== undefined) {
      node.textContent = String(text);
    }
    return node;
  }

  // The program's records, or null when it cannot give them yet.
  function readRecords() {
    try {
      var records = JSON.parse(Module.UTF8ToString(Module._ramondi_records_json()));
      return records && records.title ? records : null;
    } catch (e) {
      return null;
    }
  }

  // A label's width in SVG units: Hangul about a full em, digits and signs about half.
  function labelWidth(text, font) {
    var width = 0;
    for (var i = 0; i < text.length; i++) {
      width += text.charCodeAt(i) < 0x80 ? 0.58 : 1;
    }
    return width * font;
  }

  // The labels under the points: every `step` days from the newest, the year and the month at
  // the first label and where they change; the smallest step whose labels fit beside each other
  // and inside the drawing.
  function dateLabels(days, spacing, font, size) {
    var labels = [];
    var lefts = function (label, i) {
      var width = labelWidth(label, font);
      var centre = size.left + (i + 0.5) * spacing;
      return Math.min(Math.max(centre - width / 2, 4), size.width - 4 - width);
    };
    for (var step = 1; step <= days.length; step++) {
      var month = "";
      var year = "";
      var fits = true;
      var lastRight = -Infinity;
      labels = days.map(function (day, i) {
        if (day.yearLabel && !year) {
          year = day.yearLabel;
        }
        if ((days.length - 1 - i) % step !== 0) {
          return "";
        }
        var label = (year ? year + " " : "") +
          (day.monthLabel === month && !year ? day.dayLabel : day.monthLabel + " " + day.dayLabel);
        month = day.monthLabel;
        year = "";
        var left = lefts(label, i);
        fits = fits && left >= lastRight + 16;
        lastRight = left + labelWidth(label, font);
        return label;
      });
      if (fits) {
        break;
      }
    }
    return labels;
  }

  // The x of a text of `width` centred on `x` but kept inside the drawing.
  function inside(x, width, size) {
    return Math.min(Math.max(x, 4 + width / 2), size.width - 4 - width / 2);
  }

  function chart(records, size) {
    var plotWidth = size.width - size.left - size.right;
    var plotHeight = size.height - size.top - size.bottom;
    var bottom = size.top + plotHeight;
    var svg = shape("svg", {
      viewBox: "0 0 " + size.width + " " + size.height,
      class: "records-chart",
      "aria-hidden": "true",
      focusable: "false"
    });
    [0, 50, 100].forEach(function (percent) {
      var y = bottom - (plotHeight * percent) / 100;
      svg.appendChild(shape("line", {
        x1: size.left, x2: size.left + plotWidth, y1: y, y2: y,
        class: percent === 0 ? "records-axis" : "records-grid"
      }));
      svg.appendChild(shape("text", {
        x: size.left - 14, y: y, "text-anchor": "end", "dominant-baseline": "middle",
        "font-size": size.font, class: "records-scale"
      }, percent + "%"));
    });
    var days = records.days;
    var spacing = plotWidth / Math.max(1, days.length);
    var points = days.map(function (day, i) {
      var share = Math.min(1, Math.max(0, day.share));
      return [size.left + (i + 0.5) * spacing, bottom - share * plotHeight];
    });
    if (points.length > 1) {
      svg.appendChild(shape("polyline", {
        points: points.map(function (p) {
          return p[0].toFixed(1) + "," + p[1].toFixed(1);
        }).join(" "),
        class: "records-line"
      }));
    }
    // Every share by its point: the first place over or under it, ever further out, clear of
    // the shares placed before it (the newest first); without the % sign that the scale shows
    // where neighbours' would touch.
    var dense = !days.every(function (day) {
      return labelWidth(day.percent, size.font) + 16 <= spacing;
    });
    var labels = dateLabels(days, spacing, size.font, size);
    var line = size.font * 1.15;
    var placed = [];
    var shareY = function (x, width, y) {
      for (var out = 0; out < 4; out++) {
        for (var side = 0; side < 2; side++) {
          var base = side === 0 ? y - 14 - out * line : y + 14 + size.font + out * line;
          var box = { left: x - width / 2 - 4, right: x + width / 2 + 4,
                      top: base - size.font, bottom: base };
          var clear = box.top >= 0 && base <= bottom - 4 && placed.every(function (other) {
            return box.right <= other.left || other.right <= box.left ||
              box.bottom <= other.top || other.bottom <= box.top;
          });
          if (clear) {
            placed.push(box);
            return base;
          }
        }
      }
      return Math.max(size.font, y - 14);
    };
    points.forEach(function (p, i) {
      svg.appendChild(shape("circle", {
        cx: p[0], cy: p[1], r: Math.round(size.font * 0.37), class: "records-point"
      }));
    });
    for (var n = points.length - 1; n >= 0; n--) {
      var text = dense ? days[n].number : days[n].percent;
      var width = labelWidth(text, size.font);
      var x = inside(points[n][0], width, size);
      svg.appendChild(shape("text", {
        x: x, y: shareY(x, width, points[n][1]), "text-anchor": "middle",
        "font-size": size.font, class: "records-share"
      }, text));
    }
    points.forEach(function (p, i) {
      if (labels[i]) {
        svg.appendChild(shape("text", {
          x: inside(p[0], labelWidth(labels[i], size.font), size),
          y: bottom + size.font * 1.45, "text-anchor": "middle",
          "font-size": size.font, class: "records-date"
        }, labels[i]));
      }
    });
    return svg;
  }

  function table(className, caption, headings, rows) {
    var node = element("table", className);
    if (caption) {
      node.appendChild(element("caption", "", caption));
    }
    var head = element("tr");
    headings.forEach(function (heading) {
      var cell = element("th", "", heading);
      cell.scope = "col";
      head.appendChild(cell);
    });
    node.appendChild(element("thead")).appendChild(head);
    var body = node.appendChild(element("tbody"));
    rows.forEach(function (cells) {
      var row = body.appendChild(element("tr"));
      cells.forEach(function (cell) {
        row.appendChild(element("td", cell.className || "", cell.text));
      });
    });
    return node;
  }

  // The share right per kind of question and the median answer time per week, each a table of
  // names over values; one line instead where no answer was kept.
  function answers(records) {
    var box = element("section", "records-box records-answers");
    var header = box.appendChild(element("div", "records-header"));
    header.appendChild(element("h3", "", records.kindsTitle));
    if (!records.kinds.length && !records.weeks.length) {
      box.appendChild(element("p", "records-notice-small", records.kindsEmpty));
      return box;
    }
    var cells = function (list) {
      var node = element("ul", "records-cells");
      list.forEach(function (cell) {
        var item = node.appendChild(element("li"));
        item.appendChild(element("span", "records-cell-name", cell.name));
        item.appendChild(element("span", "records-cell-value", cell.value));
      });
      return node;
    };
    box.appendChild(cells(records.kinds));
    box.appendChild(element("div", "records-header")).appendChild(
      element("h3", "", records.weeksTitle));
    box.appendChild(cells(records.weeks));
    return box;
  }

  function fill(records) {
    var card = dialog.querySelector(".records-card");
    card.replaceChildren();
    var title = card.appendChild(element("h2", "", records.title));
    title.id = "records-title";
    if (records.empty) {
      card.appendChild(element("p", "records-notice", records.notice));
    } else {
      var chartBox = card.appendChild(element("section", "records-box"));
      var header = chartBox.appendChild(element("div", "records-header"));
      header.appendChild(element("h3", "", records.chartTitle));
      header.appendChild(element("p", "records-totals", records.totals));
      chartBox.appendChild(element("div", "records-chart-room"));
      var c = records.columns;
      var hidden = chartBox.appendChild(element("div", "visually-hidden"));
      hidden.appendChild(table("records-days", records.tableCaption,
        [c.date, c.share, c.right, c.wrong],
        records.days.map(function (day) {
          return [{ text: day.date }, { text: day.percent }, { text: day.right }, { text: day.wrong }];
        })));
      card.appendChild(answers(records));
      var sessions = card.appendChild(element("section", "records-box"));
      var top = sessions.appendChild(element("div", "records-header"));
      top.appendChild(element("h3", "", records.latestTitle));
      top.appendChild(element("p", "records-notice-small", records.notice));
      sessions.appendChild(element("div", "records-page"));
    }
    if (window.ramondiSummary && records.summaryOpen) {
      var summary = card.appendChild(element("button", "secondary", records.summaryOpen));
      summary.type = "button";
      summary.id = "records-summary";
      summary.addEventListener("click", window.ramondiSummary.print);
    }
    var close = card.appendChild(element("button", "primary", records.close));
    close.type = "button";
    close.id = "records-close";
    close.addEventListener("click", closeRecords);
    return close;
  }

  // "{}~{}번째 / 모두 {}번" with the page's first and last session and their number.
  function pageLine(pattern, values) {
    var i = 0;
    return String(pattern || "").replace(/\{\}/g, function (mark) {
      return i < values.length ? String(values[i++]) : mark;
    });
  }

  function pageButton(text, enabled, rows) {
    var button = element("button", "secondary records-page-button", text);
    button.type = "button";
    button.disabled = !enabled;
    button.addEventListener("click", function () {
      turnPage(rows);
    });
    return button;
  }

  // The sessions of the page from `firstRow` on, and under them the buttons to the pages of
  // newer and older sessions while there is more than one page.
  function renderPage() {
    var room = dialog && dialog.querySelector(".records-page");
    if (!room || !shown) {
      return;
    }
    var c = shown.columns;
    var rows = shown.rows.slice(firstRow, firstRow + PAGE_ROWS);
    room.replaceChildren(table("records-sessions", "",
      [c.when, c.minutes, c.right, c.wrong, c.levels, c.result],
      rows.map(function (row) {
        return [{ text: row.when }, { text: row.minutes },
                { text: row.right, className: row.noAnswers ? "records-none" : "" },
                { text: row.wrong, className: "records-wrong" },
                { text: row.levels },
                { text: row.result, className: row.completed ? "records-done" : "records-stopped" }];
      })));
    if (shown.rows.length <= PAGE_ROWS) {
      return;
    }
    var pager = room.appendChild(element("div", "records-pager"));
    pager.appendChild(pageButton(shown.previousPage, firstRow > 0, -PAGE_ROWS));
    pager.appendChild(element("p", "records-page-line",
      pageLine(shown.pagePattern, [firstRow + 1, firstRow + rows.length, shown.rows.length])));
    pager.appendChild(pageButton(shown.nextPage, firstRow + PAGE_ROWS < shown.rows.length,
      PAGE_ROWS));
  }

  function turnPage(rows) {
    if (!shown) {
      return;
    }
    var next = Math.max(0, firstRow + rows);
    if (next === firstRow || next >= shown.rows.length) {
      return;
    }
    var focused = document.activeElement;
    var keepFocus = focused && focused.classList.contains("records-page-button");
    firstRow = next;
    renderPage();
    if (keepFocus) {
      // The focus stays on the button pressed, or on the other one where that one ends.
      var buttons = dialog.querySelectorAll(".records-page-button");
      var pressed = buttons[rows > 0 ? 1 : 0];
      (pressed.disabled ? buttons[rows > 0 ? 0 : 1] : pressed).focus({ preventScroll: true });
    }
  }

  function makeDialog() {
    dialog = document.body.appendChild(element("dialog", "records"));
    dialog.id = "records";
    dialog.setAttribute("aria-labelledby", "records-title");
    dialog.appendChild(element("div", "records-card"));
    // A press on the veil around the card goes back to the menu, as the button does. The
    // page's own handlers would hand the focus to the game after a press, not to the opener.
    dialog.addEventListener("click", function (event) {
      event.stopPropagation();
      if (event.target === dialog) {
        closeRecords();
      }
    });
    dialog.addEventListener("close", function () {
      window.ramondiDialog.act("records_close");
      if (opener) {
        opener.focus({ preventScroll: true });
      }
    });
  }

  function openRecords() {
    var records = readRecords();
    if (!records) {
      return;
    }
    if (!dialog) {
      makeDialog();
    }
    shown = records;
    firstRow = 0;
    var close = fill(records);
    renderPage();
    if (!dialog.open) {
      dialog.showModal();
      // With 읽어 주기 on, the program reads the records' title and totals rather than the menu.
      window.ramondiDialog.act("records_open");
    }
    // The chart is drawn once the dialog shows and its width is known.
    var room = dialog.querySelector(".records-chart-room");
    if (room) {
      var size = chartSize(room.getBoundingClientRect().width, records.days.length);
      var drawn = chart(records, size);
      if (size !== WIDE_CHART) {
        drawn.style.width = size.width + "px";
      }
      room.appendChild(drawn);
      // The newest day in sight first; a chart wider than the screen is swiped along, or
      // scrolled with the arrow keys once it has the focus.
      room.scrollLeft = room.scrollWidth;
      if (room.scrollWidth > room.clientWidth) {
        room.tabIndex = 0;
        room.setAttribute("role", "group");
        room.setAttribute("aria-label", records.chartTitle);
      }
    }
    close.focus({ preventScroll: true });
    // The dialog opens at its top, where the chart is, whatever the focus scrolled to.
    dialog.scrollTop = 0;
    dialog.scrollLeft = 0;
  }

  function closeRecords() {
    if (dialog && dialog.open) {
      dialog.close();
    }
  }

  if (opener) {
    opener.addEventListener("click", openRecords);
  }

  // While the records are open no key reaches the game but A, which reads them again; on the
  // menu R opens them.
  window.ramondiDialog.keys(function () {
    return dialog;
  }, "KeyR", openRecords, function (event) {
    if (event.key === "Escape") {
      event.preventDefault();
      closeRecords();
    } else if (event.key === "PageDown" || event.key === "PageUp") {
      event.preventDefault();
      turnPage(event.key === "PageDown" ? PAGE_ROWS : -PAGE_ROWS);
    } else if (window.ramondiDialog.isSayAgain(event)) {
      event.preventDefault();
      window.ramondiDialog.act("say_again");
    }
  });
})();
