# Read by cpack for each generator. Without dpkg-shlibdeps the DEB generator would only say so
# and build a package that lacks its library dependencies. Looked up on PATH, as a shell would.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(STAKOR_SHLIBDEPS dpkg-shlibdeps NO_CMAKE_SYSTEM_PATH)
    if(NOT STAKOR_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps was not found, so the package's library dependencies "
                            "cannot be worked out: install the dpkg-dev package "
                            "(sudo apt install dpkg-dev) and run cpack again.")
    endif()
endif()
