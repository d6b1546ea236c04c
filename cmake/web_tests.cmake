# The web host's parts that need no browser (the browser's keys as the PC's,
# the booklet's cues from the screens) tested natively with GoogleTest. The
# page itself is tested in a browser: tests/web/run.sh.
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(web_host_tests ${CMAKE_SOURCE_DIR}/tests/web/web_host_test.cpp
               ${CMAKE_SOURCE_DIR}/hosts/web/keys.cpp ${CMAKE_SOURCE_DIR}/hosts/web/sheet.cpp)
target_link_libraries(web_host_tests PRIVATE kv_platform GTest::gtest GTest::gtest_main)
gtest_discover_tests(web_host_tests DISCOVERY_TIMEOUT 60)
