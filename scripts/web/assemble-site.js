#!/usr/bin/env node
// Puts the browser build's site together in one folder: the page (web/), the game's bundle, the
// icons, the font's licence, and the offline worker with the list and digest of what it keeps. The
// scripts go minified (terser): they are for reading here, and every byte of the page and of the
// game's loader is on the wire before the first frame.
// Each file also gets its brotli (.br) and gzip (.gz) copy where that is smaller, so any static
// host that sends such copies (make serve does) sends the site compressed, without compressing it
// on every request.
//   assemble-site.js --out DIR --page DIR --bundle DIR --icon-maker FILE.js --font-licence FILE
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');

function loadTerser() {
  try {
    return require('terser');
  } catch (e) {
    throw new Error('terser is missing (make web-deps installs node-terser; its modules are found ' +
                    'through NODE_PATH=/usr/share/nodejs): ' + e.message);
  }
}

// The game's loader declares its own names at the top level, and only `Module` is shared with the
// page (page.js fills it in first): every other name in it can be shortened. The page's scripts
// share their top-level names with each other and with the loader, so they keep them.
async function minified(source, {loader = false} = {}) {
  const result = await loadTerser().minify(source, {
    toplevel: loader,
    compress: {passes: 2},
    mangle: {reserved: ['Module']},
    format: {comments: false},
  });
  return result.code;
}

function options(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error('bad argument ' + argv[i]);
    o[argv[i].slice(2)] = argv[i + 1];
  }
  for (const k of ['out', 'page', 'bundle', 'icon-maker', 'font-licence'])
    if (!o[k]) throw new Error('missing --' + k);
  return o;
}

async function main() {
  const o = options(process.argv.slice(2));
  fs.rmSync(o.out, {recursive: true, force: true});
  fs.mkdirSync(o.out, {recursive: true});

  for (const name of fs.readdirSync(o.page)) {
    if (name === 'sw.js') continue;
    if (name.endsWith('.js')) {
      fs.writeFileSync(path.join(o.out, name), await minified(fs.readFileSync(path.join(o.page, name), 'utf8')));
      continue;
    }
    fs.copyFileSync(path.join(o.page, name), path.join(o.out, name));
  }
  for (const name of ['longshot.wasm', 'longshot.data'])
    fs.copyFileSync(path.join(o.bundle, name), path.join(o.out, name));
  const loader = fs.readFileSync(path.join(o.bundle, 'longshot.js'), 'utf8');
  fs.writeFileSync(path.join(o.out, 'longshot.js'), await minified(loader, {loader: true}));
  // 32 for the page's tab, 192 and 512 for a home screen.
  for (const size of [32, 192, 512]) {
    const icon = path.join(o.out, `icon-${size}.png`);
    execFileSync(process.execPath, [o['icon-maker'], icon, String(size)]);
    fs.writeFileSync(icon, repackedPng(fs.readFileSync(icon)));
  }
  // DejaVu's licence travels with the fonts inside longshot.data, which are its derivatives.
  const derived = 'The fonts inside longshot.data, "Longshot Sans" (LongshotSans.ttf and LongshotSans-Bold.ttf),\n' +
    'are DejaVu Sans and DejaVu Sans Bold cut down to the characters the game draws and renamed, as\n' +
    'the licence below asks of changed fonts. Their copyright notices and the licence are unchanged.\n\n';
  fs.writeFileSync(path.join(o.out, 'DejaVu-LICENCE.txt'), derived + fs.readFileSync(o['font-licence'], 'utf8'));

  const files = fs.readdirSync(o.out).sort();
  const digest = crypto.createHash('sha256');
  for (const name of files) {
    digest.update(name);
    digest.update(fs.readFileSync(path.join(o.out, name)));
  }
  const version = digest.digest('hex').slice(0, 16);
  const kept = ['./'].concat(files.map((name) => './' + name));
  const worker = fs.readFileSync(path.join(o.page, 'sw.js'), 'utf8')
    .replace('@VERSION@', version)
    .replace('@FILES@', JSON.stringify(kept));
  fs.writeFileSync(path.join(o.out, 'sw.js'), await minified(worker));

  for (const name of fs.readdirSync(o.out)) writeCompressed(path.join(o.out, name));
}

// PNG's chunk check (older Node.js has no zlib.crc32).
function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// The same PNG, its pixel rows as they were (filters and all) but deflated harder than the icon
// maker's own compressor does: the tab's icon is on the wire before the first frame.
function repackedPng(png) {
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    chunks.push({type: png.toString('latin1', at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length)});
    at += 12 + length;
  }
  const rows = zlib.inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const packed = zlib.deflateSync(rows, {level: 9, memLevel: 9});
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const out = [png.subarray(0, 8)];
  let wroteRows = false;
  for (const c of chunks) {
    if (c.type !== 'IDAT') out.push(chunk(c.type, c.data));
    else if (!wroteRows) {
      out.push(chunk('IDAT', packed));
      wroteRows = true;
    }
  }
  return Buffer.concat(out);
}

function writeCompressed(file) {
  const body = fs.readFileSync(file);
  const copies = {
    '.br': zlib.brotliCompressSync(body, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    }}),
    '.gz': zlib.gzipSync(body, {level: zlib.constants.Z_BEST_COMPRESSION}),
  };
  for (const [ext, packed] of Object.entries(copies)) {
    // A copy that saves little (a PNG, say) would only cost the host a file.
    if (packed.length < body.length * 0.95) fs.writeFileSync(file + ext, packed);
  }
}

main().catch((e) => {
  console.error('assemble-site: ' + e.message);
  process.exit(1);
});
