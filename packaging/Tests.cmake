# What an install and the Debian package hold, checked with the tools distributions use.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
set(here ${CMAKE_CURRENT_SOURCE_DIR})

set(prefix ${CMAKE_CURRENT_BINARY_DIR}/install-check)
add_test(NAME packaging_install
         COMMAND ${here}/check-install.sh install ${PROJECT_BINARY_DIR} ${prefix}
                 ${PROJECT_VERSION})
set_tests_properties(packaging_install PROPERTIES FIXTURES_SETUP installed)

# Clean means silent: a hint fails as an error does.
add_test(NAME packaging_desktop_entry
         COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${STAKOR_APP_ID}.desktop)
set_tests_properties(packaging_desktop_entry PROPERTIES
    FIXTURES_REQUIRED installed FAIL_REGULAR_EXPRESSION ".")
# The metainfo, and that the menu entry it names is installed beside it.
add_test(NAME packaging_metainfo
         COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic --explain ${prefix})
set_tests_properties(packaging_metainfo PROPERTIES
    FIXTURES_REQUIRED installed FAIL_REGULAR_EXPRESSION "(errors|warnings|infos|pedantic): [0-9]")

# The package comes from a Release tree of the game alone, configured as the README does it and
# kept inside this build tree, so that a second run only rebuilds what changed.
set(release_tree ${CMAKE_CURRENT_BINARY_DIR}/package-release)
add_test(NAME packaging_release_tree
         COMMAND ${CMAKE_COMMAND} --preset release -B ${release_tree} --log-level=WARNING
                 -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(packaging_release_tree PROPERTIES FIXTURES_SETUP release_tree)
add_test(NAME packaging_deb COMMAND ${here}/check-deb.sh ${release_tree} ${PROJECT_VERSION})
# cpack compiles the game on every core.
set_tests_properties(packaging_deb PROPERTIES
    FIXTURES_REQUIRED release_tree PROCESSORS 2 TIMEOUT 1200)
add_test(NAME packaging_deb_without_dpkg_dev
         COMMAND ${here}/check-deb.sh --without-dpkg-dev ${release_tree})
set_tests_properties(packaging_deb_without_dpkg_dev PROPERTIES FIXTURES_REQUIRED release_tree)
