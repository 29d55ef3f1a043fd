// The case list: places and dates, one a line; every date is taken at every
// place, at 12:00 local standard time.
//   place | NAME | LATITUDE | LONGITUDE | ZONE
//     latitude north positive, longitude east positive (degrees), zone in
//     whole or half hours ahead of Universal Time (-12..+12; a zone of 12
//     hours lies on the side of the place's longitude)
//   date | YYYY-MM-DD
//     the Julian calendar before 1582-10-15, the Gregorian from then on
// Blank lines and lines starting with # are ignored.
'use strict';

class CaseListError extends Error {
  constructor(file, line, message) {
    super(`${file}:${line}: ${message}`);
    this.line = line;
  }
}

function number(text, what, min, max, fail) {
  if (!/^[-+]?\d+(\.\d+)?$/.test(text)) fail(`${what} "${text}" is not a number`);
  const v = Number(text);
  if (v < min || v > max) fail(`${what} ${text} is outside ${min}..${max}`);
  return v;
}

function daysInMonth(year, month) {
  if (month === 2) {
    const gregorian = year > 1582;
    const leap = year % 4 === 0 && (!gregorian || year % 100 !== 0 || year % 400 === 0);
    return leap ? 29 : 28;
  }
  return [31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1];
}

function parseDate(text, fail) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!m) fail(`date "${text}" is not YYYY-MM-DD`);
  const year = Number(m[1]), month = Number(m[2]), day = Number(m[3]);
  if (year < 1 || year > 3000) fail(`year ${year} is outside 1..3000`);
  if (month < 1 || month > 12) fail(`date ${text} has no month ${month}`);
  if (day < 1 || day > daysInMonth(year, month)) fail(`date ${text} does not exist`);
  if (year === 1582 && month === 10 && day > 4 && day < 15) fail(`date ${text} fell out of the calendar reform`);
  return { text, year, month, day };
}

// Returns { places, dates }; throws CaseListError naming the line.
function parseCaseList(text, file = 'cases') {
  const places = [], dates = [];
  const seenPlaces = new Set(), seenDates = new Set();
  text.split('\n').forEach((raw, i) => {
    const lineNo = i + 1;
    const fail = (message) => { throw new CaseListError(file, lineNo, message); };
    const line = raw.trim();
    if (line === '' || line.startsWith('#')) return;
    const fields = line.split('|').map((f) => f.trim());
    if (fields[0] === 'place') {
      if (fields.length !== 5) fail(`a place needs 4 fields (name, latitude, longitude, zone), found ${fields.length - 1}`);
      const [, name, lat, lon, zone] = fields;
      if (name === '' || /[,"]/.test(name)) fail(`place name "${name}" is empty or holds a comma or quote`);
      if (seenPlaces.has(name)) fail(`place ${name} is listed twice`);
      const latitude = number(lat, 'latitude', -90, 90, fail);
      const longitude = number(lon, 'longitude', -180, 180, fail);
      const z = number(zone, 'zone', -12, 12, fail);
      if (z * 2 !== Math.round(z * 2)) fail(`zone ${zone} is not a whole or half hour`);
      if (Math.abs(z) === 12 && Math.sign(z) !== Math.sign(longitude)) fail(`zone ${zone} lies on the other side of the date line from longitude ${lon}`);
      seenPlaces.add(name);
      places.push({ name, latitude, longitude, zone: z });
    } else if (fields[0] === 'date') {
      if (fields.length !== 2) fail(`a date needs 1 field, found ${fields.length - 1}`);
      const d = parseDate(fields[1], fail);
      if (seenDates.has(d.text)) fail(`date ${d.text} is listed twice`);
      seenDates.add(d.text);
      dates.push(d);
    } else {
      fail(`a line starts with "place" or "date", not "${fields[0]}"`);
    }
  });
  if (places.length === 0 || dates.length === 0) throw new CaseListError(file, 0, 'the list needs at least one place and one date');
  return { places, dates };
}

// Julian date of 0 h UT of a calendar date (Julian calendar before the reform).
function julianDay(year, month, day) {
  let y = year, m = month;
  if (m < 3) { y -= 1; m += 12; }
  const gregorian = year > 1582 || (year === 1582 && (month > 10 || (month === 10 && day >= 15)));
  const a = Math.floor(y / 100);
  const b = gregorian ? 2 - a + Math.floor(a / 4) : 0;
  return Math.floor(365.25 * (y + 4716)) + Math.floor(30.6001 * (m + 1)) + day + b - 1524.5;
}

module.exports = { parseCaseList, julianDay, CaseListError };
