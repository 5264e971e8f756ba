#!/usr/bin/env bash
# The program starts under a virtual X server and shows its window; a right click opens the menu in a
# pop-up window of its own; choosing "Exit" ends the program, which logs "End." and keeps its window
# rectangle in temp/main.rect.
source "$(dirname "$0")/lib.sh"

wt_setup "$1" "$2"
wt_launch
wt_wait_window
wt_log "window $WT_WID shown"
# The window is shown first at the unmagnified buffer size and then takes its screen mode (960 x 480:
# magnification 2, widescreen, no touch pad) before the loading picture.
wt_wait_size "$WT_WID" 960 480
# Starting the game applies the screen mode once more (the window passes the desktop corner); then it stays.
sleep 1

wt_click right 40 40
wt_wait_window "Menu" 15
menu=$WT_WID
wt_geometry "$menu"
mx=$WT_GX my=$WT_GY mw=$WT_GW mh=$WT_GH
wt_log "menu $menu at ${mx},${my} ${mw}x${mh}"
wt_screenshot "$WT_TMP/menu.png"
# The pop-up is drawn: a grey border around the light menu face.
wt_expect_pixel "$WT_TMP/menu.png" "$mx" "$my" 808080
wt_expect_pixel "$WT_TMP/menu.png" $((mx + 2)) $((my + 2)) F0F0F0

# "Exit" is the last entry: its row's middle lies 13 pixels above the menu's bottom edge.
WT_WID=$menu
wt_click_screen left $((mx + 30)) $((my + mh - 13))
wt_wait_exit 60
[ "$WT_STATUS" -eq 0 ] || wt_fail "the program ended with status $WT_STATUS"

log=$(wt_today_log)
[ -f "$log" ] || wt_fail "no log $log"
grep -q ',End\.$' "$log" || wt_fail "\"End.\" is not in $(basename "$log")"
[ -s "$WT_PROG_DIR/temp/main.rect" ] || wt_fail "temp/main.rect was not written"
wt_pass
