// lang/ids/ui.h
// Resource ids first used by the ui layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_UI_H
#define KYV_LANG_IDS_UI_H

#endif
