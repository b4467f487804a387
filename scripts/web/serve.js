#!/usr/bin/env node
// Serves the browser build's site on 127.0.0.1 only, with the sirv static file server: each file
// streamed, its precompressed .br or .gz copy sent to a browser that takes it, byte ranges, and an
// ETag so a new build is picked up at once while an unchanged file costs a round trip only.
//   serve.js DIR [PORT]     (PORT 0 picks a free one; the address is printed once it listens)
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const {createRequire} = require('module');

// The npm packages live with the browser tests (tests/web/package.json holds the one list).
const sirv = createRequire(path.join(__dirname, '..', '..', 'tests', 'web', 'package.json'))('sirv');

const OTHER_TYPES = {'.data': 'application/octet-stream'};

function realInside(realRoot, file) {
  try {
    const real = fs.realpathSync(file);
    return real === realRoot || real.startsWith(realRoot + path.sep);
  } catch (e) {
    return e.code === 'ENOENT' || e.code === 'ENOTDIR'; // nothing there to leak
  }
}

// The file a request names, or an HTTP status: nothing outside the site, whatever the name or a
// symbolic link inside the site says.
function requestedFile(root, realRoot, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch (e) {
    return 400;
  }
  if (name.includes('\0')) return 400;
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) return 404;
  for (const variant of [file, file + '.br', file + '.gz'])
    if (!realInside(realRoot, variant)) return 404;
  return file;
}

// sirv takes one plain range; anything else (several ranges, a reversed or malformed one, an end
// of 0, which it reads as "to the end") would reach it half-understood, so the whole file is sent
// instead, as HTTP allows. A range is of the file's own bytes, so never of a compressed copy.
function tidyRange(req, file) {
  const asked = req.headers.range;
  if (asked === undefined) return;
  delete req.headers['accept-encoding'];
  delete req.headers.range;
  const m = /^bytes=(\d*)-(\d*)$/.exec(asked.trim());
  if (!m || (m[1] === '' && m[2] === '')) return;
  if (m[1] === '') {
    // The last N bytes.
    let size;
    try {
      size = fs.statSync(file).size;
    } catch (e) {
      return;
    }
    const n = Math.min(Number(m[2]), size);
    if (n > 0) req.headers.range = `bytes=${size - n}-${size - 1}`;
  } else if (m[2] === '' || Number(m[2]) >= Math.max(Number(m[1]), 1)) {
    req.headers.range = asked.trim();
  }
}

function serve(root, port, onListening, onError) {
  root = path.resolve(root);
  const realRoot = fs.realpathSync(root);
  const files = sirv(root, {dev: true, etag: true, brotli: true, gzip: true, extensions: []});
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    const file = requestedFile(root, realRoot, req.url);
    if (typeof file === 'number') {
      res.writeHead(file).end();
      return;
    }
    // sirv is asked for exactly the file checked above.
    if (req.url.split('?')[0].endsWith('/')) req.url = req.url.replace(/^([^?]*)/, '$1index.html');
    tidyRange(req, file);
    const type = OTHER_TYPES[path.extname(file)];
    if (type) res.setHeader('Content-Type', type);
    res.setHeader('X-Content-Type-Options', 'nosniff');
    files(req, res, () => res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found'));
  });
  server.on('error', (e) => {
    if (onError) onError(e);
    else throw e;
  });
  server.listen(port, '127.0.0.1', () => onListening(server.address().port));
  return server;
}

module.exports = {serve};

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: serve.js SITE-DIR [PORT]  (build the site first: make web)');
    process.exit(2);
  }
  const wanted = Number(port || 8080);
  serve(dir, wanted, (p) => console.log(`Longshot is at http://127.0.0.1:${p}/  (Ctrl-C stops)`), (e) => {
    if (e.code === 'EADDRINUSE')
      console.error(`Port ${wanted} on 127.0.0.1 is already in use; stop what holds it or choose another: PORT=8081 make serve`);
    else if (e.code === 'EACCES')
      console.error(`Port ${wanted} on 127.0.0.1 may not be used by this user; choose another: PORT=8081 make serve`);
    else
      console.error(`The site could not be served on 127.0.0.1:${wanted}: ${e.message}`);
    process.exit(1);
  });
}
