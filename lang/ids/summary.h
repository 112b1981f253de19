// lang/ids/summary.h
// Resource ids of the individual summary's and the scrapbook's pages,
// included only by their renderers and the English strings; they take the
// block 9660-9699. Texts the program already has (labels of the family
// view, the field names, the chart page number) are used by their own ids.
#ifndef KYV_LANG_IDS_SUMMARY_H
#define KYV_LANG_IDS_SUMMARY_H

#define IDS_SUM_CHRISTENED          9660  // label of the christening row
#define IDS_SUM_ENDOWMENT           9661  // label of the endowment row
#define IDS_SUM_SEALED_PARENTS      9662  // label of the sealing to parents row
#define IDS_SUM_HEAD_EVENT          9663  // events table heading: the fact
#define IDS_SUM_HEAD_DATE           9664  // events table heading: the date
#define IDS_SUM_NICKNAME            9665  // names row labels
#define IDS_SUM_AKA                 9666
#define IDS_SUM_MARRIED_NAME        9667
#define IDS_SUM_SEX                 9668
#define IDS_SUM_CVN                 9669
#define IDS_SUM_CHANGED             9670  // the record's change date
#define IDS_SUM_CREATED             9671  // the record's second time stamp
#define IDS_SUM_ADDRESS             9672  // heading of the address block
#define IDS_SUM_REL_BIRTH           9673  // relationship letter b
#define IDS_SUM_RELATIONSHIP        9674  // parents table heading of a relationship column
#define IDS_SUM_MARRIAGES           9675  // title of the marriages table
#define IDS_SUM_MARRIAGE_DATE       9676  // marriages table heading: the date
#define IDS_SUM_SEALING             9677  // marriages table heading: the sealing
#define IDS_SUM_SOURCES             9678  // title of the sources list
#define IDS_SUM_NO_SELECTION        9679  // a run for the selection without one
#define IDS_SCRAP_REPORT_TITLE      9680  // the scrapbook's print job title
#define IDS_SCRAP_PAGE              9681  // %1: the page within the person
#define IDS_SUM_PAGE                9682  // %1: the page number in the header
#define IDS_SUM_NO_PAGE             9683  // a page without a page entry, after ":  "

#endif
