#!/usr/bin/env bash
# What the README's test command (tests/all.sh) runs, with warnings as errors
# and GoogleTest required, in a build folder of its own: no option cached in
# `build/` by hand can leave tests out here, and ctest fails if there are none.
# The shell suites without GoogleTest are run by .ci/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-test -DFDPRESERVE_TESTS=ON -DFDPRESERVE_WERROR=ON
cmake --build build-test -j2
ctest --test-dir build-test --output-on-failure --no-tests=error
