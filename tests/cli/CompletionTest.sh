#!/bin/bash
# The bash completion of tq2280vxctl in a real interactive bash: a partial
# line is typed into bash (inside a private tmux server), one TAB is pressed,
# and the line bash leaves is compared with the table below. The store holds
# four macros; the working folder holds files whose names need escapes.
# Arguments: the completion script, the folder of the built tool.
set -u
script=$1
tools=$(cd "$2" && pwd)
command -v tmux >/dev/null || { echo "tmux is missing"; exit 77; }
folder=$(mktemp -d)
socket=$folder/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$folder"' EXIT
home=$folder/home
work=$folder/work
mkdir -p "$home" "$work/macros"
touch "$work/my file.xml" "$work/other.xml" "$work/trace.log"
environment=(env -i "HOME=$home" "PATH=$tools:/usr/bin:/bin" TERM=xterm LANG=C.UTF-8
    "XDG_CONFIG_HOME=$home/.config" "XDG_RUNTIME_DIR=$folder/run")
mkdir -m 700 "$folder/run"
for name in fire "fire twice" jump "my macro"; do
    cat >"$folder/macro.xml" <<EOF
<macro><macroinfo macro_name="$name" macro_type="0" play_times="1" delay_type="0" delay_time="0"/>
<macroitems><item desc="A" index="1" type="1" value="4" timestamp="0"/></macroitems></macro>
EOF
    "${environment[@]}" tq2280vxctl import-macro "$folder/macro.xml" >/dev/null 2>&1 ||
        { echo "FAIL: cannot store the macro $name"; exit 1; }
done

tmux -S "$socket" -f /dev/null new-session -d -x 250 -y 20 \
    "${environment[@]}" bash --norc --noprofile -i
tmux -S "$socket" send-keys -l "PS1='> '; bind 'set bell-style none'; source '$script'; cd '$work'; clear"
tmux -S "$socket" send-keys Enter

# The line up to the cursor, once the pane has not changed for a while.
prompt_line() {
    local last="" now="" same=0 tries=0
    while ((same < 4 && tries < 100)); do
        sleep 0.05
        now=$(tmux -S "$socket" display-message -p '#{cursor_y} #{cursor_x}'
            tmux -S "$socket" capture-pane -p -N)
        if [[ $now == "$last" ]]; then ((same++)); else same=0; fi
        last=$now
        ((tries++))
    done
    local y x
    read -r y x <<<"${last%%$'\n'*}"
    local -a rows
    mapfile -t rows <<<"${last#*$'\n'}"
    local row=${rows[y]:0:x}
    printf '%s' "${row#> }"
}
prompt_line >/dev/null

failures=0
# complete TYPED LEFT: after TYPED and one TAB, the line reads LEFT.
complete_line() {
    tmux -S "$socket" send-keys -l "$1"
    tmux -S "$socket" send-keys Tab
    local left
    left=$(prompt_line)
    tmux -S "$socket" send-keys C-e C-u C-l
    prompt_line >/dev/null
    if [[ $left != "$2" ]]; then
        echo "FAIL: '$1' + TAB left '$left', not '$2'"
        failures=$((failures + 1))
    fi
}

t=tq2280vxctl
complete_line "$t se" "$t set "
complete_line "$t help b" "$t help bind "
complete_line "$t --simulate=" "$t --simulate="
complete_line "$t --simulate=w" "$t --simulate=wired "
complete_line "$t --simulate=rec" "$t --simulate=receiver"
complete_line "$t show --profile=4" "$t show --profile=4 "
complete_line "$t show --pr" "$t show --profile "
complete_line "$t --trace=tr" "$t --trace=trace.log "
complete_line "$t import-profile my\\ f" "$t import-profile my\\ file.xml "
complete_line "$t import-profile \"my f" "$t import-profile \"my file.xml\" "
complete_line "$t import-profile ot" "$t import-profile other.xml "
complete_line "$t export-macro 2 mac" "$t export-macro 2 macros/"
complete_line "$t export-macro 4" "$t export-macro 4 "
complete_line "$t bind 4 macro j" "$t bind 4 macro jump "
complete_line "$t bind 4 macro my" "$t bind 4 macro my\\ macro "
complete_line "$t bind 4 macro fi" "$t bind 4 macro fire"
complete_line "$t bind 4 macro 3" "$t bind 4 macro 3 "
complete_line "$t set sensor motion-sync,angle-snapping," \
    "$t set sensor motion-sync,angle-snapping,ripple-control "
complete_line "$t set sensor motion-sync,ang" "$t set sensor motion-sync,angle-snapping "
complete_line "$t set rep" "$t set report-rate "
complete_line "$t set lift" "$t set lift-off "
complete_line "$t set report_" "$t set report_rate "
complete_line "$t set _" "$t set _"
complete_line "$t set dpi_group0_v" "$t set dpi_group0_value "
complete_line "$t set light-mode b" "$t set light-mode breathing "
complete_line "$t set report-rate 5" "$t set report-rate 500Hz "
complete_line "$t --json bind 5 media volume-u" "$t --json bind 5 media volume-up "
complete_line "$t bind 4 key ctrl+sh" "$t bind 4 key ctrl+shift+"
complete_line "$t bind 4 dis" "$t bind 4 disabled "
complete_line "$t set nonsense " "$t set nonsense "
exit $((failures > 0))
