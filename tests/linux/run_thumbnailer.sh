#!/usr/bin/env bash
# Runs a thumbnailer entry's Exec as a file manager (GNOME's thumbnail factory) runs it: the
# entry's value unescaped as a key file's string, split into arguments as a shell splits them,
# then in each argument %s made the size, %u the input's file:// address, %i the input's path,
# %o the output's path and %% a %. Ends with the thumbnailer's status.
#   run_thumbnailer.sh ENTRY SIZE INPUT OUTPUT
set -euo pipefail
entry="$1" size="$2" input="$3" output="$4"
case "$input" in /*) ;; *) input="$PWD/$input" ;; esac

# A path as a file:// address: every byte but the unreserved ones and "/" %-escaped.
address() {
  local LC_ALL=C path="$1" out="file://" c i hex
  for ((i = 0; i < ${#path}; i++)); do
    c="${path:i:1}"
    case "$c" in
      [a-zA-Z0-9/._~-]) out+="$c" ;;
      *) printf -v hex '%%%02X' "'$c"; out+="$hex" ;;
    esac
  done
  printf '%s' "$out"
}

exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -1)"
[ -n "$exec_line" ] || { echo "run_thumbnailer.sh: $entry has no Exec" >&2; exit 2; }
# The key file's escapes: \s, \n, \t, \r and \\.
exec_line="$(printf '%s' "$exec_line" | sed -e 's/\\s/ /g' -e 's/\\n/\n/g' -e 's/\\t/\t/g' -e 's/\\r/\r/g' -e 's/\\\\/\\/g')"
eval "words=($exec_line)"
uri="$(address "$input")"
arguments=()
for word in "${words[@]}"; do
  expanded="" i=0
  while ((i < ${#word})); do
    c="${word:i:1}"
    if [ "$c" = % ] && ((i + 1 < ${#word})); then
      case "${word:i+1:1}" in
        s) expanded+="$size" ;;
        u) expanded+="$uri" ;;
        i) expanded+="$input" ;;
        o) expanded+="$output" ;;
        %) expanded+=% ;;
      esac
      i=$((i + 2))
    else
      expanded+="$c"
      i=$((i + 1))
    fi
  done
  arguments+=("$expanded")
done
# As the factory runs it: no display, and no terminal.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "${arguments[@]}" </dev/null || status=$?
exit "$status"
