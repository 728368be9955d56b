// Browser test of the web build: serve build/web, open it in Debian's Chromium (headless,
// software GL, no autoplay exemption), wait for the game to reach the garage, check the picture,
// touch the screen (sound starts), reload and check the progress is still there; then stop the
// server and reload (the service worker serves the game offline), deploy a second build and
// check it takes over at the next launch with the save intact; import a damaged and a good save
// code. Usage: node browser_test.mjs <build/web> <shots dir>
// OG_DPR=3 and OG_QUERY='scale=3' change the phone's pixel ratio and the page's options (frame
// time measurements with and without the render-scale cap).
import { chromium } from 'playwright-core';
import { execFileSync, execSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || 'build/web');
const shots = path.resolve(process.argv[3] || 'build/web-shots');
const dpr = Number(process.env.OG_DPR || 2);
const extraQuery = process.env.OG_QUERY || '';
mkdirSync(shots, { recursive: true });

function fail(msg) { console.error('browser test: ' + msg); process.exit(1); }
function stopServer(server) {
  return new Promise((resolve) => { server.close(() => resolve()); server.closeAllConnections(); });
}
// Animation-frame intervals on the page: mean and p99 in ms.
async function frameTimes(page, n) {
  const ms = await page.evaluate((n) => new Promise((resolve) => {
    const times = []; let last = performance.now();
    const tick = (t) => { times.push(t - last); last = t; if (times.length < n) requestAnimationFrame(tick); else resolve(times); };
    requestAnimationFrame(tick);
  }), n);
  ms.sort((a, b) => a - b);
  return { n: ms.length, mean: ms.reduce((a, b) => a + b, 0) / ms.length, p99: ms[Math.max(0, Math.ceil(ms.length * 0.99) - 1)] };
}
function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execSync(`command -v ${name}`).toString().trim(); } catch { /* next */ }
  }
  fail('no chromium on PATH (apt-get install chromium)');
}

let server = await startServer(root, 0);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/` + (extraQuery ? '?' + extraQuery : '');
const builtA = JSON.parse(readFileSync(path.join(root, 'sizes.json'), 'utf8')).build;
const browser = await chromium.launch({
  executablePath: chromiumPath(), headless: true,
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
         '--no-first-run', '--no-sandbox'],
});
let status = 0;
try {
  // A Chinese phone: the texts the test reads are the Chinese ones.
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true, locale: 'zh-CN' });
  let page = await context.newPage();
  const logs = [];
  const watch = (p) => {
    p.on('console', (m) => logs.push(m.text()));
    p.on('pageerror', (e) => logs.push('page error: ' + e.message));
  };
  watch(page);
  const t0 = Date.now();
  await page.goto(url);

  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const waitState = async (pred, what, ms = 60000) => {
    const t0 = Date.now();
    for (;;) {
      const s = await page.evaluate(() => (window.ogGame ? window.ogGame.state() : null));
      if (s && pred(s)) return s;
      if (Date.now() - t0 > ms) fail(`timed out waiting for ${what}; last state ${JSON.stringify(s)}\n${logs.join('\n')}`);
      await new Promise((r) => setTimeout(r, 250));
    }
  };
  // Picture check: the canvas is the right size and not a flat colour. The picture is the page's
  // screenshot (the canvas hands its drawing buffer to the compositor, so it cannot be read back).
  const picture = async (name) => {
    const png = await page.screenshot({ path: path.join(shots, name) });
    return page.evaluate(async (png) => {
      const c = document.getElementById('canvas');
      const shot = new Image();
      shot.src = 'data:image/png;base64,' + png;
      await shot.decode();
      const t = document.createElement('canvas');
      t.width = 90; t.height = 160;
      const g = t.getContext('2d');
      g.drawImage(shot, 0, 0, t.width, t.height);
      const d = g.getImageData(0, 0, t.width, t.height).data;
      let sum = 0, sq = 0; const n = d.length / 4;
      for (let i = 0; i < d.length; i += 4) { const v = (d[i] + d[i + 1] + d[i + 2]) / 3; sum += v; sq += v * v; }
      const mean = sum / n;
      return { width: c.width, height: c.height, variance: sq / n - mean * mean };
    }, png.toString('base64'));
  };

  // The loading screen speaks Chinese and counts bytes.
  const splash = await page.evaluate(() => document.getElementById('progress').textContent);
  if (!/正在(加载|启动)/.test(splash)) fail(`the loading screen says "${splash}"`);
  const firstFrame = await waitState((s) => s.state === 'Ingame' && s.frame > 0, 'the first frame');
  const interactiveMs = await page.evaluate(() => performance.now());
  console.log(`browser test: first interactive frame ${interactiveMs.toFixed(0)} ms after navigation (frame ${firstFrame.frame})`);
  const garage = await waitState((s) => s.state === 'Ingame' && s.frame > 30, 'the garage');
  const p1 = await picture('garage.png');
  const render = await page.evaluate(() => window.ogRender());
  const capped = Math.min(dpr, 1.5);
  const scaleQuery = Number(new URLSearchParams(extraQuery).get('scale')) || 0;
  const expectScale = scaleQuery || capped;
  if (Math.abs(render.cap - expectScale) > 1e-6 || p1.width !== Math.round(360 * expectScale) || p1.height !== Math.round(640 * expectScale))
    fail(`canvas is ${p1.width}x${p1.height} at scale ${render.scale} (cap ${render.cap}), expected ${360 * expectScale} wide`);
  if (p1.variance < 20) fail(`the garage picture is blank (variance ${p1.variance.toFixed(1)})`);
  console.log(`browser test: garage at frame ${garage.frame}, picture ${p1.width}x${p1.height}, variance ${p1.variance.toFixed(1)}`);

  // The tutorial's first step: a fresh game asks to buy (state Buy, the price covered). A tap on
  // the cockpit's buy button (bottom middle of the portrait layout) buys the first part.
  if (garage.prefs.TutorialState > 0) fail(`a fresh game starts in tutorial state ${garage.prefs.TutorialState}`);
  // The browser's install offer is held back during the tutorial.
  const offerInstall = () => page.evaluate(() => {
    const e = new Event('beforeinstallprompt', { cancelable: true });
    e.prompt = () => { window.ogPrompted = true; };
    window.dispatchEvent(e);
  });
  await offerInstall();
  if (await page.evaluate(() => window.ogGame.audio()) === 'running') fail('sound runs before any touch');
  // The buy button, aimed where the game draws it once the cockpit has settled.
  const buyAt = await page.evaluate(async () => {
    let last = null;
    for (let i = 0; i < 600; i++) {
      const p = window.ogGame.point('UI/Screens/Ingame/Cockpit/BuyButton');
      if (p.ok && last && Math.abs(p.x - last.x) + Math.abs(p.y - last.y) < 0.5) {
        const c = document.getElementById('canvas'); const r = c.getBoundingClientRect(); const d = c.width / r.width;
        return { ok: true, x: r.left + p.x / d, y: r.top + (p.height - p.y) / d };
      }
      last = p.ok ? p : null;
      await new Promise((r) => setTimeout(r, 100));
    }
    return { ok: false, last };
  });
  if (!buyAt.ok) fail(`the buy step: the buy button never stood still on screen (${JSON.stringify(buyAt)})`);
  await page.touchscreen.tap(buyAt.x, buyAt.y);
  const bought = await waitState((s) => s.prefs.add_part_index === 2, 'the first purchase');
  const audio = await page.evaluate(() => window.ogGame.audio());
  if (audio !== 'running') fail(`the sound did not start with the first touch (audio ${audio})`);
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
  const point = (path) => page.evaluate((path) => window.ogGame.point(path), path);
  const frame = async () => (await page.evaluate(() => window.ogGame.state())).frame;
  // Waits until the game has drawn n more frames, so every touch event sent so far was seen by
  // the game on a frame of its own (a busy machine draws few frames a second).
  const frames = async (n, what) => {
    const f0 = await frame();
    await waitState((s) => s.frame >= f0 + n, `${n} frames ${what}`, 30000);
  };
  // Waits for a scene object to stand still on screen (a new part settles on its slot).
  const settled = async (path, what) => {
    const t0 = Date.now();
    let last = null;
    for (;;) {
      const p = await point(path);
      if (p.ok && last && Math.hypot(p.x - last.x, p.y - last.y) < 0.5) return p;
      last = p.ok ? p : null;
      if (Date.now() - t0 > 30000) fail(`${what}: ${path} never stood still on screen (last ${JSON.stringify(p)})`);
      await frames(2, `while ${what}`);
    }
  };
  const partPath = `Desk/Slot${slot}/Booster`;
  const mountPath = 'Rocket/MiddleLeft1';
  // The drag step: the player touches the part where it shows, moves the finger until the held
  // part (drawn a little above the finger) stands over the mount, and lets go there.
  await waitState((s) => s.prefs.TutorialState === 1, 'the tutorial\'s drag step');
  const from = await settled(partPath, 'the bought part');
  const to = await settled(mountPath, 'the rocket');
  const a = await toCss(from), b = await toCss(to, bought.heldOffset || [0, 0]);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await frames(2, 'after touching the part');
  const held = await point(partPath);
  await page.mouse.move(b.x, b.y, { steps: 20 });
  // The part follows the finger on the game's frames: release once it is drawn at the mount.
  {
    const t0 = Date.now();
    let last = null;
    for (;;) {
      // The held part stands on the mount (its middle a little above the mount's) and has come
      // to rest there.
      const p = await point(partPath);
      const over = p.ok && Math.abs(p.x - to.x) < 0.03 * p.height && p.y - to.y >= 0 && p.y - to.y < 0.08 * p.height;
      if (over && last && Math.hypot(p.x - last.x, p.y - last.y) < 0.5) break;
      last = over ? p : null;
      if (Date.now() - t0 > 30000)
        fail(`the drag step: the held part from slot ${slot} never showed over the mount (part at ${JSON.stringify(p)}, ` +
             `first at ${JSON.stringify(from)}, after the touch at ${JSON.stringify(held)}, mount at ${JSON.stringify(to)}, ` +
             `finger at ${JSON.stringify(b)} css px)\n${logs.join('\n')}`);
      await frames(1, 'while the part is dragged');
    }
  }
  await frames(2, 'with the part over the mount');
  await page.mouse.up();
  const mounted = await waitState((s) => s.prefs.TutorialState === 2, `the part from slot ${slot} on the rocket (tutorial step Go)`);
  // The Go step: the lift-off button, once the game has drawn the step (its blocker gone).
  await frames(3, 'after the drop');
  const go = await settled('UI/Screens/Ingame/Cockpit/LiftOffButton', 'the go step');
  const goAt = await toCss(go);
  // A player whose tap did nothing taps again (the game sees the press and the release on frames
  // of their own); every extra tap is logged.
  let lifted = false;
  for (let tries = 0; tries < 3 && !lifted; tries++) {
    if (tries > 0) console.log(`browser test: the lift-off tap ${tries} started nothing; tapping again`);
    await page.touchscreen.tap(goAt.x, goAt.y);
    const f0 = await frame();
    const s = await waitState((s) => s.prefs.LiftOff >= 1 || s.frame >= f0 + 30, 'the lift-off after the tap');
    lifted = s.prefs.LiftOff >= 1;
  }
  const flying = await waitState((s) => s.prefs.LiftOff >= 1, 'the lift-off');
  await new Promise((r) => setTimeout(r, 1000));
  const flightMs = await frameTimes(page, 90);
  const r1 = await page.evaluate(() => window.ogRender());
  console.log(`browser test: flight frame time mean ${flightMs.mean.toFixed(1)} ms, p99 ${flightMs.p99.toFixed(1)} ms at DPR ${dpr}, canvas ${r1.width}x${r1.height}, scene at ${(r1.scene * 100).toFixed(0)}%`);
  const p3 = await picture('flight.png');
  if (await page.isVisible('#install')) fail('the install offer showed during the tutorial');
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

  // A hidden page pauses the game; shown again, it goes on.
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  const pausedAt = (await page.evaluate(() => window.ogGame.state())).frame;
  await sleep(500);
  const stillPaused = (await page.evaluate(() => window.ogGame.state())).frame;
  await hide(false);
  if (stillPaused > pausedAt + 1) fail(`the hidden game kept running (frame ${pausedAt} -> ${stillPaused})`);
  await waitState((s) => s.frame > stillPaused + 5, 'the game going on when shown again');

  // Frame times of the garage in the browser.
  const garageMs = await frameTimes(page, 180);
  const p2 = await picture('garage-after-reload.png');
  if (p2.variance < 20) fail(`the picture after the reload is blank (variance ${p2.variance.toFixed(1)})`);
  const r2 = await page.evaluate(() => window.ogRender());
  console.log(`browser test: garage frame time mean ${garageMs.mean.toFixed(1)} ms, p99 ${garageMs.p99.toFixed(1)} ms over ${garageMs.n} frames at DPR ${dpr}, canvas ${r2.width}x${r2.height}, scene at ${(r2.scene * 100).toFixed(0)}%`);

  // The scene drawn at half the canvas's resolution and stretched up still shows the garage.
  await page.evaluate(() => Module._og_render_scale(0.5));
  await frames(3, 'at half scale');
  const half = await picture('garage-scene-half.png');
  if (half.variance < 20) fail(`the garage drawn at half scale is blank (variance ${half.variance.toFixed(1)})`);
  await page.evaluate(() => Module._og_render_scale(window.ogRender().scene));

  // The service worker has the build: with the server gone, a reload still reaches the garage
  // with the save.
  const controlled = await page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
  if (!controlled) fail('no service worker controls the page after a reload');
  await stopServer(server);
  await page.reload();
  const offline = await waitState((s) => s.state === 'Ingame' && s.frame > 10, 'the garage offline');
  if (offline.prefs.add_part_index !== 2 || offline.prefs.LiftOff < 1)
    fail(`the save changed offline: ${JSON.stringify(offline.prefs)}`);
  await picture('garage-offline.png');
  console.log(`browser test: offline reload reached the garage (build ${await page.evaluate(() => window.ogBuild)}, lift-offs ${offline.prefs.LiftOff})`);

  // A new deployment: the same program under a new build hash. The open game keeps its build;
  // the new one installs in the background and takes over at the next launch.
  const rootB = root + '-next';
  execFileSync('node', [path.join(here, 'site.mjs'), path.join(root, '..', 'wasm'), rootB, '--stamp', 'next-' + Date.now()], { stdio: 'ignore' });
  const builtB = JSON.parse(readFileSync(path.join(rootB, 'sizes.json'), 'utf8')).build;
  if (builtB === builtA) fail('the second build has the same hash');
  server = await startServer(rootB, port);
  await page.reload();
  await waitState((s) => s.state === 'Ingame' && s.frame > 10, 'the garage while the update installs');
  if (await page.evaluate(() => window.ogBuild) !== builtA) fail('the open game switched builds under the player');
  const waiting = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    for (let i = 0; i < 100 && reg && !reg.waiting; i++) { await reg.update().catch(() => {}); await new Promise((r) => setTimeout(r, 200)); }
    return !!(reg && reg.waiting);
  });
  if (!waiting) fail('the new build did not install in the background');
  await page.close();
  let launched = null;
  for (let tries = 0; tries < 20 && launched !== builtB; tries++) {
    page = await context.newPage();
    watch(page);
    await page.goto(url);
    launched = await page.evaluate(() => window.ogBuild);
    if (launched !== builtB) { await page.close(); await sleep(250); }
  }
  if (launched !== builtB) fail(`the next launch still runs build ${launched}, expected ${builtB}`);
  const updated = await waitState((s) => s.state === 'Ingame' && s.frame > 10, 'the garage of the new build');
  if (updated.prefs.add_part_index !== 2 || updated.prefs.LiftOff !== offline.prefs.LiftOff)
    fail(`the save changed across the update: ${JSON.stringify(updated.prefs)}`);
  const caches = await page.evaluate(() => caches.keys());
  if (caches.length !== 1 || !caches[0].endsWith(builtB)) fail(`old caches left behind: ${caches.join(', ')}`);
  console.log(`browser test: build ${builtB} took over at the next launch (caches ${caches.join(', ')}), save intact`);

  // Save codes: a damaged one is refused with a message and changes nothing; a good one from
  // an earlier version of the game (fixtures/save-v1.txt) replaces the save after a reload.
  const code = readFileSync(path.join(here, 'fixtures', 'save-v1.txt'), 'utf8').trim();
  const exported = await page.evaluate(() => window.ogGame.exportSave());
  if (!exported.startsWith('OGSAVE 1 ')) fail(`the exported save is not a save blob: ${exported.slice(0, 40)}`);
  const damaged = await page.evaluate((c) => window.ogGame.importSave(c), code.replace('4321', '9999'));
  if (damaged.ok || !/损坏/.test(damaged.message)) fail(`a damaged save code was not refused: ${JSON.stringify(damaged)}`);
  const afterRefusal = await waitState((s) => s.frame > updated.frame, 'the game going on after a refused import');
  for (const key of ['add_part_index', 'LiftOff', 'TutorialState'])
    if (afterRefusal.prefs[key] !== updated.prefs[key]) fail(`a refused import changed ${key}: ${JSON.stringify(afterRefusal.prefs)}`);
  const good = await page.evaluate((c) => window.ogGame.importSave(c), code);
  if (!good.ok) fail(`the save code of an earlier version was refused: ${JSON.stringify(good)}`);
  await page.reload();
  const imported = await waitState((s) => s.state === 'Ingame' && s.frame > 10, 'the garage with the imported save');
  if (imported.prefs.totalCurrency !== '4321' || imported.prefs.TutorialState !== 10 || imported.prefs.LiftOff !== 3)
    fail(`the imported save did not load: ${JSON.stringify(imported.prefs)}`);
  // Out of the tutorial, back from a landing: the install offer shows once, in the garage.
  await offerInstall();
  await page.waitForSelector('#install', { state: 'visible', timeout: 10000 });
  await page.screenshot({ path: path.join(shots, 'install-offer.png') });
  await page.tap('#installYes');
  if (!(await page.evaluate(() => window.ogPrompted))) fail('the install button did not open the browser\'s prompt');
  if (await page.isVisible('#install')) fail('the install offer stayed after the answer');

  // The backup button shows under the open settings panel and opens the dialog with the code.
  const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('saveTools')).display);
  if (hidden !== 'none') fail('the save backup button shows while the settings are closed');
  const gear = await page.evaluate(() => window.ogGame.point('UI/Screens/Ingame/Settings/OpenButton'));
  if (!gear.ok) fail(`cannot aim at the settings button: ${JSON.stringify(gear)}`);
  const g = await toCss(gear);
  await page.touchscreen.tap(g.x, g.y);
  await page.waitForSelector('#saveOpen', { state: 'visible', timeout: 10000 });
  await picture('settings-backup.png');
  await page.tap('#saveOpen');
  const shown = await page.evaluate(() => document.getElementById('saveCode').value);
  if (!shown.startsWith('OGSAVE 1 ')) fail(`the backup dialog shows no save code: ${shown.slice(0, 40)}`);
  await page.screenshot({ path: path.join(shots, 'save-dialog.png') });
  await page.tap('#saveClose');
  const back = await page.evaluate((c) => window.ogGame.importSave(c), exported);
  if (!back.ok) fail('the exported save code could not be imported back');
  console.log(`browser test: a damaged save code was refused ("${damaged.message}"), an earlier version's code loaded (money ${imported.prefs.totalCurrency}) and the export imports back`);
  // A phone turned sideways asks to be turned back instead of squeezing the game.
  await page.setViewportSize({ width: 640, height: 360 });
  await page.waitForSelector('#rotate', { state: 'visible', timeout: 5000 });
  await page.screenshot({ path: path.join(shots, 'landscape.png') });
  await page.setViewportSize({ width: 360, height: 640 });
  if (await page.isVisible('#rotate')) fail('the turn-your-phone message stayed in portrait');
  console.log('browser test: install offer after the tutorial only; landscape shows the turn-your-phone message');
  // An English phone reads the page in English; a player who picks English in the game gets the
  // page's own texts in English too, and from then on the loading screen.
  for (const c of [{ locale: 'en-US', query: '' }, { locale: 'zh-CN', query: 'pref=Language%3Dstring%3Aen' }]) {
    const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, locale: c.locale });
    const p = await ctx.newPage();
    await p.goto(url + (c.query ? (url.includes('?') ? '&' : '?') + c.query : ''));
    const first = await p.evaluate(() => ({ lang: document.documentElement.lang, text: document.getElementById('progress').textContent }));
    if (c.locale === 'en-US' && (first.lang !== 'en' || !/Loading|Starting/.test(first.text)))
      fail(`an English phone's loading screen is "${first.text}" (lang ${first.lang})`);
    await p.waitForFunction(() => window.ogGame && window.ogGame.state().language === 'en', null, { timeout: 60000 });
    await p.waitForFunction(() => document.getElementById('saveOpen').textContent === 'Back up & restore', null, { timeout: 5000 })
      .catch(() => fail(`${c.locale}: the page's texts did not follow the game's English`));
    await p.reload();
    const again = await p.evaluate(() => document.getElementById('progress').textContent);
    if (!/Loading|Starting/.test(again)) fail(`${c.locale}: after choosing English the loading screen says "${again}"`);
    await ctx.close();
  }
  console.log('browser test: the page speaks English on an English phone and follows the game\'s language');
  // Bad ?pref= values (numbers that are not numbers) are logged and skipped; the page plays on.
  {
    const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
    const p = await ctx.newPage();
    const lines = [];
    p.on('console', (m) => lines.push(m.text()));
    p.on('pageerror', (e) => lines.push('page error: ' + e.message));
    await p.goto(url + (url.includes('?') ? '&' : '?') + 'pref=MergeLevel%3Dint%3A12x&pref=Volume%3Dfloat%3A1e99');
    await p.waitForFunction(() => window.ogGame && window.ogGame.state().frame > 30, null, { timeout: 60000 })
      .catch(() => fail('bad ?pref= values stopped the page: ' + lines.slice(-5).join(' | ')));
    for (const v of ["'12x' is not a int", "'1e99' is not a float"])
      if (!lines.some((l) => l.includes(v))) fail(`no log line for the bad ?pref= ${v}: ${lines.slice(-8).join(' | ')}`);
    await ctx.close();
  }
  console.log('browser test: bad ?pref= values are logged and skipped, the page plays on');
  console.log(`browser test: done in ${((Date.now() - t0) / 1000).toFixed(0)} s`);
} catch (e) {
  console.error(e);
  status = 1;
} finally {
  await browser.close();
  await stopServer(server);
}
process.exit(status);
