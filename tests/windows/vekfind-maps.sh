#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# vekfind-maps.sh LINUX_VEKFIND E2EKIT VEKFIND_EXE WORK: vekfind.exe under
# wine writes exactly the bytes the Linux vekfind writes, on the end-to-end
# test's maps (e2ekit's map, its building sites, a busy map), and its list
# of footprints, at every CPU level this machine runs (VEK_CPU); its messages
# are the same lines, and its exit status the same. A results file written
# with --results has the same lines ending in CR LF, as Windows ends a text
# file's lines. Runs itself inside tests/support/with-wine.sh.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${WINEPREFIX:-}" ]; then
  exec "$here/../support/with-wine.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
[ $# -eq 4 ] || { echo "usage: vekfind-maps.sh LINUX_VEKFIND E2EKIT VEKFIND_EXE WORK" >&2; exit 2; }
linux=$(realpath "$1")
kit=$(realpath "$2")
exe=$(realpath "$3")
work=$4
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
"$kit" maps . && "$kit" busymap busy.png 360 || { echo "FAIL: e2ekit cannot make the maps" >&2; exit 1; }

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
    VEK_CPU=$level "$linux" "${args[@]}" >"linux-$name.out" 2>"linux-$name.err"
    linuxStatus=$?
    VEK_CPU=$level wine "$exe" "${args[@]}" >"windows-$name.out" 2>"windows-$name.err" </dev/null
    windowsStatus=$?
    [ "$linuxStatus" -eq "$windowsStatus" ] \
      || fail "$name at $level: vekfind.exe exits $windowsStatus, vekfind $linuxStatus"
    cmp -s "linux-$name.out" "windows-$name.out" \
      || fail "$name at $level: vekfind.exe's output differs from vekfind's: $(cmp "linux-$name.out" "windows-$name.out" 2>&1)"
    # Standard error is text: Windows ends its lines in CR LF.
    tr -d '\r' <"windows-$name.err" | cmp -s "linux-$name.err" - \
      || fail "$name at $level: vekfind.exe's messages differ from vekfind's: $(tr -d '\r' <"windows-$name.err" | diff "linux-$name.err" -)"
  done
  # A map without finds would prove nothing.
  [ "$(wc -l <linux-pixel.out)" -ge 10 ] && [ "$(wc -l <linux-site.out)" -ge 5 ] \
    && [ "$(wc -l <linux-busy.out)" -ge 300 ] || fail "the maps show too few finds at $level to mean anything"
done

wine "$exe" --results results.dat map.png </dev/null || fail "vekfind.exe --results failed"
sed 's/$/\r/' linux-pixel.out | cmp -s - results.dat || fail "results.dat is not vekfind's lines with CR LF line ends"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed; the files are in $work" >&2
  exit 1
fi
echo "vekfind.exe wrote vekfind's bytes on ${#cases[@]} inputs at ${#levels[@]} CPU levels (${levels[*]})"
