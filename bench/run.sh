#!/usr/bin/env bash
# The benchmark: builds a Release binary, generates the input families (cached
# in bench/cache/, keyed by the generator's source), runs each several times
# with hyperfine, takes the peak memory from /usr/bin/time -v, and prints one
# table. A verdict other than the expected one fails the run.
#
#   bash bench/run.sh            the full families
#   bash bench/run.sh --smoke    textbook and a small version of each family (CI)
#   bash bench/run.sh --sweep    the growth series alone (dependencies,
#                                attributes, schemes, ring length)
#   options: --runs N (runs per family, default 5), --timeout S (limit for the
#   straightforward test, default 60; 0 leaves it out)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=full
runs=5
limit=60
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) mode=smoke ;;
    --sweep) mode=sweep ;;
    --runs) runs=$2; shift ;;
    --timeout) limit=$2; shift ;;
    *) echo "usage: bash bench/run.sh [--smoke|--sweep] [--runs N] [--timeout S]" >&2; exit 2 ;;
  esac
  shift
done

for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (apt-get install hyperfine time)" >&2; exit 2; }
done

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFDPRESERVE_BENCH=ON -DFDPRESERVE_TESTS=OFF \
  -DFDPRESERVE_STATIC=ON >/dev/null
cmake --build "$build" -j2 --target fdpreserve fdpreserve_generate fdpreserve_straightforward >/dev/null
bin=$PWD/$build/fdpreserve
straight=$PWD/$build/bench/fdpreserve_straightforward
generate=$PWD/$build/bench/fdpreserve_generate

cache=bench/cache/$(sha1sum bench/generate.cc | cut -c1-12)
mkdir -p "$cache"
work=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

yes_line=$(printf 'f\xfcgg\xf5s\xe9g\xf5rz\xf5')
no_line=$(printf 'nem f\xfcgg\xf5s\xe9g\xf5rz\xf5')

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
smoke_families=(
  "textbook|textbook|yes|1.5x cat"
  "line-10k|line 10000|yes|-"
  "contained-10k|contained 10000|yes|-"
  "discovered-1k|discovered 1000|yes|-"
  "lost-1k|lost 1000|no|-"
  "ring-100|ring 100|yes|-"
  "hidden-40|hidden 40|yes|-"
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
)
case "$mode" in
  smoke) families=("${smoke_families[@]}"); runs=3; limit=20 ;;
  full) families=("${full_families[@]}") ;;
  sweep) families=("${sweep_families[@]}") ;;
esac

# median SECONDS of `hyperfine` over the command given, output to $work/out.
median() {
  local n=$1
  shift
  hyperfine -N --style none --warmup 1 --runs "$n" --export-csv "$work/h.csv" "$*" >/dev/null 2>&1
  awk -F, 'NR == 2 { print $4 }' "$work/h.csv"
}

# verdict FILE: yes, no, or what the last line was.
verdict() {
  local last
  last=$(tail -n 1 "$1")
  if [ "$last" = "$yes_line" ]; then echo yes; elif [ "$last" = "$no_line" ]; then echo no; else echo "?"; fi
}

failures=0
printf '%-16s %8s %7s %9s %9s %8s %8s %4s %4s %10s %8s  %s\n' family MB schemes deps median_s \
  RSS_MiB MB/s exp got straight_s speedup target
for entry in "${families[@]}"; do
  IFS='|' read -r name args expected target <<<"$entry"
  in=$cache/$name.txt
  if [ ! -s "$in" ]; then
    # shellcheck disable=SC2086
    "$generate" "$in.tmp" $args
    mv "$in.tmp" "$in"
  fi
  bytes=$(stat -c %s "$in")
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1e6 }')
  deps=$(grep -c -e '->' "$in" || true)
  schemes=$(grep -c -v -e '->' -e '^$' "$in" || true)

  out=$work/out
  "$bin" "$in" "$out"
  got=$(verdict "$out")
  n=$runs
  [ "$name" = textbook ] && n=$((runs * 40))
  t=$(median "$n" "$bin" "$in" "$out")
  rss=$(/usr/bin/time -v "$bin" "$in" "$out" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { printf "%.1f", $2 / 1024 }')
  rate=$(awk -v b="$bytes" -v t="$t" 'BEGIN { printf "%.1f", b / 1e6 / t }')

  # The straightforward test, side by side, where it finishes within the limit.
  st=-
  ratio=-
  start=$(date +%s.%N)
  if [ "$limit" = 0 ]; then
    st=skipped
  elif timeout "$limit" "$straight" "$in" "$work/straight.out"; then
    single=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
    sgot=$(verdict "$work/straight.out")
    if [ "$sgot" != "$expected" ]; then
      echo "bench: $name: the straightforward test says $sgot, expected $expected" >&2
      failures=$((failures + 1))
    fi
    if awk -v s="$single" 'BEGIN { exit !(s < 5) }'; then
      st=$(median "$n" "$straight" "$in" "$work/straight.out")
    else
      st=$single
    fi
    ratio=$(awk -v a="$st" -v b="$t" 'BEGIN { printf "%.1fx", a / b }')
    st=$(awk -v a="$st" 'BEGIN { printf "%.4f", a }')
  else
    st=">$limit"
  fi

  printf '%-16s %8s %7s %9s %9.4f %8s %8s %4s %4s %10s %8s  %s\n' "$name" "$mb" "$schemes" "$deps" \
    "$t" "$rss" "$rate" "$expected" "$got" "$st" "$ratio" "$target"
  if [ "$got" != "$expected" ]; then
    echo "bench: $name: verdict $got, expected $expected" >&2
    failures=$((failures + 1))
  fi
  if [ "$name" = textbook ]; then
    # Both copy to /dev/null: truncating and rewriting a file on ext4 adds a
    # writeback on close that would dwarf the program's own start-up.
    c=$(median "$n" cat "$in")
    tn=$(median "$n" "$bin" "$in" /dev/null)
    printf '%-16s %8s %7s %9s %9.4f   fdpreserve to /dev/null %.4f s = %.2f x cat\n' "  cat" "$mb" - - \
      "$c" "$tn" "$(awk -v a="$tn" -v b="$c" 'BEGIN { print a / b }')"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "bench: $failures wrong verdict(s)" >&2
  exit 1
fi
echo "bench: every verdict as expected"
