#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages the project needs, by purpose, on Debian 12 and 13. Sourced
# by the other scripts.
# shellcheck disable=SC2034  # the lists are read by the scripts that source this

# The release this runs on, from /etc/os-release. Most names are the same on
# both; where they differ, the lists below take them from here.
DEBIAN_RELEASE=$(. /etc/os-release 2>/dev/null && echo "${ID:-unknown} ${VERSION_CODENAME:-}")
case $DEBIAN_RELEASE in
  "debian trixie")
    DEBIAN_RELEASE_NAME="Debian 13 (trixie)"
    # The fuzzer's clang and its sanitizer runtimes: the release's own version.
    CLANG_VERSION=19
    # Plasma 6: the KDE portal's backend is a Qt 6 program, so its QML
    # modules and Wayland platform plugin are Qt 6's, and plasma-workspace
    # keeps its QML folders under qt6/.
    KDE_PORTAL_PACKAGES=(qt6-wayland qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
      qml6-module-qtquick-templates qml6-module-org-kde-kirigami)
    PLASMA_QML_QT=qt6
    # libqt6gui6 recommends these two on Debian 13 as well, so apt installs
    # them with the package: the SVG image plugin and the Wayland platform.
    QT_RECOMMENDED_PACKAGES=(qt6-svg-plugins qt6-wayland)
    ;;
  *)
    DEBIAN_RELEASE_NAME="Debian 12 (bookworm)"
    # Anything else gets Debian 12's names, and ensure_packages says so.
    [ "$DEBIAN_RELEASE" = "debian bookworm" ] \
      || DEBIAN_RELEASE_NAME="$DEBIAN_RELEASE, neither Debian 12 nor 13, with Debian 12's names"
    CLANG_VERSION=14
    # Plasma 5: the KDE portal's backend is a Qt 5 program.
    KDE_PORTAL_PACKAGES=(qtwayland5 qml-module-org-kde-kirigami2 qml-module-qtquick-controls2 qml-module-qtquick-layouts
      qml-module-qtgraphicaleffects qml-module-qtquick-window2)
    PLASMA_QML_QT=qt5
    QT_RECOMMENDED_PACKAGES=()
    ;;
esac
# The format stage's clang-format: one version on both releases (Debian 12
# has it since a point release), since each version lays some code out its own way.
CLANG_FORMAT=clang-format-19

BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-qpa-plugins libgl-dev libbenchmark-dev libxcb1-dev
  # CMake finds the Wayland client library and the protocols through pkg-config;
  # none of the packages above brings it on a minimal system.
  pkgconf
  # rsvg-convert draws the icon's fixed sizes from its SVG.
  librsvg2-bin
  # lupdate and lrelease make the translations; qt6-tools-dev has CMake's
  # Qt6LinguistTools package for them.
  qt6-l10n-tools qt6-tools-dev
  # "Show on desktop" on Wayland: the client library, wayland-scanner, and the
  # xdg-output and xdg-shell protocols (the layer shell's is in src/app/overlay/protocols);
  # KWin's fake input protocol, through which its test clicks.
  libwayland-dev wayland-protocols plasma-wayland-protocols)
# The Debian 13 root the tests run in by hand (tests/support/with-trixie.sh)
# is made with debootstrap; what it holds is listed in tests/support/trixie-packages.txt.
DEBIAN13_ROOT_PACKAGES=(debootstrap)
# cpack -G DEB: dpkg-shlibdeps (dpkg-dev) computes the library dependencies,
# and CPack picks the binaries out with file.
PACKAGE_PACKAGES=(dpkg-dev file)
RUN_PACKAGES=(qt6-qpa-plugins libwayland-client0)
# The Windows build (scripts/windows-qt.sh, scripts/windows-build.sh) and its
# test under wine: Debian's mingw-w64 with posix threads (std::thread), 64-bit
# wine and its fonts, and NSIS for the installer. Qt for Windows is built from
# Debian's qt6-base source: apt-get source needs dpkg-source (dpkg-dev) and the
# archive's keyring for its deb-src line; Ninja builds it. The host's Qt tools
# (qt6-base-dev-tools: moc, rcc, uic) and lrelease serve the cross build, and
# qt6-translations-l10n holds Qt's own German that travels with the programs.
# icotool (icoutils) packs the icon's sizes into the .ico of vekfinder.exe.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine nsis
  dpkg-dev debian-archive-keyring ninja-build icoutils
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  # The portable zip (scripts/windows-package.sh) and its test; the test's
  # German Windows is wine in a de_DE.UTF-8 locale that localedef makes from
  # the locales package's sources.
  zip unzip locales)
# Tests drive real windows on a virtual X server with a window manager.
TEST_PACKAGES=(xvfb xauth openbox xdotool x11-utils x11-xserver-utils feh
  # The fuzz target over the finders: clang with libFuzzer and the sanitizer runtimes.
  "clang-$CLANG_VERSION" "libclang-rt-$CLANG_VERSION-dev"
  # The sources' format is checked against .clang-format, the shell scripts
  # with shellcheck, the links of the docs with python3, and the Python
  # scripts with pyflakes3 (names used but never defined, imports never used).
  "$CLANG_FORMAT" shellcheck python3 pyflakes3
  # The links' check lists the Markdown files git tracks; a clone made
  # elsewhere and copied in brings no git along.
  git
  # scripts/readme-pictures.sh packs the pictures of docs/ with optipng,
  # losslessly and at its best, as the test kit writes its own pictures
  # lightly compressed for speed.
  optipng
  # setpriv runs the read-only directory test as an unprivileged user.
  util-linux
  # The package's desktop entry, metadata and manual pages go through their validators.
  desktop-file-utils appstream man-db
  # lintian checks the Debian package as Debian's archive would.
  lintian
  # What apt brings a player beside the package's dependencies, their
  # Recommends (the package test checks they are here): libqt6gui6's GTK
  # platform theme gives Qt GNOME's look and font; the form tests run under
  # it with GNOME's font (Cantarell) and under KDE's settings with its font
  # (Noto Sans). libqt6core6's translations give Qt's own German, which the
  # tests in German read. Debian 13's libqt6gui6 recommends more (above).
  qt6-gtk-platformtheme qt6-translations-l10n fonts-cantarell fonts-noto-core "${QT_RECOMMENDED_PACKAGES[@]}"
  # A headless sway desktop with its screenshot portal: xdg-desktop-portal offers
  # screenshots only with an Access backend (-gtk) beside -wlr, and -wlr needs a
  # running pipewire.
  sway swaybg grim xwayland pipewire xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk dbus
  # A headless GNOME Shell with its screenshot portal; gsettings and dconf set
  # its wallpaper, gdbus its screenshot permission. gjs, GNOME's JavaScript
  # engine, checks that the shell extension parses.
  gnome-shell mutter xdg-desktop-portal-gnome dconf-service libglib2.0-bin gjs
  # A headless KWin (KDE Plasma) with its screenshot portal. The portal's
  # backend is a Qt Wayland program that builds its QML dialog even for a shot
  # that shows none, and gives up without the QML modules of
  # KDE_PORTAL_PACKAGES (Qt 5's or Qt 6's, by release); the two that only
  # plasma-workspace holds are fetched by with-kwin.sh. Breeze draws KWin's
  # window frames; dbus-monitor shows the portal's answers.
  kwin-wayland kwin-style-breeze xdg-desktop-portal-kde "${KDE_PORTAL_PACKAGES[@]}" dbus-bin
  # The Wayland tests read the program's message boxes over AT-SPI, and put
  # GTK windows that log the pointer under the marks.
  at-spi2-core gir1.2-atspi-2.0 python3-gi gir1.2-gtk-3.0
  # Qt's Wayland platform, which Debian 13's libqt6gui6 recommends (so apt
  # brings it to players there): the Wayland tests run the program as a
  # native Wayland client too. A player without it gets XWayland.
  qt6-wayland)

# ensure_packages PKG...: installs what is missing. As root it runs apt-get;
# otherwise it prints the one command to run and fails.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages on $DEBIAN_RELEASE_NAME. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing on $DEBIAN_RELEASE_NAME: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # apt's own lines show the progress, one per download and per package set
  # up; -q leaves out the progress bars that a log cannot show.
  apt-get update -q >&2 && apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# The KDE portal builds its screenshot dialog even for a shot that shows none,
# and gives up without two QML modules that only plasma-workspace holds (with
# a whole Plasma desktop as its dependencies). Its package is fetched once and
# just those folders are kept, under its version (Plasma 5 keeps them under
# qt5/, Plasma 6 under qt6/). Prints their folder, for the QML import path.
plasma_qml_folder() {
  local version cache fetch
  version=$(apt-cache policy plasma-workspace 2>/dev/null | sed -n 's/^ *Candidate: *//p')
  if [ -z "$version" ] || [ "$version" = "(none)" ]; then
    apt-get update -q >&2 || return 1
    version=$(apt-cache policy plasma-workspace | sed -n 's/^ *Candidate: *//p')
  fi
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/vekfinder-tests/plasma-qml-${version//:/_}
  if [ ! -d "$cache" ]; then
    mkdir -p "${cache%/*}" && fetch=$(mktemp -d "${cache%/*}/fetch.XXXXXX") || return 1
    (cd "$fetch" && apt-get download -q -o APT::Sandbox::User=root "plasma-workspace=$version" >&2 && dpkg-deb -x plasma-workspace_*.deb root) || {
      rm -rf "$fetch"
      return 1
    }
    mkdir -p "$fetch/qml/org/kde/plasma"
    local module
    for module in org/kde/plasma/workspace org/kde/plasma/lookandfeel; do
      cp -r "$fetch/root/usr/lib/x86_64-linux-gnu/$PLASMA_QML_QT/qml/$module" "$fetch/qml/$module" || {
        rm -rf "$fetch"
        return 1
      }
    done
    # Another run may have made it meanwhile: then its copy stays.
    mv -T "$fetch/qml" "$cache" 2>/dev/null
    rm -rf "$fetch"
  fi
  echo "$cache"
}
