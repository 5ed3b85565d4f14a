#!/bin/bash
# Makes the feedback screenshots of this folder: English and Russian, 540x960 and 360x640.
# Needs a release build (cmake --preset release && cmake --build --preset release) and xvfb-run.
# The stores it plays with live in a temporary folder that it removes again.
set -e
cd "$(dirname "$0")"
B=${ORCADE_BUILD:-../../build/release}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
store() { # name lang pref-ints...
  local f=$T/$1.sqlite; shift; local args=(--pref-int lang=$1); shift
  for kv in "$@"; do args+=(--pref-int "$kv"); done
  "$B/orcade-sim" --scene NewMenu --frames 1 --prefs "$f" "${args[@]}" >/dev/null
}
shot() { # out scene frames input store size
  local w=${6%x*} h=${6#*x}
  cp "$T/$5.sqlite" "$T/run.sqlite"
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$B/orcade" --scene "$2" --frames "$3" --dt 0.0166 \
    --input "$4" --size "$6" --screenshot "$1" --prefs "$T/run.sqlite" >/dev/null 2>&1
}
for lang in en ru; do
  l=0; [ "$lang" = ru ] && l=1
  store level_$lang $l
  store menu_$lang $l level=5 coins=45 speed=1
  for size in 540x960 360x640; do
    shot hud-goal-$lang-$size.png 1 90 wait.txt level_$lang $size
    shot hud-goal-survival-$lang-$size.png Survival1 90 wait.txt level_$lang $size
    shot pickup-pop-$lang-$size.png 1 258 pickup.txt level_$lang $size
    shot defeat-$lang-$size.png 1 850 defeat.txt level_$lang $size
    shot shop-unaffordable-$lang-$size.png NewMenu 55 shop.txt menu_$lang $size
    shot level-grid-$lang-$size.png NewMenu 40 grid.txt menu_$lang $size
  done
done
