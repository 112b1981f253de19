// maint/CheckReport.cpp
// The report file and progress window of a check-and-repair run (design,
// file form and invariants in CheckReport.h).
#include "maint/CheckReport.h"

#include "db/model/ModelUtilities.h"
#include "lang/KyvRes.h"
#include "maint/CheckMessages.h"
#include "ui/AppServices.h"
#include "ui/KyvDialog.h"
#include "ui/MessageBox.h"
#include "ui/WindowPaths.h"
#include "ui/Progress.h"
#include "base/TempFiles.h"
#include "ui/TextViewerDlg.h"

#include <commctrl.h>

#include <cstdio>

namespace {

int g_cancelCountdown = 50;  // keeps (3)

// Handles the progress window's messages. Cancel does not stop anything here: it is turned into a
// posted WM_CR_CANCEL, which PollCancel takes out of the queue while the run is working.
INT_PTR CALLBACK CheckReportDlgProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // The CFont belongs to the CCheckReport that creates the window. It must outlive the
        // window, which holds because the destructor calls Close before its members are destroyed.
        auto* font = reinterpret_cast<CFont*>(lp);
        if (font && CreateDialogFont(*font, GetDialogCharset())) ScaleWindowToFont(hwnd, (HFONT)font->m_hObject, 0);
        CenterWindowOnParent(hwnd);
        return TRUE;
    }
    case WM_CLOSE:
        ::DestroyWindow(hwnd);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) {
            ::PostMessageW(hwnd, WM_CR_CANCEL, 0, 0);  // the run asks at its next poll
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// A negative count is shown as 0. The largest 64-bit number has 20 digits, so 32 units are enough.
std::wstring Count(int64_t n)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%llu", (unsigned long long)(n < 0 ? 0 : n));
    return text;
}

} // namespace

void CCheckReport::SetCancelCountdown(int value) { g_cancelCountdown = value; }

CCheckReport::CCheckReport(int repair) : m_repair(repair), m_font(new CFont) {}

// After an explicit Close this finds neither file nor window and does nothing; otherwise it cleans
// up without opening the viewer.
CCheckReport::~CCheckReport() { Close(false); }

bool CCheckReport::Open(const std::wstring& familyPath, const std::wstring& reportPath)
{
    m_reportPath = reportPath;
    // CREATE_ALWAYS empties an existing report of the same name. Other programs may read the file
    // during the run but not write to it.
    m_file = ::CreateFileW(reportPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // m_file stays INVALID_HANDLE_VALUE, so HasFile is false and WriteText later succeeds without
    // writing anything.
    if (m_file == INVALID_HANDLE_VALUE) {
        ShowMessageBox(nullptr, LoadStringText(IDS_CR_REPORT_NOT_CREATED).c_str(), L"ERROR", MB_ICONSTOP);
        return false;
    }
    const std::wstring header = L"\xFEFF" + FormatMessageText(LoadStringText(IDS_CR_REPORT_TITLE), {}) +
                                FormatMessageText(LoadStringText(IDS_CR_REPORT_DATE),
                                                  {CheckArg::Text((const wchar_t*)GetTodayText())}) +
                                FormatMessageText(LoadStringText(IDS_CR_REPORT_FILE), {CheckArg::Text(familyPath)});
    DWORD done = 0;
    ::WriteFile(m_file, header.data(), (DWORD)(header.size() * 2), &done, nullptr);
    DWORD high = 0;
    const DWORD low = GetFreeDiskSpace(reportPath.c_str(), &high);
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 1 and low 0 give 4294967296 bytes.
    m_freeSpace = ((uint64_t)high << 32) | low;
    // The space was measured after the header was written, so only the text that follows counts
    // against it.
    m_written = 0;
    return true;
}

int CCheckReport::ShowWindow(const std::wstring& familyPath)
{
    PumpMessages(GetMainWindowHandle());
    m_window = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_CHECK_REPORT),
                                    GetMainWindowHandle(), CheckReportDlgProc, (LPARAM)m_font.get());
    if (!m_window) return 0;
    // Both bars run from 0 to 100, because Progress sends percentages and not record numbers.
    for (int bar : {IDC_CRW_PASS_BAR, IDC_CRW_OVERALL_BAR}) {
        ::SendDlgItemMessageW(m_window, bar, PBM_SETRANGE32, 0, 100);
        ::SendDlgItemMessageW(m_window, bar, PBM_SETSTEP, 1, 0);
    }
    SetWindowPathText(m_window, IDC_CRW_PATH, familyPath.c_str());
    ::ShowWindow(m_window, SW_SHOW);
    ::UpdateWindow(m_window);
    return 1;
}

// May be called more than once, since each part is cleared as it is released. The file handle is
// closed before the viewer starts: while it is open for writing, a reader that does not share
// write access could not open the report.
void CCheckReport::Close(bool show)
{
    m_meter.reset();
    if (HasFile()) {
        if (m_window) ::SetDlgItemTextW(m_window, IDC_CRW_HEADING, LoadStringText(IDS_CR_CLOSED).c_str());
        ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        if (show) ShowTextFile(m_reportPath.c_str());
    }
    if (m_window) {
        ::DestroyWindow(m_window);
        m_window = nullptr;
    }
}

void CCheckReport::SetNumber(int control, int64_t value)
{
    if (m_window) ::SetDlgItemTextW(m_window, control, Count(value).c_str());
}

// ---- Writing ------------------------------------------------------------------------------

int CCheckReport::WriteText(const std::wstring& text)
{
    // No file counts as success, so a check without a report is not stopped by its own output.
    if (!HasFile()) return 1;
    // Once the limit has been hit, each later write fails silently; the message is not repeated.
    if (m_diskFull) return 0;
    // Two bytes per unit plus one spare byte for each call, so the count runs slightly ahead of
    // the real size: a text of 4 units takes 8 bytes and counts as 9. Reaching the free space
    // exactly is still allowed.
    const uint64_t after = m_written + text.size() * 2 + 1;
    if (after > m_freeSpace) {
        // Keeps (1): the message once, and the run stops.
        m_diskFull = true;
        ShowMessageBoxIds(::GetActiveWindow(), IDS_CR_DISK_FULL, IDS_CR_DISK_FULL_CAPTION, MB_ICONEXCLAMATION);
        return 0;
    }
    m_written = after;
    DWORD done = 0;
    // A write that stores only part of the text is a failure too, and stops the run like a full
    // disk.
    return ::WriteFile(m_file, text.data(), (DWORD)(text.size() * 2), &done, nullptr) &&
                   done == text.size() * 2
               ? 1
               : 0;
}

int CCheckReport::PollCancel()
{
    if (!m_window) return 0;
    // Counts 50 calls down to 0, and the next one looks at the queue. Calls without a window leave
    // the countdown untouched, and setting it to 0 makes the next call look at once.
    if (g_cancelCountdown > 0) {
        --g_cancelCountdown;
        return 0;
    }
    g_cancelCountdown = 50;
    MSG msg;
    bool stop = false;
    // Only messages for this window and its controls are taken, so the main window's stay queued.
    // The loop empties the queue even after Yes, and after No a further Cancel in the queue asks
    // again.
    while (::PeekMessageW(&msg, m_window, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_CR_CANCEL && !stop) {
            if (ShowMessageBoxIds(m_window, IDS_CR_CANCEL_QUESTION, IDS_CR_CANCEL_CAPTION,
                                  MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
                stop = true;
            continue;
        }
        // A modeless dialog gets its keyboard handling only through this call. Esc becomes
        // IDCANCEL, and the WM_CR_CANCEL it posts is found by this same loop.
        if (!::IsDialogMessageW(m_window, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return stop ? 1 : 0;
}

// ---- The run's sink ---------------------------------------------------------------------------

int CCheckReport::Progress(unsigned headingId, int64_t step, int64_t total, int overall)
{
    int ok = 1;
    // Step 0 starts a pass: it writes the heading and resets the pass bar. Later steps only move
    // the display and write nothing to the report.
    if (step == 0) {
        const std::wstring heading = LoadStringText(headingId);
        if (m_window) {
            ::SetDlgItemTextW(m_window, IDC_CRW_HEADING, heading.c_str());
            ::SendDlgItemMessageW(m_window, IDC_CRW_PASS_BAR, PBM_SETPOS, 0, 0);
        }
        // Matches the bar just set to 0, so steps still below one percent do not send the position
        // again.
        m_lastPass = 0;
        ok = WriteText(L"\r\n" + heading + L"\r\n");
        // A negative total means the pass has no count: the total shows 0 and the report gets no
        // records line. A total of 0 does get one, "0 records."
        if (total < 0) {
            SetNumber(IDC_CRW_TOTAL, 0);
        } else {
            SetNumber(IDC_CRW_CURRENT, 0);
            SetNumber(IDC_CRW_TOTAL, total);
            // "records." after any other count, "record." after one.
            wchar_t line[48];
            std::swprintf(line, 48, total == 1 ? L"%llu record.\r\n" : L"%llu records.\r\n",
                          (unsigned long long)total);
            ok = ok && WriteText(line);
        }
    } else if (total > 0) {
        // Multiplied in 64 bits before the division, which rounds down. With 1000 records, step
        // 250 gives 25 and moves bar and counter; step 256 still gives 25, but updates the counter
        // because it is a multiple of 256.
        const int percent = (int)(step * 100 / total);
        // The counter moves with the bar, and every 256th record between.
        if (percent != m_lastPass || (step & 255) == 0) SetNumber(IDC_CRW_CURRENT, step);
        if (percent != m_lastPass) {
            m_lastPass = percent;
            if (m_window) ::SendDlgItemMessageW(m_window, IDC_CRW_PASS_BAR, PBM_SETPOS, percent, 0);
        }
    }
    if (m_window) {
        // A value outside 1 to 100 puts the overall bar back to 0. Remembering 0 makes the next
        // valid value differ, so it is sent.
        if (overall < 1 || overall > 100) {
            ::SendDlgItemMessageW(m_window, IDC_CRW_OVERALL_BAR, PBM_SETPOS, 0, 0);
            m_lastOverall = 0;
        } else if (overall != m_lastOverall) {
            ::SendDlgItemMessageW(m_window, IDC_CRW_OVERALL_BAR, PBM_SETPOS, overall, 0);
            m_lastOverall = overall;
        }
    }
    // A failed write already stops the run, so the user is not asked about Cancel as well.
    if (!ok) return 0;
    return PollCancel() ? 0 : 1;
}

int CCheckReport::WriteLine(const CheckMessage& line, int64_t findings)
{
    CheckMessage shown = line;
    // Changed in a copy: in a check-only run no line may claim a repair, even if the finding is
    // marked as repaired.
    shown.repaired = line.repaired && m_repair;
    if (!WriteText(FormatCheckMessage(shown) + L"\r\n")) return 0;
    SetNumber(IDC_CRW_FINDINGS, findings);
    return PollCancel() ? 0 : 1;
}

// Shows the text in a message box only; nothing goes into the report. The :: is needed because
// this method hides the free function of the same name and would otherwise be looked up instead.
void CCheckReport::ShowMessage(const CheckMessage& message)
{
    ::ShowMessage(FormatCheckMessage(message).c_str(), MB_ICONEXCLAMATION);
}

void CCheckReport::BeginMeter(unsigned textId, int64_t range)
{
    // The meter takes an int, so larger ranges are capped: 3000000000 becomes 2147483647.
    // StepMeter caps its position the same way, so it cannot wrap to a negative number.
    m_meter.reset(new CProgressMeter(IDS_APP_TITLE, textId, 0, (int)std::min<int64_t>(range, INT32_MAX)));
    m_meter->DisableCancel();
    m_meter->Show();
}

void CCheckReport::StepMeter(int64_t done)
{
    // Outside BeginMeter and EndMeter a step is ignored, and no messages are pumped.
    if (!m_meter) return;
    m_meter->SetPos((int)std::min<int64_t>(done, INT32_MAX));
    PumpMessages();
}

void CCheckReport::EndMeter()
{
    if (m_meter) m_meter->Hide();
    m_meter.reset();
}
