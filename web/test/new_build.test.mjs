// A phone that has kept the site meets the next build: the build gives the one file that
// changed a new address, and the next visit's service worker keeps that copy alone, so the cache
// holds one copy of each file however many builds come.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { openPhone, closePhone, watchProblems, waitForState, repoRoot, siteDir } from "./harness.mjs";

// A copy of the site, to build again in place.
const site = mkdtempSync(path.join(os.tmpdir(), "ruvu-site-"));
cpSync(siteDir, site, { recursive: true });
let opened;

after(async () => {
  await closePhone(opened);
  rmSync(site, { recursive: true, force: true });
});

// The versions of `names` the worker's cache holds ("?v=..."), by name, in the page.
const kept = (page, names) => page.evaluate(async (wanted) => {
  const keys = await (await caches.open("ruvu-site")).keys();
  const found = Object.fromEntries(wanted.map((n) => [n, []]));
  for (const url of keys.map((r) => new URL(r.url)))
    found[url.pathname.slice(1)]?.push(url.search);
  return found;
}, names);

const inMenu = (s) => s.running && s.scene === "MainMenu";

test("a changed file gets a new address, and the next visit's worker drops its old copy", async () => {
  opened = await openPhone({ width: 412, height: 915 }, 1, site);
  const page = await opened.context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.goto(opened.server.url);
  await waitForState(page, inMenu, "the main menu");
  const first = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return siteVersions;
  });
  const names = ["ruvu.js", "ruvu.wasm", "ruvu.data"];
  assert.deepEqual(await kept(page, names),
                   Object.fromEntries(names.map((n) => [n, [`?v=${first[n]}`]])));

  // The next build changes ruvu.js alone.
  appendFileSync(path.join(site, "ruvu.js"), "\n// the next build\n");
  execFileSync(process.execPath,
               [path.join(repoRoot, "web", "tools", "version_site.mjs"), path.join(repoRoot, "web"), site]);
  await page.reload();
  await waitForState(page, inMenu, "the main menu of the next build");
  const next = await page.evaluate(() => siteVersions);
  assert.notEqual(next["ruvu.js"], first["ruvu.js"]);
  assert.deepEqual({ ...next, "ruvu.js": first["ruvu.js"] }, first, "every other file keeps its address");

  // The old worker keeps the new copy as it comes; the new one, once the browser has checked
  // the worker (as it does on visits; here Chromium answers this first check after a minute),
  // drops the old.
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  const want = Object.fromEntries(names.map((n) => [n, [`?v=${next[n]}`]]));
  const deadline = Date.now() + 30000;
  let now = await kept(page, names);
  while (JSON.stringify(now) !== JSON.stringify(want) && Date.now() < deadline) {
    await page.waitForTimeout(200);
    now = await kept(page, names);
  }
  assert.deepEqual(now, want);
  assert.deepEqual(problems, []);
  await page.close();
});
