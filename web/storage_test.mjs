// Hostile browser storage: the web build opened on damaged, foreign, truncated and bit-flipped
// saves, on a storage that throws when read and on one that refuses the backup copy. Every case
// must boot into the garage, keep the player's progress (or, when there is none, keep the damaged
// blob aside under its own key before anything is written) and say so when it cannot save.
// Usage: node storage_test.mjs <build/web> [--cases N]   (prints one summary line for ./x hostile)
import { chromium } from 'playwright-core';
import { spawn, execSync } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';

const root = path.resolve(process.argv[2] || 'build/web');
const extraAt = process.argv.indexOf('--cases');
const extra = extraAt > 0 ? Number(process.argv[extraAt + 1]) : 8;
const KEY = 'orbit-garage.save';

function fail(msg) { console.error('storage test: ' + msg); process.exit(1); }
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

// The save blob as the game writes it: "OGSAVE 1 <crc32> <json list of [key, type, value]>".
function crc32(text) {
  const bytes = new TextEncoder().encode(text);
  let crc = 0xFFFFFFFF;
  for (const b of bytes) { crc ^= b; for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1)); }
  return (~crc) >>> 0;
}
function blob(entries) {
  const body = JSON.stringify(entries);
  return `OGSAVE 1 ${crc32(body).toString(16).padStart(8, '0')} ${body}`;
}
// A fresh game starts at LevelIndex 1. A player well into the game: past the tutorial, planet 2, 7 levels, money in the bank.
const progress = blob([['LevelIndex', 'i', 7], ['TutorialState', 'i', 10], ['currentPlanet', 'i', 2],
                       ['targetPlanet', 'i', 3], ['lift_off_success', 'i', 12], ['totalCurrency', 's', '123456']]);
const older = blob([['LevelIndex', 'i', 5], ['TutorialState', 'i', 10], ['currentPlanet', 'i', 1],
                    ['targetPlanet', 'i', 2], ['lift_off_success', 'i', 9], ['totalCurrency', 's', '5000']]);

// A deterministic stream of damage for the extra cases.
let seed = 12345;
const rand = (n) => { seed = (seed * 1103515245 + 12345) >>> 0; return seed % n; };
function flipBit(text) {
  const i = 9 + rand(text.length - 9);
  const c = String.fromCharCode(text.charCodeAt(i) ^ (1 << rand(7)));
  return text.slice(0, i) + c + text.slice(i + 1);
}

// Each case: what the storage holds, how it misbehaves, and what must follow.
const cases = [
  { name: 'a good save loads', store: { [KEY]: progress }, level: 7 },
  { name: 'damaged newest, good previous copy', store: { [KEY]: progress.slice(0, 40), [KEY + '.prev']: older },
    level: 5, keptAs: KEY + '.damaged' },
  { name: 'damaged newest, no previous copy', store: { [KEY]: 'OGSAVE 1 deadbeef [["LevelIndex","i",7]]' },
    level: 1, keptAs: KEY + '.damaged' },
  { name: 'a foreign text in the save key', store: { [KEY]: '{"hello":"world"}', [KEY + '.prev']: older },
    level: 5, keptAs: KEY + '.damaged' },
  { name: 'both copies damaged', store: { [KEY]: flipBit(progress), [KEY + '.prev']: flipBit(older) },
    level: 1, keptAs: KEY + '.damaged', keptPrevAs: KEY + '.prev.damaged' },
  { name: 'storage that throws when read', store: { [KEY]: progress }, throwOnRead: true,
    level: 1, untouched: true, notice: '存档暂时无法读取' },
  { name: 'storage that refuses the backup copy', store: { [KEY]: progress }, refusePrev: true,
    level: 7, notice: '备份存档未能保存' },
];
for (let i = 0; i < extra; i++) {
  const kind = i % 4;
  const damaged = kind === 0 ? progress.slice(0, 1 + rand(progress.length - 1))
                : kind === 1 ? flipBit(progress)
                : kind === 2 ? progress.replace('"i",7', '"i",' + '9'.repeat(12))
                : String.fromCharCode(...Array.from({ length: 64 }, () => rand(256)));
  cases.push({ name: `damage ${i + 1} (${['truncated', 'bit flip', 'absurd value', 'random bytes'][kind]})`,
               store: { [KEY]: damaged, [KEY + '.prev']: older }, level: 5, keptAs: KEY + '.damaged', damaged });
}

const port = await freePort();
const server = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', root],
                     { stdio: 'ignore' });
const url = `http://127.0.0.1:${port}/index.html`;
const browser = await chromium.launch({
  executablePath: chromiumPath(), headless: true,
  args: ['--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
         '--no-first-run', '--no-sandbox'],
});
let crashes = 0, lost = 0;
const problems = [];
try {
  for (const c of cases) {
    // The notices are checked in Chinese, the language the game plays for a Chinese browser.
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, locale: 'zh-CN' });
    await context.addInitScript(([c, KEY]) => {
      if (sessionStorage.getItem('og-seeded')) return;
      sessionStorage.setItem('og-seeded', '1');
      localStorage.clear();
      for (const [k, v] of Object.entries(c.store)) localStorage.setItem(k, v);
      window.ogToasts = [];
      const get = Storage.prototype.getItem, set = Storage.prototype.setItem;
      if (c.throwOnRead) Storage.prototype.getItem = function () { throw new Error('SecurityError: storage blocked'); };
      if (c.refusePrev) Storage.prototype.setItem = function (k, v) {
        if (k === KEY + '.prev') throw new DOMException('quota', 'QuotaExceededError');
        return set.call(this, k, v);
      };
      window.ogWrites = [];
      const wrap = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) { window.ogWrites.push(k); return wrap.call(this, k, v); };
      void get;
    }, [c, KEY]);
    const page = await context.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    await page.addInitScript(() => {
      const hook = () => {
        if (!window.ogToast || window.ogToast.wrapped) return;
        const show = window.ogToast;
        window.ogToast = (t) => { window.ogToasts.push(t); show(t); };
        window.ogToast.wrapped = true;
      };
      document.addEventListener('DOMContentLoaded', hook);
      const timer = setInterval(() => { hook(); if (window.ogToast && window.ogToast.wrapped) clearInterval(timer); }, 1);
    });
    let problem = null;
    try {
      await page.goto(url);
      const t0 = Date.now();
      let s = null;
      for (;;) {
        s = await page.evaluate(() => (window.ogGame ? window.ogGame.state() : null));
        if (s && s.state === 'Ingame' && s.frame > 20) break;
        if (logs.some((l) => l.startsWith('page error')) || Date.now() - t0 > 60000) { crashes++; problem = 'did not reach the garage'; break; }
        await new Promise((r) => setTimeout(r, 200));
      }
      if (!problem) {
        // Hide the page: the game saves. Then look at what the storage holds.
        await page.evaluate(() => { Module._og_pause(1); Module._og_pause(0); });
        const level = s.prefs.LevelIndex < 0 ? 0 : s.prefs.LevelIndex;
        const after = await page.evaluate(() => {
          const out = {};
          try {
            for (let i = 0; i < localStorage.length; i++) { const k = localStorage.key(i); out[k] = localStorage.getItem(k); }
          } catch { /* a storage that throws */ }
          return { store: out, toasts: window.ogToasts, writes: window.ogWrites };
        });
        if (level !== c.level) { lost++; problem = `LevelIndex ${level}, expected ${c.level}`; }
        else if (c.keptAs && (after.store[c.keptAs] !== (c.damaged ?? c.store[KEY]))) { lost++; problem = `the damaged blob is not kept as ${c.keptAs}`; }
        else if (c.keptPrevAs && after.store[c.keptPrevAs] !== c.store[KEY + '.prev']) { lost++; problem = `the damaged copy is not kept as ${c.keptPrevAs}`; }
        else if (c.untouched && after.writes.some((k) => k.startsWith(KEY))) { lost++; problem = `wrote ${after.writes.join(',')} over an unreadable save`; }
        else if (c.notice && !(after.toasts.some((t) => t.includes(c.notice)))) { problem = `no notice "${c.notice}" (toasts ${JSON.stringify(after.toasts)})`; lost++; }
        else if (!c.untouched && !String(after.store[KEY] || '').startsWith('OGSAVE 1 ')) { lost++; problem = 'no save written'; }
      }
    } catch (e) {
      crashes++;
      problem = String(e);
    }
    console.log(`storage test: ${problem ? 'FAIL' : 'ok  '} ${c.name}${problem ? ': ' + problem : ''}`);
    if (problem) problems.push(`${c.name}: ${problem}\n  ${logs.filter((l) => /save store|error/i.test(l)).join('\n  ')}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(`hostile storages: ${cases.length} cases, ${crashes} crashes, ${lost} progress lost`);
if (problems.length) { console.error(problems.join('\n')); process.exit(1); }
