# Tests of the look and feel: zoom dialog, state colour, themes, splash screen.
torvane_add_test(looks_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/LookAndFeelTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SplashScreenTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VisualThemeTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ZoomDialogTest.cpp
    LINKS torvane_frame)
