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
