#!/bin/sh
# Takes the two pictures of the partner browser that the browser help window shows: the
# program runs on its own X server (Xvfb) with the partner's address pointed at a local
# stand-in of the partner's pages (tools/partner-demo.py); the wishlist is opened from the
# menu, "Stöbern" shows the home page (first picture), and a DVD's detail page is opened
# from there (second picture). Each picture is the browser window alone.
#
#   tools/screenshot-browser.sh [build folder] [picture folder]
#       (defaults: build, src/wishlist/pictures; the pictures are hilfe1.png and hilfe2.png)
#
# Needs Xvfb, xdotool, ImageMagick's import and python3
# (apt-get install xvfb xdotool imagemagick python3). The build must have Qt WebEngine.
# Click positions inside the windows can be moved with KORVEL_BROWSE_X/Y ("Stöbern" in the
# wishlist) and KORVEL_DVD_X/Y (the first DVD on the home page).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
out=$(realpath -m "${2:-$here/../src/wishlist/pictures}")
display=:${KORVEL_DISPLAY:-96}
port=${KORVEL_DEMO_PORT:-18476}
work=$(mktemp -d)
app= xvfb= demo=
trap 'kill $app $demo $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

for tool in Xvfb xdotool import python3; do
    command -v $tool >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# The program's settings go into the temporary folder, never the user's.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/Quarndesk" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[General]\nMovieDB_PartnerAddress=http://127.0.0.1:%s\n' "$port" \
    >"$XDG_CONFIG_HOME/Quarndesk/DVD Korvel.conf"
# The web engine refuses to run as root with its sandbox.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

catalog="$work/movies.mdb"
"$build/bin/korvel-mkcatalog" "$catalog"

python3 "$here/partner-demo.py" "$port" &
demo=$!
Xvfb $display -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
"$build/bin/dvdkorvel" "opendb=$catalog" >"$work/program.log" 2>&1 &
app=$!

window() { # waits for a window with the title and prints its id
    for _ in $(seq 100); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] && {
            echo "$id"
            return 0
        }
        sleep 0.2
    done
    echo "no window \"$1\" came up" >&2
    cat "$work/program.log" >&2
    return 1
}

main=$(window "DVD Korvel")
sleep 1
# "Wunschliste" > "Meine DVD Wunschliste" by keyboard: the file menu, four menus to the right
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
xdotool key alt+d
sleep 0.3
xdotool key Right Right Right Right
sleep 0.3
xdotool key Return
wish=$(window "DVD Wunschliste")
sleep 0.5
# "Stöbern": the task panel's link in the section "Internet"
eval "$(xdotool getwindowgeometry --shell "$wish")"
xdotool mousemove $((X + ${KORVEL_BROWSE_X:-42})) $((Y + ${KORVEL_BROWSE_Y:-117})) click 1
browser=$(window "Partner-DVD-Datenbank")
xdotool windowmove "$browser" 0 0
sleep 4
mkdir -p "$out"
import -window "$browser" "$out/hilfe1.png"

# the first DVD of the home page's table
eval "$(xdotool getwindowgeometry --shell "$browser")"
xdotool mousemove $((X + ${KORVEL_DVD_X:-100})) $((Y + ${KORVEL_DVD_Y:-280})) click 1
sleep 3
import -window "$browser" "$out/hilfe2.png"
echo "$out/hilfe1.png $out/hilfe2.png"
