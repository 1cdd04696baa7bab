#!/usr/bin/env bash
# Hostile inputs, black-box on the built binary: huge lines, huge counts of
# empty lines and commas, every byte value in names, no line feed at all. Each
# must give exactly the right output with status 0. The time and peak memory of
# each run are printed (figures, never a pass/fail condition).
#
#   tests/hostile.sh BINARY
set -u

# shellcheck source=tests/harness.sh
source "$(dirname "$0")/harness.sh"

# run NAME: runs the binary on in.txt into out.txt, prints its time and peak
# memory, and checks the status and the silent console.
run() {
  local status
  rm -f out.txt
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v -o time.txt "$bin" in.txt out.txt >stdout 2>stderr
    status=$?
    awk -v name="$1" -v size="$(stat -c %s in.txt)" -F': ' '
      /Elapsed \(wall clock\)/ { t = $2 }
      /Maximum resident set size/ { m = $2 }
      END { printf "  %-28s %11d bytes in  %8s s  %7.1f MB peak\n", name, size, t, m / 1024 }' time.txt
  else
    local start=$SECONDS
    "$bin" in.txt out.txt >stdout 2>stderr
    status=$?
    printf '  %-28s %11d bytes in  ~%d s (no /usr/bin/time for memory)\n' "$1" "$(stat -c %s in.txt)" $((SECONDS - start))
  fi
  check_status "$1" 0 "$status"
}

# expect NAME: out.txt must equal want.txt.
expect() {
  if cmp -s out.txt want.txt; then ok; else fail "$1: output differs"; fi
}

echo "hostile inputs:"

# One line of 100 MB: a single name. Then the same line as the left side of a
# dependency that no scheme holds.
head -c 100000000 /dev/zero | tr '\0' 'x' >in.txt
run "100 MB line" && { cat in.txt; printf '\n\n%s\n' "$verdict_yes"; } >want.txt && expect "100 MB line"
printf -- '->y' >>in.txt
run "100 MB dependency line" && { cat in.txt; printf '\n\n%s\n' "$verdict_no"; } >want.txt && expect "100 MB dependency line"

# A million empty lines between two lines fold into one empty line; a million
# at the end give nothing.
{
  printf 'A\n'
  head -c 1000000 /dev/zero | tr '\0' '\n'
  printf 'A->A\n'
  head -c 1000000 /dev/zero | tr '\0' '\n'
} >in.txt
run "a million empty lines" && printf 'A\n\nA->A\n\n%s\n' "$verdict_yes" >want.txt && expect "a million empty lines"

# A million commas: one scheme of the empty name, which holds "" -> "".
{
  head -c 1000000 /dev/zero | tr '\0' ','
  printf '\n->\n'
} >in.txt
run "a million commas" && { cat in.txt; printf '\n%s\n' "$verdict_yes"; } >want.txt && expect "a million commas"

# Every byte but the line feed and the comma in one name, in a scheme with
# bytes 0x80..0xFF and a NUL; the zero byte is part of a name, never its end:
# "a<NUL>b" is not "a", so a->c is lost.
all=$(printf '\\%03o' $(seq 0 255 | grep -vx -e 10 -e 44))
{
  printf "$all,\\200\\377\\000\n"
  printf "\\200\\377\\000->$all\n"
  printf "\\377,\\376\\375,\\200\n\\377->\\376\\375,\\200\n"
} >in.txt
run "NUL and 0x80-0xFF in names" && { cat in.txt; printf '\n%s\n' "$verdict_yes"; } >want.txt && expect "NUL and 0x80-0xFF in names"
printf 'a\000b,c\na->c\n' >in.txt
run "NUL inside a name" && printf 'a\000b,c\na->c\n\n%s\n' "$verdict_no" >want.txt && expect "NUL inside a name"

# "->" a million times: the left side is the empty name, the right side the
# one name "->->...", held by no scheme.
{
  yes -- '->' | head -n 1000000 | tr -d '\n'
  printf '\n'
} >in.txt
run "\"->\" a million times" && { cat in.txt; printf '\n%s\n' "$verdict_no"; } >want.txt && expect "\"->\" a million times"

# No line feed at all: the whole file is one last line.
printf 'A,B->A' >in.txt
run "no line feed, short" && printf 'A,B->A\n\n%s\n' "$verdict_yes" >want.txt && expect "no line feed, short"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "N%d,", i; printf "N" }' >in.txt
run "no line feed, 7 MB" && { cat in.txt; printf '\n\n%s\n' "$verdict_yes"; } >want.txt && expect "no line feed, 7 MB"

# Only carriage returns: none stands before a line feed, so all are kept as
# one name.
head -c 1000000 /dev/zero | tr '\0' '\r' >in.txt
run "a million carriage returns" && { cat in.txt; printf '\n\n%s\n' "$verdict_yes"; } >want.txt && expect "a million carriage returns"
# ...and only CR LF pairs: a million empty lines.
head -c 1000000 /dev/zero | tr '\0' '\n' | sed 's/$/\r/' >in.txt
run "a million CR LF" && printf '\n%s\n' "$verdict_yes" >want.txt && expect "a million CR LF"

summary
