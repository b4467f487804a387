// The site as put together for serving: its icons deflated again must still be the icon maker's
// pictures, and whole PNGs a browser takes (every chunk's check right).
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {test} = require('node:test');
const {SITE} = require('./browser.js');

const MAKER = path.join(SITE, '..', 'src', 'app', 'web', 'longshot-make-icon-web.js');

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function readPng(file) {
  const png = fs.readFileSync(file);
  assert.equal(png.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', `${file} is not a PNG`);
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const typed = png.subarray(at + 4, at + 8 + length);
    assert.equal(png.readUInt32BE(at + 8 + length), crc(typed), `${file}: bad check on a ${typed.toString('latin1', 0, 4)} chunk`);
    chunks.push({type: typed.toString('latin1', 0, 4), data: typed.subarray(4)});
    at += 12 + length;
  }
  const header = chunks.find((c) => c.type === 'IHDR').data.toString('hex');
  const rows = zlib.inflateSync(Buffer.concat(chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  return {types: chunks.map((c) => c.type).filter((t) => t !== 'IDAT'), header, rows};
}

test("the site's icons are the icon maker's pictures, smaller", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'longshot-icons-'));
  try {
    for (const size of [32, 192, 512]) {
      const made = path.join(dir, `icon-${size}.png`);
      execFileSync(process.execPath, [MAKER, made, String(size)]);
      const served = path.join(SITE, `icon-${size}.png`);
      const want = readPng(made);
      assert.deepEqual(readPng(served), want, `icon-${size}.png differs from the maker's`);
      assert.ok(fs.statSync(served).size <= fs.statSync(made).size, `icon-${size}.png grew`);
    }
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
