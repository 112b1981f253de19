// lang/ids/app.h
// Resource ids first used by the app layer (included through lang/KyvRes.h):
// the main frame's and the documents' resources, the commands of the menus
// and the toolbar, the splash, the family-file open dialog's extra area and
// the shell's strings.
#ifndef KYV_LANG_IDS_APP_H
#define KYV_LANG_IDS_APP_H

// ---- Frame and document resources ----------------------------------------
#define IDR_MAINFRAME                 101   // menu, icon, title, toolbar (and its bitmap)
#define IDR_APP_ACCELERATORS          102   // the application's accelerator table
#define IDR_FAMILY_DOCUMENT           107   // menu, icon and strings of the three document templates
#define IDI_GEDCOM_FILE               108   // icon of registered GEDCOM files
#define IDB_SPLASH                    137   // the splash picture

// ---- Commands (the application's command table) ----------------------------
#define ID_REPORTS                    32776
#define ID_FAMILY_FILE_OPEN           32786
#define ID_FAMILY_FILE_NEW            32787
#define ID_BACKUP                     32789
#define ID_RESTORE                    32790
#define ID_GEDCOM_IMPORT              32791
#define ID_GEDCOM_EXPORT              32792
#define ID_EDIT_INDIVIDUAL            32793
#define ID_PREFERENCES                32794
#define ID_ADD_UNRELATED              32796
#define ID_GO_TO_RECORD               32797
#define ID_MATCH_MERGE                32798
#define ID_CHECK_REPAIR               32800
#define ID_FAMILY_FILE_CLOSE          32806
#define ID_NOTES                      32807
#define ID_SCRAPBOOK                  32824
#define ID_RECENT_FILE1               32826   // 32826..32829
#define ID_RECENT_FILE4               32829
#define ID_DELETE_FAMILY_FILE         32847
#define ID_VIEW_PEDIGREE              32849
#define ID_VIEW_INDIVIDUAL_LIST       32850
#define ID_DELETE_INDIVIDUAL          32852
#define ID_ADD_FATHER                 32854
#define ID_ADD_MOTHER                 32855
#define ID_ADD_SPOUSE                 32856
#define ID_ADD_CHILD                  32857
#define ID_EDIT_MARRIAGE              32860
#define ID_FAMILY_LIST                32863
#define ID_PERSON_LIST                32865
#define ID_WEB_PAGE_EXPORT            32869
#define ID_SOUNDEX                    32873
#define ID_DATE_CALCULATOR            32874
#define ID_RELATIONSHIP               32876
#define ID_REPOSITORY_LIST            32877
#define ID_SOURCE_LIST                32878
#define ID_CAPITALISE                 32881
#define ID_FILE_INFORMATION           32887
#define ID_VIEW_FAMILY                32891
#define ID_NEXT_VIEW                  32920
#define ID_MARRIAGE_LIST              32921
#define ID_SEARCH_REPLACE             32929
#define ID_ORDINANCE_EXPORT           32937
#define ID_ORDINANCE_IMPORT           32961

// ---- Family-file open dialog's extra area (template 386) -------------------
#define IDD_OPEN_FAMILY_FILE          386
#define IDC_FFINFO_DATE_CAPTION       1369
#define IDC_FFINFO_DATE               1371
#define IDC_FFINFO_RIN_CAPTION        1373
#define IDC_FFINFO_RIN                1374
#define IDC_FFINFO_MRIN_CAPTION       1376
#define IDC_FFINFO_MRIN               1377
#define IDC_FFINFO_UNREADABLE         1382
#define IDC_FFINFO_IN_USE             1384
#define IDC_FFINFO_SEARCH             1318

// ---- Strings ----------------------------------------------------------------
#define IDS_CLOCK_FILE_IN_FUTURE      4029   // the program file is newer than the system clock
#define IDS_CLOCK_PAST_RANGE          3315   // the system date lies after what the program can store
#define IDS_STATUS_RIN                3879   // status pane 1; %d
#define IDS_STATUS_MRIN               3880   // status pane 2; %d
#define IDS_STATUS_MARRIAGES          3506   // status pane 3; %d
#define IDS_STATUS_CHILDREN           3507   // status pane 4; %d
#define IDS_ORDINANCE_EXPORT_ITEM     4038   // menu text of 32937
#define IDS_ORDINANCE_IMPORT_ITEM     4102   // menu text of 32961
#define IDS_OVERWRITE_ASK             5277   // %s = the path
#define IDS_OVERWRITE_CAPTION         5278
#define IDS_NAME_REFUSED              5840   // %s = the path
#define IDS_DEFAULT_DATE_PICTURE      9123   // the built-in date display picture
#define IDS_NOT_BUILT_YET             9990   // %s = what is missing
#define IDS_FAMILY_FILE_FILTER        9991   // filter of the family-file open dialog
#define IDS_NO_FAMILY_FILE            9992   // the least view without an open file
#define IDS_FAMILY_FILE_OPEN_FAILED   9993   // %s = the path
#define IDS_LEAST_VIEW_HEAD           9994   // the least view's heading; %s = the path
#define IDS_LEAST_VIEW_COUNTS         9995   // %d individuals, %d marriages
#define IDS_LEAST_VIEW_LATER          9996   // the family view is still to come

#endif
