#!/usr/bin/env bash
# spdx.sh [--check]: puts the line "SPDX-License-Identifier: GPL-3.0-or-later"
# at the head of each of the project's own sources (.cpp, .h), scripts (.sh,
# .py, .js, .ci/run) and CMake files that lacks it: as a comment of the file's
# language, after its shebang or its "# shellcheck shell=" line if it has one.
# Files under a protocols/ folder carry their own licence and are left alone.
# Run it again after a merge brings new files.
#
# --check changes nothing: it names every file that lacks the line and fails
# if there is one (the test command's format stage).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tag="SPDX-License-Identifier: GPL-3.0-or-later"
check=0
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *)
    echo "usage: spdx.sh [--check]" >&2
    exit 2
    ;;
esac

project_files() {
  cd "$here"
  find src tests bench fuzz scripts data cmake -name protocols -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.js' \
    -o -name CMakeLists.txt -o -name '*.cmake' \) -print
  echo CMakeLists.txt
  echo .ci/run
}

missing=0
while read -r file; do
  # "At the head": within the first lines, before any code.
  head -n 3 "$here/$file" | grep -qF "$tag" && continue
  if [ "$check" -eq 1 ]; then
    echo "$file: no \"$tag\" line at its head (bash scripts/spdx.sh adds it)" >&2
    missing=$((missing + 1))
    continue
  fi
  case $file in
    *.cpp | *.h | *.js) comment="// $tag" ;;
    *) comment="# $tag" ;;
  esac
  if head -n 1 "$here/$file" | grep -qE '^(#!|# shellcheck shell=)'; then
    sed -i "1a $comment" "$here/$file"
  elif [ -s "$here/$file" ]; then
    sed -i "1i $comment" "$here/$file"
  else
    echo "$comment" >"$here/$file"
  fi
  echo "added to $file"
done < <(project_files | LC_ALL=C sort)
[ "$missing" -eq 0 ] || { echo "$missing files lack the licence line" >&2; exit 1; }
