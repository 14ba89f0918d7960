#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds in Release mode and starts vekfinder in the
# current directory (its files live there), passing the arguments on.
# A first start shows the installation and each build step as it goes; a
# start with nothing to do prints nothing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
. "$here/scripts/packages.sh"
# shellcheck source=progress.sh
. "$here/scripts/progress.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
# A configure that failed leaves a cache but no Makefile behind: configure
# again until one succeeded, so a second start after a fix goes on.
if [ ! -f "$here/build/Makefile" ]; then
  echo "Configuring the build in $here/build" >&2
  cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
build_with_progress "$here/build" vekfinder vekfind
exec "$here/build/src/app/vekfinder" "$@"
