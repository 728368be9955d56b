// Puts the web build together in one folder that any static server can host:
//   - the script and the wasm under names carrying their content hash (cached for ever),
//   - index.html pointing at them, with their raw sizes for the loading bar,
//   - the icons, rasterised from web/icon.svg and web/icon-maskable.svg (rsvg-convert),
//   - the web manifest and the service worker (sw.js, its cache named by the build's hash),
//   - a .br and a .gz copy next to every text asset, and sizes.json with the three sizes.
// Usage: node site.mjs <emscripten output dir> <out dir> [--stamp TEXT]
// --stamp mixes TEXT into the build hash (the browser test makes a second "deployment" with it).
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const positional = [];
let stamp = '';
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--stamp') stamp = args[++i] ?? '';
  else positional.push(args[i]);
}
if (positional.length !== 2) {
  console.error('usage: node site.mjs <emscripten output dir> <out dir> [--stamp TEXT]');
  process.exit(2);
}
const [wasmDir, out] = positional.map((p) => path.resolve(p));
const fail = (msg) => { console.error('site: ' + msg); process.exit(1); };
for (const f of ['orbit-garage.js', 'orbit-garage.wasm'])
  if (!existsSync(path.join(wasmDir, f))) fail(`${f} is missing in ${wasmDir} (build the orbit-web target first)`);

const hash = (buf) => createHash('sha256').update(buf).digest('hex');
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

// Hashed program files.
const hashed = {};
for (const [key, file] of [['js', 'orbit-garage.js'], ['wasm', 'orbit-garage.wasm']]) {
  const data = readFileSync(path.join(wasmDir, file));
  const ext = path.extname(file);
  const name = `orbit-garage.${hash(data).slice(0, 12)}${ext}`;
  writeFileSync(path.join(out, name), data);
  hashed[key] = { name, bytes: data.length };
}

// Icons from the vector source. The favicon is a PNG wrapped in an .ico (browsers ask for
// /favicon.ico on their own).
const icons = [
  ['icon.svg', 'icon-192.png', 192],
  ['icon.svg', 'icon-512.png', 512],
  ['icon-maskable.svg', 'icon-maskable-512.png', 512],
  ['icon-maskable.svg', 'apple-touch-icon.png', 180],
  ['icon.svg', 'favicon-32.png', 32],
];
for (const [src, name, size] of icons) {
  try {
    execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o', path.join(out, name), path.join(here, src)]);
  } catch (e) {
    fail(`rsvg-convert could not draw ${name} (${e.message}); install librsvg2-bin (./x deps)`);
  }
}
{
  const png = readFileSync(path.join(out, 'favicon-32.png'));
  const head = Buffer.alloc(22);
  head.writeUInt16LE(0, 0); head.writeUInt16LE(1, 2); head.writeUInt16LE(1, 4);      // icon, one image
  head.writeUInt8(32, 6); head.writeUInt8(32, 7); head.writeUInt16LE(1, 10); head.writeUInt16LE(32, 12);
  head.writeUInt32LE(png.length, 14); head.writeUInt32LE(22, 18);
  writeFileSync(path.join(out, 'favicon.ico'), Buffer.concat([head, png]));
}

// The build's hash: everything the page is made of, plus the stamp.
const h = createHash('sha256');
for (const f of readdirSync(out).sort()) h.update(f).update(readFileSync(path.join(out, f)));
h.update(readFileSync(path.join(here, 'index.html'))).update(readFileSync(path.join(here, 'sw.js'))).update(stamp);

// The page's own texts: the web.* entries of the game's string tables, one object per language.
const tablesDir = path.join(here, '..', 'game', 'content', 'data');
const texts = {};
for (const f of readdirSync(tablesDir).filter((n) => /^strings\.[a-z]+\.json$/.test(n)).sort()) {
  const table = JSON.parse(readFileSync(path.join(tablesDir, f), 'utf8'));
  texts[f.split('.')[1]] = Object.fromEntries(Object.entries(table).filter(([id]) => id.startsWith('web.')));
  h.update(f).update(JSON.stringify(texts[f.split('.')[1]]));
}
if (!texts.zh) fail('no game/content/data/strings.zh.json for the page\'s texts');
const build = h.digest('hex').slice(0, 12);

const page = readFileSync(path.join(here, 'index.html'), 'utf8')
  .replaceAll('%OG_BUILD%', build)
  .replaceAll('%OG_JS%', hashed.js.name)
  .replaceAll('%OG_JS_BYTES%', String(hashed.js.bytes))
  .replaceAll('%OG_WASM%', hashed.wasm.name)
  .replaceAll('%OG_WASM_BYTES%', String(hashed.wasm.bytes))
  // As JSON inside a script: "<" is escaped so no text can close the script element.
  .replaceAll('%OG_TEXTS%', JSON.stringify(texts).replace(/</g, '\\u003c'));
if (/%OG_[A-Z_]+%/.test(page)) fail('index.html has a placeholder this script does not know: ' + page.match(/%OG_[A-Z_]+%/)[0]);
writeFileSync(path.join(out, 'index.html'), page);

const manifest = {
  name: 'Orbit Garage',
  short_name: 'Orbit Garage',
  description: '合成火箭零件，冲向下一颗星球！',
  lang: 'zh-CN',
  id: './',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'portrait',
  background_color: '#1b2a4a',
  theme_color: '#1b2a4a',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
writeFileSync(path.join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The service worker precaches the whole build under the cache named by its hash.
const precache = ['index.html', hashed.js.name, hashed.wasm.name, 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon.ico'];
const sw = readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace('%OG_BUILD%', build)
  .replace('"%OG_PRECACHE%"', JSON.stringify(precache));
writeFileSync(path.join(out, 'sw.js'), sw);

// Compressed copies for the server to pick by Accept-Encoding, and the sizes.
const sizes = { build, files: {} };
for (const f of readdirSync(out).sort()) {
  if (!/\.(js|wasm|html|webmanifest)$/.test(f)) continue;
  const data = readFileSync(path.join(out, f));
  const gz = zlib.gzipSync(data, { level: 9 });
  const br = zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
  });
  writeFileSync(path.join(out, f + '.gz'), gz);
  writeFileSync(path.join(out, f + '.br'), br);
  sizes.files[f] = { raw: data.length, gzip: gz.length, brotli: br.length };
}
writeFileSync(path.join(out, 'sizes.json'), JSON.stringify(sizes, null, 2) + '\n');
const total = (k) => Object.values(sizes.files).reduce((a, s) => a + s[k], 0);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`site: build ${build} in ${out}: raw ${mb(total('raw'))}, gzip ${mb(total('gzip'))}, brotli ${mb(total('brotli'))}`);
for (const [f, s] of Object.entries(sizes.files))
  console.log(`site:   ${f.padEnd(34)} raw ${String(s.raw).padStart(8)}  gzip ${String(s.gzip).padStart(8)}  brotli ${String(s.brotli).padStart(8)}`);
