#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wine-test.sh PROGRAM.exe ARGUMENT...: ctest's way into a Windows test program
# of the cross build (CMAKE_CROSSCOMPILING_EMULATOR), inside the wine prefix of
# tests/support/with-wine.sh. Wine hands a program no variable that begins
# with QT_, so each QT_NAME a test sets reaches it as WINEQT_NAME, which wine
# passes on without the prefix; QtTest writes to standard error only when
# QT_FORCE_STDERR_LOGGING says so (it logs to the debugger otherwise).
set -u
[ -n "${WINEPREFIX:-}" ] || { echo "wine-test.sh: run ctest inside tests/support/with-wine.sh" >&2; exit 2; }
for name in $(compgen -e); do
  case $name in
    QT_*) export "WINE$name=${!name}" ;;
  esac
done
export WINEQT_FORCE_STDERR_LOGGING=1
# The offscreen platform of a static Qt for Windows reads fonts from a folder
# (Qt's lib/fonts unless told): the host's DejaVu, which fontconfig gives the
# Linux tests.
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-Z:/usr/share/fonts/truetype/dejavu}
exec wine "$@" </dev/null
