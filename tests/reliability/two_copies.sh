#!/usr/bin/env bash
# Two copies of the game on one data folder. The second must say that the game is already running
# with that folder, exit with status 4 and touch nothing; once the first is gone, even killed, the
# folder is free again.
#   two_copies.sh LONGSHOT_SIM [LONGSHOT]
set -euo pipefail
sim=$1
desktop=${2:-}

work=$(mktemp -d)
first=
cleanup() {
    if [ -n "$first" ]; then kill -9 "$first" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
dir=$work/data
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
folder() { (cd "$dir" && ls -l --time-style=full-iso && md5sum settings.txt); }

# The first copy saves, then plays on far longer than this test lasts.
printf 'store Coin 7\nframes 1\nseconds 1000000\n' >"$work/first.scn"
"$sim" --data-dir "$dir" "$work/first.scn" >/dev/null 2>"$work/first.err" &
first=$!
for _ in $(seq 300); do
    [ -s "$dir/settings.txt" ] && break
    sleep 0.1
done
[ -s "$dir/settings.txt" ] || { echo "the first copy never saved: $(cat "$work/first.err")"; exit 1; }
before=$(folder)

# A second copy, the runner and the desktop game: refused, and nothing changed.
check_refused() {
    local what=$1 status=$2 err=$3
    [ "$status" = 4 ] || fail "$what ended with status $status, not 4"
    grep -q "already running with the data folder $dir" "$err" || fail "$what said: $(cat "$err")"
    [ "$(folder)" = "$before" ] || fail "$what touched the folder"
}
printf 'store Coin 99\nframes 60\n' >"$work/second.scn"
status=0
"$sim" --data-dir "$dir" "$work/second.scn" >/dev/null 2>"$work/second.err" || status=$?
check_refused "a second runner" "$status" "$work/second.err"
if [ -n "$desktop" ]; then
    status=0
    # No screen for it: a copy that wrongly started would be stopped by the time limit.
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout 20 "$desktop" --data-dir "$dir" >/dev/null 2>"$work/desktop.err" || status=$?
    check_refused "a second desktop game" "$status" "$work/desktop.err"
fi

# Killed, the first copy lets go of the folder: a lock never outlives its process.
kill -9 "$first"
wait "$first" 2>/dev/null || true
first=
printf 'frames 1\nexpect store.Coin == 7\n' >"$work/third.scn"
status=0
"$sim" --data-dir "$dir" "$work/third.scn" >/dev/null 2>"$work/third.err" || status=$?
[ "$status" = 0 ] || fail "after the first copy was killed, a run ended with status $status: $(cat "$work/third.err")"

echo "two copies on one folder: $failures failures"
[ "$failures" -eq 0 ]
