#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_gnomecircles.sh: the circles extension in GNOME Shell, run inside
# with-gnome.sh with it enabled. Over a plain grey desktop the shell's own
# pictures (through the screenshot portal) show each mark's ring where it was
# sent, in its colour, pen and dashes, and nothing else changed; Hide takes
# them away; bad marks are refused with the extension's error and change
# nothing; the marks go when the program that sent them leaves the bus, also
# when it is killed, and when the extension is disabled. The pointer is never moved: it stays away from the
# hot corner, which would open the overview and hide the marks.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../support/shellkit.sh
. "$here/../support/shellkit.sh"  # wait_until
work=$(mktemp -d)
holders=()
finish() {
  [ ${#holders[@]} -gt 0 ] && kill "${holders[@]}" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "tst_gnomecircles: $*" >&2
  [ -n "${VEK_SESSION_LOGS:-}" ] && tail -20 "$VEK_SESSION_LOGS/gnome-shell.log" >&2
  exit 1
}
check() { /usr/bin/python3 "$here/circlescheck.py" "$@"; }
topbar=${VEK_SESSION_TOPBAR:?}

# shot: the desktop now, in $work/now.png.
shot() { /usr/bin/python3 "$here/portalshot.py" "$work/now.png" || fail "the portal took no screenshot"; }
# shows MARKS: the latest picture is the plain desktop with MARKS' rings.
shows() { shot && check rings "$work/plain.png" "$work/now.png" "$topbar" "$1" >"$work/why"; }
# await_shows MARKS: the desktop shows MARKS within 20 s (a frame may be
# drawn after the call returns).
await_shows() {
  wait_until 20 shows "$1" || fail "$2: $(cat "$work/why")"
}

call() {
  gdbus call --session -d io.github.vekfinder.Circles -o /io/github/vekfinder/Circles \
    -m "io.github.vekfinder.Circles1.$1" "${@:2}"
}
# hold MARKS: a client of its own shows MARKS and keeps them; its pid in holders
# (bash unsets HOLDER_PID once it has seen the client end).
hold() {
  coproc HOLDER { exec /usr/bin/python3 "$here/circlescheck.py" hold "$1"; }
  holders+=("$!")
  holder_in=${HOLDER[1]}
  local line
  read -r -t 20 line <&"${HOLDER[0]}" && [ "$line" = shown ] || fail "the client could not show $1"
}

wait_until 20 call Version >/dev/null || fail "the extension is not on the bus"
[ "$(call Version)" = "('1',)" ] || fail "Version says $(call Version)"
[ "$(call DesktopSize)" = "(uint32 1920, uint32 1080)" ] || fail "DesktopSize says $(call DesktopSize)"

# A grey desktop, faded in by GNOME.
for setting in "picture-options none" "color-shading-type solid" "primary-color #808080"; do
  read -r key value <<<"$setting"
  gsettings set org.gnome.desktop.background "$key" "$value" || fail "cannot set the background's $key"
done
# shellcheck disable=SC2016  # expanded at each try
wait_until 30 eval 'shot && check plain "$work/now.png" >"$work/why"' || fail "$(cat "$work/why")"
cp "$work/now.png" "$work/plain.png"

# Every style, two picked, one across the top bar's lower edge.
marks="[(400.0, 300.0, 20.0, 0xff0000, 'solid', false), (700.0, 500.0, 20.0, 0x00c000, 'dash', false),
  (1200.0, 700.0, 20.0, 0x0000ff, 'dot', false), (1500.0, 400.0, 20.0, 0xffff00, 'dashdot', true),
  (300.0, 900.0, 20.0, 0xff00ff, 'dashdotdot', false), (1000.0, $topbar.0, 20.0, 0x00ffff, 'solid', true)]"
hold "$marks"
await_shows "$marks" "the marks shown"

for case in nan infinite radius huge style toomany; do
  check bad "$case" || fail "bad marks taken"
done
shows "$marks" || fail "after the bad marks: $(cat "$work/why")"

call Hide >/dev/null || fail "Hide failed"
await_shows "[]" "after Hide"
exec {holder_in}>&-
wait "${holders[0]}"

# A second client, killed: its marks go with it.
moved="[(800.0, 600.0, 20.0, 0x0000ff, 'solid', false), (1100.0, 300.0, 20.0, 0xff0000, 'dash', true)]"
hold "$moved"
await_shows "$moved" "the second client's marks"
kill -KILL "${holders[-1]}"
wait "${holders[-1]}" 2>/dev/null
await_shows "[]" "after the client was killed"

# Disabled, the extension takes its marks and its name away; enabled again,
# it works as before (disable() left nothing behind that stands in its way).
hold "$marks"
await_shows "$marks" "the marks before disabling"
gsettings set org.gnome.shell disable-user-extensions true || fail "cannot disable the extensions"
wait_until 20 eval '! call Version >/dev/null 2>&1' || fail "the extension is still on the bus when disabled"
await_shows "[]" "after disabling"
gsettings set org.gnome.shell disable-user-extensions false || fail "cannot enable the extensions"
wait_until 20 call Version >/dev/null || fail "the extension is not on the bus again"
hold "$moved"
await_shows "$moved" "after enabling again"
echo "tst_gnomecircles: passed"
