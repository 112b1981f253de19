// lang/ids/commands.h
// Resource ids of the application's command table (included through
// lang/KyvRes.h): the commands not named by an earlier layer, the
// edit-password dialog and the messages of the commands the application
// answers itself.
#ifndef KYV_LANG_IDS_COMMANDS_H
#define KYV_LANG_IDS_COMMANDS_H

// ---- Commands -------------------------------------------------------------------
#define ID_PICTURE_WINDOW             32825   // the selected individual's primary picture
#define ID_FAMILY_UNLINK              32851   // the family view's unlink of the selected person
#define ID_NEXT_SPOUSE                32858   // the family view's next marriage
#define ID_NEXT_CHILDREN              32859   // the family view's next children
#define ID_EDIT_PERSON_MARRIAGE       32861   // the marriage of the selected person (family view)
#define ID_ADD_FATHER_2               32866   // second ids of add father and add mother
#define ID_ADD_MOTHER_2               32867
#define ID_GO_REMEMBERED              32875   // the remembered (start-up or last) person
#define ID_WEB_LINK_1                 32888   // web links of the Help menu
#define ID_WEB_LINK_2                 32889
#define ID_MAKE_PRIMARY               32890   // the selected box's person becomes primary
#define ID_PERSON_LIST_2              32892   // the person list in its second mode
#define ID_ADDON_FIRST                32900   // add-on tools 32900..32919
#define ID_ADDON_LAST                 32919
#define ID_SPOUSE_CHOICE              32922   // which marriage the family view shows
#define ID_PARENT_FAMILIES            32923   // the family view's parent-families button
#define ID_HELP_TOPIC                 32924   // help topic 147
#define ID_MERGE_SOURCES              32925   // duplicate sources
#define ID_WEB_LINK_3                 32926
#define ID_README                     32927
#define ID_USER_GUIDE                 32928
#define ID_WEB_LINK_4                 32936
#define ID_ADD_MARRIAGE               32938
#define ID_INDIVIDUAL_EVENT_TYPES     32939
#define ID_MARRIAGE_EVENT_TYPES       32941
#define ID_LESSONS                    32946
#define ID_TEXT_VIEWER                32952   // the text viewer without a file
#define ID_VERSION_CHECK              32960

// ---- Edit-password dialog (template 426) -------------------------------------------
#define IDD_PASSWORD                  426
#define IDC_PASSWORD_FIELD            1118    // the typed password
#define IDC_PASSWORD_TEXT1            1819    // the two explaining lines
#define IDC_PASSWORD_TEXT2            1820

// ---- Strings ------------------------------------------------------------------------
#define IDS_PASSWORD_ASK_CAPTION      3378    // caption of the dialog when it asks
#define IDS_PASSWORD_ASK_TEXT1        5241
#define IDS_PASSWORD_ASK_TEXT2        5242
#define IDS_EDITING_LOCKED            3387    // wrong password, or editing locked for this run
#define IDS_FILE_READ_ONLY            3411    // the open family file can only be read (shared with the merge)
#define IDS_DELETE_INDIVIDUAL_ASK     7049    // after the name: delete this individual?
#define IDS_DELETE_UNLINKS_PARENTS    7050    // ... he is unlinked from his parents
#define IDS_DELETE_UNLINKS_SPOUSES    7051    // %1!d!: ... and from his spouse families
#define IDS_WEB_PAGE_DIALOG           9989    // name of the web-page dialog for IDS_NOT_BUILT_YET

#endif
