#!/usr/bin/env bash
# Starts the game from a build folder: in a window where there is a display, else a headless demo.
set -euo pipefail
build=${1:-build/debug}
if [ -x "$build/src/app/longshot" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    exec "$build/src/app/longshot"
fi
echo "No display here: running the headless demo instead."
exec "$build/src/app/longshot-sim" "$(dirname "$0")/demo.scn"
