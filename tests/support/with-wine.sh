#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# with-wine.sh COMMAND...: runs COMMAND with a wine prefix of its own
# (WINEPREFIX, made fresh and removed afterwards) and its own wineserver,
# which is stopped afterwards, whatever COMMAND did. WINEDEBUG=-all keeps
# wine's notes off the programs' standard error. Wine passes no variable that
# begins with QT_ to a program: spell them WINEQT_... instead.
set -u
command -v wine >/dev/null || { echo "with-wine.sh: wine is missing (scripts/packages.sh, WINDOWS_PACKAGES)" >&2; exit 1; }
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vek-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
# A fresh prefix would offer to install Mono and Gecko; nothing here needs them.
# winemenubuilder would copy each shortcut a program makes into the host's
# own menus (~/.local/share/applications): off.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One wineserver for every program COMMAND runs. Wine's system processes
# (services, explorer, ...) start with the first program and inherit its
# streams, so a caller reading that program's output through a pipe would
# wait for them forever: they are started here, their streams on /dev/null.
wineserver -p
if ! wine cmd /c exit </dev/null >/dev/null 2>&1; then
  echo "with-wine.sh: wine does not start in $WINEPREFIX" >&2
  exit 1
fi

"$@"
