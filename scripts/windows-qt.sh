#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows, static, from Debian's qt6-base source package of the
# version the Linux build uses, with Debian's mingw-w64 and the host's Qt
# tools, and prints the prefix it installed into. The prefix is kept under
# ~/.cache/vekfinder-windows/, named after the version and a hash of the
# configure line and the toolchain file, and reused while they stay as they
# are; the build folder (3.3 GB) is deleted once Qt is installed.
# VEK_WINDOWS_JOBS sets the build jobs (default: the cores, at most 6).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
. "$here/scripts/packages.sh"
ensure_packages "${WINDOWS_PACKAGES[@]}"

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
upstream=${version%%+*}
# Static, without what the programs never use. The +dfsg source lacks wintab
# (pen tablets), so tablet events are off; FreeType is Qt's own because the
# offscreen platform, on which the tests run, draws text with it.
configure=(-release -static -static-runtime -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests -no-pkg-config -no-opengl -no-feature-vulkan -no-dbus
  -no-feature-sql -no-feature-printsupport -no-icu -no-feature-zstd -no-openssl
  -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
  -no-feature-tabletevent)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
hash=$( { echo "$version ${configure[*]}"; cat "$toolchain"; } | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vekfinder-windows
prefix=$cache/qt-$upstream-$hash
done_stamp=$prefix/vekfinder-qt-built

mkdir -p "$cache"
# Two runs at once wait for one build.
exec 9>"$prefix.lock"
flock 9
if [ -f "$done_stamp" ]; then
  echo "$prefix"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Building Qt for Windows needs Debian's source of qt6-base; run this once as root." >&2
  exit 1
fi
# Debian's sources, from the archive's own signed index.
sources=/etc/apt/sources.list.d/vekfinder-deb-src.sources
if [ ! -f "$sources" ]; then
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' >"$sources"
fi
if ! apt-cache showsrc "qt6-base=$version" 2>/dev/null | grep -q '^Package:'; then
  apt-get update -q >&2
fi

echo "Building Qt $version for Windows into $prefix" >&2
rm -rf "$prefix"
mkdir -p "$prefix"
# The prefix records its toolchain file: it keeps a copy of its own, so that
# it does not depend on the clone it was built from.
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -q -o APT::Sandbox::User=root "qt6-base=$version" >&2)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
mkdir "$work/build"
jobs=${VEK_WINDOWS_JOBS:-$(nproc)}
[ "$jobs" -le 6 ] || jobs=6
start=$SECONDS
(
  cd "$work/build"
  "$source_dir/configure" -prefix "$prefix" "${configure[@]}" -- \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2
  nice cmake --build . --parallel "$jobs" >&2
  cmake --install . >&2
)
echo "$version ${configure[*]}" >"$done_stamp"
echo "Qt for Windows built in $((SECONDS - start)) s with $jobs jobs" >&2
echo "$prefix"
