#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# capture.sh MONITORS WINDOWS_TESTS E2EKIT WORK: Take Screen's grab of the
# Windows build (tst_windowscapture.exe of WINDOWS_TESTS, the cross-built
# tests' folder) under wine on a private Xvfb with openbox, against a noise
# picture that feh shows over the whole X screen, checked first through the
# X server with the Linux e2ekit. MONITORS 1: one 1920x1080 monitor; 2: a
# 3840x1080 screen split by RandR into two monitors, which wine shows as two
# Windows monitors only with its registry value UseXRandR=N. Runs itself
# inside tests/support/with-xvfb.sh and with-wine.sh.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -eq 4 ] || { echo "usage: capture.sh 1|2 WINDOWS_TESTS E2EKIT WORK" >&2; exit 2; }
monitors=$1
width=$((1920 * monitors))
if [ -z "${DISPLAY:-}" ]; then
  VEK_XVFB_SCREEN=${width}x1080x24 exec "$here/../support/with-xvfb.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
if [ -z "${WINEPREFIX:-}" ]; then
  exec "$here/../support/with-wine.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
tests=$(realpath "$2")
kit=$(realpath "$3")
work=$4
fail() {
  echo "FAIL ($monitors monitors): $*" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

if [ "$monitors" -eq 2 ]; then
  xrandr --setmonitor vek-left 1920/300x1080/300+0+0 screen >/dev/null \
    && xrandr --setmonitor vek-right 1920/300x1080/300+1920+0 none >/dev/null || fail "cannot split the X screen"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 \
    || fail "cannot set UseXRandR"
  # Wine reads the monitors when its desktop starts: its system processes
  # start again, their streams on /dev/null as with-wine.sh starts them.
  wineserver -k && wineserver -w && wineserver -p || fail "cannot restart the wineserver"
  wine cmd /c exit </dev/null >/dev/null 2>&1 || fail "wine does not start again"
fi

wine "$tests/tst_windowscapture.exe" --noise "Z:$work/noise.png" "$width" 1080 </dev/null || fail "no noise picture"
feh --no-xinerama --bg-fill --no-fehbg "$work/noise.png" || fail "feh cannot show the picture"
deadline=$((SECONDS + 30))
until "$kit" grab "$work/root.png" 0 0 "$width" 1080 >/dev/null 2>&1 && "$kit" compare "$work/noise.png" "$work/root.png" >/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the X screen does not show the picture"
  sleep 0.05
done

VEK_EXPECT_SCREENS=$monitors VEK_DESKTOP_PICTURE="Z:$work/noise.png" WINEQT_FORCE_STDERR_LOGGING=1 \
  wine "$tests/tst_windowscapture.exe" </dev/null || fail "the grab under wine is not the picture"
rm -rf "$work"
