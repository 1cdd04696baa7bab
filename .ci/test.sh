#!/usr/bin/env bash
# The README's test command, with warnings as errors.
set -euo pipefail
cmake -S . -B build -DFDPRESERVE_WERROR=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure
