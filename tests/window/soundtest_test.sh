#!/usr/bin/env bash
# The sound test in a real window at the sample start (magnification 2, widescreen: the layout 80 pixels
# in): reached from the title's options with the keys, its selector box in the sheet's band colour, the
# piece's file name written in white on the text canvas after Swim, and, on the next panel, the name line
# in green; Escape goes back to the options.
source "$(dirname "$0")/lib.sh"

wt_setup "$1" "$2"
wt_launch
wt_wait_window
wt_wait_size "$WT_WID" 960 480
sleep 1

# press KEY: held for a few frames, as a player does.
press() {
    xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.25
}
# count_colour FILE X Y W H RRGGBB: pixels of that colour in the window's rectangle (logical pixels).
count_colour() {
    convert "$1" -crop "$(($4 * 2))x$(($5 * 2))+$((WT_GX + $2 * 2))+$((WT_GY + $3 * 2))" +repage txt:- |
        grep -ci "#$6" || true
}
shot() {
    wt_screenshot "$WT_TMP/$1.png"
    wt_geometry "$WT_WID"
}
# The selector's title band: panel colour 4 at logical (a + 100, 59).
selector_shown() {
    shot soundtest
    [ "$(wt_pixel "$WT_TMP/soundtest.png" $((WT_GX + 360)) $((WT_GY + 118)))" = 2A4A6A ]
}

press Down
press Down
press z # the options
press Down
press Down
press Down
press Down
press z # the sound test
for i in $(seq 50); do
    selector_shown && break
    sleep 0.2
done
selector_shown || wt_fail "the sound test's selector is not shown"
wt_log "the selector is shown"

press z # the first entry, "ditty.zuk", after the label "Playing:" (48 pixels wide) at a + 12
file_shown() {
    shot playing
    [ "$(count_colour "$WT_TMP/playing.png" 140 40 60 12 FFFFFF)" -gt 40 ]
}
for i in $(seq 25); do
    file_shown && break
    sleep 0.2
done
file_shown || wt_fail "the file name is not on the canvas"
wt_log "the file name is written on the canvas"

press x # the panel
name_shown() {
    shot panel
    [ "$(count_colour "$WT_TMP/panel.png" 165 125 120 12 00F080)" -gt 40 ]
}
for i in $(seq 25); do
    name_shown && break
    sleep 0.2
done
name_shown || wt_fail "the name line is not shown in green"
wt_log "the panel's name line is green"
[ -n "${BRINNOCK_SHOT:-}" ] && cp "$WT_TMP/panel.png" "${BRINNOCK_SHOT}_window_panel.png"

press Escape
left() {
    shot left
    [ "$(wt_pixel "$WT_TMP/left.png" $((WT_GX + 360)) $((WT_GY + 118)))" != 2A4A6A ]
}
for i in $(seq 25); do
    left && break
    sleep 0.2
done
left || wt_fail "Escape did not leave the sound test"

wt_open_menu
wt_menu_exit
wt_pass
