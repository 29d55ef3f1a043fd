// Writes the installation's tables. Usage: node gen.js <repository root>
// (run through `make -C tools/data tables`). Every output is a pure
// function of the committed sources here and the pinned packages, so a
// second run rewrites the same bytes.
'use strict';
const path = require('path');
const { CRLF, plainNumber, writeFile } = require('./output');
const geometry = require('./geometry');
const zones = require('./zones');

const root = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', '..'));
const only = process.argv[3];  // optional: one group, for working on it
const want = group => !only || only === group;

if (want('settings')) {
    // The Cleveland example: zone 5, standard time, 41 30 N 81 42 W, the
    // system clock, brightness 8, zone lines and mouse readout on, map 1.
    const vga = '5,41.5,81.7,41,30,81,42,0,0,8,1,0,1,1,0,"NONE"';
    writeFile(root, 'data/TLV35.DAT', vga + CRLF);
    writeFile(root, 'data/TLC35.DAT', vga.split(',').slice(0, 9).join(',') + CRLF);
    writeFile(root, 'data/HLITEV35.DAT', '0' + CRLF);
    writeFile(root, 'data/HLITEC35.DAT', '0' + CRLF);
}

if (want('zones')) {
    const outlines = zones.readZoneOutlines();
    writeFile(root, 'data/V35TZDET.DAT', zones.finderOutlineFile(outlines));
    writeFile(root, 'data/V35TZDR.DAT', zones.boundaryFile(outlines));
    writeFile(root, 'cgamap/zone_outline_table.cpp', zones.zoneOutlineCpp(outlines));
}

if (want('zoneplaces')) writeFile(root, 'data/TZPLACES.DAT', require('./zoneplaces').generate());

if (want('mslookup')) {
    // Latitude of the centre of each map row 47..445, ten to a line.
    const values = [];
    for (let row = 47; row <= 445; row++) values.push(plainNumber(geometry.rowCentreLatitude(row), 6));
    let text = '';
    for (let i = 0; i < values.length; i += 10) text += values.slice(i, i + 10).join(',') + CRLF;
    writeFile(root, 'data/MSLOOKUP.DAT', text);
}

if (want('cities')) require('./cities').generate(root);
if (want('gazetteer')) require('./gazetteer').generate(root);
if (want('help')) require('./help').generate(root);
