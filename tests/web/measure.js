// Measures the browser build as a phone on a slow network meets it: the bytes on the wire of a
// first visit, the time to the first drawn frame under Chromium's network and CPU emulation, the
// repeat visit from the offline copy, and the cost of the game's own frames in its heaviest moment
// (timed in the measuring copy of the site, whose probe can play the game to that moment; its frame
// code is the shipped site's) and in level 1's opening.
// Each figure is the median of RUNS runs, each in a fresh browser (a first visit); the table also
// goes to build/web/figures.tsv as name<TAB>value<TAB>target.
//   node measure.js [RUNS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {SITE, startServer, launch, waitForFirstFrame, probe, until, Fingers, tapButton} = require('./browser.js');

// Built beside the site by measure.sh: the same game with a probe that builds the heaviest moment.
const MEASURING_SITE = path.join(SITE, '..', 'measuring-site');

// Chromium's emulation takes bytes per second and milliseconds of added latency.
const kbps = (k) => (k * 1000) / 8;
const NETWORKS = {
  none: null,
  slow4g: {latency: 150, downloadThroughput: kbps(1600), uploadThroughput: kbps(750)},
  '3g': {latency: 400, downloadThroughput: kbps(400), uploadThroughput: kbps(400)},
};
const CPU_SLOWDOWN = 4;

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor((p / 100) * v.length))];
}

// A page with the network and CPU slowed, counting what arrives over the wire (not what the
// offline worker answers).
async function emulatedPage(context, network) {
  const page = context.pages()[0] || await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: CPU_SLOWDOWN});
  if (network) await cdp.send('Network.emulateNetworkConditions', {offline: false, ...network});
  const wire = {bytes: 0, fromWorker: new Set()};
  cdp.on('Network.responseReceived', (e) => {
    if (e.response.fromServiceWorker) wire.fromWorker.add(e.requestId);
  });
  cdp.on('Network.loadingFinished', (e) => {
    if (!wire.fromWorker.has(e.requestId)) wire.bytes += e.encodedDataLength;
  });
  return {page, cdp, wire};
}

// The moment the page's game first drew, asked of the page through the DevTools protocol alone:
// the browser library's own waits first put a helper script of some 300 KB into the page, whose
// evaluation takes the page's main thread for about 40 ms at CPU x4 while the game starts. Timed in
// turn both ways, the medians came out alike (it runs while the page waits on its compile and
// storage), but the start timed is then the page's own, as on a phone.
async function firstFrameTime(cdp, timeoutMs) {
  const asked = cdp.send('Runtime.evaluate', {
    expression: `new Promise((resolve) => {
      if (window.longshotFirstFrameMs !== undefined) resolve(window.longshotFirstFrameMs);
      else window.addEventListener('longshot-first-frame', () => resolve(window.longshotFirstFrameMs));
    })`,
    awaitPromise: true, returnByValue: true,
  });
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`no first frame in ${timeoutMs} ms`)), timeoutMs);
  });
  try {
    const answer = await Promise.race([asked, late]);
    if (answer.exceptionDetails) throw new Error('the first frame could not be read: ' + answer.exceptionDetails.text);
    return answer.result.value;
  } finally {
    clearTimeout(timer);
  }
}

// One first visit on `network`: the first frame's time and the bytes it took; with `repeat`, also
// the first frame of a reload once the offline worker holds the site.
async function visit(url, network, {repeat = false} = {}) {
  const {context, close} = await launch();
  try {
    const {page, cdp, wire} = await emulatedPage(context, NETWORKS[network]);
    await page.goto(url, {timeout: 180000});
    const first = await firstFrameTime(cdp, 180000);
    const result = {first, bytes: wire.bytes};
    if (repeat) {
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000});
      await page.reload();
      result.repeat = await firstFrameTime(cdp, 30000);
    }
    return result;
  } finally {
    await close();
  }
}

// As the native frame benchmark times it: the frames that follow the heaviest moment, each moment
// built afresh through the game (level 40, four opponents shooting, a hundred arrows in the ground,
// intense shooting and a three-arrow shot just released), the three-arrow shot still in the air at
// the end.
const MOMENTS = 4;
const FRAMES_PER_MOMENT = 45;

// The game's own frame costs (simulation, draw list, GL submit) in its heaviest moment.
async function frameCosts(url, deviceScaleFactor) {
  const {context, close} = await launch({deviceScaleFactor});
  try {
    const {page} = await emulatedPage(context, null);
    await page.goto(url);
    await waitForFirstFrame(page);
    const costs = [];
    let builds = 0, tries = 0;
    for (let moment = 0; moment < MOMENTS; ++moment) {
      if (builds++ > 0) { // each moment in a game of its own, as the benchmark builds it
        await page.reload();
        await waitForFirstFrame(page);
      }
      // A player meets this moment long after the glyph atlas is complete.
      await until(page, 'atlas check', (v) => v.endsWith('complete'), 'the glyph atlas was never complete');
      // Built between two frames, and the frames after it counted from the next one on.
      const timed = await page.evaluate((frames) => new Promise((resolve) => {
        const ask = (q) => Module.ccall('longshot_probe', 'string', ['string'], [q]);
        const built = ask('heaviest moment');
        if (built !== 'built') return resolve({built});
        ask('frame costs');
        let left = frames + 2;
        const tick = () => {
          if (--left > 0) requestAnimationFrame(tick);
          else resolve({built, costs: ask('frame costs'), lost: ask('field Manage.Lose')});
        };
        requestAnimationFrame(tick);
      }), FRAMES_PER_MOMENT);
      if (timed.built !== 'built') {
        // About one game in eight cannot come to the moment (an opponent falls to the intense
        // shooting): another game, with another seed, up to six for each moment.
        if (++tries < 6) {
          --moment;
          continue;
        }
        throw new Error(`the heaviest moment was not built in ${tries} games: ${timed.built}`);
      }
      tries = 0;
      const frames = timed.costs.split(' ').filter(Boolean).map(Number);
      if (frames.length < FRAMES_PER_MOMENT) throw new Error(`only ${frames.length} frames were timed`);
      if (timed.lost !== 'false') throw new Error(`the level was lost during the timed frames (${timed.lost})`);
      costs.push(...frames.slice(0, FRAMES_PER_MOMENT));
    }
    return await summary(page, costs);
  } finally {
    await close();
  }
}

// The game's own frame costs over level 1's opening, four shots with arrows in flight: the figure
// as it was measured before the heaviest moment, kept so that earlier figures stay comparable.
async function levelOneFrameCosts(url, deviceScaleFactor) {
  const {context, close} = await launch({deviceScaleFactor});
  try {
    const {page} = await emulatedPage(context, null);
    await page.goto(url);
    await waitForFirstFrame(page);
    const fingers = await Fingers.on(page);
    await tapButton(page, fingers, 'PlayButton');
    await until(page, 'center OnGamePasue', (v) => v !== 'none', 'play never started');
    await probe(page, 'frame costs'); // forget the menu's frames
    for (let shot = 0; shot < 4; ++shot) {
      await fingers.press(1, 250, 180);
      for (let i = 1; i <= 8; ++i) {
        await fingers.move(1, 250 - i * 12, 180 + i * (5 + shot));
        await page.waitForTimeout(30);
      }
      await fingers.lift(1);
      await page.waitForTimeout(1500);
    }
    const costs = (await probe(page, 'frame costs')).split(' ').filter(Boolean).map(Number);
    if (costs.length < 60) throw new Error(`only ${costs.length} frames were timed`);
    return await summary(page, costs);
  } finally {
    await close();
  }
}

// The frames' p99 and p50, and the page's own gap between animation frames just after.
async function summary(page, costs) {
  const gaps = await page.evaluate(() => new Promise((resolve) => {
    const at = [];
    const tick = (t) => {
      at.push(t);
      if (at.length < 31) requestAnimationFrame(tick);
      else resolve(at.slice(1).map((v, i) => v - at[i]));
    };
    requestAnimationFrame(tick);
  }));
  return {p99: percentile(costs, 99), p50: percentile(costs, 50), frames: costs.length, gapP50: percentile(gaps, 50)};
}

function siteSizes() {
  let raw = 0, gz = 0, br = 0;
  const rows = [];
  for (const name of fs.readdirSync(SITE).sort()) {
    if (name.endsWith('.gz') || name.endsWith('.br')) continue;
    const body = fs.readFileSync(path.join(SITE, name));
    const g = zlib.gzipSync(body, {level: 9}).length;
    const b = zlib.brotliCompressSync(body, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
    raw += body.length;
    gz += g;
    br += b;
    rows.push([name, body.length, g, b]);
  }
  rows.push(['all', raw, gz, br]);
  return rows;
}

async function main() {
  const runs = Number(process.argv[2] || 5);
  const kib = (b) => (b / 1024).toFixed(1).padStart(10);
  console.log('file                      bytes KiB  gzip -9    brotli');
  for (const [name, raw, gz, br] of siteSizes()) console.log(`${name.padEnd(22)}${kib(raw)}${kib(gz)}${kib(br)}`);

  if (!fs.existsSync(path.join(MEASURING_SITE, 'sw.js'))) throw new Error(`no measuring site in ${MEASURING_SITE} (measure.sh builds it)`);
  const {server, url} = await startServer();
  const {server: measuringServer, url: measuringUrl} = await startServer(MEASURING_SITE);
  const figures = [];
  const add = (name, values, target, unit = '') => {
    const value = median(values);
    figures.push([name, Math.round(value), target]);
    console.log(`${name.padEnd(24)} ${String(Math.round(value)).padStart(7)}${unit}  target ${target}` +
      `   (runs: ${values.map((v) => Math.round(v)).join(', ')})`);
  };
  try {
    const slow = [], cpu = [], g3 = [];
    for (let i = 0; i < runs; ++i) {
      slow.push(await visit(url, 'slow4g'));
      cpu.push(await visit(url, 'none', {repeat: true}));
      g3.push(await visit(url, '3g'));
    }
    add('wire_kb', slow.map((r) => r.bytes / 1024), '<= 300', ' KiB');
    add('first_frame_slow4g_ms', slow.map((r) => r.first), '<= 3000', ' ms');
    add('first_frame_cpu4_ms', cpu.map((r) => r.first), '<= 800', ' ms');
    add('first_frame_3g_ms', g3.map((r) => r.first), '<= 8000', ' ms');
    add('repeat_visit_ms', cpu.map((r) => r.repeat), '<= 1500', ' ms');
    const costs = {3: [], 2: []};
    const typical = {3: [], 2: []};
    const gaps = {3: [], 2: []};
    const levelOne = [], levelOneTypical = [];
    for (let i = 0; i < runs; ++i) {
      for (const dpr of [3, 2]) {
        const c = await frameCosts(measuringUrl, dpr);
        costs[dpr].push(c.p99);
        typical[dpr].push(c.p50);
        gaps[dpr].push(c.gapP50);
      }
      const c = await levelOneFrameCosts(url, 3);
      levelOne.push(c.p99);
      levelOneTypical.push(c.p50);
    }
    const precise = (name, values, target) => {
      const value = median(values);
      figures.push([name, value.toFixed(2), target]);
      console.log(`${name.padEnd(24)} ${value.toFixed(2).padStart(7)} ms  target ${target}` +
        `   (runs: ${values.map((v) => v.toFixed(2)).join(', ')})`);
    };
    // The phone the tests hold (pixel ratio 3), and one of ratio 2 beside it.
    precise('frame_cpu_p99_ms', costs[3], '<= 4');
    precise('frame_cpu_p99_dpr2_ms', costs[2], '-');
    precise('frame_cpu_p50_ms', typical[3], '-');
    precise('frame_cpu_p50_dpr2_ms', typical[2], '-');
    precise('frame_gap_p50_ms', gaps[3], '-');
    precise('frame_gap_p50_dpr2_ms', gaps[2], '-');
    precise('frame_cpu_p99_level1_ms', levelOne, '-');
    precise('frame_cpu_p50_level1_ms', levelOneTypical, '-');
  } finally {
    server.close();
    measuringServer.close();
  }
  const out = path.join(SITE, '..', 'figures.tsv');
  fs.writeFileSync(out, figures.map((f) => f.join('\t')).join('\n') + '\n');
  console.log('written to ' + out);
}

main().catch((e) => {
  console.error('measure: ' + e.message);
  process.exit(1);
});
