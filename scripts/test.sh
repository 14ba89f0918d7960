#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks that the sources follow .clang-format,
# that the shell scripts pass shellcheck and the Python scripts pyflakes,
# that every file of our own names its licence and that the docs' links and
# manual pages hold, then
# builds and runs the test suite four ways, once on Debian 13 and once for
# Windows:
#   build/       the release build;
#   build-bare/  the release build without the X11, Wayland and D-Bus parts,
#                its offscreen tests only;
#   build-asan/  the release build's tests built with AddressSanitizer and
#                UndefinedBehaviorSanitizer and with assertions on, where any
#                report or failed assertion fails its test;
#   build-fuzz/  the libFuzzer targets over the finders and over the footprint
#                file's reader (clang), each run for VEK_FUZZ_SECONDS (default
#                60) from its seeds in fuzz/corpus and fuzz/footprints;
#   build-debian13/ the release build's package installed on Debian 13, in a
#                root made with debootstrap, and the programs tested there;
#   build-windows/ both programs cross-built for Windows, and vekfind.exe run
#                under wine against the release build's vekfind; the
#                installer and the zip made, installed and run under wine;
#   build-windows-tests/ the tests that need no Linux desktop, cross-built
#                for Windows and run under wine, and the Windows build on a
#                desktop under wine.
# Arguments go to every ctest run (e.g. -R tst_hostile).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
. "$here/scripts/packages.sh"
jobs=$(nproc)
# The tests that read the programs' English texts get English whatever
# language the desktop running them speaks; the tests in German set theirs.
export LANGUAGE=en

# Where the time goes: one line per stage at the end, also when a stage fails.
stage_names=()
stage_times=()
stage_start=$SECONDS
stage() {
  stage_names+=("$1")
  stage_times+=("")
  stage_start=$SECONDS
}
stage_done() { stage_times[${#stage_times[@]} - 1]=$((SECONDS - stage_start)); }
report_stages() {
  local status=$? i
  echo
  for i in "${!stage_names[@]}"; do
    if [ -n "${stage_times[$i]}" ]; then
      printf 'stage %-12s %4d s\n' "${stage_names[$i]}" "${stage_times[$i]}"
    else
      printf 'stage %-12s %4d s, failed\n' "${stage_names[$i]}" "$((SECONDS - stage_start))"
    fi
  done
  printf 'stage %-12s %4d s\n' total "$SECONDS"
  return $status
}
trap report_stages EXIT

stage packages
echo "Packages by the names of $DEBIAN_RELEASE_NAME"
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
plasma_qml_folder >/dev/null
stage_done

stage format
# A source that differs from .clang-format fails here, before any build.
find "$here/src" "$here/tests" "$here/bench" "$here/fuzz" -name '*.cpp' -o -name '*.h' \
  | sort | xargs "$CLANG_FORMAT" --dry-run -Werror
# Every shell script passes shellcheck, with the settings in .shellcheckrc,
# the package's maintainer scripts too.
{
  find "$here/scripts" "$here/tests" "$here/data" -name '*.sh'
  echo "$here/.ci/run" "$here/data/debian/postinst" "$here/data/debian/postrm"
} | sort | xargs shellcheck
# Every Python script passes pyflakes: a name that is never defined fails
# here rather than in the one test run that reaches it.
find "$here/scripts" "$here/tests" -name '*.py' | sort | xargs pyflakes3
# The GNOME Shell extension's two forms are what its one body makes, and each
# parses as the shell's own engine reads it (GNOME 45 and later as a module);
# a syntax error would otherwise show only as an extension GNOME will not load.
bash "$here/scripts/gnome-extension.sh" --check
find "$here/data/gnome-shell" -name '*.js' | sort | while read -r js; do
  target=script
  [[ $js == "$here/data/gnome-shell/45/"* ]] && target=module
  gjs -c 'const [, bytes] = imports.gi.GLib.file_get_contents(ARGV[0]);
    Reflect.parse(new TextDecoder().decode(bytes), {source: ARGV[0], target: ARGV[1]});' "$js" "$target"
done
# Every source, script and CMake file of our own names its licence.
bash "$here/scripts/spdx.sh" --check
# Every relative link and picture of the Markdown files leads somewhere, and
# the manual pages render without a warning.
python3 "$here/scripts/checklinks.py"
for page in "$here"/data/man/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man --warnings complains about ${page#"$here"/}: $warnings" >&2; exit 1; }
done
stage_done

stage release
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" --parallel "$jobs"
(cd "$here/build" && ctest --output-on-failure --parallel "$jobs" "$@")
stage_done

stage bare
# A build without the desktops' parts (X11, Wayland, D-Bus), as on a platform
# that has none of them: it must build, and its offscreen tests pass.
cmake -S "$here" -B "$here/build-bare" -DCMAKE_BUILD_TYPE=Release -DVEKFINDER_X11=OFF -DVEKFINDER_WAYLAND=OFF \
  -DVEKFINDER_DBUS=OFF -DVEKFINDER_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-bare" --parallel "$jobs"
(cd "$here/build-bare" && ctest --output-on-failure --parallel "$jobs" -LE '^(xvfb|wayland|e2e|package)$' "$@")
stage_done

stage sanitizers
# A sanitizer report ends the process with exit status 23, which fails its
# test. Leaks are checked too, except the few that system libraries keep until
# exit (scripts/lsan.supp).
export ASAN_OPTIONS="halt_on_error=1:exitcode=23:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=23"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKFINDER_SANITIZE=ON \
  -DVEKFINDER_ASSERTIONS=ON -DVEKFINDER_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-asan" --parallel "$jobs"
# Debian 13's Qt is unwound only to its first frame by the fast unwinder, so
# a leak of Qt's own there names no caller a suppression could match: its
# stacks are unwound whole, at some cost in time (the fuzzers keep the fast way).
unwind=""
[ "$DEBIAN_RELEASE" = "debian trixie" ] && unwind=":fast_unwind_on_malloc=0"
# The Wayland desktop roads run once, in the release stage: the portal code
# they drive runs here under tst_portalcapture's stand-in portal.
(cd "$here/build-asan" && ASAN_OPTIONS="$ASAN_OPTIONS$unwind" ctest --output-on-failure --parallel "$jobs" -LE '^wayland$' "$@")
stage_done

stage fuzz
# Each fuzzer starts its run from the committed seeds, in a scratch corpus;
# an input that crashes, leaks or runs over 10 s is kept in build-fuzz/ and
# fails the run. finders_fuzz drives both finders, footprintfile_fuzz the
# footprint file's reader and its limits.
cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="clang++-$CLANG_VERSION" \
  -DCMAKE_C_COMPILER="clang-$CLANG_VERSION" \
  -DVEKFINDER_FUZZ=ON -DVEKFINDER_SANITIZE=ON -DVEKFINDER_ASSERTIONS=ON -DVEKFINDER_BUILD_TESTS=OFF -DVEKFINDER_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-fuzz" --parallel "$jobs" --target finders_fuzz footprintfile_fuzz
for target in finders_fuzz:corpus footprintfile_fuzz:footprints; do
  fuzzer=${target%%:*}
  corpus="$here/build-fuzz/corpus-$fuzzer"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  "$here/build-fuzz/fuzz/$fuzzer" -max_total_time="${VEK_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$here/build-fuzz/$fuzzer-" "$corpus" "$here/fuzz/${target#*:}" 2>&1 \
    | grep -Ev '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|NEW_FUNC'
  echo "$fuzzer finished without a report"
done
stage_done

stage debian13
# The release build's Debian package on Debian 13 (tests/debian13/stage.sh), in
# a root made with debootstrap and cached in ~/.cache/vekfinder-tests/trixie
# (made anew when tests/support/trixie-packages.txt changes): installed with
# apt, its files, vekfind's bytes against the release build's, the window's
# road under Xvfb, Take Screen through GNOME 48's portal and the circles
# extension's 45 form in GNOME Shell 48.
ensure_packages "${DEBIAN13_ROOT_PACKAGES[@]}"
bash "$here/tests/debian13/stage.sh" "$here/build" "$here/build-debian13"
stage_done

stage windows
# Both programs for Windows, against a static Qt built once from Debian's
# source and cached in ~/.cache/vekfinder-windows/ (scripts/windows-qt.sh;
# about 12 minutes on 2 cores the first time), then vekfind.exe under wine
# against the release build's vekfind on the end-to-end maps.
ensure_packages "${WINDOWS_PACKAGES[@]}"
bash "$here/scripts/windows-qt.sh" >/dev/null
bash "$here/scripts/windows-build.sh"
bash "$here/tests/windows/vekfind-maps.sh" "$here/build/src/cli/vekfind" "$here/build/tests/e2e/e2ekit" \
  "$here/build-windows/out/vekfind.exe" "$here/build-windows/vekfind-maps"
# The installer and the portable zip, made from build-windows/out/, then
# installed, run, uninstalled and unpacked in a fresh wine prefix on Xvfb.
bash "$here/scripts/windows-package.sh"
bash "$here/tests/windows/installer.sh" "$here/build-windows/package" "$here/build-windows/out" \
  "$here/build/src/cli/vekfind" "$here/build/tests/e2e/e2ekit" "$here/build-windows/installer"
# The tests that need no Linux desktop, cross-built in build-windows-tests/
# and run under wine through ctest (scripts/windows-tests.sh).
bash "$here/scripts/windows-tests.sh" "$@"
# Take Screen's grab under wine on Xvfb against a picture feh shows, on one
# monitor and on two (tests/windows/capture.sh).
for monitors in 1 2; do
  bash "$here/tests/windows/capture.sh" "$monitors" "$here/build-windows-tests" "$here/build/tests/e2e/e2ekit" \
    "$here/build-windows-tests/capture-$monitors"
done
# The key pressed in a Windows game runs the find; "Show on desktop" circles
# the finds over it and lets a click through (tests/windows/game.sh).
bash "$here/tests/windows/game.sh" "$here/build-windows/out/vekfinder.exe" "$here/build-windows-tests/standin.exe" \
  "$here/build/src/cli/vekfind" "$here/build/tests/e2e/e2ekit" "$here/build-windows-tests/game"
# A player's road through the window under wine, both finders
# (tests/windows/road.sh).
bash "$here/tests/windows/road.sh" "$here/build-windows/out/vekfinder.exe" "$here/build-windows-tests/e2ekit.exe" \
  "$here/build/src/cli/vekfind" "$here/build/tests/e2e/e2ekit" "$here/build-windows-tests/road"
stage_done
