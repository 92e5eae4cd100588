#!/usr/bin/env bash
# Writes the note that goes beside the Qt DLLs in the zip: exactly how they were built, from which
# source, where that source stays available, and how a user replaces them. The versions are read
# from this machine's packages, the configure options and the toolchain file from qt.sh's own.
set -euo pipefail
qt="$1"
here="$(cd "$(dirname "$0")" && pwd)"
version() { dpkg-query -W -f='${Version}' "$1"; }

debver="$(version qt6-base-dev-tools)"
source_package="$(dpkg-query -W -f='${source:Package}' qt6-base-dev-tools)"
qtver="${debver%%+*}"
qtver="${qtver%%-*}"
[ "$(basename "$qt")" = "qt-$qtver-mingw-${qt##*-}" ] || { echo "qt-build-notes.sh: $qt is not Qt $qtver" >&2; exit 1; }
gcc_package="$(version g++-mingw-w64-x86-64-posix)"
gcc_version="${gcc_package%%-*}"
snapshot_version="${debver//+/%2B}"
indent() { sed 's/^/      /'; }

cat <<TEXT
How the Qt DLLs of KIVO were built, and how to replace them

KIVO uses Qt $qtver under the GNU Lesser General Public License version 3 (LGPL-3.0-only.txt in
this folder, with GPL-3.0-only.txt, on which it builds). Qt is linked dynamically: you may
replace Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms\\qwindows.dll and
styles\\qwindowsvistastyle.dll with your own build of Qt, changed or not; kivo.exe loads the
DLLs of those names from its own folder.

THE SOURCE

  Debian's source package $source_package, version $debver: Qt's qtbase $qtver, without the
  files Debian leaves out of its tarball ("+dfsg"), with the patches listed in its
  debian/patches/series (security fixes and build fixes). It was unpacked with dpkg-source -x,
  which applies those patches, and built without any other change. That exact source stays
  available:
    - from Debian's archive, on Debian 12 with a deb-src entry for it:
        apt-get source $source_package=$debver
    - from the Debian snapshot archive, which keeps every version Debian has published:
        https://snapshot.debian.org/package/$source_package/$snapshot_version/

THE BUILD

  Build machine: Debian 12 (x86_64). Qt's build-machine tools came from Debian's
  qt6-base-dev-tools $debver, installed in /usr (QT_HOST_PATH below).
  Compiler: MinGW-w64 GCC $gcc_version for x86_64-w64-mingw32, posix thread model, SEH
  exceptions: Debian's package g++-mingw-w64-x86-64-posix $gcc_package,
  with the MinGW-w64 runtime $(version mingw-w64-x86-64-dev) and binutils $(version binutils-mingw-w64-x86-64).
  Tools: CMake $(version cmake), Ninja $(version ninja-build).

  The toolchain file, toolchain-mingw64.cmake:

$(indent < "$here/toolchain-mingw64.cmake")

  Configured, built and installed in the unpacked source folder with:

      cmake -S . -B build \\
$("$here/qt.sh" --options | awk '/^-G$/ { g = "-G "; next } { print "        " g $0 " \\"; g = "" }')
        -DCMAKE_TOOLCHAIN_FILE=/path/to/toolchain-mingw64.cmake \\
        -DCMAKE_INSTALL_PREFIX=/path/to/qt-$qtver-mingw
      cmake --build build --parallel
      cmake --install build

  The packed DLLs are bin/Qt6Core.dll, bin/Qt6Gui.dll, bin/Qt6Widgets.dll,
  plugins/platforms/qwindows.dll and plugins/styles/qwindowsvistastyle.dll of the installed
  folder, stripped with x86_64-w64-mingw32-strip --strip-unneeded.

REPLACING THEM

  Build Qt $qtver as above, with your changes to its source, and copy the five DLLs over those
  in KIVO's folder (the plugins into platforms and styles). Replace all five together: the
  plugins must come from the same Qt build as the three Qt DLLs. With the same compiler and
  options the replacement works as it is. A build by another MinGW-w64 GCC needs that
  compiler's libstdc++-6.dll, libgcc_s_seh-1.dll and libwinpthread-1.dll in place of the packed
  ones as well; a build by another compiler (MSVC) does not fit kivo.exe, which would then have
  to be rebuilt from its own sources against that Qt.
TEXT
