#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for a bounded
# time (FDPRESERVE_FUZZ_SECONDS, 60 by default) from its seed corpus. Any crash,
# sanitizer report, mismatch with the models, hang or leak fails the step and
# prints the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FDPRESERVE_FUZZ_SECONDS:-60}

# clang++ with its libFuzzer runtime.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
have_fuzzer() {
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/p.cc"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cc" -o "$probe/p" >/dev/null 2>&1
}
if ! have_fuzzer; then
  apt-get update || true
  apt-get install -y clang libclang-rt-dev
  have_fuzzer
fi

CXX=clang++ cmake -S . -B build-fuzz -DFDPRESERVE_FUZZ=ON -DFDPRESERVE_TESTS=OFF \
  -DFDPRESERVE_WERROR=ON
cmake --build build-fuzz -j2 --target run_fuzzer halmaz_fuzzer verdict_fuzzer

# fuzz TARGET MAX_LEN [OPTIONS...]: new inputs go to a scratch corpus, the
# repository's seeds are only read.
fuzz() {
  local target=$1 max_len=$2
  shift 2
  local scratch="$probe/$target"
  mkdir -p "$scratch/corpus" "$scratch/found"
  echo "== $target: ${seconds}s, inputs up to $max_len bytes"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/found/" "$@" \
    "$scratch/corpus" "fuzz/corpus/$target" >"$scratch/log" 2>&1; then
    tail -n 60 "$scratch/log"
    for f in "$scratch"/found/*; do
      [ -e "$f" ] || continue
      echo "input that failed ($f), as hex:"
      od -A d -t x1 "$f" | head -n 40
    done
    return 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|cov:.*DONE' "$scratch/log" || true
}

# All at once: the two cores are shared, and the step takes one period.
pids=()
fuzz halmaz_fuzzer 1024 >"$probe/halmaz.out" 2>&1 &
pids+=($!)
fuzz run_fuzzer 512 -dict=fuzz/run_fuzzer.dict >"$probe/run.out" 2>&1 &
pids+=($!)
fuzz verdict_fuzzer 128 >"$probe/verdict.out" 2>&1 &
pids+=($!)
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$probe/halmaz.out" "$probe/run.out" "$probe/verdict.out"
exit "$status"
