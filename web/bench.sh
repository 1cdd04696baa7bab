#!/usr/bin/env bash
# The page's benchmark: the textbook exercise and the family with 100,000
# dependencies, in headless Chromium against the native tool and its
# companion. Needs the built page and the npm packages (bash .ci/web.sh), and
# hyperfine.
#
#   bash web/bench.sh [--rounds N] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

command -v hyperfine >/dev/null || { echo "web/bench.sh: hyperfine is missing (apt-get install hyperfine)" >&2; exit 2; }
[ -f build-web/page/index.html ] && [ -d build-web/npm/node_modules/puppeteer-core ] ||
  { echo "web/bench.sh: build the page first (bash .ci/web.sh)" >&2; exit 2; }

# The native tool and the inputs as bench/run.sh builds and caches them.
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFDPRESERVE_BENCH=ON -DFDPRESERVE_TESTS=OFF \
  -DFDPRESERVE_STATIC=ON >/dev/null
cmake --build "$build" -j2 --target fdpreserve fdpreserve-explain fdpreserve_generate >/dev/null
cache=bench/cache/$(sha1sum bench/generate.cc | cut -c1-12)
mkdir -p "$cache"
files=()
for entry in "textbook|textbook" "discovered-100k|discovered 100000"; do
  IFS='|' read -r name args <<<"$entry"
  in=$cache/$name.txt
  if [ ! -s "$in" ]; then
    # shellcheck disable=SC2086
    "$build/bench/fdpreserve_generate" "$in.tmp" $args
    mv "$in.tmp" "$in"
  fi
  files+=("$in")
done

FDPRESERVE_BIN=$PWD/$build/fdpreserve FDPRESERVE_EXPLAIN=$PWD/$build/fdpreserve-explain NODE_PATH=$PWD/build-web/npm/node_modules \
  node web/bench.js "$@" "${files[@]}"
