// base/Progress.h
// How long work below the user interface reports its progress and learns of
// Cancel: through an interface the caller hands down, so the work itself
// opens no window. The user interface's progress windows implement it; tests
// and benchmarks pass their own or none.
#ifndef KYV_BASE_PROGRESS_H
#define KYV_BASE_PROGRESS_H

#include <windows.h>

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetRange(int low, int high) = 0;   // position runs low..high
    virtual void SetPos(int pos) = 0;
    virtual void SetStatusId(UINT id) = 0;          // status line from a string id
    // Lets the display's waiting messages through; true once the user has
    // asked to stop.
    virtual bool IsCancelled() = 0;
};

#endif
