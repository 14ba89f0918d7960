#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the tests that need no Linux desktop for 64-bit Windows in
# build-windows-tests/ (the programs' own build, build-windows/, stays as
# scripts/windows-build.sh makes it), against the same static Qt, and runs
# them under wine through ctest, in a wine prefix of their own
# (tests/support/with-wine.sh; each test program through
# tests/windows/wine-test.sh, on the offscreen platform). Arguments go to
# ctest (e.g. -R tst_hostile). VEK_WINDOWS_JOBS sets the build jobs and
# ctest's (default: the cores, at most 6).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
. "$here/scripts/packages.sh"
ensure_packages "${WINDOWS_PACKAGES[@]}"
qt=$(bash "$here/scripts/windows-qt.sh")
build=$here/build-windows-tests
jobs=${VEK_WINDOWS_JOBS:-$(nproc)}
[ "$jobs" -le 6 ] || jobs=6

start=$SECONDS
"$qt/bin/qt-cmake" -S "$here" -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
  -DVEKFINDER_X11=OFF -DVEKFINDER_WAYLAND=OFF -DVEKFINDER_DBUS=OFF \
  -DVEKFINDER_BUILD_TESTS=ON -DVEKFINDER_BUILD_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
nice cmake --build "$build" --parallel "$jobs"
echo "Built the tests for Windows in $((SECONDS - start)) s with $jobs jobs"
cd "$build"
"$here/tests/support/with-wine.sh" ctest --output-on-failure -j"$jobs" "$@"
