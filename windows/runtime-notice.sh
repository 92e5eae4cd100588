#!/usr/bin/env bash
# Writes the note that goes beside the MinGW-w64 runtime DLLs' notices in the zip: for each DLL
# given, the Debian package and version that holds it as installed on this machine, and the
# source it was built from (the package's source package and, where the package records it with
# Built-Using, the source of the code built into it, such as GCC's), with where that source stays
# available.
#   runtime-notice.sh DLL...
set -euo pipefail
version_of() { dpkg-query -W -f="\${$2}" "$1"; }
snapshot() { printf 'https://snapshot.debian.org/package/%s/%s/' "$1" "$(printf '%s' "$2" | sed 's/%/%25/g; s/:/%3A/g; s/+/%2B/g')"; }

cat <<TEXT
The MinGW-w64 runtime DLLs beside kivo.exe, and their source

libstdc++-6.dll and libgcc_s_seh-1.dll are GCC's C++ and support runtime libraries, under the
GNU General Public License version 3 with the GCC Runtime Library Exception version 3.1 (both
texts are in gcc-mingw-w64-base-copyright.txt in this folder; the GPL's text is also in
licenses\\qt\\GPL-3.0-only.txt). libwinpthread-1.dll is MinGW-w64's POSIX threads library, under
the licence of the winpthreads files in mingw-w64-common-copyright.txt in this folder.
Each came unaltered from a Debian package, as installed on the machine that packed this zip,
and was built by Debian from the source packages named below, which stay available from
Debian's archive ("apt-get source PACKAGE=VERSION" on Debian 12) and from the Debian snapshot
archive, which keeps every version Debian has published.
TEXT
for dll in "$@"; do
  path="$(readlink -f "$dll")"
  owner="$(dpkg-query -S "$path" | head -1)"
  package="${owner%%: *}" package="${package%%:*}"
  source="$(version_of "$package" source:Package)" source_version="$(version_of "$package" source:Version)"
  echo
  echo "$(basename "$dll")"
  echo "  from Debian's package $package, version $(version_of "$package" Version),"
  echo "    $path"
  echo "  built from Debian's source package $source, version $source_version:"
  echo "    $(snapshot "$source" "$source_version")"
  # The code built into it from another source package, as the package records it.
  built_using="$(version_of "$package" Built-Using)"
  IFS=',' read -ra others <<< "$built_using"
  for other in "${others[@]}"; do
    name="$(sed -E 's/^ *([^ ]+) .*/\1/' <<< "$other")" version="$(sed -E 's/.*\(= *([^)]+)\).*/\1/' <<< "$other")"
    [ -n "$name" ] || continue
    echo "  with the code of Debian's source package $name, version $version:"
    echo "    $(snapshot "$name" "$version")"
  done
done
