// The page's service worker: it keeps every file of the version a test was
// started with, so that a new deployment never changes the course under a
// test in progress, and it lets the page open and play with no network once
// it has been visited.
//
// The course files and the program carry a hash of their content in their
// names: such a file never changes, and is served from the cache first. The
// page itself and course.json are asked of the server first (a new version is
// seen at once) and served from the cache only when the server cannot be reached.
// The page tells the worker which files its test uses ({keep: [urls]}); files
// of older versions that no test uses are then dropped.
"use strict";

const CACHE = "kvplay";
const SHELL = ["./", "index.html", "kvplay.css", "manifest.webmanifest", "icon.svg", "course.json", "page.js",
               "booklet.js", "constants.js", "dialogs.js", "errors.js", "keypad.js", "keys.js", "loader.js",
               "prints.js", "reader.js", "results.js", "screen.js", "sheet.js", "sound.js", "store.js"];
const HASHED = /\.[0-9a-f]{16}\.[A-Za-z0-9]+$/;

async function cacheVersion(cache) {
  const response = await fetch("course.json", { cache: "no-cache" });
  if (!response.ok) return;
  const manifest = await response.clone().json();
  await cache.put("course.json", response);
  const entries = [...manifest.files, manifest.program, manifest.wasm, manifest.booklet].filter(Boolean);
  await Promise.all(entries.map(async (entry) => {
    if (!(await cache.match(entry.url))) await cache.add(entry.url);
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(SHELL.filter((n) => n !== "course.json").map((n) => cache.add(n).catch(() => {})));
    await cacheVersion(cache).catch(() => {});
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("message", (event) => {
  const keep = event.data && event.data.keep;
  if (!Array.isArray(keep)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const wanted = new Set(keep.map((u) => new URL(u, self.registration.scope).href));
    for (const request of await cache.keys())
      if (HASHED.test(new URL(request.url).pathname) && !wanted.has(request.url)) await cache.delete(request);
    await Promise.all([...wanted].map(async (url) => {
      if (!(await cache.match(url))) await cache.add(url).catch(() => {});
    }));
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (HASHED.test(url.pathname)) {
      const kept = await cache.match(request);
      if (kept) return kept;
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    }
    try {
      const response = await fetch(request, { cache: "no-cache" });
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (e) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw e;
    }
  })());
});
