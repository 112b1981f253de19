// lang/ids/notes.h
// Resource ids of the notes editor, the note tags list and the tag name
// dialog: dialogs, controls, the commands of the editor's context menu
// (whose texts are strings of the same number) and the messages.
#ifndef KYV_LANG_IDS_NOTES_H
#define KYV_LANG_IDS_NOTES_H

// ---- Dialogs ----
#define IDD_NOTES                   314
#define IDD_NOTE_TAGS               319
#define IDD_TAG_NAME                333
// ---- Notes editor ----
#define IDC_NOTES_TEXT              856     // the notes, a rich-edit field
#define IDC_NOTES_LABEL             1634    // whose notes (4401)
#define IDC_NOTES_CITATIONS         1264    // citation overview of the record
#define IDC_NOTES_DELETE            980
#define ID_NOTES_CHAR_PICKER        1557    // special characters below the caret
// ---- Context menu of the notes field (ids are also the menu texts' strings) ----
#define ID_NOTES_CLEAR              32812
#define ID_NOTES_INSERT_LAST        32813   // the notes the last editor saved
#define ID_NOTES_INSERT_FATHER      32818
#define ID_NOTES_INSERT_MOTHER      32819
#define ID_NOTES_INSERT_SIBLING     32820   // the previous sibling
#define ID_NOTES_INSERT_VIEW_PERSON 32821   // the view's current person
#define ID_NOTES_FIND               32947
// ---- Note tags list ----
#define IDC_NOTE_TAGS_MOVE_LABEL    1239    // "Move:" beside the spin
#define IDC_NOTE_TAGS_LIST          976
#define IDC_NOTE_TAGS_LABEL         1639    // whose tags (4402)
#define IDC_NOTE_TAGS_ADD           978
#define IDC_NOTE_TAGS_SPARE         979     // hidden at start
#define IDC_NOTE_TAGS_DELETE        964
#define IDC_NOTE_TAGS_RENAME        966
#define IDC_NOTE_TAGS_RESET         1060
#define IDC_NOTE_TAGS_SPIN          1612
// ---- Tag name ----
#define IDC_TAG_NAME_TEXT           977
#define IDC_TAG_NAME_LABEL          1240
// ---- Strings ----
#define IDS_NOTES_DELETE_TAG_NOTE   3271    // after the tag and a blank line: the notes stay
#define IDS_NOTES_TAG_EXISTS        3272
#define IDS_NOTES_RESET_TAGS        3273
#define IDS_NOTES_LABEL             4401    // %1 the tag (may be empty), %2 whose notes
#define IDS_NOTE_TAGS_LABEL         4402    // %s the individual's name
#define IDS_NOTE_TAGS_CHOOSE        4403
#define IDS_NOTE_TAGS_CHOOSE_CAPTION 4404
#define IDS_TAG_NAME_RENAME_CAPTION 4405
#define IDS_TAG_NAME_RENAME_LABEL   4406
#define IDS_TAG_NAME_BLANK          4407    // %1 the name typed, %2 its part before the blank
#define IDS_TAG_NAME_BLANK_CAPTION  4408
#define IDS_NOTES_DELETE_ALL        7148
#define IDS_NOTES_DELETE_SECTION    7149
#define IDS_NOTES_DELETE_MARRIAGE   7206

#endif
