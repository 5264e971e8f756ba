#!/usr/bin/env bash
# Input end to end: with "Mobile UI" on, the touch pad is drawn below the view; a click on a pad button and
# a press of the key bound to it each reach the game as that button's bit, read from the game's own masks
# in its input trace; with widescreen on, Rotate leaves the layout upright.
source "$(dirname "$0")/lib.sh"

SWIM=0010
ROTATE=0100
# Swim and Rotate are the buttons pressed here (Rotate and Menu are always on).
export BRINNOCK_INPUT_TRACE=$SWIM

wt_setup "$1" "$2"
wt_launch
wt_wait_window
# The sample start: magnification 2, widescreen, the pad not shown.
wt_wait_size "$WT_WID" 960 480
[ "$WT_GW" -eq 960 ] && [ "$WT_GH" -eq 480 ] || wt_fail "window is ${WT_GW}x${WT_GH}, not 960x480"
sleep 0.5

# "Mobile UI" is the third entry of the menu: its row's middle lies 53 pixels below the menu's top.
wt_open_menu
wt_click_screen left $((WT_MENU_X + 30)) $((WT_MENU_Y + 53))
wt_wait_window
wt_wait_size "$WT_WID" 960 960
sleep 0.5

# Client pixel of a logical pixel of the pad (magnification 2; widescreen moves the pad 80 to the right).
cx() { echo $(((80 + $1) * 2)); }
cy() { echo $(($1 * 2)); }

# pad_pixel X Y: the colour of a logical pixel of the pad in the last screenshot.
pad_pixel() {
    local c
    c=$(wt_pixel "$WT_TMP/pad.png" $((WT_GX + $(cx "$1"))) $((WT_GY + $(cy "$2"))))
    echo "${c^^}"
}
# The pad's background below the view, Swim enabled, Shot disabled, the view above not covered; the first
# frames after the resize may still be on their way.
pad_drawn() {
    wt_geometry "$WT_WID" # the resized window may still be on its way to the centre
    wt_screenshot "$WT_TMP/pad.png"
    [ "$(pad_pixel 300 250)" = 1C2630 ] && [ "$(pad_pixel 272 368)" = 2F7FD0 ] &&
        [ "$(pad_pixel 200 418)" = 545454 ] && [ "$(pad_pixel 300 100)" != 1C2630 ]
}
for i in $(seq 50); do
    pad_drawn && break
    sleep 0.2
done
pad_drawn || wt_fail "the pad is not drawn below the view: background $(pad_pixel 300 250), Swim" \
    "$(pad_pixel 272 368), Shot $(pad_pixel 200 418), view $(pad_pixel 300 100)"

log=$(wt_today_log)
traced() { grep -c "input held $1 new $1 " "$log" 2>/dev/null || true; }
# wait_traced MASK COUNT WHAT: waits until the trace shows MASK newly pressed more than COUNT times.
wait_traced() {
    local i
    for i in $(seq 100); do
        [ "$(traced "$1")" -gt "$2" ] && return 0
        sleep 0.1
    done
    wt_fail "$3 did not reach the game"
}

# A click on Swim (held for a few frames, as a finger taps).
before=$(traced $SWIM)
wt_geometry "$WT_WID"
xdotool mousemove --sync $((WT_GX + $(cx 272))) $((WT_GY + $(cy 384)))
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
wait_traced $SWIM "$before" "the click on Swim"

# The key bound to Swim by default (Z): its first frame binds it in the pad, the next presses it.
before=$(traced $SWIM)
xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
xdotool keydown z
sleep 0.4
xdotool keyup z
wait_traced $SWIM "$before" "the Z key (bound to Swim)"

# Rotate (the invisible button at the top-left corner) reaches the game, but in widescreen the layout
# stays upright: the window keeps its size.
before=$(traced $ROTATE)
xdotool mousemove --sync $((WT_GX + 48)) $((WT_GY + 48))
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
wait_traced $ROTATE "$before" "the press of Rotate"
sleep 0.5
wt_geometry "$WT_WID"
[ "$WT_GW" -eq 960 ] && [ "$WT_GH" -eq 960 ] || wt_fail "Rotate in widescreen changed the window to ${WT_GW}x${WT_GH}"

# Exit from the menu: the program ends cleanly (no leak, no sanitizer report).
wt_open_menu
wt_menu_exit
wt_pass
