#!/usr/bin/env bash
# Black-box tests of fdpreserve-explain: runs the real binary in a scratch
# folder and compares its report, its messages and its exit status as text.
#
#   tests/explain.sh BINARY [linux|windows]
#
# With `windows` the binary is a Windows build (run through $FDPRESERVE_RUNNER,
# for instance wine), whose console text ends its lines with CR LF.
#
# The table below runs tests/explain_cases/INPUT.in as in.txt with the options
# given and expects the status given, NAME.out on standard output and NAME.err
# on standard error (nothing where the file is missing).
set -u

here=$(cd "$(dirname "$0")" && pwd)
platform=${2:-linux}
read -r -a runner <<<"${FDPRESERVE_RUNNER:-}"
# shellcheck source=tests/harness.sh
source "$here/harness.sh"
cases=$here/explain_cases

run() {
  local st=0
  "${runner[@]}" "$bin" "$@" </dev/null >stdout 2>stderr || st=$?
  runner_chatter
  return $st
}

# LF-ended text in the form the platform under test writes it.
expected() {
  if [ "$platform" = windows ]; then sed 's/$/\r/' "$@"; else cat "$@"; fi
}

# same NAME FILE WANT-FILE: FILE holds exactly what WANT-FILE (LF-ended) says.
same() {
  if cmp -s "$2" <(expected "$3"); then return 0; fi
  fail "$1: $2 differs"
  diff <(expected "$3") "$2" | head -20
  return 1
}

# NAME | INPUT | STATUS | OPTIONS
table=(
  "lost|lost|1|"
  "chains|chains|0|"
  "mixed|mixed|1|"
  "mixed_lost_only|mixed|1|--lost-only"
  "warnings|warnings|1|"
  "empty|empty|0|"
  "bom_utf8|bom_utf8|0|"
  "bom_utf8_alone|bom_utf8_alone|0|"
  "utf16le|utf16le|2|"
  "utf16be|utf16be|2|"
  "utf16le_nobom|utf16le_nobom|0|"
  "utf16be_nobom|utf16be_nobom|0|"
  "why|why|1|--why"
  "lossy|lossy|1|"
  "textbook|textbook|1|"
  "runs|runs|0|"
)
for row in "${table[@]}"; do
  IFS='|' read -r name input status options <<<"$row"
  cp "$cases/$input.in" in.txt
  # shellcheck disable=SC2086
  run $options in.txt
  got=$?
  [ "$got" = "$status" ] || { fail "$name: exit status $got, expected $status"; continue; }
  for stream in out err; do
    want=$cases/$name.$stream
    [ -f "$want" ] || want=/dev/null
    [ $stream = out ] && file=stdout || file=stderr
    same "$name" $file "$want" || continue 2
  done
  ok
done

# Every fixture is in the table.
for input in "$cases"/*.in; do
  name=$(basename "$input" .in)
  printf '%s\n' "${table[@]}" | grep -q "^[^|]*|$name|" || fail "$name.in is in no row of the table"
done

# The shipped examples: the status tells the verdict, and -q prints nothing.
for example in address:0 chain:0 chain_lost:1 company:0 cycle:0 teaching_lost:1; do
  name=${example%%:*}
  status=${example#*:}
  cp "$here/../examples/$name.txt" in.txt
  run in.txt
  got=$?
  if [ "$got" != "$status" ] || [ -s stderr ] || ! grep -q '^Summary' stdout; then
    fail "example $name: status $got, expected $status, or no report"
    continue
  fi
  for quiet in -q --quiet; do
    run $quiet in.txt
    check_status "example $name $quiet" "$status" $? && ok
  done
done

# The report names the lost dependency of examples/chain_lost.txt with its line.
cp "$here/../examples/chain_lost.txt" in.txt
run in.txt
tr -d '\r' <stdout | grep -qx '  line 5: B->C' && ok || fail "chain_lost: the lost B->C is not reported at line 5"

# Wrong usage: status 2, the reason and the hint on standard error, no report.
usage() {
  local reason=$1
  shift
  run "$@"
  local got=$?
  printf 'fdpreserve-explain: %s\nTry '"'"'fdpreserve-explain --help'"'"'\n' "$reason" >want
  if [ "$got" != 2 ] || [ -s stdout ]; then
    fail "usage '$*': status $got or a report"
  else
    same "usage '$*'" stderr want && ok
  fi
}
printf 'A\n' >in.txt
usage "no input file"
usage "no input file" -q
usage "one input file only, got 'in.txt' and 'in.txt'" in.txt in.txt
usage "unknown option '-x'" -x in.txt
usage "unknown option '--bogus'" --bogus in.txt
usage "unknown option '-x'" -qx in.txt
usage "ambiguous option '--'" --=1 in.txt
usage "option '--quiet' takes no value" --quiet=yes in.txt
usage "option '--chase-limit' needs a value" in.txt --chase-limit
usage "invalid value 'ten' for --chase-limit (a whole number from 1)" -c ten in.txt

# The same options in every GNU spelling give the same report: grouped short
# options, a long option by a prefix, a value joined or apart.
cp "$cases/mixed.in" in.txt
for options in "-l" "--lost-only" "--lost" "-ql" "-lw" "--why --lost-only" "-lc 1000000" \
  "-lc1000000" "--chase-limit=1000000 -l" "--chase-limit 1000000 --lost-only"; do
  # shellcheck disable=SC2086
  run $options in.txt
  got=$?
  case $options in
    -ql) [ $got = 1 ] && [ ! -s stdout ] && ok || fail "$options: status $got or a report" ;;
    *) [ $got = 1 ] && same "$options" stdout "$cases/mixed_lost_only.out" && ok ;;
  esac
done

# `-` reads standard input, as the file itself would be read.
cp "$cases/mixed.in" in.txt
"${runner[@]}" "$bin" - <in.txt >stdout 2>stderr
got=$?
runner_chatter
if [ $got = 1 ] && [ ! -s stderr ]; then
  same "- (standard input)" stdout "$cases/mixed.out" && ok
else
  fail "- (standard input): status $got, $(cat stderr)"
fi

# --json: one object holding the three answers; -h is --help.
run --json in.txt
got=$?
# (Windows writes its lines with CR LF: the checks read them without the CR.)
tr -d '\r' <stdout >json.txt
[ $got = 1 ] && [ "$(head -c 1 json.txt)" = "{" ] &&
  grep -q '"lossless":false},$' json.txt && grep -q '"repair":{"needed":true' json.txt &&
  grep -q '"add":\[\["D","E"\]\]' json.txt && grep -q '"verified":true}}' json.txt && ok ||
  fail "--json: status $got or a field missing: $(head -c 300 stdout)"
run -h
[ $? = 0 ] && grep -q '^Usage: fdpreserve-explain' stdout && ok || fail "-h: no help"

# --help and --version: status 0, on standard output.
status_0_silent() { [ "$1" = 0 ] && [ ! -s stderr ]; }
run --help
if status_0_silent $?; then
  grep -q '^Usage: fdpreserve-explain \[OPTIONS\] IN' stdout && grep -q '^ *fdpreserve IN OUT' stdout &&
    grep -q 'A,B->C' stdout && ok || fail "--help: usage or grammar missing"
else
  fail "--help: status or standard error"
fi
run --version
status_0_silent $? && tr -d '\r' <stdout | grep -Eqx 'fdpreserve-explain [0-9]+\.[0-9]+\.[0-9]+' && ok ||
  fail "--version: $(cat stdout stderr)"

# After `--` every argument is a file, also one named like an option.
printf 'A,B\nA->B\n' >-q
run -- -q
[ $? = 0 ] && grep -q '^Summary' stdout && ok || fail "-- -q: the file -q was not read"
rm -f ./-q

# Trouble: status 2, one line naming the file and the system's message, also
# with -q; nothing on standard output.
trouble() {
  local name=$1 want=$2
  shift 2
  run "$@"
  local got=$?
  if [ "$got" != 2 ] || [ -s stdout ]; then
    fail "$name: status $got or a report"
    return
  fi
  printf '%s\n' "$want" >want
  same "$name" stderr want && ok
}
trouble "missing input" "fdpreserve-explain: cannot open 'missing.txt': No such file or directory" \
  missing.txt
trouble "missing input, quiet" \
  "fdpreserve-explain: cannot open 'missing.txt': No such file or directory" -q missing.txt
mkdir -p folder
run folder
[ $? = 2 ] && [ ! -s stdout ] && grep -q "^fdpreserve-explain: cannot open 'folder': " stderr &&
  [ "$(wc -l <stderr)" = 1 ] && ok || fail "folder as input: $(cat stderr)"
if [ "$platform" = linux ] && [ -w /dev/full ]; then
  printf 'A,B\nA->B\n' >in.txt
  "$bin" in.txt >/dev/full 2>stderr
  got=$?
  printf 'fdpreserve-explain: cannot write the report: No space left on device\n' >want
  [ $got = 2 ] && same "report to /dev/full" stderr want && ok ||
    fail "report to /dev/full: status $got"
fi

# A reader that goes away, and a file size limit: the failed write is
# reported (status 2 and the reason), never an end by SIGPIPE (141) or SIGXFSZ
# (153). The report is a few megabytes, far more than a pipe holds. A signal
# the caller ignores would prove nothing, so each case first checks that it
# still ends an ordinary program.
if [ "$platform" = linux ]; then
  awk 'BEGIN { print "A,B"; for (i = 0; i < 20000; i++) printf "A->X%d\n", i }' >big.txt
  yes | head -c 1 >/dev/null
  if [ "${PIPESTATUS[0]}" -ne 141 ]; then
    skip "report to a reader that goes away: SIGPIPE is ignored by the caller"
  else
    "$bin" big.txt 2>stderr | head -c 10 >head.txt
    got=${PIPESTATUS[0]}
    printf 'fdpreserve-explain: cannot write the report: Broken pipe\n' >want
    [ "$got" = 2 ] && [ "$(cat head.txt)" = $'Summary\n  ' ] && same "report to a reader that goes away" stderr want && ok ||
      fail "report to a reader that goes away: status $got"
  fi
  sh -c 'ulimit -f 1; head -c 2048 /dev/zero >control.txt; exit $?' 2>/dev/null
  if [ $? -ne 153 ]; then
    skip "report past a file size limit: SIGXFSZ is ignored by the caller"
  else
    (ulimit -f 8 && exec "$bin" big.txt >report.txt 2>stderr)
    got=$?
    printf 'fdpreserve-explain: cannot write the report: File too large\n' >want
    [ "$got" = 2 ] && same "report past a file size limit" stderr want && ok ||
      fail "report past a file size limit: status $got"
  fi
  rm -f big.txt head.txt report.txt control.txt
fi

# Out of memory: a scheme of two million distinct names in 64 MiB of address
# space (not under the sanitizers, which reserve terabytes).
if [ "$platform" = linux ] && [ -z "${FDPRESERVE_SANITIZED:-}" ]; then
  awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "Name%d,", i; printf "X\nA->X\n" }' >big.txt
  (ulimit -v 65536 && exec "$bin" big.txt >stdout 2>stderr)
  got=$?
  printf "fdpreserve-explain: out of memory reading 'big.txt'\n" >want
  [ $got = 2 ] && [ ! -s stdout ] && same "out of memory" stderr want && ok ||
    fail "out of memory: status $got"
  rm -f big.txt
fi

# It never writes a file: the folder holds what the cases made, and the input
# is unchanged.
rm -rf ./*
printf 'A,B\nB,C\nA->C\n' >in.txt
run in.txt
[ "$(ls | sort | tr '\n' ' ')" = "in.txt stderr stdout " ] &&
  [ "$(cat in.txt)" = $'A,B\nB,C\nA->C' ] && ok || fail "a file was written or changed: $(ls)"

summary
