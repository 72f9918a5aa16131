// The site's service worker: the game plays offline once it has been opened.
// A file asked for by its version ("ruvu.wasm?v=...") never changes: it is served from the
// cache once kept, without asking the network, and kept only when its bytes are that version.
// The page and every other file go network first, so a new build is picked up whenever the site
// can be reached, and are served from the cache when the network fails. A new build's worker
// drops what its pages no longer ask for (the versions before), so the cache holds one copy of
// each file. The time source is always asked afresh.
"use strict";
const CACHE = "ruvu-site";
// Each file's version by its name in the site, written by the build (web/tools/version_site.mjs);
// empty in a development copy, whose page asks for every file by its plain name.
const VERSIONS = {};
// Kept at install, so that a reload plays offline; tracks and songs are kept as they come.
const CORE = ["ruvu.js", "ruvu.wasm", "ruvu.data", "manifest.webmanifest", "icon-192.png",
              "icon-512.png", "icon-maskable-512.png"];

const base = new URL("./", self.location.href);
const siteName = (url) => url.pathname.slice(base.pathname.length);
const address = (name) => (VERSIONS[name] ? `${name}?v=${VERSIONS[name]}` : name);

async function versionOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, "0")).join("");
}

// Keeps the answer for a versioned address when its bytes are that version (a server may answer
// an old version's address with today's file).
async function keepVersion(request, response) {
  const copy = response.clone();
  if (await versionOf(await response.arrayBuffer()) === new URL(request.url).searchParams.get("v"))
    await (await caches.open(CACHE)).put(request, copy);
}

function keep(request, response) {
  if (response.ok && response.status === 200) {
    const copy = response.clone();
    caches.open(CACHE).then((c) => c.put(request, copy));
  }
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(["./", "index.html", ...CORE.filter((n) => !VERSIONS[n])]);
    await Promise.all(CORE.filter((n) => VERSIONS[n]).map(async (name) => {
      const request = new Request(address(name));
      const response = await fetch(request);
      if (!response.ok)
        throw new Error(`${name}: HTTP ${response.status}`);
      await keepVersion(request, response);
    }));
    await self.skipWaiting();
  })());
});

// Keeps what this build's pages ask for: a file at its version, or by its plain name when the
// build gives it none.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const request of await cache.keys()) {
      const url = new URL(request.url);
      if (url.searchParams.get("v") !== (VERSIONS[siteName(url)] || null))
        await cache.delete(request);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin ||
      url.pathname.endsWith("set_date.php"))
    return;
  if (url.searchParams.has("v")) {
    // The page has the answer as it comes; it is checked and kept beside.
    event.respondWith(caches.match(request, { ignoreVary: true }).then((hit) => hit ||
      fetch(request).then((response) => {
        if (response.status === 200)
          event.waitUntil(keepVersion(request, response.clone()));
        return response;
      })));
    return;
  }
  event.respondWith(
    fetch(request).then((response) => keep(request, response)).catch(() =>
      caches.match(request, { ignoreSearch: true }).then((hit) =>
        hit || (request.mode === "navigate" ? caches.match("index.html") : Response.error()))));
});
