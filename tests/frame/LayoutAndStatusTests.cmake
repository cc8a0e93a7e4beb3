# Tests of the layouts and the status bar.
torvane_add_test(layout_tests
    SOURCES LayoutManagerTest.cpp LayoutParityTest.cpp RibbonStatusBarExTest.cpp
    LINKS torvane_frame)
