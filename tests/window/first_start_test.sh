#!/usr/bin/env bash
# A first start as on a desktop. Without "settings.bin" no box comes up; the window, drawn by the renderer
# SDL picks itself, is made once: one window from the first frame to the exit, in its screen mode's size
# and wholly on the screen from the first frame on. A language folder without its resident script shows
# the warning box before the window, and the game then comes up in "text_EN". A start without a display
# ends at once with a non-zero status, saying why.
source "$(dirname "$0")/lib.sh"

wt_setup "$1" "$2"
read -r SCREEN_W SCREEN_H <<<"$(echo "$WT_SCREEN" | awk -Fx '{print $1, $2}')"

# wait_loading FOLDER: waits for the captured frame that shows the loading picture and its text.
wait_loading() {
    local i
    for i in $(seq 6000); do
        [ -f "$1/frame_00002.png" ] && return 0
        wt_running || wt_fail "the program ended before it showed the loading picture"
        sleep 0.01
    done
    wt_fail "no loading frame after 60s"
}

# The main window's id and rectangle, as one word.
window_state() {
    local id
    id=$(wt_find_window "$WT_TITLE")
    [ -n "$id" ] || return 0
    wt_geometry "$id"
    echo "$id:${WT_GX},${WT_GY},${WT_GW}x${WT_GH}"
}

# 1. A fresh program folder.
fresh="$WT_TMP/fresh"
mkdir -p "$fresh"
WT_DESKTOP_RENDERER=1 BRINNOCK_CAPTURE="$fresh" wt_launch
wait_loading "$fresh"
kill -STOP "$WT_PID"
first=$(window_state)
kill -CONT "$WT_PID"
[ -n "$first" ] || wt_fail "no window shown at the first frame"
wt_log "first frame: window $first"
WT_WID=${first%%:*}
wt_geometry "$WT_WID"
[ "$WT_GW" -eq 960 ] && [ "$WT_GH" -eq 480 ] || wt_fail "the first frame is in a ${WT_GW}x${WT_GH} window"
[ "$WT_GX" -ge 0 ] && [ "$WT_GY" -ge 0 ] && [ $((WT_GX + WT_GW)) -le "$SCREEN_W" ] &&
    [ $((WT_GY + WT_GH)) -le "$SCREEN_H" ] || wt_fail "the first frame is not wholly on the screen: $first"
# The game starts a moment later; the window stays the same one, where it was.
for i in $(seq 20); do
    sleep 0.1
    now=$(window_state)
    [ "$now" = "$first" ] || wt_fail "the window changed from $first to ${now:-none}"
done
wt_open_menu
wt_menu_exit

# 2. The chosen language's folder lacks its resident script ("settings.bin" names "text_JP").
rm "$WT_PROG_DIR/Resource/text_JP/fix.qveve"
printf 'U\0q\0d\0\0\0\2\1\0\0\0\1\2\22\70\22\41\125\1\3\7text_JP' >"$WT_PROG_DIR/Resource/profile/settings.bin"
broken="$WT_TMP/broken"
mkdir -p "$broken"
BRINNOCK_CAPTURE="$broken" wt_launch
wt_expect_box "Brinnock" 60
[ -z "$(wt_find_window "$WT_TITLE")" ] || wt_fail "the window is shown while the start-up box is open"
wt_dismiss_box
wait_loading "$broken"
cmp -s "$fresh/frame_00002.png" "$broken/frame_00002.png" ||
    wt_fail "the loading screen after the box is not the one in text_EN"
[ "$(od -An -tu1 "$WT_PROG_DIR/Resource/profile/lang" | tr -d ' ')" = 0 ] || wt_fail "the language kept is not 0"
wt_wait_window
sleep 0.5
wt_open_menu
wt_menu_exit

# 3. No display.
status=0
(cd "$WT_PROG_DIR" && DISPLAY=:65000 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 "$WT_PROGRAM") \
    >"$WT_TMP/stdout" 2>"$WT_TMP/stderr" || status=$?
[ "$status" -eq 1 ] || wt_fail "a start without a display ended with status $status"
grep -q "cannot start: no display" "$WT_TMP/stderr" || wt_fail "a start without a display does not say why"
wt_pass
