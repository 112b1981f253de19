// search/ProgressMeterDisplay.cpp
// The progress meter behind IProgress (ProgressMeterDisplay.h).
#include "search/ProgressMeterDisplay.h"

#include "ui/MessageBox.h"

// Forwards a long run's progress reports to a meter that is visible from construction to
// destruction, so the object's scope sets how long the meter shows.
CProgressMeterDisplay::CProgressMeterDisplay(UINT captionId, UINT textId, bool cancelable)
    : m_meter(captionId, textId, 0, 100)
{
    if (!cancelable) m_meter.DisableCancel();
    m_meter.Show();
    PumpMessages();
}

CProgressMeterDisplay::~CProgressMeterDisplay() { m_meter.Hide(); }

void CProgressMeterDisplay::SetRange(int low, int high) { m_meter.SetRange(low, high); }

void CProgressMeterDisplay::SetPosition(int pos)
{
    m_meter.SetPos(pos);
    PumpMessages();
}

void CProgressMeterDisplay::SetStatusId(UINT id) { m_meter.SetTextId(id); }

int CProgressMeterDisplay::IsCancelled()
{
    // A click on Cancel waits in the message queue, so the queue is emptied before the meter is
    // asked.
    PumpMessages();
    return m_meter.IsCancelled() ? 1 : 0;
}
