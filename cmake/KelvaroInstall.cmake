# Installing Kelvaro like any desktop application: the programs in bin/, their reference database
# and icon in share/kelvaro/ (the programs find it there from any folder), a launcher, icons of
# the hicolor theme, AppStream metadata, manual pages, the documents of the data sources, and a
# Debian package. KELVARO_APP_ID and KELVARO_DATA_DESTINATION are set by the top-level file.
set(KELVARO_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvaro)

# Every library comes from the system: no run path to rewrite.
set_target_properties(kelvaro kelvaro-calcolo PROPERTIES INSTALL_RPATH "")
install(TARGETS kelvaro kelvaro-calcolo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped installation (the Debian package, cmake --install --strip) also drops the sections
# that only name the compiler, as Debian's own packaging does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program kelvaro kelvaro-calcolo)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES ${KELVARO_RUN_DIR}/data.sqlite ${CMAKE_SOURCE_DIR}/resources/images/app_icon.png
        DESTINATION ${KELVARO_DATA_DESTINATION})

install(FILES ${CMAKE_SOURCE_DIR}/dist/${KELVARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${KELVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The project files (.kelvaro) as a file type of their own, which the launcher opens.
install(FILES ${CMAKE_SOURCE_DIR}/dist/${KELVARO_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${KELVARO_APP_ID}.xml)
foreach(size 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/dist/icons/kelvaro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KELVARO_APP_ID}.png)
endforeach()

# Manual pages (one source per program, with the version put in) and the Debian changelog,
# compressed as Debian wants them: at the highest level, with no name or time stamp inside.
find_program(KELVARO_GZIP gzip REQUIRED)
set(kelvaro_compressed)
function(kelvaro_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${KELVARO_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  set(kelvaro_compressed ${kelvaro_compressed} ${output} PARENT_SCOPE)
endfunction()

set(KELVARO_VERSION ${PROJECT_VERSION})
foreach(page kelvaro kelvaro-calcolo)
  configure_file(${CMAKE_SOURCE_DIR}/dist/man/${page}.1 ${CMAKE_BINARY_DIR}/dist/man/${page}.1 @ONLY)
  kelvaro_gzip(${CMAKE_BINARY_DIR}/dist/man/${page}.1 ${CMAKE_BINARY_DIR}/dist/man/${page}.1.gz)
  # In man1 itself, not man/it: the programs speak Italian only, and man1 is where man looks first.
  install(FILES ${CMAKE_BINARY_DIR}/dist/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# A package without a Debian revision is native: its changelog is changelog.gz.
kelvaro_gzip(${CMAKE_SOURCE_DIR}/dist/debian/changelog ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_target(kelvaro_dist ALL DEPENDS ${kelvaro_compressed})

install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz ${CMAKE_SOURCE_DIR}/dist/debian/copyright
              ${CMAKE_SOURCE_DIR}/data/SOURCES.md ${CMAKE_SOURCE_DIR}/data/SOURCES-ombreggiatura.md
        DESTINATION ${KELVARO_DOC_DESTINATION})
install(FILES ${CMAKE_SOURCE_DIR}/examples/finestre.csv DESTINATION ${KELVARO_DOC_DESTINATION}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/dist/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvaro)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VENDOR "Kelvaro")
set(CPACK_PACKAGE_CONTACT "Kelvaro <kelvaro@kelvaro.it>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "summer saving of a solar shading device (Italian interface)")
# The extended description, under the summary: paragraphs separated by an empty line, lines of at
# most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kelvaro estimates, for one glazed surface of a building, how much the summer
solar heat gain (June, July, August) falls when a solar shading device is
fitted, and how much non-renewable primary energy the cooling system saves:
the figure declared to the energy agency Orvida.

It estimates g_tot of glazing plus screen (UNI EN ISO 52022-1 simplified
method, UNI EN 14500 factors), looks up the shading factors of overhangs,
fins and obstructions (UNI/TS 11300-1) and writes plain-text declaration
reports. kelvaro-calcolo computes the same saving for many glazed surfaces
from a CSV file. The interface and the manual pages are in Italian.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kelvaro.it/")
# A Debian package installs under /usr, whatever prefix the build was configured with: the
# programs find their data relative to themselves.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the platform plugin and its Italian translations at run time, the time stamps of the
# reports need the zone data, and the declarations' PDF is set in DejaVu Sans Mono.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, tzdata, fonts-dejavu-core")
include(CPack)
