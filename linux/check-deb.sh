#!/usr/bin/env bash
# Checks the Debian package as it will be installed (.ci/run runs it after make deb):
#   check-deb.sh build-deb/kivo_VERSION_ARCH.deb
# Unpacked with dpkg -x into a temporary folder, it holds exactly the installed tree under /usr
# (linux/installed-files.txt, the manual page and the guides compressed) and its copyright and
# changelog; its control file names its dependencies and recommends Qt's Wayland platform; the
# unpacked usr/bin/kivo, started headless, finds its pictures beside it in usr/share/kivo/Pic and
# tells its version with --version; and the thumbnailer's entry, run as a file manager runs it,
# writes a level's 128-pixel thumbnail.
set -euo pipefail
deb="$1"
here="$(cd "$(dirname "$0")" && pwd)"
version="$(dpkg-deb -f "$deb" Version)"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "check-deb.sh: $*" >&2; failed=1; }

dpkg -x "$deb" "$root/unpacked"
expected="$( (sed 's|^|usr/|; s|\.1$|.1.gz|; s|^usr/share/doc/kivo/.*\.md$|&.gz|' "$here/installed-files.txt"; printf 'usr/share/doc/kivo/%s\n' changelog.gz copyright) | LC_ALL=C sort)"
listed="$(cd "$root/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$listed" = "$expected" ] || fail "the package's files differ from the installed tree's: $(diff <(echo "$expected") <(echo "$listed") || true)"
[ -z "$(cd "$root/unpacked" && find . ! -type f ! -type d)" ] || fail "the package holds other than files and folders"

[ "$(dpkg-deb -f "$deb" Package)" = kivo ] || fail "the package is not named kivo"
[ "$(basename "$deb")" = "kivo_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] || fail "$deb is not named by its version"
grep -q 'libqt6widgets6' <<< "$(dpkg-deb -f "$deb" Depends)" || fail "Depends does not name Qt's widgets library"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || fail "Recommends is not qt6-wayland"
copyright="$root/unpacked/usr/share/doc/kivo/copyright"
grep -qx 'License: MIT' "$copyright" || fail "the copyright file does not name the MIT licence"
grep -q '^License: GPL-2 with Liberation font exceptions' "$copyright" || fail "the copyright file does not name the font's licence"

# The unpacked program, headless, with folders of its own: it is still running after the start,
# and has said nothing about a picture it could not read.
program="$root/unpacked/usr/bin/kivo"
mkdir -m 0700 "$root/runtime"
start() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root/runtime" HOME="$root/home" \
    XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" timeout 10 "$program" "$@"
}
status=0
start > "$root/output" 2> "$root/errors" || status=$?
[ "$status" = 124 ] || fail "the unpacked kivo ended with status $status: $(cat "$root/errors")"
! grep -q '^KIVO: ' "$root/errors" || fail "the unpacked kivo said: $(grep '^KIVO: ' "$root/errors")"
status=0
out="$(start --version 2>/dev/null)" || status=$?
[ "$status" = 0 ] && [ "$out" = "KIVO $version" ] || fail "kivo --version gave \"$out\" and status $status, not \"KIVO $version\""

# The thumbnailer, its program found on the PATH as /usr/bin/kivo is, for a level the program
# reads: a picture 128 pixels wide, the board's 18 by 12 cells kept.
mkdir -p "$root/level"
printf 'level={\r\n' > "$root/level/lvl"
for row in 1 2 3 4 5 6 7 8 9 10 11; do
  [ "$row" = 1 ] && printf '{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},\r\n' >> "$root/level/lvl" && continue
  printf '{0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,0},\r\n' >> "$root/level/lvl"
done
printf '{0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}\r\n}\r\n' >> "$root/level/lvl"
status=0
PATH="$root/unpacked/usr/bin:$PATH" XDG_RUNTIME_DIR="$root/runtime" \
  "$here/../tests/linux/run_thumbnailer.sh" "$root/unpacked/usr/share/thumbnailers/kivo.thumbnailer" 128 \
  "$root/level/lvl" "$root/level/thumbnail.png" 2>"$root/errors" || status=$?
[ "$status" = 0 ] || fail "the thumbnailer ended with $status: $(cat "$root/errors")"
file -b "$root/level/thumbnail.png" 2>/dev/null | grep -q '^PNG image data, 128 x 85,' ||
  fail "the thumbnailer wrote no 128 by 85 PNG: $(file -b "$root/level/thumbnail.png")"

[ "$failed" = 0 ] && echo "check-deb.sh: $(basename "$deb") unpacks and starts."
exit "$failed"
