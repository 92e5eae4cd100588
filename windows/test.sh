#!/usr/bin/env bash
# Builds the whole suite for Windows and runs it under Wine through CTest, one Wine process per
# test program, in a throwaway Wine prefix that is removed afterwards. In that prefix the tests
# may set registry values, and a scratch folder is drive E: as a PSP in USB mode would be. Wine
# draws on a virtual X display of its own with a window manager, where the tests of the windows
# as Windows makes them (ui_native_test) run; the other suites use Qt's offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${KIVO_WINDOWS_BUILD:-$root/build-windows}"
"$root/windows/build.sh" tests
qt="$("$root/windows/qt.sh")"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kivo-wine.XXXXXX")"
export WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "${wm:-}" ] || kill "$wm" 2>/dev/null || true
  [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
exec 8>"$scratch/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "test.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")"
icewm >/dev/null 2>&1 &
wm=$!
start=$SECONDS
wineboot -i >/dev/null 2>&1
echo "test.sh: Wine prefix ready in $((SECONDS - start)) s"

windows_path() { local p="${1//\//\\}"; echo "Z:$p"; }
gcc_dir="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$gcc_dir");$(windows_path /usr/x86_64-w64-mingw32/lib)"
mkdir "$scratch/drive-e"
ln -s "$scratch/drive-e" "$WINEPREFIX/dosdevices/e:"
export KIVO_TEST_DRIVE=E KIVO_TEST_DRIVE_FOLDER="$(windows_path "$scratch/drive-e")" KIVO_THROWAWAY_PREFIX=1
# Wine hands no QT_ variable on to a Windows program: the test programs choose offscreen
# themselves, and ui_native_test gets Windows' own platform by its command line.

cd "$out/cross"
status=0
ctest --output-on-failure --timeout 600 -j "${JOBS:-5}" > "$scratch/ctest.log" 2>&1 || status=$?
# CTest counts programs; the cases each ran and those skipped on Windows come first, CTest's own
# report last.
echo "Cases under Wine, by test program:"
grep -aE '^[0-9]+/[0-9]+ Test: |^\[==========\] [0-9]+ tests? from .* ran|^\[  (PASSED|FAILED)  \] [0-9]|^\[  SKIPPED \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/]+ \(' \
  Testing/Temporary/LastTest.log | sed 's/^[0-9]*\/[0-9]* Test: /  /; s/^\[/    [/'
cat "$scratch/ctest.log"
exit "$status"
