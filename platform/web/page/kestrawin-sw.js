// kestrawin-sw.js: the service worker that plays the site offline. make_site.py writes the
// build's hash (KESTRAWIN_BUILD) and every file of the site (KESTRAWIN_FILES) above this.
// Installing caches them all in a cache named by the build; from then on every request of
// the site is answered from that cache first (the network only for what it lacks). A new
// build installs beside the old one and waits: it takes over at the next start, when no
// page of the old one is open, never in the middle of a game; then the old caches go.
// The page asks {kestrawinAskCached} and hears {kestrawinCached: BUILD} once all is kept.
/* global KESTRAWIN_BUILD, KESTRAWIN_FILES */
"use strict";
var CACHE = "kestrawin-" + KESTRAWIN_BUILD;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Packages are named by their bytes: the browser's cache may give them (the page has just
    // fetched them all); every other file is asked of the server again.
    return cache.addAll(KESTRAWIN_FILES.map(function (file) {
      return new Request(file, { cache: file.indexOf("pkg/") === 0 ? "default" : "no-cache" });
    }));
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("kestrawin-") === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's address with a query (the test site's ?script=) is the page itself. The site's
// settings (kestrawin-config.json) are the deployment's: asked of the network first, the
// cached copy when offline.
self.addEventListener("fetch", function (event) {
  var request = event.request, url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith("/kestrawin-config.json")) {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) { return cache.match(request, { ignoreSearch: true }); });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: request.mode === "navigate" }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});

self.addEventListener("message", function (event) {
  if (!event.data || !event.data.kestrawinAskCached || !event.source) return;
  caches.open(CACHE).then(function (cache) { return cache.keys(); }).then(function (keys) {
    if (keys.length >= KESTRAWIN_FILES.length)
      event.source.postMessage({ kestrawinCached: KESTRAWIN_BUILD });
  });
});
