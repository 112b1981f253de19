// lang/ids/edit.h
// Resource ids first used by the edit layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_EDIT_H
#define KYV_LANG_IDS_EDIT_H

#endif
