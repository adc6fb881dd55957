// The printable summary, from the records dialog's "인쇄용 요약" button: the program makes the
// whole page (window.Module._ramondi_summary_html), the very page the desktop writes to a file.
// This file only moves its body into the host page, gives its style sheet to the document through
// the CSSOM (the page's policy takes no inline style) and asks the browser to print; summary.css
// keeps it off the screen and alone in the print.
"use strict";

(function () {
  var sheet = null;

  // The program's page: its style sheet's text, and the rest parsed apart from this document, so
  // that nothing in it runs or loads here. The style element is taken out before parsing, as the
  // page's policy would refuse it even there.
  function readPage(player) {
    try {
      var html = Module.UTF8ToString(typeof player === "number"
        ? Module._ramondi_player_summary_html(player) : Module._ramondi_summary_html());
      var open = html.indexOf("<style>");
      var close = html.indexOf("</style>");
      if (open < 0 || close < open) {
        return null;
      }
      var rest = html.slice(0, open) + html.slice(close + "</style>".length);
      return {
        css: html.slice(open + "<style>".length, close),
        document: new DOMParser().parseFromString(rest, "text/html")
      };
    } catch (e) {
      return null;
    }
  }

  // The summary of player `player` while others share the copy; of the only one otherwise.
  function printSummary(player) {
    var page = readPage(player);
    if (!page) {
      return;
    }
    if (!sheet) {
      sheet = new CSSStyleSheet();
      document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
    }
    sheet.replaceSync(page.css);
    var room = document.getElementById("summary-print");
    if (!room) {
      room = document.body.appendChild(document.createElement("div"));
      room.id = "summary-print";
    }
    var body = page.document.body;
    room.replaceChildren.apply(room, Array.prototype.map.call(body.childNodes, function (node) {
      return document.importNode(node, true);
    }));
    // The browser prints the title at the top of the sheet: the summary's, not the game's.
    var title = document.title;
    document.title = page.document.title;
    window.print();
    document.title = title;
  }

  window.ramondiSummary = { print: printSummary };
})();
