#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# vekfind-outputs.sh VEKFIND MAPS OUT: what VEKFIND writes on the end-to-end
# test's maps in MAPS (e2ekit's map and building sites, a busy map: see
# stage.sh), and its list of footprints, at every CPU level this machine runs
# (VEK_CPU): per case and level its standard output, its messages and its exit
# status, one file each in OUT. Two programs gave the same bytes when their
# OUT folders are equal.
set -u
[ $# -eq 3 ] || { echo "usage: vekfind-outputs.sh VEKFIND MAPS OUT" >&2; exit 2; }
vekfind=$1
maps=$2
out=$3
rm -rf "$out"
mkdir -p "$out" || exit 1
cd "$maps" || exit 1

# The levels of the finders' loops: plain and SSE2 on every x86-64, AVX2
# where the CPU has it, as cpuLevels() says.
levels=(plain sse2)
grep -qw avx2 /proc/cpuinfo && levels+=(avx2)
cases=(
  "pixel|map.png"
  "site|--method site --background map.png sites.png"
  "busy|busy.png"
  "list|--list-footprints"
)
for level in "${levels[@]}"; do
  for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -ra args <<<"${entry#*|}"
    VEK_CPU=$level "$vekfind" "${args[@]}" >"$out/$name-$level.out" 2>"$out/$name-$level.err" </dev/null
    echo $? >"$out/$name-$level.status"
  done
  # A map without finds would prove nothing.
  [ "$(wc -l <"$out/pixel-$level.out")" -ge 10 ] && [ "$(wc -l <"$out/site-$level.out")" -ge 5 ] \
    && [ "$(wc -l <"$out/busy-$level.out")" -ge 300 ] \
    || { echo "vekfind-outputs: the maps show too few finds at $level to mean anything" >&2; exit 1; }
done
echo "vekfind-outputs: ${#cases[@]} inputs at ${#levels[@]} CPU levels (${levels[*]})"
