// The browser's drawing keeps the still part of the picture (backdrop, sky, ground) in a picture of
// its own and copies it each frame: what it shows must be what drawing every triangle shows, on the
// menu, in play with arrows in the air, after the canvas changes size, and after the graphics
// context is lost and comes back.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {PHONE, serveSiteForTests, launch, watchErrors, probe, until, waitForFirstFrame, Fingers, tapButton} =
  require('./browser.js');

const served = serveSiteForTests();

async function samePicture(page, where) {
  assert.equal(await probe(page, 'picture check'), 'same', where);
}

test('the kept still picture shows exactly what drawing everything shows', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = watchErrors(page);
    await page.goto(served.url);
    await waitForFirstFrame(page);
    const fingers = await Fingers.on(page);
    await until(page, 'center PlayButton', (v) => v !== 'none', 'no main menu');
    await samePicture(page, 'the menu');

    await tapButton(page, fingers, 'PlayButton');
    await until(page, 'center OnGamePasue', (v) => v !== 'none', 'play never started');
    await page.waitForTimeout(300);
    await samePicture(page, 'play');
    await fingers.press(1, 250, 180);
    for (let i = 1; i <= 8; ++i) {
      await fingers.move(1, 250 - i * 12, 180 + i * 7);
      await page.waitForTimeout(30);
    }
    await samePicture(page, 'drawing the bow');
    await fingers.lift(1);
    await page.waitForTimeout(200);
    await samePicture(page, 'an arrow in the air');

    // A smaller canvas: the picture is made again at the new size.
    await page.setViewportSize({width: PHONE.viewport.width - 120, height: PHONE.viewport.height});
    await page.waitForTimeout(300);
    await samePicture(page, 'after a resize');

    // The context lost and given back: everything on it is made again, and the game draws on.
    const frameBefore = Number(await probe(page, 'frame'));
    await page.evaluate(() => {
      const lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      lose.loseContext();
      return new Promise((resolve) => setTimeout(() => {
        lose.restoreContext();
        resolve();
      }, 200));
    });
    await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl2').isContextLost());
    await until(page, 'frame', (v) => Number(v) > frameBefore + 5, 'no frames after the context came back');
    await samePicture(page, 'after the context came back');
    const lit = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const gl = c.getContext('webgl2');
      return new Promise((resolve) => requestAnimationFrame(() => {
        const px = new Uint8Array(4);
        gl.readPixels(c.width >> 1, c.height >> 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        resolve(px[0] + px[1] + px[2]);
      }));
    });
    assert.ok(lit > 0, 'the canvas is black after the context came back');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// A context lost in the middle of the start, before the still picture was first made (the first
// frame draws without it): once the context is back the picture is kept again, not given up for good.
test('a context lost right after the first frame gets its kept still picture back', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = watchErrors(page);
    await page.addInitScript(() => {
      window.addEventListener('longshot-first-frame', () => {
        const lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        lose.loseContext();
        setTimeout(() => lose.restoreContext(), 300);
      });
    });
    await page.goto(served.url);
    await waitForFirstFrame(page);
    await page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl2').isContextLost());
    const frameBack = Number(await probe(page, 'frame'));
    await until(page, 'frame', (v) => Number(v) > frameBack + 5, 'no frames after the context came back');
    assert.equal(await probe(page, 'picture kept'), 'yes');
    await samePicture(page, 'after the context came back');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

// The page starts with the glyphs its first frame draws and rasterises the rest over the frames
// after, sending the glyph texture only the rows that changed: the texture drawn from must hold
// the atlas's texels all along.
test('the glyph texture holds the atlas while its glyphs are still coming and once all are there', async () => {
  const {context, close} = await launch();
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = watchErrors(page);
    await page.goto(served.url);
    await waitForFirstFrame(page);
    assert.equal(await probe(page, 'atlas check'), 'same, rasterising');
    await until(page, 'atlas check', (v) => v.endsWith('complete'), 'the atlas was never finished');
    assert.equal(await probe(page, 'atlas check'), 'same, complete');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
