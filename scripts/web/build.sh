#!/usr/bin/env bash
# Builds the browser version into build/web/site (configuring build/web with emscripten first).
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v emcmake >/dev/null 2>&1; then
    echo "emscripten is not installed (make deps installs it)" >&2
    exit 1
fi
# Debian's emscripten runs its JavaScript tools with the packaged node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f build/web/CMakeCache.txt ]; then
    emcmake cmake --preset web >/dev/null
fi
cmake --build --preset web -j "${JOBS:-$(nproc)}"
echo "The site is in build/web/site (make serve shows it)"
