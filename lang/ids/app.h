// lang/ids/app.h
// Resource ids first used by the app layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_APP_H
#define KYV_LANG_IDS_APP_H

#endif
