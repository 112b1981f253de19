// lang/ids/charts.h
// Resource ids of the ancestry and descendancy charts (included through
// lang/KyvRes.h).
#ifndef KYV_LANG_IDS_CHARTS_H
#define KYV_LANG_IDS_CHARTS_H

#define IDS_CHART_NO_DATA           3205  // a chart page without a collector record: first part
#define IDS_CHART_NO_DATA_PAGE      3206  // ... second part
#define IDS_CHART_REPEAT_SAMPLE     3388  // the widest cross reference, measured for the indent
#define IDS_CHART_WALL_REPEAT       3389  // after a repeated person on a wall chart
#define IDS_CHART_SEE_PAGE          3390  // %1 the page of the first entry: after a repeated person
#define IDS_CHART_PAGE              3392  // %1 the page number: the page text of the charts' and reports' footers and headings
#define IDS_CHART_PAGE_LABEL        4598  // %1 page column, %2 page row: the label of a wall-chart page
#define IDS_CHART_SPOUSE            4599  // before a spouse on the descendancy chart
#define IDS_CHART_ID_LABEL          4581  // label of the ID number line in a box
#define IDS_CHART_BOX_TOO_TALL      3207  // the chart's box or line does not fit the page
#define IDS_CHART_ORV_LABEL         3208  // label of the ordinance letters' own line
// This program's own.
#define IDS_CHART_WALL_SHEETS       12410 // %1 sheets, %2 across, %3 down, %4 mostly empty: print anyway?
#define IDS_CHART_WALL_EMPTY_SHEETS 12411 // the same, %5 of them holding nothing: all (Yes), those holding part (No)?

#endif
