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
# The pictures the README shows, beside it as its links expect.
file(STRINGS ${PROJECT_SOURCE_DIR}/README.md readme_pictures REGEX "!\\[[^]]*\\]\\([^)]+\\)")
foreach(line IN LISTS readme_pictures)
  string(REGEX MATCHALL "!\\[[^]]*\\]\\([^)]+\\)" links "${line}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^.*\\(([^)]+)\\)$" "\\1" picture "${link}")
    get_filename_component(picture_dir "${picture}" DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${picture} DESTINATION ${CMAKE_INSTALL_DOCDIR}/${picture_dir})
  endforeach()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
# The planner page, where teleopt-calc planner looks from bin/: ../share/teleopt.
if(TELEOPT_PLANNER_PAGE)
  install(FILES ${TELEOPT_PLANNER_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/teleopt)
endif()
# teleopt-calc's shell completions, where bash, zsh and fish look for them.
if(TARGET teleopt_completions)
  install(FILES ${PROJECT_BINARY_DIR}/completions/teleopt-calc
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES ${PROJECT_BINARY_DIR}/completions/_teleopt-calc
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  install(FILES ${PROJECT_BINARY_DIR}/completions/teleopt-calc.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()


# The licence as Debian's machine-readable copyright file: the copyright line
# of LICENSE as its Copyright field, the permission notice after it as the
# text of the licence (Expat is Debian's name for this MIT licence).
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(license_text "")
set(copyright_holders "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(copyright_holders "${CMAKE_MATCH_1}")
  elseif(copyright_holders)
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
# The libraries whose code is compiled into a program, as header libraries
# are (a shared library has its own package and copyright file): the Debian
# package, the files of it that are compiled in, the program. A paragraph
# each, from the copyright file of that package.
set(TELEOPT_EMBEDDED_LIBRARIES
    "libcli11-dev|/usr/include/CLI/*|teleopt-calc"
    "nlohmann-json3-dev|/usr/include/nlohmann/*|teleopt-calc"
    "libboost1.74-dev|/usr/include/boost/*|teleopt-calc")
set(embedded "")
foreach(row IN LISTS TELEOPT_EMBEDDED_LIBRARIES)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 package)
  list(GET fields 1 files)
  list(GET fields 2 program)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(source /usr/share/doc/${package}/copyright)
  execute_process(
    COMMAND awk -v "files=${files}" -v "comment=Compiled into /usr/bin/${program}."
            -f ${PROJECT_SOURCE_DIR}/packaging/embedded-copyright.awk ${source}
    OUTPUT_VARIABLE paragraph RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(WARNING "The package's copyright file leaves out ${package}: ${source} cannot be read")
  else()
    string(APPEND embedded "\n${paragraph}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/packaging/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${copyright_holders}\n"
     "License: Expat\n"
     "${license_text}"
     "${embedded}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# The changelog of the one version, compressed as Debian wants it: best
# compression, no name or time stamp, so the same sources give the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
find_program(TELEOPT_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${TELEOPT_GZIP} -9n -c ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMENT "Debian changelog"
  VERBATIM)
add_custom_target(teleopt_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
# A native package: its changelog is changelog.gz.
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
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
# teleopt-calc planner --open hands the page to the browser through xdg-open.
if(TELEOPT_PLANNER_PAGE)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS xdg-utils)
endif()
if(TELEOPT_PACKAGE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TELEOPT_PACKAGE_HOMEPAGE}")
endif()
include(CPack)
