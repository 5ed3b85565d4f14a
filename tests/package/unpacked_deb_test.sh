#!/usr/bin/env bash
# Unpacks the game's .deb into a temporary folder and plays it from there with no --data and no
# --prefs: it must find its own data beside itself, keep the store where the README says (here
# under a temporary $XDG_DATA_HOME), print the package's version and play a level headless and
# in a window (under Xvfb, when there is one).
#
#     tests/package/unpacked_deb_test.sh FILE.deb
#     tests/package/unpacked_deb_test.sh BUILD_DIR    (packs that build first, into the temporary folder)
set -euo pipefail

deb=${1:?usage: unpacked_deb_test.sh FILE.deb|BUILD_DIR}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "unpacked_deb_test: $*" >&2; exit 1; }

if [ -d "$deb" ]; then
  cpack --config "$deb/CPackConfig.cmake" -G DEB -B "$tmp/pack" >"$tmp/cpack.log" 2>&1 || fail "cpack: $(cat "$tmp/cpack.log")"
  deb=$(ls "$tmp"/pack/*.deb)
fi

dpkg-deb -x "$deb" "$tmp/root"
games="$tmp/root/usr/games"
[ -x "$games/orcade" ] && [ -x "$games/orcade-sim" ] || fail "the package has no usr/games/orcade and orcade-sim"

# The program's version is the package's upstream version (the Debian revision aside).
package_version=$(dpkg-deb -f "$deb" Version)
got=$("$games/orcade" --version)
[ "$got" = "orcade ${package_version%-*}" ] || fail "orcade --version says '$got', the package is $package_version"

export HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg"
mkdir -p "$HOME"
export ASAN_OPTIONS=detect_leaks=0

# The data in use is the unpacked one: a scene it does not have is looked for there.
if "$games/orcade-sim" --scene NoSuchScene --frames 1 2>"$tmp/missing.err" >"$tmp/missing.out"; then
  fail "orcade-sim ran a scene that is not there"
fi
grep -q "$tmp/root/usr/share/orcade" "$tmp/missing.err" || fail "orcade-sim does not read the unpacked data: $(cat "$tmp/missing.err")"

# Headless: the bot plays level 1; the hero must have walked.
"$games/orcade-sim" --scene 1 --frames 600 --autoplay --dump-at 1 --dump-final --only Hero >"$tmp/sim.out"
grep -q '"scene":"1"' "$tmp/sim.out" || fail "level 1 did not load: $(head -c 400 "$tmp/sim.out")"
python3 - "$tmp/sim.out" <<'PY' || fail "the hero did not move in the headless run"
import json, sys
dumps = [j["dump"] for j in map(json.loads, open(sys.argv[1])) if "dump" in j]
first, last = (next(o["position"] for o in d["objects"] if o["name"] == "Hero") for d in (dumps[0], dumps[-1]))
sys.exit(0 if sum((a - b) ** 2 for a, b in zip(first, last)) > 1.0 else 1)
PY

# In a window: the start-up scene, the menu, and the store in $XDG_DATA_HOME/orcade.
if command -v xvfb-run >"$tmp/which.txt" 2>&1; then
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" \
    "$games/orcade" --frames 30 --dt 0.0166 --screenshot "$tmp/menu.png" 2>"$tmp/window.err" ||
    fail "the game did not run in a window: $(cat "$tmp/window.err")"
  [ -s "$tmp/menu.png" ] || fail "the game wrote no screenshot"
  [ -f "$XDG_DATA_HOME/orcade/prefs.sqlite" ] || fail "no store at \$XDG_DATA_HOME/orcade/prefs.sqlite"
else
  echo "unpacked_deb_test: no xvfb-run, the window run is left out"
fi
echo "unpacked_deb_test: $deb plays from $tmp/root"
