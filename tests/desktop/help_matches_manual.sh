#!/usr/bin/env bash
# Each program's --help and its manual page name the same flags, and both give an example of each.
# usage: help_matches_manual.sh MANDIR PROGRAM...
set -euo pipefail
mandir=${1:?usage: help_matches_manual.sh MANDIR PROGRAM...}
shift
status=0
for program in "$@"; do
    name=$(basename "$program")
    page="$mandir/$name.6"
    help=$("$program" --help)
    # The manual's text with roff's escaped hyphens plain.
    manual=$(sed 's/\\-/-/g' "$page")
    help_flags=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
    manual_flags=$(sed -n '/^\.SH OPTIONS/,/^\.SH [^O]/p' <<<"$manual" | grep -o -- '--[a-z][a-z-]*' | sort -u)
    if [ "$help_flags" != "$manual_flags" ]; then
        echo "FAIL: $name: --help and $page name different flags:" >&2
        diff <(echo "$help_flags") <(echo "$manual_flags") >&2 || true
        status=1
    fi
    for flag in $help_flags; do
        grep -Eq "^ +$name( .*)? $flag( |$)" <<<"$help" || { echo "FAIL: $name --help has no example of $flag" >&2; status=1; }
        grep -Eq "^\.B $name( .*)? $flag( |$)" <<<"$manual" || { echo "FAIL: $page has no example of $flag" >&2; status=1; }
    done
done
[ $status -eq 0 ] && echo "ok: --help and the manual pages agree, with an example of every flag"
exit $status
