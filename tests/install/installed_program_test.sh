#!/bin/sh
# Installs the program into a scratch prefix and checks it as a distribution would: the tree,
# the desktop entry and metainfo validators, and a start from a read-only prefix that lays out
# the user's program folder and finds it again at the next start. A writable build folder
# must still keep everything beside the executable.
#
#   installed_program_test.sh <build folder>
set -eu

build=$(cd "$1" && pwd)
work=$(mktemp -d)
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() { echo "FAIL: $*" >&2; exit 1; }

id=de.quarndesk.dvdkorvel
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# --- the installed tree ---
for f in bin/dvdkorvel bin/dvdkorvel-jetread \
         share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/man/man1/dvdkorvel.1.gz \
         share/doc/dvdkorvel/copyright share/doc/dvdkorvel/changelog.gz; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/dvdkorvel" ] || fail "bin/dvdkorvel is not executable"
[ -x "$prefix/bin/dvdkorvel-jetread" ] || fail "bin/dvdkorvel-jetread is not executable"
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "icon size $size missing"
    # a PNG's width and height stand at bytes 16..23 of its header
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "icon $size is $dims"
done
# the program writes its catalog, profiles and templates itself; install copies none of them
leftover=$(find "$prefix" -name 'movies.mdb' -o -name Druckprofile -o -name Templates \
    -o -name 'tst_*' -o -name 'bench_*' -o -name 'korvel-*')
[ -z "$leftover" ] || fail "installed by mistake: $leftover"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" \
    || fail "metainfo"

# --- starts of the installed program ---
# waits until the program (pid $1) holds the catalog $2 open, at most 30 s
holds_catalog() {
    for _ in $(seq 150); do
        kill -0 "$1" 2>/dev/null || return 1
        for fd in /proc/"$1"/fd/*; do
            [ "$(readlink "$fd" 2>/dev/null)" = "$2" ] && return 0
        done
        sleep 0.2
    done
    return 1
}
start() { # start <executable> <home>
    HOME=$2 XDG_CONFIG_HOME=$2/.config XDG_RUNTIME_DIR=$2/run QT_QPA_PLATFORM=offscreen \
        env -u XDG_DATA_HOME "$1" >"$2/out.log" 2>&1 &
    app=$!
}
stop() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; app=""; }
fresh_home() { mkdir -p "$1/run" "$1/.config" && chmod 700 "$1/run"; }

chmod -R a-w "$prefix"
home=$work/home
fresh_home "$home"
folder="$home/.local/share/Quarndesk/DVD Korvel"
catalog="$folder/movies.mdb"

start "$prefix/bin/dvdkorvel" "$home"
holds_catalog "$app" "$catalog" || { cat "$home/out.log" >&2; fail "first start: no catalog in $folder"; }
stop
[ "$(ls "$folder/Druckprofile" | wc -l)" -eq 3 ] || fail "three default print profiles expected"
[ -n "$(ls "$folder/Templates")" ] || fail "standard templates missing"
# up to date: the same schema as the catalog the build lays out
sqlite3 "$build/bin/movies.mdb" .schema >"$work/schema.build"
sqlite3 "$catalog" .schema >"$work/schema.user"
cmp -s "$work/schema.build" "$work/schema.user" || fail "the user's catalog is not up to date"
[ ! -e "$prefix/bin/movies.mdb" ] || fail "the catalog went into the installed tree"

sqlite3 "$catalog" "insert into haupt (nummer, visiblenr, titel) values (1, 1, 'Der dritte Mann');"
start "$prefix/bin/dvdkorvel" "$home"
holds_catalog "$app" "$catalog" || { cat "$home/out.log" >&2; fail "second start: catalog not opened"; }
stop
[ "$(sqlite3 "$catalog" 'select titel from haupt')" = "Der dritte Mann" ] \
    || fail "second start lost the saved entry"

# --- the installed program finds its Jet reader: a conversion without a window ---
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/dvdkorvel" --convert \
    "$source/tests/data/jet/catalog-oldest.mdb" "$work/converted.mdb" >"$work/convert.log" 2>&1 \
    || { cat "$work/convert.log" >&2; fail "the installed program does not convert"; }
[ "$(sqlite3 "$work/converted.mdb" 'select count(*) from haupt')" = 6 ] \
    || fail "the converted catalog lacks its entries"

# --- a writable build folder keeps its files beside the executable ---
own=$work/buildfolder
mkdir -p "$own"
cp "$build/bin/dvdkorvel" "$own/"
"$build/bin/korvel-mkcatalog" "$own/movies.mdb"
home2=$work/home2
fresh_home "$home2"
start "$own/dvdkorvel" "$home2"
holds_catalog "$app" "$own/movies.mdb" || { cat "$home2/out.log" >&2; fail "build folder not used"; }
stop
[ -d "$own/Druckprofile" ] && [ -d "$own/Templates" ] || fail "build folder not laid out"
[ ! -e "$home2/.local/share/Quarndesk" ] || fail "a build folder start wrote the user's folder"
# --- a folder that cannot be written, without an installed tree around it ---
# Only a user other than root meets a read-only folder: run as "nobody" where we are root.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    chmod 755 "$work"
    locked=$work/locked
    mkdir -p "$locked"
    cp "$build/bin/dvdkorvel" "$locked/"
    chmod 555 "$locked"
    home3=$work/home3
    fresh_home "$home3"
    chown -R nobody "$home3"
    HOME=$home3 XDG_CONFIG_HOME=$home3/.config XDG_RUNTIME_DIR=$home3/run \
        QT_QPA_PLATFORM=offscreen setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -u XDG_DATA_HOME "$locked/dvdkorvel" >"$work/out3.log" 2>&1 &
    app=$!
    holds_catalog "$app" "$home3/.local/share/Quarndesk/DVD Korvel/movies.mdb" \
        || { cat "$work/out3.log" >&2; fail "a read-only folder did not lead to the user's folder"; }
    stop
else
    echo "SKIP: read-only folder as another user (needs root and setpriv)"
fi
echo "installed program: passed"
