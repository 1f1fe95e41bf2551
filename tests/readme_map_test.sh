#!/usr/bin/env bash
# Fails when the README's layout map leaves out a file or folder: one of the checkout's top-level
# entries, or one inside a folder the map gives a line of its own ("app/", "  win32/", "    x11/").
# A C++ file counts as listed by its name without extension ("window_create"), any other file by
# its whole name, a folder by its name and a slash or by a line of its own. Each folder's
# CMakeLists.txt goes without saying. One line per entry left out, on stderr.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
readme=${1:-$root/README.md}
cd "$root" || exit 1
if ! tracked=$(git ls-files --cached --others --exclude-standard 2>/dev/null); then
  echo "tests/readme_map_test.sh: $root is not a git checkout, so its files are not known" >&2
  exit 1
fi

# The map: the code block after "## Layout". Each line a folder's heading starts (indented 0, 2 or
# 4, its path resolved against the headings above it) prints "FOLDER<tab>TEXT"; the lines under
# it join its text. The top level's text is every line at the left edge.
map=$(awk '
  /^## Layout/ { layout = 1; next }
  layout && /^```/ { if (inside) exit; inside = 1; next }
  !inside { next }
  {
    match($0, /^ */); indent = RLENGTH
    if (indent == 0) top = top " " $0
    if (indent < 8 && match($0, /^ *[A-Za-z0-9_.+-]+(\/[A-Za-z0-9_.+-]+)*\/( |$)/)) {
      name = substr($0, indent + 1, RLENGTH - indent); sub(/ $/, "", name); sub(/\/$/, "", name)
      level = indent / 2; path[level] = (level > 0 ? path[level - 1] "/" : "") name
      folder = path[level]; order[++count] = folder; text[folder] = substr($0, RLENGTH + 1)
    } else if (indent >= 8 && folder != "") {
      text[folder] = text[folder] " " $0
    } else {
      folder = ""
    }
  }
  END {
    print "." "\t" top
    for (i = 1; i <= count; i++) print order[i] "\t" text[order[i]]
  }' "$readme")
if [ -z "$map" ] || [ "$(wc -l <<<"$map")" -lt 2 ]; then
  echo "$readme: no layout map (a code block after \"## Layout\") with folders in it" >&2
  exit 1
fi

# The pattern a map line must match for ENTRY, a path's last part: a folder by its name and a
# slash ("x11/", "d3dx8/d3dx8.h"; at the top level its name alone, "tools/frames/"), a C++ file by
# its stem, any other file by its whole name.
wanted() {
  local entry=$1 is_folder=$2 top=$3 word
  if [[ $is_folder == no && $entry =~ ^(.+)\.(cpp|h)$ ]]; then word=${BASH_REMATCH[1]}
  else word=$entry; fi
  word=$(printf '%s' "$word" | sed 's/[.+]/\\&/g')
  if [ "$is_folder" = no ]; then printf '(^|[^A-Za-z0-9_])%s([^A-Za-z0-9_]|$)' "$word"
  elif [ "$top" = yes ]; then printf '(^|[^A-Za-z0-9_])%s(/|[^A-Za-z0-9_.]|$)' "$word"
  else printf '(^|[^A-Za-z0-9_])%s/' "$word"; fi
}

missing=0
while IFS=$'\t' read -r folder text; do
  prefix=""; [ "$folder" = . ] || prefix="$folder/"
  # The folder's own entries: its files and the first part of the paths below it.
  entries=$(sed -n "s|^$(printf '%s' "$prefix" | sed 's/[.+]/\\&/g')||p" <<<"$tracked" |
    sed 's|/.*|/|' | sort -u)
  if [ -z "$entries" ]; then
    echo "$readme: the layout map names $folder/, which holds no file of the checkout" >&2
    missing=$((missing + 1))
    continue
  fi
  while IFS= read -r entry; do
    is_folder=no; name=$entry
    if [[ $entry == */ ]]; then is_folder=yes; name=${entry%/}; fi
    [ "$is_folder$name" = noCMakeLists.txt ] && [ "$folder" != . ] && continue
    if [ "$is_folder" = yes ] && grep -qxF "$prefix$name" <<<"$(cut -f1 <<<"$map")"; then
      continue  # a line of its own
    fi
    top=no; [ "$folder" = . ] && top=yes
    if ! grep -qE "$(wanted "$name" "$is_folder" "$top")" <<<" $text "; then
      echo "$readme: the layout map leaves out $prefix$entry" >&2
      missing=$((missing + 1))
    fi
  done <<<"$entries"
done <<<"$map"
[ "$missing" -eq 0 ]
