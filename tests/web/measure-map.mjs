// Speed and size of the map page, measured (not a test): the bytes over the
// wire, the first picture from an empty and a warm cache, the idle CPU of Chromium's
// renderer and one picture's cost. `node measure-map.mjs [WEB_DIR]`
// (default ../../build-web/web).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { serve, browser } from './harness.mjs';

const root = path.resolve(process.argv[2] || '../../build-web/web');
const clockTick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function cpuSeconds(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / clockTick;
}
function children(pid) {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      if (parent === pid) found.push({ pid: Number(entry), cmdline }, ...children(Number(entry)));
    } catch (e) { /* gone */ }
  }
  return found;
}
const total = (pids) => pids.reduce((sum, p) => { try { return sum + cpuSeconds(p); } catch (e) { return sum; } }, 0);

// ---- size: what a first visit fetches (JPEG does not shrink under gzip)
const files = ['map.html', 'tellura-map.js', 'tellura-map.wasm', 'earth-day.jpg', 'earth-night.jpg'];
let raw = 0, packed = 0;
console.log('Map page transfer size (bytes, gzip -9):');
for (const f of files) {
  const body = fs.readFileSync(path.join(root, f));
  const gz = Math.min(body.length, zlib.gzipSync(body, { level: 9 }).length);
  raw += body.length;
  packed += gz;
  console.log(`  ${f.padEnd(18)} ${String(body.length).padStart(9)} ${String(gz).padStart(9)}`);
}
console.log(`  ${'total'.padEnd(18)} ${String(raw).padStart(9)} ${String(packed).padStart(9)}`);

const server = await serve(root);
const chromium = await browser();
const url = server.url + 'map.html?clock=2026-06-21T12:00:00';
const drawn = (page) => page.waitForFunction(() => window.Module && Module.map && Module.map.state === 'drawn', { timeout: 20000 });

// ---- first picture, each in a fresh context (empty cache and storage)
for (const viewport of [{ width: 1024, height: 820 }, { width: 1920, height: 1080 }, { width: 1280, height: 800, deviceScaleFactor: 2 }]) {
  const firsts = [];
  for (let i = 0; i < 5; ++i) {
    const context = await chromium.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(url);
    await drawn(page);
    firsts.push(await page.evaluate(() => Module.map.firstPictureAt));
    await context.close();
  }
  console.log(`First picture after navigation, empty cache, ${viewport.width} x ${viewport.height} ratio ${viewport.deviceScaleFactor || 1} (ms): ` +
    firsts.map((v) => v.toFixed(0)).join(', '));
}

// ---- first picture from a warm cache: one context that has shown the map
// once and whose service worker keeps its files
{
  const context = await chromium.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1920, height: 1080 });
  await page.goto(url);
  await drawn(page);
  await page.waitForFunction(() => Module.map.kept === 'kept', { timeout: 20000 });
  const warm = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(url);
    await drawn(page);
    warm.push(await page.evaluate(() => Module.map.firstPictureAt));
  }
  console.log(`First picture after navigation, warm cache (the service worker's), 1920 x 1080 (ms): ` +
    warm.map((v) => v.toFixed(0)).join(', '));
  await context.close();
}

// ---- idle, and the cost of one picture
const page = await chromium.newPage();
await page.setViewport({ width: 1920, height: 1080 });
await page.goto(url);
await drawn(page);
const renderers = children(chromium.process().pid).filter((p) => p.cmdline.includes('--type=renderer')).map((p) => p.pid);
await sleep(5000);
const idleSeconds = 60;
const r0 = total(renderers), n0 = await page.evaluate(() => Module.map.renders);
await sleep(idleSeconds * 1000);
const r1 = total(renderers), n1 = await page.evaluate(() => Module.map.renders);
console.log(`Idle on the map page at 1920 x 1080 over ${idleSeconds} s: renderer ${(100 * (r1 - r0) / idleSeconds).toFixed(2)} % of a core ` +
  `(${Math.round((r1 - r0) * clockTick)} ticks, ${n1 - n0} pictures)`);
const cost = await page.evaluate(() => {
  const times = [];
  for (let i = 0; i < 20; ++i) {
    const t0 = performance.now();
    Module._tellura_map_render(1920, 1080, Date.now() / 1000 + i * 60);
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[10];
});
console.log(`One 1920 x 1080 picture in the page's WebAssembly (median of 20): ${cost.toFixed(1)} ms`);

// The same renderer with the page refused (no picture, no timer): what
// Chromium itself costs here.
await page.goto(server.url + 'map.html?baseline=1');
await page.waitForFunction(() => window.Module && Module.map && Module.map.state === 'refused', { timeout: 20000 });
await sleep(5000);
const b0 = total(renderers);
await sleep(idleSeconds * 1000);
const b1 = total(renderers);
console.log(`The same renderer on a refused page (nothing drawn) over ${idleSeconds} s: ${(100 * (b1 - b0) / idleSeconds).toFixed(2)} % ` +
  `(${Math.round((b1 - b0) * clockTick)} ticks)`);

await server.close();
await chromium.close();
