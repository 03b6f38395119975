#!/usr/bin/env bash
# Builds with AddressSanitizer and UBSan (an undefined-behaviour report ends the test) into
# build-sanitize/ and runs the whole suite there. Extra arguments go to ctest.
# The build is what the sanitizers need and no more: -O1 (as AddressSanitizer recommends) with
# line tables only (-g1: file and line in every report, a fraction of the debug information to
# compile and link), and without the benchmarks, which the suite does not run.
# With KORVEL_SANITIZE_SCOPE=core only the core library and its tests are built and run (into
# build-sanitize-core/): the logic, file readers and store, in a fraction of the time. CI runs
# that scope; the whole suite under the sanitizers takes longer than CI's budget on two cores.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
scope=()
build="$here/build-sanitize"
if [ "${KORVEL_SANITIZE_SCOPE:-all}" = core ]; then
  scope=(-DKORVEL_HEADLESS=ON)
  build="$here/build-sanitize-core"
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DKORVEL_SANITIZE=ON -DKORVEL_BENCH=OFF \
  "${scope[@]}"
cmake --build "$build"
supp="$here/tools/sanitizers"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
# The browser engine's own code frees objects with a size other than the one it allocated
# (new-delete-type-mismatch inside libQt6WebEngineCore); our code is checked for that in every
# other test, the tests that start the engine run without that one check.
engine_tests='tst_htmlExportBrowser|tst_partnerbrowser'
# The lookup dialog's test has one suppression that matches on its own test function, which
# the fast stack walk on allocation cannot see through Qt's frames: that test runs with whole
# stacks (slower, so only there).
# It is the longest test by far, so it runs beside the others instead of after them. Its
# allocation stacks are kept deep enough to reach the test function under the dialog's frames.
slow_stack_tests='tst_lookupdialog'
status=0
if [ ${#scope[@]} -gt 0 ]; then
  # The core scope builds none of the window tests above: one run, and its summary is the last
  # thing printed.
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j2 "$@" || status=1
  exit $status
fi
ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0:malloc_context_size=100" \
  ctest --test-dir "$build" --output-on-failure --no-tests=error -R "$slow_stack_tests" "$@" &
slow=$!
ctest --test-dir "$build" --output-on-failure --no-tests=error -j2 \
  -E "$engine_tests|$slow_stack_tests" "$@" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
  ctest --test-dir "$build" --output-on-failure --no-tests=error -R "$engine_tests" "$@" || status=1
wait "$slow" || status=1
exit $status
