#!/bin/sh
# Takes the picture of the main window that the README and the metainfo show: a small sample
# catalog is made in a temporary folder, the program runs on its own X server (Xvfb), the
# entry with its languages is selected, and the main window is saved as a PNG.
#
#   tools/screenshot-main.sh [build folder] [picture]
#       (defaults: build, docs/screenshots/hauptfenster.png)
#
# Needs Xvfb, xdotool, ImageMagick's import and the sqlite3 tool
# (apt-get install xvfb xdotool imagemagick sqlite3).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
shot=$(realpath -m "${2:-$here/docs/screenshots/hauptfenster.png}")
display=:${KORVEL_DISPLAY:-98}
. "$(dirname "$0")/screenshot-lib.sh"
screenshot_begin

catalog="$work/movies.mdb"
"$build/bin/korvel-mkcatalog" "$catalog"
sqlite3 "$catalog" <<'SQL'
insert into haupt (nummer, visiblenr, titel, originaltitel, regie, darsteller, genre, laufzeit,
  wertung, preis, fsk, region, bildformat, dvdtyp, mastering, medienanzahl, datum, beschreibung)
values
 (1, 1, 'Die Reise zum Leuchtturm', 'The Lighthouse Road', 'Mara Lindqvist',
  'Anna Roth, Peter Kessler', 'Drama', '118', 8, 12.5, '12', '2', '1', 'DVD-9',
  'Original-DVD', 1, '2004',
  'Ein Leuchtturmwärter erhält einen Brief, der ihn an die Küste seiner Kindheit zurückführt.'),
 (2, 2, 'Nachtzug nach Triest', 'Night Train to Trieste', 'Bruno Falk',
  'Clara Holm, Felix Brandt', 'Thriller', '104', 7, 9.99, '16', '2', '1', 'DVD-9',
  'Original-DVD', 1, '1998', 'Ein Schlafwagenschaffner findet einen Koffer voller Briefe.'),
 (3, 3, 'Das Haus am Weiher', '', 'Ilse Varga', 'Tobias Wendt, Lena Morgenstern', 'Komödie',
  '92', 6, 7.5, '6', '2', '1', 'DVD-5', 'Original-DVD', 1, '2011',
  'Drei Geschwister erben ein Haus und keiner will ausziehen.'),
 (4, 4, 'Sternenstaub', 'Stardust Harbour', 'Jonas Brecht', 'Eva Kranz, Henrik Solberg',
  'Science-Fiction', '131', 9, 15.0, '12', '2', '2', 'DVD-9', 'Original-DVD', 2, '2007',
  'Eine Frachterbesatzung entdeckt ein Signal am Rand des Systems.'),
 (5, 5, 'Der Uhrmacher von Brügge', 'The Clockmaker', 'Mara Lindqvist', 'Peter Kessler',
  'Drama', '109', 8, 11.0, '12', '2', '1', 'DVD-9', 'Original-DVD', 1, '2002',
  'Ein alter Uhrmacher repariert die Turmuhr seiner Stadt ein letztes Mal.'),
 (6, 6, 'Wolken über Kansas', 'Clouds over Kansas', 'Bruno Falk', 'Anna Roth',
  'Western', '97', 5, 5.99, '12', '1', '1', 'DVD-5', 'Import', 1, '1995',
  'Ein Wanderprediger kommt in eine Stadt ohne Regen.'),
 (7, 7, 'Die kleine Schwarzwaldbahn', '', 'Ilse Varga', 'Clara Holm', 'Familie', '85', 7,
  8.0, '0', '2', '1', 'DVD-5', 'Original-DVD', 1, '2014',
  'Zwei Kinder retten eine stillgelegte Bahnstrecke.'),
 (8, 8, 'Schatten im Hafen', 'Harbour Shadows', 'Jonas Brecht', 'Felix Brandt, Eva Kranz',
  'Krimi', '112', 7, 10.0, '16', '2', '1', 'DVD-9', 'Original-DVD', 1, '2009',
  'Eine Kommissarin ermittelt in der Nacht vor dem großen Sturm.');
insert into sprachen (nummer, sprache, tonformat, kanaele) values
  (1, 'Deutsch', 'Dolby Digital', '5.1'), (1, 'Englisch', 'DTS', '5.1');
insert into untertitel (nummer, sprache, attribute) values (1, 'Deutsch', '');
SQL

screenshot_start "$build" "$catalog"
# the fourth row (the entry with languages and subtitles) lies three rows below the first
xdotool mousemove $((X + 300)) $((Y + 98)) click 1
sleep 1
mkdir -p "$(dirname "$shot")"
import -window "$main" "$shot"
echo "$shot"
