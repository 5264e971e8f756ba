#!/usr/bin/env bash
# The whole journey in a real window, by real key presses: the title, a new game in the first slot, the
# first field's greeting, a swim to the save lamp and a save there, then the system menu's Quit; a second
# start on the same folder loads that save from the title's Load, and the player stands at the lamp in
# the first pen again, which does not ask at once. Keys in real time are not repeatable, so every step is
# driven closed-loop: a key is held until the game's input trace shows it, and each step waits for its
# line in the event trace (or for the player's place on the screen), with a timeout that fails with a
# screenshot.
source "$(dirname "$0")/lib.sh"

export BRINNOCK_EVENT_TRACE=1
export BRINNOCK_INPUT_TRACE=0 # the trace only: it enables no buttons

UP=0002 DOWN=0008 SWIM=0010 MENU=2000

wt_setup "$1" "$2"
log=$(wt_today_log)
profile="$WT_PROG_DIR/Resource/profile/profile0"

lines() { wc -l <"$log" 2>/dev/null || echo 0; }
# seen TEXT FROM: the count of log lines after line FROM that hold TEXT.
seen() { tail -n +"$(($2 + 1))" "$log" 2>/dev/null | grep -c -- "$1" || true; }
# wait_for TEXT FROM WHAT [SECONDS]: waits until a line after line FROM holds TEXT.
wait_for() {
    local i
    for i in $(seq $((${4:-20} * 10))); do
        [ "$(seen "$1" "$2")" -gt 0 ] && return 0
        wt_running || wt_fail "the program ended while waiting for $3"
        sleep 0.1
    done
    wt_fail "no $3 after ${4:-20}s"
}
# The number of the last line that holds TEXT.
last_line() { grep -n -- "$1" "$log" | tail -n 1 | cut -d: -f1; }

# input_line FROM MASK UP: the number of the first input-trace line after line FROM in which the game saw
# the buttons of MASK newly pressed (UP 0) or let go (UP 1); nothing when there is none yet.
input_line() {
    local n=$1 mask=$((16#$2)) word held new
    while IFS=' ,' read -r _ word _ held _ new _; do
        n=$((n + 1))
        [ "$word" = input ] || continue
        if [ "$3" = 0 ]; then
            [ $((16#$new & mask)) -eq "$mask" ] || continue
        else
            [ $((16#$held & mask)) -eq 0 ] || continue
        fi
        echo "$n"
        return 0
    done < <(tail -n +"$(($1 + 1))" "$log" 2>/dev/null)
}
# press KEY MASK [last]: holds the key until the game saw it pressed, then lets go and waits until it saw
# it let go (not for the last press, after which the program ends).
press() {
    local from at=""
    from=$(lines)
    xdotool keydown "$1"
    for _ in $(seq 50); do
        at=$(input_line "$from" "$2" 0)
        [ -n "$at" ] && break
        wt_running || wt_fail "the program ended while $1 was held"
        sleep 0.05
    done
    xdotool keyup "$1"
    [ -n "$at" ] || wt_fail "the game never saw $1 pressed"
    [ "${3:-}" = last ] && return 0
    for _ in $(seq 50); do
        [ -n "$(input_line "$at" "$2" 1)" ] && return 0
        sleep 0.05
    done
    wt_fail "the game never saw $1 let go"
}
# press_until TEXT KEY MASK WHAT [FROM]: presses the key until a line with TEXT follows line FROM (by
# default the last line now): a wait for a key takes it only after some frames, a title only once shown.
press_until() {
    local from=${5:-$(lines)}
    for _ in $(seq 15); do
        press "$2" "$3"
        for _ in $(seq 10); do
            [ "$(seen "$1" "$from")" -gt 0 ] && return 0
            sleep 0.1
        done
    done
    wt_fail "no $4 after 15 presses of $2"
}

# player_at: "LEFT TOP" of the player's body on the screen in logical pixels (the box of his orange), or
# nothing while he is not shown (he blinks after a hurt).
PLAYER=F09840
player_at() {
    local box w h x y scale
    wt_geometry "$WT_WID"
    import -window root -crop "${WT_GW}x${WT_GH}+$WT_GX+$WT_GY" "$WT_TMP/now.png" 2>/dev/null || return 0
    box=$(convert "$WT_TMP/now.png" +repage -fill black +opaque "#$PLAYER" -format '%@' info: 2>/dev/null)
    IFS='x+' read -r w h x y <<<"$box"
    scale=$((WT_GW / 480))
    # Nothing of his colour, or more of it than one body.
    [ "${w:-0}" -gt 0 ] && [ "$w" -le $((40 * scale)) ] && [ "$h" -le $((40 * scale)) ] || return 0
    echo "$((x / scale)) $((y / scale))"
}

# settled_at: "LEFT TOP" of the player once he stands still (the same place in three looks in a row), or
# nothing when he does not within some seconds.
settled_at() {
    local last="" now same=0
    for _ in $(seq 40); do
        now=$(player_at)
        if [ -n "$now" ] && [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ "$same" -ge 2 ] && echo "$now" && return 0
        else
            same=0
        fi
        last=$now
        sleep 0.15
    done
}

# The pen's floor between the lamp and the player's start as seen on the screen: only its urchins and the
# shell above them are kept (the background behind them moves). The same marks at the same places are
# the same field seen from the same place.
URCHIN=502850 SHELL=C0605A
pen_marks() {
    wt_geometry "$WT_WID"
    local scale=$((WT_GW / 480)) marks
    local x=$((WT_GX + 48 * scale)) y=$((WT_GY + 144 * scale))
    import -window root -crop "$((96 * scale))x$((48 * scale))+$x+$y" "$WT_TMP/crop.png"
    convert "$WT_TMP/crop.png" -fill "#FF00FF" -opaque "#$URCHIN" -opaque "#$SHELL" \
        -fill black +opaque "#FF00FF" "$1"
    marks=$(convert "$1" -format '%[fx:int(mean.r*w*h+0.5)]' info:)
    [ "$marks" -gt $((200 * scale * scale)) ] ||
        wt_fail "the pen's urchins are not on the screen ($(basename "$1"))"
}

start_program() {
    wt_launch
    wt_wait_window
    wt_wait_size "$WT_WID" 960 480
    xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
}

# quit_from_menu: the system menu, its last entry Quit, and Yes: the program ends cleanly.
quit_from_menu() {
    local from
    from=$(lines)
    press Escape $MENU
    wait_for "enabled 213a" "$from" "system menu's buttons" 5
    for _ in 1 2 3; do
        press Down $DOWN
    done
    press z $SWIM # Quit?
    press Up $UP  # Yes
    press z $SWIM last
    wt_wait_exit 30
    [ "$WT_STATUS" -eq 0 ] || wt_fail "the program ended with status $WT_STATUS after Quit"
    [ "$(seen "End." "$from")" -gt 0 ] || wt_fail "the program did not end through its shut-down"
}

# --- The first start: a new game ------------------------------------------------------------------------
start_program
# No slot is used, so the title's cursor is on New game, whose profile scene opens with "NwStart".
press_until "event start " z $SWIM "title's answer to Swim"
[ "$(seen "event start NwStart" 0)" -gt 0 ] || wt_fail "the title's first entry did not start a new game"
wt_log "New game: the profile scene"

# The first slot (the cursor starts there): the new game's first field opens with its greeting, which
# waits for a key once its text is out.
from=$(lines)
press z $SWIM
wait_for "event start Pen1 priority 4" "$from" "new game in the first field" 10
from=$(last_line "event start Pen1")
wait_for "event state 2 " "$from" "greeting's wait for a key"
press_until "event end" z $SWIM "end of the greeting" "$from"
wt_log "the greeting is closed"

# To the lamp at the pen's left end. The camera stands at the field's left edge there, so the player's
# place on the screen is his place in the field. Left is held while he is right of the lamp, with a
# stroke of Swim whenever he sinks low (urchins lie on the way, and the lamp asks when he comes down
# onto it from above); over the lamp he is let sink, nudged back when he drifts past.
tap() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}
from=$(lines)
route=$SECONDS
held=""
hold() {
    [ "$held" = "$1" ] && return 0
    [ -n "$held" ] && xdotool keyup "$held"
    held=$1
    [ -n "$held" ] && xdotool keydown "$held"
    return 0
}
until [ "$(seen "event start Save" "$from")" -gt 0 ] || [ "$SECONDS" -gt $((route + 40)) ]; do
    wt_running || wt_fail "the program ended on the way to the lamp"
    px="" py=""
    read -r px py <<<"$(player_at)"
    [ -n "$px" ] || continue
    if [ "$px" -gt 38 ]; then
        hold Left
        [ "$py" -gt 140 ] && tap z 0.1
    elif [ "$px" -lt 26 ]; then
        hold Right
    else
        hold ""
    fi
done
hold ""
[ "$(seen "event start Save" "$from")" -gt 0 ] || wt_fail "the player did not reach the save lamp in 40s"
from=$(last_line "event start Save")
wt_log "at the lamp"

# Yes (the answer the question starts on): the save is made and said; a key ends the event.
wait_for "event state 10 " "$from" "lamp's question"
press_until "event state 2 " z $SWIM "lamp's answer" "$from"
[ -f "$profile" ] || wt_fail "no profile0 after the lamp's Yes"
press_until "event end" z $SWIM "end of the lamp's event" "$from"
read -r savedX savedY <<<"$(settled_at)"
[ -n "${savedX:-}" ] || wt_fail "the player does not come to rest after the save"
pen_marks "$WT_TMP/saved.png"
wt_log "saved at ($savedX, $savedY)"

# The file: the magic, a summary that reads (a date, the play time as in the file), and the field record
# behind the game flags, the inventory and the equipment, which names the first pen.
bytes() { od -An -tu1 -v -j "$1" -N "$2" "$profile" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
uint() { od -An "-tu$2" -v -j "$1" -N "$2" "$profile" | tr -d ' \n'; }
[ "$(head -c 7 "$profile")" = 111005a ] && [ "$(bytes 7 1)" = 0 ] || wt_fail "profile0 has no magic"
read -r year month day hour minute <<<"$(bytes 8 5)"
[ "$month" -ge 1 ] && [ "$month" -le 12 ] && [ "$day" -ge 1 ] && [ "$day" -le 31 ] && [ "$hour" -le 23 ] &&
    [ "$minute" -le 59 ] || wt_fail "profile0's summary has the date $year $month $day $hour:$minute"
[ "$(uint 16 4)" -gt 0 ] && [ "$(uint 16 4)" = "$(uint 60 4)" ] ||
    wt_fail "profile0's summary has the play time $(uint 16 4), the file $(uint 60 4)"
rows=$((68 + $(uint 64 4)))
record=$((rows + 2 + 2 * $(uint "$rows" 2) + 4))
field=$(dd if="$profile" bs=1 skip=$((record + 28)) count=16 2>/dev/null | tr '\0' '\n' | head -n 1)
[ "$field" = dmPen0 ] || wt_fail "profile0's field record names \"$field\""
wt_log "profile0: saved $((2000 + year))/$month/$day $hour:$minute in dmPen0"

quit_from_menu
wt_log "Quit, Yes: the program ended with status 0"

# --- The second start: the save loaded ------------------------------------------------------------------
start=$(lines)
start_program
# A slot is used: the title's cursor is on Load, whose profile scene opens with "LdStart".
press_until "event start " z $SWIM "title's answer to Swim"
[ "$(seen "event start LdStart" "$start")" -gt 0 ] || wt_fail "the title's cursor was not on Load"
wt_log "Load: the profile scene"

from=$(lines)
press z $SWIM # the first slot, the cursor's
wait_for "event start IN priority 4" "$from" "start of the loaded field" 10
from=$(last_line "event start IN")
wt_log "the save is loaded"
# Loaded on the lamp, the player is not asked again until he has left it.
sleep 1.5
[ "$(seen "event start Save" "$from")" -eq 0 ] || wt_fail "the lamp asks again right after the load"
read -r loadedX loadedY <<<"$(settled_at)"
[ -n "${loadedX:-}" ] || wt_fail "the player does not come to rest after the load"
near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }
near "$loadedX" "$savedX" && near "$loadedY" "$savedY" ||
    wt_fail "the player stands at ($loadedX, $loadedY), not where he saved ($savedX, $savedY)"
pen_marks "$WT_TMP/loaded.png"
diff=$(compare -metric AE "$WT_TMP/saved.png" "$WT_TMP/loaded.png" null: 2>&1 || true)
[ "$diff" = 0 ] || wt_fail "the pen's urchins and shell lie elsewhere than at the save ($diff pixels differ)"
wt_log "the first pen, the player at ($loadedX, $loadedY) where he saved"

quit_from_menu
wt_pass
