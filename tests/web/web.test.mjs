// The web edition in a real browser: the built page served on a loopback
// port, driven in headless Chromium. The headless runner is the reference
// for what the screen must show.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { serve, browser, open, screenText, waitForText } from './harness.mjs';

const root = path.resolve(process.env.TELLURA_WEB || '../../build-web/web');
const script = path.resolve(process.env.TELLURA_SCRIPT || '../../build/tools/tellura-script');
const dataDir = path.resolve(process.env.TELLURA_DATA || '../../data');

let server, chromium;
before(async () => {
  server = await serve(root);
  chromium = await browser();
});
after(async () => {
  await chromium?.close();
  await server?.close();
});

// Each test gets a browser context of its own: its own storage.
async function newPage() {
  const context = await chromium.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 820 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  page.closeAll = () => context.close();
  return page;
}

const press = async (page, ...keys) => {
  for (const k of keys) await page.keyboard.press(k);
};

// The canvas's pixels and the text grid, read in one go so that the
// program cannot draw in between.
// The live map at the tests' usual moment; `more` adds to the address.
async function openLiveMap(page, more = '') {
  await open(page, server.url + '?clock=2026-06-21T12:03:10' + more);
  await waitForText(page, 'ESC for Main Menu');
}

// The same, then Escape to the Main menu.
async function openMainMenu(page, more = '') {
  await openLiveMap(page, more);
  await press(page, 'Escape');
  await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
}

async function snapshot(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, rgba: btoa(binary), text: Module.tellura.screenText() };
  });
}

// The headless runner's picture after the same script, in a scratch copy of
// the installation folder.
function runnerPng(program, clock, lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tellura-web-'));
  try {
    for (const f of fs.readdirSync(dataDir)) fs.copyFileSync(path.join(dataDir, f), path.join(dir, f));
    const out = path.join(dir, 'screen.png');
    execFileSync(script, ['--dir', dir, '--clock', clock, program], {
      input: lines.concat([`screen png ${out}`]).join('\n') + '\n',
    });
    return PNG.sync.read(fs.readFileSync(out));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The headless runner's text grid after the same script.
function runnerText(program, clock, lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tellura-web-'));
  try {
    for (const f of fs.readdirSync(dataDir)) fs.copyFileSync(path.join(dataDir, f), path.join(dir, f));
    const out = path.join(dir, 'screen.txt');
    execFileSync(script, ['--dir', dir, '--clock', clock, program], {
      input: lines.concat([`screen text ${out}`]).join('\n') + '\n',
    });
    return fs.readFileSync(out, 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The runner's pictures at each half second past whole seconds, 0 to n - 1.
function runnerPngsEachSecond(program, clock, n) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tellura-web-'));
  try {
    for (const f of fs.readdirSync(dataDir)) fs.copyFileSync(path.join(dataDir, f), path.join(dir, f));
    const lines = ['wait 0.5'];
    for (let i = 0; i < n; ++i) lines.push(`screen png ${path.join(dir, `s${i}.png`)}`, 'wait 1');
    execFileSync(script, ['--dir', dir, '--clock', clock, program], { input: lines.join('\n') + '\n' });
    return [...Array(n).keys()].map((i) => PNG.sync.read(fs.readFileSync(path.join(dir, `s${i}.png`))));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function differingPixels(shot, png) {
  const rgba = Buffer.from(shot.rgba, 'base64');
  let differing = 0;
  for (let i = 0; i < png.width * png.height; ++i) {
    if (rgba[i * 4] !== png.data[i * 4] || rgba[i * 4 + 1] !== png.data[i * 4 + 1] || rgba[i * 4 + 2] !== png.data[i * 4 + 2]) ++differing;
  }
  return differing;
}

function comparePictures(shot, png) {
  assert.equal(`${shot.width}x${shot.height}`, `${png.width}x${png.height}`, 'picture size');
  const rgba = Buffer.from(shot.rgba, 'base64');
  let differing = 0, first = null;
  for (let i = 0; i < png.width * png.height; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (rgba[i * 4 + c] !== png.data[i * 4 + c]) {
        if (!first) first = `x ${i % png.width}, y ${Math.floor(i / png.width)}: page ` +
          `${[...rgba.subarray(i * 4, i * 4 + 3)]}, runner ${[...png.data.subarray(i * 4, i * 4 + 3)]}`;
        ++differing;
        break;
      }
    }
  }
  assert.equal(differing, 0, `${differing} pixels differ, first at ${first}`);
}

// The local time the TLV35 panel shows, as seconds after `start` (HH:MM:SS).
function panelSecondsAfter(text, start) {
  const shown = text.split('\n').map((row) => row.slice(0, 8)).find((s) => /^\d\d:\d\d:\d\d$/.test(s));
  assert.ok(shown, 'the panel shows a clock');
  const toSeconds = (hms) => hms.split(':').reduce((a, v) => a * 60 + Number(v), 0);
  return toSeconds(shown) - toSeconds(start);
}

describe('the live map', () => {
  test('TLV35 at a given clock shows the same pixels as the headless runner', async () => {
    const page = await newPage();
    await open(page, server.url + '?clock=2026-06-21T12:03:10');
    // The mouse readout appears once the map loop runs.
    await waitForText(page, 'Lon:');
    const shot = await snapshot(page);
    // The page's clock runs on: the runner waits as long as the panel says.
    const waited = panelSecondsAfter(shot.text, '12:03:10');
    assert.ok(waited >= 0 && waited < 10, `the clock ran on by ${waited} s`);
    comparePictures(shot, runnerPng('TLV35', '2026-06-21T12:03:10', [`wait ${waited + 0.5}`]));
    assert.deepEqual(page.errors, []);
    await page.closeAll();
  });

  test('TLC35 at a given clock shows the runner\'s picture of the same second', async () => {
    const page = await newPage();
    const clock = '2026-12-21T08:03:10';
    await open(page, server.url + `?program=TLC35&clock=${clock}`);
    // Its clock is drawn in its stroke font, not in text cells: the page's
    // picture must be one of the runner's for the first seconds.
    const shot = await snapshot(page);
    const elapsed = await page.evaluate(() => performance.now() - Module.tellura.firstFrameAt);
    const pngs = runnerPngsEachSecond('TLC35', clock, Math.ceil(elapsed / 1000) + 3);
    assert.equal(`${shot.width}x${shot.height}`, `${pngs[0].width}x${pngs[0].height}`);
    const differing = pngs.map((png) => differingPixels(shot, png));
    assert.ok(differing.includes(0), `pixels differing from the runner's at each second: ${differing.join(', ')}`);
    await page.closeAll();
  });
});

describe('keys and mouse', () => {
  test('Escape on the live map shows the Main menu', async () => {
    const page = await newPage();
    await openLiveMap(page);
    await press(page, 'Escape');
    await waitForText(page, 'M A I N   M E N U');
    await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
    await page.closeAll();
  });

  test('both mouse buttons on the map ask to move the observer there, and N keeps the old place', async () => {
    const page = await newPage();
    await open(page, server.url + '?clock=2026-06-21T12:03:10');
    await waitForText(page, 'Lon:');
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.move(box.x + box.width * 0.3, box.y + box.height * 0.4);
    await page.mouse.down({ button: 'left' });
    await page.mouse.down({ button: 'right' });
    await page.mouse.up({ button: 'right' });
    await page.mouse.up({ button: 'left' });
    await waitForText(page, 'DO YOU REALLY WANT TO CHANGE LAT/LONG?');
    await press(page, 'n');
    await page.waitForFunction(() => !Module.tellura.screenText().includes('DO YOU REALLY'), { timeout: 10000 });
    await waitForText(page, 'ESC for Main Menu');
    // The pointer over the canvas is the program's own.
    assert.equal(await page.$eval('#screen', (c) => c.style.cursor), 'none');
    await page.closeAll();
  });

  // The page maps the pointer to the driver's units as the window does: at
  // every size and pixel ratio the readout names the same place as the
  // runner's for that pixel. The canvas's edges fall on fractions of CSS
  // pixels at some of these sizes.
  const viewports = [
    [1024, 820, 1], [1366, 768, 1], [1280, 800, 1.25], [1280, 720, 1.5],
    [390, 844, 3], [844, 390, 3], [2560, 1440, 2],
  ];
  const pixels = [[400, 200], [70, 60], [639, 440], [0, 30], [321, 439]];
  const readout = (text) => text.split('\n').slice(26, 29).map((row) => row.slice(66)).join('|');
  const expected = new Map();
  const expectedAt = (x, y) => {
    const key = `${x},${y}`;
    if (!expected.has(key)) expected.set(key, readout(runnerText('TLV35', '2026-06-21T12:03:10', [`mouse ${x} ${y}`, 'wait 1'])));
    return expected.get(key);
  };
  for (const [width, height, deviceScaleFactor] of viewports) {
    test(`the pointer reads out as in the runner at ${width} x ${height}, pixel ratio ${deviceScaleFactor}`, async () => {
      const page = await newPage();
      await page.setViewport({ width, height, deviceScaleFactor });
      await open(page, server.url + '?clock=2026-06-21T12:03:10');
      await waitForText(page, 'Lon:');
      const box = await (await page.$('#screen')).boundingBox();
      for (const [x, y] of pixels) {
        await page.mouse.move(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
        const want = expectedAt(x, y);
        await page.waitForFunction((w) => Module.tellura.screenText().split('\n').slice(26, 29)
          .map((row) => row.slice(66)).join('|') === w, { timeout: 5000, polling: 50 }, want)
          .catch(async () => assert.equal(readout(await screenText(page)), want, `VGA pixel ${x}, ${y}`));
      }
      await page.closeAll();
    });
  }

  test('keys pressed while the page loads do not stop it from starting', async () => {
    const page = await newPage();
    await page.goto(server.url + '?clock=2026-06-21T12:03:10', { waitUntil: 'domcontentloaded' });
    const early = await page.evaluate(() => !(window.Module && Module.tellura && Module.tellura.state !== 'loading'));
    await press(page, 'Escape', 'q', 'F1', 'ArrowDown', 'Enter');
    await page.waitForFunction(() => Module.tellura.state === 'running' && Module.tellura.frames > 0, { timeout: 20000 });
    // The live map, not the Main menu or the exit screen the keys would give.
    await waitForText(page, 'ESC for Main Menu');
    await new Promise((r) => setTimeout(r, 300));
    assert.ok((await screenText(page)).includes('ESC for Main Menu'));
    assert.ok(early, 'the keys came after the start');
    await page.closeAll();
  });
});

describe('caret, speaker and full screen', () => {
  test('a refused date beeps, and the caret blinks in one cell', async () => {
    const page = await newPage();
    await openMainMenu(page);
    await press(page, 'c');
    await waitForText(page, 'C H A N G E    M E N U');
    await press(page, 'd');
    await waitForText(page, 'Examples of valid entries');
    // The caret alone changes the picture while the entry waits.
    const first = Buffer.from((await snapshot(page)).rgba, 'base64');
    const box = { x0: 1e9, y0: 1e9, x1: -1, y1: -1 };
    const width = await page.$eval('#screen', (c) => c.width);
    for (let i = 0; i < 6; ++i) {
      await new Promise((r) => setTimeout(r, 150));
      const next = Buffer.from((await snapshot(page)).rgba, 'base64');
      for (let p = 0; p < next.length; p += 4) {
        if (next[p] === first[p] && next[p + 1] === first[p + 1] && next[p + 2] === first[p + 2]) continue;
        const x = (p / 4) % width, y = Math.floor(p / 4 / width);
        box.x0 = Math.min(box.x0, x); box.y0 = Math.min(box.y0, y);
        box.x1 = Math.max(box.x1, x); box.y1 = Math.max(box.y1, y);
      }
    }
    assert.ok(box.x1 >= 0, 'the caret never blinked');
    assert.ok(box.x1 - box.x0 < 8 && box.y1 - box.y0 < 16, `the blink covers ${JSON.stringify(box)}`);
    await page.keyboard.type('13,45,2026');
    await press(page, 'Enter');
    await waitForText(page, 'INVALID INPUT - TRY AGAIN');
    assert.equal(await page.evaluate(() => Module.tellura.beeps), 1);
    assert.deepEqual(page.errors, []);
    await page.closeAll();
  });

  test('F11 and the button switch full screen on and off', async () => {
    const page = await newPage();
    await openLiveMap(page);
    const full = () => page.evaluate(() => (document.fullscreenElement ? document.fullscreenElement.id : ''));
    await press(page, 'F11');
    await page.waitForFunction(() => document.fullscreenElement, { timeout: 5000 });
    assert.equal(await full(), 'stage');
    await press(page, 'F11');
    await page.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 });
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement, { timeout: 5000 });
    assert.equal(await full(), 'stage');
    // The program saw none of it.
    await waitForText(page, 'ESC for Main Menu');
    await page.closeAll();
  });
});

describe('the page around the program', () => {
  test('the picture keeps 4:3 in whole device pixels and fills the page as it is resized', async () => {
    const page = await newPage();
    await open(page, server.url + '?program=TLC35');
    for (const [width, height, deviceScaleFactor] of [[1024, 820, 1], [700, 900, 1], [1600, 600, 1], [1366, 768, 1.25], [390, 844, 3], [2560, 1440, 2]]) {
      await page.setViewport({ width, height, deviceScaleFactor });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const [r, c, s] = await page.evaluate(() => [
        window.devicePixelRatio,
        document.getElementById('screen').getBoundingClientRect().toJSON(),
        document.getElementById('stage').getBoundingClientRect().toJSON(),
      ]);
      // In device pixels, to within the browser's 1/64 of a CSS pixel.
      const whole = (v) => Math.abs(v * r - Math.round(v * r)) < r / 64;
      const where = `${c.width} x ${c.height} at ${c.left}, ${c.top} in ${s.width} x ${s.height}, ratio ${r}`;
      assert.ok([c.left, c.top, c.width, c.height].every(whole), `not on device pixels: ${where}`);
      const w = Math.round(c.width * r), h = Math.round(c.height * r);
      assert.equal(w * 3, h * 4, `${w} x ${h} device pixels is not 4:3`);
      assert.ok(c.left >= s.left - 0.5 && c.top >= s.top - 0.5 && c.right <= s.right + 0.5 && c.bottom <= s.bottom + 0.5, `outside the stage: ${where}`);
      assert.ok(s.width * r - w < 4 || s.height * r - h < 3, `does not fill the stage: ${where}`);
      assert.ok(Math.abs((c.left - s.left) - (s.right - c.right)) <= 1 && Math.abs((c.top - s.top) - (s.bottom - c.bottom)) <= 1, `not centred: ${where}`);
    }
    assert.equal(await page.$eval('#screen', (c) => getComputedStyle(c).imageRendering), 'pixelated');
    await page.closeAll();
  });

  // On any screen the link lies in sight and takes the focus.
  for (const [width, height, deviceScaleFactor] of [[1024, 820, 1], [667, 375, 2]]) {
    test(`Q on the Main menu ends the program, and the page offers to start it again (${width} x ${height})`, async () => {
      const page = await newPage();
      await page.setViewport({ width, height, deviceScaleFactor });
      await openMainMenu(page);
      await press(page, 'q');
      await waitForText(page, 'Press any key to leave the program.');
      await press(page, 'x');
      await page.waitForFunction(() => Module.tellura.state === 'ended', { timeout: 10000 });
      assert.match(await page.$eval('#message', (e) => e.textContent), /The program has ended\.Start TLV35 again/);
      // The clock of the address comes along.
      assert.equal(await page.$eval('#message a', (a) => a.getAttribute('href')), '?program=TLV35&clock=2026-06-21T12%3A03%3A10');
      const reachable = await page.$eval('#message a', (a) => {
        const r = a.getBoundingClientRect();
        return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === a && document.activeElement === a;
      });
      assert.ok(reachable, 'the link is in sight, on top and focused');
      await page.closeAll();
    });
  }

  test('the header\'s links keep the address\'s parameters, and a reset asks first', async () => {
    const page = await newPage();
    await openLiveMap(page);
    const links = await page.$$eval('#links a', (as) => as.map((a) => a.getAttribute('href')));
    assert.deepEqual(links, [
      '?program=TLV35&clock=2026-06-21T12%3A03%3A10', '?program=TLC35&clock=2026-06-21T12%3A03%3A10',
      '?program=TINTCARD&clock=2026-06-21T12%3A03%3A10', '?program=LEAFVIEW&clock=2026-06-21T12%3A03%3A10',
      'map.html?clock=2026-06-21T12%3A03%3A10', '?program=TLV35&clock=2026-06-21T12%3A03%3A10&reset=1',
    ]);
    const asked = [];
    page.once('dialog', (d) => { asked.push(d.message()); d.dismiss(); });
    await page.click('#reset');
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(asked.length, 1);
    assert.match(asked[0], /^Forget the settings/);
    assert.equal(await page.evaluate(() => location.search), '?clock=2026-06-21T12:03:10');
    page.once('dialog', (d) => d.accept());
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#reset')]);
    await page.waitForFunction(() => Module.tellura.state === 'running', { timeout: 20000 });
    // The reset was done, and the address forgets it.
    assert.equal(await page.evaluate(() => location.search), '?program=TLV35&clock=2026-06-21T12%3A03%3A10');
    await page.closeAll();
  });
});

describe('hand-over between the programs', () => {
  test('TLV35 hands over to LEAFVIEW on H, which pages and hands back on Escape', async () => {
    const page = await newPage();
    await openMainMenu(page);
    await press(page, 'h');
    await waitForText(page, 'HELP - page  1 of 10');
    await press(page, 'PageDown');
    await waitForText(page, 'HELP - page  2 of 10');
    await press(page, 'End');
    await waitForText(page, 'HELP - page 10 of 10');
    // The page names the program running now.
    const named = () => page.evaluate(() => [document.getElementById('program').textContent, document.title,
      [...document.querySelectorAll('footer [data-keys]')].filter((p) => !p.hidden).map((p) => p.dataset.keys).join()]);
    assert.deepEqual(await named(), ['LEAFVIEW', 'LEAFVIEW \u2013 TELLURA', 'LEAFVIEW']);
    await press(page, 'Escape');
    await waitForText(page, 'M A I N   M E N U');
    assert.deepEqual(await named(), ['TLV35', 'TLV35 \u2013 TELLURA', 'TLV35']);
    await page.closeAll();
  });

  test('TLV35 hands over to TINTCARD on E, and any key brings it back', async () => {
    const page = await newPage();
    await openLiveMap(page);
    await press(page, 'e');
    await waitForText(page, 'Press any key to return');
    await press(page, 'x');
    await waitForText(page, 'ESC for Main Menu');
    await page.closeAll();
  });
});

describe('address parameters', () => {
  test('program=TLC35 starts the CGA edition', async () => {
    const page = await newPage();
    await open(page, server.url + '?program=TLC35&clock=2026-12-21T08:03:10');
    assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [320, 200]);
    assert.equal(await page.$eval('#program', (e) => e.textContent), 'TLC35');
    await press(page, 'Escape');
    await waitForText(page, 'M A I N   M E N U');
    await page.closeAll();
  });

  test('program=LEAFVIEW starts the help pager, lower case too', async () => {
    const page = await newPage();
    await open(page, server.url + '?program=leafview');
    await waitForText(page, 'HELP - page  1 of 10');
    await page.closeAll();
  });

  const refused = [
    ['?program=TLV36', 'program=TLV36 is no program here: choose TLV35, TLC35, TINTCARD or LEAFVIEW.'],
    ['?clock=2026-02-31T12:00:00', 'clock=2026-02-31T12:00:00: February 2026 has 28 days.'],
    ['?clock=3001-01-01T00:00:00', 'clock=3001-01-01T00:00:00: the year must lie between 0 and 3000.'],
    ['?clock=noon', 'clock=noon is not a date and time: write YYYY-MM-DDTHH:MM:SS'],
    ['?colour=red', 'The parameter "colour" is not known: this page takes program, clock and reset.'],
    ['?reset=yes', 'reset=yes is not understood: use reset=1.'],
    ['?' + '&'.repeat(4100), 'The address is too long: its parameters take 4100 bytes, and this page reads at most 4096.'],
  ];
  for (const [query, message] of refused) {
    test(`${query.slice(0, 40)} shows why the page does not start`, async () => {
      const page = await newPage();
      await open(page, server.url + query, ['refused']);
      const shown = await page.$eval('#message', (e) => (e.hidden ? '' : e.textContent));
      assert.ok(shown.includes(message), `the page says: ${shown}`);
      assert.equal(await page.$eval('#stage', (e) => e.hidden), true);
      await page.closeAll();
    });
  }
});

// Change menu S switches standard/daylight time and saves the settings.
async function switchDaylight(page, expected) {
  await press(page, 'Escape');
  await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
  await press(page, 'c');
  await waitForText(page, 'C H A N G E    M E N U');
  const saves = await page.evaluate(() => Module.tellura.saves);
  await press(page, 's');
  await waitForText(page, expected);
  return saves;
}

const stdDst = (page) => page.evaluate(() => {
  const row = Module.tellura.screenText().split('\n').find((r) => r.includes('STD/DST:'));
  return row ? row.replace(/[*\s]+$/, '').split('STD/DST:')[1].trim() : '';
});

describe('the working folder in the browser', () => {
  test('a saved setting survives a reload, and reset=1 brings back the shipped one', async () => {
    const page = await newPage();
    await openLiveMap(page);
    const before = await switchDaylight(page, 'DAYLIGHT SAVINGS');
    await page.waitForFunction((n) => Module.tellura.saves > n, { timeout: 10000 }, before);

    await openMainMenu(page);
    await press(page, 'c');
    await waitForText(page, 'C H A N G E    M E N U');
    assert.equal(await stdDst(page), 'DAYLIGHT SAVINGS');

    await openLiveMap(page, '&reset=1');
    // The reset is done once: the address no longer asks for it.
    assert.equal(await page.evaluate(() => location.search), '?clock=2026-06-21T12%3A03%3A10');
    await press(page, 'Escape');
    await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
    await press(page, 'c');
    await waitForText(page, 'C H A N G E    M E N U');
    assert.equal(await stdDst(page), 'STANDARD');
    assert.equal(await page.$eval('#storage', (e) => e.hidden), true);
    await page.closeAll();
  });

  // Two ways a full storage shows: the write is refused at once, or the
  // transaction is aborted afterwards (IDBFS itself does not report that).
  const failures = {
    'refused write': () => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
    'aborted transaction': () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        this.transaction.abort();
        return request;
      };
    },
  };
  for (const [name, fail] of Object.entries(failures)) {
    test(`a storage failure (${name}) shows a message and the program goes on`, async () => {
      const page = await newPage();
      await openLiveMap(page);
      await page.evaluate(fail);
      await switchDaylight(page, 'DAYLIGHT SAVINGS');
      await page.waitForFunction(() => !document.getElementById('storage').hidden, { timeout: 15000 });
      const shown = await page.$eval('#storage', (e) => e.textContent);
      assert.match(shown, /Settings cannot be kept in this browser: .*TELLURA goes on with what it has/);
      // The program still answers, with the setting it has in memory.
      await press(page, 's');
      await waitForText(page, 'STANDARD');
      assert.deepEqual(page.errors, []);
      await page.closeAll();
    });
  }

  test('a damaged settings file in storage stops the program with its message, not a blank page', async () => {
    const page = await newPage();
    await openLiveMap(page);
    // Overwrite the stored settings file as IDBFS keeps it.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('/tellura');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const store = request.result.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
        const get = store.get('/tellura/TLV35.DAT');
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = new TextEncoder().encode('not a settings record\r\n');
          entry.timestamp = new Date();
          const put = store.put(entry, '/tellura/TLV35.DAT');
          put.onsuccess = () => resolve();
          put.onerror = () => reject(put.error);
        };
      };
    }));
    await open(page, server.url + '?clock=2026-06-21T12:03:10');
    await waitForText(page, 'TELLURA has stopped:');
    await waitForText(page, 'TLV35.DAT');
    await press(page, 'x');
    await page.waitForFunction(() => Module.tellura.state === 'ended', { timeout: 10000 });
    assert.match(await page.$eval('#message', (e) => e.textContent), /The program has stopped\./);
    // The reset link is the way out.
    await openLiveMap(page, '&reset=1');
    await page.closeAll();
  });

  test('a browser without storage shows a message and starts with the shipped settings', async () => {
    const page = await newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    await openLiveMap(page);
    const shown = await page.$eval('#storage', (e) => (e.hidden ? '' : e.textContent));
    assert.match(shown, /Settings cannot be kept in this browser/);
    await page.closeAll();
  });
});

describe('small screens, touch and the key bar', () => {
  const within = (inner, outer) => inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5 &&
    inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;
  const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;

  // On a phone or a tablet the picture gets the room and the key bar sits
  // beside or below it, its keys large enough for a finger.
  const sizes = [[667, 375, 2, 480], [375, 667, 2, 360], [390, 844, 3, 380], [320, 240, 1, 160], [1024, 768, 2, 640]];
  for (const [width, height, deviceScaleFactor, least] of sizes) {
    test(`at ${width} x ${height} on a touch screen the picture is at least ${least} wide beside the key bar`, async () => {
      const page = await newPage();
      await page.setViewport({ width, height, deviceScaleFactor, hasTouch: true, isMobile: true });
      await openLiveMap(page);
      const boxes = await page.evaluate(() => {
        const rect = (e) => e.getBoundingClientRect().toJSON();
        return {
          canvas: rect(document.getElementById('screen')),
          view: { left: 0, top: 0, right: innerWidth, bottom: innerHeight },
          bar: document.getElementById('keybar').hidden ? null : rect(document.getElementById('keybar')),
          keys: [...document.querySelectorAll('#keybar button')].map(rect),
        };
      });
      assert.ok(boxes.canvas.width >= least, `the picture is ${boxes.canvas.width} x ${boxes.canvas.height}`);
      assert.ok(within(boxes.canvas, boxes.view), 'the picture lies inside the window');
      assert.ok(boxes.bar, 'the key bar shows on a touch screen');
      assert.ok(apart(boxes.bar, boxes.canvas), 'the key bar covers the picture');
      assert.ok(boxes.keys.length > 12);
      for (const k of boxes.keys) assert.ok(k.width >= 44 && k.height >= 44, `a key of ${k.width} x ${k.height}`);
      await page.closeAll();
    });
  }

  // One walk through every screen, typed and then tapped on the key bar:
  // each step must show the same screen. Times are masked, the clocks of
  // the two runs being a moment apart.
  const walk = [
    ['Escape', 'ENTER  P, C, A, S, Q, or H:'], ['a', 'PRESS ANY KEY TO RETURN TO MAIN MENU'],
    ['Enter', 'ENTER  P, C, A, S, Q, or H:'], ['s', 'ENTER M, Y:'],
    ...'6,2026'.split('').map((k) => [k, null]), ['Enter', 'SOLUNAR DATA FOR:'],
    [' ', 'ENTER  P, C, A, S, Q, or H:'], ['c', 'C H A N G E    M E N U'], ['d', 'Enter MM,DD,YYYY'],
    ...'7,4,1776'.split('').map((k) => [k, null]), ['Enter', 'C H A N G E    M E N U'],
    ['i', 'ENTER A, D or R'], ['a', 'ENTER P to proceed'], ['Escape', 'C H A N G E    M E N U'],
    ['t', 'Enter HH,MM'], ['Backspace', null], ['Escape', null], ['Enter', 'C H A N G E    M E N U'],
    ['p', 'ESC for Main Menu'], ['m', 'MAP OPTION KEYS'], ['ArrowUp', null], ['ArrowDown', null],
    ['Escape', 'ENTER  P, C, A, S, Q, or H:'], ['h', 'HELP - page  1 of 10'], ['PageDown', 'HELP - page  2 of 10'],
    ['End', 'HELP - page 10 of 10'], ['PageUp', 'HELP - page  9 of 10'], ['Home', 'HELP - page  1 of 10'],
    ['Escape', 'M A I N   M E N U'],
  ];
  const masked = (text) => text.replace(/\d{1,2}:[ \d]\d(:\d\d)?/g, '#');
  async function walkThrough(page, step) {
    const seen = [];
    for (const [key, shows] of walk) {
      const before = await screenText(page);
      await step(key);
      if (shows) await waitForText(page, shows);
      else await page.waitForFunction((b) => Module.tellura.screenText() !== b, { timeout: 5000, polling: 20 }, before).catch(() => {});
      await new Promise((r) => setTimeout(r, 150));
      seen.push(`${key}: ${masked(await screenText(page))}`);
    }
    return seen;
  }

  test('the key bar gives the same screens as the keyboard on a walk through every screen', async () => {
    const typed = await newPage();
    await openLiveMap(typed);
    const byKeyboard = await walkThrough(typed, (key) => typed.keyboard.press(key === ' ' ? 'Space' : key));
    await typed.closeAll();

    const page = await newPage();
    await openLiveMap(page);
    await page.click('#keys-toggle');
    const byBar = await walkThrough(page, async (key) => {
      const name = /^[a-z]$/.test(key) ? key.toUpperCase() : key;
      const selector = `#keybar button[data-key="${name.replace(/["\\]/g, '\\$&')}"]`;
      await page.waitForSelector(selector, { visible: true, timeout: 3000 })
        .catch(async () => assert.fail(`no key ${name} on the bar for:\n${await screenText(page)}`));
      await page.click(selector);
    });
    for (let i = 0; i < walk.length; ++i) assert.equal(byBar[i], byKeyboard[i], `step ${i + 1}, ${walk[i][0]}`);
    // The keys left the focus where it was.
    assert.equal(await page.evaluate(() => !!document.activeElement.closest('#keybar')), false);
    await page.closeAll();
  });

  test('a held finger reads out the place under it, and a two-finger tap asks to move there', async () => {
    const page = await newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await openLiveMap(page);
    const box = await (await page.$('#screen')).boundingBox();
    const [x, y] = [400, 200];
    const at = { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 480 };
    const cdp = await page.createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await touch('touchStart', [{ ...at, id: 1 }]);
    const want = runnerText('TLV35', '2026-06-21T12:03:10', [`mouse ${x} ${y}`, 'wait 1'])
      .split('\n').slice(26, 28).map((row) => row.slice(66)).join('|');
    await page.waitForFunction((w) => Module.tellura.screenText().split('\n').slice(26, 28)
      .map((row) => row.slice(66)).join('|') === w, { timeout: 5000, polling: 50 }, want);
    await touch('touchEnd', []);
    await new Promise((r) => setTimeout(r, 200));
    assert.ok(!(await screenText(page)).includes('DO YOU REALLY'), 'one finger is no relocation');
    await touch('touchStart', [{ ...at, id: 2 }]);
    await touch('touchStart', [{ ...at, id: 2 }, { x: at.x + 40, y: at.y + 10, id: 3 }]);
    await touch('touchEnd', []);
    await waitForText(page, 'DO YOU REALLY WANT TO CHANGE LAT/LONG?');
    await page.closeAll();
  });
});

describe('keyboard and screen readers', () => {
  const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  // The focus ring: 'over the picture' when it is shown on the canvas's own
  // box, else 'none' or where it is.
  const ring = (page) => page.evaluate(() => {
    const r = document.getElementById('ring'), c = document.getElementById('screen');
    if (!r || getComputedStyle(r).display === 'none') return 'none';
    const a = r.getBoundingClientRect(), b = c.getBoundingClientRect();
    const same = ['left', 'top', 'width', 'height'].every((k) => Math.abs(a[k] - b[k]) < 0.01);
    const style = getComputedStyle(r);
    return same && parseFloat(style.borderTopWidth) >= 2 && style.borderTopStyle === 'solid' ? 'over the picture' : JSON.stringify(a);
  });

  test('the keyboard moves the focus in and out of the program, and focused controls take their keys', async () => {
    const page = await newPage();
    await openLiveMap(page);
    assert.equal(await focused(page), 'screen');
    assert.ok((await page.$eval('#screen', (c) => c.getAttribute('aria-label'))).startsWith('TLV35 screen'));
    await page.keyboard.down('Shift');
    await press(page, 'Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 'reset');
    assert.equal(await ring(page), 'none', 'the ring is off with the focus elsewhere');
    await press(page, 'Tab');
    assert.equal(await focused(page), 'screen');
    assert.equal(await ring(page), 'over the picture', 'the picture reached by Tab shows its ring');
    // Away from the picture the program gets no keys; Space and Enter act
    // on the focused control.
    await page.focus('#keys-toggle');
    await press(page, 'Escape', 'Space');
    assert.equal(await page.$eval('#keybar', (e) => e.hidden), false, 'Space pressed the Keys button');
    await press(page, 'Enter');
    assert.equal(await page.$eval('#keybar', (e) => e.hidden), true, 'Enter pressed the Keys button');
    assert.ok((await screenText(page)).includes('ESC for Main Menu'));
    await page.click('#screen');
    await press(page, 'Escape');
    await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
    // F5 (reload) and F1 stay the browser's, the program's keys do not. (The
    // test browser does not act on shortcuts sent to it, so what is checked
    // is that the page leaves them alone.)
    await page.evaluate(() => {
      window.seen = [];
      window.addEventListener('keydown', (e) => window.seen.push(`${e.key} ${e.defaultPrevented}`));
    });
    await press(page, 'F5', 'F1', 'F2', 'Enter');
    assert.deepEqual(await page.evaluate(() => window.seen), ['F5 false', 'F1 false', 'F2 true', 'Enter true']);
    await page.closeAll();
  });

  // The text mirror holds what the runner's screen text holds, screen by
  // screen (the rows, without their trailing blanks and the empty ones).
  const rows = (text) => text.split('\n').map((r) => r.replace(/\s+$/, '')).filter((r) => r !== '').join('\n');
  const screens = [
    ['the Main menu', 'TLV35', ['Escape'], ['key ESC'], 'ENTER  P, C, A, S, Q, or H:'],
    ['the almanac', 'TLV35', ['Escape', 'a'], ['key ESC', 'key A'], 'PRESS ANY KEY TO RETURN'],
    ['the solunar table', 'TLV35', ['Escape', 's', ...'6,2026', 'Enter'], ['key ESC', 'key S', 'line 6,2026'], 'SOLUNAR DATA FOR:'],
    ['the Change menu', 'TLV35', ['Escape', 'c'], ['key ESC', 'key C'], 'C H A N G E    M E N U'],
    ['the date entry', 'TLV35', ['Escape', 'c', 'd'], ['key ESC', 'key C', 'key D'], 'Enter MM,DD,YYYY'],
    ['the highlighted locations', 'TLV35', ['Escape', 'c', 'i'], ['key ESC', 'key C', 'key I'], 'ENTER A, D or R'],
    ['the map options', 'TLV35', ['m'], ['key M'], 'MAP OPTION KEYS'],
    ['the help pager', 'TLV35', ['Escape', 'h', 'PageDown'], ['key ESC', 'key H', 'key PGDN'], 'HELP - page  2 of 10'],
    ['the colour key', 'TLV35', ['e'], ['key E'], 'Press any key to return'],
    ['TLC35\'s Main menu', 'TLC35', ['Escape'], ['key ESC'], 'ENTER  P, C, A, S, Q, or H:'],
  ];
  for (const [name, program, keys, script, shows] of screens) {
    test(`the text mirror of ${name} is the program's screen text`, async () => {
      const page = await newPage();
      await open(page, server.url + `?program=${program}&clock=2026-06-21T12:03:10`);
      if (program === 'TLV35') await waitForText(page, 'ESC for Main Menu');
      for (const k of keys) {
        await press(page, k);
        await new Promise((r) => setTimeout(r, 60));
      }
      await waitForText(page, shows);
      const want = rows(runnerText(program, '2026-06-21T12:03:10', [...script, 'wait 5']));
      await page.waitForFunction((w) => Module.tellura.mirrorText() === w, { timeout: 5000, polling: 50 }, want)
        .catch(async () => assert.equal(await page.evaluate(() => Module.tellura.mirrorText()), want));
      await page.closeAll();
    });
  }

  test('the live maps are said in words, and their clocks only when asked', async () => {
    const page = await newPage();
    await openLiveMap(page);
    const mirror = () => page.evaluate(() => Module.tellura.mirrorText());
    await page.waitForFunction(() => Module.tellura.mirrorText().startsWith('TLV35 live map'), { timeout: 5000 });
    const first = await mirror();
    assert.match(first, /^TLV35 live map, June 21, 2026\.\nLocal standard time 12:03 PM, Greenwich 17:03\.\nSunrise 4:54, sunset 8:05, daylight 63\.25% of the day\.\nMoon 6\.9 days old, 49% lit, waxing\.$/);
    // The panel ticks each second; the mirror keeps still until asked.
    await page.evaluate(() => { Module.tellura.writes = 0; new MutationObserver(() => Module.tellura.writes++).observe(document.getElementById('mirror'), { childList: true, characterData: true, subtree: true }); });
    await new Promise((r) => setTimeout(r, 2500));
    assert.equal(await page.evaluate(() => Module.tellura.writes), 0);
    await page.click('#read-again');
    assert.ok(await page.evaluate(() => Module.tellura.writes) > 0);
    await page.closeAll();

    const cga = await newPage();
    await open(cga, server.url + '?program=TLC35&clock=2026-12-21T08:03:10');
    await cga.waitForFunction(() => Module.tellura.mirrorText().startsWith('TLC35 live map'), { timeout: 5000 });
    assert.match(await cga.evaluate(() => Module.tellura.mirrorText()), /December 21, 2026\.\nLocal standard time 8:03 AM, Greenwich 13:03\.\nSunrise \d+:\d\d, sunset \d+:\d\d/);
    await cga.closeAll();
  });

  // axe-core in the page: nothing serious or critical on any screen, nor
  // on the pages that stand in for the program.
  const axePath = path.resolve('node_modules/axe-core/axe.min.js');
  const pages = [
    ['the live map', '?clock=2026-06-21T12:03:10', []],
    ['the Main menu with the key bar', '?clock=2026-06-21T12:03:10', ['Escape', '#keys-toggle']],
    ['the date entry', '?clock=2026-06-21T12:03:10', ['Escape', 'c', 'd']],
    ['the help pager', '?program=LEAFVIEW', []],
    ['TLC35', '?program=TLC35', []],
    ['a refused address', '?program=TLV36', null],
    ['the ended program', '?clock=2026-06-21T12:03:10', ['Escape', 'q', 'x']],
    ['a small screen with its menu open', '?clock=2026-06-21T12:03:10', ['small', '#menu']],
  ];
  for (const [name, query, steps] of pages) {
    test(`axe finds nothing serious on ${name}`, async () => {
      const page = await newPage();
      if (steps && steps[0] === 'small') await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
      await open(page, server.url + query, steps ? ['running'] : ['refused']);
      for (const step of steps || []) {
        if (step === 'small') continue;
        if (step.startsWith('#')) await page.click(step);
        else await press(page, step);
        await new Promise((r) => setTimeout(r, 150));
      }
      await page.addScriptTag({ path: axePath });
      const found = await page.evaluate(async () => (await axe.run(document)).violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      assert.deepEqual(found, []);
      await page.closeAll();
    });
  }
});

describe('offline and installable', () => {
  // A copy of the built folder on a server of its own, which the test can
  // stop and change.
  async function ownServer() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tellura-web-'));
    fs.cpSync(root, dir, { recursive: true });
    return { dir, server: await serve(dir) };
  }
  const cached = (page) => page.waitForFunction(async () => navigator.serviceWorker.controller &&
    (await caches.keys()).length === 1 && (await (await caches.open((await caches.keys())[0])).keys()).length >= 8,
  { timeout: 20000, polling: 100 });

  test('after the first visit the page starts without a network', async () => {
    const { dir, server: own } = await ownServer();
    const page = await newPage();
    try {
      await open(page, own.url + '?clock=2026-06-21T12:03:10');
      await cached(page);
      await own.close();
      await open(page, own.url + '?clock=2026-06-21T12:03:10');
      await waitForText(page, 'ESC for Main Menu');
      // Another address of the same page too.
      await open(page, own.url + '?program=LEAFVIEW');
      await waitForText(page, 'HELP - page  1 of 10');
    } finally {
      await page.closeAll();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('a new build replaces the old cache', async () => {
    const { dir, server: own } = await ownServer();
    const page = await newPage();
    try {
      await open(page, own.url);
      await cached(page);
      const before = await page.evaluate(() => caches.keys());
      const sw = path.join(dir, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const Version = '[^']*'/, "const Version = 'next'"));
      await open(page, own.url);
      await page.waitForFunction(async () => (await caches.keys()).join() === 'tellura-next', { timeout: 20000, polling: 100 })
        .catch(async () => assert.fail(`caches ${await page.evaluate(() => caches.keys())} (before: ${before})`));
    } finally {
      await page.closeAll();
      await own.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('the browser can install the page', async () => {
    // Not in a context of its own: those are incognito, where nothing installs.
    const page = await chromium.newPage();
    page.closeAll = () => page.close();
    await open(page, server.url);
    await cached(page);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
    await page.closeAll();
  });

  test('opened as a file the page says how to serve it', async () => {
    const page = await newPage();
    await page.goto('file://' + path.join(root, 'index.html'), { waitUntil: 'load' });
    const shown = await page.$eval('#file-message', (e) => e.textContent);
    assert.match(shown, /must be served, not opened as a file.*make run-web/);
    assert.deepEqual(page.errors, []);
    await page.closeAll();
  });
});
