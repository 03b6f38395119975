#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for the given seconds
# (default 600) from its seed corpus in fuzz/corpus/<target>/; what a run finds new goes into
# build-fuzz/corpus/<target>/, never into the tree. Prints the runs each target made.
#
#   scripts/fuzz.sh [seconds] [target...]
#
# FUZZ_JOBS=2 runs that many fuzzing processes side by side on one target (one per core);
# the runs printed are then their sum. FUZZ_ASAN=0 builds into build-fuzz-fast/ without
# AddressSanitizer (UBSan and the fuzzer's own checks only): several times the runs, for
# reaching deep; the default build is the one that finds memory errors.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
"$here/scripts/install-deps.sh"
command -v clang++ >/dev/null || apt-get install -y -q --no-install-recommends clang
out="$here/build-fuzz"
asan=ON
if [ "${FUZZ_ASAN:-1}" = 0 ]; then out="$here/build-fuzz-fast"; asan=OFF; fi
CXX=clang++ cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVEL_FUZZ=ON -DKORVEL_FUZZ_ASAN=$asan
cmake --build "$out"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(cd "$here/fuzz/corpus" && ls)
# The allocator's stack for every allocation is what makes the readers slow under
# AddressSanitizer; a finding is saved as an input and can be replayed with whole stacks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}
jobs=${FUZZ_JOBS:-1}
for t in "${targets[@]}"; do
  work="$out/corpus/$t"
  mkdir -p "$work"
  log="$out/$t.log"
  if [ "$jobs" -le 1 ]; then
    (cd "$out" && "bin/$t" -max_total_time="$seconds" -print_final_stats=1 \
       "$work" "$here/fuzz/corpus/$t") >"$log" 2>&1 || { tail -40 "$log"; exit 1; }
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  else
    pids=()
    for j in $(seq 1 "$jobs"); do
      (cd "$out" && "bin/$t" -max_total_time="$seconds" -print_final_stats=1 \
         "$work" "$here/fuzz/corpus/$t") >"$log.$j" 2>&1 &
      pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || { tail -40 "$log".*; exit 1; }; done
    runs=$(cat "$log".* | grep 'stat::number_of_executed_units' | awk '{s += $2} END {print s}')
  fi
  echo "$t: $runs runs in ${seconds} s ($jobs process(es))"
done
