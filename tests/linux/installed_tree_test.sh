#!/usr/bin/env bash
# The tree that `cmake --install` writes, installed into a temporary prefix and checked with the
# desktop's own tools: the menu entry, the software centres' record and the manual page pass their
# validators; the installed program, started offscreen, finds its pictures there and saves to Disk
# into the data folder; and the MIME database built from the tree knows a saved level by its name
# and by its text and offers KIVO to open it.
#   installed_tree_test.sh BUILD_FOLDER SAVE_AT_START_LIBRARY
# Ends with 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
build="$1"
save_at_start="$2"
id=io.github.kivo_editor.kivo
type=text/x.io.github.kivo_editor.kivo.level

for tool in desktop-file-validate update-desktop-database appstreamcli groff update-mime-database gio xdg-mime file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
prefix="$root/usr"
failed=0
fail() { echo "FAILED: $*"; failed=1; }
# A tool that passes must say nothing but its verdict.
quiet() {
  local what="$1" out
  shift
  if ! out="$("$@" 2>&1)"; then fail "$what: $out"; return; fi
  out="$(grep -v -e '^✔ Validation was successful' -e '^$' <<< "$out" || true)"
  [ -z "$out" ] || fail "$what said: $out"
}

"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

# Every file the install writes, relative to the prefix, and no other.
expected="$(cat "$(dirname "$0")/../../linux/installed-files.txt")"
listed="$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$listed" = "$(LC_ALL=C sort <<< "$expected")" ] || fail "the installed files: $(diff <(LC_ALL=C sort <<< "$expected") - <<< "$listed")"
for pic in "$build"/bin/Pic/*.BMP; do
  cmp -s "$pic" "$prefix/share/kivo/Pic/$(basename "$pic")" || fail "share/kivo/Pic/$(basename "$pic") differs from $pic"
done
for side in 16 32 48 64 128 256; do
  file -b "$prefix/share/icons/hicolor/${side}x$side/apps/$id.png" | grep -q "PNG image data, $side x $side," ||
    fail "the ${side}x$side icon is no PNG of that size"
done

quiet desktop-file-validate desktop-file-validate "$prefix/share/applications/$id.desktop"
quiet appstreamcli appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
quiet "groff -ww" groff -ww -man -z "$prefix/share/man/man1/kivo.1"
if command -v mandoc >/dev/null; then quiet "mandoc -T lint" mandoc -T lint "$prefix/share/man/man1/kivo.1"; fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx ".SH \"*$section\"*" "$prefix/share/man/man1/kivo.1" || fail "the manual page has no section $section"
done
for option in --help --version --picture --scale; do
  grep -q -- "${option//-/\\\\-}" "$prefix/share/man/man1/kivo.1" || fail "the manual page does not name $option"
done

# The installed program: its pictures from the prefix, its level into the data folder.
run="$(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root" \
  XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" LD_PRELOAD="$save_at_start" \
  ASAN_OPTIONS=verify_asan_link_order=0 "$prefix/bin/kivo" 2>"$root/errors")" || fail "the installed kivo ended with $?"
[ "$run" = "$(printf 'window: KIVO alpha\nsaved')" ] || fail "the installed kivo printed: $run"
! grep -q "^KIVO: " "$root/errors" || fail "the installed kivo said: $(cat "$root/errors")"
saved="$root/data/kivo/Created Levels"
[ -f "$saved" ] || fail "Save to Disk wrote no $saved"

# The file type, from the databases the tree's own files make, as the system's triggers make
# them when a package is installed; GLib offers a program whose command is on the PATH.
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
# As a GNOME session asks it (xdg-mime then asks GLib's gio).
type_of() {
  XDG_CURRENT_DESKTOP=GNOME XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$root/no-home" \
    xdg-mime query filetype "$1"
}
mkdir -p "$root/files"
if [ -f "$saved" ]; then
  for name in lvl.x "my level" level.lua; do cp "$saved" "$root/files/$name"; done
  [ "$(type_of "$saved")" = "$type" ] || fail "the saved level is $(type_of "$saved"), not $type"
  [ "$(type_of "$root/files/lvl.x")" = "$type" ] || fail "lvl.x is $(type_of "$root/files/lvl.x"), not $type"
  [ "$(type_of "$root/files/my level")" = "$type" ] || fail "a saved level is $(type_of "$root/files/my level")"
  [ "$(type_of "$root/files/level.lua")" = text/x-lua ] || fail "level.lua is $(type_of "$root/files/level.lua"), not Lua"
fi
# A level is "level", "=" and "{" at the start of the text or of one of its first lines, after
# spaces or tabs; whatever else mentions a level is what it would be without KIVO.
comments="$(for i in $(seq 40); do printf -- '-- line %02d of a long comment before the table\\n' "$i"; done)"
lua=text/x-lua plain=text/plain
while IFS='|' read -r name expected text; do
  printf -- "$text" > "$root/files/$name"
  got="$(type_of "$root/files/$name")"
  [ "$got" = "$expected" ] || fail "$name is $got, not $expected"
done <<TABLE
as saved|$type|level={\r\n{1,1,1},\r\n}\r\n
by hand|$type|-- a level made by hand\r\n\r\n  level = {\r\n
spaced|$type|\n\tlevel =\n{
indented|$type|    level\t= {
long comment first|$type|--[[ Level five,\n  made by hand ]]\nlevel={\n
after other fields|$type|enemy = 1\nballs = 2\nlevel = {\n
script line first|$type|#!/usr/bin/lua\nlevel={\r\n{1,1,1},\r\n}\r\n
hash line first|$type|# level five\nlevel = {\n
notes|$plain|\nThe water level = 3 metres.\n
level of a note|$plain|level = 3\nwater = {}\n
SQL dump|$plain|-- a dump\nSET level = 2;\nINSERT INTO t VALUES (1);\n
Lua program|$lua|#!/usr/bin/lua\nlocal level = {1, 2}\nprint(level)\n
Lua program's text|$lua|#!/usr/bin/env lua\nprint("level = {")\n
levels table|$plain|levels = {\n  {1, 2},\n}\n
after the first lines|$plain|$comments\nlevel={\n
TABLE
offered="$(PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$root/no-home" \
  XDG_CONFIG_HOME="$root/no-config" gio mime "$type")"
grep -q "^Default application for .*: $id.desktop$" <<< "$offered" || fail "KIVO is not offered for $type: $offered"

[ "$failed" = 0 ] && echo "The installed tree passes."
exit "$failed"
