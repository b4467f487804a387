// The browser build played in headless Chromium on a phone-sized touch screen: start, a drag and a
// shot by finger, progress kept across a reload and offline, a hidden page waiting, one tab at a
// time, and a browser storage that is full or missing told in the game.
'use strict';

const assert = require('node:assert/strict');
const path = require('path');
const {test} = require('node:test');
const {SHOTS, PHONE, serveSiteForTests, launch, watchErrors, probe, until, waitForFirstFrame, Fingers, tapButton} =
  require('./browser.js');

const served = serveSiteForTests();

function shot(page, name) {
  return page.screenshot({path: path.join(SHOTS, name + '.png')});
}

async function openGame(context) {
  const page = context.pages()[0] || await context.newPage();
  const errors = watchErrors(page);
  await page.goto(served.url);
  await waitForFirstFrame(page);
  return {page, errors};
}

test('a phone plays by touch and keeps its progress across a reload and offline', async () => {
  const {context, close} = await launch();
  try {
    const {page, errors} = await openGame(context);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return {w: c.width, h: c.height, scrollable: document.scrollingElement.scrollHeight > innerHeight};
    });
    // Two canvas pixels to a CSS pixel on this phone of ratio 3: as sharp at arm's length, and
    // under half the pixels to fill each frame.
    assert.deepEqual(canvas, {w: PHONE.viewport.width * 2, h: PHONE.viewport.height * 2, scrollable: false});

    const fingers = await Fingers.on(page);
    await until(page, 'scene', (v) => v === 'Play', 'the start scene never moved on to play');
    await until(page, 'center PlayButton', (v) => v !== 'none', 'no main menu');
    await shot(page, 'menu');
    assert.equal(await probe(page, 'store Coin'), 'none', 'a fresh browser has no progress');
    // The measuring copy's probe plays the game on to its heaviest moment; the shipped game has none.
    assert.equal(await probe(page, 'heaviest moment'), 'unknown', 'the measuring probe was shipped');

    // The shop saves the items and coins, even when they are too few to buy with.
    await tapButton(page, fingers, 'ShopButton');
    await tapButton(page, fingers, 'BuyShield');
    await until(page, 'store Coin', (v) => v !== 'none', 'the shop saved nothing');
    await page.waitForFunction(() => window.longshotProgressSaves >= 1, null, {timeout: 10000});
    const coins = await probe(page, 'store Coin');
    const shields = await probe(page, 'store NumberOfShield');
    await tapButton(page, fingers, 'ExitMenu');

    await tapButton(page, fingers, 'PlayButton');
    await until(page, 'center OnGamePasue', (v) => v !== 'none', 'play never started');
    await page.waitForTimeout(500);

    // One finger draws; a second finger, pressed and lifted meanwhile, shoots nothing.
    const arrowsBefore = Number(await probe(page, 'count tag Arrow'));
    await fingers.press(1, 250, 180);
    for (let i = 1; i <= 8; ++i) {
      await fingers.move(1, 250 - i * 12, 180 + i * 7);
      await page.waitForTimeout(30);
    }
    await fingers.press(2, 600, 150);
    await fingers.move(2, 640, 120);
    await page.waitForTimeout(100);
    await fingers.lift(2);
    await page.waitForTimeout(150);
    assert.equal(Number(await probe(page, 'count tag Arrow')), arrowsBefore, 'the second finger shot');
    await shot(page, 'drag');
    await fingers.lift(1);
    await until(page, 'count tag Arrow', (v) => Number(v) > arrowsBefore, 'letting go shot no arrow', 5000);
    await page.waitForTimeout(250);
    await shot(page, 'shot');

    // Reload: the progress comes back from the browser's storage.
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await probe(page, 'store Coin'), coins);
    assert.equal(await probe(page, 'store NumberOfShield'), shields);

    // Offline: the worker answers from its copy, and the game starts all the same.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    await waitForFirstFrame(page);
    await until(page, 'scene', (v) => v === 'Play', 'offline, the game never reached its menu');
    assert.equal(await probe(page, 'store Coin'), coins);
    await shot(page, 'offline');
    await context.setOffline(false);

    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a hidden page stops the game, and coming back does not run the time away', async () => {
  const {context, close} = await launch();
  try {
    const {page, errors} = await openGame(context);
    await until(page, 'time', (v) => Number(v) > 0.5, 'the game never ran');
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);

    const sound = () => page.evaluate(() => Module.longshotAudio && Module.longshotAudio.state);
    await (await Fingers.on(page)).tap(20, 370); // the first tap lets the sound start
    await page.waitForFunction(() => Module.longshotAudio && Module.longshotAudio.state === 'running');

    await setHidden(true);
    await page.waitForTimeout(100);
    const hiddenAt = Number(await probe(page, 'time'));
    await page.waitForTimeout(1500);
    assert.equal(Number(await probe(page, 'time')), hiddenAt, 'the game ran while hidden');
    assert.equal(await sound(), 'suspended', 'the sound went on while hidden');

    await setHidden(false);
    const frame = Number(await probe(page, 'frame'));
    await until(page, 'frame', (v) => Number(v) > frame, 'the game never came back');
    const back = Number(await probe(page, 'time'));
    // A frame or two, not the second and a half away.
    assert.ok(back - hiddenAt < 0.2, `the game ran ${back - hiddenAt} s at once on coming back`);
    await page.waitForFunction(() => Module.longshotAudio.state === 'running');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a phone held upright is asked to turn, and the game waits', async () => {
  const {context, close} = await launch();
  try {
    const {page, errors} = await openGame(context);
    await page.setViewportSize({width: PHONE.viewport.height, height: PHONE.viewport.width});
    await page.waitForTimeout(200);
    const hint = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    assert.equal(hint, 'flex');
    const t = Number(await probe(page, 'time'));
    await page.waitForTimeout(500);
    assert.equal(Number(await probe(page, 'time')), t, 'the game ran behind the hint');
    await shot(page, 'portrait');

    await page.setViewportSize(PHONE.viewport);
    await until(page, 'time', (v) => Number(v) > t, 'turned back, the game did not go on');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a second tab says the game is open in another and writes nothing', async () => {
  const {context, close} = await launch();
  try {
    const {page: first, errors} = await openGame(context);
    const fingers = await Fingers.on(first);
    await until(first, 'center PlayButton', (v) => v !== 'none', 'no main menu');

    const second = await context.newPage();
    await second.goto(served.url);
    await second.waitForFunction(() => window.Module && Module.longshotOpenElsewhere === true, null, {timeout: 20000});
    const said = await second.evaluate(() => document.getElementById('status').textContent);
    assert.match(said, /already open in another tab/);
    await shot(second, 'second-tab');

    // The first tab plays and saves on; the second started nothing and saved nothing.
    await first.bringToFront();
    await tapButton(first, fingers, 'ShopButton');
    await tapButton(first, fingers, 'BuyShield');
    await first.waitForFunction(() => window.longshotProgressSaves >= 1, null, {timeout: 10000});
    await second.waitForTimeout(500);
    assert.equal(await second.evaluate(() => window.longshotProgressSaves), undefined);
    assert.equal(await second.evaluate(() => Module.calledRun === true), false, 'the second tab started the game');

    // Closed, the first tab lets go, and the second starts with the progress the first saved.
    const coins = await probe(first, 'store Coin');
    await first.close();
    await second.bringToFront();
    await waitForFirstFrame(second);
    assert.equal(await probe(second, 'store Coin'), coins);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

const shown = (v) => v !== 'none';

test('a storage too full for the progress is told in the game, and the progress kept once there is room', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = watchErrors(page);
    // The browser's own refusal, as a full disk gives it: a site quota of one byte.
    const cdp = await context.newCDPSession(page);
    const origin = new URL(served.url).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
    await page.goto(served.url);
    await waitForFirstFrame(page);
    const fingers = await Fingers.on(page);
    await until(page, 'center PlayButton', shown, 'no main menu');
    assert.equal(await probe(page, 'label SaveNoticeText'), 'none', 'a notice before anything was saved');

    await tapButton(page, fingers, 'ShopButton');
    await tapButton(page, fingers, 'BuyShield');
    const notice = await until(page, 'label SaveNoticeText', shown, 'a refused copy was not told');
    assert.equal(notice, "Progress could not be saved:\nThe browser's storage is full.\nThe game will keep trying.");
    assert.match(await probe(page, 'save failure'), /QuotaExceededError/);
    assert.equal(await page.evaluate(() => window.longshotProgressSaves), undefined);
    await shot(page, 'storage-full');

    // Room again: the copy owed is made without anything new to save, and the failure is over.
    const coins = await probe(page, 'store Coin');
    await cdp.send('Storage.overrideQuotaForOrigin', {origin});
    await page.waitForFunction(() => window.longshotProgressSaves >= 1, null, {timeout: 15000});
    assert.equal(await probe(page, 'save failure'), '');
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await probe(page, 'store Coin'), coins, 'the progress was not kept once there was room');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('progress the storage gives back before the game has compiled is in the game when it starts', async () => {
  const {context, close} = await launch();
  try {
    const {page, errors} = await openGame(context);
    const fingers = await Fingers.on(page);
    await until(page, 'center PlayButton', shown, 'no main menu');
    await tapButton(page, fingers, 'ShopButton');
    await tapButton(page, fingers, 'BuyShield');
    await page.waitForFunction(() => window.longshotProgressSaves >= 1, null, {timeout: 10000});
    const coins = await probe(page, 'store Coin');

    // A phone compiles the game for far longer than its storage takes to answer.
    await page.addInitScript(() => {
      for (const name of ['instantiate', 'instantiateStreaming']) {
        const real = WebAssembly[name];
        WebAssembly[name] = (...args) =>
          new Promise((resolve) => setTimeout(resolve, 2000)).then(() => real.apply(WebAssembly, args));
      }
    });
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await probe(page, 'store Coin'), coins, 'the progress read during the compile was lost');
    assert.equal(await probe(page, 'save failure'), '');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a browser without storage plays, says nothing is kept, and writes nothing', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = watchErrors(page);
    await page.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});
    });
    await page.goto(served.url);
    await waitForFirstFrame(page);
    const fingers = await Fingers.on(page);
    await until(page, 'center PlayButton', shown, 'the game did not start without storage');
    const notice = await until(page, 'label SaveNoticeText', shown, 'the missing storage was not told');
    assert.equal(notice, "Progress could not be saved:\nThe browser's storage is closed.\nPlay on, but nothing is kept.");
    await shot(page, 'storage-closed');

    await tapButton(page, fingers, 'ShopButton');
    await tapButton(page, fingers, 'BuyShield');
    await until(page, 'store Coin', (v) => v !== 'none', 'the shop saved nothing, even in the page');
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.longshotProgressSaves), undefined, 'a copy was tried');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a save that the browser\'s coarse clock gives the same time as the last is kept all the same', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = watchErrors(page);
    // Some browsers round their clock for privacy, so two saves a moment apart bear one time; here
    // the rounding is coarse enough that every save of the test does.
    await page.addInitScript(() => {
      const now = Date.now;
      Date.now = () => Math.floor(now() / 1e9) * 1e9;
    });
    await page.goto(served.url);
    await waitForFirstFrame(page);
    const fingers = await Fingers.on(page);
    await until(page, 'center PlayButton', shown, 'no main menu');
    await tapButton(page, fingers, 'ShopButton');
    await tapButton(page, fingers, 'BuyShield');
    await page.waitForFunction(() => window.longshotProgressSaves >= 1, null, {timeout: 10000});
    await tapButton(page, fingers, 'ExitMenu');

    // The first shot is saved once the shop's save was copied.
    await tapButton(page, fingers, 'PlayButton');
    await until(page, 'center OnGamePasue', shown, 'play never started');
    await page.waitForTimeout(500);
    await fingers.press(1, 250, 180);
    for (let i = 1; i <= 8; ++i) await fingers.move(1, 250 - i * 12, 180 + i * 7);
    await fingers.lift(1);
    await until(page, 'store FirstShotMade', (v) => v === '1', 'the first shot was not saved', 5000);
    await page.waitForFunction(() => window.longshotProgressSaves >= 2, null, {timeout: 10000});

    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await probe(page, 'store FirstShotMade'), '1', 'the second save never reached the storage');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
