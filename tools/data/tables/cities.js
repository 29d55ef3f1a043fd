// The VGA map's city lookup table and city dots, from the places of
// city_names.txt through the map geometry.
'use strict';
const fs = require('fs');
const path = require('path');
const geometry = require('./geometry');
const { findPlace } = require('./places');
const { writeFile, cppHeaderComment, assertAscii, compareText } = require('./output');
const { STATES } = require('./regions');

// Centres and windows the lookup must show exactly as the product always
// has; where the place's own coordinates land elsewhere, these win.
const FIXED = {
    'Fairbanks, Alaska': { row: 136, column: 176 },
    'Glasgow, Scotland': { row: 167, column: 406 },
    'Glascow, Scotland': { row: 168, column: 406 },
    'Cincinnati, Ohio': { row: 209, column: 278, columnFirst: 278, columnLast: 279 },
    'Townsville, Aus.': { row: 312, column: 72 },
    'Sydney, Australia': { row: 339, column: 79 },
    'Cape Town, S Africa': { row: 339, column: 442, rowFirst: 339, rowLast: 340 },
    'Pt Elizabeth, S Afr': { row: 339, column: 454, rowFirst: 339, rowLast: 340 },
    'Darwin, Argentina': { row: 389, column: 304 },
};

// Listed among cities of another latitude (as if their latitude had the
// wrong sign); they keep their real places and stay out of the row order.
const OUT_OF_ORDER = new Set(['Nuku Alofa, Tonga', 'Medan, Indonesia']);

function readCityNames() {
    const text = fs.readFileSync(path.join(__dirname, 'city_names.txt'), 'utf8');
    const entries = [];
    for (const line of text.split('\n')) {
        if (line.trim() === '' || line.startsWith('#')) continue;
        const [name, query, code] = line.split('|');
        let place;
        if (query.startsWith('@')) {
            const [lat, lon] = query.slice(1).split(',').map(Number);
            place = { lat, lon, country: code, featureCode: '', source: 'atlas' };
        } else {
            const [country, admin] = code.split('/');
            place = { ...findPlace(query, country, admin), source: 'geonames' };
        }
        entries.push({ name, place });
    }
    return entries;
}

function buildTable(log) {
    const entries = readCityNames();
    if (entries.length !== 435) throw new Error(`city_names.txt holds ${entries.length} cities, not 435`);
    const table = entries.map(({ name, place }) => {
        if (name.length > 19) throw new Error(`city name longer than 19: ${name}`);
        assertAscii(name, 'city name');
        let column = geometry.lookupColumn(-place.lon);
        if (column > 639) column -= 576;
        const row = geometry.latitudeToRow(place.lat);
        const entry = { name, row, column, lat: place.lat, lon: place.lon, country: place.country,
                        admin: place.admin || '', capital: place.featureCode === 'PPLC' };
        const fixed = FIXED[name];
        if (fixed) {
            if (fixed.row !== row || fixed.column !== column) {
                log.push(`${name}: coordinates give row ${row} column ${column}; set to row ${fixed.row} column ${fixed.column}`);
            }
            Object.assign(entry, fixed);
        }
        return entry;
    });
    orderByRow(table, log);
    for (const entry of table) {
        entry.rowFirst ??= entry.row - 1;
        entry.rowLast ??= entry.row + 1;
        entry.columnFirst ??= entry.column - 1;
        entry.columnLast ??= entry.column + 1;
    }
    return table;
}

// The table is in order of row, north first, and the first match wins, so
// rows must not fall back. Coordinates sorted by latitude to a degree do
// not quite keep that order in rows; the rows are brought into order with
// the least total movement (pooling neighbours that disagree and giving
// each pool its median row; the fixed rows do not move), and every moved
// city is logged.
function orderByRow(table, log) {
    const blocks = [];
    const weight = e => (FIXED[e.name] ? 1e6 : 1);
    const median = members => {
        const sorted = [...members].sort((a, b) => a.row - b.row || a.index - b.index);
        const total = sorted.reduce((s, e) => s + weight(e), 0);
        let seen = 0;
        for (const e of sorted) { seen += weight(e); if (2 * seen >= total) return e.row; }
        return sorted[sorted.length - 1].row;
    };
    table.forEach((e, index) => {
        if (OUT_OF_ORDER.has(e.name)) return;
        let block = { members: [{ row: e.row, name: e.name, index }] };
        block.row = e.row;
        while (blocks.length && blocks[blocks.length - 1].row > block.row) {
            const previous = blocks.pop();
            block = { members: previous.members.concat(block.members) };
            block.row = median(block.members);
        }
        blocks.push(block);
    });
    for (const block of blocks) {
        for (const m of block.members) {
            const e = table[m.index];
            if (e.row === block.row) continue;
            if (FIXED[e.name]) throw new Error(`fixed row of ${e.name} out of order`);
            log.push(`${e.name}: row ${e.row} moved to ${block.row} to keep the table in row order`);
            e.row = block.row;
        }
    }
}

// Pairs the map draws first, exactly as the product always has.
const FIRST_DOTS = [[274, 218], [272, 226], [275, 222], [173, 150], [176, 136]];
const SECOND_FIRST_DOTS = [[331, 140], [422, 153], [504, 161]];
const FIRST_GROUP_SIZE = 256, SECOND_GROUP_SIZE = 174;

// One dot per table centre (column below 125 given back its 576); a centre
// within a pixel of an earlier dot shares that dot. First group: the US
// cities by state and city, the Canadian cities, then national capitals in
// table order until the group is full; second group: the other cities in
// table order. The fixed first pairs replace what the coordinates give.
function buildDots(table, log) {
    const dots = [];
    for (const e of table) {
        const x = e.column < 125 ? e.column + 576 : e.column;
        const shared = dots.find(d => Math.abs(d.x - x) <= 1 && Math.abs(d.y - e.row) <= 1);
        if (shared) { shared.cities.push(e); continue; }
        dots.push({ x, y: e.row, cities: [e] });
    }
    const head = d => d.cities[0];
    const stateName = e => STATES[e.admin] || e.admin;
    const us = dots.filter(d => head(d).country === 'US')
        .sort((a, b) => compareText(stateName(head(a)), stateName(head(b))) || compareText(head(a).name, head(b).name));
    const canada = dots.filter(d => head(d).country === 'CA');
    const first = [...us, ...canada];
    for (const d of dots) {
        if (first.length >= FIRST_GROUP_SIZE) break;
        if (head(d).capital && head(d).country !== 'GL' && !first.includes(d)) first.push(d);
    }
    const second = dots.filter(d => !first.includes(d));
    if (first.length !== FIRST_GROUP_SIZE || second.length !== SECOND_GROUP_SIZE) {
        throw new Error(`city dots fall into groups of ${first.length} and ${second.length}`);
    }
    // Each fixed pair goes to the front with the dot it stands for (the
    // nearest in its group).
    const pin = (group, pairs) => pairs.forEach(([x, y], i) => {
        let best = i;
        for (let j = i; j < group.length; j++) {
            const dist = dd => Math.abs(dd.x - x) + Math.abs(dd.y - y);
            if (dist(group[j]) < dist(group[best])) best = j;
        }
        const [d] = group.splice(best, 1);
        group.splice(i, 0, d);
        if (d.x !== x || d.y !== y) log.push(`dot of ${head(d).name}: coordinates give ${d.x},${d.y}; set to ${x},${y}`);
        d.x = x; d.y = y;
    });
    pin(first, FIRST_DOTS);
    pin(second, SECOND_FIRST_DOTS);
    return [...first, ...second];
}

function cString(text) {
    return '"' + text.replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
}

function generate(root) {
    const log = [];
    const table = buildTable(log);
    const dots = buildDots(table, log);
    let t = cppHeaderComment('the city lookup table, 435 cities north first') +
        '#include "vgamap/city_table.h"\n\nnamespace tellura {\n\n' +
        '// name, centre row, centre column, rows first..last, columns first..last\n' +
        'const std::array<CityTableEntry, cityTableSize> cityTable = {{\n';
    for (const e of table) {
        t += `    {${cString(e.name)}, ${e.row}, ${e.column}, ${e.rowFirst}, ${e.rowLast}, ${e.columnFirst}, ${e.columnLast}},\n`;
    }
    t += '}};\n\n}  // namespace tellura\n';
    writeFile(root, 'vgamap/city_table.cpp', t);

    let d = cppHeaderComment('the city dots, 256 then 174 pairs') +
        '#include "vgamap/city_dots.h"\n\nnamespace tellura {\n\n' +
        'const std::array<CityDot, cityDotCount> cityDots = {{\n';
    dots.forEach((dot, i) => {
        if (i === FIRST_GROUP_SIZE) d += '    // second group\n';
        d += `    {${dot.x}, ${dot.y}},  // ${dot.cities.map(c => c.name).join(' / ')}\n`;
    });
    d += '}};\n\n}  // namespace tellura\n';
    writeFile(root, 'vgamap/city_dots.cpp', d);
    writeFile(root, 'tools/data/tables/city_adjustments.txt',
        '# Written by `make -C tools/data tables`: where the city table and dots\n' +
        '# differ from what the coordinates give, and why.\n' + log.join('\n') + '\n');
}

module.exports = { buildTable, buildDots, generate, FIXED, OUT_OF_ORDER };

if (require.main === module) {
    const log = [];
    const t = buildTable(log);
    console.log(log.join('\n'));
    let prev = 0;
    t.forEach((e, i) => { if (e.row < prev) console.log(`order: #${i + 1} ${e.name} row ${e.row} after ${prev}`); prev = Math.max(prev, e.row); });
    console.log(t.slice(0, 5), t.filter(e => e.row < 135 || e.row > 389 || e.column < 64 || e.column > 639));
}
