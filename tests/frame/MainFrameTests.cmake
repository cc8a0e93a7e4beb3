# Tests of the main frame and of the start-up that builds it, on the real core plug-in.
torvane_add_test(mainframe_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFrameTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StartupFrameTest.cpp
    LINKS torvane_test_frame)
add_dependencies(mainframe_tests VelmoraCore test_control_registering)
target_compile_definitions(mainframe_tests PRIVATE TEST_CONTROLS_DIR="${CMAKE_BINARY_DIR}/tests/controls")
# File > Print, Print Preview, Page Setup and Export to PDF, on the real core plug-in.
torvane_add_test(print_frame_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintFromFrameTest.cpp
    LINKS torvane_test_frame)
add_dependencies(print_frame_tests VelmoraCore)
# The explorer's count of changed values, after edits in the core plug-in's views.
torvane_add_test(changed_count_frame_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChangedCountFrameTest.cpp
    LINKS torvane_test_frame)
add_dependencies(changed_count_frame_tests VelmoraCore)
# Undo and redo of the project's steps, on the real core plug-in.
torvane_add_test(undo_frame_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/UndoFromFrameTest.cpp LINKS torvane_test_frame)
add_dependencies(undo_frame_tests VelmoraCore)
# The commands on every drive of a project, on the real core plug-in and simulated drives.
torvane_add_test(line_frame_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/LineFromFrameTest.cpp
    LINKS torvane_test_frame torvane_drive_sim_process)
add_dependencies(line_frame_tests VelmoraCore)
