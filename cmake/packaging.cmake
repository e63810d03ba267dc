# Installs the programs, their manual pages and the README, and describes the
# Debian package that `cpack -G DEB` makes of them. Included after every
# program's folder, so a program that exists is never left out.
include(GNUInstallDirs)

install(TARGETS teleopt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET teleopt-calc)
  install(TARGETS teleopt-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(page ${TELEOPT_MAN_PAGES})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(TELEOPT_PACKAGE_MAINTAINER "Teleoptimetrics II developers <teleopt@example.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(TELEOPT_PACKAGE_HOMEPAGE "" CACHE STRING "The Debian package's Homepage field (none when empty)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teleopt)
set(CPACK_PACKAGE_VENDOR "Teleoptimetrics II developers")
set(CPACK_PACKAGE_CONTACT "${TELEOPT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lens calculator for CCTV installers")
set(CPACK_PACKAGE_DESCRIPTION
    "Teleoptimetrics II chooses lenses for closed-circuit television cameras: the
standard lens that frames an object at a distance, the field of view and depth
of field of a lens, the equivalent lens on another image format, and how large
a person looks on the monitor.

teleopt is the full-screen, keyboard-driven program, with a chart of recent
results for the screen, the printer and a text file. teleopt-calc gives the
same results on the command line, one case or a CSV or JSON Lines batch, plus
pixel density and detection distances for today's cameras.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TELEOPT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the binaries really link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TELEOPT_PACKAGE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TELEOPT_PACKAGE_HOMEPAGE}")
endif()
include(CPack)
