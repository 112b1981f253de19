// lang/ids/views.h
// Resource ids first used by the views layer and the family-file commands
// (included through lang/KyvRes.h): the documents' titles, printing, the
// view tabs and menus, and the messages of opening, creating, copying,
// deleting and closing family files.
#ifndef KYV_LANG_IDS_VIEWS_H
#define KYV_LANG_IDS_VIEWS_H

// ---- Commands ---------------------------------------------------------------
#define ID_PARENT_LINKS               32883   // the current person's parent links
#define ID_EDIT_PARENT_LINKS          32884   // the same after the edit-password check
#define ID_WEB_SEARCH_FIRST           32930   // the program's own web search
#define ID_WEB_SEARCH_SITE1           32931   // 32931..32934 the outside search sites
#define ID_WEB_SEARCH_SITE4           32934
#define ID_FAMILY_FILE_SAVE_AS        32935

// ---- Documents and views ------------------------------------------------------
#define IDS_UNTITLED_FAMILY_FILE      3385    // title of a document without a database name
#define IDS_DELETE_EMPTY_MARRIAGE     7224    // after "MRIN nnn:": the marriage is empty, delete?
#define IDS_PRINT_REFUSED             3252    // the print object refused to print
#define IDS_RTF_FILTER                7325    // filter of the RTF output file dialog
#define IDS_PRINTING_CAPTION          7327    // caption of the print progress dialog
#define IDS_RTF_NO_PRINTER            9980    // RTF output needs a printer to lay pages out on
#define IDS_TAB_FAMILY                4034    // view tab 0
#define IDS_TAB_PEDIGREE              4035    // view tab 1
#define IDS_TAB_INDIVIDUAL_LIST       8905    // view tab 2
#define IDS_MENU_FAMILY               6415    // view menu texts by the current view type
#define IDS_MENU_FAMILY_FROM_LIST     6416
#define IDS_MENU_PEDIGREE             6417
#define IDS_MENU_PEDIGREE_OF_PRIMARY  6418
#define IDS_MENU_LIST                 6419
#define IDS_MENU_LIST_AT_ROOT         6420
#define IDS_RETURN_AS_TAB_ASK         4027    // Enter moves to the next field? Yes/No/Cancel

// ---- Family files ------------------------------------------------------------
#define IDS_VERSION2_REFUSED          3837    // a version 2.x file cannot be opened
#define IDS_READ_ONLY_OLD_FORMAT      4009    // read-only medium and an older header
#define IDS_READ_ONLY_ASK             3413    // after the path: open it read-only?
#define IDS_FILE_VANISHED_CREATE      7155    // after the path and a blank line: create it empty?
#define IDS_OPEN_FAILED_DAMAGED       6327    // the engine refused the file's contents
#define IDS_OPEN_FAILED               3698    // the file could not be opened
#define IDS_CREATE_FAILED             3588    // a new family file could not be made
#define IDS_NOT_A_FAMILY_FILE         3875    // %s = the path
#define IDS_BACKUP_OFFER              3401    // %s = the family file; back it up now?
#define IDS_DELETE_FAILED             3470    // the family file could not be deleted
#define IDS_FAMILY_FILE_SAVE_FILTER   5276    // filter of the save and delete dialogs
#define IDS_NEW_FAMILY_FILE_TITLE     5290
#define IDS_OPEN_FAMILY_FILE_TITLE    5281
#define IDS_SAVE_AS_TITLE             3445
#define IDS_DELETE_FAMILY_FILE_TITLE  3609
#define IDS_DELETE_BUTTON             5369    // OK button text of the delete dialog

#endif
