// lang/ids/web.h
// Resource ids of the web site export (collect/web), included only by its
// own files and the English language fragment web.rc.
#ifndef KYV_LANG_IDS_WEB_H
#define KYV_LANG_IDS_WEB_H

// ---- Strings ----
#define IDS_WEB_CUSTOM_PREFIX       3221  // default heading of custom-list pages
#define IDS_WEB_NO_FOLDER           3516  // the site's folder or its pictures could not be prepared
#define IDS_WEB_CONTENTS            3519  // heading of the contents list
#define IDS_WEB_EMAIL               3527  // before the submitter's e-mail address
#define IDS_WEB_ANC_EXPLAIN1        3528  // how ancestor numbers work, first sentence
#define IDS_WEB_ANC_EXPLAIN2        3530  // ... second sentence
#define IDS_WEB_SURNAME_LIST        4670
#define IDS_WEB_NAME_INDEX          4671
#define IDS_WEB_GEDCOM_LINK         4672  // the GEDCOM download's link text
#define IDS_WEB_GEDCOM_SIZE         4673  // printf: %lu the download's size in bytes
#define IDS_WEB_PHONE               4674  // before the submitter's phone number
#define IDS_WEB_CREDIT              4675  // %1 today, %2 the program's name, %3 string 4677
#define IDS_WEB_CREDIT_END          4677
#define IDS_WEB_HOME                4679  // navigation labels
#define IDS_WEB_FIRST               4680
#define IDS_WEB_PREVIOUS            4681
#define IDS_WEB_NEXT                4682
#define IDS_WEB_LAST                4683
#define IDS_WEB_CUSTOM_WORD         5196  // title word of custom-list pages
#define IDS_WEB_SITE_WORD           5475  // last part of every page title
#define IDS_WEB_DESCENDANTS_WORD    9168  // title word of descendant pages
#define IDS_WEB_ANCESTORS_WORD      7137  // title word of ancestor pages
#define IDS_WEB_NOBODY              9169  // nobody qualifies for the pages
#define IDS_WEB_GENERATION          3466  // %1 the generation word ("Second Generation"): a generation's heading
#define IDS_WEB_CONTINUED           7220  // under the heading of a page that goes on with a generation (the text fgr.rc defines)
#define IDS_WEB_SEE                 3250  // between a name and the link to where the person is told
#define IDS_WEB_CHILD_LINK          9170  // the couple's link to their child on ancestor pages
#define IDS_WEB_WRITE_FAILED        3342  // %1 the kind of page: a page could not be written
#define IDS_WEB_PAGE_FILE           9171  // role of a page file in a file error
#define IDS_WEB_DESCENDANT_PAGE     3314  // report name of descendant pages in a file error
#define IDS_WEB_ANCESTOR_PAGE       3248  // after the Ahnentafel name: report name of ancestor pages
#define IDS_WEB_PROGRESS            4562  // caption of the run's progress meter
#define IDS_WEB_PREPARING           3541
#define IDS_WEB_WRITING_GEDCOM      3542
#define IDS_WEB_WRITING_CONTENTS    3543
#define IDS_WEB_WRITING_INDEXES     3544
#define IDS_WEB_WRITING_PAGES       4678
#define IDS_WEB_PICTURE_LINK        4686  // the link to a person's picture
#define IDS_WEB_SCRAPBOOK_LINK      4687  // the link to a person's scrapbook page
#define IDS_WEB_SOUND_LINK          4684  // the link to a sound on a scrapbook page
#define IDS_WEB_VIDEO_LINK          4685  // the link to a video on a scrapbook page
#define IDS_WEB_OTHER_FAMILIES      9540  // before the links to a person's other families on custom-list pages

// ---- The web dialogs ----
#define IDD_WEB_PAGE                437
#define IDD_WEB_OPTIONS             341
#define IDD_WEB_HEADER_FOOTER       362
#define IDD_WEB_FILE_OPTIONS        368
#define IDS_WEBDLG_NO_START         9541  // the start person cannot be read
#define IDS_WEBDLG_NO_START_CAPTION 9542
#define IDS_WEBDLG_MARKED_CAPTION   9543  // caption of the start person's label in list mode
#define IDS_WEBDLG_MARKED_COUNT     9544  // printf: %d the individuals of the marked list
#define IDS_WEBDLG_MARK             9545  // button 1264 in list mode
#define IDS_WEBDLG_START_CAPTION    9546
#define IDS_WEBDLG_CHOOSE           9547  // button 1264 with a start person
#define IDS_WEBDLG_ADDRESS_ASK      9548  // the submitter's address is incomplete: open the preferences?
#define IDS_WEBDLG_ADDRESS_CAPTION  9549
#define IDS_WEBDLG_EMAIL_ASK        9550
#define IDS_WEBDLG_EMAIL_CAPTION    9551
#define IDS_WEBDLG_NO_LIST          9552  // the custom list needs a marked list
#define IDS_WEBDLG_NO_LIST_CAPTION  9553
#define IDS_WEBDLG_DONE             9554  // %1 the output folder, %2 string IDS_WEBDLG_MAIN_PAGE
#define IDS_WEBDLG_MAIN_PAGE        9555  // %1 the main page's file name
#define IDS_WEBDLG_OPEN_ASK         9556
#define IDS_WEBDLG_OPEN_FAILED      9557
#define IDS_WEBDLG_NO_BACKGROUND    9558  // label 1333 without a background
#define IDS_WEBDLG_NO_FOLDER        9559
#define IDS_WEBDLG_NO_FOLDER_CAPTION 9560
#define IDS_WEBDLG_FOLDER_EXISTS    9561  // printf: %s the folder
#define IDS_WEBDLG_FOLDER_EXISTS_CAPTION 9562
#define IDS_WEBDLG_FILE_EXISTS      9563  // printf: %s the path
#define IDS_WEBDLG_FILE_EXISTS_CAPTION 9564
#define IDS_WEBDLG_NO_HEADING       9565
#define IDS_WEBDLG_NO_HEADING_CAPTION 9566
#define IDS_WEBDLG_BAD_BACKGROUND   9567
#define IDS_WEBDLG_BAD_BACKGROUND_CAPTION 9568
#define IDS_WEBDLG_NO_ICONS         9569
#define IDS_WEBDLG_NO_ICONS_CAPTION 9570
#define IDS_WEBDLG_BACK_LINK_PAIR   9571  // a back link needs its text and the text its link
#define IDS_WEBDLG_BMP_NOTICE       9572
#define IDS_WEBDLG_PICK_BACKGROUND  9573  // title of the background picture's open dialog
#define IDS_WEBDLG_PICTURE_FILTER   9574  // the open dialog's filter, parts split by "|"
#define IDS_WEBDLG_BAD_FOLDER       9575  // printf: %s the typed folder name
#define IDS_WEBDLG_OPEN_BUTTON      9576  // the open dialog's own OK button

#endif
