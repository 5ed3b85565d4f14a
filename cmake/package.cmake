# The installation and its Debian package (`make package`): the two programs, the data with the
# glyphs drawn at build time, a menu entry, icons, software-centre metadata, manual pages and the
# copyright and changelog a Debian package carries.
include(GNUInstallDirs)

set(ORCADE_APP_ID "org.orcade.Orcade")
set(ORCADE_HOMEPAGE "https://orcade.example.org" CACHE STRING "The game's home page, named in the package and its metadata")
set(ORCADE_SCREENSHOTS_URL "${ORCADE_HOMEPAGE}/docs" CACHE STRING "Where the pictures of docs/ are published, for the metadata's screenshots")
set(ORCADE_MAINTAINER "The Orcade developers <maintainers@orcade.example.org>" CACHE STRING "The package's maintainer")
set(ORCADE_RELEASE_DATE "2026-12-25" CACHE STRING "The release's date, YYYY-MM-DD")
set(ORCADE_DEB_REVISION "1" CACHE STRING "The Debian revision of the package")
set(ORCADE_DEB_VERSION "${PROJECT_VERSION}-${ORCADE_DEB_REVISION}")

set(PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")
set(STAGE "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY ${STAGE})

configure_file(${PACKAGING_DIR}/${ORCADE_APP_ID}.metainfo.xml.in ${STAGE}/${ORCADE_APP_ID}.metainfo.xml @ONLY)
configure_file(${PACKAGING_DIR}/copyright ${STAGE}/copyright @ONLY)
configure_file(${PACKAGING_DIR}/orcade.6 ${STAGE}/orcade.6 @ONLY)
configure_file(${PACKAGING_DIR}/orcade-sim.6 ${STAGE}/orcade-sim.6 @ONLY)
# The changelog's date is the release's, at noon UTC, in the form of Debian's changelogs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} -c
  "import email.utils,datetime,sys; d=datetime.datetime.strptime(sys.argv[1],'%Y-%m-%d').replace(hour=12,tzinfo=datetime.timezone.utc); print(email.utils.format_datetime(d))"
  ${ORCADE_RELEASE_DATE} OUTPUT_VARIABLE ORCADE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PACKAGING_DIR}/changelog.in ${STAGE}/changelog @ONLY)

# Icons, manual pages and the changelog are made at build time: drawn, and compressed without
# time stamps so that two builds give the same package.
set(ICON_SIZES 48 64 128 256 512)
set(ICON_FILES)
foreach(size ${ICON_SIZES})
  list(APPEND ICON_FILES ${STAGE}/icons/${size}x${size}/apps/${ORCADE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${ICON_FILES}
  COMMAND ${Python3_EXECUTABLE} ${PACKAGING_DIR}/make_icons.py ${STAGE}/icons ${ORCADE_APP_ID}
  DEPENDS ${PACKAGING_DIR}/make_icons.py ${CMAKE_SOURCE_DIR}/web/assemble.py
  COMMENT "Drawing the desktop icons")
set(GZIPPED)
foreach(f orcade.6 orcade-sim.6 changelog)
  add_custom_command(OUTPUT ${STAGE}/${f}.gz
    COMMAND gzip -9 -n -c ${STAGE}/${f} > ${STAGE}/${f}.gz
    DEPENDS ${STAGE}/${f})
  list(APPEND GZIPPED ${STAGE}/${f}.gz)
endforeach()
add_custom_target(orcade_package_files ALL DEPENDS ${ICON_FILES} ${GZIPPED})

# Games go to games/, as Debian keeps them.
install(TARGETS orcade orcade-sim RUNTIME DESTINATION games)
# The data folder goes whole: the programs find it at ../share/orcade from their own folder.
install(DIRECTORY ${ORCADE_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orcade)
install(FILES ${ORCADE_GLYPH_ATLAS} DESTINATION ${CMAKE_INSTALL_DATADIR}/orcade)
install(FILES ${PACKAGING_DIR}/${ORCADE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${STAGE}/${ORCADE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ICON_SIZES})
  install(FILES ${STAGE}/icons/${size}x${size}/apps/${ORCADE_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${STAGE}/orcade.6.gz ${STAGE}/orcade-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${STAGE}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${STAGE}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog.Debian.gz)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orcade")
set(CPACK_PACKAGE_VENDOR "The Orcade developers")
set(CPACK_PACKAGE_CONTACT "${ORCADE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade game: steer an orc past towers that rise and fire")
set(CPACK_PACKAGE_DESCRIPTION "A single-player 3D arcade game for touch screens, mouse, keyboard and game\ncontrollers. You steer an orc across a small level; towers rise from the ground\non a schedule and fire at him. Collect coins and keys, pick up bonuses, win a\nlevel with enough keys and spend the coins in the shop. A campaign of 22\nlevels, two bonus levels and a survival level, in English and Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${ORCADE_DEB_REVISION}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORCADE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts are drawn with DejaVu Sans, which the system keeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
