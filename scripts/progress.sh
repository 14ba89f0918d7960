#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build for a player.

# build_with_progress BUILD_DIR [TARGET...]: builds, showing the build's own
# percentage line for each step that does work, so a build with nothing to
# do prints nothing. The rest of its output goes to BUILD_DIR/build.log and,
# when the build fails, to the terminal.
build_with_progress() {
  local build=$1; shift
  local targets=() log
  log="$build/build.log"
  [ $# -gt 0 ] && targets=(--target "$@")
  if ! cmake --build "$build" --parallel "$(nproc)" "${targets[@]}" 2>&1 | tee "$log" \
    | { grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking|Generating)' >&2 || true; }; then
    echo "The build failed:" >&2
    grep -Ev '^\[ *[0-9]+%\] ' "$log" >&2
    return 1
  fi
}
