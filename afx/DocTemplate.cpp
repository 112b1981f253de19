// afx/DocTemplate.cpp
// Document templates: strings and resources, making documents and frames,
// opening files and the document list (see DocTemplate.h, (1) to (3)).
#include "afx/DocTemplate.h"

#include "afx/Document.h"
#include "afx/FrameWnd.h"
#include "afx/WinApp.h"
#include "lang/ids/afx.h"

// Builds a document, its frame and its view from run-time classes and one resource id.
// OpenDocumentFile drives the sequence: CreateNewDocument registers the document through the
// virtual AddDocument, CreateNewFrame passes the view class in a create context, the document is
// filled, and InitialUpdateFrame comes last. The base class keeps only the document's back
// pointer, while CMultiDocTemplate adds the list that SaveAllModified and CloseAllDocuments walk.
// A document's destructor calls RemoveDocument, so deleting a document is enough to take it off
// the list.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

// ---- CDocTemplate ----------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    if (m_bLoaded)
        return;
    // Set before loading, so a missing string is not looked for again on each call.
    m_bLoaded = TRUE;
    m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // Parts are counted from 0 between line feeds: in "A\nB\n\nD" docName (1) gives "B", while
    // fileNewName (2) is empty and counts as missing.
    return AfxExtractSubString(rString, m_strDocStrings, (int)index) && !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    CDocument* pDoc = dynamic_cast<CDocument*>(object);
    // A run-time class that makes something other than a document is refused and its object
    // deleted; a null object takes the same way, since deleting null does nothing.
    if (!pDoc) {
        delete object;
        return nullptr;
    }
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Each new frame asks for this, but only the first call loads anything.
    LoadTemplate();
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(object);
    if (!pFrame) {
        delete object;
        return nullptr;
    }
    // A failed LoadFrame leaves the frame object to us ((1) of FrameWnd.h).
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    // Stops at the first refusal; documents asked before it may already have been saved.
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document takes it off the list: always close the first.
    for (POSITION pos = GetFirstDocPosition(); pos; pos = GetFirstDocPosition()) {
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->m_bAutoDelete = TRUE;   // a document kept by its own flag still goes now
        // With the flag set, CDocument::OnCloseDocument deletes the document, whose destructor
        // removes it from the list. An override that kept the document listed would make this loop
        // endless.
        pDoc->OnCloseDocument();
    }
}

// ---- CMultiDocTemplate --------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still open outlive their template only as orphans.
    while (!m_docList.IsEmpty())
        RemoveDocument(static_cast<CDocument*>(m_docList.GetHead()));
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);   // keeps (3)
}

void CMultiDocTemplate::LoadTemplate()
{
    // Tested here as well, because the base call sets the flag; a second load would overwrite the
    // menu handle that the destructor has to free.
    if (m_bLoaded)
        return;
    CDocTemplate::LoadTemplate();
    HINSTANCE module = AfxGetResourceHandle();
    if (::FindResourceW(module, MAKEINTRESOURCEW(m_nIDResource), RT_MENU))
        m_hMenuShared = ::LoadMenuW(module, MAKEINTRESOURCEW(m_nIDResource));
    m_hAccelTable = ::LoadAcceleratorsW(module, MAKEINTRESOURCEW(m_nIDResource));
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

// Keeps (1).
void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // A document that is not in the list is accepted, so removing twice does no harm.
    if (POSITION pos = m_docList.Find(pDoc))
        m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (!GetDocString(name, docName))
        name.LoadString(IDS_UNTITLED);
    CString title;
    // The counter rises before use, so the first title ends in 1: "Text" gives "Text1", then
    // "Text2". Numbers are not reused after a document closes.
    title.Format(L"%s%u", (LPCWSTR)name, ++m_nUntitledCount);
    pDocument->SetTitle(title);
}

// Keeps (2).
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCWSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDoc = CreateNewDocument();
    if (!pDoc)
        return nullptr;
    // The document must survive a frame that fails half way.
    const BOOL autoDelete = pDoc->m_bAutoDelete;
    // If the frame fails after making its view, removing that last view would otherwise close and
    // delete the document, and the delete below would hit it again.
    pDoc->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
    pDoc->m_bAutoDelete = autoDelete;
    if (!pFrame) {
        delete pDoc;
        return nullptr;
    }
    BOOL ok;
    if (!lpszPathName) {
        SetDefaultTitle(pDoc);
        ok = pDoc->OnNewDocument();
    } else {
        // The path, and with it the title, is set only after a successful load.
        ok = pDoc->OnOpenDocument(lpszPathName);
        if (ok)
            pDoc->SetPathName(lpszPathName);
    }
    if (!ok) {
        // Destroying the frame takes its view and, through (2) of
        // Document.h, the document with it.
        pDoc->m_bAutoDelete = TRUE;
        // Must be read before DestroyWindow, which may delete the document. Only a document that
        // had no view is left for this function to delete.
        const bool viewed = pDoc->GetViewCount() > 0;
        pFrame->DestroyWindow();
        if (!viewed)
            delete pDoc;
        return nullptr;
    }
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
