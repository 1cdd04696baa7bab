#!/usr/bin/env bash
# The benchmark: builds a Release binary, generates the input families (cached
# in bench/cache/, keyed by the generator's source), times each, takes the peak
# memory from /usr/bin/time, and prints one table. A verdict other than the
# expected one fails the run, and so does a reference whose output differs
# from the tool's.
#
#   bash bench/run.sh            the full families
#   bash bench/run.sh --smoke    textbook and a small version of each family (CI)
#   bash bench/run.sh --sweep    every family at three sizes, with the growth
#                                exponent between consecutive sizes
#   bash bench/run.sh --worst    the worst-case families at their reference sizes
#                                and at about a million dependencies, the real
#                                schemas (warehouse, er) and the hostile shapes
#   options: --runs N (runs per family: 5, smoke 3, worst 1), --limit S (limit
#   per run of the tool: 0 none (full), 60 (smoke, sweep), 120 (worst); a run
#   over it prints >S and, except in --smoke, does not fail the benchmark),
#   --timeout S (limit for the straightforward test on `Halmaz` lists: 60
#   (full), 2 (smoke), 0 (sweep, worst), 0 leaves it out), --plain-timeout S
#   (limit for the plain test on integer names: 60 (full), 1 (smoke), 10
#   (sweep, worst), 0 leaves it out; a series stops trying either test after
#   the first size over its limit), --only REGEX (families whose name matches),
#   --explain (also time fdpreserve-explain's whole report, written into a
#   pipe to `wc -c`, and give its ratio to the tool and its size against the
#   input), --chase (also time the lossless-join sections,
#   bench/hajsza_main.cc: the chase, the two rows of every lost dependency and
#   the repair, each on its own clock after the engine, and give their sum's
#   ratio to the tool; with --explain, the ratio of the companion's report
#   plus that sum)
#
# Columns: input MB, scheme and dependency lines, the tool's wall time
# (median of --runs runs with hyperfine when more than one) and user + system
# time (steadier than the wall time on a shared machine), peak resident memory
# and its ratio to the input size (marked `!` where the memory is above ten
# times the input plus 2 MiB, the bound the README promises; the run goes on
# and a line on stderr says so), throughput, growth of the wall time and of
# the CPU time, expected and produced verdict, the echo floor (user + system
# time of bench/echo_main.cc: the same lines read and written one `write` per
# line, nothing decided) and the tool's CPU time against it (xEcho), and the
# two references beside the tool with the tool's speed-up against each: the
# straightforward test on `Halmaz` lists of strings (lists_s, xLists) and the
# plain standard test on integer names (plain_s, xPlain; src/plain.h), the
# honest peer. Growth is log(t2/t1) / log(bytes2/bytes1) against the row
# before in the same series (the rows whose names agree up to the last '-'),
# shown when the input grew by half or more.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=full
runs=
limit=
straight_limit=
plain_limit=
only=
explain=0
chase=0
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) mode=smoke ;;
    --sweep) mode=sweep ;;
    --worst) mode=worst ;;
    --runs) runs=$2; shift ;;
    --limit) limit=$2; shift ;;
    --timeout) straight_limit=$2; shift ;;
    --plain-timeout) plain_limit=$2; shift ;;
    --only) only=$2; shift ;;
    --explain) explain=1 ;;
    --chase) chase=1 ;;
    *)
      echo "usage: bash bench/run.sh [--smoke|--sweep|--worst] [--runs N] [--limit S] [--timeout S] [--plain-timeout S] [--only REGEX] [--explain] [--chase]" >&2
      exit 2
      ;;
  esac
  shift
done

for tool in hyperfine /usr/bin/time timeout; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (apt-get install hyperfine time)" >&2; exit 2; }
done

build="build-bench"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFDPRESERVE_BENCH=ON -DFDPRESERVE_TESTS=OFF \
  -DFDPRESERVE_STATIC=ON >/dev/null
cmake --build "$build" -j2 --target fdpreserve fdpreserve-explain fdpreserve_generate \
  fdpreserve_straightforward fdpreserve_plain fdpreserve_echo fdpreserve_chase >/dev/null
bin=$PWD/$build/fdpreserve
explainer=$PWD/$build/fdpreserve-explain
straight=$PWD/$build/bench/fdpreserve_straightforward
plain=$PWD/$build/bench/fdpreserve_plain
echo_floor=$PWD/$build/bench/fdpreserve_echo
generate=$PWD/$build/bench/fdpreserve_generate
chaser=$PWD/$build/bench/fdpreserve_chase

cache=bench/cache/$(sha1sum bench/generate.cc | cut -c1-12)
mkdir -p "$cache"
work=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/verdicts.sh
source tests/verdicts.sh
yes_line=$verdict_yes
no_line=$verdict_no

# family | generator arguments | expected verdict | target
full_families=(
  "textbook|textbook|yes|1.5x cat"
  "line-1m|line 1000000|yes|2 s"
  "contained-1m|contained 1000000|yes|3 s, 1 GiB"
  "discovered-100k|discovered 100000|yes|3 s"
  "discovered-1m|discovered 1000000|yes|20 s, 1.5 GiB"
  "lost-1m|lost 1000000|no|20 s"
  "ring-10k|ring 10000|yes|10 s"
  "hidden-10k|hidden 10000|yes|-"
  # Sizes at which the straightforward test finishes, for the comparison.
  "discovered-1k|discovered 1000|yes|-"
  "discovered-3k|discovered 3000|yes|-"
  "lost-3k|lost 3000|no|-"
  "ring-100|ring 100|yes|-"
  "ring-300|ring 300|yes|-"
  "hidden-40|hidden 40|yes|-"
  # Sizes at which the plain test finishes within seconds, for the comparison
  # with the honest peer (the straightforward test is over its limit on most).
  "discovered-10k|discovered 10000|yes|-"
  "ring-1k|ring 1000|yes|-"
  "hidden-300|hidden 300|yes|-"
  "hidden-1k|hidden 1000|yes|-"
  "tenant-1k|tenant 1000 5000|yes|-"
  "er-3k|er 3000|yes|-"
  "er-10k|er 10000|yes|-"
  "warehouse-10k|warehouse 10000|yes|-"
  "sixes-10k|sixes 10000|yes|-"
)
# The worst-case families at sizes where the straightforward test checks their
# verdicts within a few seconds.
smoke_families=(
  "textbook|textbook|yes|1.5x cat"
  "line-10k|line 10000|yes|-"
  "contained-10k|contained 10000|yes|-"
  "discovered-1k|discovered 1000|yes|-"
  "lost-1k|lost 1000|no|-"
  "ring-100|ring 100|yes|-"
  "hidden-40|hidden 40|yes|-"
  "star-20k|star 20000|yes|-"
  "repeat-20k|repeat 20000|yes|-"
  "repeatlost-20k|repeatlost 20000|no|-"
  "collide-20k|collide 20000|yes|-"
  "random-20k|random 20000|yes|-"
  "chain-10k|chain 10000|yes|-"
  "synthesis-5k|synthesis 5000|yes|-"
  "synonyms-2k|synonyms 2000|yes|-"
  "tenant-5k|tenant 5000 25000|yes|-"
  "ringsum-500|ringsum 500|yes|-"
  "hiddenpad-2k|hiddenpad 2000|yes|-"
  "ringfull-10k|ringfull 10000|yes|-"
  "hiddenfull-2k|hiddenfull 2000|yes|-"
  "wide-3k|wide 600 3000|yes|-"
  "padded-2k|padded 2000|yes|-"
  "tiny-100k|tiny 100000|yes|-"
  # Real schemas and hostile shapes, small.
  "warehouse-10k|warehouse 10000|yes|-"
  "er-3k|er 3000|yes|-"
  "cubic-100|cubic 100|no|-"
  "sixes-5k|sixes 5000|yes|-"
  "basewalk-2k|basewalk 2000|yes|-"
  "bytenames-100k|bytenames 100000|yes|-"
  "bigz-10k|bigz 10000 50|no|-"
)
sweep_families=(
  "deps-100k|discovered 100000|yes|-"
  "deps-300k|discovered 300000|yes|-"
  "deps-1m|discovered 1000000|yes|-"
  "attrs-100|discovered 100000 100 30|yes|-"
  "attrs-1000|discovered 100000 1000 30|yes|-"
  "attrs-10000|discovered 100000 10000 30|yes|-"
  "schemes-30|discovered 100000 100 30|yes|-"
  "schemes-300|discovered 100000 100 300|yes|-"
  "schemes-3000|discovered 100000 100 3000|yes|-"
  "ring-1k|ring 1000|yes|-"
  "ring-3k|ring 3000|yes|-"
  "ring-10k|ring 10000|yes|-"
  "hidden-1k|hidden 1000|yes|-"
  "hidden-3k|hidden 3000|yes|-"
  "hidden-10k|hidden 10000|yes|-"
  "star-10k|star 10000|yes|-"
  "star-100k|star 100000|yes|-"
  "star-1m|star 1000000|yes|-"
  "repeat-10k|repeat 10000|yes|-"
  "repeat-100k|repeat 100000|yes|-"
  "repeat-1m|repeat 1000000|yes|-"
  "repeatlost-10k|repeatlost 10000|no|-"
  "repeatlost-100k|repeatlost 100000|no|-"
  "repeatlost-1m|repeatlost 1000000|no|-"
  "collide-10k|collide 10000|yes|-"
  "collide-100k|collide 100000|yes|-"
  "collide-1m|collide 1000000|yes|-"
  "random-10k|random 10000|yes|-"
  "random-100k|random 100000|yes|-"
  "random-1m|random 1000000|yes|-"
  "chain-5k|chain 5000|yes|-"
  "chain-50k|chain 50000|yes|-"
  "chain-500k|chain 500000|yes|-"
  "synthesis-3k|synthesis 3000|yes|-"
  "synthesis-30k|synthesis 30000|yes|-"
  "synthesis-300k|synthesis 300000|yes|-"
  "synonyms-1k|synonyms 1000|yes|-"
  "synonyms-10k|synonyms 10000|yes|-"
  "synonyms-100k|synonyms 100000|yes|-"
  "tenant-1k|tenant 1000 5000|yes|-"
  "tenant-10k|tenant 10000 50000|yes|-"
  "tenant-100k|tenant 100000 500000|yes|-"
  "ringsum-250|ringsum 250|yes|-"
  "ringsum-2500|ringsum 2500|yes|-"
  "ringsum-25k|ringsum 25000|yes|-"
  "hiddenpad-1k|hiddenpad 1000|yes|-"
  "hiddenpad-10k|hiddenpad 10000|yes|-"
  "hiddenpad-100k|hiddenpad 100000|yes|-"
  "ringfull-10k|ringfull 10000|yes|-"
  "ringfull-100k|ringfull 100000|yes|-"
  "ringfull-1m|ringfull 1000000|yes|-"
  "hiddenfull-1k|hiddenfull 1000|yes|-"
  "hiddenfull-10k|hiddenfull 10000|yes|-"
  "hiddenfull-100k|hiddenfull 100000|yes|-"
  "wide-10k|wide 2000 10000|yes|-"
  "wide-100k|wide 2000 100000|yes|-"
  "wide-300k|wide 2000 300000|yes|-"
  "padded-1k|padded 1000|yes|-"
  "padded-10k|padded 10000|yes|-"
  "padded-100k|padded 100000|yes|-"
  "tiny-100k|tiny 100000|yes|-"
  "tiny-1m|tiny 1000000|yes|-"
  "tiny-10m|tiny 10000000|yes|-"
  "warehouse-30k|warehouse 30000|yes|-"
  "warehouse-100k|warehouse 100000|yes|-"
  "warehouse-300k|warehouse 300000|yes|-"
  "er-30k|er 30000|yes|-"
  "er-100k|er 100000|yes|-"
  "er-300k|er 300000|yes|-"
)
# The sizes of the issue's table, then about a million dependencies (inputs up
# to about 100 MB). Targets: 2 s at the reference size, 10 s at a million.
worst_families=(
  "star-100k|star 100000|yes|2 s"
  "star-300k|star 300000|yes|10 s"
  "star-1m|star 1000000|yes|10 s"
  "repeat-100k|repeat 100000|yes|2 s"
  "repeat-1m|repeat 1000000|yes|10 s"
  "repeatlost-100k|repeatlost 100000|no|2 s"
  "repeatlost-1m|repeatlost 1000000|no|10 s"
  "collide-200k|collide 200000|yes|2 s"
  "collide-1m|collide 1000000|yes|10 s"
  "random-200k|random 200000|yes|2 s"
  "random-1m|random 1000000|yes|10 s"
  "chain-50k|chain 50000|yes|2 s"
  "chain-500k|chain 500000|yes|10 s"
  "synthesis-50k|synthesis 50000|yes|2 s"
  "synthesis-100k|synthesis 100000|yes|10 s"
  "synthesis-300k|synthesis 300000|yes|10 s"
  "synonyms-10k|synonyms 10000|yes|2 s"
  "synonyms-190k|synonyms 190000|yes|10 s"
  "tenant-100k|tenant 100000 500000|yes|2 s"
  "tenant-200k|tenant 200000 1000000|yes|10 s"
  "ringsum-2500|ringsum 2500|yes|2 s"
  "ringsum-200k|ringsum 200000|yes|10 s"
  "hiddenpad-10k|hiddenpad 10000|yes|2 s"
  "hiddenpad-200k|hiddenpad 200000|yes|10 s"
  "wide-100k|wide 2000 100000|yes|2 s"
  "wide-300k|wide 2000 300000|yes|10 s"
  "padded-10k|padded 10000|yes|2 s"
  "padded-250k|padded 250000|yes|10 s"
  "hidden-100k|hidden 100000|yes|2 s"
  "hiddenfull-100k|hiddenfull 100000|yes|2 s"
  "hiddenfull-250k|hiddenfull 250000|yes|10 s"
  "ring-1m|ring 1000000|yes|10 s"
  "ringfull-1m|ringfull 1000000|yes|10 s"
  "tiny-1m|tiny 1000000|yes|10x input"
  "tiny-10m|tiny 10000000|yes|10x input"
  # Real schemas: a star/snowflake warehouse sized by its dependencies, a
  # normalized ER model sized by its tables. Target: 3 s at 300k, 10 s at 1m.
  "warehouse-100k|warehouse 100000|yes|-"
  "warehouse-300k|warehouse 300000|yes|3 s"
  "warehouse-1m|warehouse 1000000|yes|10 s"
  "er-100k|er 100000|yes|-"
  "er-300k|er 300000|yes|3 s"
  # The hostile shapes: the check inside one scheme (cubic, sixes), the base
  # walked on every test (basewalk), a long line of short names (bytenames,
  # memory), 500 lost dependencies with a Z of 100,000 names each (bigz, the
  # companion's report).
  "cubic-400|cubic 400|no|-"
  "cubic-1200|cubic 1200|no|10 s"
  "sixes-30k|sixes 30000|yes|-"
  "sixes-100k|sixes 100000|yes|10 s"
  "basewalk-50k|basewalk 50000|yes|-"
  "basewalk-100k|basewalk 100000|yes|10 s"
  "bytenames-1m|bytenames 1000000|yes|-"
  "bytenames-4m|bytenames 4000000|yes|10x input"
  "bigz-30k|bigz 30000 500|no|-"
  "bigz-100k|bigz 100000 500|no|10 s"
)
case "$mode" in
  smoke) families=("${smoke_families[@]}"); : "${runs:=3}" "${limit:=60}" "${straight_limit:=2}" "${plain_limit:=1}" ;;
  full) families=("${full_families[@]}"); : "${runs:=5}" "${limit:=0}" "${straight_limit:=60}" "${plain_limit:=60}" ;;
  sweep) families=("${sweep_families[@]}"); : "${runs:=5}" "${limit:=60}" "${straight_limit:=0}" "${plain_limit:=10}" ;;
  worst) families=("${worst_families[@]}"); : "${runs:=1}" "${limit:=120}" "${straight_limit:=0}" "${plain_limit:=10}" ;;
esac

# measure LIMIT COMMAND...: runs the command once, its standard output to
# $measure_out (default $work/stdout), or with measure_count=1 into a pipe to
# `wc -c` whose count goes to $work/count, stopped after LIMIT seconds (0:
# never). Sets run_s (wall seconds), run_cpu (user + system seconds), run_kib
# (peak resident memory) and run_status (124 when it was stopped). Any
# program that takes its input as arguments can be timed this way beside the
# tool.
measure() {
  local lim=$1 start end
  shift
  local guard=()
  [ "$lim" != 0 ] && guard=(timeout -k 5 "$lim")
  start=$(date +%s%N)
  run_status=0
  if [ "${measure_count:-0}" = 1 ]; then
    /usr/bin/time -f '%M %U %S' -o "$work/rss" "${guard[@]}" "$@" | wc -c >"$work/count" || run_status=$?
  else
    /usr/bin/time -f '%M %U %S' -o "$work/rss" "${guard[@]}" "$@" >"${measure_out:-$work/stdout}" || run_status=$?
  fi
  end=$(date +%s%N)
  run_s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')
  read -r run_kib run_cpu < <(tail -n 1 "$work/rss" | awk 'NF == 3 { printf "%d %.3f\n", $1, $2 + $3 }')
  [[ ${run_kib:-} =~ ^[0-9]+$ ]] || { run_kib=0; run_cpu=0; }
}

# median N COMMAND...: the median wall time of N runs (hyperfine, one warm-up),
# then the mean user + system time.
median() {
  local n=$1
  shift
  hyperfine -N --style none --warmup 1 --runs "$n" --export-csv "$work/h.csv" "$*" >/dev/null 2>&1
  awk -F, 'NR == 2 { printf "%.4f %.3f\n", $4, $5 + $6 }' "$work/h.csv"
}

# Runs shorter than this many seconds are repeated for a median (the smoke run
# keeps its straightforward tests to one run each beyond it).
repeat_below=5
[ "$mode" = smoke ] && repeat_below=1

# timed N LIMIT COMMAND...: measure once; when that took less than
# $repeat_below seconds and N > 1, run_s and run_cpu come from N runs.
timed() {
  local n=$1 lim=$2
  shift 2
  measure "$lim" "$@"
  if [ "$run_status" = 0 ] && [ "$n" -gt 1 ] && awk -v s="$run_s" -v m="$repeat_below" 'BEGIN { exit !(s < m) }'; then
    read -r run_s run_cpu < <(median "$n" "$@")
  fi
}

# verdict FILE: yes, no, or what the last line was.
verdict() {
  local last
  last=$(tail -n 1 "$1")
  if [ "$last" = "$yes_line" ]; then echo yes; elif [ "$last" = "$no_line" ]; then echo no; else echo "?"; fi
}

failures=0
series=
prev_t=
prev_cpu=
prev_bytes=
plain_over=
straight_over=
format='%-16s %7s %7s %8s %9s %8s %8s %6s %7s %6s %6s %4s %4s %8s %6s %10s %8s %9s %8s  %s\n'
# shellcheck disable=SC2059
printf "$format" family MB schemes deps time_s cpu_s RSS_MiB xIn MB/s growth gcpu want got echo_cpu xEcho \
  lists_s xLists plain_s xPlain target

# reference NAME PROGRAM LIMIT: runs a reference (the same arguments and output
# as the tool) beside the tool; sets ref_t (its wall time, ">LIMIT" when it
# was stopped, "skipped" when LIMIT is 0) and ref_x (the tool's speed-up). A
# verdict other than the expected one, or an output other than the tool's,
# fails the benchmark.
reference() {
  local label=$1 program=$2 lim=$3
  ref_t=-
  ref_x=-
  if [ "$lim" = 0 ]; then
    ref_t=skipped
    return
  fi
  measure "$lim" "$program" "$in" "$work/ref.out"
  if [ "$run_status" = 124 ] || [ "$run_status" = 137 ]; then
    ref_t=">$lim"
    return
  fi
  if [ "$run_status" != 0 ]; then
    echo "bench: $name: the $label test: exit status $run_status" >&2
    failures=$((failures + 1))
    ref_t="status$run_status"
    return
  fi
  local rgot
  rgot=$(verdict "$work/ref.out")
  if [ "$rgot" != "$expected" ]; then
    echo "bench: $name: the $label test says $rgot, expected $expected" >&2
    failures=$((failures + 1))
  elif [ "$tool_ok" = 1 ] && ! cmp -s "$work/ref.out" "$out"; then
    echo "bench: $name: the $label test's output differs from the tool's" >&2
    failures=$((failures + 1))
  fi
  if awk -v s="$run_s" -v m="$repeat_below" 'BEGIN { exit !(s < m) }'; then
    read -r ref_t _ < <(median "$n" "$program" "$in" "$work/ref.out")
  else
    ref_t=$run_s
  fi
  [[ $t =~ ^[0-9.]+$ ]] && ref_x=$(awk -v a="$ref_t" -v b="$t" 'BEGIN { r = a / b; printf(r < 1 ? "%.2fx" : "%.1fx", r) }')
  return 0
}

for entry in "${families[@]}"; do
  IFS='|' read -r name args expected target <<<"$entry"
  [ -n "$only" ] && ! [[ $name =~ $only ]] && continue
  in=$cache/${args// /_}.txt
  if [ ! -s "$in" ]; then
    # shellcheck disable=SC2086
    "$generate" "$in.tmp" $args
    mv "$in.tmp" "$in"
  fi
  bytes=$(stat -c %s "$in")
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1e6 }')
  deps=$(grep -a -c -e '->' "$in" || true)
  schemes=$(grep -a -c -v -e '->' -e '^$' "$in" || true)

  out=$work/out
  n=$runs
  [ "$name" = textbook ] && n=$((runs * 40))
  timed "$n" "$limit" "$bin" "$in" "$out"
  cpu=$run_cpu
  rss=$(awk -v k="$run_kib" 'BEGIN { printf "%.1f", k / 1024 }')
  ratio=$(awk -v k="$run_kib" -v b="$bytes" 'BEGIN { r = k * 1024 / b; printf(r < 100 ? "%.1f" : "%.0f", r) }')
  if awk -v k="$run_kib" -v b="$bytes" 'BEGIN { exit !(k * 1024 > 10 * b + 2 * 1048576) }'; then
    ratio="$ratio!"
    echo "bench: $name: peak memory $rss MiB, above 10 times the input plus 2 MiB" >&2
  fi
  tool_ok=0
  if [ "$run_status" = 124 ] || [ "$run_status" = 137 ]; then
    t=">$limit"
    got=-
    rate=-
    if [ "$mode" = smoke ]; then
      echo "bench: $name: over the limit of $limit s" >&2
      failures=$((failures + 1))
    fi
  elif [ "$run_status" != 0 ]; then
    t="status$run_status"
    got=-
    rate=-
    echo "bench: $name: exit status $run_status" >&2
    failures=$((failures + 1))
  else
    t=$run_s
    tool_ok=1
    got=$(verdict "$out")
    rate=$(awk -v b="$bytes" -v t="$t" 'BEGIN { printf "%.1f", b / 1e6 / t }')
    if [ "$got" != "$expected" ]; then
      echo "bench: $name: verdict $got, expected $expected" >&2
      failures=$((failures + 1))
    fi
  fi

  # Growth against the previous size of the same series, when the input grew
  # by half or more (the attribute and scheme series barely change in bytes),
  # of the wall time and of the CPU time; a lower bound when this run was
  # stopped.
  growth=-
  gcpu=-
  if [ "${name%-*}" = "$series" ] && [ "$((bytes * 2))" -ge "$((prev_bytes * 3))" ]; then
    if [ -n "$prev_t" ]; then
      growth=$(awk -v t1="$prev_t" -v t2="${t#>}" -v b1="$prev_bytes" -v b2="$bytes" -v over="${t:0:1}" \
        'BEGIN { g = log(t2 / t1) / log(b2 / b1); printf "%s%.2f", (over == ">" ? ">" : ""), g }')
    fi
    if [ -n "$prev_cpu" ] && awk -v a="$prev_cpu" -v b="$cpu" 'BEGIN { exit !(a > 0 && b > 0) }'; then
      gcpu=$(awk -v t1="$prev_cpu" -v t2="$cpu" -v b1="$prev_bytes" -v b2="$bytes" -v over="${t:0:1}" \
        'BEGIN { g = log(t2 / t1) / log(b2 / b1); printf "%s%.2f", (over == ">" ? ">" : ""), g }')
    fi
  fi
  [ "${name%-*}" = "$series" ] || { plain_over=; straight_over=; }
  series=${name%-*}
  prev_bytes=$bytes
  if [[ $t =~ ^[0-9.]+$ ]]; then prev_t=$t; else prev_t=; fi
  prev_cpu=$cpu

  # The echo floor: the same lines read and written one `write` per line.
  timed "$n" 0 "$echo_floor" "$in" "$work/echo.out"
  echo_cpu=$run_cpu
  xecho=-
  if awk -v e="$echo_cpu" -v c="$cpu" 'BEGIN { exit !(e >= 0.01 && c > 0) }' && [ "$tool_ok" = 1 ]; then
    xecho=$(awk -v e="$echo_cpu" -v c="$cpu" 'BEGIN { printf "%.2f", c / e }')
  fi

  # The references, side by side, where they finish within their limits; the
  # plain test is not tried again in a series once a smaller size was over.
  if [ -n "$straight_over" ]; then
    st=">$straight_limit"
    speedup=-
  else
    reference straightforward "$straight" "$straight_limit"
    st=$ref_t
    speedup=$ref_x
    [ "${st:0:1}" = ">" ] && straight_over=1
  fi
  if [ -n "$plain_over" ]; then
    pt=">$plain_limit"
    pspeedup=-
  else
    reference plain "$plain" "$plain_limit"
    pt=$ref_t
    pspeedup=$ref_x
    [ "${pt:0:1}" = ">" ] && plain_over=1
  fi

  # The companion's whole report on the same input (its status is the verdict:
  # 0 preserved, 1 not), beside the tool's time, and the report's size.
  explain_s=
  if [ "$explain" = 1 ]; then
    measure_count=1 measure "$limit" "$explainer" "$in"
    report=$(tr -d ' ' <"$work/count")
    report_mb=$(awk -v r="$report" -v b="$bytes" 'BEGIN { printf "%.2f MB = %.2f x input", r / 1e6, r / b }')
    want_status=0
    [ "$expected" = no ] && want_status=1
    if [ "$run_status" = 124 ] || [ "$run_status" = 137 ]; then
      target="explain >$limit s, report >$report_mb"
      [ "$report" = 0 ] && target="explain >$limit s, no report yet"
    elif [ "$run_status" != "$want_status" ]; then
      echo "bench: $name: fdpreserve-explain exit status $run_status, expected $want_status" >&2
      failures=$((failures + 1))
      target="explain status $run_status"
    else
      target=$(awk -v e="$run_s" -v t="${t#>}" -v k="$run_kib" -v r="$report_mb" \
        'BEGIN { printf "explain %.3f s = %.2f x tool, %.0f MiB, report %s", e, e / t, k / 1024, r }')
      explain_s=$run_s
    fi
  fi

  # The lossless-join sections (chase, rows, repair), timed by the program
  # itself after its engine has run; one run.
  if [ "$chase" = 1 ]; then
    measure "$limit" "$chaser" "$in"
    if [ "$run_status" = 124 ] || [ "$run_status" = 137 ]; then
      target="$target; chase >$limit s"
    elif [ "$run_status" != 0 ]; then
      echo "bench: $name: fdpreserve_chase exit status $run_status" >&2
      failures=$((failures + 1))
      target="$target; chase status $run_status"
    else
      target="$target; $(awk -v t="${t#>}" -v e="${explain_s:-}" -v k="$run_kib" '
        { for (i = 1; i < NF && $i != "|"; i += 2) v[$i] = $(i + 1)
          s = v["chase"] + v["rows"] + v["repair"]
          printf "chase %.3f rows %.3f repair %.3f = %.2f x tool", v["chase"], v["rows"], v["repair"], s / t
          if (e != "") printf ", report+sections %.2f x tool", (e + s) / t
          split($0, r, "[|] "); printf ", %.0f MiB [%s]", k / 1024, r[2] }' "$work/stdout")"
    fi
  fi

  # shellcheck disable=SC2059
  printf "$format" "$name" "$mb" "$schemes" "$deps" "$t" "$cpu" "$rss" "$ratio" "$rate" "$growth" "$gcpu" \
    "$expected" "$got" "$echo_cpu" "$xecho" "$st" "$speedup" "$pt" "$pspeedup" "$target"
  if [ "$name" = textbook ]; then
    # Both copy to /dev/null: truncating and rewriting a file on ext4 adds a
    # writeback on close that would dwarf the program's own start-up.
    read -r c _ < <(median "$n" cat "$in")
    read -r tn _ < <(median "$n" "$bin" "$in" /dev/null)
    printf '%-16s %7s %7s %8s %9s %8s   fdpreserve to /dev/null %.4f s = %.2f x cat\n' "  cat" "$mb" - - \
      "$c" - "$tn" "$(awk -v a="$tn" -v b="$c" 'BEGIN { print a / b }')"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "bench: $failures failure(s)" >&2
  exit 1
fi
echo "bench: every verdict as expected"
