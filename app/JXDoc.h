// app/JXDoc.h
// CJXDoc: the document of one MDI child: the family file it shows, its
// per-file settings and the three remembered ("ditto") record numbers the
// main frame keeps for the edit screens. The first document made while a
// file is open becomes the application's current document; the last one
// to close closes the family file.
// Calls: the application object, the per-file settings.
#ifndef KYV_APP_JXDOC_H
#define KYV_APP_JXDOC_H

#include <string>

#include "afx/Document.h"
#include "app/FamilyFileSettings.h"

class CJXDoc : public CDocument {
    DECLARE_DYNCREATE(CJXDoc)
public:
    CJXDoc();
    ~CJXDoc() override;

    std::wstring m_strFamilyFile;          // the family file it shows
    CFamilyFileSettings m_settings;
    LONG m_nDitto[3] = {};                 // ditto record numbers by type 0..2

    BOOL OnNewDocument() override;
    void OnCloseDocument() override;
};

#endif
