# shellcheck shell=bash
# SPDX-License-Identifier: GPL-3.0-or-later
# session-common.sh: what the private desktop sessions (with-sway.sh,
# with-gnome.sh) share. Sourced, after session_name is set.
#
# A session's processes are not all our children: the session bus starts the
# portals, the compositor starts XWayland. Each carries VEK_SESSION_RUN in its
# environment, and exactly those processes are ended when the script exits.

# shellcheck source=shellkit.sh
. "$(dirname "${BASH_SOURCE[0]}")/shellkit.sh"  # wait_until

session_fail() {
  echo "with-${session_name:?}: $*" >&2
  exit 1
}

# session_need_tools TOOL...: each is a command or an executable path.
session_need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || [ -x "$tool" ] \
      || session_fail "$tool is not installed (scripts/packages.sh installs the test packages)"
  done
}

# Every process of this run but this script itself, by its mark. The search
# itself runs without the mark: it would find its own processes every time.
session_pids() {
  local f pid
  for f in $(env -u VEK_SESSION_RUN grep -lszxF "VEK_SESSION_RUN=$VEK_SESSION_RUN" /proc/[0-9]*/environ); do
    pid=${f#/proc/}
    pid=${pid%/environ}
    [ "$pid" != $$ ] && echo "$pid"
  done
}

# The compositor goes first and alone: ended together with its XWayland, it
# would leave XWayland's socket and lock file behind in /tmp.
session_compositor=""
session_cleanup() {
  local pids=()
  # GNOME Shell may crash on its way out: that is no news.
  if [ -n "$session_compositor" ] && kill "$session_compositor" 2>/dev/null; then
    for _ in $(seq 60); do
      kill -0 "$session_compositor" || break
      sleep 0.05
    done
  fi 2>/dev/null
  mapfile -t pids < <(session_pids)
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
  for _ in $(seq 40); do
    mapfile -t pids < <(session_pids)
    [ ${#pids[@]} -eq 0 ] && break
    sleep 0.05
  done
  [ ${#pids[@]} -gt 0 ] && kill -KILL "${pids[@]}" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}

# session_begin: a scratch folder $tmp with the runtime folder $run (mode 700)
# and the home $tmp/home, and the run's mark; the session ends with the script.
# The compositor writes the session's names to $session_file, in a folder it
# may write to.
session_begin() {
  tmp=$(mktemp -d "/tmp/vek-$session_name.XXXXXX")
  chmod 755 "$tmp"
  export VEK_SESSION_RUN="$session_name-$$-$RANDOM$RANDOM"
  trap session_cleanup EXIT
  trap 'exit 130' INT TERM
  run=$tmp/run
  session_file=$tmp/session
  mkdir -m 700 "$run" "$tmp/home"
  export XDG_RUNTIME_DIR=$run XDG_SESSION_TYPE=wayland
  unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY
  # The session's own GTK programs and the shell stay off the accessibility
  # bus; a program that a test reads over AT-SPI joins it by itself.
  export NO_AT_BRIDGE=1 GTK_A11Y=none
}

# session_bus TYPE ADDRESS_FILE [SERVICE...]: a private bus of TYPE (session
# or system) listening on ADDRESS_FILE that can start just the named services
# (none: it starts nothing, as where they are not installed). Whatever it
# starts inherits this environment.
session_bus() {
  local type=$1 socket=$2 name
  shift 2
  mkdir -p "$tmp/services-$type"
  for name in "$@"; do
    cp "/usr/share/dbus-1/services/$name.service" "$tmp/services-$type/" || session_fail "no D-Bus service file for $name"
  done
  # A service has two minutes to start, not the 25 s a busy machine can take.
  {
    echo "<busconfig><type>$type</type><keep_umask/>"
    echo "<listen>unix:path=$socket</listen><auth>EXTERNAL</auth>"
    echo '<limit name="service_start_timeout">120000</limit>'
    echo "<servicedir>$tmp/services-$type</servicedir>"
    echo '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
    echo '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>'
  } >"$tmp/bus-$type.conf"
  dbus-daemon --config-file="$tmp/bus-$type.conf" --nofork --nopidfile >"$tmp/bus-$type.log" 2>&1 &
  wait_until 10 test -S "$socket" || { cat "$tmp/bus-$type.log" >&2; session_fail "the $type bus did not start"; }
}

# session_await_compositor SECONDS NAME LOG: waits until the compositor
# (session_compositor) has written the session's names to $session_file, and
# fails with the end of its LOG if it exits or takes longer.
session_await_compositor() {
  # shellcheck disable=SC2016  # eval expands it at each try
  wait_until "$1" eval '[ -s "$session_file" ] || ! kill -0 "$session_compositor" 2>/dev/null'
  [ -s "$session_file" ] && return 0
  tail -30 "$3" >&2
  if kill -0 "$session_compositor" 2>/dev/null; then
    session_fail "$2 did not start within $1 s"
  fi
  session_fail "$2 exited at start"
}

# session_start SERVICE: starts SERVICE on the session bus and waits until it
# runs, as a desktop's login starts its portal before any program asks.
session_start() {
  local started=$SECONDS
  gdbus call --session --timeout 130 -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.StartServiceByName "$1" 0 >/dev/null || {
    tail -20 "$tmp/bus-session.log" >&2
    session_fail "$1 did not start"
  }
  # A slow start shows in the log: the portal's once ran past the bus's old 25 s limit.
  echo "with-$session_name: $1 started in $((SECONDS - started)) s" >&2
}

# session_run COMMAND...: runs COMMAND in the session and returns its status.
# In the background, so that a signal ends this script (and the session) at once.
session_run() {
  echo "with-$session_name: the session is ready after $SECONDS s" >&2
  export VEK_SESSION_LOGS=$tmp  # the session's own logs, for a failing COMMAND to keep
  "$@" &
  wait $!
}
