# What `cmake --install` puts where (GNUInstallDirs), and the Debian package
# CPack builds from it (cpack -G DEB in the build folder; tools/package.sh).
#
#   bin/tobrix, bin/tobrix-sim                      the desktop player, the headless runner
#   lib/tobrix/tobrix-board-http.so                 the player's leaderboard requests (loaded for --board)
#   share/tobrix/resources/{sd,hd}                  the game's data (the programs look here,
#                                                   relative to their own folder)
#   share/applications/org.tobrix.tobrix.desktop    the menu entry
#   share/metainfo/org.tobrix.tobrix.metainfo.xml   AppStream metadata for software centres
#   share/icons/hicolor/NxN/apps/org.tobrix.tobrix.png   icons, 16 to 512 (tools/art/desktop_art.py)
#   share/man/man6/tobrix.6, tobrix-sim.6            manual pages
#   share/doc/tobrix/                               README, ARCHITECTURE, the credits
include(GNUInstallDirs)
set(TOBRIX_APP_ID org.tobrix.tobrix)
set(packaging ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(TOBRIX_TREE ${packaging} DIRECTORY)

if(TARGET tobrix)
  install(TARGETS tobrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS tobrix-board-http LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tobrix)
  install(FILES ${packaging}/${TOBRIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/${TOBRIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${packaging}/icons/tobrix-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TOBRIX_APP_ID}.png)
  endforeach()
  install(FILES ${packaging}/tobrix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(TARGET tobrix-sim)
  install(TARGETS tobrix-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${packaging}/tobrix-sim.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
# resources/hd is a link to sd: it stays one.
install(DIRECTORY ${TOBRIX_TREE}/resources/sd ${TOBRIX_TREE}/resources/hd
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tobrix/resources)
install(FILES ${TOBRIX_TREE}/README.md ${TOBRIX_TREE}/ARCHITECTURE.md ${TOBRIX_TREE}/resources/CREDITS.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TOBRIX_TREE}/apps/tobrix-sim/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME tobrix-sim.md)

# --- the Debian package -------------------------------------------------------
# The version is the one the game shows on its title screen.
file(STRINGS ${TOBRIX_TREE}/Classes/Config/GameConfig.h version_line REGEX "kVersionText\\[\\] = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TOBRIX_VERSION "${version_line}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobrix)
set(CPACK_PACKAGE_VERSION ${TOBRIX_VERSION})
set(CPACK_PACKAGE_CONTACT "The tobrix developers <tobrix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steal the treats from a sleeping cat without waking it")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "casual game: steal the treats from a sleeping cat
 Drag the treats down the screen with the mouse, one at a time, without
 waking the cat. Includes tobrix-sim, which plays the game headless from a
 script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # tobrix_1.2.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)   # the programs without their debugging sections
# The libraries the programs link are found by dpkg-shlibdeps; Mesa's drivers
# draw the window and tobrix-sim's screenshots, xdg-utils opens the pages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl-mesa0, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# A project that adds this one as a subproject packages itself.
if(CMAKE_SOURCE_DIR STREQUAL CMAKE_CURRENT_SOURCE_DIR)
  include(CPack)
endif()
