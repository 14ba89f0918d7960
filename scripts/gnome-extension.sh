#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# gnome-extension.sh [--check]: makes the two forms of the GNOME Shell
# extension from its one body, data/gnome-shell/circles.js (without its first
# line, the licence's): each form's extension.js is its template with the
# body in place of the line @CIRCLES@.
#   extension-43.js.in -> vekfinder-circles@vekfinder.github.io/ (GNOME 43, 44)
#   extension-45.js.in -> 45/vekfinder-circles@vekfinder.github.io/ (GNOME 45 and later)
# Both are kept in the clone, so that either folder is a whole extension as it
# stands (the tests and the install take them from there). Run it after
# editing the body or a template.
#
# --check changes nothing: it fails, naming the file, where an extension.js
# is not what the body and its template make (the test command's format stage).
set -euo pipefail
dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data/gnome-shell" && pwd)
uuid=vekfinder-circles@vekfinder.github.io
check=0
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *)
    echo "usage: gnome-extension.sh [--check]" >&2
    exit 2
    ;;
esac

stale=0
for form in 43:$uuid 45:45/$uuid; do
  template=$dir/extension-${form%%:*}.js.in
  target=$dir/${form#*:}/extension.js
  made=$(tail -n +2 "$dir/circles.js" | sed -e '/^@CIRCLES@$/{r /dev/stdin' -e 'd}' "$template")
  if [ "$check" -eq 1 ]; then
    [ "$made" = "$(cat "$target")" ] && continue
    echo "${target#"$dir"/}: not what circles.js and $(basename "$template") make (bash scripts/gnome-extension.sh makes it)" >&2
    stale=$((stale + 1))
  else
    printf '%s\n' "$made" >"$target"
  fi
done
[ "$stale" -eq 0 ]
