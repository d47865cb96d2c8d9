#!/usr/bin/env bash
# Lays out every C++ source of the project as .clang-format says, with Debian's clang-format 14.
#   scripts/format.sh           reformats the files in place
#   scripts/format.sh --check   changes nothing: prints the files whose layout differs, and exits 1 if any does
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

# The layout differs between clang-format versions: use 14, the one .clang-format is written for.
tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q 'version 14\.'; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "scripts/format.sh: clang-format 14 not found (Debian's clang-format package; scripts/deps.sh installs it)" >&2
  exit 2
fi

mapfile -d '' files < <(find engine kit tween adnet game scenes app tests bench fuzz \
  -name build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if ! $check; then
  "$tool" -i --style=file "${files[@]}"
  exit 0
fi

differ=0
for f in "${files[@]}"; do
  if ! "$tool" --style=file "$f" | cmp -s "$f" -; then
    echo "$f"
    differ=1
  fi
done
exit "$differ"
