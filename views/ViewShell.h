// views/ViewShell.h
// The one interface through which documents and views reach the
// application above them: which family file is open, the one-file rule of
// MDI children, the report hand-back state and the bookkeeping of the
// current document. The application installs its implementation at
// start-up; without one (tests of this layer) every call is skipped and
// the answers are "no file open".
// Calls: the K5_ interface (file name), the main window; implemented by
// the application.
#ifndef KYV_VIEWS_VIEWSHELL_H
#define KYV_VIEWS_VIEWSHELL_H

#include <string>

#include "db/model/RecordKinds.h"
#include "views/PrintHost.h"

class CView;
class CJXDoc;
class CFrameWnd;
struct CRuntimeClass;

class IViewShell {
public:
    virtual ~IViewShell() = default;

    // A view became active: bind its unbound document to the open file, or
    // reopen the document's own file when another one is open.
    virtual void SyncViewDocument(CView* pView) = 0;
    // Whether a family file is open, its full path and its kind.
    virtual bool IsFamilyFileOpen() const = 0;
    virtual std::wstring OpenFamilyFilePath() const = 0;
    virtual FileKind OpenFamilyFileKind() const = 0;
    // A document was made: its per-file settings become the current ones.
    virtual void DocumentCreated(CJXDoc* pDoc) = 0;
    // A document is closing (its last view went); the application closes
    // the family file when it was the current document.
    virtual void DocumentClosing(CJXDoc* pDoc) = 0;
    // A document is being destroyed: no pointer to it may stay behind.
    virtual void DocumentDestroyed(CJXDoc* pDoc) = 0;
    // The report state (PrintHost.h) the Reports framework reads after a
    // run: PrintFromPreview after the preview's Print button.
    virtual void SetReportHandBack(ReportState state) = 0;
    // The report state last set (Idle when the shell keeps none).
    virtual ReportState GetReportHandBack() const { return ReportState::Idle; }
};

// Installs the application's shell (null: none); the previous one.
IViewShell* SetViewShell(IViewShell* shell);
// The installed shell, or null.
IViewShell* GetViewShell();

// Whether a family file is open: the shell's answer, or without a shell
// whether the engine has a file.
bool IsFamilyFileShown();
// Sends a number to a status pane of the main window (message kMsgSetStatusText; -1
// empties the pane); nothing without a main window.
void SendStatusPane(int pane, long value);

// Destroys the frame's active view and puts a new view of the class on the
// same document in its place (the document outlives the exchange), with
// its initial update; the new view, or null when none could be made. The
// old view may be the caller: it must touch nothing of itself afterwards.
CView* ReplaceFrameView(CFrameWnd* frame, CRuntimeClass* viewClass);

#endif
