#!/usr/bin/env bash
# The whole test suite (unit, black-box, faults, hostile inputs) built with
# AddressSanitizer, leak checking on, and UndefinedBehaviorSanitizer, in a build
# folder of its own. A report aborts the process, which fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-asan -DFDPRESERVE_SANITIZE=ON -DFDPRESERVE_WERROR=ON
cmake --build build-asan -j2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure

# The tests that read on a thread of its own, built with ThreadSanitizer (which
# cannot share a build with AddressSanitizer); a report ends the run.
cmake -S . -B build-tsan -DFDPRESERVE_TSAN=ON -DFDPRESERVE_WERROR=ON
cmake --build build-tsan -j2 --target fdpreserve_test
TSAN_OPTIONS=halt_on_error=1:abort_on_error=1 build-tsan/fdpreserve_test \
  --gtest_filter='FelbontasTest.*:SorkotegTest.*:RunTest.*'
