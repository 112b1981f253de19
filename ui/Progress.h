// ui/Progress.h
// Progress displays of long operations on the one GUI thread: a modeless
// window with a bar, a line of text and Cancel. Cancel never stops
// anything itself: it raises a flag the operation polls between records.
// Invariants:
//  (1) a display disables its owner while it lives (remembering whether it
//      did) and enables it again when it goes, so an owner that was already
//      disabled (by a modal dialog) stays disabled;
//  (2) the cancel flags of CProgressWindow and CPrintProgressDlg are
//      cleared by each poll, so a press is reported once; the meter's flag
//      is never cleared and its Cancel button stays disabled;
//  (3) servicing the window lets every waiting message of the thread
//      through; a WM_QUIT met on the way is posted again for the main loop;
//  (4) CPrintProgressDlg::CheckCancel services its window at most once in
//      kServiceMs: every look at the queue is a round trip to the window
//      system, and a list asks after each of its entries. A press of Cancel
//      waits in the queue until then and is reported by that poll.
// Calls: the dialog base, the progress bar common control.
#ifndef KYV_UI_PROGRESS_H
#define KYV_UI_PROGRESS_H

#include "base/Progress.h"
#include "ui/KyvDialog.h"


class CProgressMeterDlg : public CKyvDialog {
public:
    CProgressMeterDlg();
    BYTE m_bCancel = 0;          // raised by Cancel, never cleared
    BOOL OnInitDialog() override;
protected:
    void OnCancel() override;
    LRESULT OnCommandHelp(WPARAM, LPARAM) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

class CProgressMeter {
public:
    CProgressMeter(UINT captionId, UINT textId, int low, int high);
    virtual ~CProgressMeter();
    CProgressMeter(const CProgressMeter&) = delete;
    CProgressMeter& operator=(const CProgressMeter&) = delete;

    BOOL Show();
    void Hide();
    BOOL IsCancelled() const;
    void DisableCancel();
    void OffsetPos(int n);
    void SetRange(int low, int high);
    void SetPos(int pos);
    void SetStep(int step);
    void StepIt();
    void SetText(LPCWSTR text);
    void SetTextId(UINT id);
    BOOL IsOwnerEnabled() const;
    void EnableOwner(BOOL enable);

    CProgressMeterDlg* m_pDlg;   // owned
    int m_bOwnerWasEnabled = 0;  // 1 when the constructor disabled the owner
};

class CProgressWindow : public CDialog, public IProgress {
public:
    explicit CProgressWindow(UINT captionId);
    ~CProgressWindow() override;

    BOOL Create(CWnd* pOwner);
    BOOL DestroyWindow() override;
    void SetRange(int low, int high) override;
    // IProgress: SetPos, SetStatusId and PollCancel.
    void SetPosition(int pos) override { SetPos(pos); }
    int IsCancelled() override { return PollCancel(); }
    // Services the window, then moves the bar; the previous position.
    int SetPos(int pos);
    // Services the window, then returns the cancel flag and clears it.
    int PollCancel();
    void SetStatus(LPCWSTR text);
    void SetStatusId(UINT id) override;
    void HideCancel();
    BOOL OnInitDialog() override;

    CProgressCtrl m_bar;          // control 1458
    UINT m_nCaptionId;            // 0 = empty title
    int m_nLow = 0, m_nHigh = 100, m_nStep = 10;
    int m_bCancel = 0;
    int m_bOwnerDisabled = 0;
    HWND m_hOwner = nullptr;      // the safe owner disabled by Create

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override { m_bCancel = 1; }
};

// A progress display whose window exists only during a run that lasts:
// Begin notes the caption and the time, and the first report of the run
// (position, status or a poll for Cancel) after kShowAfterMs creates a
// CProgressWindow with the caption (without Cancel when asked), the range
// and the status so far; End closes it. A run shorter than that shows no
// window at all: making, showing and closing one costs more than many a
// rebuild of a large file's orders. The storage engine's order rebuilds
// report to one of these.
// A position reaches the window when the bar would move by a visible step
// (a 200th of the range) or a tenth of a second has passed since the last,
// and always at the range's end: a rebuild of a million entries reports ten
// thousand positions, and servicing the window for each cost more than the
// rebuild itself.
class CProgressRunDisplay : public IProgress {
public:
    explicit CProgressRunDisplay(bool withCancel = true) : m_bWithCancel(withCancel) {}
    ~CProgressRunDisplay() override { End(); }
    CProgressRunDisplay(const CProgressRunDisplay&) = delete;
    CProgressRunDisplay& operator=(const CProgressRunDisplay&) = delete;
    void Begin(UINT captionId) override;
    void End() override;
    void SetRange(int low, int high) override;
    void SetPosition(int pos) override;
    void SetStatusId(UINT id) override;
    int IsCancelled() override;
    CProgressWindow* Window() const { return m_window; }

    static constexpr DWORD kShowAfterMs = 2000;

private:
    // The window, made when the run has lasted kShowAfterMs; false while
    // there is none.
    bool Shown();

    bool m_bWithCancel;
    CProgressWindow* m_window = nullptr;   // owned during a run
    bool m_bRunning = false;               // between Begin and End, until a window fails
    UINT m_nCaptionId = 0, m_nStatusId = 0;
    DWORD m_dwBegunAt = 0;                 // tick count at Begin
    int m_nLow = 0, m_nHigh = 100;
    int m_nShown = 0;                      // the position the window last got
    DWORD m_dwShownAt = 0;                 // and when (tick count)
};

class CPrintProgressDlg : public CKyvDialog, public IProgress {
public:
    explicit CPrintProgressDlg(UINT captionId);
    ~CPrintProgressDlg() override;

    BOOL Create(CWnd* pOwner);
    BOOL DestroyWindow() override;
    void SetRange(int low, int high) override;
    void SetStep(int step);
    // IProgress: the bar and percent moved to pos, the status text by id,
    // CheckCancel.
    void SetPosition(int pos) override;
    void SetStatusId(UINT id) override;
    int IsCancelled() override { return CheckCancel(); }
    // Advances by the step; the bar's previous position, or 0 when the
    // shown percent did not change (bar and window left alone).
    int StepIt();
    // Services the window when it is due (4), then returns the cancel flag
    // and clears it (2).
    int CheckCancel();
    static const DWORD kServiceMs = 20;   // least time between two servicings by CheckCancel
    void SetStatus(LPCWSTR text);
    BOOL OnInitDialog() override;

    int m_nLastPercent = -1;
    int m_nRunningPos = 0;
    CProgressCtrl m_bar;          // control 1458
    int m_nPercentInText = -1;    // the percent whose text control 1607 was last given, -1 none
    CString m_strPercentText;     // that text
    CString m_strStatus;          // control 827
    UINT m_nCaptionId;
    int m_nLow = 0, m_nHigh = 100, m_nStep = 10;
    int m_bCancel = 0;
    int m_bOwnerDisabled = 0;
    HWND m_hOwner = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override { m_bCancel = 1; }

private:
    void Service();
    bool m_bServiced = false;     // the window has been serviced at least once
    DWORD m_dwServiced = 0;       // tick count of the last servicing (ms)
};

class CSimpleProgressDlg : public CKyvDialog {
public:
    explicit CSimpleProgressDlg(CWnd* pParent);
    void SetTextFormatted(int number);
    void AdvanceTo(int pos);
    void SetCaption(LPCWSTR text) { SetWindowText(text); }
    void SetCaptionId(UINT id);
    BOOL OnInitDialog() override;
    // Services the window (every waiting message of the thread, the
    // application's idle work after them) when kServiceMs have passed since
    // the last servicing, then tells whether Cancel was pressed; the flag
    // is never cleared. A servicing takes about a millisecond, longer than
    // a line of a report, so a caller may ask after every line.
    bool PollCancel();
    static const ULONGLONG kServiceMs = 20;   // least time between two servicings by PollCancel

    int m_bCancel = 0;
    CProgressCtrl m_bar;          // control 1458
    CString m_strText;            // control 1075

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override { m_bCancel = 1; }

private:
    ULONGLONG m_serviced = 0;    // tick count of the last servicing by PollCancel (ms), 0 none
};

#endif
