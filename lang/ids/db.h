// lang/ids/db.h
// Resource ids first used by the db layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_DB_H
#define KYV_LANG_IDS_DB_H

// ---- Record layer and K5_ interface ----
#define IDS_FILE_CANNOT_OPEN        3876  // a family file cannot be opened
#define IDS_FILE_CANNOT_OPEN_NAMED  5402  // the same, naming the file (%s path)
#define IDS_CHECK_NOT_CURRENT       3885  // check and repair of a file that is not a current family file (%s path)
#define IDS_EVENT_CHAIN_LOOP        4060  // an event chain comes back on itself
#define IDS_NOT_FAMILY_FILE         5474  // not a family file of a known version
#define IDS_UNKNOWN_FORMAT_WORD     5479  // current header, unknown format word (%s path)
#define IDS_MARRIAGE_CHAIN_LOOP     5858  // a marriage chain loops (%ld individual)
#define IDS_WRITE_EVENT_FAILED      6426
#define IDS_WRITE_INDIVIDUAL_FAILED 6428
#define IDS_WRITE_MARRIAGE_FAILED   6429
#define IDS_WRITE_LINK_FAILED       6430
#define IDS_FILE_DAMAGED            6431  // opened read-only: a header count cannot be true (%s path)
#define IDS_ENGINE_FAILED           6432  // a K5_ call ended by an exception (no memory left, ...)
#define IDS_FILE_SETTLED            6433  // opened writable: header counts taken from the records (%s path)
#define IDS_SORTED_TREE_DAMAGED     7164  // a link of a sorted list is out of range
#define IDS_ALPHA_INDEX_CAPTION     9111  // progress window: building the alphabetical order
#define IDS_ALPHA_INDEX_READING     9112  //   status while the index nodes are read
#define IDS_RIN_ORDER_CAPTION       9113  // progress window: building the record-number order
#define IDS_RIN_ORDER_STATUS        9114  //   its status
#define IDS_ALPHA_INDEX_BUILDING    9115  //   status while the order is built from the nodes

// ---- Storage engine messages: internal faults, shown as the engine always worded them ----
#define IDS_ENG_INVALID_CITATION         6440
#define IDS_ENG_EVENT_TYPE_ADD           6441
#define IDS_ENG_EVENT_TYPE_UPDATE        6442
#define IDS_ENG_INDEX_READ               6443
#define IDS_ENG_ALPHA_ERROR              6444
#define IDS_ENG_UNKNOWN_TYPE_GETRIN      6445
#define IDS_ENG_BAD_TYPE                 6446
#define IDS_ENG_LOAD_MARRIAGE            6447
#define IDS_ENG_LOAD_LINK                6448
#define IDS_ENG_ADD_CITATION             6449
#define IDS_ENG_UNKNOWN_RECORD_TYPE      6450
#define IDS_ENG_FAILED                   6451
#define IDS_ENG_UPDATE_REPOSITORY        6452
#define IDS_ENG_UPDATE_CITATION          6453
#define IDS_ENG_UPDATE_EVENT_TYPE        6454
#define IDS_ENG_CONTACT_WRITE            6455
#define IDS_ENG_BAD_RELATION             6456
#define IDS_ENG_MRIN_RELATION            6457
#define IDS_ENG_RELATION_COUNT_CASE      6458
#define IDS_ENG_BAD_RELATION_SETKYV5     6459
#define IDS_ENG_BAD_RELATION_SET         6460
#define IDS_ENG_BAD_RELATION_TYPE        6461
#define IDS_ENG_BAD_RELATION_ORDER       6462
#define IDS_ENG_RIN_LIST_CASE            6463
// captions of those messages
#define IDS_ENG_CAPTION_ERROR            6470
#define IDS_ENG_CAPTION_YO               6471
#define IDS_ENG_CAPTION_ACTIVE_COUNT     6472
#define IDS_ENG_CAPTION_ADD_RECORD       6473
#define IDS_ENG_CAPTION_UPDATE_SOURCE    6474
#define IDS_ENG_CAPTION_UPDATE_RECORD    6475
#define IDS_ENG_CAPTION_GET_RELATION     6476
#define IDS_ENG_CAPTION_UNSET_RELATION   6477

#endif
