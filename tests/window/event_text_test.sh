#!/usr/bin/env bash
# Event text end to end: from the title a new game starts the first field's "Pen1"; its text runs into the
# box and waits; a press of the key bound to Swim then moves it on and the event ends. The event trace of
# the daily log tells the reader's starts, states and ends; a screenshot shows the box.
source "$(dirname "$0")/lib.sh"

export BRINNOCK_EVENT_TRACE=1

wt_setup "$1" "$2"
wt_launch
wt_wait_window
wt_wait_size "$WT_WID" 960 480
log=$(wt_today_log)

# press_swim: the key bound to Swim (Z), held for a few frames.
press_swim() {
    xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
    xdotool keydown z
    sleep 0.3
    xdotool keyup z
}
logged() { grep -c "$1" "$log" 2>/dev/null || true; }
# wait_logged TEXT WHAT: waits until the log holds TEXT.
wait_logged() {
    local i
    for i in $(seq 100); do
        [ "$(logged "$1")" -gt 0 ] && return 0
        wt_running || wt_fail "the program ended before $2"
        sleep 0.1
    done
    wt_fail "$2 did not happen: no \"$1\" in the log"
}

# New game on the title, then the slot: Swim until the first field's section starts.
for i in $(seq 20); do
    [ "$(logged "event start Pen1 priority 4")" -gt 0 ] && break
    press_swim
    sleep 0.5
done
wait_logged "event start Pen1 priority 4" "the new game's first section"
# The text runs glyph by glyph, then the reader waits for OK to end (state 2).
wait_logged "event state 2 " "the wait at the end of the text"
sleep 0.5
wt_screenshot "$WT_TMP/text.png"
# The box's body in the frame colour at (76, 172) of the view: widescreen moves it 80 to the right,
# magnification 2 doubles it.
wt_geometry "$WT_WID"
box=$(wt_pixel "$WT_TMP/text.png" $((WT_GX + (80 + 76 + 4) * 2)) $((WT_GY + (172 + 4) * 2)))
ends=$(logged "event end")
press_swim
for i in $(seq 50); do
    [ "$(logged "event end")" -gt "$ends" ] && break
    sleep 0.1
done
[ "$(logged "event end")" -gt "$ends" ] || wt_fail "the key did not move the text on"
sleep 0.5
wt_screenshot "$WT_TMP/after.png"
after=$(wt_pixel "$WT_TMP/after.png" $((WT_GX + (80 + 76 + 4) * 2)) $((WT_GY + (172 + 4) * 2)))
[ "${box^^}" != "${after^^}" ] || wt_fail "the box is still shown (pixel $box)"

wt_open_menu
wt_menu_exit
wt_pass
