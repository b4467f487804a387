#!/usr/bin/env bash
# Builds the site, then measures it as a phone meets it (Chromium's network and CPU emulation on
# 127.0.0.1): each file's size raw, gzip and brotli; bytes on the wire; the first drawn frame on a
# slow 4G and a 3G link and on an unslowed one; the repeat visit from the offline copy; the game's
# frame cost. Medians of RUNS runs (5 by default), also in build/web/figures.tsv:
#   measure.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/build.sh >/dev/null
[ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/sirv ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/measure.js "${1:-5}"
