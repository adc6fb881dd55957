// Finishes the browser build in its directory: writes the service worker with the content hash of
// every file the page needs and the release's cache name (from the version in the build's
// manifest), and puts a gzip and a brotli copy beside each file that they make smaller, for
// scripts/lib/web-server.mjs to send.
//
// Usage: node web-pack.mjs BUILD_DIR SERVICE_WORKER_TEMPLATE
// Runs on Debian's own Node.js (18), so it uses nothing newer.
import { createHash } from "node:crypto";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [dir, template] = process.argv.slice(2);
if (!dir || !template) {
  console.error("usage: node web-pack.mjs BUILD_DIR SERVICE_WORKER_TEMPLATE");
  process.exit(2);
}

// Every file the game needs to start, as the page names them: the build writes the list.
const PAGE_FILES = readFileSync(join(dir, "page-files.txt"), "utf8").split("\n").filter(Boolean);
const COMPRESSED = /\.(html|css|js|wasm|webmanifest|svg|md)$/;

// ---- The service worker ------------------------------------------------------------------------

const hashes = {};
for (const file of PAGE_FILES) {
  hashes[file] = createHash("sha256").update(readFileSync(join(dir, file))).digest("hex");
}
const { version } = JSON.parse(readFileSync(join(dir, "manifest.webmanifest"), "utf8"));
if (!/^[0-9]+\.[0-9]+\.[0-9]+$/.test(version ?? "")) {
  console.error(`web-pack: the manifest's version "${version}" is not x.y.z`);
  process.exit(1);
}
writeFileSync(join(dir, "sw.js"),
  `self.RAMONDI_CACHE = ${JSON.stringify(`ramondi-${version}`)};\n` +
  `self.RAMONDI_FILES = ${JSON.stringify(hashes, null, 2)};\n` + readFileSync(template, "utf8"));

// ---- Compressed copies -------------------------------------------------------------------------

for (const file of [...PAGE_FILES, "sw.js"].filter((name) => COMPRESSED.test(name))) {
  const bytes = readFileSync(join(dir, file));
  const copies = {
    gz: gzipSync(bytes, { level: 9 }),
    br: brotliCompressSync(bytes, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    const path = join(dir, `${file}.${suffix}`);
    if (packed.length < bytes.length) {
      writeFileSync(path, packed);
    } else if (existsSync(path)) {
      rmSync(path);
    }
  }
}
