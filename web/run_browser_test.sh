#!/usr/bin/env bash
# The browser test as CTest runs it: build the web target, install playwright-core and lighthouse (from the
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
# Lighthouse on the same build: scores printed, best practices, accessibility and the installable
# app's checks gated (the service worker and the offline start are proven by the test above).
node audit.mjs "$ROOT/build/web" "$ROOT/build/web-shots/lighthouse.json"
