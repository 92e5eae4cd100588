#!/usr/bin/env bash
# Installs a build tree under a prefix, stripped, below DESTDIR when it is set (make install):
#   install.sh BUILD_FOLDER PREFIX
# and writes down in the build tree what it put there for uninstall.sh: CMake's list of the
# files (install_manifest.txt), and the folders that were not there before (install-folders.txt,
# its first line the folder installed into).
set -euo pipefail
build="$1" prefix="$2"
case "$prefix" in /*) ;; *) prefix="$PWD/$prefix" ;; esac
here="$(cd "$(dirname "$0")" && pwd)"
into="${DESTDIR:-}$prefix"
record="$build/install-folders.txt"
echo "$into" > "$record.new"
{
  # Every folder on the way to each file, from the one installed into down, that is not there yet.
  while read -r file; do
    folder="$(dirname "$file")"
    while [ "$folder" != . ]; do
      [ -e "$into/$folder" ] || echo "$into/$folder"
      folder="$(dirname "$folder")"
    done
  done < "$here/installed-files.txt"
  # The folder installed into and those above it that are not there yet.
  folder="$into"
  while [ ! -e "$folder" ]; do
    echo "$folder"
    folder="$(dirname "$folder")"
  done
} | awk '!seen[$0]++' >> "$record.new"
mv "$record.new" "$record"
DESTDIR="${DESTDIR:-}" cmake --install "$build" --prefix "$prefix" --strip
