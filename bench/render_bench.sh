#!/usr/bin/env bash
# Frame times of the windowed game: the level scene at 540x960 under Xvfb with Mesa's software
# renderer. Prints the time to the first drawn frame, the median and 99th percentile frame
# time, the draw calls and the peak memory. Usage: bench/render_bench.sh [SCENE] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target orcade_render_bench >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 540x960x24" ./build/bench/orcade_render_bench "${1:-1}" "${2:-600}"
