#!/bin/sh
# play_in_xvfb.sh LIMIT HOST ARGS...: plays the game in a real window on a virtual X display
# of the run's own, so a machine without a display (CI) meets the window code too.
# Starts Xvfb on a display number Xvfb picks itself (-displayfd: no race with other
# servers), runs HOST ARGS there for at most LIMIT seconds, then stops the server. Exits
# with the game's status (124 when LIMIT ran out); 1 when no server could be started.
# Depends on: Xvfb (Debian package xvfb), timeout (coreutils).
set -u
limit=$1
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "play_in_xvfb: Xvfb is missing (Debian packages xvfb and xauth; make test installs them)" >&2
  exit 1
fi
server=""
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 300 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "play_in_xvfb: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
display=":$(cat "$work/display")"
echo "play_in_xvfb: Xvfb on display $display"
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout -k 5 "$limit" "$@"
status=$?
echo "play_in_xvfb: the game ended with status $status"
exit $status
