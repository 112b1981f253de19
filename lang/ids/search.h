// lang/ids/search.h
// Resource ids first used by the search layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_SEARCH_H
#define KYV_LANG_IDS_SEARCH_H

#endif
