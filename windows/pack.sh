#!/usr/bin/env bash
# Packs the Windows program as Qt's own deployment lays it out: kivo.exe with Pic\ beside it, the
# Qt DLLs, platforms\qwindows.dll, the style plugin and the MinGW runtime DLLs, plus KIVO's own
# licence and the licence notices of all of it: of Qt's third-party code, the notices of the code
# in the packed DLLs only, each licence text once. Every DLL that a packed file imports must be
# packed or be part of Windows, every file that a notice names must be in the zip, and every
# third-party notice must name a packed file that holds its code.
set -euo pipefail

# The texts that notices refer to as /usr/share/common-licenses/NAME, each name once.
referenced_texts() {
  grep -rhoE '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$1" | sed 's|.*/||' | sort -u
}

# The names of the files that a qt_attribution.json names beside it: its licence and copyright files.
attribution_names() {
  grep -E '"(LicenseFiles?|CopyrightFile)"' "$1" | cut -d: -f2- | grep -oE '"[^"]+"' | tr -d '"'
}

# The texts packed once: "NAME<tab>TEXT" for each licence text left out because the same text is
# packed as TEXT, both relative to the zip's folder with "/" separators.
same_texts() { [ -f "$1.same-texts.tsv" ] && cat "$1.same-texts.tsv" || true; }

# What makes two licence texts the same: their words, whatever their line ends and spacing (also
# before the first word and after the last: Debian's Apache-2.0 starts with a line end and spaces),
# and whatever web addresses they give (Debian's copies of the GPL give https:// where Qt's give
# http://).
text_key() {
  tr -d '\r' < "$1" | sed -E 's#<?https?://[^ >]*>?#URL#g' | tr -s ' \t\n' ' ' | sed -E 's/^ //; s/ $//' | md5sum | cut -c1-32
}

# True when the zip's folder holds the file, itself or as the same text under another name.
holds() {
  local stage="$1" path="$2" text
  [ -e "$stage/$path" ] && return 0
  text="$(awk -F'\t' -v name="$path" '$1 == name { print $2 }' <(same_texts "$stage"))"
  [ -n "$text" ] && [ -e "$stage/$text" ]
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
    holds "$stage" "licenses/common-licenses/$text.txt" ||
      { echo "pack.sh: a notice refers to $text, which is not in licenses\\common-licenses" >&2; bad=1; }
  done
  if grep -q '@[A-Z_]*@' "$stage/README.txt"; then echo "pack.sh: README.txt has a placeholder left" >&2; bad=1; fi
  for file in liberation-fonts/LICENSE.txt liberation-fonts/GPL-2.txt liberation-fonts/LiberationSansNarrow-Regular.ttf \
    qt/BUILDING.txt qt/LGPL-3.0-only.txt mingw-w64/SOURCE.txt qt-third-party/README.txt; do
    holds "$stage" "licenses/$file" || { echo "pack.sh: licenses/$file is missing" >&2; bad=1; }
  done
  # One file for each text.
  local twice
  twice="$(find "$stage/licenses" -type f -name '*.txt' | while read -r file; do echo "$(text_key "$file") ${file#$stage/}"; done |
    sort | uniq -w32 -D | cut -c34-)"
  [ -z "$twice" ] || { echo "pack.sh: the same text is packed more than once: $twice" >&2; bad=1; }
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
      < <(grep -oE '(^|[^A-Za-z0-9_.+/\\-])[A-Za-z0-9_+-][A-Za-z0-9_.+-]*\.(txt|ttf|dll|exe)\b' "$file" | sed -E 's/^[^A-Za-z0-9_+-]//')
    while read -r path; do printf '%s\t%s\n' "$text" "$(realpath -m --relative-to="$stage" "$stage/$dir/$path")"; done \
      < <(grep -oE "[A-Za-z0-9_.+-]+[\"'\`]? (beside this|in this folder)" "$file" | sed -E "s/[\"'\`]? (beside this|in this folder)\$//")
    case "$file" in
      */qt_attribution.json.txt)
        for path in $(attribution_names "$file"); do
          printf '%s\t%s\n' "$text" "$(realpath -m --relative-to="$stage" "$stage/$dir/$path")"
        done ;;
    esac
  done < <(find "$stage/README.txt" "$stage/LICENSE.txt" "$stage/licenses" -type f -name '*.txt' ! -name SAME-TEXTS.txt)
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
    # A text packed under another name, as licenses\SAME-TEXTS.txt says.
    text="$(awk -F'\t' -v name="$path" '$1 == name { print $2 }' <(same_texts "$stage"))"
    [ -n "$text" ] && grep -Fxq "$text" <<< "$entries" && continue
    echo "pack.sh: $text names ${path#./}, which the zip does not hold" >&2
    bad=1
  done < <(named_files "$stage")
  [ "$bad" = 0 ]
}

# The files of the installed Qt that are packed, and where in the zip: the DLLs beside kivo.exe,
# each plugin in the folder of its kind.
qt_files=(bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll)
packed_name() { case "$1" in bin/*) echo "${1#bin/}" ;; plugins/*) echo "${1#plugins/}" ;; *) echo "$1" ;; esac; }

# The notices of Qt's third-party code whose code a packed file holds, as qt.sh worked it out:
# each such folder of the cached Qt's notices/qt-third-party with its files and those its qt_attribution.json
# names, where it names them.
copy_qt_notices() {
  local from="$1/notices/qt-third-party" to="$2/qt-third-party" folder named
  mkdir -p "$to"
  for folder in $(qt_notice_folders "$1"); do
    mkdir -p "$to/$folder"
    find "$from/$folder" -maxdepth 1 -type f -exec cp {} "$to/$folder/" \;
    for named in $(attribution_names "$from/$folder/qt_attribution.json"); do
      named="$(realpath -m --relative-to="$from" "$from/$folder/$named")"
      [ ! -f "$from/$named" ] || (cd "$from" && cp --parents "$named" "$to/")
    done
  done
}
qt_notice_folders() {
  local file
  for file in "${qt_files[@]}"; do awk -F'\t' -v file="$file" '$2 == file { print $1 }' "$1/notices/qt-third-party-code.tsv"; done | sort -u
}

# The packing test of the third-party notices: for every notice folder in the zip, the packed
# files that hold the code it covers (as qt.sh worked it out), written to
# licenses\qt-third-party\README.txt; fails for a notice that names none.
list_qt_notices() {
  local stage="$1" qt="$2" list="$1/licenses/qt-third-party/README.txt" json folder files bad=0
  {
    echo "The notices of the third-party code inside the packed Qt DLLs and plugins"
    echo
    echo "Each folder below holds the qt_attribution.json of one part of Qt's source, with the licence"
    echo "and copyright files it names. Only the notices of code that one of the packed files holds are"
    echo "here. Which file holds the code of a notice was worked out from the Qt build itself: Qt"
    echo "configured again with the same options and toolchain, the files each DLL's targets list and"
    echo "every file the compiler reads for them (asked of the compiler with the build's own command"
    echo "lines), the files embedded in them as resources, and the files each qt_attribution.json"
    echo "says it covers. Notices of code that no packed file holds (such as libjpeg, the Public Suffix"
    echo "List, D-Bus, the macOS parts, forkfd, Vulkan, pixman's ARM code) are left out."
    echo
  } > "$list"
  while read -r json; do
    folder="$(dirname "${json#$stage/licenses/qt-third-party/}")"
    files=""
    while IFS=$'\t' read -r covered file; do
      [ "$covered" = "$folder" ] && [ -f "$stage/$(packed_name "$file")" ] && files+=" $(packed_name "$file")"
    done < "$qt/notices/qt-third-party-code.tsv"
    if [ -z "$files" ]; then
      echo "pack.sh: the notice in licenses/qt-third-party/$folder covers no code of a packed file" >&2
      bad=1
    fi
    printf '  %-32s%s\n' "${folder//\//\\}" "${files# }" >> "$list"
  done < <(find "$stage/licenses/qt-third-party" -name 'qt_attribution.json*' | sort)
  [ "$bad" = 0 ]
}

# Each licence text once: of the texts that are the same (text_key), the first is kept (Qt's
# folder first, then the Debian texts, then the others, each by name), the others go, and
# licenses\SAME-TEXTS.txt (and, for the checks, STAGE.same-texts.tsv beside the zip's folder) says
# where each left out text is.
pack_texts_once() {
  local stage="$1" file sum kept
  declare -A first
  : > "$stage.same-texts.tsv"
  while read -r file; do
    sum="$(text_key "$stage/$file")"
    kept="${first[$sum]:-}"
    if [ -z "$kept" ]; then first[$sum]="$file"; continue; fi
    rm "$stage/$file"
    printf '%s\t%s\n' "$file" "$kept" >> "$stage.same-texts.tsv"
  done < <(cd "$stage" && { find licenses/qt -type f -name '*.txt' | sort
                             find licenses/common-licenses -type f -name '*.txt' | sort
                             find licenses -type f -name '*.txt' ! -path 'licenses/qt/*' ! -path 'licenses/common-licenses/*' | sort; })
  {
    echo "Licence texts packed once"
    echo
    echo "Each licence text is in this zip once. Where a notice names a text that is the same as one"
    echo "packed elsewhere (word for word, whatever the spacing and the web addresses it gives), or"
    echo "expects it beside itself, that text is here instead:"
    echo
    while IFS=$'\t' read -r file kept; do
      printf '  %s\n    is %s\n' "${file//\//\\}" "${kept//\//\\}"
    done < "$stage.same-texts.tsv"
  } > "$stage/licenses/SAME-TEXTS.txt"
}

# Sourced (by the packing test), only the functions above are wanted.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

qt="$1"
out="$(cd "$2" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
triple=x86_64-w64-mingw32
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cross/CMakeCache.txt")"
name="kivo-$version-windows-x64"
stage="$out/$name"
rm -rf "$stage" "$stage.same-texts.tsv" "$out/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses/mingw-w64"

cp "$out/cross/bin/kivo.exe" "$stage/"
cp "$root/LICENSE" "$stage/LICENSE.txt"
cp -r "$out/cross/bin/Pic" "$stage/"
for file in "${qt_files[@]}"; do cp "$qt/$file" "$stage/$(packed_name "$file")"; done
gcc_dir="$(dirname "$($triple-g++-posix -print-libgcc-file-name)")"
runtime=("$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "/usr/$triple/lib/libwinpthread-1.dll")
cp "${runtime[@]}" "$stage/"
find "$stage" -name '*.exe' -o -name '*.dll' | xargs $triple-strip --strip-unneeded

# The licence notices: Qt's own and those of the code built into it, the built-in font's with the
# font file itself (its own source), the MinGW runtime's and the texts their notices refer to by
# a Debian path, and how Qt was built.
licenses="$stage/licenses"
[ -f "$qt/notices/qt-third-party-code.tsv" ] || { echo "pack.sh: $qt has no record of its notices' code: run qt.sh" >&2; exit 1; }
cp -r "$qt/notices/qt" "$licenses/"
copy_qt_notices "$qt" "$licenses"
for package in gcc-mingw-w64-base mingw-w64-common; do
  cp "/usr/share/doc/$package/copyright" "$licenses/mingw-w64/$package-copyright"
done
"$root/windows/runtime-notice.sh" "${runtime[@]}" > "$licenses/mingw-w64/SOURCE.txt"
mkdir -p "$licenses/liberation-fonts"
"$root/windows/font-notice.sh" > "$licenses/liberation-fonts/LICENSE.txt"
cp "$root/ui/widgets/fonts/GPL-2.txt" "$root/ui/widgets/fonts/LiberationSansNarrow-Regular.ttf" "$licenses/liberation-fonts/"
"$root/windows/qt-build-notes.sh" "$qt" > "$licenses/qt/BUILDING.txt"
mkdir -p "$licenses/common-licenses"
for text in $(referenced_texts "$licenses"); do
  cp -L "/usr/share/common-licenses/$text" "$licenses/common-licenses/$text"
done
# README.txt names KIVO's version and the commit it was built from (marked when the checkout held
# changes not committed), and the Qt version built, as this machine's packages have it.
debver="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
qtver="${debver%%+*}"
commit="$(git -C "$root" rev-parse HEAD 2>/dev/null || echo "unknown (not a git checkout)")"
if ! git -C "$root" diff --quiet HEAD -- 2>/dev/null; then commit+=" with changes not committed"; fi
sed "s/@KIVO_VERSION@/$version/g; s/@KIVO_COMMIT@/$commit/g; s/@QT_VERSION@/${qtver%%-*}/g; s/@QT_DEBIAN_VERSION@/$debver/g; s/@QT_SNAPSHOT_VERSION@/${debver//+/%2B}/g" \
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
list_qt_notices "$stage" "$qt"
find "$stage/README.txt" "$stage/LICENSE.txt" "$licenses" -type f -name '*.txt' -exec sed -i 's/\r$//; s/$/\r/' {} +
pack_texts_once "$stage"
find "$licenses/SAME-TEXTS.txt" -exec sed -i 's/\r$//; s/$/\r/' {} +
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
