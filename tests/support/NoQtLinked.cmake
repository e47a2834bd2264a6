# Fails when PROGRAM needs a Qt library at run time, by the libraries its dynamic section names.
#   cmake -DREADELF=readelf -DPROGRAM=file -P NoQtLinked.cmake
if(NOT READELF)
    set(READELF readelf)
endif()
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed "${dynamic}")
if(NOT needed)
    message(FATAL_ERROR "${PROGRAM}: no needed libraries in its dynamic section")
endif()
foreach(entry IN LISTS needed)
    if(entry MATCHES "\\[(libQt[^]]*)\\]")
        message(FATAL_ERROR "${PROGRAM} links ${CMAKE_MATCH_1}")
    endif()
endforeach()
string(REGEX REPLACE "[^[]*\\[([^]]*)\\][^[]*" "\\1 " names "${needed}")
message(STATUS "No Qt among: ${names}")
