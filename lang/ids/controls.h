// lang/ids/controls.h
// Resource ids of the shared controls of the ui layer: the text field's
// context menu, the special-character picker and its Unicode block names
// (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_CONTROLS_H
#define KYV_LANG_IDS_CONTROLS_H

// ---- Dialog templates ----
#define IDD_CHAR_PICKER             460   // block combo 1693, grid 1695, count 1697, preview 1699, code 1700

// ---- Controls ----
#define IDC_PICKER_BLOCKS           1693
#define IDC_PICKER_GRID             1695
#define IDC_PICKER_COUNT            1697
#define IDC_PICKER_PREVIEW          1699
#define IDC_PICKER_CODE             1700

// ---- Strings ----
#define IDS_EDIT_DELETE             3611  // context menu of the text field
#define IDS_PICKER_COUNT            4528  // "%1!d! characters in %2" (count, face name)
#define IDS_PICKER_CODE             4529  // printf format of the character code
#define IDS_BLOCK_FIRST             8800  // 8800..8882: names of the Unicode blocks
#define IDS_BLOCK_LAST              8882
#define IDS_EDIT_CUT                9106
#define IDS_EDIT_UNDO               9107
#define IDS_EDIT_COPY               9108
#define IDS_EDIT_PASTE              9109
#define IDS_EDIT_SELECT_ALL         9110

#endif
