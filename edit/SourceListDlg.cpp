// edit/SourceListDlg.cpp
// The source list (SourceListDlg.h).
#include "edit/SourceListDlg.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/engine/TextKeys.h"
#include "edit/FileWrites.h"
#include "edit/SourceDialogText.h"
#include "edit/SourceEditDlg.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"


namespace {

LRESULT Combo(HWND dlg, UINT message, WPARAM w = 0, LPARAM l = 0)
{
    return ::SendDlgItemMessageW(dlg, IDC_SRCLIST_COMBO, message, w, l);
}

// The family file's order of source titles (its source tree's collation).
bool TitleBefore(const CString& a, const CString& b) { return CompareStringsLoose(a, b) == 2; }

} // namespace

int CountCitationsOfSource(LONG source)
{
    int count = 0;
    CitationRecord cit;
    // Deleted records leave gaps, so the highest number is not the count of citations, and each
    // live one must be read. With 5 the highest, 2 deleted and only 4 and 5 naming the source, the
    // result is 2.
    for (LONG c = K5_GetHighestRecordNumber(kKindCitation); c >= 1; --c) {
        if (K5_IsRecordDeleted(kKindCitation, c)) continue;
        if (K5_GetRecord(c, kKindCitation, RecordRef(&cit)) == 1 && cit.m_nSource == source) ++count;
    }
    return count;
}

BEGIN_MESSAGE_MAP(CSourceListDlg, CKyvDialog)
    ON_MESSAGE(kMsgSourceListFill, OnFill)
    ON_CBN_SELCHANGE(IDC_SRCLIST_COMBO, OnSelChange)
    ON_BN_CLICKED(IDC_SRCLIST_USE_REMEMBERED, OnUseRemembered)
    ON_BN_CLICKED(IDC_SRCLIST_NEW, OnNew)
    ON_BN_CLICKED(IDC_SRCLIST_COPY, OnCopy)
    ON_BN_CLICKED(IDC_SRCLIST_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_SRCLIST_DELETE, OnDelete)
END_MESSAGE_MAP()

CSourceListDlg::CSourceListDlg(CWnd* pParent) : CKyvDialog(IDD_SOURCE_LIST, pParent)
{
    // After these two lines m_pCache is not null, so the other methods use it without a test.
    m_pCache = GetDocumentSourceCache();
    if (!m_pCache) m_pCache = &m_ownCache;
}

BOOL CSourceListDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // The dialog either picks a source (m_bSelect) or manages the list; OnOK follows the same
    // flag.
    if (!m_bSelect) {
        const std::wstring title = LoadStringText(IDS_SRC_LIST_TITLE);
        ::SetWindowTextW(m_hWnd, title.c_str());
        ::SetDlgItemTextW(m_hWnd, IDC_SRCLIST_HEADING, title.c_str());
        ShowAsManager(m_hWnd, IDC_SRCLIST_EDIT);
    } else if (!m_strSubtitle.IsEmpty()) {
        ::SetDlgItemTextW(m_hWnd, IDC_SRCLIST_HEADING, GetItemText(m_hWnd, IDC_SRCLIST_HEADING) + m_strSubtitle);
    }
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SRCLIST_USE_REMEMBERED),
                 m_bSelect && m_bRememberedAvailable ? SW_SHOW : SW_HIDE);
    // Edit stays enabled in a read-only file: the editor then disables its own OK and serves for
    // viewing.
    if (FamilyFileReadOnly())
        for (int id : {IDC_SRCLIST_NEW, IDC_SRCLIST_COPY, IDC_SRCLIST_DELETE}) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    ::SetDlgItemTextW(m_hWnd, IDC_SRCLIST_CAPTION, m_strCaption);
    ::PostMessageW(m_hWnd, kMsgSourceListFill, 0, 0);
    return TRUE;
}

// Runs from the message that OnInitDialog posts, so the setup of the dialog has ended before the
// reading starts.
LRESULT CSourceListDlg::OnFill(WPARAM, LPARAM)
{
    Combo(m_hWnd, CB_RESETCONTENT);
    // (2): the family file's list is read only while the cache is not filled.
    if (!m_pCache->EnsureFilled()) {
        ShowMessageId(IDS_SRC_LIST_UNREADABLE, MB_ICONEXCLAMATION);
        return 0;
    }
    // The cache is in the family file's title order: the titles are
    // appended as they come (no sorting, no sorted combo box).
    ::SendDlgItemMessageW(m_hWnd, IDC_SRCLIST_COMBO, WM_SETREDRAW, FALSE, 0);
    // Reserves memory for all items in advance. The 64 bytes for each title are only an estimate;
    // longer titles still go in.
    Combo(m_hWnd, CB_INITSTORAGE, (WPARAM)m_pCache->GetSize(), (LPARAM)m_pCache->GetSize() * 64);
    for (int i = 0; i < m_pCache->GetSize(); ++i) {
        const SourceCacheEntry* e = m_pCache->GetAt(i);
        const int item = (int)Combo(m_hWnd, CB_ADDSTRING, 0, (LPARAM)(LPCWSTR)e->title);
        if (item >= 0) Combo(m_hWnd, CB_SETITEMDATA, (WPARAM)item, (LPARAM)e->nRecord);   // (1)
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_SRCLIST_COMBO, WM_SETREDRAW, TRUE, 0);
    // In an empty list this selects nothing, and ShowSelected then blanks the fields.
    Combo(m_hWnd, CB_SETCURSEL, 0);
    ShowSelected();
    return 0;
}

int CSourceListDlg::AddItem(const CString& title, LONG number)
{
    // Its place in the title order, found by halving.
    int low = 0, high = (int)Combo(m_hWnd, CB_GETCOUNT);
    while (low < high) {
        const int mid = (low + high) / 2;
        // An equal title counts as standing before the new one, as in the cache's Insert, so both
        // orders agree. Adding B to A, B, C: mid 1 is equal and sets low to 2, mid 2 is C and sets
        // high to 2, so the new B goes to index 2, behind the old one.
        if (!TitleBefore(title, ItemTitle(mid)))
            low = mid + 1;
        else
            high = mid;
    }
    // CB_INSERTSTRING uses the index given, where CB_ADDSTRING would append the title at the end.
    const int i = (int)Combo(m_hWnd, CB_INSERTSTRING, (WPARAM)low, (LPARAM)(LPCWSTR)title);
    if (i >= 0) Combo(m_hWnd, CB_SETITEMDATA, (WPARAM)i, (LPARAM)number);   // (1)
    return i;
}

CString CSourceListDlg::ItemTitle(int index) const
{
    const int length = (int)Combo(m_hWnd, CB_GETLBTEXTLEN, (WPARAM)index);
    if (length <= 0) return CString();
    // The reported length leaves out the closing null that CB_GETLBTEXT writes, hence one
    // character more. The length may also be larger than the real one, so the result is taken only
    // up to the null.
    std::wstring text((size_t)length + 1, L'\0');
    Combo(m_hWnd, CB_GETLBTEXT, (WPARAM)index, (LPARAM)&text[0]);
    return CString(text.c_str());
}

LONG CSourceListDlg::Selected() const
{
    const LRESULT i = Combo(m_hWnd, CB_GETCURSEL);
    // 0 can stand for no selection because record numbers start at 1.
    return i == CB_ERR ? 0 : (LONG)Combo(m_hWnd, CB_GETITEMDATA, (WPARAM)i);
}

// A number that is not in the list leaves the selection as it is.
void CSourceListDlg::SelectNumber(LONG number)
{
    const int count = (int)Combo(m_hWnd, CB_GETCOUNT);
    for (int i = 0; i < count; ++i)
        if ((LONG)Combo(m_hWnd, CB_GETITEMDATA, (WPARAM)i) == number) {
            Combo(m_hWnd, CB_SETCURSEL, (WPARAM)i);
            break;
        }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the fields must be refreshed here.
    ShowSelected();
}

void CSourceListDlg::ShowSelected()
{
    SourceRecord src;
    if (const LONG n = Selected()) K5_GetRecord(n, kKindSource, RecordRef(&src));
    ::SetDlgItemTextW(m_hWnd, IDC_SRCLIST_TITLE, src.m_title);
    ::SetDlgItemTextW(m_hWnd, IDC_SRCLIST_AUTHOR, src.m_author);
    ::SetDlgItemTextW(m_hWnd, IDC_SRCLIST_PUBLICATION, src.m_publication);
    ::SetDlgItemTextW(m_hWnd, IDC_SRCLIST_NOTES, src.m_notes);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_SRCLIST_COMBO));
}

void CSourceListDlg::OnSelChange() { ShowSelected(); }

void CSourceListDlg::OnOK()
{
    if (!m_bSelect) {   // Enter edits
        OnEdit();
        return;
    }
    m_nChosen = Selected();
    if (m_nChosen <= 0) {
        ShowMessageId(IDS_SRC_SELECT_NONE, MB_ICONINFORMATION);
        return;
    }
    CKyvDialog::OnOK();
}

void CSourceListDlg::OnUseRemembered()
{
    m_bUseRemembered = true;
    // Unlike in OnOK, having no selection is accepted here: m_nChosen is then 0 and
    // m_bUseRemembered marks the answer.
    m_nChosen = Selected();
    CKyvDialog::OnOK();
}

void CSourceListDlg::OnNew()
{
    if (!CheckEditPassword()) return;
    CSourceEditDlg dlg(this, 0);
    if (dlg.DoModal() != IDOK || dlg.m_nRecord <= 0) return;
    // The editor updates only the document's cache, and m_pCache may be m_ownCache. Update
    // replaces the entry by its number, so doing it twice leaves no duplicate.
    m_pCache->Update(dlg.m_src);
    AddItem(dlg.m_src.m_title, dlg.m_nRecord);
    SelectNumber(dlg.m_nRecord);
}

void CSourceListDlg::OnCopy()
{
    const LONG n = Selected();
    if (n <= 0) {
        ShowMessageId(IDS_SRC_COPY_NONE, MB_ICONINFORMATION);
        return;
    }
    if (!CheckEditPassword()) return;
    SourceRecord src;
    K5_GetRecord(n, kKindSource, RecordRef(&src));
    // The copy gets its own pictures: the media chain is not shared.
    src.SetMediaItems(nullptr, 1);
    const LONG copy = K5_AddRecord(kKindSource, 0, RecordRef(&src));
    if (copy <= 0) {
        ShowMessageId(IDS_SRC_COPY_FAILED, MB_ICONINFORMATION);
        return;
    }
    src.m_nRecord = copy;
    // The number is new, so there is no entry to replace. Add also keeps the source's own flag,
    // which Update would set to 1.
    m_pCache->Add(src);
    AddItem(src.m_title, copy);
    SelectNumber(copy);
    // OnEdit works on the selection, so the copy had to be selected first. The copy is already
    // stored: Cancel in the editor keeps it under the old title.
    OnEdit();
}

void CSourceListDlg::OnEdit()
{
    const LONG n = Selected();
    if (n <= 0) {
        ShowMessageId(IDS_SRC_EDIT_NONE, MB_ICONINFORMATION);
        return;
    }
    const int i = (int)Combo(m_hWnd, CB_GETCURSEL);
    // Kept to tell, after the editor has closed, whether the item must move.
    const CString before = ItemTitle(i);
    CSourceEditDlg dlg(this, n);
    if (dlg.DoModal() != IDOK) return;
    m_pCache->Update(dlg.m_src);
    if (dlg.m_src.m_title != before) {
        // A renamed source moves to its new place in the sorted list.
        Combo(m_hWnd, CB_DELETESTRING, (WPARAM)i);
        // The old item has to be gone by now, or the source would stand in the list twice.
        AddItem(dlg.m_src.m_title, n);
    }
    // Deleting the selected item also drops the selection, so the source is found again by its
    // number.
    SelectNumber(n);
}

void CSourceListDlg::OnDelete()
{
    const LONG n = Selected();
    if (n <= 0) {
        ShowMessageId(IDS_SRC_DELETE_NONE, MB_ICONINFORMATION);
        return;
    }
    // Comes before the count below, which reads through all citations.
    if (!CheckEditPassword() || !FamilyFileTakesWrites()) return;
    SourceRecord src;
    K5_GetRecord(n, kKindSource, RecordRef(&src));
    // The family file deletes the source's citations with it: the question
    // says how many go.
    const int citations = CountCitationsOfSource(n);
    CString ask;
    if (citations == 1)
        ask.Format(IDS_SRC_DELETE_CITATION, (LPCWSTR)src.m_title);
    else if (citations > 1)
        ask.Format(IDS_SRC_DELETE_CITATIONS, (LPCWSTR)src.m_title, citations);
    else
        ask.Format(IDS_SRC_DELETE_ASK, (LPCWSTR)src.m_title);
    if (ShowMessage(ask, MB_YESNO | MB_ICONQUESTION) != IDYES) return;   // no box shown deletes nothing
    // The cache and the combo box change only after the family file has deleted the source, so a
    // failed write leaves both in step with it.
    if (!WriteDone(K5_DeleteRecord(n, kKindSource))) return;
    m_pCache->Remove(n);   // by number (1)
    const int i = (int)Combo(m_hWnd, CB_GETCURSEL);
    Combo(m_hWnd, CB_DELETESTRING, (WPARAM)i);
    const int count = (int)Combo(m_hWnd, CB_GETCOUNT);
    // The next source moves up to index i and is selected. After the last of three, index 2, is
    // deleted, count is 2 and index 1 is taken. In a list that is now empty this gives -1, which
    // clears the selection.
    Combo(m_hWnd, CB_SETCURSEL, (WPARAM)(i < count ? i : count - 1));
    ShowSelected();
}
