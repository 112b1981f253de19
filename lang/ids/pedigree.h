// lang/ids/pedigree.h
// Resource ids of the pedigree view, its info box, the family list and the
// spouse and child order dialogs. Not included through lang/KyvRes.h: the
// views that use them and the English library include this header
// themselves.
#ifndef KYV_LANG_IDS_PEDIGREE_H
#define KYV_LANG_IDS_PEDIGREE_H

// ---- Pedigree view -----------------------------------------------------------
#define IDB_PED_BACK                  146     // button 700 (same bitmap as the family view's child arrow)
#define IDB_PED_ARROW                 147     // buttons 701..716
// Right click on the current box with a person or on an empty root box:
// the individual list's menus 106 and 111 (lang/ids/listview.h).
#define IDR_PED_ADD_FATHER_MENU       109     // right click on an empty father box
#define IDR_PED_ADD_MOTHER_MENU       110     // right click on an empty mother box
#define IDS_PED_DROP_FAILED           7417    // a dropped individual could not be added as a parent

// ---- Info box (template 312) -----------------------------------------------------
#define IDD_INFO_BOX                  312
#define IDC_INFO_FIRST_CAPTION        1023    // "Born:" or "Chr.:"
#define IDC_INFO_FIRST_LINE           861     // birth or christening date and place
#define IDC_INFO_SPOUSES              866     // the person's spouses (full form)
#define IDC_INFO_MARRIAGE_LINE        863     // marriage date and place of the chosen family
#define IDC_INFO_CHILDREN             867     // children of the chosen family (full form)
#define IDC_INFO_LAST_CAPTION         1024    // "Died:" or "Bur.:"
#define IDC_INFO_LAST_LINE            865     // death or burial date and place
#define IDC_INFO_ORDINANCES           941     // ordinance status letters
#define IDS_INFO_MARRIED_CAPTION      7233    // caption of the marriage line
#define IDS_ORD_CHILDREN_LETTER       7106    // first letter: children's ordinances complete

// ---- Family list (template 434) ------------------------------------------------------
#define IDD_FAMILY_LIST               434
#define IDC_FAMLIST_LIST              1263
#define IDC_FAMLIST_BACK              1264
#define IDC_FAMLIST_FORWARD           1318
#define IDS_FAMLIST_NO_PERSON         7205    // the chosen row holds nobody

// ---- Order dialog (313) and spouse choice (390) --------------------------------------
#define IDD_ORDER                     313
#define IDC_ORDER_LIST                852
#define IDC_ORDER_POSITION            881
#define IDC_ORDER_SPIN                1613
#define IDC_ORDER_LABEL_LIST          1012
#define IDC_ORDER_LABEL_POSITION      1013
#define IDS_ORDER_SPOUSES_CAPTION     7229
#define IDS_ORDER_CHILDREN_CAPTION    7230
#define IDS_ORDER_CHILDREN_LABEL      7231
#define IDS_ORDER_CHILD_POSITION      7232
#define IDS_ORDER_WRITE_FAILED        7234    // K5_SetOrder failed: the order was not written
#define IDD_SPOUSE_CHOICE             390
#define IDC_SPOUSE_CHOICE_LIST        1066

#endif
