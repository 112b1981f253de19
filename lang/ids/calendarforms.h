// lang/ids/calendarforms.h
// String ids of the event calendar, the family ordinance summary and the
// pedigree chart's index, blank-form and fixed-form pages. Not included
// through lang/KyvRes.h: those reports and the English library include it
// themselves. Texts of other layers these reports use: IDS_CALENDAR_PROGRESS
// (the calendar's title), IDS_RELLIST_UNKNOWN (a missing spouse),
// IDS_COLORS_NAME_SAMPLE ("Name"), IDS_FAM_LABEL_SPOUSE (the spouse row).
#ifndef KYV_LANG_IDS_CALENDARFORMS_H
#define KYV_LANG_IDS_CALENDARFORMS_H

// ---- Event calendar ---------------------------------------------------------------
#define IDS_CAL_PAGE                  3601    // %1 page number, after the title from page 2 on
#define IDS_CAL_CONTINUED             3602    // heading of the overflow list
#define IDS_CAL_AND                   3603    // joins husband and wife of an anniversary
#define IDS_CAL_NOBODY_SELECTED       3610    // no individuals selected: print an empty calendar?
#define IDS_CAL_WEEKDAY_FIRST         4600    // Sunday; 4601-4606 Monday to Saturday

// ---- Family ordinance summary -------------------------------------------------------
#define IDS_FOS_COL_SEAL_PARENTS      7306
#define IDS_FOS_COL_SEAL_SPOUSE       7307
#define IDS_FOS_PROGRESS              7314    // caption of the collection; measures the line step
#define IDS_FOS_GRANDPARENTS_MALE     7296    // %1 child, %2 chosen individual
#define IDS_FOS_GRANDPARENTS_LABEL_M  7297
#define IDS_FOS_GRANDPARENTS_FEMALE   7298
#define IDS_FOS_GRANDPARENTS_LABEL_F  7299
#define IDS_FOS_OWN_FAMILY            7300
#define IDS_FOS_PARENTS               7301
#define IDS_FOS_GREAT_MALE            7302    // %1 child
#define IDS_FOS_GREAT_FEMALE          7303
#define IDS_FOS_ANCESTORS_MALE        7304    // %1 ordinal and a blank, %2 child
#define IDS_FOS_ANCESTORS_FEMALE      7305
#define IDS_FOS_ORDINAL_2             7308    // depth 4
#define IDS_FOS_ORDINAL_3             7309
#define IDS_FOS_ORDINAL_4             7310
#define IDS_FOS_ORDINAL_N             7311    // %1 the count beyond
#define IDS_FOS_SEX_MALE              3675
#define IDS_FOS_SEX_FEMALE            3676
#define IDS_FOS_SEX_UNKNOWN           3677
#define IDS_FOS_TITLE_PREFIX          7335
#define IDS_FOS_TITLE_SUFFIX          7336

// ---- Pedigree chart index, blank form and fixed form -------------------------------
#define IDS_PIX_SUBTITLE              7110    // under the index title
#define IDS_PIX_HEAD_CHART            7115
#define IDS_PIX_HEAD_CVN              5228
#define IDS_PIX_HEAD_BIRTH_DATE       9700
#define IDS_PIX_HEAD_DEATH_DATE       9701
#define IDS_PIX_HEAD_CHART_NO         7178
#define IDS_PIX_HEAD_POSITION         7179
#define IDS_PBF_SUBTITLE              7061
#define IDS_PBF_CHART_NO              7064
#define IDS_PBF_ORD_HEADING           7063
#define IDS_PBF_ORD_COMPLETE_LETTER   7107
#define IDS_PBF_ORD_COMPLETE_TEXT     7068
#define IDS_PBF_BORN                  4618
#define IDS_PBF_CONT_1                7182
#define IDS_PBF_CONT_2                7183

#endif
