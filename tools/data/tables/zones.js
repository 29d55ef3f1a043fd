// Zone outlines: the CGA edition's built-in table, the VGA finder's outline
// file and the VGA map's zone boundary lines, all from zone_outlines.txt.
'use strict';
const fs = require('fs');
const path = require('path');
const { CRLF, plainNumber, cppHeaderComment } = require('./output');

// [{ zone, polylines: [[[lon, lat], ...], ...] }] in finder order.
function readZoneOutlines() {
    const text = fs.readFileSync(path.join(__dirname, 'zone_outlines.txt'), 'utf8');
    const zones = [];
    for (const line of text.split('\n')) {
        if (line.trim() === '' || line.startsWith('#')) continue;
        const m = /^(\d+):\s*(.*)$/.exec(line);
        if (!m) throw new Error(`zone_outlines.txt: bad line ${line}`);
        const polylines = m[2].split('/').map(piece => piece.trim().split(/\s+/).map(point => {
            const [lon, lat] = point.split(',').map(Number);
            if (!Number.isFinite(lon) || !Number.isFinite(lat)) throw new Error(`bad point ${point}`);
            return [lon, lat];
        }));
        for (const p of polylines) if (p.length < 2) throw new Error(`zone ${m[1]}: outline of one point`);
        zones.push({ zone: Number(m[1]), polylines });
    }
    const expected = [11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12];
    if (zones.map(z => z.zone).join() !== expected.join()) throw new Error('zones out of finder order');
    return zones;
}

// The flat number stream with the given markers.
function outlineStream(zones, lineEnd, zoneEnd) {
    const values = [];
    for (const { polylines } of zones) {
        polylines.forEach((points, i) => {
            if (i > 0) values.push(lineEnd, lineEnd);
            for (const [lon, lat] of points) values.push(lon, lat);
        });
        values.push(zoneEnd, zoneEnd);
    }
    return values;
}

function pairLines(values) {
    let text = '';
    for (let i = 0; i < values.length; i += 2) text += `${plainNumber(values[i])},${plainNumber(values[i + 1])}${CRLF}`;
    return text;
}

// V35TZDET.DAT: the same stream with 8888 and 9999 markers; 180.1 and 187.5
// stay as they are, the finder reduces them.
function finderOutlineFile(zones) {
    return pairLines(outlineStream(zones, 8888, 9999));
}

// V35TZDR.DAT: each distinct boundary polyline once (a line repeated by the
// neighbouring zone, either way round, is drawn once), longitudes east of
// the date line brought into -180..180 since the map reader does not reduce
// them; 8888,8888 between lines, 9999,9999 at the end.
function boundaryLines(zones) {
    const seen = new Set();
    const lines = [];
    for (const { polylines } of zones) {
        for (const points of polylines) {
            const reduced = points.map(([lon, lat]) => [lon > 180 ? Math.round((lon - 360) * 1000) / 1000 : lon, lat]);
            const key = reduced.map(p => p.join(',')).join(' ');
            const back = [...reduced].reverse().map(p => p.join(',')).join(' ');
            if (seen.has(key) || seen.has(back)) continue;
            seen.add(key);
            lines.push(reduced);
        }
    }
    return lines;
}

function boundaryFile(zones) {
    const values = [];
    boundaryLines(zones).forEach((points, i) => {
        if (i > 0) values.push(8888, 8888);
        for (const [lon, lat] of points) values.push(lon, lat);
    });
    values.push(9999, 9999);
    return pairLines(values);
}

function zoneOutlineCpp(zones) {
    const values = outlineStream(zones, 888, 999);
    let body = '';
    for (const { zone, polylines } of zones) {
        const zoneValues = outlineStream([{ zone, polylines }], 888, 999);
        body += `    // zone ${zone}\n`;
        for (let i = 0; i < zoneValues.length; i += 8) {
            body += '    ' + zoneValues.slice(i, i + 8).map(v => plainFloat(v)).join(', ') + ',\n';
        }
    }
    return cppHeaderComment('the built-in time-zone outlines') +
        '#include "cgamap/zone_outline_table.h"\n\nnamespace tellura {\n\n' +
        `static_assert(zoneOutlineTableSize == ${values.length});\n\n` +
        'const std::array<float, zoneOutlineTableSize> zoneOutlineTable = {\n' + body + '};\n\n}  // namespace tellura\n';
}

function plainFloat(v) {
    const t = plainNumber(v);
    return (t.includes('.') ? t : t + '.0') + 'f';
}

module.exports = { readZoneOutlines, finderOutlineFile, boundaryFile, boundaryLines, zoneOutlineCpp, outlineStream };
