#!/bin/sh
# Takes a picture of the detail window as a user sees it: a catalog with one filled entry is
# made in a temporary folder, the program runs on its own X server (Xvfb), the first row is
# clicked, Ctrl+I opens the detail window, and the screen is saved as a PNG.
#
#   tools/screenshot-detail.sh [build folder] [picture]      (defaults: build, detail.png)
#
# Needs Xvfb, xdotool, ImageMagick's import and the sqlite3 tool
# (apt-get install xvfb xdotool imagemagick sqlite3).
set -eu

build=$(cd "${1:-build}" && pwd)
shot=$(realpath -m "${2:-detail.png}")
display=:${KORVEL_DISPLAY:-97}
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

for tool in Xvfb xdotool import sqlite3; do
    command -v $tool >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# The program's settings go into the temporary folder, never the user's.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

catalog="$work/movies.mdb"
"$build/bin/korvel-mkcatalog" "$catalog"
sqlite3 "$catalog" <<'SQL'
insert into haupt (nummer, visiblenr, titel, originaltitel, regie, produzent, darsteller, genre,
  musik, buch, visuelle_effekte, kostueme, laufzeit, wertung, ean, preis, fsk, region, bildformat,
  bildtyp, dvdtyp, mastering, medienanzahl, datum, dvdextras, kommentar, beschreibung)
values (1, 12, 'Die Reise zum Leuchtturm am Ende der langen Küstenstraße im Nebel',
  'The Lighthouse Road', 'Mara Lindqvist', 'Jonas Brecht, Ilse Varga',
  'Anna Roth, Peter Kessler, Lena Morgenstern, Tobias Wendt, Clara Holm, Felix Brandt',
  'Drama', 'Henrik Solberg', 'Mara Lindqvist', 'Studio Nordlicht', 'Eva Kranz', '118', 7,
  '400638133393', 12.5, '12', '2', '1', '0', 'DVD-9', 'Original-DVD', 2, '2004',
  'Audiokommentar der Regisseurin und des Kameramanns mit vielen Anekdoten vom Dreh' || char(13,10) ||
  'Entfallene Szenen' || char(13,10) || 'Kinotrailer & Teaser',
  '<b>Sehr schöne Ausgabe.</b><br>Bild und Ton <i>hervorragend</i>, siehe <a href="https://example.org/">Besprechung</a>.',
  'Ein Leuchtturmwärter erhält einen Brief, der ihn an die Küste seiner Kindheit zurückführt. ' ||
  'Auf der langen Fahrt begegnet er Menschen, die er vergessen glaubte, und einer Wahrheit, ' ||
  'die der Nebel lange verborgen hat. Ein stilles, genau beobachtetes Drama über Herkunft, ' ||
  'Schuld und die Kraft, noch einmal neu anzufangen.');
insert into sprachen (nummer, sprache, tonformat, kanaele) values
  (1, 'Deutsch', 'Dolby Digital', '5.1'), (1, 'Englisch', 'DTS', '5.1'),
  (1, 'Französisch', 'Dolby Digital', '2.0'), (1, 'Italienisch', 'Dolby Digital', '2.0');
insert into untertitel (nummer, sprache, attribute) values
  (1, 'Deutsch', ''), (1, 'Englisch', ''), (1, 'Deutsch für Hörgeschädigte', '');
SQL

Xvfb $display -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
"$build/bin/dvdkorvel" "opendb=$catalog" >/dev/null 2>&1 &
app=$!

# Wait for the main window, then click the first row and ask for the details.
for _ in $(seq 50); do
    main=$(xdotool search --name "DVD Korvel" 2>/dev/null | head -n 1) && [ -n "$main" ] && break
    sleep 0.2
done
[ -n "${main:-}" ] || { echo "the main window did not come up" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
# the first row of the list lies just below its header
xdotool mousemove $((X + 300)) $((Y + 59)) click 1
sleep 0.5
xdotool key ctrl+i
for _ in $(seq 50); do
    xdotool search --name "Details zur DVD" >/dev/null 2>&1 && break
    sleep 0.2
done
sleep 1
import -window root "$shot"
echo "$shot"
