// exchange/GedcomExportDlg.h
// The File Export window (template 311): nine destinations, the kinds of
// data to include, whole file or the current selection; Export asks for the
// output and runs the GEDCOM writer, or for the handheld position builds
// the handheld database. The temple-submission positions and the
// ordinance-export command (ExportOrdinanceGedcom) share the small dialogs
// before and after a submission and the run itself.
// Invariants:
//  (1) the user's selection is never changed: the whole file is exported
//      without a selection object, and the need selection of a submission
//      works on the writer's own copy;
//  (2) every message goes through the program's message box, and the
//      outside world (output path, preferences, opening files) through the
//      hooks of ExportDialogServices, so tests run without system dialogs;
//  (3) the ordinance preference switched on around the person picker is
//      put back however the picker closes.
// Calls: ExportDestinations (rules), CGedcomExporter, RunHandheldExport,
// the person picker of ui/SelectionDialogs.h, ui dialogs.
#ifndef KYV_EXCHANGE_GEDCOMEXPORTDLG_H
#define KYV_EXCHANGE_GEDCOMEXPORTDLG_H

#include "exchange/ExportDestinations.h"
#include "exchange/GedcomExporter.h"
#include "lang/ids/temple.h"
#include "ui/KyvDialog.h"

#include <functional>
#include <string>

class CSearchFilter;

// What the export windows need from the program around them. Each has a
// default that works without the application shell.
struct ExportDialogServices {
    // The output file for a GEDCOM export (title 5279, "*.ged"); false on Cancel.
    std::function<bool(CWnd* parent, int position, std::wstring& path)> chooseOutput;
    // Opens the Preferences at the submitter page.
    std::function<void(CWnd* parent)> editSubmitter;
    // Switches the ordinance preference; returns the former value.
    std::function<int(int on)> setShowOrdinances;
    // Opens a file with its associated program (the handheld database).
    std::function<void(const std::wstring& path)> openFile;
    // Shows a text file in the text viewer (the submission log).
    std::function<void(const std::wstring& path)> viewText;
    // The submitter's settings (section Submitter of the preferences).
    std::function<GedcomSubmitter()> submitter;
    // The host of a run (progress and questions); null: the progress window.
    std::function<IGedcomExportHost*()> host;
};
ExportDialogServices& GetExportDialogServices();

// A dialog that shows one TEXTFILE resource in one control (329, 389,
// 439, 440, 441); OK goes on, Cancel ends.
class CExportInfoDlg : public CKyvDialog {
public:
    CExportInfoDlg(UINT templateId, UINT textId, UINT controlId, CWnd* parent = nullptr)
        : CKyvDialog(templateId, parent), m_nText(textId), m_nControl(controlId) {}
    BOOL OnInitDialog() override;

private:
    UINT m_nText, m_nControl;
};

// Dialog 363: all ordinances, write log, mark submitted.
class CSubmissionOptionsDlg : public CKyvDialog {
public:
    explicit CSubmissionOptionsDlg(CWnd* parent = nullptr) : CKyvDialog(IDD_TEMPLE_OPTIONS, parent) {}
    BOOL m_bAllOrdinances = FALSE;
    BOOL m_bWriteLog = TRUE;
    BOOL m_bMarkSubmitted = TRUE;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CGedcomExportDlg : public CKyvDialog {
public:
    // selection: the user's current selection (may be null), with its name.
    CGedcomExportDlg(CWnd* parent, CSearchFilter* selection, const std::wstring& selectionName,
                     const std::wstring& familyPath);

    int m_nPosition = 0;                 // destination position 0..8
    bool m_members[kBoxCount];           // the boxes at the last exchange
    BOOL m_bNamesOfLiving = TRUE;
    int m_nRecords = 0;                  // 0 whole file, 1 selection
    int m_nCharset = 0;                  // list 1307: 0 UTF-8, 1 UNICODE, 2 ANSEL, 3 ANSI
    LONG m_nStartPerson = 0;             // picked with Select
    std::wstring m_outputPath;           // the last output
    int m_nExported = -1;                // the last run: 1 complete, 0 failed, -1 none
    std::wstring m_logPath;              // the submission log of the last run

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The handlers, public so tests drive them as the buttons do.
    void OnPosition(UINT id);
    void OnLiving();
    void OnWholeFile();
    void OnSelection();
    void OnSelect();
    void OnExport();

private:
    void ShowCount();
    GedcomOptions OptionsOfPosition() const;
    static const UINT kBoxIds[kBoxCount];

    CSearchFilter* m_pSelection;
    std::wstring m_selectionName;
    std::wstring m_familyPath;

    DECLARE_MESSAGE_MAP()
};

// The ordinance export (command 32937): dialog 329, the person picker at
// rin, the submitter check, dialog 363, the output, the run, dialog 389 and
// the log. selection: the user's current selection. 1 when a file was
// written.
int ExportOrdinanceGedcom(CWnd* parent, LONG rin, CSearchFilter* selection, const std::wstring& familyPath);

// The export dialog (command 32792); IDOK when it ran an export.
INT_PTR RunGedcomExportDialog(CWnd* parent, CSearchFilter* selection, const std::wstring& selectionName,
                              const std::wstring& familyPath);

#endif
