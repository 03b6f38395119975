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
. "$(dirname "$0")/screenshot-lib.sh"
screenshot_begin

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

screenshot_start "$build" "$catalog"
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
