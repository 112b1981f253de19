// lang/ids/familyview.h
// Resource ids of the family view (included through lang/KyvRes.h): its
// labels, box and column texts, questions and messages, the bitmaps of its
// buttons and its two pop-up menus.
#ifndef KYV_LANG_IDS_FAMILYVIEW_H
#define KYV_LANG_IDS_FAMILYVIEW_H

// ---- Bitmaps of the buttons ----------------------------------------------------
#define IDB_FAM_CHILD_FAMILY          146     // child row: the child has a family of its own
#define IDB_FAM_PARENT_HAS_PARENTS    147     // father/mother button: that parent has parents
#define IDB_FAM_SPOUSE                148     // the go-to-spouse button
#define IDB_FAM_CHILD_NO_CHILDREN     152     // child row: married, no children (ShowSpsBullet)
#define IDB_FAM_CHILD_NO_FAMILY       154     // child row: no family of its own
#define IDB_FAM_PARENT_NO_PARENTS     155     // father/mother button: no parents recorded

// ---- Pop-up menus ---------------------------------------------------------------
#define IDR_FAM_EMPTY_BOX_MENU        112     // submenu = box number
#define IDR_FAM_PERSON_MENU           113     // submenu 0 box 0, 1 box 1, 2 the others

// ---- Labels and box texts ------------------------------------------------------
#define IDS_FAM_LABEL_SPOUSE          7180
#define IDS_FAM_LABEL_PARENTS         3219
#define IDS_FAM_LABEL_CHILDREN        7128
#define IDS_FAM_COLUMN_BIRTH          7112
#define IDS_FAM_COLUMN_RELATIONSHIP   6421
#define IDS_FAM_COLUMN_ORDINANCES     6422
#define IDS_FAM_MARRIED               3697    // before the marriage date
#define IDS_FAM_DIVORCED              3495    // after it, for status letter D
#define IDS_FAM_REL_ADOPTED           5217
#define IDS_FAM_REL_FOSTER            5218
#define IDS_FAM_REL_CHALLENGED        5219
#define IDS_FAM_REL_DISPROVED         5220
#define IDS_FAM_REL_SEALING           7208
#define IDS_FAM_ORD_BAPTISM           7100    // the ordinance column's short names
#define IDS_FAM_ORD_ENDOWMENT         7102
#define IDS_FAM_ORD_SEALING_PARENTS   7104
#define IDS_FAM_ORD_SEALING_SPOUSE    7105
#define IDS_FAM_OTHER_SPOUSES         3695    // caption of button 703
#define IDS_FAM_OTHER_PARENTS         3696    // caption of button 702

// ---- Questions and messages ------------------------------------------------------
#define IDS_FAM_SEX_UNKNOWN           3594    // %s = the person: no marriage without a sex
#define IDS_FAM_REMOVE_FATHER         7044
#define IDS_FAM_REMOVE_MOTHER         7045
#define IDS_FAM_REMOVE_SPOUSE         7046
#define IDS_FAM_REMOVE_CHILD          7047
#define IDS_FAM_EDIT_TITLE            3621    // title of the edit-individual screen
#define IDS_FAM_ADD_TITLE             3623    // the same for a new person
#define IDS_FAM_MARRIAGE_NOTES        5467    // %s and %s = husband and wife

#endif
