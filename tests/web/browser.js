// Shared by the browser tests and the measuring script: the site served on 127.0.0.1, headless
// Chromium found on PATH, a phone-sized touch page, and a way to ask the running game things.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');
const {serve} = require('../../scripts/web/serve.js');

const SITE = process.env.LONGSHOT_WEB_SITE || path.join(__dirname, '..', '..', 'build', 'web', 'site');
const PHONE = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};

// LONGSHOT_CHROMIUM names the browser; otherwise the first of the usual names on PATH.
function findChromium() {
  if (process.env.LONGSHOT_CHROMIUM) return process.env.LONGSHOT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch (e) {
      // not this one
    }
  }
  return null;
}

function startServer(site = SITE) {
  return new Promise((resolve) => {
    const server = serve(site, 0, (port) => resolve({server, url: `http://127.0.0.1:${port}/`}));
  });
}

// Where the browser tests leave their screenshots.
const SHOTS = process.env.LONGSHOT_WEB_SHOTS || path.join(SITE, '..', 'screenshots');

// A test file's site: served before its first test and closed after its last. Its `url` is there
// once the tests run.
function serveSiteForTests() {
  const {before, after} = require('node:test');
  const site = {url: null, server: null};
  before(async () => {
    fs.mkdirSync(SHOTS, {recursive: true});
    Object.assign(site, await startServer());
  });
  after(() => site.server.close());
  return site;
}

// Every name but the site's address resolves to nowhere, so the browser talks to nothing else
// (its own services included, which the flags below do not all stop).
const NOWHERE = '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1';

// A browser with a profile of its own, removed when it closes. `phone` overrides the phone's
// settings (deviceScaleFactor, say); `args` adds to Chromium's flags.
async function launch({args: extra = [], ...phone} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'longshot-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', NOWHERE, ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, ...PHONE, ...phone,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {context, close};
}

// Everything the page reports as broken: uncaught exceptions and console errors.
function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push('console error: ' + m.text());
  });
  return errors;
}

function probe(page, query) {
  return page.evaluate((q) => Module.ccall('longshot_probe', 'string', ['string'], [q]), query);
}

async function until(page, query, test, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await probe(page, query);
    if (test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`${what}: "${query}" is still ${last} after ${timeoutMs} ms`);
}

async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.longshotFirstFrameMs !== undefined, null, {timeout});
  return page.evaluate(() => window.longshotFirstFrameMs);
}

// Real touch events through the DevTools protocol, finger by finger: `fingers` holds every finger
// on the glass after the event, as the protocol wants it.
class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map();
  }
  static async on(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }
  points() {
    return [...this.down].map(([id, at]) => ({x: at.x, y: at.y, id}));
  }
  async press(id, x, y) {
    this.down.set(id, {x, y});
    await this.session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: this.points()});
  }
  async move(id, x, y) {
    this.down.set(id, {x, y});
    await this.session.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: this.points()});
  }
  // The protocol lifts whichever fingers the new list leaves out; an end event carries none.
  async lift(id) {
    this.down.delete(id);
    const rest = this.points();
    await this.session.send('Input.dispatchTouchEvent', {type: rest.length ? 'touchMove' : 'touchEnd', touchPoints: rest});
  }
  async tap(x, y) {
    await this.press(99, x, y);
    await new Promise((r) => setTimeout(r, 80));
    await this.lift(99);
  }
}

// Taps the centre of a shown button, once the game shows it.
async function tapButton(page, fingers, name) {
  const at = await until(page, 'center ' + name, (v) => v !== 'none', `${name} never showed`);
  const [x, y] = at.split(' ').map(Number);
  await fingers.tap(x, y);
}

module.exports = {SITE, SHOTS, PHONE, findChromium, startServer, serveSiteForTests, launch, watchErrors, probe, until, waitForFirstFrame,
  Fingers, tapButton};
