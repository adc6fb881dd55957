// Finishes the browser build in its directory: draws the home-screen icons, writes the service
// worker with the content hash of every file the page needs, and puts a gzip and a brotli copy
// beside each file that they make smaller, for scripts/lib/web-server.mjs to send.
//
// Usage: node web-pack.mjs BUILD_DIR SERVICE_WORKER_TEMPLATE
// Runs on Debian's own Node.js (18), so it uses nothing newer.
import { createHash } from "node:crypto";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, deflateSync, gzipSync } from "node:zlib";

const [dir, template] = process.argv.slice(2);
if (!dir || !template) {
  console.error("usage: node web-pack.mjs BUILD_DIR SERVICE_WORKER_TEMPLATE");
  process.exit(2);
}

// Every file the game needs to start, as the page names them: the build writes the list.
const PAGE_FILES = readFileSync(join(dir, "page-files.txt"), "utf8").split("\n").filter(Boolean);
const COMPRESSED = /\.(html|css|js|wasm|webmanifest|svg|md)$/;

// ---- The icon ----------------------------------------------------------------------------------

// Three option bars in their order, each with its marker, on the game's header green; in units
// of the icon's side. The maskable icon fills its square, so the shapes sit inside the middle
// 80 % that every launcher keeps.
const GREEN = [92, 142, 100];
const WHITE = [255, 255, 255];
const ACCENT = [250, 191, 96];
const BARS = [
  { y: 0.32, right: 0.78 },
  { y: 0.5, right: 0.71 },
  { y: 0.68, right: 0.78 },
];
const BAR_LEFT = 0.39;
const BAR_HEIGHT = 0.12;
const MARK_X = 0.28;
const MARK_RADIUS = 0.06;

// Signed distance from (x, y) to a rounded rectangle; negative inside.
function roundedBox(x, y, left, top, right, bottom, radius) {
  const dx = Math.max(left + radius - x, 0, x - (right - radius));
  const dy = Math.max(top + radius - y, 0, y - (bottom - radius));
  const outside = Math.hypot(dx, dy);
  const inside = Math.min(
    Math.max(x - (right - radius), left + radius - x, y - (bottom - radius), top + radius - y),
    0,
  );
  return (outside > 0 ? outside : inside) - radius;
}

// The icon's shapes, back to front: [colour, signed distance of a point in units].
function shapes(corner) {
  const list = [[GREEN, (x, y) => roundedBox(x, y, 0, 0, 1, 1, corner)]];
  for (const bar of BARS) {
    const top = bar.y - BAR_HEIGHT / 2;
    list.push([WHITE, (x, y) =>
      roundedBox(x, y, BAR_LEFT, top, bar.right, top + BAR_HEIGHT, BAR_HEIGHT / 2)]);
    list.push([ACCENT, (x, y) => Math.hypot(x - MARK_X, y - bar.y) - MARK_RADIUS]);
  }
  return list;
}

function svgIcon(corner) {
  const parts = [`<rect width="1" height="1" rx="${corner}" fill="rgb(${GREEN})"/>`];
  for (const bar of BARS) {
    parts.push(`<rect x="${BAR_LEFT}" y="${bar.y - BAR_HEIGHT / 2}" width="${bar.right - BAR_LEFT}"` +
      ` height="${BAR_HEIGHT}" rx="${BAR_HEIGHT / 2}" fill="rgb(${WHITE})"/>`);
    parts.push(`<circle cx="${MARK_X}" cy="${bar.y}" r="${MARK_RADIUS}" fill="rgb(${ACCENT})"/>`);
  }
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1">${parts.join("")}</svg>\n`;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function pngChunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// An RGBA PNG of the shapes at `size` pixels, each edge smoothed over one pixel.
function pngIcon(size, corner) {
  const layers = shapes(corner);
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let py = 0; py < size; py++) {
    const row = py * (size * 4 + 1);
    for (let px = 0; px < size; px++) {
      const x = (px + 0.5) / size;
      const y = (py + 0.5) / size;
      let rgb = [0, 0, 0];
      let alpha = 0;
      for (const [colour, distance] of layers) {
        const cover = Math.min(1, Math.max(0, 0.5 - distance(x, y) * size));
        const out = cover + alpha * (1 - cover);
        if (out > 0) {
          rgb = rgb.map((c, i) => (colour[i] * cover + c * alpha * (1 - cover)) / out);
        }
        alpha = out;
      }
      rows.set([...rgb.map(Math.round), Math.round(alpha * 255)], row + 1 + px * 4);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits a channel, RGBA, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pngChunk("IHDR", header),
    pngChunk("IDAT", deflateSync(rows, { level: 9 })),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
}

const ROUNDED = 0.22;
writeFileSync(join(dir, "icon.svg"), svgIcon(ROUNDED));
writeFileSync(join(dir, "icon-192.png"), pngIcon(192, ROUNDED));
writeFileSync(join(dir, "icon-512.png"), pngIcon(512, ROUNDED));
writeFileSync(join(dir, "icon-maskable.png"), pngIcon(512, 0));

// ---- The service worker ------------------------------------------------------------------------

const hashes = {};
for (const file of PAGE_FILES) {
  hashes[file] = createHash("sha256").update(readFileSync(join(dir, file))).digest("hex");
}
writeFileSync(join(dir, "sw.js"),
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
