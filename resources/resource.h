#pragma once

// Numeric IDs of everything in the language bundles: strings, menus, toolbars,
// ribbon definitions and bitmaps. The bundles' files name the same numbers.

// Strings: start-up
#define IDS_OLE_INIT_FAILED             1134
#define IDS_APP_TITLE                   57344
#define IDS_CORE_PLUGIN_MISSING         1900

// Ribbon definitions
#define IDR_RIBBON_ENGLISH              1136
#define IDR_RIBBON_KOREAN               1137

// Main frame resource
#define IDR_MAINFRAME                   1178

// Main window: commands, menus, toolbars, ribbon and status bar (strings 1700-1739)
#define ID_VIEW_RIBBON                  4014
#define ID_VIEW_CLASSIC                 4015
#define ID_APP_ABOUT_BOX                40047
#define ID_HELP_MANUAL                  40048
#define ID_PROJECT_CLOSE                40061
#define ID_PROJECT_COMPARE              40062
#define ID_APP_EXIT_PROGRAM             40063
#define ID_PROJECT_NEW                  40064
#define ID_PROJECT_OPEN                 40065
#define ID_PROJECT_IMPORT_DUMP          40066
#define ID_PROJECT_SAVE                 40070
#define ID_PROJECT_SAVE_AS              40071
#define ID_TOOLBAR_CUSTOMIZE            40101
#define ID_TOOLS_OPTIONS                40113
#define ID_VIEW_EXPLORER                40140
#define ID_DRIVE_INFORMATION            40180
#define ID_DRIVE_CONNECTION_STATE       40181
#define ID_FILE_NEW                     57600
#define ID_FILE_OPEN                    57601
#define ID_FILE_PRINT_SETUP             57606
#define ID_FILE_MRU_FIRST               57616
#define ID_FILE_MRU_LAST                57625
#define ID_APP_ABOUT                    57664
#define ID_HELP                         57670
#define ID_STATUS_MESSAGE               40164
#define ID_STATUS_DRIVE                 40021
#define ID_STATUS_INFO                  40022
#define ID_STATUS_DRIVE_STATE           40024
#define ID_STATUS_CONNECTION            40025
#define ID_STATUS_DETAILS               40026
#define ID_STATUS_PROGRESS              40027
#define ID_STATUS_ZOOM_PANE             40029
#define ID_STATUS_ZOOM_SLIDER           40030
#define ID_STATUS_BAR                   0xE801
#define IDR_TOOLBAR_PROJECT             1164
#define IDR_TOOLBAR_VIEW                1166
#define IDR_TOOLBAR_HELP                1167
#define IDR_TOOLBAR_STANDARD            1168
#define IDS_LAYOUT_CLASSIC              1487
#define IDS_LAYOUT_RIBBON               1488
#define IDS_IDLE_MESSAGE                57345
#define IDS_MENU_BAR                    1700
#define IDS_MENU_FILE                   1701
#define IDS_MENU_PROJECT                1702
#define IDS_MENU_VIEW                   1703
#define IDS_MENU_TOOLS                  1704
#define IDS_MENU_HELP                   1705
#define IDS_MENU_RECENT                 1706
#define IDS_MENU_LAYOUT                 1707
#define IDS_RIBBON_APP_BUTTON           1710
#define IDS_RIBBON_RECENT               1711
#define IDS_RIBBON_HOME                 1712
#define IDS_RIBBON_VIEW                 1713
#define IDS_RIBBON_TOOLS                1714
#define IDS_RIBBON_HELP                 1715
#define IDS_RIBBON_DRIVE_CONTEXT        1716
#define IDS_RIBBON_DRIVE                1717
#define IDS_PANEL_PROJECT               1720
#define IDS_PANEL_SAVE                  1721
#define IDS_PANEL_COMPARE               1722
#define IDS_PANEL_LAYOUT                1723
#define IDS_PANEL_WINDOWS               1724
#define IDS_PANEL_OPTIONS               1725
#define IDS_PANEL_DRIVE                 1726
#define IDS_PANEL_HELP                  1727
#define IDS_PANEL_CONNECTION            1728

// Framework exception texts (file, archive and memory exceptions)
#define AFX_IDP_FILE_NONE               0xF120
#define AFX_IDP_FILE_GENERIC            0xF121
#define AFX_IDP_FILE_NOT_FOUND          0xF122
#define AFX_IDP_FILE_BAD_PATH           0xF123
#define AFX_IDP_FILE_TOO_MANY_OPEN      0xF124
#define AFX_IDP_FILE_ACCESS_DENIED      0xF125
#define AFX_IDP_FILE_INVALID_FILE       0xF126
#define AFX_IDP_FILE_REMOVE_CURRENT     0xF127
#define AFX_IDP_FILE_DIR_FULL           0xF128
#define AFX_IDP_FILE_BAD_SEEK           0xF129
#define AFX_IDP_FILE_HARD_IO            0xF12A
#define AFX_IDP_FILE_SHARING            0xF12B
#define AFX_IDP_FILE_LOCKING            0xF12C
#define AFX_IDP_FILE_DISKFULL           0xF12D
#define AFX_IDP_FILE_EOF                0xF12E
#define AFX_IDP_ARCH_NONE               0xF130
#define AFX_IDP_ARCH_GENERIC            0xF131
#define AFX_IDP_ARCH_READONLY           0xF132
#define AFX_IDP_ARCH_ENDOFFILE          0xF133
#define AFX_IDP_ARCH_WRITEONLY          0xF134
#define AFX_IDP_ARCH_BADINDEX           0xF135
#define AFX_IDP_ARCH_BADCLASS           0xF136
#define AFX_IDP_ARCH_BADSCHEMA          0xF137
#define AFX_IDS_MEMORY_EXCEPTION        0xF138
#define AFX_IDS_INVALID_ARG_EXCEPTION   0xF139
#define IDS_UNKNOWN_FILE_NAME           0xF13A

// Strings: project names, paths and files
#define IDS_NAME_TOO_LONG               1219
#define IDS_NAME_EMPTY                  1220
#define IDS_NAME_INVALID_CHARS          1221
#define IDS_DRIVE_NOT_WRITABLE          1364
#define IDS_FILE_REPLACE_QUESTION       1474
#define IDS_LABEL_PROJECT_NAME          1555
#define IDS_LABEL_PROJECT_PATH          1556
#define IDS_LABEL_DRIVE_NAME            1557

// Strings: workspace container file
#define IDS_WORKSPACE_BODY_DAMAGED      1194
#define IDS_WORKSPACE_VERSION_NEWER     1195
#define IDS_WORKSPACE_NOT_WORKSPACE     1196

// Look and feel: zoom dialog, splash screen (strings 2800-2829)
#define IDD_ZOOM                        1096
#define IDC_ZOOM_PRESET_50              4202
#define IDC_ZOOM_PRESET_75              4203
#define IDC_ZOOM_PRESET_100             4204
#define IDC_ZOOM_PRESET_200             4205
#define IDC_ZOOM_SPIN                   4237
#define IDC_ZOOM_VALUE                  4419
#define IDB_SPLASH                      1051
#define IDS_ZOOM_CAPTION                2800
#define IDS_ZOOM_PRESETS                2801
#define IDS_ZOOM_PERCENT                2802
#define IDS_ZOOM_INVALID_VALUE          2803
#define IDS_ZOOM_RANGE                  2804
#define IDS_ZOOM_OK                     2805
#define IDS_ZOOM_CANCEL                 2806
#define IDS_ZOOM_STEP_UP                2807
#define IDS_ZOOM_STEP_DOWN              2808
#define IDS_SPLASH_START                2810
#define IDS_SPLASH_STYLES               2811
#define IDS_SPLASH_LANGUAGES            2812
#define IDS_SPLASH_STATUSBAR            2813
#define IDS_SPLASH_DOCKINGBARS          2814
#define IDS_SPLASH_PLUGIN               2815
#define IDS_SPLASH_DRIVE_MODEL          2816

// Strings: project life cycle
#define IDS_FILTER_DUMP                 1217
#define IDS_FILTER_PROJECT              1218
#define IDS_ASK_SAVE_CHANGES            1226

// New project dialog (strings 2860-2879)
#define IDD_PROJECT_NEW                 1111
#define IDC_PROJECT_NEW_BROWSE          4006
#define IDC_PROJECT_NEW_MODEL           4058
#define IDC_PROJECT_NEW_VERSION         4060
#define IDC_PROJECT_NEW_DRIVE_NAME      4124
#define IDC_PROJECT_NEW_DIRECTORY       4129
#define IDC_PROJECT_NEW_NAME            4130
#define IDS_PROJECT_NEW_CAPTION         2860
#define IDS_PROJECT_NEW_NAME            2861
#define IDS_PROJECT_NEW_DRIVE_NAME      2862
#define IDS_PROJECT_NEW_DIRECTORY       2863
#define IDS_PROJECT_NEW_MODEL           2864
#define IDS_PROJECT_NEW_VERSION         2865
#define IDS_PROJECT_NEW_BROWSE          2866
#define IDS_PROJECT_NEW_OK              2867
#define IDS_PROJECT_NEW_CANCEL          2868
#define IDS_PROJECT_NEW_PICK_FOLDER     2869

// Strings: integration file (2880-2889)
#define IDS_INTEGRATION_UNREADABLE      2880
#define IDS_INTEGRATION_MISSING         2881
#define IDS_INTEGRATION_NO_FOLDER       2882

// Project explorer: pane, tree manipulator, clipboard (strings 2890-2899)
#define IDR_EXPLORER_CONTEXT_MENU       1151
#define IDS_DELETE_QUESTION             1413
#define IDS_NAME_EXISTS                 1506
#define IDS_EXPLORER_CAPTION            1538
#define IDC_EXPLORER_TREE               4387
#define IDS_EXPLORER_MENU               2890
#define ID_EXPLORER_PANE                0xE800
#define ID_EXPLORER_ADD_OBJECT          40041
#define ID_EXPLORER_DELETE              40042
#define ID_EXPLORER_ITEM_COMMAND        40043
#define ID_EXPLORER_RENAME              40045
#define ID_EDIT_COPY                    57634
#define ID_EDIT_PASTE                   57637

// Main frame: toolbar customisation; application: About box and help (strings 2940-2959)
#define IDD_CUSTOMIZE_TOOLBARS          2940
#define IDC_CUSTOMIZE_BUTTONS           2941
#define IDS_CUSTOMIZE_CAPTION           2942
#define IDS_CUSTOMIZE_HINT              2943
#define IDS_CUSTOMIZE_OK                2944
#define IDS_CUSTOMIZE_CANCEL            2945
#define IDS_CUSTOMIZE_SHOW_ALL          2946
#define IDS_ABOUT_CAPTION               2950
#define IDS_ABOUT_TEXT                  2951
#define IDS_HELP_LATER                  2952

// Strings: visual theme names
#define IDS_THEME_BLUE                  2970
#define IDS_THEME_SILVER                2971
#define IDS_THEME_AQUA                  2972
#define IDS_THEME_BLACK                 2973

// Main window: the Edit menu, the changed mark, plain messages (strings 3140-3159)
#define IDS_MENU_EDIT                   3140
#define IDS_PANEL_CLIPBOARD             3141
#define IDS_STATUS_CHANGED              3142
#define ID_STATUS_CHANGED               40031
#define IDS_PROJECT_HELD_OPEN           3143
#define IDS_PROJECT_HELD_SAVE           3144
#define IDS_LABEL_ITEM_NAME             3145
