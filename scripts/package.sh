#!/usr/bin/env bash
# Builds the Debian package dvdkorvel_<version>_<arch>.deb into build-package/ (the program
# only, installed under /usr; its library dependencies computed by dpkg-shlibdeps).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
# dpkg-shlibdeps comes with dpkg-dev
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 dpkg-dev
fi
out="$here/build-package"
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$out"
(cd "$out" && cpack -G DEB)
ls "$out"/*.deb
