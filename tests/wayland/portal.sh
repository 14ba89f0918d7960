#!/usr/bin/env bash
# portal.sh VEKFINDER VEKFIND E2EKIT ARTIFACTS CASE...
#
# The built program on a Wayland desktop, run by Qt through XWayland as a
# player's Debian installs it, inside with-sway.sh or with-gnome.sh: driven
# like a player with clicks through the X server, its files checked against
# the desktop and against vekfind. The cases run in order, in one session:
#   take     the screenshot portal runs: Take Screen gives the desktop pixel for
#            pixel outside the program's own window (and GNOME's top bar) and
#            leaves no picture file behind, and a find on it gives vekfind's
#            lines. The picture is never XWayland's own grab of the desktop,
#            which is entirely black (checked first, so the comparisons mean
#            something). On GNOME the window also stands where config.cfg
#            says, the full window on top as it asks.
#   missing  there is no portal: Take Screen says so and changes nothing.
#   denied   (GNOME) the permission store says "no" to screenshots: Take Screen
#            says the desktop did not allow it and changes nothing.
set -uo pipefail
# shellcheck source=../support/shellkit.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/shellkit.sh"

vekfinder=$1
vekfind=$2
kit=$3
artifacts=$4
shift 4
cases=("$@")
# shellcheck disable=SC2034  # read by expect_message's eval
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

desktop=${XDG_CURRENT_DESKTOP:-}
unframed=1  # sway frames no X11 window: there the client is the frame
topbar=(0 0 1920 "${VEK_SESSION_TOPBAR:-0}")  # what no picture is compared on: GNOME's top bar
posX=40 posY=120  # the compact window's place in config.cfg: on the lake, below GNOME's top bar
work=$(mktemp -d)
layout=$work/layout
chmod 755 "$work"  # the compositor may run as another user and reads the wallpaper here
rm -rf "$artifacts"
mkdir -p "$artifacts"
app=""
step=start

trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL [$step] $*" >&2
  desktop_shot "$artifacts/failure-desktop.png" 2>/dev/null
  [ -d "$work/run" ] && cp -r "$work/run" "$artifacts/failure-files" 2>/dev/null
  for log in "${VEK_SESSION_LOGS:-/nonexistent}"/*.log; do
    [ -f "$log" ] && cp "$log" "$artifacts/session-$(basename "$log")"
  done
  echo "the desktop, the working files and the logs are in $artifacts" >&2
  exit 1
}
note() { step=$1; echo "-- ${SECONDS}s: $1"; }

# ---- the desktop ----

# GNOME saves every portal screenshot in the home folder, the program's too.
portal_files() { find "$HOME" "$HOME/Pictures" -maxdepth 1 -name 'Screenshot*.png' 2>/dev/null || true; }

# desktop_shot OUT: the desktop as the compositor shows it. GNOME lets only its
# own tools read the screen, and the portal is one of them: asked from here,
# it leaves its picture in the home folder, complete once it reads.
desktop_shot() {
  if [ "$desktop" = sway ]; then
    grim "$1"
    return
  fi
  local file
  portal_files | xargs -r -d '\n' rm -f
  gdbus call --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop \
    -m org.freedesktop.portal.Screenshot.Screenshot '' "{'interactive': <false>}" >/dev/null || return 1
  # shellcheck disable=SC2016  # eval expands it at each try
  wait_until 20 eval 'file=$(portal_files | head -1) && [ -n "$file" ] && "$kit" compare "$file" "$file" >/dev/null 2>&1' \
    && mv "$file" "$1"
}

shows_wallpaper() {
  desktop_shot "$work/desktop.png" && "$kit" compare "$work/desktop.png" "$1" "${topbar[@]}" >/dev/null
}

# show_wallpaper FILE: the desktop starts to show FILE (GNOME fades it in).
show_wallpaper() {
  if [ "$desktop" = sway ]; then
    swaymsg -q "output * bg $1 fill" || fail "sway cannot show $1"
  else
    gsettings set org.gnome.desktop.background picture-options stretched \
      && gsettings set org.gnome.desktop.background picture-uri "file://$1" \
      && gsettings set org.gnome.desktop.background picture-uri-dark "file://$1" || fail "GNOME cannot show $1"
  fi
}

# ---- the window, as X sees it ----

is_compact() { read_frame && [ "${cw}x$ch" = "$(compact_size x)" ]; }
is_full() { read_frame && [ "$cw" -gt 100 ]; }

# GNOME places the window where config.cfg says (the frame's top-left), and
# keeps the full window on top as it asks; sway centres X11 windows itself.
placed() {
  [ "$desktop" = GNOME ] || return 0
  [ "$fx" -eq "$posX" ] && [ "$fy" -eq "$posY" ] && [ "$above" -eq "$1" ]
}
expect_compact() {
  wait_until 30 eval 'is_compact && placed 0' \
    || fail "expected the compact window (at $posX,$posY on GNOME); X shows client ${cw:-?}x${ch:-?}, frame at ${fx:-?},${fy:-?}"
}
expect_full() {
  wait_until 30 eval 'is_full && placed 1' \
    || fail "expected the full window (at $posX,$posY and on top on GNOME); X shows client ${cw:-?}x${ch:-?}," \
      "frame at ${fx:-?},${fy:-?}, on top: ${above:-?}"
}

# preview_shot OUT: the preview as the window itself shows it.
preview_shot() {
  local x y w h
  read_window || fail "no main window"
  read -r x y w h <<<"$(place preview-rect)"
  [ -n "$h" ] || fail "no place known for the preview in a ${cw}x$ch window"
  "$kit" grab -w "$win" "$1" "$x" "$y" "$w" "$h" >/dev/null || fail "cannot grab the preview"
}

# ---- message boxes ----

# expect_message TEXT: a message box shows TEXT, read over AT-SPI as a screen
# reader would, and its button closes it.
expect_message() {
  local box shown
  wait_until 90 message_box >/dev/null || fail "no message box appeared"
  box=$(message_box)
  # shellcheck disable=SC2016  # eval expands it at each try
  wait_until 10 eval 'shown=$(/usr/bin/python3 "$here/alerts.py" "$app" close)' || fail "AT-SPI shows no message box"
  wait_until 30 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" || fail "the message box did not close"
  [ "$shown" = "$1" ] || fail "the message box does not say \"$1\"; it says: $shown"
}

# ---- cases ----

take() {
  note "Take Screen"
  local started out
  started=$(date +%s%N)
  click take
  expect_full
  echo "-- Take Screen took $((($(date +%s%N) - started) / 1000000)) ms, clicks included"
  no_box
  [ ! -e /tmp/out.png ] || fail "the portal's picture file was left behind"
  [ -z "$(portal_files)" ] || fail "the portal's picture file was left behind: $(portal_files)"
  click savescreen
  wait_until 30 test -s screen.png || fail "screen.png was not written"
  no_box
  out=$("$kit" compare screen.png "$work/map.png" "${topbar[@]}" "${window[@]}") \
    || fail "the screenshot is not the desktop outside the compact window at ${window[*]}: $out"

  note "Find Objects"
  "$kit" cover "$work/map.png" "$work/map-seen.png" "${topbar[@]}" "${window[@]}" || fail "cannot cover the window"
  "$vekfind" "$work/map-seen.png" >"$work/expected" || fail "vekfind failed"
  [ "$(wc -l <"$work/expected")" -ge 5 ] || fail "the map shows too few items to mean anything"
  "$vekfind" screen.png >"$work/expected-screen" || fail "vekfind failed on screen.png"
  click find
  wait_until 30 bash -c "diff -q results.dat '$work/expected-screen' >/dev/null" \
    || fail "results.dat is not vekfind's on screen.png: $(diff "$work/expected-screen" results.dat | head -5)"
  diff -u "$work/expected" results.dat || fail "results.dat is not vekfind's on the map with the window covered"
  no_box
}

# refused TEXT: Take Screen shows TEXT and leaves the screen image, the
# preview and the files as they were.
refused() {
  local out
  preview_shot "$work/preview-before.png"
  rm -rf "$work/before" && cp -a . "$work/before" || fail "cannot keep the files"
  click take
  expect_message "$1"
  expect_full
  diff -r "$work/before" . >/dev/null || fail "the files changed: $(diff -r "$work/before" . | head -5)"
  preview_shot "$work/preview-after.png"
  out=$("$kit" compare "$work/preview-after.png" "$work/preview-before.png") || fail "the preview changed: $out"
  rm screen.png
  click savescreen
  wait_until 30 test -s screen.png || fail "screen.png was not written"
  out=$("$kit" compare screen.png "$work/before/screen.png") || fail "the screen image changed: $out"
  no_box
}

missing() {
  note "Take Screen without a portal"
  local text="The desktop could not be captured: this Wayland session has no screenshot portal. Install the \
screenshot portal for your desktop (xdg-desktop-portal with xdg-desktop-portal-gnome, -kde or -wlr), or log into \
an X11 session."
  click take
  expect_message "$text"
  expect_full
  [ "$(ls)" = config.cfg ] || fail "files appeared: $(ls)"
  note "a screen image and its finds, then Take Screen without a portal"
  cp "$work/map.png" screen.png
  click loadscreen
  click find
  wait_until 30 test -s results.dat || fail "the find wrote no results.dat"
  refused "$text"
}

denied() {
  note "Take Screen, screenshots denied"
  gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
    -m org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['no']" >/dev/null \
    || fail "cannot deny screenshots in the permission store"
  refused "The desktop could not be captured: the desktop did not allow this program to take a screenshot. Allow \
screenshots for it (GNOME asks once, and remembers a refusal: the README says how to undo it), or log into an X11 \
session."
  [ -z "$(portal_files)" ] || fail "a picture file was left behind: $(portal_files)"
}

# ---- fixtures ----
note setup
case $desktop in
  sway | GNOME) ;;
  *) fail "not in a sway or GNOME session (XDG_CURRENT_DESKTOP is \"$desktop\")" ;;
esac
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null \
  || fail "AT-SPI's Python bindings are missing (scripts/packages.sh installs the test packages)"
"$kit" maps "$work" || fail "cannot make the maps"
if [[ " ${cases[*]} " = *" take "* ]]; then
  show_wallpaper "$work/map.png"  # while the window is laid out and XWayland checked
fi
"$kit" layout -d opened >"$layout" || fail "cannot lay out the window"
if [[ " ${cases[*]} " = *" take "* ]]; then
  "$kit" cover "$work/map.png" "$work/black.png" 0 0 1920 1080 || fail "cannot make a black picture"
  "$kit" grab "$work/x11-grab.png" >/dev/null || fail "cannot grab through X11"
  "$kit" compare "$work/x11-grab.png" "$work/black.png" >/dev/null \
    || fail "XWayland's own grab is not black here: the checks below would not tell it from the portal's"
  wait_until 30 shows_wallpaper "$work/map.png" || fail "the desktop does not show the map"
fi

mkdir "$work/run" && cd "$work/run" || fail "no working directory"
printf '[USER-SETTINGS]\npos_x=%d\npos_y=%d\nontop=true\n' "$posX" "$posY" >config.cfg
rm -f /tmp/out.png  # xdg-desktop-portal-wlr writes every shot there

note start
# Accessibility on, so that the test reads the message boxes' texts.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$vekfinder" -d >"$artifacts/vekfinder.log" 2>&1 &
app=$!
expect_compact
# What the picture shows of the program: its compact window, on GNOME with
# the frame and the shadow the desktop draws around it (up to 27 px wide).
shadow=0
[ "$desktop" = GNOME ] && shadow=32
window=($((fx - shadow)) $((fy - shadow)) $((fw + 2 * shadow)) $((fh + 2 * shadow)))

for c in "${cases[@]}"; do
  case $c in
    take | missing | denied) "$c" ;;
    *) fail "no case $c" ;;
  esac
done
echo "-- passed"
