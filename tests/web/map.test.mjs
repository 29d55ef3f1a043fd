// The true-colour map page in a real browser: the picture at a fixed
// moment, its size in device pixels, the settings it reads from the
// programs' page, the links between the two pages and the address's faults.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, browser, open, waitForText } from './harness.mjs';

const root = path.resolve(process.env.TELLURA_WEB || '../../build-web/web');

let server, chromium;
before(async () => {
  server = await serve(root);
  chromium = await browser();
});
after(async () => {
  await chromium?.close();
  await server?.close();
});

async function newPage(viewport = { width: 1024, height: 820 }, zone = null) {
  const context = await chromium.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (zone) await page.emulateTimezone(zone);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  page.closeAll = () => context.close();
  return page;
}

// Opens map.html and waits for its first picture or its refusal.
async function openMap(page, query = '') {
  await page.goto(server.url + 'map.html' + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.map && Module.map.state !== 'loading',
    { timeout: 20000 });
  return page.evaluate(() => Module.map.state);
}

// The mean brightness (0..255) of the picture over 40 degrees of latitude
// by 60 of longitude round a point, sampled every 2 degrees.
const brightnessAround = (page, latitude, longitude) => page.evaluate((lat0, lon0) => {
  const c = document.getElementById('map').getContext('2d');
  let sum = 0, n = 0;
  for (let lat = lat0 - 20; lat <= lat0 + 20; lat += 2) {
    for (let lon = lon0 - 30; lon <= lon0 + 30; lon += 2) {
      const [x, y] = Module.map.pixelOf(Math.max(-89, Math.min(89, lat)), ((lon + 540) % 360) - 180);
      const p = c.getImageData(Math.floor(x), Math.floor(y), 1, 1).data;
      sum += (p[0] + p[1] + p[2]) / 3;
      ++n;
    }
  }
  return sum / n;
}, latitude, longitude);

describe('the true-colour map page', () => {
  // The shipped observer keeps zone 5 on standard time: local noon is
  // 17:00 UT, local midnight 05:00 UT. Near the June solstice the Sun
  // stands over 23.4 N, at 74.5 W and 105.5 E at those moments.
  const moments = [
    { clock: '2026-06-21T12:00:00', subSolar: [23.44, -74.53] },
    { clock: '2026-06-22T00:00:00', subSolar: [23.43, 105.49] },
  ];
  for (const m of moments) {
    test(`at clock=${m.clock} the sub-solar side is bright and the antipode dark`, async () => {
      const page = await newPage();
      assert.equal(await openMap(page, '?clock=' + m.clock), 'drawn');
      const sky = await page.evaluate(() => Module.map.labels.subSolar);
      assert.ok(Math.abs(sky.latitude - m.subSolar[0]) < 0.05, `sub-solar latitude ${sky.latitude}`);
      assert.ok(Math.abs(sky.longitude - m.subSolar[1]) < 0.1, `sub-solar longitude ${sky.longitude}`);
      const [lat, lon] = m.subSolar;
      const day = await brightnessAround(page, lat, lon);
      const night = await brightnessAround(page, -lat, lon > 0 ? lon - 180 : lon + 180);
      assert.ok(day > 1.5 * night, `day side ${day.toFixed(1)}, night side ${night.toFixed(1)}`);
      // The observer is marked with the local time the clock gave.
      assert.equal(await page.evaluate(() => Module.map.labels.observer.utcOffsetHours), -5);
      assert.deepEqual(page.errors, []);
      await page.closeAll();
    });
  }

  test('the observer\'s clock turns to the next minute over the same picture', async () => {
    const page = await newPage();
    assert.equal(await openMap(page, '?clock=2026-06-21T11:59:57'), 'drawn');
    const pixels = () => page.evaluate(() => {
      const canvas = document.getElementById('map');
      return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
    });
    const before = await pixels();
    await page.waitForFunction(() => Module.map.relabels > 0, { timeout: 10000 });
    const after = await pixels();
    const { renders, observer, width } = await page.evaluate(() => ({
      renders: Module.map.renders, observer: Module.map.labels.observer, width: document.getElementById('map').width,
    }));
    assert.equal(renders, 1, 'no new picture for the clock alone');
    let changed = 0, far = 0;
    for (let i = 0; i < before.length; i += 4) {
      if (before[i] === after[i] && before[i + 1] === after[i + 1] && before[i + 2] === after[i + 2]) continue;
      ++changed;
      const x = (i / 4) % width, y = Math.floor(i / 4 / width);
      if (Math.abs(x - observer.x) > 80 || Math.abs(y - observer.y) > 20) ++far;
    }
    assert.ok(changed > 0, '11:59 became 12:00');
    assert.equal(far, 0, 'only the observer\'s clock changed');
    assert.deepEqual(page.errors, []);
    await page.closeAll();
  });

  const viewports = [
    { width: 1024, height: 820, deviceScaleFactor: 1 },
    { width: 1366, height: 768, deviceScaleFactor: 1.25 },
    { width: 390, height: 844, deviceScaleFactor: 3 },
    { width: 300, height: 180, deviceScaleFactor: 1 },
  ];
  for (const v of viewports) {
    test(`at ${v.width} x ${v.height}, ratio ${v.deviceScaleFactor}, the picture has the canvas's device pixels and follows a resize`, async () => {
      const page = await newPage(v);
      assert.equal(await openMap(page, '?clock=2026-06-21T12:00:00'), 'drawn');
      const fits = () => page.evaluate(() => {
        const canvas = document.getElementById('map'), box = canvas.getBoundingClientRect();
        const ratio = devicePixelRatio;
        return { width: canvas.width, height: canvas.height, wanted: [box.width * ratio, box.height * ratio] };
      });
      const check = (shown) => {
        // Never below the picture's smallest size (320 x 200); otherwise the
        // element's own device pixels.
        assert.ok(Math.abs(shown.width - Math.max(320, shown.wanted[0])) < 1, JSON.stringify(shown));
        assert.ok(Math.abs(shown.height - Math.max(200, shown.wanted[1])) < 1, JSON.stringify(shown));
      };
      check(await fits());
      const renders = await page.evaluate(() => Module.map.renders);
      await page.setViewport({ ...v, width: v.width + 101, height: v.height + 57 });
      await page.waitForFunction((n) => Module.map.renders > n, { timeout: 10000 }, renders);
      check(await fits());
      assert.deepEqual(page.errors, []);
      await page.closeAll();
    });
  }

  test('the observer and places come from the programs\' page, which the map never writes', async () => {
    const page = await newPage();
    // No stored folder yet: the shipped settings, and no database made.
    assert.equal(await openMap(page), 'drawn');
    assert.equal(await page.evaluate(() => Module.map.settingsFrom), 'installation');
    assert.deepEqual(await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name)), []);

    // The programs' page makes its folder; then the stored files are
    // changed as its saves would leave them: Sydney, zone 14, one place.
    await open(page, server.url + '?clock=2026-06-21T12:03:10');
    const store = (files) => page.evaluate((files) => new Promise((resolve, reject) => {
      const request = indexedDB.open('/tellura');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const db = request.result;
        const tx = db.transaction(['FILE_DATA'], 'readwrite'), s = tx.objectStore('FILE_DATA');
        for (const [name, text] of Object.entries(files)) {
          const key = '/tellura/' + name;
          const get = s.get(key);
          get.onsuccess = () => {
            const entry = get.result;
            entry.contents = new TextEncoder().encode(text);
            entry.timestamp = new Date(2026, 0, 1);
            s.put(entry, key);
          };
        }
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }), files);
    const stamps = () => page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('/tellura');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const db = request.result, all = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAll();
        all.onsuccess = () => {
          db.close();
          resolve(all.result.map((e) => `${e.timestamp.getTime()} ${e.contents ? new TextDecoder().decode(e.contents) : ''}`).sort());
        };
      };
    }));
    await store({
      'TLV35.DAT': '14,-33.86667,-151.2167,-33,52,-151,13,0,0,8,1,0,1,1,0,"NONE"\r\n',
      'HLITEV35.DAT': '1\r\n51.5,.1167,"LONDON         "\r\n',
    });
    const before = await stamps();
    assert.equal(await openMap(page, '?clock=2026-06-21T12:00:00'), 'drawn');
    const labels = await page.evaluate(() => Module.map.labels);
    assert.equal(await page.evaluate(() => Module.map.settingsFrom), 'browser');
    assert.deepEqual([labels.observer.latitude, labels.observer.longitude], [-33.8667, 151.2167]);
    assert.equal(labels.observer.utcOffsetHours, 10);
    assert.deepEqual(labels.places.map((p) => p.name), ['LONDON']);
    assert.ok(labels.places[0].x > 0 && labels.places[0].y > 0, 'London is on the picture');
    assert.deepEqual(await stamps(), before, 'the stored folder is unchanged');

    // A damaged stored file is named, not drawn over.
    await store({ 'TLV35.DAT': 'not a settings record\r\n' });
    assert.equal(await openMap(page), 'failed');
    assert.match(await page.$eval('#message', (e) => e.textContent), /TLV35\.DAT/);
    await page.closeAll();
  });

  // Before the programs' page has kept any settings, the observer starts
  // where the programs' first visit would start it: the browser's zone and
  // its place, or the shipped place when the zone has none.
  const zones = [
    { zone: 'Asia/Tokyo', latitude: 35.65, longitude: 139.75, utcOffsetHours: 9 },
    { zone: 'Europe/Berlin', latitude: 52.5, longitude: 13.3667 },
    { zone: 'UTC', latitude: 41.5, longitude: -81.7, utcOffsetHours: -5 },
  ];
  for (const z of zones) {
    test(`a first visit in ${z.zone} puts the observer at ${z.latitude}, ${z.longitude} and stores nothing`, async () => {
      const page = await newPage(undefined, z.zone);
      assert.equal(await openMap(page), 'drawn');
      const o = await page.evaluate(() => Module.map.labels.observer);
      assert.ok(Math.abs(o.latitude - z.latitude) < 0.01 && Math.abs(o.longitude - z.longitude) < 0.01, JSON.stringify(o));
      if (z.utcOffsetHours !== undefined) assert.equal(o.utcOffsetHours, z.utcOffsetHours);
      assert.deepEqual(await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name)), []);
      assert.deepEqual(page.errors, []);
      await page.closeAll();
    });
  }

  test('the programs\' page links to the map, and the map back, keeping the clock', async () => {
    const page = await newPage();
    await open(page, server.url + '?clock=2026-06-21T12:03:10');
    await Promise.all([page.waitForNavigation(), page.click('#map-page')]);
    const there = new URL(page.url());
    assert.equal(there.pathname, '/map.html');
    assert.deepEqual([...there.searchParams], [['clock', '2026-06-21T12:03:10']]);
    await page.waitForFunction(() => window.Module && Module.map && Module.map.state === 'drawn', { timeout: 20000 });

    await openMap(page, '?clock=2026-06-21T12:03:10');
    await Promise.all([page.waitForNavigation(), page.click('#programs')]);
    const back = new URL(page.url());
    assert.equal(back.pathname, '/index.html');
    assert.equal(back.searchParams.get('clock'), '2026-06-21T12:03:10');
    await page.waitForFunction(() => window.Module && Module.tellura && Module.tellura.state === 'running' && Module.tellura.frames > 0,
      { timeout: 20000 });
    assert.deepEqual(page.errors, []);
    await page.closeAll();
  });

  // axe-core: nothing serious or critical on the map, nor on its refusal,
  // at a desktop's size and a phone's.
  const axePath = path.resolve('node_modules/axe-core/axe.min.js');
  const checked = [
    ['the map', '?clock=2026-06-21T12:00:00', 'drawn', undefined],
    ['the map on a phone', '?clock=2026-06-21T12:00:00', 'drawn', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
    ['a refused address', '?colour=red', 'refused', undefined],
  ];
  for (const [name, query, state, viewport] of checked) {
    test(`axe finds nothing serious on ${name}`, async () => {
      const page = await newPage(viewport);
      assert.equal(await openMap(page, query), state);
      await page.addScriptTag({ path: axePath });
      const found = await page.evaluate(async () => (await axe.run(document)).violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      assert.deepEqual(found, []);
      await page.closeAll();
    });
  }

  const refused = [
    ['?clock=2026-02-31T12:00:00', 'clock=2026-02-31T12:00:00: February 2026 has 28 days.'],
    ['?clock=noon', 'clock=noon is not a date and time: write YYYY-MM-DDTHH:MM:SS, for example 2026-06-21T12:00:00.'],
    ['?colour=red', 'The parameter "colour" is not known: this page takes clock.'],
    ['?program=TLC35', 'The parameter "program" is not known: this page takes clock.'],
  ];
  for (const [query, message] of refused) {
    test(`${query} shows a message instead of a picture`, async () => {
      const page = await newPage();
      assert.equal(await openMap(page, query), 'refused');
      const shown = await page.$eval('#message', (e) => (e.hidden ? '' : e.innerText));
      assert.match(shown, /The map does not start with this address:/);
      assert.ok(shown.includes(message), shown);
      assert.equal(await page.evaluate(() => Module.map.renders), 0);
      // The way out shows the map now.
      await Promise.all([page.waitForNavigation(), page.click('#message a')]);
      assert.equal(await openMap(page, ''), 'drawn');
      await page.closeAll();
    });
  }
});

describe('the map page without a network', () => {
  // A copy of the built folder on a server of its own, which the test can
  // stop and change.
  async function ownServer() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tellura-map-'));
    fs.cpSync(root, dir, { recursive: true });
    return { dir, server: await serve(dir) };
  }
  const kept = (page) => page.waitForFunction(() => Module.map.kept !== '', { timeout: 20000, polling: 100 })
    .then(() => page.evaluate(() => Module.map.kept));
  const offlineMap = async (page, url) => {
    await page.goto(url + 'map.html?clock=2026-06-21T12:00:00', { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.map && Module.map.state !== 'loading', { timeout: 20000 });
    assert.equal(await page.evaluate(() => Module.map.state), 'drawn');
    assert.ok(await page.evaluate(() => Module.map.labels.subSolar.latitude > 23));
  };

  test('after the first visit the map, and the programs, start without a network', async () => {
    const { dir, server: own } = await ownServer();
    const page = await newPage();
    try {
      await page.goto(own.url + 'map.html', { waitUntil: 'load' });
      assert.equal(await kept(page), 'kept');
      await own.close();
      await offlineMap(page, own.url);
      // The worker the map page set up keeps the programs as well.
      await open(page, own.url + '?program=LEAFVIEW');
      await waitForText(page, 'HELP - page  1 of 10');
    } finally {
      await page.closeAll();
      await own.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('a new build\'s worker keeps the map for a browser that has opened it', async () => {
    const { dir, server: own } = await ownServer();
    const page = await newPage();
    try {
      await page.goto(own.url + 'map.html', { waitUntil: 'load' });
      assert.equal(await kept(page), 'kept');
      const sw = path.join(dir, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const Version = '[^']*'/, "const Version = 'next'"));
      // The programs' page finds the new worker; the map is not opened again.
      await open(page, own.url);
      await page.waitForFunction(async () => (await caches.keys()).join() === 'tellura-next' &&
        (await (await caches.open('tellura-next')).match('earth-night.jpg')) !== undefined, { timeout: 20000, polling: 100 });
      await own.close();
      await offlineMap(page, own.url);
    } finally {
      await page.closeAll();
      await own.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('opened as a file the map says how to serve it', async () => {
    const page = await newPage();
    await page.goto('file://' + path.join(root, 'map.html'), { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.map && Module.map.state === 'failed', { timeout: 10000 });
    assert.match(await page.$eval('#message', (e) => e.textContent), /Serve this folder over HTTP \(make run-web/);
    await page.closeAll();
  });
});
