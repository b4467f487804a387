#!/usr/bin/env bash
# Plays the game in a real window on a virtual X server: presses, drags and lets go with the mouse,
# ends the program with SIGTERM and checks that the recording holds that press, hold and release at
# the points the mouse was at. usage: window_record.sh LONGSHOT
set -euo pipefail

longshot=${1:?usage: window_record.sh LONGSHOT}
[ -n "${LONGSHOT_UNDER_XVFB:-}" ] || exec bash "$(dirname "$0")/under_xvfb.sh" --needs xdotool bash "$0" "$@"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Points in window coordinates: where the press starts and where the drag ends.
press_x=400 press_y=300
drag_x=640 drag_y=450

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${tmp:-}" ] && [ -f "$tmp/err" ]; then
        echo "--- the program's standard error:" >&2
        cat "$tmp/err" >&2
    fi
    exit 1
}

# Polls a condition for up to $1 seconds; a slow machine only makes it take longer.
wait_for() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        kill -0 "$pid" 2>/dev/null || fail "longshot ended early"
        sleep 0.1
    done
}

# The recording so far (still in its .part file while the program runs).
recording() { cat "$tmp/run.replay.part" 2>/dev/null || true; }

# True when a recorded frame has the pointer in state $1 within 2 pixels of ($2, $3) in drawable pixels.
has_frame() {
    recording | awk -v down="$1" -v x="$2" -v y="$3" '
        $1 == "f" && $3 == down && ($4 - x) ^ 2 <= 4 && ($5 - y) ^ 2 <= 4 { found = 1 }
        END { exit found ? 0 : 1 }'
}

play() {
    # The GL driver SDL loads keeps memory to the end and is unloaded before a sanitizer build's leak
    # check runs, which then cannot tell its blocks from ours. Every other check stays on.
    # System libraries (GL, D-Bus) the window loads keep memory to the end as well.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    "$longshot" --record "$tmp/run.replay" --mute --data-dir "$tmp/data" --window 1280x720 \
        >"$tmp/out" 2>"$tmp/err" &
    pid=$!

    # The window is looked for once frames are recorded: SDL may make it over for its renderer.
    wait_for 120 grep -qs '^f ' "$tmp/run.replay.part" || fail "no frames were recorded"
    local wid
    wid=$(timeout 120 xdotool search --sync --onlyvisible --name '^Longshot$' | head -n 1) ||
        fail "no window named Longshot appeared"
    [ -n "$wid" ] || fail "no window named Longshot appeared"

    # Window points to drawable pixels, from the recorded screen size and the window's.
    local geometry win_w screen_w scale
    geometry=$(xdotool getwindowgeometry --shell "$wid")
    win_w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    screen_w=$(recording | awk '$1 == "screen" { print $2; exit }')
    scale=$(awk -v s="$screen_w" -v w="$win_w" 'BEGIN { print s / w }')
    px=$(awk -v v=$press_x -v k="$scale" 'BEGIN { print v * k }')
    py=$(awk -v v=$press_y -v k="$scale" 'BEGIN { print v * k }')
    dx=$(awk -v v=$drag_x -v k="$scale" 'BEGIN { print v * k }')
    dy=$(awk -v v=$drag_y -v k="$scale" 'BEGIN { print v * k }')

    xdotool mousemove --window "$wid" $press_x $press_y
    sleep 0.2
    xdotool mousedown 1
    wait_for 60 has_frame 1 "$px" "$py" || fail "the press at ($px, $py) was not recorded"
    for step in 1 2 3 4; do
        xdotool mousemove --window "$wid" $((press_x + (drag_x - press_x) * step / 4)) \
            $((press_y + (drag_y - press_y) * step / 4))
        sleep 0.05
    done
    wait_for 60 has_frame 1 "$dx" "$dy" || fail "the drag to ($dx, $dy) was not recorded"
    xdotool mouseup 1
    wait_for 60 has_frame 0 "$dx" "$dy" || fail "the release at ($dx, $dy) was not recorded"

    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "longshot exited with status $status after SIGTERM"
    [ -f "$tmp/run.replay" ] || fail "the recording was not put in place"
    [ ! -e "$tmp/run.replay.part" ] || fail "the recording's part file was left behind"

    head -n 1 "$tmp/run.replay" | grep -qx 'longshot-replay 1' || fail "bad first line"
    grep -qx 'screen 1280 720' "$tmp/run.replay" || fail "the recorded screen is not 1280 720"
    tail -c 1 "$tmp/run.replay" | od -An -c | grep -q '\\n' || fail "the recording ends in a cut line"

    # In order: up frames, the press at the first point, held frames ending at the second, the
    # release there, and nothing held after it.
    awk -v px="$px" -v py="$py" -v dx="$dx" -v dy="$dy" '
        function near(ax, ay, bx, by) { return (ax - bx) ^ 2 + (ay - by) ^ 2 <= 8 }
        $1 != "f" { next }
        { frames++ }
        phase == 0 && $3 == 1 {
            if (!near($4, $5, px, py)) { print "press at " $4 " " $5; exit 1 }
            phase = 1; held = 0; next
        }
        phase == 1 && $3 == 1 { held++; lx = $4; ly = $5; next }
        phase == 1 && $3 == 0 {
            if (!near(lx, ly, dx, dy)) { print "last held frame at " lx " " ly; exit 1 }
            if (!near($4, $5, dx, dy)) { print "release at " $4 " " $5; exit 1 }
            phase = 2; next
        }
        phase == 2 && $3 == 1 { print "pressed again after the release"; exit 1 }
        END {
            if (phase != 2) { print "no press and release (phase " phase ")"; exit 1 }
            if (held < 2) { print "only " held " held frames"; exit 1 }
        }' "$tmp/run.replay" || fail "the recorded pointer is not a press, a hold and a release"
    echo "ok: press, hold and release recorded"

    # The same run headless: every recorded frame is played, twice the same way.
    sim="$(dirname "$longshot")/longshot-sim"
    if [ -x "$sim" ]; then
        frames=$(grep -c '^f ' "$tmp/run.replay")
        printf 'print frame\nprint scene\nprint Manage.Level\n' >"$tmp/after.scn"
        "$sim" --replay "$tmp/run.replay" "$tmp/after.scn" >"$tmp/sim1" 2>"$tmp/simerr" || fail "longshot-sim --replay failed: $(cat "$tmp/simerr")"
        "$sim" --replay "$tmp/run.replay" "$tmp/after.scn" >"$tmp/sim2" 2>/dev/null
        grep -qx "frame = $frames" "$tmp/sim1" || fail "the headless replay ran $(head -n 1 "$tmp/sim1"), not $frames frames"
        cmp -s "$tmp/sim1" "$tmp/sim2" || fail "two headless replays of one recording differ"
        echo "ok: the recording replays headless, frame for frame"
    fi
}

play
