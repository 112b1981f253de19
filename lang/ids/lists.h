// lang/ids/lists.h
// Resource ids of the Lists tab: the entry lists (places, notes, sources,
// citations), the list collections, the possible-problems checks, the
// Lists tab and its option dialogs.
#ifndef KYV_LANG_IDS_LISTS_H
#define KYV_LANG_IDS_LISTS_H

// ---- Entry lists -------------------------------------------------------------------
#define IDS_LIST_PLACES               7312    // titles of list kinds 8-11
#define IDS_LIST_NOTES                7313
#define IDS_LIST_SOURCES              7317
#define IDS_LIST_CITATIONS            7181
#define IDS_LIST_SOURCE_TEXT          4756    // captions of the source block (texts in search.rc)
#define IDS_LIST_SOURCE_NOTES         4757
#define IDS_LIST_CITATIONS_CAPTION    5336
#define IDS_LIST_SRC_AUTHOR           7318    // labels of a source's lines in the source list
#define IDS_LIST_SRC_PUBLICATION      7319
#define IDS_LIST_SRC_REPOSITORY       7320
#define IDS_LIST_SRC_CALL_NUMBER      7331
#define IDS_LIST_SRC_NOTES            7332
#define IDS_LIST_PAGE_STATUS          7323    // printf: %d, the page being measured
#define IDS_LIST_PAGE_OF              5227    // %1 page, %2 pages

// ---- Lists tab (template 406) ----------------------------------------------------------
#define IDD_RPT_LISTS                 406
#define IDI_RPT_LISTS                 204
#define IDC_LST_KIND0                 1574    // radios 1574-1588: list kinds 0-14
#define IDC_LST_KIND14                1588
#define IDC_LST_OPTIONS               1600
#define IDC_LST_START_CAPTION         1601
#define IDC_LST_START_NAME            1602
#define IDC_LST_CHOOSE                1603
#define IDS_LST_MERGE_CAPTION         3223
#define IDS_LST_LAST_NAME             5253    // the last name of a name range
#define IDS_LST_TAB_START             3254    // caption of the start person

// ---- Option dialogs ----------------------------------------------------------------------
#define IDD_LST_RIN_RANGE             323
#define IDD_LST_NAME_RANGE            391
#define IDD_LST_MARRIAGES             431
#define IDD_LST_PROBLEMS              325
#define IDD_LST_END_OF_LINE           432
#define IDD_LST_CONTACTS              321
#define IDD_LST_ORV                   433
#define IDD_LST_ORV_SEALINGS          410
#define IDC_LST_FIRST                 1021
#define IDC_LST_LAST                  1022
#define IDC_LST_ORDER0                803     // marriage list order radios 803-805
#define IDC_LST_LABEL_FIRST           1250
#define IDC_LST_LABEL_LAST            1251
#define IDC_PRB_BY_RIN                1030
#define IDC_PRB_BY_NAME               1031
#define IDC_PRB_FIRST                 1032
#define IDC_PRB_LAST                  1033
#define IDC_PRB_ORV                   1034
#define IDC_PRB_MO_LOW                1035
#define IDC_PRB_MO_HIGH               1036
#define IDC_PRB_FA_LOW                1037
#define IDC_PRB_FA_HIGH               1038
#define IDC_PRB_SPAN                  1039
#define IDC_PRB_ORDER                 1040
#define IDC_EOL_ALL                   1258
#define IDC_EOL_ANCESTORS             1259
#define IDC_EOL_NAME                  1260
#define IDC_EOL_NAME_CAPTION          1261
#define IDC_FAM_PHONE                 1007    // contact type radios
#define IDC_FAM_MAIL                  1008
#define IDC_FAM_EMAIL                 1011
#define IDC_FAM_YEAR_CHECK            1009
#define IDC_FAM_YEAR                  1010
#define IDC_ORV_DECEASED              813
#define IDC_ORV_EOL                   814
#define IDC_ORV_SUB                   815
#define IDC_ORV_FIRST_YEAR            816
#define IDC_ORV_TEMPLE0               817     // temple radios 817-819
#define IDC_ORV_LAST_YEAR             820
#define IDC_ORV_FIRST                 821
#define IDC_ORV_LAST                  822
#define IDC_ORV_COMPLETE              823
#define IDS_LST_RANGE_REVERSED        3241    // last record number before the first
#define IDS_LST_NAMES_REVERSED        3242
#define IDS_LST_OUTSIDE_FILE          3243    // %1 lowest, %2 highest
#define IDS_LST_LABEL_FIRST_RIN       4572
#define IDS_LST_LABEL_LAST_RIN        4573
#define IDS_LST_LABEL_FIRST_NAME      4574
#define IDS_LST_LABEL_LAST_NAME       4575

#endif
