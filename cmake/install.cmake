# Where `cmake --install` puts the player and what goes with it, and how the
# player finds them again: always relative to its own program file, so that
# the installed tree can sit under any prefix (or a scratch root) and a build
# folder plays its own course.
#
#   bin/kvplay                               the player
#   <libdir>/<multiarch>/kvplay/kvplay-window.so  the window module (never on a search path)
#   share/kvplay/KV12/                       the course data
#   share/doc/kvplay/KV12-booklet.html       the booklet
#   share/doc/kvplay/copyright, changelog.gz who made it and what changed (packaging/)
#   share/man/man1/kvplay.1.gz               the manual page
#   share/applications/kvplay.desktop        the desktop entry (with the window host)
#   share/icons/hicolor/NxN/apps/kvplay.png  its icon, drawn from the course's answer sheet,
#   share/icons/hicolor/scalable/apps/kvplay.svg  at 16 to 256 dots and scalable

set(KV_INSTALL_COURSEDIR ${CMAKE_INSTALL_DATADIR}/kvplay/KV12)
# The module's folder is the package's own, under the system's multiarch
# library folder where there is one (lib/x86_64-linux-gnu/kvplay): nothing
# there is on the library path, and nothing asks for ldconfig.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR MATCHES "${CMAKE_LIBRARY_ARCHITECTURE}")
  set(KV_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/${CMAKE_LIBRARY_ARCHITECTURE}/kvplay)
else()
  set(KV_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kvplay)
endif()

# The player looks for these relative to its own folder.
file(RELATIVE_PATH KV_COURSE_INSTALLED ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kvplay/KV12/KV12)
file(RELATIVE_PATH KV_BOOKLET_INSTALLED ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DOCDIR}/KV12-booklet.html)
file(RELATIVE_PATH KV_MODULE_INSTALLED ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${KV_INSTALL_MODULEDIR})
file(RELATIVE_PATH KV_COURSE_BESIDE ${CMAKE_BINARY_DIR} ${KV_COURSE_DIR}/KV12)
target_compile_definitions(kv_app PRIVATE
  KV_COURSE_BESIDE="${KV_COURSE_BESIDE}"
  KV_COURSE_INSTALLED="${KV_COURSE_INSTALLED}"
  KV_BOOKLET_INSTALLED="${KV_BOOKLET_INSTALLED}")
if(TARGET kvplay-window)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/hosts/window/loader.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS KV_MODULE_INSTALLED="${KV_MODULE_INSTALLED}")
endif()

install(TARGETS kvplay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kvplay-window)
  install(TARGETS kvplay-window LIBRARY DESTINATION ${KV_INSTALL_MODULEDIR})
endif()
install(DIRECTORY ${KV_COURSE_DIR}/ DESTINATION ${KV_INSTALL_COURSEDIR}
  FILES_MATCHING PATTERN "KV12.CFG" PATTERN "KV12.FRM" PATTERN "KV12.IND" PATTERN "*.PIC" PATTERN "*.CMP")
install(FILES ${KV_COURSE_DIR}/KV12-booklet.html DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page and the changelog go compressed, as Debian has them (gzip
# at its best, with no name or time in it, so that a build makes the same
# bytes each time); the changelog and the copyright file carry the
# maintainer of KV_PACKAGE_MAINTAINER.
# The maintainer, as Debian's own tools take it: DEBFULLNAME and DEBEMAIL
# when both are set, else the project's own address.
set(maintainer "kvplay developers <dev@kvplay.invalid>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(KV_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING "The package's maintainer: Name <address>")
if(NOT KV_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "KV_PACKAGE_MAINTAINER must read \"Name <user@host.domain>\", not \"${KV_PACKAGE_MAINTAINER}\"")
endif()
find_program(KV_GZIP gzip REQUIRED)
set(KV_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${KV_PACKAGING_DIR}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${KV_PACKAGING_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/kvplay.1 ${KV_PACKAGING_DIR}/kvplay.1 COPYONLY)
add_custom_command(OUTPUT ${KV_PACKAGING_DIR}/kvplay.1.gz ${KV_PACKAGING_DIR}/changelog.gz
  COMMAND ${KV_GZIP} -9nkf ${KV_PACKAGING_DIR}/kvplay.1 ${KV_PACKAGING_DIR}/changelog
  DEPENDS ${KV_PACKAGING_DIR}/kvplay.1 ${KV_PACKAGING_DIR}/changelog
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(kv_compressed_docs ALL DEPENDS ${KV_PACKAGING_DIR}/kvplay.1.gz ${KV_PACKAGING_DIR}/changelog.gz)
install(FILES ${KV_PACKAGING_DIR}/kvplay.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KV_PACKAGING_DIR}/changelog.gz ${KV_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry starts the window host; its icon is the course's own
# answer sheet with a few marks, as the headless player dumps it, cut and
# scaled by a small program of ours.
if(TARGET kvplay-window)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/kvplay.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(PNG_FOUND)
    add_executable(kvicon ${CMAKE_SOURCE_DIR}/packaging/icon.cpp)
    target_link_libraries(kvicon PRIVATE PNG::PNG)
    set(KV_ICON_DIR ${CMAKE_BINARY_DIR}/packaging)
    set(KV_ICON_SIZES 16 22 24 32 48 64 128 256)
    set(KV_ICONS ${KV_ICON_DIR}/kvplay.svg)
    foreach(size ${KV_ICON_SIZES})
      list(APPEND KV_ICONS ${KV_ICON_DIR}/kvplay-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${KV_ICONS}
      COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:kvplay> -DICON_TOOL=$<TARGET_FILE:kvicon>
              -DCOURSE=${KV_COURSE_DIR}/KV12 -DOUT=${KV_ICON_DIR} "-DSIZES=${KV_ICON_SIZES}"
              -P ${CMAKE_SOURCE_DIR}/cmake/make_icon.cmake
      DEPENDS kvplay kvicon ${CMAKE_SOURCE_DIR}/cmake/make_icon.cmake ${CMAKE_SOURCE_DIR}/packaging/icon.cpp ${KV_COURSE_DIR}/KV12.FRM ${KV_COURSE_DIR}/PAGE1.PIC
      COMMENT "Drawing the icon from the course's answer sheet"
      VERBATIM)
    add_custom_target(kv_icon ALL DEPENDS ${KV_ICONS})
    add_dependencies(kv_icon kv_course_frames kv_course_pictures)
    foreach(size ${KV_ICON_SIZES})
      install(FILES ${KV_ICON_DIR}/kvplay-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME kvplay.png)
    endforeach()
    install(FILES ${KV_ICON_DIR}/kvplay.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    kv_part("desktop entry" TRUE "kvplay.desktop with an icon drawn from the answer sheet")
  else()
    kv_part("desktop entry" TRUE "kvplay.desktop without an icon (the icon needs libpng)")
  endif()
else()
  kv_part("desktop entry" FALSE "it starts the window host, which is not built")
endif()
