#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package.sh BUILD_DIR EXPECTED_FILES
#
# Makes the Debian package from an already built BUILD_DIR, unpacks it into a
# scratch root and checks what a player gets from it: exactly the expected
# files, library dependencies that bring the X11 platform plugin, no error or
# warning from lintian but those its overrides explain, a desktop entry,
# metadata and manual pages that their own validators accept, and the
# installed programs working. The window is started by the desktop entry's own
# Exec line (run inside with-xvfb.sh) with a scratch home, and must keep its
# files in its own folder there, not in the home folder.
set -uo pipefail
# shellcheck source=../support/shellkit.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shellkit.sh"

build=$1
expected=$2
appId=io.github.vekfinder.VekFinder
work=$(mktemp -d)
app=""
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
fatal() { echo "FAIL: $*" >&2; exit 1; }

# ---- the package ----

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fatal "cpack -G DEB failed"; }
debs=("$work"/out/vekfinder_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fatal "expected one vekfinder_*.deb, cpack made: $(ls "$work/out")"
deb=${debs[0]}
root="$work/root"
dpkg -x "$deb" "$root" || fatal "dpkg -x cannot unpack $deb"

(cd "$root" && find . \( -type f -o -type l \) -printf '/%P\n' | LC_ALL=C sort) >"$work/files.txt"
diff -u "$expected" "$work/files.txt" >"$work/files.diff" \
  || fail "the package does not hold exactly the expected files (- expected, + packaged):
$(tail -n +3 "$work/files.diff")"
for program in vekfinder vekfind; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done

# The window needs Qt's X11 platform plugin, a file of whichever Debian
# package holds it; the computed library dependencies must bring that package.
depends=$(dpkg-deb -f "$deb" Depends)
xcbPlugin=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' 2>/dev/null | head -n 1 | cut -d: -f1)
[ -n "$xcbPlugin" ] || fatal "no installed package holds Qt's xcb platform plugin"
# The marks over a Wayland desktop go through the program's own Wayland connection.
for package in "$xcbPlugin" libqt6widgets6 libc6 libwayland-client0; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" \
    || fail "Depends does not name $package: $depends"
done

# Debian's own checks of a package. An override (usr/share/lintian/overrides)
# says why a tag does not apply; lintian then reports it as overridden, and
# an override without its reason on the line before is no explanation.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 \
  || fail "lintian finds faults in the package: $(grep -v 'with root privileges' "$work/lintian.log")"
overrides="$root/usr/share/lintian/overrides/vekfinder"
if [ -f "$overrides" ]; then
  awk '!/^#/ && NF && prev !~ /^#/ { print "line " NR ": " $0 } { prev = $0 }' "$overrides" >"$work/unexplained.txt"
  [ ! -s "$work/unexplained.txt" ] || fail "lintian overrides without a reason: $(cat "$work/unexplained.txt")"
fi
# What Debian asks of every package's documentation: a copyright file in the
# machine-readable format (lintian reads it as such when it says so).
head -n 1 "$root/usr/share/doc/vekfinder/copyright" \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "the Maintainer field has no name and address: $maintainer"
# The release the package is, in the changelog and in the software centre's metadata.
version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/doc/vekfinder/changelog.gz" | head -n 1 | grep -q "^vekfinder ($version)" \
  || fail "the changelog's latest entry is not version $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$appId.metainfo.xml" \
  || fail "the metadata names no release $version"

# apt installs the Recommends of what the package depends on (libqt6gui6's
# GTK platform theme gives Qt a GNOME session's look): the program here runs
# with them, as on a player's machine.
while read -r package; do
  while read -r recommended; do
    [ -n "$recommended" ] || continue
    dpkg-query -W -f='${Status}' "$recommended" 2>/dev/null | grep -q 'install ok installed' \
      || fail "$recommended, recommended by $package, is not installed (scripts/packages.sh installs the test packages)"
  done < <(dpkg-query -W -f='${Recommends}\n' "$package" 2>/dev/null | sed 's/([^)]*)//g; s/|[^,]*//g' | tr ',' '\n' | tr -d ' ')
done < <(sed 's/([^)]*)//g; s/|[^,]*//g' <<<"$depends" | tr ',' '\n' | tr -d ' ')

# ---- desktop entry, metadata, manual pages ----

desktop="$root/usr/share/applications/$appId.desktop"
desktop-file-validate "$desktop" >"$work/validate.log" 2>&1 \
  || fail "desktop-file-validate rejects the desktop entry: $(cat "$work/validate.log")"
appstreamcli validate --no-net "$root/usr/share/metainfo/$appId.metainfo.xml" >"$work/validate.log" 2>&1 \
  || fail "appstreamcli rejects the metadata: $(cat "$work/validate.log")"
grep -qx "Icon=$appId" "$desktop" || fail "the desktop entry does not name the icon $appId"

for page in vekfind vekfinder; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/$page.1.gz" \
    >"$work/$page.txt" 2>"$work/man.log"
  [ -s "$work/$page.txt" ] && [ ! -s "$work/man.log" ] \
    || fail "man --warnings complains about $page.1: $(cat "$work/man.log")"
done
# Every option vekfind's --help offers has its own entry in the manual page:
# a line of its own that starts with it (after a short form, if any).
"$root/usr/bin/vekfind" --help >"$work/help.txt" || fail "vekfind --help failed"
while read -r option; do
  grep -qE -- "^ +(-[a-z], )?$option( |$)" "$work/vekfind.txt" \
    || fail "the manual page of vekfind has no entry for $option"
done < <(grep -oE -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u)

# ---- the installed vekfind ----

[ "$("$root/usr/bin/vekfind" --version)" = "vekfind $(dpkg-deb -f "$deb" Version)" ] \
  || fail "the installed vekfind does not tell the package's version"
"$root/usr/bin/vekfind" "$root/usr/share/icons/hicolor/16x16/apps/$appId.png" >"$work/finds.txt" 2>"$work/vekfind.log" \
  || fail "the installed vekfind cannot search an image: $(cat "$work/vekfind.log")"

# ---- started from the menu ----

# group_key GROUP KEY: a key's string in one group of the entry.
group_key() { sed -n "/^\[$1\]\$/,/^\[/{s/^$2=//p}" "$desktop"; }
# The Exec line, taken apart as desktops do: the key's string escapes first
# (only \\ occurs in ours), then double-quoted arguments with the shell's own
# backslash rules. It has no field codes to fill in.
exec=$(group_key "Desktop Entry" Exec)
exec=${exec//\\\\/\\}
menuCommand=()
eval "menuCommand=($exec)"
wmClass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ ${#menuCommand[@]} -gt 0 ] || fatal "the desktop entry has no Exec line"
# A plain command a player can read, not a shell line.
[ "${menuCommand[*]}" = "vekfinder --own-folder" ] \
  || fail "the desktop entry's Exec is not \"vekfinder --own-folder\": ${menuCommand[*]}"
grep -qE -- "^ +--own-folder$" "$work/vekfinder.txt" || fail "the manual page of vekfinder has no entry for --own-folder"
# A right click on the entry asks the folder's VekFinder for a request.
[ "$(group_key "Desktop Entry" Actions)" = "take-screen;find;" ] || fail "the desktop entry offers no requests"
for request in take-screen find; do
  [ "$(group_key "Desktop Action $request" Exec)" = "vekfinder --own-folder --$request" ] \
    || fail "the desktop entry's $request action does not run \"vekfinder --own-folder --$request\""
  grep -qE -- "^ +--$request( |$)" "$work/vekfinder.txt" || fail "the manual page of vekfinder has no entry for --$request"
done

# run_from_menu HOME XDG_DATA_HOME FOLDER: starts the Exec line with that home
# (and XDG_DATA_HOME, when not empty), checks that the window runs in FOLDER,
# closes it and checks that config.cfg landed there and not in the home.
run_from_menu() {
  local home=$1 dataHome=$2 folder=$3 win
  mkdir -p "$home"
  (
    # Desktops start their entries in the home folder.
    cd "$home" || exit 1
    export HOME="$home" PATH="$root/usr/bin:$PATH"
    if [ -n "$dataHome" ]; then export XDG_DATA_HOME="$dataHome"; else unset XDG_DATA_HOME; fi
    exec "${menuCommand[@]}"
  ) >"$work/app.log" 2>&1 &
  app=$!
  win=$(wait_until 30 main_window)
  if [ -z "$win" ]; then
    fail "no window appeared from the desktop entry's Exec line: $(cat "$work/app.log")"
    return
  fi
  xprop -id "$win" WM_CLASS | grep -qF ", \"$wmClass\"" \
    || fail "the window's X class is not the desktop entry's StartupWMClass $wmClass: $(xprop -id "$win" WM_CLASS)"
  [ "$(readlink "/proc/$app/exe")" = "$root/usr/bin/vekfinder" ] \
    || fail "the desktop entry started $(readlink "/proc/$app/exe"), not the installed vekfinder"
  [ "$(readlink "/proc/$app/cwd")" = "$folder" ] \
    || fail "from the menu vekfinder runs in $(readlink "/proc/$app/cwd"), expected $folder"
  # Closed as a task bar closes it: Alt+F4 sent right after the activation
  # could reach openbox before it had seen the focus move, and close nothing.
  "$build/tests/e2e/e2ekit" close "$win" || fail "cannot ask the window manager to close the window"
  # A window that stays open fails here, then ends, rather than holding the
  # wait below until the test's timeout.
  wait_until 30 app_ended || { fail "vekfinder did not end when its window closed: $(cat "$work/app.log")"; kill "$app"; }
  wait "$app"
  local status=$?
  app=""
  [ "$status" -eq 0 ] || fail "vekfinder ended with status $status: $(cat "$work/app.log")"
  [ -f "$folder/config.cfg" ] || fail "no config.cfg in $folder after the window closed"
  [ ! -e "$home/config.cfg" ] || fail "config.cfg was written into the home folder $home"
}

# The folder is made when missing; XDG_DATA_HOME moves it.
run_from_menu "$work/home1" "" "$work/home1/.local/share/vekfinder"
run_from_menu "$work/home2" "$work/data" "$work/data/vekfinder"

[ "$failures" -eq 0 ] || exit 1
echo "package: $(basename "$deb"), $(wc -l <"$work/files.txt") files; all checks passed"
