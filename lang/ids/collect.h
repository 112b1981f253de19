// lang/ids/collect.h
// Resource ids first used by the collect layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_COLLECT_H
#define KYV_LANG_IDS_COLLECT_H

#endif
