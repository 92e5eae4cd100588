#!/usr/bin/env bash
# Packs the Windows program as Qt's own deployment lays it out: kivo.exe with Pic\ beside it, the
# Qt DLLs, platforms\qwindows.dll, the style plugin and the MinGW runtime DLLs, plus KIVO's own
# licence and the licence notices of all of it. Every DLL that a packed file imports must be
# packed or be part of Windows, and every file that a notice names must be in the zip.
set -euo pipefail

# The texts that notices refer to as /usr/share/common-licenses/NAME, each name once.
referenced_texts() {
  grep -rhoE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$1" | sed 's|.*/||' | sort -u
}

# The names of the files that a qt_attribution.json names beside it: its licence and copyright files.
attribution_names() {
  grep -E '"(LicenseFiles?|CopyrightFile)"' "$1" | cut -d: -f2- | grep -oE '"[^"]+"' | tr -d '"'
}

# Fails the pack if a text file of the zip is no Windows text file, a notice refers to a text that
# is not packed, or one of the notices the zip must have is missing. The font beside its notice
# is the one file of the notices that is no text.
check_texts() {
  local stage="$1" bad=0 file text
  while read -r file; do
    case "$file" in *.txt) ;; */liberation-fonts/*.ttf) continue ;; *) echo "pack.sh: ${file#$stage/} is not named .txt" >&2; bad=1; continue ;; esac
    if LC_ALL=C grep -qv $'\r$' "$file"; then echo "pack.sh: ${file#$stage/} has lines without CR LF" >&2; bad=1; fi
  done < <(find "$stage/README.txt" "$stage/LICENSE.txt" "$stage/licenses" -type f)
  for text in $(referenced_texts "$stage/licenses"); do
    [ -f "$stage/licenses/common-licenses/$text.txt" ] ||
      { echo "pack.sh: a notice refers to $text, which is not in licenses\\common-licenses" >&2; bad=1; }
  done
  if grep -q '@[A-Z_]*@' "$stage/README.txt"; then echo "pack.sh: README.txt has a placeholder left" >&2; bad=1; fi
  for file in liberation-fonts/LICENSE.txt liberation-fonts/GPL-2.txt liberation-fonts/LiberationSansNarrow-Regular.ttf \
    qt/BUILDING.txt qt/LGPL-3.0-only.txt; do
    [ -f "$stage/licenses/$file" ] || { echo "pack.sh: licenses/$file is missing" >&2; bad=1; }
  done
  grep -q '^MIT License' "$stage/LICENSE.txt" || { echo "pack.sh: LICENSE.txt is not KIVO's MIT licence" >&2; bad=1; }
  [ "$bad" = 0 ]
}

# Every file that a text of the zip names, one "TEXT<tab>NAME" a line, NAME relative to the zip's
# folder: paths written from that folder (licenses\qt\BUILDING.txt, platforms\qwindows.dll),
# files that a text names as lying beside it ("the file GPL-2.txt beside this one", "in this
# folder") or that each qt_attribution.json names beside it, and bare file names (GPL-2.txt,
# kivo.exe), marked with a leading "?" as they may lie beside the text or at the top of the folder.
named_files() {
  local stage="$1" file text dir path top
  while read -r file; do
    text="${file#$stage/}"
    dir="$(dirname "$text")"
    while read -r path; do
      top="${path%%\\*}"
      [ -e "$stage/$top" ] || [ "$top" = licenses ] || continue
      printf '%s\t%s\n' "$text" "${path//\\//}"
    done < <(grep -oE '(^|[^A-Za-z0-9_.:\\-])[A-Za-z0-9_.+-]+(\\[A-Za-z0-9_.+-]+)+' "$file" | sed -E 's/^[^A-Za-z0-9_.+-]//; s/\.+$//')
    while read -r path; do printf '%s\t?%s\n' "$text" "$dir/$path"; done \
      < <(grep -oE '(^|[^A-Za-z0-9_./\\-])[A-Za-z0-9_+-][A-Za-z0-9_.+-]*\.(txt|ttf|dll|exe)\b' "$file" | sed -E 's/^[^A-Za-z0-9_+-]//')
    while read -r path; do printf '%s\t%s\n' "$text" "$(realpath -m --relative-to="$stage" "$stage/$dir/$path")"; done \
      < <(grep -oE "[A-Za-z0-9_.+-]+[\"'\`]? (beside this|in this folder)" "$file" | sed -E "s/[\"'\`]? (beside this|in this folder)\$//")
    case "$file" in
      */qt_attribution.json.txt)
        for path in $(attribution_names "$file"); do
          printf '%s\t%s\n' "$text" "$(realpath -m --relative-to="$stage" "$stage/$dir/$path")"
        done ;;
    esac
  done < <(find "$stage/README.txt" "$stage/LICENSE.txt" "$stage/licenses" -type f -name '*.txt')
}

# Fails if a text of the zip names a file that the zip does not hold.
check_named_files() {
  local stage="$1" zip="$2" entries bad=0 text path
  entries="$(unzip -Z1 "$zip" | sed "s|^$(basename "$stage")/||")"
  while IFS=$'\t' read -r text path; do
    case "$path" in
      \?*) path="${path#\?}"
            grep -Fxq -e "$path" -e "${path##*/}" <<< "$entries" && continue ;;
      *) grep -Fxq -e "$path" -e "$path/" <<< "$entries" && continue ;;
    esac
    echo "pack.sh: $text names ${path#./}, which the zip does not hold" >&2
    bad=1
  done < <(named_files "$stage")
  [ "$bad" = 0 ]
}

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
cp "$root/LICENSE" "$stage/LICENSE.txt"
cp -r "$out/cross/bin/Pic" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt/bin/$dll.dll" "$stage/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
gcc_dir="$(dirname "$($triple-g++-posix -print-libgcc-file-name)")"
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "/usr/$triple/lib/libwinpthread-1.dll" "$stage/"
find "$stage" -name '*.exe' -o -name '*.dll' | xargs $triple-strip --strip-unneeded

# The licence notices: Qt's own and those of the code built into it, the built-in font's with the
# font file itself (its own source), the MinGW runtime's and the texts their notices refer to by
# a Debian path, and how Qt was built.
licenses="$stage/licenses"
cp -r "$qt/licenses/qt" "$qt/licenses/qt-third-party" "$licenses/"
rm -f "$licenses/.complete"
for package in gcc-mingw-w64-base mingw-w64-common; do
  cp "/usr/share/doc/$package/copyright" "$licenses/mingw-w64/$package-copyright"
done
mkdir -p "$licenses/liberation-fonts"
"$root/windows/font-notice.sh" > "$licenses/liberation-fonts/LICENSE.txt"
cp "$root/ui/widgets/fonts/GPL-2.txt" "$root/ui/widgets/fonts/LiberationSansNarrow-Regular.ttf" "$licenses/liberation-fonts/"
"$root/windows/qt-build-notes.sh" "$qt" > "$licenses/qt/BUILDING.txt"
mkdir -p "$licenses/common-licenses"
for text in $(referenced_texts "$licenses"); do
  cp -L "/usr/share/common-licenses/$text" "$licenses/common-licenses/$text"
done
# README.txt names the Qt version built, as this machine's packages have it.
debver="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
qtver="${debver%%+*}"
sed "s/@QT_VERSION@/${qtver%%-*}/g; s/@QT_DEBIAN_VERSION@/$debver/g; s/@QT_SNAPSHOT_VERSION@/${debver//+/%2B}/g" \
  "$root/windows/README.txt" > "$stage/README.txt"

# Each notice as a Windows text file, which a double-click opens: a .txt name and CR LF line ends.
find "$licenses" -type f ! -name '*.txt' ! -path '*/liberation-fonts/*.ttf' | while read -r file; do
  [ ! -e "$file.txt" ] || { echo "pack.sh: both ${file#$stage/} and its .txt name" >&2; exit 1; }
  mv "$file" "$file.txt"
done
# The attribution files then name their licence files as packed.
find "$licenses" -name qt_attribution.json.txt | while read -r json; do
  for named in $(attribution_names "$json"); do
    if [ ! -f "$(dirname "$json")/$named" ] && [ -f "$(dirname "$json")/$named.txt" ]; then
      sed -i -E "/\"(LicenseFiles?|CopyrightFile)\"/ s|\"${named//./\\.}\"|\"$named.txt\"|g" "$json"
    fi
  done
done
find "$stage/README.txt" "$stage/LICENSE.txt" "$licenses" -type f -name '*.txt' -exec sed -i 's/\r$//; s/$/\r/' {} +
check_texts "$stage"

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
check_named_files "$stage" "$out/$name.zip" || { rm -f "$out/$name.zip"; exit 1; }
echo "Packed $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KB)"
