#!/usr/bin/env bash
# Builds Qt for 64-bit Windows once, from Debian's own qt6-base source of the same version as the
# host Qt tools, into a cache outside any build tree; prints the installed Qt's folder.
# The cache folder is keyed by the Qt version and a hash of what shapes the build (the Debian
# package version, the configure options, the toolchain file), so later builds and CI on the
# machine reuse it. Change the key text below when a change here alters the built Qt otherwise.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${JOBS:-10}"
cache="${KIVO_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/kivo}"

debver="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)" # e.g. 6.4.2+dfsg-10
qtver="${debver%%+*}"
qtver="${qtver%%-*}"

options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # Debian's tarball leaves out src/3rdparty/wintab, which tablet events need.
  -DFEATURE_tabletevent=OFF
  # Modules the editor does not use. OpenGL stays at its default: this Qt's Windows platform
  # plugin does not compile with it switched off.
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
)

key="$( (echo "qt-mingw 1 $debver"; printf '%s\n' "${options[@]}"; cat "$here/toolchain-mingw64.cmake") | sha256sum | cut -c1-12)"
# `qt.sh --options` prints the configure options, one a line, for the notes that go with the DLLs.
if [ "${1:-}" = "--options" ]; then
  printf '%s\n' "${options[@]}"
  exit 0
fi
prefix="$cache/qt-$qtver-mingw-$key"
# The notices are collected again, without building Qt again, when the way of collecting them
# changes: the mark left beside them names the way that collected them. They are kept in
# notices/, apart from the licenses/ that an earlier way of collecting them wrote, so that
# checkouts of either way can share the cached Qt.
licenses_kind="attribution files 3, with the DLLs holding their code"
if [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/notices/.complete" 2>/dev/null)" = "$licenses_kind" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "qt.sh: $*" >&2; }

# One build at a time: a second caller waits for the first and then finds its result.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/notices/.complete" 2>/dev/null)" = "$licenses_kind" ]; then
  echo "$prefix"
  exit 0
fi

# Debian's source package, through a private apt folder whose deb-src entries are derived from the
# machine's own configured sources: the system's apt set-up stays as it is.
src="$cache/src-$debver"
if [ ! -f "$src/.unpacked" ]; then
  apt="$cache/apt"
  rm -rf "$apt" "$src"
  mkdir -p "$apt/etc" "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt/etc/$(basename "$f")"
    found=1
  done
  [ "$found" = 1 ] || { log "no /etc/apt/sources.list.d/*.sources to derive a deb-src entry from"; exit 1; }
  aptopts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/etc"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  [ "$(id -u)" -ne 0 ] || aptopts+=(-o APT::Sandbox::User=root)
  apt-get "${aptopts[@]}" update -qq >&2
  (cd "$src" && apt-get "${aptopts[@]}" source --download-only "qt6-base=$debver" >&2)
  (cd "$src" && dpkg-source --no-check -x qt6-base_*.dsc tree >&2)
  touch "$src/.unpacked"
fi

if [ ! -f "$prefix/.complete" ]; then
  log "building Qt $qtver for Windows into $prefix (once; takes minutes)"
  start=$SECONDS
  build="$cache/build-qt-$qtver-$key"
  rm -rf "$build" "$prefix"
  # The toolchain file is kept beside the cached Qt, which records its path: the checkout that
  # built Qt may be gone when another one uses it.
  toolchain="$cache/toolchain-mingw64-$key.cmake"
  cp "$here/toolchain-mingw64.cmake" "$toolchain"
  cmake -S "$src/tree" -B "$build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" >&2
  cmake --build "$build" --parallel "$jobs" >&2
  cmake --install "$build" >&2
  rm -rf "$build"
  touch "$prefix/.complete"
  log "Qt $qtver for Windows built in $((SECONDS - start)) s with $jobs jobs"
fi

# The licence notices that go with Qt's DLLs: Qt's own, and those of the third-party code built
# into them, each folder with its qt_attribution.json, which names the code and its licence and
# copyright files. Every file it names is kept where it names it, beside the licence files found
# in the folder.
# They are gathered beside their place and moved there whole at the end.
licenses="$prefix/notices.new"
rm -rf "$licenses"
mkdir -p "$licenses/qt"
cp "$src/tree/LICENSES/"*.txt "$licenses/qt/"
(cd "$src/tree" && find src -name qt_attribution.json -printf '%h\n') | sort -u | while read -r dir; do
  case "$dir" in src/3rdparty/android* | src/3rdparty/wasm* | src/3rdparty/xcb* | src/3rdparty/gradle*) continue ;; esac
  mkdir -p "$licenses/qt-third-party/$dir"
  cp "$src/tree/$dir/qt_attribution.json" "$licenses/qt-third-party/$dir/"
  find "$src/tree/$dir" -maxdepth 2 -type f \( -iname '*licen[cs]e*' -o -iname 'copying*' \) \
    -exec cp {} "$licenses/qt-third-party/$dir/" \;
  for named in $(grep -E '"(LicenseFiles?|CopyrightFile)"' "$src/tree/$dir/qt_attribution.json" | cut -d: -f2- | grep -oE '"[^"]+"' | tr -d '"'); do
    [ ! -f "$src/tree/$dir/$named" ] || (cd "$src/tree" && cp --parents "$(realpath --relative-to=. "$dir/$named")" "$licenses/qt-third-party/")
  done
done
cp "$src/tree/debian/copyright" "$licenses/qt/debian-copyright"

# Which DLL holds the code that each of those folders' notices covers, worked out from this very
# build's configuration: Qt configured again (not built) with the same options and toolchain, its
# code model and compile commands read by qt-notice-code.py. One "FOLDER<tab>DLL" a line; the
# packing takes the notices of the DLLs it packs.
toolchain="$cache/toolchain-mingw64-$key.cmake"
[ -f "$toolchain" ] || cp "$here/toolchain-mingw64.cmake" "$toolchain"
configured="$cache/configure-qt-$qtver-$key"
rm -rf "$configured"
mkdir -p "$configured/.cmake/api/v1/query"
touch "$configured/.cmake/api/v1/query/codemodel-v2"
log "working out which Qt DLL holds the code of each notice (a configure, then the compiler's view of each file)"
cmake -S "$src/tree" -B "$configured" "${options[@]}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
python3 "$here/qt-notice-code.py" "$configured" "$src/tree" "$jobs" > "$licenses/qt-third-party-code.tsv"
rm -rf "$configured"
echo "$licenses_kind" > "$licenses/.complete"
rm -rf "$prefix/notices"
mv "$licenses" "$prefix/notices"
echo "$prefix"
