// The web figures of the benchmark, the game beside the least a page can do, in one browser:
// rounds of (game, floor) in turn, each on a fresh profile context at 360x640 CSS pixels and a
// device pixel ratio of 2 (headless Chromium, software GL through SwiftShader). For each load it
// prints one JSON line: the time from navigation to the first frame drawn, to the first frame a
// player can act on (the game's garage with its buy button on screen; the floor's first frame),
// and the mean and p99 animation-frame interval over 180 frames once the page has settled, with
// the canvas size, the share of it the game's scene draws at and the WebGL context's attributes.
// Usage: node web_bench.mjs <game site dir> <floor dir> [rounds]
import { createRequire } from 'node:module';
import { execSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.join(here, '..', '..', 'web');
const require = createRequire(path.join(webDir, 'package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import(path.join(webDir, 'serve.mjs'));

const [gameDir, floorDir] = [path.resolve(process.argv[2]), path.resolve(process.argv[3])];
const rounds = Number(process.argv[4] || 5);

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execSync(`command -v ${name}`).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH');
}

// Marks, from the page's own animation frames, when the first frame and the first actionable
// frame showed (performance.now(), i.e. ms after navigation). Keeps the attributes the page's
// WebGL context got, so the game and the floor are known to draw the same way.
function watchFrames() {
  window.benchMarks = {};
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attrs) {
    const gl = getContext.call(this, type, attrs);
    if (type === 'webgl2' && this.id === 'canvas' && gl) window.benchContext = gl.getContextAttributes();
    return gl;
  };
  const tick = () => {
    const m = window.benchMarks;
    try {
      if (window.floorFirstFrameMs !== undefined && m.first === undefined) m.first = m.actionable = window.floorFirstFrameMs;
      if (window.ogGame && window.ogGame.state) {
        const s = window.ogGame.state();
        if (m.first === undefined && s.frame >= 1) m.first = performance.now();
        if (m.actionable === undefined && s.state === 'Ingame' && s.frame >= 1 &&
            window.ogGame.point('UI/Screens/Ingame/Cockpit/BuyButton').ok) m.actionable = performance.now();
      }
    } catch (e) { /* not ready */ }
    if (m.actionable === undefined) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function frameTimes(page, n) {
  const ms = await page.evaluate((n) => new Promise((resolve) => {
    const times = []; let last = performance.now();
    const tick = (t) => { times.push(t - last); last = t; if (times.length < n) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }), n);
  ms.sort((a, b) => a - b);
  return { mean: ms.reduce((a, b) => a + b, 0) / ms.length, p99: ms[Math.max(0, Math.ceil(ms.length * 0.99) - 1)] };
}

const servers = [await startServer(gameDir, 0), await startServer(floorDir, 0)];
const urls = { game: `http://127.0.0.1:${servers[0].address().port}/`, floor: `http://127.0.0.1:${servers[1].address().port}/` };
const browser = await chromium.launch({
  executablePath: chromiumPath(), headless: true,
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
         '--no-first-run', '--no-sandbox'],
});
try {
  for (let r = 0; r < rounds; ++r) {
    for (const who of ['game', 'floor']) {
      const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
      await context.addInitScript(watchFrames);
      const page = await context.newPage();
      await page.goto(urls[who]);
      await page.waitForFunction(() => window.benchMarks && window.benchMarks.actionable !== undefined, null, { timeout: 60000, polling: 50 });
      const marks = await page.evaluate(() => window.benchMarks);
      // Settle (the game's first second loads icons and glyphs; then the page may step the
      // scene's resolution while frames run long: wait until it has held for two seconds, ten at
      // the most), then measure.
      await page.waitForTimeout(1500);
      for (let held = 0, waited = 0, last = null; held < 2000 && waited < 10000; waited += 250) {
        const now = await page.evaluate(() => (window.ogRender ? window.ogRender().scene : 1));
        held = now === last ? held + 250 : 0;
        last = now;
        await page.waitForTimeout(250);
      }
      const f = await frameTimes(page, 180);
      const look = await page.evaluate(() => {
        const c = document.querySelector('canvas');
        const a = window.benchContext || {};
        return { canvas: `${c.width}x${c.height}`, scene: window.ogRender ? window.ogRender().scene : 1,
                 context: ['antialias', 'alpha', 'depth', 'stencil', 'preserveDrawingBuffer', 'premultipliedAlpha', 'desynchronized', 'powerPreference']
                   .map((k) => `${k}=${a[k]}`).join(' ') };
      });
      console.log(JSON.stringify({ who, round: r, first: marks.first, actionable: marks.actionable, mean: f.mean, p99: f.p99, ...look }));
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const s of servers) { s.close(); s.closeAllConnections(); }
}
