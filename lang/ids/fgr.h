// lang/ids/fgr.h
// Resource ids of the family group record's pages (included by the family
// group renderer and the language libraries).
#ifndef KYV_LANG_IDS_FGR_H
#define KYV_LANG_IDS_FGR_H

#define IDS_FGR_CHRISTENED_SHORT    3234  // caption of the christening row, compact layouts
#define IDS_FGR_ORD_SHORT           3235  // caption of an ordinance row, compact layouts
#define IDS_FGR_SEAL_SP_SHORT       3236  // caption of the sealing to spouse, compact layouts
#define IDS_FGR_SUBMIT_EMAIL        3402  // submitter frame, third row
#define IDS_FGR_ORD_BAPTISM_F       4090  // baptism of a woman
#define IDS_FGR_ORD_ENDOWMENT_F     4092  // endowment of a woman
#define IDS_FGR_ORD_SEAL_PAR_F      4094  // sealing of a daughter to her parents
#define IDS_FGR_BURIED              4100
#define IDS_FGR_BURIED_FEMALE       4101
#define IDS_FGR_CHILD_BLANK         4103  // caption of a blank form's child name row
#define IDS_FGR_CHRISTENED          4104
#define IDS_FGR_MARRIED             4106
#define IDS_FGR_MARRIED_FEMALE      4107
#define IDS_FGR_OTHER_SPOUSE        5215  // caption of another spouse's row
// "Page %1 of %2" (%1 page of the family, %2 pages of the family) is the
// string the lists print too.
#define IDS_FGR_PAGE_CAPTION        IDS_LIST_PAGE_OF
#define IDS_FGR_SOURCES             5264  // heading of the source list
#define IDS_FGR_EXTRA_BESIDE        5335  // caption of an event's details beside the ordinances
#define IDS_FGR_BAPTISM_NO_TEMPLE   5488  // a baptism with a place but no temple
#define IDS_FGR_BLANK_NOTE          7065  // at the top of every blank form page
#define IDS_FGR_BLANK_NOTES_HINT    7122
#define IDS_FGR_BLANK_SOURCES_HINT  7123
#define IDS_FGR_BLANK_NOTES         7124
#define IDS_FGR_BLANK_SOURCES       7125
#define IDS_FGR_CHILDREN_ORDER      7133  // second caption of the column header row
#define IDS_FGR_SUBMIT_NAME         7169  // submitter frame, first row, left
#define IDS_FGR_SUBMIT_ADDRESS      7170  // submitter frame, first row, right
#define IDS_FGR_SUBMIT_PHONE        7171  // submitter frame, second row
#define IDS_FGR_DIED                7114
#define IDS_FGR_ORDINANCE           7185  // heading of the ordinance column
#define IDS_FGR_BLANK_CHECK1        7187  // beside the blank form's check box
#define IDS_FGR_BLANK_CHECK2        7188
#define IDS_FGR_HUSBANDS_FATHER     7192
#define IDS_FGR_HUSBANDS_MOTHER     7193
#define IDS_FGR_WIFES_FATHER        7194
#define IDS_FGR_WIFES_MOTHER        7195
#define IDS_FGR_CHILD_CAPTION       7197  // caption of an empty child name row
#define IDS_FGR_CHILD_LABEL         7219  // %1 child number, before a child's notes
#define IDS_FGR_CONTINUED           7220  // after a heading whose list continues

#endif
