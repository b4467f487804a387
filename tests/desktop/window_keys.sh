#!/usr/bin/env bash
# Works the game with the keyboard in a real window on a virtual X server: Enter on the main menu
# plays, Esc pauses. The keys must reach the recording, and the recording replayed headless must
# end paused. usage: window_keys.sh LONGSHOT
set -euo pipefail

longshot=${1:?usage: window_keys.sh LONGSHOT}
[ -n "${LONGSHOT_UNDER_XVFB:-}" ] || exec bash "$(dirname "$0")/under_xvfb.sh" --needs xdotool bash "$0" "$@"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$tmp/err" ] && { echo "--- the program's standard error:" >&2; cat "$tmp/err" >&2; }
    exit 1
}
frames() {
    local n
    n=$(grep -c '^f ' "$tmp/run.replay.part" 2>/dev/null) || true
    echo "${n:-0}"
}
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        kill -0 "$pid" 2>/dev/null || fail "longshot ended early"
        sleep 0.1
    done
}
# The recording is written out every 30 frames; at 60 frames a second these are wall-clock waits.
past() { [ "$(frames)" -gt "$1" ]; }
has_key() { grep -qx "k $1" "$tmp/run.replay.part" 2>/dev/null; }

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$longshot" --record "$tmp/run.replay" --mute --data-dir "$tmp/data" --window 1280x720 >"$tmp/out" 2>"$tmp/err" &
pid=$!
# Past the title (3 s of frames at whatever pace the machine keeps). The window is looked for once
# frames are drawn: SDL may make it over again for its renderer.
wait_for 120 past 240 || fail "the game did not run 240 frames"
wid=$(timeout 120 xdotool search --sync --onlyvisible --name '^Longshot$' | head -n 1) || fail "no window appeared"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key --window "$wid" Return
wait_for 60 has_key main || fail "Enter was not recorded as the main button"
now=$(frames)
wait_for 60 past $((now + 60)) || fail "the game stopped after Enter"
xdotool key --window "$wid" Escape
wait_for 60 has_key back || fail "Esc was not recorded as back"
now=$(frames)
wait_for 60 past $((now + 30)) || fail "the game stopped after Esc"
kill -TERM "$pid"
wait "$pid" || fail "longshot exited with status $? after SIGTERM"

sim="$(dirname "$longshot")/longshot-sim"
printf 'expect scene == "Play"\nexpect shown OnGamePasue == true\nexpect shown GamePausePopup == true\nexpect timescale == 0\n' >"$tmp/after.scn"
"$sim" --replay "$tmp/run.replay" "$tmp/after.scn" >"$tmp/sim" 2>&1 || fail "the replay did not end paused in play: $(cat "$tmp/sim")"
echo "ok: Enter played and Esc paused, in the window and in its replay"
