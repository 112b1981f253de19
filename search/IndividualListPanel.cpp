// search/IndividualListPanel.cpp
// The person picker's selection panel (IndividualListWnd.h): marking with
// relatives, the combining operator, clearing and keeping, stepping through
// the result, result-only mode, named selections, and the deletion of one
// person or of the whole result set.
#include "search/IndividualListWnd.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "ui/Options.h"
#include "lang/KyvRes.h"
#include "search/CustomFilterDlg.h"
#include "search/RelationshipSearch.h"
#include "search/RelativePickerDlg.h"
#include "search/RelativeMarking.h"
#include "search/RelativesDialogs.h"
#include "search/SearchServices.h"
#include "text/TextHelpers.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Profile.h"
#include "ui/SettingsDialogs.h"

#include <vector>

using texthelp::Str;

namespace {

// The handlers here change the filter, marked and result sets of a CSearchFilter and then bring
// the list, the counts and the buttons into line with them. The usual path is to change a set and
// its use flag, recombine with CombineAll, let AfterSetsChanged drop what has become empty, and
// call RefreshList, which finds a position near the current person and repaints. The order
// matters, because AfterSetsChanged judges by the counts that the recombination left. m_pSelection
// may be null; a mark, the filter dialog or an opened file can create it. Deletion reads a
// person's families before removing him, then mends the record range as well as the sets.
const wchar_t kSection[] = L"Search";

// The panel's controls, shown and hidden together.
const UINT kPanelControls[] = {1371, IDC_INDLIST_RELTYPE, IDC_INDLIST_MARK, IDC_INDLIST_UNMARK, IDC_INDLIST_CLEAR_MARKS,
                               IDC_INDLIST_PANEL, IDC_INDLIST_FILTER, IDC_INDLIST_KEEP_RESULT, IDC_INDLIST_CLEAR_FILTER,
                               1377, IDC_INDLIST_RESULTS_ONLY, 1378, IDC_INDLIST_OPERATOR, IDC_INDLIST_PREV_RESULT,
                               IDC_INDLIST_NEXT_RESULT, IDC_INDLIST_SAVE_SEL, IDC_INDLIST_OPEN_SEL, 1380,
                               IDC_INDLIST_COUNT_MARKED, 1381, IDC_INDLIST_COUNT_FILTER, 1382, IDC_INDLIST_COUNT_RESULT};
// The buttons below the panel, moved by its height.
const UINT kLowerButtons[] = {IDOK, IDCANCEL, IDC_INDLIST_EDIT, IDC_INDLIST_DELETE, IDC_INDLIST_MORE, 57670};

// Gives an empty string for a record number of 0 or below and for a person that cannot be loaded,
// so callers can join the result to other text without a check.
CString DisplayName(LONG rin, int chars)
{
    CIndividual ind;
    if (rin <= 0 || K5_LoadIndividual(rin, &ind, 3) != 1) return CString();
    return ind.FormatDisplayName(GetOptions().m_nAppendVal, chars, 0, nullptr);
}

void Enable(HWND dlg, UINT id, bool on) { ::EnableWindow(::GetDlgItem(dlg, id), on ? TRUE : FALSE); }

// Dispatches the window's pending messages up to the first mouse message,
// which is dropped: the list stays painted while clicks wait.
void PumpUntilMouse()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The message is already off the queue here, so leaving the loop without dispatching it is
        // what drops it. Later messages stay queued for the next pump.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) break;
        // PeekMessageW has taken the quit message away from the outer message loop; it is posted
        // again so that loop still ends the program.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The marking run's questions as the picker asks them.
class CPickerMarkingHost : public IRelativeMarkingHost {
public:
    // The window is borrowed, not owned; it must outlive the host, which MarkOrUnmark ensures by
    // keeping the host on its stack.
    explicit CPickerMarkingHost(CWnd* wnd) : m_pWnd(wnd) {}
    void Message(const CString& text, const CString& caption) override
    {
        // An empty caption is passed on as a null pointer, the same value the other message boxes
        // in this panel use when they have no caption of their own.
        ShowMessageBox(m_pWnd->m_hWnd, text, caption.IsEmpty() ? nullptr : (const wchar_t*)caption, MB_OK | MB_ICONEXCLAMATION);
    }
    bool AskYesNo(const CString& text, const CString& caption, bool yesDefault) override
    {
        const UINT type = MB_YESNO | MB_ICONQUESTION | (yesDefault ? MB_DEFBUTTON1 : MB_DEFBUTTON2);
        // Any answer but IDYES counts as no; yesDefault only decides which button Enter presses.
        return ShowMessageBox(m_pWnd->m_hWnd, text, caption.IsEmpty() ? nullptr : (const wchar_t*)caption, type) == IDYES;
    }
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function of the same name.
    LONG ChooseMarriage(LONG rin) override { return ::ChooseMarriage(m_pWnd, rin); }
    bool ChooseFamily(LONG rin, LONG* value) override
    {
        CRelativesListDlg dlg(m_pWnd, rin);
        // On cancel *value is left untouched, so the caller must go by the return value.
        if (dlg.DoModal() != IDOK) return false;
        *value = dlg.m_nValue;
        return true;
    }
    bool AskScope(const CString& name, RelativesScope& scope) override
    {
        CRelativesScopeDlg dlg(m_pWnd);
        // Only the mode is handed to the dialog as a starting value, while on OK the whole scope
        // is taken back. A cancelled dialog leaves the caller's scope as it was.
        dlg.m_scope.mode = scope.mode;
        dlg.m_strName = name;
        if (dlg.DoModal() != IDOK) return false;
        scope = dlg.m_scope;
        return true;
    }
    void KeepAlive() override
    {
        // Dispatched messages can set another cursor, so the wait cursor is put back after every
        // pump.
        PumpUntilMouse();
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    }

private:
    CWnd* m_pWnd;
};

// The wait cursor for the life of a long step.
class CWaitCursorScope {
public:
    // SetCursor returns the cursor it replaces, which the destructor restores; an early return or
    // the end of a block therefore ends the wait display too.
    CWaitCursorScope() : m_prev(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CWaitCursorScope() { ::SetCursor(m_prev); }

private:
    HCURSOR m_prev;
};

// Deletes a family that no longer has a husband, a wife or a child; with
// `ask` only after the user agreed. True when it was deleted.
bool DeleteFamilyIfEmpty(HWND owner, LONG mrin, bool ask)
{
    CMarriage m;
    // The exact lookup also covers a family that is already gone, for instance one removed while
    // an earlier member of it was deleted: the answer is then simply false.
    if (mrin <= 0 || K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1) return false;
    std::vector<int32_t> children;
    if (K5_GetRelationList(children, kRelChildren, 0, mrin, 0) < 0) children.clear();
    // One remaining member keeps the family. When a childless couple is deleted one after the
    // other, the family survives the first deletion because the other spouse is still in it, and
    // goes with the second.
    if (m.m_nHusband > 0 || m.m_nWife > 0 || !children.empty()) return false;
    if (ask) {
        CString text;
        // For mrin 12 this gives the label, a space, "12:", an empty line and then the question.
        text.Format(L"%s %lu%c%c%c%s", (const wchar_t*)Str(IDS_RECNUM_MRIN), (unsigned long)mrin, L':', L'\n', L'\n',
                    (const wchar_t*)Str(IDS_DELETE_EMPTY_MARRIAGE));
        if (ShowMessageBox(owner, text, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    return K5_DeleteRecord(mrin, kKindMarriage) == 1;
}

} // namespace

// ---- Panel shown and hidden -------------------------------------------------

void CIndividualListWnd::ShowPanel(bool show)
{
    // Without this test a repeated call would move the buttons and resize the window a second
    // time, since both are shifted relative to where they stand.
    if (show == m_bPanelShown) return;
    m_bPanelShown = show;
    for (UINT id : kPanelControls) ::ShowWindow(::GetDlgItem(m_hWnd, id), show ? SW_SHOW : SW_HIDE);
    // With a panel height of 120, showing moves the lower buttons down by 120 and makes the window
    // 120 taller; hiding applies -120 to both and restores the layout.
    const int dy = show ? m_nPanelHeight : -m_nPanelHeight;
    for (UINT id : kLowerButtons) {
        HWND h = ::GetDlgItem(m_hWnd, id);
        if (!h) continue;
        // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's
        // client area, hence the mapping before the shift.
        RECT r;
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        ::SetWindowPos(h, nullptr, r.left, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    RECT w;
    GetWindowRect(&w);
    SetWindowPos(nullptr, 0, 0, w.right - w.left, w.bottom - w.top + dy, SWP_NOMOVE | SWP_NOZORDER);
    // In ordinance mode the button opens a picker instead of toggling the panel, so its text is
    // left alone.
    if (!m_bOrdinanceMode) SetDlgItemText(IDC_INDLIST_MORE, Str(show ? IDS_PANEL_LESS : IDS_PANEL_MORE));
}

void CIndividualListWnd::OnMore()
{
    if (m_bOrdinanceMode) {   // the button opens the relative picker in that mode
        CRelativePickerDlg picker(this, CurrentRecord(), m_pSelection.get(), m_bResultsOnly != 0);
        picker.DoModal();
        return;
    }
    // The check box for result-only mode is hidden along with the panel, so the mode is switched
    // off first; otherwise the list would stay restricted with no visible way to lift it.
    if (m_bPanelShown && m_bResultsOnly) SetResultsOnly(0);
    ShowPanel(!m_bPanelShown);
}

void CIndividualListWnd::UpdateCounts()
{
    // The order follows the set numbers used by the loop: 0 is the filter set, 1 the marked set, 2
    // the result set. A negative count is shown as 0.
    const int ids[3] = {IDC_INDLIST_COUNT_FILTER, IDC_INDLIST_COUNT_MARKED, IDC_INDLIST_COUNT_RESULT};
    for (int type = 0; type < 3; ++type) {
        CString n;
        n.Format(L"%ld", m_pSelection ? (long)std::max(m_pSelection->GetCount(type), 0) : 0L);
        SetDlgItemText((UINT)ids[type], n);
    }
}

void CIndividualListWnd::UpdatePanelButtons()
{
    const CSearchFilter* s = m_pSelection.get();
    const bool marks = s && s->GetCount(CSearchFilter::kMarkedSet) > 0;
    const bool criteria = s && s->GetCriteria();
    const bool result = s && s->GetCount(CSearchFilter::kResultSet) > 0;
    // An odd read-only state disables saving a selection; the other buttons do not depend on it.
    const bool writable = K5_GetReadOnlyState() % 2 == 0;
    Enable(m_hWnd, IDC_INDLIST_UNMARK, marks);
    Enable(m_hWnd, IDC_INDLIST_CLEAR_MARKS, marks);
    Enable(m_hWnd, IDC_INDLIST_KEEP_RESULT, criteria);
    Enable(m_hWnd, IDC_INDLIST_CLEAR_FILTER, criteria);
    // Stepping is for finding members within the full list; in result-only mode the list already
    // consists of members, so both buttons are off.
    Enable(m_hWnd, IDC_INDLIST_PREV_RESULT, result && !m_bResultsOnly);
    Enable(m_hWnd, IDC_INDLIST_NEXT_RESULT, result && !m_bResultsOnly);
    Enable(m_hWnd, IDC_INDLIST_SAVE_SEL, result && writable);
    Enable(m_hWnd, IDC_INDLIST_RESULTS_ONLY, result);
}

// ---- The page after the sets changed ------------------------------------------

void CIndividualListWnd::ShowAtLine(LONG pos, int line)
{
    m_pager.FillFrom(pos);
    for (int i = 0; i < line && m_pager.LineOf(pos) < line && m_pager.LineUp(); ++i) {}
    ShowPage();
    const int at = m_pager.LineOf(pos);
    // If pos is not on the page, the wanted line is cut to the last one present. On an empty page
    // the size less one is -1, which the outer max turns into 0.
    SelectLine(at >= 0 ? at : std::max(0, std::min(line, (int)m_pager.Page().size() - 1)));
}

// Rebuilds the page around the current person, keeping him on the same screen line where possible.
// The person and the line are read before SetRangeForOrder, because they describe the page as it
// was before the change.
void CIndividualListWnd::RefreshList()
{
    UpdateCounts();
    const LONG rin = CurrentRecord();
    const int line = std::max(m_nLine, 0);
    SetRangeForOrder();
    // Positions are rows of the name index in order 1 and record numbers otherwise, so a record
    // number must be converted before it goes to the pager.
    LONG pos = m_nOrder == 1 ? NameIndexSource::RowOf(rin) : rin;
    // When the current person is not in the result, the nearest member after him is taken, or
    // failing that the nearest one before. m_pSelection is read without a check, so m_pMembers may
    // be set only while a selection exists.
    if (m_pMembers && (rin <= 0 || m_pSelection->IsSelected(CSearchFilter::kResultSet, rin) != 1)) {
        const LONG after = m_pMembers->Step(pos, kNavThisOrNext);
        pos = after ? after : m_pMembers->Step(pos, kNavThisOrPrevious);
    }
    // Nothing usable was found, for instance because there was no current person; the list then
    // starts at its lower end.
    if (pos <= 0) pos = m_pager.Low();
    ShowAtLine(pos, line);
    UpdatePanelButtons();
}

// Call it after the recombination and before the list is rebuilt: it can delete the very set that
// the list is showing, and it does not repaint the list itself.
void CIndividualListWnd::AfterSetsChanged()
{
    CSearchFilter* s = m_pSelection.get();
    if (!s) return;
    if (s->HasSet(CSearchFilter::kMarkedSet) && s->GetCount(CSearchFilter::kMarkedSet) <= 0) {
        s->DeleteSet(CSearchFilter::kMarkedSet);
        s->m_nUseSet1 = 0;
    }
    // The criteria decide here, not the count: a filter that matches nobody is still a filter and
    // keeps its set.
    if (!s->GetCriteria() && s->HasSet(CSearchFilter::kFilterSet)) {
        s->DeleteSet(CSearchFilter::kFilterSet);
        s->m_nUseSet0 = 0;
    }
    // An empty result would leave result-only mode with nothing to show, so the mode is ended in
    // the member, the profile and the check box together.
    if (s->HasSet(CSearchFilter::kResultSet) && s->GetCount(CSearchFilter::kResultSet) <= 0) {
        m_bResultsOnly = 0;
        Profile().WriteInt(kSection, L"FilterResults", 0);
        ::CheckDlgButton(m_hWnd, IDC_INDLIST_RESULTS_ONLY, BST_UNCHECKED);
        // After the two steps above, a remaining marked set has members and a remaining filter set
        // has criteria. If both remain, the empty result set is kept, because OnOperatorChange can
        // recombine them under another operator.
        if (!s->HasSet(CSearchFilter::kMarkedSet) || !s->HasSet(CSearchFilter::kFilterSet))
            s->DeleteSet(CSearchFilter::kResultSet);
        s->m_name.Empty();
    }
    SetTitle();
}

// ---- Marks -----------------------------------------------------------------

void CIndividualListWnd::MarkOrUnmark(int mark)
{
    // Marking creates whatever is missing, the selection and its marked and result sets, while
    // unmarking returns at once when there is nothing to unmark. The relationship type chosen in
    // the panel decides how far the run reaches beyond the current person.
    const LONG rin = CurrentRecord();
    if (rin <= 0) return;
    if (mark) {
        if (!m_pSelection) {
            m_pSelection = std::make_unique<CSearchFilter>();
            m_pSelection->m_nMode = (int32_t)::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_OPERATOR, CB_GETCURSEL, 0, 0);
        }
        if (!m_pSelection->HasSet(CSearchFilter::kMarkedSet)) m_pSelection->CreateSet(CSearchFilter::kMarkedSet, m_nLastRin);
        if (!m_pSelection->HasSet(CSearchFilter::kResultSet)) m_pSelection->CreateSet(CSearchFilter::kResultSet, m_nLastRin);
        m_pSelection->m_nUseSet1 = 1;
    } else if (!m_pSelection || !m_pSelection->HasSet(CSearchFilter::kMarkedSet)) {
        return;
    }
    CSearchFilter& s = *m_pSelection;
    // Both counts are taken before the run; afterwards they tell whether this was the first mark
    // and whether the result changed size.
    const int markedBefore = s.GetCount(CSearchFilter::kMarkedSet);
    const int resultBefore = s.GetCount(CSearchFilter::kResultSet);
    const int type = (int)::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_RELTYPE, CB_GETCURSEL, 0, 0);
    {
        CWaitCursorScope wait;
        CPickerMarkingHost host(this);
        CRelativeMarking run(s, host, m_nLastRin);
        // With no entry chosen the combo box reports -1, which is raised to type 0.
        run.Run(std::max(type, 0), rin, mark);
    }
    // The flag is cleared before the recombination below. Going from 0 marks to 4 and from 4 to 0
    // both lead to CombineAll when there are criteria; going from 4 to 6 does not.
    if (s.GetCount(CSearchFilter::kMarkedSet) <= 0) s.m_nUseSet1 = 0;
    // A first mark with criteria present changes the combination of everyone.
    if ((markedBefore <= 0 || s.GetCount(CSearchFilter::kMarkedSet) <= 0) && s.GetCriteria()) s.CombineAll(0);
    if (!mark) AfterSetsChanged();
    // If the result had 10 members and still has 10 outside result-only mode, the page stays as it
    // is and only the counts and buttons are updated.
    if (!m_pSelection->HasSet(CSearchFilter::kResultSet) || s.GetCount(CSearchFilter::kResultSet) != resultBefore ||
        m_bResultsOnly)
        RefreshList();
    else {
        UpdateCounts();
        UpdatePanelButtons();
    }
}

void CIndividualListWnd::OnClearMarks()
{
    if (!m_pSelection || !m_pSelection->HasSet(CSearchFilter::kMarkedSet)) return;
    CSearchFilter& s = *m_pSelection;
    for (LONG r = 1; r <= s.GetMaxRin(CSearchFilter::kMarkedSet); ++r)
        if (s.IsSelected(CSearchFilter::kMarkedSet, r) == 1) s.Select(CSearchFilter::kMarkedSet, r, 0);
    s.m_nUseSet1 = 0;
    s.CombineAll(1);
    AfterSetsChanged();
    RefreshList();
}

void CIndividualListWnd::OnFilter()
{
    CCustomFilterDlg dlg(this);
    dlg.m_pFilter = m_pSelection.get();
    dlg.m_nMode = (int)::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_OPERATOR, CB_GETCURSEL, 0, 0);
    if (dlg.DoModal() != IDOK) return;
    // A selection handed back by the dialog replaces the present one, and ownership moves here.
    // When m_pCreated is null, the existing selection stays in place.
    if (dlg.m_pCreated) m_pSelection = std::move(dlg.m_pCreated);
    AfterSetsChanged();
    RefreshList();
}

void CIndividualListWnd::OnClearFilter()
{
    if (!m_pSelection) return;
    CSearchFilter& s = *m_pSelection;
    if (CBitArray* set0 = s.GetSet(CSearchFilter::kFilterSet))
        for (LONG r = 1; r < set0->GetBitCount(); ++r) set0->SetBit(r, 0);
    // The criteria must be gone before AfterSetsChanged runs, since it deletes the filter set only
    // when there are none.
    s.FreeCriteria();
    s.m_nUseSet0 = 0;
    s.CombineAll(1);
    AfterSetsChanged();
    RefreshList();
}

void CIndividualListWnd::OnKeepResult()
{
    if (!m_pSelection || !m_pSelection->HasSet(CSearchFilter::kResultSet)) return;
    if (ShowMessageBoxIds(m_hWnd, IDS_KEEP_RESULT_ASK, IDS_KEEP_RESULT_CAPTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // KeepResult has to come first, while the result still reflects the criteria; only then are
    // these freed and the sets recombined with the filter out of use.
    m_pSelection->KeepResult();
    m_pSelection->FreeCriteria();
    m_pSelection->m_nUseSet0 = 0;
    m_pSelection->CombineAll(1);
    AfterSetsChanged();
    RefreshList();
}

// ---- Stepping through the result ------------------------------------------------

void CIndividualListWnd::StepResult(int direction)
{
    if (!m_pSelection || m_pSelection->GetCount(CSearchFilter::kResultSet) <= 0) return;
    const PagerSource* base = m_pager.Source();
    // The members are built for this one step over the pager's own source and range, so stepping
    // works while the list shows everyone.
    CResultMembers members(*base, *m_pSelection, m_nOrder == 0, m_pager.Low(), m_pager.High());
    const LONG pos = members.Step(m_nPos, direction > 0 ? kNavNext : kNavPrevious);
    if (pos <= 0) return;   // nothing beyond the current one
    // A member already on the page is just selected, which avoids scrolling; otherwise the page is
    // rebuilt with him on the current line.
    if (m_pager.LineOf(pos) >= 0) {
        SelectLine(m_pager.LineOf(pos));
        return;
    }
    ShowAtLine(pos, std::max(m_nLine, 0));
}

void CIndividualListWnd::SetResultsOnly(int on)
{
    m_bResultsOnly = on ? 1 : 0;
    Profile().WriteInt(kSection, L"FilterResults", m_bResultsOnly);
    ::CheckDlgButton(m_hWnd, IDC_INDLIST_RESULTS_ONLY, m_bResultsOnly ? BST_CHECKED : BST_UNCHECKED);
    RefreshList();
}

void CIndividualListWnd::OnResultsOnly()
{
    SetResultsOnly(::IsDlgButtonChecked(m_hWnd, IDC_INDLIST_RESULTS_ONLY) == BST_CHECKED);
}

void CIndividualListWnd::OnRelTypeChange()
{
    Profile().WriteInt(kSection, L"FilterRelType", (int)::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_RELTYPE, CB_GETCURSEL, 0, 0));
}

void CIndividualListWnd::OnOperatorChange()
{
    const int mode = (int)::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_OPERATOR, CB_GETCURSEL, 0, 0);
    // A negative mode means the combo box has no choice. The new operator is stored in any case,
    // but the sets are recombined only when there are both marks and criteria, as one input alone
    // has nothing to be combined with.
    if (!m_pSelection || mode < 0 || mode == m_pSelection->m_nMode) return;
    m_pSelection->m_nMode = mode;
    if (m_pSelection->GetCount(CSearchFilter::kMarkedSet) > 0 && m_pSelection->GetCriteria()) {
        m_pSelection->CombineAll(0);
        RefreshList();
    }
}

// ---- Named selections -------------------------------------------------------------

void CIndividualListWnd::OnSaveSelection()
{
    if (!m_pSelection || !CheckEditPassword()) return;
    CSaveSettingsDlg dlg(L't', this);
    // The old name is offered only while there is a result set.
    if (m_pSelection->HasSet(CSearchFilter::kResultSet)) dlg.SetName(m_pSelection->m_name);
    dlg.SetCaption(Str(IDS_SEL_SAVE_CAPTION));
    dlg.SetPrompt(Str(IDS_SEL_NAME_PROMPT));
    if (dlg.DoModal() != IDOK) return;
    CWaitCursorScope wait;
    m_pSelection->m_name = dlg.m_strName;
    if (m_pSelection->SaveWithSets(dlg.GetPath()) != 0) {
        ::DeleteFileW(dlg.GetPath());   // a file without its sets would open as an empty selection
        ShowMessageBoxIds(m_hWnd, IDS_SEL_SAVE_FAILED, 0, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetTitle();
}

void CIndividualListWnd::OnOpenSelection()
{
    COpenSettingsFileDlg dlg(nullptr, L't', this);
    dlg.SetCaption(Str(IDS_SEL_OPEN_CAPTION));
    dlg.SetPrompt(Str(IDS_SEL_NAME_PROMPT));
    if (dlg.DoModal() != IDOK) return;
    CWaitCursorScope wait;
    // A file that fails to load changes nothing: it is read into a copy.
    auto loaded = m_pSelection ? std::make_unique<CSearchFilter>(*m_pSelection) : std::make_unique<CSearchFilter>();
    // A fresh selection takes its operator from the panel, as in MarkOrUnmark; a copy already
    // carries its own.
    if (!m_pSelection) loaded->m_nMode = (int32_t)::SendDlgItemMessageW(m_hWnd, IDC_INDLIST_OPERATOR, CB_GETCURSEL, 0, 0);
    if (loaded->LoadWithSets(dlg.GetPath()) != 0) {
        ShowMessageBoxIds(m_hWnd, IDS_SEL_LOAD_FAILED, 0, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only a completely loaded selection gets this far; the move frees the previous one.
    m_pSelection = std::move(loaded);
    SetTitle();
    RefreshList();
}

// ---- Deleting -----------------------------------------------------------------------

void CIndividualListWnd::OnDelete()
{
    const LONG rin = CurrentRecord();
    if (rin <= 0 || !m_bAllowEdit || !CheckEditPassword()) return;
    if (m_pSelection && m_pSelection->GetCount(CSearchFilter::kResultSet) > 0) {
        const UINT type = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
        // Declining this question falls through to deleting just the current person, whereas
        // declining the second one, which names the count, ends without deleting anybody. No is
        // the default button in both.
        if (ShowMessageBoxIds(m_hWnd, IDS_DELETE_RESULT_ASK, 0, type) == IDYES) {
            CString count, text;
            count.Format(L"%d", m_pSelection->GetCount(CSearchFilter::kResultSet));
            text.FormatMessage(IDS_DELETE_RESULT_COUNT, (const wchar_t*)count);
            if (ShowMessageBox(m_hWnd, text, nullptr, type) == IDYES) DeleteResultSet();
            return;
        }
    }
    DeleteOne(rin);
}

void CIndividualListWnd::DeleteOne(LONG rin)
{
    // The family lists are read before the deletion, because the links they come from are gone
    // afterwards. They serve first for the warning text and later for finding emptied families.
    const std::vector<int32_t> parents = GetParentFamilies(rin);
    std::vector<int32_t> marriages;
    if (K5_GetRelationList(marriages, kRelSpouses, 1, rin, 0) < 0) marriages.clear();
    CString text = DisplayName(rin, 125) + L"\r\n\r\n" + Str(IDS_DELETE_INDIVIDUAL_ASK) + L"\r\n";
    if (!parents.empty()) text += L"\r\n" + Str(IDS_DELETE_UNLINKS_PARENTS);
    if (marriages.size() >= 3) {
        CString line;
        // The list holds three numbers per marriage, the family's record number first: 6 entries
        // mean 2 marriages, with their numbers at indexes 0 and 3.
        line.FormatMessage(IDS_DELETE_UNLINKS_SPOUSES, (int)(marriages.size() / 3));
        text += L"\r\n" + line;
    }
    if (ShowMessageBox(m_hWnd, text, nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK) return;
    // The person is detached from his relatives first; if that fails, the || skips the deletion
    // and nothing further is updated.
    if (K5_DetachRecord(rin, kKindIndividual) != 1 || K5_DeleteRecord(rin, kKindIndividual) != 1) return;
    m_bChanged = TRUE;
    if (m_pSelection) {
        m_pSelection->Select(CSearchFilter::kMarkedSet, rin, 0);
        m_pSelection->Select(CSearchFilter::kFilterSet, rin, 0);
    }
    // These calls must follow the deletion, as the family still counted him as a member until
    // then. Here the user is asked about each emptied family.
    for (size_t i = 0; i < parents.size(); i += 3) DeleteFamilyIfEmpty(m_hWnd, parents[i], true);
    for (size_t i = 0; i + 2 < marriages.size(); i += 3) DeleteFamilyIfEmpty(m_hWnd, marriages[i], true);
    // With no person left there is nothing to list, so the picker closes with 0 as the chosen
    // record.
    if (K5_GetActiveRecordCount(kKindIndividual) <= 0) {
        m_nChosen = 0;
        EndDialog(IDOK);
        return;
    }
    ForgetInHistory(rin);   // the views never go back to him
    // The range may have lost an end; the page closes over the gap.
    m_nFirstRin = K5_GetRIN(std::max<LONG>(m_nFirstRin, 1), kRinIndividual, kNavThisOrNext);
    m_nLastRin = K5_GetRIN(m_nLastRin, kRinIndividual, kNavThisOrPrevious);
    // The top position and the line are noted before the page is refilled. The same line is
    // selected again, so the choice falls on whoever moved up into it.
    const LONG top = m_pager.Page().empty() ? m_pager.Low() : m_pager.Page().front().pos;
    const int line = std::max(m_nLine, 0);
    AfterSetsChanged();
    SetRangeForOrder();
    m_pager.FillFrom(top);
    ShowPage();
    SelectLine(line);
    UpdateCounts();
    UpdatePanelButtons();
}

void CIndividualListWnd::DeleteResultSet()
{
    CSearchFilter& s = *m_pSelection;
    {
        CWaitCursorScope wait;
        const LONG last = s.GetMaxRin(CSearchFilter::kResultSet);
        // The members are collected first because the loop below takes each deleted person out of
        // the result set it would otherwise be walking.
        std::vector<LONG> members;
        for (LONG r = 1; r <= last; ++r)
            if (s.IsSelected(CSearchFilter::kResultSet, r) == 1) members.push_back(r);
        for (LONG rin : members) {
            const std::vector<int32_t> parents = GetParentFamilies(rin);
            std::vector<int32_t> marriages;
            if (K5_GetRelationList(marriages, kRelSpouses, 1, rin, 0) < 0) marriages.clear();
            // A person who cannot be deleted is skipped and stays in the sets; the run goes on
            // with the next one.
            if (K5_DetachRecord(rin, kKindIndividual) != 1 || K5_DeleteRecord(rin, kKindIndividual) != 1) continue;
            s.Select(CSearchFilter::kMarkedSet, rin, 0);
            s.Select(CSearchFilter::kFilterSet, rin, 0);
            s.Select(CSearchFilter::kResultSet, rin, 0);
            ForgetInHistory(rin);
            // Emptied families go without a question here, since the user has already confirmed
            // the deletion of the whole result twice.
            for (size_t i = 0; i < parents.size(); i += 3) DeleteFamilyIfEmpty(m_hWnd, parents[i], false);
            for (size_t i = 0; i + 2 < marriages.size(); i += 3) DeleteFamilyIfEmpty(m_hWnd, marriages[i], false);
        }
    }
    m_bChanged = TRUE;
    if (K5_GetActiveRecordCount(kKindIndividual) <= 0) {
        m_nChosen = 0;
        // This ends the life of the object that s refers to, so s must not be used from here on.
        // The document's selection is cleared too before the window closes.
        m_pSelection.reset();
        SetDocumentSelection(nullptr);
        EndDialog(IDOK);
        return;
    }
    // Both ends are looked up afresh over the whole number range: the first person from 1 upward
    // and the last from the largest LONG downward.
    m_nFirstRin = K5_GetRIN(1, kRinIndividual, kNavThisOrNext);
    m_nLastRin = K5_GetRIN(0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious);
    s.CombineAll(1);
    AfterSetsChanged();
    // Set directly and not through SetResultsOnly, which would refresh the list before the current
    // person has been settled below.
    m_bResultsOnly = 0;
    Profile().WriteInt(kSection, L"FilterResults", 0);
    ::CheckDlgButton(m_hWnd, IDC_INDLIST_RESULTS_ONLY, BST_UNCHECKED);
    // The current person, or the next one when he was deleted.
    LONG rin = CurrentRecord();
    if (K5_GetRIN(rin, kRinIndividual, kNavExact) != rin) rin = K5_GetRIN(rin, kRinIndividual, kNavThisOrNext);
    // Nobody follows the deleted person, so the last one is taken: with 3 and 8 left after 12 was
    // deleted, that is 8.
    if (rin <= 0) rin = m_nLastRin;
    SetRangeForOrder();
    // In name order the person's row is needed, raised to at least 1 in case the index does not
    // give one.
    ShowAround(m_nOrder == 1 ? std::max<LONG>(NameIndexSource::RowOf(rin), 1) : rin);
    UpdateCounts();
    UpdatePanelButtons();
}
