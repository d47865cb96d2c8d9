#!/usr/bin/env bash
# Autoplay is repeatable: two runs on the same seed, each on a fresh store, write the same log and leave the
# same store. The runs may be of one game binary or of two builds of it (optimised and sanitized). Given each
# build's layout_dump (tests/autoplay/layout_dump.cpp), the levels' layouts are compared too: every level's
# objects by name, place and size.
#   same_run.sh GAME_A GAME_B SEED [LAYOUT_DUMP_A LAYOUT_DUMP_B]
# Prints a digest of each run ("layout" the layouts'); on a difference, the difference. Only the --log file is compared, never
# standard output, and what varies without the game doing anything differently is masked first: loopback
# ports (each run takes free ones), pointers and the network's durations.
set -euo pipefail
if [ $# -ne 3 ] && [ $# -ne 5 ]; then
  echo "usage: $0 GAME_A GAME_B SEED [LAYOUT_DUMP_A LAYOUT_DUMP_B]" >&2
  exit 2
fi
seed=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mask() {
  sed -E -e 's/(127\.0\.0\.1|localhost|\[::1\])(:| port )[0-9]+/\1\2PORT/g' \
    -e 's/0x[0-9a-fA-F]+/0xADDR/g' \
    -e 's/\b[0-9]+ (ms|milliseconds)\b/N \1/g' "$1"
}

parts="log store"
[ $# -eq 5 ] && parts="$parts layout"

# GAME NAME [LAYOUT_DUMP]: plays into $work/NAME and prints the run's digest.
play() {
  local dir=$work/$2
  mkdir "$dir"
  if ! "$1" --headless --autoplay --quiet --seed "$seed" --store "$dir/store.db" --log "$dir/raw.log" \
    >"$dir/stdout" 2>"$dir/stderr"; then
    echo "run $2 ($1) failed:" >&2
    cat "$dir/stderr" >&2
    exit 1
  fi
  if [ ! -s "$dir/raw.log" ]; then
    echo "run $2 ($1) wrote no log" >&2
    exit 1
  fi
  mask "$dir/raw.log" >"$dir/log"
  # The store's rows in key order; reading through SQLite takes in whatever is still in its write-ahead log.
  sqlite3 "$dir/store.db" "SELECT quote(key), quote(value) FROM kv ORDER BY key" >"$dir/store"
  local digest="$2: log $(sha256sum <"$dir/log" | cut -c1-16), store $(sha256sum <"$dir/store" | cut -c1-16)"
  if [ -n "${3:-}" ]; then
    if ! "$3" >"$dir/layout" 2>"$dir/layout.stderr" || [ ! -s "$dir/layout" ]; then
      echo "layout dump $2 ($3) failed:" >&2
      cat "$dir/layout.stderr" >&2
      exit 1
    fi
    digest="$digest, layout $(sha256sum <"$dir/layout" | cut -c1-16)"
  fi
  echo "$digest"
}

play "$1" a "${4:-}"
play "$2" b "${5:-}"
status=0
for part in $parts; do
  if ! cmp -s "$work/a/$part" "$work/b/$part"; then
    echo "the runs' ${part}s differ (seed $seed):"
    diff "$work/a/$part" "$work/b/$part" || true
    status=1
  fi
done
exit $status
