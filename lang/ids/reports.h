// lang/ids/reports.h
// Resource ids first used by the reports layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_REPORTS_H
#define KYV_LANG_IDS_REPORTS_H

#define IDS_RTF_WRITING_CAPTION       7330    // caption of the progress window while an RTF file is written
#define IDS_RTF_PAGE                  7099    // "Page", before the page number of a report footer
#define IDS_RTF_INCOMPLETE            7331    // an RTF report could not be written completely

#define IDS_REL_MARK_CHALLENGED       4049    // relationship marker of a challenged link
#define IDS_REL_MARK_DISPROVED        4051    // ... disproved
#define IDS_REL_MARK_GUARDIAN         4052    // ... guardian (foster)
#define IDS_REL_MARK_SEALING          4053    // ... sealing
#define IDS_REL_MARK_ADOPTED          4054    // ... adopted
#define IDS_REL_LEGEND_TITLE          5254    // title of the relationship legend
#define IDS_REL_LEGEND_PARENTS        5255    // legend text of "{+}": several sets of parents
#define IDS_FOOTNOTE_MARKS_PREFIX     5271    // before the footnote marks of a fact in their full form
#define IDS_REPORT_FORM_NOTE          7156    // small note at the foot of printed blank forms

// Report title defaults (prefix before the start person's name, suffix after it).
#define IDS_IND_TITLE_PREFIX          3225    // individual summary
#define IDS_IND_TITLE_SUFFIX          3226
#define IDS_AHN_TITLE_PREFIX          3312    // Ahnentafel book
#define IDS_AHN_TITLE_SUFFIX          3313
#define IDS_SCRAP_TITLE_PREFIX        3403    // scrapbook
#define IDS_SCRAP_TITLE_SUFFIX        3404
#define IDS_MR_TITLE_PREFIX           3531    // modified register book
#define IDS_MR_TITLE_SUFFIX           3532
#define IDS_ANC_TITLE_PREFIX          3533    // ancestry chart
#define IDS_ANC_TITLE_SUFFIX          3534
#define IDS_DESC_TITLE_PREFIX         5465    // descendancy chart (a blank follows it)
#define IDS_DESC_TITLE_SUFFIX         5466

#endif
