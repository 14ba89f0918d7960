#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# installer.sh PACKAGE_DIR OUT_DIR LINUX_VEKFIND E2EKIT WORK: what
# scripts/windows-package.sh made (PACKAGE_DIR) from the programs in OUT_DIR,
# in a fresh wine prefix on Xvfb, as a player meets it:
# - the installer, silent, on a German Windows: exactly the program's files
#   in %LOCALAPPDATA%\Programs\VekFinder, byte for byte, a Start-menu entry
#   of the German name and the "Apps & features" values;
# - the installed programs: vekfind.exe writes the Linux vekfind's bytes on
#   a map and speaks German, Qt's own texts too; vekfinder.exe, started by
#   the Start-menu entry and closed as Windows closes a window, kept its
#   files in %LOCALAPPDATA%\VekFinder, not beside itself;
# - the uninstaller, silent, as "Apps & features" calls it: the program, the
#   entry and the registry key are gone, the player's files are as they were;
# - on an English Windows the entry has its English name;
# - the zip, unpacked into a folder whose name has a space and an umlaut:
#   vekfind.exe finds there and finds its translations, and vekfinder.exe
#   keeps its files in that folder.
# Wine's exit status says little (a 32-bit installer "succeeds" without
# doing anything): every step is checked on the files and the registry.
# Runs itself inside tests/support/with-xvfb.sh and with-wine.sh.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${WINEPREFIX:-}" ]; then
  exec "$here/../support/with-xvfb.sh" "$here/../support/with-wine.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
[ $# -eq 5 ] || { echo "usage: installer.sh PACKAGE_DIR OUT_DIR LINUX_VEKFIND E2EKIT WORK" >&2; exit 2; }
package=$(realpath "$1")
out=$(realpath "$2")
linux=$(realpath "$3")
kit=$(realpath "$4")
work=$(realpath -m "$5")
# shellcheck source=../support/shellkit.sh
. "$here/../support/shellkit.sh"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
summary() {
  echo "$failures checks failed; the files are in $work" >&2
  exit 1
}
# What follows needs what was checked so far (a start of a missing program
# would wait on wine's message box).
stop_if_failed() { [ "$failures" -eq 0 ] || summary; }
installer=$(find "$package" -maxdepth 1 -name 'vekfinder-*-windows-x64-setup.exe')
zip=$(find "$package" -maxdepth 1 -name 'vekfinder-*-windows-x64.zip')
[ -f "$installer" ] && [ -f "$zip" ] || { echo "installer.sh: no installer or zip in $package" >&2; exit 1; }
version=${installer##*/vekfinder-}
version=${version%-windows-x64-setup.exe}

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
"$kit" maps . || { echo "installer.sh: e2ekit cannot make the maps" >&2; exit 1; }
"$linux" map.png >linux.out || { echo "installer.sh: vekfind fails on the map" >&2; exit 1; }

# Wine takes the Windows display language and the code page of file names
# from the locale of its environment, which must exist: a German one of our own.
mkdir -p "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2>/dev/null \
  || { echo "installer.sh: localedef cannot make de_DE.UTF-8 (package locales)" >&2; exit 1; }
german() { LOCPATH=$work/locales LANG=de_DE.UTF-8 "$@"; }
english() { LANG=C.UTF-8 "$@"; }
# LANGUAGE is Linux's: on Windows it must change nothing.
export LANGUAGE=en
unset LC_ALL LC_MESSAGES

windows_path() { wine cmd /c echo "%$1%" </dev/null | tr -d '\r'; }
localappdata=$(winepath -u "$(windows_path LOCALAPPDATA)")
appdata=$(winepath -u "$(windows_path APPDATA)")
programs=$localappdata/Programs/VekFinder
own=$localappdata/VekFinder
menu=$appdata/Microsoft/Windows/Start\ Menu/Programs
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VekFinder'
german_entry="VekFinder – Item-Suche für Spielkarten.lnk"
english_entry="VekFinder – Game Map Item Finder.lnk"
installed_files="LICENSE.txt
installed.txt
translations
translations/qtbase_de.qm
translations/vekfinder_de.qm
translations/vekfinder_en.qm
uninstall.exe
vekfind.exe
vekfinder.exe"
# The zip is the program without the installer's two files.
zip_files=$(grep -vx -e installed.txt -e uninstall.exe <<<"$installed_files")

listing() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort); }
menu_entries() { find "$menu" -maxdepth 1 -name 'VekFinder*' -printf '%f\n' 2>/dev/null | LC_ALL=C sort; }
# registry_value NAME: the value's data as reg prints it, empty when missing.
registry_value() {
  wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' \
    | sed -n "s/^    $1    REG_[A-Z]*    //p"
}

# The program's files are those of the build, byte for byte.
same_as_build() {
  local folder=$1 file
  for file in vekfinder.exe vekfind.exe translations/qtbase_de.qm translations/vekfinder_de.qm \
    translations/vekfinder_en.qm; do
    cmp -s "$out/$file" "$folder/$file" || fail "$folder/$file is not the build's $file"
  done
  tr -d '\r' <"$folder/LICENSE.txt" | cmp -s "$here/../../LICENSE" - || fail "$folder/LICENSE.txt is not the licence"
}

# vekfind_works EXE LANGUAGE_RUNNER: the finds are Linux's bytes, and --help
# is German on a German Windows (Qt's own line too) and English on an English
# one, whatever LANGUAGE says.
vekfind_works() {
  local exe=$1
  wine "$exe" map.png >windows.out 2>windows.err </dev/null
  cmp -s linux.out windows.out || fail "$exe finds other than vekfind: $(cmp linux.out windows.out 2>&1; cat windows.err)"
  [ "$(wc -l <windows.out)" -ge 10 ] || fail "$exe finds too little on the map to mean anything"
  german wine "$exe" --help >help-de.txt 2>&1 </dev/null
  grep -q '^Aufruf: .*vekfind.exe \[Optionen\] BILD' help-de.txt \
    || fail "$exe --help is not German on a German Windows: $(head -3 help-de.txt)"
  grep -q 'Zeigt Hilfe zu den Kommandozeilenoptionen an' help-de.txt \
    || fail "$exe --help lacks Qt's own German: $(sed -n 6p help-de.txt)"
  LANGUAGE=de english wine "$exe" --help >help-en.txt 2>&1 </dev/null
  grep -q '^Usage: .*vekfind.exe \[options\] IMAGE' help-en.txt && grep -q 'Displays help on commandline options' help-en.txt \
    || fail "$exe --help is not English on an English Windows with LANGUAGE=de: $(head -3 help-en.txt)"
}

window_shows() { xdotool search --onlyvisible --classname '^vekfinder\.exe$' >/dev/null 2>&1; }
# Whether a vekfinder.exe of this prefix runs: a start through a shortcut
# need not wait for the program it starts.
window_runs() {
  local pid
  for pid in $(pgrep -x vekfinder.exe); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
window_ended() { ! window_runs; }

# run_window LOG COMMAND...: starts the window by COMMAND, waits for it to
# show, closes it as Windows closes a window (WM_CLOSE) and waits for it to
# end, which saves config.cfg.
run_window() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 </dev/null
  if ! wait_until 60 window_shows; then
    fail "the window of $* did not show: $(cat "$log")"
  else
    wine taskkill /im vekfinder.exe </dev/null >"$log.taskkill" 2>&1
    wait_until 30 window_ended || fail "the window of $* did not end when closed: $(cat "$log")"
  fi
}

# --- Installed on a German Windows ---
german wine "$installer" /S </dev/null
[ "$(listing "$programs")" = "$installed_files" ] \
  || fail "the installed files differ: $(diff <(echo "$installed_files") <(listing "$programs"))"
same_as_build "$programs"
grep -q 'VekFinder' "$programs/installed.txt" 2>/dev/null || fail "installed.txt does not say what it is for"
[ "$(menu_entries)" = "$german_entry" ] || fail "the Start menu holds '$(menu_entries)', not the German entry"
folder="$(windows_path LOCALAPPDATA)\\Programs\\VekFinder"
grep -aqF "$folder\\vekfinder.exe" "$menu/$german_entry" 2>/dev/null \
  || fail "the Start-menu entry does not lead to $folder\\vekfinder.exe"
stop_if_failed

while IFS='|' read -r name data; do
  value=$(registry_value "$name")
  [ "$value" = "$data" ] || fail "registry $name is '$value', not '$data'"
done <<EOF
DisplayName|VekFinder
DisplayVersion|$version
Publisher|VekFinder developers
DisplayIcon|$folder\\vekfinder.exe,0
InstallLocation|$folder
UninstallString|"$folder\\uninstall.exe"
QuietUninstallString|"$folder\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF
size=$(registry_value EstimatedSize)
actual=$(du -sk --apparent-size --exclude=uninstall.exe --exclude=installed.txt "$programs" | cut -f1)
[ -n "$size" ] && [ $((size)) -ge $((actual * 9 / 10)) ] && [ $((size)) -le $((actual * 11 / 10)) ] \
  || fail "EstimatedSize is '$size' KB, the program is $actual KB"

vekfind_works "$programs/vekfind.exe"

# Started from the Start menu, as a player starts it, from another folder.
run_window window.log wine start /unix "$menu/$german_entry"
[ -f "$own/config.cfg" ] || fail "the installed window kept no config.cfg in %LOCALAPPDATA%\\VekFinder"
[ ! -e "$programs/config.cfg" ] && [ ! -e "$work/config.cfg" ] \
  || fail "the installed window wrote config.cfg beside itself or where it was started"

# The player's files, as a few rounds would leave them.
cp map.png "$own/screen.png"
cp map.png "$own/background.png"
cp map.png "$own/div.png"
cp linux.out "$own/results.dat"
printf 'a footprint of the player\n' >"$own/footprints.txt"
(cd "$own" && sha256sum ./* >"$work/player-files.sha256")

# --- Uninstalled as "Apps & features" does it ---
quiet=$(registry_value QuietUninstallString)
uninstaller=${quiet#\"}
uninstaller=${uninstaller%%\"*}
[ "$quiet" = "\"$uninstaller\" /S" ] || fail "QuietUninstallString '$quiet' is not a quoted program and /S"
wine "$uninstaller" /S </dev/null
# The uninstaller runs on from a copy of itself so that it can remove itself.
wait_until 60 test ! -e "$programs" || fail "the uninstaller left $(listing "$programs" | tr '\n' ' ')"
[ -z "$(menu_entries)" ] || fail "the uninstaller left the Start-menu entry $(menu_entries)"
wine reg query "$key" </dev/null >reg-after.txt 2>&1
! grep -q DisplayName reg-after.txt || fail "the uninstaller left the registry key $key"
(cd "$own" && sha256sum -c --quiet "$work/player-files.sha256") || fail "the uninstaller changed the player's files"
[ "$(listing "$own")" = "$(printf '%s\n' background.png config.cfg div.png footprints.txt results.dat screen.png)" ] \
  || fail "the player's folder holds other than the player's files: $(listing "$own" | tr '\n' ' ')"

# --- On an English Windows: the entry in English ---
english wine "$installer" /S </dev/null
[ "$(menu_entries)" = "$english_entry" ] || fail "the Start menu holds '$(menu_entries)', not the English entry"

# --- The zip, unpacked where Windows users unpack things ---
portable="$work/Spiele Ä/VekFinder $version"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable" || fail "the zip does not unpack"
[ "$(listing "$portable")" = "$zip_files" ] || fail "the zip's files differ: $(diff <(echo "$zip_files") <(listing "$portable"))"
stop_if_failed
same_as_build "$portable"
vekfind_works "$portable/vekfind.exe"
# As a double click starts it: in its own folder.
cd "$portable" || exit 1
run_window "$work/portable.log" wine start vekfinder.exe
cd "$work" || exit 1
[ -f "$portable/config.cfg" ] || fail "the portable window kept no config.cfg in its folder"
[ "$(find "$own" -newer "$work/player-files.sha256" | wc -l)" -eq 0 ] \
  || fail "the portable window wrote into %LOCALAPPDATA%\\VekFinder"

[ "$failures" -eq 0 ] || summary
echo "installed, ran, uninstalled and ran from the zip $version: every check held"
