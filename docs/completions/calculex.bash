# SPDX-License-Identifier: MIT
# bash completion for the Calculex programs, whose only options are --help
# and --version. Installed under each program's name in
# share/bash-completion/completions, where bash-completion looks for it.
_calculex() {
    local word=${COMP_WORDS[COMP_CWORD]}
    # shellcheck disable=SC2207
    COMPREPLY=($(compgen -W '--help --version' -- "$word"))
}
complete -F _calculex calculex-funcshow calculex-matshow calculex-convshow calculex-install
