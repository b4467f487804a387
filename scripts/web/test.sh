#!/usr/bin/env bash
# The browser tests: builds the site and plays it in headless Chromium. Skips, saying why, when
# emscripten or Chromium is missing. test.sh [PRESET]: the sanitizer preset changes nothing in the
# browser bundle, so its run leaves them to the others.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "${1:-}" = asan ]; then
    echo "Browser tests: not repeated for the sanitizer build (its bundle is the same)"
    exit 0
fi
if ! command -v emcc >/dev/null 2>&1; then
    echo "Browser tests skipped: emscripten (emcc) is not installed"
    exit 0
fi
if [ -z "${LONGSHOT_CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1 &&
    ! command -v chromium-browser >/dev/null 2>&1; then
    echo "Browser tests skipped: Chromium is not installed (or set LONGSHOT_CHROMIUM)"
    exit 0
fi

scripts/web/build.sh
[ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/sirv ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cd tests/web
echo "Browser tests (screenshots in build/web/screenshots)"
exec node --test
