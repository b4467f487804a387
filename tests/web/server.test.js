// make serve's server, on a small site of its own: 127.0.0.1 only, precompressed copies chosen by
// Accept-Encoding, byte ranges, 405 for other methods, nothing outside the site (not even through
// a symbolic link), memory that stays flat under many clients that stop reading, and a plain
// message when the port is taken.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {spawn} = require('child_process');
const {test, before, after} = require('node:test');
const {serve} = require('../../scripts/web/serve.js');

const SERVE_JS = path.join(__dirname, '..', '..', 'scripts', 'web', 'serve.js');
const BIG = 2 << 20;
let dir, site, server, port;

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'longshot-serve-'));
  site = path.join(dir, 'site');
  fs.mkdirSync(path.join(site, 'inner'), {recursive: true});
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'outside the site');
  fs.mkdirSync(path.join(dir, 'outside'));
  fs.writeFileSync(path.join(dir, 'outside', 'x.txt'), 'outside the site');
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>');
  fs.writeFileSync(path.join(site, 'inner', 'a.txt'), 'inner');
  const wasm = Buffer.alloc(4000, 'wasm wasm ');
  fs.writeFileSync(path.join(site, 'game.wasm'), wasm);
  // Distinct bodies, so the test sees which copy was sent.
  fs.writeFileSync(path.join(site, 'game.wasm.br'), zlib.brotliCompressSync(wasm));
  fs.writeFileSync(path.join(site, 'game.wasm.gz'), zlib.gzipSync(wasm));
  // Random, so no compression stands between a client and the whole file.
  fs.writeFileSync(path.join(site, 'big.data'), require('crypto').randomBytes(BIG));
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(site, 'link.txt'));
  fs.symlinkSync(path.join(dir, 'outside'), path.join(site, 'linked-dir'));
  fs.writeFileSync(path.join(site, 'plain.js'), 'let x = 1;');
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(site, 'plain.js.br'));
  fs.symlinkSync(path.join(site, 'inner', 'a.txt'), path.join(site, 'alias.txt'));
  await new Promise((resolve) => {
    server = serve(site, 0, (p) => {
      port = p;
      resolve();
    });
  });
});

after(() => {
  server.close();
  fs.rmSync(dir, {recursive: true, force: true});
});

// A raw request, so paths reach the server exactly as written.
function get(pathname, {method = 'GET', headers = {}} = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, path: pathname, method, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    });
    req.on('error', reject);
    req.end();
  });
}

test('listens on 127.0.0.1 only', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

test('sends the precompressed copy the browser accepts, typed as the file it stands for', async () => {
  const cases = [
    ['gzip, deflate, br', 'br', 'game.wasm.br'],
    ['gzip', 'gzip', 'game.wasm.gz'],
    ['identity', undefined, 'game.wasm'],
    [undefined, undefined, 'game.wasm'],
  ];
  for (const [accept, encoding, file] of cases) {
    const r = await get('/game.wasm', {headers: accept ? {'Accept-Encoding': accept} : {}});
    assert.equal(r.status, 200, accept);
    assert.equal(r.headers['content-encoding'], encoding, accept);
    assert.equal(r.headers['content-type'], 'application/wasm', accept);
    assert.match(r.headers.vary || '', /Accept-Encoding/, accept);
    assert.deepEqual(r.body, fs.readFileSync(path.join(site, file)), accept);
  }
  const page = await get('/', {headers: {'Accept-Encoding': 'br'}});
  assert.equal(page.status, 200);
  assert.match(page.headers['content-type'], /^text\/html/);
});

test('answers byte ranges of the file itself, and whole files for ranges it cannot honour', async () => {
  const whole = fs.readFileSync(path.join(site, 'big.data'));
  const cases = [
    ['bytes=0-9', 206, whole.subarray(0, 10)],
    ['bytes=100-', 206, whole.subarray(100)],
    ['bytes=-5', 206, whole.subarray(BIG - 5)],
    ['bytes=5-2', 200, whole],
    ['bytes=0-0', 200, whole],
    ['bytes=0-1,5-6', 200, whole],
    ['pages=1-2', 200, whole],
  ];
  for (const [range, status, body] of cases) {
    const r = await get('/big.data', {headers: {Range: range}});
    assert.equal(r.status, status, range);
    assert.equal(r.body.length, body.length, range);
    assert.ok(r.body.equals(body), range);
  }
  assert.equal((await get('/big.data', {headers: {Range: `bytes=${BIG}-`}})).status, 416);
  // A range with compression accepted is still a range of the file's own bytes.
  const r = await get('/game.wasm', {headers: {Range: 'bytes=0-3', 'Accept-Encoding': 'br'}});
  assert.equal(r.status, 206);
  assert.equal(r.headers['content-encoding'], undefined);
  assert.equal(r.body.toString(), 'wasm');
});

test('refuses methods other than GET and HEAD', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS']) {
    const r = await get('/index.html', {method});
    assert.equal(r.status, 405, method);
    assert.equal(r.headers.allow, 'GET, HEAD', method);
  }
  const head = await get('/index.html', {method: 'HEAD'});
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
});

test('serves nothing outside the site, by name or through a symbolic link', async () => {
  const cases = [
    ['/../secret.txt', 404],
    ['/%2e%2e/secret.txt', 404],
    ['/inner/..%2f..%2fsecret.txt', 404],
    ['/link.txt', 404],
    ['/linked-dir/x.txt', 404],
    ['/plain.js', 404], // its .br copy is a link out of the site
    ['/index.html%00', 400],
    ['/%E0%A4%A', 400],
    ['/nothing-here', 404],
  ];
  for (const [name, status] of cases) {
    const r = await get(name, {headers: {'Accept-Encoding': 'br'}});
    assert.equal(r.status, status, name);
    assert.ok(!r.body.toString().includes('outside the site'), name);
  }
  // A link that stays inside is an ordinary file.
  assert.equal((await get('/alias.txt')).body.toString(), 'inner');
});

function startServe(args) {
  const child = spawn(process.execPath, [SERVE_JS, ...args], {stdio: ['ignore', 'pipe', 'pipe']});
  const out = {stdout: '', stderr: ''};
  child.stdout.on('data', (d) => (out.stdout += d));
  child.stderr.on('data', (d) => (out.stderr += d));
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return {child, out, exited};
}

function rssKb(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
}

test('500 clients that stop reading do not each cost the server the file', {timeout: 120000}, async (t) => {
  if (!fs.existsSync('/proc/self/status')) return t.skip('no /proc to read the memory from');
  const {child, out} = startServe([site, '0']);
  const clients = [];
  try {
    while (!/127\.0\.0\.1:(\d+)/.test(out.stdout)) await new Promise((r) => setTimeout(r, 20));
    const servePort = Number(/127\.0\.0\.1:(\d+)/.exec(out.stdout)[1]);
    await new Promise((r) => setTimeout(r, 300));
    const before = rssKb(child.pid);
    for (let i = 0; i < 500; ++i) {
      const socket = net.connect(servePort, '127.0.0.1');
      socket.on('error', () => {});
      socket.write('GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n');
      socket.pause(); // and never read
      clients.push(socket);
    }
    await new Promise((r) => setTimeout(r, 3000));
    const grown = rssKb(child.pid) - before;
    // Holding each answer in memory would be 1000 MiB less what the sockets take in (about half a
    // MiB each here); a streaming server keeps a read buffer or two for each, whatever the size.
    assert.ok(grown < (500 * BIG) / 4 / 1024, `the server grew by ${Math.round(grown / 1024)} MiB`);
  } finally {
    for (const s of clients) s.destroy();
    child.kill();
  }
});

test('a port in use gets a plain message, not a stack trace', async () => {
  const holder = net.createServer();
  await new Promise((r) => holder.listen(0, '127.0.0.1', r));
  try {
    const taken = String(holder.address().port);
    const {out, exited} = startServe([site, taken]);
    assert.equal(await exited, 1);
    assert.match(out.stderr, new RegExp(`Port ${taken} on 127\\.0\\.0\\.1 is already in use`));
    assert.match(out.stderr, /PORT=/);
    assert.doesNotMatch(out.stderr, /\n\s+at /);
  } finally {
    holder.close();
  }
});
