# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes vekfinder_VERSION_ARCH.deb from the
# install rules. Debian's dpkg-shlibdeps computes the library dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vekfinder)
set(CPACK_PACKAGE_VENDOR "VekFinder developers")
set(CPACK_PACKAGE_CONTACT "VekFinder developers <vekfinder@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the collectible items on the VEK game map")
set(CPACK_PACKAGE_DESCRIPTION
  "VekFinder grabs the desktop while the browser game VEK shows its map, looks
for collectible items on it, circles every find in its preview and writes
their positions to a text file. The command vekfind runs the same searches
on saved screenshots.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A helper for a game's players, not a game: Debian's games section is for
# games, with their programs in /usr/games. The menu still lists it under Games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The computed dependencies also bring the X11 platform plugin the window
# needs: Debian 12 ships it in libqt6gui6 itself (qt6-qpa-plugins holds only
# the VNC and touch plugins). The package test checks that the package which
# holds the plugin is among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The maintainer scripts link the GNOME Shell extension's form that fits the
# installed shell (data/CMakeLists.txt says why).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/data/debian/postinst ${PROJECT_SOURCE_DIR}/data/debian/postrm
  ${PROJECT_SOURCE_DIR}/data/debian/triggers)
include(CPack)
