// The service worker: keeps every file of the game in the browser's cache, so that after one
// visit the game starts without a network. The build writes the files' content hashes above
// (self.RAMONDI_FILES) and the release's cache name (self.RAMONDI_CACHE); a new build changes
// them, so its worker is installed at the next visit, takes over at once and keeps only its own
// files. A file whose hash did not change is not
// fetched again.
"use strict";

const FILES = self.RAMONDI_FILES;
// One cache per release, "ramondi-<version>"; the release's files are keyed by hash inside it.
const CACHE = self.RAMONDI_CACHE;
const OWN_CACHES = /^ramondi(-|$)/;

// The cache key of a file: its name with its content hash, relative to the worker's scope.
function keyOf(file) {
  return new URL(`${file}?sha256=${FILES[file]}`, self.registration.scope).href;
}

// The file a request of the scope asks for, or undefined; the scope's root is the page.
function fileOf(request) {
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) {
    return undefined;
  }
  const file = new URL(request.url).pathname.slice(new URL(self.registration.scope).pathname.length);
  const name = file === "" ? "index.html" : file;
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : undefined;
}

async function sha256(response) {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// Fetches each file whose hash the cache lacks. A file that a newer build has replaced on the
// server meanwhile fails the install, which the next visit tries again with that build's worker.
async function install() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.keys(FILES).map(async (file) => {
    if (await cache.match(keyOf(file))) {
      return;
    }
    // A file that an earlier release's cache holds with the same hash is not fetched again.
    const earlier = await caches.match(keyOf(file));
    if (earlier) {
      await cache.put(keyOf(file), earlier);
      return;
    }
    const response = await fetch(new URL(file, self.registration.scope), { cache: "no-cache" });
    if (!response.ok || (await sha256(response)) !== FILES[file]) {
      throw new Error(`${file} is not the file of this build`);
    }
    await cache.put(keyOf(file), response);
  }));
}

// Keeps only this release's cache, and in it only this build's files.
async function activate() {
  for (const name of await caches.keys()) {
    if (OWN_CACHES.test(name) && name !== CACHE) {
      await caches.delete(name);
    }
  }
  const cache = await caches.open(CACHE);
  const keep = new Set(Object.keys(FILES).map(keyOf));
  for (const request of await cache.keys()) {
    if (!keep.has(request.url)) {
      await cache.delete(request);
    }
  }
  await self.clients.claim();
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(activate());
});

self.addEventListener("fetch", (event) => {
  const file = fileOf(event.request);
  if (file === undefined) {
    return;
  }
  event.respondWith(caches.match(keyOf(file)).then((hit) => hit || fetch(event.request)));
});
