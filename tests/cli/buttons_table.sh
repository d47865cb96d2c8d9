#!/usr/bin/env bash
# The scene table of docs/scenarios.md is what `drevmark --list-buttons` prints: buttons_table.sh GAME DOC
set -euo pipefail
game=$1
doc=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --list-buttons >"$dir/printed.md"
sed -n '/^<!-- buttons: printed by drevmark --list-buttons -->$/,/^<!-- end of buttons -->$/p' "$doc" | sed '1d;$d' >"$dir/documented.md"
if [ ! -s "$dir/documented.md" ]; then
  echo "$doc has no table between '<!-- buttons: printed by drevmark --list-buttons -->' and '<!-- end of buttons -->'"
  exit 1
fi
if ! diff -u "$dir/documented.md" "$dir/printed.md"; then
  echo "The table in $doc is not what drevmark --list-buttons prints (- the page, + the scenes): paste the output in."
  exit 1
fi
