// Speed and size of the web edition, measured (not a test): transfer size,
// first frame after the load event, idle CPU of Chromium's renderer on the
// live map, CPU per map redraw key, and the map benchmarks compiled for the
// browser. `node measure.mjs [WEB_BUILD]` (default ../../build-web, holding
// web/ and bench/).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { serve, browser, open, waitForText } from './harness.mjs';

const build = path.resolve(process.argv[2] || '../../build-web');
const root = path.join(build, 'web');
const clockTick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// utime + stime of a process, in seconds.
function cpuSeconds(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / clockTick;
}

function descendants(pid) {
  const all = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      all.push({ pid: Number(entry), parent, cmdline });
    } catch (e) { /* gone */ }
  }
  const found = [];
  const walk = (p) => { for (const c of all.filter((x) => x.parent === p)) { found.push(c); walk(c.pid); } };
  walk(pid);
  return found;
}

const total = (pids) => pids.reduce((sum, p) => { try { return sum + cpuSeconds(p); } catch (e) { return sum; } }, 0);

// ---- size
let raw = 0, packed = 0;
console.log('Transfer size (bytes, gzip -9):');
// The map page's files (measure-map.mjs) are not the programs'.
const mapPage = (f) => f === 'map.html' || f.startsWith('tellura-map.') || f.endsWith('.jpg');
const files = fs.readdirSync(root, { recursive: true })
  .filter((f) => fs.statSync(path.join(root, f)).isFile() && !mapPage(f)).sort();
for (const f of files) {
  const body = fs.readFileSync(path.join(root, f));
  const gz = zlib.gzipSync(body, { level: 9 }).length;
  raw += body.length;
  packed += gz;
  console.log(`  ${f.padEnd(22)} ${String(body.length).padStart(9)} ${String(gz).padStart(9)}`);
}
console.log(`  ${'total'.padEnd(22)} ${String(raw).padStart(9)} ${String(packed).padStart(9)}`);

const server = await serve(root);
const chromium = await browser();
const url = server.url + '?clock=2026-06-21T12:03:10';

// ---- first frame, each in a fresh context (empty storage, cold start)
const firsts = [];
for (let i = 0; i < 5; ++i) {
  const context = await chromium.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 820 });
  await open(page, url);
  firsts.push(await page.evaluate(() => Module.tellura.firstFrameAt - performance.getEntriesByType('navigation')[0].loadEventStart));
  await context.close();
}
console.log(`First frame after the load event (ms): ${firsts.map((v) => v.toFixed(0)).join(', ')}`);

// ---- first picture from the start of the navigation: an empty cache (a
// fresh context each time), then a warm one (the service worker's cache and
// the browser's, one context visited before)
const fromStart = async (page) => {
  await open(page, url);
  return page.evaluate(() => Module.tellura.firstFrameAt);
};
const empty = [], warm = [];
for (let i = 0; i < 5; ++i) {
  const context = await chromium.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 820 });
  empty.push(await fromStart(page));
  await context.close();
}
{
  const context = await chromium.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 820 });
  await fromStart(page);
  await page.waitForFunction(async () => navigator.serviceWorker.controller && (await caches.keys()).length === 1, { timeout: 20000 });
  for (let i = 0; i < 5; ++i) warm.push(await fromStart(page));
  await context.close();
}
console.log(`First picture after the navigation's start (ms): empty cache ${empty.map((v) => v.toFixed(0)).join(', ')}; ` +
  `warm cache ${warm.map((v) => v.toFixed(0)).join(', ')}`);

// ---- idle and redraw
const page = await chromium.newPage();
await page.setViewport({ width: 1024, height: 820 });
await open(page, url);
await waitForText(page, 'ESC for Main Menu');
const processes = descendants(chromium.process().pid);
const renderers = processes.filter((p) => p.cmdline.includes('--type=renderer')).map((p) => p.pid);
const everything = [chromium.process().pid, ...processes.map((p) => p.pid)];
await sleep(5000);
const idleSeconds = 30;
let r0 = total(renderers), a0 = total(everything);
await sleep(idleSeconds * 1000);
let r1 = total(renderers), a1 = total(everything);
const idleRenderer = (r1 - r0) / idleSeconds, idleAll = (a1 - a0) / idleSeconds;
console.log(`Idle on the live map over ${idleSeconds} s: renderer ${(100 * idleRenderer).toFixed(2)} % of a core ` +
  `(${Math.round((r1 - r0) * clockTick)} ticks), whole browser ${(100 * idleAll).toFixed(2)} %`);

// T switches the zone lines: each press rebuilds and presents the map. The
// page's own share is the time from each resume of the program to its next
// wait.
await page.evaluate(() => {
  const t = Module.tellura, wait = t.wait;
  t.busyMs = 0;
  t.wait = async (ms) => {
    if (t.resumedAt) t.busyMs += performance.now() - t.resumedAt;
    await wait(ms);
    t.resumedAt = performance.now();
  };
});
const keys = 200, gap = 60;
r0 = total(renderers);
const started = Date.now();
for (let i = 0; i < keys; ++i) {
  await page.keyboard.press('t');
  await sleep(gap);
}
await sleep(500);
r1 = total(renderers);
const span = (Date.now() - started) / 1000;
const perKey = ((r1 - r0) - idleRenderer * span) / keys;
console.log(`CPU per T key (map redraw), renderer, idle share taken off: ${(perKey * 1000).toFixed(2)} ms`);
const busy = await page.evaluate(() => Module.tellura.busyMs);
console.log(`  of which the program and the picture's upload: ${(busy / keys).toFixed(2)} ms a key`);

// The Main menu changes nothing on screen while it waits.
await page.keyboard.press('Escape');
await waitForText(page, 'ENTER  P, C, A, S, Q, or H:');
await sleep(5000);
r0 = total(renderers);
await sleep(idleSeconds * 1000);
r1 = total(renderers);
console.log(`Idle on the Main menu over ${idleSeconds} s: renderer ${Math.round((r1 - r0) * clockTick)} ticks`);

// A date entry waits with its caret blinking.
await page.keyboard.press('c');
await waitForText(page, 'C H A N G E    M E N U');
await page.keyboard.press('d');
await waitForText(page, 'Enter MM,DD,YYYY');
await sleep(5000);
r0 = total(renderers);
await sleep(idleSeconds * 1000);
r1 = total(renderers);
console.log(`Idle on the date entry, its caret blinking, over ${idleSeconds} s: renderer ` +
  `${(100 * (r1 - r0) / idleSeconds).toFixed(2)} % of a core (${Math.round((r1 - r0) * clockTick)} ticks)`);

await server.close();

// ---- the map benchmarks in the page's build
const benchServer = await serve(path.join(build, 'bench'));
const benchPage = await chromium.newPage();
const printed = [];
benchPage.on('console', (m) => printed.push(m.text()));
await benchPage.goto(benchServer.url);
for (const t0 = Date.now(); printed.filter((l) => l.startsWith('bench ')).length < 2 && Date.now() - t0 < 60000;) await sleep(200);
for (const line of printed.filter((l) => l.startsWith('bench '))) console.log(`In the browser: ${line.slice(6)}`);
await benchServer.close();
await chromium.close();
