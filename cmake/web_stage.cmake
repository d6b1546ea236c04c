# Puts the web page's folder together: the page files, the course data and the
# booklet from the native tools' output, and course.json, the list of course
# files the page loads before it starts the course. Run by the web build:
#   cmake -DCOURSE_DIR=... -DWEB_DIR=... -DPAGE_FILES=a;b -P cmake/web_stage.cmake
cmake_minimum_required(VERSION 3.20)

set(base KV12)
set(booklet ${base}-booklet.html)
foreach(required ${base}.CFG ${base}.FRM ${base}.IND ${booklet})
  if(NOT EXISTS ${COURSE_DIR}/${required})
    message(FATAL_ERROR "web: ${COURSE_DIR}/${required} is missing: the native tools have not made the course data")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WEB_DIR})
foreach(page ${PAGE_FILES})
  get_filename_component(name ${page} NAME)
  file(COPY_FILE ${page} ${WEB_DIR}/${name} ONLY_IF_DIFFERENT)
endforeach()

# Every file of the course: the three course files first, then the pictures.
set(files ${base}.CFG ${base}.FRM ${base}.IND)
file(GLOB pictures RELATIVE ${COURSE_DIR} ${COURSE_DIR}/*.PIC ${COURSE_DIR}/*.CMP)
list(SORT pictures)
list(APPEND files ${pictures})
foreach(name ${files} ${booklet})
  file(COPY_FILE ${COURSE_DIR}/${name} ${WEB_DIR}/${name} ONLY_IF_DIFFERENT)
endforeach()
set(listed "")
foreach(name ${files})
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "\"${name}\"")
endforeach()

set(manifest "{\"base\": \"${base}\", \"files\": [${listed}], \"booklet\": \"${booklet}\"}\n")
set(old "")
if(EXISTS ${WEB_DIR}/course.json)
  file(READ ${WEB_DIR}/course.json old)
endif()
if(NOT old STREQUAL manifest)
  file(WRITE ${WEB_DIR}/course.json "${manifest}")
endif()
