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
#define IDS_PEDIGREE_CHART          7087  // caption of the pedigree chart's collection
#define IDS_FAMILY_GROUP_RECORD     7088  // caption of the family group record's messages
#define IDS_COLLECT_INDEX_FILE      7089  // role of the pedigree name index in a file error
#define IDS_PEDIGREE_GENS_PER_CHART 7091  // fewer than two generations per chart
#define IDS_PEDIGREE_INDEX_ROWS     7092  // no index row fits on a page
#define IDS_PEDIGREE_FORMULA_OVERFLOW 4624  // chart numbers by formula too large: numbered in sequence
#define IDS_PEDINDEX_WRITE          7094  // name-index rows could not be written
#define IDS_FAMILY_GROUP_PROGRESS   7184  // caption of the family group record's collection

#endif
