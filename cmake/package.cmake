# The Debian package: `cpack -G DEB` in the build folder (after a full build)
# makes kvplay_<version>_<arch>.deb of the install layout under /usr. Its
# dependencies are those dpkg-shlibdeps finds in the player and the window
# module, not a list kept by hand.
set(CPACK_PACKAGE_NAME kvplay)
set(CPACK_PACKAGE_VENDOR "kvplay")
set(CPACK_PACKAGE_CONTACT "${KV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practice test KV12 on a simulated answer sheet")
set(CPACK_PACKAGE_DESCRIPTION
  "kvplay plays KV12, a practice test of six timed multiple-choice sections with a
simulated answer sheet, scaled scores and percentiles, an analysis of strengths
and weaknesses, a review of wrong answers with explanations and figures, and a
practice mode with immediate feedback, in a window or in a terminal.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The booklet is opened by the desktop's opener when it is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)

find_program(KV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KV_DPKG_SHLIBDEPS)
  kv_part("Debian package" TRUE "cpack -G DEB in ${CMAKE_BINARY_DIR} after a full build")
else()
  kv_part("Debian package" FALSE "dpkg-shlibdeps not found (Debian: dpkg-dev)")
endif()
