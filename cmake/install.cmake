# Installing the game like any other desktop program: the executable, its
# desktop entry, icons, manual page, README and licence under the usual GNU
# folders (`cmake --install build --prefix DIR` needs no root), and the same
# files as a Debian package through CPack (`cpack -G DEB`, see
# scripts/package.sh). The package follows Debian's rules for a game: the
# executable in /usr/games (on every player's PATH), the licence as a
# machine-readable copyright file and a Debian changelog beside it.
#
# Nothing installed refers back to the build or source tree: the game reads no
# files at run time, and the executable carries no run path since everything
# it links comes from the system.
#
# The browser build has nothing to install and no package to make.
if(EMSCRIPTEN)
  return()
endif()

set(VZ_PACKAGE_NAME varnek-zolt)
set(CMAKE_INSTALL_DOCDIR "share/doc/${VZ_PACKAGE_NAME}" CACHE PATH "Documentation (DATAROOTDIR/doc/${VZ_PACKAGE_NAME})")
include(GNUInstallDirs)

# The icon sizes the desktop asks for, in px; packaging/icons/ holds one PNG
# of each, made by the game's own renderer (scripts/icons.sh), and one SVG.
set(VZ_ICON_SIZES 16 24 32 48 64 128 256)
set(VZ_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

# Three components: `game`, what both installs share; `prefix_bin`, the
# executable in bin/ of a prefix; `debian`, the package's own files, which
# only CPack asks for.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
install(TARGETS varnek-zolt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT prefix_bin)
install(TARGETS varnek-zolt RUNTIME DESTINATION games COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${VZ_PACKAGING_DIR}/${VZ_PACKAGE_NAME}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres list of the game (AppStream), named after its id.
# Its newest release is this version, or the build stops here.
set(VZ_APPSTREAM_ID org.example.varnek_zolt)
file(READ ${VZ_PACKAGING_DIR}/${VZ_PACKAGE_NAME}.metainfo.xml VZ_METAINFO)
string(REGEX MATCH "<release version=\"[^\"]*\"" VZ_METAINFO_NEWEST "${VZ_METAINFO}")
if(NOT VZ_METAINFO_NEWEST STREQUAL "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/${VZ_PACKAGE_NAME}.metainfo.xml names '${VZ_METAINFO_NEWEST}' "
                      "as its newest release, not version ${PROJECT_VERSION}")
endif()
install(FILES ${VZ_PACKAGING_DIR}/${VZ_PACKAGE_NAME}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${VZ_APPSTREAM_ID}.metainfo.xml)
foreach(size ${VZ_ICON_SIZES})
  install(FILES ${VZ_PACKAGING_DIR}/icons/${VZ_PACKAGE_NAME}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${VZ_PACKAGE_NAME}.png)
endforeach()
install(FILES ${VZ_PACKAGING_DIR}/icons/${VZ_PACKAGE_NAME}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The manual page carries the project's version and is kept compressed, as
# man finds it and Debian wants it (-n: no name or time stamp inside, so the
# same page compresses to the same bytes).
set(VZ_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/${VZ_PACKAGE_NAME}.6)
configure_file(${VZ_PACKAGING_DIR}/${VZ_PACKAGE_NAME}.6.in ${VZ_MAN_PAGE} @ONLY)
add_custom_command(OUTPUT ${VZ_MAN_PAGE}.gz
  COMMAND gzip -9 -n -f -k ${VZ_MAN_PAGE}
  DEPENDS ${VZ_MAN_PAGE}
  COMMENT "Compressing the manual page")
add_custom_target(vz_man_page ALL DEPENDS ${VZ_MAN_PAGE}.gz)
install(FILES ${VZ_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The README shows the capture from docs/, so the picture keeps its place.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/capture.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# Draws the icons above; built only when asked for (scripts/icons.sh).
add_executable(vz_make_icons EXCLUDE_FROM_ALL ${VZ_PACKAGING_DIR}/make_icons.cpp)
target_link_libraries(vz_make_icons PRIVATE varnek)

# ---- Debian package ----------------------------------------------------------
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(VZ_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
# The changelog's newest entry names the version the package gets: a version
# raised in one place and not the other stops here, not in a player's apt.
file(STRINGS ${VZ_PACKAGING_DIR}/changelog VZ_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT VZ_CHANGELOG_TOP MATCHES "^${VZ_PACKAGE_NAME} \\(${VZ_DEBIAN_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${VZ_CHANGELOG_TOP}', "
                      "not an entry for version ${VZ_DEBIAN_VERSION}")
endif()
set(VZ_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${VZ_CHANGELOG}
  COMMAND gzip -9 -n -c ${VZ_PACKAGING_DIR}/changelog > ${VZ_CHANGELOG}
  DEPENDS ${VZ_PACKAGING_DIR}/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(vz_changelog ALL DEPENDS ${VZ_CHANGELOG})
install(FILES ${VZ_PACKAGING_DIR}/copyright ${VZ_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
# One package of the shared files and the Debian ones; the prefix's bin/ stays out.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game debian)
set(CPACK_PACKAGE_NAME ${VZ_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "VARNEK//ZOLT")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "VARNEK//ZOLT maintainers <maintainers@users.noreply.c-seed-dc99cf28.example>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "action game where the player is a steerable bullet")
# Lines of at most 80 characters, paragraphs apart, as Debian shows them.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "You are the Round, a bullet resting in a host body. Fire it at the mouse,"
  "steer it in flight, bank it off walls and take over the enemy Host it"
  "strikes: its body and its weapon become yours. Six chambers make a"
  "magazine; empty every one before your three points of integrity run out."
  ""
  "Four weapons set the Round's speed, flight time, steering and banks."
  "Holding the right mouse button slows the world while the Round flies."
  "Played with keyboard and mouse; needs OpenGL 3.3.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL and libepoxy open the OpenGL libraries at run time rather than linking
# them, so the shared-library scan cannot see them: GLX draws the window on
# X11, EGL on Wayland and in the hidden window of --capture. Both pull in
# Mesa's drivers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
