#!/bin/sh
# Usage: documents.sh TREE
# Renders every Markdown document of TREE (but its build/ and .git/) as
# GitHub does, with cmark-gfm and its tables, and fails on
#   - a table that renders as none: a line that begins with | left in a
#     paragraph or a list item (a delimiter row of another number of cells
#     than its header does that);
#   - a relative link or image (href, src) that leads to nothing in TREE,
#     or out of it, or is rooted (/...), which means another place on
#     GitHub than in a folder;
#   - a #fragment that the document it leads to has no heading for, by
#     GitHub's ids (cmark-gfm makes none): the heading's text in lower
#     case, less what is not a letter, a digit, a space, - or _, its spaces
#     made -, and -1, -2, ... after a repeat; or no id or name of its HTML.
# The HTML documents of TREE are checked for their links alone.
set -u
[ $# -eq 1 ] || { echo "usage: documents.sh TREE" >&2; exit 2; }
"$(dirname "$0")/../tools/need.py" cmark-gfm || exit
tree=$(cd -P -- "$1" && pwd) || exit 1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

# Each document, as TREE-relative path, rendered into work/html/PATH and
# its ids into work/ids/PATH.
(cd "$tree" && find . \( -name build -o -name .git \) -prune -o -type f \
  \( -name '*.md' -o -iname '*.html' -o -iname '*.htm' \) -print | sed 's|^\./||' | LC_ALL=C sort) \
  >"$work/documents" || exit 1
[ -s "$work/documents" ] || { echo "no document in $tree"; exit 1; }
while IFS= read -r document; do
  html=$work/html/$document ids=$work/ids/$document
  mkdir -p -- "$(dirname -- "$html")" "$(dirname -- "$ids")" || exit 1
  case $document in
    *.md) cmark-gfm --unsafe -e table -e autolink -e strikethrough \
      -e tasklist "$tree/$document" >"$html" ||
      { fail "$document: cmark-gfm failed"; continue; } ;;
    *) cp -- "$tree/$document" "$html" || exit 1 ;;
  esac
  # Headings are one line each in cmark-gfm's HTML; what is in them is
  # their text less its tags, its entities as the characters they stand
  # for. Bytes past ASCII are kept, as GitHub keeps letters.
  LC_ALL=C awk '
    function text(s) {
      gsub(/<[^>]*>/, "", s); gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s)
      gsub(/&quot;/, "\"", s); gsub(/&#39;/, "'\''", s); gsub(/&amp;/, "\\&", s)
      return s
    }
    /^<h[1-6][ >]/ {
      s = tolower(text($0)); gsub(/[^a-z0-9 _\200-\377-]/, "", s)
      gsub(/ /, "-", s)
      id = s; if (s in seen) id = s "-" seen[s]
      seen[s]++; print id
    }
    { while (match($0, / (id|name)="[^"]*"/)) {
        a = substr($0, RSTART, RLENGTH); sub(/^ [a-z]*="/, "", a)
        print substr(a, 1, length(a) - 1); $0 = substr($0, RSTART + RLENGTH) } }
  ' "$html" >"$ids" || exit 1
done <"$work/documents"

while IFS= read -r document; do
  html=$work/html/$document
  [ -f "$html" ] || continue
  case $document in
    *.md)
      # Outside <pre>, which holds code as it stands; each such table by
      # its first line.
      LC_ALL=C awk '
        /<pre/ { pre = 1 }
        { row = !pre && /^(<p>|<li>)?\|/ }
        row && !last { print substr($0, 1, 60) }
        { last = row }
        /<\/pre>/ { pre = 0 }
      ' "$html" | while IFS= read -r line; do
        echo "$document: a table that renders as no table: $line"
      done | grep . && failed=1
      ;;
  esac
  dir=$(dirname -- "$document")
  grep -o ' \(href\|src\)="[^"]*"' "$html" | sed 's/^ [a-z]*="//; s/"$//; s/&amp;/\&/g' |
    while IFS= read -r link; do
      case $link in
        [a-zA-Z]*:* | //*) continue ;;  # a scheme: not in the tree
        /*) echo "$document: $link is rooted, and leads elsewhere on GitHub than in a folder"; continue ;;
        '#'*) path=$document fragment=${link#\#} ;;
        *'#'*) path=$dir/${link%%#*} fragment=${link#*#} ;;
        *) path=$dir/$link fragment= ;;
      esac
      # %XX as the byte it stands for.
      case $path in
        *%*) path=$(printf '%b' "$(printf '%s' "$path" | sed 's/\\/\\\\/g; s/%\([0-9a-fA-F][0-9a-fA-F]\)/\\x\1/g')") ;;
      esac
      path=$(realpath -s -m --relative-to="$tree" -- "$tree/$path") || exit 1
      case $path in
        .. | ../*) echo "$document: $link leads out of the tree"; continue ;;
      esac
      [ -e "$tree/$path" ] || { echo "$document: $link leads to nothing"; continue; }
      [ -n "$fragment" ] && [ -f "$work/ids/$path" ] || continue
      grep -qxF -- "$fragment" "$work/ids/$path" ||
        echo "$document: $link: $path has no heading or id $fragment"
    done | grep . && failed=1
done <"$work/documents"

[ $failed -eq 0 ] &&
  echo "documents: $(wc -l <"$work/documents") rendered in $tree, their tables and links whole"
exit $failed
