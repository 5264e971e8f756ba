# Helpers of the real-window tests: a private X server, a throw-away program folder, the program under
# test, and mouse, keyboard and screen access to it. A test sources this file and calls
#   wt_setup "$1" "$2"     # program path, sample Resource folder
# then wt_launch, wt_wait_window and the rest. Everything is cleaned up when the test exits; the folder is
# kept (and its path printed) when the test fails or WT_KEEP=1 is set.
# A modal box that a test does not expect (wt_expect_box) ends the program at once, and the test fails with
# the box's title and a screenshot of it.
set -euo pipefail

WT_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WT_TITLE="Brinnock Debug"
WT_SCREEN="1280x1024x24"
WT_TMP=""
WT_PROG_DIR=""
WT_XVFB_PID=""
WT_PID=""
WT_STATUS=""
WT_WID=""
WT_WATCH_PID=""
WT_XTRACE=0
WT_XTRACE_LOG=""
WT_FAILED=0
WT_OK=0

wt_log() { echo "== $*"; }

# Prints what helps to see why a test failed: the program's output and the day's log.
wt_dump() {
    [ -n "$WT_TMP" ] || return 0
    local f
    for f in "$WT_TMP/stdout" "$WT_TMP/stderr"; do
        if [ -s "$f" ]; then
            echo "--- $(basename "$f") (last lines)"
            tail -n 60 "$f"
        fi
    done
    if [ -n "$WT_PROG_DIR" ] && [ -d "$WT_PROG_DIR/temp" ]; then
        for f in "$WT_PROG_DIR"/temp/*.dbg; do
            [ -e "$f" ] || continue
            echo "--- $(basename "$f")"
            tail -n 30 "$f"
        done
    fi
}

# The unexpected box the watcher met, as a failure message; nothing when there was none.
wt_box_message() {
    [ -n "$WT_TMP" ] && [ -s "$WT_TMP/box" ] || return 0
    echo "an unexpected modal box appeared: $(cut -d' ' -f2- "$WT_TMP/box") (screenshot: $WT_TMP/box.png)"
}

wt_fail() {
    local box
    box=$(wt_box_message)
    [ -n "$box" ] && echo "FAIL: $box" >&2
    WT_FAILED=1
    echo "FAIL: $*" >&2
    if [ -n "$WT_TMP" ] && [ -n "${DISPLAY:-}" ] && [ -n "$WT_XVFB_PID" ]; then
        import -window root "$WT_TMP/failure.png" 2>/dev/null || true
    fi
    wt_dump >&2
    exit 1
}

wt_cleanup() {
    local rc=$?
    if [ "$rc" -ne 0 ] && [ "$WT_FAILED" -eq 0 ] && [ -n "$(wt_box_message)" ]; then
        echo "FAIL: $(wt_box_message)" >&2
    fi
    if [ -n "$WT_WATCH_PID" ]; then
        kill "$WT_WATCH_PID" 2>/dev/null || true
        wait "$WT_WATCH_PID" 2>/dev/null || true
    fi
    if [ -n "$WT_PID" ] && kill -0 "$WT_PID" 2>/dev/null; then
        kill -TERM "$WT_PID" 2>/dev/null || true
        local i
        for i in $(seq 50); do
            kill -0 "$WT_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$WT_PID" 2>/dev/null || true
        wait "$WT_PID" 2>/dev/null || true
    fi
    if [ -n "$WT_XVFB_PID" ]; then
        kill -TERM "$WT_XVFB_PID" 2>/dev/null || true
        wait "$WT_XVFB_PID" 2>/dev/null || true
    fi
    # xtrace leaves its socket behind.
    if [ -n "$WT_XTRACE_LOG" ] && [ -n "${DISPLAY:-}" ]; then
        rm -f "/tmp/.X11-unix/X$((${DISPLAY#:} + 1000))"
    fi
    if [ -n "$WT_TMP" ]; then
        if [ "$rc" -eq 0 ] && [ "$WT_OK" -eq 1 ] && [ "${WT_KEEP:-0}" != 1 ]; then
            rm -rf "$WT_TMP"
        else
            echo "kept: $WT_TMP" >&2
        fi
    fi
    return "$rc"
}

# Starts a private X server on a display number it picks itself, so tests running side by side never clash.
wt_start_x() {
    local fdfile="$WT_TMP/display"
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 "$WT_SCREEN" -nolisten tcp -noreset 3>"$fdfile" >"$WT_TMP/xvfb.log" 2>&1 &
    WT_XVFB_PID=$!
    local i
    for i in $(seq 100); do
        if [ -s "$fdfile" ]; then
            break
        fi
        kill -0 "$WT_XVFB_PID" 2>/dev/null || wt_fail "the X server did not start: $(cat "$WT_TMP/xvfb.log")"
        sleep 0.1
    done
    [ -s "$fdfile" ] || wt_fail "the X server gave no display number"
    export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
    unset XAUTHORITY WAYLAND_DISPLAY
    for i in $(seq 100); do
        if xdotool getdisplaygeometry >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    wt_fail "the X server on $DISPLAY does not answer"
}

# wt_setup PROGRAM RESOURCE: a program folder holding a copy of the program and of the Resource folder (the
# program finds "Resource" beside itself and writes its "temp" there), and an X server.
wt_setup() {
    local program=$1 resource=$2
    [ -x "$program" ] || wt_fail "no program at $program"
    [ -d "$resource" ] || wt_fail "no Resource folder at $resource"
    WT_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brinnock-window-XXXXXX")
    trap wt_cleanup EXIT
    WT_PROG_DIR="$WT_TMP/program"
    mkdir -p "$WT_PROG_DIR"
    cp -l "$program" "$WT_PROG_DIR/" 2>/dev/null || cp "$program" "$WT_PROG_DIR/"
    WT_PROGRAM="$WT_PROG_DIR/$(basename "$program")"
    cp -r "$resource" "$WT_PROG_DIR/Resource"
    wt_start_x
}

# Starts the program in its folder. Leaks that the X and SDL libraries keep are suppressed; leaks in the
# game's own code still fail the run. Drawing goes through SDL's software renderer and the X server's
# shared-memory images: the GL driver is unloaded before the leak check, and what it keeps could then not
# be told from the game's own leaks. With WT_DESKTOP_RENDERER=1 the program draws as on a desktop (SDL's
# own choice of renderer), without the leak check.
wt_launch() {
    [ "$WT_XTRACE" -eq 1 ] && WT_XTRACE_LOG="$WT_TMP/xtrace.log"
    (
        cd "$WT_PROG_DIR"
        local leaks=1
        export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
        if [ "${WT_DESKTOP_RENDERER:-0}" = 1 ]; then
            leaks=0
        else
            export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
        fi
        export ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=0:exitcode=23${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
        export LSAN_OPTIONS="suppressions=$WT_LIB_DIR/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        if [ -n "$WT_XTRACE_LOG" ]; then
            # Through xtrace on a display of its own, numbered after the private X server's (so unique).
            exec xtrace -n -d "$DISPLAY" -D ":$((${DISPLAY#:} + 1000))" -o "$WT_XTRACE_LOG" -- \
                "$WT_PROGRAM" "$@"
        fi
        exec "$WT_PROGRAM" "$@"
    ) >"$WT_TMP/stdout" 2>"$WT_TMP/stderr" &
    WT_PID=$!
    rm -f "$WT_TMP/box" "$WT_TMP/box.png" "$WT_TMP/expect_box"
    wt_watch_boxes "$WT_PID" &
    WT_WATCH_PID=$!
}

# wt_trace_x, before wt_setup: the launched program talks to the X server through xtrace, which logs every
# request it sends to $WT_XTRACE_LOG (a line per request, "NNN:<:" with the connection's number first).
# Without xtrace the test is skipped (status 77).
wt_trace_x() {
    if ! command -v xtrace >/dev/null; then
        echo "SKIP: xtrace is not installed"
        exit 77
    fi
    WT_XTRACE=1
}

# wt_find_box: "ID TITLE" of the first modal box on the screen, or nothing. A box is a shown top-level
# window without the program's window class (the main window and the pop-up menu have it).
wt_find_box() {
    local id title
    xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) \(.*\): ()  .*/\1 \2/p' |
        while read -r id title; do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                echo "$id $title"
                break
            fi
        done
}

# The watcher beside a launched program: a box that no test expects is captured and ends the program.
wt_watch_boxes() {
    local pid=$1 box
    while kill -0 "$pid" 2>/dev/null; do
        if [ ! -e "$WT_TMP/expect_box" ]; then
            box=$(wt_find_box)
            if [ -n "$box" ]; then
                import -window root "$WT_TMP/box.png" 2>/dev/null || true
                echo "$box" >"$WT_TMP/box.tmp" && mv "$WT_TMP/box.tmp" "$WT_TMP/box"
                kill -KILL "$pid" 2>/dev/null || true
                return 0
            fi
        fi
        sleep 0.2
    done
}

wt_running() {
    local box
    box=$(wt_box_message)
    [ -z "$box" ] || wt_fail "the program was stopped at the box"
    [ -n "$WT_PID" ] && kill -0 "$WT_PID" 2>/dev/null
}

# wt_expect_box TITLE [SECONDS]: waits for a box with that title (which the watcher then leaves alone);
# its id goes to WT_BOX, its place to WT_GX WT_GY WT_GW WT_GH, and a screenshot to $WT_TMP/expected_box.png.
wt_expect_box() {
    local title=$1 seconds=${2:-60} box="" i
    : >"$WT_TMP/expect_box"
    for i in $(seq $((seconds * 10))); do
        box=$(wt_find_box)
        [ -n "$box" ] && break
        wt_running || wt_fail "the program ended before the box \"$title\" appeared"
        sleep 0.1
    done
    [ -n "$box" ] || wt_fail "no box \"$title\" after ${seconds}s"
    [ "${box#* }" = "\"$title\"" ] || wt_fail "a box ${box#* } appeared, not \"$title\""
    WT_BOX=${box%% *}
    wt_geometry "$WT_BOX"
    sleep 0.3 # drawn
    wt_screenshot "$WT_TMP/expected_box.png"
}

# wt_dismiss_box: clicks the expected box's one button (in the middle of its bottom row) and waits for the
# box to go; from then on boxes are unexpected again.
wt_dismiss_box() {
    local i
    wt_click_screen left $((WT_GX + WT_GW / 2)) $((WT_GY + WT_GH - 24))
    for i in $(seq 100); do
        [ -z "$(wt_find_box)" ] && break
        sleep 0.1
    done
    [ -z "$(wt_find_box)" ] || wt_fail "the box is still shown after a click on its button"
    rm -f "$WT_TMP/expect_box"
}

# wt_find_window NAME: the id of the first visible window whose title is exactly NAME, or nothing.
wt_find_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true
}

# wt_wait_window [NAME] [SECONDS]: waits for the window to be shown; its id goes to WT_WID.
wt_wait_window() {
    local name=${1:-$WT_TITLE} seconds=${2:-60} id="" i
    for i in $(seq $((seconds * 10))); do
        id=$(wt_find_window "$name")
        [ -n "$id" ] && break
        wt_running || wt_fail "the program ended before its window \"$name\" appeared"
        sleep 0.1
    done
    [ -n "$id" ] || wt_fail "no window \"$name\" after ${seconds}s"
    WT_WID=$id
}

# wt_geometry ID: sets WT_GX WT_GY WT_GW WT_GH to the window's screen rectangle.
wt_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    WT_GX=$X WT_GY=$Y WT_GW=$WIDTH WT_GH=$HEIGHT
}

# wt_wait_size ID WIDTH HEIGHT [SECONDS]: waits until the window is at least that large.
wt_wait_size() {
    local seconds=${4:-30} i
    for i in $(seq $((seconds * 10))); do
        wt_geometry "$1"
        if [ "$WT_GW" -ge "$2" ] && [ "$WT_GH" -ge "$3" ]; then
            return 0
        fi
        wt_running || wt_fail "the program ended while its window was ${WT_GW}x${WT_GH}"
        sleep 0.1
    done
    wt_fail "the window is still ${WT_GW}x${WT_GH} after ${seconds}s"
}

# wt_click left|right X Y: a click at a position in the program's window (client pixels).
wt_click() {
    case $1 in
    left | right) ;;
    *) wt_fail "unknown button $1" ;;
    esac
    wt_geometry "$WT_WID"
    wt_click_screen "$1" $((WT_GX + $2)) $((WT_GY + $3))
}

# wt_click_screen left|right X Y: a click at a screen position.
wt_click_screen() {
    local button=1
    [ "$1" = right ] && button=3
    xdotool mousemove --sync "$2" "$3"
    sleep 0.1
    # Held for a moment, as a hand clicks.
    xdotool mousedown "$button"
    sleep 0.05
    xdotool mouseup "$button"
}

# wt_drag X Y DX DY: presses the left button at a position in the program's window, moves the mouse by
# (DX, DY) and releases it. The moves are small relative device moves (not pointer warps), as a real mouse
# makes them, so that the program sees them in the global mouse state too.
wt_drag() {
    wt_geometry "$WT_WID"
    xdotool mousemove --sync $((WT_GX + $1)) $((WT_GY + $2))
    sleep 0.1
    xdotool mousedown 1
    # The program takes the press at its next frame; the pressed point then stays under the mouse.
    sleep 0.1
    local dx=$3 dy=$4 sx sy
    while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
        sx=$((dx > 4 ? 4 : dx < -4 ? -4 : dx))
        sy=$((dy > 4 ? 4 : dy < -4 ? -4 : dy))
        xdotool mousemove_relative -- "$sx" "$sy"
        dx=$((dx - sx)) dy=$((dy - sy))
        sleep 0.02
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.2
}

# wt_key KEY...: key presses (xdotool key names, e.g. Escape, ctrl+q) to the program's window.
wt_key() {
    xdotool windowfocus --sync "$WT_WID" 2>/dev/null || true
    xdotool key "$@"
}

# wt_screenshot FILE [ID]: a PNG of the whole screen, or of one window.
wt_screenshot() {
    import -window "${2:-root}" "$1"
}

# wt_pixel FILE X Y: the colour of a pixel of a PNG as RRGGBB.
wt_pixel() {
    convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6
}

# wt_expect_pixel FILE X Y RRGGBB: fails unless the pixel has that colour.
wt_expect_pixel() {
    local got
    got=$(wt_pixel "$1" "$2" "$3")
    [ "${got^^}" = "${4^^}" ] || wt_fail "pixel ($2, $3) of $(basename "$1") is $got, not $4"
}

# wt_wait_exit [SECONDS]: waits for the program to end; its exit status goes to WT_STATUS.
wt_wait_exit() {
    local seconds=${1:-30} i
    for i in $(seq $((seconds * 10))); do
        wt_running || break
        sleep 0.1
    done
    wt_running && wt_fail "the program still runs after ${seconds}s"
    WT_STATUS=0
    wait "$WT_PID" || WT_STATUS=$?
    WT_PID=""
}

# wt_open_menu: right-clicks the program's window and waits for the pop-up menu; its window goes to
# WT_MENU and its place to WT_MENU_X, WT_MENU_Y, WT_MENU_W, WT_MENU_H.
wt_open_menu() {
    wt_click right 40 40
    wt_wait_window "Menu" 15
    WT_MENU=$WT_WID
    wt_geometry "$WT_MENU"
    WT_MENU_X=$WT_GX WT_MENU_Y=$WT_GY WT_MENU_W=$WT_GW WT_MENU_H=$WT_GH
}

# wt_menu_exit: chooses "Exit" in the open menu (the last entry: its row's middle lies 13 pixels above
# the menu's bottom edge) and waits for the program to end cleanly.
wt_menu_exit() {
    WT_WID=$WT_MENU
    wt_click_screen left $((WT_MENU_X + 30)) $((WT_MENU_Y + WT_MENU_H - 13))
    wt_wait_exit 60
    [ "$WT_STATUS" -eq 0 ] || wt_fail "the program ended with status $WT_STATUS"
}

# wt_today_log: the path of the day's log in the program's temp folder.
wt_today_log() {
    echo "$WT_PROG_DIR/temp/$(date +%Y%m%d).dbg"
}

# Marks the test as passed (the folder is then removed).
wt_pass() {
    WT_OK=1
    echo "PASS"
}
