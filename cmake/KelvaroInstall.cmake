# Installing Kelvaro like any desktop application: the program in bin/, its reference database
# and icon in share/kelvaro/ (the launcher starts it there, since it reads both from its working
# directory), a launcher, icons of the hicolor theme, AppStream metadata and a Debian package.
include(GNUInstallDirs)

set(KELVARO_APP_ID it.kelvaro.Kelvaro)
set(KELVARO_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvaro)

# Every library comes from the system: no run path to rewrite.
set_target_properties(kelvaro kelvaro-calcolo PROPERTIES INSTALL_RPATH "")
install(TARGETS kelvaro kelvaro-calcolo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KELVARO_RUN_DIR}/data.sqlite ${CMAKE_SOURCE_DIR}/resources/images/app_icon.png
        DESTINATION ${KELVARO_DATA_DESTINATION})

set(KELVARO_DESKTOP_EXEC kelvaro)
set(KELVARO_DESKTOP_PATH ${CMAKE_INSTALL_FULL_DATADIR}/kelvaro)
configure_file(${CMAKE_SOURCE_DIR}/dist/${KELVARO_APP_ID}.desktop.in
               ${CMAKE_BINARY_DIR}/dist/${KELVARO_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${KELVARO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${KELVARO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/kelvaro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KELVARO_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VENDOR "Kelvaro")
set(CPACK_PACKAGE_CONTACT "Kelvaro <kelvaro@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Summer saving of a solar shading device (Italian interface)")
# The package installs where the build was configured to (scripts/package uses /usr).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the platform plugin at run time and the time stamps of the reports need the zone data.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, tzdata")
include(CPack)
