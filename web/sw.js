// The offline copy of the game: every file of the build is cached at install, and every request
// of this site is answered from that cache first. The page registers this only once the game has
// arrived, so the install takes the files from the browser's HTTP cache (the game's files are
// named by their content and may be kept; the rest are validated) instead of downloading them
// again. A new build has a new cache name, so a visit after a deployment installs the new files
// and drops the old ones.
'use strict';
const CACHE = 'orcade-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('orcade-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  // Only this site's own files; anything else (the store page) goes to the network untouched.
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
