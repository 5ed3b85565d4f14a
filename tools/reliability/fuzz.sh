#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS (default 300) from its committed seed corpus in fuzz/corpus.
# New inputs and any crash go to a folder of this run under the temporary folder; the committed
# corpus is only read. A crash is copied to build/fuzz/findings/ and the run fails: add the file
# to fuzz/corpus/<target>/ as a regression case once it is mended.
#   tools/reliability/fuzz.sh [SECONDS] [TARGET...]     TARGET: scene, input, prefs
set -euo pipefail

seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene input prefs)

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target SceneLoaderFuzz InputScriptFuzz PrefStoreFuzz

declare -A binary=([scene]=SceneLoaderFuzz [input]=InputScriptFuzz [prefs]=PrefStoreFuzz)
work=$(mktemp -d "${TMPDIR:-/tmp}/orcade-fuzz-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
  bin=${binary[$target]:?unknown target $target (scene, input or prefs)}
  mkdir -p "$work/$target/new" "$work/$target/tmp"
  log="$work/$target/log"
  status=0
  # TMPDIR: the target's own files (scene folders, store files) stay inside this run's folder.
  TMPDIR="$work/$target/tmp" "./build/fuzz/$bin" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$target/" \
    "$work/$target/new" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log" | tail -1)
  seeds=$(find "fuzz/corpus/$target" -type f | wc -l)
  found=$(find "$work/$target/new" -type f | wc -l)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  if [ $status -ne 0 ]; then
    failed=1
    mkdir -p build/fuzz/findings
    for f in "$work/$target"/crash-* "$work/$target"/leak-* "$work/$target"/timeout-* "$work/$target"/oom-*; do
      [ -e "$f" ] && cp "$f" "build/fuzz/findings/$target-$(basename "$f")"
    done
    echo "fuzz $target: FAILED (status $status); findings in build/fuzz/findings/, log:"
    grep -E 'ERROR|SUMMARY|runtime error|#0 |#1 |#2 |#3 ' "$log" | head -20
  else
    echo "fuzz $target: ${runs:-no runs}, $seeds seeds, $found new inputs, ${cov:-cov: ?}, no crash"
  fi
done
exit $failed
