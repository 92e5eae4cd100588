#!/usr/bin/env bash
# Builds the per-user Windows Installer package of the packed program with wixl, from the zip's own
# files (pack.sh's folder) and installed.txt, which tells the installed program that it was
# installed: OUT/kivo-<version>-windows-x64.msi. `msi.sh OUT VERSION MSI` gives the same files
# another version number, into MSI (the installer's upgrade check builds an older one so).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(cd "$1" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cross/CMakeCache.txt")"
stage="$out/kivo-$version-windows-x64"
as="${2:-$version}"
msi="${3:-$out/kivo-$version-windows-x64.msi}"
[ -f "$stage/kivo.exe" ] || { echo "msi.sh: $stage holds no kivo.exe: run pack.sh first" >&2; exit 1; }

work="${KIVO_MSI_WORK:-$out/msi}"
rm -rf "$work" "$msi"
mkdir -p "$work"
cp -al "$stage" "$work/KIVO"
sed 's/\r$//; s/$/\r/' "$root/windows/installed.txt" > "$work/KIVO/installed.txt"
cp "$out/cross/windows/kivo.ico" "$work/"
# wixl finds each source file from the folder it runs in, by a relative path only.
cd "$work"
python3 "$root/windows/msi-files.py" KIVO > files.wxs
IFS=. read -r major minor patch <<< "$as"
wixl -a x64 -D Version="$as" -D VersionNumber=$((major * 10000 + minor * 100 + patch)) -D Icon=kivo.ico -o "$msi" "$root/windows/kivo.wxs" files.wxs
echo "Packed $msi ($(du -k "$msi" | cut -f1) KB)"
