#!/bin/bash
# The bash completion of tq2280vxctl as bash runs it: the script sourced,
# its function called with the line typed so far, COMPREPLY checked.
# Arguments: the completion script, the folder of the built tool.
set -u
script=$1
PATH=$2:$PATH
# shellcheck source=/dev/null
source "$script" || exit 1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/macros"
touch "$folder/profile.xml"

failures=0
# complete LINE EXPECTED...: the candidates for LINE, in order.
complete_line() {
    local typed=$1
    shift
    COMP_LINE=$typed
    COMP_POINT=${#typed}
    # COMP_WORDS as bash makes them: '=' and ':' break words too.
    local split=${typed//=/ = }
    read -r -a COMP_WORDS <<<"$split"
    [[ $typed == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tq2280vxctl
    local got="${COMPREPLY[*]}" want="$*"
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$typed' gave '$got', not '$want'"
        failures=$((failures + 1))
    fi
}

complete -p tq2280vxctl | grep -q -- '-F _tq2280vxctl' || { echo "FAIL: not registered"; exit 1; }
complete_line "tq2280vxctl se" set
complete_line "tq2280vxctl help b" bind
complete_line "tq2280vxctl set report-rate 5" 500Hz
complete_line "tq2280vxctl set light-mode b" breathing
complete_line "tq2280vxctl set sensor motion-sync,ang" motion-sync,angle-snapping
complete_line "tq2280vxctl set dpi " 1 2 3 4 5 6
complete_line "tq2280vxctl set report_r" report_rate
complete_line "tq2280vxctl --json bind 5 media volume-" volume-up volume-down
complete_line "tq2280vxctl bind 4 key ctrl+shift+f2" ctrl+shift+f2 ctrl+shift+f20 ctrl+shift+f21 ctrl+shift+f22 ctrl+shift+f23 ctrl+shift+f24
complete_line "tq2280vxctl bind 4 dis" disabled
complete_line "tq2280vxctl show --pr" --profile
complete_line "tq2280vxctl --simulate=rec" receiver receiver-unlinked
complete_line "tq2280vxctl export-profile $folder/pr" "$folder/profile.xml"
complete_line "tq2280vxctl export-macro 3 $folder/" "$folder/macros"
complete_line "tq2280vxctl set nonsense " # a mistake: nothing fits after it
exit $((failures > 0))
