// The help files: 80-byte records, 18 to a page, blank padded, no
// separators; written from help_vga.txt and help_cga.txt.
'use strict';
const fs = require('fs');
const path = require('path');
const { writeFile, assertAscii } = require('./output');

const WIDTH = 80, LINES_PER_PAGE = 18;

function helpRecords(source, pageCount) {
    const text = fs.readFileSync(path.join(__dirname, source), 'utf8');
    const pages = [];
    for (const line of text.replace(/\n$/, '').split('\n')) {
        if (line.startsWith('#') && pages.length === 0) continue;
        if (line === '@page') { pages.push([]); continue; }
        if (pages.length === 0) throw new Error(`${source}: text before the first @page`);
        pages[pages.length - 1].push(line);
    }
    if (pages.length !== pageCount) throw new Error(`${source}: ${pages.length} pages, not ${pageCount}`);
    const records = [];
    pages.forEach((lines, i) => {
        if (lines.length > LINES_PER_PAGE) throw new Error(`${source}: page ${i + 1} has ${lines.length} lines`);
        while (lines.length < LINES_PER_PAGE) lines.push('');
        for (const line of lines) {
            if (line.length > WIDTH) throw new Error(`${source}: line wider than ${WIDTH}: ${line}`);
            assertAscii(line, source);
            records.push(line.padEnd(WIDTH));
        }
    });
    return records;
}

function generate(root) {
    writeFile(root, 'data/HELPV35.DAT', helpRecords('help_vga.txt', 10).join(''));
    writeFile(root, 'data/HELPC35.DAT', helpRecords('help_cga.txt', 7).join(''));
}

module.exports = { generate, helpRecords };
