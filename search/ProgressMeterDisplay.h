// search/ProgressMeterDisplay.h
// The progress meter (template 422) as the display of a long run that
// reports through IProgress: shown at construction with a caption and a
// text, it disables the main window while it lives; moving it and asking
// for Cancel let waiting window messages through so the windows repaint.
// Cancel can be greyed for runs that cannot stop.
// Calls: the progress meter and the message pump of the ui layer.
#ifndef KYV_SEARCH_PROGRESSMETERDISPLAY_H
#define KYV_SEARCH_PROGRESSMETERDISPLAY_H

#include "base/Progress.h"
#include "ui/Progress.h"

class CProgressMeterDisplay : public IProgress {
public:
    CProgressMeterDisplay(UINT captionId, UINT textId, bool cancelable);
    ~CProgressMeterDisplay() override;
    CProgressMeterDisplay(const CProgressMeterDisplay&) = delete;
    CProgressMeterDisplay& operator=(const CProgressMeterDisplay&) = delete;

    void SetRange(int low, int high) override;
    void SetPosition(int pos) override;
    void SetStatusId(UINT id) override;
    int IsCancelled() override;

private:
    CProgressMeter m_meter;
};

#endif
