// exchange/OldFileDialogs.cpp
// The question and progress dialogs of the older-file conversion and the
// host that runs a conversion with them (see OldFileDialogs.h).
#include "exchange/OldFileDialogs.h"

#include "base/CoreServices.h"
#include "ui/AppServices.h"
#include "ui/Profile.h"
#include "ui/SaveDlg.h"
#include "ui/WindowPaths.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {

// A negative count is shown as 0, so Number(-3) gives "0"; positive counts pass through unchanged.
std::wstring Number(int32_t n) { return std::to_wstring(n < 0 ? 0 : n); }

const wchar_t* VersionName(bool v4) { return v4 ? L"4.x" : L"3.x"; }

} // namespace

// ---- Dialog 419 ----------------------------------------------------------------------

BOOL COldFileQuestionDlg::OnInitDialog()
{
    // The base class runs first; the texts then come from members that must be filled before
    // DoModal, as Ask does.
    CKyvDialog::OnInitDialog();
    SetWindowPathText(m_hWnd, IDC_OLDQ_PATH, m_path.c_str());
    SetDlgItemText(IDC_OLDQ_VERSION, VersionName(m_v4));
    SetDlgItemText(IDC_OLDQ_PEOPLE, Number(m_people).c_str());
    return TRUE;
}

// ---- Dialog 471 ----------------------------------------------------------------------

BOOL COldFileProgressDlg::CreateFor(CWnd* owner, const std::wstring& newPath, const std::wstring& oldPath, bool v4,
                                    int32_t people, int32_t marriages)
{
    // Nothing else is touched if the window cannot be created, and BeginProgress then drops the
    // object. The window is modeless, so it is shown and painted here at once instead of waiting
    // for a message loop.
    if (!Create(IDD_OLD_FILE_PROGRESS, owner)) return FALSE;
    SetWindowPathText(m_hWnd, IDC_OLDP_NEW_PATH, newPath.c_str());
    SetWindowPathText(m_hWnd, IDC_OLDP_OLD_PATH, oldPath.c_str());
    SetDlgItemText(IDC_OLDP_VERSION, VersionName(v4));
    SetDlgItemText(IDC_OLDP_PEOPLE, Number(people).c_str());
    SetDlgItemText(IDC_OLDP_MARRIAGES, Number(marriages).c_str());
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::UpdateWindow(m_hWnd);
    return TRUE;
}

// The upper end doubles as the displayed total: SetRange(0, 250) shows 250 as the total and 0 as
// the current number. Without a window the call does nothing.
void COldFileProgressDlg::SetRange(int low, int high)
{
    if (!m_hWnd) return;
    ::SendDlgItemMessageW(m_hWnd, IDC_OLDP_BAR, PBM_SETRANGE32, (WPARAM)low, (LPARAM)high);
    SetDlgItemText(IDC_OLDP_TOTAL, Number(high).c_str());
    SetPosition(low);
}

void COldFileProgressDlg::SetPosition(int pos)
{
    if (!m_hWnd) return;
    ::SendDlgItemMessageW(m_hWnd, IDC_OLDP_BAR, PBM_SETPOS, (WPARAM)pos, 0);
    SetDlgItemText(IDC_OLDP_CURRENT, Number(pos).c_str());
    // The conversion gives the window no other regular chance to repaint or take clicks, so each
    // step services messages. OnCancel can therefore run inside this call.
    PumpMessages(nullptr);
}

void COldFileProgressDlg::SetStatusId(UINT id)
{
    if (m_hWnd) SetDlgItemText(IDC_OLDP_STATUS, LoadStringText(id).c_str());
}

// Reading the flag also clears it, so one press is reported once. Messages are serviced first, so
// that a click still waiting in the queue is seen by this very call.
int COldFileProgressDlg::IsCancelled()
{
    PumpMessages(nullptr);
    if (!m_cancel) return 0;
    m_cancel = false;
    return 1;
}

// Undoes the disabling done by OnCancel. ConfirmStop calls it when the user chooses to go on,
// since otherwise no second Cancel would be possible.
void COldFileProgressDlg::Resume()
{
    if (m_hWnd) ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), TRUE);
}

// The base class's handler is not called, so a press leaves the window in place while the
// converter still reports to it. Disabling the button keeps further presses out while the first
// one is being answered.
void COldFileProgressDlg::OnCancel()
{
    // Keeps (1): a flag during the run, the end of the wait after it.
    if (m_finished) {
        m_closed = true;
        return;
    }
    m_cancel = true;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
}

// Acts like a modal wait on a modeless window: it returns only after the button is pressed, the
// window is gone or the program quits.
void COldFileProgressDlg::WaitForClose()
{
    if (!m_hWnd) return;
    // Must be set before messages are serviced again; otherwise a press on Close would be taken as
    // a request to cancel and the loop below would not end.
    m_finished = true;
    SetDlgItemText(IDC_OLDP_STATUS, LoadStringText(IDS_OLD_DONE).c_str());
    SetDlgItemText(IDCANCEL, LoadStringText(IDS_OLD_CLOSE).c_str());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), TRUE);
    ::MessageBeep(MB_OK);
    while (!m_closed && ::IsWindow(m_hWnd)) {
        if (!PumpMessages(nullptr)) break;  // the program is quitting
        // With no handles given, this sleeps until a message arrives or 50 ms pass, which keeps
        // the loop from using the processor while idle. The timeout also makes the loop test its
        // conditions again when nothing arrives.
        if (!m_closed) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    ::ShowWindow(m_hWnd, SW_HIDE);
    DestroyWindow();
}

// ---- The host ------------------------------------------------------------------------

bool COldFileWindowHost::Ask(const std::wstring& oldPath, bool v4, int32_t liveIndividuals)
{
    COldFileQuestionDlg dlg;
    dlg.m_path = oldPath;
    dlg.m_v4 = v4;
    dlg.m_people = liveIndividuals;
    // Any result other than OK counts as a refusal, including closing the dialog.
    return dlg.DoModal() == IDOK;
}

// The path is both input and output: it prefills the file name and is replaced only when the
// dialog is confirmed.
bool COldFileWindowHost::ChooseNewPath(std::wstring& path)
{
    const std::wstring filter = LoadStringText(IDS_FAMILY_FILE_SAVE_FILTER);
    // The dialog structure keeps bare pointers to the title and folder texts, so they are held in
    // locals that live until DoModal has returned.
    const std::wstring title = LoadStringText(IDS_NEW_FAMILY_FILE_TITLE);
    CSaveDlg dlg(L"kyv", path.c_str(), OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, filter.c_str(), AfxGetMainWnd());
    dlg.m_ofn.lpstrTitle = title.c_str();
    const std::wstring folder = Profile().GetString(L"Folders", L"Data", L"");
    if (!folder.empty()) dlg.m_ofn.lpstrInitialDir = folder.c_str();
    if (dlg.DoModal() != IDOK) return false;
    path = (const wchar_t*)dlg.m_strPath;
    return !path.empty();
}

// The host keeps ownership of the returned object. The pointer is valid until Finish or the next
// BeginProgress; nullptr means there is no window.
IProgress* COldFileWindowHost::BeginProgress(const std::wstring& newPath, const std::wstring& oldPath, bool v4,
                                             int32_t liveIndividuals, int32_t liveMarriages)
{
    m_progress.reset(new COldFileProgressDlg());
    if (!m_progress->CreateFor(AfxGetMainWnd(), newPath, oldPath, v4, liveIndividuals, liveMarriages)) {
        m_progress.reset();
        return nullptr;
    }
    return m_progress.get();
}

bool COldFileWindowHost::ConfirmStop()
{
    // No is the default button, so pressing Enter by reflex lets the conversion continue.
    const int answer = ShowAppMessage(GetMessageBoxOwner(), LoadStringText(IDS_OLD_STOP).c_str(),
                                      GetAppName().c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDYES) return true;
    if (m_progress) m_progress->Resume();
    return false;
}

// Blocks until the user closes the window, then deletes it; pointers from BeginProgress are
// invalid afterwards. Without a progress window it does nothing.
void COldFileWindowHost::Finish()
{
    if (m_progress) m_progress->WaitForClose();
    m_progress.reset();
}

void COldFileWindowHost::Tell(const std::wstring& text) { ShowMessage(text.c_str(), MB_OK | MB_ICONINFORMATION); }

bool COldFileWindowHost::Recycle(const std::wstring& path) { return RecycleFile(path); }

bool RecycleFile(const std::wstring& path)
{
    // Keeps (2): without a Recycle Bin on the file's drive, a delete would
    // be final, so nothing is deleted.
    std::wstring root = path.size() >= 3 && path[1] == L':' ? path.substr(0, 3) : std::wstring();
    SHQUERYRBINFO info = {};
    // The shell requires the structure's size to be filled in before the query.
    info.cbSize = sizeof info;
    if (FAILED(SHQueryRecycleBinW(root.empty() ? nullptr : root.c_str(), &info))) return false;
    std::wstring from = path;
    from.push_back(L'\0');  // the shell takes a list ended by two zeros
    SHFILEOPSTRUCTW op = {};
    op.hwnd = GetMainWindowHandle();
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // FOF_ALLOWUNDO is what turns the delete into a move to the Recycle Bin; the other flags
    // suppress the shell's own questions, progress and error windows.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    if (SHFileOperationW(&op) != 0 || op.fAnyOperationsAborted) return false;
    // The shell's success code is not taken as proof: the path is looked up again, and true is
    // returned only if its attributes can no longer be read.
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// ---- The program's entry --------------------------------------------------------------

bool ConvertOlderFamilyFile(std::wstring& path, bool /*quiet*/)
{
    // The converter works through the host, so the host is declared first and is destroyed last.
    COldFileWindowHost host;
    COldFileConverter converter(host);
    if (!converter.Convert(path)) return false;
    // The caller's path changes only after a successful conversion; on failure it still names the
    // old file.
    path = converter.NewPath();
    return true;
}
