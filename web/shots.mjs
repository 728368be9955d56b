// Screenshots of the web build for tools/shots.py: serve build/web on 127.0.0.1 (serve.mjs), open each run
// in Debian's Chromium (headless, software GL) at phone size and capture the page at the given
// seconds of play. Every run gets a fresh browser context (an empty localStorage) and passes its
// save entries and touch script in the query string (?pref=KEY=TYPE:VALUE&script=TEXT), which
// the page honours only when served from this machine.
// Usage: node shots.mjs <build/web> <spec.json> <out dir>
//   spec: {"width", "height", "scale", "runs": [{"prefs": [...], "script": "...", "ads": {...},
//          "captures": [{"name", "at"}]}]}
import { chromium } from 'playwright-core';
import { execSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { startServer } from './serve.mjs';

const root = path.resolve(process.argv[2] || 'build/web');
const spec = JSON.parse(readFileSync(process.argv[3], 'utf8'));
const out = path.resolve(process.argv[4] || 'docs');
mkdirSync(out, { recursive: true });

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execSync(`command -v ${name}`).toString().trim(); } catch { /* next */ }
  }
  console.error('shots: no chromium on PATH (apt-get install chromium)');
  process.exit(1);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = await startServer(root, 0);
const port = server.address().port;
// The sandbox needs user namespaces a container's root rarely has.
const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
              '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
let failed = 0;
try {
  for (const run of spec.runs) {
    // A fixed canvas scale (the page's own cap for phones) with the scene at full size, as on a
    // phone fast enough for it, and no service worker: every run loads this build afresh.
    // The phone's GPU multisamples the canvas; this software renderer would leave it out (aa=1).
    const query = new URLSearchParams({ scale: String(spec.canvasScale || 1.5), sw: '0', aa: '1' });
    for (const p of run.prefs) query.append('pref', p);
    query.append('script', run.script);
    for (const [k, v] of Object.entries(run.ads || {})) query.append(k, v);
    const context = await browser.newContext({
      viewport: { width: spec.width, height: spec.height }, deviceScaleFactor: spec.scale, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    for (let wait = 0; ; wait++) {
      try { await page.goto(`http://127.0.0.1:${port}/?${query}`); break; } catch (e) { if (wait > 20) throw e; await sleep(200); }
    }
    const state = () => page.evaluate(() => (window.ogGame ? window.ogGame.state() : null));
    for (const cap of run.captures) {
      const file = path.join(out, cap.name + '.png');
      const t0 = Date.now();
      let s = null;
      // Game time runs with the page's clock; a slow software renderer only makes frames coarser.
      for (;;) {
        s = await state().catch(() => null);
        if (s && s.script && s.script.time >= cap.at) break;
        if (Date.now() - t0 > (cap.at * 3 + 90) * 1000) break;
        await sleep(50);
      }
      if (!s || !s.script || s.script.time < cap.at) {
        failed++;
        console.log(`FAIL ${file}: the game did not reach ${cap.at} s (last state ${JSON.stringify(s)})`);
        continue;
      }
      // The game holds still while the picture is taken (a DPR 3 screenshot takes a while).
      await page.evaluate(() => Module._og_pause(1));
      await page.screenshot({ path: file });
      await page.evaluate(() => Module._og_pause(0));
      console.log(`${s.script.status ? 'FAIL' : 'ok  '} ${file} (at ${s.script.time.toFixed(1)} s, ${s.state})`);
      if (s.script.status) failed++;
    }
    const problems = logs.filter((l) => /\[error\]|\[warn\]|page error/.test(l) && !/AppKey not found/.test(l));
    for (const l of problems.slice(0, 5)) console.log('     ' + l);
    await context.close();
  }
} finally {
  await browser.close();
  server.closeAllConnections();
  server.close();
}
process.exit(failed ? 1 : 0);
