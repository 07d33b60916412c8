# The Debian package, built by `cpack -G DEB` in a build folder (scripts/dev.sh
# package). Its dependencies come from dpkg-shlibdeps: Debian's own Qt and
# SQLite, nothing bundled.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME olv)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR Thornvale)
set(CPACK_PACKAGE_CONTACT "Thornvale order-entry developers <olv-dev@thornvale.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "order entry for a small shop")
# The synopsis comes first from the summary; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[The clerk finds or adds a customer, builds an order item by item, checks it
out (totals, payment type, card checks, a simulated credit authorisation),
and later ships the order and looks up its status. Everything lives in one
SQLite file, olv.mdb, in the shop's folder.

olv-makedb makes a shop's folder; olv-shop, which the desktop entry runs,
starts the program in it.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps sees linked libraries only. The forms are laid out for
# Liberation's font metrics; menus and title bars take Qt's default sans-serif,
# which on a machine with Liberation alone resolves to a monospaced face.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
