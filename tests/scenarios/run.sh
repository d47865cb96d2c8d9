#!/usr/bin/env bash
# Runs one scenario headless on a fresh temporary store: run.sh GAME SCENARIO
set -euo pipefail
game=$1
scenario=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SCENARIO_DIR="$dir"
exec "$game" --headless --quiet --store "$dir/store.db" --script "$scenario"
