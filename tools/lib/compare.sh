# Sourced by tools/close-loop.sh, in the folder of an attempt:
#   compare NAME EXPECTED HOW [OVER]
# compares the file output, what the program wrote, with the file
# expected, a copy of EXPECTED: byte for byte where HOW is exact; where it
# is lf, with expected read with CR LF as LF, as a Linux runtime writes it
# (a CR alone stays). OVER, where given, is the number of bytes after
# which the run was stopped, as it wrote more. Returns 0 when they are the
# same; 1 when they differ, having written where, as the report's lines
# ("differs: NAME: WHERE (EXPECTED, how it was read)"); 2 when it cannot
# compare, having said why on standard error. Its time grows with the
# files' sizes, no faster, and each line it writes is cut short.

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
    0) [ -z "${4:-}" ] && return 0 ;;
    1) ;;
    *) say "error: cannot compare output with $against" >&2; return 2 ;;
  esac
  stopped=""
  [ -z "${4:-}" ] || stopped="; it writes more than $4 bytes, and was stopped there"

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
      "line $line ($2, $read)$stopped"
    compare_rest "the output" output
  else
    line=$(compare_line_of output)
    say "differs: $1: byte $at, line $line ($2, $read)$stopped"
    compare_show "expected: " "$against"
    compare_show "output:   " output
  fi
  return 1
}

# compare_line_of FILE: the line of byte at in FILE, whose lines end with
# LF: the LFs of its first at - 1 bytes, and one.
compare_line_of() {
  echo $(($(head -c $((at - 1)) "$1" | tr -cd '\n' | wc -c) + 1))
}
# compare_show TAG FILE: line line of FILE, its first 200 bytes, a CR
# shown as \r and a byte that is not printable ASCII as \ and its octal.
compare_show() {
  say "$1$(tail -n +"$line" "$2" | head -n 1 | head -c 200 | tr -d '\n' |
    compare_bytes '')"
}
# compare_rest WHO FILE: WHO goes on with the bytes of FILE from byte at
# on: the first 32, between double quotes, as C writes a string.
compare_rest() {
  printf '%s goes on with: "%s"\n' "$1" "$(tail -c +"$at" "$2" | head -c 32 |
    compare_bytes '"\\')"
}
# compare_bytes QUOTED: the bytes it reads, written as C writes them in a
# string: a line end as \n, a CR as \r, a tab as \t, each of QUOTED after
# a \, a byte that is not printable ASCII as \ and its octal.
compare_bytes() {
  od -An -v -tu1 | LC_ALL=C awk -v quoted="$1" '{
    for (i = 1; i <= NF; i++) {
      c = $i + 0
      ch = sprintf("%c", c)
      if (c == 10) s = s "\\n"
      else if (c == 13) s = s "\\r"
      else if (c == 9) s = s "\\t"
      else if (c < 32 || c > 126) s = s sprintf("\\%03o", c)
      else if (index(quoted, ch)) s = s "\\" ch
      else s = s ch
    }
  } END { printf "%s", s }'
}
