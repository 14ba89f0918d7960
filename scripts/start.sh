#!/usr/bin/env bash
# Installs what is missing, builds in Release mode and starts vekfinder in the
# current directory (its files live there), passing the arguments on.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$here/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" --parallel "$(nproc)" --target vekfinder vekfind >/dev/null
exec "$here/build/src/app/vekfinder" "$@"
