// views/InfoBox.cpp
// See InfoBox.h.
#include "views/InfoBox.h"

#include <algorithm>
#include <cwctype>

#include "afx/Gdi.h"
#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/pedigree.h"
#include "ui/AppServices.h"
#include "ui/Options.h"
#include "views/ViewShell.h"
#include "winshim/TextMessages.h"
#include "ui/DcTextWidth.h"
#include "text/TextHelpers.h"

// Shows a small box about one person beside an owner view: birth or christening, marriage,
// ordinance letters, death or burial and, in its full form, lists of spouses and children. The
// owner drives it by messages: a show message places the box and sets its form, a fill message
// loads the person, and a hide message empties it. m_nForm carries the state, 1 for compact and 2
// for full, 3 and 4 for the same forms hidden, so an odd value means compact. Picking a spouse
// twice or double-clicking a child hides the box and posts the owner a jump to that person.
IMPLEMENT_DYNCREATE(CInfoBox, CKyvDialog)

BEGIN_MESSAGE_MAP(CInfoBox, CKyvDialog)
    ON_MESSAGE(kMsgInfoShowFull, OnShowFull)
    ON_MESSAGE(kMsgInfoShowCompact, OnShowCompact)
    ON_MESSAGE(kMsgInfoFill, OnFill)
    ON_MESSAGE(kMsgInfoHide, OnHide)
    ON_MESSAGE(kMsgInfoClear, OnClearMessage)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_CONTROL(CBN_SELENDOK, IDC_INFO_SPOUSES, OnSpouseChosen)
    ON_CONTROL(CBN_KILLFOCUS, IDC_INFO_SPOUSES, OnSpousesKillFocus)
    ON_LBN_DBLCLK(IDC_INFO_CHILDREN, OnChildrenDblClk)
    ON_CONTROL(LBN_KILLFOCUS, IDC_INFO_CHILDREN, OnChildrenKillFocus)
END_MESSAGE_MAP()

namespace {

const UINT_PTR kClickTimer = 152;
const int kLineLimit = 81;

using texthelp::Str;   // the language library's string by id

// The spouse families of an individual, in the family file's order.
std::vector<LONG> SpouseFamilies(LONG rin)
{
    std::vector<int32_t> list;
    std::vector<LONG> out;
    // This form of the query yields one marriage number per family, with no couple beside it. An
    // error or an empty answer gives an empty vector.
    if (rin > 0 && K5_GetRelationList(list, kRelSpouses, 0, rin, 0) > 0)
        out.assign(list.begin(), list.end());
    return out;
}

// A spouse or a child for its name only.
std::unique_ptr<CIndividual> LoadName(LONG rin)
{
    std::unique_ptr<CIndividual> p(new CIndividual);
    // Gives null for a number of 0 or less and for a record that cannot be read. FillFull then
    // shows the unknown-person text, and FillFamily leaves the child out.
    if (rin <= 0 || K5_LoadIndividual(rin, p.get(), 3) != 1)
        p.reset();
    return p;
}

int LabelWidth(HWND label)
{
    RECT r = {};
    ::GetClientRect(label, &r);
    return r.right - r.left;
}

} // namespace

bool InfoUsesChristening(const CIndividual& p)
{
    // A birth with a place but no date gives way to a dated christening. If neither has a date,
    // the birth is kept.
    return !p.GetBirth().GetDate().HasValue() && p.GetChristening().GetDate().HasValue();
}

bool InfoUsesBurial(const CIndividual& p)
{
    return !p.GetDeath().GetDate().HasValue() && p.GetBurial().GetDate().HasValue();
}

std::wstring InfoOrdinanceLetters(int baptism, int endowment, int sealingToParents, int sealingToSpouse,
                                  int childrenCompletion, const std::wstring names[5])
{
    // With names B, E, P, S, C and the states 2, 3, 0, 2, 1 the result is " - BeSC": state 3 turns
    // the letter to lower case, and 0 or 1 in the first four leaves it out. With nothing to show,
    // only the dash remains.
    std::wstring out = L" - ";
    auto add = [&](bool present, int state, const std::wstring& name) {
        // An empty name is skipped because there is no first letter to take.
        if (!present || name.empty())
            return;
        wchar_t c = name[0];
        out += state == 3 ? (wchar_t)std::towlower(c) : c;
    };
    add(baptism >= 2, baptism, names[0]);
    add(endowment >= 2, endowment, names[1]);
    add(sealingToParents >= 2, sealingToParents, names[2]);
    add(sealingToSpouse >= 2, sealingToSpouse, names[3]);
    // The last value is a completion and not a state, so it counts from 1 upwards, where the
    // others start at 2.
    add(childrenCompletion > 0, childrenCompletion, names[4]);
    return out;
}

CInfoBox::CInfoBox() : CKyvDialog(IDD_INFO_BOX, nullptr) {}

CInfoBox::~CInfoBox() = default;

BOOL CInfoBox::CreateFor(CWnd* pOwnerView)
{
    m_pOwnerView = pOwnerView;
    // OnInitDialog runs inside Create, so the controls are already attached when the size is
    // measured below.
    if (!Create(IDD_INFO_BOX, pOwnerView))
        return FALSE;
    RECT r = {};
    ::GetWindowRect(m_hWnd, &r);
    m_fullSize = SIZE{r.right - r.left, r.bottom - r.top};
    m_rcCompact = r;
    // The compact form keeps the width and takes 38 percent of the height, rounded down: 300
    // pixels become 114.
    m_rcCompact.bottom = r.top + (r.bottom - r.top) * 38 / 100;
    // Starts as hidden with the full form remembered.
    m_nForm = 4;
    return TRUE;
}

SIZE CInfoBox::FormSize(bool full) const
{
    return full ? m_fullSize : SIZE{m_rcCompact.right - m_rcCompact.left, m_rcCompact.bottom - m_rcCompact.top};
}

BOOL CInfoBox::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    m_first.SubclassDlgItem(IDC_INFO_FIRST_LINE, this);
    m_marriage.SubclassDlgItem(IDC_INFO_MARRIAGE_LINE, this);
    m_last.SubclassDlgItem(IDC_INFO_LAST_LINE, this);
    m_spouses.SubclassDlgItem(IDC_INFO_SPOUSES, this);
    m_spouses.SetImeMode(3);
    m_children.SubclassDlgItem(IDC_INFO_CHILDREN, this);
    // Matches the tab that FillFamily puts between the mark and the name, so the names line up
    // whether or not a mark is shown. The stop is in dialog units, not pixels.
    const int stop = 6;
    m_children.SetTabStops(1, &stop);
    return TRUE;
}

void CInfoBox::OnCancel()
{
    // The base method is not called, so the box does not close itself. The owner is told by a
    // posted message and decides what follows.
    if (m_pOwnerView)
        m_pOwnerView->PostMessage(kMsgPedInfoClosed, 0, 0);
}

// ---- Showing and hiding ------------------------------------------------------------------

void CInfoBox::Place(const InfoBoxPlacement& at, bool full)
{
    const SIZE size = FormSize(full);
    int x = at.x, y = at.y;
    // The mode says which corner of the box lies on the given point: 0 top left, 1 bottom left, 2
    // top right, 3 bottom right. For a box of 200 by 100 at 500, 400, mode 3 puts the top left
    // corner at 300, 300.
    if (at.mode == 1 || at.mode == 3)
        y -= size.cy;
    if (at.mode == 2 || at.mode == 3)
        x -= size.cx;
    // Compares with the form shown until now; the show handlers set m_nForm only after this method
    // has returned.
    const bool sameForm = IsFull() == full;
    // The flag against a new stacking order is masked out again in the call, so HWND_TOP takes
    // effect and the box is raised. The focus still stays where it was, because the box is not
    // activated.
    UINT flags = SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW;
    if (at.mode == 0 && sameForm && ::IsWindowVisible(m_hWnd))
        flags |= SWP_NOSIZE;
    ::SetWindowPos(m_hWnd, HWND_TOP, x, y, size.cx, size.cy, (flags & ~SWP_NOZORDER));
}

LRESULT CInfoBox::OnShowFull(WPARAM wParam, LPARAM lParam)
{
    const InfoBoxPlacement* at = reinterpret_cast<const InfoBoxPlacement*>(lParam);
    if (at)
        Place(*at, true);
    // The person must still be loaded, since FillFull works from m_pPerson. For another person
    // this handler just notes the key, and the contents come with the following fill message.
    if ((LONG)wParam == m_nLastKey && m_pPerson) {
        // The same person: the lists again at once, the next fill skipped.
        FillFull();
        m_bSkipNextFill = 1;
        RECT r;
        ::GetClientRect(m_hWnd, &r);
        // Only the lowest two pixel rows are repainted, where OnEraseBkgnd draws the lower edge.
        r.top = r.bottom - 2;
        ::InvalidateRect(m_hWnd, &r, TRUE);
    } else {
        m_nLastKey = (LONG)wParam;
        m_bSkipNextFill = 0;
    }
    m_nForm = 2;
    return 0;
}

LRESULT CInfoBox::OnShowCompact(WPARAM wParam, LPARAM lParam)
{
    const InfoBoxPlacement* at = reinterpret_cast<const InfoBoxPlacement*>(lParam);
    // Read before m_nForm is overwritten at the end. When the same person goes from full to
    // compact, the child numbers are dropped, as this form shows no children.
    const bool fromFull = m_nForm == 2;
    if (at)
        Place(*at, false);
    if ((LONG)wParam != m_nLastKey)
        m_nLastKey = (LONG)wParam;
    else if (fromFull)
        m_childRins.clear();
    m_bSkipNextFill = 0;
    m_nForm = 1;
    return 0;
}

LRESULT CInfoBox::OnHide(WPARAM, LPARAM)
{
    if (IsShown()) {
        ShowWindow(SW_HIDE);
        // Form 1 becomes 3 and 2 becomes 4, which keeps odd and even, and with it the form used
        // last.
        m_nForm = m_nForm == 1 ? 3 : 4;
    }
    Clear();
    // Makes the next show message count as a new person, even for the one just hidden, because
    // Clear has thrown the record away.
    m_nLastKey = -1;
    // If the focus is still on one of the box's controls, it goes back to the owner, so that keys
    // do not end up in a hidden window.
    if (m_pOwnerView && ::IsChild(m_hWnd, ::GetFocus()))
        m_pOwnerView->SetFocus();
    return 0;
}

LRESULT CInfoBox::OnClearMessage(WPARAM, LPARAM)
{
    Clear();
    return Default();
}

void CInfoBox::Clear()
{
    for (int pane = 1; pane <= 4; ++pane)
        SendStatusPane(pane, -1);
    // The lists have no window until OnInitDialog has attached them, so each is checked before it
    // is emptied.
    if (m_spouses.m_hWnd)
        m_spouses.RemoveAllStrings();
    if (m_children.m_hWnd)
        m_children.RemoveAllStrings();
    // Keeps (1).
    m_pFamily.reset();
    m_pPerson.reset();
    m_spouseFamilies.clear();
    m_childRins.clear();
    // With -1 here, the next FillFull begins at the first family instead of the choice made for
    // the previous person.
    m_nFamilyIndex = -1;
}

// ---- Filling ----------------------------------------------------------------------------------

void CInfoBox::SetLine(UINT captionId, UINT captionText, CLabelCtrl& label, const CString& text)
{
    ::SetDlgItemTextW(m_hWnd, (int)captionId, texthelp::WithLabelColon(Str(captionText)));
    label.SendMessage(WM_SETTEXTU, 0, (LPARAM)(const wchar_t*)text);
}

LRESULT CInfoBox::OnFill(WPARAM, LPARAM lParam)
{
    // Used up by one message: OnShowFull has already refilled the lists for the same person, and
    // loading again would lose the chosen family. The value returned, here and below, is 1 in
    // compact form and 0 in full form.
    if (m_bSkipNextFill) {
        m_bSkipNextFill = 0;
        return m_nForm % 2;
    }
    const InfoBoxCell* cell = reinterpret_cast<const InfoBoxCell*>(lParam);
    if (!cell || !cell->person)
        return m_nForm % 2;
    // The whole record: the box holds only what it shows.
    std::unique_ptr<CIndividual> person(new CIndividual);
    // If the record cannot be read, the box falls back on a copy of what the owner's cell holds.
    if (K5_GetRecord(cell->person->GetRecordNumber(), kKindIndividual, person.get(), 0, kNavExact) != 1)
        *person = *cell->person;
    // The new person waits in a local until now, because Clear resets m_pPerson along with the
    // lists.
    Clear();
    m_pPerson = std::move(person);
    const CIndividual& p = *m_pPerson;
    // Drawing is switched off so that the many small changes appear at once. Switching it on again
    // paints nothing by itself, hence the RedrawWindow over all children at the end.
    SendMessage(WM_SETREDRAW, FALSE);
    HDC dc = ::GetDC(m_hWnd);
    // Text is measured with the dialog's own font, so that the shortened lines fit the labels.
    CSelectGuard keep(dc, (HFONT)SendMessage(WM_GETFONT));

    // 3. First line.
    const bool christening = InfoUsesChristening(p);
    // The same flag picks the event and the caption, so the two cannot disagree.
    const CKyvEvent& first = christening ? (const CKyvEvent&)p.GetChristening() : (const CKyvEvent&)p.GetBirth();
    SetLine(IDC_INFO_FIRST_CAPTION, christening ? IDS_ABBREV_CHRISTENING : IDS_ABBREV_BIRTH, m_first,
            first.FormatDateAndPlace(kLineLimit, CDcTextWidth(dc).Get(), LabelWidth(m_first.m_hWnd), 0));

    // 4. The family: the lists in the full form, else only the marriage line.
    m_spouseFamilies = SpouseFamilies(p.GetRecordNumber());
    // The compact form reads just the first family and writes the marriage line itself. In full
    // form FillFull does this through FillFamily, for whichever family is chosen.
    if (m_nForm % 2) {
        SetFamily(m_spouseFamilies.empty() ? 0 : m_spouseFamilies[0]);
        m_nFamilyIndex = m_spouseFamilies.empty() ? -1 : 0;
        m_marriage.SendMessage(WM_SETTEXTU, 0,
                               (LPARAM)(const wchar_t*)(m_pFamily ? m_pFamily->GetMarriageEvent().FormatDateAndPlace(
                                                                        kLineLimit, CDcTextWidth(dc).Get(), LabelWidth(m_marriage.m_hWnd), 0)
                                                                  : CString()));
    } else {
        FillFull();
    }

    // 5. Ordinance letters.
    HWND letters = ::GetDlgItem(m_hWnd, IDC_INFO_ORDINANCES);
    if (GetOptions().m_nShowORV) {
        // The last label makes room for the letters only once, which the flag ensures; otherwise
        // it would shrink with each fill. A label of 300 and letters of 80 pixels leave 219. This
        // comes before the last line is written, because that measures the label again.
        if (!::IsWindowVisible(letters) && !m_bLabelNarrowed) {
            RECT lr, or_;
            ::GetWindowRect(m_last.m_hWnd, &lr);
            ::GetWindowRect(letters, &or_);
            ::SetWindowPos(m_last.m_hWnd, nullptr, 0, 0, (lr.right - lr.left) - (or_.right - or_.left) - 1,
                           lr.bottom - lr.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_bLabelNarrowed = 1;
        }
        ::ShowWindow(letters, SW_SHOWNA);
        const std::wstring names[5] = {LoadStringText(7100), LoadStringText(7102), LoadStringText(7104),
                                       LoadStringText(7105), LoadStringText(IDS_ORD_CHILDREN_LETTER)};
        // Depends on the family set in step 4. Without one, both values are 0 and their letters
        // are left out.
        const int spouse = m_pFamily ? m_pFamily->GetSealingToSpouse().GetOrdinanceState() : 0;
        const int children = m_pFamily ? K5_GetChildrenOrdinanceCompletion(m_pFamily->GetRecordNumber(), kKindMarriage) : 0;
        const std::wstring text = InfoOrdinanceLetters(p.GetBaptism().GetOrdinanceState(),
                                                       p.GetEndowment().GetOrdinanceState(),
                                                       p.GetSealingToParents().GetOrdinanceState(), spouse, children, names);
        ::SetWindowTextW(letters, text.c_str());
    } else {
        ::ShowWindow(letters, SW_HIDE);
    }

    // 6. Last line.
    const bool burial = InfoUsesBurial(p);
    const CKyvEvent& last = burial ? (const CKyvEvent&)p.GetBurial() : (const CKyvEvent&)p.GetDeath();
    // The last line may be a ninth wider than its label: 180 pixels allow text of 200.
    SetLine(IDC_INFO_LAST_CAPTION, burial ? IDS_ABBREV_BURIAL : IDS_ABBREV_DEATH, m_last,
            last.FormatDateAndPlace(kLineLimit, CDcTextWidth(dc).Get(), LabelWidth(m_last.m_hWnd) * 10 / 9, 0));
    ::ReleaseDC(m_hWnd, dc);

    // 7.
    SendMessage(WM_SETREDRAW, TRUE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return m_nForm % 2;
}

void CInfoBox::SetFamily(LONG mrin)
{
    // The old family and its children go first, so a number of 0 or a failed read leaves no family
    // rather than the previous one.
    m_pFamily.reset();
    m_childRins.clear();
    if (mrin <= 0)
        return;
    std::unique_ptr<CMarriage> family(new CMarriage);
    if (K5_GetRecord(mrin, kKindMarriage, family.get(), 0, kNavExact) == 1)
        m_pFamily = std::move(family);
}

void CInfoBox::FillFull()
{
    // A show message can arrive before any person has been loaded.
    if (!m_pPerson)
        return;
    const LONG rin = m_pPerson->GetRecordNumber();
    m_spouseFamilies = SpouseFamilies(rin);
    SendStatusPane(3, (LPARAM)m_spouseFamilies.size());
    // Keeps the chosen family when the lists are rebuilt for the same person. If the index is
    // beyond the families now found, it falls back to the first.
    const int keep = m_nFamilyIndex >= 0 && m_nFamilyIndex < (int)m_spouseFamilies.size() ? m_nFamilyIndex : 0;
    m_nFamilyIndex = m_spouseFamilies.empty() ? -1 : keep;
    m_spouses.RemoveAllStrings();
    HDC dc = ::GetDC(m_spouses.m_hWnd);
    CSelectGuard font(dc, (HFONT)m_spouses.SendMessage(WM_GETFONT));
    // Each family gets a row, even if the spouse cannot be loaded, because ChooseFamily uses the
    // row number as the index into m_spouseFamilies.
    for (LONG mrin : m_spouseFamilies) {
        int32_t couple[2] = {};
        K5_GetRelation(mrin, kRelSpouses, 2, couple);
        const LONG partner = PartnerIn(rin, couple[0], couple[1]);
        std::unique_ptr<CIndividual> spouse = LoadName(partner);
        m_spouses.AddString(spouse ? spouse->FormatDisplayName(GetOptions().m_nAppendVal, 120, 274, CDcTextWidth(dc).Get())
                                   : Str(IDS_UNKNOWN));
    }
    ::ReleaseDC(m_spouses.m_hWnd, dc);
    if (m_nFamilyIndex >= 0)
        m_spouses.SetCurSel(m_nFamilyIndex);
    SetFamily(m_nFamilyIndex >= 0 ? m_spouseFamilies[(size_t)m_nFamilyIndex] : 0);
    SendStatusPane(2, m_pFamily ? m_pFamily->GetRecordNumber() : -1);
    FillFamily();
}

void CInfoBox::FillFamily()
{
    m_children.RemoveAllStrings();
    m_childRins.clear();
    // Without a family the marriage line is blanked as well, since this method is what writes it
    // in full form.
    if (!m_pFamily) {
        m_marriage.SendMessage(WM_SETTEXTU, 0, (LPARAM)L"");
        SendStatusPane(4, -1);
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    CSelectGuard font(dc, (HFONT)SendMessage(WM_GETFONT));
    const CString line =
        m_pFamily->GetMarriageEvent().FormatDateAndPlace(kLineLimit, CDcTextWidth(dc).Get(), LabelWidth(m_marriage.m_hWnd), 0);
    m_marriage.SendMessage(WM_SETTEXTU, 0, (LPARAM)(const wchar_t*)line);
    std::vector<int32_t> kids;
    if (K5_GetRelationList(kids, kRelChildren, 0, m_pFamily->GetRecordNumber(), 0) > 0)
        for (int32_t c : kids) {
            std::unique_ptr<CIndividual> child = LoadName(c);
            // A child that cannot be loaded gets neither a row nor a number, so the list and
            // m_childRins stay in step. With 5, 8 and 9 and no record for 8, row 1 is child 9, as
            // VisitChild expects.
            if (!child)
                continue;
            CString text;
            // The mark in front shows that the child has children too; the tab moves the name to
            // the stop set in OnInitDialog.
            text.Format(L"%c\t%s", K5_HasChildren(c, kKindIndividual) ? L'<' : L' ',
                        (const wchar_t*)child->FormatDisplayName(GetOptions().m_nAppendVal, 120, 260, CDcTextWidth(dc).Get()));
            m_children.AddString(text);
            m_childRins.push_back(c);
        }
    ::ReleaseDC(m_hWnd, dc);
    SendStatusPane(2, m_pFamily->GetRecordNumber());
    // Counts the children listed, not the numbers returned by the query.
    SendStatusPane(4, (LPARAM)m_childRins.size());
}

// ---- Choices and jumps --------------------------------------------------------------------------

void CInfoBox::ChooseFamily(int index)
{
    // Also turns away the -1 that a list reports when nothing is selected.
    if (index < 0 || index >= (int)m_spouseFamilies.size())
        return;
    if (index != m_nFamilyIndex) {
        m_nFamilyIndex = index;
        SetFamily(m_spouseFamilies[(size_t)index]);
        FillFamily();
        return;
    }
    // The same family again: a second choice within the double-click time
    // visits the spouse.
    if (m_bClickPending) {
        KillTimer(kClickTimer);
        m_nClickTimer = 0;
        m_bClickPending = 0;
        VisitSpouse();
    } else {
        // The first repeated choice just starts the wait. If no second one comes before the
        // double-click time is over, OnTimer cancels it and nothing is visited.
        m_nClickTimer = SetTimer(kClickTimer, ::GetDoubleClickTime());
        m_bClickPending = 1;
    }
}

void CInfoBox::OnTimer(UINT_PTR id)
{
    if (id == kClickTimer) {
        // A window timer repeats until it is killed, and this one is meant to fire once.
        KillTimer(kClickTimer);
        m_nClickTimer = 0;
        m_bClickPending = 0;
    }
}

BOOL CInfoBox::PreTranslateMessage(MSG* pMsg)
{
    // GetKeyState is negative while the key is down. Only Shift+Tab from the spouse list is taken
    // over here; a plain Tab goes on to the normal dialog handling.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && ::GetKeyState(VK_SHIFT) < 0) {
        HWND spouses = ::GetDlgItem(m_hWnd, IDC_INFO_SPOUSES);
        CJXView* view = dynamic_cast<CJXView*>(m_pOwnerView);
        if (view && spouses && (pMsg->hwnd == spouses || ::IsChild(spouses, pMsg->hwnd))) {
            // Set before SetFocus, which runs the focus handlers before it returns, so the flag is
            // already there for them.
            view->m_bBackTabPending = 1;
            view->SetFocus();
            return TRUE;
        }
    }
    return CKyvDialog::PreTranslateMessage(pMsg);
}

void CInfoBox::OnSpouseChosen() { ChooseFamily(m_spouses.GetCurSel()); }

void CInfoBox::OnChildrenDblClk() { VisitChild(m_children.GetCurSel()); }

void CInfoBox::OnSpousesKillFocus()
{
    // The first parameter tells the owner which list lost the focus: 1 for the spouses, 2 for the
    // children.
    if (m_pOwnerView)
        m_pOwnerView->SendMessage(kMsgPedInfoFocus, 1, 0);
}

void CInfoBox::OnChildrenKillFocus()
{
    if (m_pOwnerView)
        m_pOwnerView->SendMessage(kMsgPedInfoFocus, 2, 0);
}

void CInfoBox::VisitSpouse()
{
    if (!m_pFamily || !m_pPerson)
        return;
    // Looks up the other member of the couple. If there is none, the number is not above 0 and no
    // jump takes place.
    const LONG target = PartnerIn(m_pPerson->GetRecordNumber(), m_pFamily->m_nHusband, m_pFamily->m_nWife);
    if (target > 0)
        Jump(target, 0);
}

void CInfoBox::VisitChild(int index)
{
    if (!m_pFamily || index < 0 || index >= (int)m_childRins.size())
        return;
    Jump(m_childRins[(size_t)index], 1);
}

void CInfoBox::Jump(LONG target, int kind)
{
    // The address of m_jump travels in a posted message that is handled after this method has
    // returned, so it has to be a member and not a local. It holds plain numbers because the hide
    // message, posted first, has released the person and the family by then.
    m_jump.person = m_pPerson ? m_pPerson->GetRecordNumber() : 0;
    m_jump.target = target;
    m_jump.family = m_pFamily ? m_pFamily->GetRecordNumber() : 0;
    m_jump.kind = kind;
    // Posted and not sent, because this runs inside a notification from one of the lists, and
    // hiding empties those lists.
    PostMessage(kMsgInfoHide, 0, 0);
    if (m_pOwnerView)
        m_pOwnerView->PostMessage(kMsgPedGoToPerson, 0, (LPARAM)&m_jump);
}

BOOL CInfoBox::OnEraseBkgnd(CDC* pDC)
{
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    HDC dc = pDC->m_hDC;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    // A one-pixel raised border.
    scoped::Pen white(::CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    // The pens are declared before the guards that select them, so they are destroyed after them
    // and are not deleted while still selected.
    scoped::Pen grey(::CreatePen(PS_SOLID, 1, RGB(128, 128, 128)));
    {
        CSelectGuard keep(dc, white.Get());
        ::MoveToEx(dc, 0, r.bottom - 1, nullptr);
        ::LineTo(dc, 0, 0);
        ::LineTo(dc, r.right, 0);
    }
    // LineTo leaves out its end point. The right edge stops one pixel short, the bottom line
    // starts on that corner, and it runs to -1 so that column 0 is still drawn.
    CSelectGuard keep(dc, grey.Get());
    ::MoveToEx(dc, r.right - 1, 0, nullptr);
    ::LineTo(dc, r.right - 1, r.bottom - 1);
    ::LineTo(dc, -1, r.bottom - 1);
    // Reports the background as done, so the default erase does not paint over the border.
    return TRUE;
}
