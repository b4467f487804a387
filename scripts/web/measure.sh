#!/usr/bin/env bash
# Builds the site, then measures it as a phone meets it (Chromium's network and CPU emulation on
# 127.0.0.1): each file's size raw, gzip and brotli; bytes on the wire; the first drawn frame on a
# slow 4G and a 3G link and on an unslowed one; the repeat visit from the offline copy; the game's
# frame cost, timed in a measuring copy of the site (build/web/measuring-site, built only here: the
# shipped game's objects with a probe that can play to the heaviest moment). Medians of RUNS runs (5
# by default), also in build/web/figures.tsv:
#   measure.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/build.sh >/dev/null
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} \
    cmake --build --preset web -j "${JOBS:-$(nproc)}" --target longshot-measuring-site >/dev/null
[ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/sirv ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/measure.js "${1:-5}"
