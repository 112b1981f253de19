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

#endif
