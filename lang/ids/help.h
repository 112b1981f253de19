// lang/ids/help.h
// The help numbers the program asks the help file for, besides the ones
// every dialog and control has by its template and control id. The help
// file's map (doc/make_chm.py) gives each name here a topic, and its check
// (doc/check_chm.py) fails when one has none.
//  IDH_*   a topic opened by its number as it stands (HH_HELP_CONTEXT n);
//  IDHD_*  a dialog's help number: F1 and its Help button open 0x20000 + n,
//          as for a dialog whose help number is its template id;
//  IDHF_*  an edit-screen field's help number: its pop-up is
//          0x80000000 + (103 << 16) + n (control 103, the field window).
// The import's link help (IDH_IMPORT_LINKING, 108) is in lang/ids/exchange.h.
#ifndef KYV_LANG_IDS_HELP_H
#define KYV_LANG_IDS_HELP_H

#define IDH_FAMILY_VIEW             100    // F1 in the family view
#define IDH_PEDIGREE_VIEW           101    // F1 in the pedigree view
#define IDH_SPOUSE_ORDER            111    // F1 in the order dialog, spouses
#define IDH_CHILD_ORDER             112    // F1 in the order dialog, children
#define IDH_HELP_TOPIC              147    // Help > Help Topic (command 32924)

#define IDHD_INDIVIDUAL_LIST        113    // the person picker
#define IDHD_INDIVIDUAL_MARKING     114    // the person picker marking a selection, or with its panel shown
#define IDHD_INDIVIDUAL_ORDINANCE   115    // the person picker marking for a temple submission
#define IDHD_MEDIA_ITEM             145    // the multimedia item and locate-file dialogs
#define IDHD_FILE_CHOOSER           146    // while a file chooser of them is open
#define IDHD_TEXT_VIEWER_FIND       160    // the text viewer's find dialog

#define IDHF_GROUP                  0      // a group or event heading of the edit screen
#define IDHF_FULL_NAME              148
#define IDHF_PHONETIC_NAME          149
#define IDHF_ROMANISED_NAME         150
#define IDHF_DATE                   2000
#define IDHF_PLACE                  2001
#define IDHF_ORDINANCE_DATE         2002
#define IDHF_SEX                    2004
#define IDHF_TEMPLE                 2005
#define IDHF_NAME                   2006   // the other names, the record number
#define IDHF_DESCRIPTION            2007
#define IDHF_CONFIDENTIAL           2008
#define IDHF_SOURCES_BUTTON         2009

#endif
