#!/bin/sh
# Takes a picture of every window of the program: the main window on a small sample catalog,
# then each dialog in turn (entry dialogs, lookup, genre list, view setup, quicklinks, loans,
# printing, exports, import, proxy, detail window, wishlist, statistics, about box, a message
# box), each saved as OUTDIR/<objectName>.png. Run it after a change and look at the pictures.
#
#   tools/screenshot-all.sh OUTDIR [SCALE] [build folder]
#       SCALE: the screen scale (QT_SCALE_FACTOR), e.g. 1, 1.5 or 2; default 1.
#       The X server's screen is 1280 x 900 times the scale.
#
# Builds the tour program (target korvel-screenshot-all) in the build folder first.
# Needs Xvfb (apt-get install xvfb).
set -eu

[ $# -ge 1 ] || { sed -n '2,11p' "$0" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")
scale=${2:-1}
build=$(cd "${3:-$here/build}" && pwd)
display=:${KORVEL_DISPLAY:-96}
command -v Xvfb >/dev/null || { echo "missing: Xvfb" >&2; exit 1; }

cmake --build "$build" --target korvel-screenshot-all >/dev/null

size=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1280 * s + 0.5, 900 * s + 0.5 }')
work=$(mktemp -d)
xvfb=""
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
# the program's settings and temporary folders go here, never the user's
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
mkdir -p "$out"
DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
    "$build/bin/korvel-screenshot-all" "$out"
