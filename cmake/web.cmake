# The web version: the same run-time and course as WebAssembly, shown by the
# web host (hosts/web/) on the page in web/. Configured with emcmake:
#
#   emcmake cmake -S . -B build-web && cmake --build build-web
#
# writes build-web/web/: index.html and the page's script and style, kvplay.js
# and kvplay.wasm, the course data (KV12.CFG, .FRM, .IND, the pictures) and the
# booklet, ready for any static web server.
#
# The course data and the booklet are made by the native tools (tools/). By
# default this build configures and builds them itself, with the machine's own
# compiler, in build-web/native/ (the tools, the data and a native kvplay that
# the browser tests compare against). -DKV_NATIVE_TOOLS=DIR uses the course
# data of an existing native build directory DIR instead (DIR/KV12/), which is
# then kept up to date by whoever builds DIR.

set(KV_NATIVE_TOOLS "" CACHE PATH "A native build directory whose KV12/ holds the course data (empty: build it here)")
set(KV_WEB_DIR ${CMAKE_BINARY_DIR}/web)

# The optimiser that emcc runs on the JavaScript needs node to find acorn;
# Debian keeps it where node does not look by itself.
set(KV_WEB_LINK_ENV "")
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs/acorn)
  set(KV_WEB_LINK_ENV "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

# --- the course data, from the native tools ----------------------------------
if(KV_NATIVE_TOOLS)
  set(KV_WEB_COURSE_DIR ${KV_NATIVE_TOOLS}/KV12)
  add_custom_target(kv_web_native)
  message(STATUS "web: course data from ${KV_WEB_COURSE_DIR}")
else()
  include(ExternalProject)
  set(KV_WEB_NATIVE_DIR ${CMAKE_BINARY_DIR}/native)
  set(KV_WEB_COURSE_DIR ${KV_WEB_NATIVE_DIR}/KV12)
  set(KV_WEB_NATIVE_TARGETS kv_course_frames kv_course_pictures kv_course_booklet kvplay)
  # Under make the inner build shares the outer one's job slots (-j).
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(KV_WEB_NATIVE_BUILD $(MAKE) ${KV_WEB_NATIVE_TARGETS})
  else()
    set(KV_WEB_NATIVE_BUILD ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${KV_WEB_NATIVE_TARGETS})
  endif()
  # A plain native configure: none of this build's toolchain reaches it.
  ExternalProject_Add(kv_web_native
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${KV_WEB_NATIVE_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF
    BUILD_COMMAND ${KV_WEB_NATIVE_BUILD}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
  message(STATUS "web: course data from the native tools built in ${KV_WEB_NATIVE_DIR}")
endif()

# --- the program --------------------------------------------------------------
# What the page downloads is the program: no debugging information in it
# unless asked for with -DCMAKE_BUILD_TYPE=Debug.
# Optimised for size (-Oz, across all objects at the link): the program is
# what the page waits for, and the run-time's work is far below a frame's time
# either way.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-Oz -flto -DNDEBUG")
endif()
add_executable(kvplay-web app/web_main.cpp app/live_clock.cpp hosts/web/host.cpp hosts/web/journal.cpp hosts/web/keys.cpp hosts/web/sheet.cpp)
target_link_libraries(kvplay-web PRIVATE kv_course)
# Built beside the page's folder: the page gets it under a name with its hash.
set(KV_WEB_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)
set_target_properties(kvplay-web PROPERTIES OUTPUT_NAME kvplay SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${KV_WEB_PROGRAM_DIR})
# Asyncify turns the run-time's blocking waits (a key, a delay, a tone) into
# returns to the browser's event loop and resumes them later: the page's
# thread is never held, and nothing spins while the course waits. Only the
# functions that can be on the stack at a wait are instrumented: the link runs
# twice (cmake/web_link.sh), the first pass without Asyncify to find them
# (cmake/web_asyncify.js). The smaller allocator is enough for a program that
# allocates at start-up only; the glue is minified when terser is there.
target_link_options(kvplay-web PRIVATE
  -Oz
  -flto
  -sMALLOC=emmalloc
  -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0
  -sSUPPORT_LONGJMP=0
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1
  -sEXPORT_NAME=createKvplay
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sFILESYSTEM=1
  # The canvas's pixels live in the program's memory, as many as the device has.
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall,UTF8ToString)
find_program(KV_WASM_DIS wasm-dis HINTS ${EMSCRIPTEN_ROOT_PATH}/../binaryen/bin)
find_program(KV_TERSER terser)
set(KV_WEB_LAUNCH_LINK "${KV_WEB_LINK_ENV}")
if(KV_WASM_DIS AND CMAKE_CROSSCOMPILING_EMULATOR)
  # Debian's terser is a node script, run by the same node.
  set(KV_WEB_TERSER_SCRIPT "")
  if(KV_TERSER)
    get_filename_component(KV_WEB_TERSER_SCRIPT ${KV_TERSER} REALPATH)
  endif()
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 KV_WEB_NODE)  # node, without its options
  set(KV_WEB_LINKER sh ${CMAKE_SOURCE_DIR}/cmake/web_link.sh ${KV_WEB_NODE} ${KV_WASM_DIS})
  string(JOIN " " KV_WEB_LAUNCH_LINK ${KV_WEB_LINK_ENV} ${KV_WEB_LINKER} "\"${KV_WEB_TERSER_SCRIPT}\"")
  set_property(TARGET kvplay-web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web_link.sh
                                                              ${CMAKE_SOURCE_DIR}/cmake/web_asyncify.js)
  if(NOT KV_TERSER)
    message(STATUS "web: terser not found, the glue (kvplay.js) is not minified")
  endif()
else()
  message(STATUS "web: wasm-dis or node not found, Asyncify instruments every function that may wait")
endif()
if(KV_WEB_LAUNCH_LINK)
  set_property(TARGET kvplay-web PROPERTY RULE_LAUNCH_LINK "${KV_WEB_LAUNCH_LINK}")
endif()

# --- the score report ---------------------------------------------------------
# A program of its own (kvreport.js, .wasm), loaded only when the student asks
# for results: the report replays journals through the course with the
# run-time's global state, which the playing program must keep to itself, and
# none of its code adds to what the page downloads to play. The replay ends a
# run by throwing through the course, so this program, unlike the player, is
# built with exceptions, from the layers' own sources (the libraries are the
# player's, built without them). It never waits: no Asyncify.
set(KV_WEB_REPORT_SOURCES app/web_report.cpp app/report_replay.cpp app/report_html.cpp app/report_tables.cpp)
foreach(layer platform engine frames screen graphics runtime course)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  list(APPEND KV_WEB_REPORT_SOURCES ${sources})
endforeach()
add_executable(kvreport-web ${KV_WEB_REPORT_SOURCES})
target_include_directories(kvreport-web PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(kvreport-web PRIVATE -fexceptions)
set_target_properties(kvreport-web PROPERTIES OUTPUT_NAME kvreport SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${KV_WEB_PROGRAM_DIR})
target_link_options(kvreport-web PRIVATE
  -Oz
  -flto
  -fexceptions
  -sMALLOC=emmalloc
  -sTEXTDECODER=2
  -sDYNAMIC_EXECUTION=0
  -sMODULARIZE=1
  -sEXPORT_NAME=createKvreport
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  -sFILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_kv_report_index
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString)
if(KV_WEB_LINK_ENV)
  set_property(TARGET kvreport-web PROPERTY RULE_LAUNCH_LINK "${KV_WEB_LINK_ENV}")
endif()
# Its glue minified as the player's is.
if(KV_WEB_TERSER_SCRIPT)
  get_filename_component(KV_WEB_TERSER_MODULES ${KV_WEB_TERSER_SCRIPT} DIRECTORY)
  get_filename_component(KV_WEB_TERSER_MODULES ${KV_WEB_TERSER_MODULES} DIRECTORY)
  get_filename_component(KV_WEB_TERSER_MODULES ${KV_WEB_TERSER_MODULES} DIRECTORY)
  add_custom_command(TARGET kvreport-web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${KV_WEB_TERSER_MODULES} ${KV_WEB_NODE} ${KV_WEB_TERSER_SCRIPT}
            ${KV_WEB_PROGRAM_DIR}/kvreport.js --compress --mangle -o ${KV_WEB_PROGRAM_DIR}/kvreport.js
    VERBATIM)
endif()

# --- the folder of static files -----------------------------------------------
file(GLOB KV_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.webmanifest ${CMAKE_SOURCE_DIR}/web/*.svg)
# The numbers the page shares with the program (constants.js) are read from these.
set(KV_WEB_SHARED_HEADERS ${CMAKE_SOURCE_DIR}/hosts/web/journal.h ${CMAKE_SOURCE_DIR}/hosts/web/keys.h
    ${CMAKE_SOURCE_DIR}/hosts/web/host.h)
add_custom_target(kv_web_page ALL
  COMMAND ${CMAKE_COMMAND} -DCOURSE_DIR=${KV_WEB_COURSE_DIR} -DWEB_DIR=${KV_WEB_DIR}
          -DPROGRAM_DIR=${KV_WEB_PROGRAM_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          "-DPAGE_FILES=${KV_WEB_PAGE_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/web_stage.cmake
  DEPENDS ${KV_WEB_PAGE_FILES} ${KV_WEB_SHARED_HEADERS} ${CMAKE_SOURCE_DIR}/cmake/web_stage.cmake
  COMMENT "Putting the page, the course data and the booklet into ${KV_WEB_DIR}"
  VERBATIM)
add_dependencies(kv_web_page kv_web_native kvplay-web kvreport-web)
