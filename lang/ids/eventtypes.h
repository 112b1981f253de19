// lang/ids/eventtypes.h
// Resource ids of the event-type list and definition dialogs, the citation
// overview of a record and the merge of duplicate sources and repositories.
// Included by those dialogs and the English fragment.
#ifndef KYV_LANG_IDS_EVENTTYPES_H
#define KYV_LANG_IDS_EVENTTYPES_H

// ---- Dialogs ----
#define IDD_EVENT_TYPE              370
#define IDD_CITATION_OVERVIEW       385
#define IDD_EVENT_TYPE_LIST         387

// ---- Controls of the event-type list ----
#define IDC_ETL_ADD                 1318
#define IDC_ETL_EDIT                1339
#define IDC_ETL_DELETE              1341
#define IDC_ETL_LIST                1346
#define IDC_ETL_CAPTION             1638

// ---- Controls of the event-type definition ----
#define IDC_ET_TITLE                1113
#define IDC_ET_RESTORE              1223
#define IDC_ET_ABBREVIATION         1320
#define IDC_ET_SHORT_FORM           1323
#define IDC_ET_SAMPLE               1369
#define IDC_ET_SENTENCE_FIRST       1640    // 1640..1651: three groups of four
#define IDC_ET_SENTENCE_LAST        1651
#define IDC_ET_DESCRIPTION_FLAG     1652
#define IDC_ET_PLACE_FLAG           1653
#define IDC_ET_TABS                 1654
#define IDC_ET_TAG                  1815
#define IDC_ET_SHOW_TAB_FIRST       1816    // 1816..1818: hidden, show tab 0..2
#define IDC_ET_SHOW_TAB_LAST        1818
#define IDC_ET_CONFIDENTIAL_FLAG    1884
#define IDC_ET_DATE_FLAG            1885

// ---- Controls of the citation overview ----
#define IDC_CO_TEXT                 1113
#define IDC_CO_NEXT                 1264
#define IDC_CO_PREVIOUS             1318
#define IDC_CO_TITLE                1638

// ---- Strings ----
#define IDS_ET_MARRIAGE_TITLE       3368    // %1 %2: the two spouses
#define IDS_ET_NEED_TITLE           4000
#define IDS_SM_CITATIONS_IND        4036
#define IDS_SM_CITATIONS_MAR        4037
#define IDS_ET_LIST_INDIVIDUAL      5257
#define IDS_ET_LIST_MARRIAGE        5258
#define IDS_ET_LIST_LABEL           5259
#define IDS_ET_DELETE_QUESTION      5274    // %1 the title
#define IDS_SAMPLE_PLACE            5324
#define IDS_SAMPLE_DATE             5325
#define IDS_SAMPLE_DESCRIPTION      5327
#define IDS_ET_TITLE_EXISTS         5345    // %1 the title
#define IDS_ET_ABBREVIATION_EXISTS  5346    // %1 the abbreviation
#define IDS_ET_NEED_ABBREVIATION    5356
#define IDS_ET_NEED_SHORT_FORM      5357
#define IDS_SAMPLE_PERSON           5865
#define IDS_SAMPLE_SPOUSE_1         5866
#define IDS_SAMPLE_SPOUSE_2         5867
#define IDS_SAMPLE_MAN              6735
#define IDS_SAMPLE_WOMAN            6736
#define IDS_ET_TAB_MALE             7117
#define IDS_ET_TAB_FEMALE           7118
#define IDS_ET_TAB_UNKNOWN          7119
#define IDS_SM_WORKING              7244
#define IDS_SM_SOURCES              7245
#define IDS_SM_DONE                 7246    // %1 repositories, %2 sources, %3 citations
// Texts of our own.
#define IDS_ET_IN_USE               12400   // %1 the title, %2 the number of events
#define IDS_ET_TOO_LONG             12401   // %1 the field's limit in characters
#define IDS_ET_CLOSE                12402
#define IDS_SM_MOVE_FAILED          12403   // %1 the record that was kept

#endif
