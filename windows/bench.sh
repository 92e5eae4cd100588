#!/usr/bin/env bash
# Start-up of kivo.exe under Wine, from the unpacked zip as a user starts it, beside an empty Qt
# window built against the same Qt and started from the same folder, with the same DLLs; on a
# virtual X display with a window manager, in a throwaway Wine prefix. PAIRS sets the number of
# pairs (15).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${KIVO_WINDOWS_BUILD:-$root/build-windows}"
"$root/windows/build.sh" bench >/dev/null

. "$root/windows/wine-session.sh"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cross/CMakeCache.txt")"
name="kivo-$version-windows-x64"
(cd "$scratch" && unzip -q "$out/$name.zip")
folder="$scratch/$name"
cp "$out/cross/bin/kivo_startup_windows.exe" "$out/cross/bin/empty_window.exe" "$folder/"
x86_64-w64-mingw32-strip --strip-unneeded "$folder/empty_window.exe"  # as kivo.exe is packed
cd "$folder"
wine kivo_startup_windows.exe kivo.exe empty_window.exe "${PAIRS:-15}"
