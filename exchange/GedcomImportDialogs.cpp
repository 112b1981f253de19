// exchange/GedcomImportDialogs.cpp
// The import options dialog, the link-help question and the import with
// them (GedcomImportDialogs.h).
#include "exchange/GedcomImportDialogs.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "exchange/GedcomImportCommand.h"
#include "exchange/GedcomImportLog.h"
#include "exchange/GedcomImporter.h"
#include "ui/FileDialogU.h"
#include "ui/ProfileSettings.h"
#include "ui/WindowPaths.h"
#include "lang/ids/temple.h"

#include <htmlhelp.h>

#include <climits>

#include <cwctype>

// Leads the user from choosing an import file to the finished import into the open family file.
// Both commands need an open family file, take the chosen path, turn back while the family file is
// read-only and check the chosen file; the GEDCOM one then goes through ImportGedcomWithDialogs
// for the options, the import and the offer of help. The dialog classes pass values through public
// members: OnInitDialog puts them into the controls, and the closing handlers read them back for
// the caller.
std::wstring HighestRinLabel()
{
    // Individuals by number (kind 114): the last live one at or below the top.
    const LONG highest = K5_GetRIN(LONG_MAX, kRinIndividual, kNavThisOrPrevious);
    if (highest <= 0) return std::wstring();
    return L"(" + LoadStringText(IDS_IMPOPT_HIGHEST_RIN) + L" " + std::to_wstring(highest) + L")";
}

BOOL CImportOptionsDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    SetWindowPathText(m_hWnd, IDC_IMPOPT_GEDCOM_PATH, m_gedcomPath.c_str());
    SetWindowPathText(m_hWnd, IDC_IMPOPT_FAMILY_PATH, m_familyPath.c_str());
    SetDlgItemText(IDC_IMPOPT_HIGHEST, m_highestLabel.c_str());
    ::CheckDlgButton(m_hWnd, IDC_IMPOPT_REUSE, m_bReuse ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_IMPOPT_KEEP_UNREAD, m_bKeepUnread ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CImportOptionsDlg::OnOK()
{
    // Read while the controls still exist: the base call ends the dialog, and the caller sees only
    // the members afterwards.
    m_bReuse = ::IsDlgButtonChecked(m_hWnd, IDC_IMPOPT_REUSE) == BST_CHECKED ? 1 : 0;
    m_bKeepUnread = ::IsDlgButtonChecked(m_hWnd, IDC_IMPOPT_KEEP_UNREAD) == BST_CHECKED ? 1 : 0;
    CKyvDialog::OnOK();
}

BOOL CImportQuestionDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    ::CheckDlgButton(m_hWnd, IDC_IMPQ_DONT_ASK, m_bDontAsk ? BST_CHECKED : BST_UNCHECKED);
    ::MessageBeep(MB_ICONQUESTION);
    return TRUE;
}

void CImportQuestionDlg::OnOK()
{
    m_bDontAsk = ::IsDlgButtonChecked(m_hWnd, IDC_IMPQ_DONT_ASK) == BST_CHECKED ? 1 : 0;
    CKyvDialog::OnOK();
}

// A tick means "never again" whichever button closes the dialog.
void CImportQuestionDlg::OnCancel()
{
    m_bDontAsk = ::IsDlgButtonChecked(m_hWnd, IDC_IMPQ_DONT_ASK) == BST_CHECKED ? 1 : 0;
    CKyvDialog::OnCancel();
}

bool IsRemovableDrive(const wchar_t* root) { return GetDriveTypeW(root) == DRIVE_REMOVABLE; }

// The letters are compared before the drive is asked about. "a:\x.ged" and "A:\fam" both give 'A',
// so driveIsRemovable gets "A:\"; two paths on C: are turned down without a call.
bool OnOneFloppyDrive(const std::wstring& gedcomPath, const std::wstring& familyPath,
                      bool (*driveIsRemovable)(const wchar_t* root))
{
    auto letter = [](const std::wstring& p) -> wchar_t {
        // A path without a drive letter, such as one on a network share, gives 0, which matches
        // neither A nor B.
        return p.size() >= 2 && p[1] == L':' ? (wchar_t)towupper(p[0]) : 0;
    };
    const wchar_t drive = letter(gedcomPath);
    if ((drive != L'A' && drive != L'B') || letter(familyPath) != drive) return false;
    const wchar_t root[] = {drive, L':', L'\\', 0};
    return driveIsRemovable(root);
}

namespace {

void ShowLinkingHelp(CWnd* owner)
{
    ShowHtmlHelp(owner ? owner->m_hWnd : nullptr, AfxGetHelpFilePath(), HH_HELP_CONTEXT, IDH_IMPORT_LINKING);
}

void Tell(UINT id, const std::wstring& arg, UINT icon)
{
    ShowMessage(FormatImportMessage(id, {arg}).c_str(), MB_OK | icon);
}

} // namespace

int ImportGedcomWithDialogs(const std::wstring& gedcomPath, GedcomImportStart start, CWnd* owner)
{
    const wchar_t* family = K5_GetFileName();
    const std::wstring familyPath = family ? family : L"";
    if (OnOneFloppyDrive(gedcomPath, familyPath, IsRemovableDrive)) {
        Tell(IDS_IMPORT_SAME_DRIVE, gedcomPath.substr(0, 2), MB_ICONEXCLAMATION);
        return -1;
    }
    CImportOptionsDlg options(owner);
    options.m_gedcomPath = gedcomPath;
    options.m_familyPath = familyPath;
    options.m_highestLabel = HighestRinLabel();
    if (options.DoModal() != IDOK) return -1;

    // Asked before the import, because afterwards the individuals just read would count too and
    // the help would be offered even for a family file that was empty.
    const bool hadPeople = K5_GetActiveRecordCount(kKindIndividual) > 0;
    const int result = RunGedcomImport(gedcomPath, options.m_bReuse, options.m_bKeepUnread, owner, 1, nullptr);
    if (!hadPeople) return result;
    // The report's window has just opened: it comes back to the front once
    // the follow-up question is answered, instead of staying behind the
    // main window that the question gives the focus back to.
    HWND report = GetActiveWindow();
    // When the active window is the owner or its top-level window, no report came up in front, and
    // nothing has to be raised later.
    const CWnd* top = owner ? owner->GetTopLevelParent() : nullptr;
    if (owner && (report == owner->m_hWnd || (top && report == top->m_hWnd))) report = nullptr;
    bool help = false;
    if (start == GedcomImportStart::NamedFile) {
        help = ShowMessageId(IDS_IMPORT_LINK_HELP, MB_YESNO | MB_ICONQUESTION) == IDYES;
    } else if (!GetViewLinkHelpDlg()) {
        // Only OK asks for the help, but the tick is stored after Cancel as well, so a user can
        // decline for good.
        CImportQuestionDlg question(owner);
        help = question.DoModal() == IDOK;
        if (question.m_bDontAsk) SetViewLinkHelpDlg();
    }
    // The handle was taken before the question and may have died since, so it is tested again. The
    // two flags make the zeros for position and size be ignored.
    if (report && IsWindow(report)) {
        SetWindowPos(report, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetActiveWindow(report);
    }
    if (help) ShowLinkingHelp(owner);
    return result;
}

namespace {

// The file to import, chosen in the export folder; empty on Cancel.
std::wstring ChooseImportFile(CWnd* owner, const wchar_t* extension, UINT filterId, UINT titleId)
{
    const std::wstring filter = LoadStringText(filterId);
    const std::wstring name = std::wstring(L"*.") + extension;
    CFileDialogU dlg(TRUE, extension, name.c_str(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     filter.c_str(), owner);
    // The dialog structure holds bare pointers to the title and the folder, so both strings must
    // live until DoModal has returned.
    const std::wstring title = LoadStringText(titleId);
    const std::wstring folder = GetExportFolder();
    dlg.m_ofn.lpstrTitle = title.c_str();
    if (!folder.empty()) dlg.m_ofn.lpstrInitialDir = folder.c_str();
    if (dlg.DoModal() != IDOK) return std::wstring();
    return std::wstring((const wchar_t*)dlg.GetPathName());
}

bool RefusedReadOnly()
{
    if (!(K5_GetReadOnlyState() & 1)) return false;
    ShowMessageId(IDS_FILE_READ_ONLY, MB_OK | MB_ICONINFORMATION);
    return true;
}

} // namespace

int GedcomImportCommand(CWnd* owner)
{
    const wchar_t* family = K5_GetFileName();
    if (!family || !*family) return -1;
    const std::wstring path = ChooseImportFile(owner, L"GED", IDS_IMPORT_FILTER, IDS_IMPORT_CHOOSE_TITLE);
    // The order matters: a cancelled choice ends here without the read-only message, which is
    // shown only once a file was chosen.
    if (path.empty() || RefusedReadOnly()) return -1;
    if (K5_GetFileKind(path.c_str()) != kFileGedcom) {
        Tell(IDS_IMPORT_NOT_GEDCOM, path, MB_ICONEXCLAMATION);
        return -1;
    }
    return ImportGedcomWithDialogs(path, GedcomImportStart::Command, owner);
}

int TempleReturnImportCommand(CWnd* owner)
{
    const wchar_t* family = K5_GetFileName();
    if (!family || !*family) return -1;
    const std::wstring path = ChooseImportFile(owner, L"OUP", IDS_RETURN_FILTER, IDS_RETURN_CHOOSE_TITLE);
    if (path.empty() || RefusedReadOnly()) return -1;
    // The check gives 0 to go on, or else the id of the message to show, which also picks the
    // icon.
    if (const UINT refusal = CheckTempleReturnFile(path, family)) {
        Tell(refusal, path.substr(0, 2), refusal == IDS_IMPORT_SAME_DRIVE ? MB_ICONEXCLAMATION : MB_ICONINFORMATION);
        return -1;
    }
    // A returned file goes straight to its own import, without the options dialog or the linking
    // question.
    CGedcomImportProgress progress(owner, 1);
    return ImportTempleReturnFile(path, family, &progress, nullptr);
}
