#!/usr/bin/env bash
# A real key capture: from the title the Swim key (Z) opens the options and their buttons page, Swim starts
# the capture, nine keys typed there are written to "buttons.bin" (the joystick codes stay 0 to 8), and the
# key that took Swim's place then reaches the game as Swim, read from its input trace; F2 cancels a capture
# without writing.
source "$(dirname "$0")/lib.sh"

SWIM=0010
export BRINNOCK_INPUT_TRACE=$SWIM

wt_setup "$1" "$2"
wt_launch
wt_wait_window
wt_wait_size "$WT_WID" 960 480
sleep 1.5

# press KEY: held for some frames, then let go for some.
press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.2
}
xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
press Down
press Down
press z # Options
sleep 0.3
press Down
press z # Buttons
sleep 0.3
press z # the capture
sleep 0.3
for k in a s d f g h j k l; do
    press "$k"
done
sleep 2 # the panel closes 60 frames after the ninth key

bin="$WT_PROG_DIR/Resource/profile/buttons.bin"
[ -f "$bin" ] || wt_fail "no buttons.bin after the capture"
bytes=$(od -An -tu1 -v "$bin" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$bytes" = "65 83 68 70 71 72 74 75 76 0 1 2 3 4 5 6 7 8" ] || wt_fail "buttons.bin holds: $bytes"
wt_log "buttons.bin holds the nine keys"

# G is now Swim: its press reaches the game as Swim.
log=$(wt_today_log)
traced() { grep -c "input held $SWIM new $SWIM " "$log" 2>/dev/null || true; }
before=$(traced)
xdotool keydown g
sleep 0.4
xdotool keyup g
for i in $(seq 50); do
    [ "$(traced)" -gt "$before" ] && break
    sleep 0.1
done
[ "$(traced)" -gt "$before" ] || wt_fail "the new Swim key did not reach the game"
wt_log "the new Swim key is Swim"

# That Swim started another capture on the top row: a key, then F2 cancels and nothing is written.
sleep 0.3
press x
press F2
sleep 0.5
again=$(od -An -tu1 -v "$bin" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$again" = "$bytes" ] || wt_fail "F2 changed buttons.bin to: $again"
wt_log "F2 leaves buttons.bin as it was"

wt_open_menu
wt_menu_exit
wt_pass
