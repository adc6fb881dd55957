// Makes the browser program's JavaScript (ramondi.js, as emcc links it) and the page's own scripts
// smaller in place, with Debian's terser: emcc here only strips its whitespace. The names the page and the program share
// are properties of Module and the keys of the program's imports, which terser leaves as they
// are; only names local to a function are shortened, so the page's own scripts still find every
// global of the program.
//
// Usage: node web-minify.mjs FILE
// Runs on Debian's own Node.js (18) with NODE_PATH=/usr/share/nodejs, where node-terser lives.
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";

const [file] = process.argv.slice(2);
if (!file) {
  console.error("usage: node web-minify.mjs FILE");
  process.exit(2);
}

// Debian's terser is found through NODE_PATH, which only require() reads.
const { minify } = createRequire(import.meta.url)("terser");

const code = readFileSync(file, "utf8");
const result = await minify(code, {
  ecma: 2017,
  compress: { passes: 2 },
  mangle: { toplevel: false },
  format: { comments: false },
});
if (!result.code || result.code.length >= code.length) {
  console.error(`web-minify: ${file} did not get smaller`);
  process.exit(1);
}
writeFileSync(file, result.code);
