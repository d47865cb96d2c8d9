#!/usr/bin/env bash
# Fuzzes the promotion feed reader with libFuzzer (clang), for a bounded time.
#   scripts/fuzz.sh [SECONDS]     (default 600)
# Builds build/fuzz/feed_fuzz with AddressSanitizer and UndefinedBehaviorSanitizer, runs it on a copy of the
# seed corpus in fuzz/corpus/feed/ (new inputs go to build/fuzz/corpus/), and leaves any crashing input as
# build/fuzz/crash-*. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=build/fuzz
mkdir -p "$out/corpus"
cp -n fuzz/corpus/feed/* "$out/corpus/" 2>/dev/null || true
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. \
  fuzz/FeedFuzz.cpp engine/net/Xml.cpp game/promo/FeedReader.cpp -lpugixml -o "$out/feed_fuzz"
cd "$out"
exec ./feed_fuzz -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 -artifact_prefix=./ corpus
