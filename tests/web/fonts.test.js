// The page's fonts are DejaVu Sans cut down to what the game draws: the glyph atlas baked from
// them must be the one baked from the full faces, texel for texel, glyph for glyph, pair for pair.
'use strict';

const assert = require('node:assert/strict');
const path = require('path');
const {spawnSync} = require('child_process');
const {test} = require('node:test');
const {SITE} = require('./browser.js');

const BUILD = path.join(SITE, '..');
const COMPARE = path.join(BUILD, 'src', 'app', 'web', 'longshot-atlas-compare.js');
const FULL = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'].map((f) => path.join('/usr/share/fonts/truetype/dejavu', f));
const CUT = ['LongshotSans.ttf', 'LongshotSans-Bold.ttf'].map((f) => path.join(BUILD, 'fonts', f));

function compare(...fonts) {
  const run = spawnSync(process.execPath, [COMPARE, ...fonts], {encoding: 'utf8'});
  return {status: run.status, said: (run.stdout + run.stderr).trim()};
}

test('the atlas from the cut-down fonts equals the one from the full faces', () => {
  assert.deepEqual(compare(...FULL, ...CUT), {status: 0, said: 'same'});
  // The comparison sees a difference when there is one: the faces the other way round.
  assert.equal(compare(...FULL, CUT[1], CUT[0]).status, 1);
  // And refuses to call two fallback faces the same.
  assert.equal(compare(...FULL, '/nonexistent.ttf', CUT[1]).status, 2);
});
