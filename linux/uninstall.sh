#!/usr/bin/env bash
# Takes away what install.sh last put under the prefix from this build tree (make uninstall):
#   uninstall.sh BUILD_FOLDER PREFIX
# the files it installed, then the folders it made that are empty now, deepest first. A folder
# that was there before, or that holds anything else, stays. DESTDIR and PREFIX must name the
# folder that was installed into.
set -euo pipefail
build="$1" prefix="$2"
case "$prefix" in /*) ;; *) prefix="$PWD/$prefix" ;; esac
into="${DESTDIR:-}$prefix"
record="$build/install-folders.txt" manifest="$build/install_manifest.txt"
if [ ! -f "$record" ] || [ ! -f "$manifest" ]; then
  echo "uninstall.sh: nothing was installed from $build" >&2
  exit 1
fi
installed="$(head -1 "$record")"
if [ "$installed" != "$into" ]; then
  echo "uninstall.sh: $build was installed into $installed, not $into" >&2
  exit 1
fi
# CMake lists the files without DESTDIR.
while IFS= read -r file || [ -n "$file" ]; do
  rm -f -- "${DESTDIR:-}$file"
done < "$manifest"
tail -n +2 "$record" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- | while IFS= read -r folder; do
  [ -d "$folder" ] && rmdir --ignore-fail-on-non-empty -- "$folder"
done
rm -f "$record" "$manifest"
echo "Removed KIVO from $into"
