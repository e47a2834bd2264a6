# A Release build is hardened the way Debian builds its own packages: the flags come from
# dpkg-buildflags, so they follow the distribution (bindnow included, which Debian 12 leaves to
# the maintainer). Optimisation stays the build type's, and debug info would only be stripped.
option(STAKOR_DEBIAN_HARDENING "Harden a Release build with the flags of dpkg-buildflags" ON)
if(NOT STAKOR_DEBIAN_HARDENING OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found (package dpkg-dev): a Release build without hardening")
    return()
endif()

function(stakor_debian_flags AFlag AResult)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                "DEB_${AFlag}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${AFlag}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${AResult} ${flags} PARENT_SCOPE)
endfunction()

stakor_debian_flags(CPPFLAGS cppflags)
stakor_debian_flags(CXXFLAGS cxxflags)
stakor_debian_flags(LDFLAGS ldflags)
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
set(flags ${cppflags} ${cxxflags} ${ldflags})
list(JOIN flags " " shown)
message(STATUS "Hardening flags from dpkg-buildflags: ${shown}")
