# Fails when a layer includes a header of a layer above it:
# cmake -DSOURCE_DIR=<src> -P CheckIncludes.cmake
# Each rule: a folder of src/ and the folders it must not include.
set(rules
    "framework:pellux|host|project|pack|explorer|frame|compare|options|components|app"
    "pellux:host|project|pack|explorer|frame|compare|options|components|app"
    "project:host/AppImpl|host/ApplicationManager|pack|explorer|frame|compare|options|components|app"
    "host:project|pack|explorer|frame|compare|options|components|app"
    "pack:host|project|explorer|frame|compare|options|components|app"
    "explorer:frame|components|app"
    "compare:frame|components|app"
    "options:frame|components|app"
    "report:host/AppImpl|host/ApplicationManager|pack|explorer|frame|compare|options|components|app"
    "frame:app")
set(faults)
foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 forbidden)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} lines REGEX "^#include \"(${forbidden})[/.]")
        foreach(line IN LISTS lines)
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
            list(APPEND faults "  ${shown}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(faults)
    string(REPLACE ";" "\n" faults "${faults}")
    message(FATAL_ERROR "Includes that point up the layers:\n${faults}")
endif()
