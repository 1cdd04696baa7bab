#!/usr/bin/env bash
# Black-box tests: runs the real binary in a scratch folder and compares the
# output file byte for byte.
#
#   tests/blackbox.sh BINARY [linux|windows]
#
# With `windows` the binary is a Windows build (run through $FDPRESERVE_RUNNER,
# for instance wine) and the expected files' line feeds become CR LF.
#
# Each tests/cases/NAME.in is one case: the expected output is NAME.out, or
# NAME.out.windows where the Windows text rules give another output. The cases
# below the table are the ones that need more than an input file.
set -u

here=$(cd "$(dirname "$0")" && pwd)
platform=${2:-linux}
read -r -a runner <<<"${FDPRESERVE_RUNNER:-}"
# shellcheck source=tests/harness.sh
source "$here/harness.sh"

run() {
  local st=0
  "${runner[@]}" "$bin" "$@" </dev/null >stdout 2>stderr || st=$?
  runner_chatter
  return $st
}

# The expected form of LF-ended text (a file, or standard input) on the
# platform under test.
expected() {
  if [ "$platform" = windows ]; then sed 's/$/\r/' "$@"; else cat "$@"; fi
}

for input in "$here"/cases/*.in; do
  name=$(basename "$input" .in)
  want="$here/cases/$name.out"
  [ "$platform" = windows ] && [ -f "$want.windows" ] && want="$want.windows"
  rm -f out.txt
  cp "$input" in.txt
  run in.txt out.txt
  check_status "$name" 0 $? || continue
  if cmp -s out.txt <(expected "$want"); then ok; else
    fail "$name: output differs"
    cmp out.txt <(expected "$want") | head -1
  fi
done

# The shipped examples (examples/verdicts): echo and verdict.
while read -r name word; do
  verdict=$(verdict_line "$word") || { fail "example $name: no verdict '$word'"; continue; }
  cp "$here/../examples/$name" in.txt
  run in.txt out.txt
  check_status "example $name" 0 $? || continue
  if cmp -s out.txt <(printf '%s\n\n%s\n' "$(cat in.txt)" "$verdict" | expected); then ok; else
    fail "example $name: output differs"
  fi
done < <(example_verdicts)

# Argument counts: no file is created.
for args in "" "in.txt" "in.txt out.txt extra"; do
  rm -f out.txt extra
  printf 'A\n' >in.txt
  # shellcheck disable=SC2086
  run $args
  check_status "arguments '$args'" 1 $? && { [ ! -e out.txt ] && [ ! -e extra ] && ok || fail "arguments '$args': a file was created"; }
done

# A missing input, or a folder as input: status 1, the output keeps its content.
mkdir -p folder
for input in missing.txt folder; do
  printf 'keep\n' >out.txt
  run "$input" out.txt
  check_status "input $input" 1 $? && { [ "$(cat out.txt)" = keep ] && ok || fail "input $input: output changed"; }
done

# UTF-16, little- and big-endian, with its byte-order mark (as Notepad's
# "Unicode" and PowerShell's `>` write it): refused as unreadable, so no
# verdict is made up from it; no output is created, an existing one is kept.
for utf16 in 'le:\xff\xfeA\0,\0B\0\n\0A\0-\0>\0C\0\n\0' 'be:\xfe\xff\0A\0,\0B\0\n\0A\0-\0>\0C\0\n'; do
  name=${utf16%%:*}
  printf "${utf16#*:}" >in.txt
  rm -f out.txt
  run in.txt out.txt
  check_status "UTF-16 $name" 1 $? && { [ ! -e out.txt ] && ok || fail "UTF-16 $name: output created"; }
  printf 'keep\n' >out.txt
  run in.txt out.txt
  check_status "UTF-16 $name, existing output" 1 $? &&
    { [ "$(cat out.txt)" = keep ] && ok || fail "UTF-16 $name: output changed"; }
done

# An output in a folder that does not exist.
printf 'A\n' >in.txt
run in.txt no/such/folder/out.txt
check_status "missing output folder" 1 $? && ok

# Input and output on one file, in its three forms: the file keeps its content.
printf 'A,B\nA->B\n' >same.txt
ln -f same.txt hard.txt
ln -sf same.txt soft.txt
for out in same.txt ./same.txt hard.txt soft.txt; do
  run same.txt "$out"
  check_status "same file as $out" 1 $? &&
    { [ "$(cat same.txt)" = $'A,B\nA->B' ] && ok || fail "same file as $out: input changed"; }
done

# A full disk: status 1, never 0.
if [ -w /dev/full ]; then
  printf 'A,B\nA->B\n' >in.txt
  run in.txt /dev/full
  check_status "write to /dev/full" 1 $? && ok
fi

# A line of a million names (no recursion on the input's size).
awk 'BEGIN { for (i = 999999; i > 0; i--) printf "N%d,", i; printf "N0\nN1->N2\n" }' >in.txt
run in.txt out.txt
if check_status "million names" 0 $?; then
  if [ "$(tail -n 1 out.txt | tr -d '\r\n')" = "$verdict_yes" ]; then ok; else
    fail "million names: wrong verdict"
  fi
fi

# Arguments are taken as given: nothing expands `*` or `?` (the Windows C
# runtime would, unless told not to). Each pattern below matches files, and an
# expansion would turn it into a run on, or over, a file nobody named.
# Each case starts from the same three files.
mkdir -p patterns
cd patterns || exit 1
patterns() {
  rm -f ./*
  printf 'A,B\nA->B\n' >one.in
  printf 'A\n' >a.txt
  printf 'B\n' >b.txt
}
# One input matched: expanded, it would run on one.in and create out.txt.
patterns
run '*.in' out.txt
check_status "pattern *.in as input" 1 $? &&
  { [ ! -e out.txt ] && ok || fail "pattern *.in as input: a file was created"; }
# One argument matching two files: expanded, it would read a.txt and empty b.txt.
patterns
run '*.txt'
check_status "pattern *.txt as both arguments" 1 $? &&
  { [ "$(cat a.txt)$(cat b.txt)" = AB ] && ok || fail "pattern *.txt: a file changed"; }
# An output pattern matching one file: expanded, it would empty a.txt.
# Unexpanded, `?` cannot be in a Windows file name, so the output cannot be
# created there; on Linux it is an ordinary byte of the name.
patterns
rm b.txt
run one.in '?.txt'
st=$?
if [ "$platform" = windows ]; then
  check_status "pattern ?.txt as output" 1 $st &&
    { [ "$(cat a.txt)" = A ] && [ ! -e '?.txt' ] && ok || fail "pattern ?.txt as output: a file changed"; }
else
  check_status "pattern ?.txt as output" 0 $st &&
    { [ "$(cat a.txt)" = A ] && [ -s '?.txt' ] && ok || fail "pattern ?.txt as output: wrong file written"; }
fi
cd .. || exit 1

# The same file by a name that differs in case or in its slashes: one file on
# Windows, whose names are case-blind (Wine looks names up the same way).
printf 'A,B\nA->B\n' >same.txt
if [ "$platform" = windows ]; then
  for out in SAME.TXT Same.txt '.\same.txt'; do
    run same.txt "$out"
    check_status "same file as $out" 1 $? &&
      { [ "$(cat same.txt)" = $'A,B\nA->B' ] && ok || fail "same file as $out: input changed"; }
  done
else
  rm -f SAME.TXT
  run same.txt SAME.TXT
  check_status "SAME.TXT is another file" 0 $? &&
    { [ "$(cat same.txt)" = $'A,B\nA->B' ] && [ -s SAME.TXT ] && ok || fail "SAME.TXT: wrong file written"; }
fi

summary
