#!/usr/bin/env bash
# The browser test as CTest runs it: build the web target, install playwright-core (from the
# lock file), drive Chromium through it. Screenshots land in build/web-shots.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
./x web --build-only
cd web
if [[ ! -d node_modules/playwright-core || ! -d node_modules/lighthouse ]]; then
  npm ci --no-audit --no-fund --silent
fi
node browser_test.mjs "$ROOT/build/web" "$ROOT/build/web-shots"
