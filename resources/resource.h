/*
 * Gives the code and the language bundles one set of numbers for their resources. The prefix tells
 * the kind: IDS_ a string, IDR_ a menu, toolbar or ribbon, IDD_ a dialog, IDC_ a control, IDB_ a
 * bitmap, ID_ a command or a pane. A number is unique within its kind only: 1137 is both a ribbon
 * definition and a string. Where a heading names a block of numbers, a new entry takes a free one
 * from it. The bundles hold the same numbers, so a number changed here has to change there as
 * well.
 */
#pragma once

// Numeric IDs of everything in the language bundles: strings, menus, toolbars,
// ribbon definitions and bitmaps. The bundles' files name the same numbers.

// Strings: start-up
#define IDS_OLE_INIT_FAILED             1134
// 57344 is 0xE000, and IDS_IDLE_MESSAGE below is 0xE001; these are the numbers MFC uses for the
// application title and the idle text.
#define IDS_APP_TITLE                   57344
#define IDS_CORE_PLUGIN_MISSING         1900

// Ribbon definitions
#define IDR_RIBBON_ENGLISH              1136
// Shares 1137 with the string IDS_ABOUT_BUILD, so a lookup has to go by kind as well as by number.
#define IDR_RIBBON_KOREAN               1137

// Main frame resource
#define IDR_MAINFRAME                   1178

// Main window: commands, menus, toolbars, ribbon and status bar (strings 1700-1739)
#define ID_VIEW_RIBBON                  4014
// This command and ID_VIEW_RIBBON lie among the numbers of dialog controls, which start at 4000,
// and not with the commands from 40000 on. A new control should keep clear of 4014 and 4015.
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
#define ID_DRIVE_CONNECT                40190
#define ID_DRIVE_DISCONNECT             40191
#define ID_DRIVE_READ                   40192
#define ID_DRIVE_WRITE                  40193
#define ID_DRIVE_CONNECTION_SETTINGS    40194
// The ID_LINE_ commands are for every drive at once, the ID_DRIVE_ ones above for a single drive:
// 40192 reads one drive, 40260 reads all.
#define ID_LINE_READ_ALL                40260
#define ID_LINE_COMPARE_ALL             40261
#define ID_LINE_WRITE_ALL               40262
#define ID_LINE_FIND_DRIVES             40263
#define ID_LINE_EXPORT_RECORD           40264
// From here to ID_HELP the numbers are those of MFC's standard commands: 57600 is 0xE100. They are
// commands of their own beside the similar ones above, so ID_FILE_NEW (57600) and ID_PROJECT_NEW
// (40064) each need their own handling, as do ID_APP_ABOUT and ID_APP_ABOUT_BOX.
#define ID_FILE_NEW                     57600
#define ID_FILE_OPEN                    57601
#define ID_FILE_PRINT_SETUP             57606
// First of a range that includes both ends: 57616 to 57625 gives ten recent files, and the entry
// at index 3 is 57619. A longer list needs a higher ID_FILE_MRU_LAST.
#define ID_FILE_MRU_FIRST               57616
#define ID_FILE_MRU_LAST                57625
#define ID_APP_ABOUT                    57664
#define ID_HELP                         57670
// Stands apart from the other status bar numbers, which run from 40021 to 40030 with gaps at 40023
// and 40028 and go on with ID_STATUS_CHANGED at 40031. The panes therefore cannot be walked by
// counting up.
#define ID_STATUS_MESSAGE               40164
#define ID_STATUS_DRIVE                 40021
#define ID_STATUS_INFO                  40022
#define ID_STATUS_DRIVE_STATE           40024
#define ID_STATUS_CONNECTION            40025
#define ID_STATUS_DETAILS               40026
#define ID_STATUS_PROGRESS              40027
#define ID_STATUS_ZOOM_PANE             40029
#define ID_STATUS_ZOOM_SLIDER           40030
// Written in hex, so a search for the decimal 59393 does not find it. It is one above
// ID_EXPLORER_PANE, 0xE800.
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
// Panel titles are not one range. These run from 1720 to 1728, while the Line, clipboard and undo
// panels have theirs in the blocks of their own features, at 3902, 3141 and 3402 for example.
#define IDS_PANEL_PROJECT               1720
#define IDS_PANEL_SAVE                  1721
#define IDS_PANEL_COMPARE               1722
#define IDS_PANEL_LAYOUT                1723
#define IDS_PANEL_WINDOWS               1724
#define IDS_PANEL_OPTIONS               1725
#define IDS_PANEL_DRIVE                 1726
#define IDS_PANEL_HELP                  1727
#define IDS_PANEL_CONNECTION            1728
// The Line menu and ribbon tab, for the work on every drive at once (strings 3900-3929)
#define IDS_MENU_LINE                   3900
#define IDS_RIBBON_LINE                 3901
#define IDS_PANEL_LINE_DRIVES           3902
#define IDS_PANEL_LINE_FIND             3903
// A commissioning record exported by the user
#define IDS_RECORD_FILTER               3920
#define IDS_RECORD_CAPTION              3921
#define IDS_PANEL_LINE_RECORD           3923
// A commissioning record in the History pane: its row, a drive, a value, its command
#define IDS_HISTORY_RECORD_READ_ROW     3924
// The History pane's texts for a record have their numbers in the Line block, 3924 to 3928. The
// pane's own block, 3800 to 3849, is full.
#define IDS_HISTORY_RECORD_WRITE_ROW    3925
#define IDS_HISTORY_RECORD_DRIVE        3926
#define IDS_HISTORY_RECORD_VALUE        3927
#define IDS_HISTORY_RECORD_EXPORT       3928

// Framework exception texts (file, archive and memory exceptions)
#define AFX_IDP_FILE_NONE               0xF120
// The texts follow the order of MFC's file exception causes, so a text's number is 0xF120 plus the
// cause: cause 2, file not found, gives 0xF122, and cause 14, end of file, gives 0xF12E. An entry
// put in between would shift the texts behind it to the wrong causes.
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
// The same scheme for archive exceptions, counted from 0xF130: cause 3, end of file, gives 0xF133.
// The file texts end at 0xF12E, so the two ranges do not meet.
#define AFX_IDP_ARCH_GENERIC            0xF131
#define AFX_IDP_ARCH_READONLY           0xF132
#define AFX_IDP_ARCH_ENDOFFILE          0xF133
#define AFX_IDP_ARCH_WRITEONLY          0xF134
#define AFX_IDP_ARCH_BADINDEX           0xF135
#define AFX_IDP_ARCH_BADCLASS           0xF136
#define AFX_IDP_ARCH_BADSCHEMA          0xF137
#define AFX_IDS_MEMORY_EXCEPTION        0xF138
#define AFX_IDS_INVALID_ARG_EXCEPTION   0xF139
// From here on the numbers merely continue after the framework's texts; they are not a base plus a
// cause.
#define IDS_UNKNOWN_FILE_NAME           0xF13A
#define IDS_FOLDER_NOT_SYNCED           0xF13B
#define IDS_NOT_A_REGULAR_FILE          0xF13C

// Strings: project names, paths and files
#define IDS_NAME_TOO_LONG               1219
#define IDS_NAME_EMPTY                  1220
#define IDS_NAME_INVALID_CHARS          1221
#define IDS_NAME_CONTROL_CHARS          1222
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
// The four presets rise with their numbers, but the number does not yield the percentage: 4204 is
// 100 and the next one, 4205, is 200. Code that handles them needs a table or a case for each.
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
#define IDS_ZOOM_RANGE_HINT             2809
// The zoom texts fill 2800 to 2809, and the splash screen's start right behind them. A further
// zoom text has to go behind the splash texts, from 2817 up to the block's end at 2829.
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
// The control numbers of this dialog interleave with those of the options pages: 4058 and 4060 are
// here, 4057 and 4059 there. A test for a range of numbers would mix the two.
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
#define IDS_INTEGRATION_NOT_A_FILE      2883
#define IDS_INTEGRATION_TOO_LARGE       2884

// Project explorer: pane, tree manipulator, clipboard (strings 2890-2899)
#define IDR_EXPLORER_CONTEXT_MENU       1151
// Of the pane's strings only IDS_EXPLORER_MENU lies in the block named above; the questions and
// the caption have numbers between 1413 and 1538. Look there too before taking a number for a
// duplicate or a gap.
#define IDS_DELETE_QUESTION             1413
#define IDS_DELETE_DRIVE_QUESTION       1414
#define IDS_NAME_EXISTS                 1506
#define IDS_EXPLORER_CAPTION            1538
#define IDC_EXPLORER_TREE               4387
#define IDS_EXPLORER_MENU               2890
#define ID_EXPLORER_PANE                0xE800
#define ID_EXPLORER_ADD_OBJECT          40041
#define ID_EXPLORER_DELETE              40042
#define ID_EXPLORER_ITEM_COMMAND        40043
#define ID_EXPLORER_RENAME              40045
// Copy and paste have MFC's standard numbers, 0xE122 and 0xE125, unlike the pane's other commands
// from 40041 on. Undo and redo further down, 0xE12B and 0xE12C, belong to the same standard set.
#define ID_EDIT_COPY                    57634
#define ID_EDIT_PASTE                   57637

// Project explorer: search field and its matches (strings 3450-3499, commands 40200-40209)
#define IDS_SEARCH_PLACEHOLDER          3450
// The five column headings are numbered in a row, 3451 to 3455, in the order drive, group, code,
// name, value. Keep them together if a column is added; 3456 is already the text for no matches.
#define IDS_SEARCH_COLUMN_DRIVE         3451
#define IDS_SEARCH_COLUMN_GROUP         3452
#define IDS_SEARCH_COLUMN_CODE          3453
#define IDS_SEARCH_COLUMN_NAME          3454
#define IDS_SEARCH_COLUMN_VALUE         3455
#define IDS_SEARCH_NO_MATCHES           3456
#define IDS_SEARCH_MATCH_COUNT          3457
// A single match has a text of its own beside IDS_SEARCH_MATCH_COUNT, so both need care when the
// wording or a translation changes.
#define IDS_SEARCH_MATCH_ONE            3458
#define ID_EXPLORER_FIND                40200

// Main frame: toolbar customisation; application: About box and help (strings 2940-2959)
#define IDD_CUSTOMIZE_TOOLBARS          2940
// The dialog and its control take 2940 and 2941, the first numbers of what is otherwise a string
// block; the strings start at 2942.
#define IDC_CUSTOMIZE_BUTTONS           2941
#define IDS_CUSTOMIZE_CAPTION           2942
#define IDS_CUSTOMIZE_HINT              2943
#define IDS_CUSTOMIZE_OK                2944
#define IDS_CUSTOMIZE_CANCEL            2945
#define IDS_CUSTOMIZE_SHOW_ALL          2946
// Only the About box's caption is in this block. Its other texts run from 3000 to 3006, apart from
// IDS_ABOUT_BUILD at 1137.
#define IDS_ABOUT_CAPTION               2950

// Strings: visual theme names
#define IDS_THEME_BLUE                  2970
#define IDS_THEME_SILVER                2971
#define IDS_THEME_AQUA                  2972
#define IDS_THEME_BLACK                 2973

// Help: About box, maker access dialog, plug-in tool windows (strings 3000-3019)
#define IDS_MANUAL_NO_VIEWER            3015
#define IDD_ABOUTBOX                    1066
#define IDD_MAKER_CODE                  1069
#define IDS_ABOUT_BUILD                 1137
#define IDC_ABOUT_PICTURE               4000
#define IDC_ABOUT_HOMEPAGE              4008
#define IDC_MAKER_CODE                  4114
#define IDC_ABOUT_MAKER_LINE            4250
#define IDC_ABOUT_BUILD                 4298
#define IDC_ABOUT_VERSION               4299
#define IDC_ABOUT_SYSTEM_LINK           4380
// The plug-in's tool windows, one command each, in the View menu and ribbon.
#define ID_TOOL_WINDOW_FIRST            40119
// The range includes both ends, 40119 to 40138, which makes room for twenty tool windows. Counted
// from zero, window 2 has the command 40121 and window 19 the last one.
#define ID_TOOL_WINDOW_LAST             40138
// One past the range, so a test from ID_TOOL_WINDOW_FIRST to ID_TOOL_WINDOW_LAST does not take the
// placeholder for a window. The next number, 40140, is ID_VIEW_EXPLORER, so the range cannot
// simply be made longer.
#define ID_TOOL_WINDOWS_PLACEHOLDER     40139
#define IDS_ABOUT_VERSION               3000
#define IDS_ABOUT_HOMEPAGE_TIP          3001
#define IDS_ABOUT_HOMEPAGE_ADDRESS      3002
#define IDS_ABOUT_MAKER_LINE            3003
#define IDS_ABOUT_SYSTEM_LINK           3004
#define IDS_ABOUT_OK                    3005
#define IDS_ABOUT_PRODUCT               3006
#define IDS_MAKER_CODE_CAPTION          3010
#define IDS_MAKER_CODE_LABEL            3011
#define IDS_MAKER_CODE_OK               3012
#define IDS_MAKER_CODE_CANCEL           3013
#define IDS_MAKER_GROUP_SHOWN           3014

// Project comparison: compare dialog, side-by-side control, select item dialog (strings 2980-2999)
#define IDD_COMPARE_PROJECT             1071
#define IDC_COMPARE_SIDE_BY_SIDE        4389
#define IDC_COMPARE_CLOSE               4004
#define IDC_COMPARE_FILTER              4390
#define IDC_COMPARE_COUNTS              4391
#define IDR_COMPARE_SOURCE_MENU         1145
#define IDB_COMPARE_STATE               1036
// The parts of the side-by-side control count down from 65534 (0xFFFE) to 65530 (0xFFFA). 65535 is
// left out: as a 16-bit number it equals -1, which Windows dialogs use for static controls. Read
// as signed 16-bit numbers these would be -2 to -6, so compare them in a wider or an unsigned
// type.
#define IDC_SIDE_TREE_LEFT              65534
#define IDC_SIDE_TREE_RIGHT             65533
#define IDC_SIDE_COMBO_LEFT             65532
#define IDC_SIDE_COMBO_RIGHT            65531
#define IDC_SIDE_SOURCE_BUTTON          65530
// The sources are not one range: 40033 to 40035, then 40038, and the snapshot source at 40039
// among the project history's entries. A new source needs adding wherever they are listed one by
// one.
#define ID_COMPARE_SOURCE_FILE          40033
#define ID_COMPARE_SOURCE_ONLINE        40034
#define ID_COMPARE_SOURCE_DEFAULTS      40035
#define ID_COMPARE_SOURCE_CONNECT       40038
#define IDS_COMPARE_SOURCE              1550
#define IDS_COMPARE_NO_ONLINE_DRIVE     1551
#define IDS_COMPARE_UNKNOWN_MODEL       1559
#define IDS_COMPARE_CAPTION             2980
#define IDS_COMPARE_CLOSE               2981
#define IDS_COMPARE_SOURCE_MENU         2982
#define IDS_COMPARE_FILTER_ALL          2983
#define IDS_COMPARE_FILTER_DIFFERING    2984
#define IDS_COMPARE_FILTER_ONE_SIDED    2985
#define IDS_COMPARE_COUNTS              2986
#define IDS_COMPARE_FILTER_LABEL        2987
// A dialog numbered in the range of the controls, one above its own list, IDC_SELECT_ITEM_LIST.
// The kinds are kept apart by their prefix and not by the size of the number.
#define IDD_SELECT_ITEM                 4421
#define IDC_SELECT_ITEM_LIST            4420
#define IDS_SELECT_ITEM_CAPTION         2990
#define IDS_SELECT_ITEM_OK              2991
#define IDS_SELECT_ITEM_CANCEL          2992

// Add-object dialog and its report grid (strings 3300-3309)
#define IDD_ADD_OBJECT                  1067
#define IDC_ADD_OBJECT_NAME             4128
#define IDC_ADD_OBJECT_GRID             4165
#define IDS_ADD_OBJECT_NEW_NAME         1536
// The IDS_REPORT_COLUMN_ strings head the grid of the add-object dialog. They have nothing to do
// with the IDS_REPORT_ strings from 3100 on, which belong to printed and exported reports.
#define IDS_REPORT_COLUMN_MARKER        1544
#define IDS_REPORT_COLUMN_OBJECT        1545
#define IDS_REPORT_COLUMN_CATEGORY      1546
#define IDS_REPORT_COLUMN_HANDLER       1547
#define IDS_ADD_OBJECT_CAPTION          3300
#define IDS_ADD_OBJECT_NAME             3301
#define IDS_ADD_OBJECT_LIST             3302
// Other dialogs have OK and Cancel texts of their own, such as 2805 and 2806 for the zoom dialog
// or 3129 and 3130 for the page setup. A change to these two does not reach them.
#define IDS_BUTTON_OK                   3303
#define IDS_BUTTON_CANCEL               3304

// Options sheet, general and project pages (strings 3310-3329)
#define IDD_OPTIONS_GENERAL             1107
#define IDD_OPTIONS_PROJECT             1108
#define IDC_OPTIONS_OPEN_RECENT         4052
#define IDC_OPTIONS_LANGUAGE            4057
#define IDC_OPTIONS_THEME               4059
#define IDC_OPTIONS_DIRECTORY           4123
#define IDC_OPTIONS_RECENT_COUNT        4127
// Has the prefix of a command but a number among the controls, next to IDC_PROJECT_NEW_BROWSE at
// 4006.
#define ID_OPTIONS_BROWSE               4007
#define IDS_OPTIONS_CAPTION             1537
#define IDS_LANGUAGE_NEXT_START         1553
#define IDS_OPTIONS_GENERAL_TITLE       3310
#define IDS_OPTIONS_THEME               3311
#define IDS_OPTIONS_LANGUAGE            3312
#define IDS_OPTIONS_PROJECT_TITLE       3313
#define IDS_OPTIONS_DIRECTORY           3314
#define IDS_OPTIONS_BROWSE              3315
#define IDS_OPTIONS_RECENT_COUNT        3316
#define IDS_OPTIONS_OPEN_RECENT         3317
#define IDS_OPTIONS_PICK_FOLDER         3318
#define IDS_OPTIONS_RECENT_RANGE        3319
// Each language named in itself, the same in every bundle.
#define IDS_LANGUAGE_SELF_ENGLISH       3320
// A further language needs a name here, under the same number and with the same text in every
// bundle, and a ribbon definition beside IDR_RIBBON_KOREAN if it is to have its own.
#define IDS_LANGUAGE_SELF_KOREAN        3321

// Reports: the printed, PDF and text forms of a project's values (strings 3100-3119)
#define IDS_REPORT_TITLE                3100
#define IDS_REPORT_DRIVE                3101
#define IDS_REPORT_GROUP                3102
#define IDS_REPORT_CODE                 3103
#define IDS_REPORT_NAME                 3104
#define IDS_REPORT_VALUE                3105
#define IDS_REPORT_UNIT                 3106
#define IDS_REPORT_DEFAULT              3107
#define IDS_REPORT_RANGE                3108
#define IDS_REPORT_CHANGED              3109
#define IDS_REPORT_CHANGED_MARK         3110
#define IDS_REPORT_NO_VALUES            3111
// Reports of a commissioning record: a line's read or write (strings 3160-3179)
#define IDS_RECORD_TITLE_READ           3160
// The record's texts use 3160 to 3176, which leaves 3177 to 3179 before the block ends. The
// similarly named IDS_RECORD_FILTER and IDS_RECORD_CAPTION are at 3920 and 3921, with the Line
// menu.
#define IDS_RECORD_TITLE_WRITE          3161
#define IDS_RECORD_DRIVE                3162
#define IDS_RECORD_DRIVE_UNTOLD         3163
#define IDS_RECORD_BEFORE               3164
#define IDS_RECORD_AFTER                3165
#define IDS_RECORD_RESULT               3166
#define IDS_RECORD_DETAIL               3167
#define IDS_RECORD_DONE                 3168
#define IDS_RECORD_OTHER_DRIVE          3169
#define IDS_RECORD_FAILED               3170
#define IDS_RECORD_CANCELLED            3171
#define IDS_RECORD_UNCONFIRMED          3172
#define IDS_RECORD_READ                 3173
#define IDS_RECORD_CONFIRMED            3174
#define IDS_RECORD_REFUSED              3175
#define IDS_RECORD_NOT_SENT             3176
// Printing: the print commands, the page setup dialog, export to PDF (strings 3120-3139)
#define ID_FILE_PRINT                   57607
// Print and preview have MFC's standard numbers, as ID_FILE_PRINT_SETUP (57606) does further up.
// The export to PDF has no standard number and takes 40074 from the program's own commands.
#define ID_FILE_PRINT_PREVIEW           57609
#define ID_FILE_EXPORT_PDF              40074
#define IDS_PRINT_PDF_FILTER            3120
#define IDS_PRINT_PDF_CAPTION           3121
#define IDS_PRINT_PDF_FAILED            3122
#define IDS_PAGE_SETUP_CAPTION          3123
#define IDS_PAGE_SETUP_PAPER            3124
#define IDS_PAGE_SETUP_ORIENTATION      3125
#define IDS_PAGE_SETUP_PORTRAIT         3126
#define IDS_PAGE_SETUP_LANDSCAPE        3127
#define IDS_PAGE_SETUP_MARGINS          3128
#define IDS_PAGE_SETUP_OK               3129
#define IDS_PAGE_SETUP_CANCEL           3130
#define IDD_PAGE_SETUP                  4431

// Main window: the Edit menu, the changed mark, plain messages (strings 3140-3159)
#define IDS_MENU_EDIT                   3140
#define IDS_PANEL_CLIPBOARD             3141
#define IDS_STATUS_CHANGED              3142
// Continues the status bar's numbers, right after ID_STATUS_ZOOM_SLIDER at 40030.
#define ID_STATUS_CHANGED               40031
#define IDS_PROJECT_HELD_OPEN           3143
#define IDS_PROJECT_HELD_SAVE           3144
#define IDS_LABEL_ITEM_NAME             3145
// 3146 is skipped in this header, so the texts here are not an unbroken run.
#define IDS_PROJECT_NOT_CREATED_BECAUSE 3147

// Undo and redo: the commands, the history pane and the texts of the steps
// (strings 3400-3449, commands 40230-40239)
#define ID_EDIT_UNDO                    57643
#define ID_EDIT_REDO                    57644
#define ID_VIEW_UNDO_HISTORY            40230
#define IDS_UNDO_STEP                   3400
#define IDS_REDO_STEP                   3401
#define IDS_PANEL_UNDO                  3402
#define IDS_UNDO_HISTORY_CAPTION        3403
#define IDS_UNDO_HISTORY_START          3404
// The step texts here are for renaming and moving. A changed parameter value is described by a
// text of the plug-in instead, IDS_VELMORA_STEP_CHANGE_VALUE, which the parameter view fills with
// the code, the drive and the new value.
#define IDS_STEP_RENAME_PROJECT         3405
#define IDS_STEP_RENAME_DRIVE           3406
#define IDS_STEP_RENAME_ITEM            3407
#define IDS_STEP_MOVE_DRIVE             3420

// Names and states for screen readers (strings 3600-3649)
#define IDS_A11Y_LEFT_SOURCE            3600
// Left and right come in pairs, the left one first: 3600 and 3601 for the sources, 3602 and 3603
// for the trees, 3606 and 3607 for items on one side only. Swapping a pair's numbers would make a
// screen reader name the wrong side.
#define IDS_A11Y_RIGHT_SOURCE           3601
#define IDS_A11Y_LEFT_TREE              3602
#define IDS_A11Y_RIGHT_TREE             3603
#define IDS_A11Y_DIFFERS                3604
#define IDS_A11Y_EQUAL                  3605
#define IDS_A11Y_ONLY_LEFT              3606
#define IDS_A11Y_ONLY_RIGHT             3607
#define IDS_A11Y_KIND_PROJECT           3608
#define IDS_A11Y_KIND_DRIVE             3609
#define IDS_A11Y_KIND_GROUP             3610
#define IDS_A11Y_KIND_LEVEL             3611
#define IDS_A11Y_ZOOM_IN                3612
#define IDS_A11Y_ZOOM_OUT               3613
#define IDS_A11Y_CLEAR_SEARCH           3614
#define IDS_A11Y_SEARCH_FIELD           3615
#define IDS_A11Y_OPTION_PAGES           3616
#define IDS_A11Y_TOOLBAR_BUTTONS        3617
#define IDS_A11Y_ITEM_LIST              3618
#define IDS_A11Y_UNSAVED                3619
#define IDS_A11Y_NO_UNSAVED             3620

// Project history: snapshots, the journal of saves, the History pane and its
// option (strings 3800-3849, commands 40240-40249 and 40039, dialogs 4432-4433)
#define IDS_HISTORY_UNREADABLE          3800
#define IDS_HISTORY_NEWER               3801
#define IDS_HISTORY_RESTORE_STEP        3802
#define ID_PROJECT_TAKE_SNAPSHOT        40240
#define ID_VIEW_HISTORY                 40241
// Belongs with the compare sources ID_COMPARE_SOURCE_FILE to ID_COMPARE_SOURCE_CONNECT; its number
// follows theirs, and only its place in the header is here.
#define ID_COMPARE_SOURCE_SNAPSHOT      40039
#define IDS_HISTORY_CAPTION             3803
#define IDS_HISTORY_SCOPE_LABEL         3804
#define IDS_HISTORY_SCOPE_PROJECT       3805
#define IDS_HISTORY_LIST                3806
#define IDS_HISTORY_DETAILS             3807
#define IDS_HISTORY_COMPARE             3808
#define IDS_HISTORY_RESTORE             3809
#define IDS_HISTORY_RENAME              3810
#define IDS_HISTORY_DELETE              3811
#define IDS_HISTORY_COMPARE_SAVE        3812
#define IDS_HISTORY_SNAPSHOT_ROW        3813
#define IDS_HISTORY_SAVE_ROW            3814
#define IDS_HISTORY_FOLDED_ROW          3815
#define IDS_HISTORY_OF_PROJECT          3816
#define IDS_HISTORY_OF_DRIVE            3817
#define IDS_HISTORY_BY                  3818
#define IDS_HISTORY_CHANGE_VALUE        3819
#define IDS_HISTORY_NO_VALUE            3820
#define IDS_HISTORY_CHANGE_ADDED        3821
#define IDS_HISTORY_CHANGE_REMOVED      3822
#define IDS_HISTORY_CHANGE_RENAMED      3823
#define IDS_HISTORY_CHANGE_VERSION      3824
#define IDS_HISTORY_CHANGE_READ         3825
#define IDS_HISTORY_CHANGE_WRITTEN      3826
#define IDS_HISTORY_FOLDED_DETAIL       3827
#define IDS_HISTORY_RESTORE_ASK         3828
#define IDS_HISTORY_RESTORE_NOTHING     3829
#define IDS_HISTORY_RESTORE_NO_DRIVE    3830
#define IDS_HISTORY_DELETE_ASK          3831
#define IDS_HISTORY_NAME_TAKEN          3832
#define IDS_HISTORY_NAME_EMPTY          3833
#define IDS_HISTORY_NOT_STORED          3834
#define IDS_HISTORY_NAME_LABEL          3835
#define IDS_HISTORY_NOTE_LABEL          3836
#define IDS_HISTORY_SCOPE_OF            3837
#define IDS_HISTORY_TAKE_CAPTION        3838
#define IDS_HISTORY_RENAME_CAPTION      3839
#define IDS_HISTORY_TREE_UNREADABLE     3840
#define IDS_HISTORY_TOO_LARGE           3841
#define IDS_HISTORY_MORE_LINES          3842
#define IDS_HISTORY_NOTE                3843
#define IDS_HISTORY_LIMIT_LABEL         3844
#define IDS_HISTORY_LIMIT_UNIT          3845
#define IDS_HISTORY_SNAPSHOT_CHOICE     3846
#define IDS_HISTORY_NO_SNAPSHOT         3847
#define IDS_HISTORY_ACTIONS             3848
// The last number of the block: 3800 to 3849 are all taken. A further text for the History pane
// needs a number from another block, and the headings that name the blocks should then say so.
#define IDS_HISTORY_RESTORED            3849
#define IDD_TAKE_SNAPSHOT               4432
// The dialogs of the page setup, taking a snapshot and renaming one are numbered in a row, 4431 to
// 4433. The next dialog can go on from 4434, which is free in this header.
#define IDD_RENAME_SNAPSHOT             4433
