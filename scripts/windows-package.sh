#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# windows-package.sh: makes what a Windows player downloads from what
# scripts/windows-build.sh put into build-windows/out/, in
# build-windows/package/:
#   vekfinder-VERSION-windows-x64-setup.exe  the installer (NSIS,
#       data/windows/installer.nsi): per user, no administrator rights;
#   vekfinder-VERSION-windows-x64.zip  the portable program: vekfinder.exe,
#       vekfind.exe, translations/ and the licence, to run from any folder.
# Both hold the same files, LICENSE.txt with them (the GPL travels with the
# program). VERSION is the project's CMake version, as the build recorded it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
. "$here/scripts/packages.sh"
ensure_packages "${WINDOWS_PACKAGES[@]}"
build=$here/build-windows
out=$build/out
[ -f "$out/vekfinder.exe" ] && [ -f "$out/vekfind.exe" ] \
  || { echo "windows-package.sh: no programs in $out; run scripts/windows-build.sh first" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "windows-package.sh: no project version in $build/CMakeCache.txt" >&2; exit 1; }
icon=$build/src/app/vekfinder_windows/vekfinder.ico
package=$build/package
stage=$package/stage
name=vekfinder-$version-windows-x64
start=$SECONDS

rm -rf "$package"
mkdir -p "$stage"
cp -r "$out/." "$stage/"
# Notepad reads LF too, but older ones show one long line.
sed 's/$/\r/' "$here/LICENSE" >"$stage/LICENSE.txt"

# One list of the files for the installer and the uninstaller, which removes
# them by name.
files=$package/files.nsh
{
  echo '!macro InstallFiles'
  (cd "$stage" && find . -type d -printf '%P\n' | LC_ALL=C sort) | while read -r folder; do
    echo "  SetOutPath \"\$INSTDIR${folder:+\\${folder//\//\\}}\""
    (cd "$stage" && find "./$folder" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort) | while read -r file; do
      echo "  File \"$stage/${folder:+$folder/}$file\""
    done
  done
  echo '!macroend'
  echo '!macro RemoveFiles'
  (cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort) | while read -r file; do
    echo "  Delete \"\$INSTDIR\\${file//\//\\}\""
  done
  # Deepest first, and only when empty.
  (cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r) | while read -r folder; do
    echo "  RMDir \"\$INSTDIR\\${folder//\//\\}\""
  done
  echo '!macroend'
} >"$files"

size_kb=$(du -sk --apparent-size "$stage" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$files" -DLICENSE="$here/LICENSE" \
  -DICON="$icon" -DSIZE_KB="$size_kb" -DOUTFILE="$package/$name-setup.exe" "$here/data/windows/installer.nsi"
(cd "$stage" && zip -q -X -r -9 "$package/$name.zip" .)

echo "Packaged for Windows in $((SECONDS - start)) s:"
(cd "$package" && stat -c '%n %s' "$name-setup.exe" "$name.zip")
