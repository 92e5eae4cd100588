#!/usr/bin/env bash
# Builds the whole suite for Windows and runs it under Wine through CTest, one Wine process per
# test program, in a throwaway Wine prefix that is removed afterwards. In that prefix the tests
# may set registry values, and a scratch folder is drive E: as a PSP in USB mode would be. Wine
# draws on a virtual X display of its own with a window manager, where the tests of the windows
# as Windows makes them (ui_native_test) run; the other suites use Qt's offscreen platform. Then
# the zip and the installer are packed from that build and tried as a user would, in a fresh
# prefix of their own (installer-test.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${KIVO_WINDOWS_BUILD:-$root/build-windows}"
"$root/windows/build.sh" tests
qt="$("$root/windows/qt.sh")"

. "$root/windows/wine-session.sh"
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

"$root/windows/pack.sh" "$qt" "$out"
"$root/windows/msi.sh" "$out"
"$root/windows/installer-test.sh" "$out" || status=1
exit "$status"
