// node twilight.js CSV: the dawns and dusks of civil, nautical and
// astronomical twilight (the Sun's centre 6, 12 and 18 degrees below the
// horizon, no refraction) for a few places and dates, as minutes of local
// standard time after the date's midnight; empty where the Sun does not
// reach that depth within the day.
'use strict';
const fs = require('fs');
const A = require('astronomy-engine');
const { julianDay } = require('./src/cases');

// name, latitude and longitude (north and east positive), zone (hours ahead of UT)
const places = [
  ['Cleveland', 41.5, -81.7, -5],
  ['Tokyo', 35.683, 139.7, 9],
  ['Quito', -0.217, -78.5, -5],
  ['Sydney', -33.867, 151.2, 10],
  ['Paris', 48.85, 2.35, 1],
  ['Helsinki', 60.17, 24.95, 2],
];
const dates = ['1994-06-21', '2024-03-20', '2025-09-23', '2026-12-21', '2027-02-14'];
const kinds = [['civil', -6], ['nautical', -12], ['astronomical', -18]];

const J2000 = 2451545.0;
const timeOf = (julianDate) => new A.AstroTime(julianDate - J2000);

function main(argv) {
  if (argv.length !== 1) {
    console.error('usage: node twilight.js CSV');
    return 2;
  }
  const header = ['place', 'latitude', 'longitude', 'zone', 'date'];
  for (const [kind] of kinds) header.push(`${kind}_dawn_min`, `${kind}_dusk_min`);
  const rows = ['# made by make -C tools/accuracy (node twilight.js twilight.csv)', header.join(',')];
  for (const [name, latitude, longitude, zone] of places) {
    const observer = new A.Observer(latitude, longitude, 0);
    for (const text of dates) {
      const [y, m, d] = text.split('-').map(Number);
      const midnight = julianDay(y, m, d) - zone / 24;
      const start = timeOf(midnight), noon = timeOf(midnight + 0.5);
      const row = [name, latitude, longitude, zone, text];
      for (const [, altitude] of kinds) {
        const minutes = (t) => (t && t.ut - start.ut < 1 ? ((t.ut - start.ut) * 1440).toFixed(3) : '');
        row.push(minutes(A.SearchAltitude(A.Body.Sun, observer, +1, start, 0.5, altitude)));
        row.push(minutes(A.SearchAltitude(A.Body.Sun, observer, -1, noon, 0.5, altitude)));
      }
      rows.push(row.join(','));
    }
  }
  fs.writeFileSync(argv[0], rows.join('\n') + '\n');
  return 0;
}

process.exitCode = main(process.argv.slice(2));
