#!/usr/bin/env bash
# The Linux package: builds the .deb with cpack, unpacks it into a scratch
# folder, runs the installed binaries on the shipped examples and checks that
# the installed manual pages render without a warning and that the copyright
# file is there.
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

# The copyright file a .deb must carry, in the machine-readable format.
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$docs/copyright"
grep -q '^License: Expat' "$docs/copyright"
echo "copyright file in place"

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

# The installed companion on the same examples: its status tells the verdict,
# and the report names the lost dependency with its line.
explain=$scratch/root/usr/bin/fdpreserve-explain
while read -r name word; do
  want=0
  [ "$word" = not_preserved ] && want=1
  status=0
  "$explain" "$docs/examples/$name" >"$scratch/$name.report" || status=$?
  if [ "$status" != "$want" ] || ! grep -q '^Summary' "$scratch/$name.report"; then
    echo "installed fdpreserve-explain: status $status for examples/$name" >&2
    exit 1
  fi
done < <(example_verdicts)
grep -qx '  line 5: B->C' "$scratch/chain_lost.txt.report"
echo "installed fdpreserve-explain: examples give their statuses and reports"

# The browser page, when it was built before the package (bash .ci/web.sh).
if [ -f build-web/page/index.html ]; then
  for file in index.html fdpreserve.js; do
    if ! cmp "build-web/page/$file" "$docs/web/$file"; then
      echo "package: the browser page's $file is missing or differs" >&2
      exit 1
    fi
  done
  echo "package: the browser page is in /usr/share/doc/fdpreserve/web/"
else
  echo "package: no browser page built (bash .ci/web.sh), none packaged"
fi

# The manual pages as installed, in a UTF-8 and in an ASCII terminal.
for name in fdpreserve fdpreserve-explain; do
  page=$scratch/root/usr/share/man/man1/$name.1.gz
  for lang in C.UTF-8 C; do
    LANG=$lang LC_ALL=$lang MANWIDTH=80 man -l --warnings "$page" >"$scratch/page.txt" 2>"$scratch/page.err"
    if [ -s "$scratch/page.err" ] || ! grep -q 'EXIT STATUS' "$scratch/page.txt" ||
      ! grep -q 'SEE ALSO' "$scratch/page.txt"; then
      echo "manual page $name ($lang):" >&2
      cat "$scratch/page.err" >&2
      exit 1
    fi
  done
done
echo "manual pages render without warnings"
