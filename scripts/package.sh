#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds what the package ships in Release mode in
# build-package/ (no tests, no benchmark) and makes the Debian package
# build-package/vekfinder_VERSION_ARCH.deb with cpack.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
. "$here/scripts/packages.sh"
# shellcheck source=progress.sh
. "$here/scripts/progress.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
build="$here/build-package"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVEKFINDER_BUILD_TESTS=OFF -DVEKFINDER_BUILD_BENCH=OFF >/dev/null
build_with_progress "$build"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
echo "Made $(ls "$build"/vekfinder_*.deb)"
