#!/usr/bin/env bash
# The Windows zip's licence texts, each packed once (windows/pack.sh): two copies of a text are
# one text whatever their line ends, their spacing (before the first word and after the last
# too) and their web addresses, and two texts whose words differ are both kept. For each pair
# of the table, placed as Qt's copy and as Debian's, the packing keeps Qt's, leaves Debian's out
# and says where its text is, and the zip's check refuses the two packed side by side.
#   pack_texts_test.sh PACK_SH
set -euo pipefail
# shellcheck source=/dev/null
. "$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

apache=/usr/share/common-licenses/Apache-2.0  # Debian's: a line end and spaces before its first word
[ -f "$apache" ] || { echo "skipped: $apache is missing"; exit 77; }
words='Licensed under the terms below. See http://www.example.org/licenses/ for the full text.'

# Qt's copy as it is laid out: no indent, no blank line before the first word, CR LF line ends.
sed -E 's/^ +//' "$apache" | sed '/./,$!d' | sed 's/$/\r/' > "$scratch/apache-qt"
printf '%s\n' "$words" > "$scratch/plain"
printf '\n      %s\n' "$words" > "$scratch/leading"
printf '%s   \n\n\n' "$words" > "$scratch/trailing"
printf '\t %s \r\n \r\n' "$words" > "$scratch/both-crlf"
printf '%s\n' "${words/http:/https:}" > "$scratch/https"
printf '%s\n' "${words// /$'\n  '}" > "$scratch/a-word-a-line"
printf '%s\n' "${words/terms/rules}" > "$scratch/other-word"
printf '%s\n' "${words/the full/thefull}" > "$scratch/words-joined"
printf '\n  %s\n' "${words/the full/thefull}" > "$scratch/words-joined-leading"

# Qt's copy, Debian's copy, and whether they are the same text.
cases=(
  "apache-qt $apache same"
  "plain leading same"
  "leading plain same"
  "plain trailing same"
  "leading both-crlf same"
  "plain https same"
  "leading a-word-a-line same"
  "plain other-word different"
  "leading other-word different"
  "plain words-joined different"
  "leading words-joined-leading different"
)

failed=0
fail() { echo "FAILED ($qt_copy, $debian_copy): $*"; failed=1; }
for case in "${cases[@]}"; do
  read -r qt_copy debian_copy expected <<< "$case"
  stage="$scratch/stage"
  rm -rf "$stage" "$stage.same-texts.tsv"
  mkdir -p "$stage/licenses/qt" "$stage/licenses/common-licenses"
  from() { case "$1" in /*) echo "$1" ;; *) echo "$scratch/$1" ;; esac; }
  cp "$(from "$qt_copy")" "$stage/licenses/qt/Apache-2.0.txt"
  cp "$(from "$debian_copy")" "$stage/licenses/common-licenses/Apache-2.0.txt"

  # Both packed: the zip's check says so when they are one text.
  reasons="$(check_texts "$stage" 2>&1 || true)"
  if [ "$expected" = same ] && [[ "$reasons" != *"the same text is packed more than once"* ]]; then
    fail "the check let the same text packed twice pass"
  elif [ "$expected" = different ] && [[ "$reasons" == *"the same text is packed more than once"* ]]; then
    fail "the check took two texts for one"
  fi

  pack_texts_once "$stage"
  [ -f "$stage/licenses/qt/Apache-2.0.txt" ] || fail "Qt's copy was left out"
  if [ "$expected" = same ]; then
    [ ! -e "$stage/licenses/common-licenses/Apache-2.0.txt" ] || fail "Debian's copy is packed as well"
    grep -q 'licenses\\common-licenses\\Apache-2.0.txt' "$stage/licenses/SAME-TEXTS.txt" &&
      grep -q 'is licenses\\qt\\Apache-2.0.txt' "$stage/licenses/SAME-TEXTS.txt" ||
      fail "SAME-TEXTS.txt does not say where Debian's copy's text is"
  else
    [ -f "$stage/licenses/common-licenses/Apache-2.0.txt" ] || fail "a text of other words was left out"
    ! grep -q 'Apache-2.0' "$stage/licenses/SAME-TEXTS.txt" || fail "SAME-TEXTS.txt names a text that is packed"
  fi
done
[ "$failed" = 0 ] && echo "Each licence text is packed once, ${#cases[@]} pairs."
exit "$failed"
