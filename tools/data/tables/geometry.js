// The VGA map's geometry: the row of a latitude (Mercator rows) and the
// column of a longitude in the city lookup's column system.
'use strict';
const f = Math.fround;

const PI = f(3.14159274);
const k = -0.0277203675;
const K = f(k / 2.302585093);
const C = f(48 - k * 8365.2002);

// Unrounded row coordinate: the row rule without its final INT(0.5 + ...).
function rowCoordinate(lat) {
    return C + K * Math.log(Math.tan((lat / 2 + 45) * PI / 180)) * 7915.704468
             + K * Math.sin(lat * PI / 180) * 23.268932;
}

function latitudeToRow(lat) {
    return Math.floor(0.5 + rowCoordinate(lat));
}

// Latitude whose row coordinate is exactly `row`: the centre of that row.
function rowCentreLatitude(row) {
    let north = 89, south = -89;  // rowCoordinate falls as latitude rises
    for (let i = 0; i < 200; i++) {
        const mid = (north + south) / 2;
        if (rowCoordinate(mid) < row) north = mid; else south = mid;
    }
    return (north + south) / 2;
}

// Column in the system of the mouse readout (lon = 258.125 - c * 0.625):
// 125 at 180 W, 413 at Greenwich, 701 at 180 E. West positive.
function lookupColumn(lon) {
    return Math.round(413 - 1.6 * lon);
}

module.exports = { latitudeToRow, rowCentreLatitude, lookupColumn, rowCoordinate };
