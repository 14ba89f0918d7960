#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# as-user.sh COMMAND...: runs COMMAND as the unprivileged user nobody when
# started as root, so that file permissions apply to it; otherwise as is.
set -eu
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
command -v setpriv >/dev/null || { echo "as-user: setpriv (util-linux) is missing" >&2; exit 1; }
# nobody's home does not exist; its own temporary folder serves Qt and fontconfig.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown 65534:65534 "$home"
HOME=$home XDG_RUNTIME_DIR=$home setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
