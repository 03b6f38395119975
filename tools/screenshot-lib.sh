# Shared by the screenshot scripts (sourced, not run): a temporary home for the program's
# settings, the program on its own X server, and its main window found.
#
#   screenshot_begin            checks the tools, makes $work, points HOME and XDG_* there
#   screenshot_xvfb [WxH]       starts Xvfb (1280x900 unless given) and points DISPLAY at it
#   screenshot_start <build> <catalog>
#                               starts Xvfb and the program on the catalog; sets $main (the
#                               main window) and X, Y (its place on the screen)

screenshot_begin() {
    for tool in Xvfb xdotool import sqlite3; do
        command -v $tool >/dev/null || { echo "missing: $tool" >&2; exit 1; }
    done
    work=$(mktemp -d)
    app=""; xvfb=""
    trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
    # The program's settings go into the temporary folder, never the user's.
    export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

screenshot_xvfb() {
    Xvfb "$display" -screen 0 "${1:-1280x900}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    export DISPLAY="$display"
}

screenshot_start() {
    screenshot_xvfb
    "$1/bin/dvdkorvel" "opendb=$2" >/dev/null 2>&1 &
    app=$!
    for _ in $(seq 50); do
        main=$(xdotool search --name "DVD Korvel" 2>/dev/null | head -n 1) && [ -n "$main" ] && break
        sleep 0.2
    done
    [ -n "${main:-}" ] || { echo "the main window did not come up" >&2; exit 1; }
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$main")"
}
