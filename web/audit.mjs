// Lighthouse (mobile) on the built page in Debian's Chromium: prints the four category scores
// and fails below best practices 1.0 or accessibility 0.95, or when a check of the installable
// app (manifest, service worker, icons, viewport) does not pass. The performance score under
// software GL says little about a phone, so it is printed only.
// Usage: node audit.mjs <build/web> [report.json]
import { execSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { startServer } from './serve.mjs';

const root = path.resolve(process.argv[2] || 'build/web');
const reportPath = process.argv[3];
const fail = (msg) => { console.error('audit: ' + msg); process.exitCode = 1; };
const chromePath = (() => {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execSync(`command -v ${name}`).toString().trim(); } catch { /* next */ }
  }
  console.error('audit: no chromium on PATH (apt-get install chromium)');
  process.exit(1);
})();

const server = await startServer(root, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const chrome = await chromeLauncher.launch({
  chromePath,
  chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                '--no-first-run', '--disable-background-networking'],
});
try {
  const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, {
    extends: 'lighthouse:default',
    settings: { onlyCategories: ['performance', 'accessibility', 'best-practices', 'pwa'], formFactor: 'mobile' },
  });
  const lhr = result.lhr;
  if (reportPath) writeFileSync(reportPath, result.report);
  const score = (id) => lhr.categories[id]?.score ?? null;
  const line = ['performance', 'accessibility', 'best-practices', 'pwa']
    .map((id) => `${id} ${score(id) === null ? 'n/a' : score(id).toFixed(2)}`).join(', ');
  console.log(`audit: Lighthouse ${lhr.lighthouseVersion} on ${url}: ${line}`);
  const failing = (id) => lhr.categories[id].auditRefs
    .map((r) => lhr.audits[r.id])
    .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual'
                   && a.scoreDisplayMode !== 'notApplicable')
    .map((a) => `${a.id} (${a.title})`);
  if (score('best-practices') < 1) fail('best practices below 1.0: ' + failing('best-practices').join('; '));
  if (score('accessibility') < 0.95) fail('accessibility below 0.95: ' + failing('accessibility').join('; '));
  else if (failing('accessibility').length) console.log('audit: accessibility notes: ' + failing('accessibility').join('; '));
  // The installable app: every check of the PWA category that can pass on a local server
  // (HTTPS redirects need a real host).
  const pwa = failing('pwa').filter((a) => !a.startsWith('redirects-http'));
  if (pwa.length) fail('app checks failing: ' + pwa.join('; '));
  const perf = lhr.audits;
  const ms = (id) => (perf[id] && perf[id].numericValue ? (perf[id].numericValue / 1000).toFixed(1) + ' s' : 'n/a');
  console.log(`audit: first contentful paint ${ms('first-contentful-paint')}, largest ${ms('largest-contentful-paint')}, interactive ${ms('interactive')} (simulated mobile, software GL)`);
} finally {
  await chrome.kill();
  server.close();
  server.closeAllConnections();
}
