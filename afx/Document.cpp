// afx/Document.cpp
// CDocument: title, path, views, updates, the default open and save through
// Serialize, and closing (see Document.h, (1) to (4)).
#include "afx/Document.h"

#include "afx/AfxArchive.h"
#include "afx/AfxExcept.h"
#include "afx/AfxFile.h"
#include "afx/DocTemplate.h"
#include "afx/FrameWnd.h"
#include "afx/View.h"
#include "afx/WinApp.h"
#include "lang/ids/afx.h"

#include <vector>

// Keeps a document's views, title, path and file contents in step and decides when the document
// dies. AddView and RemoveView both end in OnChangedViewList, which either renumbers the frames
// or, when the last view has gone and m_bAutoDelete is set, closes the document. OnCloseDocument
// destroys the frames, empties the contents and may delete the object, so callers must not use the
// document after a call that can lead there. Opening and saving run Serialize over an archive and
// turn exceptions into a message and FALSE.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

// The frames showing the document, each once, in the order of its views.
std::vector<CFrameWnd*> DocumentFrames(const CDocument* pDoc)
{
    // The result is a separate copy, so OnCloseDocument can destroy frames while the view list
    // shrinks. Two views in one frame give one entry, and a view without a frame gives none.
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = pDoc->GetFirstViewPosition(); pos;) {
        CFrameWnd* frame = pDoc->GetNextView(pos)->GetParentFrame();
        bool known = false;
        for (CFrameWnd* f : frames)
            known = known || f == frame;
        if (frame && !known)
            frames.push_back(frame);
    }
    return frames;
}

// Shows the message of a failed file operation: the exception's own text,
// else the string nIDFallback with the path.
void ReportFileError(CException* e, UINT nIDFallback, LPCWSTR lpszPathName)
{
    wchar_t text[512] = L"";
    // The fallback covers both a null exception and one that has no text.
    if (!e || !e->GetErrorMessage(text, 512)) {
        CString message;
        message.FormatMessage(nIDFallback, lpszPathName);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return;
    }
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

} // namespace

CDocument::~CDocument()
{
    // Views outliving their document no longer point to it, keeps (1).
    for (POSITION pos = GetFirstViewPosition(); pos;)
        GetNextView(pos)->m_pDocument = nullptr;
    // The pointers are cleared directly rather than through RemoveView, which would call
    // OnChangedViewList and could start closing a document already being destroyed.
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);   // keeps (3)
}

void CDocument::SetTitle(LPCWSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU)
{
    // For "C:\a\b.txt" the last backslash is at 4, so the title starts at 5: "b.txt". Without a
    // backslash ReverseFind gives -1 and the whole text is used.
    m_strPathName = AfxFullLongPath(lpszPathName);
    // The title is the file's name.
    SetTitle(m_strPathName.Mid(m_strPathName.ReverseFind(L'\\') + 1));
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

// Keeps (1).
void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument == this)
        return;
    // The view leaves its old document first, so it is never in two lists; an old document that
    // loses its last view here may delete itself.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = pView ? m_viewList.Find(pView) : nullptr;
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // Must stay the last statement, as the document may be deleted inside it.
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

// Keeps (2).
void CDocument::OnChangedViewList()
{
    if (m_bAutoDelete && m_viewList.IsEmpty()) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames = DocumentFrames(this);
    int number = 1;
    for (CFrameWnd* frame : frames) {
        // A single frame gets -1 for no number; with three frames they get 1, 2 and 3 in the order
        // of the views.
        frame->m_nWindow = frames.size() == 1 ? -1 : number++;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCWSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    // Opened before the contents are cleared, so a file that cannot be opened leaves the document
    // as it was.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportFileError(&fe, AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName);
        return FALSE;
    }
    DeleteContents();
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        // The archive does not flush in its destructor, so it is closed explicitly; errors that
        // occur then still reach the catch below.
        ar.Close();
    } catch (CException* e) {
        ReportFileError(e, AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName);
        e->Delete();
        // Drops whatever was read before the failure, so no half-loaded document remains.
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCWSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) {
        ReportFileError(&fe, AFX_IDP_FAILED_TO_SAVE_DOC, lpszPathName);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        // Closed inside the try so that a failure on closing is reported too, and the modified
        // flag is cleared only after it.
        file.Close();
    } catch (CException* e) {
        ReportFileError(e, AFX_IDP_FAILED_TO_SAVE_DOC, lpszPathName);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the last frame would close the document again: the flag
    // is held off meanwhile.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The list is built once, before the first frame goes, and lives for the whole loop.
    for (CFrameWnd* frame : DocumentFrames(this)) {
        PreCloseFrame(frame);
        frame->DestroyWindow();
    }
    // The caller's choice decides the end: with the flag set the object deletes itself, otherwise
    // it lives on, emptied and without these frames.
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName.Mid(m_strPathName.ReverseFind(L'\\') + 1);
    CString prompt;
    prompt.FormatMessage(AFX_IDP_ASK_TO_SAVE, (LPCWSTR)name);
    // FALSE means the caller must not close: Cancel gives it, and so does a failed save after Yes.
    // No returns TRUE and leaves the changes unsaved.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return !m_strPathName.IsEmpty() && OnSaveDocument(m_strPathName);
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // The question to save is put only when every view sits in the closing frame.
    for (POSITION pos = GetFirstViewPosition(); pos;)
        if (GetNextView(pos)->GetParentFrame() != pFrame)
            return TRUE;   // another frame still shows the document
    return SaveModified();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands are looked up in the document's own maps only; nothing is passed on to the template
    // from here.
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
