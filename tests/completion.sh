#!/usr/bin/env bash
# The bash completions of completion/: each case sets the words of a command
# line as bash would and checks what the completion function offers, in a
# scratch folder holding a few files.
#
#   tests/completion.sh COMPLETION_FOLDER
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/harness.sh
source "$here/harness.sh"
# shellcheck source=completion/fdpreserve.bash
source "$bin/fdpreserve.bash"
# shellcheck source=completion/fdpreserve-explain.bash
source "$bin/fdpreserve-explain.bash"

mkdir ideas
touch in.txt out.txt ./-x.txt

# COMMAND LINE (the last word is the one completed; `_` stands for an empty
# word) | what is offered, sorted, space-separated
table=(
  "fdpreserve i|ideas in.txt"
  "fdpreserve in.txt o|out.txt"
  "fdpreserve in.txt out.txt _|"
  "fdpreserve -|-x.txt"
  "fdpreserve-explain --l|--lost-only"
  "fdpreserve-explain -|-- --chase-limit= --help --json --lost-only --quiet --version --why -c -h -j -l -q -w"
  "fdpreserve-explain --j|--json"
  "fdpreserve-explain --ch|--chase-limit="
  "fdpreserve-explain --chase-limit = _|"
  "fdpreserve-explain -c _|"
  "fdpreserve-explain -c 500 i|ideas in.txt"
  "fdpreserve-explain -qc 500 i|ideas in.txt"
  "fdpreserve-explain --chase-limit 500 in.txt _|"
  "fdpreserve-explain --chase-limit = 500 i|ideas in.txt"
  "fdpreserve-explain -q i|ideas in.txt"
  "fdpreserve-explain --quiet --lost-only _|-x.txt ideas in.txt out.txt"
  "fdpreserve-explain in.txt _|"
  "fdpreserve-explain in.txt --q|--quiet"
  "fdpreserve-explain -- -|-x.txt"
  "fdpreserve-explain -- in.txt _|"
  "fdpreserve-explain --help _|"
  "fdpreserve-explain --version _|"
  "fdpreserve-explain --name = 3 i|ideas in.txt"
)
for row in "${table[@]}"; do
  IFS='|' read -r line want <<<"$row"
  read -r -a COMP_WORDS <<<"$line"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  [ "${COMP_WORDS[COMP_CWORD]}" = _ ] && COMP_WORDS[COMP_CWORD]=
  function=$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  COMPREPLY=()
  "$function"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//')
  [ "$got" = "$want" ] && ok || fail "'$line': offered '$got', expected '$want'"
done

summary
