#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds both programs for 64-bit Windows in build-windows/, against the
# static Qt that scripts/windows-qt.sh builds (once), without the Linux
# desktops' parts, warnings as errors. build-windows/out/ then holds what a
# Windows player gets: vekfinder.exe (the window) and vekfind.exe (the
# console tool), each one file, stripped, and translations/ with their .qm
# files and Qt's own German.
# VEK_WINDOWS_JOBS sets the build jobs (default: the cores, at most 6).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
. "$here/scripts/packages.sh"
ensure_packages "${WINDOWS_PACKAGES[@]}"
qt=$(bash "$here/scripts/windows-qt.sh")
build=$here/build-windows
out=$build/out
jobs=${VEK_WINDOWS_JOBS:-$(nproc)}
[ "$jobs" -le 6 ] || jobs=6

start=$SECONDS
"$qt/bin/qt-cmake" -S "$here" -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
  -DVEKFINDER_X11=OFF -DVEKFINDER_WAYLAND=OFF -DVEKFINDER_DBUS=OFF \
  -DVEKFINDER_BUILD_TESTS=OFF -DVEKFINDER_BUILD_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
nice cmake --build "$build" --parallel "$jobs"

# mingw's GCC cannot align the stack to 32 bytes: an aligned AVX move to or
# from a stack slot would crash. The finders' AVX2 loops must keep their
# vectors in registers or use unaligned moves.
objects=$(find "$build/src/CMakeFiles/vekcore.dir" -name '*.obj')
# shellcheck disable=SC2086  # one word per object file
aligned=$(x86_64-w64-mingw32-objdump -d $objects | grep -E 'vmov(dqa|dqa32|dqa64|aps|apd)[[:space:]].*%ymm' \
  | grep -E '\(%r[sb]p\)' || true)
if [ -n "$aligned" ]; then
  echo "windows-build.sh: aligned AVX moves on the stack, which crash on Windows:" >&2
  echo "$aligned" >&2
  exit 1
fi

rm -rf "$out"
mkdir -p "$out/translations"
# Qt puts the programs at the top of the build folder on Windows.
for exe in "$build/vekfinder.exe" "$build/vekfind.exe"; do
  x86_64-w64-mingw32-strip -o "$out/${exe##*/}" "$exe"
done
cp "$build"/src/share/vekfinder/translations/*.qm "$out/translations/"
cp /usr/share/qt6/translations/qtbase_de.qm "$out/translations/"
echo "Built for Windows in $((SECONDS - start)) s with $jobs jobs:"
(cd "$out" && find . -type f -printf '%P %s\n' | sort)
