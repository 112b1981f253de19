// lang/ids/rest.h
// Resource ids of the shared small dialogs and utilities of the ui layer:
// number words, font descriptions, settings files, text viewers, the
// record-number, text edit, address and date calculator dialogs
// (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_REST_H
#define KYV_LANG_IDS_REST_H

// Ordinal patterns; %s = the number's digits.
#define IDS_ORDINAL_ST                7082   // numbers ending in 1 (not 11)
#define IDS_ORDINAL_ND                7083   // ending in 2 (not 12)
#define IDS_ORDINAL_RD                7084   // ending in 3 (not 13)
#define IDS_ORDINAL_TH                7085   // all others
// Generation words: generation n (1..32) is IDS_GENERATION_WORD_BASE + n.
#define IDS_GENERATION_WORD_BASE      9135   // 9136 .. 9167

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

#endif
