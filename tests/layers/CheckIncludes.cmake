# Fails when a layer includes a header of a layer above it:
# cmake -DSOURCE_DIR=<src> [-DPLUGIN_DIR=<plug-in> -DWIDGETS_DIR=<QtWidgets headers>] -P CheckIncludes.cmake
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

# The core plug-in's widget-free folders, when PLUGIN_DIR is given: no
# views/ header and no header of Qt's widgets, named as <QtWidgets/...> or
# as one of the class headers in WIDGETS_DIR (<QWidget>, <QDialog>, ...).
if(PLUGIN_DIR)
    foreach(folder IN ITEMS model dump link items)
        file(GLOB_RECURSE sources ${PLUGIN_DIR}/${folder}/*.h ${PLUGIN_DIR}/${folder}/*.cpp)
        foreach(source IN LISTS sources)
            file(STRINGS ${source} lines REGEX "^#[ \t]*include[ \t]*[<\"]")
            foreach(line IN LISTS lines)
                string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" included "${line}")
                set(header ${CMAKE_MATCH_1})
                if(header MATCHES "^(views/|QtWidgets(/|$))" OR (header MATCHES "^Q[A-Za-z]+$" AND EXISTS ${WIDGETS_DIR}/${header}))
                    file(RELATIVE_PATH shown ${PLUGIN_DIR} ${source})
                    list(APPEND faults "  ${shown}: ${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endif()
if(faults)
    string(REPLACE ";" "\n" faults "${faults}")
    message(FATAL_ERROR "Includes that point up the layers:\n${faults}")
endif()
