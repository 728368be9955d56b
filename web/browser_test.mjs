// Browser test of the web build: serve build/web, open it in Debian's Chromium (headless,
// software GL), wait for the game to reach the garage, check the picture, touch the screen,
// reload and check the progress is still there. Usage: node browser_test.mjs <build/web> <shots dir>
import { chromium } from 'playwright-core';
import { spawn, execSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const root = path.resolve(process.argv[2] || 'build/web');
const shots = path.resolve(process.argv[3] || 'build/web-shots');
mkdirSync(shots, { recursive: true });

function fail(msg) { console.error('browser test: ' + msg); process.exit(1); }
async function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}
function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execSync(`command -v ${name}`).toString().trim(); } catch { /* next */ }
  }
  fail('no chromium on PATH (apt-get install chromium)');
}

const port = await freePort();
const server = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', root],
                     { stdio: 'ignore' });
const url = `http://127.0.0.1:${port}/index.html`;
const browser = await chromium.launch({
  executablePath: chromiumPath(), headless: true,
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
         '--no-first-run', '--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
let status = 0;
try {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  for (let wait = 0; ; wait++) { try { await new Promise((r) => setTimeout(r, 200)); await page.goto(url); break; } catch (e) { if (wait > 20) throw e; } }

  const waitState = async (pred, what, ms = 60000) => {
    const t0 = Date.now();
    for (;;) {
      const s = await page.evaluate(() => (window.ogGame ? window.ogGame.state() : null));
      if (s && pred(s)) return s;
      if (Date.now() - t0 > ms) fail(`timed out waiting for ${what}; last state ${JSON.stringify(s)}\n${logs.join('\n')}`);
      await new Promise((r) => setTimeout(r, 250));
    }
  };
  // Picture check: the canvas is the right size and not a flat colour.
  const picture = async (name) => {
    await page.screenshot({ path: path.join(shots, name) });
    return page.evaluate(() => {
      const c = document.getElementById('canvas');
      const t = document.createElement('canvas');
      t.width = 90; t.height = 160;
      const g = t.getContext('2d');
      g.drawImage(c, 0, 0, t.width, t.height);
      const d = g.getImageData(0, 0, t.width, t.height).data;
      let sum = 0, sq = 0; const n = d.length / 4;
      for (let i = 0; i < d.length; i += 4) { const v = (d[i] + d[i + 1] + d[i + 2]) / 3; sum += v; sq += v * v; }
      const mean = sum / n;
      return { width: c.width, height: c.height, variance: sq / n - mean * mean };
    });
  };

  const firstFrame = await waitState((s) => s.state === 'Ingame' && s.frame > 0, 'the first frame');
  const interactiveMs = await page.evaluate(() => performance.now());
  console.log(`browser test: first interactive frame ${interactiveMs.toFixed(0)} ms after navigation (frame ${firstFrame.frame})`);
  const garage = await waitState((s) => s.state === 'Ingame' && s.frame > 30, 'the garage');
  const p1 = await picture('garage.png');
  if (p1.width !== 720 || p1.height !== 1280) fail(`canvas is ${p1.width}x${p1.height}, expected 720x1280`);
  if (p1.variance < 20) fail(`the garage picture is blank (variance ${p1.variance.toFixed(1)})`);
  console.log(`browser test: garage at frame ${garage.frame}, picture ${p1.width}x${p1.height}, variance ${p1.variance.toFixed(1)}`);

  // The tutorial's first step: a fresh game asks to buy (state Buy, the price covered). A tap on
  // the cockpit's buy button (bottom middle of the portrait layout) buys the first part.
  if (garage.prefs.TutorialState > 0) fail(`a fresh game starts in tutorial state ${garage.prefs.TutorialState}`);
  await page.touchscreen.tap(360 * 0.5, 640 * 0.878);
  const bought = await waitState((s) => s.prefs.add_part_index === 2, 'the first purchase');
  console.log(`browser test: the tutorial's buy step bought a part (money ${bought.prefs.totalCurrency}, tutorial state ${bought.prefs.TutorialState})`);

  // The next steps by touch: drag the bought booster onto an empty side mount (the held part
  // shows a little above the finger), then launch with the lift-off button.
  const toCss = async (p, offset = [0, 0]) => page.evaluate(([p, offset]) => {
    const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
    const d = c.width / r.width;
    return { x: r.left + (p.x - offset[0]) / d, y: r.top + (p.height - (p.y - offset[1])) / d };
  }, [p, offset]);
  const slot = bought.desk.findIndex((t) => t === 3);
  if (slot < 0) fail('the bought part is not on the desk');
  const from = await page.evaluate((path) => window.ogGame.point(path), `Desk/Slot${slot}/Booster`);
  const to = await page.evaluate((path) => window.ogGame.point(path), 'Rocket/MiddleLeft1');
  if (!from.ok || !to.ok) fail(`cannot aim the drag: ${JSON.stringify([from, to])}`);
  const a = await toCss(from), b = await toCss(to, bought.heldOffset || [0, 0]);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 20 });
  await new Promise((r) => setTimeout(r, 200));
  await page.mouse.up();
  const mounted = await waitState((s) => s.prefs.TutorialState === 2, 'the part on the rocket (tutorial step Go)');
  await page.touchscreen.tap(360 * 0.80, 640 * 0.88);
  const flying = await waitState((s) => s.prefs.LiftOff >= 1, 'the lift-off');
  await new Promise((r) => setTimeout(r, 2500));
  const p3 = await picture('flight.png');
  if (p3.variance < 20) fail(`the flight picture is blank (variance ${p3.variance.toFixed(1)})`);
  console.log(`browser test: dragged the part from slot ${slot} onto the rocket (tutorial ${mounted.prefs.TutorialState}) and launched (lift-offs ${flying.prefs.LiftOff})`);

  // Progress survives a reload: the purchase and the tutorial step come back from localStorage.
  await page.reload();
  const after = await waitState((s) => s.state === 'Ingame' && s.frame > 10, 'the garage after a reload');
  if (after.prefs.add_part_index !== 2) fail(`add_part_index ${after.prefs.add_part_index} after reload, expected 2`);
  if (after.prefs.LiftOff < 1) fail(`the lift-off count is ${after.prefs.LiftOff} after the reload`);
  const stored = await page.evaluate(() => Object.keys(window.localStorage));
  if (!stored.some((k) => k.startsWith('orbit-garage'))) fail('nothing was saved in localStorage');
  console.log(`browser test: progress kept across a reload; storage keys ${stored.join(', ')}`);

  // Frame times of the garage in the browser.
  const frameMs = await page.evaluate(() => new Promise((resolve) => {
    const times = []; let last = performance.now();
    const tick = (t) => { times.push(t - last); last = t; if (times.length < 180) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }));
  frameMs.sort((a, b) => a - b);
  const mean = frameMs.reduce((a, b) => a + b, 0) / frameMs.length;
  const p99 = frameMs[Math.floor(frameMs.length * 0.99) - 1];
  const p2 = await picture('garage-after-reload.png');
  if (p2.variance < 20) fail(`the picture after the reload is blank (variance ${p2.variance.toFixed(1)})`);
  console.log(`browser test: garage frame time mean ${mean.toFixed(1)} ms, p99 ${p99.toFixed(1)} ms over ${frameMs.length} frames`);
} catch (e) {
  console.error(e);
  status = 1;
} finally {
  await browser.close();
  server.kill();
}
process.exit(status);
