// The two map layouts, as continuous pixel coordinates: pixel (c, r) covers
// X in [c - 0.5, c + 0.5) and Y in [r - 0.5, r + 0.5), so rounding X and Y
// gives the same pixel as the programs' column and row functions.
'use strict';
const f = Math.fround;

// Mercator rows by meridional parts, with the programs' single-precision
// constants: row = Y0 + k (7915.704468 ln tan(45 + lat/2) + 23.268932 sin lat),
// k = scale / ln 10, Y0 = offset - scale * 8365.2002.
function mercatorLayout({ name, width, height, left, right, top, bottom, scale, offset }) {
  const k = f(scale / 2.302585093);
  const y0 = f(offset - f(scale * f(8365.2002)));
  const columnsPerDegree = (right - left) / 360;
  const deg = Math.PI / 180;
  const yOfLat = (lat) =>
    y0 + k * (7915.704468 * Math.log(Math.tan((lat / 2 + 45) * deg)) + 23.268932 * Math.sin(lat * deg));
  const xOfLon = (lonEast) => left + (lonEast + 180) * columnsPerDegree;
  const lonOfX = (x) => (x - left) / columnsPerDegree - 180;
  // Y falls as latitude rises: bisection is plenty for a few thousand rows.
  const latOfY = (y) => {
    let lo = -89.9, hi = 89.9;
    for (let i = 0; i < 60; i++) {
      const mid = (lo + hi) / 2;
      if (yOfLat(mid) > y) lo = mid; else hi = mid;
    }
    return (lo + hi) / 2;
  };
  return { name, width, height, left, right, top, bottom, xOfLon, yOfLat, lonOfX, latOfY };
}

// 640 x 480: 180 W at column 63, 180 E at 639; +80 at row 47, -70 at row 446.
const vga = mercatorLayout({
  name: 'vga', width: 640, height: 480, left: 63, right: 639, top: 47, bottom: 446,
  scale: -0.0277203675, offset: 48,
});

// 320 x 200: 180 W at column 30, 180 E at 318; +80 at row 18, -70 at row 186.
const cga = mercatorLayout({
  name: 'cga', width: 320, height: 200, left: 30, right: 318, top: 18, bottom: 186,
  scale: -0.011730533, offset: 18,
});

module.exports = { vga, cga };
