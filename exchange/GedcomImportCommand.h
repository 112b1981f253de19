// exchange/GedcomImportCommand.h
// The GEDCOM import as the application's commands run it (File > Import,
// a GEDCOM file opened from the command line or File > Open): the import
// into the open family file with the change log off and batch mode on, the
// progress window with its Cancel, and the report in the text viewer.
// Calls: CGedcomImporter, the progress window of the export, ui (viewer).
#ifndef KYV_EXCHANGE_GEDCOMIMPORTCOMMAND_H
#define KYV_EXCHANGE_GEDCOMIMPORTCOMMAND_H

#include "exchange/GedcomImporter.h"
#include "exchange/GedcomProgressDlg.h"

#include <string>

class CWnd;

// The export's progress window with the import's texts: the phase and its
// percentage on the first line, individuals and families read, Cancel with
// the import's question; at the end the report in the text viewer.
class CGedcomImportProgress : public IGedcomImportHost {
public:
    CGedcomImportProgress(CWnd* owner, int showReport) : m_window(owner), m_bShowReport(showReport) {}
    void Begin(const std::wstring& reportPath, const std::wstring& volumeName) override;
    void ShowVolume(const std::wstring& name) override;
    void ShowCounts(const long read[4]) override;
    void ShowPhase(UINT id, int percent) override;
    int CancelRequested() override { return m_window.CancelRequested(); }
    void End(const std::wstring& reportPath) override;
    CGedcomProgressDlg* Window() const { return m_window.Window(); }

private:
    CGedcomProgressHost m_window;
    int m_bShowReport;
};

// Runs the importer on the open family file, with the change log off and
// batch mode on, and flushes the file; Run's result.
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
