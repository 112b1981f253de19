// lang/ids/registerbook.h
// Resource ids of the register book's progress texts: the status line and
// the counter's label of the collection's progress dialog (template 456),
// which the register book fills in for each phase.
#ifndef KYV_LANG_IDS_REGISTERBOOK_H
#define KYV_LANG_IDS_REGISTERBOOK_H

// ---- Controls of template 456 ----
#define IDC_COLLECT_STATUS          1089  // what the collection is doing (empty unless set)
#define IDC_COLLECT_LABEL           1094  // the label before the counter 1075

// ---- Strings ----
#define IDS_MR_LAYOUT_STATUS        4635  // status while the pages are laid out
#define IDS_MR_PAGE_LABEL           4636  // counter label while the pages are laid out
#define IDS_MR_NUMBERING_STATUS     4640  // status while the descendants are numbered

#endif
