#!/usr/bin/env bash
# Cross-builds KIVO for 64-bit Windows on Debian: `build.sh program` builds kivo.exe and packs the
# zip and the installer from the same files, `build.sh tests` builds the whole suite, `build.sh bench` the zip and the start-up
# benchmark's programs. Qt for Windows comes from qt.sh (built once, cached); the tools the build
# runs (the tile pictures' and the icon's writers) are built for this machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
what="${1:-program}"
out="${KIVO_WINDOWS_BUILD:-$root/build-windows}"
jobs="${JOBS:-10}"

"$root/windows/deps.sh"
qt="$("$root/windows/qt.sh")"

cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/host" --target make_pictures make_icon make_icon_sizes -j "$jobs"

# qt-cmake chain-loads the toolchain file Qt was built with, from wherever that build ran; this
# checkout's copy of it is named instead, so the cached Qt serves any clone.
"$qt/bin/qt-cmake" -S "$root" -B "$out/cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/windows/toolchain-mingw64.cmake" \
  -DKIVO_HOST_TOOLS="$out/host/kivo-host-tools.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/windows/wine-run.sh" >/dev/null
case "$what" in
  program) cmake --build "$out/cross" --target kivo -j "$jobs"
           "$root/windows/pack.sh" "$qt" "$out"
           "$root/windows/msi.sh" "$out" ;;
  tests) cmake --build "$out/cross" -j "$jobs" ;;
  bench) cmake --build "$out/cross" --target kivo kivo_startup_windows empty_window -j "$jobs"
         "$root/windows/pack.sh" "$qt" "$out" ;;
  *) echo "usage: build.sh program|tests|bench" >&2; exit 2 ;;
esac
