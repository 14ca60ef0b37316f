# Sourced by tools/close-loop.sh, in the work folder:
#   compare NAME EXPECTED HOW
# compares the file output, what the program wrote, with the file
# expected, a copy of EXPECTED: byte for byte where HOW is exact; where it
# is lf, with expected read with CR LF as LF, as a Linux runtime writes it
# (a CR alone stays). Returns 0 when they are the same; 1 when they
# differ, having written where, as the lines after the report's first
# ("differs: NAME: WHERE (EXPECTED, how it was read)"); 2 when it cannot
# compare, having said why on standard error.

compare() {
  if [ "$3" = exact ]; then
    against=expected read="byte for byte"
  else
    # Each CR right before a LF goes. The line added here ends the last
    # line, so that it is told apart from the others.
    { cat expected && echo; } | LC_ALL=C awk '
      NR > 1 { sub(/\r$/, "", last); printf "%s\n", last }
      { last = $0 }
      END { printf "%s", last }' >expected.lf || {
      say "error: cannot write $PWD/expected.lf" >&2
      return 2
    }
    against=expected.lf read="read with CR LF as LF"
  fi
  cmp -s output "$against"
  case $? in
    0) return 0 ;;
    1) ;;
    *) say "error: cannot compare output with $against" >&2; return 2 ;;
  esac

  # The first byte that differs; where one file is the start of the
  # other, the byte after the shorter one.
  at=$(cmp -l output "$against" 2>/dev/null | awk 'NR == 1 { print $1; exit }')
  size=$(wc -c <output) expected_size=$(wc -c <"$against")
  [ -n "$at" ] || at=$((size < expected_size ? size + 1 : expected_size + 1))
  if [ "$at" -gt "$size" ]; then
    line=$(compare_line_of "$against")
    say "differs: $1: the output stops before byte $at, line $line ($2, $read)"
    compare_rest "expected" "$against"
  elif [ "$at" -gt "$expected_size" ]; then
    line=$(compare_line_of output)
    say "differs: $1: the output goes on past the end, at byte $at," \
      "line $line ($2, $read)"
    compare_rest "the output" output
  else
    line=$(compare_line_of output)
    say "differs: $1: byte $at, line $line ($2, $read)"
    compare_show "expected: " "$against"
    compare_show "output:   " output
  fi
  return 1
}

# compare_line_of FILE: the line of byte at in FILE, whose lines end with LF.
compare_line_of() {
  LC_ALL=C awk -v at="$at" 'BEGIN { line = 1 }
    { seen += length($0) + 1; if (seen >= at) exit; line++ }
    END { print line }' "$1"
}
# compare_show TAG FILE: line line of FILE, its CRs shown as \r.
compare_show() {
  LC_ALL=C awk -v line="$line" -v tag="$1" '
    NR == line { gsub(/\r/, "\\r"); print tag $0; found = 1; exit }
    END { if (!found) print tag "(no line " line ")" }' "$2"
}
# compare_rest WHO FILE: WHO goes on with the bytes of FILE from byte at
# on: the first 32, as od shows them.
compare_rest() {
  printf '%s goes on with:%s\n' "$1" "$(tail -c +"$at" "$2" |
    dd bs=32 count=1 2>/dev/null | od -An -c | tr -s ' \n' '  ' |
    sed 's/ $//')"
}
