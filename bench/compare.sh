#!/usr/bin/env bash
# Two builds of fdpreserve timed in turn on the same inputs, for a change
# that must not move the figures: A (new) and B (old) run alternately, A B A
# B ..., so that a drift of the machine's speed touches both alike, and the
# ratio A/B is taken pair by pair; the table gives each build's median wall
# time, the median of the pairwise ratios of the wall time and of the user +
# system time, and each build's median peak resident memory. Every run's output must equal B's first output byte
# for byte (a difference fails the comparison); with --explain the same is
# done for fdpreserve-explain's whole report.
#
#   bash bench/compare.sh [--runs N] [--explain] NEW_DIR OLD_DIR FILE...
#
# NEW_DIR and OLD_DIR hold the two builds' fdpreserve (and
# fdpreserve-explain); --runs gives the pairs per input (default 5), after
# one warm-up run of each. Needs /usr/bin/time (apt-get install time).
set -euo pipefail

runs=5
explain=0
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --explain) explain=1; shift ;;
    *) break ;;
  esac
done
if [ $# -lt 3 ]; then
  echo "usage: bash bench/compare.sh [--runs N] [--explain] NEW_DIR OLD_DIR FILE..." >&2
  exit 2
fi
new=$1
old=$2
shift 2
command -v /usr/bin/time >/dev/null || { echo "compare: /usr/bin/time is missing" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# run PROGRAM OUT ARGS...: one run; sets wall (s), cpu (user + system s) and
# kib (peak resident memory).
run() {
  local prog=$1 out=$2 start end
  shift 2
  start=$(date +%s%N)
  if [ "$out" = - ]; then
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$prog" "$@" >"$work/report" 2>&1 || true
  else
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$prog" "$@" "$out" || true
  fi
  end=$(date +%s%N)
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }')
  cpu=$(tail -n 1 "$work/time" | awk '{ printf "%.3f", $1 + $2 }')
  kib=$(tail -n 1 "$work/time" | awk '{ print $3 }')
}

# median: the median of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# compare PROGRAM_NAME KIND FILE: the pairs for one program on one input.
compare() {
  local name=$1 kind=$2 in=$3 i
  local a=$new/$name b=$old/$name out_a=$work/out.a out_b=$work/out.b
  [ "$kind" = report ] && out_a=- && out_b=-
  : >"$work/wa"; : >"$work/wb"; : >"$work/rw"; : >"$work/rc"; : >"$work/ma"; : >"$work/mb"
  run "$b" "$out_b" "$in"
  [ "$kind" = report ] && cp "$work/report" "$work/expected" || cp "$out_b" "$work/expected"
  run "$a" "$out_a" "$in"
  for ((i = 0; i < runs; i++)); do
    run "$a" "$out_a" "$in"
    local wa=$wall ca=$cpu ma=$kib
    if [ "$kind" = report ]; then cmp -s "$work/report" "$work/expected"; else cmp -s "$out_a" "$work/expected"; fi ||
      { echo "compare: $name on $in: the output differs from the old build's" >&2; failures=$((failures + 1)); }
    run "$b" "$out_b" "$in"
    echo "$wa" >>"$work/wa"
    echo "$wall" >>"$work/wb"
    echo "$ma" >>"$work/ma"
    echo "$kib" >>"$work/mb"
    awk -v x="$wa" -v y="$wall" 'BEGIN { printf "%.4f\n", x / y }' >>"$work/rw"
    awk -v x="$ca" -v y="$cpu" 'BEGIN { if (y > 0) printf "%.4f\n", x / y }' >>"$work/rc"
  done
  printf '%-20s %-18s %7.2f %9.4f %9.4f %7.3f %7.3f %8.1f %8.1f\n' "$(basename "$in" .txt)" "$name" \
    "$(stat -c %s "$in" | awk '{ print $1 / 1e6 }')" "$(median <"$work/wb")" "$(median <"$work/wa")" \
    "$(median <"$work/rw")" "$( [ -s "$work/rc" ] && median <"$work/rc" || echo 0)" \
    "$(median <"$work/mb" | awk '{ print $1 / 1024 }')" "$(median <"$work/ma" | awk '{ print $1 / 1024 }')"
}

printf '%-20s %-18s %7s %9s %9s %7s %7s %8s %8s\n' input program MB old_s new_s wall cpu old_MiB new_MiB
for in in "$@"; do
  compare fdpreserve file "$in"
  [ "$explain" = 1 ] && compare fdpreserve-explain report "$in"
done
if [ "$failures" -gt 0 ]; then
  echo "compare: $failures output(s) differ" >&2
  exit 1
fi
echo "compare: every output byte for byte as the old build's"
