#!/usr/bin/env bash
# The tree that `cmake --install` writes, installed into a temporary prefix (whose name has a
# space) and checked with the desktop's own tools: the menu entry, the software centres' record
# and the manual page pass their validators and name the program and its files where they were
# installed; the installed program, started offscreen, finds its pictures there and saves to Disk
# into the data folder; the MIME database built from the tree knows a saved level by its name and
# by its text and offers KIVO to open it; and the thumbnailer, run as a file manager runs it,
# makes the level's thumbnail.
#   installed_tree_test.sh BUILD_FOLDER SAVE_AT_START_LIBRARY
# Ends with 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
build="$1"
save_at_start="$2"
here="$(cd "$(dirname "$0")" && pwd)"
id=io.github.kivo_editor.kivo
type=text/x.io.github.kivo_editor.kivo.level

for tool in desktop-file-validate update-desktop-database appstreamcli groff update-mime-database gio xdg-mime file; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
prefix="$root/my prefix"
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
expected="$(cat "$here/../../linux/installed-files.txt")"
listed="$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$listed" = "$(LC_ALL=C sort <<< "$expected")" ] || fail "the installed files: $(diff <(LC_ALL=C sort <<< "$expected") - <<< "$listed")"
for pic in "$build"/bin/Pic/*.BMP; do
  cmp -s "$pic" "$prefix/share/kivo/Pic/$(basename "$pic")" || fail "share/kivo/Pic/$(basename "$pic") differs from $pic"
done
for side in 16 32 48 64 128 256; do
  for icon in "apps/$id" "mimetypes/$id.level"; do
    file -b "$prefix/share/icons/hicolor/${side}x$side/$icon.png" | grep -q "PNG image data, $side x $side, 8-bit/color RGBA," ||
      fail "the ${side}x$side icon $icon is no PNG of that size with an alpha channel"
  done
done

quiet desktop-file-validate desktop-file-validate "$prefix/share/applications/$id.desktop"
quiet appstreamcli appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml"
quiet "groff -ww" groff -ww -man -z "$prefix/share/man/man1/kivo.1"
if command -v mandoc >/dev/null; then quiet "mandoc -T lint" mandoc -T lint "$prefix/share/man/man1/kivo.1"; fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
  grep -qx ".SH \"*$section\"*" "$prefix/share/man/man1/kivo.1" || fail "the manual page has no section $section"
done
for option in --help --version --picture --scale --size; do
  grep -q -- "${option//-/\\\\-}" "$prefix/share/man/man1/kivo.1" || fail "the manual page does not name $option"
done

# The program named by its full path, as the prefix is not /usr, quoted as the entries' format
# quotes a path with a space; the window matched to the entry by the desktop id.
desktop="$prefix/share/applications/$id.desktop" thumbnailer="$prefix/share/thumbnailers/kivo.thumbnailer"
for line in "Exec=\"$prefix/bin/kivo\" %f" "StartupWMClass=$id" "MimeType=$type;"; do
  grep -qxF "$line" "$desktop" || fail "the menu entry has no line $line: $(cat "$desktop")"
done
for line in "TryExec=$prefix/bin/kivo" "Exec=\"$prefix/bin/kivo\" --picture --size %s %u %o" "MimeType=$type;"; do
  grep -qxF "$line" "$thumbnailer" || fail "the thumbnailer has no line $line: $(cat "$thumbnailer")"
done
grep -qF "$prefix/share/kivo/screenshot.png" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the software centres' record does not name the installed screenshot"
# The manual's files and guides where they were installed.
manual="$prefix/share/man/man1/kivo.1"
for installed in share/kivo/Pic share/doc/kivo/using.md share/doc/kivo/README.md; do
  grep -qF "$prefix/$installed" "$manual" && [ -e "$prefix/$installed" ] || fail "the manual page does not name $prefix/$installed"
done
# --help tells every exit status that the manual does.
manual_statuses="$(sed -n '/^\.SH "*EXIT STATUS"*$/,/^\.SH/p' "$manual" | sed -n '/^\.TP/{n;s/^\.B \([0-9][0-9]*\)$/\1/p}')"
help_statuses="$(env -u DISPLAY "$prefix/bin/kivo" --help | sed -n '/^Exit status:/,$s/^  \([0-9][0-9]*\)  .*/\1/p')"
[ -n "$manual_statuses" ] && [ "$help_statuses" = "$manual_statuses" ] ||
  fail "--help tells the exit statuses $(echo $help_statuses), the manual $(echo $manual_statuses)"

# The installed program: its pictures from the prefix, its level into the data folder.
run="$(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root" \
  XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" LD_PRELOAD="$save_at_start" \
  ASAN_OPTIONS=verify_asan_link_order=0 "$prefix/bin/kivo" 2>"$root/errors")" || fail "the installed kivo ended with $?"
[ "$run" = "$(printf 'window: KIVO alpha\nsaved')" ] || fail "the installed kivo printed: $run"
! grep -q "^KIVO: " "$root/errors" || fail "the installed kivo said: $(cat "$root/errors")"
saved="$root/data/kivo/Created Levels"
[ -f "$saved" ] || fail "Save to Disk wrote no $saved"

# The thumbnailer as a file manager runs it, for a saved level whose name has a space and a byte
# that is no UTF-8: a PNG whose longer side is the size asked, the board's shape (18 by 12 cells)
# kept. A level Open refuses ends it with status 1 and leaves no file.
mkdir -p "$root/thumbnails"
if [ -f "$saved" ]; then
  cp "$saved" "$root/thumbnails/my level"$'\xff'
  for row in "128 128 x 85" "256 256 x 171" "48 48 x 32"; do
    read -r size shape <<< "$row"
    status=0
    "$here/run_thumbnailer.sh" "$thumbnailer" "$size" "$root/thumbnails/my level"$'\xff' "$root/thumbnails/$size.png" \
      2>"$root/thumbnail-errors" || status=$?
    [ "$status" = 0 ] || fail "the thumbnailer ended with $status at $size: $(cat "$root/thumbnail-errors")"
    file -b "$root/thumbnails/$size.png" | grep -q "^PNG image data, $shape," ||
      fail "the $size-pixel thumbnail is $(file -b "$root/thumbnails/$size.png"), not $shape"
  done
fi
printf 'level={\r\n  {0,0,0}\r\n}\r\n' > "$root/thumbnails/bad level"
status=0
"$here/run_thumbnailer.sh" "$thumbnailer" 128 "$root/thumbnails/bad level" "$root/thumbnails/bad.png" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "the thumbnailer ended with $status for a level Open refuses"
[ ! -e "$root/thumbnails/bad.png" ] || fail "the thumbnailer wrote a file for a level Open refuses"

# The file type, from the databases the tree's own files make, as the system's triggers make
# them when a package is installed.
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
offered="$(XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$root/no-home" \
  XDG_CONFIG_HOME="$root/no-config" gio mime "$type")"
grep -q "^Default application for .*: $id.desktop$" <<< "$offered" || fail "KIVO is not offered for $type: $offered"

[ "$failed" = 0 ] && echo "The installed tree passes."
exit "$failed"
