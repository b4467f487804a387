#!/usr/bin/env bash
# Runs a program on a virtual X server of its own; skipped (77) where there is none to run.
set -euo pipefail
if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    echo "skipped: xvfb-run or xauth is not installed"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
