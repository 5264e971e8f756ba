#!/usr/bin/env bash
# The program starts under a virtual X server and shows its window; a right click opens the menu in a
# pop-up window of its own; choosing "Exit" ends the program, which logs "End." and keeps its window
# rectangle in temp/main.rect.
source "$(dirname "$0")/lib.sh"

wt_setup "$1" "$2"
wt_launch
wt_wait_window
wt_log "window $WT_WID shown"
# The window is shown in its screen mode's size (960 x 480: magnification 2, widescreen, no touch pad).
wt_wait_size "$WT_WID" 960 480
# Starting the game applies the screen mode once more; the window stays as it is.
sleep 1

wt_open_menu
mx=$WT_MENU_X my=$WT_MENU_Y
wt_log "menu $WT_MENU at ${mx},${my} ${WT_MENU_W}x${WT_MENU_H}"
wt_screenshot "$WT_TMP/menu.png"
# The pop-up is drawn: a grey border around the light menu face.
wt_expect_pixel "$WT_TMP/menu.png" "$mx" "$my" 808080
wt_expect_pixel "$WT_TMP/menu.png" $((mx + 2)) $((my + 2)) F0F0F0

wt_menu_exit

log=$(wt_today_log)
[ -f "$log" ] || wt_fail "no log $log"
grep -q ',End\.$' "$log" || wt_fail "\"End.\" is not in $(basename "$log")"
[ -s "$WT_PROG_DIR/temp/main.rect" ] || wt_fail "temp/main.rect was not written"
wt_pass
