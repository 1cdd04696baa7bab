#!/usr/bin/env bash
# Formatting and lint: every C++ file of src/, bench/ and fuzz/ must be as
# clang-format leaves it, and every source of those folders that some target
# compiles must pass clang-tidy with the repository's .clang-tidy. The lint
# build is configured with clang and every optional target (tests, benchmark,
# fuzzers), so that all of them are in its compile database; it is never built.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v clang-format >/dev/null || need+=(clang-format)
command -v clang-tidy >/dev/null || need+=(clang-tidy)
command -v clang++ >/dev/null || need+=(clang)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update || true
  apt-get install -y --no-install-recommends "${need[@]}"
fi
clang-format --version
clang-tidy --version | grep -i version

mapfile -t files < <(find src bench fuzz -type f \( -name '*.cc' -o -name '*.h' \) 2>/dev/null | sort)
echo "clang-format: ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"

build=build-lint
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DFDPRESERVE_TESTS=ON -DFDPRESERVE_BENCH=ON -DFDPRESERVE_FUZZ=ON >/dev/null
# Every translation unit the build knows in src/, bench/ and fuzz/; headers are
# checked through them (HeaderFilterRegex).
mapfile -t units < <(python3 - "$build/compile_commands.json" <<'PY'
import json, os, sys
root = os.getcwd()
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path.split(os.sep)[0] in ("src", "bench", "fuzz") and path not in seen:
        seen.add(path)
        print(path)
PY
)
echo "clang-tidy: ${#units[@]} files"
# clang-tidy counts the warnings it suppressed in system headers on stderr.
printf '%s\n' "${units[@]}" |
  xargs -P 2 -n 1 clang-tidy -p "$build" --quiet 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
echo "lint: clean"
