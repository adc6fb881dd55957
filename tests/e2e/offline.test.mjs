// The browser game as an app: its manifest and icons, a start without a network after one
// visit, and a new build that replaces the old at the next visit.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import {
  appendFileSync,
  copyFileSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import {
  GAME_URL,
  downloadSessions,
  isQuestion,
  isStudy,
  nextPayload,
  openGame,
  payloadCount,
  sharedBrowser,
  test,
} from "./helpers.mjs";

const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const BUILD_DIR = process.env.RAMONDI_WEB_DIR;
if (!BUILD_DIR) {
  throw new Error("RAMONDI_WEB_DIR must name the served build-web/ (scripts/test.d/web sets it)");
}

const browser = sharedBrowser();

// Resolves once the page is served by an active service worker.
function servedByWorker(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {
    timeout: 15000,
  });
}

// The release's version, from the one place that names it.
const VERSION = readFileSync(join(ROOT, "CMakeLists.txt"), "utf8")
  .match(/^project\(ramondi VERSION ([0-9.]+) /m)[1];

// The caches of the page's origin, and the keys of release `version`'s own, relative to the page.
function cachedKeys(page, version = VERSION) {
  return page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return {
      caches: await caches.keys(),
      keys: (await cache.keys()).map((request) => request.url.slice(location.origin.length + 1)),
    };
  }, `ramondi-${version}`);
}

test("the manifest names the app in Korean with icons of its own", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  const href = await page.getAttribute("link[rel=manifest]", "href");
  const manifest = await (await page.request.get(new URL(href, GAME_URL).href)).json();
  assert.equal(manifest.name, "라몬디");
  assert.equal(manifest.version, VERSION);
  assert.equal(manifest.lang, "ko");
  assert.equal(manifest.display, "standalone");
  const sizes = [];
  for (const icon of manifest.icons) {
    const response = await page.request.get(new URL(icon.src, GAME_URL).href);
    assert.equal(response.status(), 200, icon.src);
    assert.equal(response.headers()["content-type"], icon.type, icon.src);
    if (icon.type === "image/png") {
      const png = await response.body();
      const side = png.readUInt32BE(16);
      assert.equal(`${side}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
      sizes.push(`${side} ${icon.purpose}`);
    }
  }
  assert.deepEqual(sizes.sort(), ["192 any", "512 any", "512 maskable"]);
});

test("after one visit the game starts and plays without a network", async (t) => {
  const { context, page } = await openGame(browser());
  t.after(() => context.close());
  await servedByWorker(page);

  await context.setOffline(true);
  await page.reload();
  await nextPayload(page, 0, (state) => state.menuVisible);
  const from = await payloadCount(page);
  await page.click("button[data-action=start]");
  const study = await nextPayload(page, from, isStudy);
  await page.keyboard.press("Space");
  const question = await nextPayload(page, study.index, isQuestion, 1);
  await page.keyboard.press("Space");
  await nextPayload(page, question.index, (state) => state.toastText !== "");
  await page.keyboard.press("Escape");
  await nextPayload(page, question.index, (state) => state.menuVisible);
  const rows = (await downloadSessions(page)).split("\r\n");
  assert.equal(rows.length, 3, "the header and the offline session's row");
  const fonts = await page.evaluate(() => document.fonts.check('26px "Ramondi"', "라몬디"));
  assert.ok(fonts, "the page's font came from the cache too");
});

// A copy of the served build, served by our own server on a port of its own.
async function servedCopy() {
  const dir = mkdtempSync(join(tmpdir(), "ramondi-web-"));
  for (const name of readdirSync(BUILD_DIR)) {
    if (statSync(join(BUILD_DIR, name)).isFile()) {
      copyFileSync(join(BUILD_DIR, name), join(dir, name));
    }
  }
  const server = spawn("node", [join(ROOT, "scripts/lib/web-server.mjs"), dir, "0"]);
  const url = await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.stdout.on("data", (data) => {
      const port = /port (\d+)/.exec(String(data));
      if (port) {
        resolve(`http://127.0.0.1:${port[1]}/`);
      }
    });
  });
  return {
    dir,
    url,
    stop() {
      server.kill();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// Resolves with the page's build mark (a custom property of host.css) once it is `expected`,
// across the page's own reloads.
async function buildMark(page, expected) {
  const deadline = Date.now() + 15000;
  let mark;
  while (Date.now() < deadline) {
    mark = await page
      .evaluate(() => getComputedStyle(document.documentElement).getPropertyValue("--build"))
      .catch(() => undefined);
    if (mark?.trim() === expected) {
      return expected;
    }
    await page.waitForTimeout(100);
  }
  return mark;
}

// A new build of the same release (a changed style sheet), and a new release with it.
const NEW_BUILDS = [
  { name: "a new build", version: VERSION, changed: ["host.css"] },
  { name: "a new release", version: "99.0.0", changed: ["host.css", "manifest.webmanifest"] },
];

for (const build of NEW_BUILDS) {
  test(`${build.name} replaces the old at the next visit, in a cache of its release`, async (t) => {
    const copy = await servedCopy();
    t.after(() => copy.stop());
    const context = await browser().newContext();
    t.after(() => context.close());
    const page = await context.newPage();
    await page.goto(copy.url);
    await servedByWorker(page);
    const before = await cachedKeys(page);
    assert.deepEqual(before.caches, [`ramondi-${VERSION}`]);

    appendFileSync(join(copy.dir, "host.css"), "\n:root { --build: 2; }\n");
    const manifest = join(copy.dir, "manifest.webmanifest");
    writeFileSync(manifest, readFileSync(manifest, "utf8").replace(VERSION, build.version));
    await new Promise((resolve, reject) => {
      spawn("node", [join(ROOT, "scripts/lib/web-pack.mjs"), copy.dir, join(ROOT, "web/sw.js")], {
        stdio: "inherit",
      }).on("exit", (code) => (code === 0 ? resolve() : reject(new Error(`pack: ${code}`))));
    });

    await page.reload();
    assert.equal(await buildMark(page, "2"), "2", "the visit after the new build shows it");
    await page.locator("#menu").waitFor({ state: "visible" });
    const now = await cachedKeys(page, build.version);
    assert.deepEqual(now.caches, [`ramondi-${build.version}`], "only the new release's cache");
    const changed = now.keys.filter((key) => !before.keys.includes(key));
    assert.deepEqual(changed.map((key) => key.split("?")[0]).sort(), build.changed);
    assert.equal(now.keys.length, before.keys.length, "the old build's copies are gone");

    await context.setOffline(true);
    await page.reload();
    assert.equal(await buildMark(page, "2"), "2", "offline, the new build");
    await page.locator("#menu").waitFor({ state: "visible" });
  });
}
