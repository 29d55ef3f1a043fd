// The programs' memory image files: FDh, segment, offset, length, bytes.
'use strict';

function memoryImage(segment, bytes) {
  const head = Buffer.from([0xfd, segment & 0xff, segment >> 8, 0, 0, bytes.length & 0xff, bytes.length >> 8]);
  return Buffer.concat([head, Buffer.from(bytes)]);
}

// Four 640 x 480 bit planes at A000h: 80 bytes a row, leftmost pixel in the
// high bit; plane p holds bit p of each colour.
function vgaPlanes(picture) {
  const planes = [0, 1, 2, 3].map(() => new Uint8Array(38400));
  for (let y = 0; y < 480; y++) {
    for (let x = 0; x < 640; x++) {
      const c = picture[y * 640 + x];
      for (let p = 0; p < 4; p++) if ((c >> p) & 1) planes[p][y * 80 + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return planes.map((bytes) => memoryImage(0xa000, bytes));
}

// The 320 x 200 four-colour screen at B800h: even rows from byte 0, odd
// rows from 8192, 80 bytes a row, four pixels a byte, leftmost in the high
// bits. All 16 KB of the screen memory are saved.
function cgaScreen(picture) {
  const bytes = new Uint8Array(16384);
  for (let y = 0; y < 200; y++) {
    const row = (y % 2 ? 8192 : 0) + 80 * (y >> 1);
    for (let x = 0; x < 320; x++) bytes[row + (x >> 2)] |= (picture[y * 320 + x] & 3) << (6 - 2 * (x & 3));
  }
  return memoryImage(0xb800, bytes);
}

module.exports = { vgaPlanes, cgaScreen };
