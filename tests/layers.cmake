# Every include points down the layers: a layer may include only itself and
# the layers listed for it. Run as a test:
#   cmake -DKV_SOURCE_DIR=<root> -P tests/layers.cmake
#
# Every include is read, in either form: "name" is looked for beside the
# including file and then at the root (the one include directory), <name> at
# the root; relative paths and symbolic links are resolved, so the file an
# include reaches is judged by where it really is. An include that names no
# file of the tree (<cstdio>, <SDL.h>) is the system's, unless its first
# folder is one of the layers'. An include whose name is a macro cannot be
# judged and is refused.
cmake_minimum_required(VERSION 3.20)

# The run-time's command groups, bottom to top, then what uses them.
set(allowed_platform platform)
set(allowed_engine   platform engine)
set(allowed_frames   platform engine frames)
set(allowed_screen   platform engine frames screen)
set(allowed_graphics platform engine frames screen graphics)
set(allowed_runtime  platform engine frames screen graphics runtime)
# The course calls only the commands.
set(allowed_course   course runtime)
# The hosts: what they share (hosts/*.h, *.cpp) over the platform, and each
# host in its folder over that, never another host.
set(allowed_hosts          platform hosts)
set(allowed_hosts/terminal platform hosts hosts/terminal)
set(allowed_hosts/window   platform hosts hosts/window)
set(allowed_hosts/web      platform hosts hosts/web)
set(allowed_app
    platform engine frames screen graphics runtime course hosts hosts/terminal hosts/window hosts/web app)
# The build-time programs use the command groups, not start-up or the course.
set(allowed_tools    platform engine frames screen graphics tools)
set(layers platform engine frames screen graphics runtime course hosts app tools)

# Crossings that are being taken out: each is one including file and the one
# file it may still reach. Nothing else is excused (none is left).
set(crossings)

get_filename_component(root "${KV_SOURCE_DIR}" REALPATH)

# The layer of a path relative to the root, or "" outside the layers.
function(layer_of relative out)
  if(relative MATCHES "^hosts/([^/]+)/")
    set(${out} "hosts/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(relative MATCHES "^([^/]+)/")
    if(CMAKE_MATCH_1 IN_LIST layers)
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
      set(${out} "" PARENT_SCOPE)
    endif()
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The file an include reaches, relative to the root ("" for the system's).
function(reached including form name out)
  get_filename_component(here "${including}" DIRECTORY)
  set(candidates "${root}/${name}")
  if(form STREQUAL "\"")
    set(candidates "${here}/${name}" "${root}/${name}")
  endif()
  set(found "")
  foreach(candidate ${candidates})
    if(EXISTS "${candidate}")
      get_filename_component(found "${candidate}" REALPATH)
      break()
    endif()
  endforeach()
  if(found STREQUAL "")
    # No such file: judged by its name, as the compiler would look for it.
    list(GET candidates 0 first)
    if(form STREQUAL "\"" AND NOT name MATCHES "^\\.")
      set(first "${root}/${name}")
    endif()
    get_filename_component(found "${first}" ABSOLUTE)
  endif()
  file(RELATIVE_PATH relative "${root}" "${found}")
  if(relative MATCHES "^\\.\\./")
    set(relative "")
  endif()
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(dir ${layers})
  file(GLOB_RECURSE files "${root}/${dir}/*.cpp" "${root}/${dir}/*.cc" "${root}/${dir}/*.h" "${root}/${dir}/*.hpp"
       "${root}/${dir}/*.inc")
  foreach(file ${files})
    file(RELATIVE_PATH shown "${root}" "${file}")
    layer_of("${shown}" from)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        message("${shown}: an include that names no file (${line})")
        math(EXPR faults "${faults} + 1")
        continue()
      endif()
      set(form "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      reached("${file}" "${form}" "${name}" target_file)
      layer_of("${target_file}" target)
      if(target STREQUAL "" OR target IN_LIST allowed_${from})
        continue()
      endif()
      if("${shown}>${target_file}" IN_LIST crossings)
        continue()
      endif()
      message("${shown}: ${from}/ may not include ${target}/ (${line})")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) point up or across the layers")
endif()
