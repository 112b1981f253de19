// exchange/GedcomExportDlg.cpp
// The export dialog, its small dialogs and the ordinance export (see
// GedcomExportDlg.h).
#include "exchange/GedcomExportDlg.h"

#include "base/Paths.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "exchange/ExchangeServices.h"
#include "exchange/GedcomCharset.h"
#include "exchange/GedcomProgressDlg.h"
#include "exchange/HandheldExport.h"
#include "lang/ids/temple.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "ui/FileDialogU.h"
#include "ui/MessageBox.h"
#include "ui/ProfileSettings.h"
#include "ui/SelectionDialogs.h"
#include "ui/TextViewerDlg.h"
#include "base/CoreServices.h"

#include <shellapi.h>

namespace {


// Works without a parent as well: the box then simply has no owner window.
int Message(CWnd* parent, const std::wstring& text, UINT type)
{
    return ShowMessageBox(parent ? parent->GetSafeHwnd() : nullptr, text.c_str(), nullptr, type);
}

// The output file through the save dialog ("*.ged").
bool ChooseOutputFile(CWnd* parent, int position, std::wstring& path)
{
    // The filter is a list of description and pattern with bars between them, closed by two bars.
    const std::wstring filter = LoadStringText(IDS_EXPORT_SAVE_FILTER) + L" (*.ged)|*.ged||";
    CFileDialogU dlg(FALSE, L"ged", path.empty() ? nullptr : path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter.c_str(), parent);
    // String 5279 is the import's file filter, so the dialog keeps its
    // standard "Save As" caption.
    // A submission goes to a removable disk; the root of drive A is
    // offered only when there is such a drive.
    wchar_t previous[MAX_PATH] = {};
    // The current directory belongs to the whole process and the dialog may move it too, so it is
    // noted here and put back after OK and Cancel alike.
    GetCurrentDirectoryW(MAX_PATH, previous);
    // GetDriveTypeW answers 0 for an unknown type and 1 for a root that doesn't exist, so a larger
    // number means that there is a drive.
    if ((position == kPositionTempleAnsel || position == kPositionTempleUtf8) && GetDriveTypeW(L"A:\\") > DRIVE_NO_ROOT_DIR)
        SetCurrentDirectoryW(L"A:\\");
    const bool ok = dlg.DoModal() == IDOK;
    SetCurrentDirectoryW(previous);
    // On Cancel the path keeps what the caller put in, which was also the name offered by the
    // dialog.
    if (ok) path = (const wchar_t*)dlg.GetPathName();
    return ok;
}

GedcomSubmitter SubmitterSettings()
{
    GedcomSubmitter s;
    // The index is the field number on both sides, so the order of the texts must match what
    // GetSubmitterText expects.
    for (int f = 0; f < 9; ++f) s.texts[f] = GetSubmitterText(f);
    return s;
}

ExportDialogServices MakeDefaults()
{
    ExportDialogServices s;
    // The dialogs reach these functions through GetExportDialogServices, so another function put
    // in there takes effect at the next call. The host is not set here; RunWriter tests for that
    // and falls back on its progress window.
    s.chooseOutput = ChooseOutputFile;
    s.editSubmitter = [](CWnd*) {};
    s.setShowOrdinances = [](int) { return GetShowOrdinances(); };
    s.openFile = [](const std::wstring& path) {
        ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    };
    s.viewText = [](const std::wstring& path) { ShowTextFile(path.c_str()); };
    s.submitter = SubmitterSettings;
    return s;
}

// The removable drive letter of a path, 0 when it is not on one.
wchar_t RemovableDrive(const std::wstring& path)
{
    // Paths without a drive letter, such as network paths, count as not removable.
    if (path.size() < 2 || path[1] != L':') return 0;
    const wchar_t root[] = {path[0], L':', L'\\', 0};
    // The letter is made a capital so that "a:" and "A:" compare as the same drive in
    // ChooseCheckedOutput.
    return GetDriveTypeW(root) == DRIVE_REMOVABLE ? (wchar_t)towupper(path[0]) : 0;
}

// The submitter's settings are checked until they are complete or the
// user gives up; false when he did.
bool EnsureSubmitter(CWnd* parent)
{
    for (;;) {
        // The settings are fetched again in each round, so what was entered in the meantime counts
        // at once. The loop ends with complete settings or with an answer other than OK.
        if (IsSubmitterComplete(GetExportDialogServices().submitter().texts)) return true;
        if (Message(parent, LoadStringText(IDS_EXPORT_SUBMITTER_MISSING), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
        GetExportDialogServices().editSubmitter(parent);
    }
}

// One writer run to the output; 1 complete.
int RunWriter(const GedcomOptions& options, const std::wstring& output, const std::wstring& familyPath,
              const CSearchFilter* selection, CWnd* parent, std::wstring* logPath)
{
    // Options, submitter and host are set before the output is opened and the run starts.
    CGedcomExporter exporter;
    exporter.m_options = options;
    exporter.SetSubmitter(GetExportDialogServices().submitter());
    CGedcomProgressHost progress(parent);
    // The first mention asks whether a host function is set at all, the second calls it. If it
    // yields null, the progress window declared above serves instead; it is a local object and has
    // to last until Run is done.
    IGedcomExportHost* host = GetExportDialogServices().host ? GetExportDialogServices().host() : nullptr;
    exporter.SetHost(host ? host : &progress);
    // When the output can't be opened, the caller's log path stays as it was. After a run the path
    // is handed over whatever the result.
    if (!exporter.OpenOutput(output, familyPath)) return 0;
    exporter.m_outputPathText = output;
    const int ok = exporter.Run(nullptr, selection);
    if (logPath) *logPath = exporter.m_logPath;
    return ok;
}

// Dialog 363 into the options; false on Cancel.
bool AskSubmissionOptions(CWnd* parent, GedcomOptions& options)
{
    CSubmissionOptionsDlg dlg(parent);
    // The options are touched only after OK, so a cancelled dialog leaves them as they were.
    if (dlg.DoModal() != IDOK) return false;
    options.allOrdinances = dlg.m_bAllOrdinances ? 1 : 0;
    options.writeLog = dlg.m_bWriteLog ? 1 : 0;
    options.markSubmitted = dlg.m_bMarkSubmitted ? 1 : 0;
    return true;
}

bool ShowInfo(CWnd* parent, UINT templateId, UINT textId, UINT controlId)
{
    CExportInfoDlg dlg(templateId, textId, controlId, parent);
    return dlg.DoModal() == IDOK;
}

// The output chosen and checked against the family file's removable disk.
bool ChooseCheckedOutput(CWnd* parent, int position, const std::wstring& familyPath, std::wstring& path)
{
    // False covers both a cancelled choice and a refused disk. In the second case path already
    // holds the refused name, so a caller who wants to keep the former one passes a copy.
    if (!GetExportDialogServices().chooseOutput(parent, position, path)) return false;
    const wchar_t drive = RemovableDrive(path);
    // The first test matters: two paths on fixed disks both give 0 and would otherwise count as
    // the same disk. A family file on A: and an output of "a:\out.ged" both give A and are
    // refused.
    if (drive && drive == RemovableDrive(familyPath)) {
        Message(parent, LoadStringText(IDS_EXPORT_SAME_DISK), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

// After a submission: dialog 389, then the log in the text viewer.
void AfterSubmission(CWnd* parent, const GedcomOptions& options, const std::wstring& logPath)
{
    ShowInfo(parent, IDD_TEMPLE_INFO_AFTER, IDR_TEMPLE_INFO_AFTER, IDC_TEMPLE_INFO_AFTER);
    // The log is shown only when the user asked for one and the run left a path for it.
    if (options.writeLog && !logPath.empty()) GetExportDialogServices().viewText(logPath);
}

// The person picker at a person, with the ordinance preference on while it
// is open (keeps (3)); the person chosen, 0 for none, -1 on Cancel.
LONG PickPerson(CWnd* parent, LONG start, bool showOrdinances)
{
    CIndividualListDlg picker(parent);
    picker.m_nFirstRIN = 1;
    // Asking for the largest possible number or the one before it finds the last person in the
    // file, and the same call from 1 upwards finds the first. A start of 0 or less begins with
    // that first person.
    picker.m_nLastRIN = K5_GetRIN(LONG_MAX, kRinIndividual, kNavThisOrPrevious);
    LONG rin = start > 0 ? start : K5_GetRIN(1, kRinIndividual, kNavThisOrNext);
    picker.m_nStartRIN = rin;
    CIndividual ind;
    if (rin > 0 && K5_LoadIndividual(rin, &ind, 6) > 0) {
        CString given = ind.GetGivenNames();
        // The picker is opened at the surname and the first given name: "Given Second" with
        // "Surname" becomes "Surname, Given". A blank at the very start doesn't cut anything.
        const int blank = given.Find(L' ');
        if (blank > 0) given = given.Left(blank);
        picker.m_strText2 = ind.GetSurname() + L", " + given;
    }
    ExportDialogServices& services = GetExportDialogServices();
    const int former = showOrdinances ? services.setShowOrdinances(1) : 0;
    const INT_PTR answer = picker.DoModal();
    // The former preference goes back before the answer is looked at, so a cancelled picker
    // restores it too.
    if (showOrdinances) services.setShowOrdinances(former);
    if (answer != IDOK) return -1;
    return picker.m_nChosenRIN;
}

int SelectionCount(const CSearchFilter* selection)
{
    // No selection and a selection without a result set both count as 0, which is what keeps the
    // export button disabled in ShowCount.
    return selection && selection->HasSet(CSearchFilter::kResultSet) ? selection->GetCount(CSearchFilter::kResultSet) : 0;
}

} // namespace

ExportDialogServices& GetExportDialogServices()
{
    // Built at the first call and kept until the program ends. The reference leads to that one
    // object, so a change made through it holds for later callers.
    static ExportDialogServices services = MakeDefaults();
    return services;
}

// ---- small dialogs ----------------------------------------------------------------------------

BOOL CExportInfoDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CString text = LoadTextFileResource(m_nText);
    ::SetDlgItemTextW(m_hWnd, (int)m_nControl, text);
    return TRUE;
}

BOOL CSubmissionOptionsDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // Centred on the parent, then down until its bottom meets the parent's.
    CWnd* parent = GetParent();
    if (parent) {
        RECT mine, theirs;
        ::GetWindowRect(m_hWnd, &mine);
        ::GetWindowRect(parent->GetSafeHwnd(), &theirs);
        // With a parent from 100 to 900 and a width of 400, x is 100 + (800 - 400) / 2 = 300; with
        // the parent's bottom at 700 and a height of 200, the top comes to 500. The size passed as
        // 0, 0 is ignored because of SWP_NOSIZE.
        const int width = mine.right - mine.left, height = mine.bottom - mine.top;
        const int x = theirs.left + (theirs.right - theirs.left - width) / 2;
        ::SetWindowPos(m_hWnd, nullptr, x, theirs.bottom - height, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return TRUE;
}

void CSubmissionOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    // The exchange runs both ways: it fills the boxes at the start and stores them on OK.
    // AskSubmissionOptions reads the members after the window has closed.
    DDX_Check(pDX, IDC_TEMPLE_ALL_ORDINANCES, m_bAllOrdinances);
    DDX_Check(pDX, IDC_TEMPLE_WRITE_LOG, m_bWriteLog);
    DDX_Check(pDX, IDC_TEMPLE_MARK_SUBMITTED, m_bMarkSubmitted);
}

// ---- the export dialog -----------------------------------------------------------------------

const UINT CGedcomExportDlg::kBoxIds[kBoxCount] = {IDC_EXPORT_NOTES,        IDC_EXPORT_SUBMITTER, IDC_EXPORT_SOURCES,
                                                   IDC_EXPORT_CONFIDENTIAL, IDC_EXPORT_MULTIMEDIA,
                                                   IDC_EXPORT_ADDRESS,      IDC_EXPORT_ORDINANCES, IDC_EXPORT_LIVING};

// The position buttons share one handler, so their control numbers must be consecutive: OnPosition
// works the position out from the distance to the first.
BEGIN_MESSAGE_MAP(CGedcomExportDlg, CKyvDialog)
    ON_COMMAND_RANGE(IDC_EXPORT_POSITION_FIRST, IDC_EXPORT_POSITION_FIRST + kExportPositions - 1, OnPosition)
    ON_BN_CLICKED(IDC_EXPORT_LIVING, OnLiving)
    ON_BN_CLICKED(IDC_EXPORT_WHOLE_FILE, OnWholeFile)
    ON_BN_CLICKED(IDC_EXPORT_SELECTION, OnSelection)
    ON_BN_CLICKED(IDC_EXPORT_SELECT, OnSelect)
    ON_BN_CLICKED(IDC_EXPORT_GO, OnExport)
END_MESSAGE_MAP()

CGedcomExportDlg::CGedcomExportDlg(CWnd* parent, CSearchFilter* selection, const std::wstring& selectionName,
                                   const std::wstring& familyPath)
    : CKyvDialog(IDD_GEDCOM_EXPORT, parent), m_pSelection(selection), m_selectionName(selectionName),
      m_familyPath(familyPath)
{
    // The boxes all start ticked; OnInitDialog then takes the ordinances back where the preference
    // is off.
    for (bool& m : m_members) m = true;
}

void CGedcomExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CKyvDialog::DoDataExchange(pDX);
    // Only the way from the window to the members is done here. The other way is in OnInitDialog,
    // which needs the character set list filled first.
    if (!pDX->m_bSaveAndValidate || !m_hWnd) return;
    for (int b = 0; b < kBoxCount; ++b) m_members[b] = IsDlgButtonChecked(m_hWnd, (int)kBoxIds[b]) == BST_CHECKED;
    m_bNamesOfLiving = IsDlgButtonChecked(m_hWnd, IDC_EXPORT_NAMES_OF_LIVING) == BST_CHECKED;
    m_nRecords = IsDlgButtonChecked(m_hWnd, IDC_EXPORT_SELECTION) == BST_CHECKED ? 1 : 0;
    for (int p = 0; p < kExportPositions; ++p)
        if (IsDlgButtonChecked(m_hWnd, IDC_EXPORT_POSITION_FIRST + p) == BST_CHECKED) m_nPosition = p;
    const LRESULT charset = SendDlgItemMessageW(m_hWnd, IDC_EXPORT_CHARSET, CB_GETCURSEL, 0, 0);
    // CB_ERR means no entry is selected, and the first character set is taken then.
    m_nCharset = charset == CB_ERR ? 0 : (int)charset;
}

BOOL CGedcomExportDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // The character sets from one string, "|" between them.
    const std::wstring sets = LoadStringText(IDS_EXPORT_CHARSETS);
    // For "A|B" the first round adds "A" and moves to 2, the second adds "B" and moves to 4, past
    // the size of 3. The place in the list becomes m_nCharset and goes into the options as it is,
    // so the order of the names in the string carries meaning.
    for (size_t at = 0; at <= sets.size();) {
        const size_t bar = std::min(sets.find(L'|', at), sets.size());
        SendDlgItemMessageW(m_hWnd, IDC_EXPORT_CHARSET, CB_ADDSTRING, 0, (LPARAM)sets.substr(at, bar - at).c_str());
        at = bar + 1;
    }
    SendDlgItemMessageW(m_hWnd, IDC_EXPORT_CHARSET, CB_SETCURSEL, 0, 0);
    for (int b = 0; b < kBoxCount; ++b) CheckDlgButton(m_hWnd, (int)kBoxIds[b], m_members[b] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_EXPORT_NAMES_OF_LIVING, m_bNamesOfLiving ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_EXPORT_POSITION_FIRST + m_nPosition, BST_CHECKED);
    CheckDlgButton(m_hWnd, IDC_EXPORT_WHOLE_FILE, BST_CHECKED);
    if (!GetShowOrdinances()) {
        // Hiding the box isn't enough: the member must be false as well, because OnPosition hands
        // the members to ApplyExportPosition further down.
        m_members[kBoxOrdinances] = false;
        CheckDlgButton(m_hWnd, IDC_EXPORT_ORDINANCES, BST_UNCHECKED);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_ORDINANCES), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_POSITION_FIRST + kPositionTempleAnsel), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_POSITION_FIRST + kPositionTempleUtf8), SW_HIDE);
    }
    if (!m_selectionName.empty()) {
        CString label;
        GetDlgItemText(IDC_EXPORT_SELECTION_NAME, label);
        ::SetDlgItemTextW(m_hWnd, IDC_EXPORT_SELECTION_NAME, (std::wstring((const wchar_t*)label) + L" - " + m_selectionName).c_str());
    }
    ::SetDlgItemTextW(m_hWnd, IDC_EXPORT_COUNT, LoadStringText(IDS_EXPORT_WHOLE_FILE).c_str());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_SELECT), FALSE);
    // The enabled states are not set one by one at the start; they come from the same handler that
    // answers a click, so the first position and later ones follow the same rules.
    OnPosition(IDC_EXPORT_POSITION_FIRST + m_nPosition);
    OnLiving();
    return TRUE;
}

void CGedcomExportDlg::OnPosition(UINT id)
{
    const int position = (int)id - IDC_EXPORT_POSITION_FIRST;
    // A number outside the range changes nothing, so m_nPosition remains a valid index for
    // GetExportPosition.
    if (position < 0 || position >= kExportPositions) return;
    m_nPosition = position;
    for (int p = 0; p < kExportPositions; ++p)
        CheckDlgButton(m_hWnd, IDC_EXPORT_POSITION_FIRST + p, p == position ? BST_CHECKED : BST_UNCHECKED);
    ExportBoxes boxes;
    // The ticks are read from the window first, so the rules for the new position start from what
    // the user sees. ApplyExportPosition works on this struct, and the loop after it carries the
    // result back to the controls.
    for (int b = 0; b < kBoxCount; ++b) boxes.checked[b] = IsDlgButtonChecked(m_hWnd, (int)kBoxIds[b]) == BST_CHECKED;
    ApplyExportPosition(position, m_members, GetShowOrdinances() != 0, boxes);
    for (int b = 0; b < kBoxCount; ++b) {
        CheckDlgButton(m_hWnd, (int)kBoxIds[b], boxes.checked[b] ? BST_CHECKED : BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(m_hWnd, (int)kBoxIds[b]), boxes.enabled[b]);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_CHARSET), position == kPositionOther);
    if (position == kPositionTempleAnsel || position == kPositionTempleUtf8) {
        // CheckDlgButton sends no click message, so OnSelection is called by hand; without it
        // m_nRecords, the count and the buttons would still stand for the whole file.
        CheckDlgButton(m_hWnd, IDC_EXPORT_WHOLE_FILE, BST_UNCHECKED);
        CheckDlgButton(m_hWnd, IDC_EXPORT_SELECTION, BST_CHECKED);
        OnSelection();
    }
    // The rules above may have changed the box for living people, again without a click, so the
    // box for their names has to be brought in line.
    OnLiving();
}

void CGedcomExportDlg::OnLiving()
{
    const bool living = IsDlgButtonChecked(m_hWnd, IDC_EXPORT_LIVING) == BST_CHECKED;
    // Exporting living people in full includes their names, so that box is ticked and locked.
    // Taking the tick away unlocks it but leaves it ticked.
    if (living) CheckDlgButton(m_hWnd, IDC_EXPORT_NAMES_OF_LIVING, BST_CHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_NAMES_OF_LIVING), !living);
}

void CGedcomExportDlg::OnWholeFile()
{
    // The whole file needs no count, so the export button is enabled outright, even if an empty
    // selection had disabled it before.
    m_nRecords = 0;
    ::SetDlgItemTextW(m_hWnd, IDC_EXPORT_COUNT, LoadStringText(IDS_EXPORT_WHOLE_FILE).c_str());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_GO), TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_SELECT), FALSE);
}

void CGedcomExportDlg::ShowCount()
{
    // Used in selection mode: an empty selection disables the export button until there is someone
    // in it.
    const int count = SelectionCount(m_pSelection);
    ::SetDlgItemTextW(m_hWnd, IDC_EXPORT_COUNT, std::to_wstring(count).c_str());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_GO), count > 0);
}

void CGedcomExportDlg::OnSelection()
{
    m_nRecords = 1;
    ShowCount();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EXPORT_SELECT), TRUE);
}

void CGedcomExportDlg::OnSelect()
{
    // A person picked earlier in this dialog comes before the one selected in the program.
    const LONG start = m_nStartPerson > 0 ? m_nStartPerson : GetSelectedIndividual();
    const bool temple = m_nPosition == kPositionTempleAnsel || m_nPosition == kPositionTempleUtf8;
    const LONG chosen = PickPerson(this, start, temple);
    // A cancelled picker leaves the dialog as it was, while the answer 0, no person, closes the
    // whole export dialog as cancelled.
    if (chosen < 0) return;
    if (chosen == 0) {
        EndDialog(IDCANCEL);
        return;
    }
    m_nStartPerson = chosen;
    std::wstring label = LoadStringText(IDS_EXPORT_SELECTED);
    if (!m_selectionName.empty()) label += L" - " + m_selectionName;
    ::SetDlgItemTextW(m_hWnd, IDC_EXPORT_SELECTION_NAME, label.c_str());
    // The count is read again after the picker has closed, and the export button follows it.
    ShowCount();
}

GedcomOptions CGedcomExportDlg::OptionsOfPosition() const
{
    const ExportPosition& p = GetExportPosition(m_nPosition);
    GedcomOptions o;
    o.destination = p.destination;
    o.version = p.version;
    // A negative character set in the position table leaves the choice to the user's list;
    // otherwise the position decides and the list is ignored.
    o.charset = p.charset < 0 ? m_nCharset : p.charset;
    o.notes = m_members[kBoxNotes];
    o.submitter = m_members[kBoxSubmitter];
    o.sources = m_members[kBoxSources];
    o.confidential = m_members[kBoxConfidential];
    o.multimedia = m_members[kBoxMultimedia];
    o.address = m_members[kBoxAddress];
    o.ordinances = m_members[kBoxOrdinances];
    o.living = m_members[kBoxLiving];
    o.namesOfLiving = m_bNamesOfLiving;
    return o;
}

void CGedcomExportDlg::OnExport()
{
    // Brings the members up to date with the window; the checks and options below read the
    // members, not the controls.
    UpdateData(TRUE);
    if (const UINT inserted = CharacterSetQuestion(m_nPosition, m_nCharset)) {
        CString text;
        text.FormatMessage(IDS_EXPORT_CHARSET_QUESTION, LoadStringText(inserted).c_str());
        // Any answer but Yes returns to the dialog, which is still open, so another character set
        // can be chosen. The same holds for the other early returns before EndDialog.
        if (Message(this, (const wchar_t*)text, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    }
    if (m_members[kBoxSubmitter] && !EnsureSubmitter(this)) return;
    // The whole file is exported without a selection object: keeps (1).
    const CSearchFilter* selection = m_nRecords == 1 ? m_pSelection : nullptr;
    // Built before the submission dialog, which then adds its three answers to this copy.
    GedcomOptions options = OptionsOfPosition();
    const bool temple = m_nPosition == kPositionTempleAnsel || m_nPosition == kPositionTempleUtf8;
    if (m_nPosition == kPositionArchive) {
        if (!ShowInfo(this, IDD_ARCHIVE_INFO_FIRST, IDR_ARCHIVE_INFO_FIRST, IDC_ARCHIVE_INFO_FIRST) ||
            !ShowInfo(this, IDD_ARCHIVE_INFO_SECOND, IDR_ARCHIVE_INFO_SECOND, IDC_ARCHIVE_INFO_SECOND))
            return;
        Message(this, (const wchar_t*)LoadTextFileResource(IDR_ARCHIVE_NOTICE), MB_OK | MB_ICONINFORMATION);
    } else if (temple) {
        if (!ShowInfo(this, IDD_TEMPLE_INFO_BEFORE, IDR_TEMPLE_INFO_BEFORE, IDC_TEMPLE_INFO_BEFORE) ||
            !AskSubmissionOptions(this, options))
            return;
    }
    if (m_nPosition == kPositionHandheld) {
        // EndDialog only lets the modal loop finish once this handler returns. The export
        // therefore still runs from here, and messages from now on take the parent as their owner.
        EndDialog(IDOK);
        const HandheldExport e = RunHandheldExport(options, m_familyPath, selection, nullptr);
        // A run that comes back with a message doesn't count as exported. The file is opened only
        // when there is no message.
        m_nExported = e.exported && !e.messageId ? 1 : 0;
        if (e.messageId) {
            CString text;
            text.FormatMessage(e.messageId, e.pdbPath.c_str());
            Message(GetParent(), (const wchar_t*)text, MB_OK | MB_ICONWARNING);
        } else {
            GetExportDialogServices().openFile(e.pdbPath);
        }
        return;
    }
    // The choice works on a local copy, so a refused or cancelled one leaves the remembered output
    // path alone.
    std::wstring path = m_outputPath;
    if (!ChooseCheckedOutput(this, m_nPosition, m_familyPath, path)) return;
    m_outputPath = path;
    EndDialog(IDOK);
    // The dialog has already been ended with IDOK, so a failed run shows in m_nExported and not in
    // the result of DoModal.
    m_nExported = RunWriter(options, path, m_familyPath, selection, GetParent(), &m_logPath);
    if (m_nPosition == kPositionArchive) ShowInfo(GetParent(), IDD_ARCHIVE_INFO_AFTER, IDR_ARCHIVE_INFO_AFTER, IDC_ARCHIVE_INFO_AFTER);
    else if (temple) AfterSubmission(GetParent(), options, m_logPath);
}

INT_PTR RunGedcomExportDialog(CWnd* parent, CSearchFilter* selection, const std::wstring& selectionName,
                              const std::wstring& familyPath)
{
    CGedcomExportDlg dlg(parent, selection, selectionName, familyPath);
    // The answer is how the dialog was closed. Whether the export succeeded is known to the dialog
    // object, which ends here.
    return dlg.DoModal();
}

int ExportOrdinanceGedcom(CWnd* parent, LONG rin, CSearchFilter* selection, const std::wstring& familyPath)
{
    if (!ShowInfo(parent, IDD_TEMPLE_INFO_BEFORE, IDR_TEMPLE_INFO_BEFORE, IDC_TEMPLE_INFO_BEFORE)) return 0;
    // A cancelled picker gives -1 and no person gives 0; both end here. The number picked isn't
    // used further: the run works from the selection, which must hold at least one person.
    if (PickPerson(parent, rin, true) <= 0 || SelectionCount(selection) < 1) return 0;
    if (!EnsureSubmitter(parent)) return 0;
    GedcomOptions options;
    // These settings stand in for the boxes of the export dialog, which isn't shown on this path.
    // What isn't set here keeps its default, apart from the three answers of the submission
    // dialog.
    options.destination = kDestTemple;
    options.version = 1;
    options.charset = kGedcomUtf8;
    options.ordinances = options.living = options.submitter = 1;
    if (!AskSubmissionOptions(parent, options)) return 0;
    std::wstring path;
    if (!ChooseCheckedOutput(parent, kPositionTempleUtf8, familyPath, path)) return 0;
    std::wstring logPath;
    const int ok = RunWriter(options, path, familyPath, selection, parent, &logPath);
    // Follows whatever the result was, so the closing information appears after a failed run too;
    // the caller learns of the failure through the returned value.
    AfterSubmission(parent, options, logPath);
    return ok;
}
