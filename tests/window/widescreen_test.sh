#!/usr/bin/env bash
# Widescreen from the menu's "Screen" sub-menu: with it on the window is 480 x magnification wide, with it
# off 320 x magnification; turned off, magnified three times and on again, the window is 1440 x 720.
source "$(dirname "$0")/lib.sh"

# Room for the widest window, 1440 pixels.
WT_SCREEN="1920x1200x24"
wt_setup "$1" "$2"
wt_launch
wt_wait_window
MAIN=$WT_WID
# The sample start: magnification 2, widescreen.
wt_wait_size "$MAIN" 960 480
[ "$WT_GW" -eq 960 ] || wt_fail "the window starts ${WT_GW} wide, not 480 x 2"
sleep 1

# screen_command ROW: opens the menu, points at "Screen" (its first row) so that the sub-menu opens, and
# clicks the sub-menu's row ROW (0: "1x mag" ... 3: "4x mag", 4: "Widescreen"; a separator lies between).
screen_command() {
    local row=$1 ids id sub="" i y
    WT_WID=$MAIN
    wt_open_menu
    xdotool mousemove --sync $((WT_MENU_X + 30)) $((WT_MENU_Y + 13))
    for i in $(seq 50); do
        ids=$(xdotool search --onlyvisible --name '^Menu$' 2>/dev/null || true)
        for id in $ids; do
            [ "$id" != "$WT_MENU" ] && sub=$id
        done
        [ -n "$sub" ] && break
        # A move within the row, should the first one have come before the menu took the mouse.
        xdotool mousemove --sync $((WT_MENU_X + 31 + i % 2)) $((WT_MENU_Y + 13))
        sleep 0.1
    done
    [ -n "$sub" ] || wt_fail "the \"Screen\" sub-menu did not open"
    wt_geometry "$sub"
    y=$((13 + row * 20))
    [ "$row" -ge 4 ] && y=$((y + 7))
    wt_click_screen left $((WT_GX + 30)) $((WT_GY + y))
    for i in $(seq 50); do
        [ -z "$(wt_find_window Menu)" ] && break
        sleep 0.1
    done
    [ -z "$(wt_find_window Menu)" ] || wt_fail "the menu stays open after a click on row $row of \"Screen\""
    WT_WID=$MAIN
}

# wait_width WIDTH HEIGHT: waits until the window has exactly that size.
wait_width() {
    local i
    for i in $(seq 100); do
        wt_geometry "$MAIN"
        [ "$WT_GW" -eq "$1" ] && [ "$WT_GH" -eq "$2" ] && return 0
        wt_running || wt_fail "the program ended while its window was ${WT_GW}x${WT_GH}"
        sleep 0.1
    done
    wt_fail "the window is ${WT_GW}x${WT_GH}, not $1x$2"
}

screen_command 4
wait_width 640 480
wt_log "widescreen off: 320 x 2 wide"
sleep 0.5
screen_command 2
wait_width 960 720
wt_log "magnification 3: 320 x 3 wide"
sleep 0.5
screen_command 4
wait_width 1440 720
wt_log "widescreen on: 480 x 3 wide"
sleep 0.5

wt_open_menu
wt_menu_exit
wt_pass
