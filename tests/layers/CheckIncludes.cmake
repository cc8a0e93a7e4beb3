# Fails when a layer includes a header of a layer above it, or model code a
# header of Qt's widgets:
# cmake -DSOURCE_DIR=<src> -DWIDGETS_DIR=<QtWidgets headers> [-DWIDGET_FILES=<files>]
#       [-DPLUGIN_DIR=<plug-in>] -P CheckIncludes.cmake
# WIDGET_FILES: the files, relative to SOURCE_DIR, of the widget libraries that
# share a folder with model code (framework widgets, PelluxUi, ...).
cmake_minimum_required(VERSION 3.25)

# Each rule: a folder of src/ and the folders it must not include.
set(rules
    "framework:pellux|host|project|pack|explorer|frame|compare|options|components|history|app"
    "pellux:host|project|pack|explorer|frame|compare|options|components|history|app"
    "project:host/AppImpl|host/ApplicationManager|pack|explorer|frame|compare|options|components|history|app"
    "host:project|pack|explorer|frame|compare|options|components|history|app"
    "pack:host|project|explorer|frame|compare|options|components|history|app"
    # The user interface's folders are siblings: what joins them is in app/.
    "explorer:compare|options|components|frame|history|app"
    "compare:explorer|options|components|frame|history|app"
    "options:explorer|compare|components|frame|history|app"
    "components:project|explorer|compare|options|frame|history|app"
    "history:explorer|compare|options|components|frame|app"
    "report:host/AppImpl|host/ApplicationManager|pack|explorer|frame|compare|options|components|history|app"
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

# A widget header is <QtWidgets/...>, <QtWidgets> or a class header that Qt's
# widgets module holds (<QWidget>, <QDialog>, <qlabel.h>, ...); ALSO is a
# pattern of more headers refused. FILES are relative to ROOT.
if(NOT IS_DIRECTORY "${WIDGETS_DIR}")
    message(FATAL_ERROR "WIDGETS_DIR (${WIDGETS_DIR}) is not the folder of Qt's widget headers")
endif()
function(refuse_widgets root files also)
    set(found ${faults})
    foreach(source IN LISTS files)
        file(STRINGS ${root}/${source} lines REGEX "^#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" included "${line}")
            set(header ${CMAKE_MATCH_1})
            if(header MATCHES "^QtWidgets(/|$)" OR (NOT header MATCHES "/" AND EXISTS ${WIDGETS_DIR}/${header})
               OR (also AND header MATCHES "${also}"))
                list(APPEND found "  ${source}: ${line}")
            endif()
        endforeach()
    endforeach()
    set(faults ${found} PARENT_SCOPE)
endfunction()

# Model code of the shell: the widget-free folders of src/, less the widget
# libraries' files.
foreach(folder IN ITEMS framework pellux project host report compare)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    if(sources AND WIDGET_FILES)
        list(REMOVE_ITEM sources ${WIDGET_FILES})
    endif()
    refuse_widgets(${SOURCE_DIR} "${sources}" "")
endforeach()

# The core plug-in's widget-free folders, when PLUGIN_DIR is given: no widget
# header and no header of its views/ either.
if(PLUGIN_DIR)
    foreach(folder IN ITEMS model dump link items)
        file(GLOB_RECURSE sources RELATIVE ${PLUGIN_DIR} ${PLUGIN_DIR}/${folder}/*.h ${PLUGIN_DIR}/${folder}/*.cpp)
        refuse_widgets(${PLUGIN_DIR} "${sources}" "^views/")
    endforeach()
endif()

if(faults)
    string(REPLACE ";" "\n" faults "${faults}")
    message(FATAL_ERROR "Includes that point up the layers or put widgets in the model:\n${faults}")
endif()
