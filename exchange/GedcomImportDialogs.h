// exchange/GedcomImportDialogs.h
// The dialogs around a GEDCOM import: the options asked before it (324:
// the two files, numbers of deleted individuals first, lines not imported
// kept in the notes) and the offer of help on linking the imported people
// to those already in the family file (450), and the run of an import with
// them as the import command and the opening of a GEDCOM file use it.
// Calls: the import command (GedcomImportCommand.h), ui (dialog base,
// path texts, help, settings), K5_GetRIN.
#ifndef KYV_EXCHANGE_GEDCOMIMPORTDIALOGS_H
#define KYV_EXCHANGE_GEDCOMIMPORTDIALOGS_H

#include "lang/KyvRes.h"
#include "ui/KyvDialog.h"

#include <string>

// "(highest RIN now 1234)" for the options dialog: the highest record number
// of an individual in the open family file; empty when it has none.
std::wstring HighestRinLabel();

class CImportOptionsDlg : public CKyvDialog {
public:
    explicit CImportOptionsDlg(CWnd* parent = nullptr) : CKyvDialog(IDD_IMPORT_OPTIONS, parent) {}
    int m_bKeepUnread = 0;        // check box 1029: lines not imported also go to the notes
    int m_bReuse = 1;             // check box 1127: numbers of deleted individuals first
    std::wstring m_gedcomPath;    // shown as a path text (1026)
    std::wstring m_familyPath;    // shown as a path text (1027)
    std::wstring m_highestLabel;  // label 1246 (HighestRinLabel)

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CImportQuestionDlg : public CKyvDialog {
public:
    explicit CImportQuestionDlg(CWnd* parent = nullptr) : CKyvDialog(IDD_IMPORT_QUESTION, parent) {}
    int m_bDontAsk = 0;           // check box 1630: do not show it again (read on OK and Cancel)

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};

// Whether two paths lie on one floppy drive, A: or B: (either case), which
// cannot hold the GEDCOM file and the family file growing from it at once;
// driveIsRemovable answers for the drive's root ("A:\\").
bool OnOneFloppyDrive(const std::wstring& gedcomPath, const std::wstring& familyPath,
                      bool (*driveIsRemovable)(const wchar_t* root));

// Where an import starts: the import command (into the open family file)
// or a GEDCOM file opened by name (File Open, the command line).
enum class GedcomImportStart { Command, NamedFile };

// The import of gedcomPath into the open family file with its dialogs: the
// refusal 3275 when both files are on one floppy drive (-1), the
// options (Cancel: -1, nothing read), then the import with the
// progress window and the report in the text viewer; afterwards, when the
// family file held individuals before, the offer of help on linking them:
// from the command the question dialog unless the setting ViewLinkHelpDlg
// says not to (its check box sets it), from a named file message 3409; a
// yes opens help topic 108. Else Run's result (1 the whole file was read).
int ImportGedcomWithDialogs(const std::wstring& gedcomPath, GedcomImportStart start, CWnd* owner);

// The import command into the open family file: the GEDCOM file chosen in
// the open dialog (starting in the Export folder), refused with a message
// while the family file can only be read or when the file is no GEDCOM
// file, then ImportGedcomWithDialogs. -1 when nothing was read (no family
// file open, no choice, a refusal, Cancel), else Run's result.
int GedcomImportCommand(CWnd* owner);

#endif
