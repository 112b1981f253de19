// lang/ids/custompage.h
// Resource ids of the custom report page and the report font lists of the
// custom report and Lists tabs that lang/ids/customreport.h does not hold;
// included only by the files that use them.
#ifndef KYV_LANG_IDS_CUSTOMPAGE_H
#define KYV_LANG_IDS_CUSTOMPAGE_H

#define IDS_CUSTOM_NO_SELECTION     5022  // print: no individuals chosen
#define IDS_CUSTOM_NO_COLUMNS       5023  // print: the layout has no columns
#define IDS_RPT_FONTS_CUSTOM        3230  // fonts dialog label of the custom report
#define IDS_RPT_FONTS_LISTS         3238  // fonts dialog label of the lists
#define IDS_RPT_FONT_HEADINGS       5012  // list font slots
#define IDS_RPT_FONT_BODY           5013
#define IDS_RPT_FONT_INDEX          3263

#endif
