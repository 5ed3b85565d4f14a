#!/usr/bin/env bash
# Start-up of the windowed game against its floor: `orcade` from its start to its first menu
# frame (the start-up scene's frame, then the menu's; it closes after that frame) beside an empty
# SDL2 window with the same OpenGL context (bench/window/empty_window.cpp), both whole processes
# timed by farm-bench in turn on one Xvfb display with Mesa's software renderer.
# Usage: bench/window/start_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target orcade orcade_empty_window >/dev/null
work=$(mktemp -d)
Xvfb :77 -screen 0 540x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=:77 LIBGL_ALWAYS_SOFTWARE=1
farm-bench -n "${1:-20}" --warmup 2 --timeout 600 \
  --vs "./build/bench/orcade_empty_window" \
  -- ./build/bench/orcade --mute --frames 2 --prefs "$work/prefs.sqlite"
