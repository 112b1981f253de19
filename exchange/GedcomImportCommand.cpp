// exchange/GedcomImportCommand.cpp
// The GEDCOM import command's run and its progress window (GedcomImportCommand.h).
#include "exchange/GedcomImportCommand.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "ui/TextViewerDlg.h"

void CGedcomImportProgress::Begin(const std::wstring& reportPath, const std::wstring& volumeName)
{
    m_window.Begin(0);
    m_window.SetTitle(IDS_GEDIMP_CAPTION);
    ShowVolume(volumeName);
    m_window.SetLine(LoadStringText(IDS_GEDIMP_PHASE_READING));
}

void CGedcomImportProgress::ShowVolume(const std::wstring& name)
{
    m_window.SetCancelQuestion(FormatImportMessage(IDS_GEDIMP_CANCEL, {name}), IDS_GEDIMP_CAPTION);
}

void CGedcomImportProgress::ShowCounts(const long read[4])
{
    m_window.ShowCounts(read[0], read[1]);
}

void CGedcomImportProgress::ShowPhase(UINT id, int percent)
{
    m_window.SetLine(LoadStringText(id) + L" ...  " + std::to_wstring(percent) + L"%");
    PumpMessages(m_window.Window() ? m_window.Window()->m_hWnd : nullptr);
}

void CGedcomImportProgress::End(const std::wstring& reportPath)
{
    m_window.End();
    if (m_bShowReport && GetFileAttributesW(reportPath.c_str()) != INVALID_FILE_ATTRIBUTES)
        ShowTextFile(reportPath.c_str());
}

int ImportIntoOpenFamilyFile(CGedcomImporter& importer)
{
    const int changeLog = K5_GetChangeLogEnabled();
    K5_SetChangeLogEnabled(0);
    K5_BeginBatch();
    const int result = importer.Run();
    K5_EndBatch();
    K5_SetChangeLogEnabled(changeLog);
    K5_Flush();
    return result;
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
