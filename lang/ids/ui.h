// lang/ids/ui.h
// Resource ids first used by the ui layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_UI_H
#define KYV_LANG_IDS_UI_H

// ---- Dialog templates ----
#define IDD_PROGRESS_METER          422   // progress bar 1458, text 1459, Cancel
#define IDD_CHOICE                  436   // three answers, Cancel, Help
#define IDD_SIMPLE_PROGRESS         448   // progress bar 1458, text 1075, Cancel
#define IDD_PRINT_PROGRESS          449   // progress bar 1458, status 827, percent 1607, Cancel
#define IDD_MESSAGE_BOX             488   // icon 1822, text 1823, buttons 1..7 and 9
#define IDD_VALUE_INPUT             490   // prompt 1837, value 1838

// ---- Controls ----
#define IDC_PRINT_STATUS            827
#define IDC_SIMPLE_TEXT             1075
#define IDC_CHOICE_QUESTION         1369
#define IDC_PROGRESS_BAR            1458
#define IDC_PROGRESS_TEXT           1459
#define IDC_CHOICE_FIRST            1486
#define IDC_CHOICE_SECOND           1487
#define IDC_CHOICE_THIRD            1488
#define IDC_PRINT_PERCENT           1607
#define IDC_MSGBOX_ICON             1822
#define IDC_MSGBOX_TEXT             1823
#define IDC_VALUE_PROMPT            1837
#define IDC_VALUE_FIELD             1838

// ---- Strings ----
#define IDS_PRINT_PERCENT           3369  // "%1!d!%%" percent of the printing progress
#define IDS_DISK_SORTING            4526  // status text while a file of records is sorted in place
#define IDS_PAGES_DONE              5842  // page count of the simple progress
#define IDS_SHEET_OK                3480  // the property sheets' buttons, in the program's
#define IDS_SHEET_CANCEL            3481  // language rather than the system's
#define IDS_SHEET_APPLY             3482
#define IDS_SHEET_HELP              3483
#define IDS_FILE_CAUSE_BASE         6216  // + cause 1..14: the cause texts 6217..6230
#define IDS_FILE_ERROR              6232  // operation, role, cause number, cause text
#define IDS_FILE_ERROR_ID           6233  // text, file name, cause number, cause text
#define IDS_FILE_COPY               6234  // the text of a failed copy
#define IDS_UNIT_CENTIMETRES        9102
#define IDS_UNIT_MILLIMETRES        9103
#define IDS_UNIT_INCHES             9104
#define IDS_ENTER_INTEGER           0xF110  // number exchange: not an integer
#define IDS_ENTER_POSITIVE_INTEGER  0xF117  // number exchange: not an unsigned integer
#define IDS_ENTER_INT_RANGE         0xF116  // range check: %1 lowest, %2 highest
#define IDS_ENTER_MAX_CHARS         0xF118  // length check: %1 characters at most

#endif
