#!/bin/sh
# Instructions per frame of a headless run, from callgrind (they do not depend on the
# machine's load): the run of FROM frames is taken from the run of TO frames, so loading and
# the first frames are left out. Usage:
#   bench/sim_cost.sh SCENE [FROM TO] [orcade-sim arguments...]
# e.g. bench/sim_cost.sh 22 600 2400 --autoplay
#      bench/sim_cost.sh stress22_16 600 2400 --data bench/data
# ORCADE_SIM names the program (default build/release/orcade-sim).
set -e
scene=$1; shift
from=${1:-600}; to=${2:-2400}
[ $# -ge 2 ] && shift 2 || shift $#
sim=${ORCADE_SIM:-build/release/orcade-sim}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
count() {
    n=$1; shift
    valgrind --tool=callgrind --callgrind-out-file="$dir/cg.out" "$sim" --scene "$scene" --frames "$n" "$@" \
        >/dev/null 2>"$dir/err"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/err"
}
a=$(count "$from" "$@")
b=$(count "$to" "$@")
echo "$scene frames $from..$to: $(( (b - a) / (to - from) )) instructions a frame"
