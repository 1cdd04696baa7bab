#!/usr/bin/env bash
# Builds everything in build/ (or the folder given) and runs every test, on a
# fresh clone too. The unit tests need GoogleTest: when CMake does not find it,
# it is installed first with the system's package manager (through sudo when
# not run as root; FDPRESERVE_NO_INSTALL=1 forbids it). When that cannot be
# done, the shell suites, which need only bash, run alone, and the last line
# says that the unit tests were left out.
#
#   bash tests/all.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

# (grep reads the whole list: with -q it could stop early, and pipefail would
# count the listing cut short as a failure.)
has_unit_tests() { ctest --test-dir "$build" -N | grep -E '^ *Test +#[0-9]+: unit$' >/dev/null; }

# GoogleTest from the system's packages; fails when there is no way to.
install_googletest() {
  [ -z "${FDPRESERVE_NO_INSTALL:-}" ] || return 1
  if command -v brew >/dev/null; then
    brew install googletest
    return
  fi
  local sudo=()
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || return 1
    sudo=(sudo)
  fi
  if command -v apt-get >/dev/null; then
    "${sudo[@]}" apt-get update || true
    "${sudo[@]}" apt-get install -y libgtest-dev
  elif command -v dnf >/dev/null; then
    "${sudo[@]}" dnf install -y gtest-devel
  else
    return 1
  fi
}

cmake -S . -B "$build" -DFDPRESERVE_TESTS=AUTO
if ! has_unit_tests; then
  echo "tests/all.sh: GoogleTest is missing; installing it for the unit tests"
  if install_googletest; then
    cmake -S . -B "$build"
  else
    echo "tests/all.sh: could not install GoogleTest; the shell suites run alone"
  fi
fi
cmake --build "$build" -j2
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error || status=$?
if ! has_unit_tests; then
  echo "tests/all.sh: the unit tests were left out: GoogleTest is missing (Debian, Ubuntu:" \
    "libgtest-dev; Fedora: gtest-devel; Homebrew: googletest)"
fi
exit "$status"
