# bash completion for fdpreserve-explain: options, then one input file.
_fdpreserve_explain() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  # Every option the program takes: a new option goes here, and one that takes
  # a value (--name=VALUE, which bash splits at the `=`) also gets a line in the
  # `case` below that offers its values.
  local options='-q --quiet -l --lost-only -j --json -w --why -c --chase-limit= -h --help --version --'
  COMPREPLY=()
  # The word before this one; `--name=` when this is the value of --name=VALUE.
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  [[ $prev == = ]] && prev=${COMP_WORDS[COMP_CWORD - 2]}=
  case $prev in
    # --name=) COMPREPLY=($(compgen -W 'VALUES' -- "$cur")) && return 0 ;;
    # A number of the user's: nothing to offer.
    --chase-limit= | --chase-limit | -c | -[qljw]*c) return 0 ;;
    -h | --help | --version) return 0 ;;
  esac
  # Past `--` every word is a file; one input file only.
  local i files=0 input=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    if ((!files)) && [[ ${COMP_WORDS[i]} == = ]]; then
      ((i++)) # the value of --name=VALUE
    elif ((!files)) && [[ ${COMP_WORDS[i]} == @(--chase-limit|-c|-[qljw]*c) ]] &&
      [[ ${COMP_WORDS[i + 1]} != = ]]; then
      ((i++)) # the value of an option in the next word
    elif ((files)) || [[ ${COMP_WORDS[i]} != -?* ]]; then
      input=1
    elif [[ ${COMP_WORDS[i]} == -- ]]; then
      files=1
    fi
  done
  if ((!files)) && [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return 0
  fi
  ((input)) && return 0
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _fdpreserve_explain fdpreserve-explain
