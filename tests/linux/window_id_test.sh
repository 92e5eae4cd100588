#!/usr/bin/env bash
# The running program's windows carry the desktop id, by which a desktop matches them to the menu
# entry: on X11 (Xvfb with IceWM) both parts of every window's WM_CLASS, on Wayland (weston's
# headless back end) every window's app id, as the program sends it (WAYLAND_DEBUG). The program
# opens a level that is not there, so that the Open Error box stands over the editor: a second
# window, made after the first.
#   window_id_test.sh PROGRAM DESKTOP_ID
# Each half is skipped when its tools are missing; ends with 77 when both are.
set -uo pipefail
program="$1" id="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/kivo-window-id.XXXXXX")"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$scratch"
}
trap finish EXIT
failed=0 ran=0
fail() { echo "FAILED: $*"; failed=1; }
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_STATE_HOME="$scratch/state" XDG_DATA_HOME="$scratch/data"
# Until the command succeeds, for at most ten seconds.
await() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }

# ---- X11 ----
x11() {
  exec 8>"$scratch/display"
  Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  await test -s "$scratch/display" || { fail "Xvfb did not start"; return; }
  export DISPLAY=":$(head -1 "$scratch/display")"
  icewm >/dev/null 2>&1 &
  pids+=($!)
  await sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '# 0x'" || { fail "IceWM did not start"; return; }
  QT_QPA_PLATFORM=xcb "$program" "$scratch/gone.x" >/dev/null 2>&1 &
  local kivo=$!
  pids+=($kivo)
  # The windows the window manager manages, once both are there.
  clients() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-fA-F]*'; }
  two() { [ "$(clients | wc -l)" -ge 2 ]; }
  await two || { fail "X11: the editor and its Open Error box did not both show"; return; }
  local w class title titles=""
  for w in $(clients); do
    title="$(xprop -id "$w" WM_NAME | sed -n 's/^WM_NAME[^=]*= //p')"
    titles="$titles $title"
    class="$(xprop -id "$w" WM_CLASS | sed -n 's/^WM_CLASS[^=]*= //p')"
    [ "$class" = "\"$id\", \"$id\"" ] || fail "X11: the window $title has WM_CLASS $class"
  done
  grep -q '"Open Error"' <<< "$titles" || fail "X11: the windows shown were$titles"
  kill "$kivo"
}

# ---- Wayland ----
wayland() {
  local socket="kivo-test-$$"
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$scratch/weston.log" 2>&1 &
  pids+=($!)
  await test -S "$XDG_RUNTIME_DIR/$socket" || { fail "weston did not start: $(cat "$scratch/weston.log")"; return; }
  WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" "$scratch/gone.x" \
    >/dev/null 2>"$scratch/wayland.log" &
  local kivo=$!
  pids+=($kivo)
  two() { [ "$(grep -c 'xdg_toplevel@[0-9]*\.set_app_id(' "$scratch/wayland.log")" -ge 2 ]; }
  await two || { fail "Wayland: the program did not make two windows: $(grep -v '^\[' "$scratch/wayland.log" | head -5)"; return; }
  local ids
  ids="$(grep -o 'xdg_toplevel@[0-9]*\.set_app_id("[^"]*")' "$scratch/wayland.log" | sed 's/.*set_app_id("\(.*\)")/\1/' | sort -u)"
  [ "$ids" = "$id" ] || fail "Wayland: the windows' app ids are $(echo $ids)"
  grep -q 'set_title("Open Error")' "$scratch/wayland.log" || fail "Wayland: no Open Error box"
  kill "$kivo"
}

if command -v Xvfb >/dev/null && command -v icewm >/dev/null && command -v xprop >/dev/null; then
  x11
  ran=1
else
  echo "X11 skipped: Xvfb, icewm or xprop is not installed"
fi
if command -v weston >/dev/null && [ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' 2>/dev/null)" ]; then
  wayland
  ran=1
else
  echo "Wayland skipped: weston or Qt's Wayland platform (qt6-wayland) is not installed"
fi
[ "$ran" = 1 ] || exit 77
[ "$failed" = 0 ] && echo "Every window carries the desktop id $id."
exit "$failed"
