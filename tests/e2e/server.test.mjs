// The bundled server (scripts/lib/web-server.mjs): the compressed copy the request accepts,
// revalidation by ETag, and nothing outside its directory.
import assert from "node:assert/strict";
import { request } from "node:http";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { GAME_URL, test } from "./helpers.mjs";

// The raw response: status, headers and the bytes as sent.
function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    const url = new URL(GAME_URL);
    const sent = request(
      { host: url.hostname, port: url.port, path, headers },
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () =>
          resolve({ status: response.statusCode, headers: response.headers,
            body: Buffer.concat(chunks) }));
      },
    );
    sent.on("error", reject);
    sent.end();
  });
}

const DECODE = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (bytes) => bytes };

test("each file goes out in the coding the browser accepts", async () => {
  const plain = await get("/ramondi.wasm");
  assert.equal(plain.status, 200);
  assert.equal(plain.headers["content-type"], "application/wasm");
  for (const [accept, coding] of [
    ["gzip, deflate, br, zstd", "br"],
    ["gzip", "gzip"],
    ["br;q=0, gzip", "gzip"],
    ["identity", undefined],
    ["", undefined],
  ]) {
    const response = await get("/ramondi.wasm", { "Accept-Encoding": accept });
    assert.equal(response.headers["content-encoding"], coding, accept);
    assert.equal(response.headers.vary, "Accept-Encoding");
    assert.equal(Number(response.headers["content-length"]), response.body.length);
    assert.ok(DECODE[coding](response.body).equals(plain.body), `${accept}: the same file`);
  }
  const page = await get("/", { "Accept-Encoding": "br" });
  assert.equal(page.headers["content-type"], "text/html; charset=utf-8");
  assert.match(brotliDecompressSync(page.body).toString(), /<title>라몬디<\/title>/);
});

test("a revalidation with the file's ETag gets 304 and no body", async () => {
  const first = await get("/host.js", { "Accept-Encoding": "br" });
  const again = await get("/host.js", { "Accept-Encoding": "br", "If-None-Match": first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const otherCoding = await get("/host.js", { "If-None-Match": first.headers.etag });
  assert.equal(otherCoding.status, 200, "the plain file has an ETag of its own");
});

test("nothing outside the served directory", async () => {
  for (const path of ["/%2e%2e/CMakeLists.txt", "/..%2fCMakeLists.txt", "/nothing.js", "/%00"]) {
    assert.equal((await get(path)).status, 404, path);
  }
});
