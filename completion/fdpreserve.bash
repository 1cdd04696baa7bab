# bash completion for fdpreserve: exactly two arguments, the input file and
# the output file, and no options.
_fdpreserve() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  ((COMP_CWORD <= 2)) || return 0
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _fdpreserve fdpreserve
