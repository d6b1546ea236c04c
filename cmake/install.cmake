# Where `cmake --install` puts the player and what goes with it, and how the
# player finds them again: always relative to its own program file, so that
# the installed tree can sit under any prefix (or a scratch root) and a build
# folder plays its own course.
#
#   bin/kvplay                               the player
#   <libdir>/kvplay/kvplay-window.so         the window module (never on a search path)
#   share/kvplay/KV12/                       the course data
#   share/doc/kvplay/KV12-booklet.html       the booklet
#   share/man/man1/kvplay.1                  the manual page
#   share/applications/kvplay.desktop        the desktop entry (with the window host)
#   share/icons/hicolor/NxN/apps/kvplay.png  its icon, drawn from the course's answer sheet

set(KV_INSTALL_COURSEDIR ${CMAKE_INSTALL_DATADIR}/kvplay/KV12)
set(KV_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kvplay)

# The player looks for these relative to its own folder.
file(RELATIVE_PATH KV_COURSE_INSTALLED ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kvplay/KV12/KV12)
file(RELATIVE_PATH KV_BOOKLET_INSTALLED ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DOCDIR}/KV12-booklet.html)
file(RELATIVE_PATH KV_MODULE_INSTALLED ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/kvplay)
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
install(FILES ${CMAKE_SOURCE_DIR}/docs/kvplay.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The desktop entry starts the window host; its icon is the course's own
# answer sheet with a few marks, as the headless player dumps it, cut and
# scaled by a small program of ours.
if(TARGET kvplay-window)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/kvplay.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  if(PNG_FOUND)
    add_executable(kvicon ${CMAKE_SOURCE_DIR}/packaging/icon.cpp)
    target_link_libraries(kvicon PRIVATE PNG::PNG)
    set(KV_ICON_DIR ${CMAKE_BINARY_DIR}/packaging)
    set(KV_ICON_SIZES 48 64 128 256)
    set(KV_ICONS)
    foreach(size ${KV_ICON_SIZES})
      list(APPEND KV_ICONS ${KV_ICON_DIR}/kvplay-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${KV_ICONS}
      COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:kvplay> -DICON_TOOL=$<TARGET_FILE:kvicon>
              -DCOURSE=${KV_COURSE_DIR}/KV12 -DOUT=${KV_ICON_DIR} "-DSIZES=${KV_ICON_SIZES}"
              -P ${CMAKE_SOURCE_DIR}/cmake/make_icon.cmake
      DEPENDS kvplay kvicon ${CMAKE_SOURCE_DIR}/cmake/make_icon.cmake ${KV_COURSE_DIR}/KV12.FRM ${KV_COURSE_DIR}/PAGE1.PIC
      COMMENT "Drawing the icon from the course's answer sheet"
      VERBATIM)
    add_custom_target(kv_icon ALL DEPENDS ${KV_ICONS})
    add_dependencies(kv_icon kv_course_frames kv_course_pictures)
    foreach(size ${KV_ICON_SIZES})
      install(FILES ${KV_ICON_DIR}/kvplay-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME kvplay.png)
    endforeach()
    kv_part("desktop entry" TRUE "kvplay.desktop with an icon drawn from the answer sheet")
  else()
    kv_part("desktop entry" TRUE "kvplay.desktop without an icon (the icon needs libpng)")
  endif()
else()
  kv_part("desktop entry" FALSE "it starts the window host, which is not built")
endif()
