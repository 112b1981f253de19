// app/JXAppFiles.cpp
// CJXApp: the only road by which the program opens, creates, copies,
// deletes and closes its one family file: the commands New, Open, Close,
// Save As, Delete and the recent files, the start-up dialog, the
// conversion hand-off for older files, and the one-file rule that ties
// each MDI child to the file it shows (SyncViewDocument).
// Invariants:
//  (1) the engine holds at most one file: every open and create closes
//      the open file first;
//  (2) the view-sync guard is 0 only while a file command runs; every
//      command puts it back when it ends, whichever way (GuardScope);
//  (3) family-file paths are compared as full long paths with case ignored
//      (AfxComparePath), here and in the recent-file list;
//  (4) a new empty file is offered only for a path that no longer exists,
//      never created over a file that is there but cannot be read;
//  (5) a child whose file cannot be reopened closes: no child shows the
//      records of another file under its own title;
//  (6) a file is copied (Save As) only after its commit journal was
//      settled, and no journal is left beside the copy (CopyFamilyFile);
//      Delete takes the journal with the file (K5_DeleteFileToRecycleBin).
// Calls: the K5_ interface, the documents and views, the file dialogs,
// the program's message box, the later subsystems' least forms.
#include "app/JXApp.h"

#include "afx/AfxFile.h"
#include "afx/MDIWnd.h"
#include "afx/RecentFileList.h"
#include "app/FamilyFileDialogs.h"
#include "app/ImportCommands.h"
#include "app/LaterSubsystems.h"
#include "exchange/OldFileConverter.h"
#include "app/MainFrame.h"
#include "app/StartupDlg.h"
#include "lang/ids/apptools.h"
#include "db/engine/JournalSettle.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "base/Paths.h"
#include "ui/ProfileSettings.h"
#include "views/JXDoc.h"

namespace {

// Sets the view-sync guard for the life of a command and puts `after`
// back when it ends, keeps (2).
class GuardScope {
public:
    GuardScope(int& guard, int during, int after) : m_guard(guard), m_after(after) { m_guard = during; }
    ~GuardScope() { m_guard = m_after; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    int& m_guard;
    int m_after;
};

// True when nothing of that name exists, keeps (4): an unreadable file or
// folder is still there.
bool PathIsGone(const std::wstring& path)
{
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::wstring FolderOfPath(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring Formatted(UINT id, const std::wstring& text)
{
    CString s;
    s.Format(id, text.c_str());
    return std::wstring((const wchar_t*)s, s.GetLength());
}

// Every family document of every template.
template <typename Fn>
void ForEachDocument(const CWinApp& app, Fn fn)
{
    POSITION t = app.GetFirstDocTemplatePosition();
    while (t) {
        CDocTemplate* tmpl = app.GetNextDocTemplate(t);
        POSITION d = tmpl ? tmpl->GetFirstDocPosition() : nullptr;
        while (d)
            if (CJXDoc* doc = dynamic_cast<CJXDoc*>(tmpl->GetNextDoc(d)))
                fn(doc);
    }
}

// The frame of a document's first view.
CFrameWnd* FrameOf(CJXDoc* doc)
{
    POSITION v = doc->GetFirstViewPosition();
    CView* view = v ? doc->GetNextView(v) : nullptr;
    return view ? view->GetParentFrame() : nullptr;
}

} // namespace

// ---- Documents and the one-file rule ---------------------------------------------

CJXDoc* CJXApp::FindDocumentOfPath(const std::wstring& path) const
{
    CJXDoc* found = nullptr;
    if (path.empty())
        return nullptr;
    ForEachDocument(*this, [&](CJXDoc* doc) {
        if (!found && !doc->m_strFamilyFile.empty() && AfxComparePath(doc->m_strFamilyFile.c_str(), path.c_str()))
            found = doc;   // keeps (3)
    });
    return found;
}

std::vector<std::wstring> CJXApp::ShownFamilyFiles() const
{
    std::vector<std::wstring> paths;
    ForEachDocument(*this, [&](CJXDoc* doc) {
        if (!doc->m_strFamilyFile.empty())
            paths.push_back(doc->m_strFamilyFile);
    });
    return paths;
}

void CJXApp::DocumentCreated(CJXDoc* pDoc) { m_pFileSettings = &pDoc->m_settings; }

void CJXApp::DocumentClosing(CJXDoc* pDoc)
{
    // The last view of the current document closes the family file.
    if (m_pCurrentDoc == pDoc && m_nViewSync)
        CloseFamilyFile(!m_bSuppressBackupOffer);
}

void CJXApp::DocumentDestroyed(CJXDoc* pDoc)
{
    if (m_pCurrentDoc == pDoc)
        m_pCurrentDoc = nullptr;
    if (m_pFileSettings == &pDoc->m_settings)
        m_pFileSettings = nullptr;
}

void CJXApp::SyncViewDocument(CView* pView)
{
    CJXDoc* doc = pView ? dynamic_cast<CJXDoc*>(pView->GetDocument()) : nullptr;
    if (!doc)
        return;
    if (doc->m_strFamilyFile.empty()) {
        if (!m_bFileOpen)
            return;
        doc->Bind(m_strFilePath, m_nFileKind);
        m_pCurrentDoc = doc;
        m_pFileSettings = &doc->m_settings;
        pView->InvalidateRect(nullptr, FALSE);
        return;
    }
    if ((m_bFileOpen && AfxComparePath(doc->m_strFamilyFile.c_str(), m_strFilePath.c_str())) || m_nViewSync != 1)
        return;
    GuardScope guard(m_nViewSync, 0, 1);
    const std::wstring previous = m_strFilePath;
    const FileKind previousKind = m_nFileKind;
    OpenFamilyFile(doc->m_strFamilyFile, doc->m_nFileKind);
    if (m_bFileOpen && AfxComparePath(m_strFilePath.c_str(), doc->m_strFamilyFile.c_str())) {
        m_pCurrentDoc = doc;
        m_pFileSettings = &doc->m_settings;
        pView->InvalidateRect(nullptr, FALSE);
        return;
    }
    // An open refused before the engine was asked leaves the previous file
    // open; otherwise it is opened again.
    if (!m_bFileOpen && !previous.empty())
        OpenFamilyFile(previous, previousKind);
    // Keeps (5): the message was shown; the child goes once this
    // activation is over.
    if (CFrameWnd* frame = pView->GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

// ---- Open, close, create -----------------------------------------------------------

std::wstring CJXApp::ReadStartupFamilyFile()
{
    std::wstring path = GetStartupFamilyFile();
    if (path.empty() && !GetTriedFamilyFile())
        SetTriedFamilyFile(1);
    return path;
}

int CJXApp::OpenFamilyFile(const std::wstring& path, FileKind kind)
{
    if (path.empty())
        return 0;
    if (kind == kFileVersion2) {
        ShowMessageId(IDS_VERSION2_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    GuardScope guard(m_nViewSync, 0, 1);
    if (PathIsGone(path)) {
        CString text;
        text.FormatMessage(IDS_CANNOT_OPEN_FILE, path.c_str());
        ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        RemoveFromRecentFiles(path);
        return 0;
    }
    if (!FindDocumentOfPath(path) && K5_IsWritable(path.c_str()) == 2) {
        if (!K5_IsCurrentFormat(path.c_str())) {
            ShowMessageId(IDS_READ_ONLY_OLD_FORMAT, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        const std::wstring ask = path + LoadStringText(IDS_READ_ONLY_ASK);
        if (ShowMessage(ask.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    CloseFamilyFile(0);   // keeps (1)
    m_strFilePath.clear();
    m_strFileFolder.clear();
    m_nFileKind = kFileError;
    m_bFileOpen = 0;
    bool reportFailure = true;
    int result = 0;
    for (;;) {
        {
            CWaitCursor wait;   // a large file's header and orders are read
            result = K5_OpenFile(path.c_str(), kind);
        }
        if (result > 0) {
            m_bFileOpen = 1;
            K5_IsWritable(path.c_str());   // marks the engine read-only when the file is
            break;
        }
        if (K5_IsWritable(path.c_str()) != 0 || !PathIsGone(path))   // keeps (4)
            break;
        reportFailure = false;
        const std::wstring ask = path + L"\n\n" + LoadStringText(IDS_FILE_VANISHED_CREATE);
        if (ShowMessage(ask.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            RemoveFromRecentFiles(path);
            break;
        }
        if (!CreateFamilyFile(path, kind, 0))
            break;
    }
    if (m_bFileOpen) {
        m_strFilePath = path;
        m_strFileFolder = FolderOfPath(K5_GetFileName() ? K5_GetFileName() : path.c_str());
        m_nFileKind = kind;
        if (!m_strFileFolder.empty())
            ::SetCurrentDirectoryW(m_strFileFolder.c_str());
        if (!K5_IsCurrentFormat(path.c_str()) &&
            ShowMessageId(IDS_CR_OFFER_OLD_VERSION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (HWND main = GetMainWindowHandle())
                ::SendMessageW(main, WM_COMMAND, ID_CHECK_REPAIR, 0);
        }
    } else if (reportFailure) {
        ShowMessageId(result < 0 ? IDS_OPEN_FAILED_DAMAGED : IDS_OPEN_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    return 1;
}

void CJXApp::CloseFamilyFile(int offerBackup)
{
    if (!m_bFileOpen)
        return;
    if (m_pFileSettings) {
        // The current person: the carried-over one, else what the view of
        // the current type reports as its person.
        LONG person = m_nCarriedOverPerson;
        CView* view = CurrentTypeView();
        if (!person && view)
            person = (LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0);
        if (person > 0)
            m_pFileSettings->m_nLastPerson = person;
    }
    if (m_pFileSettings && offerBackup) {
        const int limit = GetBackupCount();
        if (limit && (K5_GetModificationCount() & 0xFFFF) >= limit) {
            K5_SetModificationCount(0);   // reset whatever the answer
            const std::wstring ask = Formatted(IDS_BACKUP_OFFER, K5_GetFileName() ? K5_GetFileName() : L"");
            if (ShowMessage(ask.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES)
                OnBackup();
        }
    }
    if (m_pFileSettings)
        m_pFileSettings->SaveHeaderValues();
    K5_CloseFile(nullptr);
    m_bFileOpen = 0;
    m_strFilePath.clear();
    m_strFileFolder.clear();
}

int CJXApp::CreateFamilyFile(const std::wstring& path, FileKind kind, int openAfterwards)
{
    if (path.empty())
        return 0;
    const std::wstring previous = m_strFilePath;
    const FileKind previousKind = m_nFileKind;
    CloseFamilyFile(0);
    if (!K5_CreateFile(path.c_str())) {
        ShowMessageId(IDS_CREATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        if (!previous.empty())
            OpenFamilyFile(previous, previousKind);
        return 0;
    }
    if (openAfterwards) {
        OpenFamilyFile(path, kind);
        if (m_bFileOpen) {
            OpenFamilyView(-1);
            AddToRecentFiles(m_strFilePath);
        }
    }
    return 1;
}

void CJXApp::ReportOldVersionFile(const std::wstring& path)
{
    CString text;
    text.Format(L"The file %s is a KYV 2.x file and cannot be read by KYV 5.0", path.c_str());
    ShowMessage(text, MB_OK);
}

int CJXApp::ConvertOlderFamilyFile(std::wstring& path)
{
    std::wstring converted = path;
    if (!::ConvertOlderFamilyFile(converted, false))
        return 0;
    path = converted;
    return 1;
}

// ---- The probe road shared by Open, the recent files and a hand-over -------------

namespace {

// What the chosen file is, and the open it leads to (Open step 6): 1 when
// OpenFamilyFile was asked, 0 otherwise.
int OpenByKind(CJXApp& app, std::wstring path)
{
    // A path that is gone is said so (and leaves the recent files) by the
    // open itself.
    if (PathIsGone(path))
        return app.OpenFamilyFile(path, kFileCurrent);
    FileKind kind = K5_GetFileKind(path.c_str());
    switch (kind) {
    case kFileVersion2:
        app.ReportOldVersionFile(path);
        return 0;
    case kFileVersion3:
    case kFileVersion4:
        if (!app.ConvertOlderFamilyFile(path))
            return 0;
        kind = kFileCurrent;
        [[fallthrough]];
    case kFileCurrent:
        return app.OpenFamilyFile(path, kind);
    case kFileGedcom:
        ImportGedcomFile(path);
        return 0;
    case kFileOther: {
        const std::wstring text = Formatted(IDS_NOT_A_FAMILY_FILE, path);
        ShowMessage(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    default:   // an error: the engine has said why; an unknown format word, a return file: nothing
        return 0;
    }
}

} // namespace

int CJXApp::SwitchToFamilyFile(const std::wstring& path)
{
    {
        GuardScope guard(m_nViewSync, 0, 1);
        CloseAllDocuments(FALSE);
        CloseFamilyFile(0);
    }
    GuardScope guard(m_nViewSync, 0, 1);
    OpenByKind(*this, path);
    if (!m_bFileOpen) {
        ShowStartupDialog();
        return 0;
    }
    OpenFamilyView(-1);
    AddToRecentFiles(m_strFilePath);
    return 1;
}

void CJXApp::ShowStartupDialog()
{
    // The toolbar shows what can be done without a file while the dialog
    // is up (its modal loop updates no command states).
    UpdateCommandStates();
    CStartupDlg dlg(m_pMainWnd);
    switch (RunStartupDialog(dlg)) {
    case IDOK:
        // The disk search chose a file: the probe road, then its view.
        if (CView* view = GetActiveView())
            view->UpdateWindow();
        OpenByKind(*this, dlg.m_strPath);
        if (m_bFileOpen) {
            AddToRecentFiles(m_strFilePath);
            OpenFamilyView(-1);
        }
        break;
    case IDC_STARTUP_OPEN:
        OnFamilyFileOpen();
        break;
    case IDC_STARTUP_NEW:
        OnFamilyFileNew();
        break;
    default:
        break;
    }
}

// ---- Commands ----------------------------------------------------------------------

namespace {

std::wstring InitialOpenFolder(const CJXApp& app)
{
    std::wstring folder = GetDataFolder();
    if (folder.empty())
        folder = app.m_strFileFolder;
    if (folder.empty())
        folder = (const wchar_t*)GetSpecialFolderPath(5);
    return folder;
}

void RepaintActiveView(CJXApp& app)
{
    if (CView* view = app.GetActiveView())
        view->UpdateWindow();
}

} // namespace

// Copies a family file the engine does not hold open, keeps (6): its
// journal settled first, so that the copy is whole; a journal beside the
// target belongs to the contents the copy replaces and goes. FALSE with
// the thread's last error on failure.
static BOOL CopyFamilyFile(const std::wstring& source, const std::wstring& target)
{
    if (!K5_SettleJournal(source.c_str()) || !K5_RemoveJournal(target.c_str()))
        return FALSE;
    return ::CopyFileW(source.c_str(), target.c_str(), FALSE);
}

// Closes every MDI child that shows the path (the open file first, in the
// engine).
static void CloseChildrenOfPath(CJXApp& app, const std::wstring& path)
{
    if (app.m_bFileOpen && AfxComparePath(path.c_str(), app.m_strFilePath.c_str()))
        app.CloseFamilyFile(0);
    while (CJXDoc* doc = app.FindDocumentOfPath(path))
        doc->OnCloseDocument();
}

void CJXApp::OnFamilyFileNew()
{
    GuardScope guard(m_nViewSync, 0, m_nViewSync);
    PedigreeInfoBox(false);
    FamilyFileDialogRequest request{FamilyFileDialog::New, GetDataFolder(), ShownFamilyFiles(), m_pMainWnd};
    std::wstring path;
    const bool chosen = RunFamilyFileDialog(request, path);
    PedigreeInfoBox(true);
    if (!chosen)
        return;
    CloseChildrenOfPath(*this, path);
    if (!CreateFamilyFile(path, kFileCurrent, 1))
        return;
    if (m_pFileSettings)
        for (int i = 0; i < kSubmitterFieldCount; ++i)
            m_pFileSettings->m_submitter[i] = GetSubmitterText(i);
    if (m_bFileOpen)
        RunPreferences(3, 0);   // the preferences on their submitter page
}

void CJXApp::OnFamilyFileOpen()
{
    const int saved = m_nViewSync;
    GuardScope guard(m_nViewSync, 0, saved);
    PedigreeInfoBox(false);
    const std::wstring folder = InitialOpenFolder(*this);
    if (!folder.empty())
        ::SetCurrentDirectoryW(folder.c_str());
    FamilyFileDialogRequest request{FamilyFileDialog::Open, folder, {}, m_pMainWnd};
    std::wstring path;
    if (!RunFamilyFileDialog(request, path)) {
        PedigreeInfoBox(true);
        return;
    }
    if (CJXDoc* shown = FindDocumentOfPath(path)) {
        m_nViewSync = saved;   // the activation binds that child's file
        if (CFrameWnd* frame = FrameOf(shown))
            frame->ActivateFrame();
        return;
    }
    const std::wstring previous = m_strFilePath;
    const FileKind previousKind = m_nFileKind;
    RepaintActiveView(*this);
    OpenByKind(*this, path);
    if (!m_bFileOpen && !previous.empty())
        OpenFamilyFile(previous, previousKind);
    else if (m_bFileOpen && !AfxComparePath(previous.c_str(), m_strFilePath.c_str())) {
        OpenFamilyView(-1);
        AddToRecentFiles(m_strFilePath);
    }
}

void CJXApp::OnFamilyFileClose()
{
    PedigreeInfoBox(false, 0);
    CloseFamilyFile(!m_bSuppressBackupOffer);
    m_bSuppressBackupOffer = 0;
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr)
        child->MDIDestroy();
}

void CJXApp::OnFamilyFileSaveAs()
{
    GuardScope guard(m_nViewSync, 0, m_nViewSync);
    for (;;) {
        PedigreeInfoBox(false);
        FamilyFileDialogRequest request{FamilyFileDialog::SaveAs, GetDataFolder(), ShownFamilyFiles(), m_pMainWnd};
        std::wstring target;
        const bool chosen = RunFamilyFileDialog(request, target);
        PedigreeInfoBox(true);
        if (!chosen || target.empty())
            return;
        if (FindDocumentOfPath(target))
            CloseChildrenOfPath(*this, target);
        const std::wstring source = m_strFilePath;
        if (source.empty())
            return;
        CloseFamilyFile(0);
        CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
        if (CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr)
            child->MDIDestroy();
        BOOL copied;
        {
            CWaitCursor wait;
            copied = CopyFamilyFile(source, target);
        }
        if (copied) {
            OpenFamilyFile(target, kFileCurrent);
            if (m_bFileOpen) {
                OpenFamilyView(-1);
                AddToRecentFiles(m_strFilePath);
            }
            return;
        }
        const DWORD error = ::GetLastError();
        wchar_t* text = nullptr;
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        ShowMessage(text ? text : L"", MB_OK | MB_ICONINFORMATION);
        if (text)
            ::LocalFree(text);
        OpenFamilyFile(source, kFileCurrent);
        if (m_bFileOpen)
            OpenFamilyView(-1);
    }
}

void CJXApp::OnDeleteFamilyFile()
{
    GuardScope guard(m_nViewSync, 0, m_nViewSync);
    PedigreeInfoBox(false);
    FamilyFileDialogRequest request{FamilyFileDialog::Delete, InitialOpenFolder(*this), {}, m_pMainWnd};
    std::wstring path;
    if (RunFamilyFileDialog(request, path) && !PathIsGone(path)) {
        // Every child on that path closes, not only the active one.
        CloseChildrenOfPath(*this, path);
        if (K5_DeleteFileToRecycleBin(path.c_str()) != 1)
            ShowMessageId(IDS_DELETE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        RemoveFromRecentFiles(path);
    }
    PedigreeInfoBox(true);
}

// ---- Recent files --------------------------------------------------------------------

std::wstring CJXApp::ReadRecentFile(int index)
{
    wchar_t name[16];
    swprintf(name, 16, L"File%u", (unsigned)(index + 1));
    return (const wchar_t*)GetProfileString(L"Recent File List", name, L"");
}

// Both lists change together: the class library's list is the table, and
// it is written at once (keeps (3) of afx/RecentFileList.h).
void CJXApp::AddToRecentFiles(const std::wstring& path)
{
    if (!m_pRecentFileList || path.empty())
        return;
    m_pRecentFileList->Add(path.c_str());
    m_pRecentFileList->WriteList();
}

void CJXApp::RemoveFromRecentFiles(const std::wstring& path)
{
    if (m_pRecentFileList && m_pRecentFileList->Remove(path.c_str()))
        m_pRecentFileList->WriteList();
}

void CJXApp::OnUpdateRecentFiles(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CJXApp::OnRecentFile(UINT nID)
{
    const std::wstring path = ReadRecentFile((int)(nID - ID_RECENT_FILE1));
    if (path.empty())
        return;
    if (CJXDoc* shown = FindDocumentOfPath(path)) {
        m_nViewSync = 1;
        if (CFrameWnd* frame = FrameOf(shown))
            frame->ActivateFrame();
        return;
    }
    GuardScope guard(m_nViewSync, 0, m_nViewSync);
    const std::wstring previous = m_strFilePath;
    const FileKind previousKind = m_nFileKind;
    RepaintActiveView(*this);
    const int asked = OpenByKind(*this, path);
    if (asked && !m_bFileOpen) {
        if (!previous.empty())
            OpenFamilyFile(previous, previousKind);
        if (!m_bFileOpen)
            RemoveFromRecentFiles(path);
    } else if (m_bFileOpen && !AfxComparePath(previous.c_str(), m_strFilePath.c_str())) {
        OpenFamilyView(-1);
        AddToRecentFiles(m_strFilePath);
    } else if (!m_bFileOpen && !previous.empty()) {
        OpenFamilyFile(previous, previousKind);
    }
}
