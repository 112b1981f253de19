// views/PrintHost.h
// How a report reaches the window that prints it, and the state of a run
// of the Reports dialog. Every view that prints (the box views and the
// list views) is an IPrintHost: the Reports sheet is handed the active
// view's host, gives it the run of the report it made and starts the
// print or the preview through it; the view runs the print loop on the
// object (ViewPrinting.h), whose hooks drive the run.
// Report state: the application keeps one (IViewShell), set by the sheet
// and the report classes and read after a run to decide whether the
// Reports dialog opens again:
//   Idle -> ReopenSheet when print or preview starts in the dialog ->
//   DialogPrint or DialogPreview just before the report is handed over;
//   the end of a dialog run sets ReopenSheet and asks for the Reports
//   command; the preview window's Print button sets PrintFromPreview,
//   whose end sets PrintFromPreviewEnded; a sheet built in ReopenSheet
//   keeps the saved choices and sets Idle.
// Invariants:
//  (1) the host owns the object it holds: a new one (or null) deletes the
//      one before, and the host's destruction deletes the last one;
//  (2) StartPrintRun only queues the command: the run starts after the
//      caller (a dialog that is closing) has returned to the message loop.
// Calls: nothing.
#ifndef KYV_VIEWS_PRINTHOST_H
#define KYV_VIEWS_PRINTHOST_H

#include <windows.h>

class CPrintObject;
class CWnd;

// The state of a run of the Reports dialog; the numbers are the
// application's report state word.
enum class ReportState : int {
    Idle = 0,                    // no run of the Reports dialog
    DialogPrint = 1,             // a print run started from the Reports dialog
    DialogPreview = 2,           // a preview run started from it
    Preview = 3,                 // a preview run, ended as DialogPreview is
    PrintFromPreview = 4,        // a print started by the preview window's Print button
    PrintFromPreviewEnded = 5,   // that print run has ended
    ReopenSheet = 6,             // the Reports dialog opens again with the saved choices
};

class IPrintHost {
public:
    // Takes the object to print (ownership passes; null holds none) and
    // deletes the one held before, keeps (1).
    virtual void SetPrintObject(CPrintObject* object) = 0;
    // The object held (ownership stays); null for none.
    virtual CPrintObject* GetPrintObject() const = 0;
    // Queues the print (ID_FILE_PRINT) or preview (ID_FILE_PRINT_PREVIEW)
    // of the object held, keeps (2).
    virtual void StartPrintRun(UINT command) = 0;

protected:
    ~IPrintHost() = default;
};

// The print host of a window; null for one that prints nothing.
IPrintHost* PrintHostOf(CWnd* window);

#endif
