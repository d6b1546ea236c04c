# Draws the desktop icon from the course itself: the headless player shows
# Section I's answer sheet with five answers marked, and kvicon cuts questions
# 1 to 5 out of the last screen and scales them, into OUT/kvplay-SIZE.png for
# each size and the scalable OUT/kvplay.svg.
#   cmake -DPLAYER=kvplay -DICON_TOOL=kvicon -DCOURSE=build/KV12/KV12 -DOUT=dir
#         -DSIZES="48;128" -P make_icon.cmake
set(screens ${OUT}/icon-screens)
file(REMOVE_RECURSE ${screens})
file(MAKE_DIRECTORY ${OUT})
# Choice 2 (the timed test), then B, D, A, C, E for questions 1 to 5; the end
# of the keys ends the run at the next wait (status 3).
file(WRITE ${OUT}/icon.keys "2\rB\rD\rA\rC\rE\r")
execute_process(COMMAND ${PLAYER} --host=headless --clock=virtual --screens=${screens} ${COURSE}
  INPUT_FILE ${OUT}/icon.keys OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
file(GLOB shots ${screens}/*.png)
list(SORT shots)
list(LENGTH shots count)
if(NOT status EQUAL 3 OR count LESS 2)
  message(FATAL_ERROR "the player did not show the answer sheet (status ${status}, ${count} screens)")
endif()
list(GET shots -1 sheet)
# Questions 1 to 5 with their circles: 192 x 80 dots at (14, 36).
foreach(size ${SIZES} scalable)
  if(size STREQUAL "scalable")
    set(icon ${OUT}/kvplay.svg)
    set(size 256)
  else()
    set(icon ${OUT}/kvplay-${size}.png)
  endif()
  execute_process(COMMAND ${ICON_TOOL} ${sheet} ${icon} ${size} 14 36 192 80 RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "kvicon failed for ${icon}")
  endif()
endforeach()
file(REMOVE_RECURSE ${screens})
