// app/JXAppAddOns.cpp
// CJXApp: the add-on tools of the Tools menu. The list is read from the
// registry at start-up and completed by the sibling programs found;
// running a tool closes the family file, hands it to the tool, waits while
// a tool that was given the file works on it (and for the
// temple-submission program's window), and opens the file again.
// Invariants:
//  (1) while a tool holds the family file the program does not touch it:
//      a tool given the file is waited for before the file is reopened;
//  (2) a file that cannot be reopened is said so and its windows close, so
//      no view shows a file the engine no longer holds.
// Calls: the add-on list and launcher (AddOnTools.h), the wait dialog, the
// K5_ interface, the program's message box.
#include "app/JXApp.h"

#include <memory>

#include "app/AddOnTools.h"
#include "app/AddOnWaitDlg.h"
#include "app/RegKey.h"
#include "app/WebLinks.h"
#include "base/CoreServices.h"
#include "dates/DateServices.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"
#include "winshim/PrivateMessages.h"

namespace {

struct ProcessCloser {
    void operator()(void* h) const
    {
        if (h) ::CloseHandle(h);
    }
};
using ProcessHandle = std::unique_ptr<void, ProcessCloser>;

void Tell(UINT id, const std::wstring& a, const std::wstring& b = std::wstring())
{
    CString text;
    text.FormatMessage(id, a.c_str(), b.c_str());
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void CJXApp::AddBuiltInAddOns()
{
    CRegKeyOwner program(GetAppRegistryKey());
    m_addOns.Load(program.Get());
    m_addOns.AddBuiltIns(program.Get(), m_start.siblingRoot);
}

void CJXApp::UpdateAddOnMenu()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        UpdateAddOnMenuItems(::GetMenu(m_pMainWnd->m_hWnd), m_addOns);
}

void CJXApp::OnAddOnTool(UINT nID)
{
    const size_t index = nID - ID_ADDON_FIRST;
    if (index >= m_addOns.m_entries.size())
        return;
    const CAddOnEntry entry = m_addOns.m_entries[index];
    CView* view = GetActiveView();
    const LONG individual = view && view->m_hWnd ? (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0) : 0;
    const LONG marriage = view && view->m_hWnd ? (LONG)view->SendMessage(kMsgSelectedMarriage, 0, 0) : 0;
    const std::wstring path = m_strFilePath;
    const bool wasOpen = m_bFileOpen != 0;
    if (wasOpen) {
        K5_CloseFileSimple();
        m_bFileOpen = 0;
    }
    RunAddOn(entry, path, individual, marriage);
    if (!wasOpen)
        return;
    if (K5_OpenFileDefault(path.c_str()) > 0) {
        m_bFileOpen = 1;
        RefreshCurrentView();
        return;
    }
    // Keeps (2).
    Tell(IDS_ADDON_REOPEN_FAILED, path);
    m_strFilePath.clear();
    m_strFileFolder.clear();
    CloseAllDocuments(FALSE);
}

void CJXApp::RunAddOn(const CAddOnEntry& entry, const std::wstring& familyPath, LONG individual, LONG marriage)
{
    const std::wstring library = AddOnLibraryPath(entry);
    if (!library.empty()) {
        const std::wstring file = AddOnFileText(entry.passFileName, familyPath);
        AddOnRecord record{sizeof(AddOnRecord), file.c_str(), (int32_t)individual, (int32_t)marriage};
        if (!CallAddOnLibrary(library, record))
            Tell(IDS_ADDON_LIBRARY_FAILED, library);
        return;
    }
    const std::wstring line = AddOnCommandLine(entry, familyPath, SafeLanguageCode(GetLanguageUI()));
    HANDLE started = nullptr;
    const int result = LaunchProgram(line, entry.startIn, &started);
    ProcessHandle process(started);
    if (result != 0) {
        std::wstring program, parameters;
        SplitCommandLine(line, program, parameters);
        Tell(IDS_ADDON_CANNOT_START, program, std::to_wstring(result));
        return;
    }
    // Keeps (1): a tool given the file has it until its process ends.
    const bool temple = IsTempleProgram(entry.target);
    const bool holdsFile = entry.passFileName != 0 && process;
    if (!temple && !holdsFile)
        return;
    CAddOnWaitDlg wait(m_pMainWnd);
    wait.m_bWatchWindow = temple;
    wait.m_hProcess = holdsFile ? process.get() : nullptr;
    if (!temple)
        wait.m_nFirstMs = wait.m_nNextMs = 500;
    wait.DoModal();
}
