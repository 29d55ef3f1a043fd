// A static server for the built page on a loopback port, and the installed
// Chromium driven headless.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.jpg': 'image/jpeg',
};

export function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.join(root, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      // Kept-alive connections too, so that the page is offline at once.
      close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
    }));
  });
}

export function chromiumPath() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('no Chromium found: install the Debian package chromium');
}

export async function browser(extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--mute-audio', ...extraArgs],
  });
}

// Opens the page and waits until the program polls for keys with its first
// screen drawn (or the page refuses to start).
export async function open(page, url, states = ['running']) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(
    (wanted) => window.Module && Module.tellura && (wanted.includes(Module.tellura.state) && (Module.tellura.state !== 'running' || Module.tellura.frames > 0)),
    { timeout: 20000 }, states);
}

export const screenText = (page) => page.evaluate(() => Module.tellura.screenText());

// Waits until the text grid contains `text`.
export async function waitForText(page, text, timeout = 10000) {
  try {
    await page.waitForFunction((t) => Module.tellura.screenText().includes(t), { timeout, polling: 50 }, text);
  } catch (e) {
    throw new Error(`the screen never showed "${text}"; it shows:\n${await screenText(page)}`);
  }
}
