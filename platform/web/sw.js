// The page's files kept for use without a network, one cache per build: a
// new build has a new version below, so its worker fills a new cache and
// drops the old ones; the page then loads the new files from the next visit.
const Version = '@VERSION@';
const Cache = 'tellura-' + Version;
const Files = ['./', 'index.html', 'tellura.js', 'tellura.wasm', 'tellura.data', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png'];
// The true-colour map page's files, 2 MB more: kept once that page has been
// opened (it asks), and from then on by every new build's worker.
const MapFiles = ['map.html', 'tellura-map.js', 'tellura-map.wasm', 'earth-day.jpg', 'earth-night.jpg'];

const hadMap = async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith('tellura-') && name !== Cache && await (await caches.open(name)).match('map.html')) return true;
  }
  return false;
};

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Cache);
    await cache.addAll((await hadMap()) ? Files.concat(MapFiles) : Files);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tellura-') && n !== Cache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The map page, once shown, asks for its files to be kept; the reply says
// when they are.
self.addEventListener('message', (event) => {
  if (event.data !== 'keep-map') return;
  const port = event.ports[0];
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(MapFiles))
    .then(() => port && port.postMessage('kept'), (e) => port && port.postMessage('failed: ' + e)));
});

// The cached file first (the address's parameters do not name another
// file), else the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(Cache)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
