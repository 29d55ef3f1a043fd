// The four map pictures as arrays of colour numbers, one per screen pixel.
'use strict';
const R = require('./raster');

// Map colours shared by the three 640 x 480 maps.
const OUTSIDE = 0, WATER = 1, ICE = 7;

// Elevation source: grey level times about 25 m (Denver ~63, Greenland's
// summit 128), in feet for the key's bands.
const FEET_PER_LEVEL = 25 / 0.3048;
const ELEVATION_BANDS = [   // [lowest feet, colour]
  [10000, 6], [5000, 5], [2000, 4], [1000, 3], [-Infinity, 2],
];
const SNOWCAP_FEET = 12000;

// Specks on snowcapped ground: the key chart's three-pixel mark,
// (x-1, y), (x+1, y), (x, y-1), on a staggered lattice.
const SPECK_DX = 10, SPECK_DY = 6;

// Natural colours: reference colours of the natural-colour image (0..255)
// for each class of map 2's palette, picked from typical ground.
const NATURAL_CLASSES = [
  // 2: dense forest (dark green)
  [2, [44, 54, 22]], [2, [26, 41, 12]], [2, [17, 29, 7]], [2, [38, 48, 20]],
  // 5: grass, crops, open woodland (green)
  [5, [63, 61, 30]], [5, [56, 54, 27]], [5, [71, 72, 38]],
  // 3: dry grass, steppe, savanna (ochre)
  [3, [83, 69, 41]], [3, [96, 82, 52]], [3, [110, 92, 60]],
  // 4: bare ground, rock, tundra (dark brown)
  [4, [122, 105, 75]], [4, [112, 63, 40]], [4, [84, 87, 79]], [4, [138, 120, 100]],
  // 6: sand desert (tan)
  [6, [200, 169, 126]], [6, [176, 146, 106]], [6, [151, 122, 87]],
];
// Snow and ice: bright and nearly grey. The image shows a late winter, so
// snow counts as ice and snow only where it lasts: on the ice sheets, in
// the high Arctic and Antarctic, and on high mountains; elsewhere snowy
// ground is taken for tundra and bare ground.
const SNOW_MIN_CHANNEL = 150, SNOW_MAX_SPREAD = 40;
const LASTING_SNOW_LATITUDE = 76, LASTING_SNOW_LEVEL = 100;   // 100 levels: about 2,500 m
// Snow-dusted ground: paler and greyer than any desert.
const SNOWY_GROUND = 4, SNOWY_MIN_CHANNEL = 110, SNOWY_MAX_SPREAD = 50;

// Water inside land polygons (lakes, inland seas) from the water mask: a
// pixel mostly water, in a patch at least two pixels thick, of a size that
// shows on the map.
const LAKE_MIN_WATER = 160, LAKE_MIN_PIXELS = 4;

function layers(layout, sources) {
  const grid = R.subsampleGrid(layout);
  const country = R.rasterCountries(grid, sources.countries);
  const water = R.rasterChannel(grid, sources.water, 0);
  const elevation = R.rasterChannel(grid, sources.elevation, 0);
  const natural = [0, 1, 2].map((ch) => R.rasterChannel(grid, sources.natural, ch));
  return { layout, country, water, elevation, natural };
}

function inFrame(layout, x, y) {
  return x >= layout.left && x <= layout.right && y >= layout.top && y <= layout.bottom;
}

// 4-connected components of the pixels where test() holds.
function components(layout, test) {
  const { width, height } = layout;
  const label = new Int32Array(width * height).fill(-1);
  const list = [];
  for (let start = 0; start < width * height; start++) {
    if (label[start] >= 0 || !test(start)) continue;
    const pixels = [start];
    label[start] = list.length;
    for (let k = 0; k < pixels.length; k++) {
      const p = pixels[k], x = p % width, y = (p - x) / width;
      for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const q = ny * width + nx;
        if (label[q] < 0 && test(q)) { label[q] = list.length; pixels.push(q); }
      }
    }
    list.push(pixels);
  }
  return { label, list };
}

function lakeMask(L) {
  const { layout, country, water } = L;
  const { width } = layout;
  const wet = (p) => country[p] >= 0 && water[p] >= LAKE_MIN_WATER && inFrame(layout, p % width, Math.floor(p / width));
  const thick = new Uint8Array(width * layout.height);
  for (let y = 0; y + 1 < layout.height; y++) {
    for (let x = 0; x + 1 < width; x++) {
      const p = y * width + x;
      if (wet(p) && wet(p + 1) && wet(p + width) && wet(p + width + 1)) {
        thick[p] = thick[p + 1] = thick[p + width] = thick[p + width + 1] = 1;
      }
    }
  }
  const lakes = new Uint8Array(width * layout.height);
  for (const pixels of components(layout, (p) => thick[p]).list) {
    if (pixels.length >= LAKE_MIN_PIXELS) for (const p of pixels) lakes[p] = 1;
  }
  return lakes;
}

function isWhitish(L, p, minChannel, maxSpread) {
  const c = L.natural.map((ch) => ch[p]);
  return Math.min(...c) >= minChannel && Math.max(...c) - Math.min(...c) <= maxSpread;
}

function isSnow(L, p) { return isWhitish(L, p, SNOW_MIN_CHANNEL, SNOW_MAX_SPREAD); }

// The ice sheets: Antarctica, and Greenland where the image shows ice.
function iceSheet(L, sources, p) {
  const name = sources.countries[L.country[p]].name;
  return name === 'Antarctica' || (name === 'Greenland' && isSnow(L, p));
}

// Land, water and ice common to the three maps; fn(p) colours other land.
function paint(L, sources, lakes, fn) {
  const { layout } = L;
  const out = new Uint8Array(layout.width * layout.height).fill(OUTSIDE);
  for (let y = layout.top; y <= layout.bottom; y++) {
    for (let x = layout.left; x <= layout.right; x++) {
      const p = y * layout.width + x;
      if (L.country[p] < 0 || lakes[p]) out[p] = WATER;
      else out[p] = fn(p);
    }
  }
  return out;
}

function feetAt(L, p) { return L.elevation[p] * FEET_PER_LEVEL; }

function elevationMap(L, sources, lakes) {
  const { layout } = L;
  const out = paint(L, sources, lakes, (p) => {
    if (iceSheet(L, sources, p)) return ICE;
    const feet = feetAt(L, p);
    return ELEVATION_BANDS.find(([low]) => feet >= low)[1];
  });
  const snowcap = (x, y) => {
    const p = y * layout.width + x;
    return inFrame(layout, x, y) && out[p] === 6 && feetAt(L, p) >= SNOWCAP_FEET;
  };
  const specks = [];
  for (let y = layout.top; y <= layout.bottom; y += SPECK_DY) {
    const offset = ((y - layout.top) / SPECK_DY) % 2 ? SPECK_DX / 2 : 0;
    for (let x = layout.left + offset; x <= layout.right; x += SPECK_DX) {
      if (snowcap(x - 1, y) && snowcap(x + 1, y) && snowcap(x, y - 1) && snowcap(x, y)) specks.push([x, y]);
    }
  }
  for (const [x, y] of specks) {
    for (const [sx, sy] of [[x - 1, y], [x + 1, y], [x, y - 1]]) out[sy * layout.width + sx] = ICE;
  }
  return out;
}

function naturalClass(L, p) {
  const c = L.natural.map((ch) => ch[p]);
  let best = 0, bestDistance = Infinity;
  for (const [cls, ref] of NATURAL_CLASSES) {
    const d = (c[0] - ref[0]) ** 2 + (c[1] - ref[1]) ** 2 + (c[2] - ref[2]) ** 2;
    if (d < bestDistance) { best = cls; bestDistance = d; }
  }
  return best;
}

function naturalMap(L, sources, lakes) {
  const { layout } = L;
  return paint(L, sources, lakes, (p) => {
    if (iceSheet(L, sources, p)) return ICE;
    const lat = Math.abs(layout.latOfY(Math.floor(p / layout.width)));
    const lasting = lat >= LASTING_SNOW_LATITUDE || L.elevation[p] >= LASTING_SNOW_LEVEL;
    if (isSnow(L, p) && lasting) return ICE;
    if (isWhitish(L, p, SNOWY_MIN_CHANNEL, SNOWY_MAX_SPREAD)) return SNOWY_GROUND;
    return naturalClass(L, p);
  });
}

// Colours 2..6 for the countries so that neighbours (sharing a border in
// the atlas, or within NEAR pixels of each other on the map, as across the
// Channel) differ; most constrained first, each
// taking the free colour that covers the least of the map so far.
function countryColours(L, sources) {
  const n = sources.countries.length;
  const adj = sources.countries.map((c) => new Set(c.neighbours));
  const { layout, country } = L;
  for (let y = layout.top; y <= layout.bottom; y++) {
    for (let x = layout.left; x <= layout.right; x++) {
      const a = country[y * layout.width + x];
      if (a < 0) continue;
      for (let dy = -NEAR; dy <= NEAR; dy++) {
        for (let dx = -NEAR; dx <= NEAR; dx++) {
          if (!inFrame(layout, x + dx, y + dy)) continue;
          const b = country[(y + dy) * layout.width + x + dx];
          if (b >= 0 && b !== a) { adj[a].add(b); adj[b].add(a); }
        }
      }
    }
  }
  const area = new Array(n).fill(0);
  for (const c of country) if (c >= 0) area[c]++;
  const used = new Map([2, 3, 4, 5, 6].map((c) => [c, 0]));
  const colour = new Array(n).fill(0);
  for (let step = 0; step < n; step++) {
    let pick = -1, pickKey = null;
    for (let i = 0; i < n; i++) {
      if (colour[i]) continue;
      const used = new Set([...adj[i]].map((j) => colour[j]).filter(Boolean));
      const key = [used.size, adj[i].size, -i];
      if (!pickKey || key[0] > pickKey[0] || (key[0] === pickKey[0] && (key[1] > pickKey[1] || (key[1] === pickKey[1] && key[2] > pickKey[2])))) {
        pick = i; pickKey = key;
      }
    }
    const taken = new Set([...adj[pick]].map((j) => colour[j]));
    const free = [2, 3, 4, 5, 6].filter((c) => !taken.has(c));
    if (!free.length) throw new Error(`no colour left for ${sources.countries[pick].name}`);
    colour[pick] = free.reduce((a, b) => (used.get(b) < used.get(a) ? b : a));
    used.set(colour[pick], used.get(colour[pick]) + area[pick]);
  }
  return colour;
}

const BORDER = 1, NEAR = 2;

function nationalMap(L, sources, lakes) {
  const colour = countryColours(L, sources);
  const { layout, country } = L;
  const out = paint(L, sources, lakes, (p) => (iceSheet(L, sources, p) ? ICE : colour[country[p]]));
  // Borders: a land pixel whose right or lower neighbour is another country.
  for (let y = layout.top; y <= layout.bottom; y++) {
    for (let x = layout.left; x <= layout.right; x++) {
      const p = y * layout.width + x;
      if (out[p] === WATER || out[p] === ICE) continue;
      const others = [];
      if (x < layout.right) others.push(p + 1);
      if (y < layout.bottom) others.push(p + layout.width);
      if (others.some((q) => out[q] !== WATER && country[q] >= 0 && country[q] !== country[p] && !lakes[q])) out[p] = BORDER;
    }
  }
  return out;
}

module.exports = { layers, lakeMask, elevationMap, naturalMap, nationalMap, components, inFrame };
