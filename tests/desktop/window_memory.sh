#!/usr/bin/env bash
# The window opens as it was left: its size and place, then full screen, on a virtual X server.
# usage: window_memory.sh LONGSHOT
set -euo pipefail

longshot=${1:?usage: window_memory.sh LONGSHOT}
[ -n "${LONGSHOT_UNDER_XVFB:-}" ] ||
    exec bash "$(dirname "$0")/under_xvfb.sh" --screen 1600x900 --needs xdotool bash "$0" "$@"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$tmp/err" ] && { echo "--- the program's standard error:" >&2; cat "$tmp/err" >&2; }
    [ -f "$tmp/data/window.txt" ] && { echo "--- window.txt:" >&2; cat "$tmp/data/window.txt" >&2; }
    exit 1
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The window is looked for once frames are drawn: SDL may make it over again for its renderer.
start() {
    rm -f "$tmp/run.replay" "$tmp/run.replay.part"
    "$longshot" --mute --data-dir "$tmp/data" --record "$tmp/run.replay" "$@" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    local deadline=$((SECONDS + 120))
    until grep -q '^f ' "$tmp/run.replay.part" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no frames were drawn"
        kill -0 "$pid" 2>/dev/null || fail "longshot ended early"
        sleep 0.1
    done
    wid=$(timeout 120 xdotool search --sync --onlyvisible --name '^Longshot$' | head -n 1) ||
        fail "no window appeared"
}
stop() {
    kill -TERM "$pid"
    wait "$pid" || fail "longshot exited with status $? after SIGTERM"
    # The server drops the window a moment after the program has gone; the next start must not
    # find it.
    local deadline=$((SECONDS + 20))
    while xdotool search --onlyvisible --name '^Longshot$' >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window stayed after the program ended"
        sleep 0.1
    done
}
geometry() {
    xdotool getwindowgeometry --shell "$wid" | awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}
# Waits for the window to settle where it is asked to be.
settles_at() {
    local deadline=$((SECONDS + 20))
    until [ "$(geometry)" = "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

start
xdotool windowsize "$wid" 900 500
xdotool windowmove "$wid" 100 80
settles_at "100 80 900 500" || fail "the window did not move to 100 80 at 900x500 (it is at $(geometry))"
sleep 0.5
stop
grep -q '^Window.Width=900$' "$tmp/data/window.txt" || fail "the width was not remembered"
! grep -q Window "$tmp/data/settings.txt" 2>/dev/null || fail "the window's place went into the progress file"

start
settles_at "100 80 900 500" || fail "the window opened at $(geometry), not where it was left"
# With no window manager on the virtual server, full screen is a flag SDL keeps, not a new size.
xdotool key --window "$wid" F11
sleep 1
stop
grep -q '^Window.Fullscreen=1$' "$tmp/data/window.txt" || fail "full screen was not remembered"
grep -q '^Window.Width=900$' "$tmp/data/window.txt" || fail "full screen lost the window's own size"

start
xdotool key --window "$wid" F11
sleep 1
stop
grep -q '^Window.Fullscreen=0$' "$tmp/data/window.txt" ||
    fail "the window did not open in full screen again (F11 did not take it out)"
start
settles_at "100 80 900 500" || fail "after full screen the window opened at $(geometry)"
stop

# A size on the command line wins, and a place off every display is forgotten.
sed -i 's/^Window.X=.*/Window.X=5000/' "$tmp/data/window.txt"
start --window 640x480
geometry | awk '{ exit !($3 == 640 && $4 == 480 && $1 >= 0 && $1 < 1600) }' ||
    fail "--window 640x480 with a place off the screen opened at $(geometry)"
stop
echo "ok: the window's size, place and full screen are remembered"
