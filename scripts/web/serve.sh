#!/usr/bin/env bash
# Serves the built site on 127.0.0.1 (PORT, 8080 by default) until Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node scripts/web/serve.js build/web/site "${PORT:-8080}"
