// ui/Progress.cpp
// Progress meter, progress window, printing and simple progress (see
// Progress.h, (1) to (3)).
#include "ui/Progress.h"

#include <algorithm>

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "ui/WindowPaths.h"

namespace {

// Shows how far a long job has come and lets the user ask it to stop. The windows are modeless and
// the job drives them from the same thread, so a click on Cancel arrives only when messages are
// pumped; several position and cancel calls do that themselves. OnCancel then sets a flag, which
// the job must ask for. CProgressWindow and CPrintProgressDlg keep their owner disabled while they
// exist and enable it before they are destroyed. CProgressRunDisplay wraps a CProgressWindow and
// opens it only for jobs that last.
CString StringOf(UINT id)
{
    CString s;
    if (id)
        s.LoadString(id);
    return s;
}

// Disables the safe owner of pOwner when it is enabled; its handle, and
// whether it was disabled here (1).
HWND DisableOwner(CWnd* pOwner, int& disabled)
{
    HWND owner = CWnd::GetSafeOwner_(pOwner ? pOwner->m_hWnd : nullptr, nullptr);
    disabled = 0;
    // An owner that is already disabled is left alone and not noted, so a progress window inside
    // another does not enable it too early.
    if (owner && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        disabled = 1;
    }
    return owner;
}

void EnableOwnerAgain(HWND owner, int& disabled)
{
    if (disabled && owner)
        ::EnableWindow(owner, TRUE);
    // Cleared, so a second call, as from DestroyWindow after a failed creation, does nothing.
    disabled = 0;
}

// Creates a modeless progress dialog from its template with the owner kept
// out meanwhile (1); a failed creation gives the owner back at once.
BOOL CreateWithOwnerDisabled(CDialog& dlg, UINT templateId, CWnd* pOwner, HWND& owner, int& disabled)
{
    owner = DisableOwner(pOwner, disabled);
    // The owner is disabled before the dialog is created, so no input reaches it in between.
    if (!dlg.Create(templateId, CWnd::FromHandle(owner))) {
        EnableOwnerAgain(owner, disabled);
        return FALSE;
    }
    return TRUE;
}

// Services the window (every waiting message of the thread: the dialog's
// own go through its dialog manager), then hands out the cancel flag and
// clears it (2).
int TakeCancel(int& flag)
{
    // Pumped before the flag is read, so a click still waiting in the queue counts in this very
    // call. Reading clears the flag, so one click is reported once.
    PumpMessages();
    int cancel = flag;
    flag = 0;
    return cancel;
}

} // namespace

// ---- CProgressMeter -----------------------------------------------------

BEGIN_MESSAGE_MAP(CProgressMeterDlg, CKyvDialog)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CProgressMeterDlg::CProgressMeterDlg() : CKyvDialog(IDD_PROGRESS_METER, nullptr) {}

BOOL CProgressMeterDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CProgressMeterDlg::OnCancel()
{
    // The window is not closed here: the job still uses it and ends it through the meter. The flag
    // is not cleared again, and the disabled button shows that the request was taken.
    m_bCancel = 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
}

CProgressMeter::CProgressMeter(UINT captionId, UINT textId, int low, int high)
    : m_pDlg(new CProgressMeterDlg)
{
    m_pDlg->Create(IDD_PROGRESS_METER, nullptr);
    // IsOwnerEnabled answers TRUE when there is no parent, so the parent is tested as well before
    // the owner is noted as disabled here.
    if (IsOwnerEnabled() && m_pDlg->m_hWnd && ::GetParent(m_pDlg->m_hWnd)) {
        EnableOwner(FALSE);
        m_bOwnerWasEnabled = 1;
    }
    if (m_pDlg->m_hWnd) {
        m_pDlg->SetWindowText(StringOf(captionId));
        SetTextId(textId);
    }
    SetRange(low, high);
}

CProgressMeter::~CProgressMeter()
{
    // The owner is enabled before the dialog goes. Windows cannot activate a disabled owner, so
    // with the steps swapped another program's window could come to the front.
    if (m_bOwnerWasEnabled)
        EnableOwner(TRUE);
    if (m_pDlg->m_hWnd)
        m_pDlg->DestroyWindow();
    delete m_pDlg;
}

BOOL CProgressMeter::Show()
{
    // Read before showing, so the result tells whether the meter was visible already.
    BOOL was = m_pDlg->IsWindowVisible();
    m_pDlg->ShowWindow(SW_SHOW);
    return was;
}

void CProgressMeter::Hide() { m_pDlg->ShowWindow(SW_HIDE); }
BOOL CProgressMeter::IsCancelled() const { return m_pDlg->m_bCancel != 0; }
void CProgressMeter::DisableCancel() { ::EnableWindow(::GetDlgItem(m_pDlg->m_hWnd, IDCANCEL), FALSE); }

namespace {
LRESULT SendBar(CDialog* pDlg, UINT msg, WPARAM w, LPARAM l)
{
    return ::SendDlgItemMessageW(pDlg->m_hWnd, IDC_PROGRESS_BAR, msg, w, l);
}
}

void CProgressMeter::OffsetPos(int n) { SendBar(m_pDlg, PBM_DELTAPOS, (WPARAM)n, 0); }

void CProgressMeter::SetRange(int low, int high)
{
    SendBar(m_pDlg, PBM_SETRANGE32, (WPARAM)low, high);
    // The position starts at the low end, so setting a range also restarts the bar.
    SendBar(m_pDlg, PBM_SETPOS, (WPARAM)low, 0);
}

void CProgressMeter::SetPos(int pos) { SendBar(m_pDlg, PBM_SETPOS, (WPARAM)pos, 0); }
void CProgressMeter::SetStep(int step) { SendBar(m_pDlg, PBM_SETSTEP, (WPARAM)step, 0); }
void CProgressMeter::StepIt() { SendBar(m_pDlg, PBM_STEPIT, 0, 0); }
void CProgressMeter::SetText(LPCWSTR text) { m_pDlg->SetDlgItemText(IDC_PROGRESS_TEXT, text); }
void CProgressMeter::SetTextId(UINT id) { SetText(StringOf(id)); }

BOOL CProgressMeter::IsOwnerEnabled() const
{
    // The parent is asked from the window itself, since the dialog is created without naming one.
    HWND parent = m_pDlg->m_hWnd ? ::GetParent(m_pDlg->m_hWnd) : nullptr;
    return parent ? ::IsWindowEnabled(parent) : TRUE;
}

void CProgressMeter::EnableOwner(BOOL enable)
{
    HWND parent = m_pDlg->m_hWnd ? ::GetParent(m_pDlg->m_hWnd) : nullptr;
    if (parent)
        ::EnableWindow(parent, enable);
}

// ---- CProgressWindow ----------------------------------------------------

CProgressWindow::CProgressWindow(UINT captionId) : CDialog(IDD_PROGRESS_METER, nullptr), m_nCaptionId(captionId) {}

CProgressWindow::~CProgressWindow()
{
    // Done in this destructor because the base class's destructor can no longer reach the override
    // that gives the owner back.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CProgressWindow::Create(CWnd* pOwner)
{
    return CreateWithOwnerDisabled(*this, IDD_PROGRESS_METER, pOwner, m_hOwner, m_bOwnerDisabled);
}

BOOL CProgressWindow::DestroyWindow()
{
    // Before the window goes, so that the owner can take the activation.
    EnableOwnerAgain(m_hOwner, m_bOwnerDisabled);
    return CDialog::DestroyWindow();
}

void CProgressWindow::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_bar);
}

BOOL CProgressWindow::OnInitDialog()
{
    // The base call runs the data exchange, which attaches m_bar to its control; the bar calls
    // below need that.
    CDialog::OnInitDialog();
    m_bar.SetRange32(m_nLow, m_nHigh);
    m_bar.SetStep(m_nStep);
    m_bar.SetPos(m_nLow);
    SetWindowText(StringOf(m_nCaptionId));
    return TRUE;
}

void CProgressWindow::SetRange(int low, int high)
{
    // Kept in members as well, so a range set before creation is applied by OnInitDialog.
    m_nLow = low;
    m_nHigh = high;
    if (m_bar.m_hWnd)
        m_bar.SetRange32(low, high);
}

int CProgressWindow::SetPos(int pos)
{
    // Pumping keeps the window painted and lets Cancel through. The bar's handle is tested
    // afterwards, as a handled message may have closed the window.
    PumpMessages();
    return m_bar.m_hWnd ? m_bar.SetPos(pos) : 0;
}

int CProgressWindow::PollCancel() { return TakeCancel(m_bCancel); }

void CProgressWindow::SetStatus(LPCWSTR text) { SetDlgItemText(IDC_PROGRESS_TEXT, text); }
void CProgressWindow::SetStatusId(UINT id) { SetStatus(StringOf(id)); }
void CProgressWindow::HideCancel() { ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE); }

// ---- CProgressRunDisplay ------------------------------------------------

void CProgressRunDisplay::Begin(UINT captionId)
{
    // A run still open is closed first, so there is at most one window. The clock starts here, but
    // no window is made yet.
    End();
    m_bRunning = true;
    m_nCaptionId = captionId;
    m_nStatusId = 0;
    m_dwBegunAt = ::GetTickCount();
}

bool CProgressRunDisplay::Shown()
{
    if (m_window)
        return true;
    // The unsigned difference stays right when the tick counter wraps. Short runs end before the
    // delay is over and never show a window.
    if (!m_bRunning || ::GetTickCount() - m_dwBegunAt < kShowAfterMs)
        return false;
    m_window = new CProgressWindow(m_nCaptionId);
    if (!m_window->Create(nullptr)) {   // no window: the run goes on unwatched
        delete m_window;
        m_window = nullptr;
        // Ending the run here keeps later calls from trying the creation again at each step.
        m_bRunning = false;
        return false;
    }
    if (!m_bWithCancel)
        m_window->HideCancel();
    // Range and status noted while there was no window are handed over before it is shown, so it
    // appears complete.
    m_window->SetRange(m_nLow, m_nHigh);
    if (m_nStatusId)
        m_window->SetStatusId(m_nStatusId);
    // The template is not visible by itself: shown over its owner.
    CenterWindowOnParent(m_window->m_hWnd);
    m_window->ShowWindow(SW_SHOW);
    // Paints at once, as the job may not pump messages for a while.
    m_window->UpdateWindow();
    return true;
}

void CProgressRunDisplay::End()
{
    delete m_window;   // closes the window (CProgressWindow's destructor)
    m_window = nullptr;
    m_bRunning = false;
}

void CProgressRunDisplay::SetRange(int low, int high)
{
    m_nLow = low;
    m_nHigh = high;
    // Position and time of the last drawing restart with the range; SetPosition measures from
    // them.
    m_nShown = low;
    m_dwShownAt = ::GetTickCount();
    if (m_window) m_window->SetRange(low, high);
}

void CProgressRunDisplay::SetPosition(int pos)
{
    if (!Shown())
        return;
    // A step is one 200th of the range and at least 1. For 0..10000 it is 50; for 0..100 the
    // division gives 0 and 1 is used. The wide type keeps high minus low from overflowing.
    const long long step = std::max<long long>(1, ((long long)m_nHigh - m_nLow) / 200);
    const DWORD now = ::GetTickCount();
    // Small moves within 100 ms are dropped, because drawing also pumps messages. With a step of
    // 50 and 1000 last shown, 1049 is skipped and 1050 drawn. Reaching the end or going backwards
    // is drawn at once.
    if (pos < m_nHigh && pos >= m_nShown && pos - m_nShown < step && now - m_dwShownAt < 100)
        return;
    m_nShown = pos;
    m_dwShownAt = now;
    m_window->SetPos(pos);
}

void CProgressRunDisplay::SetStatusId(UINT id)
{
    m_nStatusId = id;
    if (m_window)
        m_window->SetStatusId(id);
    else
        Shown();   // with the status just noted
}

// Before the window appears there is nothing to click, so the answer is 0. The call may itself
// open the window when the delay is over.
int CProgressRunDisplay::IsCancelled() { return Shown() ? m_window->PollCancel() : 0; }

// ---- CPrintProgressDlg --------------------------------------------------

CPrintProgressDlg::CPrintProgressDlg(UINT captionId) : m_nCaptionId(captionId) {}

CPrintProgressDlg::~CPrintProgressDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPrintProgressDlg::Create(CWnd* pOwner)
{
    return CreateWithOwnerDisabled(*this, IDD_PRINT_PROGRESS, pOwner, m_hOwner, m_bOwnerDisabled);
}

BOOL CPrintProgressDlg::DestroyWindow()
{
    EnableOwnerAgain(m_hOwner, m_bOwnerDisabled);
    return CDialog::DestroyWindow();
}

void CPrintProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_bar);
    // When the dialog opens, this puts a status set before creation into its control.
    DDX_Text(pDX, IDC_PRINT_STATUS, m_strStatus);
}

BOOL CPrintProgressDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    m_bar.SetRange((short)m_nLow, (short)m_nHigh);
    m_bar.SetStep(m_nStep);
    m_bar.SetPos(m_nLow);
    SetWindowText(StringOf(m_nCaptionId));
    return TRUE;
}

void CPrintProgressDlg::SetRange(int low, int high)
{
    m_nLow = low;
    m_nHigh = high;
    if (m_bar.m_hWnd)
        m_bar.SetRange((short)low, (short)high);
}

void CPrintProgressDlg::SetStep(int step)
{
    m_nStep = step;
    if (m_bar.m_hWnd)
        m_bar.SetStep(step);
}

int CPrintProgressDlg::StepIt()
{
    m_nRunningPos += m_nStep;
    // Past the end the percent starts over while 100 itself is kept: for a range of 0..200,
    // position 50 gives 25, 200 gives 100 and 250 gives 125, shown as 25.
    int percent = (m_nRunningPos - m_nLow) * 100 / (m_nHigh - m_nLow);
    if (percent != 100)
        percent %= 100;
    // The percent text changes only with the percent; the text last put into
    // the control is kept here, so a step asks the control nothing (a step
    // comes with every entry of a long list).
    if (m_hWnd && percent != m_nPercentInText) {
        CString text;
        text.FormatMessage(IDS_PRINT_PERCENT, percent);
        if (text != m_strPercentText)
            SetDlgItemText(IDC_PRINT_PERCENT, text);
        m_strPercentText = text;
        m_nPercentInText = percent;
    }
    // The bar moves and messages are pumped only when the percent changes, so 10000 steps over a
    // range of 10000 cost about a hundred updates. The result is then 0, otherwise the bar's
    // previous position.
    if (percent == m_nLastPercent)
        return 0;
    int previous = m_bar.SetPos(m_nRunningPos);
    Service();
    m_nLastPercent = percent;
    return previous;
}

void CPrintProgressDlg::Service()
{
    PumpMessages();
    // Set together with the time, because no tick value could mean "never serviced".
    m_bServiced = true;
    m_dwServiced = ::GetTickCount();
}

int CPrintProgressDlg::CheckCancel()
{
    // StepIt calls Service too, so a job that steps often seldom pumps here. In between, the flag
    // is read without pumping, and a click may be noticed up to kServiceMs late.
    if (!m_bServiced || ::GetTickCount() - m_dwServiced >= kServiceMs)   // keeps (4)
        Service();
    const int cancel = m_bCancel;
    m_bCancel = 0;
    return cancel;
}

void CPrintProgressDlg::SetPosition(int pos)
{
    // A jump takes the same path as a step, so it also leaves the bar alone while the percent is
    // unchanged.
    m_nRunningPos = pos - m_nStep;   // StepIt adds the step back
    StepIt();
}

void CPrintProgressDlg::SetStatusId(UINT id) { SetStatus(StringOf(id)); }

void CPrintProgressDlg::SetStatus(LPCWSTR text)
{
    // Only the status line is given its text: a list sets it for each page
    // it finds, and a whole exchange asks every control of the dialog.
    m_strStatus = text;
    if (m_hWnd)
        SetDlgItemText(IDC_PRINT_STATUS, m_strStatus);
}

// ---- CSimpleProgressDlg -------------------------------------------------

CSimpleProgressDlg::CSimpleProgressDlg(CWnd* pParent) : CKyvDialog(IDD_SIMPLE_PROGRESS, pParent) {}

void CSimpleProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_bar);
    DDX_Text(pDX, IDC_SIMPLE_TEXT, m_strText);
}

BOOL CSimpleProgressDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CSimpleProgressDlg::SetTextFormatted(int number)
{
    m_strText.FormatMessage(IDS_PAGES_DONE, number);
    // Before creation only the member is set, and the data exchange shows it later. With a window,
    // UpdateWindow paints the number without waiting for the message loop.
    if (m_hWnd) {
        SetDlgItemText(IDC_SIMPLE_TEXT, m_strText);
        UpdateWindow();
    }
}

void CSimpleProgressDlg::AdvanceTo(int pos)
{
    // The bar only moves forward; a position at or below the current one is ignored.
    if (m_bar.m_hWnd && pos > m_bar.GetPos())
        m_bar.SetPos(pos);
}

void CSimpleProgressDlg::SetCaptionId(UINT id) { SetWindowText(StringOf(id)); }

bool CSimpleProgressDlg::PollCancel()
{
    const ULONGLONG now = ::GetTickCount64();
    if (now - m_serviced >= kServiceMs) {
        // Noted before pumping, so a handler that polls again meanwhile does not pump a second
        // time.
        m_serviced = now;
        PumpMessages();
    }
    // The flag is not cleared here, so after a click later polls go on answering true.
    return m_bCancel != 0;
}
