# Puts the web page's folder together: the page files; the program, the course
# data and the booklet under names that carry a hash of their content (a new
# deployment never changes a file a test in progress uses, and the service
# worker keeps each version); course.json, the list of this version's files;
# and constants.js, the numbers the page shares with the program, read from
# the web host's headers. Run by the web build:
#   cmake -DCOURSE_DIR=... -DPROGRAM_DIR=... -DWEB_DIR=... -DPAGE_FILES=a;b -DSOURCE_DIR=... -P cmake/web_stage.cmake
cmake_minimum_required(VERSION 3.20)

set(base KV12)
set(booklet ${base}-booklet.html)
foreach(required ${base}.CFG ${base}.FRM ${base}.IND ${booklet})
  if(NOT EXISTS ${COURSE_DIR}/${required})
    message(FATAL_ERROR "web: ${COURSE_DIR}/${required} is missing: the native tools have not made the course data")
  endif()
endforeach()
foreach(required kvplay.js kvplay.wasm kvreport.js kvreport.wasm)
  if(NOT EXISTS ${PROGRAM_DIR}/${required})
    message(FATAL_ERROR "web: ${PROGRAM_DIR}/${required} is missing: the program has not been built")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WEB_DIR})
foreach(page ${PAGE_FILES})
  get_filename_component(name ${page} NAME)
  file(COPY_FILE ${page} ${WEB_DIR}/${name} ONLY_IF_DIFFERENT)
endforeach()

# --- constants.js, from the headers -------------------------------------------
function(read_header path out)
  if(NOT EXISTS ${SOURCE_DIR}/${path})
    message(FATAL_ERROR "web: ${path} is missing: the page's constants cannot be made")
  endif()
  file(READ ${SOURCE_DIR}/${path} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(require_match what regex text out)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "web: ${what} not found where the page's constants are read from")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

read_header(hosts/web/journal.h journal_h)
require_match("enum class WebJournalStart" "enum class WebJournalStart[ ]*{([^}]*)}" "${journal_h}" starts)
string(REGEX REPLACE "//[^\n]*" "" starts "${starts}")
string(REGEX MATCHALL "[A-Za-z]+ *= *[0-9]+" starts "${starts}")
set(start_js "")
foreach(pair ${starts})
  string(REGEX REPLACE " *= *" ": " pair "${pair}")
  string(APPEND start_js "  ${pair},\n")
endforeach()

read_header(hosts/web/keys.h keys_h)
set(modifier_js "")
foreach(modifier Shift Ctrl Alt Meta)
  require_match("kWeb${modifier}" "kWeb${modifier} *= *([0-9]+)" "${keys_h}" value)
  string(TOUPPER ${modifier} upper)
  string(APPEND modifier_js "  ${upper}: ${value},\n")
endforeach()

read_header(hosts/web/host.h host_h)
require_match("kWebPrinterPath" "kWebPrinterPath *= *(\"[^\"]*\")" "${host_h}" printer)
require_match("kWebStoredJournalPath" "kWebStoredJournalPath *= *(\"[^\"]*\")" "${host_h}" stored)
require_match("kKeyQueued" "kKeyQueued *= *([0-9]+)" "${host_h}" key_queued)
require_match("kKeyHeld" "kKeyHeld *= *([0-9]+)" "${host_h}" key_held)

set(constants "// Made by the build from hosts/web/journal.h, keys.h and host.h: the numbers the
// page and the program share. Not to be edited: change the headers.
export const JOURNAL_START = Object.freeze({
${start_js}});
export const MODIFIERS = Object.freeze({
${modifier_js}});
export const PRINTER_PATH = ${printer};
export const STORED_JOURNAL_PATH = ${stored};
export const KEY_TAKEN = Object.freeze({ QUEUED: ${key_queued}, HELD: ${key_held} });
")
file(CONFIGURE OUTPUT ${WEB_DIR}/constants.js CONTENT "${constants}" @ONLY)

# --- the files of this version, by content ------------------------------------
set(kept_names "")
# Copies `from` into the folder as NAME.HASH.EXT and gives its JSON entry.
function(hashed from name out)
  file(SHA256 ${from} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  string(REGEX REPLACE "^(.*)(\\.[^.]*)$" "\\1.${hash}\\2" url ${name})
  file(COPY_FILE ${from} ${WEB_DIR}/${url} ONLY_IF_DIFFERENT)
  file(SIZE ${from} size)
  set(${out} "{\"name\": \"${name}\", \"url\": \"${url}\", \"size\": ${size}}" PARENT_SCOPE)
  set(kept_names ${kept_names} ${url} PARENT_SCOPE)
  set(version_text "${version_text}${hash}" PARENT_SCOPE)
endfunction()

set(version_text "")
# Every file of the course: the three course files first, then the pictures.
set(files ${base}.CFG ${base}.FRM ${base}.IND)
file(GLOB pictures RELATIVE ${COURSE_DIR} ${COURSE_DIR}/*.PIC ${COURSE_DIR}/*.CMP)
list(SORT pictures)
list(APPEND files ${pictures})
set(listed "")
foreach(name ${files})
  hashed(${COURSE_DIR}/${name} ${name} entry)
  if(listed)
    string(APPEND listed ",\n    ")
  endif()
  string(APPEND listed "${entry}")
endforeach()
hashed(${COURSE_DIR}/${booklet} ${booklet} booklet_entry)
hashed(${PROGRAM_DIR}/kvplay.js kvplay.js program_entry)
hashed(${PROGRAM_DIR}/kvplay.wasm kvplay.wasm wasm_entry)
# The report program plays nothing: a new build of it is no new version of
# the course for a test in progress.
set(played_version_text "${version_text}")
hashed(${PROGRAM_DIR}/kvreport.js kvreport.js report_entry)
hashed(${PROGRAM_DIR}/kvreport.wasm kvreport.wasm report_wasm_entry)
set(version_text "${played_version_text}")
string(SHA256 version "${version_text}")
string(SUBSTRING ${version} 0 16 version)

# Files of an earlier build that this version no longer has.
file(GLOB old RELATIVE ${WEB_DIR} ${WEB_DIR}/*.*.*)
foreach(name ${old})
  if(name MATCHES "\\.[0-9a-f]+\\.[A-Za-z0-9]+$" AND NOT name IN_LIST kept_names)
    file(REMOVE ${WEB_DIR}/${name})
  endif()
endforeach()
# and the plain names of an older layout.
foreach(name kvplay.js kvplay.wasm kvreport.js kvreport.wasm ${booklet} ${files})
  file(REMOVE ${WEB_DIR}/${name})
endforeach()

set(manifest "{\"version\": \"${version}\", \"base\": \"${base}\",
  \"files\": [
    ${listed}],
  \"booklet\": ${booklet_entry},
  \"program\": ${program_entry},
  \"wasm\": ${wasm_entry},
  \"report\": {\"program\": ${report_entry}, \"wasm\": ${report_wasm_entry}}}
")
file(CONFIGURE OUTPUT ${WEB_DIR}/course.json CONTENT "${manifest}" @ONLY)
