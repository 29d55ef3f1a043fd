// The case list: bad lines are refused with their number, nothing is
// written then, and the committed list covers what the table promises.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { parseCaseList } = require('../src/cases');
const { main } = require('../generate');

const place = 'place | Cleveland | 41.499 | -81.695 | -5';
const date = 'date | 1994-06-21';

test('bad lines are refused with their line number', () => {
  const cases = [
    ['a place without its zone', 'place | Cleveland | 41.499 | -81.695', 2, /needs 4 fields/],
    ['a date without its value', 'date', 2, /needs 1 field/],
    ['a latitude beyond 90', 'place | Pole | 90.5 | 0 | +0', 2, /latitude 90.5 is outside/],
    ['a longitude beyond 180', 'place | Far | 0 | 181 | +12', 2, /longitude 181 is outside/],
    ['a latitude that is no number', 'place | Nowhere | 4l.5 | 0 | +0', 2, /latitude "4l.5" is not a number/],
    ['29 February of a common year', 'date | 1900-02-29', 2, /1900-02-29 does not exist/],
    ['31 April', 'date | 2001-04-31', 2, /does not exist/],
    ['a thirteenth month', 'date | 2001-13-01', 2, /no month 13/],
    ['a day dropped by the calendar reform', 'date | 1582-10-10', 2, /calendar reform/],
    ['a year past 3000', 'date | 3001-01-01', 2, /outside 1..3000/],
    ['a date not YYYY-MM-DD', 'date | 1994-6-21', 2, /not YYYY-MM-DD/],
    ['a zone across the date line', 'place | Suva | -18.142 | 178.442 | -12', 2, /other side of the date line/],
    ['a place listed twice', place, 2, /listed twice/],
    ['an unknown kind of line', 'city | Cleveland', 2, /starts with "place" or "date"/],
  ];
  for (const [what, line, lineNo, message] of cases) {
    const text = `${place}\n${line}\n${date}\n`;
    assert.throws(() => parseCaseList(text, 'cases.txt'), (e) => {
      assert.strictEqual(e.line, lineNo, what);
      assert.match(e.message, new RegExp(`^cases.txt:${lineNo}: `), what);
      assert.match(e.message, message, what);
      return true;
    }, what);
  }
});

test('29 February of a Julian leap century is a date', () => {
  const { dates } = parseCaseList(`${place}\ndate | 1500-02-29\ndate | 2000-02-29\n`);
  assert.strictEqual(dates.length, 2);
});

test('a malformed list leaves the CSV as it was', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'accuracy-'));
  const cases = path.join(dir, 'cases.txt'), csv = path.join(dir, 'reference.csv');
  fs.writeFileSync(cases, `${place}\ndate | 1994-02-30\n`);
  fs.writeFileSync(csv, 'kept\n');
  assert.strictEqual(main([cases, csv]), 1);
  assert.strictEqual(fs.readFileSync(csv, 'utf8'), 'kept\n');
  fs.writeFileSync(cases, `${place}\n${date}\n`);
  assert.strictEqual(main([cases, csv]), 0);
  const lines = fs.readFileSync(csv, 'utf8').trim().split('\n');
  assert.strictEqual(lines.length, 2);
  assert.match(lines[1], /^Cleveland,41.499,-81.695,-5,1994-06-21,2449525.208333,/);
  fs.rmSync(dir, { recursive: true });
});

test('the committed list covers every month of 1900-2100, far north and south and the date line', () => {
  const { places, dates } = parseCaseList(fs.readFileSync(path.join(__dirname, '..', 'cases.txt'), 'utf8'));
  assert.ok(places.length >= 18);
  assert.ok(places.some((p) => p.latitude >= 60));
  assert.ok(places.some((p) => p.latitude <= -60));
  assert.ok(places.some((p) => Math.abs(p.longitude) >= 175));
  const months = new Set(dates.map((d) => `${d.year}-${d.month}`));
  for (let y = 1900; y <= 2100; y++) for (let m = 1; m <= 12; m++) assert.ok(months.has(`${y}-${m}`), `${y}-${m}`);
  for (const y of [1000, 1600, 2500, 3000]) assert.ok(dates.some((d) => d.year === y), `${y}`);
});
