#!/usr/bin/env bash
# Installs what the browser build and its tests need: the named Debian packages that are missing,
# then the browser tests' npm dependencies (pinned in tests/web/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/../.."

wanted=()
for pkg in "$@"; do
    # A Node.js from elsewhere that brings its own npm conflicts with Debian's npm package; when
    # both commands are already there, neither package is asked for.
    case "$pkg" in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
    esac
    wanted+=("$pkg")
done
[ ${#wanted[@]} -eq 0 ] || scripts/install-deps.sh "${wanted[@]}"

lock=tests/web/package-lock.json
installed=tests/web/node_modules/.package-lock.json
if [ ! -f "$installed" ] || [ "$lock" -nt "$installed" ]; then
    echo "Installing the browser tests' npm packages"
    if ! (cd tests/web && npm ci --no-audit --no-fund --loglevel=error); then
        echo "Could not fetch the browser tests' npm packages from the npm registry (see npm's message" >&2
        echo "above); the browser build and its tests cannot run until they are fetched." >&2
        exit 1
    fi
fi
