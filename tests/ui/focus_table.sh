#!/usr/bin/env bash
# Where the keyboard's focus is as the user meets it: the real program on a real X display with a
# window manager (IceWM or openbox), typed at with xdotool. For each box and dialog, opened from the menu (by
# the mouse or Alt+letter), a shortcut or the command line, it reads the window manager's active
# window (_NET_ACTIVE_WINDOW) once the box is up and after it has closed, and checks that a key
# reaches the box (the key that closes it) and then the editor (Alt+H opens the Help menu).
#
#   focus_table.sh linux PROGRAM [WM]  the Linux build, on an Xvfb display of its own with the
#                                      window manager WM (icewm unless given, or openbox)
#   focus_table.sh wine PROGRAM [WM]   the Windows build under Wine, in the Wine prefix the
#                                      caller set up (windows/test.sh): on the caller's display
#                                      (IceWM), or with WM given on a display of its own with WM
#
# Prints a table and ends with 1 if any cell is wrong.
set -uo pipefail
[ -z "${FOCUS_TRACE:-}" ] || set -x
kind="$1" program="$2" wm="${3:-}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/kivo-focus.XXXXXX")"
pids=()
finish() {
  stop_program
  forget_left_levels
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$scratch"
}
trap finish EXIT

if [ "$kind" = linux ] || [ -n "$wm" ]; then
  wm="${wm:-icewm}"
  command -v "$wm" >/dev/null || { echo "skipped: $wm is not installed"; exit 77; }
  # Wine's processes of the prefix draw on the display they started with: none is left running.
  [ "$kind" = linux ] || wineserver -k 2>/dev/null
  exec 8>"$scratch/display"
  Xvfb -displayfd 8 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$scratch/display")"
  "$wm" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '# 0x' && break; sleep 0.1; done
else
  wm=icewm
fi
if [ "$kind" = linux ]; then
  mkdir -m 700 "$scratch/runtime"
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime" XDG_STATE_HOME="$scratch/state"
  to_program_path() { echo "$1"; }
else
  to_program_path() { local p="${1//\//\\}"; echo "Z:$p"; }
fi
# Levels left behind, in the Wine prefix's own folder (Wine sets LOCALAPPDATA itself), from a run
# before: none at the start, none left at the end.
forget_left_levels() {
  if [ "$kind" = wine ]; then rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Local/KIVO; else rm -rf "$scratch/state"/*; fi
}
mkdir -p "$scratch/state" "$scratch/levels"
printf 'level={\r\n  {0,0,0}\r\n}\r\n' >"$scratch/levels/bad.x"

failures=0
program_pid=""
# Whether the table allows for what IceWM leaves a Windows program under Wine (see below).
wine_icewm=0
[ "$kind" = wine ] && [ "$wm" = icewm ] && wine_icewm=1

stop_program() {
  [ -n "$program_pid" ] || return 0
  if [ "$kind" = wine ]; then wineserver -k 2>/dev/null; fi
  kill -9 "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
}

# The active window's id as a number (0: none), and a window's title.
active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p' | head -1)" 2>/dev/null || echo 0; }
title_of() {
  (( ${1:-0} != 0 )) || { echo "(none)"; return; }
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME[^=]*= "\(.*\)"$/\1/p'
}
active_title() { title_of "$(active)"; }
# The managed window with this title, if one is shown.
visible_named() {
  local w
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-fA-F]*'); do
    [ "$(title_of "$w")" = "$1" ] && { printf '%d\n' "$w"; return; }
  done
}
# X and Y: where the window's inside is on the screen. xwininfo's, as xdotool's is off by the title
# bar's height under openbox.
place_of() { eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left \([XY]\): *\(-*[0-9]*\)$/\1=\2/p')"; }
# The top-level windows mapped, menus included.
mapped_count() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | wc -l; }

# Polls a condition for up to 10 s, or the tenths of a second given.
until_true() {
  for _ in $(seq "${2:-100}"); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

keys() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done; }

# The window the user starts the program from, active when the program starts, as a terminal's
# or a file manager's would be: xev's.
launcher=""
start_launcher() {
  [ -n "$launcher" ] && kill "$launcher" 2>/dev/null
  xev -geometry 200x80+20+40 -event keyboard >/dev/null 2>&1 &
  launcher=$!
  pids+=("$launcher")
  until_true '[ "$(active_title)" = "Event Tester" ]'
}

# Starts the program with the arguments, from the launcher, and waits for the editor's window.
start_program() {
  stop_program
  start_launcher
  if [ "$kind" = wine ]; then
    (cd "$(dirname "$program")" && exec wine "$(basename "$program")" "$@" >>"$scratch/program.log" 2>&1) &
  else
    (cd "$(dirname "$program")" && exec "$program" "$@" >>"$scratch/program.log" 2>&1) &
  fi
  program_pid=$!
  editor=""
  until_true '[ -n "$(visible_named "KIVO alpha")" ]' || { echo "the editor did not appear" >&2; return 1; }
  editor="$(visible_named "KIVO alpha")"
}

# Gives a window the focus as the user would when it has none: a click into it, again while it
# is not active (under Wine with IceWM a click may be lost as the focus offered after a close is;
# see below).
click_until_active() {
  local window="$1" dx="$2" dy="$3"
  for _ in 1 2 3 4 5; do
    place_of "$window"
    xdotool mousemove $((X + dx)) $((Y + dy)) click 1
    until_true '[ "$(active)" -eq "$window" ]' 20 && return 0
  done
  return 1
}
click_editor() { click_until_active "$editor" 200 120; }

# A change to the level by the mouse: a tile of the palette placed on the board's first cells.
make_change() {
  place_of "$editor"
  xdotool mousemove $((X + 520)) $((Y + 66)) click 1
  sleep 0.3
  xdotool mousemove $((X + 52)) $((Y + 78)) click 1
  until_true '[[ "$(title_of "$editor")" == *"*"* ]]'
}

# The Help menu opens and closes again: a key typed reached the editor.
editor_takes_keys() {
  local before
  before="$(mapped_count)"
  xdotool key --clearmodifiers alt+h
  until_true '[ "$(mapped_count)" -gt "$before" ]' || return 1
  xdotool key --clearmodifiers Escape
  until_true '[ "$(mapped_count)" -le "$before" ]'
}

row() { printf '%-24s | %-30s | %-16s | %-9s | %-8s | %-24s | %s\n' "$@"; }

# Under Wine 8 with IceWM 3.3 no Windows program is sure to have the focus back once a box over
# its window has closed: IceWM focuses a window of its own at the current time and then offers the
# focus to the Windows window with the time of an older event, and Wine's answer with that time
# loses unless both fall in the same millisecond. Wine's own Notepad meets the same with its Find
# box, its Open dialog and its About box (their rows are shown, not judged). There a close may leave no window active ("none": the
# user's click then gives the editor the focus, and a key must reach it), and a box that opens
# right after a close, over a window left so, may open without the focus (the user clicks it).
# What must hold there too: a box opened over an active window is active, keys reach it, no box
# has a task-bar entry, and the focus never goes to another window. On Linux, and under Wine with
# openbox, every cell must be ok.
row "box or dialog" "opened by" "active on open" "key" "task bar" "active after close" "key then reached editor"
row "---" "---" "---" "---" "---" "---" "---"
if [ "$kind" = wine ]; then
  start_launcher
  wine notepad >/dev/null 2>&1 &
  notepad=$!
  until_true '[ "$(active_title)" = "Untitled - Notepad" ]'
  pad="$(active)"
  # Its Find box (owned, not modal), its Open dialog and its About box (modal), each closed as
  # KIVO's are.
  for pad_box in "Find|ctrl+f|Escape|Find (Wine's Notepad)" "Open|ctrl+o|Escape|Open (Wine's Notepad)" \
    "About Notepad|alt+h a|Return|About Notepad"; do
    IFS='|' read -r box_title opening closing label <<<"$pad_box"
    [ "$(active)" -eq "$pad" ] || click_until_active "$pad" 200 120
    # shellcheck disable=SC2086
    keys $opening
    until_true '[ "$(active_title)" = "$box_title" ]' && found=ok || found="$(active_title)"
    sleep 0.5
    keys "$closing"
    until_true '[ "$(active)" -eq "$pad" ]' && back=ok || back="$(active_title)"
    row "$label" "${opening// /, }" "$found" "-" "-" "$back" "-"
  done
  wineserver -k 2>/dev/null
  wait "$notepad" 2>/dev/null
fi

# Whether the window is kept off the task bar: it has the hint, and asks for no attention (for
# which IceWM lists it whatever its hints).
off_task_bar() {
  local state
  state="$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)"
  [[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* && "$state" != *_NET_WM_STATE_DEMANDS_ATTENTION* ]]
}

# One box: opened by the keys (or the start-up), expected active with its title, closed by the
# closing keys; then the editor (or the next box) must be active and take a key.
owner_left_without_focus=0
check_box() {
  local box="$1" how="$2" closing="$3" next="${4:-}" onopen="ok" reached="ok" taskbar="off" onclose="ok" after="ok"
  local shown
  if until_true '[ "$(active_title)" = "$box" ] && [ "$(active)" -ne "$editor" ]'; then :;
  elif [ "$owner_left_without_focus" = 1 ] && [ "$(active)" -eq 0 ] && until_true '[ -n "$(visible_named "$box")" ]'; then
    # Opened over an owner that the window manager left without the focus: the user clicks it.
    onopen="none, clicked"
    click_until_active "$(visible_named "$box")" 10 10 || onopen="FAILED: $(active_title)"
  else
    onopen="FAILED: $(active_title)"
  fi
  owner_left_without_focus=0
  shown="$(visible_named "$box")"
  if [ -n "$shown" ] && ! off_task_bar "$shown"; then taskbar="FAILED"; fi
  # shellcheck disable=SC2086
  keys $closing
  if [ -n "$shown" ] && ! until_true '[ -z "$(visible_named "$box")" ] || [ "$(visible_named "$box")" != "$shown" ]'; then
    reached="FAILED"
  fi
  if [ -n "$next" ]; then
    # Closing it opens the next box, which has the focus then.
    if until_true '[ "$(active_title)" = "$next" ]'; then onclose="$next"
    elif [ "$wine_icewm" = 1 ] && [ "$(active)" -eq 0 ]; then onclose="none (Wine, IceWM)"; owner_left_without_focus=1
    else onclose="FAILED: $(active_title)"; fi
    after="-"
  else
    if until_true '[ "$(active)" -eq "$editor" ]'; then :;
    elif [ "$wine_icewm" = 1 ] && [ "$(active)" -eq 0 ]; then
      onclose="none (Wine, IceWM)"
      click_editor || after="FAILED"
    else onclose="FAILED: $(active_title)"; fi
    case "$onclose$after" in *FAILED*) after="FAILED" ;; *) editor_takes_keys || after="FAILED" ;; esac
  fi
  row "$box" "$how" "$onopen" "$reached" "$taskbar" "$onclose" "$after"
  case "$onopen$reached$taskbar$onclose$after" in *FAILED*) failures=$((failures + 1)) ;; esac
  # A failed row leaves the next ones a fair start.
  [ -n "$next" ] && return
  if [ "$(visible_named "$box")" ]; then keys Escape; fi
  [ "$(active)" -eq "$editor" ] || click_editor
}

# A box opened from the editor, which the user has made active first.
open_by() {
  [ "$(active)" -eq "$editor" ] || click_editor
  keys "$@"
}

# The start-up boxes.
forget_left_levels
start_program "$(to_program_path "$scratch/levels/bad.x")"
check_box "Open Error" "command line" "Return"

start_program
make_change  # the recovery file is kept
sleep 1.5
stop_program
start_program
check_box "Restore Level" "start-up (left level)" "Escape"

# The boxes over the editor, with no changes to lose; the menu by the mouse first.
place_of "$editor"
xdotool mousemove $((X + 56)) $((Y + 9)) click 1
check_box "Open" "menu Open, by the mouse" "Escape"
place_of "$editor"
xdotool mousemove $((X + 152)) $((Y + 9)) click 1
sleep 0.5
xdotool mousemove $((X + 170)) $((Y + 30)) click 1
check_box "About KIVO" "menu Help, About, by the mouse" "Escape"
open_by ctrl+o
check_box "Open" "Ctrl+O" "Escape"
open_by alt+o
check_box "Open" "menu Alt+O" "Escape"
open_by ctrl+o
until_true '[ "$(active_title)" = Open ]' && sleep 0.5
xdotool type --delay 20 "$(to_program_path "$scratch/levels/bad.x")"
keys Return
[ "$wine_icewm" = 1 ] && owner_left_without_focus=1  # the dialog has just closed
check_box "Open Error" "Ctrl+O, a bad file" "Return"
open_by ctrl+shift+s
check_box "Save Level As" "Ctrl+Shift+S" "Escape"
open_by alt+s a
check_box "Save Level As" "menu Save, Save As" "Escape"
open_by alt+s p
check_box "PSP Drive Letter Needed!" "menu Save, Save to PSP" "Escape" "Save Error"
check_box "Save Error" "after the input box" "Return"
open_by alt+h a
check_box "About KIVO" "menu Help, About" "Escape"
open_by alt+h a
check_box "About KIVO" "menu Help, About" "Return"
open_by alt+h u
check_box "How To Use" "menu Help, How To Use" "Escape"
open_by alt+h u
check_box "How To Use" "menu Help, How To Use" "alt+F4"
open_by alt+h a
check_box "About KIVO" "menu Help, About" "alt+F4"

# A line (Ctrl) or a rectangle (Shift) dragged on the board with a tile of the palette in the hand,
# its key let go while the button is still held, then Esc, then the button let go: the drag is
# dropped and its release places nothing, so the title shows no change ("*"). The same drag with no
# Esc places its rectangle: the gestures reach the board. Keys go without --clearmodifiers, which
# would let the held button go too.
board_drag() {
  local key="$1" escape="$2"
  [ "$(active)" -eq "$editor" ] || click_editor
  place_of "$editor"
  xdotool mousemove $((X + 520)) $((Y + 66)) click 1
  sleep 0.3
  xdotool mousemove $((X + 52)) $((Y + 78)) keydown "$key" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((X + 100)) $((Y + 102)) sleep 0.2 mousemove $((X + 148)) $((Y + 126)) sleep 0.2 keyup "$key" sleep 0.2
  [ "$escape" = no ] || xdotool key Escape sleep 0.2
  xdotool mouseup 1
}
for drag in "line ctrl" "rectangle shift"; do
  set -- $drag
  board_drag "$2" Escape
  if until_true '[[ "$(title_of "$editor")" == *"*"* ]]' 10; then result="FAILED: placed"; else result="ok"; fi
  row "(board) $1 drag" "${2^} let go, then Esc" "-" "Escape" "-" "$result" "-"
  [ "$result" = ok ] || failures=$((failures + 1))
done
board_drag shift no
until_true '[[ "$(title_of "$editor")" == *"*"* ]]' && result="ok" || result="FAILED: nothing placed"
row "(board) rectangle drag" "Shift let go, no Esc" "-" "-" "-" "$result" "-"
[ "$result" = ok ] || failures=$((failures + 1))

# With a change to lose: the question, then the Open dialog over the editor.
make_change
open_by ctrl+n
check_box "KIVO" "Ctrl+N, a change" "Escape"
open_by ctrl+o
check_box "KIVO" "Ctrl+O, a change" "y" "Open"
check_box "Open" "after Yes to discard" "Escape"

# A level the program saved, marked read-only (under Wine a file without write permission is
# read-only to Windows): Ctrl+S is refused with "Save Error" and the file stays as it was. Root
# may write any file on Linux, so there the row is Wine's only.
if [ "$kind" = wine ]; then
  level="$scratch/levels/kept.x"
  open_by ctrl+shift+s
  until_true '[ "$(active_title)" = "Save Level As" ]' && sleep 0.5
  keys End shift+Home  # the name offered goes
  xdotool type --delay 20 "$(to_program_path "$level")"
  keys Return
  until_true '[ -f "$level" ] && [ "$(title_of "$editor")" = "kept.x - KIVO alpha" ]'
  [ "$(active)" -eq "$editor" ] || click_editor
  chmod a-w "$level"
  kept="$(md5sum < "$level")"
  make_change
  open_by ctrl+s
  check_box "Save Error" "Ctrl+S, a read-only level" "Return"
  if [ "$(md5sum < "$level")" != "$kept" ] || [ -n "$(find "$level" -perm -u+w)" ]; then
    row "(the read-only level)" "Ctrl+S" "-" "-" "-" "FAILED: replaced" "-"
    failures=$((failures + 1))
  fi
fi

# With a change to lose, Alt+F4 asks the question Exit asks, and one key, y, ends the program.
stop_program
forget_left_levels
start_program
make_change
open_by alt+F4
onopen="ok" ended="ended"
until_true '[ "$(active_title)" = KIVO ]' || onopen="FAILED: $(active_title)"
keys y
until_true '! kill -0 "$program_pid" 2>/dev/null && ! xprop -id "$editor" >/dev/null 2>&1' || ended="FAILED: still running"
row "KIVO" "Alt+F4, a change" "$onopen" "y" "-" "$ended" "-"
case "$onopen$ended" in *FAILED*) failures=$((failures + 1)) ;; esac

echo "cells wrong in $failures row(s)"
[ "$failures" -eq 0 ]
