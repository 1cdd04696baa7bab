#!/usr/bin/env bash
# Injected faults, black-box on the built binary: every fault gives status 1,
# never 0 and never an end by a signal, and the lines echoed before the fault
# stay in the output, with no verdict after them.
#
#   tests/faults.sh BINARY
#
# FDPRESERVE_SANITIZED=1 (a sanitized build) skips the `ulimit -v` case: the
# sanitizers reserve far more address space than any sensible limit.
set -u

# shellcheck source=tests/harness.sh
source "$(dirname "$0")/harness.sh"

# is_prefix FILE WHOLE: FILE holds the first bytes of WHOLE.
is_prefix() { cmp -s "$1" <(head -c "$(stat -c %s "$1")" "$2"); }

# --- write failures ---

# A full disk from the first line on.
if [ -w /dev/full ]; then
  awk 'BEGIN { for (i = 0; i < 1000; i++) printf "A%d,B\nA%d->B\n", i, i }' >in.txt
  "$bin" in.txt /dev/full >stdout 2>stderr
  check_status "write to /dev/full" 1 $? && ok
else
  skip "no /dev/full"
fi

# A file size limit reached midway (SIGXFSZ ignored, so the write fails with
# EFBIG): the line that crossed the limit is cut off again, so the output is the
# whole lines of the echo that fit in 8 KiB, and the run reports the failure.
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "A%d,B\nA%d->B\n", i, i }' >in.txt
awk '{ n += length($0) + 1; if (n > 8192) exit; print }' in.txt >want.txt
(
  trap '' XFSZ
  ulimit -f 8
  exec "$bin" in.txt out.txt >stdout 2>stderr
)
if check_status "file size limit" 1 $?; then
  if cmp -s out.txt want.txt; then ok; else
    fail "file size limit: the output holds $(stat -c %s out.txt) bytes, not the $(stat -c %s want.txt) bytes of whole echoed lines"
  fi
fi

# The same with a line long enough to go out without a copy, in two writes:
# the limit falls inside it, and the output keeps only the line before it.
printf 'A,B\n' >in.txt
head -c 200000 /dev/zero | tr '\0' x >>in.txt
printf '\nA->B\n' >>in.txt
(
  trap '' XFSZ
  ulimit -f 64
  exec "$bin" in.txt out.txt >stdout 2>stderr
)
if check_status "file size limit inside a long line" 1 $?; then
  if [ "$(cat out.txt)" = "A,B" ]; then ok; else
    fail "file size limit inside a long line: the output holds $(stat -c %s out.txt) bytes, not the 4 of the line before it"
  fi
fi

# A long line written whole, then a write that fails right after it (with no
# room left, or room for part of the next line): the cut must keep the long
# line with its line feed, so the output is whole lines, the long one last.
for free in 0 2; do
  printf 'A,B\n' >in.txt
  head -c $((72 * 1024 - 4 - 1 - free)) /dev/zero | tr '\0' y >>in.txt
  printf '\nA->B\n' >>in.txt
  head -n 2 in.txt >long_want.txt
  (
    trap '' XFSZ
    ulimit -f 72
    exec "$bin" in.txt out.txt >stdout 2>stderr
  )
  if check_status "file size limit after a long line ($free bytes free)" 1 $?; then
    if cmp -s out.txt long_want.txt; then ok; else
      fail "file size limit after a long line ($free bytes free): the output holds $(stat -c %s out.txt) bytes, not the $(stat -c %s long_want.txt) of the two whole lines"
    fi
  fi
done

# The limit reached inside the verdict (the empty line, the verdict and its line
# feed go out in one write): the output must be the echo exactly, with no part
# of the verdict. `fit` is how many bytes of the verdict's 14 (18 for "nem")
# the 1 KiB limit leaves room for; with room for all of it the run succeeds.
for case in 0:yes 1:yes 2:yes 7:yes 13:yes 17:no 14:yes 18:no; do
  fit=${case%%:*}
  if [ "${case#*:}" = yes ]; then head='A,B\nA->B\n'; verdict=$verdict_yes; else
    head='A,B\nA->C\n'
    verdict=$verdict_no
  fi
  # The echo is the two lines above and one scheme line that fills it up to 1024 - fit bytes.
  printf "$head" >in.txt
  pad=$((1024 - fit - $(stat -c %s in.txt) - 1))
  head -c "$pad" /dev/zero | tr '\0' x >>in.txt
  printf '\n' >>in.txt
  (
    trap '' XFSZ
    ulimit -f 1
    exec "$bin" in.txt out.txt >stdout 2>stderr
  )
  status=$?
  if [ "$fit" -ge $((${#verdict} + 2)) ]; then
    check_status "limit after the verdict ($fit bytes free)" 0 $status &&
      { cmp -s out.txt <(cat in.txt; printf '\n%s\n' "$verdict") && ok ||
        fail "limit after the verdict: wrong output"; }
  else
    check_status "limit inside the verdict ($fit of its bytes fit)" 1 $status &&
      { cmp -s out.txt in.txt && ok ||
        fail "limit inside the verdict ($fit of its bytes fit): the output is $(stat -c %s out.txt) bytes, not the echo"; }
  fi
done

# --- write failures raised as signals ---

# Without `trap '' XFSZ` a file size limit sends SIGXFSZ, and a reader that has
# gone sends SIGPIPE; the tool ignores both, so the write fails and the status
# is 1, not 153 or 141. A signal ignored by whoever started this script would be
# ignored by the tool as well, and prove nothing: each case first checks that
# the signal still ends an ordinary program.
# (The control runs in a shell of its own, which reports the signal on the
# stderr thrown away here.)
sh -c 'ulimit -f 1; head -c 2048 /dev/zero >control.txt; exit $?' 2>/dev/null
if [ $? -ne 153 ]; then
  skip "SIGXFSZ is ignored by the caller"
else
  awk 'BEGIN { for (i = 0; i < 20000; i++) printf "A%d,B\nA%d->B\n", i, i }' >in.txt
  (
    ulimit -f 8
    exec "$bin" in.txt out.txt >stdout 2>stderr
  )
  check_status "file size limit, SIGXFSZ not ignored" 1 $? &&
    { cmp -s out.txt want.txt && ok || fail "file size limit, SIGXFSZ not ignored: wrong output"; }
fi
yes | head -c 1 >/dev/null
if [ "${PIPESTATUS[0]}" -ne 141 ]; then
  skip "SIGPIPE is ignored by the caller"
else
  awk 'BEGIN { for (i = 0; i < 100000; i++) printf "A%d,B\nA%d->B\n", i, i }' >in.txt
  : >stdout
  "$bin" in.txt /dev/stdout 2>stderr | head -c 10 >head.txt
  check_status "a reader that goes away" 1 "${PIPESTATUS[0]}" &&
    { cmp -s head.txt <(head -c 10 in.txt) && ok || fail "a reader that goes away: wrong bytes"; }
fi

# --- interruptions ---

# SIGINT, SIGTERM and SIGHUP end the run with status 1, as a failed write
# does, never by the signal, and the output is cut back to whole lines: the
# lines before the one being written, no verdict. Left to the signal, a large
# write is stopped short by the kernel and the output ends inside a line.
#
# The runs go through a small Perl driver, which starts the tool with the
# signal at its default (a background job of this script would have SIGINT
# ignored, and the tool leaves an ignored signal ignored), sends the signal
# once the output holds a given number of bytes, or after a given number of
# milliseconds after it appeared, and prints the exit status (128 + N after
# an end by signal N). The output is made after the handlers are in place; a
# signal before that would find the process still starting, as any program.
cat >interrupt.pl <<'PERL'
use strict;
use warnings;
use POSIX ":sys_wait_h";
use Time::HiRes qw(sleep);
my ($bin, $in, $out, $sig, $when) = @ARGV;
my $pid = fork() // die "fork: $!";
if ($pid == 0) {
  $SIG{$sig} = 'DEFAULT';
  open(STDOUT, '>', 'stdout') or exit(127);
  open(STDERR, '>', 'stderr') or exit(127);
  exec($bin, $in, $out) or exit(127);
}
my ($bytes, $ms) = $when =~ /^(\d+)ms$/ ? (0, $1) : ($when, 0);
for (;;) {
  my $size = -s $out;
  last if defined $size && $size >= $bytes;
  if (waitpid($pid, WNOHANG) > 0) {
    print(($? & 127) ? 128 + ($? & 127) : $? >> 8, "\n");
    exit 0;
  }
}
sleep($ms / 1000);
kill($sig, $pid);
waitpid($pid, 0);
print(($? & 127) ? 128 + ($? & 127) : $? >> 8, "\n");
PERL
# interrupt SIGNAL WHEN: runs the driver on in.txt and out.txt, and sets
# $status.
interrupt() {
  rm -f out.txt
  status=$(perl interrupt.pl "$bin" in.txt out.txt "$1" "$2")
}
# whole_lines NAME: out.txt, if there, is whole lines of the echo of in.txt
# (the input itself here: no empty lines) and no verdict.
whole_lines() {
  [ -e out.txt ] || return 0
  if [ -s out.txt ] && [ "$(tail -c 1 out.txt | od -An -c | tr -d ' ')" != '\n' ]; then
    fail "$1: the output ends inside a line ($(stat -c %s out.txt) bytes)"
    return 1
  fi
  is_prefix out.txt in.txt || {
    fail "$1: the output is not the start of the echo"
    return 1
  }
}
if ! command -v perl >/dev/null; then
  skip "interruptions: no perl"
else
  # A 32 MB line, the signal once 1 MB of it is out: the write of the line is
  # under way, and the output must be the two lines before it.
  { printf 'A,B\nA->B\n'; head -c 32000000 /dev/zero | tr '\0' x; printf '\nB,C\n'; } >in.txt
  for sig in TERM INT HUP; do
    interrupt "$sig" 1000000
    if [ "$status" != 1 ]; then
      fail "SIG$sig inside a long line: exit status $status, expected 1"
    elif [ -s stdout ] || [ -s stderr ]; then
      fail "SIG$sig inside a long line: wrote to the console"
    elif [ "$(cat out.txt)" != $'A,B\nA->B' ]; then
      fail "SIG$sig inside a long line: the output holds $(stat -c %s out.txt) bytes, not the 9 of the lines before it"
    else
      ok
    fi
  done
  # Many short lines, the signal at points spread over the run: as the output
  # appears, through the echo, to the analysis and the verdict. A run that
  # finished first has status 0 and the whole output.
  awk 'BEGIN { for (i = 0; i < 20000; i++) printf "A%d,B\nA%d->B%d\n", i, i, i % 7 }' >in.txt
  for when in 0 4096 100000 20ms 100ms; do
    for sig in TERM INT; do
      name="SIG$sig at $when"
      interrupt "$sig" "$when"
      if [ "$status" = 0 ]; then
        cmp -s out.txt <(cat in.txt; printf '\n%s\n' "$verdict_no") && ok ||
          fail "$name: status 0 without the whole output"
      elif [ "$status" != 1 ]; then
        fail "$name: exit status $status, expected 1 (or 0)"
      elif [ -s stdout ] || [ -s stderr ]; then
        fail "$name: wrote to the console"
      else
        whole_lines "$name" && ok
      fi
    done
  done
fi

# --- read failures ---

# A file that opens but cannot be read: status 1, the output untouched.
if [ -r /proc/self/mem ]; then
  printf 'keep\n' >out.txt
  "$bin" /proc/self/mem out.txt >stdout 2>stderr
  check_status "read /proc/self/mem" 1 $? &&
    { [ "$(cat out.txt)" = keep ] && ok || fail "read /proc/self/mem: output changed"; }
else
  skip "no /proc/self/mem"
fi

# --- memory exhaustion ---

# Two short lines, then a scheme line of three million names: under a 150 MB
# address space limit the run cannot hold that line's set. Whether it fails
# while reading the long line or while parsing it, the output is the echo up to
# that point and has no verdict.
if [ "${FDPRESERVE_SANITIZED:-0}" = 1 ]; then
  skip "memory exhaustion under ulimit -v (sanitized build)"
else
  printf 'A,B\nA->B\n' >short.txt
  awk 'BEGIN { for (i = 0; i < 3000000; i++) printf "N%d,", i; printf "N\n" }' >long.txt
  cat short.txt long.txt >in.txt
  (
    ulimit -v 150000
    exec "$bin" in.txt out.txt >stdout 2>stderr
  )
  status=$?
  if [ "$status" -eq 0 ]; then
    fail "memory exhaustion: status 0 (the limit did not bite?)"
  elif [ "$status" -ne 1 ]; then
    fail "memory exhaustion: status $status, expected 1"
  elif [ -s stdout ] || [ -s stderr ]; then
    fail "memory exhaustion: wrote to the console"
  elif cmp -s out.txt short.txt || cmp -s out.txt in.txt; then
    ok
  else
    fail "memory exhaustion: the output is neither the short lines nor the whole echo"
  fi
  echo "memory exhaustion: status $status, $(stat -c %s out.txt) bytes kept"
fi

# --- a read-only output folder, as an ordinary user ---

# root writes anywhere, so as root the run is made as `nobody`.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v runuser >/dev/null && runuser -u nobody -- true 2>/dev/null; then
    as_user=(runuser -u nobody --)
  elif command -v setpriv >/dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    as_user=(none)
  fi
fi
if [ "${as_user[0]:-}" = none ]; then
  skip "read-only output folder: cannot run as an ordinary user"
else
  # The binary and the input where the ordinary user can reach them.
  mkdir -p pub/ro
  cp "$bin" pub/fdpreserve
  printf 'A,B\nA->B\n' >pub/in.txt
  printf 'keep\n' >pub/ro/old.txt
  chmod 755 "$work" pub pub/fdpreserve
  chmod 644 pub/in.txt pub/ro/old.txt
  chmod 555 pub/ro
  "${as_user[@]}" pub/fdpreserve pub/in.txt pub/ro/out.txt >stdout 2>stderr
  check_status "read-only folder, new file" 1 $? &&
    { [ ! -e pub/ro/out.txt ] && ok || fail "read-only folder: a file was created"; }
  "${as_user[@]}" pub/fdpreserve pub/in.txt pub/ro/old.txt >stdout 2>stderr
  check_status "read-only folder, existing file" 1 $? &&
    { [ "$(cat pub/ro/old.txt)" = keep ] && ok || fail "read-only folder: existing file changed"; }
fi

# --- input and output on one file through links ---

mkdir -p sub
printf 'A,B\nA->B\n' >sub/same.txt
ln -s sub linkdir
ln -s same.txt sub/first
ln -s first sub/second # a chain of links
ln sub/same.txt hard.txt
for pair in "sub/same.txt linkdir/same.txt" "linkdir/same.txt sub/same.txt" \
  "sub/same.txt sub/second" "sub/second hard.txt" "hard.txt sub/../sub/./same.txt" \
  "sub/same.txt $work/linkdir/first"; do
  read -r input output <<<"$pair"
  "$bin" "$input" "$output" >stdout 2>stderr
  check_status "same file: $input and $output" 1 $? &&
    { [ "$(cat sub/same.txt)" = $'A,B\nA->B' ] && ok || fail "same file: $input and $output: changed"; }
done

# --- input and output on one FIFO or pipe ---

# A FIFO is one file by all its names too, and writing the echo into the pipe
# being read would lose it, or wait for itself forever on a large input. Each
# run has a time limit (status 124 if it hangs), and so has the writer, which
# the tool ends by closing the FIFO unread.
printf 'A,B\nA->B\n' >small.txt
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "A%d,B\nA%d->B\n", i, i }' >large.txt
mkfifo fifo
ln fifo fifo_hard
ln -s fifo fifo_soft
for pair in "fifo fifo small" "fifo fifo large" "fifo fifo_hard small" "fifo_soft fifo_hard large"; do
  read -r input output size <<<"$pair"
  timeout 10 sh -c 'cat "$1" >fifo' sh "$size.txt" 2>/dev/null &
  writer=$!
  timeout 10 "$bin" "$input" "$output" >stdout 2>stderr
  check_status "same FIFO: $input and $output, $size input" 1 $? && ok
  wait "$writer"
done
# /dev/stdin twice: the pipe from printf, by the same name.
printf 'A,B\nA->B\n' | timeout 10 "$bin" /dev/stdin /dev/stdin >stdout 2>stderr
check_status "/dev/stdin as input and output" 1 "${PIPESTATUS[1]}" && ok
# ...while a FIFO or a pipe read into an ordinary file is an ordinary run.
timeout 10 sh -c 'cat small.txt >fifo' &
writer=$!
timeout 10 "$bin" fifo fifo.out >stdout 2>stderr
check_status "a FIFO as input" 0 $? &&
  { [ "$(tail -n 1 fifo.out)" = "$verdict_yes" ] && ok || fail "a FIFO as input: wrong output"; }
wait "$writer"
cat small.txt | timeout 10 "$bin" /dev/stdin pipe.out >stdout 2>stderr
check_status "/dev/stdin as input" 0 "${PIPESTATUS[1]}" &&
  { [ "$(tail -n 1 pipe.out)" = "$verdict_yes" ] && ok || fail "/dev/stdin as input: wrong output"; }

# ...while a copy, or a link's target beside the input, is an ordinary run.
cp sub/same.txt copy.txt
"$bin" sub/same.txt copy.txt >stdout 2>stderr
check_status "a copy of the input as output" 0 $? &&
  { [ "$(tail -n 1 copy.txt)" = "$verdict_yes" ] && ok || fail "a copy as output: wrong output"; }

summary
