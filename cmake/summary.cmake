# What this build holds: each optional part is recorded as built or not, with
# the reason, and listed together at the end of configure, so that a missing
# library shows as a line to act on rather than a window that never opens.

set_property(GLOBAL PROPERTY KV_PARTS "")

# The build the caller is about to make, for this configure only: "play"
# (./setup's, `--target play`) builds the player, its hosts and the course
# data and nothing else, so the other parts are configured, not built.
set(KV_SUMMARY_FOR_BUILD "${KV_SUMMARY_FOR}")
unset(KV_SUMMARY_FOR CACHE)
set(KV_PLAY_PARTS "terminal host" "window host" "PNG")

# kv_part(<name> <built: TRUE/FALSE> <why>)
function(kv_part name built why)
  if(built AND KV_SUMMARY_FOR_BUILD STREQUAL "play" AND NOT name IN_LIST KV_PLAY_PARTS)
    set(state "configured, not built")
    set(why "${why} (the play build leaves it out: cmake --build ${CMAKE_BINARY_DIR} builds it)")
  elseif(built)
    set(state "built")
  else()
    set(state "not built")
  endif()
  set_property(GLOBAL APPEND PROPERTY KV_PARTS "${name}|${state}|${why}")
endfunction()

function(kv_print_parts)
  get_property(parts GLOBAL PROPERTY KV_PARTS)
  message(STATUS "")
  message(STATUS "kvplay ${PROJECT_VERSION}: the parts of this build")
  # In a fixed order, whichever part was recorded first.
  set(ordered)
  foreach(wanted "terminal host" "window host" "PNG" "tests" "benchmarks" "fuzzing")
    foreach(part ${parts})
      if(part MATCHES "^${wanted}\\|")
        list(APPEND ordered "${part}")
      endif()
    endforeach()
  endforeach()
  foreach(part ${parts})
    if(NOT part IN_LIST ordered)
      list(APPEND ordered "${part}")
    endif()
  endforeach()
  foreach(part ${ordered})
    string(REPLACE "|" ";" fields "${part}")
    list(GET fields 0 name)
    list(GET fields 1 state)
    list(GET fields 2 why)
    string(LENGTH "${name}" length)
    math(EXPR pad "16 - ${length}")
    string(REPEAT " " ${pad} spaces)
    message(STATUS "  ${name}${spaces}${state}: ${why}")
  endforeach()
  message(STATUS "")
endfunction()
