#!/usr/bin/env bash
# make install's and make uninstall's scripts over a build tree, below a DESTDIR of the test's and
# under a prefix whose name has a space, beside a file of another program's that was there before:
# the install writes every file of the installed tree, the program stripped; the uninstall takes
# away all of them and every folder the install made, and leaves the other program's file and its
# folders; into a prefix that was not there, it leaves nothing. An uninstall for another folder than
# the one installed into is refused.
#   install_uninstall_test.sh BUILD_FOLDER
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
linux="$here/../../linux"
command -v file >/dev/null || { echo "skipped: file is not installed"; exit 77; }
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
prefix="/opt/kivo editor"
into="$root/stage$prefix"
mkdir -p "$into/share/applications"
echo "[Desktop Entry]" > "$into/share/applications/other.desktop"
before="$(cd "$root" && find . | LC_ALL=C sort)"

DESTDIR="$root/stage" "$linux/install.sh" "$build" "$prefix" >/dev/null
listed="$(cd "$into" && find . -type f ! -name other.desktop | sed 's|^\./||' | LC_ALL=C sort)"
[ "$listed" = "$(LC_ALL=C sort "$linux/installed-files.txt")" ] ||
  fail "the install wrote: $(diff <(LC_ALL=C sort "$linux/installed-files.txt") - <<< "$listed")"
file -b "$into/bin/kivo" | grep -q ', stripped' || fail "the installed program is not stripped: $(file -b "$into/bin/kivo")"

status=0
DESTDIR="$root/elsewhere" "$linux/uninstall.sh" "$build" "$prefix" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "an uninstall from another folder ended with $status"
[ -f "$into/bin/kivo" ] || fail "an uninstall from another folder took the program away"

DESTDIR="$root/stage" "$linux/uninstall.sh" "$build" "$prefix" >/dev/null
after="$(cd "$root" && find . | LC_ALL=C sort)"
[ "$after" = "$before" ] || fail "the uninstall left: $(diff <(echo "$before") <(echo "$after"))"
status=0
DESTDIR="$root/stage" "$linux/uninstall.sh" "$build" "$prefix" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "a second uninstall ended with $status"

# Into a prefix that was not there: nothing of it left.
DESTDIR="$root/fresh" "$linux/install.sh" "$build" "$prefix" >/dev/null
DESTDIR="$root/fresh" "$linux/uninstall.sh" "$build" "$prefix" >/dev/null
[ ! -e "$root/fresh/opt" ] || fail "the uninstall left, of a prefix it made: $(cd "$root/fresh" && find .)"

[ "$failed" = 0 ] && echo "make install writes the tree, make uninstall takes it away."
exit "$failed"
