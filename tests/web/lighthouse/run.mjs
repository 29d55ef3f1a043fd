// Lighthouse's audit of the web edition (not a test): accessibility, best
// practices and the installable-app checks, in the installed Chromium, over
// the same loopback server as the tests. `node run.mjs [WEB_DIR]`.
import path from 'node:path';
import lighthouse from 'lighthouse';
import { serve, browser } from '../harness.mjs';

const root = path.resolve(process.argv[2] || '../../../build-web/web');
const server = await serve(root);
const chromium = await browser();
const port = Number(new URL(chromium.wsEndpoint()).port);
try {
  for (const [name, query] of [['the live map', '?clock=2026-06-21T12:03:10'], ['the help pager', '?program=LEAFVIEW'],
    ['the true-colour map page', 'map.html?clock=2026-06-21T12:00:00']]) {
    const { lhr } = await lighthouse(server.url + query, {
      port, output: 'json', logLevel: 'error', onlyCategories: ['accessibility', 'best-practices', 'pwa'],
      formFactor: 'desktop', screenEmulation: { mobile: false, width: 1350, height: 940, deviceScaleFactor: 1, disabled: false },
    });
    const score = (id) => Math.round(100 * lhr.categories[id].score);
    console.log(`${name}: accessibility ${score('accessibility')}, best practices ${score('best-practices')}, ` +
      `PWA ${score('pwa')} (Lighthouse ${lhr.lighthouseVersion}, ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)})`);
    for (const [id, audit] of Object.entries(lhr.audits)) {
      if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative' && audit.scoreDisplayMode !== 'manual') {
        console.log(`  not passed: ${id} (${audit.title})`);
      }
    }
    const installable = lhr.audits['installable-manifest'];
    console.log(`  installable: ${installable ? installable.score === 1 : 'not audited'}`);
  }
} finally {
  await chromium.close();
  await server.close();
}
