// maint/MergeDlg.cpp
// The match/merge dialog and its small dialogs (see MergeDlg.h).
#include "maint/MergeDlg.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "lang/KyvRes.h"
#include "maint/MergeOptionsDlg.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/RecordNumberDlg.h"
#include "ui/WindowPaths.h"
#include "winshim/PrivateMessages.h"
#include "winshim/TextMessages.h"

#include <algorithm>

namespace {

// A right-column control has the id of its left twin plus this offset. The ordinance toggles 583,
// 584 and 585, for instance, are the twins of 539, 540 and 541. The parents tab and dialog 489 use
// smaller offsets of their own.
constexpr int kRightOffset = 44;
// Right-column toggles: name, eight event fields, three ordinance dates.
const UINT kToggleIds[] = {572, 573, 574, 575, 576, 577, 578, 579, 580, 583, 584, 585};
// The order of kToggleIds is relied on elsewhere: FillColumn and Selection list their flags in the
// same order, indexes below 9 are not ordinances, and the last index is the sealing to parents. A
// toggle added or moved here must be added or moved there too.
constexpr int kToggleCount = sizeof kToggleIds / sizeof kToggleIds[0];
// Controls of the ORV rows (left ids; the right twins too).
const UINT kOrvIds[] = {519, 520, 521, 522, 539, 540, 541, 542, 543, 544};

// Stands in when no ChooseIndividual hook is set. A preset of zero or less becomes 1, and a
// cancelled dialog gives 0, which Choose takes as "leave the side as it is".
int32_t DefaultChoose(CWnd* parent, int32_t preset)
{
    CRecordNumberDlg dlg(parent);
    dlg.m_nNumber = preset > 0 ? preset : 1;
    dlg.m_bMarriagesAllowed = 0;
    return dlg.DoModal() == IDOK ? (int32_t)dlg.m_nNumber : 0;
}

// One set of hooks serves the whole program. Each hook may be empty, so the callers test it before
// the call.
MergeDlgUi& MergeUi()
{
    static MergeDlgUi ui;
    return ui;
}

// A control that does not exist is skipped, so callers may run over id ranges with gaps.
void SetText(HWND dlg, UINT id, const wchar_t* text)
{
    HWND h = ::GetDlgItem(dlg, id);
    if (!h) return;
    // Toggles draw the caption given through WM_SETTEXTU, in any script.
    wchar_t cls[32] = {};
    ::GetClassNameW(h, cls, 32);
    // The class is compared as well as the style, because the low style bits mean something else
    // in other classes: the value of BS_OWNERDRAW on a button is SS_SIMPLE on a static control.
    if ((::GetWindowLongW(h, GWL_STYLE) & 0x0F) == BS_OWNERDRAW && lstrcmpiW(cls, L"Button") == 0)
        ::SendMessageW(h, WM_SETTEXTU, 0, (LPARAM)text);
    else
        ::SetWindowTextW(h, text);
}
void Enable(HWND dlg, UINT id, bool on) { ::EnableWindow(::GetDlgItem(dlg, id), on ? TRUE : FALSE); }
void Show(HWND dlg, UINT id, bool on) { ::ShowWindow(::GetDlgItem(dlg, id), on ? SW_SHOW : SW_HIDE); }
bool IsChecked(HWND dlg, UINT id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
void SetChecked(HWND dlg, UINT id, bool on) { ::CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Gives an empty text for record 0 and for a record that cannot be read, so a missing spouse or
// parent simply shows as a blank field.
std::wstring NameOf(int32_t n)
{
    CIndividual ind;
    if (n <= 0 || K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) != 1) return std::wstring();
    return (const wchar_t*)ind.FormatNameSurnameFirst(80, 0, nullptr);
}

std::wstring ChangeDate(uint32_t seconds)
{
    if (!seconds) return std::wstring();
    ULARGE_INTEGER u;
    // Seconds since 1970 become a FILETIME, which counts units of 100 ns from 1601; 11644473600 is
    // the number of seconds between the two starts. The result stays in UTC, so 86400 gives
    // "2.1.1970". Zero means no date and was turned away above.
    u.QuadPart = ((ULONGLONG)seconds + 11644473600ULL) * 10000000ULL;
    FILETIME ft{u.LowPart, u.HighPart};
    SYSTEMTIME st{};
    FileTimeToSystemTime(&ft, &st);
    wchar_t text[32];
    swprintf(text, 32, L"%d.%d.%d", st.wDay, st.wMonth, st.wYear);
    return text;
}

// An ordinance place is either a temple record, shown by its code, or free text. A place marked as
// a temple but without a temple object gives an empty text.
std::wstring Temple(const COrdinance& o)
{
    if (o.GetHasTemple()) return o.GetTemple() ? (const wchar_t*)o.GetTemple()->GetCode() : L"";
    return (const wchar_t*)o.GetPlace().GetText();
}

// A date alone or a place alone is enough. The preselection and the parents check box both rest on
// this test.
bool HasOrdinanceData(const COrdinance& o)
{
    return o.GetDate().HasValue() || !Temple(o).empty();
}

// The high bit of the key state makes the value negative while the key is down. The state is that
// of the message being handled, not of the moment of the call.
bool ShiftDown() { return ::GetKeyState(VK_SHIFT) < 0; }

// The parents' family of an individual (its first), 0 when none.
int32_t ParentsOf(const CIndividual& ind) { return ind.m_nParentsMarriage; }

// ---- Dialog 442 ---------------------------------------------------------------------------

class CMergeVerifyDlg : public CKyvDialog {
public:
    CMergeVerifyDlg(CWnd* parent, int verify, const std::wstring& drops)
        : CKyvDialog(IDD_MERGE_VERIFY, parent), m_nVerify(verify), m_drops(drops)
    {
    }
    // Carries the check box both ways: the caller passes the option in and reads the new state
    // back after DoModal.
    int m_nVerify;
    std::wstring m_drops;
    BOOL OnInitDialog() override
    {
        CKyvDialog::OnInitDialog();
        CenterWindowOnParent(m_hWnd);
        ::SendDlgItemMessageW(m_hWnd, IDC_MV_ICON, STM_SETICON, (WPARAM)::LoadIconW(nullptr, IDI_EXCLAMATION), 0);
        std::wstring text = LoadStringText(IDS_MERGE_VERIFY_TEXT);
        // The list of items that would be lost is added as a paragraph of its own; an empty one
        // leaves the standard text alone.
        if (!m_drops.empty()) text += L"\r\n\r\n" + m_drops;
        SetText(m_hWnd, IDC_MV_TEXT, text.c_str());
        SetChecked(m_hWnd, IDC_MV_VERIFY, m_nVerify != 0);
        ::MessageBeep(MB_ICONASTERISK);
        return TRUE;
    }
    void OnYes()
    {
        // The box is read while the window still exists, since Confirm reads only this member once
        // the dialog is closed.
        m_nVerify = IsChecked(m_hWnd, IDC_MV_VERIFY) ? 1 : 0;
        EndDialog(IDYES);
    }
    // The box counts on a refusal too, so a user can switch the question off or on and still
    // answer no to this merge.
    void OnCancel() override
    {
        m_nVerify = IsChecked(m_hWnd, IDC_MV_VERIFY) ? 1 : 0;
        CKyvDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMergeVerifyDlg, CKyvDialog)
    ON_BN_CLICKED(IDYES, OnYes)
END_MESSAGE_MAP()

// ---- Dialog 489 ---------------------------------------------------------------------------

class CDuplicateMarriageDlg : public CKyvDialog {
public:
    CDuplicateMarriageDlg(CWnd* parent, int32_t x, int32_t m) : CKyvDialog(IDD_DUPLICATE_MARRIAGE, parent)
    {
        m_n[0] = x;
        m_n[1] = m;
    }
    // Index 0 is the marriage shown on the left, index 1 the one on the right. OnSwap exchanges
    // the two, so after it the order no longer matches the constructor's arguments.
    int32_t m_n[2];
    // The exchanged flag follows each swap at once, while date, place and sealing are filled only
    // by OnOK. The caller copies the whole only after IDOK.
    DuplicateMarriageChoice m_choice;
    CToggleButton m_date, m_place, m_sealing;

    // Runs at the start and again after each swap, so it sets every field anew and empties the
    // children lists before filling them.
    void Fill()
    {
        const UINT captions[2] = {IDS_MERGE_MARRIAGE_X, IDS_MERGE_MARRIAGE_M};
        for (int side = 0; side < 2; ++side) {
            CMarriage mar;
            K5_GetRecord(m_n[side], kKindMarriage, &mar, 0, kNavExact);
            // Two id distances are in use here: the caption, couple and children of the right side
            // lie 7 above the left ones, the date, place, sealing and temple fields 5 above.
            const UINT base = side ? 7 : 0, fields = side ? 5 : 0;
            wchar_t title[200];
            swprintf(title, 200, L"%ls - %ld", LoadStringText(captions[side]).c_str(), (long)m_n[side]);
            SetText(m_hWnd, IDC_MG_LEFT_CAPTION2 + base, title);
            SetText(m_hWnd, IDC_MG_LEFT_HUSBAND + base, NameOf(mar.m_nHusband).c_str());
            SetText(m_hWnd, IDC_MG_LEFT_WIFE + base, NameOf(mar.m_nWife).c_str());
            SetText(m_hWnd, IDC_DM_LEFT_DATE + fields, mar.GetMarriageEvent().FormatDate());
            SetText(m_hWnd, IDC_DM_LEFT_PLACE + fields, mar.GetMarriageEvent().GetPlace().GetText());
            SetText(m_hWnd, IDC_DM_LEFT_SEALING + fields, mar.GetSealingToSpouse().FormatDate());
            SetText(m_hWnd, IDC_DM_LEFT_TEMPLE + fields, Temple(mar.GetSealingToSpouse()).c_str());
            HWND list = ::GetDlgItem(m_hWnd, IDC_MG_LEFT_CHILDREN + base);
            ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
            std::vector<int32_t> kids;
            K5_GetRelationList(kids, kRelChildren, 0, m_n[side], 0);
            for (int32_t c : kids) ::SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)NameOf(c).c_str());
        }
        // The sealing row is hidden rather than left empty when ordinances are switched off; its
        // toggle is still read in OnOK.
        const bool orv = GetOptions().m_nShowORV != 0;
        for (UINT id : {IDC_DM_SEALING_LABEL, IDC_DM_LEFT_SEALING, IDC_DM_LEFT_TEMPLE, IDC_DM_SEALING_LABEL2,
                        IDC_DM_RIGHT_SEALING, IDC_DM_RIGHT_TEMPLE})
            Show(m_hWnd, id, orv);
    }
    BOOL OnInitDialog() override
    {
        CKyvDialog::OnInitDialog();
        CenterWindowOnParent(m_hWnd);
        // The toggles must be subclassed before Fill, because Fill gives owner-drawn buttons their
        // caption by a private message that a plain button does not know.
        m_date.SubclassDlgItem(IDC_DM_RIGHT_DATE, this);
        m_place.SubclassDlgItem(IDC_DM_RIGHT_PLACE, this);
        m_sealing.SubclassDlgItem(IDC_DM_RIGHT_SEALING, this);
        Fill();
        return TRUE;
    }
    void OnSwap()
    {
        std::swap(m_n[0], m_n[1]);
        // Flipped rather than set, so a second swap restores both the order of the records and the
        // flag.
        m_choice.exchanged = !m_choice.exchanged;
        Fill();
    }
    void OnOK() override
    {
        // The toggles are read before the base class closes the dialog.
        m_choice.date = m_date.GetCheck() != 0;
        m_choice.place = m_place.GetCheck() != 0;
        m_choice.sealing = m_sealing.GetCheck() != 0;
        CKyvDialog::OnOK();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDuplicateMarriageDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_MG_SWAP, OnSwap)
END_MESSAGE_MAP()

// The merge's hooks as the dialog gives them: the password check, the
// program's message box, dialog 489.
class DialogHooks : public IMergeHooks {
public:
    explicit DialogHooks(CWnd* owner) : m_owner(owner) {}
    // The leading :: is needed: without it the method would call itself instead of the global
    // function of the same name.
    bool CheckEditPassword() override { return ::CheckEditPassword() != 0; }
    void ShowMessage(UINT id) override { ShowMessageId(id, MB_ICONINFORMATION); }
    bool AskDuplicateMarriage(int32_t x, int32_t m, DuplicateMarriageChoice& choice) override
    {
        CDuplicateMarriageDlg dlg(m_owner, x, m);
        // On cancel the caller's choice is left untouched and false is returned.
        if (dlg.DoModal() != IDOK) return false;
        choice = dlg.m_choice;
        return true;
    }

private:
    CWnd* m_owner;
};

// ---- Progress window 459 ---------------------------------------------------------------------

class CScanProgress : public IScanProgress {
public:
    // The window is modeless and lives as long as this object. If it cannot be created, the handle
    // stays null and the scan can still run, only without a visible window.
    explicit CScanProgress(HWND owner)
    {
        // WM_INITDIALOG arrives inside this call, before m_hWnd is assigned. Proc therefore works
        // with its own window argument and takes the object's address from the last parameter.
        m_hWnd = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_SCAN_PROGRESS), owner, Proc,
                                      (LPARAM)this);
        if (m_hWnd) ::ShowWindow(m_hWnd, SW_SHOW);
    }
    // Callers hold the object in a narrow block so that the window is gone as soon as the scan
    // ends.
    ~CScanProgress()
    {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }
    void Visited(int count) override
    {
        ::SetDlgItemInt(m_hWnd, IDC_SP_VISITED, (UINT)count, FALSE);
        // The scan runs on the thread that owns the window. Without pumping here the counters
        // would not repaint, and a click on Cancel would not reach Proc until the scan was over.
        PumpMessages();
    }
    void Written(int position) override
    {
        ::SetDlgItemInt(m_hWnd, IDC_SP_WRITTEN, (UINT)position, FALSE);
        PumpMessages();
    }
    // Cancelling is cooperative: the click only sets a flag, and the scan has to ask for it.
    bool Cancelled() override { return m_cancelled; }

private:
    static INT_PTR CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_INITDIALOG) {
            ::SetWindowLongPtrW(h, DWLP_USER, lp);
            CenterWindowOnParent(h);
            ::SetWindowTextW(h, LoadStringText(IDS_SCAN_PROGRESS_CAPTION).c_str());
            ::SetDlgItemInt(h, IDC_SP_TOTAL, (UINT)std::max(0, K5_GetActiveRecordCount(kKindIndividual)), FALSE);
            ::SetDlgItemInt(h, IDC_SP_VISITED, 0, FALSE);
            ::SetDlgItemInt(h, IDC_SP_WRITTEN, 0, FALSE);
            return TRUE;
        }
        // The window is not destroyed here, since the scan still writes to it; the destructor does
        // that once the scan has returned.
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
            auto* self = (CScanProgress*)::GetWindowLongPtrW(h, DWLP_USER);
            if (self) self->m_cancelled = true;
            return TRUE;
        }
        return FALSE;
    }
    HWND m_hWnd = nullptr;
    bool m_cancelled = false;
};

} // namespace

// Returns the hooks that were in force, so that a caller can put them back afterwards.
MergeDlgUi SetMergeDlgUi(const MergeDlgUi& ui)
{
    const MergeDlgUi old = MergeUi();
    MergeUi() = ui;
    return old;
}

// ---- Rules ------------------------------------------------------------------------------

MergeSelection PreselectToggles(const CIndividual& left, const CIndividual& right, bool showOrv)
{
    // The rule for nearly every item is the same: the right value is preselected only where the
    // left has none and the right has one. A value present on the left is thus not replaced unless
    // the user asks for it.
    MergeSelection s;
    s.name = left.GetNameText(kNamePrimary).IsEmpty() && !right.GetNameText(kNamePrimary).IsEmpty();
    // The last two members are references into the selection, so the loop below writes its results
    // straight into it.
    struct Ev { const CKyvEvent& l; const CKyvEvent& r; bool& date; bool& place; };
    Ev events[] = {
        {left.GetBirth(), right.GetBirth(), s.birthDate, s.birthPlace},
        {left.GetChristening(), right.GetChristening(), s.christeningDate, s.christeningPlace},
        {left.GetDeath(), right.GetDeath(), s.deathDate, s.deathPlace},
        {left.GetBurial(), right.GetBurial(), s.burialDate, s.burialPlace},
    };
    // Date and place are judged apart. If the left birth has a date but no place and the right
    // birth has both, only birthPlace is set.
    for (Ev& e : events) {
        e.date = !e.l.GetDate().HasValue() && e.r.GetDate().HasValue();
        e.place = e.l.GetPlace().IsEmpty() && !e.r.GetPlace().IsEmpty();
    }
    const char ls = left.GetSexLetter(), rs = right.GetSexLetter();
    // Any letter other than M or F counts as unknown. Two different known sexes are not resolved
    // here; the left one simply stays.
    s.sex = ls != 'M' && ls != 'F' && (rs == 'M' || rs == 'F');
    s.cvn = !right.GetCvn().IsEmpty() && left.GetCvn().IsEmpty();
    // With ordinances hidden these flags keep their initial value, so nothing is preselected that
    // the user cannot see.
    if (showOrv) {
        s.baptism = HasOrdinanceData(right.GetBaptism()) && !HasOrdinanceData(left.GetBaptism());
        s.endowment = HasOrdinanceData(right.GetEndowment()) && !HasOrdinanceData(left.GetEndowment());
        // A sealing to parents belongs to one particular couple, so it may cross over only if the
        // families do not conflict. Parents' marriages 12 and 30 close it; 12 and 0, or 12 and 12,
        // leave it open.
        const bool sealOpen = ParentsOf(left) == 0 || ParentsOf(right) == 0 || ParentsOf(left) == ParentsOf(right);
        s.sealingToParents = sealOpen && HasOrdinanceData(right.GetSealingToParents()) &&
                             !HasOrdinanceData(left.GetSealingToParents());
    }
    // The right parents are proposed only when the left person has none; between two different
    // families the user decides.
    s.parents = ParentsOf(left) == 0 && ParentsOf(right) != 0;
    return s;
}

// Guards the merging without a question in Step, so it is strict: only match types 2 and 3 can
// pass, and a single differing text is enough to fail.
bool IsIdenticalPair(const CIndividual& left, const CIndividual& right, int matchType)
{
    if (matchType == 2) {
        // Two empty numbers would compare equal, so an empty left one is refused first.
        if (left.GetCvnNoDashes().IsEmpty() || left.GetCvnNoDashes() != right.GetCvnNoDashes()) return false;
    } else if (matchType == 3) {
        bool any = false;
        // An id made up of zero bytes counts as no id; otherwise two persons without one would
        // look the same.
        for (uint8_t b : left.m_uniqueId) any = any || b;
        if (!any || memcmp(left.m_uniqueId, right.m_uniqueId, sizeof left.m_uniqueId) != 0) return false;
    } else {
        return false;
    }
    if (left.GetNameText(kNamePrimary) != right.GetNameText(kNamePrimary) || left.GetSexLetter() != right.GetSexLetter())
        return false;
    // Both arrays must keep the same order, as they are compared index by index. The sealing to
    // parents is not among the compared events.
    const CKyvEvent* l[] = {&left.GetBirth(), &left.GetChristening(), &left.GetDeath(), &left.GetBurial(),
                            &left.GetBaptism(), &left.GetEndowment()};
    const CKyvEvent* r[] = {&right.GetBirth(), &right.GetChristening(), &right.GetDeath(), &right.GetBurial(),
                            &right.GetBaptism(), &right.GetEndowment()};
    // The formatted texts are compared, so two blank fields are equal, while two spellings of one
    // place are not.
    for (int i = 0; i < 6; ++i)
        if (l[i]->GetPlace().GetText() != r[i]->GetPlace().GetText() || l[i]->FormatDate() != r[i]->FormatDate())
            return false;
    return true;
}

// ---- The dialog ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMergeDlg, CKyvDialog)
    ON_BN_CLICKED(IDC_MG_CHOOSE_LEFT, OnChooseLeft)
    ON_BN_CLICKED(IDC_MG_CHOOSE_RIGHT, OnChooseRight)
    ON_BN_CLICKED(IDC_MG_EDIT_LEFT, OnEditLeft)
    ON_BN_CLICKED(IDC_MG_EDIT_RIGHT, OnEditRight)
    ON_BN_CLICKED(IDC_MG_PARENTS, OnParents)
    ON_BN_CLICKED(IDC_MG_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_MG_SELECT_NONE, OnSelectNone)
    ON_BN_CLICKED(IDC_MG_OPTIONS, OnOptions)
    ON_BN_CLICKED(IDC_MG_NEXT, OnNext)
    ON_BN_CLICKED(IDC_MG_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_MG_SWAP, OnSwap)
    ON_BN_CLICKED(IDC_MG_TAB0, OnTab0)
    ON_BN_CLICKED(IDC_MG_TAB0 + 1, OnTab1)
    ON_BN_CLICKED(IDC_MG_TAB0 + 2, OnTab2)
    ON_NOTIFY(TCN_SELCHANGE, IDC_MG_TABS, OnTabChange)
    ON_MESSAGE(kMsgMergeStart, OnStart)
END_MESSAGE_MAP()

CMergeDlg::CMergeDlg(CWnd* pParent) : CKyvDialog(IDD_MERGE, pParent), m_criteria(CriteriaFromOptions()) {}

// OnCancel closes the scan as well, so after an ordinary close this is a second call; it covers
// the ends that do not pass through OnCancel.
CMergeDlg::~CMergeDlg() { m_scan.Close(); }

BOOL CMergeDlg::OnInitDialog()
{
    CKyvDialog::OnInitDialog();
    // Read once, before the layout, the columns and the tabs, which all depend on it. A later
    // change of the option does not alter the open dialog.
    m_bShowOrv = GetOptions().m_nShowORV != 0;
    // Has to come before FillColumn, which sets both the captions and the checks of the toggles.
    for (int i = 0; i < kToggleCount; ++i) m_toggles[i].SubclassDlgItem(kToggleIds[i], this);
    m_tabs.SubclassDlgItem(IDC_MG_TABS, this);
    if (!m_bShowOrv) LayOutWithoutOrdinances();
    const int stops[] = {32, 160, 220};
    for (UINT id : {IDC_MG_LEFT_MARRIAGES, IDC_MG_RIGHT_MARRIAGES})
        ::SendDlgItemMessageW(m_hWnd, id, LB_SETTABSTOPS, 3, (LPARAM)stops);
    Enable(m_hWnd, IDOK, false);
    Enable(m_hWnd, IDC_MG_SWAP, false);
    CenterWindowOnParent(m_hWnd);
    for (UINT id : {IDS_MERGE_TAB_PERSONS, IDS_MERGE_TAB_MARRIAGES, IDS_MERGE_TAB_PARENTS})
        m_tabs.InsertItem(m_tabs.GetItemCount(), LoadStringText(id).c_str());
    for (int i = 0; i < 3; ++i) Show(m_hWnd, IDC_MG_TAB0 + i, false);
    // No person is set unless the caller did so before DoModal; an empty side is blanked and its
    // buttons are disabled.
    FillColumn(false);
    FillColumn(true);
    // No tab counts as shown yet, so the next call sees a change and runs PairChanged, which
    // settles the state of OK.
    m_nTab = -1;
    ShowTab(0);
    // Posted, not sent, so that initialisation finishes before the backup question is asked.
    if (m_bOfferStart) PostMessage(kMsgMergeStart);
    return TRUE;
}

// Without ORV ordinances the three ordinance rows go; what lies below them
// moves up and the dialog gets that much shorter.
void CMergeDlg::LayOutWithoutOrdinances()
{
    RECT top{}, bottom{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_MG_LEFT_BAPTISM), &top);
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_MG_LEFT_FATHER), &bottom);
    // The distance from the first ordinance row to the father's row is the space to remove. With
    // the rows at 300 and 372 all lower controls move up by 72. Screen coordinates will do, as
    // only the difference counts.
    const int height = bottom.top - top.top;
    HWND child = ::GetWindow(m_hWnd, GW_CHILD);
    // The walk follows the z-order, so the position calls in the loop keep it unchanged; otherwise
    // siblings could be skipped or met twice.
    for (; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        const UINT id = (UINT)::GetDlgCtrlID(child);
        // These span the height of the dialog or a tab, so they keep their top edge and become
        // shorter instead of moving.
        if (id == IDC_MG_TABS || id == IDC_MG_FRAME || id == IDC_MG_LEFT_MARRIAGES || id == IDC_MG_RIGHT_MARRIAGES ||
            id == IDC_MG_LEFT_CHILDREN || id == IDC_MG_RIGHT_CHILDREN) {
            ::SetWindowPos(child, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - height, SWP_NOMOVE | SWP_NOZORDER);
            continue;
        }
        // The ordinance rows lie above this edge and stay where they are; ShowTab keeps them
        // hidden. For the rest the rectangle is turned into client coordinates, which a child
        // window's position needs.
        if (r.top < bottom.top) continue;
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        ::SetWindowPos(child, nullptr, r.left, r.top - height, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT w;
    ::GetWindowRect(m_hWnd, &w);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - height, SWP_NOMOVE | SWP_NOZORDER);
}

// The backup is offered before the options, so it comes ahead of any search or merge. Without a
// BackUp hook a yes has no effect.
LRESULT CMergeDlg::OnStart(WPARAM, LPARAM)
{
    if (ShowMessageBoxIds(m_hWnd, IDS_MERGE_OFFER_BACKUP, IDS_MERGE_BACKUP_CAPTION, MB_YESNO | MB_ICONEXCLAMATION) ==
            IDYES &&
        MergeUi().BackUp)
        MergeUi().BackUp();
    OnOptions();
    return 0;
}

void CMergeDlg::ShowTab(int tab)
{
    if (tab < 0 || tab > 2) return;
    // PairChanged may show a message, so it runs only when the first tab is newly entered. Callers
    // that want a full refresh set m_nTab to -1 first.
    const bool changed = tab != m_nTab;
    m_nTab = tab;
    if (m_tabs.GetCurSel() != tab) m_tabs.SetCurSel(tab);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        int owner = -1;
        // The tab that owns a control follows from its id alone. A new control on a tab needs an
        // id in that tab's range, or it is left alone and stays visible on all three.
        if (id >= 507 && id <= 598) owner = 0;
        if (id >= 599 && id <= 610) owner = 1;
        if (id >= 1660 && id <= 1674) owner = 2;
        if (owner < 0 || id == IDC_MG_FRAME) continue;
        bool show = owner == tab;
        // The ordinance rows need both conditions: their tab is in front and ordinances are
        // switched on. Id 539 is caught here, and so is its twin 583.
        for (UINT orv : kOrvIds)
            if ((UINT)id == orv || (UINT)id == orv + kRightOffset) show = show && m_bShowOrv;
        ::ShowWindow(child, show ? SW_SHOW : SW_HIDE);
    }
    const bool both = m_nLeft > 0 && m_nRight > 0;
    if (tab == 0) {
        if (changed) PairChanged();
        Enable(m_hWnd, IDC_MG_SWAP, both);
        for (UINT id : {(UINT)IDC_MG_NEXT, (UINT)IDC_MG_PREVIOUS, (UINT)IDCANCEL}) Enable(m_hWnd, id, true);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_MG_NEXT));
    } else if (tab == 1) {
        // The left list is rebuilt on each visit, while the right one is kept once filled, because
        // it holds the user's selection.
        FillMarriageList(false);
        FillMarriageList(true);
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_MG_OPTIONS));
    } else {
        FillParentsTab(false);
        FillParentsTab(true);
    }
}

void CMergeDlg::OnTabChange(NMHDR*, LRESULT* result)
{
    ShowTab(m_tabs.GetCurSel());
    *result = 0;
}

void CMergeDlg::FillColumn(bool right)
{
    const UINT off = right ? kRightOffset : 0;
    // Person and number can disagree: if the record cannot be read, the number stays set but the
    // pointer is null. The code that follows goes by the pointer.
    std::unique_ptr<CIndividual>& person = right ? m_right : m_left;
    const int32_t n = right ? m_nRight : m_nLeft;
    person.reset();
    if (n > 0) {
        person.reset(new CIndividual);
        if (K5_GetRecord(n, kKindIndividual, person.get(), 0, kNavExact) != 1) person.reset();
    }
    // Clears the whole column before anything is written, so no field of the previous person
    // survives. The ordinance caption and ids 519 to 522 are passed over and keep their text.
    for (UINT id = IDC_MG_LEFT_CHANGED; id <= IDC_MG_LEFT_SPOUSE1 + 2; ++id)
        if (id != IDC_MG_ORV_CAPTION && (id < 519 || id > 522)) SetText(m_hWnd, id + off, L"");
    const std::wstring caption = LoadStringText(right ? IDS_MERGE_RIGHT_TITLE : IDS_MERGE_LEFT_TITLE);
    const UINT edit = right ? IDC_MG_EDIT_RIGHT : IDC_MG_EDIT_LEFT;
    // Checks are cleared even when there is no right person, so a selection made for the last pair
    // cannot carry over.
    if (right) {
        for (int i = 0; i < kToggleCount; ++i) m_toggles[i].SetCheck(0);
        SetChecked(m_hWnd, IDC_MG_RIGHT_CVN, false);
        SetChecked(m_hWnd, IDC_MG_RIGHT_SEX, false);
        SetChecked(m_hWnd, IDC_MG_PARENTS, false);
    }
    if (!person) {
        SetText(m_hWnd, IDC_MG_LEFT_TITLE + off, caption.c_str());
        Enable(m_hWnd, edit, false);
        if (right) {
            Enable(m_hWnd, IDC_MG_SELECT_ALL, false);
            Enable(m_hWnd, IDC_MG_SELECT_NONE, false);
        } else {
            // The left side has to be chosen first; without it the right chooser is closed.
            Enable(m_hWnd, IDC_MG_CHOOSE_RIGHT, false);
        }
        return;
    }
    const CIndividual& p = *person;
    wchar_t title[300];
    swprintf(title, 300, L"%ls - %ld", caption.c_str(), (long)n);
    SetText(m_hWnd, IDC_MG_LEFT_TITLE + off, title);
    SetText(m_hWnd, IDC_MG_LEFT_CHANGED + off, ChangeDate(p.GetTimeStamp()).c_str());
    SetText(m_hWnd, IDC_MG_LEFT_NAME + off, p.FormatNameSurnameFirst(80, 0, nullptr));
    // The order matches the controls: date and place alternate, so burial, with index 3, goes to
    // offsets 6 and 7 from the birth date.
    const CKyvEvent* events[] = {&p.GetBirth(), &p.GetChristening(), &p.GetDeath(), &p.GetBurial()};
    for (int i = 0; i < 4; ++i) {
        SetText(m_hWnd, IDC_MG_LEFT_BIRTH_DATE + 2 * i + off, events[i]->FormatDate());
        SetText(m_hWnd, IDC_MG_LEFT_BIRTH_DATE + 2 * i + 1 + off, events[i]->GetPlace().GetText());
    }
    SetText(m_hWnd, IDC_MG_LEFT_CVN + off, p.GetCvn());
    const char sex = p.GetSexLetter();
    SetText(m_hWnd, IDC_MG_LEFT_SEX + off,
            sex == 'M' ? LoadStringText(IDS_MERGE_MALE).c_str() : sex == 'F' ? LoadStringText(IDS_MERGE_FEMALE).c_str() : L" ");
    const COrdinance* ords[] = {&p.GetBaptism(), &p.GetEndowment(), &p.GetSealingToParents()};
    for (int i = 0; i < 3; ++i) {
        SetText(m_hWnd, IDC_MG_LEFT_BAPTISM + i + off, ords[i]->FormatDate());
        SetText(m_hWnd, IDC_MG_LEFT_BAPTISM_TEMPLE + i + off, Temple(*ords[i]).c_str());
    }
    CMarriage parents;
    if (ParentsOf(p) > 0 && K5_GetRecord(ParentsOf(p), kKindMarriage, &parents, 0, kNavExact) == 1) {
        SetText(m_hWnd, IDC_MG_LEFT_FATHER + off, NameOf(parents.m_nHusband).c_str());
        SetText(m_hWnd, IDC_MG_LEFT_MOTHER + off, NameOf(parents.m_nWife).c_str());
    }
    std::vector<int32_t> spouses;
    // With 3 as its third argument the list is used as persons, and its entries go straight to
    // NameOf. FillMarriageList passes 0 and reads the entries as marriage records.
    K5_GetRelationList(spouses, kRelSpouses, 3, n, 0);
    // The dialog has three spouse lines; further spouses appear only on the marriages tab.
    for (size_t i = 0; i < spouses.size() && i < 3; ++i)
        SetText(m_hWnd, IDC_MG_LEFT_SPOUSE1 + (UINT)i + off, NameOf(spouses[i]).c_str());
    Enable(m_hWnd, edit, true);
    if (!right) {
        Enable(m_hWnd, IDC_MG_CHOOSE_RIGHT, true);
        // The preselection compares both persons, so a new left person means filling the right
        // column again. This discards checks the user made by hand. The nested call does not come
        // back here, as it returns by the right branch.
        if (m_right) FillColumn(true);
        return;
    }
    Enable(m_hWnd, IDC_MG_SELECT_ALL, true);
    Enable(m_hWnd, IDC_MG_SELECT_NONE, true);
    // With no left person there is nothing to compare, and the checks stay cleared.
    if (!m_left) return;
    const MergeSelection s = PreselectToggles(*m_left, p, m_bShowOrv);
    const bool values[] = {s.name, s.birthDate, s.birthPlace, s.christeningDate, s.christeningPlace, s.deathDate,
                           s.deathPlace, s.burialDate, s.burialPlace, s.baptism, s.endowment, s.sealingToParents};
    for (int i = 0; i < kToggleCount; ++i) m_toggles[i].SetCheck(values[i] ? 1 : 0);
    SetChecked(m_hWnd, IDC_MG_RIGHT_CVN, s.cvn);
    SetChecked(m_hWnd, IDC_MG_RIGHT_SEX, s.sex);
    const bool sameParents = ParentsOf(*m_left) == ParentsOf(p);
    const bool sealOpen = ParentsOf(*m_left) == 0 || ParentsOf(p) == 0 || sameParents;
    // When the two have different parents the sealing cannot be picked by itself; it then follows
    // the parents box, through OnParents.
    Enable(m_hWnd, IDC_MG_RIGHT_BAPTISM + 2, sealOpen);
    Enable(m_hWnd, IDC_MG_LEFT_BAPTISM_TEMPLE + 2 + kRightOffset, sealOpen);
    // With the same family on both sides there is nothing to choose.
    Enable(m_hWnd, IDC_MG_PARENTS, !sameParents);
    SetChecked(m_hWnd, IDC_MG_PARENTS, s.parents);
    // Taking the right parents takes the sealing along if either side has ordinance data for it,
    // as OnParents does for a click. This may set the toggle where the preselection left it clear.
    if (s.parents && m_bShowOrv &&
        (HasOrdinanceData(m_left->GetSealingToParents()) || HasOrdinanceData(p.GetSealingToParents())))
        m_toggles[kToggleCount - 1].SetCheck(1);
    // The marriage list is not built yet; this makes its rows start out selected when it is.
    m_bAllMarriages = true;
}

// Keeps (2): OK only for a pair that may be merged; the reason is shown
// once per change.
void CMergeDlg::PairChanged()
{
    bool ok = m_left && m_right;
    if (ok) {
        const UINT refusal = CheckMergePair(*m_left, *m_right);
        // Two numbers of one person disable OK without a message here, since Choose reports that
        // case itself.
        if (refusal && refusal != IDS_MERGE_SAME_PERSON) ShowMessageId(refusal, MB_ICONEXCLAMATION);
        ok = refusal == 0;
    }
    Enable(m_hWnd, IDOK, ok);
    // Exchanging needs only two loaded persons, even if the pair may not be merged.
    Enable(m_hWnd, IDC_MG_SWAP, m_left && m_right);
}

void CMergeDlg::SetPerson(bool right, int32_t individual)
{
    (right ? m_nRight : m_nLeft) = individual;
    (right ? m_posRight : m_posLeft) = -1;
    // The marriage list and its selection belong to the former pair, so both are dropped whichever
    // side changes. The position is reset as well: a person chosen by hand has none in the work
    // file until a search looks it up.
    m_rightMarriages.clear();
    m_bListFilled = false;
    FillColumn(right);
    // FillColumn already does this when a right person is loaded; the call here also covers a
    // right number whose record could not be read before.
    if (!right && m_nRight) FillColumn(true);
    PairChanged();
}

// Commands 508 and 552: the chooser preset with that side's person (the
// left one with the view's person when there is none); the person on the
// other side cannot be chosen.
void CMergeDlg::Choose(bool right)
{
    // The left side falls back to the view's person, the right side does not.
    const int32_t preset = right ? m_nRight : (m_nLeft ? m_nLeft : m_nPreset);
    const int32_t n = (MergeUi().ChooseIndividual ? MergeUi().ChooseIndividual : DefaultChoose)(this, preset);
    if (n <= 0) return;
    // An empty other side is 0 and cannot be equal, since n is positive here.
    if (n == (right ? m_nLeft : m_nRight)) {
        ShowMessageBoxIds(m_hWnd, IDS_MERGE_SAME_PERSON, IDS_MERGE_SAME_CAPTION, MB_ICONEXCLAMATION);
        return;
    }
    SetPerson(right, n);
}

void CMergeDlg::OnEditLeft()
{
    // The columns are read again only if the editor reports a change; a missing hook or a false
    // result leaves everything as it is.
    if (m_nLeft && MergeUi().EditIndividual && MergeUi().EditIndividual(this, m_nLeft, IDS_MERGE_EDIT_CAPTION)) {
        m_scan.DropProposals();  // the edit may change what the run's tests say
        FillColumn(false);
        PairChanged();
    }
}

void CMergeDlg::OnEditRight()
{
    if (m_nRight && MergeUi().EditIndividual && MergeUi().EditIndividual(this, m_nRight, IDS_MERGE_EDIT_CAPTION)) {
        m_scan.DropProposals();  // the edit may change what the run's tests say
        FillColumn(true);
        PairChanged();
    }
}

// Keeps the sealing in step with the parents box. With parents 12 and 30 the sealing toggle is
// disabled for the user, and this box is what sets or clears it.
void CMergeDlg::OnParents()
{
    if (m_left && m_right &&
        (HasOrdinanceData(m_left->GetSealingToParents()) || HasOrdinanceData(m_right->GetSealingToParents())))
        m_toggles[kToggleCount - 1].SetCheck(IsChecked(m_hWnd, IDC_MG_PARENTS) ? 1 : 0);
}

void CMergeDlg::OnSelectAll()
{
    // The first nine toggles are set in any case, the ordinance ones only if they are shown and
    // enabled, so a sealing that conflicts with other parents is not picked.
    for (int i = 0; i < kToggleCount; ++i)
        if (i < 9 || (m_bShowOrv && ::IsWindowEnabled(m_toggles[i].m_hWnd))) m_toggles[i].SetCheck(1);
    SetChecked(m_hWnd, IDC_MG_RIGHT_CVN, true);
    SetChecked(m_hWnd, IDC_MG_RIGHT_SEX, true);
    if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_MG_PARENTS))) SetChecked(m_hWnd, IDC_MG_PARENTS, true);
    // The flag serves a list that is still to be built; the message that follows selects all rows
    // of one that exists.
    m_bAllMarriages = true;
    ::SendDlgItemMessageW(m_hWnd, IDC_MG_RIGHT_MARRIAGES, LB_SETSEL, TRUE, -1);
}

void CMergeDlg::OnSelectNone()
{
    // Unlike the selecting of all, this needs no test for disabled toggles: clearing is allowed in
    // every state.
    for (int i = 0; i < kToggleCount; ++i) m_toggles[i].SetCheck(0);
    SetChecked(m_hWnd, IDC_MG_RIGHT_CVN, false);
    SetChecked(m_hWnd, IDC_MG_RIGHT_SEX, false);
    SetChecked(m_hWnd, IDC_MG_PARENTS, false);
    m_bAllMarriages = false;
    ::SendDlgItemMessageW(m_hWnd, IDC_MG_RIGHT_MARRIAGES, LB_SETSEL, FALSE, -1);
}

void CMergeDlg::OnOptions()
{
    CMergeOptionsDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    m_criteria = CriteriaFromOptions();
    // The work file depends on the options, so the next search builds it anew. The shown pair
    // stays as it is until then.
    m_bRebuild = 1;
}

void CMergeDlg::OnSwap()
{
    std::swap(m_nLeft, m_nRight);
    // The positions travel with their persons. Afterwards the candidate can lie before the first
    // person in the work file, a case FindForwards tests for.
    std::swap(m_posLeft, m_posRight);
    m_rightMarriages.clear();
    m_bListFilled = false;
    FillColumn(false);
    FillColumn(true);
    PairChanged();
    const int tab = m_nTab;
    // Makes ShowTab treat the same tab as newly entered, so its contents and buttons are brought
    // up to date for the exchanged pair.
    m_nTab = -1;
    ShowTab(tab);
}

void CMergeDlg::FillMarriageList(bool right)
{
    HWND list = ::GetDlgItem(m_hWnd, right ? IDC_MG_RIGHT_MARRIAGES : IDC_MG_LEFT_MARRIAGES);
    const int32_t n = right ? m_nRight : m_nLeft;
    // Building it again would lose the rows the user has selected or cleared. A change of persons
    // resets the flag.
    if (right && m_bListFilled) return;  // built once per right person
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    std::vector<int32_t> marriages;
    if (n > 0) K5_GetRelationList(marriages, kRelSpouses, 0, n, 0);
    for (int32_t m : marriages) {
        CMarriage mar;
        if (K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact) != 1) continue;
        // The spouse is the partner who is not this person, whichever role the person has.
        const int32_t spouse = mar.m_nHusband == n ? mar.m_nWife : mar.m_nHusband;
        std::wstring place = (const wchar_t*)mar.GetMarriageEvent().GetPlace().GetText();
        // Cut so that the line, with the name and date, stays within its buffer.
        if (place.size() > 80) place.resize(80);
        wchar_t line[600];
        swprintf(line, 600, L"%ld\t%ls\t%ls\t%ls", (long)m, NameOf(spouse).c_str(),
                 (const wchar_t*)mar.GetMarriageEvent().FormatDate(), place.c_str());
        // The record number is stored with the row the list reports, so Selection can read it back
        // without parsing the text or relying on the order of rows.
        const int row = (int)::SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)line);
        ::SendMessageW(list, LB_SETITEMDATA, (WPARAM)row, (LPARAM)m);
        if (right) ::SendMessageW(list, LB_SETSEL, m_bAllMarriages ? TRUE : FALSE, row);
    }
    if (right) {
        // Keeps the numbers as the database listed them; which ones are to move is read from the
        // list's selection.
        m_rightMarriages = marriages;
        m_bListFilled = n > 0;
    }
}

void CMergeDlg::FillParentsTab(bool right)
{
    // On this tab the right controls lie 7 above the left ones, not kRightOffset.
    const UINT off = right ? 7 : 0;
    const std::unique_ptr<CIndividual>& p = right ? m_right : m_left;
    SetText(m_hWnd, IDC_MG_LEFT_HUSBAND + off, L"");
    SetText(m_hWnd, IDC_MG_LEFT_WIFE + off, L"");
    HWND list = ::GetDlgItem(m_hWnd, IDC_MG_LEFT_CHILDREN + off);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    CMarriage parents;
    // The fields were emptied first, so a side without a person or without parents shows as blank.
    if (!p || ParentsOf(*p) <= 0 || K5_GetRecord(ParentsOf(*p), kKindMarriage, &parents, 0, kNavExact) != 1) return;
    SetText(m_hWnd, IDC_MG_LEFT_HUSBAND + off, NameOf(parents.m_nHusband).c_str());
    SetText(m_hWnd, IDC_MG_LEFT_WIFE + off, NameOf(parents.m_nWife).c_str());
    std::vector<int32_t> kids;
    K5_GetRelationList(kids, kRelChildren, 0, ParentsOf(*p), 0);
    for (int32_t c : kids) {
        // The star marks the person being merged among the brothers and sisters.
        const std::wstring line = (c == p->GetRecordNumber() ? L"*" : L"") + NameOf(c);
        ::SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)line.c_str());
    }
}

// ---- Walking the pairs --------------------------------------------------------------------

bool CMergeDlg::FindNextFirst(int direction)
{
    HCURSOR cursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const int type = GetOptions().m_nMatchType;
    // The search goes on from the shown first person; -1 starts it without a position.
    int32_t start = m_nLeft ? m_posLeft : -1;
    bool found = false;
    for (;;) {
        MatchRecord rec;
        int r;
        {
            // The inner block takes the progress window down before a message box can appear or
            // the pair is shown.
            CScanProgress progress(m_hWnd);
            r = m_scan.FindNextPair(start, type, rec, direction > 0 ? 'p' : 'q', m_bRebuild, K5_GetMaxRIN(kKindIndividual) + 1,
                                    progress);
        }
        // Cleared after the first pass, or each further turn of the loop would build the work file
        // again.
        m_bRebuild = 0;
        // Anything but 1 ends the search. A negative result is first explained by the scan's own
        // message, if it has one; after that the "none found" message follows as well.
        if (r != 1) {
            if (r < 0 && m_scan.FailureMessage())
                ShowMessageBoxIds(m_hWnd, m_scan.FailureMessage(), IDS_SCAN_CAPTION, MB_ICONEXCLAMATION);
            break;
        }
        // Must come before both continue statements; otherwise an unreadable record or one without
        // a partner would be found again forever.
        start = rec.Position();
        CIndividual first;
        if (K5_LoadIndividual(rec.Rin(), &first, 9) != 1) continue;
        // ComparePair moves the position in the record it is given, so it works on a copy: rec
        // keeps the place of the first person, cand ends at that of the partner.
        MatchRecord cand = rec;
        const int32_t n = m_scan.ComparePair(first, cand, direction, type, rec.Rin(), -1, m_criteria);
        if (n <= 0) continue;
        m_nLeft = rec.Rin();
        m_posLeft = rec.Position();
        m_nRight = n;
        m_posRight = cand.Position();
        m_rightMarriages.clear();
        m_bListFilled = false;
        FillColumn(false);
        FillColumn(true);
        PairChanged();
        found = true;
        break;
    }
    ::SetCursor(cursor);
    if (!found)
        ShowMessageBoxIds(m_hWnd, direction > 0 ? IDS_MERGE_NO_NEXT : IDS_MERGE_NO_PREVIOUS, IDS_MERGE_SEARCH_CAPTION,
                          MB_ICONEXCLAMATION);
    return found;
}

// Keeps the left person and looks for another partner. It fails without a message, because the
// callers go on to FindNextFirst, which has one.
bool CMergeDlg::FindNextCandidate(int direction)
{
    if (!m_nLeft) return false;
    CWaitCursor wait;  // the walk of the run may take a while
    const int type = GetOptions().m_nMatchType;
    CScanProgress progress(m_hWnd);
    // Persons chosen by hand have no position yet. If a rebuild is due, the first lookup carries
    // it out and clears the flag, so the second one uses the same file.
    if (m_posLeft < 0) {
        m_posLeft = m_scan.FindRecordPosition(m_nLeft, type, m_bRebuild, progress);
        m_bRebuild = 0;
    }
    if (m_nRight && m_posRight < 0) {
        m_posRight = m_scan.FindRecordPosition(m_nRight, type, m_bRebuild, progress);
        m_bRebuild = 0;
    }
    if (m_posLeft < 0) return false;
    m_criteria = CriteriaFromOptions();
    CIndividual first;
    if (K5_LoadIndividual(m_nLeft, &first, 9) != 1) return false;
    MatchRecord rec;
    rec.SetPosition(m_posLeft);
    const int32_t n = m_scan.ComparePair(first, rec, direction, type, m_nLeft, m_nRight ? m_posRight : -1, m_criteria);
    // Getting the same partner again is no progress and counts as the end of the candidates.
    if (n <= 0 || n == m_nRight) return false;
    m_nRight = n;
    m_posRight = rec.Position();
    m_rightMarriages.clear();
    m_bListFilled = false;
    // Only the right side changed, so the left column is not read again.
    FillColumn(true);
    PairChanged();
    return true;
}

// Next: the pair after the shown one, taken from the runs the scan judges
// once each, in the order FindNextCandidate and FindNextFirst would walk
// them pair by pair. A pair shown after an exchange (its candidate before
// its first person) is walked pair by pair, as Previous is.
bool CMergeDlg::FindForwards()
{
    CWaitCursor wait;  // judging a long run may take a moment
    const int type = GetOptions().m_nMatchType;
    if (m_nLeft) {
        // A new work file (other options) orders the records anew: the shown
        // pair is found in it again.
        if (m_bRebuild) m_posLeft = m_posRight = -1;
        // After a rebuild request both positions are -1, so the left lookup comes first and does
        // the rebuilding; the right one can then pass 0.
        if (m_posLeft < 0 || (m_nRight && m_posRight < 0)) {
            CScanProgress progress(m_hWnd);
            if (m_posLeft < 0) m_posLeft = m_scan.FindRecordPosition(m_nLeft, type, m_bRebuild, progress);
            m_bRebuild = 0;
            if (m_nRight && m_posRight < 0) m_posRight = m_scan.FindRecordPosition(m_nRight, type, 0, progress);
        }
        m_criteria = CriteriaFromOptions();
        // An exchanged pair does not fit the forward order of the proposals, which is why it takes
        // the other route.
        if (m_posLeft >= 0 && m_nRight && m_posRight >= 0 && m_posRight < m_posLeft)
            return FindNextCandidate(1) || FindNextFirst(1);
    }
    bool found = true;
    // Reached with a rebuild still pending only if there is no left person, since the lookups
    // above would have cleared it.
    if (m_bRebuild || m_scan.WorkFilePath().empty()) {
        CScanProgress progress(m_hWnd);
        found = m_scan.BuildIndex(progress, type);
        m_bRebuild = 0;
        if (!found && m_scan.FailureMessage())
            ShowMessageBoxIds(m_hWnd, m_scan.FailureMessage(), IDS_SCAN_CAPTION, MB_ICONEXCLAMATION);
    }
    Proposal next;
    // A left person not found in the work file counts like none, and the proposals start from the
    // beginning. The right position is passed on only together with a left one.
    const int32_t left = m_nLeft && m_posLeft >= 0 ? m_posLeft : -1;
    found = found && m_scan.NextProposal(type, m_criteria, left, left >= 0 && m_nRight ? m_posRight : -1, next) == 1;
    if (!found) {
        ShowMessageBoxIds(m_hWnd, IDS_MERGE_NO_NEXT, IDS_MERGE_SEARCH_CAPTION, MB_ICONEXCLAMATION);
        return false;
    }
    // Number and position must both agree before the reading of the left column is saved.
    const bool sameFirst = next.leftRin == m_nLeft && next.leftPosition == m_posLeft;
    m_nLeft = next.leftRin;
    m_posLeft = next.leftPosition;
    m_nRight = next.rightRin;
    m_posRight = next.rightPosition;
    m_rightMarriages.clear();
    m_bListFilled = false;
    if (!sameFirst) FillColumn(false);
    FillColumn(true);
    PairChanged();
    return true;
}

void CMergeDlg::Step(int direction)
{
    // A second turn happens only after an automatic merge. Next therefore runs through identical
    // pairs until one needs the user, and the bound keeps the loop finite.
    for (int guard = 0; guard < 1000000; ++guard) {
        // Forwards one call covers both cases. Backwards another candidate for the same first
        // person is tried before another first person.
        if (direction > 0 ? !FindForwards() : !FindNextCandidate(direction) && !FindNextFirst(direction)) break;
        // Going back only shows pairs; it does not merge.
        if (direction < 0) break;
        // Automatic merging of identical pairs; keeps (3).
        const COptions& o = GetOptions();
        const int type = o.m_nMatchType;
        // Every condition has to hold: both persons loaded, the option on, match type 2 or 3, the
        // pair identical, no items lost through the options, and OK enabled, which means
        // CheckMergePair did not refuse. Otherwise the pair stays on screen for the user.
        if (!(m_left && m_right && o.m_nMrgAuto && type >= 2 && IsIdenticalPair(*m_left, *m_right, type) &&
              ItemsDroppedByOptions(m_nLeft, m_nRight, MergeOptionsFromOptions()) == 0 &&
              ::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))))
            break;
        // A merge that did not go through leaves its pair shown, and the run stops there.
        if (!MergeShownPair()) break;
    }
    const int tab = m_nTab;
    m_nTab = -1;
    ShowTab(tab);
}

void CMergeDlg::OnNext() { Step(1); }
void CMergeDlg::OnPrevious() { Step(-1); }

// ---- Merging --------------------------------------------------------------------------------

MergeSelection CMergeDlg::Selection()
{
    MergeSelection s;
    // Same order as kToggleIds; the flags are reached through pointers so that one loop can read
    // all toggles.
    bool* toggles[] = {&s.name, &s.birthDate, &s.birthPlace, &s.christeningDate, &s.christeningPlace, &s.deathDate,
                       &s.deathPlace, &s.burialDate, &s.burialPlace, &s.baptism, &s.endowment, &s.sealingToParents};
    for (int i = 0; i < kToggleCount; ++i) *toggles[i] = m_toggles[i].GetCheck() != 0;
    s.cvn = IsChecked(m_hWnd, IDC_MG_RIGHT_CVN);
    s.sex = IsChecked(m_hWnd, IDC_MG_RIGHT_SEX);
    s.parents = IsChecked(m_hWnd, IDC_MG_PARENTS);
    s.allMarriages = m_bAllMarriages;
    // Tells the merge which source to use: if the tab was never opened there are no rows to read,
    // and allMarriages stands for the whole list.
    s.listFilled = m_bListFilled;
    if (m_bListFilled) {
        HWND list = ::GetDlgItem(m_hWnd, IDC_MG_RIGHT_MARRIAGES);
        const int count = (int)::SendMessageW(list, LB_GETCOUNT, 0, 0);
        // The rows are read one by one; an error gives a negative value, which the comparison with
        // zero leaves out.
        for (int i = 0; i < count; ++i)
            if (::SendMessageW(list, LB_GETSEL, (WPARAM)i, 0) > 0)
                s.moveMarriages.push_back((int32_t)::SendMessageW(list, LB_GETITEMDATA, (WPARAM)i, 0));
    }
    s.position = m_posRight;
    s.matchType = GetOptions().m_nMatchType;
    return s;
}

bool CMergeDlg::MergeShownPair()
{
    DialogHooks hooks(this);
    // The selection is read from the controls before the merge, and the columns are cleared only
    // after it has succeeded.
    const MergeResult r = MergePair(m_nLeft, m_nRight, Selection(), MergeOptionsFromOptions(), hooks, &m_scan);
    if (r != kMergeDone) return false;
    m_scan.DropProposals();  // the kept person changed
    ++m_nMerges;  // keeps (1)
    // The merged person leaves the right side while the kept one stays on the left, so the next
    // search can offer further partners for the same person.
    m_nRight = 0;
    m_posRight = -1;
    m_bAllMarriages = false;
    m_rightMarriages.clear();
    m_bListFilled = false;
    FillColumn(false);
    FillColumn(true);
    PairChanged();
    return true;
}

// The confirmation: dialog 442 unless Shift is held or it was switched
// off, and always when the options would let items die (keeps (3)).
bool CMergeDlg::Confirm()
{
    // Worked out before the shortcuts, because a loss of items must be confirmed even with Shift
    // held or the question switched off.
    const int dropped = ItemsDroppedByOptions(m_nLeft, m_nRight, MergeOptionsFromOptions());
    COptions& o = GetOptions();
    if (!dropped && (ShiftDown() || !o.m_nMrgVerify)) return true;
    std::wstring drops;
    if (dropped) {
        std::wstring items;
        const struct { int bit; UINT id; } parts[] = {{kDropNotes, IDS_MERGE_DROPS_NOTES},
                                                        {kDropCitations, IDS_MERGE_DROPS_CITATIONS},
                                                        {kDropMedia, IDS_MERGE_DROPS_MEDIA}};
        // Collects the names of the kinds that are lost, separated by commas: with the bits for
        // notes and media set, the text holds those two and leaves out citations.
        for (const auto& p : parts)
            if (dropped & p.bit) items += (items.empty() ? L"" : L", ") + LoadStringText(p.id);
        drops = LoadStringText(IDS_MERGE_DROPS);
        // The placeholder is replaced by hand, so percent signs in the names do no harm, and a
        // text without a placeholder is shown unchanged.
        const size_t at = drops.find(L"%s");
        if (at != std::wstring::npos) drops.replace(at, 2, items);
    }
    CMergeVerifyDlg dlg(this, o.m_nMrgVerify, drops);
    const INT_PTR answer = dlg.DoModal();
    // Stored whatever the answer was, as the dialog keeps the box on both ways out.
    o.m_nMrgVerify = dlg.m_nVerify;
    return answer == IDYES;
}

void CMergeDlg::OnOK()
{
    // Tested again because IDOK can arrive from the keyboard without a click on the button.
    if (!m_nLeft || !m_nRight || !::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK))) return;
    if (!Confirm()) return;
    // The result does not matter here: after a failure the pair is still shown, and the focus goes
    // to Next either way.
    MergeShownPair();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_MG_NEXT));
}

void CMergeDlg::OnCancel()
{
    if (m_nMerges > 0) {
        wchar_t text[300];
        // The resource text is itself the format and takes the number of merges, so a translation
        // must keep exactly that one integer placeholder.
        swprintf(text, 300, LoadStringText(IDS_MERGE_DONE_COUNT).c_str(), m_nMerges);
        ShowMessage(text, MB_ICONINFORMATION);
    }
    // The scan is closed before the database is flushed and the window goes away.
    m_scan.Close();
    // A merge's commit leaves flushing to the system; the merges of this
    // session go to the disk once, here.
    if (m_nMerges > 0) K5_Flush();
    CKyvDialog::OnCancel();
}

// Returns the number of merges made, automatic ones included, so 0 tells the caller that no merge
// took place.
int MatchMergeCommand(CWnd* parent, int32_t currentPerson)
{
    if (K5_GetActiveRecordCount(kKindIndividual) <= 0) return 0;
    CMergeDlg dlg(parent);
    // Only the preset for the left chooser; the dialog itself opens without putting this person in
    // a column.
    dlg.m_nPreset = currentPerson;
    dlg.DoModal();
    return dlg.m_nMerges;
}
