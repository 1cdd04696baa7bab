#!/usr/bin/env bash
# The Linux package: builds the .deb with cpack as a release is built
# (hardened, by default), runs the shell suites on its binaries in a build
# that cannot see GoogleTest, checks lintian's verdict and the hardening,
# unpacks the .deb into a scratch folder and runs its binaries on the shipped
# examples, checks that its manual pages render without a warning and that the
# copyright file is there, then installs it on this machine, runs both
# installed programs, finds both manual pages and removes it again.
#
# FDPRESERVE_MAINTAINER='Name <address>' names the package's maintainer
# (CMakeLists.txt says what is taken otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v man >/dev/null || need+=(man-db)
command -v groff >/dev/null || need+=(groff-base)
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
command -v lintian >/dev/null || need+=(lintian)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update || true
  apt-get install -y --no-install-recommends "${need[@]}"
fi

# GoogleTest hidden: the shell suites must be registered and pass without it,
# here on the binaries the package is made of.
build=build-package
cmake -S . -B "$build" -DFDPRESERVE_WERROR=ON -DFDPRESERVE_TESTS=AUTO \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DFDPRESERVE_MAINTAINER="${FDPRESERVE_MAINTAINER:-}"
cmake --build "$build" -j2
tests=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort | tr '\n' ' ')
if [ "$tests" != "blackbox completion explain faults hostile " ]; then
  echo "package: without GoogleTest the tests are '$tests'" >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure --no-tests=error
echo "without GoogleTest: the shell suites ran: $tests"

(cd "$build" && rm -f ./*.deb && cpack -G DEB)
deb=$(ls "$build"/fdpreserve_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

# Lintian's verdict: no error and no warning (the informational tags and the
# pedantic ones are shown, not judged).
lintian --fail-on error,warning --display-info --pedantic "$deb"
echo "lintian: no error, no warning"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
bin=$scratch/root/usr/bin/fdpreserve
docs=$scratch/root/usr/share/doc/fdpreserve

# The hardening, read from the binaries as packaged: position-independent,
# relocations read-only and bound at start-up, stack canaries, and no compiler
# version notes; the checked functions of _FORTIFY_SOURCE where a call can be
# checked (fdpreserve makes none that can, as lintian notes; its companion's
# fprintf is one).
# (Each listing is read whole before it is searched: grep -q on a pipe stops at
# the first match, and pipefail counts the listing cut short as a failure.)
for program in fdpreserve fdpreserve-explain; do
  elf=$scratch/root/usr/bin/$program
  grep -q 'Type: *DYN' <<<"$(readelf -h "$elf")" || { echo "$program: not PIE" >&2; exit 1; }
  grep -q GNU_RELRO <<<"$(readelf -l "$elf")" || { echo "$program: no RELRO" >&2; exit 1; }
  grep -q 'FLAGS.*BIND_NOW' <<<"$(readelf -d "$elf")" || { echo "$program: no BIND_NOW" >&2; exit 1; }
  grep -q ' __stack_chk_fail@' <<<"$(readelf -W --dyn-syms "$elf")" ||
    { echo "$program: no stack protector" >&2; exit 1; }
  if grep -q '\.comment' <<<"$(readelf -S "$elf")"; then
    echo "$program: has a .comment section" >&2
    exit 1
  fi
done
grep -q ' __fprintf_chk@' <<<"$(readelf -W --dyn-syms "$scratch/root/usr/bin/fdpreserve-explain")" ||
  { echo "fdpreserve-explain: not fortified" >&2; exit 1; }
echo "binaries: PIE, RELRO, BIND_NOW, stack protector, fortified, no .comment"
gzip -t "$docs/changelog.gz"
grep -q '^fdpreserve (1\.' <<<"$(zcat "$docs/changelog.gz")" || { echo "changelog: no entry" >&2; exit 1; }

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

# Installed as a user installs it, then removed again (also when a check fails).
apt-get install -y -q "./$deb"
trap 'if dpkg -s fdpreserve >/dev/null 2>&1; then apt-get remove -y -q --purge fdpreserve; fi; rm -rf "$scratch"' EXIT
status=0
/usr/bin/fdpreserve /usr/share/doc/fdpreserve/examples/chain.txt "$scratch/installed.out" || status=$?
[ $status = 0 ] && tail -n 1 "$scratch/installed.out" | cmp -s - <(printf '%s\n' "$verdict_yes") ||
  { echo "installed fdpreserve: status $status or a wrong verdict" >&2; exit 1; }
status=0
/usr/bin/fdpreserve-explain /usr/share/doc/fdpreserve/examples/chain_lost.txt >"$scratch/installed.report" || status=$?
[ $status = 1 ] && grep -qx '  line 5: B->C' "$scratch/installed.report" ||
  { echo "installed fdpreserve-explain: status $status or no lost B->C" >&2; exit 1; }
man -w fdpreserve fdpreserve-explain
for program in fdpreserve fdpreserve-explain; do
  bash -c "source /usr/share/bash-completion/completions/$program && complete -p $program" >/dev/null
done
apt-get remove -y -q --purge fdpreserve
[ ! -e /usr/bin/fdpreserve ] || { echo "package: /usr/bin/fdpreserve left behind" >&2; exit 1; }
echo "installed package: both programs, both manual pages and the completions work; removed"
