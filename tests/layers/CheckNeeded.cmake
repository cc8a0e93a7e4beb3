# Fails when a model library needs Qt's widgets at run time:
# cmake -DREADELF=... -DLIBRARIES="a.so;b.so" -P CheckNeeded.cmake
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${READELF} -d ${library} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot read ${library}")
    endif()
    if(dynamic MATCHES "libQt6Widgets")
        message(FATAL_ERROR "${library} needs libQt6Widgets; the model must stand on QtCore and QtGui only")
    endif()
    if(NOT dynamic MATCHES "libQt6Core")
        message(FATAL_ERROR "${library} does not look like one of our Qt libraries")
    endif()
endforeach()
