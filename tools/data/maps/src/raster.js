// Polygons and source images resampled onto a map layout. Each pixel is
// looked at through S x S subsamples; a pixel belongs to whatever covers
// most of them.
'use strict';
const { sampleAt } = require('./sources');

const S = 4;
const MAX_LAT = 85;   // polygons reaching the poles are cut here, off the map

function subsampleGrid(layout) {
  const sw = layout.width * S, sh = layout.height * S;
  const lon = new Float64Array(sw), lat = new Float64Array(sh);
  for (let i = 0; i < sw; i++) lon[i] = layout.lonOfX((i + 0.5) / S - 0.5);
  for (let j = 0; j < sh; j++) lat[j] = layout.latOfY((j + 0.5) / S - 0.5);
  return { layout, sw, sh, lon, lat };
}

// A ring that steps across the date line (Russia, Fiji) is made continuous
// past 180 degrees; one that goes round a pole (Antarctica) is left alone.
function unwrapRing(ring) {
  const out = [];
  let turn = 0;
  for (let k = 0; k < ring.length; k++) {
    if (k > 0) {
      const step = ring[k][0] - ring[k - 1][0];
      if (step > 180) turn -= 360; else if (step < -180) turn += 360;
    }
    out.push([ring[k][0] + turn, ring[k][1]]);
  }
  return turn === 0 ? out : ring;
}

// Fills the rings of one polygon (even-odd) with value into owner, as given
// and a whole turn to either side, so that land past the date line and the
// column at 180 E, half of which lies beyond it, are covered.
function fillPolygon(grid, owner, rings, value) {
  const { layout, sw, sh } = grid;
  const turn = (layout.right - layout.left) * S;
  const edges = [];
  let vmin = Infinity, vmax = -Infinity;
  for (const ring of rings) {
    const pts = unwrapRing(ring).map(([lon, lat]) => {
      const l = Math.max(-MAX_LAT, Math.min(MAX_LAT, lat));
      return [(layout.xOfLon(lon) + 0.5) * S, (layout.yOfLat(l) + 0.5) * S];
    });
    for (let p = 0; p + 1 < pts.length; p++) {
      const [u1, v1] = pts[p], [u2, v2] = pts[p + 1];
      if (v1 === v2) continue;
      edges.push([u1, v1, u2, v2]);
      vmin = Math.min(vmin, v1, v2);
      vmax = Math.max(vmax, v1, v2);
    }
  }
  const j0 = Math.max(0, Math.ceil(vmin - 0.5)), j1 = Math.min(sh - 1, Math.floor(vmax - 0.5));
  const xs = [];
  for (let j = j0; j <= j1; j++) {
    const vc = j + 0.5;
    xs.length = 0;
    for (const [u1, v1, u2, v2] of edges) {
      if ((v1 <= vc && vc < v2) || (v2 <= vc && vc < v1)) xs.push(u1 + ((vc - v1) * (u2 - u1)) / (v2 - v1));
    }
    xs.sort((a, b) => a - b);
    for (let k = 0; k + 1 < xs.length; k += 2) {
      for (const shift of [-turn, 0, turn]) {
        const i0 = Math.max(0, Math.ceil(xs[k] + shift - 0.5));
        const i1 = Math.min(sw - 1, Math.ceil(xs[k + 1] + shift - 0.5) - 1);
        for (let i = i0; i <= i1; i++) owner[j * sw + i] = value;
      }
    }
  }
}

// Per pixel: the country (index, or -1 for sea) covering most subsamples,
// land where at least half of them are land.
function rasterCountries(grid, countries) {
  const { layout, sw } = grid;
  const owner = new Int16Array(grid.sw * grid.sh);
  countries.forEach((c, index) => {
    const polys = c.geometry.type === 'Polygon' ? [c.geometry.coordinates] : c.geometry.coordinates;
    for (const rings of polys) fillPolygon(grid, owner, rings, index + 1);
  });
  const country = new Int16Array(layout.width * layout.height).fill(-1);
  const counts = new Map();
  for (let r = 0; r < layout.height; r++) {
    for (let c = 0; c < layout.width; c++) {
      counts.clear();
      let land = 0;
      for (let j = 0; j < S; j++) for (let i = 0; i < S; i++) {
        const o = owner[(r * S + j) * sw + c * S + i];
        if (o) { land++; counts.set(o, (counts.get(o) || 0) + 1); }
      }
      if (2 * land < S * S) continue;
      let best = 0, bestCount = -1;
      for (const [o, n] of [...counts].sort((a, b) => a[0] - b[0])) if (n > bestCount) { best = o; bestCount = n; }
      country[r * layout.width + c] = best - 1;
    }
  }
  return country;
}

// Per pixel mean of value(image samples at lon, lat) over its subsamples.
function rasterMean(grid, fn) {
  const { layout, lon, lat } = grid;
  const out = new Float64Array(layout.width * layout.height);
  for (let r = layout.top; r <= layout.bottom; r++) {
    for (let c = layout.left; c <= layout.right; c++) {
      let sum = 0;
      for (let j = 0; j < S; j++) for (let i = 0; i < S; i++) sum += fn(lon[c * S + i], lat[r * S + j]);
      out[r * layout.width + c] = sum / (S * S);
    }
  }
  return out;
}

function rasterChannel(grid, image, ch, transform = (v) => v) {
  return rasterMean(grid, (lon, lat) => transform(sampleAt(image, lon > 180 ? lon - 360 : lon, lat, ch)));
}

module.exports = { S, subsampleGrid, rasterCountries, rasterMean, rasterChannel };
