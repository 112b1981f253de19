// exchange/GedcomImportCommand.h
// The GEDCOM import as the application's commands run it (File > Import,
// a GEDCOM file opened from the command line or File > Open): the import
// into the open family file with the change log off and batch mode on, the
// progress window with its Cancel, and the report in the text viewer.
// Calls: CGedcomImporter, the progress window class of the export, ui
// (viewer, path texts).
#ifndef KYV_EXCHANGE_GEDCOMIMPORTCOMMAND_H
#define KYV_EXCHANGE_GEDCOMIMPORTCOMMAND_H

#include "exchange/GedcomImporter.h"
#include "exchange/GedcomProgressDlg.h"

#include <string>

class CWnd;

// The import's progress window (template 455, through the export's window
// class and its Cancel): the report's path, the volume being read, the
// counts of individuals, families, sources and repositories ("read /
// created" while reading, read at the end), the errors, the phase with its
// percentage and bar; Cancel asks before the import stops. At the end the
// report opens in the text viewer.
class CGedcomImportProgress : public IGedcomImportHost {
public:
    CGedcomImportProgress(CWnd* owner, int showReport) : m_window(owner), m_bShowReport(showReport) {}
    void Begin(const std::wstring& reportPath, const std::wstring& volumeName) override;
    void ShowVolume(const std::wstring& name) override;
    void ShowCounts(const long read[4], const long* created) override;
    void ShowPhase(UINT id, int percent) override;
    void ShowErrors(int count) override;
    int CancelRequested() override { return m_window.CancelRequested(); }
    void End(const std::wstring& reportPath) override;
    CGedcomProgressDlg* Window() const { return m_window.Window(); }

private:
    CGedcomProgressHost m_window;
    int m_bShowReport;
};

// Runs the importer on the open family file, with the change log off and
// the alphabetical index deferred, and flushes the file; Run's result.
int ImportIntoOpenFamilyFile(CGedcomImporter& importer);

// The import of the command 32791 and of the file kind 105: with the
// progress window over owner (null: none) and, when showReport, the report
// opened in the text viewer. 1 when the whole file was read; the report's
// path in *reportPath when given.
int RunGedcomImport(const std::wstring& gedcomPath, int reuse, int keepUnread, CWnd* owner, int showReport,
                    std::wstring* reportPath);
// The same with a host of the caller's (tests watch the window through it).
int RunGedcomImport(const std::wstring& gedcomPath, int reuse, int keepUnread, IGedcomImportHost& host,
                    std::wstring* reportPath);

#endif
