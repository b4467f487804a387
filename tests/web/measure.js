// Measures the browser build: each file's size and its gzip size, and the time from navigation to
// the first drawn frame on 127.0.0.1, with no cache (a first visit) and from the offline worker's copy.
//   node measure.js [RUNS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {SITE, startServer, launch, waitForFirstFrame} = require('./browser.js');

function kib(bytes) {
  return (bytes / 1024).toFixed(1) + ' KiB';
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

async function main() {
  const runs = Number(process.argv[2] || 5);
  let raw = 0, packed = 0;
  console.log('file                  size        gzip -9');
  for (const name of fs.readdirSync(SITE).sort()) {
    const body = fs.readFileSync(path.join(SITE, name));
    const gz = zlib.gzipSync(body, {level: 9}).length;
    raw += body.length;
    packed += gz;
    console.log(`${name.padEnd(22)}${kib(body.length).padStart(11)}${kib(gz).padStart(13)}`);
  }
  console.log(`${'all'.padEnd(22)}${kib(raw).padStart(11)}${kib(packed).padStart(13)}`);

  const {server, url} = await startServer();
  const cold = [], kept = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const {context, close} = await launch();
      try {
        const page = await context.newPage();
        await page.goto(url);
        cold.push(await waitForFirstFrame(page));
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload();
        kept.push(await waitForFirstFrame(page));
      } finally {
        await close();
      }
    }
  } finally {
    server.close();
  }
  const fmt = (v) => v.map((ms) => ms.toFixed(0)).join(', ');
  console.log(`first drawn frame, first visit:   median ${median(cold).toFixed(0)} ms (${fmt(cold)})`);
  console.log(`first drawn frame, from the copy: median ${median(kept).toFixed(0)} ms (${fmt(kept)})`);
}

main().catch((e) => {
  console.error('measure: ' + e.message);
  process.exit(1);
});
