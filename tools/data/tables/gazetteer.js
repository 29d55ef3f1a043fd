// GAZ35.DAT: 425 records of 62 bytes (no separators), 17 to a page:
// region from column 1, city from 22, latitude degrees ending under "DEG"
// at 39-41 and minutes under "MIN" at 45-47, longitude degrees ending at
// 56 and minutes at 60-62; north and west positive, the sign on the degrees.
'use strict';
const { allPlaces, describe, plainLetters } = require('./places');
const { STATES } = require('./regions');
const { COUNTRIES, CITY_NAMES } = require('./gazetteer_names');
const { writeFile, assertAscii, compareText } = require('./output');

const RECORDS = 425, RECORD_SIZE = 62;
const PER_US_STATE = 3;      // the capital and the two largest others
const CANADA = 14;
const PER_COUNTRY_MAX = 10;
const NEAR_KM = 60;          // a smaller place this close counts as a suburb
const TOWN_CODES = new Set(['PPL', 'PPLA', 'PPLA2', 'PPLA3', 'PPLA4', 'PPLC', 'PPLG']);

function distanceKm(a, b) {
    const r = Math.PI / 180;
    const h = Math.sin((b.lat - a.lat) * r / 2) ** 2 +
              Math.cos(a.lat * r) * Math.cos(b.lat * r) * Math.sin((b.lon - a.lon) * r / 2) ** 2;
    return 12742 * Math.asin(Math.sqrt(h));
}

const byPopulation = (a, b) => b.population - a.population || a.id - b.id;

// Capital first (when asked), then the largest places that are not
// suburbs of one already taken, up to `count`.
function pick(places, count, capitalCode) {
    const chosen = [];
    const sorted = [...places].sort(byPopulation);
    if (capitalCode) {
        const capital = sorted.find(p => p.featureCode === capitalCode);
        if (capital) chosen.push(capital);
    }
    for (const p of sorted) {
        if (chosen.length >= count) break;
        if (chosen.includes(p) || chosen.some(c => distanceKm(c, p) < NEAR_KM)) continue;
        chosen.push(p);
    }
    return chosen;
}

function selectPlaces() {
    const towns = allPlaces().filter(c => TOWN_CODES.has(c.featureCode)).map(describe);
    const groups = new Map();
    for (const t of towns) {
        const k = t.country === 'US' ? 'US/' + t.admin : t.country;
        if (!groups.has(k)) groups.set(k, []);
        groups.get(k).push(t);
    }
    const records = [];
    for (const code of Object.keys(STATES)) {
        const places = groups.get('US/' + code) || [];
        const n = code === 'DC' ? 1 : PER_US_STATE;
        for (const p of pick(places, n, 'PPLA')) records.push({ region: STATES[code], place: p });
    }
    for (const p of pick(groups.get('CA'), CANADA, 'PPLC')) records.push({ region: COUNTRIES.CA, place: p });

    // The world: every country's capital, then the largest cities
    // anywhere, a country at most PER_COUNTRY_MAX, until the file is full.
    const world = [...groups.keys()].filter(k => !k.startsWith('US') && k !== 'CA' && COUNTRIES[k]);
    const taken = new Map();
    const take = (k, p) => { records.push({ region: COUNTRIES[k], place: p }); taken.get(k).push(p); };
    for (const k of world) {
        taken.set(k, []);
        const capital = groups.get(k).filter(p => p.featureCode === 'PPLC').sort(byPopulation)[0];
        if (capital && capital.population >= 100000) take(k, capital);
    }
    const candidates = world.flatMap(k => groups.get(k).filter(p => p.population >= 500000).map(p => [k, p]))
        .sort((a, b) => byPopulation(a[1], b[1]));
    for (const [k, p] of candidates) {
        if (records.length >= RECORDS) break;
        const mine = taken.get(k);
        if (mine.length >= PER_COUNTRY_MAX || mine.includes(p) || mine.some(c => distanceKm(c, p) < NEAR_KM)) continue;
        take(k, p);
    }
    if (records.length !== RECORDS) throw new Error(`gazetteer holds ${records.length} records, not ${RECORDS}`);
    return records;
}

function cityName(place) {
    const name = CITY_NAMES[place.name] || plainLetters(place.name);
    if (name.length > 16) throw new Error(`gazetteer city name too long, give it a short form: ${place.name}`);
    return name;
}

// Signed whole degrees and rounded minutes of a decimal angle.
function degreesMinutes(value) {
    const a = Math.abs(value);
    let degrees = Math.floor(a);
    let minutes = Math.round((a - degrees) * 60);
    if (minutes >= 60) { minutes = 0; degrees += 1; }
    const sign = value < 0 && (degrees > 0 || minutes > 0) ? '-' : '';
    return { degrees: sign + degrees, minutes: String(minutes) };
}

function record(region, city, lat, lonWest) {
    const la = degreesMinutes(lat), lo = degreesMinutes(lonWest);
    const text = region.padEnd(21) + city.padEnd(17) + la.degrees.padStart(3) + la.minutes.padStart(6) +
                 lo.degrees.padStart(9) + lo.minutes.padStart(6);
    if (text.length !== RECORD_SIZE) throw new Error(`record of ${text.length} bytes: ${text}`);
    assertAscii(text, 'gazetteer record');
    return text;
}

function buildRecords() {
    const rows = selectPlaces().map(({ region, place }) => ({ region, city: cityName(place), place }));
    rows.sort((a, b) => compareText(a.region, b.region) || compareText(a.city, b.city));
    for (let i = 1; i < rows.length; i++) {
        if (rows[i].region === rows[i - 1].region && rows[i].city === rows[i - 1].city) {
            throw new Error(`gazetteer lists ${rows[i].city}, ${rows[i].region} twice`);
        }
    }
    return rows.map(r => record(r.region, r.city, r.place.lat, -r.place.lon));
}

function generate(root) {
    writeFile(root, 'data/GAZ35.DAT', buildRecords().join(''));
}

module.exports = { generate, buildRecords, degreesMinutes, record };
