# Debian's hardening flags (stack protector, _FORTIFY_SOURCE, format checks,
# read-only relocations bound at start), as dpkg-buildflags gives them, for
# every optimised build: the package is made from such a build. The build
# type keeps choosing the optimisation and debug information. _FORTIFY_SOURCE
# needs optimisation, and the sanitizers bring checks of their own, so an
# unoptimised or sanitizer build goes without.
option(TELEOPT_HARDENING "Build with the hardening flags of dpkg-buildflags where it is found" ON)

find_program(TELEOPT_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TELEOPT_HARDENING OR TELEOPT_SANITIZE OR NOT TELEOPT_DPKG_BUILDFLAGS
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()

function(teleopt_dpkg_buildflags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${TELEOPT_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(flags "")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Optimisation and debug information are the build type's; the file
  # prefix map is for reproducible source packages.
  list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=|fdebug-prefix-map=)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

teleopt_dpkg_buildflags(CPPFLAGS cpp_flags)
teleopt_dpkg_buildflags(CXXFLAGS cxx_flags)
teleopt_dpkg_buildflags(LDFLAGS ld_flags)
add_compile_options(${cpp_flags} ${cxx_flags})
add_link_options(${ld_flags})
message(STATUS "Hardening flags: ${cpp_flags} ${cxx_flags} ${ld_flags}")
