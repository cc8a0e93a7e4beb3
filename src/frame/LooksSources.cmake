# Look and feel of the main window: state colour, zoom dialog and splash
# screen, with the pack widgets they stand on.
set(_looks_frame ${PROJECT_SOURCE_DIR}/src/frame)
set(_looks_pack ${PROJECT_SOURCE_DIR}/src/pack)
torvane_add_library(torvane_looks STATIC
    SOURCES
        ${_looks_frame}/AppLookAndFeel.cpp ${_looks_frame}/AppLookAndFeel.h
        ${_looks_frame}/SplashScreenEx.cpp ${_looks_frame}/SplashScreenEx.h
        ${_looks_frame}/ZoomDialog.cpp ${_looks_frame}/ZoomDialog.h
        ${_looks_pack}/SpinButton.cpp ${_looks_pack}/SpinButton.h
        ${_looks_pack}/VisualManager.cpp ${_looks_pack}/VisualManager.h
    PUBLIC torvane_framework Pellux Qt6::Widgets)
