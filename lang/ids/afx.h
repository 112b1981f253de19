// lang/ids/afx.h
// Resource ids first used by the afx layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_AFX_H
#define KYV_LANG_IDS_AFX_H

#define IDS_APP_TITLE               0xE000  // the application title, caption of messages

#endif
