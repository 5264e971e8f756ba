#!/usr/bin/env bash
# The pop-up menu, a few times: opened, its "Screen" sub-menu opened and closed again by the mouse, the
# menu dismissed by a click beside it; then "Exit". Each time the menu's windows go and the game goes on,
# and the program ends with status 0 after "End.".
# Every event the program sends through the X server goes to the root window (the window manager's
# requests). An event sent to one of its own windows can reach the server after that window is gone: a
# BadWindow error that ended the program with status 1 at shut-down, now and then under load. The requests
# are read from an xtrace log of the run, so the check does not depend on that timing.
source "$(dirname "$0")/lib.sh"

ROUNDS=3

wt_trace_x
wt_setup "$1" "$2"
wt_launch
wt_wait_window
wt_wait_size "$WT_WID" 960 480
main=$WT_WID
sleep 0.5

menus_shown() { xdotool search --onlyvisible --name '^Menu$' 2>/dev/null | wc -l; }

# wait_menus COUNT WHAT: waits until COUNT menu windows are shown.
wait_menus() {
    local i
    for i in $(seq 50); do
        [ "$(menus_shown)" -eq "$1" ] && return 0
        sleep 0.1
    done
    wt_fail "$(menus_shown) menu windows are shown $2, not $1"
}

for round in $(seq "$ROUNDS"); do
    WT_WID=$main
    wt_open_menu
    # The rows' middles: "Screen" 13 pixels below the menu's top, "Pixel grid" 33.
    xdotool mousemove --sync $((WT_MENU_X + 30)) $((WT_MENU_Y + 13))
    wait_menus 2 "over \"Screen\" (round $round)"
    xdotool mousemove --sync $((WT_MENU_X + 30)) $((WT_MENU_Y + 33))
    wait_menus 1 "over \"Pixel grid\" (round $round)"
    # Far from the menu, which opens at the right click (40, 40).
    WT_WID=$main
    wt_click left 900 440
    wait_menus 0 "after the click beside the menu (round $round)"
    wt_running || wt_fail "the program ended after the menu was dismissed (round $round)"
done

WT_WID=$main
wt_open_menu
wt_menu_exit
grep -q ',End\.$' "$(wt_today_log)" || wt_fail "\"End.\" is not in the log"

root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
[ -n "$root" ] || wt_fail "no root window id"
grep -q 'Request(25): SendEvent' "$WT_XTRACE_LOG" || wt_fail "xtrace logged no SendEvent at all"
while read -r destination; do
    [ $((destination)) -eq $((root)) ] ||
        wt_fail "an event was sent to window $destination, not to the root window $root:" \
            "$(grep -m 1 "SendEvent.*destination=$destination" "$WT_XTRACE_LOG" | cut -c1-240)"
done < <(sed -n 's/.*Request(25): SendEvent .*destination=\(0x[0-9a-f]*\).*/\1/p' "$WT_XTRACE_LOG")
wt_pass
