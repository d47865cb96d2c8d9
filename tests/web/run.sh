#!/usr/bin/env bash
# Runs the browser tests against a built site, then prints its budgets.
#   bash tests/web/run.sh SITE_DIR
# SITE_DIR holds drevmark.html and what it loads (bash scripts/web.sh builds it into build/web/site).
# CHROMIUM names the browser when it is not on PATH; WEB_JOBS caps the browsers run at once (default 2);
# DREV_WEB_SCENARIOS=all plays every scenario the page can play rather than a few.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/drevmark.html" ]; then
  echo "usage: bash tests/web/run.sh SITE_DIR   (a folder holding drevmark.html)" >&2
  exit 2
fi
site=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
web="$root/tests/web"
cd "$root"

# npm writes its own copy of the lock into node_modules: an older or missing one means a stale install.
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  (cd "$web" && npm ci --no-audit --no-fund)
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/drev-web.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# Starts the project's server over a folder (in this shell, so that its pid is kept for the cleanup) and
# sets `served` to the address it prints on its first line.
served=""
serve() {
  local out="$tmp/serve$1.out"
  shift
  node app/web/serve.mjs "$@" --port 0 >"$out" 2>"$out.err" &
  pids+=("$!")
  local pid=$! i
  for i in $(seq 100); do
    if [ -s "$out" ] && head -1 "$out" | grep -q '^http://'; then
      served=$(head -1 "$out")
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "tests/web/run.sh: the server did not start:" >&2
  cat "$out" "$out.err" >&2
  return 1
}

# The scenarios the page fetches: the driver's, and those written for the browser alone.
mkdir -p "$tmp/scenarios"
cp -R tests/scenarios/. "$tmp/scenarios/"
cp -R "$web/scenarios/." "$tmp/scenarios/"

serve site --root "$site" --scenarios "$tmp/scenarios"
url=$served
echo "Testing $url"
status=0
(cd "$web" && DREV_WEB_URL="$url" DREV_WEB_SCENARIOS_DIR="$tmp/scenarios" node --test --test-concurrency="${WEB_JOBS:-2}" --test-timeout=600000 \
  ./*.test.mjs) || status=$?

# The baseline for the start-up time: the smallest emscripten page, built and served here the same way.
empty_url=""
if command -v emcc >/dev/null 2>&1; then
  mkdir -p "$tmp/empty"
  # Debian's emcc finds its JavaScript tools (acorn) among Debian's node modules; the HTML minifier it calls
  # breaks on this emcc, and the baseline's HTML need not be small.
  if NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" emcc -O2 -sMINIFY_HTML=0 "$web/empty.c" \
    -o "$tmp/empty/empty.html" >"$tmp/emcc.log" 2>&1; then
    if serve empty --root "$tmp/empty"; then empty_url="${served%/*}/empty.html"; fi
  else
    echo "tests/web/run.sh: the empty page did not build; the budgets go without the baseline:" >&2
    cat "$tmp/emcc.log" >&2
  fi
fi
(cd "$web" && DREV_WEB_URL="$url" node budgets.mjs "$site" "$empty_url") ||
  echo "tests/web/run.sh: the budgets could not be measured (above); they fail nothing" >&2

exit "$status"
