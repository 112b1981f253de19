// ui/SettingsDialogs.cpp
// The open and save dialogs of named settings files (see the header; keeps
// (1) to (4)).
#include "ui/SettingsDialogs.h"

#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

namespace {

// The name part of an entry text: the text before a tab.
CString NameOfEntry(const CString& text)
{
    // Find returns -1 when there is no tab, and then the whole text is the name; "Summer\t12"
    // gives "Summer".
    int tab = text.Find(L'\t');
    return tab < 0 ? text : text.Left(tab);
}

void EnableItem(CWnd* dialog, int id, BOOL enable) { ::EnableWindow(::GetDlgItem(dialog->m_hWnd, id), enable); }

// Caption and prompt (control 975) when given.
void SetCaptionAndPrompt(CWnd* dialog, const CString& caption, const CString& prompt)
{
    if (!caption.IsEmpty())
        dialog->SetWindowText(caption);
    if (!prompt.IsEmpty())
        ::SetDlgItemTextW(dialog->m_hWnd, IDC_SETTINGS_PROMPT, prompt);
}

} // namespace

// ---- Open dialog -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COpenSettingsDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_SETTINGS_DELETE, OnDelete)
END_MESSAGE_MAP()

COpenSettingsDlg::COpenSettingsDlg(UINT templateId, CObject* owner, const wchar_t* extension, CWnd* pParent)
    : CKyvDialog(templateId, pParent), m_kind(extension, this, &COpenSettingsDlg::AddEntry), m_pOwner(owner)
{
}

COpenSettingsDlg::COpenSettingsDlg(UINT templateId, CObject* owner, wchar_t letter, CWnd* pParent)
    : CKyvDialog(templateId, pParent), m_kind(letter, this, &COpenSettingsDlg::AddEntry), m_pOwner(owner)
{
}

int COpenSettingsDlg::AddEntry(const CString& name, const CString& path)
{
    // The row is tied to its path through item data and not through its position in m_paths, so
    // deleting or reordering rows cannot pair a name with another file's path.
    int index = m_list.AddString(name);
    if (index < 0)
        return 0;
    // Each path sits in its own heap string, so the raw pointer stored with the row stays valid
    // when the vector grows and moves its elements. Strings held by value would leave earlier rows
    // pointing at freed memory.
    m_paths.push_back(std::make_unique<CString>(path));
    m_list.SetItemData(index, (DWORD_PTR)m_paths.back().get());
    return 1;
}

const CString* COpenSettingsDlg::EntryPath(int index) const
{
    // GetCurSel gives -1 when nothing is selected, so callers can pass its result straight in and
    // test for null.
    if (index < 0 || index >= m_list.GetCount())
        return nullptr;
    DWORD_PTR data = m_list.GetItemData(index);
    return data == (DWORD_PTR)LB_ERR ? nullptr : reinterpret_cast<const CString*>(data);
}

BOOL COpenSettingsDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow(m_pParentWnd);
    SetCaptionAndPrompt(this, m_strCaption, m_strPrompt);
    // The list must be attached before ListFiles runs, because each listed file comes back through
    // AddEntry, which adds to m_list.
    m_list.SubclassDlgItem(IDC_SETTINGS_LIST, this);
    if (m_kind.ListFiles() == 0) {
        EnableItem(this, IDC_SETTINGS_DELETE, FALSE);
        // Without an owner an empty list leaves nothing to confirm; with one, OK stays enabled and
        // closes the dialog with no entry chosen.
        if (!m_pOwner)
            EnableItem(this, IDOK, FALSE);
    }
    m_list.SetCurSel(0);
    const int tabStop = 120;
    m_list.SetTabStops(1, &tabStop);
    // This test comes after the listing, so a read-only family file disables Delete even when
    // files were found. Kinds in the program's folder are exempt.
    if (!m_kind.m_bProgramFolder && (GetFamilyFileReadOnlyFlag() & 1))
        EnableItem(this, IDC_SETTINGS_DELETE, FALSE);
    return TRUE;
}

void COpenSettingsDlg::OnDelete()
{
    int index = m_list.GetCurSel();
    const CString* path = EntryPath(index);
    if (!path)
        return;
    CString text, question;
    m_list.GetText(index, text);
    question.LoadString(IDS_SETTINGS_DELETE_ASK);
    if (ShowMessage(text + L"\n\n" + question, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Keeps (2): a file that stays on disk keeps its entry.
    if (!::DeleteFileW(*path) && ::GetFileAttributesW(*path) != INVALID_FILE_ATTRIBUTES) {
        ::MessageBeep(MB_ICONWARNING);
        // Reached only when the file still exists after the failed delete. A file that had already
        // vanished counts as deleted, and its row is removed below.
        return;
    }
    // Only the row goes; its path string stays in m_paths until the dialog is destroyed.
    m_list.DeleteString(index);
    int count = m_list.GetCount();
    if (count > 0) {
        // The selection stays at the same position, or moves to the new last row. With three rows,
        // deleting row 1 selects row 1 again, while deleting row 2 leaves a count of 2 and selects
        // row 1.
        m_list.SetCurSel(index < count ? index : count - 1);
    } else if (m_pOwner) {
        EnableItem(this, IDC_SETTINGS_DELETE, FALSE);
    } else {
        EndDialog(IDCANCEL);
    }
}

void COpenSettingsDlg::OnOK()
{
    int index = m_list.GetCurSel();
    // With no row selected the dialog still ends with IDOK, and the path and name keep their
    // earlier values.
    if (const CString* path = EntryPath(index)) {
        CString text;
        m_list.GetText(index, text);
        m_kind.m_strPath = *path;
        m_strName = NameOfEntry(text);
    }
    EndDialog(IDOK);
}

COpenSettingsFileDlg::COpenSettingsFileDlg(CObject* owner, const wchar_t* extension, CWnd* pParent)
    : COpenSettingsDlg(IDD_OPEN_SETTINGS, owner, extension, pParent)
{
}

COpenSettingsFileDlg::COpenSettingsFileDlg(CObject* owner, wchar_t letter, CWnd* pParent)
    : COpenSettingsDlg(IDD_OPEN_SETTINGS, owner, letter, pParent)
{
}

// ---- Save dialog -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSaveSettingsDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_SETTINGS_REPLACE, OnReplace)
    ON_EN_CHANGE(IDC_SETTINGS_NAME, OnNameChange)
END_MESSAGE_MAP()

CSaveSettingsDlg::CSaveSettingsDlg(const wchar_t* extension, CWnd* pParent)
    : CKyvDialog(IDD_SAVE_SETTINGS, pParent), m_kind(extension, this, &CSaveSettingsDlg::AddNamePath)
{
    // The rich-edit window class must be registered before the template is instantiated, or
    // creating the dialog fails.
    LoadRichEditLibrary();
}

CSaveSettingsDlg::CSaveSettingsDlg(wchar_t letter, CWnd* pParent)
    : CKyvDialog(IDD_SAVE_SETTINGS, pParent), m_kind(letter, this, &CSaveSettingsDlg::AddNamePath)
{
    LoadRichEditLibrary();
}

int CSaveSettingsDlg::AddNamePath(const CString& name, const CString& path)
{
    m_listed.emplace_back(name, path);
    return 1;
}

BOOL CSaveSettingsDlg::IsNewName(const CString& name) const
{
    if (name.IsEmpty())
        return FALSE;
    for (const auto& entry : m_listed)
        if (entry.first.CompareNoCase(name) == 0)
            return FALSE;
    return TRUE;
}

INT_PTR CSaveSettingsDlg::SaveOrAsk(BOOL quiet)
{
    // The same object may be asked to save more than once; without this, names from the previous
    // listing would be kept and repeated. Nothing else fills m_listed except the listing below, so
    // calling DoModal directly would treat every non-empty name as new.
    m_listed.clear();
    // ListFiles has to stay first in this condition: it fills m_listed, which both IsNewName and
    // the dialog's buttons depend on. Testing quiet first would skip the listing whenever quiet is
    // off.
    if (m_kind.ListFiles() > 0 && quiet && IsNewName(m_strName)) {
        // The 1 returned on success equals IDOK, so callers can test the quiet and the interactive
        // result alike.
        if (m_kind.CreateFile(m_strName))
            return 1;
        // A file that could not be created is reported, never taken as ready.
        ShowMessageId(IDS_SETTINGS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    return DoModal();
}

CString CSaveSettingsDlg::FieldText()
{
    // The field's limit holds the typing; text put in by other means is cut
    // to the same length, so every accepted name is listed again (4).
    CString text;
    m_field.GetText(text);
    return text.Left(kMaxSettingsName);
}

BOOL CSaveSettingsDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    SetCaptionAndPrompt(this, m_strCaption, m_strPrompt);
    m_field.SubclassDlgItem(IDC_SETTINGS_NAME, this);
    m_field.InitControl(1);
    m_field.LimitText(kMaxSettingsName);
    // The limit set above restrains typing but not text set by the program, so the initial name is
    // cut here as well.
    m_field.SetText(m_strName.Left(kMaxSettingsName));
    UpdateButtons();
    return TRUE;
}

void CSaveSettingsDlg::UpdateButtons()
{
    // Exactly one of the two buttons is enabled at a time, from the same test that OnOK repeats.
    BOOL isNew = IsNewName(FieldText());
    EnableItem(this, IDOK, isNew);
    EnableItem(this, IDC_SETTINGS_REPLACE, !isNew);
}

void CSaveSettingsDlg::OnNameChange() { UpdateButtons(); }

void CSaveSettingsDlg::OnOK()
{
    CString name = FieldText();
    if (!IsNewName(name))   // keeps (3): Enter on a listed or empty name does nothing
        return;
    if (!m_kind.CreateFile(name)) {
        ShowMessageId(IDS_SETTINGS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return;
    }
    // Assigned only once the file exists, so a cancelled or failed save leaves the caller's name
    // unchanged.
    m_strName = name;
    EndDialog(IDOK);
}

void CSaveSettingsDlg::OnReplace()
{
    CString name = FieldText();
    const std::pair<CString, CString>* found = nullptr;
    for (const auto& entry : m_listed)
        if (!name.IsEmpty() && entry.first.CompareNoCase(name) == 0) {
            // The pointer refers into m_listed and stays valid because nothing is added to the
            // list while this handler runs.
            found = &entry;
            break;
        }
    if (!found) {
        // An unlisted or empty name leaves the dialog open for another try, unlike a failed write
        // below, which closes it.
        ShowMessageId(IDS_SETTINGS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The header receives the name as typed, not as listed: typing "REPORT" over a listed "Report"
    // passes the new spelling with the old file's path. A result of 0 means success.
    if (WriteSettingsFileHeader(found->second, name, m_kind.m_bProgramFolder) != 0) {
        ShowMessageId(IDS_SETTINGS_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return;
    }
    m_kind.m_strPath = found->second;
    m_strName = name;
    EndDialog(IDOK);
}
