// A static server for the browser build on 127.0.0.1: sends the brotli or gzip copy that
// scripts/lib/web-pack.mjs put beside a file when the browser accepts it, with Content-Encoding,
// and answers a revalidation by ETag with 304, so the service worker's checks cost no download.
//
// Usage: node web-server.mjs DIR [PORT]   (port 0 or none: a free one)
// Prints "Serving HTTP on 127.0.0.1 port N" once it listens. Runs on Debian's Node.js (18).
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, resolve, sep } from "node:path";

const [dir, port = "0"] = process.argv.slice(2);
if (!dir) {
  console.error("usage: node web-server.mjs DIR [PORT]");
  process.exit(2);
}
const root = resolve(dir);

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".ttf": "font/ttf",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".csv": "text/csv; charset=utf-8",
  // Shown as text by every browser, where text/markdown would be downloaded.
  ".md": "text/plain; charset=utf-8",
};
// What the page may load and run: its own files only, the program compiled from its own
// WebAssembly, and no page may frame it. web/index.html carries the same policy, but for
// frame-ancestors, which a meta tag cannot give, for servers that send none.
const POLICY = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'",
  "img-src 'self'",
  "font-src 'self'",
  "connect-src 'self'",
  "manifest-src 'self'",
  "worker-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
  "object-src 'none'",
  "frame-ancestors 'none'",
].join("; ");
// Preferred first.
const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];

function fileStat(path) {
  try {
    const stat = statSync(path);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// The codings the request accepts, by name: q=0 refuses one.
function accepted(header) {
  const names = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) {
      names.add(name);
    }
  }
  return names;
}

function send(response, status, headers, body) {
  response.writeHead(status, headers);
  response.end(body);
}

const server = createServer((request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    return send(response, 405, { Allow: "GET, HEAD" }, "");
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://host").pathname);
  } catch {
    return send(response, 400, {}, "");
  }
  if (name.endsWith("/")) {
    name += "index.html";
  }
  const path = join(root, name);
  const original = name.includes("\0") || !path.startsWith(root + sep) ? null : fileStat(path);
  if (!original) {
    return send(response, 404, { "Content-Type": "text/plain; charset=utf-8" }, "Not found\n");
  }

  // A copy older than its file is left over from an earlier build and is not sent.
  const accepts = accepted(request.headers["accept-encoding"]);
  let file = path;
  let stat = original;
  let coding = null;
  for (const [encoding, suffix] of ENCODINGS) {
    const copy = accepts.has(encoding) ? fileStat(path + suffix) : null;
    if (copy && copy.mtimeMs >= original.mtimeMs) {
      [file, stat, coding] = [path + suffix, copy, encoding];
      break;
    }
  }

  const etag = `"${original.size.toString(36)}-${Math.floor(original.mtimeMs).toString(36)}` +
    `${coding ? `-${coding}` : ""}"`;
  const headers = {
    "Content-Type": TYPES[extname(path)] || "application/octet-stream",
    "Cache-Control": "no-cache",
    "Content-Security-Policy": POLICY,
    ETag: etag,
    Vary: "Accept-Encoding",
  };
  if (coding) {
    headers["Content-Encoding"] = coding;
  }
  const known = String(request.headers["if-none-match"] || "").split(",").map((t) => t.trim());
  if (known.includes(etag)) {
    return send(response, 304, headers, "");
  }
  headers["Content-Length"] = stat.size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    return response.end();
  }
  createReadStream(file).pipe(response);
});

server.listen(Number(port), "127.0.0.1", () => {
  console.log(`Serving HTTP on 127.0.0.1 port ${server.address().port}`);
});
