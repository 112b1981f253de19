// app/JXDoc.cpp
// See JXDoc.h.
#include "app/JXDoc.h"

#include "afx/DocTemplate.h"
#include "app/JXApp.h"

// Ties a document to the family file open in the application: OnNewDocument publishes the document
// and its settings through the application object, and the destructor withdraws them.
IMPLEMENT_DYNCREATE(CJXDoc, CDocument)

CJXDoc::CJXDoc() = default;

CJXDoc::~CJXDoc()
{
    CJXApp* app = GetJXApp();
    // A later document may have become current, so the pointers are cleared only while they refer
    // to this object, whose m_settings dies with it.
    if (app && app->m_pCurrentDoc == this) {
        app->m_pCurrentDoc = nullptr;
        app->m_pFileSettings = nullptr;
    }
}

BOOL CJXDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    CJXApp* app = GetJXApp();
    if (app && app->m_bFileOpen) {
        m_strFamilyFile = app->m_strFilePath;
        m_settings.LoadHeaderValues(1);
        m_settings.LoadSubmitter();
        app->m_pCurrentDoc = this;
        app->m_pFileSettings = &m_settings;
        // Without a backslash the whole string becomes the title.
        size_t slash = m_strFamilyFile.find_last_of(L'\\');
        SetTitle(m_strFamilyFile.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str());
    }
    return TRUE;
}

void CJXDoc::OnCloseDocument()
{
    CJXApp* app = GetJXApp();
    // The last view of the open family file closes the file.
    if (app && app->m_pCurrentDoc == this && app->m_nViewSync)
        app->CloseFamilyFile();
    CDocument::OnCloseDocument();
}
