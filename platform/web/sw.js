// The page's files kept for use without a network, one cache per build: a
// new build has a new version below, so its worker fills a new cache and
// drops the old ones; the page then loads the new files from the next visit.
const Version = '@VERSION@';
const Cache = 'tellura-' + Version;
const Files = ['./', 'index.html', 'tellura.js', 'tellura.wasm', 'tellura.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tellura-') && n !== Cache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached file first (the address's parameters do not name another
// file), else the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
