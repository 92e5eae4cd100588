#!/usr/bin/env bash
# Builds the Debian package from a build tree configured for /usr (make deb):
#   deb.sh BUILD_FOLDER   writes BUILD_FOLDER/kivo_VERSION_ARCH.deb
# The tree `cmake --install --strip` writes under /usr, the manual page compressed as Debian's
# tools do, the copyright and changelog in /usr/share/doc/kivo, and the control file with the
# dependencies dpkg-shlibdeps works out from the program's libraries. Qt's Wayland platform is
# recommended: without it a Wayland session runs KIVO through XWayland. The menu, the icon cache
# and the MIME database are brought up to date by the triggers of their own packages, so the
# package has no maintainer scripts. Then lintian, when installed, must report nothing, not even
# a pedantic tag.
# The maintainer is the project's own (linux/CMakeLists.txt), DEBFULLNAME and DEBEMAIL overriding
# it as for Debian's own tools. Two builds of one commit are byte for byte the same: every file's
# time is SOURCE_DATE_EPOCH, by default the commit's time (the release date outside git).
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=/dev/null
. "$build/linux/package.env"
arch="$(dpkg --print-architecture)"
name="${DEBFULLNAME:-$KIVO_MAINTAINER_NAME}"
mail="${DEBEMAIL:-$KIVO_MAINTAINER_MAIL}"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || date -u -d "$KIVO_RELEASE_DATE" +%s)"
fi
export SOURCE_DATE_EPOCH
deb="$build/kivo_${KIVO_VERSION}_$arch.deb"
# Staged where Debian's own packaging stages a package, so that dpkg-shlibdeps reads it as one.
work="$build/deb"
stage="$work/debian/kivo"
rm -rf "$work" "$deb"
umask 022

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
# As Debian's packages hold them: the guides compressed by the install, as Debian's tools
# compress documentation larger than 4 KiB.
[ -f "$stage/usr/share/doc/kivo/using.md.gz" ] || { echo "deb.sh: $build is not configured with KIVO_GZIP_GUIDES" >&2; exit 1; }
# As Debian's dh_strip does: no symbols, no compiler's notes.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/kivo"
gzip -9n "$stage/usr/share/man/man1/kivo.1"
mkdir -p "$stage/DEBIAN"

doc="$stage/usr/share/doc/kivo"
mkdir -p "$doc"
{
  echo "kivo ($KIVO_VERSION) unstable; urgency=medium"
  echo
  echo "  * KIVO $KIVO_VERSION, packaged from its own build."
  echo
  echo " -- $name <$mail>  $(LC_ALL=C date -u -d "$KIVO_RELEASE_DATE" '+%a, %d %b %Y %H:%M:%S +0000')"
} | gzip -9n > "$doc/changelog.gz"

# Each licence's text as a paragraph of the copyright file: lines indented, blank lines as ".".
paragraph() { sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /'; }
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: KIVO"
  echo "Comment: The program is built from KIVO's own source; the font Liberation Sans Narrow is"
  echo " built into it, byte for byte as Debian's fonts-liberation package ships it."
  echo
  echo "Files: *"
  echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$root/LICENSE")"
  echo "License: MIT"
  tail -n +3 "$root/LICENSE" | paragraph
  echo
  echo "Files: ui/widgets/fonts/LiberationSansNarrow-Regular.ttf"
  echo "Copyright: 2007 Red Hat, Inc."
  echo "License: GPL-2 with Liberation font exceptions"
  sed -n '/^License:/,/^The complete text/p' "$root/ui/widgets/fonts/LICENSE" | sed '1d;$d' | paragraph
  echo " ."
  echo " On Debian systems, the complete text of the GNU General Public License version 2 can be"
  echo " found in /usr/share/common-licenses/GPL-2."
} > "$doc/copyright"

# The dependencies of the program's libraries, as Debian's own packaging works them out.
printf 'Source: kivo\n\nPackage: kivo\nArchitecture: any\n' > "$work/debian/control"
depends="$(cd "$work" && dpkg-shlibdeps -O debian/kivo/usr/bin/kivo | sed -n 's/^shlibs:Depends=//p')"

cat > "$stage/DEBIAN/control" <<CONTROL
Package: kivo
Version: $KIVO_VERSION
Architecture: $arch
Maintainer: $name <$mail>
Installed-Size: $(du -sk --apparent-size "$stage/usr" | cut -f1)
Depends: $depends
Recommends: qt6-wayland
Section: editors
Priority: optional
Description: level editor for Pellmar, a tile game for the PSP
 KIVO makes and changes the levels of Pellmar, a tile game that runs under
 Lua Player on the PSP. Pick one of sixteen tiles from the palette and place
 it on the cells of the 12 by 18 board by clicking, dragging or drawing a
 rectangle; every change can be undone and redone.
 .
 The level is saved as the short Lua text the game reads: onto the PSP's
 memory stick, into the user's data folder, or into a file of its own. The
 desktop's file manager opens level files with KIVO.
CONTROL
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "Built $deb"
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info --fail-on error,warning,info,pedantic --tag-display-limit 0 "$deb"
fi
