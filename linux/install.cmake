# Where the program's files go (cmake --install, and the .deb CPack builds
# from the same rules): the binary and vek-report beside it (the summary
# window's "Open report" runs it), the translations, the launcher and the
# icons of the hicolor theme. Everything is in component "desktop", so the
# package holds the program and nothing else of the build.
include(GNUInstallDirs)

install(TARGETS vek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
# By its file: tools/ is added after this folder.
install(PROGRAMS $<TARGET_FILE:vek-report> DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
install(FILES ${vek_qm_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/vek/translations
        COMPONENT desktop)
install(FILES vek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
foreach(size 16 24 32 48)
  install(FILES ${icon_dir}/stopwatch_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME vek.png COMPONENT desktop)
endforeach()
install(FILES ${vek_scalable_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME vek.svg COMPONENT desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The VEK authors <vek@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diary of what you are doing, asked for from the tray")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sits in the tray as a stopwatch, asks every so many minutes what you are\n doing and appends the answer, time-stamped, to a plain-text log.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only recommended by Qt's own packages, but without it there is no X11
# platform for Qt to run on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};VEK;desktop;/")
include(CPack)
