#!/usr/bin/env bash
# Runs a program on a virtual X server of its own; skipped (77) where there is none to run, or where
# a tool the program needs is missing.
# usage: under_xvfb.sh [--screen WxH] [--needs TOOL]... PROGRAM [ARGS...]
# The program finds LONGSHOT_UNDER_XVFB set, so a script may start itself through this one.
set -euo pipefail
screen=1280x720
needs=(xvfb-run xauth)
while [ $# -gt 0 ]; do
    case $1 in
    --screen) screen=${2:?--screen takes WxH}; shift 2 ;;
    --needs) needs+=("${2:?--needs takes a tool}"); shift 2 ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: under_xvfb.sh [--screen WxH] [--needs TOOL]... PROGRAM [ARGS...]" >&2; exit 2; }
for tool in "${needs[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
export LONGSHOT_UNDER_XVFB=1
exec xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
