// The public sources, read as equirectangular rasters (west edge 180 W, top
// edge 90 N) and as Natural Earth country polygons.
'use strict';
const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const jpeg = require('jpeg-js');
const topojson = require('topojson-client');

function readPng(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return { width: png.width, height: png.height, channels: 4, data: png.data };
}

function readJpeg(file) {
  const img = jpeg.decode(fs.readFileSync(file), { useTArray: true, maxMemoryUsageInMB: 1024 });
  return { width: img.width, height: img.height, channels: 4, data: img.data };
}

// Value of channel ch at a longitude (east positive) and latitude.
function sampleAt(image, lonEast, lat, ch) {
  let i = Math.floor(((lonEast + 180) / 360) * image.width);
  i = ((i % image.width) + image.width) % image.width;
  let j = Math.floor(((90 - lat) / 180) * image.height);
  j = Math.min(image.height - 1, Math.max(0, j));
  return image.data[(j * image.width + i) * image.channels + ch];
}

function loadSources(imageDir, atlasFile) {
  const topology = JSON.parse(fs.readFileSync(atlasFile, 'utf8'));
  const countries = topojson.feature(topology, topology.objects.countries).features;
  // Neighbours are countries that share an arc of the topology.
  const arcOwners = new Map();
  topology.objects.countries.geometries.forEach((g, index) => {
    const arcs = new Set();
    const walk = (a) => (Array.isArray(a) ? a.forEach(walk) : arcs.add(a < 0 ? ~a : a));
    walk(g.arcs || []);
    for (const a of arcs) {
      if (!arcOwners.has(a)) arcOwners.set(a, []);
      arcOwners.get(a).push(index);
    }
  });
  const neighbours = countries.map(() => new Set());
  for (const owners of arcOwners.values()) {
    for (const a of owners) for (const b of owners) if (a !== b) neighbours[a].add(b);
  }
  return {
    elevation: readPng(path.join(imageDir, 'earth-topology.png')),
    water: readPng(path.join(imageDir, 'earth-water.png')),
    natural: readJpeg(path.join(imageDir, 'earth-blue-marble.jpg')),
    countries: countries.map((c, i) => ({
      name: c.properties.name, id: c.id, geometry: c.geometry, neighbours: [...neighbours[i]].sort((a, b) => a - b),
    })),
  };
}

module.exports = { loadSources, sampleAt };
