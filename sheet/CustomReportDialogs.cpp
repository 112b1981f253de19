// sheet/CustomReportDialogs.cpp
// The custom report's choosers (CustomReportDialogs.h). Keeps (1)-(4).
#include "sheet/CustomReportDialogs.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/BuiltInTables.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "ui/Options.h"
#include "ui/ProfileSettings.h"
#include "ui/WindowPaths.h"

#include <commctrl.h>

#include <algorithm>

namespace {

bool IsEventField(int32_t id) { return id >= kFieldUserEventFirst && id <= kFieldUserEventLast; }
// CanAddAny uses the id minus kFieldNameSurnameFirst as an index into two slots, so these two ids
// must be consecutive.
bool IsNameField(int32_t id) { return id == kFieldNameSurnameFirst || id == kFieldDisplayName; }

// A field's id is also the id of the string resource with its name.
CString FieldName(int32_t id) { return LoadStringText((UINT)id).c_str(); }

LRESULT Send(HWND dlg, int id, UINT msg, WPARAM w = 0, LPARAM l = 0)
{
    return ::SendDlgItemMessageW(dlg, id, msg, w, l);
}

// The record a row of the chosen list holds (null for no row and for the
// closing empty row), and the count of its rows before that empty one.
template <class T>
T* ChosenRecord(HWND dlg, int row)
{
    // LB_GETCURSEL gives -1 when nothing is selected, so callers can pass its result straight in.
    if (row < 0)
        return nullptr;
    const LRESULT data = Send(dlg, IDC_CUSTOM_CHOSEN, LB_GETITEMDATA, (WPARAM)row);
    // The item data is a bare pointer, so T must be the type the dialog stored there. The record
    // belongs to the dialog's m_records, not to the caller.
    return data == LB_ERR ? nullptr : reinterpret_cast<T*>(data);
}

int ChosenRowCount(HWND dlg)
{
    // Correct only once the closing empty row is in the list; before that it counts one too few.
    // An error result of -1 becomes 0.
    return std::max(0, (int)Send(dlg, IDC_CUSTOM_CHOSEN, LB_GETCOUNT) - 1);
}

CString ItemText(HWND dlg, int id, int index)
{
    // The length leaves out the closing null, hence the extra character in the buffer. Empty text
    // and a wrong index both give an empty string.
    const int length = (int)Send(dlg, id, LB_GETTEXTLEN, (WPARAM)index);
    if (length <= 0)
        return CString();
    std::wstring text((size_t)length + 1, L'\0');
    Send(dlg, id, LB_GETTEXT, (WPARAM)index, (LPARAM)&text[0]);
    return text.c_str();
}

void EnableControl(HWND dlg, int id, bool on)
{
    if (HWND h = ::GetDlgItem(dlg, id))
        ::EnableWindow(h, on ? TRUE : FALSE);
}

// Fills the available list from the field tables (the ORV fields only when
// the program shows ORV data); a field without a name is left out. The
// first item is selected.
void FillAvailable(HWND dlg, bool multiple)
{
    const auto add = [dlg](const int32_t* table) {
        // A field table ends with a zero id.
        for (; *table; ++table) {
            const std::wstring name = LoadStringText((UINT)*table);
            if (name.empty())
                continue;
            // The id is attached at the index the list returns, since a sorted list may not put
            // the new item at the end.
            const int at = (int)Send(dlg, IDC_CUSTOM_AVAILABLE, LB_ADDSTRING, 0, (LPARAM)name.c_str());
            Send(dlg, IDC_CUSTOM_AVAILABLE, LB_SETITEMDATA, (WPARAM)at, (LPARAM)*table);
        }
    };
    add(CustomReportFields);
    if (GetOptions().m_nShowORV)
        add(CustomReportOrvFields);
    // A multiple-selection list box does not respond to LB_SETCURSEL, so the field chooser and the
    // sort chooser need different messages.
    if (multiple)
        Send(dlg, IDC_CUSTOM_AVAILABLE, LB_SETSEL, TRUE, 0);
    else
        Send(dlg, IDC_CUSTOM_AVAILABLE, LB_SETCURSEL, 0);
}

int32_t AvailableField(HWND dlg, int index)
{
    return (int32_t)Send(dlg, IDC_CUSTOM_AVAILABLE, LB_GETITEMDATA, (WPARAM)index);
}

} // namespace

// Builds the text for a field and its value: caption C with value V gives "C (V)". Fields that
// take no value show the caption alone, and the notes field uses its plain name as caption.
CString CustomFieldRowText(int32_t fieldId, const CString& value)
{
    CString text;
    if (fieldId == kFieldNotes)
        text = FieldName(fieldId);
    else
        LoadFieldCaption(fieldId, text);
    if (FieldTakesValue(fieldId))
        text += CString(L" (") + value + L")";
    return text;
}

// Notes ask for a tag; any other field gets the list of event types, so callers test
// FieldTakesValue first. The value is changed only on OK, and it can then still be empty if
// nothing was selected.
bool ChooseFieldValue(int32_t fieldId, CWnd* parent, CString& value)
{
    if (fieldId == kFieldNotes) {
        CCustomComboChooserDialog dlg(parent);
        if (dlg.DoModal() != IDOK)
            return false;
        value = dlg.m_strValue;
        return true;
    }
    CCustomDatabaseListDialog dlg(parent);
    if (dlg.DoModal() != IDOK)
        return false;
    value = dlg.m_strValue;
    return true;
}

// ---- Field chooser -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCustomFieldChooserDialog, CKyvDialog)
    ON_BN_CLICKED(IDC_CUSTOM_ADD, OnAdd)
    ON_BN_CLICKED(IDC_CUSTOM_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_CUSTOM_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_CUSTOM_CLEAR, OnClear)
END_MESSAGE_MAP()

CCustomFieldChooserDialog::CCustomFieldChooserDialog(std::vector<CustomReportColumn>& columns, CWnd* parent)
    : CKyvDialog(IDD_CUSTOM_FIELDS, parent), m_columns(columns)
{
}

// Every row points to a copy of a column, so m_columns stays untouched until OnOK and Cancel needs
// no undoing. The list ends in an empty row without a record; selecting it lets a new column go in
// after the last one.
BOOL CCustomFieldChooserDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    FillAvailable(m_hWnd, true);
    for (const CustomReportColumn& c : m_columns) {
        // Notes and event fields need their value in the row, or two columns of the same field
        // would look alike.
        const CString text = c.fieldId == kFieldNotes || IsEventField(c.fieldId) ? CustomFieldRowText(c.fieldId, c.value)
                                                                                  : FieldName(c.fieldId);
        // Position -1 makes LB_INSERTSTRING append, which keeps the rows in column order.
        InsertRow(-1, std::make_unique<CustomReportColumn>(c), text);
    }
    // The empty row must be added last and stay last, because ColumnCount takes the final row to
    // be this one.
    const int empty = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_ADDSTRING, 0, (LPARAM)L"");
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)empty, 0);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)empty);
    // Up moves the chosen column up: a negative change of the position.
    Send(m_hWnd, IDC_CUSTOM_MOVE_SPIN, UDM_SETRANGE32, 100, 0);
    Send(m_hWnd, IDC_CUSTOM_MOVE_SPIN, UDM_SETPOS32, 0, 50);
    UpdateButtons();
    return TRUE;
}

// Puts the row in the list and hands its record to m_records. Moving the unique_ptr leaves the
// record at the same address, so the pointers held by the rows survive when the vector grows.
// Records of removed rows stay there until the dialog goes.
int CCustomFieldChooserDialog::InsertRow(int at, std::unique_ptr<CustomReportColumn> record, const CString& text)
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_INSERTSTRING, (WPARAM)at, (LPARAM)(const wchar_t*)text);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)row, (LPARAM)record.get());
    m_records.push_back(std::move(record));
    return row;
}

CustomReportColumn* CCustomFieldChooserDialog::RecordAt(int row) const
{
    return ChosenRecord<CustomReportColumn>(m_hWnd, row);
}

int CCustomFieldChooserDialog::ColumnCount() const { return ChosenRowCount(m_hWnd); }

// A field counts as present only with the same value, compared without regard to case. The same
// event field can thus be a column several times with different types, while a field without a
// value can appear once.
bool CCustomFieldChooserDialog::HasField(int32_t fieldId, const CString& value) const
{
    for (int row = 0; row < ColumnCount(); ++row)
        if (const CustomReportColumn* c = RecordAt(row))
            if (c->fieldId == fieldId && c->value.CompareNoCase(value) == 0)
                return true;
    return false;
}

bool CCustomFieldChooserDialog::HasNameField() const
{
    for (int row = 0; row < ColumnCount(); ++row)
        if (const CustomReportColumn* c = RecordAt(row))
            if (IsNameField(c->fieldId))
                return true;
    return false;
}

// Decides whether Add would have something to do for the selected fields. It runs at each change
// of selection, so it asks the user nothing.
bool CCustomFieldChooserDialog::CanAddAny() const
{
    const int n = (int)Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_GETSELCOUNT);
    if (n <= 0)
        return false;
    std::vector<int> selected((size_t)n);
    Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_GETSELITEMS, (WPARAM)n, (LPARAM)selected.data());
    bool names[2] = {false, false}, addable = false;
    for (int index : selected) {
        const int32_t id = AvailableField(m_hWnd, index);
        // The value is not known until OnAdd asks for it, so a duplicate can't be ruled out here
        // and the field counts as addable.
        if (FieldTakesValue(id))
            return true;
        if (IsNameField(id)) {
            names[id - kFieldNameSurnameFirst] = true;
            addable = addable || !HasNameField();
        } else {
            addable = addable || !HasField(id, CString());
        }
    }
    // Selecting both name fields turns Add off even if another plain field in the selection is
    // new, unless a field that takes a value has already answered yes.
    return addable && !(names[0] && names[1]);
}

// Must run after each change to the rows or to a selection. OK needs at least one column; Remove
// and Edit need a selected row other than the closing empty one.
void CCustomFieldChooserDialog::UpdateButtons()
{
    EnableControl(m_hWnd, IDC_CUSTOM_ADD, CanAddAny());
    const bool any = ColumnCount() > 0;
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    const bool onColumn = any && row >= 0 && row < ColumnCount();
    EnableControl(m_hWnd, IDC_CUSTOM_CLEAR, any);
    EnableControl(m_hWnd, IDOK, any);
    EnableControl(m_hWnd, IDC_CUSTOM_REMOVE, onColumn);
    EnableControl(m_hWnd, IDC_CUSTOM_EDIT, onColumn);
}

// Adds the selected fields in list order above the selected row. The selection is copied first
// because the loop clears it item by item.
void CCustomFieldChooserDialog::OnAdd()
{
    const int n = (int)Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_GETSELCOUNT);
    if (n <= 0)
        return;
    std::vector<int> selected((size_t)n);
    Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_GETSELITEMS, (WPARAM)n, (LPARAM)selected.data());
    int at = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    // An index equal to ColumnCount is the empty row itself, and inserting there pushes that row
    // down, so it stays last.
    if (at < 0 || at > ColumnCount())
        at = ColumnCount();   // before the empty row
    int last = -1;
    for (int index : selected) {
        Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_SETSEL, FALSE, (LPARAM)index);
        last = index;
        const int32_t id = AvailableField(m_hWnd, index);
        CString value;
        if (FieldTakesValue(id) && !ChooseFieldValue(id, this, value))
            continue;   // a cancelled chooser adds nothing for this field
        // The test is repeated for each field, after earlier ones have gone in, so a second name
        // field in the same selection is skipped as well.
        if (IsNameField(id) ? HasNameField() : HasField(id, value))
            continue;   // (2), and no field twice with the same value
        auto record = std::make_unique<CustomReportColumn>();
        record->fieldId = id;
        record->width = GetDefaultColumnWidth(id);
        record->caption = CustomFieldRowText(id, value);
        record->value = value;
        // The text is copied out first because the record is moved away in the call below, and its
        // caption could not be read dependably there.
        const CString text = record->caption;
        // Stepping the position places several new columns one after another and not in reverse.
        InsertRow(at++, std::move(record), text);
    }
    const int count = (int)Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_GETCOUNT);
    if (last >= 0 && count > 0) {
        // Moves the selection on so that Add can be pressed repeatedly. In a list of ten, item 4
        // leads to 5 and item 9 stays; item 0 leads to 2, which the next line cuts to 1 in a list
        // of two.
        int next = last == count - 1 ? last : last == 0 ? 2 : last + 1;
        next = std::min(next, count - 1);
        Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_SETSEL, TRUE, (LPARAM)next);
    }
    // The position is now just past the last new column, so the row that was selected before is
    // selected again and the next addition follows on.
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)at);
    UpdateButtons();
}

void CCustomFieldChooserDialog::OnEdit()
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    // A row of -1 passes the comparison, but RecordAt turns it into null. The closing row is ruled
    // out by the count.
    CustomReportColumn* record = row < ColumnCount() ? RecordAt(row) : nullptr;
    if (!record)
        return;
    CCustomCaptionDialog dlg(this);
    dlg.m_strCaption = record->caption;
    dlg.m_nWidth = record->width;
    dlg.m_nFieldId = record->fieldId;
    if (dlg.DoModal() != IDOK)
        return;
    // The change goes into the dialog's copy, so cancelling the field chooser drops it.
    record->caption = dlg.m_strCaption;   // the row keeps its text
    record->width = dlg.m_nWidth;
}

void CCustomFieldChooserDialog::OnRemove()
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    if (row < 0 || row >= ColumnCount())
        return;
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_DELETESTRING, (WPARAM)row);
    // The same index now holds the following column or the closing empty row, so there is a row to
    // select even after the last column is removed.
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)row);
    UpdateButtons();
}

void CCustomFieldChooserDialog::OnClear()
{
    // Resetting removes the closing row too. It has to be put back at once, or ColumnCount would
    // miss the next column added.
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_RESETCONTENT);
    const int empty = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_ADDSTRING, 0, (LPARAM)L"");
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)empty, 0);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)empty);
    UpdateButtons();
}

// Moves the selected column by one place; only the sign of delta counts. With three columns, row 2
// can't move down, since place 3 is the empty row, which has to stay last.
void CCustomFieldChooserDialog::Move(int delta)
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    const int to = row + (delta > 0 ? 1 : -1);
    if (row < 0 || row >= ColumnCount() || to < 0 || to >= ColumnCount())
        return;
    // Text and record pointer must be fetched before the row is deleted. Inserting at the target
    // index afterwards is right in both directions: to move row 1 down, old row 2 becomes 1 and
    // the moved row goes in at 2.
    const CString text = ItemText(m_hWnd, IDC_CUSTOM_CHOSEN, row);
    const LRESULT data = Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETITEMDATA, (WPARAM)row);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_DELETESTRING, (WPARAM)row);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_INSERTSTRING, (WPARAM)to, (LPARAM)(const wchar_t*)text);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)to, data);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)to);
    UpdateButtons();
}

BOOL CCustomFieldChooserDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_CUSTOM_MOVE_SPIN && header->code == UDN_DELTAPOS) {
        Move(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        *pResult = 1;   // the spin keeps its position
        return TRUE;
    }
    // Other notifications must reach the base class, which passes them on to the message map.
    return CKyvDialog::OnNotify(wParam, lParam, pResult);
}

// Handles the list boxes here and leaves the rest, the buttons included, to the base class. A
// double click does its work only while the matching button is enabled, so it can't get round the
// rules of UpdateButtons.
BOOL CCustomFieldChooserDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    const bool addOn = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_CUSTOM_ADD)) != FALSE;
    const bool editOn = ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_CUSTOM_EDIT)) != FALSE;
    if (id == IDC_CUSTOM_AVAILABLE && code == LBN_DBLCLK && addOn) {
        OnAdd();
        return TRUE;
    }
    if (id == IDC_CUSTOM_CHOSEN && code == LBN_DBLCLK && editOn) {
        OnEdit();
        return TRUE;
    }
    if ((id == IDC_CUSTOM_AVAILABLE || id == IDC_CUSTOM_CHOSEN) && code == LBN_SELCHANGE) {
        UpdateButtons();
        return TRUE;
    }
    return CKyvDialog::OnCommand(wParam, lParam);
}

// Collects the columns in the order of the rows and replaces the caller's list in one step. The
// caller receives copies, so it does not depend on m_records after the dialog closes.
void CCustomFieldChooserDialog::OnOK()
{
    std::vector<CustomReportColumn> chosen;
    for (int row = 0; row < ColumnCount(); ++row)
        if (const CustomReportColumn* c = RecordAt(row))
            chosen.push_back(*c);
    m_columns = chosen;   // keeps (1)
    EndDialog(IDOK);
}

// ---- Sort chooser -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCustomSortDialog, CKyvDialog)
    ON_BN_CLICKED(IDC_CUSTOM_ADD, OnAdd)
    ON_BN_CLICKED(IDC_CUSTOM_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_CUSTOM_ASCENDING, OnAscending)
    ON_BN_CLICKED(IDC_CUSTOM_DESCENDING, OnDescending)
END_MESSAGE_MAP()

CCustomSortDialog::CCustomSortDialog(std::vector<CustomReportSortKey>& keys, CWnd* parent)
    : CKyvDialog(IDD_CUSTOM_SORT, parent), m_keys(keys)
{
}

// The tab between direction and field text is what OnDirection later looks for to find the field
// text again.
CString CCustomSortDialog::RowText(const CustomReportSortKey& key, const CString& fieldText) const
{
    const std::wstring direction = LoadStringText(key.ascending ? IDS_CUSTOM_ASCENDING : IDS_CUSTOM_DESCENDING);
    return CString(direction.c_str()) + L"\t" + fieldText;
}

// Follows the same scheme as the field chooser: rows point to copies in m_records, and an empty
// row closes the list. The keys passed in change only in OnOK.
BOOL CCustomSortDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    FillAvailable(m_hWnd, false);
    // The field texts line up after the longer direction text.
    int stop = 54;
    // The stop is in dialog units and so scales with the dialog font. The list box copies the
    // value during the call, so a local variable will do.
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETTABSTOPS, 1, (LPARAM)&stop);
    for (const CustomReportSortKey& k : m_keys) {
        const CString field = FieldTakesValue(k.fieldId) ? CustomFieldRowText(k.fieldId, k.value) : FieldName(k.fieldId);
        auto record = std::make_unique<CustomReportSortKey>(k);
        const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_ADDSTRING, 0, (LPARAM)(const wchar_t*)RowText(k, field));
        Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)row, (LPARAM)record.get());
        m_records.push_back(std::move(record));
    }
    const int empty = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_ADDSTRING, 0, (LPARAM)L"");
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)empty, 0);
    // The closing row has no key, so the direction and remove buttons start disabled. Ascending is
    // preset because OnAdd takes the direction of a new key from the radio buttons.
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)empty);
    ::CheckRadioButton(m_hWnd, IDC_CUSTOM_DESCENDING, IDC_CUSTOM_ASCENDING, IDC_CUSTOM_ASCENDING);
    EnableDirection(false);
    EnableControl(m_hWnd, IDC_CUSTOM_ADD, KeyCount() < kMaxCustomSortKeys);
    return TRUE;
}

CustomReportSortKey* CCustomSortDialog::RecordAt(int row) const
{
    return ChosenRecord<CustomReportSortKey>(m_hWnd, row);
}

int CCustomSortDialog::KeyCount() const { return ChosenRowCount(m_hWnd); }

// Remove is switched along with the two directions, because all three act on the selected key.
void CCustomSortDialog::EnableDirection(bool on)
{
    EnableControl(m_hWnd, IDC_CUSTOM_ASCENDING, on);
    EnableControl(m_hWnd, IDC_CUSTOM_DESCENDING, on);
    EnableControl(m_hWnd, IDC_CUSTOM_REMOVE, on);
}

// A list box has no message for changing an item's text, so the row is deleted and inserted again.
// Its record pointer is saved first and put back, and the row is selected again because deleting
// it loses the selection.
void CCustomSortDialog::SetRowText(int row, const CString& text)
{
    const LRESULT data = Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETITEMDATA, (WPARAM)row);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_DELETESTRING, (WPARAM)row);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_INSERTSTRING, (WPARAM)row, (LPARAM)(const wchar_t*)text);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)row, data);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)row);
}

// Adds one key above the selected row. The early returns, for a full list, no selected field, a
// cancelled value or a duplicate, all leave the rows unchanged.
void CCustomSortDialog::OnAdd()
{
    if (KeyCount() >= kMaxCustomSortKeys)
        return;
    const int index = (int)Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_GETCURSEL);
    if (index < 0)
        return;
    const int32_t id = AvailableField(m_hWnd, index);
    CString value;
    if (FieldTakesValue(id) && !ChooseFieldValue(id, this, value))
        return;
    auto record = std::make_unique<CustomReportSortKey>();
    record->fieldId = id;
    record->ascending = ::IsDlgButtonChecked(m_hWnd, IDC_CUSTOM_ASCENDING) == BST_CHECKED ? 1 : 0;
    record->keyKind = GetFieldKeyKind(id);
    record->value = value;
    CString field = ItemText(m_hWnd, IDC_CUSTOM_AVAILABLE, index);
    if (FieldTakesValue(id))
        field += CString(L" (") + value + L")";
    const CString text = RowText(*record, field);
    // The whole row text is compared, direction included, so a field can be present once ascending
    // and once descending. On a match the new record is freed by its unique_ptr, as it has not yet
    // joined m_records.
    for (int row = 0; row < KeyCount(); ++row)
        if (ItemText(m_hWnd, IDC_CUSTOM_CHOSEN, row).CompareNoCase(text) == 0)
            return;
    int at = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    // The closing row's index equals KeyCount, so a key added there goes in just before it.
    if (at < 0 || at > KeyCount())
        at = KeyCount();
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_INSERTSTRING, (WPARAM)at, (LPARAM)(const wchar_t*)text);
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETITEMDATA, (WPARAM)row, (LPARAM)record.get());
    m_records.push_back(std::move(record));
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)(row + 1));
    // When the new key is the last one, row + 1 is the closing row, which has no direction to
    // change.
    EnableDirection(KeyCount() < kMaxCustomSortKeys && row + 1 < KeyCount());
    const int count = (int)Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_GETCOUNT);
    // There is no further field to move on to, so Add goes off until the user selects a field
    // again and OnAvailableSelected turns it back on.
    if (index == count - 1) {
        EnableControl(m_hWnd, IDC_CUSTOM_ADD, false);
    } else {
        // Steps through the available fields by the same rule as the field chooser.
        Send(m_hWnd, IDC_CUSTOM_AVAILABLE, LB_SETCURSEL, (WPARAM)std::min(count - 1, index == 0 ? 2 : index + 1));
        EnableControl(m_hWnd, IDC_CUSTOM_ADD, KeyCount() < kMaxCustomSortKeys);
    }
}

void CCustomSortDialog::OnRemove()
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    if (row < 0 || row >= KeyCount())
        return;
    Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_DELETESTRING, (WPARAM)row);
    if (KeyCount() > 0) {
        Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, (WPARAM)row);
        // LB_SETCURSEL sends no selection message, so the radio buttons are brought into line by a
        // direct call. If the last key was removed, the closing row is selected and this call
        // disables them.
        OnKeySelected();
    } else {
        Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_SETCURSEL, 0);
        EnableDirection(false);
    }
    // One key fewer may bring the list below its limit, so Add is worked out again.
    EnableControl(m_hWnd, IDC_CUSTOM_ADD, KeyCount() < kMaxCustomSortKeys);
}

void CCustomSortDialog::OnDirection(int ascending)
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    CustomReportSortKey* key = row < KeyCount() ? RecordAt(row) : nullptr;
    if (!key)
        return;
    // The record is changed before the row text, because RowText takes the direction from the
    // record.
    key->ascending = ascending;
    CString text = ItemText(m_hWnd, IDC_CUSTOM_CHOSEN, row);
    // Keeps the part after the tab, which is the field text, and puts the new direction in front.
    // Text without a tab is used whole.
    const int tab = text.Find(L'\t');
    SetRowText(row, RowText(*key, tab >= 0 ? text.Mid(tab + 1) : text));   // keeps (3)
}

void CCustomSortDialog::OnKeyDoubleClick()
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    CustomReportSortKey* key = row < KeyCount() ? RecordAt(row) : nullptr;
    if (!key)
        return;
    OnDirection(key->ascending ? 0 : 1);
    // Sets the radio buttons to the direction just reversed.
    OnKeySelected();
}

void CCustomSortDialog::OnKeySelected()
{
    const int row = (int)Send(m_hWnd, IDC_CUSTOM_CHOSEN, LB_GETCURSEL);
    const CustomReportSortKey* key = row < KeyCount() ? RecordAt(row) : nullptr;
    // No selection and the closing row both end here. The radio buttons keep their last setting,
    // which OnAdd uses for the next key.
    if (!key) {
        EnableDirection(false);
        return;
    }
    ::CheckRadioButton(m_hWnd, IDC_CUSTOM_DESCENDING, IDC_CUSTOM_ASCENDING,
                       key->ascending ? IDC_CUSTOM_ASCENDING : IDC_CUSTOM_DESCENDING);
    EnableDirection(true);
}

void CCustomSortDialog::OnAvailableSelected()
{
    EnableControl(m_hWnd, IDC_CUSTOM_ADD, KeyCount() < kMaxCustomSortKeys);
}

// Notifications from both lists end here, whether acted on or not. The rest, button clicks among
// them, go to the base class and its message map.
BOOL CCustomSortDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_CUSTOM_AVAILABLE) {
        if (code == LBN_DBLCLK && ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_CUSTOM_ADD)))
            OnAdd();
        else if (code == LBN_SELCHANGE)
            OnAvailableSelected();
        return TRUE;
    }
    if (id == IDC_CUSTOM_CHOSEN) {
        if (code == LBN_DBLCLK)
            OnKeyDoubleClick();
        else if (code == LBN_SELCHANGE)
            OnKeySelected();
        return TRUE;
    }
    return CKyvDialog::OnCommand(wParam, lParam);
}

// Copies the keys in row order, which becomes their order in the caller's list, and stops at
// kMaxCustomSortKeys. An empty list is accepted too and clears the caller's keys.
void CCustomSortDialog::OnOK()
{
    std::vector<CustomReportSortKey> chosen;
    for (int row = 0; row < KeyCount() && (int)chosen.size() < kMaxCustomSortKeys; ++row)
        if (const CustomReportSortKey* k = RecordAt(row))
            chosen.push_back(*k);
    m_keys = chosen;   // keeps (1)
    EndDialog(IDOK);
}

// ---- Caption dialog -----------------------------------------------------------------------

CCustomCaptionDialog::CCustomCaptionDialog(CWnd* parent) : CKyvDialog(IDD_CUSTOM_CAPTION, parent) {}

// The caller sets the caption, width and field id before DoModal, and they are shown from here.
// The field's name is appended to the title from the dialog resource.
BOOL CCustomCaptionDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    wchar_t title[128] = {};
    ::GetWindowTextW(m_hWnd, title, 128);
    ::SetWindowTextW(m_hWnd, (CString(title) + L": " + FieldName(m_nFieldId)).GetString());
    // The caption control must be attached to its window before it can be set up and given its
    // text.
    m_caption.SubclassDlgItem(IDC_CUSTOM_CAPTION_TEXT, this);
    m_caption.InitControl(1);
    m_caption.SetText(m_strCaption);
    ::SetDlgItemInt(m_hWnd, IDC_CUSTOM_WIDTH, (UINT)m_nWidth, FALSE);
    return TRUE;
}

void CCustomCaptionDialog::OnOK()
{
    BOOL ok = FALSE;
    // Read as unsigned, so empty text, letters or a minus sign make ok FALSE. 1 and 200 pass, 0
    // and 201 do not; a number too large for an int turns negative in the cast and is refused as
    // well.
    const int width = (int)::GetDlgItemInt(m_hWnd, IDC_CUSTOM_WIDTH, &ok, FALSE);
    if (!ok || width < 1 || width > 200) {
        CString text;
        text.FormatMessage(IDS_ENTER_INT_RANGE, L"1", L"200");
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_CUSTOM_WIDTH));
        return;   // keeps (4)
    }
    // Caption and width are stored only after the width has passed, so a refused entry leaves both
    // members as they were.
    m_caption.GetText(m_strCaption);
    m_nWidth = width;
    EndDialog(IDOK);
}

// ---- Tag chooser --------------------------------------------------------------------------

CCustomComboChooserDialog::CCustomComboChooserDialog(CWnd* parent) : CKyvDialog(IDD_CUSTOM_TAG, parent) {}

BOOL CCustomComboChooserDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    std::vector<std::wstring> tags;
    // Tags are numbered from 1 and the first empty one ends the list, so tags after a gap are not
    // offered.
    for (int n = 1;; ++n) {
        std::wstring tag = ReadNoteTag(n);
        if (tag.empty())
            break;
        tags.push_back(std::move(tag));
    }
    // Only when no tag was read are the names from the resource list offered instead. That list
    // ends with a null pointer.
    if (tags.empty())
        for (const wchar_t* const* name = GetResourceNameList(); *name; ++name)
            tags.emplace_back(*name);
    for (const std::wstring& tag : tags)
        Send(m_hWnd, IDC_CUSTOM_CHOICE, CB_ADDSTRING, 0, (LPARAM)tag.c_str());
    Send(m_hWnd, IDC_CUSTOM_CHOICE, CB_SETCURSEL, 0);
    return TRUE;
}

void CCustomComboChooserDialog::OnOK()
{
    // Cleared first, so that OK without a selection returns an empty value and not an earlier one.
    m_strValue.Empty();
    const int index = (int)Send(m_hWnd, IDC_CUSTOM_CHOICE, CB_GETCURSEL);
    if (index >= 0) {
        const int length = (int)Send(m_hWnd, IDC_CUSTOM_CHOICE, CB_GETLBTEXTLEN, (WPARAM)index);
        // One character more than the length makes room for the null. An error length of -1 counts
        // as 0, so the buffer has at least one character.
        std::wstring text((size_t)std::max(0, length) + 1, L'\0');
        Send(m_hWnd, IDC_CUSTOM_CHOICE, CB_GETLBTEXT, (WPARAM)index, (LPARAM)&text[0]);
        m_strValue = text.c_str();
    }
    EndDialog(IDOK);
}

// ---- Event-type chooser -------------------------------------------------------------------

CCustomDatabaseListDialog::CCustomDatabaseListDialog(CWnd* parent) : CKyvDialog(IDD_CUSTOM_EVENT_TYPE, parent) {}

BOOL CCustomDatabaseListDialog::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindowOnParent(m_hWnd);
    std::vector<int32_t> numbers;
    // Reads the numbers of the event types and then loads each type for its title. Types that fail
    // to load or have no title are left out, and if the list can't be read the box stays empty.
    if (K5_GetRecord(1, kKindEventTypeList, RecordRef(&numbers))) {
        for (int32_t n : numbers) {
            CEventType type;
            // Only the title is put in the list, so the chosen value is text and carries no type
            // number.
            if (type.Load(n) && !type.GetTitle().IsEmpty())
                Send(m_hWnd, IDC_CUSTOM_CHOICE, LB_ADDSTRING, 0, (LPARAM)type.GetTitle().GetString());
        }
    }
    Send(m_hWnd, IDC_CUSTOM_CHOICE, LB_SETCURSEL, 0);
    return TRUE;
}

BOOL CCustomDatabaseListDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A double click on an event type counts as choosing it and pressing OK.
    if (LOWORD(wParam) == IDC_CUSTOM_CHOICE && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CKyvDialog::OnCommand(wParam, lParam);
}

void CCustomDatabaseListDialog::OnOK()
{
    const int index = (int)Send(m_hWnd, IDC_CUSTOM_CHOICE, LB_GETCURSEL);
    // With an empty list or no selection the value is empty, yet the dialog still ends with OK.
    m_strValue = index >= 0 ? ItemText(m_hWnd, IDC_CUSTOM_CHOICE, index) : CString();
    EndDialog(IDOK);
}
