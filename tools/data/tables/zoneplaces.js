// TZPLACES.DAT: the principal place of each time zone name, from the tz
// database the machine has (Debian's tzdata): its zone.tab, zone1970.tab
// and the links of tzdata.zi. A first start seeds the settings' position
// from it.
'use strict';
const fs = require('fs');
const path = require('path');
const { CRLF, assertAscii } = require('./output');

const ZONEINFO = process.env.ZONEINFO || '/usr/share/zoneinfo';

function read(name) {
    return fs.readFileSync(path.join(ZONEINFO, name), 'utf8');
}

// "+513030" / "-0000731": degrees, minutes and optional seconds with a sign;
// the value in seconds of arc.
function arcSeconds(text, degreeDigits) {
    const m = new RegExp(`^([+-])(\\d{${degreeDigits}})(\\d\\d)(\\d\\d)?$`).exec(text);
    if (!m) throw new Error(`bad coordinate ${text}`);
    const value = Number(m[2]) * 3600 + Number(m[3]) * 60 + Number(m[4] || 0);
    return m[1] === '-' ? -value : value;
}

// Degrees and whole minutes as the position entry takes them: the sign on
// the degrees (-0 for a place less than a degree south or east), minutes
// 0..59.
function degreesAndMinutes(seconds) {
    const minutes = Math.round(Math.abs(seconds) / 60);
    const degrees = Math.floor(minutes / 60);
    return [(seconds < 0 && minutes > 0 ? '-' : '') + degrees, minutes % 60];
}

function coordinates(text) {
    const m = /^([+-]\d+)([+-]\d+)$/.exec(text);
    if (!m) throw new Error(`bad coordinates ${text}`);
    const lat = arcSeconds(m[1], 2);
    const eastLon = arcSeconds(m[2], 3);
    return { lat, lon: -eastLon };   // west positive
}

function tabEntries(name) {
    const entries = [];
    for (const line of read(name).split('\n')) {
        if (line === '' || line.startsWith('#')) continue;
        const [, coords, zone] = line.split('\t');
        entries.push([zone, coordinates(coords)]);
    }
    return entries;
}

function generate() {
    const zi = read('tzdata.zi');
    const version = /^# version (\S+)/.exec(zi);
    if (!version) throw new Error('tzdata.zi has no version line');
    const places = new Map();
    // A country's own entry first (zone.tab keeps one for each country),
    // then the zones shared by countries.
    for (const [zone, c] of tabEntries('zone.tab')) if (!places.has(zone)) places.set(zone, c);
    for (const [zone, c] of tabEntries('zone1970.tab')) if (!places.has(zone)) places.set(zone, c);
    // Older and other names lead to the place of the zone they stand for.
    const links = [];
    for (const line of zi.split('\n')) {
        const m = /^L (\S+) (\S+)$/.exec(line);
        if (m) links.push([m[2], m[1]]);
    }
    for (const [link, target] of links) if (!places.has(link) && places.has(target)) places.set(link, places.get(target));

    const names = [...places.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    let text = `# Made by make -C tools/data tables from tzdata ${version[1]}: zone,latitude degrees,minutes,longitude degrees,minutes (north and west positive)${CRLF}`;
    for (const name of names) {
        const { lat, lon } = places.get(name);
        const line = [name, ...degreesAndMinutes(lat), ...degreesAndMinutes(lon)].join(',');
        assertAscii(line, 'TZPLACES.DAT');
        text += line + CRLF;
    }
    return text;
}

module.exports = { generate, degreesAndMinutes };
