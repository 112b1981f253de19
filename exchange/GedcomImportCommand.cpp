// exchange/GedcomImportCommand.cpp
// The GEDCOM import command's run and its progress window (GedcomImportCommand.h).
#include "exchange/GedcomImportCommand.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/engine/K5BulkIndex.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"
#include "ui/TextViewerDlg.h"
#include "ui/WindowPaths.h"

#include <commctrl.h>

void CGedcomImportProgress::Begin(const std::wstring& reportPath, const std::wstring& volumeName)
{
    m_window.UseTemplate(IDD_GEDCOM_IMPORT_PROGRESS);
    m_window.Begin(0);
    m_window.SetTitle(IDS_GEDIMP_CAPTION);
    if (CGedcomProgressDlg* dlg = Window()) {
        SetWindowPathText(dlg->m_hWnd, IDC_GEDIMP_REPORT, reportPath.c_str());
        ::SendDlgItemMessageW(dlg->m_hWnd, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
    }
    ShowVolume(volumeName);
    ShowPhase(IDS_GEDIMP_PHASE_READING, 0);
}

void CGedcomImportProgress::ShowVolume(const std::wstring& name)
{
    m_window.SetCancelQuestion(FormatImportMessage(IDS_GEDIMP_CANCEL, {name}), IDS_GEDIMP_CAPTION);
    if (CGedcomProgressDlg* dlg = Window()) SetWindowPathText(dlg->m_hWnd, IDC_GEDIMP_VOLUME, name.c_str());
}

void CGedcomImportProgress::ShowCounts(const long read[4], const long* created)
{
    CGedcomProgressDlg* dlg = Window();
    if (!dlg) return;
    static const int kControls[4] = {IDC_GEDIMP_INDIVIDUALS, IDC_GEDIMP_MARRIAGES, IDC_GEDIMP_SOURCES,
                                     IDC_GEDIMP_REPOSITORIES};
    for (int i = 0; i < 4; ++i) {
        CString text = texthelp::Number(read[i]);
        if (created) text += L" / " + texthelp::Number(created[i]);
        dlg->SetDlgItemText(kControls[i], text);
    }
}

void CGedcomImportProgress::ShowPhase(UINT id, int percent)
{
    CGedcomProgressDlg* dlg = Window();
    if (!dlg) return;
    dlg->SetDlgItemText(IDC_GEDIMP_PHASE, (LoadStringText(id) + L" ...  " + std::to_wstring(percent) + L"%").c_str());
    ::SendDlgItemMessageW(dlg->m_hWnd, IDC_PROGRESS_BAR, PBM_SETPOS, (WPARAM)percent, 0);
    PumpMessages(dlg->m_hWnd);
}

void CGedcomImportProgress::ShowErrors(int count)
{
    if (CGedcomProgressDlg* dlg = Window()) dlg->SetDlgItemText(IDC_GEDIMP_ERRORS, texthelp::Number(count));
}

void CGedcomImportProgress::End(const std::wstring& reportPath)
{
    m_window.End();
    if (m_bShowReport && GetFileAttributesW(reportPath.c_str()) != INVALID_FILE_ATTRIBUTES)
        ShowTextFile(reportPath.c_str());
}

namespace {

// The engine's state around a run of the reader: the change log off, the
// index deferred and the page cache small while it runs, all put back
// however the run ends (a
// failed or throwing reader included). Batch mode is the run's own
// (GedcomImporter.h, (9)): it ends before the commit, so that the header
// is written with the records and not after them, where a refused write
// would leave the new records behind the old header.
class ImportRunState {
public:
    ImportRunState() : m_changeLog(K5_GetChangeLogEnabled())
    {
        K5_SetChangeLogEnabled(0);
        // Names enter the alphabetical index all at once at the end:
        // inserted one by one, each would walk the run of names equal to it.
        K5_BeginDeferredIndex();
        // Each record is written and read back while near, and the pages
        // of the run's transaction beyond the bound go to the file through
        // its journal: a small cache keeps the run as fast and leaves the
        // memory to the import's own tables.
        K5_SetRunCacheLimit(kRunCacheMegabytes);
    }
    ~ImportRunState()
    {
        K5_EndDeferredIndex();
        K5_SetChangeLogEnabled(m_changeLog);
        K5_Flush();
        K5_SetRunCacheLimit(0);
    }
    ImportRunState(const ImportRunState&) = delete;
    ImportRunState& operator=(const ImportRunState&) = delete;

private:
    static const int kRunCacheMegabytes = 64;
    int m_changeLog;
};

} // namespace

int ImportIntoOpenFamilyFile(CGedcomImporter& importer)
{
    ImportRunState state;
    return importer.Run();
}

int RunGedcomImport(const std::wstring& gedcomPath, int reuse, int keepUnread, IGedcomImportHost& host,
                    std::wstring* reportPath)
{
    const wchar_t* family = K5_GetFileName();
    CGedcomImporter importer(gedcomPath, family ? family : L"", reuse, keepUnread);
    importer.SetHost(&host);
    const int result = ImportIntoOpenFamilyFile(importer);
    if (reportPath) *reportPath = importer.m_reportPath;
    return result;
}

int RunGedcomImport(const std::wstring& gedcomPath, int reuse, int keepUnread, CWnd* owner, int showReport,
                    std::wstring* reportPath)
{
    CGedcomImportProgress progress(owner, showReport);
    return RunGedcomImport(gedcomPath, reuse, keepUnread, progress, reportPath);
}
