// base/PercentProgress.h
// Reports work done as a percent to an IProgress (on a 0..100 range set by
// the caller), moving the bar only when the percent changes, and polls
// Cancel after every step. No progress display is allowed (null).
#ifndef KYV_BASE_PERCENTPROGRESS_H
#define KYV_BASE_PERCENTPROGRESS_H

#include <cstdint>

#include "base/Progress.h"

class CPercentProgress {
public:
    explicit CPercentProgress(IProgress* progress) : m_progress(progress) {}
    // Reports done of total; true when the user has asked to stop.
    bool Step(uint64_t done, uint64_t total)
    {
        if (!m_progress)
            return false;
        int percent = total ? (int)(done * 100 / total) : 100;
        if (percent != m_last) {
            m_last = percent;
            m_progress->SetPosition(percent);
        }
        return m_progress->IsCancelled() != 0;
    }

private:
    IProgress* m_progress;
    int m_last = -1;
};

#endif
