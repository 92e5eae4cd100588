#!/usr/bin/env bash
# Packs the Windows program as Qt's own deployment lays it out: kivo.exe with Pic\ beside it, the
# Qt DLLs, platforms\qwindows.dll, the style plugin and the MinGW runtime DLLs, plus the licence
# notices of all of it. Every DLL that a packed file imports must be packed or be part of Windows.
set -euo pipefail
qt="$1"
out="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
triple=x86_64-w64-mingw32
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cross/CMakeCache.txt")"
name="kivo-$version-windows-x64"
stage="$out/$name"
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses/mingw-w64"

cp "$out/cross/bin/kivo.exe" "$stage/"
cp -r "$out/cross/bin/Pic" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt/bin/$dll.dll" "$stage/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
gcc_dir="$(dirname "$($triple-g++-posix -print-libgcc-file-name)")"
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "/usr/$triple/lib/libwinpthread-1.dll" "$stage/"
find "$stage" -name '*.exe' -o -name '*.dll' | xargs $triple-strip --strip-unneeded

cp -r "$qt/licenses/qt" "$qt/licenses/qt-third-party" "$stage/licenses/"
rm -f "$stage/licenses/.complete"
for package in gcc-mingw-w64-base mingw-w64-common; do
  cp "/usr/share/doc/$package/copyright" "$stage/licenses/mingw-w64/$package-copyright"
done
cp "$root/windows/README.txt" "$stage/README.txt"
sed -i 's/$/\r/' "$stage/README.txt"

# Windows' own DLLs, which every Windows 10 or 11 machine has.
system_dlls=" advapi32 authz bcrypt comctl32 comdlg32 crypt32 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32 imm32 "
system_dlls+="kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 rpcrt4 setupapi shcore shell32 shlwapi user32 "
system_dlls+="userenv uxtheme version winmm ws2_32 wtsapi32 "
missing=0
while read -r file; do
  for dll in $($triple-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    lower="$(echo "${dll%.dll}" | tr 'A-Z' 'a-z')"
    if [ -f "$stage/$dll" ] || [[ "$system_dlls" == *" $lower "* ]] || [[ "$lower" == api-ms-win-* ]]; then continue; fi
    echo "pack.sh: ${file#$stage/} needs $dll, which is neither packed nor part of Windows" >&2
    missing=1
  done
done < <(find "$stage" -name '*.exe' -o -name '*.dll')
[ "$missing" = 0 ] || exit 1

(cd "$out" && zip -qr -X "$name.zip" "$name")
echo "Packed $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KB)"
