#!/usr/bin/env bash
# The layers point down only: each layer's sources include the project's headers of its own folder
# and of the layers below it, named from the one include root. A header that reaches up, or one
# named without its folder, is listed and fails the test.
set -uo pipefail
root="${1:?usage: layers_test.sh SOURCE_DIR}"
cd "$root"
declare -A below=(
  [model]="model"
  [leveltext]="leveltext model"
  [app]="app leveltext model"
  [platform]="platform app leveltext model"
  [ui]="ui generated platform app leveltext model"
)
status=0
for layer in model leveltext app platform ui; do
  while IFS=: read -r file line text; do
    header="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$text")"
    case "$header" in *.moc) continue ;; esac
    ok=0
    for allowed in ${below[$layer]}; do
      [[ "$header" == "$allowed/"* ]] && ok=1
    done
    if [ "$ok" = 0 ]; then
      echo "$file:$line: $layer includes \"$header\""
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' --include='*.cpp' --include='*.h' "$layer")
done
exit $status
