// lang/ids/listreports.h
// Resource ids of the printed lists of the Lists tab (duplicates, unlinked
// individuals, the record-number, alphabetical and end-of-line lists,
// possible problems, marriages, incomplete ordinances and sealings) and of
// the custom report's pages (included by their renderers and the language
// libraries).
#ifndef KYV_LANG_IDS_LISTREPORTS_H
#define KYV_LANG_IDS_LISTREPORTS_H

// ---- Titles -----------------------------------------------------------------------
#define IDS_LSTR_DUPLICATES         9800    // print job and page title
#define IDS_LSTR_UNLINKED           9805
#define IDS_LSTR_BY_RIN             3258    // print job of the record-number list
#define IDS_LSTR_ALPHA              9806    // print job of the alphabetical list
#define IDS_LSTR_EOL                3467    // end-of-line list without a subject
#define IDS_LSTR_INDIVIDUALS        3393    // page title of the record-number and alphabetical lists
#define IDS_LSTR_EOL_OF             3524    // %1 the subject's name
#define IDS_LSTR_MARRIAGES          3412    // print job of the marriage list
#define IDS_LSTR_MARRIAGES_PAGE     3464    // page title of the marriage list
#define IDS_LSTR_ORDINANCES         3218
#define IDS_LSTR_SEALINGS           3214

// ---- Column headings ---------------------------------------------------------------
#define IDS_LSTR_CVN                9801
#define IDS_LSTR_NAME               9802
#define IDS_LSTR_BORN               5843
#define IDS_LSTR_CHR                9803    // after "/" under "Born"
#define IDS_LSTR_DIED               5844
#define IDS_LSTR_BUR                4612    // after "/" under "Died"
#define IDS_LSTR_RELATED            9804    // the related person
#define IDS_LSTR_RELATED_EOL        3648    // the related person of the end-of-line list
#define IDS_LSTR_REL_SPOUSE         4582    // relation labels of the related person
#define IDS_LSTR_REL_PARENT         4613
#define IDS_LSTR_REL_CHILD          4614
#define IDS_LSTR_PROBLEM            3240
#define IDS_LSTR_MRIN               3343
#define IDS_LSTR_FIRST_CHILD        3465    // under "Husband": a first child may stand there
#define IDS_LSTR_DATE               4616
#define IDS_LSTR_NO_SPOUSES         4617    // a marriage without spouses and children
#define IDS_LSTR_DIVORCED           9809    // status of a marriage: divorced (a narrow column)
#define IDS_LSTR_NOT_MARRIED        9810    // status of a marriage: not married
#define IDS_LSTR_SEALED_TO          4098
#define IDS_LSTR_PARENTS            4099
#define IDS_LSTR_MARRIED            3228
#define IDS_LSTR_YEAR               3229
#define IDS_LSTR_SEALED             3216
#define IDS_LSTR_SPOUSE             3217

// ---- Messages ------------------------------------------------------------------------
#define IDS_LSTR_NO_ROOM            9807    // not one line or record fits the page

#endif
