#!/usr/bin/env bash
# The Windows installer and the zip as a user meets them, under Wine in a fresh prefix with a
# display of its own: `installer-test.sh OUT` takes OUT/kivo-<version>-windows-x64.msi and .zip
# (pack.sh and msi.sh) and builds the same files as an older version to upgrade from. Each check
# prints "ok" or "FAIL" with what it found; the script fails if one failed.
#   - msiexec /i /qn of the older version, then of this one: one installed version, this one, with
#     its files in %LOCALAPPDATA%\Programs\KIVO (the zip's, and installed.txt), the Start-menu
#     shortcut, the file type .x -> KIVO.Level with its open command, the Apps entry;
#   - the older package again is refused; this one again repairs what was removed; another build
#     of the same version replaces it;
#   - the Start-menu entry starts KIVO, whose Save to Disk writes Documents\KIVO\Created Levels;
#     `wine start` of a level (as a double-click does) opens it, its name in the title;
#   - msiexec /x leaves no file, key or shortcut, and leaves Documents\KIVO and the recovery folder;
#   - the zip unpacked elsewhere saves beside its kivo.exe, and nothing into Documents.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(cd "$1" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cross/CMakeCache.txt")"
name="kivo-$version-windows-x64"
msi="$out/$name.msi"
zip="$out/$name.zip"
[ -f "$msi" ] && [ -f "$zip" ] || { echo "installer-test.sh: $msi or $zip is missing" >&2; exit 1; }

# The installed program finds its DLLs beside itself, as on a machine with nothing else: no DLL
# path from a test run of the build's own programs.
unset WINEPATH
. "$root/windows/wine-session.sh"
# Wine's msiexec writes a user's package's icon below the folder it was started in.
cd "$scratch"
failed=0
check() { # check WHAT COMMAND...: runs the command, prints ok or FAIL
  local what="$1"; shift
  if "$@"; then echo "  ok    $what"; else echo "  FAIL  $what"; failed=1; fi
}
until_true() { # polls a command for up to 30 s
  for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
win() { wine cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null; }

# A fresh prefix links Documents to the Linux home folder; on Windows it is a folder of its own.
profile="$(unix_path "$(win '%USERPROFILE%')")"
rm -f "$profile/Documents" && mkdir "$profile/Documents"
documents="$profile/Documents"
local_app_data="$(unix_path "$(win '%LOCALAPPDATA%')")"
installed="$local_app_data/Programs/KIVO"
shortcut="$(unix_path "$(win '%APPDATA%')")/Microsoft/Windows/Start Menu/Programs/KIVO.lnk"
windows_installed="$(win '%LOCALAPPDATA%')\\Programs\\KIVO"

# The older version: the same files, numbered one below.
older_version="$(echo "$version" | awk -F. '{ if ($3 > 0) $3--; else if ($2 > 0) { $2--; $3 = 99 } else { $1--; $2 = 99; $3 = 99 }; print $1 "." $2 "." $3 }')"
older="$scratch/kivo-$older_version-windows-x64.msi"
KIVO_MSI_WORK="$scratch/older" "$root/windows/msi.sh" "$out" "$older_version" "$older" >/dev/null

msiexec_quiet() { wine msiexec "$@" /qn >/dev/null 2>&1; }
entries() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -c '|||KIVO$' || true; }
# The Apps entry's value: Wine keeps it under HKLM even for a user's package.
entry_value() {
  local code
  code="$(wine uninstaller --list 2>/dev/null | tr -d '\r' | sed -n 's/|||KIVO$//p' | head -1)"
  [ -n "$code" ] || return 0
  reg_value "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$code" "$1"
}
# A registry value's data ("" for the key's default value), empty when there is none.
reg_value() {
  local flag=(/v "$2"); [ -n "$2" ] || flag=(/ve)
  wine reg query "$1" "${flag[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^ \{4\}.\{1,\}  \{1,\}REG_[A-Z_]\{1,\}  \{1,\}//p' | head -1
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
files_of() { (cd "$1" && find . -type f | sort); }

echo "The installer under Wine:"
check "the older version ($older_version) installs" msiexec_quiet /i "$(windows_path "$older")"
check "its Apps entry names $older_version" test "$(entry_value DisplayVersion)" = "$older_version"
check "this version ($version) installs over it" msiexec_quiet /i "$(windows_path "$msi")"
check "one installed version" test "$(entries)" = 1
check "the Apps entry names $version" test "$(entry_value DisplayVersion)" = "$version"
check "the Apps entry names the publisher" test "$(entry_value Publisher)" = "The KIVO authors"
check "the package's icon for the Apps entry is the program's" \
  bash -c '[ "$(msiinfo export "$1" Property | tr -d "\r" | sed -n "s/^ARPPRODUCTICON\t//p")" = kivo.ico ] &&
           msiinfo export "$1" Icon | tr -d "\r" | grep -q "^kivo.ico"' _ "$msi"
expected_files="$( (unzip -Z1 "$zip" | grep -v '/$' | sed "s|^$name/|./|"; echo ./installed.txt) | sort)"
check "the files in %LOCALAPPDATA%\\Programs\\KIVO are the zip's and installed.txt" \
  test "$(files_of "$installed" 2>/dev/null)" = "$expected_files"
check "kivo.exe is the zip's" cmp -s "$installed/kivo.exe" "$out/$name/kivo.exe"
check "the Start-menu entry KIVO is in the user's Programs folder" test -f "$shortcut"
check "the Start-menu entry starts kivo.exe" grep -qa 'kivo.exe' "$shortcut"
check ".x is a KIVO.Level" test "$(reg_value 'HKCU\Software\Classes\.x' '')" = KIVO.Level
check "KIVO.Level is a \"KIVO level\"" test "$(reg_value 'HKCU\Software\Classes\KIVO.Level' '')" = "KIVO level"
check "its open verb starts the installed kivo.exe with the file" \
  test "$(reg_value 'HKCU\Software\Classes\KIVO.Level\shell\open\command' '')" = "\"$windows_installed\\kivo.exe\" \"%1\""
check "its icon is the program's" \
  test "$(reg_value 'HKCU\Software\Classes\KIVO.Level\DefaultIcon' '')" = "\"$windows_installed\\kivo.exe\",0"
check "\"Open with\" lists KIVO for .x" key_exists 'HKCU\Software\Classes\.x\OpenWithProgids'

check "the older version again is refused" bash -c '! "$@"' _ wine msiexec /i "$(windows_path "$older")" /qn
check "and this version stays" test "$(entries):$(entry_value DisplayVersion)" = "1:$version"
rm -f "$installed/Pic/wall.BMP" "$shortcut"
check "this version again repairs it" msiexec_quiet /i "$(windows_path "$msi")"
check "the removed picture and shortcut are back" test -f "$installed/Pic/wall.BMP" -a -f "$shortcut"
check "still one installed version" test "$(entries)" = 1
# Another build of the same version (a product code of its own) replaces it, and back.
rebuilt="$scratch/rebuilt-$name.msi"
KIVO_MSI_WORK="$scratch/rebuilt" "$root/windows/msi.sh" "$out" "$version" "$rebuilt" >/dev/null
code() { wine uninstaller --list 2>/dev/null | tr -d '\r' | sed -n 's/|||KIVO$//p' | head -1; }
first_code="$(code)"
check "another build of this version installs over it" msiexec_quiet /i "$(windows_path "$rebuilt")"
check "one installed version, the other build" test "$(entries):$(code)" != "1:$first_code" -a "$(entries)" = 1
check "this build again installs over that one" msiexec_quiet /i "$(windows_path "$msi")"
check "one installed version, this build" test "$(entries):$(code)" = "1:$first_code"

# KIVO's window with this title, once it is shown.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# Save to Disk by the keyboard, in the window with this title, until the condition holds: a click
# gives the window the focus first, and under Wine with IceWM a click or a key may be lost (see
# docs/windows.md, Keyboard focus), so it is tried a few times.
save_to_disk() {
  local window
  for _ in 1 2 3 4 5; do
    window="$(window_named "$1")"
    [ -n "$window" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 200)) $((Y + 120)) click 1
    sleep 0.5
    xdotool key --clearmodifiers alt+s
    sleep 0.5
    xdotool key --clearmodifiers d
    for _ in $(seq 50); do eval "$2" && return 0; sleep 0.1; done
  done
  return 1
}
stop_kivo() { wine taskkill /f /im kivo.exe >/dev/null 2>&1 || true; until_true '[ -z "$(window_named "$1")" ]' || true; }

saved="$documents/KIVO/Created Levels"
wine start "$(win '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs\\KIVO.lnk" >/dev/null 2>&1 || echo "  (wine start of the shortcut: status $?)"
check "the Start-menu entry starts KIVO" until_true '[ -n "$(window_named "KIVO alpha")" ]'
check "Save to Disk writes Documents\\KIVO\\Created Levels" save_to_disk "KIVO alpha" '[ -s "$saved" ]'
check "and nothing beside the installed kivo.exe" test ! -e "$installed/Created Levels"
stop_kivo "Created Levels - KIVO alpha"
mkdir -p "$documents/My Levels"
mv "$saved" "$documents/My Levels/first level.x" || true
# Windows' HKEY_CLASSES_ROOT shows the user's classes (HKCU\Software\Classes) over the machine's;
# Wine 8.0's shows the machine's only, so that `wine start` finds no program for .x. The
# installed file type is shown there as Windows shows it, copied for the start and removed after.
merged=('HKLM\Software\Classes\.x' 'HKLM\Software\Classes\KIVO.Level')
wine reg add "${merged[0]}" /ve /d "$(reg_value 'HKCU\Software\Classes\.x' '')" /f >/dev/null 2>&1
wine reg add "${merged[1]}\shell\open\command" /ve /f \
  /d "$(reg_value 'HKCU\Software\Classes\KIVO.Level\shell\open\command' '')" >/dev/null 2>&1
wine start "$(win '%USERPROFILE%')\\Documents\\My Levels\\first level.x" >/dev/null 2>&1 || echo "  (wine start of the level: status $?)"
check "wine start of a level opens it in KIVO, named in the title" \
  until_true '[ -n "$(window_named "first level.x - KIVO alpha")" ]'
check "its Save to Disk writes the same level into Documents\\KIVO" \
  save_to_disk "first level.x - KIVO alpha" 'cmp -s "$saved" "$documents/My Levels/first level.x"'
stop_kivo "Created Levels - KIVO alpha"
for key in "${merged[@]}"; do wine reg delete "$key" /f >/dev/null 2>&1; done

recovery="$local_app_data/KIVO"
mkdir -p "$recovery" && echo kept > "$recovery/kept.txt"
check "msiexec /x removes it" msiexec_quiet /x "$(windows_path "$msi")"
check "no installed file or folder is left" test ! -e "$installed"
[ ! -e "$installed" ] || find "$installed" | sed 's/^/        left: /' 
check "no Start-menu entry is left" test ! -e "$shortcut"
check "no Apps entry is left" test "$(entries)" = 0
for key in 'HKCU\Software\Classes\.x' 'HKCU\Software\Classes\KIVO.Level' 'HKCU\Software\Classes\Applications\kivo.exe' \
  'HKCU\Software\KIVO'; do
  check "no key $key is left" bash -c '! wine reg query "$1" >/dev/null 2>&1' _ "$key"
done
check "the user's levels in Documents\\KIVO stay" test -s "$saved"
check "the recovery folder stays" test -f "$recovery/kept.txt"

echo "The zip under Wine:"
rm -rf "$documents/KIVO"
unpacked="$scratch/unpacked here"
mkdir -p "$unpacked" && unzip -q "$zip" -d "$unpacked"
(cd "$unpacked/$name" && exec wine kivo.exe >/dev/null 2>&1) &
unpacked_kivo=$!
check "the unpacked kivo.exe starts" until_true '[ -n "$(window_named "KIVO alpha")" ]'
check "its Save to Disk writes Created Levels beside kivo.exe" \
  save_to_disk "KIVO alpha" '[ -s "$unpacked/$name/Created Levels" ]'
check "and nothing into Documents" test ! -e "$documents/KIVO"
stop_kivo "Created Levels - KIVO alpha"
wait "$unpacked_kivo" 2>/dev/null || true

[ "$failed" = 0 ] || { echo "installer-test.sh: a check failed" >&2; exit 1; }
echo "Every check of the installer and the zip passed."
