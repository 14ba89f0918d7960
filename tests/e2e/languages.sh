#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# languages.sh VEKFINDER VEKFIND E2EKIT ARTIFACTS
#
# The built programs started as a player starts them, once with LANGUAGE=de
# and once with LANGUAGE=fr (no French translation: English), on a desktop
# that shows a map, on a session bus of the script's own that brings AT-SPI,
# over which the window's and its message box's texts are read. The window,
# the message box of a faulty footprints.txt and vekfind's error line speak
# the language, and a find on the same desktop writes results.dat byte for
# byte alike in both.
set -uo pipefail
# shellcheck source=../support/shellkit.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shellkit.sh"

vekfinder=$1
vekfind=$2
kit=$3
artifacts=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

work=$(mktemp -d)
mkdir -p "$artifacts"
rm -rf "${artifacts:?}"/*
app=""
step="start"
language=""

trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL [$language: $step] $*" >&2
  "$kit" grab "$artifacts/failure-desktop.png" >/dev/null 2>&1 || true
  cp -r "$work" "$artifacts/failure-files" 2>/dev/null
  echo "a screenshot of the desktop and the working files are in $artifacts" >&2
  exit 1
}

# start_app ARGS...: VekFinder in the current folder, in $language, readable
# over AT-SPI; sets app.
start_app() {
  LANGUAGE=$language LANG=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$vekfinder" "$@" >>"$work/$language-vekfinder.log" 2>&1 &
  app=$!
}

stop_app() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}

# shown ROLE NAME: the program shows an object of that role and name.
shown() { /usr/bin/python3 "$here/shown.py" "$app" 2>/dev/null | grep -qxF "$1"$'\t'"$2"; }

# read_box: the text of the program's message box, whose button is pressed; sets box.
box=""
read_box() { box=$(/usr/bin/python3 "$here/../wayland/alerts.py" "$app" close); }

# The find's count is set once results.dat is written and closed.
found_some() {
  /usr/bin/python3 "$here/shown.py" "$app" 2>/dev/null | grep -qx $'label\t[1-9][0-9]*'
}

"$kit" maps "$work" || fail "cannot make the map"
feh --bg-fill --no-fehbg "$work/map.png" || fail "feh cannot show the map"

# What each language is expected to show: the Take Screen button, the start
# of the faulty footprints.txt's message, and vekfind's line for a missing file.
declare -A button=([de]="Aufnehmen" [fr]="Take Screen")
declare -A faults=([de]="Diese Zeilen von footprints.txt sind falsch" [fr]="These lines of footprints.txt are wrong")
declare -A missing=([de]="vekfind: nosuch.png: Datei nicht gefunden" [fr]="vekfind: nosuch.png: File not found")
# shellcheck disable=SC1111  # the German quotation marks are meant
declare -A usage=([de]="„vekfind --help“ gibt weitere Informationen." [fr]="Try 'vekfind --help' for more information.")

for language in de fr; do
  step="message box"
  mkdir -p "$work/$language-box" && cd "$work/$language-box" || fail "no working folder"
  printf 'item Broken\n' >footprints.txt
  start_app
  wait_until 30 read_box || fail "AT-SPI shows no message box"
  [[ "$box" == "${faults[$language]}"* ]] || fail "the message box says: $box"

  step="window"
  wait_until 30 shown push-button "${button[$language]}" \
    || fail "no button \"${button[$language]}\"; shown: $(/usr/bin/python3 "$here/shown.py" "$app" | tr '\t\n' ': ')"
  stop_app

  step="find"
  mkdir -p "$work/$language-find" && cd "$work/$language-find" || fail "no working folder"
  start_app --find
  wait_until 60 found_some || fail "the find shows no count; shown: $(/usr/bin/python3 "$here/shown.py" "$app" | tr '\t\n' ': ')"
  stop_app
  [ -s results.dat ] || fail "results.dat is empty"
  cp results.dat "$artifacts/$language-results.dat"

  step="vekfind"
  line=$(LANGUAGE=$language LANG=C.UTF-8 "$vekfind" nosuch.png 2>&1)
  [ "$line" = "${missing[$language]}" ] || fail "vekfind says: $line"
  line=$(LANGUAGE=$language LANG=C.UTF-8 "$vekfind" 2>&1 | tail -n 1)
  [ "$line" = "${usage[$language]}" ] || fail "vekfind's usage error ends: $line"
done

# The other ways players set the language, each alone: LC_MESSAGES and LANG
# as their locale, LANGUAGE over them; a messages locale of C or POSIX keeps
# English, as it does in gettext programs. The locales named need not exist
# on the machine: the C library then keeps "C", which Qt switches to C.UTF-8,
# silently in Debian 12's Qt 6.4, with a note on standard error in Debian 13's
# Qt 6.8 (for LC_ALL=C too). That note is Qt's about the machine, not a line
# of vekfind's, and is left out.
step="locale variables"
qtLocaleNote='/^Detected locale ".*", which is not UTF-8\.$/,/^for more information\.$/d'
for setting in "de LANG=C.UTF-8 LC_MESSAGES=de_DE.UTF-8" "de LANG=de_DE.UTF-8" "de LANG=en_US.UTF-8 LANGUAGE=de" \
  "fr LANG=de_DE.UTF-8 LC_MESSAGES=en_US.UTF-8" "fr LANG=de_DE.UTF-8 LC_ALL=C LANGUAGE=de" "fr LANGUAGE=de"; do
  language=${setting%% *}
  read -ra variables <<<"${setting#* }"
  line=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${variables[@]}" "$vekfind" nosuch.png 2>&1 | sed "$qtLocaleNote")
  [ "$line" = "${missing[$language]}" ] || fail "with ${setting#* } vekfind says: $line"
done

language=both
step="results"
cmp "$work/de-find/results.dat" "$work/fr-find/results.dat" \
  || fail "results.dat differs between German and English"
echo "PASS: German and English windows, message boxes and vekfind lines; results.dat alike"
