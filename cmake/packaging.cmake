# Installation layout and the Debian package (cmake --build build --target package).
#
# The program looks for its files beside its executable, so the executable and those files share
# one private folder, /usr/lib/velmora; /usr/bin/velmora links to it. Architecture-independent
# files (sound, logo, the database schema for the server) live in /usr/share/velmora, and the
# sound and logo are linked into the program's folder. The workstation's settings file is
# /etc/velmora/My.ini, a configuration file kept across upgrades.

set(VELMORA_PACKAGE_MAINTAINER "Velmora maintainers <maintainers@velmora.example>"
  CACHE STRING "Maintainer field of the Debian package (name <address>)")
set(VELMORA_ODBC_DRIVER "MySQL ODBC 3.51 Driver")
set(VELMORA_ODBC_MARKER "MariaDB Connector/ODBC, registered by the velmora package")

set(PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PKG_OUT}/control)

# Links, made here and installed as links.
file(CREATE_LINK ../lib/velmora/velmora ${PKG_OUT}/velmora-bin-link SYMBOLIC)
file(CREATE_LINK ../../share/velmora/checkout.mp3 ${PKG_OUT}/checkout.mp3 SYMBOLIC)
file(CREATE_LINK ../../share/velmora/Img ${PKG_OUT}/Img SYMBOLIC)

# Maintainer scripts, changelog and manual page, filled in and compressed as Debian wants them.
foreach(script postinst postrm)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${script}.in ${PKG_OUT}/control/${script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
file(WRITE ${PKG_OUT}/control/conffiles "/etc/velmora/My.ini\n")
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${PKG_OUT}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/velmora.1 ${PKG_OUT}/velmora.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/velmora-upgrade-database.8 ${PKG_OUT}/velmora-upgrade-database.8 @ONLY)
foreach(doc changelog velmora.1 velmora-upgrade-database.8)
  execute_process(COMMAND gzip -9nc ${PKG_OUT}/${doc} OUTPUT_FILE ${PKG_OUT}/${doc}.gz)
endforeach()

install(TARGETS velmora RUNTIME DESTINATION lib/velmora)
install(FILES ${PKG_OUT}/checkout.mp3 ${PKG_OUT}/Img DESTINATION lib/velmora)
install(FILES ${PKG_OUT}/velmora-bin-link DESTINATION bin RENAME velmora)
install(FILES assets/checkout.mp3 db/schema.sql DESTINATION share/velmora)
install(FILES assets/Velmora.PNG DESTINATION share/velmora/Img)
install(FILES packaging/velmora.desktop DESTINATION share/applications)
install(FILES assets/img/velmora.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PKG_OUT}/velmora.1.gz DESTINATION share/man/man1)
install(FILES ${PKG_OUT}/velmora-upgrade-database.8.gz DESTINATION share/man/man8)
install(PROGRAMS packaging/velmora-upgrade-database DESTINATION sbin)
install(FILES packaging/copyright ${PKG_OUT}/changelog.gz DESTINATION share/doc/velmora)
install(FILES packaging/My.ini DESTINATION /etc/velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front-office program of the hotel")
set(CPACK_PACKAGE_DESCRIPTION
  "Velmora is the front desk's program of a single hotel. Clerks sign in, see the
guests in the house, take reservations and walk-ins, check guests in and out,
move and extend stays, settle corporate bills, keep the board of room states,
write door key cards on a USB serial encoder and export each stay's invoice
workbook. Every workstation shares one MySQL-compatible database, reached
through MariaDB Connector/ODBC.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the program links come from dpkg-shlibdeps; what it loads at run time is named here:
# the Qt plug-ins for the screen, ODBC and pictures, the ODBC driver and the tool that registers it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6sql6-odbc, libqt6svg6, libodbc2, odbcinst, odbc-mariadb, adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-dejavu-core, xdg-utils")
# The database upgrade command runs the schema through the command-line client.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-client | default-mysql-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PKG_OUT}/control/postinst ${PKG_OUT}/control/postrm ${PKG_OUT}/control/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/var/;/\\\\.git/")
include(CPack)
