# Common flags for our own code; third-party headers come in as system includes.
add_library(torvane_common INTERFACE)
target_compile_options(torvane_common INTERFACE
    -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
target_compile_definitions(torvane_common INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)
target_include_directories(torvane_common INTERFACE
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/resources)
if(TORVANE_SANITIZE)
    target_compile_options(torvane_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        # GCC 12's bounds warnings misfire on sanitizer-instrumented code
        # (reads behind a size check on QByteArray's shared empty buffer).
        $<$<CXX_COMPILER_ID:GNU>:-Wno-error=array-bounds>)
    target_link_options(torvane_common INTERFACE -fsanitize=address,undefined)
endif()

set(CMAKE_AUTOMOC ON)

function(_torvane_check_args prefix)
    if(${prefix}_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "Unknown arguments: ${${prefix}_UNPARSED_ARGUMENTS}")
    endif()
endfunction()

# torvane_add_library(NAME STATIC|SHARED|MODULE SOURCES ... [PUBLIC ...] [PRIVATE ...])
function(torvane_add_library name)
    cmake_parse_arguments(arg "STATIC;SHARED;MODULE" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    _torvane_check_args(arg)
    if(arg_SHARED)
        set(kind SHARED)
    elseif(arg_MODULE)
        set(kind MODULE)
    else()
        set(kind STATIC)
    endif()
    add_library(${name} ${kind} ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE torvane_common ${arg_PRIVATE})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/resources)
    if(kind STREQUAL "STATIC")
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
endfunction()

# torvane_add_test(NAME SOURCES ... [LINKS ...] [LABELS ...] [XVFB])
# The test main sets up an offscreen Qt and a private profile folder.
function(torvane_add_test name)
    cmake_parse_arguments(arg "XVFB" "" "SOURCES;LINKS;LABELS" ${ARGN})
    _torvane_check_args(arg)
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE torvane_common torvane_test_main ${arg_LINKS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Tests that need a real X server share one display; the rest run offscreen.
    if(arg_XVFB)
        set(labels xvfb ${arg_LABELS})
        set(extra RESOURCE_LOCK x11)
    else()
        set(labels unit ${arg_LABELS})
        set(extra ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    if(TORVANE_SANITIZE)
        # A property of its own: list values do not survive test discovery.
        list(APPEND extra ENVIRONMENT_MODIFICATION
            "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    endif()
    string(REPLACE ";" "\\;" labels "${labels}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${labels}" ${extra})
endfunction()
