// lang/ids/prefs.h
// Resource ids of the Preferences sheet and its pages, the colour and
// font-list dialogs and the template editor. Included only where they are
// used, after lang/KyvRes.h, so a new id here rebuilds only those files.
#ifndef KYV_LANG_IDS_PREFS_H
#define KYV_LANG_IDS_PREFS_H

// ---- Templates ------------------------------------------------------------
#define IDB_TEMPLATE_IMAGES           167     // 16-pixel images: 1 selected, 2 not selected
// Dialog template numbers share one space across the program's headers, unlike control numbers,
// which count only inside one dialog. The next number, 333, is already the tag name dialog in
// lang/ids/notes.h, so check the other headers before adding a template.
#define IDD_FONT_LIST                 332
// Eight page templates run from 392 to 399, but the templates page (453) and the names page (472)
// stand apart, so a page's template can't be computed from a page index.
#define IDD_PREFS_FAMILY_FILE         392
#define IDD_PREFS_GENERAL             393
#define IDD_PREFS_INFO_BOX            394
#define IDD_PREFS_SUBMITTER           395
#define IDD_PREFS_FONTS               396
#define IDD_PREFS_MULTIMEDIA          397
#define IDD_PREFS_FORMATS             398
#define IDD_PREFS_FOLDERS             399
#define IDD_COLORS                    427
#define IDD_TEMPLATE_EDITOR           452
#define IDD_PREFS_TEMPLATES           453
#define IDD_PREFS_NAMES               472

// ---- General page ---------------------------------------------------------
#define IDC_PREF_SHOW_ORV             883
#define IDC_PREF_SHOW_ORV_RPT         1249
#define IDC_PREF_SHADING              993
#define IDC_PREF_HIDE_SHADE           1311
#define IDC_PREF_VERIFY_NEW           991
#define IDC_PREF_NOTE_TOOL            996
#define IDC_PREF_EDIT_NOTE            995
#define IDC_PREF_EDIT_MARR            992
#define IDC_PREF_USE_DESC_LIST        1279
#define IDC_PREF_RETURN_AS_TAB        1280
#define IDC_PREF_ALLOW_CVN_EDIT       1568
#define IDC_PREF_CHECK_DUPS           1806
// The spin's number is one below its field's (1784 and 1785), so a "field + 1" rule doesn't hold
// for this pair.
#define IDC_PREF_BACKUP               1785
#define IDC_PREF_BACKUP_SPIN          1784
#define IDC_PREF_PASSWORD             1118
// The multimedia page uses 1086 again for IDC_PREF_MEDIA_COLOR. That works because each page is a
// dialog of its own, but a lookup has to start from the right page's window.
#define IDC_PREF_COLORS               1086

// ---- Family-file page -----------------------------------------------------
#define IDC_PREF_CHANGE_LOG           1126
#define IDC_PREF_VIEW_LOG             1122
#define IDC_PREF_DELETE_LOG           1088
// The three start-up choices are 986, 987 and 988. The number 1021 listed among them lies outside
// that run, so a range from first to last leaves it alone.
#define IDC_PREF_STARTUP_LAST         986
#define IDC_PREF_STARTUP_THIS         987
#define IDC_PREF_STARTUP_RIN          1021
#define IDC_PREF_STARTUP_FIND         988
#define IDC_PREF_ROOT_NAME            1786
#define IDC_PREF_ROOT_STATE           942
#define IDC_PREF_ROOT_SET             943

// ---- Names page -----------------------------------------------------------
#define IDC_PREF_APPEND_NONE          959   // 959..962
#define IDC_PREF_APPEND_RIN           960
#define IDC_PREF_APPEND_ID            961
#define IDC_PREF_APPEND_CVN           962
#define IDC_PREF_CAP_SURNAME          965
#define IDC_PREF_FATHERS_SURNAME      1778
// This number sits directly below the 1801..1804 run, so a range that starts one too low would
// take it in.
#define IDC_PREF_MARK_SURNAME         1800
#define IDC_PREF_MARK_TYPE0           1801  // 1801..1804
#define IDC_PREF_MARK_TYPE1           1802
#define IDC_PREF_MARK_TYPE2           1803
#define IDC_PREF_MARK_TYPE3           1804
#define IDC_PREF_CHECK_SURNAME        1779

// ---- Submitter page -------------------------------------------------------
#define IDC_PREF_SUB_NAME             1000
#define IDC_PREF_SUB_ADDRESS1         1001
#define IDC_PREF_SUB_ADDRESS2         1002
#define IDC_PREF_SUB_ADDRESS3         1003
#define IDC_PREF_SUB_PHONE            1004
#define IDC_PREF_SUB_ADDRESS4         1005
#define IDC_PREF_SUB_EMAIL            1438
#define IDC_PREF_SUB_COUNTRY          1439
#define IDC_PREF_SUB_CVN              1440
#define IDC_PREF_SUB_DEFAULTS         1805

// ---- Info-box page --------------------------------------------------------
#define IDC_PREF_INFO_DELAY           888
// The delay field, 888, lies between this run and the select run that begins at 889. A single
// range over both, 885..891, would include it.
#define IDC_PREF_FLOATER0             885   // 885..887
#define IDC_PREF_FLOATER1             886
#define IDC_PREF_FLOATER2             887
#define IDC_PREF_SELECT0              889   // 889..891
#define IDC_PREF_SELECT1              890
#define IDC_PREF_SELECT2              891

// ---- Fonts page -----------------------------------------------------------
#define IDC_PREF_FONT_VIEWS           1053
// In the four font pairs the "set" number is the font's number + 1, as in 1053 and 1054 or 1675
// and 1676. The number 1059 is the defaults control and has no partner.
#define IDC_PREF_FONT_VIEWS_SET       1054
#define IDC_PREF_FONT_NOTES           1055
#define IDC_PREF_FONT_NOTES_SET       1056
#define IDC_PREF_FONT_NOTES_RPT       1057
#define IDC_PREF_FONT_NOTES_RPT_SET   1058
#define IDC_PREF_FONT_DEFAULTS        1059
#define IDC_PREF_FONT_DIALOGS         1675
#define IDC_PREF_FONT_DIALOGS_SET     1676

// ---- Multimedia page ------------------------------------------------------
#define IDC_PREF_SLIDE_TIME           1146
#define IDC_PREF_SLIDE_TIME_SPIN      1234
#define IDC_PREF_SLIDE_SIZE0          1224  // 1224..1225
#define IDC_PREF_SLIDE_SIZE1          1225
#define IDC_PREF_SLIDE_RATIO          1121
#define IDC_PREF_COLOR_WHICH          1238
#define IDC_PREF_MEDIA_COLOR          1086
#define IDC_PREF_PREVIEW_PLACEHOLDER  1133
#define IDC_PREF_SCALE0               1509  // 1509..1510
#define IDC_PREF_SCALE1               1510
#define IDC_PREF_FAMVW_PHOTO          1375

// ---- Date and place formats page ------------------------------------------
#define IDC_PREF_NAME_SAMPLE          1280
// The trim, day, order and separator groups follow one another without gaps from 1291 to 1301, so
// a range that is one too long reaches into the next group.
#define IDC_PREF_TRIM_FULL            1291  // 1291..1292
#define IDC_PREF_TRIM_INITIALS        1292
#define IDC_PREF_PLACE_STYLE          1289
// These three are not one run: 1297..1300 between them are the separators. CheckRadioButton from
// 1295 to 1301 would clear the separator choice too, so the order buttons need to be handled
// singly.
#define IDC_PREF_ORDER_MDY            1295  // 1295, 1296, 1301
#define IDC_PREF_ORDER_DMY            1296
#define IDC_PREF_ORDER_YMD            1301
#define IDC_PREF_DAY_D                1293  // 1293..1294
#define IDC_PREF_DAY_DD               1294
#define IDC_PREF_MONTH                1286
// The offset from 1297 gives blank 0, dash 1, slash 2 and dot 3; 1299 - 1297 = 2 is the slash.
#define IDC_PREF_SEP_BLANK            1297  // 1297..1300
#define IDC_PREF_SEP_DASH             1298
#define IDC_PREF_SEP_SLASH            1299
#define IDC_PREF_SEP_DOT              1300
#define IDC_PREF_DATE_SAMPLE          1284
#define IDC_PREF_DATE_ENTRY0          1655  // 1655..1657
#define IDC_PREF_DATE_ENTRY1          1656
#define IDC_PREF_DATE_ENTRY2          1657
#define IDC_PREF_PLACE_SAMPLE         1913
// The three fit controls are not consecutive: 1282 is followed by 1304 and 1305, so each has to be
// named rather than counted up from the first.
#define IDC_PREF_PLACE_FIT1           1282
#define IDC_PREF_PLACE_FIT2           1304
#define IDC_PREF_PLACE_FIT3           1305

// ---- Folders page ---------------------------------------------------------
#define IDC_PREF_FOLDER_DATA          1620  // field, button = field + 1
#define IDC_PREF_FOLDER_EXPORT        1622
#define IDC_PREF_FOLDER_BACKUP        1624
#define IDC_PREF_FOLDER_REPORT        1626
#define IDC_PREF_FOLDER_WEB           1628

// ---- Colour dialog --------------------------------------------------------
#define IDC_COLORS_ITEM               1228
#define IDC_COLORS_SAMPLE             1230
#define IDC_COLORS_CHOOSE             1087
#define IDC_COLORS_SYSTEM             1120

// ---- Font-list dialog -----------------------------------------------------
#define IDC_FONTLIST_ITEM             1061
#define IDC_FONTLIST_SAMPLE           1062
#define IDC_FONTLIST_CHOOSE           1063
#define IDC_FONTLIST_RESET            1064

// ---- Strings --------------------------------------------------------------
#define IDS_FOLDER_CREATE_ASK         3231  // %s: the folder
#define IDS_FOLDER_CREATE_FAILED      3232  // %s: the folder
// Item n is 3379 + n, so item 4 is 3383. The next number, 3384, is the selected sample's text, so
// a sixth item can't simply be appended.
#define IDS_COLORS_ITEM0              3379  // 3379..3383: the five colour items
#define IDS_COLORS_SELECTED_SAMPLE    3384
#define IDS_PREFS_SAMPLE_PLACE        3391
#define IDS_PREFS_MEDIA_COLORS        3634
#define IDS_PREFS_MONTH_FORMS         3635
#define IDS_PREFS_PLACE_STYLES        3636
#define IDS_PREFERENCES_CAPTION       3757
// "Set" comes first and "not set" second, so adding a true flag of 1 to 5477 would pick the wrong
// text.
#define IDS_ROOT_SET                  5477
#define IDS_ROOT_NOT_SET              5478
// Only the first of the five titles has a name; the others are reached by offset, the last as
// IDS_BROWSE_DATA + 4 = 5849.
#define IDS_BROWSE_DATA               5845  // 5845..5849: folder-browser titles
#define IDS_COLORS_NAME_SAMPLE        7116
#define IDS_NO_DEFAULT_PRINTER        7157
// A translation has to keep %d, because the argument is a number; %s would make the formatting
// read it as a pointer.
#define IDS_STARTUP_PERSON_UNKNOWN    7190  // %d: the number typed

// ---- Templates page and template editor ----------------------------------
#define IDC_TEMPLATES_LIST            1636
#define IDC_TEMPLATES_ACTIVE          1637
// Marriages come before individuals here (1677, 1678), while the palette captions 5873 and 3830
// are unrelated numbers, so choose the caption by condition and not by offset.
#define IDC_TEMPLATES_MARRIAGES       1677
#define IDC_TEMPLATES_INDIVIDUALS     1678
#define IDC_TEMPLATES_NEW             502
#define IDC_TEMPLATES_EDIT            963
#define IDC_TEMPLATES_DELETE          964
#define IDC_TEMPLATES_RENAME          965
#define IDC_TEMPLATES_MAKE_ACTIVE     1839
#define IDC_TEMPLATES_USE_DEFAULT     1107
#define IDC_TEMPLATE_PALETTE          1026
#define IDC_TEMPLATE_FIELDS           1635
// A translation has to make sense both as a caption and as a template's name, since the one string
// serves for both.
#define IDS_TEMPLATE_NEW_CAPTION      5882  // also the proposed name
#define IDS_TEMPLATE_NAME_PROMPT      8923
#define IDS_TEMPLATE_RENAME_CAPTION   8926
#define IDS_PALETTE_INDIVIDUALS       5873    // caption of the template editor's palette root
#define IDS_PALETTE_MARRIAGES         3830
#define IDS_DEFAULT_TEXT_PROMPT       8925    // the template editor's default text of a field
#define IDS_DEFAULT_TEXT_CAPTION      8927
#define IDS_TEMPLATE_DELETE_ASK       8929
#define IDS_TEMPLATE_NEEDS_NAME_SEX   8944
#define IDS_TEMPLATE_BAD_NAME         9122

#endif
