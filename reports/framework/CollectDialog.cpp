// reports/framework/CollectDialog.cpp
// See CollectDialog.h. Keeps its invariants (1)-(3).
#include "reports/framework/CollectDialog.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "lang/ids/collect.h"
#include "lang/ids/registerbook.h"
#include "ui/KyvDialog.h"
#include "ui/MessageBox.h"
#include "ui/WindowPaths.h"
#include "winshim/PrivateMessages.h"

#include <cwchar>
#include <memory>
#include <vector>

namespace {

// The progress of a collection shown in the dialog: the only place that
// takes messages off the queue while the work runs (keeps (1)).
class DialogProgress : public ICollectProgress {
public:
    explicit DialogProgress(HWND dlg) : m_dlg(dlg) {}
    // Cancel pressed: the work sees it at its next look (keeps (2)).
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const override { return m_cancelled; }
    // Writes a number into the counter (control 1075) as "%d". Collectors
    // set it for every record or page they take, and a window text costs
    // far more than a record: the counter is written at most every 50 ms
    // while the work runs, and always before anything takes messages off
    // the queue (servicing, the continuation, the end, a message box), so
    // whoever looks at it sees the latest value. A counter that already
    // shows the value is left alone.
    void SetCounter(int value) override
    {
        m_pending = value;
        m_hasPending = true;
        if (GetTickCount64() - m_shownAt >= 50)
            ShowCounter();
    }
    // Writes the value set last when the counter does not show it yet.
    void ShowCounter()
    {
        if (!m_hasPending)
            return;
        m_hasPending = false;
        m_shownAt = GetTickCount64();
        if (m_counterSet && m_pending == m_counter)
            return;
        m_counterSet = true;
        m_counter = m_pending;
        wchar_t text[16];
        swprintf(text, 16, L"%d", m_counter);
        SetDlgItemTextW(m_dlg, IDC_COLLECT_COUNTER, text);
    }
    void SetTexts(const std::wstring& status, const std::wstring& label) override
    {
        SetDlgItemTextW(m_dlg, IDC_COLLECT_STATUS, status.c_str());
        SetDlgItemTextW(m_dlg, IDC_COLLECT_LABEL, label.c_str());
    }
    // Takes every waiting message of the dialog and of its controls off
    // the queue and dispatches it (a peek filtered on the dialog alone
    // would leave the Cancel button unpainted and deaf to the mouse).
    bool Service() override
    {
        ShowCounter();
        std::vector<HWND> windows{m_dlg};
        for (HWND child = GetWindow(m_dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            windows.push_back(child);
        MSG msg;
        bool got = false;
        for (HWND w : windows) {
            while (PeekMessageW(&msg, w, 0, 0, PM_REMOVE)) {
                got = true;
                if (msg.message == WM_QUIT) {   // for the main loop, after the dialog
                    PostQuitMessage((int)msg.wParam);
                    return got;
                }
                if (!IsDialogMessageW(m_dlg, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
        }
        return got;
    }
    bool RequestContinue() override
    {
        ShowCounter();
        return !m_cancelled && PostMessageW(m_dlg, kMsgReportContinue, 0, 0);
    }
    void Finish(int first, int second) override
    {
        ShowCounter();
        PostMessageW(m_dlg, kMsgReportDone, (WPARAM)(first & 0xFFFF), (LPARAM)second);
    }
    int Message(UINT textId, UINT captionId, UINT type) override
    {
        ShowCounter();
        return ShowMessageBoxIds(m_dlg, textId, captionId, type);
    }

private:
    HWND m_dlg;
    bool m_cancelled = false;
    bool m_counterSet = false;    // the counter shows m_counter
    int m_counter = 0;
    bool m_hasPending = false;    // m_pending is set and maybe not shown
    int m_pending = 0;
    ULONGLONG m_shownAt = 0;      // tick of the last write
};

struct DialogRun {
    ICollectWorker* worker;
    UINT captionId;
    int counterStart;
    bool cancellable;
    CFont font;
    HFONT previousFont = nullptr;
    bool started = false;         // the worker has been started (once per dialog)
    std::unique_ptr<DialogProgress> progress;
};

INT_PTR CALLBACK CollectProgressDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogRun* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrW(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        run = reinterpret_cast<DialogRun*>(lParam);
        SetWindowLongPtrW(dlg, DWLP_USER, (LONG_PTR)run);
        run->progress = std::make_unique<DialogProgress>(dlg);
        CWnd wnd;
        wnd.Attach(dlg);
        run->previousFont = ApplyDialogFont(&wnd, &run->font);
        wnd.Detach();
        CenterWindowOnParent(dlg);
        SetWindowTextW(dlg, LoadStringText(run->captionId).c_str());
        run->progress->SetCounter(run->counterStart);
        if (!run->cancellable)
            ShowWindow(GetDlgItem(dlg, IDCANCEL), SW_HIDE);
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (!run)
            return FALSE;
        if (LOWORD(wParam) == IDOK) {
            // The dialog starts its worker itself; an Enter key pumped
            // through the dialog while the worker runs must not start it
            // again inside itself.
            if (run->started)
                return TRUE;
            run->started = true;
            const bool done = run->worker->Start(run->progress.get());
            run->progress->ShowCounter();
            if (done && !run->progress->Cancelled())
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            if (!run->cancellable)
                return TRUE;
            // Keeps (2): the worker below the pump unwinds; the caller frees.
            run->progress->Cancel();
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case kMsgReportContinue:
        if (run && !run->progress->Cancelled()) {
            const bool done = run->worker->Continue(run->progress.get());
            run->progress->ShowCounter();
            if (done && !run->progress->Cancelled())
                EndDialog(dlg, IDOK);
        }
        return TRUE;
    case kMsgReportDone:
        if (run) {
            run->worker->Done((int)LOWORD(wParam), (int)lParam);
            if (!run->progress->Cancelled())
                EndDialog(dlg, IDOK);
        }
        return TRUE;
    case WM_DESTROY:
        if (run && run->previousFont)
            SendMessageW(dlg, WM_SETFONT, (WPARAM)run->previousFont, TRUE);
        return FALSE;
    }
    return FALSE;
}

} // namespace

bool RunCollectDialog(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable)
{
    DialogRun run{&worker, captionId, counterStart, cancellable};
    HWND owner = GetActiveWindow();
    if (!owner)
        owner = GetMessageBoxOwner();
    const INT_PTR result = DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_COLLECT_PROGRESS), owner,
                                           CollectProgressDialogProc, (LPARAM)&run);
    return result == IDOK && run.progress && !run.progress->Cancelled();
}

bool CDialogCollectHost::Run(ICollectWorker& worker, UINT captionId, int counterStart, bool cancellable)
{
    return RunCollectDialog(worker, captionId, counterStart, cancellable);
}

int CDialogCollectHost::Message(const std::wstring& text, UINT captionId, UINT type)
{
    return ShowMessageBox(GetActiveWindow(), text.c_str(),
                          captionId ? LoadStringText(captionId).c_str() : GetAppName().c_str(), type);
}

ICollectHost& DialogCollectHost()
{
    static CDialogCollectHost host;
    return host;
}
