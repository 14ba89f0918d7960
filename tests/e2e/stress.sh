#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# stress.sh N [BUILD_DIR] [TEST_REGEX | label:LABEL_REGEX] [CTEST_ARGUMENT]...
#
# Runs the selected tests (by default the end-to-end road, e2e_player) N times
# in a row under "ctest -j2" while two CPU hogs keep both cores busy, and
# prints "N runs, K failures". Not part of the default test run: it is the
# proof that the X tests hold on a machine that answers slowly. The output of
# every failed run, and the end-to-end roads' screenshots and files, are kept
# in BUILD_DIR/stress/. Arguments after the selection go to ctest. Run under
# "taskset -c 0,1" it meets the tests as a 2-core machine does: the hogs and
# every test inherit the two cores.
#
#   bash tests/e2e/stress.sh 30                 # release build in build/
#   bash tests/e2e/stress.sh 30 build-asan      # the sanitizer build
#   bash tests/e2e/stress.sh 10 build 'xvfb'    # every X test, by name regex or label
#   taskset -c 0,1 bash tests/e2e/stress.sh 30 build 'label:^(xvfb|wayland|e2e)$'
#   bash tests/e2e/stress.sh 30 build-asan 'label:^(xvfb|e2e)$' -LE '^wayland$'
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=${1:?usage: stress.sh N [BUILD_DIR] [TEST_REGEX | label:LABEL_REGEX] [CTEST_ARGUMENT]...}
build=${2:-build}
regex=${3:-^e2e_player\$}
shift $(($# < 3 ? $# : 3))
case "$build" in /*) ;; *) build="$here/$build" ;; esac
[ -f "$build/CTestTestfile.cmake" ] || { echo "stress.sh: $build is not a build folder" >&2; exit 2; }

# English texts and the sanitizer build's reports, as the test command sets them.
export LANGUAGE=en
export ASAN_OPTIONS="halt_on_error=1:exitcode=23:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=23"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"

hogs=()
stop_hogs() {
  [ ${#hogs[@]} -gt 0 ] && kill "${hogs[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap stop_hogs EXIT
trap 'exit 130' INT TERM
for _ in 1 2; do
  sh -c 'while :; do :; done' &
  hogs+=($!)
done

logs="$build/stress"
mkdir -p "$logs"
selector=(-R "$regex")
[ "$regex" = xvfb ] && selector=(-L xvfb)
[[ $regex == label:* ]] && selector=(-L "${regex#label:}")
selector+=("$@")
failures=0
for i in $(seq "$runs"); do
  start=$SECONDS
  (cd "$build" && ctest -j2 --output-on-failure "${selector[@]}") >"$logs/run-$i.log" 2>&1
  status=$?
  if grep -q "No tests were found" "$logs/run-$i.log"; then
    echo "stress.sh: no test matches $regex" >&2
    exit 2
  fi
  if [ "$status" -eq 0 ]; then
    echo "run $i: passed ($((SECONDS - start)) s)"
    rm -f "$logs/run-$i.log"
  else
    failures=$((failures + 1))
    # The end-to-end roads' screenshots and files of the failure, on X and
    # on the Wayland desktops, before the next run clears them.
    for road in e2e wayland; do
      [ -d "$build/tests/$road/artifacts" ] && cp -r "$build/tests/$road/artifacts" "$logs/run-$i-$road-artifacts"
    done
    echo "run $i: FAILED ($((SECONDS - start)) s), output in $logs/run-$i.log"
    grep -E '^FAIL|FAIL!|Failed' "$logs/run-$i.log" | head -5 | sed 's/^/    /'
  fi
done
echo "$runs runs, $failures failures"
[ "$failures" -eq 0 ]
