#!/usr/bin/env bash
# Builds every benchmark in the given build folder (default build/) and runs them one after
# the other, each line of output prefixed with the benchmark's name, so that two runs (before
# and after a change) can be laid side by side. Extra arguments name the benchmarks to run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  mapfile -t benches < <(sed -n 's/^ *add_executable(\(bench_[a-z_]*\) .*/\1/p' \
    "$here/bench/CMakeLists.txt")
fi
cmake --build "$build" --target "${benches[@]}" >/dev/null
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
for b in "${benches[@]}"; do
  "$build/bin/$b" 2>&1 | sed "s/^/$b: /"
done
