# The picture builder and the pictures it makes: the two answer-sheet pages
# (PAGE1.PIC, PAGE2.PIC, type X) and a type C file for every figure recipe in
# content/KV12/pictures/ (NAME.recipe -> NAME.CMP, the name in upper case).
# Included from tools/CMakeLists.txt; KV_COURSE_DIR is where the course's files go.

set(KV_PICTURES_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(kv_pictures STATIC ${CMAKE_CURRENT_LIST_DIR}/picture_builder.cpp)
target_link_libraries(kv_pictures PUBLIC kv_runtime)

add_executable(kvpics ${CMAKE_CURRENT_LIST_DIR}/kvpics.cpp)
target_link_libraries(kvpics PRIVATE kv_pictures)

# The sheets are drawn, written and checked in one step: a picture that the
# course could not mark fails the build.
set(KV_SHEET_PICTURES ${KV_COURSE_DIR}/PAGE1.PIC ${KV_COURSE_DIR}/PAGE2.PIC)
add_custom_command(OUTPUT ${KV_SHEET_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_COURSE_DIR}
  COMMAND kvpics sheets ${KV_COURSE_DIR}
  DEPENDS kvpics
  COMMENT "Drawing and checking the answer sheets PAGE1.PIC and PAGE2.PIC"
  VERBATIM)

file(GLOB KV_FIGURE_RECIPES CONFIGURE_DEPENDS ${KV_PICTURES_ROOT}/content/KV12/pictures/*.recipe)
set(KV_FIGURE_PICTURES)
foreach(recipe ${KV_FIGURE_RECIPES})
  get_filename_component(name ${recipe} NAME_WE)
  string(TOUPPER ${name} name)
  set(figure ${KV_COURSE_DIR}/${name}.CMP)
  add_custom_command(OUTPUT ${figure}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_COURSE_DIR}
    COMMAND kvpics figure ${recipe} ${figure}
    DEPENDS kvpics ${recipe}
    COMMENT "Drawing the figure ${name}.CMP"
    VERBATIM)
  list(APPEND KV_FIGURE_PICTURES ${figure})
endforeach()

add_custom_target(kv_course_pictures ALL DEPENDS ${KV_SHEET_PICTURES} ${KV_FIGURE_PICTURES})

# The tools tests call the builder; tests/ makes their target after tools/.
function(kv_link_pictures_into_tests)
  if(TARGET tools_tests)
    target_link_libraries(tools_tests PRIVATE kv_pictures)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kv_link_pictures_into_tests)
