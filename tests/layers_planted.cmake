# The layer check cannot be fooled: into a copy of the tree's layers, each
# include below is planted in turn, and the check must refuse it (or, for the
# includes the layers allow, take it). Run as a test:
#   cmake -DKV_SOURCE_DIR=<root> -DKV_WORK_DIR=<scratch> -P tests/layers_planted.cmake
cmake_minimum_required(VERSION 3.20)

set(check "${KV_SOURCE_DIR}/tests/layers.cmake")
set(tree "${KV_WORK_DIR}/tree")
file(REMOVE_RECURSE "${KV_WORK_DIR}")
foreach(dir platform engine frames screen graphics runtime course hosts app tools)
  file(COPY "${KV_SOURCE_DIR}/${dir}" DESTINATION "${tree}" FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h")
endforeach()

set(failures 0)
# run_check(WHAT EXPECTED): EXPECTED is "refused" or "taken".
function(run_check what expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DKV_SOURCE_DIR=${tree} -P "${check}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "refused" AND status EQUAL 0)
    message("FAIL: ${what}: the check took it")
    math(EXPR failures "${failures} + 1")
  elseif(expected STREQUAL "taken" AND NOT status EQUAL 0)
    message("FAIL: ${what}: the check refused it:\n${err}")
    math(EXPR failures "${failures} + 1")
  else()
    message("ok: ${what}: ${expected}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

run_check("the tree as it is" taken)

# file | planted line | refused or taken
set(cases
  [=[course/planted.cpp|#include "../platform/host.h"|refused]=]
  [=[course/planted.cpp|#include <hosts/headless_host.h>|refused]=]
  [=[course/planted.cpp|#include <hosts/no_such_file.h>|refused]=]
  [=[course/planted.cpp|#include <platform/video.h>|refused]=]
  [=[course/planted.cpp|  #  include   "engine/tokens.h"|refused]=]
  [=[course/planted.cpp|#include "runtime/commands.h"|taken]=]
  [=[hosts/web/keys.cpp|#include "hosts/window/host.h"|refused]=]
  [=[hosts/web/keys.cpp|#include "../window/keys.h"|refused]=]
  [=[hosts/web/host.cpp|#include "hosts/window/host.h"|refused]=]
  [=[hosts/web/keys.cpp|#include "hosts/host_options.h"|taken]=]
  [=[hosts/terminal/keys.cpp|#include <hosts/web/host.h>|refused]=]
  [=[hosts/window/keys.cpp|#include "../terminal/keys.h"|refused]=]
  [=[hosts/headless_host.cpp|#include "hosts/terminal/host.h"|refused]=]
  [=[hosts/terminal/keys.cpp|#include "platform/host.h"|taken]=]
  [=[platform/host.cpp|#include "hosts/headless_host.h"|refused]=]
  [=[engine/clock.cpp|#include "screen/input.h"|refused]=]
  [=[frames/frames.cpp|#include "../graphics/pictures.h"|refused]=]
  [=[screen/input.cpp|#include "runtime/startup.h"|refused]=]
  [=[runtime/startup.cpp|#include "course/course.h"|refused]=]
  [=[tools/lint/lint.cpp|#include "runtime/startup.h"|refused]=]
  [=[course/planted.cpp|#include KV_SOME_HEADER|refused]=]
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  # A file the tree no longer has is planted as a new one in its folder.
  if(EXISTS "${tree}/${file}")
    file(READ "${tree}/${file}" original)
    file(APPEND "${tree}/${file}" "${line}\n")
    run_check("${line} in ${file}" ${expected})
    file(WRITE "${tree}/${file}" "${original}")
  else()
    file(WRITE "${tree}/${file}" "${line}\n")
    run_check("${line} in ${file}" ${expected})
    file(REMOVE "${tree}/${file}")
  endif()
endforeach()

# A folder of the course that is a link to the platform's.
file(CREATE_LINK ../platform "${tree}/course/pc" SYMBOLIC)
file(WRITE "${tree}/course/planted.cpp" "#include \"course/pc/host.h\"\n")
run_check("an include through a link from course/ to platform/" refused)
file(REMOVE "${tree}/course/pc" "${tree}/course/planted.cpp")

file(REMOVE_RECURSE "${KV_WORK_DIR}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted include(s) were judged wrongly")
endif()
