# What a company installs: `make package` builds openbuy_<version>_amd64.deb from the
# RelWithDebInfo build (cpack, stripped). The program finds its shipped files in
# share/openbuy beside its bin folder and keeps cfg.ini and the single-user database in each
# user's data folder (see TConfiger::ProgramDir).
include(GNUInstallDirs)

install(TARGETS openbuy openbuy-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The settings a new user starts from: the single-user database, as a new build has them.
set(DEST ${CMAKE_BINARY_DIR}/package-files/cfg.ini)
include(${PROJECT_SOURCE_DIR}/resources/write-default-cfg.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/resources/readme.txt ${PROJECT_SOURCE_DIR}/resources/whatsnew.txt
              ${CMAKE_BINARY_DIR}/package-files/cfg.ini
        DESTINATION ${CMAKE_INSTALL_DATADIR}/openbuy)
install(FILES ${PROJECT_SOURCE_DIR}/resources/openbuy.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/pictures/logo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps RENAME openbuy.png)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/resources/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/openbuy)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME openbuy)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "OpenBuy maintainers <openbuy@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "purchasing management for one company (采购管理系统)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "purchasing management for one company (采购管理系统)
 OpenBuy records purchase plans, applications, inquiries, orders, arrivals,
 quality inspections, invoices, payments and other payables, follows how far
 every plan, application and order line has been carried out and what is owed
 to every supplier, and prints and exports reports. Chinese user interface;
 one SQLite file for a single workstation or a PostgreSQL server for several.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The libraries come from the programs themselves; the plug-ins Qt loads at run time (the
# database drivers, the desktop's platform plug-in, which Qt only recommends and an install
# without recommended packages would leave out) and the fonts of the Chinese texts are
# named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, fonts-arphic-uming | fonts-wqy-microhei")
# pg_dump and pg_restore back a server database up; the Chinese texts of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, qt6-translations-l10n, xdg-utils")
include(CPack)
