#!/usr/bin/env bash
# Starts the game from a build folder: in a window where there is a display, else a headless demo in
# which the bot plays the first level and pictures of it are written to build/demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/play}" && pwd)
if [ -x "$build/src/app/longshot" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    exec "$build/src/app/longshot"
fi
echo "No display here: the bot plays the first level headless instead."
mkdir -p "$root/build/demo"
cd "$root/build/demo"
"$build/src/app/longshot-sim" "$root/scripts/demo.scn"
echo "Pictures of it: $(ls "$root"/build/demo/demo-*.png | sed "s|^$root/||" | tr '\n' ' ')"
