#!/usr/bin/env bash
# The Linux package: builds the .deb with cpack, unpacks it into a scratch
# folder, runs the installed binary on the shipped examples and checks that the
# installed manual page renders without a warning.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v man >/dev/null || need+=(man-db)
command -v groff >/dev/null || need+=(groff-base)
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update || true
  apt-get install -y --no-install-recommends "${need[@]}"
fi

build=build-package
cmake -S . -B "$build" -DFDPRESERVE_TESTS=OFF -DFDPRESERVE_WERROR=ON
cmake --build "$build" -j2
(cd "$build" && rm -f ./*.deb && cpack -G DEB)
deb=$(ls "$build"/fdpreserve_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin/fdpreserve
docs=$scratch/root/usr/share/doc/fdpreserve

# The shipped examples, each with its verdict (examples/verdicts): the echo
# (these examples have no runs of empty lines to fold), an empty line, the
# verdict in ISO 8859-2.
# shellcheck source=tests/verdicts.sh
source tests/verdicts.sh
while read -r name word; do
  "$bin" "$docs/examples/$name" "$scratch/$name.out"
  { cat "examples/$name"; printf '\n%s\n' "$(verdict_line "$word")"; } >"$scratch/$name.want"
  if ! cmp "$scratch/$name.out" "$scratch/$name.want"; then
    echo "installed binary: wrong output for examples/$name" >&2
    exit 1
  fi
done < <(example_verdicts)
echo "installed binary: examples give their verdicts"

# The manual page as installed, in a UTF-8 and in an ASCII terminal.
page=$scratch/root/usr/share/man/man1/fdpreserve.1.gz
for lang in C.UTF-8 C; do
  LANG=$lang LC_ALL=$lang MANWIDTH=80 man -l --warnings "$page" >"$scratch/page.txt" 2>"$scratch/page.err"
  if [ -s "$scratch/page.err" ] || ! grep -q 'EXIT STATUS' "$scratch/page.txt"; then
    echo "manual page ($lang):" >&2
    cat "$scratch/page.err" >&2
    exit 1
  fi
done
echo "manual page renders without warnings"
