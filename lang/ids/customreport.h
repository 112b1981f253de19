// lang/ids/customreport.h
// Resource ids of the custom report: its page of the Reports dialog, the
// field, sort, caption, tag and event-type choosers, the field names and
// the texts of its collection and text export (included through
// lang/KyvRes.h).
#ifndef KYV_LANG_IDS_CUSTOMREPORT_H
#define KYV_LANG_IDS_CUSTOMREPORT_H

// ---- Dialog templates ----
#define IDD_CUSTOM_FIELDS           349   // field chooser
#define IDD_CUSTOM_CAPTION          351   // a column's heading and width
#define IDD_CUSTOM_TAG              360   // note tag chooser
#define IDD_CUSTOM_PAGE             413   // the custom report page (tab 8)
#define IDD_CUSTOM_SORT             414   // sort chooser
#define IDD_CUSTOM_EVENT_TYPE       421   // event-type chooser

// ---- Controls ----
#define IDC_CUSTOM_CHOICE           933   // tag combo box, event-type list
#define IDC_CUSTOM_LAYOUT_NAME      827
#define IDC_CUSTOM_NEW              1048
#define IDC_CUSTOM_COUNT            1069
#define IDC_CUSTOM_CLEAR            1335
#define IDC_CUSTOM_SELECTION        1356
#define IDC_CUSTOM_COLUMNS          1357
#define IDC_CUSTOM_CAPTION_TEXT     1358
#define IDC_CUSTOM_AVAILABLE        1359
#define IDC_CUSTOM_CHOSEN           1360
#define IDC_CUSTOM_ADD              1361
#define IDC_CUSTOM_REMOVE           1362
#define IDC_CUSTOM_EDIT             1363
#define IDC_CUSTOM_SORT             1364
#define IDC_CUSTOM_DESCENDING       1365
#define IDC_CUSTOM_WIDTH            1366
#define IDC_CUSTOM_CHOOSE           1367
#define IDC_CUSTOM_OPEN             1368
#define IDC_CUSTOM_SAVE             1370
#define IDC_CUSTOM_ASCENDING        1372
#define IDC_CUSTOM_SAVE_AS          1447
#define IDC_CUSTOM_MOVE_SPIN        1610
#define IDC_CUSTOM_EXPORT           1619
#define IDC_EXPORT_STATUS           1089  // progress window: status text
#define IDC_EXPORT_LABEL            1094  // progress window: counter label


// ---- Strings ----
#define IDS_CUSTOM_EXPORT_ROLE      3249  // role of the export file in a file error
#define IDS_CUSTOM_WRITE_FAILED     3324  // the export file could not be written
#define IDS_CUSTOM_ASCENDING        4596  // its first character marks an ascending key
#define IDS_CUSTOM_DESCENDING       4597
#define IDS_CUSTOM_REPORT           5011  // a new layout's name; title of the collection
#define IDS_CUSTOM_SAVE_CAPTION     5014
#define IDS_CUSTOM_OPEN_CAPTION     5016
#define IDS_CUSTOM_OPEN_FAILED      5017
#define IDS_CUSTOM_EXPORTING        5020  // progress window status
#define IDS_CUSTOM_RECORDS_READ     5021  // progress window counter label
#define IDS_CUSTOM_YES              5210
#define IDS_CUSTOM_NO               5211
#define IDS_CUSTOM_MARRIED          5212
#define IDS_CUSTOM_DIVORCED         5213
#define IDS_CUSTOM_NEVER_MARRIED    5222
#define IDS_CUSTOM_TEXT_FILTER      5285
#define IDS_CUSTOM_NO_EVENT_TYPE    5523
#define IDS_CUSTOM_EXPORT_CANCELLED 5298  // the export was cancelled; its file was removed
#define IDS_CUSTOM_LAYOUT_PROMPT    6199
#define IDS_CUSTOM_FIELD_FIRST      6000  // field names 6000-6073

#endif
