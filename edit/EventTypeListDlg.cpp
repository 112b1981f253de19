// edit/EventTypeListDlg.cpp
// See EventTypeListDlg.h.
#include "edit/EventTypeListDlg.h"

#include <algorithm>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "edit/EventTypeDlg.h"
#include "edit/FileWrites.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"

namespace {

// Runs the dialog that lists the event types of one owner letter, either to pick one or to add,
// change and delete them. m_types owns the type objects, the list lines carry raw pointers to
// them, and m_names holds the name keys that the entry dialog is given for its duplicate check, so
// the three have to change together. Adding and deleting touch them only after the engine reports
// success. Editing changes the object first and reloads it from the file when the update fails.
bool FileIsReadOnly() { return (GetFamilyFileReadOnlyFlag() & 1) != 0; }

} // namespace

BEGIN_MESSAGE_MAP(CEventTypeListDlg, CKyvDialog)
    ON_LBN_SELCHANGE(IDC_ETL_LIST, OnSelChange)
    ON_LBN_DBLCLK(IDC_ETL_LIST, OnDoubleClick)
    ON_BN_CLICKED(IDC_ETL_ADD, OnAdd)
    ON_BN_CLICKED(IDC_ETL_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_ETL_DELETE, OnDelete)
END_MESSAGE_MAP()

CEventTypeListDlg::CEventTypeListDlg(const wchar_t* caption, char owner, CWnd* pParent, int)
    : CKyvDialog(IDD_EVENT_TYPE_LIST, pParent), m_caption(caption ? caption : L""), m_cOwner(owner == 'M' ? 'M' : 'I')
{
}

// GetCurSel answers -1 when nothing is selected, so callers can pass its result straight in and
// test for null. The pointer stays owned by m_types and dies with its entry there.
CEventType* CEventTypeListDlg::TypeAt(int index) const
{
    if (index < 0 || index >= m_list.GetCount())
        return nullptr;
    return reinterpret_cast<CEventType*>(m_list.GetItemData(index));
}

BOOL CEventTypeListDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    m_list.SubclassDlgItem(IDC_ETL_LIST, this);
    if (IsSelectionMode()) {
        SetDlgItemText(IDC_ETL_CAPTION, m_caption);
    } else {
        SetDlgItemText(IDC_ETL_CAPTION, LoadStringText(IDS_ET_LIST_LABEL).c_str());
        SetWindowText(LoadStringText(m_cOwner == 'M' ? IDS_ET_LIST_MARRIAGE : IDS_ET_LIST_INDIVIDUAL).c_str());
        // With OK hidden, Enter would have no useful target, so Edit becomes the default button.
        SetDefID(IDC_ETL_EDIT);
        HWND ok = ::GetDlgItem(m_hWnd, IDOK);
        ::EnableWindow(ok, FALSE);
        ::ShowWindow(ok, SW_HIDE);
        SetDlgItemText(IDCANCEL, LoadStringText(IDS_ET_CLOSE).c_str());
    }
    m_types = LoadEventTypesOf(m_cOwner);   // keeps (2)
    for (auto& type : m_types) {
        // The line number has to come from AddString: the list is sorted, so a loop counter would
        // tie the pointer to the wrong line.
        m_list.SetItemData(m_list.AddString(type->GetTitle()), reinterpret_cast<DWORD_PTR>(type.get()));
        m_names.Add(*type);
    }
    m_list.SetCurSel(0);
    if (FileIsReadOnly()) {
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ETL_ADD), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ETL_DELETE), FALSE);
    }
    UpdateButtons();
    return TRUE;
}

void CEventTypeListDlg::UpdateButtons()
{
    const CEventType* type = TypeAt(m_list.GetCurSel());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ETL_DELETE), type && !type->GetHasTag() && !FileIsReadOnly());
}

void CEventTypeListDlg::OnSelChange() { UpdateButtons(); }

void CEventTypeListDlg::OnDoubleClick()
{
    if (IsSelectionMode())
        OnOK();
    else
        OnEdit();
}

int CEventTypeListDlg::ListType(CEventType* type)
{
    // Selecting the new line makes the buttons, and a following edit or delete, refer to this
    // type.
    const int line = m_list.AddString(type->GetTitle());
    if (line >= 0) {
        m_list.SetItemData(line, reinterpret_cast<DWORD_PTR>(type));
        m_list.SetCurSel(line);
    }
    UpdateButtons();
    return line;
}

void CEventTypeListDlg::OnAdd()
{
    if (!FamilyFileTakesWrites())
        return;
    CEventTypeDlg dlg(m_cOwner, this);
    dlg.m_pNames = &m_names;
    if (dlg.DoModal() != IDOK)
        return;
    std::unique_ptr<CEventType> type(new CEventType);
    type->SetTitle(dlg.m_title);
    type->SetAbbreviation(dlg.m_abbreviation);
    type->SetOwnerLetter(m_cOwner);
    dlg.CopyTo(*type);
    // The record is made first. On a refusal the unique_ptr frees the object, and neither the list
    // nor the name sets have heard of it.
    const LONG number = K5_AddRecord(kKindEventType, 1, type.get());
    if (!RecordMade(number))
        return;
    type->SetRecordNumber(number);
    // The names are read before the move, because type is empty afterwards. Growing m_types moves
    // only the unique_ptrs, so the pointers held by the other lines stay valid.
    m_names.Add(*type);
    m_types.push_back(std::move(type));
    ListType(m_types.back().get());
}

void CEventTypeListDlg::OnEdit()
{
    const int line = m_list.GetCurSel();
    CEventType* type = TypeAt(line);
    if (!type)
        return;
    CEventTypeDlg dlg(m_cOwner, this);
    dlg.m_pNames = &m_names;
    dlg.FillFrom(*type);
    // In a read-only file the definition can still be opened and read; the refusal comes after OK,
    // before the type is touched.
    if (dlg.DoModal() != IDOK || !FamilyFileTakesWrites())
        return;
    // The old keys are taken while the type still has its old texts; later they could not be found
    // in the sets. The abbreviation falls back to the title, as EventTypeNameSets::Add stored it.
    const CString oldTitle = EventTypeNameKey(type->GetTitle());
    const CString oldAbbreviation = EventTypeNameKey(AbbreviationOrTitle(*type));
    bool relist = false;
    if (EventTypeNameKey(dlg.m_title) != oldTitle) {
        m_names.titles.erase(oldTitle);
        m_names.titles.insert(EventTypeNameKey(dlg.m_title));
        relist = true;
    }
    // A change of case only, such as "Census" to "CENSUS", leaves the key equal and skips the
    // block above, yet the line must show the new spelling.
    if (type->GetTitle() != dlg.m_title) {
        type->SetTitle(dlg.m_title);
        relist = true;
    }
    if (EventTypeNameKey(dlg.m_abbreviation) != oldAbbreviation) {
        m_names.abbreviations.erase(oldAbbreviation);
        m_names.abbreviations.insert(EventTypeNameKey(dlg.m_abbreviation));
        type->SetAbbreviation(dlg.m_abbreviation);
    }
    dlg.CopyTo(*type);   // the type keeps its GEDCOM tag
    // A built-in type has the tag flag 1, a changed built-in has the extra word 1. Restoring gives
    // 1 and 0, editing either kind gives 0 and 1, and a user's own type keeps both at 0.
    if (dlg.m_bRestored) {
        type->SetHasTag(1);
        type->SetExtraWord(0);
    } else if (type->GetHasTag() || type->GetExtraWord()) {
        type->SetExtraWord(1);
        type->SetHasTag(0);
    }
    if (!WriteDone(K5_UpdateRecord(type->GetRecordNumber(), kKindEventType, type, 0))) {
        type->Load(type->GetRecordNumber());   // what the file holds
        relist = true;
    }
    if (relist) {
        // A sorted list does not move a line whose text changes, so the line is removed and added
        // again with the same pointer.
        m_list.DeleteString(line);
        ListType(type);
    }
    UpdateButtons();
}

// Keeps (3).
void CEventTypeListDlg::OnDelete()
{
    const int line = m_list.GetCurSel();
    CEventType* type = TypeAt(line);
    if (!type || type->GetHasTag() || FileIsReadOnly())
        return;
    CString text;
    // The use count is checked before the question, so the user is not asked to confirm a deletion
    // that will be refused.
    if (const int used = CountEventsOfType(type->GetRecordNumber())) {
        text.FormatMessage(LoadStringText(IDS_ET_IN_USE).c_str(), (const wchar_t*)type->GetTitle(), used);
        ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    text.FormatMessage(LoadStringText(IDS_ET_DELETE_QUESTION).c_str(), (const wchar_t*)type->GetTitle());
    if (ShowMessage(text, MB_YESNO | MB_ICONQUESTION) != IDYES || !CheckEditPassword())
        return;
    if (!WriteDone(K5_DeleteRecord(type->GetRecordNumber(), kKindEventType)))
        return;
    // The keys are built from the type's texts, so they must go before the erase below destroys
    // the object.
    m_names.titles.erase(EventTypeNameKey(type->GetTitle()));
    m_names.abbreviations.erase(EventTypeNameKey(AbbreviationOrTitle(*type)));
    m_list.DeleteString(line);
    m_types.erase(std::remove_if(m_types.begin(), m_types.end(),
                                 [type](const std::unique_ptr<CEventType>& t) { return t.get() == type; }),
                  m_types.end());
    const int count = m_list.GetCount();
    m_list.SetCurSel(line < count ? line : count - 1);
    UpdateButtons();
}

void CEventTypeListDlg::OnOK()
{
    // In management mode an IDOK that still arrives must not close the dialog.
    if (!IsSelectionMode())
        return;
    const CEventType* type = TypeAt(m_list.GetCurSel());
    m_nResult = type ? type->GetRecordNumber() : 0;
    CKyvDialog::OnOK();
}
