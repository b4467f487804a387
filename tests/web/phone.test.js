// The page as a phone's app: out of the notch in either landscape orientation, the back gesture
// working the game's own back, the screen kept on only while a level is played, the sound let out
// by the first tap under the strictest autoplay rule, the first frame before any sound is made, the phone
// vibrating on a hit only with the sound on, and no name but the site's ever looked up.
'use strict';

const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {test} = require('node:test');
const {SHOTS, PHONE, serveSiteForTests, launch, watchErrors, probe, until, waitForFirstFrame, Fingers, tapButton} =
  require('./browser.js');

const served = serveSiteForTests();

async function openGame(context, {from} = {}) {
  const page = context.pages()[0] || await context.newPage();
  const errors = watchErrors(page);
  if (from) await page.goto(from);
  await page.goto(served.url);
  await waitForFirstFrame(page);
  await until(page, 'center PlayButton', (v) => v !== 'none', 'no main menu');
  return {page, errors};
}

function centre(at) {
  const [x, y] = at.split(' ').map(Number);
  return {x, y};
}

test('nothing of the game sits under a notch, in either landscape orientation', async () => {
  const notch = 48, bar = 21;
  for (const side of ['left', 'right']) {
    const {context, close} = await launch();
    try {
      const page = context.pages()[0];
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {[side]: notch, bottom: bar}});
      const {errors} = await openGame(context);
      const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, right: r.right, top: r.top, bottom: r.bottom};
      });
      const {width, height} = PHONE.viewport;
      assert.deepEqual(box, {
        left: side === 'left' ? notch : 0,
        right: side === 'right' ? width - notch : width,
        top: 0,
        bottom: height - bar,
      }, side);
      // The canvas is the safe area: what the game shows is inside it, and a finger finds it there.
      for (const name of ['PlayButton', 'ShopButton', 'CoinText']) {
        const at = await probe(page, 'center ' + name);
        if (at === 'none') continue;
        const {x, y} = centre(at);
        assert.ok(x > box.left && x < box.right && y > box.top && y < box.bottom, `${name} at ${at} (${side})`);
      }
      await page.screenshot({path: path.join(SHOTS, `notch-${side}.png`)});
      const fingers = await Fingers.on(page);
      await tapButton(page, fingers, 'PlayButton');
      await until(page, 'center OnGamePasue', (v) => v !== 'none', `the play button missed its finger (${side})`);
      await page.waitForTimeout(800);
      await page.screenshot({path: path.join(SHOTS, `notch-${side}-play.png`)});
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  }
});

test('a phone turned the other way round moves the game out of the notch and its fingers with it', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0];
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {left: 48}});
    const {errors} = await openGame(context);
    const before = centre(await probe(page, 'center PlayButton'));
    // Turned: the notch goes to the right; the window keeps its size, so only the turn says so.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {right: 48}});
    await cdp.send('Emulation.setDeviceMetricsOverride', {...PHONE.viewport, deviceScaleFactor: PHONE.deviceScaleFactor,
      mobile: true, screenOrientation: {type: 'landscapeSecondary', angle: 270}});
    const moved = await until(page, 'center PlayButton', (v) => v !== 'none' && centre(v).x < before.x, 'the game stayed put');
    const right = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().right);
    assert.ok(centre(moved).x < right, `the play button at ${moved}, the canvas ending at ${right}`);
    const fingers = await Fingers.on(page);
    await tapButton(page, fingers, 'PlayButton');
    await until(page, 'center OnGamePasue', (v) => v !== 'none', 'the play button missed its finger');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// The real wake lock, with each lock it hands out kept where the test can see whether it is held.
function watchWakeLocks(page) {
  return page.addInitScript(() => {
    window.testLocks = [];
    if (!navigator.wakeLock) return;
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    navigator.wakeLock.request = async (type) => {
      const lock = await request(type);
      window.testLocks.push(lock);
      return lock;
    };
  });
}
const screenHeld = (page) => page.evaluate(() => window.testLocks.some((l) => !l.released));

test('the back gesture pauses and resumes play, and the screen stays on only while playing', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0];
    await watchWakeLocks(page);
    const {errors} = await openGame(context);
    assert.equal(await page.evaluate(() => !!navigator.wakeLock), true, 'no Screen Wake Lock here');
    const fingers = await Fingers.on(page);
    assert.equal(await screenHeld(page), false, 'the menu keeps the screen on');

    await tapButton(page, fingers, 'PlayButton');
    await until(page, 'center OnGamePasue', (v) => v !== 'none', 'play never started');
    await page.waitForFunction(() => window.testLocks.some((l) => !l.released), null, {timeout: 5000});

    await page.goBack();
    await until(page, 'center OnGameResume', (v) => v !== 'none', 'back did not pause play');
    assert.equal(new URL(page.url()).origin, new URL(served.url).origin, 'back left the game');
    await page.waitForFunction(() => !window.testLocks.some((l) => !l.released), null, {timeout: 5000});

    await page.goBack();
    await until(page, 'center OnGameResume', (v) => v === 'none', 'back did not close the pause popup');
    assert.notEqual(await probe(page, 'center OnGamePasue'), 'none', 'play is not on top again');
    await page.waitForFunction(() => window.testLocks.some((l) => !l.released), null, {timeout: 5000});
    assert.equal(new URL(page.url()).origin, new URL(served.url).origin);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the first tap takes the page to full screen and still works the game', async () => {
  const {context, close} = await launch();
  try {
    const {page, errors} = await openGame(context);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'full screen before any gesture');
    const fingers = await Fingers.on(page);
    await tapButton(page, fingers, 'PlayButton');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement, null, {timeout: 5000});
    await until(page, 'center OnGamePasue', (v) => v !== 'none', 'the tap that asked for full screen did not start play');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('on the main menu the back gesture leaves the game, as from any page', async () => {
  const {context, close} = await launch();
  try {
    const {page} = await openGame(context, {from: 'about:blank'});
    await (await Fingers.on(page)).tap(20, 200); // the page's history entry comes with a gesture
    await page.waitForTimeout(100);
    await page.goBack();
    await page.waitForFunction(() => location.href === 'about:blank', null, {timeout: 5000});
  } finally {
    await close();
  }
});

// navigator.vibrate, with each call kept where the test can see it.
function watchVibrations(page) {
  return page.addInitScript(() => {
    window.testVibrations = [];
    const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => true;
    navigator.vibrate = (pattern) => {
      window.testVibrations.push(pattern);
      return real(pattern);
    };
  });
}

test('an opponent\'s arrow in the player vibrates the phone, and not with the sound off', async () => {
  for (const sound of ['on', 'off']) {
    const {context, close} = await launch();
    try {
      const page = context.pages()[0];
      await watchVibrations(page);
      const {errors} = await openGame(context);
      const fingers = await Fingers.on(page);
      if (sound === 'off') {
        await tapButton(page, fingers, 'SoundButton');
        await until(page, 'field Manage.Sound', (v) => v === '1', 'the sound button did not turn the sound off');
      }
      await tapButton(page, fingers, 'PlayButton');
      await until(page, 'center OnGamePasue', (v) => v !== 'none', 'play never started');
      const life = Number(await probe(page, 'field Manage.Life'));
      await page.evaluate(() => { window.testVibrations.length = 0; });
      assert.equal(await probe(page, 'loose arrow at player'), 'loosed');
      await until(page, 'field Manage.Life', (v) => Number(v) < life, `the arrow missed the player (sound ${sound})`, 5000);
      await page.waitForTimeout(200);
      const felt = await page.evaluate(() => window.testVibrations);
      if (sound === 'on') {
        assert.ok(felt.length >= 1 && felt.every((ms) => ms > 0 && ms <= 200), `felt ${JSON.stringify(felt)}`);
      } else {
        assert.deepEqual(felt, [], 'the phone vibrated with the sound off');
      }
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  }
});

// Headless Chromium lets every audio context run whatever --autoplay-policy says, so the page is
// given contexts that keep to the strict rule as a phone's browser does: made suspended, and let
// out only by resume() inside a gesture.
function strictAutoplay(page) {
  return page.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...options) {
        super(...options);
        super.suspend();
      }
      resume() {
        return navigator.userActivation.isActive ? super.resume() : Promise.resolve();
      }
    };
  });
}

test('under the strictest autoplay rule the first tap lets the sound out; the first frame waits for no sound made', async () => {
  const {context, close} = await launch({args: ['--autoplay-policy=user-gesture-required']});
  try {
    const page = context.pages()[0];
    await strictAutoplay(page);
    await page.addInitScript(() => {
      window.addEventListener('longshot-first-frame', () => {
        const made = (what) => Module.ccall('longshot_probe', 'string', ['string'], [what + ' made']);
        window.testSoundsAtFirstFrame = [made('music'), made('effects')];
      });
    });
    const {errors} = await openGame(context);
    assert.deepEqual(await page.evaluate(() => window.testSoundsAtFirstFrame), ['no', 'no']);
    await until(page, 'music made', (v) => v === 'yes', 'the music was never made');
    assert.equal(await probe(page, 'effects made'), 'yes');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module.longshotAudio.state), 'suspended', 'sound before any gesture');
    await (await Fingers.on(page)).tap(20, 200);
    await page.waitForFunction(() => Module.longshotAudio.state === 'running', null, {timeout: 5000});
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// What Chromium's net log says of name look-ups: the names it asked a DNS server or the system for
// (both leave the machine), and how many look-ups the resolver rules sent nowhere instead.
function lookups(netLog) {
  const text = fs.readFileSync(netLog, 'utf8').trim();
  let log;
  try {
    log = JSON.parse(text);
  } catch (e) {
    log = JSON.parse(text.replace(/,$/, '') + ']}'); // cut short by the browser closing
  }
  const type = (name) => log.constants.logEventTypes[name];
  const asked = [];
  let refused = 0;
  for (const e of log.events) {
    const p = e.params || {};
    if (e.type === type('DNS_TRANSACTION') && p.hostname) asked.push('dns ' + p.hostname);
    if (e.type === type('HOST_RESOLVER_SYSTEM_TASK') && p.hostname) asked.push('system ' + p.hostname);
    if (e.type === type('HOST_RESOLVER_MANAGER_JOB') && p.host) asked.push('job ' + p.host);
    if (e.type === type('HOST_RESOLVER_MANAGER_REQUEST') && String(p.host).includes('~notfound')) ++refused;
  }
  return {asked, refused};
}

test('the browser looks up no name but the site\'s', async () => {
  const netLog = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'longshot-netlog-')), 'net.json');
  const {context, close} = await launch({args: ['--log-net-log=' + netLog, '--net-log-capture-mode=Default']});
  try {
    const {page} = await openGame(context);
    await tapButton(page, await Fingers.on(page), 'PlayButton');
    await until(page, 'center OnGamePasue', (v) => v !== 'none', 'play never started');
    // A page's own request for an outside name: refused, not looked up. (A failed navigation would
    // have the error page probe the network's DNS for itself.)
    const outside = await page.evaluate(() => fetch('http://example.org/').then(() => 'reached', () => 'refused'));
    assert.equal(outside, 'refused');
    await page.waitForTimeout(1000);
  } finally {
    await close();
  }
  const {asked, refused} = lookups(netLog);
  fs.rmSync(path.dirname(netLog), {recursive: true, force: true});
  assert.deepEqual(asked, [], 'names looked up outside');
  // The browser's own services and the page's request were all asked for, and sent nowhere.
  assert.ok(refused >= 1, `the log shows ${refused} refused look-ups`);
});
