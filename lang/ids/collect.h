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
#define IDS_AHNENTAFEL_CHART        7095  // report name in a file error
#define IDS_PEDIGREE_CHART          7087  // caption of the pedigree chart's collection
#define IDS_FAMILY_GROUP_RECORD     7088  // caption of the family group record's messages
#define IDS_COLLECT_INDEX_FILE      7089  // role of the pedigree name index in a file error
#define IDS_PEDIGREE_GENS_PER_CHART 7091  // fewer than two generations per chart
#define IDS_PEDIGREE_INDEX_ROWS     7092  // no index row fits on a page
#define IDS_PEDINDEX_WRITE          7094  // name-index rows could not be written
#define IDS_FAMILY_GROUP_PROGRESS   7184  // caption of the family group record's collection

#endif
