#!/usr/bin/env bash
# The loading step shows the loading picture (the rectangles of "rcLoading.rcan", centred in the view) and
# the loading text at (8, 8), at the window's magnification: checked on screen at magnification 1 and 2.
# The program saves the frames it presents (BRINNOCK_CAPTURE); once the second frame (picture and text) is
# out, the program is held still while the screen is taken.
source "$(dirname "$0")/lib.sh"

wt_setup "$1" "$2"

# Logical points of the default widescreen view (480 x 240) and their colours: the text's ink and shadow,
# a filled rectangle and its widened outline (the picture is 200 x 52 at (140, 94)), the background.
POINTS=("8 10 F8F8F8" "9 11 202838" "150 99 E8F0F8" "145 99 2F7FD0" "100 200 0A1C30" "470 20 0A1C30")

check_magnification() {
    local mag=$1 frames="$WT_TMP/frames$1" i
    printf "\\x0$mag\\x00\\x00\\x00\\x00" >"$WT_PROG_DIR/Resource/profile/main.screen_mode"
    mkdir -p "$frames"
    BRINNOCK_CAPTURE="$frames" wt_launch
    for i in $(seq 6000); do
        [ -f "$frames/frame_00002.png" ] && break
        wt_running || wt_fail "the program ended before it showed the loading picture"
        sleep 0.01
    done
    [ -f "$frames/frame_00002.png" ] || wt_fail "no loading frame after 60s"
    kill -STOP "$WT_PID"
    WT_WID=$(wt_find_window "$WT_TITLE")
    [ -n "$WT_WID" ] || wt_fail "no window while loading"
    wt_geometry "$WT_WID"
    [ "$WT_GW" -eq $((480 * mag)) ] && [ "$WT_GH" -eq $((240 * mag)) ] ||
        wt_fail "at magnification $mag the window is ${WT_GW}x${WT_GH}"
    local shot="$WT_TMP/loading$mag.png" gx=$WT_GX gy=$WT_GY
    wt_screenshot "$shot"
    kill -CONT "$WT_PID"
    wt_log "magnification $mag: window at $gx,$gy"
    local p x y colour
    for p in "${POINTS[@]}"; do
        read -r x y colour <<<"$p"
        wt_expect_pixel "$shot" $((gx + x * mag + mag / 2)) $((gy + y * mag + mag / 2)) "$colour"
    done
    kill -TERM "$WT_PID" 2>/dev/null || true
    for i in $(seq 100); do
        wt_running || break
        sleep 0.1
    done
    kill -KILL "$WT_PID" 2>/dev/null || true
    wait "$WT_PID" 2>/dev/null || true
    WT_PID=""
}

check_magnification 1
check_magnification 2
wt_pass
