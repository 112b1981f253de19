// afx/View.h
// CView: a child window that shows a document. Its frame creates it from a
// run-time class with a creation context naming the document; it paints
// through OnDraw, learns of document changes through OnUpdate, of its first
// showing through WM_INITIALUPDATE (OnInitialUpdate) and of becoming or
// ceasing to be the active view through OnActivateView. Printing hooks are
// declared here for the print machinery.
// Invariants:
//  (1) a view is a heap object and deletes itself after its window is gone;
//      on destruction it leaves its document's view list and stops being
//      its frame's active view;
//  (2) commands reach the view first, then its document (the frame goes on
//      from there);
//  (3) OnInitialUpdate runs once per WM_INITIALUPDATE; the default calls
//      OnUpdate(null, 0, null).
// Calls: user32/gdi32; the document and frame classes of the library.
#ifndef KYV_AFX_VIEW_H
#define KYV_AFX_VIEW_H

#include "afx/Wnd.h"
#include "afx/FrameWnd.h"

class CDocument;
class CFileDialog;
class CPrintInfo;
class CPrintProgress;
class CPreviewView;
struct CPrintPreviewState;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Draws the document into pDC (screen, printer or preview).
    virtual void OnDraw(CDC* pDC) = 0;
    // The view's first update, (3).
    virtual void OnInitialUpdate();
    // The document changed; the default repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // bActivate: this view became active (pActivateView == this) or stopped
    // being active. The default gives the active view the focus when its
    // frame is the active one.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // The view's frame was activated or deactivated (nState WA_*).
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}
    virtual BOOL IsSelected(const CObject* pDocItem) const { return FALSE; }

    // ---- Printing (driven by the print machinery, ViewPrint.cpp) ----
    // Before each page (and before painting). With an unknown last page
    // (0xFFFF) the default prints one page only.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return FALSE; }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    // The preview ended: the default ends printing (OnEndPrinting) and
    // closes the preview, which gives the frame back to this view.
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);

    // The print dialog (or, for preview, direct and document-object runs,
    // the application's printer without it) and the run's printer device
    // context. FALSE when the user cancelled or there is no printer.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The page loop of a print run on pInfo's device context (see the
    // invariants of ViewPrint.cpp). bRaw: the hooks run page by page but no
    // job, page or end reaches the printer. lpszOutput: the job's output
    // file, or null. TRUE when every page went out (or the user stopped).
    BOOL RunPrintLoop(CPrintInfo* pInfo, BOOL bRaw, LPCWSTR lpszOutput = nullptr);
    // The progress window of a run; the default is the library's
    // "Printing" dialog. The loop deletes it.
    virtual CPrintProgress* CreatePrintProgress(CPrintInfo* pInfo);
    // The output file of a run the print dialog sent to a file (a save
    // dialog with the library's print-to-file strings); FALSE when the user
    // cancelled.
    virtual BOOL AskPrintOutputFile(CString& rPath);
    // The save dialog AskPrintOutputFile shows (the library's file dialog);
    // a program may give its own file dialog class.
    virtual CFileDialog* CreatePrintOutputDialog(LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                                                 LPCWSTR lpszFilter);
    // Starts a print preview in the main frame: toolbar from dialog
    // template nIDResource, pages of pPrintView, shown by a view of
    // pPreviewViewClass (a CPreviewView). On success the preview owns
    // pState; FALSE (pState still the caller's) when it could not start.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra = nullptr,
                  AFX_CMDHANDLERINFO* pHandlerInfo = nullptr) override;

protected:
    // The standard print command (ID_FILE_PRINT, ID_FILE_PRINT_DIRECT) for
    // a view's map: prepare, ask for an output file when printing to a
    // file, run the page loop.
    void OnFilePrint();
    // The standard preview command (ID_FILE_PRINT_PREVIEW): the library's
    // toolbar and preview view; message AFX_IDP_FAILED_TO_START_PREVIEW
    // when it cannot start.
    void OnFilePrintPreview();
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PostNcDestroy() override;   // keeps (1)
    int OnCreate(LPCREATESTRUCTW lpcs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

    CDocument* m_pDocument = nullptr;   // (1): set by CDocument::AddView

    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

#endif
