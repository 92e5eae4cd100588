#!/usr/bin/env bash
# The board read from outside the program by an AT-SPI client, as a screen reader on Linux reads it:
# the program on an Xvfb display of its own, in a session bus of its own with the accessibility bus
# started in it, and reader_table.py asking it over AT-SPI.
#
#   reader_table.sh PROGRAM PYTHON
set -uo pipefail
program="$1" python="$2"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${KIVO_IN_SESSION:-}" ]; then
  exec env KIVO_IN_SESSION=1 dbus-run-session -- "$0" "$@"
fi
scratch="$(mktemp -d "${TMPDIR:-/tmp}/kivo-reader.XXXXXX")"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

exec 8>"$scratch/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$scratch/display")"
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_STATE_HOME="$scratch/state" QT_QPA_PLATFORM=xcb
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
# Qt serves AT-SPI once the accessibility bus says a reader is on; this says it from the start.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$scratch/program.log" 2>&1 &
pids+=($!)
"$python" "$here/reader_table.py"
