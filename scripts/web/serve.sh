#!/usr/bin/env bash
# Serves the built site on 127.0.0.1 (PORT, 8080 by default) until Ctrl-C, with the sirv static file
# server from the browser tests' npm packages.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -d tests/web/node_modules/sirv ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node scripts/web/serve.js build/web/site "${PORT:-8080}"
