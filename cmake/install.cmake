# The installed layout and the Debian package.
#
#   bin/vestrel, bin/vestrel-cli                      (install rules beside their targets)
#   share/vestrel/tables/{STP,STC,RST,RSC}            the tables
#   share/vestrel/estar-input/                        the table generator's input data
#   share/vestrel/icru90-key-data.txt                 and the key data beside it
#   share/applications/vestrel.desktop                the menu entry
#   share/icons/hicolor/scalable/apps/vestrel.svg     its icon
#
# The programs look for the tables in <bindir>/../share/vestrel/tables when the working
# directory holds none (FindDataFolder in src/data), so the folders below are written as they
# stand and not through GNUInstallDirs, whose data folder may be configured elsewhere.

foreach(folder STP STC RST RSC)
  install(DIRECTORY ${VESTREL_TABLES_DIR}/${folder} DESTINATION share/vestrel/tables)
endforeach()
install(DIRECTORY ${VESTREL_ESTAR_INPUT_DIR}/ DESTINATION share/vestrel/estar-input)
install(FILES ${VESTREL_KEY_DATA_FILE} DESTINATION share/vestrel)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/vestrel.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/vestrel.svg
        DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestrel)
set(CPACK_PACKAGE_VENDOR "Vestrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stopping powers of electrons as tables and log-log charts")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows mass collision, radiative and total stopping powers, csda ranges, radiation yields and restricted collision stopping powers of electrons in elements, compounds and mixtures; evaluates them at any energy and writes equal-interval tables. Includes vestrel-cli for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vestrel developers <vestrel@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Library dependencies come from dpkg-shlibdeps; the platform plugins and fonts are loaded at
# run time and are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-ipafont-gothic, fonts-noto-cjk")
include(CPack)
