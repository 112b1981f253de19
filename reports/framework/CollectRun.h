// reports/framework/CollectRun.h
// How a report's collection runs: the work (ICollectWorker) reports through
// a progress object (ICollectProgress) that a host (ICollectHost) gives it.
// A report's run is always made with its host (the Reports sheet's is the
// progress dialog's, a run without a window uses one that shows nothing);
// a collection started outside a report with none (the custom report's
// text export, the contact list) gets the progress dialog of
// collect/CollectProtocol.h and a progress window while a file is written.
// What a run collects (CRunCollection, made by collect/) belongs to the
// run: the run hands its collection to every collector and renderer it
// calls, so two runs hold two collections at once and neither sees the
// other's.
// Invariants:
//  (1) the work never touches a window: only the host's progress takes
//      messages off the queue, and only while the work calls Service;
//  (2) Start runs once; Continue runs once for every continuation asked
//      for, after the call that asked has returned;
//  (3) Done receives what Finish was handed, after the work has returned;
//  (4) Cancel is told to the work only through its progress (Cancelled);
//  (5) what a collector tells the user goes to its run's host (while the
//      work runs, through the host's progress): the host decides whether a
//      box is shown or the message kept, so a run without a window never
//      makes one.
// Calls: nothing.
#ifndef KYV_REPORTS_FRAMEWORK_COLLECTRUN_H
#define KYV_REPORTS_FRAMEWORK_COLLECTRUN_H

#include <windows.h>

#include <string>

#include "base/Progress.h"

// What a collection's work tells whoever shows its progress. The work never
// touches a window: the progress dialog implements this over its controls
// and is the only code that takes messages off the queue while a
// collection runs; a run without a window implements it without any.
class ICollectProgress {
public:
    virtual ~ICollectProgress() = default;
    // The counter shows the number (a page or a record count).
    virtual void SetCounter(int value) = 0;
    // The status line and the counter's label.
    virtual void SetTexts(const std::wstring& status, const std::wstring& label) = 0;
    // Lets the display's waiting messages through (a press of Cancel is
    // kept for Cancelled); true when there were any.
    virtual bool Service() = 0;
    // Asks for Continue to be called once the work has returned; false
    // when the run has stopped and none will come.
    virtual bool RequestContinue() = 0;
    // Hands the work's two results to Done once the work has returned.
    virtual void Finish(int first, int second) = 0;
    // Tells the user a message (string ids, MB_ flags); the button pressed.
    virtual int Message(UINT textId, UINT captionId, UINT type) = 0;
    // True once the user cancelled the run (keeps (4)).
    virtual bool Cancelled() const = 0;
};

// The work of one collection. Start runs once; Continue once after each
// continuation asked for. Each returns true when the work is complete,
// false when it asked for a continuation or stopped on Cancel.
class ICollectWorker {
public:
    virtual ~ICollectWorker() = default;
    virtual bool Start(ICollectProgress* progress) = 0;
    virtual bool Continue(ICollectProgress* progress) { return true; }
    // The results handed to ICollectProgress::Finish.
    virtual void Done(int first, int second) {}
};

// Runs one collection's work to its end (keeps (1)-(4)). True when the
// work ended complete; false when it was cancelled or could not run.
class ICollectHost {
public:
    virtual ~ICollectHost() = default;
    virtual bool Run(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable) = 0;
    // The progress of writing the run's file; null: a progress window.
    virtual IProgress* WritingProgress() { return nullptr; }
    // Tells the user a message (the text, the caption's string id or 0 for
    // the program's name, MB_ flags) and gives the button pressed, keeps (5).
    virtual int Message(const std::wstring& text, UINT captionId, UINT type) = 0;
};

// What one run has collected: page entries, temp files and every
// collector's own state (collect/CollectProtocol.h's CCollection). The run
// owns it; destroying it frees all it holds.
class CRunCollection {
public:
    virtual ~CRunCollection() = default;
};

#endif
