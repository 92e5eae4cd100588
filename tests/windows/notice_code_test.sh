#!/usr/bin/env bash
# qt-notice-code.py over a small tree laid out as Qt's (notice-code/): configured with the build
# machine's compiler, each third-party folder is found in the DLL whose code it is, whether
# compiled on its own, included by a relative path, linked in as a static library or named file
# by file in its qt_attribution.json; a header of one DLL read by another stays the first one's,
# and a folder no DLL uses has no line.
#   notice_code_test.sh SCRIPT
set -euo pipefail
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
script="$1"
here="$(cd "$(dirname "$0")" && pwd)"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2"
"${CMAKE:-cmake}" -S "$here/notice-code" -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
found="$(python3 "$script" "$build" "$here/notice-code" 2)"
expected="$(printf '%s\t%s\n' src/3rdparty/compiled libcore.so src/3rdparty/included libcore.so \
  src/3rdparty/linked libcore.so src/3rdparty/named libgui.so src/3rdparty/owned libcore.so)"
if [ "$found" != "$expected" ]; then
  echo "FAILED: found"
  echo "$found"
  echo "expected"
  echo "$expected"
  exit 1
fi
echo "Each notice's code is found in its DLL."
