#!/usr/bin/env bash
# The browser-storage test as CTest and ./x hostile run it: build the web target, install
# playwright-core (from the lock file), open the game on hostile storages in Chromium.
# Extra arguments go to the test (--cases N: damaged blobs beyond the fixed cases).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
./x web --build-only >/dev/null
cd web
if [[ ! -d node_modules/playwright-core ]]; then
  npm ci --no-audit --no-fund --silent
fi
node storage_test.mjs "$ROOT/build/web" "$@"
