// Makes the browser program's JavaScript (ramondi.js, as emcc links it), the page's own scripts and
// its style sheets smaller in place, with Debian's terser: emcc here only strips its whitespace. The names the page and the program share
// are properties of Module and the keys of the program's imports, which terser leaves as they
// are; in the page's scripts only names local to a function are shortened, so that each still
// finds the globals of the others.
//
// Usage: node web-minify.mjs FILE
// Runs on Debian's own Node.js (18) with NODE_PATH=/usr/share/nodejs, where node-terser lives.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { basename } from "node:path";

const [file] = process.argv.slice(2);
if (!file) {
  console.error("usage: node web-minify.mjs FILE");
  process.exit(2);
}

const code = readFileSync(file, "utf8");

// A style sheet loses its comments and the white space around its punctuation. The page's sheets
// hold no text in quotes that either could stand in, and a space before a colon, which can mean
// a descendant, stays.
if (file.endsWith(".css")) {
  const shortened = code.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ")
    .replace(/\s*([{};,>])\s*/g, "$1").replace(/;}/g, "}").trim();
  writeFileSync(file, shortened + "\n");
  process.exit(0);
}

// Debian's terser is found through NODE_PATH, which only require() reads.
const { minify } = createRequire(import.meta.url)("terser");

// The program's own file keeps its names to itself: the page reaches it only through Module,
// so its other top-level names are shortened too and those it never uses are left out. The
// page's scripts share their globals with each other and keep them.
const program = basename(file) === "ramondi.js";
const result = await minify(code, {
  ecma: 2017,
  compress: { passes: 2, toplevel: program },
  mangle: { toplevel: program, reserved: ["Module"] },
  format: { comments: false },
});
if (!result.code || result.code.length >= code.length) {
  console.error(`web-minify: ${file} did not get smaller`);
  process.exit(1);
}
writeFileSync(file, result.code);
