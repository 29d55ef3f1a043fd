// The map page's side: the canvas in whole device pixels, the maps fetched
// once and decoded by the browser, the settings the programs' page keeps
// (read, never written), and one timer that wakes when the picture has
// changed by half a pixel or the observer's clock by a minute.
Module.map = (function () {
  const t = {
    state: 'loading',    // loading, drawn, refused, failed
    renders: 0,
    relabels: 0,         // the observer's clock redrawn over the same picture
    firstPictureAt: 0,   // performance.now() of the first picture
    labels: null,        // the last picture's observer, places and sky
    settingsFrom: '',    // 'browser' or 'installation'
    kept: '',            // 'kept' once the worker holds the page's files
    timings: {},         // performance.now() of each step of the first picture
  };
  const step = (name) => { if (!(name in t.timings)) t.timings[name] = performance.now(); };
  const $ = (id) => document.getElementById(id);
  const MinWidth = 320, MinHeight = 200, MaxWidth = 7680, MaxHeight = 4320;

  const say = (heading, lines, again) => {
    const box = $('message');
    box.textContent = '';
    for (const line of [heading].concat(lines)) {
      const p = document.createElement('p');
      p.textContent = line;
      box.appendChild(p);
    }
    if (again) {
      const p = document.createElement('p'), a = document.createElement('a');
      a.href = location.pathname;
      a.textContent = 'Show the map now, with no parameters';
      p.appendChild(a);
      box.appendChild(p);
    }
    box.hidden = false;
    $('loading').hidden = true;
  };
  const fail = (text) => {
    t.state = 'failed';
    clearTimeout(timer);
    say('The map cannot be drawn:', String(text).trim().split('\n'), false);
  };

  // ---- what is fetched and read at once, while the program loads ---------
  const fromFile = location.protocol === 'file:';
  const blob = (name) => fetch(name).then((r) => {
    if (!r.ok) throw new Error(name + ' could not be fetched (' + r.status + ')');
    return r.blob();
  });
  const bitmaps = fromFile ? [] : ['earth-day.jpg', 'earth-night.jpg'].map((name) => blob(name).then((b) =>
    createImageBitmap(b, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })));
  for (const b of bitmaps) b.catch(() => {});

  // The programs' page keeps its working folder in IndexedDB as IDBFS
  // stores it: a database named after the folder, one record a file. It
  // is only read here; a browser that has none yet gets none made.
  const Folder = '/tellura', Store = 'FILE_DATA', Files = ['TLV35.DAT', 'HLITEV35.DAT'];
  const readStored = () => new Promise((resolve) => {
    const found = {};
    let request;
    try {
      if (!window.indexedDB) { resolve(found); return; }
      request = indexedDB.open(Folder);
    } catch (e) { resolve(found); return; }
    request.onupgradeneeded = () => request.transaction.abort();
    request.onerror = () => resolve(found);
    request.onblocked = () => resolve(found);
    request.onsuccess = () => {
      const db = request.result;
      db.onversionchange = () => db.close();
      if (!db.objectStoreNames.contains(Store)) { db.close(); resolve(found); return; }
      const tx = db.transaction([Store], 'readonly'), store = tx.objectStore(Store);
      for (const name of Files) {
        const get = store.get(Folder + '/' + name);
        get.onsuccess = () => { if (get.result && get.result.contents) found[name] = new Uint8Array(get.result.contents); };
      }
      const done = () => { db.close(); resolve(found); };
      tx.oncomplete = done;
      tx.onabort = done;
    };
  });
  const stored = fromFile ? Promise.resolve({}) : readStored();

  // ---- the canvas ---------------------------------------------------------
  // Its backing store is the element's own size in device pixels, so the
  // browser shows the picture pixel for pixel; sizes beyond the library's
  // limits are drawn at the limit and scaled.
  let size = null, context = null;
  // The element's device pixels, when the browser reports them, agree with
  // its CSS size times the ratio to within a pixel; where they do not (an
  // emulated ratio) the ratio holds.
  let lastEntry = null;
  const sizeOf = (entry) => {
    entry = entry || lastEntry;
    lastEntry = entry;
    const ratio = window.devicePixelRatio || 1;
    const box = $('map').getBoundingClientRect();
    let w = Math.round(box.width * ratio), h = Math.round(box.height * ratio);
    const device = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (device && Math.abs(device.inlineSize - box.width * ratio) < 1 && Math.abs(device.blockSize - box.height * ratio) < 1) {
      w = device.inlineSize;
      h = device.blockSize;
    }
    return {
      width: Math.min(MaxWidth, Math.max(MinWidth, w)),
      height: Math.min(MaxHeight, Math.max(MinHeight, h)),
    };
  };

  // ---- the maps for a size -------------------------------------------------
  // Each map reduced by halves while it stays at least as wide as the
  // picture, as the desktop's decoder does, and handed to the program.
  // The first picture of a large canvas comes from maps of at most
  // QuickWidth (a quarter of the pixels to hand over and resample), the
  // full detail right after it.
  const QuickWidth = 2048;
  let textureWidth = 0, quick = true;
  const widthFor = (natural, width) => {
    let w = natural;
    while (w % 2 === 0 && (w / 2 >= width || (quick && w > QuickWidth))) w /= 2;
    return w;
  };
  const prepareMaps = async (width) => {
    const images = await Promise.all(bitmaps);
    step('decoded');
    const w = widthFor(images[0].width, width);
    if (w === textureWidth) return;
    images.forEach((image, which) => {
      const mw = widthFor(image.width, width), mh = Math.round(image.height * mw / image.width);
      const canvas = new OffscreenCanvas(mw, mh), c = canvas.getContext('2d');
      // Halving exactly, the plain filter averages each 2 x 2 block, and
      // much faster than the high-quality one.
      c.imageSmoothingQuality = image.width === 2 * mw ? 'low' : 'high';
      c.drawImage(image, 0, 0, mw, mh);
      const rgba = c.getImageData(0, 0, mw, mh).data;
      const at = Module._tellura_map_buffer(rgba.length);
      HEAPU8.set(rgba, at);
      Module._tellura_map_texture(which, at, mw, mh);
    });
    textureWidth = w;
    step('handed');
  };

  // ---- drawing ------------------------------------------------------------
  let timer = 0, started = false, drawing = false, again = false;
  const schedule = (ms, what) => {
    clearTimeout(timer);
    timer = setTimeout(what || draw, ms);
  };
  // The last picture: where it lies in the program's memory (valid until
  // the next one), when it was made and when the next one is due, and the
  // box of the observer's clock on it.
  let picture = null;

  const two = (n) => String(n).padStart(2, '0');
  const clockOf = (julianDate, hours) => {
    const seconds = Math.floor((((julianDate + 0.5 + hours / 24) % 1 + 1) % 1) * 86400 + 1e-6);
    return two(Math.floor(seconds / 3600) % 24) + ':' + two(Math.floor(seconds / 60) % 60);
  };

  // Returns the box the mark and its text cover.
  const mark = (c, x, y, text, radius, font, ring) => {
    c.beginPath();
    c.arc(x, y, radius, 0, 2 * Math.PI);
    c.lineWidth = Math.max(1, radius / 2.5);
    c.strokeStyle = 'rgba(0,0,0,0.75)';
    c.fillStyle = ring ? 'rgba(0,0,0,0)' : '#ffd54a';
    c.stroke();
    if (ring) {
      c.lineWidth /= 2;
      c.strokeStyle = '#fff';
      c.stroke();
    } else {
      c.fill();
    }
    const reach = radius + c.lineWidth;
    if (!text) return [x - reach, y - reach, 2 * reach, 2 * reach];
    c.font = font + 'px sans-serif';
    const width = c.measureText(text).width;
    const right = x + radius * 1.6 + width > size.width;
    c.textAlign = right ? 'right' : 'left';
    c.textBaseline = 'middle';
    const tx = right ? x - radius * 1.6 : x + radius * 1.6;
    c.lineWidth = Math.max(2, font / 5);
    c.strokeStyle = 'rgba(0,0,0,0.7)';
    c.strokeText(text, tx, y);
    c.fillStyle = '#fff';
    c.fillText(text, tx, y);
    const side = radius * 1.6 + width + c.lineWidth;
    return [x - Math.max(reach, right ? side : 0), y - Math.max(reach, font), Math.max(reach, right ? side : 0) + Math.max(reach, right ? 0 : side), 2 * Math.max(reach, font)];
  };

  // The places, then the observer with the local time at that moment; the
  // observer's box.
  const paintLabels = (c, labels, julianDate) => {
    const font = Math.max(11, Math.round(Math.min(size.width, 2 * size.height) / 100));
    for (const place of labels.places) {
      if (place.x !== null) mark(c, place.x, place.y, place.name, font / 4, font, false);
    }
    const o = labels.observer;
    if (o.x === null) return null;
    return mark(c, o.x, o.y, clockOf(julianDate, o.utcOffsetHours), font / 2, font, true);
  };

  const when = (julianDate) => {
    const ms = (julianDate - 2440587.5) * 86400000;
    const d = new Date(Math.round(ms / 60000) * 60000);
    $('when').textContent = isNaN(d) ? '' : d.toISOString().slice(0, 16).replace('T', ' ') + ' UT';
  };

  async function draw() {
    timer = 0;
    if (!started || !size || t.state === 'failed') return;
    if (drawing) { again = true; return; }
    drawing = true;
    try {
      await prepareMaps(size.width);
      const canvas = $('map');
      if (canvas.width !== size.width || canvas.height !== size.height) {
        canvas.width = size.width;
        canvas.height = size.height;
        context = null;
      }
      if (!context) context = canvas.getContext('2d', { alpha: false });
      const at = Module._tellura_map_render(size.width, size.height, Date.now() / 1000);
      step('rendered');
      if (!at) { fail(UTF8ToString(Module._tellura_map_message())); return; }
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, at, size.width * size.height * 4);
      context.putImageData(new ImageData(pixels, size.width, size.height), 0, 0);
      t.labels = JSON.parse(UTF8ToString(Module._tellura_map_labels()));
      const box = paintLabels(context, t.labels, t.labels.julianDate);
      when(t.labels.julianDate);
      picture = { at, width: size.width, height: size.height, madeAt: Date.now(),
        dueAt: Date.now() + Module._tellura_map_next_seconds() * 1000, box };
      if (t.renders++ === 0) {
        t.firstPictureAt = performance.now();
        $('loading').hidden = true;
        keepOffline();
      }
      if (quick) {
        quick = false;
        if (widthFor((await bitmaps[0]).width, size.width) !== textureWidth) again = true;
      }
      t.state = 'drawn';
      next();
    } catch (e) {
      fail(e && e.message ? e.message : String(e));
    } finally {
      drawing = false;
      if (again) { again = false; schedule(0); }
    }
  }

  const nowJulian = () => t.labels.julianDate + (Date.now() - picture.madeAt) / 86400000;

  // Next: half a pixel of the Earth's turn (a new picture), or the
  // observer's next minute (only their clock, over the same picture).
  const next = () => {
    if (document.hidden) return;
    const secondOfMinute = ((((nowJulian() + 0.5) % 1) * 86400) % 60 + 60) % 60;
    const toMinute = (60 - secondOfMinute) * 1000 + 20, toPicture = picture.dueAt - Date.now();
    if (toPicture <= toMinute) schedule(Math.max(0, toPicture));
    else schedule(toMinute, relabel);
  };

  const relabel = () => {
    timer = 0;
    if (drawing || !picture || picture.width !== size.width || picture.height !== size.height || t.state !== 'drawn') {
      schedule(0);
      return;
    }
    const jd = nowJulian();
    if (picture.box) {
      const [x, y, w, h] = picture.box.map((v, i) => (i < 2 ? Math.floor(v) - 1 : Math.ceil(v) + 3));
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, picture.at, picture.width * picture.height * 4);
      context.putImageData(new ImageData(pixels, picture.width, picture.height), 0, 0, x, y, w, h);
      context.save();
      context.beginPath();
      context.rect(x, y, w, h);
      context.clip();
      picture.box = paintLabels(context, t.labels, jd) || picture.box;
      context.restore();
    }
    when(jd);
    t.relabels++;
    next();
  };

  // A hidden page draws nothing; it catches up when it shows again.
  document.addEventListener('visibilitychange', () => { if (!document.hidden) schedule(0); else clearTimeout(timer); });

  const resized = (entry) => {
    const next = sizeOf(entry);
    if (size && next.width === size.width && next.height === size.height) return;
    size = next;
    schedule(0);
  };
  const watch = () => {
    const observer = new ResizeObserver((entries) => resized(entries[entries.length - 1]));
    try { observer.observe($('map'), { box: 'device-pixel-content-box' }); } catch (e) { observer.observe($('map')); }
    // A zoom or a move to another screen changes the ratio.
    window.addEventListener('resize', () => resized(null));
  };

  // After the first picture, when the maps are in the browser's cache, the
  // worker keeps this page's files too: from then on it opens without a
  // network.
  const keepOffline = () => {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js')
      .then(() => navigator.serviceWorker.ready)
      .then((registration) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (e) => { t.kept = e.data; };
        registration.active.postMessage('keep-map', [channel.port2]);
      })
      .catch((e) => { t.kept = 'failed: ' + e; });
  };

  // The link back keeps the clock the map was asked for.
  const linkBack = () => {
    const clock = new URLSearchParams(location.search).get('clock');
    if (clock !== null) $('programs').href = 'index.html?clock=' + encodeURIComponent(clock);
  };

  Module.onRuntimeInitialized = async () => {
    const files = await stored;
    t.settingsFrom = files[Files[0]] ? 'browser' : 'installation';
    // Both stored texts in one buffer, each ended by a zero byte.
    const settings = files[Files[0]], places = files[Files[1]];
    const placesAt = settings ? settings.length + 1 : 0;
    const both = new Uint8Array(placesAt + (places ? places.length + 1 : 0) || 1);
    if (settings) both.set(settings, 0);
    if (places) both.set(places, placesAt);
    const at = Module._tellura_map_buffer(both.length);
    HEAPU8.set(both, at);
    let zone = '';
    try { zone = Intl.DateTimeFormat().resolvedOptions().timeZone || ''; } catch (e) { zone = ''; }
    const status = Module.ccall('tellura_map_start', 'number', ['string', 'number', 'number', 'number', 'string'],
      [location.search, settings ? at : 0, places ? at + placesAt : 0, Date.now() / 1000, zone]);
    const message = UTF8ToString(Module._tellura_map_message());
    if (status === 2) {
      t.state = 'refused';
      $('stage').hidden = true;
      say('The map does not start with this address:', message.trim().split('\n'), true);
      return;
    }
    if (status !== 0) { fail(message); return; }
    step('started');
    linkBack();
    started = true;
    try {
      await Promise.all(bitmaps);
    } catch (e) {
      fail(e && e.message ? e.message : String(e));
      return;
    }
    schedule(0);
  };

  // The tests' hooks.
  t.pixelOf = (latitude, longitude) => {
    const at = Module._tellura_map_pixel_of(latitude, longitude) >> 3;
    return [HEAPF64[at], HEAPF64[at + 1]];
  };

  document.addEventListener('DOMContentLoaded', () => {
    if (fromFile) {
      t.state = 'failed';
      say('The map cannot be opened from a file:', ['Serve this folder over HTTP (make run-web, or any static web server) and open map.html there.'], false);
      return;
    }
    watch();
  });
  return t;
})();

Module.printErr = (text) => console.warn(text);
Module.onAbort = (what) => {
  Module.map.state = 'failed';
  const box = document.getElementById('message');
  if (box) {
    box.textContent = 'The map stopped: ' + what + '. Reload the page to start again.';
    box.hidden = false;
  }
};
