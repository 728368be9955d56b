// The web game killed at random moments keeps every player action whole. Chromium runs on its own
// profile folder; the game plays a garage-and-flight loop from ?script= (buy, merge, sell, mount,
// lift off, boost, retry), and at a random moment the whole browser is killed with SIGKILL: no
// pagehide, no visibilitychange, no unload runs, only what Chromium had already written to its
// localStorage database survives. Then the browser opens the same profile again, the test reads
// the save blob from disk (on a page of the same site that does not start the game) and checks
// it: every save holds whole player actions (coins spent have their part or upgrade, parts add
// up by weight 2^(level-1) on the desk and the rocket, price, planets, levels, lift-offs and the
// tutorial agree, no negative balance), it is one of the saves the game wrote, and no save that
// had come back after an earlier kill is lost.
// Every save the page writes is also passed to the test as it happens, so each step between two
// saves is checked as one player action.
// Chromium keeps localStorage writes in memory and commits them to its database on its own,
// rate-limited schedule (a write can wait a minute and more), so a kill takes back the saves made
// since the last commit: whole saves, never a part of one, and never one that had come back
// before. The summary says how often the newest save survived.
// Usage: node kill_test.mjs <build/web> [--kills N]   (ORBIT_WEB_KILLS=N too; ORBIT_KILL_SEED)
import { spawn, execSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || 'build/web');
const killsAt = process.argv.indexOf('--kills');
const kills = Number(killsAt > 0 ? process.argv[killsAt + 1] : process.env.ORBIT_WEB_KILLS || 10);
if (!Number.isInteger(kills) || kills < 1) fail(`--kills / ORBIT_WEB_KILLS needs a whole number above 0, got ${kills}`);
const KEY = 'orbit-garage.save';

function fail(msg) { console.error('kill test: ' + msg); process.exit(1); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execSync(`command -v ${name}`).toString().trim(); } catch { /* next */ }
  }
  fail('no chromium on PATH (apt-get install chromium)');
}

// ---- The save and what it must mean (the same rules as tests/app/SaveInvariants.h) ----

function crc32(text) {
  const bytes = new TextEncoder().encode(text);
  let crc = 0xFFFFFFFF;
  for (const b of bytes) { crc ^= b; for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1)); }
  return (~crc) >>> 0;
}
// "OGSAVE 1 <crc32> <json list of [key, type, value]>" to {key: value}; null when damaged.
export function decodeBlob(blob) {
  const m = /^OGSAVE 1 ([0-9a-f]{8}) ([\s\S]*)$/.exec(blob || '');
  if (!m || parseInt(m[1], 16) !== crc32(m[2])) return null;
  try {
    const out = {};
    for (const [k, , v] of JSON.parse(m[2])) out[k] = v;
    return out;
  } catch { return null; }
}

const int = (e, k, def) => {
  const v = e[k];
  if (typeof v === 'number' && Number.isInteger(v)) return v;
  if (typeof v === 'string' && /^-?\d+$/.test(v)) return Number(v);
  return def;
};
// The cockpit's price of part number i, from the shipped coefficients (economy.json's partPrice).
const shippedEconomy = JSON.parse(readFileSync(path.join(here, '..', 'game', 'content', 'data', 'economy.json'), 'utf8'));
const shippedPartPrice = shippedEconomy.partPrice;
const partPrice = (i) => {
  i = Math.min(Math.abs(i), 50000);
  return Math.min(Math.max(i * i * shippedPartPrice.perIndexSquared + shippedPartPrice.offset, 0), 2147483647);
};
const sellPrice = (level, spawn, cost) => Math.ceil(2 ** Math.min(Math.max(level - spawn, 0), 40) * 0.8 * cost - 1e-9);
const ROCKET = ['Center', 'BottomLeft', 'MiddleLeft1', 'MiddleLeft2', 'TopLeft', 'BottomRight', 'MiddleRight1',
  'MiddleRight2', 'TopRight', 'FuelTank', 'HeatShield', 'BoosterTen', 'BoosterEleven'];
const DESK = 12;
function partsOf(e) {
  let weight = 0, complete = true;
  for (let i = 0; i < DESK; i++) {
    if (!(`SlotType${i}` in e)) { complete = false; continue; }
    const type = int(e, `SlotType${i}`, 0), level = int(e, `SlotLevel${i}`, 0);
    if (type >= 1 && type <= 3 && level >= 1 && level <= 40) weight += 2 ** (level - 1);
  }
  for (const s of ROCKET) { const l = int(e, s, 0); if (l >= 1 && l <= 40) weight += 2 ** (l - 1); }
  if (!('Center' in e) || !('FuelTank' in e)) complete = false;
  return { weight, complete };
}

// Problems of one saved state on its own.
export function checkState(e) {
  const bad = [];
  const money = int(e, 'totalCurrency', 0), diamonds = int(e, 'totalDiamond', 0);
  if (money < 0) bad.push(`money is negative: ${money}`);
  if (diamonds < 0) bad.push(`diamonds are negative: ${diamonds}`);
  for (let i = 0; i < DESK; i++) {
    if (!(`SlotType${i}` in e)) continue;
    const type = int(e, `SlotType${i}`, 0), level = int(e, `SlotLevel${i}`, 0);
    if (type < 0 || type > 7 || type === 4 || type === 6) bad.push(`SlotType${i} holds ${type}, which no desk slot can hold`);
    if (type >= 1 && type <= 3 && (level < 1 || level > 23)) bad.push(`SlotType${i} holds a part of level ${level}`);
    if ((type === 0 || type >= 5) && level !== 0) bad.push(`SlotType${i} is empty or a box but SlotLevel${i} is ${level}`);
  }
  const index = int(e, 'add_part_index', 1), cost = int(e, 'add_part_cost', 18);
  if (index >= 2 && cost !== partPrice(index)) bad.push(`the next part costs ${cost} but part ${index} is priced ${partPrice(index)}`);
  const current = int(e, 'currentPlanet', 0), target = int(e, 'targetPlanet', 1);
  const liftOffs = int(e, 'LiftOff', 0), level = int(e, 'lift_off_success', 1);
  if (target !== current + 1 && !(target === current && current > 0)) bad.push(`landed on planet ${current} but the target is ${target}`);
  if (current > level - 1) bad.push(`landed on ${current} planets in ${level - 1} completed levels`);
  if (level - 1 > liftOffs) bad.push(`${level - 1} levels completed with ${liftOffs} lift-offs`);
  if ('TutorialState' in e) {
    const step = int(e, 'TutorialState', 0);
    if (step < 0 || step > 11) bad.push(`TutorialState ${step} is no step`);
    if (step === 0 && (liftOffs > 0 || current > 0)) bad.push(`the tutorial is at its first step after ${liftOffs} lift-offs`);
  }
  return bad;
}

// Problems of one commit: the change from `before` to `after` must be whole player actions.
export function checkCommit(before, after) {
  const bad = [];
  const changed = (k) => JSON.stringify(before[k]) !== JSON.stringify(after[k]);
  const dMoney = int(after, 'totalCurrency', 0) - int(before, 'totalCurrency', 0);
  const dDiamonds = int(after, 'totalDiamond', 0) - int(before, 'totalDiamond', 0);
  const bought = int(after, 'add_part_index', 1) - int(before, 'add_part_index', 1);
  const oldCost = int(before, 'add_part_cost', 18);
  const rocketChanged = changed('rocketLevel'), landed = changed('currentPlanet');
  const flew = changed('LiftOff') || changed('lift_off_success');
  let rocketBought = rocketChanged;
  for (let i = 0; i < 32; i++) rocketBought ||= changed(`is_rocket_unlocked_${i}`);
  if (dMoney < 0) {
    if (!((bought === 1 && -dMoney === oldCost) || (bought === 0 && rocketBought)))
      bad.push(`${-dMoney} coins spent with ${bought} parts bought (the next part cost ${oldCost})${rocketBought ? ' and a rocket' : ''}`);
  } else if (bought > 1) {
    bad.push(`${bought} parts counted in one commit`);
  }
  if (dDiamonds < 0) {
    let paid = 0, levels = 0;
    for (const [lv, c, def] of [['income_index', 'income_cost', shippedEconomy.incomeUpgrade.firstCost],
      ['offline_earning_index', 'offline_earning_cost', shippedEconomy.offlineEarningUpgrade.firstCost],
      ['module_base_level_index', 'module_base_level_cost', shippedEconomy.moduleBaseLevelUpgrade.firstCost]]) {
      const d = int(after, lv, 1) - int(before, lv, 1);
      if (d === 1) { paid += int(before, c, def); levels++; }
      if (d < 0 || d > 1) bad.push(`${lv} moved by ${d}`);
    }
    if (levels !== 1 || paid !== -dDiamonds) bad.push(`${-dDiamonds} diamonds spent for ${levels} upgrade levels costing ${paid}`);
  }
  const p0 = partsOf(before), p1 = partsOf(after);
  let opened = 0, boxes0 = 0, boxes1 = 0, vip = changed('vip_collected');
  for (let i = 0; i < DESK; i++) {
    const was = int(before, `SlotType${i}`, 0), now = int(after, `SlotType${i}`, 0);
    if (was === 5 && now !== 5) opened++;
    boxes0 += was === 5; boxes1 += now === 5;
    if ((was === 7) !== (now === 7)) vip = true;
  }
  const placed = Math.max(0, int(before, 'loot_box_collected', 0) - int(after, 'loot_box_collected', 0));
  opened = Math.max(opened, boxes0 + placed - boxes1);
  if (!p0.complete || !p1.complete || rocketChanged || landed || vip) return bad;
  const spawn = Math.min(Math.max(int(before, 'ModuleSpawnLevel', 1), 1), 23);
  const unit = 2 ** (spawn - 1);
  let expected = opened * unit;
  if (bought === 1) expected += dMoney < 0 ? unit : 2 ** (Math.min(spawn + 1, 23) - 1);
  const dWeight = p1.weight - p0.weight;
  if (dWeight === expected) return bad;
  const flights = int(after, 'LiftOff', 0) - int(before, 'LiftOff', 0);
  if (flights > 0 && dWeight > expected && (dWeight - expected) % unit === 0 && (dWeight - expected) / unit <= 3 * flights) return bad;
  const sold = expected - dWeight;
  if (sold > 0 && (sold & (sold - 1)) === 0 && !flew) {
    let level = 1;
    while (2 ** (level - 1) < sold) level++;
    const price = sellPrice(level, spawn, oldCost);
    if (dMoney !== price) bad.push(`a part of level ${level} left the desk for ${dMoney} coins (its price is ${price})`);
    return bad;
  }
  bad.push(`the parts changed by ${dWeight} level-1 units, expected ${expected} (${bought} parts counted, ${opened} boxes opened, coins ${dMoney})`);
  return bad;
}

// Problems between two saves that came back after kills, with any number of actions between:
// what only grows never shrinks (a save that had come back is never lost).
export function checkLater(before, after) {
  const bad = [];
  for (const k of ['add_part_index', 'LiftOff', 'lift_off_success', 'currentPlanet'])
    if (int(after, k, 0) < int(before, k, 0)) bad.push(`${k} went back from ${int(before, k, 0)} to ${int(after, k, 0)}`);
  return bad;
}

// The checks must see a save written half-way through an action: the coins of a part without
// the part, a price that does not follow the count, a sale without its coins, a lost save.
function selfCheck() {
  const desk = {};
  for (let i = 0; i < DESK; i++) { desk[`SlotType${i}`] = 0; desk[`SlotLevel${i}`] = 0; }
  const good = { ...desk, Center: 1, FuelTank: 1, add_part_index: 3, add_part_cost: String(partPrice(3)),
    totalCurrency: '1000', LiftOff: 0, lift_off_success: 1, currentPlanet: 0, targetPlanet: 1, TutorialState: 10 };
  const bought = { ...good, SlotType0: 1, SlotLevel0: 1, add_part_index: 4, add_part_cost: String(partPrice(4)),
    totalCurrency: String(1000 - partPrice(3)) };
  const cases = [
    ['a whole purchase', checkCommit(good, bought).length === 0 && checkState(bought).length === 0],
    ['coins spent without the part', checkCommit(good, { ...bought, SlotType0: 0, SlotLevel0: 0 }).length > 0],
    ['a price that does not follow the count', checkState({ ...bought, add_part_cost: '18' }).length > 0],
    ['a part gone without its price', checkCommit(bought, { ...bought, SlotType0: 0, SlotLevel0: 0 }).length > 0],
    ['negative money', checkState({ ...good, totalCurrency: '-5' }).length > 0],
    ['more levels than lift-offs', checkState({ ...good, lift_off_success: 3, LiftOff: 1 }).length > 0],
    ['a save that went back', checkLater(bought, good).length > 0],
    ['a damaged blob', decodeBlob('OGSAVE 1 00000000 [["LiftOff","i",1]]') === null],
    ['a good blob', decodeBlob(`OGSAVE 1 ${crc32('[["LiftOff","i",1]]').toString(16).padStart(8, '0')} [["LiftOff","i",1]]`)?.LiftOff === 1],
  ];
  for (const [name, ok] of cases) if (!ok) fail(`the save checks miss ${name}`);
}

// ---- The browser, killed and reopened on one profile ----

// The loop of tests/app/scripts/crash_loop.txt, repeated `rounds` times a round apart.
function loopScript(rounds) {
  const lines = readFileSync(path.join(here, '../tests/app/scripts/crash_loop.txt'), 'utf8').split('\n')
    .filter((l) => l.trim() && !l.startsWith('#')).map((l) => { const sp = l.indexOf(' '); return [Number(l.slice(0, sp)), l.slice(sp)]; });
  const period = Math.max(...lines.map(([t]) => t)) + 1;
  const out = [];
  for (let r = 0; r < rounds; r++) for (const [t, rest] of lines) out.push(`${+(t + r * period).toFixed(2)}${rest}`);
  return out.join('\n');
}

let seed = Number(process.env.ORBIT_KILL_SEED || Date.now() % 1000000);
const rand = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };

selfCheck();
const exe = chromiumPath();
const profile = mkdtempSync(path.join(os.tmpdir(), 'orbit-webkill-'));
const server = await startServer(root, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const script = loopScript(2);
// The first launch: past the tutorial, money for parts all the time. Later launches carry no
// entries (they would overwrite the save), only the loop.
const firstUrl = `${base}/index.html?sw=0&pref=${encodeURIComponent('TutorialState=int:10')}` +
  `&pref=${encodeURIComponent('totalCurrency=string:1000000000')}&script=${encodeURIComponent(script)}`;
const laterUrl = `${base}/index.html?sw=0&script=${encodeURIComponent(script)}`;

// Starts Chromium on the profile (its own process group, so one SIGKILL ends all of it).
async function launch() {
  const args = [`--user-data-dir=${profile}`, '--headless=new', '--remote-debugging-port=0', '--window-size=390,844',
    '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
    '--no-first-run', '--no-default-browser-check', '--mute-audio', 'about:blank'];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const child = spawn(exe, args, { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const ws = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text.slice(-400))), 30000);
    child.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${text.slice(-400)}`)));
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(ws);
  return { child, browser, context: browser.contexts()[0] };
}
function killHard(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', () => resolve());
    try { process.kill(-child.pid, 'SIGKILL'); } catch { try { child.kill('SIGKILL'); } catch { resolve(); } }
  });
}

// The save on disk as the reopened browser sees it, read on a page of the site that does not run the game.
async function readStored(context) {
  const page = context.pages()[0] || await context.newPage();
  await page.goto(`${base}/kill-probe`);
  const s = await page.evaluate((k) => ({ main: localStorage.getItem(k), prev: localStorage.getItem(k + '.prev'),
    damaged: localStorage.getItem(k + '.damaged') }), KEY);
  return { page, ...s };
}

// Stopped from outside (a CTest timeout, ^C): no browser or profile is left behind.
for (const sig of ['SIGINT', 'SIGTERM']) {
  process.on(sig, () => {
    try { process.kill(-run.child.pid, 'SIGKILL'); } catch { /* gone */ }
    rmSync(profile, { recursive: true, force: true });
    process.exit(1);
  });
}
let tried = 0, reopens = 0, failures = 0, lost = 0, reached = 0, actions = 0;
const problems = [];
const note = (kind, msg) => { problems.push(`${kind}: ${msg}`); if (problems.length <= 20) console.error(`kill test: ${kind}: ${msg}`); };
let lastBack = null, lastWritten = null, lastBlob = null, unreported = 0, newest = 0, fresh = 0, keptAside = false;
const verbose = !!process.env.ORBIT_WEB_KILL_VERBOSE;          // the save that came back after the previous kill
const written = new Set();    // every blob the game wrote
let run = await launch();
const t0 = Date.now();
try {
  for (let k = 0; k <= kills; k++) {
    const { page, main, prev, damaged } = await readStored(run.context);
    if (k > 0) reopens++;
    // What came back: the newest blob, or the previous copy when the newest is damaged.
    let save = main !== null ? decodeBlob(main) : null;
    if (main !== null && !save) failures++, note('damaged', `after kill ${k} the newest save is damaged (${main.slice(0, 40)}...)`);
    if (!save && prev !== null) save = decodeBlob(prev);
    if (damaged !== null && !keptAside) { keptAside = true; failures++; note('damaged', `after kill ${k} a damaged save was kept aside`); }
    if (k > 0) {
      if (!save && lastBack) { lost++; note('lost', `after kill ${k} no readable save is left`); }
      else if (!save) fresh++;   // no save had reached the disk yet: a fresh game is right
      else {
        // The newest save is one the game wrote (or, when the kill came between the write and its
        // report to the test, one whole action after the last one reported).
        if (main !== null && !written.has(main) && decodeBlob(main)) {
          const step = lastWritten ? checkCommit(lastWritten, decodeBlob(main)) : [];
          if (step.length) { failures++; note('invariant', `after kill ${k} the stored save is none the game wrote: ${step.join('; ')}`); }
          else unreported++;
        }
        // The previous copy is a whole save too, and never newer than the newest one (the two are
        // written in one go, the copy first).
        const older = prev !== null && main !== null && decodeBlob(main) ? decodeBlob(prev) : null;
        if (prev !== null && main !== null && decodeBlob(main) && !older) failures++, note('damaged', `after kill ${k} the previous copy is damaged`);
        const bad = [...checkState(save), ...(lastBack ? checkLater(lastBack, save) : []),
          ...(older ? [...checkState(older).map((b) => `previous copy: ${b}`), ...checkLater(older, save).map((b) => `previous copy is newer: ${b}`)] : [])];
        if (bad.length) {
          if (bad.some((b) => b.includes('went back'))) lost++;
          failures++; note('invariant', `after kill ${k}: ${bad.join('; ')}`);
        }
        if (!lastBack || JSON.stringify(lastBack) !== JSON.stringify(save)) reached++;
        if (main !== null && main === lastBlob) newest++;
        if (verbose) console.log(`kill test: reopen ${k}: parts bought ${int(save, 'add_part_index', 1)}, lift-offs ${int(save, 'LiftOff', 0)} ` +
          `(the last save written had ${lastWritten ? int(lastWritten, 'add_part_index', 1) : '-'}, ${lastWritten ? int(lastWritten, 'LiftOff', 0) : '-'})`);
        lastBack = save;
      }
    }
    if (k === kills) break;

    // Play: every save the page writes comes to the test as it is written.
    let previous = save;
    const journal = [];
    await page.exposeBinding('ogKillSaved', (_src, blob) => { journal.push(blob); }).catch(() => {});
    await page.addInitScript((key) => {
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) {
        const r = set.call(this, k, v);
        if (k === key && this === window.localStorage && window.ogKillSaved) window.ogKillSaved(v);
        return r;
      };
    }, KEY);
    await page.goto(save ? laterUrl : firstUrl);
    for (const t = Date.now(); ;) {
      const s = await page.evaluate(() => (window.ogGame ? window.ogGame.state() : null)).catch(() => null);
      if (s && s.state === 'Ingame' && s.frame > 5) break;
      if (Date.now() - t > 60000) fail(`the game did not reach the garage after kill ${k}`);
      await sleep(100);
    }
    // A random moment of the loop: buying, merging, selling, mounting, lifting off, in flight.
    const wait = 300 + rand() * 9000;
    await sleep(wait);
    if (verbose) console.log(`kill test: kill ${k + 1} after ${(wait / 1000).toFixed(1)} s of play`);
    await killHard(run.child);
    tried++;
    for (const blob of journal) {
      written.add(blob);
      const e = decodeBlob(blob);
      if (!e) { failures++; note('invariant', `kill ${k + 1}: the game wrote a damaged blob`); continue; }
      actions++;
      const bad = [...checkState(e), ...(previous ? checkCommit(previous, e) : [])];
      if (bad.length) { failures++; note('invariant', `kill ${k + 1}, save ${actions}: ${bad.join('; ')}`); }
      previous = e;
      lastWritten = e;
      lastBlob = blob;
    }
    run = await launch();
  }
} finally {
  await killHard(run.child);
  server.close();
  server.closeAllConnections();
  rmSync(profile, { recursive: true, force: true });
}
const secs = ((Date.now() - t0) / 1000).toFixed(0);
console.log(`kill test: ${tried} kills tried, ${reopens} reopens, ${failures} invariant failures, ${lost} lost saves ` +
  `(${actions} saves written and checked step by step, ${reached} reopens showed new progress, ${newest} the newest save, ${unreported} stored saves came before their report, ${fresh} reopens before any save reached the disk, ${secs} s)`);
if (failures || lost) process.exit(1);
