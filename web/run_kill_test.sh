#!/usr/bin/env bash
# The kill test of the web build as CTest runs it: build the web target, install playwright-core
# (from the lock file), then kill Chromium at random moments of play and check every reopened save.
# Extra arguments go to the test (--kills N; ORBIT_WEB_KILLS=N does the same, ORBIT_KILL_SEED fixes the moments).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
./x web --build-only >/dev/null
cd web
if [[ ! -d node_modules/playwright-core ]]; then
  npm ci --no-audit --no-fund --silent
fi
node kill_test.mjs "$ROOT/build/web" "$@"
