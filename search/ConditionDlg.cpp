// search/ConditionDlg.cpp
// The condition dialogs of the custom filter (ConditionDlg.h).
#include "search/ConditionDlg.h"

#include "db/engine/RecordRef.h"
#include "db/model/BuiltInTables.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "db/engine/K5.h"
#include "ui/DialogFill.h"
#include "ui/MessageBox.h"
#include "ui/ProfileSettings.h"

#include <cwctype>
#include <string>

using texthelp::Str;

namespace {

// Operator words from base + first to base + last, while they exist.
void AddWords(std::vector<CString>& words, std::vector<int>& ops, UINT base, int first, int last)
{
    // Each word gets its code at the same index of ops, which is how Operator later turns a row
    // into a code. Base 4720 with codes 0 to 5 loads strings 4720 to 4725; the first missing or
    // empty string ends the list, so codes after a gap are not offered.
    for (int code = first; code <= last; ++code) {
        CString w;
        if (!w.LoadString(base + (UINT)code) || w.IsEmpty()) break;
        words.push_back(w);
        ops.push_back(code);
    }
}

void Show(HWND dlg, UINT id, bool show) { ::ShowWindow(::GetDlgItem(dlg, id), show ? SW_SHOW : SW_HIDE); }

// The tag rows of the notes condition: an empty row, then the user's note
// tags (the built-in names while the user has none), without the name of
// the whole notes.
std::vector<std::wstring> NoteConditionTags()
{
    std::vector<std::wstring> tags{std::wstring()};
    const std::wstring whole = Str(IDS_COND_NOTES_WHOLE).GetString();
    auto add = [&](const std::wstring& tag) {
        if (tag != whole) tags.push_back(tag);
    };
    // The user's tags are numbered from 1, so an empty first tag means there are none.
    if (ReadNoteTag(1).empty()) {
        // A null pointer ends the built-in list.
        for (const wchar_t* const* name = GetResourceNameList(); *name; ++name) add(*name);
    } else {
        for (int n = 1;; ++n) {
            const std::wstring tag = ReadNoteTag(n);
            // The first empty tag ends the user's list; a tag stored after a gap is not reached.
            if (tag.empty()) break;
            add(tag);
        }
    }
    return tags;
}

} // namespace

// Cuts a resource string into list items and drops whatever stands before the first letter of
// each: "1 Male,2 Female" gives "Male" and "Female". An item without letters is left out, so the
// result can be shorter than the number of separators suggests.
std::vector<CString> SplitItems(const CString& text)
{
    std::vector<CString> items;
    // One "|" anywhere makes it the separator, and commas then stay part of the items.
    const wchar_t sep = text.Find(L'|') >= 0 ? L'|' : L',';
    // With <= the empty piece after a final separator, or an empty text, still gets a pass; it
    // holds no letter and adds nothing.
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find(sep, start);
        if (end < 0) end = text.GetLength();
        CString item = text.Mid(start, end - start);
        int skip = 0;
        while (skip < item.GetLength() && !std::iswalpha(item[skip])) ++skip;
        if (skip < item.GetLength()) items.push_back(item.Mid(skip));
        start = end + 1;
    }
    return items;
}

// ---- Condition dialog ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CConditionDlg, CKyvDialog)
    ON_CBN_SELCHANGE(IDC_COND_OPERATOR, OnOperatorChange)
END_MESSAGE_MAP()

CConditionDlg::CConditionDlg(CWnd* pParent, ConditionDialog kind, FilterCriterion& c, bool isNew)
    : CKyvDialog(kind == kDlgName ? IDD_CONDITION_NAME : kind == kDlgPlace ? IDD_CONDITION_PLACE : IDD_CONDITION, pParent),
      m_kind(kind), m_c(c), m_bNew(isNew)
{
    // The rich edit window class has to be registered before the dialog creates its controls, or
    // the dialog cannot be created.
    LoadRichEditLibrary();
}

void CConditionDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_COND_TEXT1, m_text1);
    DDX_Control(pDX, IDC_COND_TEXT2, m_text2);
}

// The code of the selected operator row. Without a selection, or for a yes/no condition, whose
// m_ops stays empty, it is 0.
int CConditionDlg::Operator() const
{
    const int row = (int)::SendDlgItemMessageW(m_hWnd, IDC_COND_OPERATOR, CB_GETCURSEL, 0, 0);
    return row >= 0 && row < (int)m_ops.size() ? m_ops[(size_t)row] : 0;
}

BOOL CConditionDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    // Caption: the field's name, with the sub-field's in parentheses.
    CString caption = Str((UINT)m_c.m_nField);
    // A place condition keeps the number of its level button in m_nSubField, so the sub-field 4777
    // has to be recognised from m_nValue1.
    const int sub = m_kind == kDlgPlace && m_c.m_nValue1 == 4777 ? 4777 : m_c.m_nSubField;
    // Button numbers such as 0 to 4 fall outside this range and add nothing to the caption.
    if (sub >= 4750 && sub <= 4781) {
        CString s = Str((UINT)sub);
        // The leading "!" is a mark, not part of the name; the sub-field chooser leaves such
        // strings out of its list.
        if (s.Left(1) == L"!") s = s.Mid(1);
        caption += L" (" + s + L")";
    }
    SetWindowText(caption);

    std::vector<CString> words;
    const int field = m_c.m_nField;
    // Fills words and m_ops side by side; the last code differs by kind and field. Field 4822, for
    // example, gets codes up to 8, the one for which ShowFieldsFor opens a second text, while
    // other text fields stop at 5.
    switch (m_kind) {
    case kDlgName: AddWords(words, m_ops, 4700, 0, 10); break;
    case kDlgPlace: AddWords(words, m_ops, 4720, 0, 8); break;
    case kDlgText: AddWords(words, m_ops, 4720, 0, field == 4822 ? 8 : 5); break;
    case kDlgTemple: AddWords(words, m_ops, 4720, 0, 5); break;
    case kDlgDate: AddWords(words, m_ops, 4730, 0, 8); break;
    case kDlgNumber: AddWords(words, m_ops, 4736, 0, 2); break;
    case kDlgNotes: AddWords(words, m_ops, 4740, 0, field == 4833 ? 3 : 7); break;
    case kDlgCount:
    case kDlgCode: {
        // These words come from one string, and a word's code is simply its position, starting at
        // 0.
        words = SplitItems(Str(m_kind == kDlgCount ? IDS_COND_COUNT_WORDS : IDS_COND_CODE_WORDS));
        for (int i = 0; i < (int)words.size(); ++i) m_ops.push_back(i);
        break;
    }
    default: break;
    }
    for (const CString& w : words) ::SendDlgItemMessageW(m_hWnd, IDC_COND_OPERATOR, CB_ADDSTRING, 0, (LPARAM)(const wchar_t*)w);

    // The radio buttons: name parts, place levels, yes and no.
    HWND combo = ::GetDlgItem(m_hWnd, IDC_COND_COMBO);
    // The five buttons are shared by the kinds; those from this count on are hidden, and 0 hides
    // them all.
    const int radios = m_kind == kDlgName ? 3 : m_kind == kDlgPlace ? 5 : m_kind == kDlgYesNo ? 2 : 0;
    for (int i = 0; i < 5; ++i) Show(m_hWnd, IDC_COND_CHOICE1 + (UINT)i, i < radios);
    if (m_kind == kDlgYesNo && (field == 4826 || m_c.m_nSubField == 4780))
        for (int i = 0; i < 2; ++i) SetDlgItemText(IDC_COND_CHOICE1 + (UINT)i, Str(4724u + (UINT)i));
    else if (m_kind == kDlgYesNo && field == 4872) {
        SetDlgItemText(IDC_COND_CHOICE1, Str(IDS_FILTER_YES_TEMPLE) + L" ");
        SetDlgItemText(IDC_COND_CHOICE1 + 1, Str(IDS_FILTER_NO_TEMPLE) + L" ");
    }
    if (radios) {
        // Yes/no conditions keep the chosen button in m_nOperator, names and places in
        // m_nSubField; OnOK stores them the same way. A new condition, or a number with no button,
        // starts at the first button.
        const int chosen = m_kind == kDlgYesNo ? m_c.m_nOperator : m_c.m_nSubField;
        ::CheckRadioButton(m_hWnd, IDC_COND_CHOICE1, IDC_COND_CHOICE1 + (UINT)(radios - 1),
                           IDC_COND_CHOICE1 + (UINT)(m_bNew || chosen < 0 || chosen >= radios ? 0 : chosen));
    }
    if (m_kind == kDlgCode) {
        std::vector<CString> items;
        if (field == 4802) {
            items = SplitItems(Str(IDS_COND_SEX_ITEMS));
            // Each code belongs to the item at the same index, so the order must match that of the
            // resource string.
            m_codes = {L'M', L'F', L'U'};
        } else if (field == 4832) {
            items = SplitItems(Str(IDS_COND_STATUS_ITEMS));
            m_codes = {L'0', L'M', L'D', L'N'};
        } else {
            items = SplitItems(Str(IDS_COND_RELATION_ITEMS));
            m_codes = {L'b', L'a', L'g', L's', L'c', L'd'};
            if (!GetShowOrdinances() && items.size() > 3) {   // the sealing row only with ordinances shown
                // The row goes from both lists together, or every later row would get its
                // neighbour's code. Afterwards 'c' stands at index 3 instead of 4.
                items.erase(items.begin() + 3);
                m_codes.erase(m_codes.begin() + 3);
            }
        }
        // Cuts the codes to the items at hand, so the loop below never reads past the end of
        // items; items beyond the last code are not shown.
        m_codes.resize(std::min(m_codes.size(), items.size()));
        for (size_t i = 0; i < m_codes.size(); ++i) ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)(const wchar_t*)items[i]);
        // A new condition starts at the second row. If there is no such row, or the stored one is
        // out of range, the first is taken.
        int row = m_bNew ? 1 : m_c.m_nValue2;
        if (row < 0 || row >= (int)m_codes.size()) row = 0;
        ::SendMessageW(combo, CB_SETCURSEL, (WPARAM)row, 0);
    } else if (m_kind == kDlgTemple) {
        FillTempleCombo(combo);
        ::SendMessageW(combo, CB_LIMITTEXT, 5, 0);
        SelectOrAddComboText(combo, m_c.GetText1());
    } else if (m_kind == kDlgNotes) {
        // Only field 4824 is offered the list of tags. The tag already stored is put into the box
        // for any notes condition, whether or not the list has it.
        if (field == 4824)
            for (const std::wstring& tag : NoteConditionTags())
                ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)tag.c_str());
        if (const wchar_t* tag = m_c.GetText1()) ::SetWindowTextW(combo, tag);
    }

    // The values of the criterion, or the starting values of a new one.
    int op = m_bNew ? (m_kind == kDlgNumber ? 2 : 0) : m_c.m_nOperator;
    int row = 0;
    // An operator that is not among the offered codes leaves row at 0. A new number condition
    // starts with code 2, the one that shows both fields.
    for (size_t i = 0; i < m_ops.size(); ++i)
        if (m_ops[i] == op) row = (int)i;
    ::SendDlgItemMessageW(m_hWnd, IDC_COND_OPERATOR, CB_SETCURSEL, (WPARAM)row, 0);
    m_text1.SetImeMode(m_kind == kDlgText && (field == 4822 || field == 4823 || field == 4840 || field == 4842 || field == 4843) ? 3 : 1);
    m_text2.SetImeMode(1);
    if (m_kind == kDlgNumber) {
        const RecordKind kind = field == 4829 ? kRinMarriage : kRinIndividual;
        // A new number condition starts with the whole span of record numbers: the search goes up
        // from 1 for the lowest and down from the largest 32-bit value for the highest.
        const LONG low = K5_GetRIN(1, kind, kNavThisOrNext), high = K5_GetRIN(0x7FFFFFFF, kind, kNavThisOrPrevious);
        CString a, b;
        a.Format(L"%ld", m_bNew ? low : (long)m_c.m_nValue1);
        b.Format(L"%ld", m_bNew ? high : (long)m_c.m_nValue2);
        m_text1.SetText(a);
        m_text2.SetText(b);
    } else if (m_kind == kDlgCount) {
        CString a;
        a.Format(L"%ld", (long)m_c.m_nValue1);
        // A new count starts empty instead of showing 0.
        m_text1.SetText(m_bNew ? CString() : a);
    } else if (m_kind == kDlgDate) {
        m_text1.SetText(m_c.GetDate1() ? m_c.GetDate1()->GetDisplayString() : CString());
        m_text2.SetText(m_c.GetDate2() ? m_c.GetDate2()->GetDisplayString() : CString());
    } else if (m_kind == kDlgNotes) {
        // For notes the first text is the tag in the combo box and the second the words to look
        // for, so the edit field takes GetText2.
        m_text1.SetText(m_c.GetText2() ? m_c.GetText2() : L"");
    } else {
        m_text1.SetText(m_c.GetText1() ? m_c.GetText1() : L"");
        m_text2.SetText(m_c.GetText2() ? m_c.GetText2() : L"");
    }
    Show(m_hWnd, IDC_COND_OPERATOR, m_kind != kDlgYesNo);
    Show(m_hWnd, IDC_COND_COMBO, m_kind == kDlgCode || m_kind == kDlgTemple || m_kind == kDlgNotes);
    // Has to come after the operator row is selected, which it reads, and after the Show calls
    // above, since it may hide the combo box again for a notes or temple operator that needs none.
    ShowFieldsFor(Operator());
    return TRUE;
}

void CConditionDlg::OnOperatorChange() { ShowFieldsFor(Operator()); }

// Shows just the inputs the operator uses: one stands for the first text field, both for the
// second as well. A date with operator 8 shows two fields and one with 4 shows none. Code, temple
// and yes/no conditions leave both flags false, as their input is the combo box or the buttons.
void CConditionDlg::ShowFieldsFor(int op)
{
    bool one = false, both = false;
    UINT label = IDS_COND_LABEL_TEXT;
    switch (m_kind) {
    case kDlgName: one = op != 6 && op != 7; both = op == 10; break;
    case kDlgText:
    case kDlgPlace: one = op != 4 && op != 5; both = op == 8; break;
    case kDlgDate: one = op != 4 && op != 5; both = op == 8; label = IDS_COND_LABEL_DATE; break;
    case kDlgNumber: one = true; both = op == 2; label = IDS_COND_LABEL_NUMBER; break;
    case kDlgCount: one = true; label = IDS_COND_LABEL_NUMBER; break;
    case kDlgNotes:
        // Two independent splits of the codes 0 to 7: 4 to 7 ask for a tag, and 0, 1, 4 and 5 ask
        // for a text. So 5 shows tag and text, 6 only the tag, and 2 neither.
        one = !(op == 2 || op == 3 || op == 6 || op == 7);
        Show(m_hWnd, IDC_COND_COMBO, op >= 4 && op <= 7);
        break;
    case kDlgTemple: Show(m_hWnd, IDC_COND_COMBO, op <= 3); break;
    default: break;
    }
    // With two fields the first one is the start of a range, whatever label its kind would have
    // given it.
    if (both) label = IDS_COND_LABEL_FROM;
    SetDlgItemText(IDC_COND_LABEL1, Str(label));
    Show(m_hWnd, IDC_COND_LABEL1, one);
    Show(m_hWnd, IDC_COND_TEXT1, one);
    Show(m_hWnd, IDC_COND_LABEL2, both);
    Show(m_hWnd, IDC_COND_TEXT2, both);
}

// Reads one date field. An empty field counts as success and gives an empty date. A text that is
// no date brings a message, puts the focus back into the field and returns false, on which OnOK
// stops with the dialog still open.
bool CConditionDlg::TakeDate(CRichEditField& field, CDate& date)
{
    CString text;
    field.GetText(text);
    date = CDate();
    if (text.IsEmpty()) return true;
    // The date category of the field must be set before the text is checked, as the check runs on
    // this same object.
    date.Value().SetContext(DateCategoryOf(m_c.m_nField));
    if (date.CheckEnteredText(text, true, false, false) != 1) {   // keeps (2)
        ShowMessage(text + Str(IDS_DATECALC_NOT_A_DATE), MB_OK | MB_ICONEXCLAMATION);
        field.SetFocus();
        return false;
    }
    // Puts the accepted date back in its display form, so the user sees how the entry was
    // understood, even if the second date then fails.
    field.SetText(date.GetDisplayString());
    return true;
}

void CConditionDlg::OnOK()
{
    const int op = Operator();
    CString t1, t2;
    m_text1.GetText(t1);
    m_text2.GetText(t2);
    CDate d1, d2;
    // Dates are checked before anything is stored, so a bad one leaves the criterion as it was.
    // Operators 4 and 5 take no date, and only 8 takes the second.
    if (m_kind == kDlgDate && op != 4 && op != 5) {
        if (!TakeDate(m_text1, d1)) return;
        if (op == 8 && !TakeDate(m_text2, d2)) return;
    }
    // Only now does the criterion change (1).
    m_c.m_nKind = ValueKindOf(m_kind);
    m_c.m_nOperator = (int16_t)op;
    // The index of the first pressed button, or 0 if none is pressed, as in kinds without buttons.
    const int checked = [&] {
        for (int i = 0; i < 5; ++i)
            if (::IsDlgButtonChecked(m_hWnd, IDC_COND_CHOICE1 + (UINT)i) == BST_CHECKED) return i;
        return 0;
    }();
    HWND combo = ::GetDlgItem(m_hWnd, IDC_COND_COMBO);
    switch (m_kind) {
    case kDlgName:
        m_c.m_nSubField = (int16_t)checked;
        TakeConditionTexts(m_c, true, t1, t2);
        break;
    case kDlgPlace:
        m_c.m_nSubField = (int16_t)checked;
        TakeConditionTexts(m_c, false, t1, t2);
        break;
    case kDlgText: TakeConditionTexts(m_c, false, t1, t2); break;
    case kDlgDate:
        // A date the operator does not use is still empty here, so storing both clears what an
        // earlier operator left behind.
        m_c.SetDate1(d1);
        m_c.SetDate2(d2);
        break;
    case kDlgNumber:
    case kDlgCount:
        // _wtol gives 0 for a text that does not start with a number, so an empty field is stored
        // as 0.
        m_c.m_nValue1 = _wtol(t1);
        m_c.m_nValue2 = m_kind == kDlgNumber ? _wtol(t2) : 0;
        // Holds a count between 0 and 9999: 12000 becomes 9999 and -3 becomes 0.
        if (m_kind == kDlgCount) m_c.m_nValue1 = std::max(0, std::min<int32_t>(m_c.m_nValue1, 9999));
        break;
    // Replaces the operator stored above, which is 0 for this kind, with the pressed button.
    case kDlgYesNo: m_c.m_nOperator = (int16_t)checked; break;
    case kDlgCode: {
        const int row = (int)::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        // With no row selected the criterion's old code, row and text stay.
        if (row >= 0 && row < (int)m_codes.size()) {
            wchar_t text[128] = {};
            ::SendMessageW(combo, CB_GETLBTEXT, (WPARAM)row, (LPARAM)text);
            // The letter, its row and the words of the row are stored together; OnInitDialog
            // selects the row again from m_nValue2.
            m_c.m_nValue1 = m_codes[(size_t)row];
            m_c.m_nValue2 = row;
            m_c.SetText1(text);
        }
        break;
    }
    case kDlgTemple: {
        wchar_t text[128] = {};
        ::GetWindowTextW(combo, text, 128);
        // Operators above 3 hide the combo box, so its text is dropped rather than stored unseen.
        m_c.SetText1(op <= 3 ? text : L"");
        break;
    }
    case kDlgNotes: {
        wchar_t tag[128] = {};
        ::GetWindowTextW(combo, tag, 128);
        m_c.SetText1(tag);
        // The same operators for which ShowFieldsFor shows the text field; for the others the
        // second text is left as it was.
        if (op == 0 || op == 1 || op == 4 || op == 5) m_c.SetText2(t1);
        break;
    }
    default: break;
    }
    EndDialog(IDOK);
}

// ---- Sub-field chooser ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CSubFieldChooserDlg, CKyvDialog)
    ON_LBN_DBLCLK(IDC_SUBFIELD_LIST, OnOK)
END_MESSAGE_MAP()

CSubFieldChooserDlg::CSubFieldChooserDlg(CWnd* pParent, UINT titleId, UINT firstChoice)
    : CKyvDialog(IDD_SUBFIELD_CHOOSER, pParent), m_nTitleId(titleId), m_nFirst(firstChoice)
{
}

void CSubFieldChooserDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_SUBFIELD_LIST, m_list); }

BOOL CSubFieldChooserDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    const CString title = Str(m_nTitleId);
    // The title string can carry the label of the list after a "|": the part before it becomes the
    // caption. Without a "|" the whole string is the caption and the label stays as it is.
    const int bar = title.Find(L'|');
    SetWindowText(bar < 0 ? title : title.Left(bar));
    if (bar >= 0) SetDlgItemText(IDC_SUBFIELD_LABEL, title.Mid(bar + 1));
    // Choices are consecutive string ids, ended by the first missing or empty string. One marked
    // with "!" is passed over but does not end the list.
    for (UINT id = m_nFirst;; ++id) {
        CString s;
        if (!s.LoadString(id) || s.IsEmpty()) break;
        if (s.Left(1) == L"!") continue;
        m_list.AddString(s);
        // m_ids runs parallel to the rows. Skipped strings make row and id drift apart, so OnOK
        // cannot just add the row to m_nFirst, and the list box must keep the order of insertion.
        m_ids.push_back((int)id);
    }
    m_list.SetCurSel(0);
    return TRUE;
}

void CSubFieldChooserDlg::OnOK()
{
    const int sel = m_list.GetCurSel();
    // A double-click ends up here too; with no valid row the dialog stays open.
    if (sel < 0 || sel >= (int)m_ids.size()) return;
    m_nChosen = m_ids[(size_t)sel];
    EndDialog(IDOK);
}

// ---- List dialog ------------------------------------------------------------------

std::vector<ListChoice> EventTypeChoices(char owner)
{
    std::vector<ListChoice> out;
    std::vector<int32_t> numbers;
    // An empty result can mean that the list could not be read or that no type fits the owner.
    if (!K5_GetRecord(1, kKindEventTypeList, RecordRef(&numbers))) return out;
    for (int32_t n : numbers) {
        CEventType type;
        if (!type.Load(n) || type.GetOwnerLetter() != owner) continue;
        // A type tagged CHR, in any letter case, is given the number 0 in place of its own; the
        // others keep theirs.
        out.push_back({type.GetTitle(), type.GetGedcomTag().CompareNoCase(L"CHR") == 0 ? 0 : n});
    }
    return out;
}

bool SourceChoices(std::vector<ListChoice>& out)
{
    out.clear();
    std::vector<int32_t> numbers;
    // False means the list itself could not be read. True with an empty vector means that it was
    // read but gave no source.
    if (!K5_GetRecord(1, kKindAllSources, RecordRef(&numbers))) return false;
    for (int32_t n : numbers) {
        SourceRecord src;
        if (K5_GetRecord(n, kKindSource, RecordRef(&src)) == 1) out.push_back({src.m_title, n});
    }
    return true;
}

std::vector<ListChoice> RepositoryChoices()
{
    std::vector<ListChoice> out;
    std::vector<int32_t> numbers;
    // Unlike SourceChoices, this has no separate sign of failure: an unreadable list gives an
    // empty result.
    if (!K5_GetRecord(1, kKindRepositoryList, RecordRef(&numbers))) return out;
    for (int32_t n : numbers) {
        RepositoryRecord repo;
        if (K5_GetRecord(n, kKindRepository, RecordRef(&repo)) == 1) out.push_back({repo.m_name, n});
    }
    return out;
}

BEGIN_MESSAGE_MAP(CListConditionDlg, CKyvDialog)
    ON_LBN_DBLCLK(IDC_LISTCOND_LIST, OnOK)
END_MESSAGE_MAP()

CListConditionDlg::CListConditionDlg(CWnd* pParent, FilterCriterion& c, std::vector<ListChoice> choices,
                                     const CString& caption, bool withOperator)
    : CKyvDialog(IDD_CONDITION_LIST, pParent), m_c(c), m_choices(std::move(choices)), m_caption(caption),
      m_bOperator(withOperator)
{
}

void CListConditionDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_LISTCOND_LIST, m_list); }

BOOL CListConditionDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    CenterWindow();
    SetWindowText(m_caption);
    HWND ops = ::GetDlgItem(m_hWnd, IDC_COND_OPERATOR);
    for (UINT id = IDS_FILTER_TEXT_WORDS; id <= IDS_FILTER_TEXT_WORDS + 1; ++id)
        ::SendMessageW(ops, CB_ADDSTRING, 0, (LPARAM)(const wchar_t*)Str(id));
    ::SendMessageW(ops, CB_SETCURSEL, m_c.m_nOperator == 1 ? 1 : 0, 0);
    ::ShowWindow(ops, m_bOperator ? SW_SHOW : SW_HIDE);
    // Rows are added in the order of m_choices because OnOK uses the row as an index into it.
    for (const ListChoice& choice : m_choices) m_list.AddString(choice.text);
    // The row of the criterion's text, else the first.
    int row = 0;
    if (m_c.GetText1() && *m_c.GetText1()) {
        // Starting from -1 searches the whole list. The match is on the full text without regard
        // to case, so of two choices with the same title the first is selected, whichever number
        // was stored.
        const int found = (int)m_list.SendMessage(LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)m_c.GetText1());
        if (found >= 0) row = found;
    }
    m_list.SetCurSel(row);
    return TRUE;
}

void CListConditionDlg::OnOK()
{
    const int row = m_list.GetCurSel();
    if (row < 0 || row >= (int)m_choices.size()) return;   // an empty list offers nothing to take
    const int op = (int)::SendDlgItemMessageW(m_hWnd, IDC_COND_OPERATOR, CB_GETCURSEL, 0, 0);
    // The operator box also decides the kind of value: with it the criterion is a code condition,
    // without it a repository condition.
    m_c.m_nKind = m_bOperator ? kCritCode : kCritRepository;
    // The hidden box still has a selection, taken from the old criterion, so without an operator 0
    // is stored whatever it says.
    m_c.m_nOperator = (int16_t)(m_bOperator && op == 1 ? 1 : 0);
    m_c.SetText1(m_choices[(size_t)row].text);
    // The number identifies the record or type, while the text stored with it is what OnInitDialog
    // uses to find the row again.
    m_c.m_nValue1 = m_choices[(size_t)row].number;
    EndDialog(IDOK);
}
