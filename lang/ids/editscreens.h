// lang/ids/editscreens.h
// Resource ids of the edit-individual and edit-marriage screens: their
// dialogs, controls, popup menus, toolbar bitmaps, strings, and the sex
// question. Included by the screens and the English fragment only.
#ifndef KYV_LANG_IDS_EDITSCREENS_H
#define KYV_LANG_IDS_EDITSCREENS_H

// ---- Dialogs ----
#define IDD_EDIT_MARRIAGE           307
#define IDD_EDIT_INDIVIDUAL         310
#define IDD_SEX_QUESTION            340
// ---- Popup menus (submenu 0 under the menu button) ----
#define IDR_EDIT_INDIVIDUAL_MENU    104
#define IDR_EDIT_MARRIAGE_MENU      105
// ---- Toolbar bitmaps: empty, then with content ----
#define IDB_EDIT_ADDRESS_NONE       156
#define IDB_EDIT_MEDIA_NONE         157
#define IDB_EDIT_NOTES_NONE         158
#define IDB_EDIT_CITATIONS_NONE     159
#define IDB_EDIT_ADDRESS_SOME       160
#define IDB_EDIT_MEDIA_SOME         161
#define IDB_EDIT_NOTES_SOME         162
#define IDB_EDIT_CITATIONS_SOME     163
// ---- Controls shared by both screens ----
#define IDC_ES_HEADING              845     // individual: the person's name
#define IDC_ES_NOTES                856
#define IDC_ES_DELETE_MARRIAGE      857
#define IDC_ES_MEDIA                864
#define IDC_ES_RIN                  875
#define IDC_ES_MRIN                 932
#define IDC_ES_HUSBAND              944
#define IDC_ES_WIFE                 945
#define IDC_ES_MENU_BUTTON          1363
#define IDC_ES_READ_ONLY            1370
#define IDC_ES_LIST                 1544
#define IDC_ES_CITATION_OVERVIEW    1545
#define IDC_ES_DIVORCED             1547
#define IDC_ES_ADDRESS              1551
#define IDC_ES_MARRIAGE_CITATIONS   1552
#define IDC_ES_LAST_CHANGED         1556
#define IDC_ES_TOOLS_TEXT           1564
#define IDC_ES_TEMPLATES            1636
#define IDC_ES_PICKER_ANCHOR        1659
#define IDC_ES_CITATIONS            1821
// ---- Popup menu commands ----
#define ID_ES_PARENTS               1546
#define ID_ES_ADD_EVENT             1548
#define ID_ES_DELETE_EVENT          1549
#define ID_ES_CHAR_PICKER           1557
#define ID_ES_DATE_CALCULATOR       1558
#define ID_ES_GO_PERSONAL           1559
#define ID_ES_GO_EVENTS             1560
#define ID_ES_GO_ORDINANCES         1561
#define ID_ES_GO_TEMPLATES          1562
#define ID_ES_GO_CUSTOM_EVENTS      1563
// ---- Sex question ----
#define IDC_SEX_MALE                1506    // first of the radio group
#define IDC_SEX_FEMALE              1507
#define IDC_SEX_UNKNOWN             1508
// ---- Strings ----
#define IDS_ES_LAST_CHANGED         3744
#define IDS_ES_MRIN                 3942    // %d the MRIN
#define IDS_ES_RIN                  4063    // %d the RIN
#define IDS_ES_DELETE_EVENT         5344    // %1 the event's name
#define IDS_ES_TIP_CITATIONS        5358
#define IDS_ES_TIP_MARRIAGE_CIT     5359
#define IDS_ES_DELETE_MARRIAGE      7052
#define IDS_ES_NAME_BLANK           7228
#define IDS_ES_TIP_OVERVIEW         7252
#define IDS_ES_TIP_ADDRESS          7253
#define IDS_ES_TIP_MEDIA            7254
#define IDS_ES_TIP_NOTES            7255
#define IDS_ES_SAVE_FAILED          7390    // the record could not be written

#endif
