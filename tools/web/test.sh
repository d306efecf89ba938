#!/usr/bin/env bash
# The browser test of ./test: builds the web version (the libraries once, then cached), installs the test's
# npm packages from the lock file, and plays it in headless chromium as a phone. Screenshots go to
# build/web-test/.
source "$(dirname "$0")/../common.sh"
"$root/tools/web/build.sh"
tools="$root/tools/web"
if [[ ! -f "$tools/node_modules/.package-lock.json" || "$tools/package-lock.json" -nt "$tools/node_modules/.package-lock.json" ]]; then
  (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error)
fi
mkdir -p "$root/build/web-test"
node "$tools/browser-test.mjs" "$root/build/web" "$root/build/web-test/web-"
