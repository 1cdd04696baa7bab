#!/usr/bin/env bash
# The browser page: builds it with Emscripten into build-web/page/, builds the
# native tool to compare with, and runs the page's tests in headless Chromium
# (Debian's; nothing downloads a browser), against the native tool and its
# companion. The screenshots stay in
# build-web/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v emcc >/dev/null || need+=(emscripten)
[ -x /usr/bin/chromium ] || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update || true
  apt-get install -y "${need[@]}"
fi
emcc --version | sed -n 1p
/usr/bin/chromium --version 2>/dev/null
node --version

# Emscripten's JavaScript optimiser needs Debian's acorn, which a Node.js from
# elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DFDPRESERVE_WERROR=ON -DFDPRESERVE_TESTS=OFF >/dev/null
cmake --build build-web -j2
ls -l build-web/page build-web/web/fdpreserve_web.wasm

cmake -S . -B build-web-native -DFDPRESERVE_WERROR=ON -DFDPRESERVE_TESTS=OFF >/dev/null
cmake --build build-web-native -j2 --target fdpreserve fdpreserve-explain

# The test driver and its dependencies, exactly as locked; kept in the build
# folder so the source tree stays clean.
npm=build-web/npm
mkdir -p "$npm"
cp web/package.json web/package-lock.json "$npm/"
(cd "$npm" && npm ci --no-audit --no-fund)

rm -rf build-web/screenshots
FDPRESERVE_PAGE=$PWD/build-web/page FDPRESERVE_BIN=$PWD/build-web-native/fdpreserve \
  FDPRESERVE_EXPLAIN=$PWD/build-web-native/fdpreserve-explain FDPRESERVE_SHOTS=$PWD/build-web/screenshots NODE_PATH=$PWD/$npm/node_modules \
  node --test --test-reporter=tap web/test/page.test.js
ls -l build-web/screenshots
