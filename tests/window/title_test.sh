#!/usr/bin/env bash
# The title in a real window: the picture (its sand band at the bottom, the white logo), the menu's text,
# at the sample start (magnification 2, widescreen: 960 x 480). The key bound to Swim (Z) then leaves the
# title for the profile slots, and the title's picture is gone.
source "$(dirname "$0")/lib.sh"

wt_setup "$1" "$2"
frames="$WT_TMP/frames"
mkdir -p "$frames"
BRINNOCK_CAPTURE="$frames" wt_launch
wt_wait_window
wt_wait_size "$WT_WID" 960 480
# Some frames of the title (the loading step shows two).
for i in $(seq 6000); do
    [ -f "$frames/frame_00040.png" ] && break
    wt_running || wt_fail "the program ended before the title"
    sleep 0.01
done
[ -f "$frames/frame_00040.png" ] || wt_fail "no title frames after 60s"

# count_colour FILE X Y W H RRGGBB: pixels of that colour in the window's rectangle.
count_colour() {
    convert "$1" -crop "$4x$5+$((WT_GX + $2))+$((WT_GY + $3))" +repage txt:- | grep -ci "#$6" || true
}
title_shown() {
    wt_screenshot "$WT_TMP/title.png"
    wt_geometry "$WT_WID"
    # Window pixels: the sand band at logical (240, 230); the logo's white around (150, 36); the
    # menu's "Load" at (222, 118) in the font's ink.
    [ "$(wt_pixel "$WT_TMP/title.png" $((WT_GX + 480)) $((WT_GY + 460)))" = B89A68 ] &&
        [ "$(count_colour "$WT_TMP/title.png" 270 44 60 56 E8F0F8)" -gt 200 ] &&
        [ "$(count_colour "$WT_TMP/title.png" 440 236 50 16 F8F8F8)" -gt 50 ]
}
for i in $(seq 50); do
    title_shown && break
    sleep 0.2
done
title_shown || wt_fail "the title is not shown"
wt_log "the title is shown"

xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
xdotool keydown z
sleep 0.4
xdotool keyup z
left_title() {
    wt_screenshot "$WT_TMP/after.png"
    [ "$(wt_pixel "$WT_TMP/after.png" $((WT_GX + 480)) $((WT_GY + 460)))" != B89A68 ]
}
for i in $(seq 50); do
    left_title && break
    sleep 0.2
done
left_title || wt_fail "Swim did not leave the title"

wt_open_menu
wt_menu_exit
wt_pass
