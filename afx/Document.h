// afx/Document.h
// CDocument: the data behind one or more views: title, path, modified
// flag, the list of its views, the broadcast of changes to them and the
// hooks a program overrides to make, open, save and close its data.
// Invariants:
//  (1) a view is in exactly the document's view list while its m_pDocument
//      names the document (AddView and RemoveView keep both sides);
//  (2) with m_bAutoDelete a document deletes itself when its last view goes
//      (OnChangedViewList calls OnCloseDocument); a caller that must keep a
//      document through the loss of its last view clears the flag for that
//      time;
//  (3) a document is in its template's document list from CreateNewDocument
//      until its destruction;
//  (4) commands reach the document after its view and before the view's
//      frame.
// Calls: the library's files and archives for the default open and save.
#ifndef KYV_AFX_DOCUMENT_H
#define KYV_AFX_DOCUMENT_H

#include "afx/CmdTarget.h"
#include "afx/AfxColl.h"
#include "afx/AfxString.h"

class CView;
class CFrameWnd;
class CDocTemplate;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    // ---- Title and path ----
    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and updates the titles of the frames showing it.
    virtual void SetTitle(LPCWSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the full path (the title becomes the file's name) and, with
    // bAddToMRU, puts it on the application's recent-file list.
    virtual void SetPathName(LPCWSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // ---- Modified flag ----
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // ---- Views (1) ----
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }
    int GetViewCount() const { return (int)m_viewList.GetCount(); }
    // Calls OnUpdate of every view except pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
    // Keeps (2); otherwise updates the frames' titles.
    virtual void OnChangedViewList();
    // Gives every frame of the document its window number and title.
    virtual void UpdateFrameCounts();

    // ---- Hooks ----
    // A new empty document: DeleteContents, not modified. FALSE stops it.
    virtual BOOL OnNewDocument();
    // Loads the file through Serialize. FALSE (with a message) on failure.
    virtual BOOL OnOpenDocument(LPCWSTR lpszPathName);
    // Stores the document into the file through Serialize.
    virtual BOOL OnSaveDocument(LPCWSTR lpszPathName);
    // Destroys the frames showing the document, then the document itself
    // when m_bAutoDelete is set.
    virtual void OnCloseDocument();
    // Empties the document's data (before new, open and close).
    virtual void DeleteContents() {}
    // Asks to save a modified document (Yes saves, No discards); FALSE when
    // the user cancelled or saving failed.
    virtual BOOL SaveModified();
    // TRUE when pFrame may close: another frame still shows the document,
    // or SaveModified agreed.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Called before a frame of the document is destroyed.
    virtual void PreCloseFrame(CFrameWnd* pFrame) {}

    // Keeps (4): the document's own map; the caller goes on to the frame.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra = nullptr,
                  AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;

    BOOL m_bAutoDelete = TRUE;        // (2)
    BOOL m_bEmbedded = FALSE;

protected:
    CString m_strTitle;               // shown in the frames' captions
    CString m_strPathName;            // full path of its file, empty when none
    CDocTemplate* m_pDocTemplate = nullptr;   // (3)
    CPtrList m_viewList;              // its views, (1)
    BOOL m_bModified = FALSE;

    friend class CDocTemplate;
};

#endif
