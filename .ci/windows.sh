#!/usr/bin/env bash
# The Windows build: cross-compiles fdpreserve.exe, fdpreserve-explain.exe
# and the unit tests with MinGW-w64, runs the test suites under Wine with the
# Windows text rules expected, and makes the .zip a Windows user downloads.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

need=()
command -v x86_64-w64-mingw32-g++ >/dev/null || need+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || need+=(wine wine64)
command -v unzip >/dev/null || need+=(unzip)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update || true
  apt-get install -y "${need[@]}"
fi

toolchain=$src/cmake/mingw-w64-x86_64.cmake
build=$src/build-windows
mkdir -p "$build"

# GoogleTest for Windows, from the sources Debian ships, when they are there.
tests=OFF
gtest=()
if [ -f /usr/src/googletest/CMakeLists.txt ]; then
  cmake -S /usr/src/googletest -B "$build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -DCMAKE_INSTALL_PREFIX="$build/googletest-install"
  cmake --build "$build/googletest" -j2
  cmake --install "$build/googletest" >/dev/null
  tests=ON
  gtest=(-DGTest_DIR="$build/googletest-install/lib/cmake/GTest")
fi

cmake -S . -B "$build/fdpreserve" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DFDPRESERVE_WERROR=ON \
  -DFDPRESERVE_TESTS=$tests "${gtest[@]}"
cmake --build "$build/fdpreserve" -j2
exe=$build/fdpreserve/fdpreserve.exe

# Only system DLLs: the .exe files must run from the .zip on a bare Windows.
for program in fdpreserve fdpreserve-explain; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$build/fdpreserve/$program.exe" | sed -n 's/^\s*DLL Name: //p' |
    tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
  echo "$program.exe imports: $dlls"
  for dll in $dlls; do
    case $dll in kernel32.dll | msvcrt.dll) ;; *)
      echo "$program.exe needs $dll" >&2
      exit 1
      ;;
    esac
  done
done

# A fresh Wine prefix of our own, with no Mono or Gecko installer prompts and
# no debug chatter (the black-box tests require a silent console).
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-wine.XXXXXX")
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
timeout 300 wineboot -i >/dev/null 2>&1
timeout 120 wineserver -w

if [ "$tests" = ON ]; then
  timeout 600 wine "$build/fdpreserve/fdpreserve_test.exe"
fi
FDPRESERVE_RUNNER=wine timeout 900 bash tests/blackbox.sh "$exe" windows
FDPRESERVE_RUNNER=wine timeout 900 bash tests/explain.sh "$build/fdpreserve/fdpreserve-explain.exe" windows

# The .zip, and the tool run from it as a user would after unpacking it.
(cd "$build/fdpreserve" && rm -f ./*.zip && cpack -G ZIP)
zip=$(ls "$build"/fdpreserve/fdpreserve-*-win64.zip)
unzip -l "$zip"
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-zip.XXXXXX")
trap 'cleanup; rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
top=$(ls -d "$unpacked"/fdpreserve-*-win64)
[ -f "$top/README.md" ] && [ -f "$top/LICENSE" ] && [ -f "$top/examples/chain.txt" ]
if [ -f build-web/page/index.html ]; then
  cmp build-web/page/index.html "$top/web/index.html"
  cmp build-web/page/fdpreserve.js "$top/web/fdpreserve.js"
  echo "the .zip carries the browser page in web/"
fi
(cd "$top" && wine fdpreserve.exe examples\\chain.txt chain.out </dev/null)
# shellcheck source=tests/verdicts.sh
source tests/verdicts.sh
verdict=$(verdict_line "$(example_verdicts | sed -n 's/^chain\.txt //p')")
{ sed 's/$/\r/' examples/chain.txt; printf '\r\n%s\r\n' "$verdict"; } >"$unpacked/want"
cmp "$top/chain.out" "$unpacked/want"
echo "fdpreserve.exe from the .zip: examples/chain.txt gives its verdict with CR LF"
# The companion from the .zip: the lost dependency of examples/chain_lost.txt,
# status 1, the report's lines ended by CR LF.
status=0
(cd "$top" && wine fdpreserve-explain.exe examples\\chain_lost.txt </dev/null >"$unpacked/report") || status=$?
[ "$status" = 1 ] && grep -q $'^  line 5: B->C\r$' "$unpacked/report"
echo "fdpreserve-explain.exe from the .zip: examples/chain_lost.txt reports its lost dependency"
