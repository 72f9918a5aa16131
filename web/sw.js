// The site's service worker: the game plays offline once it has been opened.
// Network first, so a new build is picked up whenever the site can be reached; every
// same-site file fetched (the page, the game, its data, tracks fetched later) is kept, and
// served from the cache when the network fails. The time source is always asked afresh.
"use strict";
const CACHE = "ruvu-site";
const CORE = ["./", "index.html", "ruvu.js", "ruvu.wasm", "ruvu.data", "manifest.webmanifest",
              "icon-192.png", "icon-512.png", "icon-maskable-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

function keep(request, response) {
  if (response.ok && response.status === 200) {
    const copy = response.clone();
    caches.open(CACHE).then((c) => c.put(request, copy));
  }
  return response;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin ||
      url.pathname.endsWith("set_date.php"))
    return;
  event.respondWith(
    fetch(request).then((response) => keep(request, response)).catch(() =>
      caches.match(request, { ignoreSearch: true }).then((hit) =>
        hit || (request.mode === "navigate" ? caches.match("index.html") : Response.error()))));
});
