// lang/ids/afx.h
// Resource ids first used by the afx layer (included through lang/KyvRes.h).
#ifndef KYV_LANG_IDS_AFX_H
#define KYV_LANG_IDS_AFX_H

#define IDS_APP_TITLE               0xE000  // the application title, caption of messages
#define IDS_OPEN_FILE_TITLE         0xF000  // title of the open-file dialogs
#define IDS_SAVE_FILE_TITLE         0xF001  // title of the save-file dialogs
#define IDS_UNTITLED                0xF003  // name of a text without a file

#endif
