# Fails when a layer includes a header of a layer above it, or model code a
# header of Qt's widgets:
# cmake -DSOURCE_DIR=<src> -DWIDGETS_DIR=<QtWidgets headers> [-DWIDGET_FILES=<files>] -P CheckIncludes.cmake
# WIDGET_FILES: the files, relative to SOURCE_DIR, of the widget libraries that
# share a folder with model code (framework widgets, PelluxUi, ...).
cmake_minimum_required(VERSION 3.25)

# Each rule: a folder of src/ and the folders it must not include.
set(rules
    "framework:pellux|host|project|pack|explorer|frame|compare|options|components|app"
    "pellux:host|project|pack|explorer|frame|compare|options|components|app"
    "project:host/AppImpl|host/ApplicationManager|pack|explorer|frame|compare|options|components|app"
    "host:project|pack|explorer|frame|compare|options|components|app"
    "pack:host|project|explorer|frame|compare|options|components|app"
    # The user interface's folders are siblings: what joins them is in app/.
    "explorer:compare|options|components|frame|app"
    "compare:explorer|options|components|frame|app"
    "options:explorer|compare|components|frame|app"
    "components:project|explorer|compare|options|frame|app"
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

# Model code: the widget-free folders of src/, less the widget libraries' files.
# A widget header is <QtWidgets/...>, <QtWidgets> or a class header that Qt's
# widgets module holds (<QWidget>, <QDialog>, <qlabel.h>, ...).
if(NOT IS_DIRECTORY "${WIDGETS_DIR}")
    message(FATAL_ERROR "WIDGETS_DIR (${WIDGETS_DIR}) is not the folder of Qt's widget headers")
endif()
foreach(folder IN ITEMS framework pellux project host report compare)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        if(source IN_LIST WIDGET_FILES)
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^#[ \t]*include[ \t]*<")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "<([^>]+)>" included "${line}")
            set(header ${CMAKE_MATCH_1})
            if(header MATCHES "^QtWidgets(/|$)" OR (NOT header MATCHES "/" AND EXISTS ${WIDGETS_DIR}/${header}))
                list(APPEND faults "  ${source}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    string(REPLACE ";" "\n" faults "${faults}")
    message(FATAL_ERROR "Includes that point up the layers or put widgets in the model:\n${faults}")
endif()
