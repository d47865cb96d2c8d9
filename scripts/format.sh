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

# Every C++ source of the project, whatever folder it is in: the tracked ones (and new ones git does not
# ignore) in a checkout, otherwise every one outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
    while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done | sort -z)
else
  mapfile -d '' files < <(find . -name build -prune -o -name .git -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
    -print0 | sort -z)
fi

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
