// Keeps a copy of this build's files so that, once loaded, the game plays offline.
// The web build writes its stamp and file list below; a new build is a new worker with a
// new cache, which replaces the old one when it takes over. A page that plays an older
// build is never switched under the game: the new worker waits until the page, having
// written its save, tells it to take over ("take-over"), or until no page of the old
// build is open any more.
"use strict";

const BUILD = "@BUILD_STAMP@";
const CACHE = "forgeyard-" + BUILD;
const FILES = [@BUILD_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // Revalidated: the files the page has just downloaded cost a 304 answer each, not a copy.
      .then((cache) => cache.addAll(["./", ...FILES].map((file) => new Request(file, { cache: "no-cache" })))));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") {
    self.skipWaiting();
  }
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith("forgeyard-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// This build's own files come from the cache; anything else goes to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
