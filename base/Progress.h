// base/Progress.h
// What a long operation tells whoever shows its progress, and how it learns
// that the user cancelled. The operation takes an IProgress* from its caller
// (null: nobody watches) and never opens a window itself; the user interface
// implements the interface with a progress window (ui/Progress.h), tests
// with a recording fake.
// Invariants:
//  (1) positions are reported within the last range set;
//  (2) IsCancelled may service the window that shows the progress (so it
//      stays alive) and reports a press of Cancel; the operation stops at the
//      next record it can stop at, leaving the file consistent.
#ifndef KYV_BASE_PROGRESS_H
#define KYV_BASE_PROGRESS_H

#include <windows.h>

class IProgress {
public:
    virtual ~IProgress() = default;
    // A run begins: a display may show itself with this caption (string id;
    // 0 = none). The default does nothing.
    virtual void Begin(UINT captionId) {}
    // The run is over: a display shown by Begin goes. The default does nothing.
    virtual void End() {}
    // The range of the positions that follow (low <= high).
    virtual void SetRange(int low, int high) = 0;
    // Moves the display to pos, within the range (keeps (1)).
    virtual void SetPosition(int pos) = 0;
    // The line of text under the bar, by string id of the language library.
    virtual void SetStatusId(UINT id) = 0;
    // 1 when the user asked to stop since the last call (keeps (2)).
    virtual int IsCancelled() = 0;
};

#endif
