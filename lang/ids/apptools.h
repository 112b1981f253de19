// lang/ids/apptools.h
// Resource ids of the shell's small dialogs and Help and Tools commands
// (included by the files that use them and by the English library, not
// through lang/KyvRes.h): About, family-file information, start-up, the
// disk search for family files, the add-on wait dialog, the web links,
// the web search, the version check and the add-on tools' messages.
#ifndef KYV_LANG_IDS_APPTOOLS_H
#define KYV_LANG_IDS_APPTOOLS_H

// ---- About box (300) and its text (423) ------------------------------------
#define IDD_ABOUT                     300
#define IDC_ABOUT_TITLE               1460    // the program's name, enlarged and bold
#define IDC_ABOUT_VERSION             1461    // template text + " " + the version
#define IDC_ABOUT_PICTURE             1467    // the program's picture, fitted left of the title
#define IDC_ABOUT_MORE                1468    // opens the text dialog
#define IDD_ABOUT_TEXT                423
#define IDC_ABOUT_TEXT                1469
#define IDR_ABOUT_TEXTFILE            230     // "TEXTFILE" shown by the text dialog

// ---- Family-file information (424) -----------------------------------------
#define IDD_FILE_INFO                 424
#define IDC_FILEINFO_PATH             1107
#define IDC_FILEINFO_SIZE             1109
#define IDC_FILEINFO_DATE             1112
#define IDC_FILEINFO_INDIVIDUALS      1123
#define IDC_FILEINFO_MARRIAGES        1130
#define IDC_FILEINFO_SOURCES          1135
#define IDC_FILEINFO_CITATIONS        1138
#define IDC_FILEINFO_FREE             1142
#define IDC_FILEINFO_REPOSITORIES     1147
#define IDC_FILEINFO_NOTES            1148
#define IDC_FILEINFO_EVENTS           1149
#define IDC_FILEINFO_MEDIA            1150
#define IDC_FILEINFO_DELETED_INDIVIDUALS 1160
#define IDC_FILEINFO_DELETED_MARRIAGES   1161
#define IDS_FREE_KB                   3587    // %s = kilobytes free
#define IDS_FREE_MB                   5269    // %s = megabytes free

// ---- Start-up dialog (330) ---------------------------------------------------
#define IDD_STARTUP                   330
#define IDC_STARTUP_OPEN              1475
#define IDC_STARTUP_NEW               1476
#define IDC_STARTUP_SEARCH            1477
#define IDC_STARTUP_TITLE             1478

// ---- Disk search (327) and files found (328) ---------------------------------
#define IDD_FIND_FILES                327
#define IDC_FIND_FOLDER               1369    // the folder being searched
#define IDC_FIND_EXAMINED             1371    // files examined
#define IDC_FIND_FOUND                1373    // family files found
#define IDD_FOUND_FILES               328
#define IDC_FOUND_LIST                1045
#define IDC_FOUND_TEXT                975
#define IDS_NO_FAMILY_FILE_FOUND      3264

// ---- Add-on wait dialog (451) ------------------------------------------------
#define IDD_ADDON_WAIT                451
#define IDS_ADDON_CANNOT_START        9940    // %1 = the program, %2 = the system's reason
#define IDS_ADDON_REOPEN_FAILED       9941    // %1 = the family file
#define IDS_ADDON_LIBRARY_FAILED      9942    // %1 = the library

// ---- Web links, help files, web search, version check ------------------------
#define IDS_WEB_LINK_1                3990    // addresses of the Help menu's web links
#define IDS_WEB_LINK_2                3991    // also the base of the lessons on the web
#define IDS_WEB_LINK_3                4028
#define IDS_WEB_LINK_4                3823
#define IDS_VERSION_CURRENT           4450    // the program is current
#define IDS_VERSION_NEWER             4448    // %s = the newer version; download it?

#endif
