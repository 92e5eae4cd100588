#!/usr/bin/env bash
# Writes the notice that goes beside the built-in font in the zip: which file it is, the Debian
# package and version it comes from as installed on this machine, where its source is, and then
# its licence. Fails unless an installed package holds the very bytes that kivo.exe builds in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
font="$root/ui/widgets/fonts/LiberationSansNarrow-Regular.ttf"
name="$(basename "$font")"

package="" installed=""
while IFS= read -r line; do
  candidate="${line%%: *}" path="${line#*: }"
  if cmp -s "$path" "$font"; then package="${candidate%%:*}" installed="$path"; break; fi
done < <(dpkg-query -S "*/$name" 2>/dev/null || true)
[ -n "$package" ] || { echo "font-notice.sh: no installed package holds $name as built in (fonts-liberation?)" >&2; exit 1; }
version="$(dpkg-query -W -f='${Version}' "$package")"
source_package="$(dpkg-query -W -f='${source:Package}' "$package")"
source_version="$(dpkg-query -W -f='${source:Version}' "$package")"
snapshot_version="$(printf '%s' "$source_version" | sed 's/%/%25/g; s/:/%3A/g; s/+/%2B/g')"

cat <<TEXT
The font built into kivo.exe

$name, beside this notice, is the font that every window of KIVO
uses, byte for byte as kivo.exe holds it. It comes unaltered from Debian's package
$package, version $version, as installed on the machine that packed this zip
($installed).

A TrueType font file is its own source: it is the form in which the font is edited (with a font
editor such as FontForge), so $name is also the source of what
kivo.exe holds. Debian's source package $source_package, version $source_version, stays
available from Debian's archive ("apt-get source $source_package=$source_version" on Debian 12)
and from the Debian snapshot archive,
https://snapshot.debian.org/package/$source_package/$snapshot_version/

TEXT
cat "$root/ui/widgets/fonts/LICENSE"
