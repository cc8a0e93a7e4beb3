# Common flags for our own code; third-party headers come in as system includes.
add_library(torvane_common INTERFACE)
target_compile_options(torvane_common INTERFACE
    -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
target_compile_definitions(torvane_common INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)

if(TORVANE_SANITIZE)
    target_compile_options(torvane_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        # GCC 12's bounds warnings misfire on sanitizer-instrumented code
        # (reads behind a size check on QByteArray's shared empty buffer).
        $<$<CXX_COMPILER_ID:GNU>:-Wno-error=array-bounds>)
    target_link_options(torvane_common INTERFACE -fsanitize=address,undefined)
endif()

set(CMAKE_AUTOMOC ON)

# The numeric IDs of the bundles (resources/resource.h), for every layer.
add_library(torvane_resource_ids INTERFACE)
target_include_directories(torvane_resource_ids INTERFACE ${PROJECT_SOURCE_DIR}/resources)

function(_torvane_check_args prefix)
    if(${prefix}_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "Unknown arguments: ${${prefix}_UNPARSED_ARGUMENTS}")
    endif()
endfunction()

# Stages HEADER (a path under ROOT) as a symbolic link at the same path under FOLDER.
function(_torvane_stage_header root header folder)
    get_filename_component(parent ${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${root}/${header} ${folder}/${header} COPY_ON_ERROR SYMBOLIC)
endfunction()

# torvane_publish_headers(TARGET [ROOT dir] HEADERS ...): TARGET's headers
# (paths relative to the current source folder), staged into a folder of
# TARGET's own and included as written from ROOT (default src/), so
# "project/INV_Project.h" is found only by the targets that link
# torvane_project, directly or through the targets they link.
function(torvane_publish_headers target)
    cmake_parse_arguments(arg "" "ROOT" "HEADERS" ${ARGN})
    _torvane_check_args(arg)
    if(NOT arg_ROOT)
        set(arg_ROOT ${PROJECT_SOURCE_DIR}/src)
    endif()
    file(RELATIVE_PATH prefix ${arg_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    if(prefix MATCHES "^\\.\\.")
        message(FATAL_ERROR "${target}: ${CMAKE_CURRENT_SOURCE_DIR} is not below ${arg_ROOT}")
    endif()
    set(staged ${CMAKE_BINARY_DIR}/published/${target})
    file(REMOVE_RECURSE ${staged})
    file(MAKE_DIRECTORY ${staged})
    foreach(header IN LISTS arg_HEADERS)
        if(prefix)
            set(header ${prefix}/${header})
        endif()
        _torvane_stage_header(${arg_ROOT} ${header} ${staged})
    endforeach()
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${staged})
    else()
        target_include_directories(${target} PUBLIC ${staged})
    endif()
endfunction()

# A target that links LIBRARY for the linker only: the plug-in's side links
# the shell's libraries without seeing more of their headers than the contract.
function(_torvane_link_only library out)
    set(wrapper torvane_link_only_${library})
    if(NOT TARGET ${wrapper})
        add_library(${wrapper} INTERFACE)
        target_link_libraries(${wrapper} INTERFACE $<LINK_ONLY:${library}>)
    endif()
    set(${out} ${wrapper} PARENT_SCOPE)
endfunction()

# torvane_add_library(NAME STATIC|SHARED|MODULE [HEADERS CONTRACT_ONLY] [ROOT dir]
#                     SOURCES ... [PUBLIC ...] [PRIVATE ...])
# The library publishes the headers among its SOURCES (torvane_publish_headers,
# from ROOT) and sees those of the targets it links. HEADERS CONTRACT_ONLY marks
# the plug-in's side: of the shell's libraries it sees only the contract, and it
# publishes its headers only when ROOT is given.
function(torvane_add_library name)
    cmake_parse_arguments(arg "STATIC;SHARED;MODULE" "HEADERS;ROOT" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    _torvane_check_args(arg)
    if(arg_SHARED)
        set(kind SHARED)
    elseif(arg_MODULE)
        set(kind MODULE)
    else()
        set(kind STATIC)
    endif()
    if(arg_HEADERS STREQUAL "CONTRACT_ONLY")
        foreach(scope PUBLIC PRIVATE)
            set(links)
            foreach(library IN LISTS arg_${scope})
                if(TARGET ${library})
                    get_target_property(side ${library} TORVANE_SIDE)
                    if(side STREQUAL "shell")
                        _torvane_link_only(${library} library)
                    endif()
                endif()
                list(APPEND links ${library})
            endforeach()
            set(arg_${scope} ${links})
        endforeach()
        list(APPEND arg_PUBLIC torvane_contract)
        set(side plugin)
    elseif(NOT arg_HEADERS)
        set(side shell)
    else()
        message(FATAL_ERROR "Unknown HEADERS mode ${arg_HEADERS}")
    endif()
    add_library(${name} ${kind} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES TORVANE_SIDE ${side})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE torvane_common ${arg_PRIVATE})
    set(headers ${arg_SOURCES})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    if(arg_ROOT)
        torvane_publish_headers(${name} ROOT ${arg_ROOT} HEADERS ${headers})
    elseif(side STREQUAL "shell")
        torvane_publish_headers(${name} HEADERS ${headers})
    endif()
    if(kind STREQUAL "STATIC")
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
endfunction()

# Seconds a single test may take, under the sanitizers too: a test that hangs
# fails instead of holding the whole run.
set(TORVANE_TEST_TIMEOUT 300)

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
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${labels}" TIMEOUT ${TORVANE_TEST_TIMEOUT}
        ${extra})
endfunction()

# torvane_stage_contract(HEADERS ...): the plug-in contract's headers, paths
# relative to src/, staged into one folder that is the only include path the
# plug-in gets.
function(torvane_stage_contract)
    cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
    _torvane_check_args(arg)
    set(staged ${CMAKE_BINARY_DIR}/contract)
    file(REMOVE_RECURSE ${staged})
    foreach(header IN LISTS arg_HEADERS)
        _torvane_stage_header(${PROJECT_SOURCE_DIR}/src ${header} ${staged})
    endforeach()
    add_library(torvane_contract INTERFACE)
    target_include_directories(torvane_contract INTERFACE ${staged})
    target_link_libraries(torvane_contract INTERFACE Qt6::Core Qt6::Gui)
endfunction()

# Collects every target that TARGET links, directly or through others.
function(_torvane_link_closure target out)
    set(seen ${${out}})
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(passed ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS direct passed)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(NOT TARGET "${item}" OR "${item}" IN_LIST seen)
            continue()
        endif()
        get_target_property(aliased ${item} ALIASED_TARGET)
        list(APPEND seen ${item})
        if(aliased)
            list(APPEND seen ${aliased})
            set(item ${aliased})
        endif()
        _torvane_link_closure(${item} seen)
    endforeach()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# torvane_forbid_widgets(TARGET ...): the model stands on QtCore and QtGui
# only; configuring fails when one of these targets reaches Qt's widgets.
function(torvane_forbid_widgets)
    foreach(target IN LISTS ARGN)
        set(closure)
        _torvane_link_closure(${target} closure)
        if(Qt6::Widgets IN_LIST closure OR Qt6Widgets IN_LIST closure)
            message(FATAL_ERROR "${target} must not link Qt6::Widgets: it belongs to the widget-free model")
        endif()
    endforeach()
endfunction()

# torvane_platform_sources(OUT DUTY...): DUTY_<platform>.cpp for each duty, the
# one file per duty that carries its system calls on the platform built for.
function(torvane_platform_sources out)
    if(UNIX)
        set(platform posix)
    else()
        message(FATAL_ERROR "No platform files for ${CMAKE_SYSTEM_NAME}")
    endif()
    set(sources)
    foreach(duty IN LISTS ARGN)
        list(APPEND sources ${duty}_${platform}.cpp)
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()
