#!/usr/bin/env bash
# The benchmark: builds a Release binary, generates the input families (cached
# in bench/cache/, keyed by the generator's source), times each, takes the peak
# memory from /usr/bin/time, and prints one table. A verdict other than the
# expected one fails the run.
#
#   bash bench/run.sh            the full families
#   bash bench/run.sh --smoke    textbook and a small version of each family (CI)
#   bash bench/run.sh --sweep    every family at three sizes, with the growth
#                                exponent between consecutive sizes
#   bash bench/run.sh --worst    the worst-case families at their reference sizes
#                                and at about a million dependencies
#   options: --runs N (runs per family: 5, smoke 3, worst 1), --limit S (limit
#   per run of the tool: 0 none (full), 60 (smoke, sweep), 120 (worst); a run
#   over it prints >S and, except in --smoke, does not fail the benchmark),
#   --timeout S (limit for the straightforward test: 60 (full), 20 (smoke), 0
#   (sweep, worst), 0 leaves it out), --only REGEX (families whose name matches),
#   --explain (also time fdpreserve-explain's whole report, to /dev/null, and
#   give its ratio to the tool), --chase (also time the lossless-join
#   sections, bench/hajsza_main.cc: the chase, the two rows of every lost
#   dependency and the repair, each on its own clock after the engine, and
#   give their sum's ratio to the tool; with --explain, the ratio of the
#   companion's report plus that sum)
#
# Columns: input MB, scheme and dependency lines, the tool's wall time
# (median of --runs runs with hyperfine when more than one) and user + system
# time (steadier than the wall time on a shared machine), peak resident memory
# and its ratio to the input size (marked `!` where the memory is above ten
# times the input plus 2 MiB, the bound the README promises; the run goes on
# and a line on stderr says so), throughput, growth, expected and produced
# verdict, and the straightforward test beside it. Growth is
# log(t2/t1) / log(bytes2/bytes1) against the row before in the same series
# (the rows whose names agree up to the last '-'), shown when the input grew by
# half or more.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=full
runs=
limit=
straight_limit=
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
    --only) only=$2; shift ;;
    --explain) explain=1 ;;
    --chase) chase=1 ;;
    *)
      echo "usage: bash bench/run.sh [--smoke|--sweep|--worst] [--runs N] [--limit S] [--timeout S] [--only REGEX] [--explain] [--chase]" >&2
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
  fdpreserve_straightforward fdpreserve_chase >/dev/null
bin=$PWD/$build/fdpreserve
explainer=$PWD/$build/fdpreserve-explain
straight=$PWD/$build/bench/fdpreserve_straightforward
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
)
case "$mode" in
  smoke) families=("${smoke_families[@]}"); : "${runs:=3}" "${limit:=60}" "${straight_limit:=2}" ;;
  full) families=("${full_families[@]}"); : "${runs:=5}" "${limit:=0}" "${straight_limit:=60}" ;;
  sweep) families=("${sweep_families[@]}"); : "${runs:=5}" "${limit:=60}" "${straight_limit:=0}" ;;
  worst) families=("${worst_families[@]}"); : "${runs:=1}" "${limit:=120}" "${straight_limit:=0}" ;;
esac

# measure LIMIT COMMAND...: runs the command once, its standard output to
# $work/stdout, stopped after LIMIT seconds (0: never). Sets run_s (wall
# seconds), run_cpu (user + system seconds), run_kib (peak resident memory)
# and run_status (124 when it was stopped). Any program that takes its input
# as arguments can be timed this way beside the tool.
measure() {
  local lim=$1 start end
  shift
  local guard=()
  [ "$lim" != 0 ] && guard=(timeout -k 5 "$lim")
  start=$(date +%s%N)
  run_status=0
  /usr/bin/time -f '%M %U %S' -o "$work/rss" "${guard[@]}" "$@" >"${measure_out:-$work/stdout}" || run_status=$?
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
prev_bytes=
format='%-16s %7s %7s %8s %9s %7s %8s %6s %7s %6s %4s %4s %10s %8s  %s\n'
# shellcheck disable=SC2059
printf "$format" family MB schemes deps time_s cpu_s RSS_MiB xIn MB/s growth want got straight_s speedup target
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
    got=$(verdict "$out")
    rate=$(awk -v b="$bytes" -v t="$t" 'BEGIN { printf "%.1f", b / 1e6 / t }')
    if [ "$got" != "$expected" ]; then
      echo "bench: $name: verdict $got, expected $expected" >&2
      failures=$((failures + 1))
    fi
  fi

  # Growth against the previous size of the same series, when the input grew
  # by half or more (the attribute and scheme series barely change in bytes);
  # a lower bound when this run was stopped.
  growth=-
  if [ "${name%-*}" = "$series" ] && [ -n "$prev_t" ] && [ "$((bytes * 2))" -ge "$((prev_bytes * 3))" ]; then
    growth=$(awk -v t1="$prev_t" -v t2="${t#>}" -v b1="$prev_bytes" -v b2="$bytes" -v over="${t:0:1}" \
      'BEGIN { g = log(t2 / t1) / log(b2 / b1); printf "%s%.2f", (over == ">" ? ">" : ""), g }')
  fi
  series=${name%-*}
  prev_bytes=$bytes
  if [[ $t =~ ^[0-9.]+$ ]]; then prev_t=$t; else prev_t=; fi

  # The straightforward test, side by side, where it finishes within its limit.
  st=-
  speedup=-
  if [ "$straight_limit" = 0 ]; then
    st=skipped
  else
    measure "$straight_limit" "$straight" "$in" "$work/straight.out"
    if [ "$run_status" = 0 ]; then
      sgot=$(verdict "$work/straight.out")
      if [ "$sgot" != "$expected" ]; then
        echo "bench: $name: the straightforward test says $sgot, expected $expected" >&2
        failures=$((failures + 1))
      fi
      if awk -v s="$run_s" -v m="$repeat_below" 'BEGIN { exit !(s < m) }'; then
        read -r st _ < <(median "$n" "$straight" "$in" "$work/straight.out")
      else
        st=$run_s
      fi
      [[ $t =~ ^[0-9.]+$ ]] && speedup=$(awk -v a="$st" -v b="$t" 'BEGIN { printf "%.1fx", a / b }')
    else
      st=">$straight_limit"
    fi
  fi

  # The companion's whole report on the same input (its status is the verdict:
  # 0 preserved, 1 not), beside the tool's time.
  explain_s=
  if [ "$explain" = 1 ]; then
    measure_out=/dev/null measure "$limit" "$explainer" "$in"
    want_status=0
    [ "$expected" = no ] && want_status=1
    if [ "$run_status" = 124 ] || [ "$run_status" = 137 ]; then
      target="explain >$limit s"
    elif [ "$run_status" != "$want_status" ]; then
      echo "bench: $name: fdpreserve-explain exit status $run_status, expected $want_status" >&2
      failures=$((failures + 1))
      target="explain status $run_status"
    else
      target=$(awk -v e="$run_s" -v t="${t#>}" -v k="$run_kib" \
        'BEGIN { printf "explain %.3f s = %.2f x tool, %.0f MiB", e, e / t, k / 1024 }')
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
  printf "$format" "$name" "$mb" "$schemes" "$deps" "$t" "$cpu" "$rss" "$ratio" "$rate" "$growth" \
    "$expected" "$got" "$st" "$speedup" "$target"
  if [ "$name" = textbook ]; then
    # Both copy to /dev/null: truncating and rewriting a file on ext4 adds a
    # writeback on close that would dwarf the program's own start-up.
    read -r c _ < <(median "$n" cat "$in")
    read -r tn _ < <(median "$n" "$bin" "$in" /dev/null)
    printf '%-16s %7s %7s %8s %9s %7s   fdpreserve to /dev/null %.4f s = %.2f x cat\n' "  cat" "$mb" - - \
      "$c" - "$tn" "$(awk -v a="$tn" -v b="$c" 'BEGIN { print a / b }')"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "bench: $failures failure(s)" >&2
  exit 1
fi
echo "bench: every verdict as expected"
