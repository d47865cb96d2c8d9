#!/usr/bin/env bash
# Two builds of the game build the same environments: their digest programs (tests/environments/Digest.cpp)
# print the same objects, in the same places, sizes and colours. Prints each build's digest; on a difference,
# the objects that differ.
#   compare.sh DIGEST_A DIGEST_B
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DIGEST_A DIGEST_B" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
side=a
for program in "$1" "$2"; do
  if ! "$program" >"$work/$side" 2>"$work/$side.err"; then
    echo "$program failed:" >&2
    cat "$work/$side.err" >&2
    exit 1
  fi
  [ -s "$work/$side" ] || { echo "$program printed no objects" >&2; exit 1; }
  echo "$side ($program): $(wc -l <"$work/$side") objects, digest $(sha256sum <"$work/$side" | cut -c1-16)"
  side=b
done
if ! cmp -s "$work/a" "$work/b"; then
  echo "the environments differ:"
  diff "$work/a" "$work/b" | head -n 100 || true
  exit 1
fi
