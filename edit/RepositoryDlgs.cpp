// edit/RepositoryDlgs.cpp
// The repository list and editor (RepositoryDlgs.h).
#include "edit/RepositoryDlgs.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "edit/FileWrites.h"
#include "edit/SourceDialogText.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"

#include <vector>

namespace {

LRESULT Combo(HWND dlg, UINT message, WPARAM w = 0, LPARAM l = 0)
{
    return ::SendDlgItemMessageW(dlg, IDC_REPLIST_COMBO, message, w, l);
}

} // namespace

CString JoinAddressLines(const RepositoryRecord& rep)
{
    // Steps back from the last line to the last filled one. The lines "A", "", "B", "" stop at
    // index 2 and give A, an empty line and B; four empty lines end at -1, so the loop below adds
    // nothing.
    int last = kRepositoryAddressLines - 1;
    while (last >= 0 && rep.m_address[last].IsEmpty()) --last;
    CString text;
    for (int i = 0; i <= last; ++i) {
        if (i) text += L"\r\n";
        text += rep.m_address[i];
    }
    return text;
}

bool SplitAddressLines(const CString& text, RepositoryRecord& rep)
{
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        // Dropping every CR lets CR LF and a lone LF both end a line once.
        if (c == L'\r') continue;
        if (c == L'\n') {
            lines.push_back(line);
            line.Empty();
        } else {
            line += c;
        }
    }
    // The text after the last line break counts as a line even when empty, so "A" followed by a
    // break gives two lines and an empty text gives one.
    lines.push_back(line);
    // All address lines are overwritten, so none of the record's earlier lines survives a shorter
    // address.
    for (int i = 0; i < kRepositoryAddressLines; ++i)
        rep.m_address[i] = i < (int)lines.size() ? lines[(size_t)i] : CString();
    // Surplus lines holding only blanks are accepted: an Enter after the fourth line still returns
    // true. Trim works on a copy of the line.
    for (size_t i = kRepositoryAddressLines; i < lines.size(); ++i)
        if (!CString(lines[i]).Trim().IsEmpty()) return false;
    return true;
}

// ---- Repository list ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRepositoryListDlg, CKyvDialog)
    ON_CBN_SELCHANGE(IDC_REPLIST_COMBO, OnSelChange)
    ON_BN_CLICKED(IDC_REPLIST_NEW, OnNew)
    ON_BN_CLICKED(IDC_REPLIST_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_REPLIST_DELETE, OnDelete)
END_MESSAGE_MAP()

CRepositoryListDlg::CRepositoryListDlg(CWnd* pParent, LONG preselected)
    : CKyvDialog(IDD_REPOSITORY_LIST, pParent), m_nPreselected(preselected)
{
}

BOOL CRepositoryListDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    if (m_bManage) {
        ::SetWindowTextW(m_hWnd, LoadStringText(IDS_REPO_LIST_TITLE).c_str());
        ShowAsManager(m_hWnd, IDC_REPLIST_EDIT);
    }
    // The Edit button is left alone here, so a repository of a read-only file can still be opened
    // and looked at; the editor disables its own OK.
    if (FamilyFileReadOnly()) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REPLIST_NEW), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REPLIST_DELETE), FALSE);
    }
    Fill(m_nPreselected);
    return TRUE;
}

bool CRepositoryListDlg::Fill(LONG select)
{
    Combo(m_hWnd, CB_RESETCONTENT);
    if (!m_bManage) {
        const int i = (int)Combo(m_hWnd, CB_ADDSTRING, 0, (LPARAM)LoadStringText(IDS_REPO_NONE).c_str());
        Combo(m_hWnd, CB_SETITEMDATA, (WPARAM)i, 0);
    }
    std::vector<int32_t> numbers;
    bool ok = K5_GetRecord(1, kKindRepositoryList, RecordRef(&numbers)) == 1;
    // After the message the rest still runs, so the list and the fields below it are in step with
    // whatever was read.
    if (!ok) ShowMessageId(IDS_REPO_LIST_UNREADABLE, MB_ICONEXCLAMATION);
    int selected = 0;
    RepositoryRecord rep;
    for (int32_t n : numbers) {
        // Unreadable repositories are left out, so an item's position can differ from its position
        // in the numbers; the record number must be taken from the item data.
        if (K5_GetRecord(n, kKindRepository, RecordRef(&rep)) != 1) continue;
        const int i = (int)Combo(m_hWnd, CB_ADDSTRING, 0, (LPARAM)(LPCWSTR)rep.m_name);
        Combo(m_hWnd, CB_SETITEMDATA, (WPARAM)i, (LPARAM)n);
        if (n == select) selected = i;
    }
    Combo(m_hWnd, CB_SETCURSEL, (WPARAM)selected);
    // CB_SETCURSEL sends no selection-change notice, so the fields have to be refreshed by hand.
    ShowSelected();
    return ok;
}

LONG CRepositoryListDlg::Selected() const
{
    const LRESULT i = Combo(m_hWnd, CB_GETCURSEL);
    return i == CB_ERR ? 0 : (LONG)Combo(m_hWnd, CB_GETITEMDATA, (WPARAM)i);
}

void CRepositoryListDlg::ShowSelected()
{
    // Starts blank, so with nothing or the no-repository item selected the three fields are
    // cleared.
    RepositoryRecord rep;
    const LONG n = Selected();
    if (n > 0) K5_GetRecord(n, kKindRepository, RecordRef(&rep));
    ::SetDlgItemTextW(m_hWnd, IDC_REPLIST_NAME, rep.m_name);
    ::SetDlgItemTextW(m_hWnd, IDC_REPLIST_ADDRESS, JoinAddressLines(rep));
    ::SetDlgItemTextW(m_hWnd, IDC_REPLIST_PHONE, rep.m_phone);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REPLIST_EDIT), n > 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_REPLIST_DELETE), n > 0 && !FamilyFileReadOnly());
}

void CRepositoryListDlg::OnSelChange() { ShowSelected(); }

void CRepositoryListDlg::OnOK()
{
    if (m_bManage) {   // Enter edits
        OnEdit();
        return;
    }
    // Selected() returns 0 both for no selection and for the no-repository item. Only the second
    // is a valid choice, so the combo box is asked directly.
    if (Combo(m_hWnd, CB_GETCURSEL) == CB_ERR) {
        ShowMessageId(IDS_REPO_SELECT_NONE, MB_ICONINFORMATION);
        return;
    }
    m_nChosen = Selected();
    CKyvDialog::OnOK();
}

void CRepositoryListDlg::OnNew()
{
    if (!CheckEditPassword()) return;
    CRepositoryEditDlg dlg(this, 0);
    if (dlg.DoModal() == IDOK && dlg.m_nRecord > 0) Fill(dlg.m_nRecord);   // (2)
}

void CRepositoryListDlg::OnEdit()
{
    const LONG n = Selected();
    if (n <= 0) {
        ShowMessageId(IDS_REPO_EDIT_NONE, MB_ICONINFORMATION);
        return;
    }
    // No password is asked for here, since opening the editor stores nothing; its OK asks before
    // it writes.
    CRepositoryEditDlg dlg(this, n);
    if (dlg.DoModal() == IDOK) Fill(n);
}

void CRepositoryListDlg::OnDelete()
{
    const LONG n = Selected();
    if (n <= 0) {
        ShowMessageId(IDS_REPO_DELETE_NONE, MB_ICONINFORMATION);
        return;
    }
    if (!CheckEditPassword() || !FamilyFileTakesWrites()) return;
    RepositoryRecord rep;
    K5_GetRecord(n, kKindRepository, RecordRef(&rep));
    CString ask;
    ask.Format(IDS_REPO_DELETE_ASK, (LPCWSTR)rep.m_name);
    if (ShowMessage(ask, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The item leaves the list only once the deletion is reported as done.
    if (!WriteDone(K5_DeleteRecord(n, kKindRepository))) return;
    const int i = (int)Combo(m_hWnd, CB_GETCURSEL);
    Combo(m_hWnd, CB_DELETESTRING, (WPARAM)i);
    const int count = (int)Combo(m_hWnd, CB_GETCOUNT);
    // The next item moves up into the freed position and is selected. Deleting index 2 of three
    // items leaves a count of 2 and selects index 1; deleting the only item gives -1, which clears
    // the selection.
    Combo(m_hWnd, CB_SETCURSEL, (WPARAM)(i < count ? i : count - 1));
    ShowSelected();
}

// ---- Repository editor ----------------------------------------------------------------------

CRepositoryEditDlg::CRepositoryEditDlg(CWnd* pParent, LONG number)
    : CKyvDialog(IDD_REPOSITORY_EDIT, pParent), m_nRecord(number)
{
}

BOOL CRepositoryEditDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    if (m_nRecord > 0) K5_GetRecord(m_nRecord, kKindRepository, RecordRef(&m_rep));
    ::SetDlgItemTextW(m_hWnd, IDC_REPEDIT_NAME, m_rep.m_name);
    ::SetDlgItemTextW(m_hWnd, IDC_REPEDIT_ADDRESS, JoinAddressLines(m_rep));
    ::SetDlgItemTextW(m_hWnd, IDC_REPEDIT_PHONE, m_rep.m_phone);
    LimitItemText(m_hWnd, IDC_REPEDIT_NAME, kRepositoryNameBytes);
    LimitItemText(m_hWnd, IDC_REPEDIT_PHONE, kRepositoryPhoneBytes);
    if (FamilyFileReadOnly()) ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    return TRUE;
}

void CRepositoryEditDlg::OnOK()
{
    if (!CheckEditPassword() || !FamilyFileTakesWrites()) return;
    // The fields are collected in a copy, so an OK that is turned down leaves m_rep as it was;
    // m_rep takes the new values only after the write.
    RepositoryRecord rep = m_rep;
    if (!FitItemText(m_hWnd, IDC_REPEDIT_NAME, kRepositoryNameBytes, rep.m_name)) return;
    if (rep.m_name.IsEmpty()) {
        ShowMessageId(IDS_REPO_NAME_NEEDED, MB_ICONINFORMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_REPEDIT_NAME));
        return;
    }
    // A fifth line and lines too long for the file are never dropped
    // silently: the field shows what is kept and OK must be chosen again.
    const bool fourLines = SplitAddressLines(GetItemText(m_hWnd, IDC_REPEDIT_ADDRESS), rep);
    bool cut = false;
    // FitToBytes stands before the || so that it runs for every line; the other way round, the
    // lines after the first cut one would be skipped.
    for (CString& line : rep.m_address) cut = FitToBytes(line, kRepositoryAddressBytes) || cut;
    if (!fourLines || cut) {
        ::SetDlgItemTextW(m_hWnd, IDC_REPEDIT_ADDRESS, JoinAddressLines(rep));
        // When lines were both dropped and shortened, only the message about the fifth line
        // appears, though the field shows both changes.
        if (!fourLines) {
            ShowMessageId(IDS_REPO_FIFTH_LINE, MB_ICONINFORMATION);
        } else {
            SayTextCut(m_hWnd, IDC_REPEDIT_ADDRESS);
        }
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_REPEDIT_ADDRESS));
        return;
    }
    if (!FitItemText(m_hWnd, IDC_REPEDIT_PHONE, kRepositoryPhoneBytes, rep.m_phone)) return;
    if (m_nRecord <= 0) {
        // A new repository is added first to obtain its number, which then goes into the record
        // before the update below writes it.
        m_nRecord = K5_AddRecord(kKindRepository, 0, RecordRef(&rep));
        if (m_nRecord <= 0) {
            m_nRecord = 0;
            ShowMessageId(IDS_REPO_ADD_FAILED, MB_ICONINFORMATION);
            // Closing with Cancel keeps the list from being read again for a repository that was
            // not added.
            EndDialog(IDCANCEL);
            return;
        }
    }
    rep.m_nRecord = m_nRecord;
    // A failed update leaves the editor open. For a new repository m_nRecord is already set by
    // then, so the next OK updates that record instead of adding a second one.
    if (!WriteDone(K5_UpdateRecord(m_nRecord, kKindRepository, RecordRef(&rep)))) return;
    m_rep = rep;
    CKyvDialog::OnOK();
}
