# The harness the black-box scripts share; sourced with the binary's path as
# $1. It makes a scratch folder, moves into it, and keeps the counts.
#
# Each script ends with `summary`, whose line `N passed, N failed` is what CI
# reads.

bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# The verdict lines ($verdict_yes, $verdict_no) and the examples' verdicts.
# shellcheck source=tests/verdicts.sh
source "$(dirname "${BASH_SOURCE[0]}")/verdicts.sh"
passed=0
failed=0
skipped=0
work=$(mktemp -d "${TMPDIR:-/tmp}/fdpreserve-$(basename "$0" .sh).XXXXXX")
# Some cases make read-only folders; the clean-up must still get in.
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1

ok() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  echo "FAIL: $*"
}
skip() {
  skipped=$((skipped + 1))
  echo "skipped: $*"
}

# check_status NAME WANT GOT: the run's exit status, and nothing on the
# console (the runs send it to the files stdout and stderr).
check_status() {
  if [ "$3" != "$2" ]; then
    fail "$1: exit status $3, expected $2"
    return 1
  fi
  if [ -s stdout ] || [ -s stderr ]; then
    fail "$1: wrote to the console: $(head -c 300 stdout stderr | tr '\n' ' ')"
    return 1
  fi
  return 0
}

# runner_chatter: takes the runner's own lines out of the file stderr. Wine can
# print a line of its own ("wine: ...", "0124:err:...") even with WINEDEBUG=-all;
# it is no part of the program's output, so it is shown here and dropped.
runner_chatter() {
  [ -n "${FDPRESERVE_RUNNER:-}" ] && [ -s stderr ] || return 0
  local pattern='^(wine|wineserver)( client)?: |^[0-9a-f]{4,}:(err|fixme|warn|trace):'
  if grep -Eq "$pattern" stderr; then
    grep -E "$pattern" stderr | sed 's/^/note: the runner said: /'
    grep -Ev "$pattern" stderr >stderr.own
    mv stderr.own stderr
  fi
}

summary() {
  if [ "$skipped" -gt 0 ]; then
    echo "$passed passed, $failed failed, $skipped skipped"
  else
    echo "$passed passed, $failed failed"
  fi
  [ "$failed" -eq 0 ]
}
