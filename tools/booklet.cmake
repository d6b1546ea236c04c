# The test booklet: content/KV12/ -> KV_COURSE_DIR/KV12-booklet.html, one
# self-contained printable HTML file (the students have no printed book).
# Included from tools/CMakeLists.txt after KV_COURSE_SOURCES is set.

file(GLOB KV_BOOKLET_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kvbooklet*.cpp)
list(REMOVE_ITEM KV_BOOKLET_SOURCES ${CMAKE_CURRENT_LIST_DIR}/kvbooklet_main.cpp)
add_library(kv_booklet STATIC ${KV_BOOKLET_SOURCES})
target_link_libraries(kv_booklet PUBLIC kv_course_tools)

add_executable(kvbooklet ${CMAKE_CURRENT_LIST_DIR}/kvbooklet_main.cpp)
target_link_libraries(kvbooklet PRIVATE kv_booklet)

# Printed again whenever a source changes; a section that outgrows its pages fails the build.
set(KV_BOOKLET_FILE ${KV_COURSE_DIR}/KV12-booklet.html)
add_custom_command(OUTPUT ${KV_BOOKLET_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_COURSE_DIR}
  COMMAND kvbooklet ${KV_CONTENT_DIR} ${KV_BOOKLET_FILE}
  DEPENDS kvbooklet ${KV_COURSE_SOURCES}
  COMMENT "Printing the test booklet KV12-booklet.html"
  VERBATIM)
add_custom_target(kv_course_booklet ALL DEPENDS ${KV_BOOKLET_FILE})

# The tools tests lay out the booklet; tests/ makes their target after tools/.
function(kv_link_booklet_into_tests)
  if(TARGET tools_tests)
    target_link_libraries(tools_tests PRIVATE kv_booklet)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kv_link_booklet_into_tests)
