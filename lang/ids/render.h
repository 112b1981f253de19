// lang/ids/render.h
// Resource ids first used by the report renderers (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_RENDER_H
#define KYV_LANG_IDS_RENDER_H

// ---- Pedigree chart ----
#define IDS_PED_NARROW_BOXES        3489  // the chart's boxes are narrower than their texts
#define IDS_PED_SUBMITTER           3397  // heading of the submitter block
#define IDS_PED_NOT_MARRIED_SHORT   3679  // short form of "not married" after a marriage date
#define IDS_PED_ORD_BAPTISM_TEXT    4089  // ordinance legend: baptism
#define IDS_PED_ORD_ENDOWMENT_TEXT  4091  // ... endowment
#define IDS_PED_ORD_SEAL_PAR_TEXT   4093  // ... sealing to parents
#define IDS_PED_ORD_SEAL_SP_TEXT    4095  // ... sealing to spouse
#define IDS_PED_ROLE_LABEL          4619  // %1 role, %2 person number, under the spouse's line
#define IDS_PED_CONTINUED_FROM      7060  // %1 position, %2 chart: where this chart continues from
#define IDS_PED_CHART_NUMBER        7062  // %1 chart number, at the top right
#define IDS_PED_SEE_CHART           7066  // %1 position, %2 chart, two lines: a person drawn elsewhere
#define IDS_PED_ORD_CHILDREN_TEXT   7069  // ordinance legend: children's ordinances complete
#define IDS_PED_SUBMIT_PHONE        7071  // left foot cell of the submitter block
#define IDS_PED_SUBMIT_DATE         7072  // right foot cell of the submitter block
#define IDS_PED_PLACE_LABEL         7131  // label of a place line
#define IDS_PED_ORD_LEGEND          7177  // heading of the ordinance legend

#endif
