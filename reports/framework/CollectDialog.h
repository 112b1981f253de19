// reports/framework/CollectDialog.h
// The progress dialog (template 456) in which a collection's work runs when
// its run has no host of its own, and that dialog as a host
// (ICollectHost of CollectRun.h).
// Invariants:
//  (1) the dialog is the only code that takes messages off the queue while
//      a collection runs, and only while the work calls Service;
//  (2) a press of Cancel is told to the work through its progress only;
//      nothing is freed while the work is still on the stack below the pump;
//  (3) the work starts once per dialog, also when an Enter key reaches the
//      dialog while the work runs.
// Calls: the dialog font and centring of ui/, the program's message box,
// the language library (template 456, captions).
#ifndef KYV_REPORTS_FRAMEWORK_COLLECTDIALOG_H
#define KYV_REPORTS_FRAMEWORK_COLLECTDIALOG_H

#include <windows.h>

#include <string>

#include "reports/framework/CollectRun.h"

// Runs the modal dialog over the active window: caption, counter 1075 at
// its start value, Cancel hidden when the work cannot be cancelled; a press
// of Cancel is told to the work through its progress. True when the work
// ended complete; false when cancelled or the dialog failed.
bool RunCollectDialog(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable);

// The dialog as a host: collections run in RunCollectDialog, and messages
// are the program's message box over the active window. It keeps nothing,
// so a new one serves each call.
class CDialogCollectHost : public ICollectHost {
public:
    bool Run(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable) override;
    int Message(const std::wstring& text, UINT captionId, UINT type) override;
};

// The progress dialog's host of the program's window runs (the Reports
// sheet's): it holds nothing of a run, so one serves every run.
ICollectHost& DialogCollectHost();

#endif
