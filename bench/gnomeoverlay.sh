#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# gnomeoverlay.sh [BENCH [RUNS]]: runs the benchmark of the circles over GNOME
# Shell (gnomeoverlay_bench.cpp) over one 3840x2160 monitor and over two side
# by side, each run in a fresh headless shell (tests/support/with-gnome.sh),
# RUNS times per layout (2 unless given), then prints every run's figures
# together. BENCH is the built benchmark, build/bench/gnomeoverlay_bench of
# the source tree unless given.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench=$(realpath "${1:-$root/build/bench/gnomeoverlay_bench}")
runs=${2:-2}
[ -x "$bench" ] || {
  echo "gnomeoverlay.sh: no benchmark at $bench (build the gnomeoverlay_bench target)" >&2
  exit 1
}
[[ $runs =~ ^[1-9][0-9]*$ ]] || {
  echo "gnomeoverlay.sh: RUNS must be a number of runs, not $runs" >&2
  exit 1
}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

failed=0
for count in 1 2; do
  monitors=()
  for _ in $(seq "$count"); do monitors+=(--monitor 3840x2160); done
  for run in $(seq "$runs"); do
    echo "== $count monitor(s), run $run of $runs"
    (cd "$root" && tests/support/with-gnome.sh \
      --circles "${monitors[@]}" "$bench") \
      | tee "$out/$count-$run"
    [ "${PIPESTATUS[0]}" -eq 0 ] || failed=1
  done
done

echo
echo "== The figures of every run"
for count in 1 2; do
  for run in $(seq "$runs"); do
    echo "-- $count monitor(s), run $run"
    sed -n '/^[0-9]* finds over/,$p' "$out/$count-$run"
  done
done
exit "$failed"
