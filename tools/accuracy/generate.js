// node generate.js CASES CSV: checks the ephemeris against published
// instants, reads the case list and writes the reference values of every
// case to CSV. Nothing is written when the check or the list fails.
'use strict';
const fs = require('fs');
const { parseCaseList, julianDay } = require('./src/cases');
const { referenceFor, checkPublishedInstants } = require('./src/reference');

const columns = ['place', 'latitude', 'longitude', 'zone', 'date', 'julian_date_ut',
  'sunrise_min', 'sunset_min', 'declination_deg', 'equation_of_time_min',
  'moon_illuminated_pct', 'moon_age_days', 'sun_distance_km', 'moon_distance_km'];

const fixed = (v, digits) => (v === null ? '' : v.toFixed(digits));

function main(argv) {
  if (argv.length !== 2) {
    console.error('usage: node generate.js CASES CSV');
    return 2;
  }
  const [casesFile, csvFile] = argv;
  try {
    const checked = checkPublishedInstants();
    console.log(`reference checked against: ${checked.join(', ')}`);
    const { places, dates } = parseCaseList(fs.readFileSync(casesFile, 'utf8'), casesFile);
    const rows = [columns.join(',')];
    for (const place of places) {
      for (const date of dates) {
        const r = referenceFor(place, date, julianDay);
        rows.push([place.name, place.latitude.toFixed(3), place.longitude.toFixed(3), place.zone,
          date.text, r.julianDate.toFixed(6), fixed(r.sunrise, 3), fixed(r.sunset, 3),
          r.declination.toFixed(5), r.equationOfTime.toFixed(4), r.moonIlluminated.toFixed(3),
          r.moonAge.toFixed(4), r.sunDistanceKm.toFixed(0), r.moonDistanceKm.toFixed(1)].join(','));
      }
    }
    const scratch = `${csvFile}.new`;
    fs.writeFileSync(scratch, rows.join('\n') + '\n');
    fs.renameSync(scratch, csvFile);
    console.log(`${csvFile}: ${rows.length - 1} cases (${places.length} places x ${dates.length} dates)`);
    return 0;
  } catch (e) {
    console.error(`generate.js: ${e.message}`);
    return 1;
  }
}

if (require.main === module) process.exitCode = main(process.argv.slice(2));
module.exports = { main, columns };
