# shellcheck shell=bash
# The verdict lines of fdpreserve and the verdicts of the shipped examples: the
# one place the scripts take them from. Sourced by bash scripts.
#
# The verdict lines are ISO 8859-2 bytes, kept here as hex so that this file
# stays plain ASCII; src/preserve_test.cc checks that the tool's own constants
# hold exactly these bytes.
verdict_yes_hex='66 fc 67 67 f5 73 e9 67 f5 72 7a f5' # függőségőrző
verdict_no_hex='6e 65 6d 20 66 fc 67 67 f5 73 e9 67 f5 72 7a f5' # nem függőségőrző

# The bytes themselves, without a line end.
# shellcheck disable=SC2059,SC2086 # the format is the bytes, split on purpose
verdict_yes=$(printf "$(printf '\\x%s' $verdict_yes_hex)")
# shellcheck disable=SC2059,SC2086
verdict_no=$(printf "$(printf '\\x%s' $verdict_no_hex)")

verdicts_examples=$(cd "$(dirname "${BASH_SOURCE[0]}")/../examples" && pwd)

# example_verdicts: each shipped example and its verdict word (`preserved` or
# `not_preserved`), one `NAME.txt WORD` per line, from examples/verdicts.
example_verdicts() { grep -v -e '^#' -e '^$' "$verdicts_examples/verdicts"; }

# verdict_line WORD: the verdict line for a word of examples/verdicts.
verdict_line() {
  case $1 in
    preserved) printf '%s' "$verdict_yes" ;;
    not_preserved) printf '%s' "$verdict_no" ;;
    *)
      echo "verdicts.sh: unknown verdict '$1'" >&2
      return 1
      ;;
  esac
}
