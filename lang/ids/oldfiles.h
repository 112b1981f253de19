// lang/ids/oldfiles.h
// Resource ids of the conversion of older family files (exchange/OldFile*),
// included through lang/KyvRes.h.
#ifndef KYV_LANG_IDS_OLDFILES_H
#define KYV_LANG_IDS_OLDFILES_H

// ---- Dialogs and controls ----
#define IDD_OLD_FILE_QUESTION       419   // convert this older family file?
#define IDC_OLDQ_PATH               1369  //   the old file's path
#define IDC_OLDQ_VERSION            1371  //   "3.x" or "4.x"
#define IDC_OLDQ_PEOPLE             1373  //   its live individuals
#define IDD_OLD_FILE_PROGRESS       471   // progress of a conversion (modeless)
#define IDC_OLDP_NEW_PATH           1738
#define IDC_OLDP_VERSION            1739
#define IDC_OLDP_OLD_PATH           1740
#define IDC_OLDP_PEOPLE             1741
#define IDC_OLDP_MARRIAGES          1742
#define IDC_OLDP_STATUS             1743  //   status line (a string id)
#define IDC_OLDP_CURRENT            1744  //   current record number
#define IDC_OLDP_TOTAL              1746  //   records of the pass
#define IDC_OLDP_BAR                1747

// ---- Strings ----
#define IDS_OLD_NOT_FAMILY_FILE     3874  // head without the magic
#define IDS_OLD_CLOSE               4584  // caption of the progress window's last button
#define IDS_OLD_PASS_SOURCES        5263
#define IDS_OLD_DONE                5913
#define IDS_OLD_PASS_REPOSITORIES   5914
#define IDS_OLD_PASS_EVENT_TYPES    5915
#define IDS_OLD_PASS_RECORDS        5916
#define IDS_OLD_LOSSES              5917  // %1 records, %2 dates, %3 chains, %4 where the old file is kept
#define IDS_OLD_COPY_KEPT           5918  // %1 where the old file is kept (no Recycle Bin)
#define IDS_OLD_WRITE_FAILED        5920  // %1 the new file: it could not be written and was removed
// A period from two dates (%1 first, %2 second), read back by the date
// parser; the filters' "%1 and %2" (3566) would not read as a date.
#define IDS_OLD_PERIOD_FORM         5919
// The surname delimiter is the edit fields' text.
#define IDS_SURNAME_DELIMITER       IDS_NAME_DELIMITER
#define IDS_OLD_SHORT_TYPE_MAP      6423
#define IDS_OLD_BAD_TYPE_MAP        6424
#define IDS_OLD_SHORT_RECORD        6425
#define IDS_OLD_STOP                8883  // stop the conversion? (Yes, No)

#endif
