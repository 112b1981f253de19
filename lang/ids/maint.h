// lang/ids/maint.h
// Resource ids first used by the maint layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_MAINT_H
#define KYV_LANG_IDS_MAINT_H

#endif
