#!/usr/bin/env bash
# Events end to end: from the title, the key bound to Swim (Z) walks through a new game's questions until
# the first field's entry event starts; its text then waits for OK, and one more press of the key ends the
# event. Everything is read from the event trace in the day's log.
source "$(dirname "$0")/lib.sh"

export BRINNOCK_EVENT_TRACE=1

wt_setup "$1" "$2"
wt_launch
wt_wait_window
sleep 0.5
xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
log=$(wt_today_log)

# The trace lines after line $2 of the log that match $1.
after() { tail -n +"$(($2 + 1))" "$log" 2>/dev/null | grep -c -- "$1" || true; }
lines() { wc -l <"$log" 2>/dev/null || echo 0; }
tap_z() {
    xdotool keydown z
    sleep 0.3
    xdotool keyup z
}
# wait_trace TEXT FROM WHAT: waits until a line after line FROM holds TEXT.
wait_trace() {
    local i
    for i in $(seq 150); do
        [ "$(after "$1" "$2")" -gt 0 ] && return 0
        wt_running || wt_fail "the program ended while waiting for $3"
        sleep 0.1
    done
    wt_fail "no $3 in the event trace"
}

# Z until the first field's entry section has started (the title, the record, the questions).
for i in $(seq 60); do
    [ "$(after "event start Pen1 priority 4" 0)" -gt 0 ] && break
    wt_running || wt_fail "the program ended before the new game"
    tap_z
    sleep 0.4
done
[ "$(after "event start Pen1 priority 4" 0)" -gt 0 ] || wt_fail "no new game: the entry event never started"
start=$(grep -n "event start Pen1 priority 4" "$log" | tail -n 1 | cut -d: -f1)
wt_log "the entry event started at log line $start"

# Its text runs into the wait for OK; the key then ends the event.
wait_trace "event state 2 " "$start" "wait for OK"
waiting=$(lines)
[ "$(after "event end" "$start")" -eq 0 ] || wt_fail "the event ended before the key"
sleep 0.5 # a key wait takes OK only after its first 10 frames
tap_z
wait_trace "event end" "$waiting" "end of the event after the key"

wt_open_menu
wt_menu_exit
wt_pass
