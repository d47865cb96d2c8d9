#!/usr/bin/env bash
# Screenshots of every screen of the game, of each environment in play and of a firefight (near, far, and with a
# banner at the top), at 1280x720 and
# 2340x1080, taken in the real window under an X server of this script's own: scripts/screens.sh [FOLDER]
# (default shots/). Needs Xvfb and a build
# (cmake --build --preset default). Each screen is reached by a scenario of its own, on a fresh store.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-shots}
game=build/default/app/drevmark
[[ -x $game ]] || { echo "screens.sh: build the game first ($game is missing)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "screens.sh: Xvfb is not installed" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)

# Our own display: Xvfb picks a free number and writes it on the descriptor we give it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2340x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "screens.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(head -n1 "$work/display")"

# NAME, then the scenario's steps (one a line) that reach the screen.
consented='pref PolicyAgreed 1
pref UserConsent 1'
level="$consented
pref level 1
mode 1
load GamePlay"
screens=(
  splash "wait 1"
  consent "until scene MainMenu within 4
wait 1"
  menu "$consented
load MainMenu
until object Advertisements/HouseSplash inactive within 6
wait 0.5"
  settings "$consented
load MainMenu
until object Advertisements/HouseSplash inactive within 6
tap btnSettings
wait 0.5"
  exit "$consented
load MainMenu
until object Advertisements/HouseSplash inactive within 6
tap btnExit
wait 0.5"
  shop "$consented
load CarShop
wait 1"
  selection "$consented
load LevelSelection
wait 0.5"
  loading "$consented
load LoadingScene
wait 1"
  briefing "$level
wait 0.5"
  hud "$level
tap btnCloseBriefing
wait 1"
  pause "$level
tap btnCloseBriefing
wait 0.5
key escape
frames 2"
  complete "$level
tap btnCloseBriefing
call GameManager.LevelComplete
wait 1"
  failure "$level
tap btnCloseBriefing
kit hp 1
wait 1"
  levels "$consented
pref levelUnlock 3
load LevelSelection
wait 0.5
tap Canvas/pnModeSelection/btn1
wait 0.5"
  firefight "$level
tap btnCloseBriefing
kit near Flesh 7
kit aim Flesh
frames 2
kit fire
frames 1"
  firefight-far "$level
tap btnCloseBriefing
kit near Flesh 35
kit aim Flesh
frames 2"
  firefight-banner "$level
tap btnCloseBriefing
ads banner top
expect ads banner top plain
kit near Flesh 20
kit aim Flesh
frames 2"
)
# Each environment in play, from the first level of its band.
for env in desert:1 harbour:21 forest:41 snow:61 city:81; do
  screens+=("env-${env%%:*}" "$consented
pref level ${env#*:}
mode 1
load GamePlay
tap btnCloseBriefing
wait 1")
done

status=0
for size in 1280x720 2340x1080; do
  for ((i = 0; i < ${#screens[@]}; i += 2)); do
    name=${screens[i]}
    printf '%s\n' "${screens[i + 1]}" >"$work/$name.scen"
    rm -f "$work/store.db"
    if DISPLAY=$display SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
        "$game" --screenshot "$out/$name-$size.png" --script "$work/$name.scen" --store "$work/store.db" \
        --size "$size" --quiet; then
      echo "$out/$name-$size.png"
    else
      echo "screens.sh: $name at $size failed" >&2
      status=1
    fi
  done
done
exit $status
