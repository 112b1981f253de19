// edit/ParentLinksDlg.cpp
// See ParentLinksDlg.h.
#include "edit/ParentLinksDlg.h"

#include <algorithm>
#include <cwctype>

#include <commctrl.h>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "edit/ChooseParentsDlg.h"
#include "edit/FileWrites.h"
#include "edit/NotesEditorDlg.h"
#include "edit/EditServices.h"
#include "edit/RelativeLinks.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/DcTextWidth.h"
#include "ui/DialogFill.h"

// Edits the links between one person and the families he or she is a child in. LoadLinks fills
// m_links, whose order is the list's order with the preferred family on top, and m_nSel ties the
// list row to the fields below it. Field edits are written when the selection moves on or at OK,
// and removals at once, while reordering stays in memory until OnOK rebuilds the ring of next
// links and stores it. Handlers that change m_nSel through the list, an addition or OK deal with
// the typed fields first, since saving works on the selected entry.
BEGIN_MESSAGE_MAP(CParentLinksDlg, CKyvDialog)
    ON_LBN_SELCHANGE(IDC_PLINKS_LIST, OnListSelChange)
    ON_CBN_SELCHANGE(IDC_PLINKS_RELATION, OnRelationChange)
    ON_NOTIFY(UDN_DELTAPOS, IDC_PLINKS_SPIN, OnSpin)
    ON_BN_CLICKED(IDC_PLINKS_PREFERRED, MakePreferred)
    ON_BN_CLICKED(IDC_PLINKS_ADD, AddLink)
    ON_BN_CLICKED(IDC_PLINKS_REMOVE, RemoveSelected)
    ON_BN_CLICKED(IDC_PLINKS_SEAL_CITATIONS, OnCitations)
    ON_BN_CLICKED(IDC_PLINKS_NOTES, OnNotes)
END_MESSAGE_MAP()

namespace {

// The order is tied to the resource text: RelationshipNames pairs the first name with 'b', the
// second with 'a' and so on. Reordering either side alone would give links the wrong letter.
const char kLetters[] = {'b', 'a', 'g', 's', 'c', 'd'};
const int kDateChars = 35;
const int kTempleChars = 5;

// Only bit 0 of the state is tested.
bool FileReadOnly() { return (K5_GetReadOnlyState() & 1) != 0; }

// Cuts before trimming, so leading blanks use up part of the five characters: " abcdef" is cut to
// " abcd" and gives "ABCD". Typed and stored codes can then be compared regardless of case.
CString TempleCodeOf(const CString& text)
{
    CString code = text.Left(kTempleChars);
    code.Trim();
    code.MakeUpper();
    return code;
}

// Moves the window by dy dialog pixels (screen rectangle to client).
void MoveBy(CWnd& dlg, int id, int dy)
{
    HWND h = ::GetDlgItem(dlg.m_hWnd, id);
    if (!h)
        return;
    RECT r;
    ::GetWindowRect(h, &r);
    ::MapWindowPoints(nullptr, dlg.m_hWnd, (POINT*)&r, 2);
    ::SetWindowPos(h, nullptr, r.left, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives 0 for a control that does not exist. The value is in client pixels, the same unit MoveBy
// shifts by.
int ControlTop(CWnd& dlg, int id)
{
    RECT r = {};
    if (HWND h = ::GetDlgItem(dlg.m_hWnd, id)) {
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, dlg.m_hWnd, (POINT*)&r, 2);
    }
    return r.top;
}

} // namespace

// ---- Helpers -------------------------------------------------------------------------------

std::vector<std::pair<char, std::wstring>> RelationshipNames(const wchar_t* text, bool withSealing)
{
    std::vector<std::pair<char, std::wstring>> names;
    std::wstring t = text ? text : L"";
    size_t pos = 0;
    for (char letter : kLetters) {
        if (pos >= t.size())
            break;
        size_t end = t.find_first_of(L",|", pos);
        if (end == std::wstring::npos)
            end = t.size();
        std::wstring name = t.substr(pos, end - pos);
        pos = end + 1;
        size_t first = 0;
        while (first < name.size() && !std::iswalnum(name[first]))
            ++first;
        name.erase(0, first);
        // The check comes after the name has been consumed, so leaving out the sealing entry does
        // not shift the names of the letters that follow.
        if (letter == 's' && !withSealing)
            continue;
        names.push_back({letter, name});
    }
    return names;
}

void FillRelationshipCombo(CComboBox& combo, bool withSealing)
{
    combo.ResetContent();
    for (const auto& n : RelationshipNames(LoadStringText(IDS_RELATIONSHIP_NAMES).c_str(), withSealing)) {
        const int at = combo.AddString(n.second.c_str());
        // The letter travels as item data, so the code finds it whatever position the item has in
        // the combo.
        combo.SetItemData(at, (DWORD_PTR)(unsigned char)n.first);
    }
}

// Can be called repeatedly: a star is added only when missing and removed only when present, so
// refreshing never piles up stars.
void SetStarPrefix(CWnd& control, LONG value)
{
    CString caption;
    control.GetWindowText(caption);
    const bool starred = !caption.IsEmpty() && caption[0] == L'*';
    if (value && !starred)
        caption = L"*" + caption;
    else if (!value && starred)
        caption = caption.Mid(1);
    control.SetWindowText(caption);
}

std::vector<LONG> RingNextWords(const std::vector<LONG>& links)
{
    std::vector<LONG> next(links.size());
    // Each link points to the one after it and the last back to the first: 5, 8, 9 gives 8, 9, 5.
    // A single link points to itself, and an empty list never reaches the modulo.
    for (size_t i = 0; i < links.size(); ++i)
        next[i] = links[(i + 1) % links.size()];
    return next;
}

void StoreSealing(CSealingToParents& sealing, const CDate& date, const CString& templeText)
{
    sealing.SetDate(date);
    const CString code = TempleCodeOf(templeText);
    if (!code.IsEmpty()) {
        sealing.GetTempleRef().SetCode(code);
        sealing.SetHasTemple(1);
    } else if (sealing.GetHasTemple()) {
        // Clears the code only when the sealing had one, so clearing an empty field leaves other
        // data alone.
        sealing.GetTempleRef().Clear();
        sealing.SetHasTemple(0);
    }
    // Without a code the place (a sealing recorded with a place) stays.
}

// ---- The dialog ----------------------------------------------------------------------------

CParentLinksDlg::CParentLinksDlg(CIndividual* pIndividual, LONG family, CWnd* pParent)
    : CKyvDialog(IDD_PARENT_LINKS, pParent), m_nFamily(family)
{
    // The rich-edit and up-down classes must exist before the dialog template creates its
    // controls.
    LoadRichEditLibrary();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    if (pIndividual) {
        const LONG rin = pIndividual->GetRecordNumber();
        // A stored person is read fresh from the file, so this dialog works on its own copy. One
        // that is new or cannot be loaded is copied from the caller's object, and its number is
        // set separately.
        if (rin <= 0 || !m_individual.Load(rin)) {
            m_individual.CopyData(*pIndividual);
            m_individual.SetRecordNumber(rin);
        }
    }
    m_bShowORV = GetOptions().m_nShowORV;
    // The password is asked for here only when no family was given. Refusing it still opens the
    // dialog, but for viewing only.
    if (!family && !CheckEditPassword())
        m_bReadOnly = 1;
    if (FileReadOnly())
        m_bReadOnly = 1;
}

void CParentLinksDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_PLINKS_LIST, m_list);
    DDX_Control(pDX, IDC_PLINKS_RELATION, m_relation);
    DDX_Control(pDX, IDC_PLINKS_SEAL_TEMPLE, m_temple);
}

const CFamilyLink* CParentLinksDlg::GetSelectedLink() const
{
    // The range check covers both -1 for no selection and an index that has outlived its entry;
    // callers test for null.
    return m_nSel >= 0 && m_nSel < (int)m_links.size() ? m_links[(size_t)m_nSel].link.get() : nullptr;
}

LONG CParentLinksDlg::GetSelectedFamily() const
{
    const CFamilyLink* link = GetSelectedLink();
    return link ? link->GetParentsMarriage() : 0;
}

void CParentLinksDlg::LoadLinks()
{
    // Rebuilds the list from the file in the order the engine returns the links; index 0 is the
    // row that gets the star.
    m_links.clear();
    std::vector<int32_t> numbers;
    K5_GetRelationList(numbers, kRelFamilyLinks, CodeOf(kRelParents), m_individual.GetRecordNumber(), 0);
    m_individual.m_nParentFamilyCount = (int32_t)numbers.size();
    for (int32_t n : numbers) {
        Entry e;
        e.link = std::make_unique<CFamilyLink>();
        // A link whose record cannot be read is left out, so each entry in m_links holds a loaded
        // record.
        if (K5_GetRecord(n, kKindFamilyLink, e.link.get(), 0, kNavExact) != 1)
            continue;
        m_links.push_back(std::move(e));
    }
    m_nLastLink = m_links.empty() ? 0 : m_links.back().link->GetRecordNumber();
}

std::wstring CParentLinksDlg::LineText(int index, HDC dc) const
{
    const CFamilyLink& link = *m_links[(size_t)index].link;
    wchar_t head[40];
    // Tabs separate the star, marriage number, husband and wife, matching the tab stops set in
    // OnInitDialog. The star follows the position, so it moves when the order changes.
    swprintf(head, 40, L"%c\t%ld\t", index == 0 ? L'*' : L' ', (long)link.GetParentsMarriage());
    std::wstring text = head;
    CMarriage mar;
    LONG spouses[2] = {0, 0};
    if (link.GetParentsMarriage() > 0 && mar.Load(link.GetParentsMarriage())) {
        spouses[0] = mar.m_nHusband;
        spouses[1] = mar.m_nWife;
    }
    for (int i = 0; i < 2; ++i) {
        CIndividual p;
        if (spouses[i] > 0 && p.Load(spouses[i]))
            text += (const wchar_t*)p.FormatDisplayName(GetOptions().m_nAppendVal, 60, m_nNameWidth, CDcTextWidth(dc).Get());
        else
            text += L" ";
        // A missing spouse still yields a blank and the husband still ends with a tab, so the wife
        // stays in her own column.
        if (i == 0)
            text += L"\t";
    }
    return text;
}

void CParentLinksDlg::FillList()
{
    m_list.ResetContent();
    m_list.RemoveAllStrings();
    HDC dc = ::GetDC(m_list.m_hWnd);
    // LineText measures names to fit m_nNameWidth, so the DC must hold the list's own font. The
    // old font goes back before the DC is released.
    HGDIOBJ old = ::SelectObject(dc, (HFONT)m_list.SendMessage(WM_GETFONT));
    for (int i = 0; i < (int)m_links.size(); ++i)
        m_list.AddString(LineText(i, dc).c_str());
    ::SelectObject(dc, old);
    ::ReleaseDC(m_list.m_hWnd, dc);
    // Refilling drops the highlight, so it is set again from m_nSel; -1 leaves no row selected.
    m_list.SetCurSel(m_nSel);
}

BOOL CParentLinksDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    m_date.SubclassDlgItem(IDC_PLINKS_SEAL_DATE, this);
    m_date.SetImeMode(3);
    m_date.LimitText(kDateChars);
    // The relationship combo must be filled before ShowSelected, which looks for the link's letter
    // among its items.
    FillRelationshipCombo(m_relation, m_bShowORV != 0);
    if (m_bShowORV) {
        m_temple.SendMessage(CB_LIMITTEXT, kTempleChars);
        FillTempleCombo(m_temple.m_hWnd);
    }
    SetDlgItemText(IDC_PLINKS_RELATION_LABEL, LoadStringText(IDS_PLINKS_RELATION_LABEL).c_str());

    // Layout: the row of 1371..1301 is never shown; without ShowORV the
    // sealing controls go too, and what lies below moves up.
    const int rowTop = ControlTop(*this, IDC_PLINKS_HIDDEN1);
    const int sealTop = ControlTop(*this, IDC_PLINKS_SEAL_LABEL);
    const int rowHeight = sealTop - rowTop;
    for (int id : {IDC_PLINKS_HIDDEN1, IDC_PLINKS_HIDDEN2, IDC_PLINKS_HIDDEN3, IDC_PLINKS_HIDDEN4})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    int shift = rowHeight;
    // Measured before anything moves, because the shift below is worked out from the original
    // positions.
    const int belowSeal = ControlTop(*this, IDC_PLINKS_NOTES);
    if (!m_bShowORV) {
        HWND seal[] = {::GetDlgItem(m_hWnd, IDC_PLINKS_SEAL_LABEL), ::GetDlgItem(m_hWnd, IDC_PLINKS_SEAL_DATE),
                       ::GetDlgItem(m_hWnd, IDC_PLINKS_SEAL_TEMPLE),
                       ::GetDlgItem(m_hWnd, IDC_PLINKS_SEAL_CITATIONS)};
        for (HWND h : seal)
            ::ShowWindow(h, SW_HIDE);
        // The two unnamed labels of the sealing sit inside its group box.
        for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            if (::GetDlgCtrlID(c) == 0xFFFF || ::GetDlgCtrlID(c) == -1)
                ::ShowWindow(c, SW_HIDE);
        // With the hidden row at 100, the sealing at 120 and Notes at 180, the shift becomes 20 +
        // 60 = 80 and Notes lands at 100. When the sealing is shown the shift stays 20: the
        // sealing moves to 100 and Notes to 160.
        shift += belowSeal - sealTop;
    } else {
        for (int id : {IDC_PLINKS_SEAL_LABEL, IDC_PLINKS_SEAL_DATE, IDC_PLINKS_SEAL_TEMPLE, IDC_PLINKS_SEAL_CITATIONS})
            MoveBy(*this, id, -rowHeight);
        for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            if (::GetDlgCtrlID(c) == 0xFFFF || ::GetDlgCtrlID(c) == -1) {
                RECT r;
                ::GetWindowRect(c, &r);
                ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
                ::SetWindowPos(c, nullptr, r.left, r.top - rowHeight, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
    }
    for (int id : {IDC_PLINKS_NOTES, IDOK, IDCANCEL, 57670})
        MoveBy(*this, id, -shift);
    RECT wr;
    GetWindowRect(&wr);
    // The window shrinks by the same shift as the buttons, so the margin below them is unchanged.
    SetWindowPos(nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - shift, SWP_NOMOVE | SWP_NOZORDER);

    if (m_bReadOnly) {
        GetDlgItem(IDC_PLINKS_ADD)->EnableWindow(FALSE);
        GetDlgItem(IDC_PLINKS_REMOVE)->EnableWindow(FALSE);
    }
    // The font comes before the list is filled, since the names are measured with it.
    SetNameListFont(m_list, m_listFont);
    const int stops[3] = {7, 31, 155};
    m_list.SetTabStops(3, stops);
    RECT lr;
    m_list.GetClientRect(&lr);
    // Tab stops are in dialog units, names are measured in pixels. The husband column is 155 - 31
    // = 124 units wide; it is converted, and 4 pixels are kept as a gap before the wife.
    RECT units = {155 - 31, 0, 0, 0};
    ::MapDialogRect(m_hWnd, &units);
    m_nNameWidth = units.left - 4;

    LoadLinks();
    // An explicitly chosen family comes before the parents' marriage. If no link belongs to it,
    // the top row stays selected.
    const LONG preferred = m_individual.m_nChosenParents ? m_individual.m_nChosenParents : m_individual.m_nParentsMarriage;
    m_nSel = m_links.empty() ? -1 : 0;
    for (int i = 0; i < (int)m_links.size(); ++i)
        if (m_links[(size_t)i].link->GetParentsMarriage() == preferred) {
            m_nSel = i;
            break;
        }
    FillList();
    SetDlgItemText(IDC_PLINKS_CAPTION, FormatWithNames(IDS_PLINKS_CAPTION, RelativeDisplayName(m_individual)));
    SetStarPrefix(*GetDlgItem(IDC_PLINKS_NOTES), K5_GetNoteChainHead(m_individual.GetRecordNumber(), kKindIndividual));
    // Comes after the list and combos are filled, since it reads the selected link and searches
    // the combo for its letter.
    ShowSelected();
    CenterWindow();
    return TRUE;
}

void CParentLinksDlg::ShowSelected()
{
    const CFamilyLink* link = GetSelectedLink();
    // Clears the choice first, so a link whose letter is not in the combo does not show the
    // previous link's relationship.
    m_relation.SetCurSel(-1);
    if (link) {
        for (int i = 0; i < m_relation.GetCount(); ++i)
            if ((char)m_relation.GetItemData(i) == link->GetFatherRelationship())
                m_relation.SetCurSel(i);
    }
    if (m_bShowORV) {
        // With no link selected both strings stay empty, which blanks the sealing fields and takes
        // the star off the button.
        CString date, code;
        if (link) {
            CDate d = link->GetSealing().GetDate();
            date = d.GetDisplayString();
            if (link->GetSealing().GetHasTemple())
                code = link->GetSealing().GetTemple()->GetCode();
        }
        m_date.SetWindowText(date);
        SelectOrAddComboText(m_temple.m_hWnd, code);
        SetStarPrefix(*GetDlgItem(IDC_PLINKS_SEAL_CITATIONS), link ? link->GetSealing().GetReferenceWord() : 0);
    }
    UpdateEnables();
}

void CParentLinksDlg::UpdateEnables()
{
    const int n = (int)m_links.size();
    auto enable = [&](int id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
    };
    const bool any = n > 0 && m_nSel >= 0;
    // Only rows below the top can be made preferred, since row 0 already is, and that takes at
    // least two links.
    enable(IDC_PLINKS_PREFERRED, n > 1 && m_nSel > 0 && !m_bReadOnly);
    enable(IDC_PLINKS_REMOVE, any && !m_bReadOnly);
    enable(IDC_PLINKS_SPIN, n > 1 && !m_bReadOnly);
    for (int id : {IDC_PLINKS_RELATION, IDC_PLINKS_RELATION_LABEL, IDC_PLINKS_SEAL_DATE, IDC_PLINKS_SEAL_TEMPLE,
                   IDC_PLINKS_SEAL_CITATIONS, IDC_PLINKS_SEAL_LABEL})
        enable(id, any);
    enable(IDCANCEL, n > 0);
}

char CParentLinksDlg::ComboLetter() const
{
    const int sel = m_relation.GetCurSel();
    // The item data narrows back to the letter stored by FillRelationshipCombo.
    return sel >= 0 ? (char)m_relation.GetItemData(sel) : 'b';
}

// Returns false when the date check refuses the text; the temple is then not read. With ask false
// the check is used for comparison only, while SaveSelected passes true. An empty date is accepted
// and means no date.
bool CParentLinksDlg::ReadTypedSealing(CDate& date, CString& temple, bool ask)
{
    CString text;
    m_date.GetWindowText(text);
    text = text.Left(51);
    date.Clear();
    if (!text.IsEmpty() && date.CheckEnteredText(text, true, ask, true) == 0)
        return false;
    m_temple.GetWindowText(temple);
    return true;
}

bool CParentLinksDlg::SelectedChanged()
{
    const CFamilyLink* link = GetSelectedLink();
    if (!link)
        return false;
    // The relationship is compared first because it needs no parsing; the sealing is compared only
    // when its controls are in use.
    if (ComboLetter() != link->GetFatherRelationship())
        return true;
    if (!m_bShowORV)
        return false;
    CDate date;
    CString temple;
    ReadTypedSealing(date, temple, false);
    const CString stored = link->GetSealing().GetHasTemple() ? link->GetSealing().GetTemple()->GetCode() : CString();
    // The typed code goes through TempleCodeOf, so lower case or surrounding blanks do not count
    // as a change.
    return !date.Equals(link->GetSealing().GetDate()) || TempleCodeOf(temple) != stored;
}

bool CParentLinksDlg::SaveSelected()
{
    if (m_nSel < 0 || m_nSel >= (int)m_links.size() || m_bReadOnly || !CheckEditPassword())
        return false;
    CFamilyLink& link = *m_links[(size_t)m_nSel].link;
    const char letter = ComboLetter();
    link.SetFatherRelationship(letter);
    // The dialog has one relationship field, so both parents get the same letter.
    link.SetMotherRelationship(letter);
    if (m_bShowORV) {
        CDate date;
        CString temple;
        // The sealing is replaced only when the typed date passes the check.
        if (ReadTypedSealing(date, temple, true))
            StoreSealing(link.GetSealing(), date, temple);
    }
    return K5_UpdateRecord(link.GetRecordNumber(), kKindFamilyLink, &link, 0) == 1;
}

void CParentLinksDlg::AskSaveSelected()
{
    // The tests run from cheap to intrusive: a read-only dialog or an unchanged link never brings
    // up the question. Answering No writes nothing, and the fields are reloaded when the caller
    // shows the next link.
    if (!m_bReadOnly && SelectedChanged() && ShowMessageId(IDS_PLINKS_SAVE_CHANGES, MB_YESNO | MB_ICONQUESTION) == IDYES)
        SaveSelected();
}

void CParentLinksDlg::SelectLink(int index)
{
    // Clicking the row already selected must neither ask about saving nor reload the fields over
    // what was typed.
    if (index == m_nSel)
        return;
    // Has to run while m_nSel still names the old link, because saving works on the selected
    // entry.
    AskSaveSelected();
    m_nSel = index >= 0 && index < (int)m_links.size() ? index : -1;
    // Setting the selection from code sends no LBN_SELCHANGE, so this does not come back through
    // OnListSelChange.
    m_list.SetCurSel(m_nSel);
    ShowSelected();
}

void CParentLinksDlg::OnListSelChange() { SelectLink(m_list.GetCurSel()); }

void CParentLinksDlg::OnRelationChange()
{
    const CFamilyLink* link = GetSelectedLink();
    // Warns only when the user switches to 'b' a link that is stored as something else; a link
    // already stored as birth needs no warning.
    if (!link || ComboLetter() != 'b' || link->GetFatherRelationship() == 'b')
        return;
    for (int i = 0; i < (int)m_links.size(); ++i)
        if (i != m_nSel && m_links[(size_t)i].link->GetFatherRelationship() == 'b') {
            ShowMessageId(IDS_PLINKS_SECOND_BIRTH, MB_OK | MB_ICONINFORMATION);   // the choice stays
            return;
        }
}

void CParentLinksDlg::MoveSelected(int delta)
{
    if (m_bReadOnly || m_nSel < 0 || !CheckEditPassword())
        return;
    // Only the sign of the step counts, so a fast spin still moves the link one row at a time.
    const int to = m_nSel + (delta < 0 ? -1 : 1);
    if (to < 0 || to >= (int)m_links.size())
        return;
    std::swap(m_links[(size_t)m_nSel], m_links[(size_t)to]);
    m_nSel = to;
    // The new order exists only in memory; OnOK writes it, so Cancel drops it.
    m_bOrderChanged = 1;
    FillList();       // the fields keep what was typed for the moved link
    UpdateEnables();
}

void CParentLinksDlg::OnSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The arrow up gives a negative step: the link moves towards the top.
    MoveSelected(reinterpret_cast<const NMUPDOWN*>(pNMHDR)->iDelta);
    *pResult = 1;
}

void CParentLinksDlg::MakePreferred()
{
    if (m_bReadOnly || m_nSel <= 0 || !CheckEditPassword())
        return;
    Entry moved = std::move(m_links[(size_t)m_nSel]);
    // Moves the entry to the front instead of swapping it with the top one, so the others keep
    // their order: A, B, C with C selected becomes C, A, B.
    m_links.erase(m_links.begin() + m_nSel);
    m_links.insert(m_links.begin(), std::move(moved));
    m_nSel = 0;
    m_bOrderChanged = 1;
    FillList();
    UpdateEnables();
}

void CParentLinksDlg::RemoveSelected()
{
    if (m_bReadOnly || m_nSel < 0 || !CheckEditPassword())
        return;
    if (ShowMessageId(IDS_FAM_REMOVE_CHILD, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A reference into the entry: everything needed from the removed link has to be read before
    // the erase below.
    const CFamilyLink& removed = *m_links[(size_t)m_nSel].link;
    // The list changes only when the file did: a refused write leaves both.
    if (!WriteDone(K5_UnSetRelation(m_individual.GetRecordNumber(), removed.GetParentsMarriage(), kRelChildren) == 0 ? 1 : 0))
        return;
    --m_individual.m_nParentFamilyCount;
    // Closes the gap in the ring held in memory. Taking 8 out of 5, 8, 9 makes 5 point to 9;
    // taking out 5 makes 9 point to 8 and 8 the first link.
    for (Entry& e : m_links)
        if (e.link->GetNextOfChild() == removed.GetRecordNumber())
            e.link->SetNextOfChild(removed.GetNextOfChild());
    // A link that points to itself was the only one, so no first link remains.
    if (m_individual.m_nFirstFamilyLink == removed.GetRecordNumber())
        m_individual.m_nFirstFamilyLink = removed.GetNextOfChild() != removed.GetRecordNumber()
                                              ? removed.GetNextOfChild() : 0;
    m_links.erase(m_links.begin() + m_nSel);
    if (m_links.empty()) {
        m_individual.m_nFirstFamilyLink = 0;
        m_individual.m_nParentsMarriage = 0;
        m_bOrderChanged = 0;
        m_nSel = -1;
    } else {
        // Keeps the same row, which now holds the following link, or steps back when the last one
        // went: removing index 2 of three selects 1.
        m_nSel = std::min(m_nSel, (int)m_links.size() - 1);
    }
    m_nLastLink = m_links.empty() ? 0 : m_links.back().link->GetRecordNumber();
    FillList();
    ShowSelected();
}

void CParentLinksDlg::AddLink()
{
    if (m_bReadOnly)
        return;
    // Comes before the choice of parents, as the selection moves to the new link afterwards and
    // the fields are overwritten.
    AskSaveSelected();
    CChooseParentsDlg dlg(this, this);
    if (dlg.DoModal() != IDOK || dlg.m_nLinkResult <= 0)
        return;
    Entry e;
    e.link = std::make_unique<CFamilyLink>();
    // The link is read from the file by the number the dialog reports, so it must already be
    // stored there at this point.
    if (K5_GetRecord(dlg.m_nLinkResult, kKindFamilyLink, e.link.get(), 0, kNavExact) != 1)
        return;
    ++m_individual.m_nParentFamilyCount;
    // The new link goes to the end of the chain; when it is the only one it also becomes the
    // person's first link.
    if (!m_links.empty())
        m_links.back().link->SetNextOfChild(dlg.m_nLinkResult);
    else
        m_individual.m_nFirstFamilyLink = dlg.m_nLinkResult;
    m_links.push_back(std::move(e));
    m_nLastLink = dlg.m_nLinkResult;
    m_nSel = (int)m_links.size() - 1;
    FillList();
    ShowSelected();
}

void CParentLinksDlg::OnCitations()
{
    // Without a selected link there is no sealing to attach citations to.
    if (m_nSel < 0)
        return;
    CFamilyLink& link = *m_links[(size_t)m_nSel].link;
    CitationRequest request;
    request.citationWord = link.GetSealing().GetReferenceWord();
    request.recordNumber = link.GetRecordNumber();
    request.partLetter = 'p';
    request.secondNumber = m_individual.GetRecordNumber();
    request.personName = m_individual.GetNameText(kNamePrimary);
    request.eventName = LoadStringText(IDS_SEALING_WORD).c_str();
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, 0x8065, 0, 0);   // no screen's accelerators meanwhile
    // Citations stored meanwhile may have changed the chain whatever button
    // closed the dialog: its answer is always the current head.
    link.GetSealing().SetReferenceWord(RunCitationDialog(request));
    SetStarPrefix(*GetDlgItem(IDC_PLINKS_SEAL_CITATIONS), link.GetSealing().GetReferenceWord());
}

void CParentLinksDlg::OnNotes()
{
    // The editor works on this dialog's own person object and writes to the file itself, so
    // cancelling this dialog does not undo the notes.
    CNotesDlg editor(this, &m_individual, 'I', 0);
    editor.m_pCaller = this;
    editor.m_nCallerKind = 0;
    editor.DoModal();
    // The editor has put the new chain head into the same object, so the star is right without
    // another read.
    SetStarPrefix(*GetDlgItem(IDC_PLINKS_NOTES), m_individual.GetNoteLink());
}

void CParentLinksDlg::OnCancel()
{
    if (m_links.empty())
        return;   // Cancel is disabled without links: the removals are done
    CKyvDialog::OnCancel();
}

void CParentLinksDlg::OnOK()
{
    if (!m_bReadOnly && !CheckEditPassword())
        return;
    if (m_bReadOnly) {
        // A read-only dialog closes as OK with the selected row kept and writes nothing.
        m_nSel = m_links.empty() ? -1 : m_nSel;
        CKyvDialog::OnOK();
        return;
    }
    bool firstChanged = false;
    if (m_nSel >= 0 && m_nSel < (int)m_links.size()) {
        // An unchanged link skips the write. If saving fails the dialog stays open with the typed
        // values still in the fields.
        if (SelectedChanged() && !WriteDone(SaveSelected() ? 1 : 0))
            return;
        const CFamilyLink& sel = *m_links[(size_t)m_nSel].link;
        // The person object carries the sealing of its first link, so an edit to that link is
        // copied over.
        if (sel.GetRecordNumber() == m_individual.m_nFirstFamilyLink)
            m_individual.GetSealingToParents().CopyFrom(sel.GetSealing());
    }
    if (m_bOrderChanged && !m_links.empty()) {
        const CFamilyLink& top = *m_links[0].link;
        // The person's own fields change only when another link has reached the top; reordering
        // the lower rows touches the links alone.
        if (top.GetRecordNumber() != m_individual.m_nFirstFamilyLink) {
            m_individual.m_nFirstFamilyLink = top.GetRecordNumber();
            m_individual.m_nParentsMarriage = top.GetParentsMarriage();
            m_individual.GetSealingToParents().CopyFrom(top.GetSealing());
            firstChanged = true;
        }
        std::vector<LONG> numbers;
        for (const Entry& e : m_links)
            numbers.push_back(e.link->GetRecordNumber());
        const std::vector<LONG> next = RingNextWords(numbers);
        // Marks only links whose successor differs. If 5, 8, 9 becomes 8, 5, 9, the ring is 8 to
        // 5, 5 to 9 and 9 to 8, so all three are written.
        for (size_t i = 0; i < m_links.size(); ++i)
            if (m_links[i].link->GetNextOfChild() != next[i]) {
                m_links[i].link->SetNextOfChild(next[i]);
                m_links[i].changed = true;
            }
    }
    int written = 1;
    for (Entry& e : m_links) {
        if (!e.changed)
            continue;
        if (K5_UpdateRecord(e.link->GetRecordNumber(), kKindFamilyLink, e.link.get(), 0) == 1)
            e.changed = false;
        else
            written = 0;
    }
    if (firstChanged) {
        CIndividual scratch(m_individual);
        scratch.SetRecordNumber(m_individual.GetRecordNumber());
        if (K5_UpdateRecord(m_individual.GetRecordNumber(), kKindIndividual, &scratch, 1) != 1)
            written = 0;
    }
    // One failed write is enough to keep the dialog open.
    if (!WriteDone(written))
        return;
    // After a successful OK the caller finds the preferred family through GetSelectedLink,
    // whichever row was being edited.
    m_nSel = m_links.empty() ? -1 : 0;   // keeps (3)
    CKyvDialog::OnOK();
}
