#!/usr/bin/env bash
# Without the touch pad, a left press on the window drags it: it follows the mouse until the button is
# released, and the position it was left at is the one kept in temp/main.rect at exit.
source "$(dirname "$0")/lib.sh"

wt_setup "$1" "$2"
wt_launch
wt_wait_window
main=$WT_WID
# The window takes its screen mode before the loading picture; once the game has started, a moment later,
# the screen mode is applied again and the window centred.
wt_wait_size "$main" 960 480
sleep 1
wt_geometry "$main"
x0=$WT_GX y0=$WT_GY

wt_drag 100 100 -60 -40
wt_geometry "$main"
[ "$WT_GX" -eq $((x0 - 60)) ] && [ "$WT_GY" -eq $((y0 - 40)) ] ||
    wt_fail "the window is at $WT_GX,$WT_GY after a drag by -60,-40 from $x0,$y0"

# Exit from the menu saves the rectangle.
wt_open_menu
wt_menu_exit
left=$(od -A n -t d4 -N 4 "$WT_PROG_DIR/temp/main.rect" | tr -d ' ')
top=$(od -A n -t d4 -j 4 -N 4 "$WT_PROG_DIR/temp/main.rect" | tr -d ' ')
[ "$left" -eq $((x0 - 60)) ] && [ "$top" -eq $((y0 - 40)) ] ||
    wt_fail "main.rect holds $left,$top, not the dragged position"
wt_pass
