#!/bin/bash
# Makes the contact sheets of this folder: every screen of the game (the menu's stages, the level
# grid, the shop, the bonus levels, the gift, each level theme in play, pause, defeat, a won
# level, survival's results) in English and Russian at 540x960 and 360x640, one sheet a language
# and size (sheet-LANG-SIZE.png, each shot shrunk to a third or a half).
# Needs a release build (cmake --preset release && cmake --build --preset release), xvfb-run and
# python3. Its stores and single shots live in a temporary folder that it removes again
# (ORCADE_SHEET_KEEP=DIR keeps the single shots in DIR instead).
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
input() { # name lines...
  local f=$T/$1.txt; shift; printf '%s\n' "$@" >"$f"
}
input wait "# nothing pressed"
input start "90 press 0.5 0.5" "91 release"
input pause "90 press 0.5 0.5" "91 release" "150 tapobj b_pause"
input play "10 tapobj Play"
input grid "10 tapobj Play" "20 tapobj b_company"
input shop "10 tapobj Play" "20 tapobj b_shop"
input bonus "10 tapobj Play" "20 tapobj b_bonus"
input gift "10 tapobj DailyBonus_button"
input defeat "70 press 0.5 0.3" "71 release"
shots=()
shot() { # out scene frames input store size [extra args...]
  local out=$T/$1 scene=$2 frames=$3 in=$4 st=$5 size=$6; shift 6
  local w=${size%x*} h=${size#*x}
  cp "$T/$st.sqlite" "$T/run.sqlite"
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$B/orcade" --scene "$scene" --frames "$frames" \
    --dt 0.0166 --input "$T/$in.txt" --size "$size" --screenshot "$out" --prefs "$T/run.sqlite" "$@" >/dev/null 2>&1
  [ -s "$out" ] || { echo "make.sh: $1 was not written" >&2; exit 1; }
  shots+=("$out")
}
for lang in ${ORCADE_SHEET_LANGS:-en ru}; do
  l=0; [ "$lang" = ru ] && l=1
  store level_$lang $l
  store menu_$lang $l level=23 coins=120 speed=1
  for size in ${ORCADE_SHEET_SIZES:-540x960 360x640}; do
    shots=()
    shot menu-$lang-$size.png NewMenu 8 wait menu_$lang $size
    shot stages-$lang-$size.png NewMenu 30 play menu_$lang $size
    shot grid-$lang-$size.png NewMenu 40 grid menu_$lang $size
    shot shop-$lang-$size.png NewMenu 55 shop menu_$lang $size
    shot bonus-$lang-$size.png NewMenu 40 bonus menu_$lang $size
    shot gift-$lang-$size.png NewMenu 60 gift menu_$lang $size
    for level in 1 5 8 11 14 17 20 1_mines 2_laberint Survival1; do
      shot play-$level-$lang-$size.png $level 200 start level_$lang $size
    done
    shot pause-$lang-$size.png 4 170 pause level_$lang $size
    shot defeat-$lang-$size.png 1 1300 defeat level_$lang $size
    shot win-$lang-$size.png 1 3600 wait level_$lang $size --autoplay skilled
    shot survival-results-$lang-$size.png Survival1 4800 wait level_$lang $size --autoplay novice
    factor=3; [ "$size" = 360x640 ] && factor=2
    python3 sheet.py sheet-$lang-$size.png $factor 6 "${shots[@]}"
    echo "wrote sheet-$lang-$size.png"
  done
done
if [ -n "$ORCADE_SHEET_KEEP" ]; then mkdir -p "$ORCADE_SHEET_KEEP" && cp "$T"/*.png "$ORCADE_SHEET_KEEP"/; fi
