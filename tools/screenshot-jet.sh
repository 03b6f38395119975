#!/bin/sh
# Pictures of a catalog from Windows opened at the start: the question whether to convert it,
# the message where the converted catalog lies, and the main window on it. The program runs on
# its own X server (Xvfb) with a copy of a Jet test catalog; "Ja" and "OK" are pressed as keys.
#
#   tools/screenshot-jet.sh OUTDIR [SCALE] [build folder]
#       (writes OUTDIR/jet-frage.png, jet-umgewandelt.png, jet-hauptfenster.png)
#
# Needs Xvfb, xdotool and ImageMagick's import.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")
scale=${2:-1}
build=$(cd "${3:-$here/build}" && pwd)
display=:${KORVEL_DISPLAY:-61}
. "$(dirname "$0")/screenshot-lib.sh"
screenshot_begin
mkdir -p "$out"
export QT_SCALE_FACTOR="$scale"

cp "$here/tests/data/jet/catalog-current.mdb" "$work/movies.mdb"
screenshot_xvfb 1600x1200
"$build/bin/dvdkorvel" "opendb=$work/movies.mdb" >/dev/null 2>&1 &
app=$!

# Waits for a window whose title is $1 and keeps its id in $win.
await() {
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$win" ] && break
        sleep 0.2
    done
    [ -n "$win" ] || { echo "no window \"$1\" came up" >&2; exit 1; }
    sleep 1
}

await "Bestätigung"
import -window root "$out/jet-frage.png"
xdotool windowfocus --sync "$win" key Return
await "Information"
import -window root "$out/jet-umgewandelt.png"
xdotool windowfocus --sync "$win" key Return
await "DVD Korvel"
sleep 1
import -window root "$out/jet-hauptfenster.png"
ls "$out"/jet-*.png
