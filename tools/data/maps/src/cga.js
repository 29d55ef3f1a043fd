// The 320 x 200 four-colour map: land in colour 2, the border colour of the
// program's day fill, sea in colour 0, which the fill floods; colours 1 and
// 3 are left to the program.
'use strict';
const R = require('./raster');
const { components, inFrame } = require('./maps');

const SEA = 0, LAND = 2;

// Straits too narrow for a pixel at 0.8 pixel a degree, opened so that the
// seas behind them join the ocean and the day fill reaches them:
// [name, [lon, lat] points of a channel].
const STRAITS = [
  ['Gibraltar', [[-7, 36.0], [-4, 36.0]]],
  ['Dardanelles and Bosporus', [[25.5, 40.0], [26.5, 40.4], [28.0, 40.7], [29.2, 41.2], [29.8, 41.6]]],
  ['Bab-el-Mandeb', [[42.8, 13.6], [43.4, 12.6], [44.5, 12.0]]],
  ['Hormuz', [[55.8, 26.8], [56.5, 26.4], [57.2, 25.6]]],
  ['Danish straits', [[10.5, 57.5], [11.5, 56.2], [12.7, 55.8], [13.0, 55.0]]],
  ['Gorlo of the White Sea', [[38.0, 65.5], [40.5, 66.2], [41.5, 67.0], [42.0, 68.5]]],
];

function cgaPicture(layout, sources) {
  const grid = R.subsampleGrid(layout);
  const country = R.rasterCountries(grid, sources.countries);
  const out = new Uint8Array(layout.width * layout.height).fill(SEA);
  for (let y = layout.top; y <= layout.bottom; y++) {
    for (let x = layout.left; x <= layout.right; x++) {
      const p = y * layout.width + x;
      if (country[p] >= 0) out[p] = LAND;
    }
  }
  for (const [, points] of STRAITS) {
    for (let k = 0; k + 1 < points.length; k++) carve(layout, out, points[k], points[k + 1]);
  }
  return out;
}

// A 4-connected channel of sea pixels from a to b.
function carve(layout, out, a, b) {
  const px = ([lon, lat]) => [Math.floor(layout.xOfLon(lon) + 0.5), Math.floor(layout.yOfLat(lat) + 0.5)];
  let [x, y] = px(a);
  const [x1, y1] = px(b);
  out[y * layout.width + x] = SEA;
  while (x !== x1 || y !== y1) {
    if (Math.abs(x1 - x) >= Math.abs(y1 - y)) x += Math.sign(x1 - x); else y += Math.sign(y1 - y);
    out[y * layout.width + x] = SEA;
  }
}

// Sea areas inside the map box not joined to the largest one, for the log.
function separateSeas(layout, picture) {
  const { list } = components(layout, (p) => picture[p] === SEA && inFrame(layout, p % layout.width, Math.floor(p / layout.width)));
  list.sort((a, b) => b.length - a.length);
  return list.slice(1).map((pixels) => {
    const p = pixels[0];
    return { size: pixels.length, x: p % layout.width, y: Math.floor(p / layout.width) };
  });
}

module.exports = { cgaPicture, separateSeas, STRAITS };
