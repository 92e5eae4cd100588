#!/usr/bin/env bash
# The way from a click to the disk in CONTRIBUTING.md names files and functions: each file named
# is there, and each Class::Function is a function of that class in the sources.
set -uo pipefail
root="${1:?usage: guide_names_test.sh SOURCE_DIR}"
cd "$root"
trace="$(sed -n '/^### From a click to the disk/,/^## /p' CONTRIBUTING.md)"
[ -n "$trace" ] || { echo "CONTRIBUTING.md has no section \"From a click to the disk\""; exit 1; }
status=0
for name in $(grep -o '`[^`]*`' <<<"$trace" | tr -d '`' | sort -u); do
  case "$name" in
    */*.cpp | */*.h)
      [ -f "$name" ] || { echo "no file $name"; status=1; } ;;
    *::*)
      class="${name%%::*}" function="${name##*::}"
      grep -rqE "(class|struct) $class\b" model leveltext app platform ui ||
        { echo "no class $class"; status=1; continue; }
      grep -rqE "\b$class::$function\(|\b$function\(" $(grep -rlE "(class|struct) $class\b" model leveltext app platform ui) \
        $(grep -rlE "\b$class::$function\(" model leveltext app platform ui) ||
        { echo "no function $name"; status=1; } ;;
  esac
done
exit $status
