#!/usr/bin/env bash
# Start-up seen from outside: the editor's first drawn window beside the menu-bar window's, both
# started as a user starts them, on a virtual X display of their own with IceWM (ROUNDS pairs, 40).
# Skipped with a line where Xvfb or IceWM is not installed. Usage: startup_probe.sh BIN_FOLDER
set -euo pipefail
bin="$1"
for tool in Xvfb icewm; do
  if ! command -v "$tool" >/dev/null; then
    echo "first flush    skipped: $tool is not installed (apt-get install xvfb icewm)"
    exit 0
  fi
done
scratch="$(mktemp -d "${TMPDIR:-/tmp}/kivo-probe.XXXXXX")"
end() {
  [ -z "${wm:-}" ] || kill "$wm" 2>/dev/null || true
  [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap end EXIT
exec 8>"$scratch/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "startup_probe.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")" QT_QPA_PLATFORM=xcb
icewm >/dev/null 2>&1 &
wm=$!
# Until the window manager has taken the screen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
sleep 0.5
"$bin/kivo_first_flush" --rounds "${ROUNDS:-40}" --target 1.05 "$bin/kivo" --beside "$bin/menu_window"
echo "(first flush: from exec to the first content drawn into the window, X's DAMAGE watched from outside; the floor: the menu-bar window as a Qt program of its own)"
