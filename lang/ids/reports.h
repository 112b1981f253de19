// lang/ids/reports.h
// Resource ids first used by the reports layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_REPORTS_H
#define KYV_LANG_IDS_REPORTS_H

#endif
