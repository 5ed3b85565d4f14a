#!/bin/bash
# Makes the feedback screenshots of this folder: English and Russian, 540x960 and 360x640.
# Needs a release build (cmake --preset release && cmake --build --preset release), xvfb-run and
# python3. Each picture is checked first: the same run, played headless by orcade-sim, must end
# in the state the picture's name claims (the defeat panel in view, the pop present, ...), or
# the script stops with a line saying which picture and what is missing.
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
# expect out scene frames input store size what condition: the run's last frame must meet the
# condition, a Python expression over y(NAME) (an object's local y), has(NAME), texts(NAME),
# logs and prefs.
expect() {
  cp "$T/$5.sqlite" "$T/check.sqlite"
  "$B/orcade-sim" --scene "$2" --frames "$3" --dt 0.0166 --input "$4" --screen "$6" --prefs "$T/check.sqlite" \
    --dump-final >"$T/check.jsonl"
  python3 - "$T/check.jsonl" "$8" <<'PY' || { echo "make.sh: $1 would not show $7" >&2; exit 1; }
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
dump = [l["dump"] for l in lines if "dump" in l][-1]
logs = [l["log"] for l in lines if "log" in l]
prefs = dump["prefs"]
objects = [o for o in dump["objects"] if o["activeInHierarchy"]]
def named(n): return [o for o in objects if o["name"] == n]
def has(n): return bool(named(n))
def y(n): return named(n)[0]["localPosition"][1] if has(n) else None
def texts(n): return [c.get("text", "") for o in named(n) for c in o["components"] if c["type"] == "TextMesh"]
def alpha(n): return [c["color"][3] for o in named(n) for c in o["components"] if c["type"] == "TextMesh" and "color" in c]
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
}
shot() { # out scene frames input store size what condition
  expect "$@"
  local w=${6%x*} h=${6#*x}
  cp "$T/$5.sqlite" "$T/run.sqlite"
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$B/orcade" --scene "$2" --frames "$3" --dt 0.0166 \
    --input "$4" --size "$6" --screenshot "$1" --prefs "$T/run.sqlite" >/dev/null 2>&1
  [ -s "$1" ] || { echo "make.sh: $1 was not written" >&2; exit 1; }
}
card='y("goal") == 0.78 and texts("goal_text") != [""]'
for lang in en ru; do
  l=0; [ "$lang" = ru ] && l=1
  store level_$lang $l
  store menu_$lang $l level=5 coins=45 speed=1
  for size in 540x960 360x640; do
    shot hud-goal-$lang-$size.png 1 90 wait.txt level_$lang $size "the goal card" "$card"
    shot hud-goal-survival-$lang-$size.png Survival1 90 wait.txt level_$lang $size "the survival goal card" "$card"
    shot pickup-pop-$lang-$size.png 1 258 pickup.txt level_$lang $size "a key's pop" 'has("PopKey(Clone)")'
    shot defeat-$lang-$size.png 1 1300 defeat.txt level_$lang $size "the defeat panel" \
      '"Im DIE" in logs and y("Defeat") == 0 and named("b_pause")[0]["position"][1] == 999'
    shot shop-unaffordable-$lang-$size.png NewMenu 55 shop.txt menu_$lang $size "the shop with a price above the balance" \
      'y("MenuStage") == 40 and any(t.isdigit() and int(t) > prefs["coins"] for t in texts("buyS"))'
    shot edge-warning-$lang-$size.png 4 800 edge.txt level_$lang $size "an arrow for a shot from off screen" \
      'any(o["name"] == "EdgeArrow" and "Main Camera/" in o["path"] and o["localPosition"][1] < 100 for o in objects)'
    shot level-grid-$lang-$size.png NewMenu 40 grid.txt menu_$lang $size "the level grid" 'y("MenuStage") == 20 and has("22")'
  done
done
