// The browser's time zone in the page: the clock runs on universal time
// whatever zone the browser is in, and a first visit's settings start from
// that zone and its place.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serve, browser, open, screenText, waitForText } from './harness.mjs';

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

// A page with storage of its own, in the browser's zone `zone`.
async function pageIn(zone) {
  const context = await chromium.createBrowserContext();
  const page = await context.newPage();
  await page.emulateTimezone(zone);
  page.closeAll = () => context.close();
  return page;
}

const seconds = (hms) => hms.split(':').reduce((a, v) => a * 60 + Number(v), 0);
// How far apart two times of day are, the short way round midnight.
const apart = (a, b) => {
  const d = Math.abs(a - b) % 86400;
  return Math.min(d, 86400 - d);
};

// The panel of TLV35: the 12-hour local clock on row 21, Greenwich on row 24.
const row = (text, n) => text.split('\n')[n - 1].slice(0, 8);

describe('the browser\'s time zone', () => {
  const cases = [
    { zone: 'Asia/Tokyo', timeZone: '15', latitude: '35 deg  39 min', ahead: 9 },
    { zone: 'America/Los_Angeles', timeZone: '8', latitude: '34 deg  3 min' },
    { zone: 'Europe/Berlin', timeZone: '23', latitude: '52 deg  30 min' },
  ];
  for (const c of cases) {
    test(`in ${c.zone} the Greenwich row is universal time and the first visit starts there`, async () => {
      const page = await pageIn(c.zone);
      await open(page, server.url);
      await waitForText(page, 'ESC for Main Menu');
      const text = await screenText(page);
      const now = new Date();
      const utc = now.getUTCHours() * 3600 + now.getUTCMinutes() * 60 + now.getUTCSeconds();
      assert.ok(apart(seconds(row(text, 24)), utc) <= 3, `Greenwich row ${row(text, 24)}, universal time ${now.toISOString()}`);
      if (c.ahead !== undefined) {
        // No daylight saving in Tokyo: the local clock is nine hours on.
        const local = (seconds(row(text, 21)) % 43200 + 86400) % 43200;
        assert.ok(apart(local, (utc + c.ahead * 3600) % 43200) <= 3, `local row ${row(text, 21)}`);
      }
      await page.keyboard.press('Escape');
      await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
      const menu = await screenText(page);
      assert.match(menu, new RegExp(`TIME ZONE:\\s+${c.timeZone}\\s`));
      assert.ok(menu.includes(c.latitude), menu);
      await page.closeAll();
    });
  }

  test('a later visit in another zone keeps the settings of the first', async () => {
    const context = await chromium.createBrowserContext();
    const page = await context.newPage();
    await page.emulateTimezone('Asia/Tokyo');
    await open(page, server.url);
    await waitForText(page, 'ESC for Main Menu');
    // The seeded settings reach the browser's storage a moment after the
    // map shows; a reload before that would be a first visit again.
    await page.waitForFunction(() => Module.tellura.saves > 0, { timeout: 10000 });
    await page.emulateTimezone('Europe/Berlin');
    await open(page, server.url);
    await page.keyboard.press('Escape');
    await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
    assert.match(await screenText(page), /TIME ZONE:\s+15\s/);
    await context.close();
  });
});
