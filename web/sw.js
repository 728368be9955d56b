// The game's service worker: keeps one build (page, script, wasm, manifest, icons) in a cache
// named by the build's hash and serves it, so the game opens without a network. A new
// deployment installs its own cache in the background; it takes over only once no page of the
// old build is open (the next launch), so one page never mixes files of two builds. The save
// lives in localStorage and is never touched here.
'use strict';
const BUILD = '%OG_BUILD%';
const CACHE = 'orbit-garage-' + BUILD;
const PRECACHE = "%OG_PRECACHE%";

self.addEventListener('install', (event) => {
  // All or nothing: a failed file fails the install and the build already in use stays. Files
  // named by their hash may come from the HTTP cache (the page has just loaded them); the rest
  // are fetched fresh from the server.
  const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(PRECACHE.map((url) => new Request(url, { cache: hashed.test(url) ? 'default' : 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('orbit-garage-') && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'build') event.source.postMessage({ build: BUILD });
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // Every page of the game is the one page of this build, whatever its query (?debug=1).
  if (req.mode === 'navigate') {
    event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match('index.html').then((hit) => hit || fetch(req))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});
