// lang/ids/relatives.h
// Resource ids of adding relatives and keeping parent links (included
// through lang/KyvRes.h): the spouse choice (316), the parent-links dialog
// (379), the parents dialog (380), the link checks' messages and the
// questions and titles of the add-relative commands.
#ifndef KYV_LANG_IDS_RELATIVES_H
#define KYV_LANG_IDS_RELATIVES_H

// ---- Dialog templates -----------------------------------------------------------
#define IDD_SELECT_SPOUSE             316
#define IDD_PARENT_LINKS              379
#define IDD_CHOOSE_PARENTS            380

// ---- Spouse choice (316) ----------------------------------------------------------
#define IDC_SELSPOUSE_LIST            871     // one line per marriage, then the new-marriage line
#define IDC_SELSPOUSE_LABEL           975     // whose marriages
#define IDC_SELSPOUSE_LABEL2          1636    // the person the new marriage is for

// ---- Parent links (379) -----------------------------------------------------------
#define IDC_PLINKS_LIST               1346    // the links, preferred first
#define IDC_PLINKS_RELATION           1286    // relationship of the selected link
#define IDC_PLINKS_RELATION_LABEL     1369
#define IDC_PLINKS_SEAL_DATE          843     // sealing-to-parents date
#define IDC_PLINKS_SEAL_TEMPLE        842     // sealing temple code
#define IDC_PLINKS_SEAL_LABEL         937
#define IDC_PLINKS_SEAL_CITATIONS     1303
#define IDC_PLINKS_NOTES              1302    // the individual's notes
#define IDC_PLINKS_SPIN               1611    // move the selected link up or down
#define IDC_PLINKS_PREFERRED          1318    // move it to the top
#define IDC_PLINKS_ADD                1339    // a new link through the parents dialog
#define IDC_PLINKS_REMOVE             1264
#define IDC_PLINKS_CAPTION            1638
#define IDC_PLINKS_HIDDEN1            1371    // the row of these four is never shown
#define IDC_PLINKS_HIDDEN2            1289
#define IDC_PLINKS_HIDDEN3            1373
#define IDC_PLINKS_HIDDEN4            1301

// ---- Parents dialog (380) ---------------------------------------------------------
#define IDC_CHPAR_NEW_FATHER          1318
#define IDC_CHPAR_OLD_FATHER          1339
#define IDC_CHPAR_NEW_MOTHER          1321
#define IDC_CHPAR_OLD_MOTHER          1342
#define IDC_CHPAR_FATHER              1341    // the father's name; edits him
#define IDC_CHPAR_MOTHER              1343    // the mother's name; edits her
#define IDC_CHPAR_COUPLE              1344    // the couple and its number; edits the marriage
#define IDC_CHPAR_BY_NUMBER           1264    // a couple or a parent by record number
#define IDC_CHPAR_CAPTION             1638

// ---- Link checks ------------------------------------------------------------------
#define IDS_LINK_ALREADY_SPOUSE       3200    // already husband or wife of that marriage
#define IDS_LINK_ALREADY_CHILD        3201
#define IDS_LINK_IS_FATHER            3202
#define IDS_LINK_IS_MOTHER            3203
#define IDS_LINK_IS_CHILD             3227    // a child of one of the person's marriages
#define IDS_LINK_SEX_UNKNOWN          3754
#define IDS_LINK_MUST_BE_MALE         3755
#define IDS_LINK_MUST_BE_FEMALE       3756
#define IDS_LINK_IS_SELF              7054
#define IDS_LINK_SECOND_MARRIAGE      7191    // %1 chosen, %2 the person: marry again?

// ---- Spouse choice, parent links, parents dialog ----------------------------------
#define IDS_PLINKS_SECOND_BIRTH       5198
#define IDS_ADD_MOTHER_TITLE          5199    // %1 the child
#define IDS_ADD_FATHER_TITLE          5200    // %1 the child
#define IDS_SELSPOUSE_NEW_MARRIAGE    5201
#define IDS_PLINKS_SAVE_CHANGES       5202
#define IDS_RELATIONSHIP_NAMES        5203    // b, a, g, s, c, d (shared with the filter conditions)
#define IDS_PLINKS_RELATION_LABEL     5205
#define IDS_PLINKS_CAPTION            3220    // %1 the individual
#define IDS_CHPAR_CAPTION             3257    // %1 the child
#define IDS_CHPAR_TAKE_ANYWAY         5299
#define IDS_CHPAR_DUPLICATE_MARRIAGE  5518
#define IDS_SELSPOUSE_LABEL           5883    // %1 the individual
#define IDS_SELSPOUSE_LABEL_FOR       7140    // %1 the individual, a new partner comes
#define IDS_SEALING_WORD              7208
#define IDS_NO_SPOUSE                 7080

// ---- Add-relative commands --------------------------------------------------------
#define IDS_ADDREL_FATHER_CHOICE      5311    // %1 the person
#define IDS_ADDREL_MOTHER_CHOICE      5312
#define IDS_ADDREL_SPOUSE_CHOICE      5313
#define IDS_ADDREL_CHILD_CHOICE       5314
#define IDS_ADDREL_ANOTHER_CHILD      5376    // %1 the person
#define IDS_ADDREL_HUSBAND_CHOICE     3590
#define IDS_ADDREL_WIFE_CHOICE        3591
#define IDS_ADDREL_PICK_FATHER        3592    // %1 the child
#define IDS_ADDREL_PICK_MOTHER        3593
#define IDS_ADDREL_SPOUSE_TITLE       3595    // %1 the person
#define IDS_ADDREL_PICK_SPOUSE        3596
#define IDS_ADDREL_CHILD_SEX_UNKNOWN  3597
#define IDS_ADDREL_CHILD_TITLE        3598    // %1 the parent
#define IDS_ADDREL_PICK_CHILD         3599
#define IDS_ADDREL_CHILD_OF_MARRIAGE  3600    // %d the marriage
#define IDS_ADDREL_PICK_CHILD_OF_MAR  3604    // %d the marriage
#define IDS_ADDREL_NTH_CHILD_CHOICE   3784    // %d the child's number
#define IDS_ADDREL_MORE_CHILDREN      3785
#define IDS_ADDREL_COMPLETE_MARRIAGE  7048
#define IDS_ADDREL_MARRIAGE_ALONE     3475
#define IDS_ADDREL_ANSWER_NEW         5316    // answer buttons of the question
#define IDS_ADDREL_ANSWER_EXISTING    5317
#define IDS_ADDREL_ANSWER_UNKNOWN     5318    // spouse unknown
#define IDS_ADDREL_ANSWER_STOP        5319    // no more children
#define IDS_ADDREL_ANSWER_NONE        5320    // no husband / no wife

#endif
