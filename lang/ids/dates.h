// lang/ids/dates.h
// Resource ids first used by the dates layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_DATES_H
#define KYV_LANG_IDS_DATES_H

#endif
