// The page's colours have one home, the program's palettes in src/content/constants.h: every
// colour the served page writes (its stylesheets, markup, scripts and manifest) is one of them,
// and the stylesheet written from them at build time names each role as the palettes do.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "./helpers.mjs";

const WEB_DIR = process.env.RAMONDI_WEB_DIR;
const CONSTANTS = new URL("../../src/content/constants.h", import.meta.url);
// The program itself, and the worker that only lists the files: no colour of the page's.
const NOT_THE_PAGE = new Set(["ramondi.js", "sw.js"]);

if (!WEB_DIR) {
  throw new Error("RAMONDI_WEB_DIR must name the built build-web/ (scripts/test.d/web sets it)");
}

// Every palette of constants.h as { name: { ROLE: "r, g, b" } }.
function palettes() {
  const text = readFileSync(CONSTANTS, "utf8");
  const found = {};
  for (const [, name, body] of text.matchAll(/constexpr \w+ (\w+)\{([^;]*)\};/g)) {
    const roles = {};
    for (const [, role, r, g, b] of body.matchAll(/\.(\w+) = \{(\d+), (\d+), (\d+)\}/g)) {
      roles[role] = `${r}, ${g}, ${b}`;
    }
    if (Object.keys(roles).length > 0) {
      found[name] = roles;
    }
  }
  return found;
}

const NAMED = { white: "255, 255, 255", black: "0, 0, 0", red: "255, 0, 0", green: "0, 128, 0",
  blue: "0, 0, 255", gray: "128, 128, 128", grey: "128, 128, 128", yellow: "255, 255, 0" };

// The colours written in `text`, each as [as written, "r, g, b"].
function coloursIn(text) {
  const found = [];
  for (const [written, hex] of text.matchAll(/#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b/g)) {
    const full = hex.length === 3 ? [...hex].map((c) => c + c).join("") : hex;
    found.push([written, [0, 2, 4].map((i) => parseInt(full.slice(i, i + 2), 16)).join(", ")]);
  }
  for (const [written, r, g, b] of
    text.matchAll(/rgba?\(\s*(\d+)[\s,]+(\d+)[\s,]+(\d+)[^)]*\)/g)) {
    found.push([written, `${r}, ${g}, ${b}`]);
  }
  // A colour keyword only where a colour stands: a property's whole value.
  for (const match of text.matchAll(new RegExp(
    `:\\s*(${Object.keys(NAMED).join("|")})\\s*[;}!]`, "g"))) {
    found.push([match[0], NAMED[match[1]]]);
  }
  return found;
}

test("every colour of the page is one of the program's palettes", () => {
  const known = new Set(Object.values(palettes()).flatMap((roles) => Object.values(roles)));
  assert.ok(known.size >= 12, `the palettes read from constants.h: ${[...known].join(" | ")}`);
  const files = readFileSync(join(WEB_DIR, "page-files.txt"), "utf8").split("\n")
    .filter((name) => /\.(css|html|js|webmanifest)$/.test(name) && !NOT_THE_PAGE.has(name));
  assert.ok(files.includes("host.css") && files.includes("palette.css"), files.join(" "));
  const strangers = [];
  for (const file of files) {
    const text = readFileSync(join(WEB_DIR, file), "utf8").replace(/\/\*[\s\S]*?\*\//g, "");
    for (const [written, rgb] of coloursIn(text)) {
      if (!known.has(rgb)) {
        strangers.push(`${file}: ${written}`);
      }
    }
  }
  assert.deepEqual(strangers, []);
});

test("the page's palette names every role of the program's palettes, in both", () => {
  const all = palettes();
  const css = readFileSync(join(WEB_DIR, "palette.css"), "utf8");
  const block = (selector) => {
    const start = css.indexOf(`${selector} {`);
    assert.ok(start >= 0, selector);
    return css.slice(start, css.indexOf("}", start));
  };
  const property = (role) => `--${role.toLowerCase().replaceAll("_", "-")}`;
  for (const [selector, names] of [[":root", ["COLORS", "PAGE_COLORS"]],
    [":root.high-contrast", ["HIGH_CONTRAST_PAGE_COLORS"]]]) {
    for (const name of names) {
      for (const [role, rgb] of Object.entries(all[name])) {
        assert.ok(block(selector).includes(`${property(role)}: rgb(${rgb});`),
          `${selector} ${property(role)} from ${name}`);
      }
    }
  }
  // In high contrast the page's text, outlines and ring take the canvas's colours.
  for (const role of ["BLACK", "DARK_GRAY", "PANEL_BORDER", "HEADER", "ACCENT"]) {
    assert.ok(block(":root.high-contrast").includes(
      `${property(role)}: rgb(${all.HIGH_CONTRAST_COLORS[role]});`), role);
  }
});
