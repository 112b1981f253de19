// lang/ids/uishared.h
// Resource ids of the shared small dialogs and utilities of the ui layer:
// number words, font descriptions, settings files, text viewers, the
// record-number, text edit, address and date calculator dialogs
// (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_UISHARED_H
#define KYV_LANG_IDS_UISHARED_H

// Ordinal patterns; %s = the number's digits.
#define IDS_ORDINAL_ST                7082   // numbers ending in 1 (not 11)
#define IDS_ORDINAL_ND                7083   // ending in 2 (not 12)
#define IDS_ORDINAL_RD                7084   // ending in 3 (not 13)
#define IDS_ORDINAL_TH                7085   // all others
// Generation words: generation n (1..32) is IDS_GENERATION_WORD_BASE + n.
#define IDS_GENERATION_WORD_BASE      9135   // 9136 .. 9167

// What follows a field's label ("Born:"): the colon as the language
// writes it after a word (French with a no-break space before it, Chinese
// and Japanese full width).
#define IDS_LABEL_COLON               9180

// An invalid font description; %s = the description used instead.
#define IDS_FONT_DESCRIPTION_INVALID  4666

// Date calculator (template 366) and its question for three values (443).
#define IDD_DATE_CALCULATOR           366
#define IDD_DATE_CALC_CHOICE          443
#define IDC_DATECALC_FIRST            1113   // first date text
#define IDC_DATECALC_SECOND           1327   // second date text
#define IDC_DATECALC_CALENDAR1        1482   // month calendars of the two dates
#define IDC_DATECALC_CALENDAR2        1483
#define IDC_DATECALC_DISPLAY1         1484   // shown instead for dates before October 1752 or BC
#define IDC_DATECALC_DISPLAY2         1485
#define IDC_DATECALC_YEARS            1320
#define IDC_DATECALC_MONTHS           1323
#define IDC_DATECALC_DAYS             1129
#define IDC_DATECALC_CALCULATE        1264
#define IDC_DATECALC_CLEAR            1318
#define IDC_DATECALC_CHOOSE_SPAN      998
#define IDC_DATECALC_CHOOSE_SECOND    999
#define IDS_DATECALC_FIRST_AFTER_SECOND 3613
#define IDS_DATECALC_TOO_FEW          3614
#define IDS_DATECALC_NOT_A_DATE       7053   // follows the typed text

// Named settings files: the open dialog (template 346) and the save dialog
// (template 350).
#define IDD_OPEN_SETTINGS             346
#define IDD_SAVE_SETTINGS             350
#define IDC_SETTINGS_LIST             1355   // open: the names listed
#define IDC_SETTINGS_DELETE           857    // open: Delete
#define IDC_SETTINGS_PROMPT           975    // both: the prompt text
#define IDC_SETTINGS_NAME             845    // save: the name field
#define IDC_SETTINGS_REPLACE          1264   // save: Replace
#define IDS_SETTINGS_DELETE_ASK       5008   // follows the entry's text and a blank line
#define IDS_SETTINGS_SAVE_FAILED      5015

// Record-number dialog (template 315).
#define IDD_RECORD_NUMBER             315
#define IDC_RECNUM_FIELD              892    // the number
#define IDC_RECNUM_LABEL              893    // its label
#define IDC_RECNUM_RANGE              894    // the range text
#define IDC_RECNUM_INDIVIDUALS        898    // radio: individuals
#define IDC_RECNUM_MARRIAGES          899    // radio: marriages
#define IDC_RECNUM_LIST               882    // the individual or marriage list
#define IDC_RECNUM_FAMILY_LIST        1264   // the family list
#define IDS_RECNUM_TITLE_INDIVIDUAL   3622   // the individuals' wording of the title
#define IDS_RECNUM_MRIN               7090   // the marriage number's name
#define IDS_RECNUM_TITLE_PREFIX       7093   // first word of the title
#define IDS_RECNUM_RIN                7096   // the individual number's name
#define IDS_RECNUM_RANGE              7158   // printf format: low, high
#define IDS_RECNUM_NO_SUCH_RECORD     7160   // %1 = the number's name
#define IDS_RECNUM_INDIVIDUAL_LIST    7198   // button 882 in individual mode
#define IDS_RECNUM_MARRIAGE_LIST      7199   // button 882 in marriage mode
#define IDS_RECNUM_MARRIAGE_UNREADABLE 4565
#define IDS_RECNUM_NO_SPOUSE          4566   // %1 = the marriage number

// Text viewer (template 491 with its menu, accelerators 116, icon 223), its
// go-to-line dialog (492) and its information dialog (493).
#define IDD_TEXT_VIEWER               491
#define IDD_GO_TO_LINE                492
#define IDD_TEXT_VIEWER_INFO          493
#define IDR_TEXT_VIEWER_ACCEL         116
#define IDI_TEXT_VIEWER               223
#define IDC_TEXT_FIELD                856    // the rich-edit field of the viewer and the text edit dialog
#define IDC_GO_TO_LINE_NUMBER         1856
#define ID_VIEWER_NEW                 32953
#define ID_VIEWER_OPEN                32954
#define ID_VIEWER_SAVE                32955
#define ID_VIEWER_SAVE_AS             32956
#define ID_VIEWER_PRINT               32957
#define ID_VIEWER_FIND                32947
#define ID_VIEWER_FIND_NEXT           32948
#define ID_VIEWER_GO_TO_LINE          32949
#define ID_VIEWER_FONT                32950
#define ID_VIEWER_INFO                32951
#define ID_VIEWER_CHAR_PICKER         1557
#define ID_VIEWER_DELETE              32812
#define ID_VIEWER_CONTEXT_HELP        57667
#define ID_EDIT_CMD_COPY              57634
#define ID_EDIT_CMD_CUT               57635
#define ID_EDIT_CMD_PASTE             57637
#define ID_EDIT_CMD_SELECT_ALL        57642
#define ID_EDIT_CMD_UNDO              57643
#define IDS_CANNOT_OPEN_FILE          3652   // %1 the path
#define IDS_FILE_READ_ERROR           3767
#define IDS_CANNOT_WRITE_FILE         7120   // %1 the path
#define IDS_TEXT_FILE_FILTER          7196   // bar-separated filter of the open and save dialogs
#define IDS_TEXT_VIEWER_TITLE         7226   // %1 the path or the untitled text
#define IDS_SAVE_TEXT_CHANGES         7236
#define IDS_TEXT_NOT_FOUND            7293   // %1 the search text
#define kTextViewerFindHelpId         IDHD_TEXT_VIEWER_FIND   // help id of the find dialog opened by the viewer

// Text edit dialog (381) and address dialog (382).
#define IDD_TEXT_EDIT                 381
#define IDD_ADDRESS                   382
#define IDC_TEXT_EDIT_CAPTION         1638
#define IDC_ADDRESS_NAME              1637
#define IDC_ADDRESS_ADDRESSEE         1113
#define IDC_ADDRESS_LINE1             1320
#define IDC_ADDRESS_LINE2             1323
#define IDC_ADDRESS_CITY              1129
#define IDC_ADDRESS_STATE             1327
#define IDC_ADDRESS_POSTAL_CODE       1338
#define IDC_ADDRESS_COUNTRY           1326
#define IDC_ADDRESS_PHONE             1433
#define IDC_ADDRESS_EMAIL             1434
#define IDC_ADDRESS_WEB_PAGE          1435

// "TEXTFILE" resources of the language library (230 to 238).
#define IDR_TEXTFILE_FIRST            230

#endif
