#!/usr/bin/env bash
# Builds the site, then prints its size (raw and gzip -9) and the time to the first drawn frame on
# 127.0.0.1 in headless Chromium: measure.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/build.sh >/dev/null
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/measure.js "${1:-5}"
