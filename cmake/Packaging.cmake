# The Debian package (cpack -G DEB in the build folder, or scripts/package.sh): the installed
# tree under /usr, its library dependencies computed by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME dvdkorvel)
set(CPACK_PACKAGE_VENDOR Quarndesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quarndesk <dvdkorvel@quarndesk.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Katalog der eigenen DVD-Sammlung")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quarndesk <dvdkorvel@quarndesk.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the file choosers and message boxes speak German through Qt's own translations
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION "DVD Korvel führt den Katalog einer privaten DVD-Sammlung in einer
einzigen Katalogdatei: eine sortierbare, durchsuchbare Liste mit Eingabe von
Hand, vom Datenträger oder per Online-Suche, Verleih, Detailansicht mit
Strichcode, Druck über Druckprofile, HTML- und Tabellen-Export und Wunschliste.")
include(CPack)
