# What an install and the Debian package hold, checked with the tools distributions use.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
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
add_test(NAME packaging_metainfo COMMAND ${here}/check-metainfo.sh ${prefix})
set_tests_properties(packaging_metainfo PROPERTIES FIXTURES_REQUIRED installed)

# The Debian package, built twice from copies of the source at two paths and compared. The
# builds use this build's compiler launcher (ccache), whose cache keeps a second run short.
add_test(NAME packaging_deb
         COMMAND ${CMAKE_COMMAND} -E env
                 "CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}" ${here}/check-deb.sh
                 ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/deb ${PROJECT_VERSION}
                 ${PROJECT_BINARY_DIR})
# dpkg-buildpackage compiles the game on every core.
set_tests_properties(packaging_deb PROPERTIES PROCESSORS 2 TIMEOUT 1200)

# The icon compiled in must not carry its file's time, or two checkouts would build two binaries.
add_test(NAME packaging_resource_times
         COMMAND ${here}/check-resource-times.sh $<TARGET_FILE:Qt6::rcc> ${here}/stakor.qrc
                 "$<TARGET_PROPERTY:stakor_icon,AUTORCC_OPTIONS>")
