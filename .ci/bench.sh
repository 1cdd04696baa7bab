#!/usr/bin/env bash
# The benchmark on its smallest sizes: checks that it builds and that every
# family gets its expected verdict. The figures it prints are not judged.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v hyperfine >/dev/null || [ ! -x /usr/bin/time ]; then
  apt-get update || true
  apt-get install -y hyperfine time
fi
bash bench/run.sh --smoke --explain
