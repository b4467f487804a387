#!/usr/bin/env bash
# A folder the player may not write into, and a settings file the player may not read: the save
# must say it failed, leave the file as it was, and work again once the permissions are back.
# Permissions do not bind the superuser, so as root the probe runs as an unprivileged user.
#   unwritable_folder.sh PROBE
set -euo pipefail
probe=$1

work=$(mktemp -d)
trap 'chmod -R u+rwX "$work" 2>/dev/null; rm -rf "$work"' EXIT
as=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "running as root without setpriv: skipped"; exit 77; }
    user=$(id -u nobody 2>/dev/null) || { echo "running as root with no user 'nobody': skipped"; exit 77; }
    group=$(id -g nobody)
    # The user must reach the probe and own the store; a copy of the probe sits in the open folder.
    chmod 755 "$work"
    cp "$probe" "$work/probe"
    probe=$work/probe
    as=(setpriv --reuid="$user" --regid="$group" --clear-groups --)
fi
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
run() { "${as[@]}" "$probe" "$@"; }
status() {
    local s=0
    run "$@" >/dev/null 2>&1 || s=$?
    echo $s
}

dir=$work/store
mkdir "$dir"
[ ${#as[@]} -eq 0 ] || chown "$user:$group" "$dir"
run save "$dir" 1 >/dev/null || fail "the first save failed"

# "chmod" as the owner; root may, whoever owns it.
chmod 555 "$dir"
[ "$(status save "$dir" 2)" = 3 ] || fail "a save into a read-only folder did not say it failed"
[ "$(run check "$dir")" = 1 ] || fail "a read-only folder lost its file: $(run check "$dir")"
chmod 755 "$dir"
[ "$(status save "$dir" 3)" = 0 ] || fail "the save after the folder was writable again failed"
[ "$(run check "$dir")" = 3 ] || fail "after the folder was writable again: $(run check "$dir")"

chmod 000 "$dir/settings.txt"
[ "$(status save "$dir" 4)" = 3 ] || fail "an unreadable file was replaced"
chmod 644 "$dir/settings.txt"
[ "$(run check "$dir")" = 3 ] || fail "an unreadable file was changed: $(run check "$dir")"
ls "$dir" | grep -qv '^settings.txt$' && fail "files were left beside it: $(ls "$dir")"

echo "permission faults as $("${as[@]}" id -un): $failures failures"
[ "$failures" -eq 0 ]
