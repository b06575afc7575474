# The install layout of a desktop application, and the Debian package made
# from it with `cpack -G DEB`:
#   bin/                         tq2280vx, tq2280vxctl
#   share/tq2280vx/              config.xml, language/, skin/ (the program folder)
#   lib/udev/rules.d/            the access rule (resources/CMakeLists.txt)
#   share/applications/, share/metainfo/, share/icons/hicolor/
#   share/man/man1/, share/doc/tq2280vx/
#   share/bash-completion/completions/   tq2280vxctl's completion
include(GNUInstallDirs)

set(TQ_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(TQ_APP_ID io.tq2280vx.Settings)

if(TARGET tq2280vx)
  install(TARGETS tq2280vx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS tq2280vxctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where Debian's bash-completion loads a command's completion on first use.
install(FILES ${CMAKE_SOURCE_DIR}/resources/bash-completion/tq2280vxctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(TQ_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/tq2280vx)
install(FILES ${CMAKE_SOURCE_DIR}/resources/config.xml DESTINATION ${TQ_SHARE_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/language DESTINATION ${TQ_SHARE_DIR})
foreach(extra skin Emoji)
  if(EXISTS ${CMAKE_SOURCE_DIR}/resources/${extra})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/${extra} DESTINATION ${TQ_SHARE_DIR})
  endif()
endforeach()
install(FILES ${TQ_DESKTOP_DIR}/tq2280vx-256.png DESTINATION ${TQ_SHARE_DIR}/skin/logo
        RENAME logo.png)

install(FILES ${TQ_DESKTOP_DIR}/${TQ_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TQ_DESKTOP_DIR}/${TQ_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TQ_DESKTOP_DIR}/tq2280vx.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${TQ_DESKTOP_DIR}/tq2280vx-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tq2280vx.png)
endforeach()

# Manual pages and the changelog go compressed, as Debian wants them.
find_program(GZIP gzip REQUIRED)
set(TQ_GZ_DIR ${CMAKE_BINARY_DIR}/gz)
set(TQ_GZ_OUTPUTS "")
foreach(page tq2280vx.1 tq2280vxctl.1)
  add_custom_command(OUTPUT ${TQ_GZ_DIR}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ_GZ_DIR}
    COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/docs/man/${page} > ${TQ_GZ_DIR}/${page}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page})
  list(APPEND TQ_GZ_OUTPUTS ${TQ_GZ_DIR}/${page}.gz)
  install(FILES ${TQ_GZ_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The changelog's first entry carries this build's version and date.
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
add_custom_command(OUTPUT ${TQ_GZ_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TQ_GZ_DIR}
  COMMAND ${GZIP} -9n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${TQ_GZ_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog)
list(APPEND TQ_GZ_OUTPUTS ${TQ_GZ_DIR}/changelog.gz)
add_custom_target(tq_compressed_docs ALL DEPENDS ${TQ_GZ_OUTPUTS})
set(TQ_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tq2280vx)
install(FILES ${CMAKE_SOURCE_DIR}/resources/debian/copyright DESTINATION ${TQ_DOC_DIR})
install(FILES ${TQ_GZ_DIR}/changelog.gz DESTINATION ${TQ_DOC_DIR})

# The Debian package.
set(CPACK_PACKAGE_NAME tq2280vx)
set(CPACK_PACKAGE_VERSION ${TQ_BUILD_VERSION})
set(CPACK_PACKAGE_CONTACT "TQ2280VX developers <tq2280vx@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration application for the TQ2280VX gaming mouse")
# The long description, one paragraph; CPack puts the summary before it.
set(CPACK_PACKAGE_DESCRIPTION
    "Finds the TQ2280VX gaming mouse on its cable or wireless receiver and\nchanges what it keeps: DPI levels and colours, report rate, lift-off,\nsensor and scroll options, the eight buttons, macros and five profiles.\nA command-line tool, tq2280vxctl, works on the same settings.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tq2280vx.invalid/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the window draws with (Latin and Cyrillic; Chinese and Japanese;
# emoji) and Qt's own translations, so its colour dialog follows the language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-open-sans, fonts-noto-cjk, fonts-noto-color-emoji, qt6-translations-l10n, gsettings-desktop-schemas")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/resources/debian/postinst ${CMAKE_SOURCE_DIR}/resources/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_TQ_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_TQ_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStage.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
