#!/usr/bin/env bash
# The command line as a newcomer meets it, with no display: command_line.sh GAME
set -uo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# run NAME STATUS ARG...: runs the game; its standard output and error land in $dir/NAME.out and NAME.err.
run() {
  local name=$1 want=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" "$@" >"$dir/$name.out" 2>"$dir/$name.err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "drevmark $* exits $got, not $want; it said: $(cat "$dir/$name.err")"
}
# has NAME STREAM PATTERN: a line of that output matches the extended pattern.
has() { grep -Eq -- "$3" "$dir/$1.$2" || fail "$1: no line of its standard $2 matches '$3'"; }
empty() { [ ! -s "$dir/$1.$2" ] || fail "$1: its standard $2 is not empty: $(head -c 400 "$dir/$1.$2")"; }

run help 0 --help
empty help err
has help out '^usage: drevmark '
for option in --headless --screenshot --list-buttons --help --version --store --seed --scene --log --quiet \
    --script --autoplay --fps --frames --size --font --gl --no-vsync --fps-cap; do
  has help out "(^| )$option( |$)"
done
run h 0 -h
cmp -s "$dir/help.out" "$dir/h.out" || fail "-h does not print what --help does"

run version 0 --version
empty version err
has version out '^drevmark [0-9]+\.[0-9]+\.[0-9]+$'

run unknown 2 --frobnicate
empty unknown out
has unknown err "^drevmark: unknown option '--frobnicate'"

# A font the player named and that cannot be read stops the game, in the window and for a screenshot.
run font 2 --font "$dir/none.ttf" --store "$dir/font.db"
empty font out
has font err "^drevmark: cannot read the font $dir/none.ttf"
run font_shot 2 --screenshot "$dir/shot.png" --font "$0" --store "$dir/font.db"
has font_shot err "^drevmark: cannot read the font $0"
[ ! -e "$dir/shot.png" ] || fail "a screenshot was saved without its font"

# Quiet is quiet: the window that cannot open and the autoplay that follows say nothing, nor does headless.
run quiet 0 --quiet --store "$dir/quiet.db"
empty quiet out
empty quiet err
run quiet_headless 0 --headless --autoplay --quiet --store "$dir/quiet.db"
empty quiet_headless out
empty quiet_headless err

# Autoplay ends with its summary, on a fresh store of its own: the bot's consent never reaches the player's store.
XDG_DATA_HOME="$dir/data" run autoplay 0 --headless --autoplay
empty autoplay err
tail -n 4 "$dir/autoplay.out" >"$dir/summary.out"
has summary out '^Autoplay: 6 screens passed \(Splash, MainMenu, CarShop, LevelSelection, LoadingScene, GamePlay\)$'
has summary out '^Level 1 of mode 1: won, [1-9][0-9]* coins? earned$'
has summary out '^Played on a fresh store of its own, removed at the end'
has summary out '^[0-9]+\.[0-9] s of play in [0-9]+\.[0-9]{2} s of wall time: [0-9.]+x faster than real time$'
[ ! -e "$dir/data/drevmark" ] || fail "autoplay wrote into the player's store: $(ls "$dir/data/drevmark")"
# The offline feed: each promotion says so in its own words, and nothing else is an error.
grep -q '^Vantro Interstitial ERROR: ' "$dir/autoplay.out" || fail "autoplay: no error line from the interstitial's feed"
others=$(grep 'ERROR' "$dir/autoplay.out" | grep -Ev '^(Vantro Interstitial|Vantro icon|ICON) ERROR: ')
[ -z "$others" ] || fail "autoplay: $others"

# Given a store, autoplay plays on it and says so; what it earned is this run's, not the balance.
run earned1 0 --headless --autoplay --store "$dir/kept.db"
run earned2 0 --headless --autoplay --store "$dir/kept.db"
has earned2 out "^Played on the store $dir/kept.db\$"
first=$(grep -E ' coins? earned$' "$dir/earned1.out")
second=$(grep -E ' coins? earned$' "$dir/earned2.out")
[ -n "$first" ] && [ "$first" = "$second" ] || fail "two runs on one store earned '$first' and then '$second'"

exit $failed
