# Where the program's files go (cmake --install, and the .deb CPack builds
# from the same rules): the binary and vek-report beside it (the summary
# window's "Open report" runs it), the translations, the launcher, the
# icons of the hicolor theme, the AppStream metadata, the manual pages and
# the package's copyright and changelog. Everything is in component
# "desktop", so the package holds the program and nothing else of the build.
include(GNUInstallDirs)

# Who answers for the package: its Maintainer, the copyright's contact, the
# changelog's signature and the metadata's update contact. A release sets
# its real address here.
set(VEK_MAINTAINER "The VEK authors <vek@${VEK_HOME_PAGE_HOST}>" CACHE STRING
    "Maintainer of the .deb: name <address>")
string(REGEX REPLACE "^.*<(.*)>$" "\\1" VEK_MAINTAINER_ADDRESS "${VEK_MAINTAINER}")
set(VEK_COMPANY "The VEK authors" CACHE STRING "Who makes VEK, as the package names them")
# The AppStream id: the home page's host turned round, so it changes with
# the one setting that names where VEK lives.
string(REPLACE "." ";" host_parts "${VEK_HOME_PAGE_HOST}")
list(REVERSE host_parts)
list(JOIN host_parts "." VEK_APPSTREAM_ID)
set(VEK_APPSTREAM_ID "${VEK_APPSTREAM_ID}.vek")

# The newest changelog entry dates the release: the metadata and the manual
# pages take its day.
set(package_dir ${CMAKE_CURRENT_SOURCE_DIR}/package)
file(STRINGS ${package_dir}/changelog.in trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*  " "" trailer_date "${trailer}")
execute_process(COMMAND date -u -d "${trailer_date}" +%Y-%m-%d OUTPUT_VARIABLE VEK_RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_file(${package_dir}/vek.metainfo.xml.in ${doc_dir}/${VEK_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${package_dir}/copyright.in ${doc_dir}/copyright @ONLY)
configure_file(${package_dir}/changelog.in ${doc_dir}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/man/vek.1.in ${doc_dir}/vek.1 @ONLY)

# Debian's changelog is compressed, without a time stamp in the gzip header.
add_custom_command(OUTPUT ${doc_dir}/changelog.gz
                   COMMAND gzip -9nc ${doc_dir}/changelog > ${doc_dir}/changelog.gz
                   DEPENDS ${doc_dir}/changelog)
# vek-report's manual page from its own --help, so its options are listed
# as the program has them; the rest of the page is vek-report.h2m. The date
# is the release's, so the page is the same at every build.
execute_process(COMMAND date -u -d "${VEK_RELEASE_DATE}" +%s OUTPUT_VARIABLE release_epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(VEK_HELP2MAN help2man REQUIRED)
add_custom_command(OUTPUT ${doc_dir}/vek-report.1
                   COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${release_epoch}
                           ${VEK_HELP2MAN} --no-info --section=1
                           --include=${PROJECT_SOURCE_DIR}/doc/man/vek-report.h2m
                           --output=${doc_dir}/vek-report.1 $<TARGET_FILE:vek-report>
                   DEPENDS vek-report ${PROJECT_SOURCE_DIR}/doc/man/vek-report.h2m VERBATIM)
# Manual pages are compressed too.
foreach(page vek vek-report)
  add_custom_command(OUTPUT ${doc_dir}/${page}.1.gz
                     COMMAND gzip -9nc ${doc_dir}/${page}.1 > ${doc_dir}/${page}.1.gz
                     DEPENDS ${doc_dir}/${page}.1)
endforeach()
add_custom_target(vek_package_docs ALL DEPENDS ${doc_dir}/changelog.gz ${doc_dir}/vek.1.gz
                  ${doc_dir}/vek-report.1.gz)

install(TARGETS vek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
# By its file: tools/ is added after this folder.
install(PROGRAMS $<TARGET_FILE:vek-report> DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
# A stripped install (cmake --install --strip, and the package) strips both
# programs as Debian does: the symbols and the compiler's notes go.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program vek vek-report)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              --strip-unneeded
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()" COMPONENT desktop)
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
install(FILES ${doc_dir}/${VEK_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT desktop)
install(FILES ${doc_dir}/vek.1.gz ${doc_dir}/vek-report.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT desktop)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vek
        COMPONENT desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VEK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diary of what you are doing, asked for from the tray")
# CPack puts the summary above these lines and indents them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[VEK sits in the notification area as a stopwatch. Every so many minutes
it asks what you are doing now in a small window and appends the
answer, time-stamped, to a plain-text log. It completes what you type
from your recent answers, asks only in your working hours and not while
you are away, and shows today and this week in a summary window.

vek-report, included, tells where the time went: a summary per answer
or category, rows per day, week or month, or a timeline; as text, CSV,
JSON or an HTML page.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VEK_HOME_PAGE_URL}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, with their versions, as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only recommended by Qt's own packages, but without it there is no X11
# platform for Qt to run on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Shipped without their symbols, as Debian wants programs.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};VEK;desktop;/")
include(CPack)
