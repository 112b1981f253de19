// app/AddOnWaitDlg.h
// The wait dialog (template 451) shown while an add-on tool works on the
// closed family file. It ends by itself: once the temple-submission
// program's window (class "ORVVSWin") is gone when it watches for it, and
// once the tool's process has ended when it was given one. Enter and
// Escape do nothing.
// State: the timer (id 5) fires first after the first delay, then after
// each next delay; each firing stops it and either ends the dialog or
// starts it again.
// Calls: the dialog base, the window list, the process handle.
#ifndef KYV_APP_ADDONWAITDLG_H
#define KYV_APP_ADDONWAITDLG_H

#include "ui/KyvDialog.h"

class CAddOnWaitDlg : public CKyvDialog {
public:
    static constexpr UINT_PTR kTimer = 5;

    explicit CAddOnWaitDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    bool m_bWatchWindow = false;     // wait for the "ORVVSWin" window to go
    HANDLE m_hProcess = nullptr;     // wait for this process to end (not owned); null: none
    UINT m_nFirstMs = 5000;
    UINT m_nNextMs = 2000;

protected:
    void OnTimer(UINT_PTR id);
    // True while what the dialog waits for is still there.
    bool StillBusy() const;

    DECLARE_MESSAGE_MAP()
};

#endif
