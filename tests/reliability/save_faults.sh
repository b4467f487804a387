#!/usr/bin/env bash
# Kills the saving program at each system call of a save, and makes each of the save's file calls
# fail as a full or failing disk would. After every one, a load must find the old values or the new
# ones, whole; a save that says it failed must have left the old ones, and one that says it succeeded
# the new ones; and the next save must work.
#   save_faults.sh PROBE
set -euo pipefail
probe=$1

command -v strace >/dev/null || { echo "strace is not installed: skipped"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null || { echo "tracing is not permitted here: skipped"; exit 77; }
# The leak checker stops the world with the same tracing call, which fails under strace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=$work/store
failures=0
runs=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A store holding generation 1, or nothing.
fresh() {
    rm -rf "$dir"
    mkdir "$dir"
    if [ "$1" = old ]; then "$probe" save "$dir" 1 >/dev/null; fi
}

holds() { "$probe" check "$dir" 2>&1 || true; }

# After a fault, the next save must still work and be read back whole.
recovers() {
    local what=$1
    if ! "$probe" save "$dir" 3 >/dev/null; then
        fail "$what: the next save failed"
    elif [ "$(holds)" != 3 ]; then
        fail "$what: the next save reads back as '$(holds)'"
    fi
}

# The save's own system calls, as NAME:N (the Nth call of that name), from a clean traced run.
callsOfASave() {
    fresh "$1"
    strace -f -qq -o "$work/trace" "$probe" save "$dir" 2 >/dev/null
    awk '{ p = index($2, "("); if (p == 0) next; name = substr($2, 1, p - 1); seen[name]++ }
        /settings-save-ends/ { exit }
        began { print name ":" seen[name] }
        /settings-save-begins/ { began = 1 }' "$work/trace"
}

# Bash reports each killed child on its standard error; that is expected here.
killedAt() { strace -f -qq -o /dev/null -e inject="$1":signal=SIGKILL:when="$2" "$probe" save "$dir" 2 >/dev/null 2>&1; } 2>/dev/null

calls=0
for before in old none; do
    mapfile -t points < <(callsOfASave "$before")
    [ ${#points[@]} -gt 0 ] || { echo "no system calls found after the save began"; exit 1; }
    calls=$((calls + ${#points[@]}))
    for point in "${points[@]}"; do
        name=${point%%:*}
        n=${point##*:}
        what="killed at $name #$n (store held: $before)"
        fresh "$before"
        killedAt "$name" "$n" && fail "$what: the save was not killed"
        found=$(holds)
        case "$before:$found" in
        old:1 | old:2 | none:none | none:2) ;;
        *) fail "$what: a load found '$found'" ;;
        esac
        recovers "$what"
        runs=$((runs + 1))

        case $name in
        openat | write | fsync | fdatasync | close | rename | newfstatat | mkdir | unlink) ;;
        *) continue ;;
        esac
        for error in ENOSPC EIO; do
            what="$error at $name #$n (store held: $before)"
            fresh "$before"
            status=0
            strace -f -qq -o /dev/null -e inject="$name":error="$error":when="$n" "$probe" save "$dir" 2 \
                >"$work/said" || status=$?
            found=$(holds)
            # A failed save is tried again as the store closes, so either may be found after it.
            case "$status:$before:$found" in
            0:*:2 | 3:old:1 | 3:old:2 | 3:none:none | 3:none:2) ;;
            *) fail "$what: the save ended with status $status ($(cat "$work/said")), a load found '$found'" ;;
            esac
            recovers "$what"
            runs=$((runs + 1))
        done
    done
done

echo "$runs faulted saves over $calls system calls, $failures failures"
[ "$failures" -eq 0 ]
