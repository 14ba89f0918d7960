#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# windows.sh [ROUNDS]: the finders of the Windows build under wine beside
# those of the Linux build, on the same synthetic maps, at every CPU level,
# in one run: bench/finders_levels built both ways (build/ and
# build-windows/), run ROUNDS times each (default 5), taking turns. Prints
# the best of each side's medians (the rounds that other programs on the
# machine slowed down least) and their ratio, Windows to Linux; wine
# runs the code natively, so a ratio far above 1 means the Windows build lost
# the vector code. Also prints the sizes of what a Windows player downloads,
# when scripts/windows-package.sh made it. A benchmark: run it on a quiet
# machine; nothing here passes or fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${WINEPREFIX:-}" ]; then
  rounds=${1:-5}
  jobs=${VEK_WINDOWS_JOBS:-$(nproc)}
  [ "$jobs" -le 6 ] || jobs=6
  [ -f "$here/build/CMakeCache.txt" ] || cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  nice cmake --build "$here/build" --parallel "$jobs" --target finders_levels >/dev/null
  # The shipped build's own configuration and objects, with the benchmark
  # added (scripts/windows-build.sh turns it off again).
  bash "$here/scripts/windows-build.sh" >/dev/null
  cmake -B "$here/build-windows" -DVEKFINDER_BUILD_BENCH=ON >/dev/null
  nice cmake --build "$here/build-windows" --parallel "$jobs" --target finders_levels >/dev/null
  exec "$here/tests/support/with-wine.sh" bash "${BASH_SOURCE[0]}" "$rounds"
fi

rounds=$1
linux=$here/build/bench/finders_levels
# Qt puts the programs at the top of the build folder on Windows.
windows=$here/build-windows/finders_levels.exe
results=$(mktemp)
trap 'rm -rf "$results"' EXIT
for round in $(seq "$rounds"); do
  "$linux" | sed "s/^/linux $round /" >>"$results"
  wine "$windows" </dev/null | tr -d '\r' | sed "s/^/windows $round /" >>"$results"
done

echo "finders_levels, the best of $rounds rounds of medians each (milliseconds per search):"
echo
echo "| level | size | search | Linux | Windows (wine) | Windows / Linux |"
echo "|---|---|---|---|---|---|"
# Lines: side round level size search ms runs finds; rows in the program's order.
awk '
  function best(list, n,   i, b) {
    b = list[1]
    for (i = 2; i <= n; i++) if (list[i] < b) b = list[i]
    return b
  }
  {
    k = $3 " " $4 " " $5
    if (!(k in seen)) { seen[k] = 1; order[++keys] = k }
    n[$1, k]++
    ms[$1, k, n[$1, k]] = $6
    finds[$1, k] = $8
  }
  END {
    for (i = 1; i <= keys; i++) {
      k = order[i]
      delete l; delete w
      for (j = 1; j <= n["linux", k]; j++) l[j] = ms["linux", k, j]
      for (j = 1; j <= n["windows", k]; j++) w[j] = ms["windows", k, j]
      lm = best(l, n["linux", k]); wm = best(w, n["windows", k])
      note = (wm / lm > 1.2) ? " (over 1.2)" : ""
      if (finds["linux", k] != finds["windows", k])
        note = note " (finds differ: " finds["linux", k] " and " finds["windows", k] ")"
      split(k, f, " ")
      printf "| %s | %s | %s | %.2f ms | %.2f ms | %.2f%s |\n", f[1], f[2], f[3], lm, wm, wm / lm, note
    }
  }' "$results"

out=$here/build-windows/out
package=$here/build-windows/package
echo
echo "Sizes in bytes:"
for file in "$out/vekfinder.exe" "$out/vekfind.exe" "$package"/vekfinder-*-windows-x64-setup.exe \
  "$package"/vekfinder-*-windows-x64.zip; do
  [ -f "$file" ] && echo "  ${file##*/} $(stat -c %s "$file")"
done
