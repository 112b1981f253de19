// lang/ids/collect.h
// Resource ids first used by the collect layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_COLLECT_H
#define KYV_LANG_IDS_COLLECT_H

// ---- Dialog templates ----
#define IDD_COLLECT_PROGRESS        456   // counter 1075, Cancel

// ---- Controls ----
#define IDC_COLLECT_COUNTER         1075  // the page, chart or record count reached

// ---- Strings ----
#define IDS_COLLECT_NO_ROOM         3487  // shared: not enough free space for work files (search.h)
#define IDS_ANCESTRY_CHART          3356  // caption of the ancestry chart's collection
#define IDS_DESCENDANCY_CHART       3358  // caption of the descendancy chart's collection
#define IDS_PEDINDEX_SORT_START     4620  // the name index's sort could not start
#define IDS_PEDINDEX_SORT_FAILED    4621  // a name-index row could not be sorted
#define IDS_COLLECT_TEMP_FILE       4622  // role of a collection's temp file in a file error
#define IDS_FGR_NUMBER_LIST         4623  // the typed list of family numbers is not valid
#define IDS_AHN_PROGRESS            4624  // caption of the Ahnentafel book's collection
#define IDS_AHN_INDEX_PAGES         4625  // name-index pages could not be added
#define IDS_AHN_BOOK                4626  // caption of the Ahnentafel book's messages
#define IDS_AHN_TOO_LARGE           4627  // the book would have too many pages and entries
#define IDS_AHN_NOTES_PROGRESS      4628  // caption of the notes pass
#define IDS_AHN_NO_MEMORY           4629  // a page or an entry could not be added
#define IDS_BOOKINDEX_SORT_START    4630  // the book's name index cannot be sorted
#define IDS_BOOKINDEX_CAPTION       4631  // caption of the name-index sort messages
#define IDS_BOOKINDEX_SORT_FAILED   4632  // a name-index record could not be sorted
#define IDS_BOOK_SHORT_PAGE         4633  // a page too short for a line of the name index
#define IDS_MR_PROGRESS             IDS_RPT_NAME_REGISTER  // 3262 (reports.h): caption and report name of the register book
#define IDS_MR_BOOK                 4634  // caption of the register book's messages
#define IDS_MR_LIMIT_NUMBERING      4637  // caption of the 14,000 limit while numbering
#define IDS_MR_LIMIT_NOTES          4638  // ... while measuring the notes at the end
#define IDS_MR_LIMIT_LAYOUT         4639  // ... while laying the entries out
#define IDS_MR_NODE_LIMIT           4641  // a node of the register could not be written
#define IDS_MR_READ_ERROR           4642  // %1!d!: an individual of the book cannot be read
#define IDS_COLLECT_NODE_FILE       4643  // role of the register's node file in a file error
#define IDS_AHNENTAFEL_CHART        7095  // report name in a file error
#define IDS_PEDIGREE_CHART          7087  // caption of the pedigree chart's collection
#define IDS_FAMILY_GROUP_RECORD     7088  // caption of the family group record's messages
#define IDS_COLLECT_INDEX_FILE      7089  // role of the pedigree name index in a file error
#define IDS_PEDIGREE_GENS_PER_CHART 7091  // fewer than two generations per chart
#define IDS_PEDIGREE_INDEX_ROWS     7092  // no index row fits on a page
#define IDS_PEDIGREE_FORMULA_OVERFLOW 4611  // chart numbers by formula too large: numbered in sequence
#define IDS_PEDINDEX_WRITE          7094  // name-index rows could not be written
#define IDS_FAMILY_GROUP_PROGRESS   7184  // caption of the family group record's collection
#define IDS_CALENDAR_PROGRESS       3545  // caption of the event calendar's collection and messages
#define IDS_CALENDAR_SORT_START     4645  // the calendar's events cannot be sorted
#define IDS_CALENDAR_SORT_FAILED    4646  // an event could not be added to the sort

// ---- Entry texts (sentence templates are numbered in the tables of
// ---- collect/EntrySentence.cpp and collect/OrdinanceText.cpp) ----
#define IDS_SUMMARY_PROGRESS        IDS_RPT_TITLE_SUMMARY  // 3366 (reports.h): caption of the summary's collection
#define IDS_SCRAPBOOK_PROGRESS      3332  // caption of the scrapbook's collection (text in reports.rc)
#define IDS_HTML_GT                 3605  // ">" on a web page
#define IDS_HTML_LT                 3606  // "<" on a web page
#define IDS_ENTRY_FAMILY_NUMBER     4062  // %1 the MRIN: the marriage number note
#define IDS_SUMMARY_DESCRIPTION     5230  // label of the physical description
#define IDS_ENTRY_ADOPTED           5260  // relationship word of letter 'a'
#define IDS_ENTRY_FOSTER            5261  // relationship word of letter 'g'
#define IDS_ENTRY_PLAIN_EVENT       6500  // an event whose type has no sentence, by flags none, date,
                                          // place, both (+0..+3): %1 its name, %3 marks, %4 date, %5 place
#define IDS_ENTRY_CAUSE_OF_DEATH    6525  // %1 the cause
#define IDS_ENTRY_DIVORCED          6540
#define IDS_ENTRY_RELATION_M        6541  // %1 the relationship word, %2 the given-name form
#define IDS_ENTRY_RELATION_F        6542
#define IDS_ENTRY_RELATION_U        6543
#define IDS_ENTRY_DISPROVED         6544
#define IDS_ENTRY_CHALLENGED        6545
#define IDS_ENTRY_CHILDREN          6546
#define IDS_ENTRY_CHILDREN_OF_BOTH  6547  // %1 father, %2 mother
#define IDS_ENTRY_CHILDREN_OF_ONE   6548  // %1 the parent
#define IDS_ENTRY_HIS_CHILDREN      6549
#define IDS_ENTRY_HER_CHILDREN      6550
#define IDS_ENTRY_SON_OF_BOTH       6551  // %1 father, %2 mother
#define IDS_ENTRY_DAUGHTER_OF_BOTH  6552
#define IDS_ENTRY_SON_OF_ONE        6553  // %1 the parent
#define IDS_ENTRY_DAUGHTER_OF_ONE   6554
#define IDS_ENTRY_CHRISTENED_M      6740  // christening sentences by sex: date, place, both (+0..+2);
#define IDS_ENTRY_CHRISTENED_F      6744  // 7656-7668 hold a built-in event type of the
#define IDS_ENTRY_CHRISTENED_U      6748  // record model (model.rc)
#define IDS_ENTRY_PARENTS_M         6732  // more than one set of parents
#define IDS_ENTRY_PARENTS_F         6733
#define IDS_ENTRY_PARENTS_U         6734
#define IDS_ENTRY_HE                IDS_SAMPLE_MAN     // 6735 (eventtypes.h)
#define IDS_ENTRY_SHE               IDS_SAMPLE_WOMAN   // 6736
#define IDS_ENTRY_PRIVATE           7240  // the name of a private person on a web page

#endif
