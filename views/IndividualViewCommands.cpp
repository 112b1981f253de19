// views/IndividualViewCommands.cpp
// The individual list's message map and its commands on the selected rows:
// edit, add, delete, notes, scrapbook, picture, family list, the
// remembered person, the status panes and the context menu (see
// IndividualView.h).
#include "views/IndividualView.h"

#include <algorithm>
#include <memory>

#include "afx/CmdUI.h"
#include "db/engine/K5.h"
#include "afx/AfxExcept.h"
#include "db/model/Individual.h"
#include "db/model/ObArrayEx.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/listview.h"
#include "search/SearchFilter.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"
#include "views/FamilyView.h"
#include "views/FamilyViewHost.h"
#include "views/JXDoc.h"

namespace {

const UINT kReadOnlyMessage = 3411;       // the family file is open for reading only

// Commands of the view (the application's command ids).
enum : UINT {
    kCmdEditIndividual = 32793, kCmdNotesOfList = 32807, kCmdScrapbookOfList = 32824, kCmdSlideShow = 32825,
    kCmdDeleteOfList = 32852, kCmdAddUnrelatedOfList = 32796, kCmdFamilyListOfList = 32863,
    kCmdGoRememberedOfList = 32875, kCmdPersonSearch = 32865, kCmdPersonSearchPanel = 32892,
    kCmdFindByNumberOfList = 32797,
};

// The value goes to the main window by SendMessage, so the pane is updated before the call
// returns. With no main window the value is dropped.
void SendStatus(int pane, LPARAM value)
{
    if (HWND main = GetMainWindowHandle())
        ::SendMessageW(main, kMsgSetStatusText, (WPARAM)pane, value);
}

bool FileHasIndividuals() { return K5_GetActiveRecordCount(kKindIndividual) > 0; }

// The individual's marriages (relation 101 triples: marriage, husband, wife).
std::vector<int32_t> MarriagesOf(LONG rin)
{
    std::vector<int32_t> list;
    // The result is a flat list of three numbers for each marriage: two marriages give six
    // entries, with the marriage numbers at 0 and 3. A failed read is turned into an empty list,
    // so callers need no error path and treat it as a person without marriages.
    if (rin <= 0 || K5_GetRelationList(list, kRelSpouses, 1, rin, 0) < 0)
        list.clear();
    return list;
}

} // namespace

// The update entries only enable or grey a command. The handlers that need a selected person test
// for one again, because some are reached another way too, as EditSelected is from a double-click.
// The ids bound to OnNeverCommand are paired with OnUpdateNever, so they stay greyed while this
// list has the commands.
BEGIN_MESSAGE_MAP(CIndividualView, CVirtualListView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_TIMER()
    ON_WM_RBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
    ON_MESSAGE(kMsgSelectedIndividual, OnSelectedIndividual)
    ON_MESSAGE(kMsgSelectedMarriage, OnSelectedMarriage)
    ON_MESSAGE(kMsgRebuildColumns, OnRebuildColumns)
    ON_MESSAGE(kMsgRecreateList, OnRecreate)
    ON_COMMAND(kCmdEditIndividual, EditSelected)
    ON_COMMAND(kCmdNotesOfList, OnNotesCommand)
    ON_COMMAND(kCmdScrapbookOfList, OnScrapbookCommand)
    ON_COMMAND(kCmdSlideShow, OnSlideShowCommand)
    ON_COMMAND(kCmdDeleteOfList, DeleteSelected)
    ON_COMMAND(kCmdAddUnrelatedOfList, AddUnrelated)
    ON_COMMAND(kCmdFamilyListOfList, FamilyListOfSelected)
    ON_COMMAND(kCmdGoRememberedOfList, GoToRemembered)
    ON_COMMAND(kCmdPersonSearch, OnPersonSearch)
    ON_COMMAND(kCmdPersonSearchPanel, OnPersonSearchPanel)
    ON_COMMAND(kCmdFindByNumberOfList, OnFindByNumber)
    ON_COMMAND(32851, OnNeverCommand)
    ON_COMMAND(32858, OnNeverCommand)
    ON_COMMAND(32859, OnNeverCommand)
    ON_COMMAND(32860, OnNeverCommand)
    ON_COMMAND(32861, OnNeverCommand)
    ON_COMMAND(32883, OnNeverCommand)
    ON_COMMAND(32921, OnNeverCommand)
    ON_COMMAND(32938, OnNeverCommand)
    ON_UPDATE_COMMAND_UI(kCmdEditIndividual, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(kCmdNotesOfList, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(kCmdScrapbookOfList, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(kCmdDeleteOfList, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(kCmdFamilyListOfList, OnUpdateHasRecordSelected)
    ON_UPDATE_COMMAND_UI(kCmdGoRememberedOfList, OnUpdateFileHasIndividuals)
    ON_UPDATE_COMMAND_UI(kCmdPersonSearch, OnUpdateHasRecordSelected)
    ON_UPDATE_COMMAND_UI(kCmdPersonSearchPanel, OnUpdateFileHasIndividuals)
    ON_UPDATE_COMMAND_UI(kCmdFindByNumberOfList, OnUpdateFileHasIndividuals)
    ON_UPDATE_COMMAND_UI(32851, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(32858, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(32859, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(32860, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(32861, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(32883, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(32921, OnUpdateNever)
    ON_UPDATE_COMMAND_UI(32938, OnUpdateNever)
END_MESSAGE_MAP()

// ---- Enable rules ----------------------------------------------------------------------

void CIndividualView::OnUpdateOneSelected(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedCount() == 1); }
// Tests the record number and not the count of rows, the same condition under which
// FamilyListOfSelected goes on.
void CIndividualView::OnUpdateHasRecordSelected(CCmdUI* pCmdUI) { pCmdUI->Enable(SelectedRin() > 0); }
void CIndividualView::OnUpdateFileHasIndividuals(CCmdUI* pCmdUI) { pCmdUI->Enable(FileHasIndividuals()); }

// Commands of the box views (unlink, parent links, ...) that mean nothing
// in the list.
void CIndividualView::OnUpdateNever(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// ---- Commands ---------------------------------------------------------------------------

void CIndividualView::EditSelected()
{
    // OnDblClk calls this directly, past the greying of the menu command, so the count is checked
    // here as well.
    if (GetSelectedCount() != 1)
        return;
    EndTypeAhead();
    // The screen edits its own copy: the row objects may be rebuilt while
    // it is open.
    const LONG rin = SelectedRin();
    CIndividual person;
    if (rin <= 0 || !person.Load(rin))
        return;
    // The list is read again after OK: a changed name moves the row.
    if (FamilyViewHost().EditIndividual(person, IDS_FAM_EDIT_TITLE) == IDOK)
        MakeCurrent(rin);
}

void CIndividualView::AddUnrelated()
{
    EndTypeAhead();
    CIndividual person;
    // OK alone is not enough: the new person must also carry a record number, since that number is
    // all the code below has to find the person again.
    if (FamilyViewHost().EditIndividual(person, IDS_LIST_ADD_TITLE) != IDOK || person.GetRecordNumber() <= 0)
        return;
    if (CJXDoc* doc = GetFamilyDoc()) {
        // Set before UpdateAllViews, so that a view refreshing itself in that call already finds
        // the new person as the remembered one. Without a document only this list is moved to the
        // person.
        doc->m_nRememberedIndividual = person.GetRecordNumber();
        doc->UpdateAllViews(nullptr);
    } else {
        MakeCurrent(person.GetRecordNumber());
    }
}

void CIndividualView::OnNotesCommand()
{
    // One selected row may still have no record behind it, so the number must be above 0 too. The
    // scrapbook and picture commands use the same pair of tests.
    if (GetSelectedCount() == 1 && SelectedRin() > 0)
        FamilyViewHost().EditNotes(SelectedRin(), kKindIndividual);
}

void CIndividualView::OnScrapbookCommand()
{
    if (GetSelectedCount() == 1 && SelectedRin() > 0)
        FamilyViewHost().Scrapbook(SelectedRin());
}

void CIndividualView::OnSlideShowCommand()
{
    if (GetSelectedCount() == 1 && SelectedRin() > 0)
        FamilyViewHost().ShowPicture(SelectedRin());
}

// Packs the selected people as one block of clipboard data and puts it into the source. The result
// is true only when the bytes were handed over; OnBeginDrag starts no drag otherwise.
bool CIndividualView::OfferSelectedIndividuals(COleDataSource& source)
{
    // The people are read from their records, not from the row cache, which
    // holds only what the rows show.
    std::vector<std::unique_ptr<CIndividual>> people;
    for (int row : GetSelectedRows()) {
        std::unique_ptr<CIndividual> person(new CIndividual);
        const LONG rin = GetRecordOfRow(row);
        // A row whose record cannot be read is left out, and the format below follows the people
        // that remain: two selected rows with one unreadable give the single-person format, three
        // with one unreadable give the list format.
        if (rin > 0 && K5_GetRecord(rin, kKindIndividual, person.get(), 0, kNavExact) == 1)
            people.push_back(std::move(person));
    }
    if (people.empty())
        return false;
    RegisterIndividualClipboardFormats();
    HGLOBAL block = nullptr;
    UINT format = 0;
    try {
        if (people.size() == 1) {
            format = GetIndividualClipboardFormat();
            block = MakeIndividualClipboardData(*people[0]);
        } else {
            CObListEx all;
            // The people belong to the unique_ptrs in the vector and the list just borrows them
            // for the call below. If the list owned them as well, they would be freed twice.
            all.SetOwner(0);
            for (auto& person : people)
                all.AddTail(person.get());
            format = GetIndividualListClipboardFormat();
            block = MakeIndividualListClipboardData(all);
        }
    } catch (CException* e) {
        // Exceptions of this family are caught by pointer and must be released with Delete. The
        // block is still null here, as its assignment did not take place, so there is no memory to
        // free.
        e->Delete();
        return false;
    }
    if (!block)
        return false;
    bool offered = false;
    // The block is freed below whether or not the lock succeeded, and before OnBeginDrag starts
    // the drag.
    if (const void* bytes = ::GlobalLock(block)) {
        source.CacheBytes((CLIPFORMAT)format, bytes, ::GlobalSize(block));
        ::GlobalUnlock(block);
        offered = true;
    }
    ::GlobalFree(block);
    return offered;
}

void CIndividualView::OnBeginDrag(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    EndTypeAhead();
    // The source can live on the stack because DoDragDrop returns only when the drag has ended.
    COleDataSource source;
    if (OfferSelectedIndividuals(source))
        source.DoDragDrop(DROPEFFECT_MOVE);
}

void CIndividualView::FamilyListOfSelected()
{
    const LONG rin = SelectedRin();
    if (rin <= 0)
        return;
    // A result of 0 or less means no person was chosen, and the list stays where it is.
    const LONG chosen = FamilyViewHost().ChooseFromFamilyList(rin);
    if (chosen > 0)
        MakeCurrent(chosen);
}

// The person picker over the whole file, preset with the selected person
// (its panel shown for 32892); the chosen person becomes current.
void CIndividualView::PersonSearch(bool panel)
{
    // The pointer is used only to preset the dialog. After DoModal the code works with the numbers
    // held in the dialog, since rows may be rebuilt once people are edited there.
    CIndividual* person = SelectedIndividual();
    if (!person)
        return;
    CIndividualListDlg dlg(this);
    // The ends of the file are found by searching upwards from 0 and downwards from the largest
    // signed 32-bit number. With records 3, 7 and 12 the range is 3 to 12.
    dlg.m_nFirstRIN = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext);
    dlg.m_nLastRIN = K5_GetRIN(0x7FFFFFFFL, kRinIndividual, kNavThisOrPrevious);
    dlg.m_nStartRIN = person->GetRecordNumber();
    dlg.m_strText2 = person->GetSurname() + L", " + person->GetFirstGivenName();
    dlg.m_nOptions[0] = 1;   // the plain picker edits and deletes
    if (panel)
        dlg.m_nShowPanel = 1;
    const INT_PTR answer = dlg.DoModal();
    // Done for any answer, because changes made inside the picker stand even if it is then
    // cancelled. It comes before MakeCurrent so that the chosen person is looked up in the
    // refreshed list.
    if (dlg.m_nOptions[1] != 0)
        Refresh();   // people were edited or deleted there
    if (answer == IDOK && dlg.m_nChosenRIN > 0)
        MakeCurrent(dlg.m_nChosenRIN);
}

// The record-number dialog with individuals and marriages allowed, preset
// with the selected person; a chosen individual becomes current.
void CIndividualView::OnFindByNumber()
{
    if (!FileHasIndividuals())
        return;
    CRecordNumberDlg dlg(this);
    dlg.m_bIndividualsAllowed = 1;
    dlg.m_bMarriagesAllowed = 1;
    // Stays 0 when no person is selected; the dialog then opens without a preset.
    dlg.m_nNumber = 0;
    if (CIndividual* person = SelectedIndividual()) {
        dlg.m_nNumber = person->GetRecordNumber();
        dlg.m_strText2 = person->GetSurname() + L", " + person->GetFirstGivenName();
    }
    // The dialog can also return a marriage. Its number must not reach MakeCurrent, which would
    // take it for the number of an individual.
    if (dlg.DoModal() == IDOK && dlg.m_nMarriageMode == 0 && dlg.m_nNumber > 0)
        MakeCurrent(dlg.m_nNumber);
}

void CIndividualView::GoToRemembered()
{
    // A remembered number of 0 means there is nobody to go to.
    if (const LONG rin = RememberedIndividual())
        MakeCurrent(rin);
}

// Keeps (2) and (3).
void CIndividualView::DeleteSelected()
{
    if (!CheckEditPassword())
        return;
    // Only the lowest bit counts: a state of 2 passes, 1 or 3 stops with the message. This comes
    // before any question, so nobody confirms a deletion that cannot be done.
    if (K5_GetReadOnlyState() & 1) {
        ShowMessageId(kReadOnlyMessage, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const int selected = GetSelectedCount();
    if (selected <= 0)
        return;
    EndTypeAhead();
    if (selected < 2) {
        const int row = GetFirstSelectedIndex();
        const LONG rin = GetRecordOfRow(row);
        if (rin <= 0)
            return;
        // The next current person: the following row's, else the preceding one's.
        const int count = GetListCtrl().GetItemCount();
        // Read before the deletion, while the row numbers still fit the records. With five rows,
        // deleting row 2 picks row 3, deleting the last row 4 picks row 3, and deleting the only
        // row gives 0.
        const LONG next = row + 1 < count ? GetRecordOfRow(row + 1) : row > 0 ? GetRecordOfRow(row - 1) : 0;
        // The remembered person changes only if the deletion went through, and before
        // UpdateAllViews below, so the refreshed views can use it. After a declined question it
        // stays as it was.
        if (DeleteIndividual(rin, true) && GetFamilyDoc())
            GetFamilyDoc()->m_nRememberedIndividual = next;
    } else {
        // Asked once for the whole selection, with No as the default button; DeleteIndividual is
        // then called with its own question switched off.
        if (ShowMessageId(IDS_LIST_DELETE_SEVERAL_ASK, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
        // The record numbers are collected before the first deletion, because row positions may no
        // longer match once records disappear. Rows giving 0 are skipped.
        std::vector<LONG> chosen;
        for (int row : GetSelectedRows())
            if (const LONG rin = GetRecordOfRow(row))
                chosen.push_back(rin);
        for (LONG rin : chosen)
            DeleteIndividual(rin, false);
    }
    // A null sender leaves no view out, so this list is told as well. Without a document it has to
    // refresh itself.
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(nullptr);
    else
        Refresh();
}

// Reads the person's links, asks if wanted, detaches and deletes the record, then tidies what
// pointed to it. The links must be read first, as they can no longer be looked up afterwards.
// Returns 0 if the user declines or a step fails, and 1 once the record is gone.
int CIndividualView::DeleteIndividual(LONG rin, bool ask)
{
    // Starts as zeros, so a person without parents, or a read that fills nothing in, is treated as
    // having no parent family. Entry 0 is the number of the parents' marriage, used again in the
    // clean-up below.
    int32_t parents[3] = {};
    K5_GetRelation(rin, kRelParents, 0, parents);
    const std::vector<int32_t> marriages = MarriagesOf(rin);
    const int marriageCount = (int)(marriages.size() / 3);
    if (ask) {
        CIndividual person;
        // The record is loaded only for the name in the question, so a deletion without a question
        // skips it.
        if (!person.Load(rin))
            return 0;
        CString text = person.FormatDisplayName(GetOptions().m_nAppendVal, 60, 480, nullptr);
        text += L"\r\n\r\n";
        text += LoadStringText(IDS_DELETE_INDIVIDUAL_ASK).c_str();
        text += L"\r\n";
        if (parents[0] > 0) {
            text += LoadStringText(IDS_DELETE_UNLINKS_PARENTS).c_str();
            text += L"\r\n";
        }
        if (marriageCount > 0) {
            CString line;
            line.FormatMessage(IDS_DELETE_UNLINKS_SPOUSES, marriageCount);
            text += L"\r\n" + line;
        }
        if (ShowMessage(text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
            return 0;
    }
    // The record is deleted only if detaching returned 1, so it is not removed while its links to
    // relatives are still in place.
    if (K5_DetachRecord(rin, kKindIndividual) != 1 || K5_DeleteRecord(rin, kKindIndividual) != 1)
        return 0;
    CJXDoc* doc = GetFamilyDoc();
    if (!doc)
        return 1;
    // The cast gives null if there is no selection or it is of another type, and the step is
    // skipped. Otherwise the number is cleared in both sets, so neither keeps a person who no
    // longer exists.
    if (auto* filter = dynamic_cast<CSearchFilter*>(doc->m_pSelection.get())) {
        filter->Select(CSearchFilter::kMarkedSet, rin, 0);
        filter->Select(CSearchFilter::kFilterSet, rin, 0);
    }
    // Families are tested for being empty only now, after the person has been detached; earlier
    // the person would still have counted as a member.
    if (parents[0] > 0)
        doc->DeleteMarriageIfEmpty(parents[0], 1);
    // Steps by three because only the first number of each triple is a marriage; the other two are
    // the couple.
    for (size_t i = 0; i < marriages.size(); i += 3)
        if (marriages[i] > 0)
            doc->DeleteMarriageIfEmpty(marriages[i], 1);
    return 1;
}

// ---- Messages ------------------------------------------------------------------------------

void CIndividualView::OnDblClk(NMHDR*, LRESULT* pResult)
{
    EditSelected();
    *pResult = 0;
}

void CIndividualView::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The exclusive-or keeps only the bits that differ, so the panes are refreshed when a row
    // gains or loses its selection, and not when just the focus moves.
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
        ShowStatusPanes();
    *pResult = 0;
}

void CIndividualView::ShowStatusPanes()
{
    CIndividual* person = SelectedIndividual();
    // With nobody selected the panes keep their last values.
    if (!person)
        return;
    const std::vector<int32_t> marriages = MarriagesOf(person->GetRecordNumber());
    // The first marriage alone supplies the marriage pane and the child count, while pane 3 counts
    // them all: with two marriages it shows 2, and pane 4 has the children of the first.
    const LONG marriage = marriages.empty() ? 0 : marriages[0];
    std::vector<int32_t> children;
    if (marriage > 0 && K5_GetRelationList(children, kRelChildren, 0, marriage, 0) < 0)
        children.clear();
    // A value of -1 stands for nothing to show, in the panes below as well.
    SendStatus(2, marriage > 0 ? marriage : -1);
    SendStatus(4, marriage > 0 && !children.empty() ? (LPARAM)children.size() : -1);
    SendStatus(1, person->GetRecordNumber());
    SendStatus(3, marriages.empty() ? -1 : (LPARAM)(marriages.size() / 3));
    FamilyViewHost().ShowPersonStatus(person);
}

// Answers with the row's object when wParam is 1 and with the record number otherwise; both are 0
// when nothing is selected. A caller should not keep the pointer, as row objects may be rebuilt.
LRESULT CIndividualView::OnSelectedIndividual(WPARAM wParam, LPARAM)
{
    CIndividual* person = SelectedIndividual();
    if (wParam == 1)
        return reinterpret_cast<LRESULT>(person);
    return person ? person->GetRecordNumber() : 0;
}

LRESULT CIndividualView::OnSelectedMarriage(WPARAM, LPARAM)
{
    // Only the first marriage is reported, the same one ShowStatusPanes uses.
    const std::vector<int32_t> marriages = MarriagesOf(SelectedRin());
    return marriages.empty() ? 0 : marriages[0];
}

void CIndividualView::OnRButtonDown(UINT, CPoint point)
{
    const UINT menuId = GetListCtrl().GetItemCount() > 0 ? IDR_LIST_ROWS_MENU : IDR_LIST_EMPTY_MENU;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
    if (!menu)
        return;
    // The popup is a part of the loaded menu, so the single DestroyMenu at the end frees both.
    if (HMENU popup = ::GetSubMenu(menu, 0)) {
        // TrackPopupMenu expects screen coordinates, whereas the mouse message gives them relative
        // to the list.
        ClientToScreen(&point);
        // The chosen command is sent to the main window and routed from there; this window is used
        // only if there is no main window.
        HWND target = GetMainWindowHandle();
        ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, target ? target : m_hWnd,
                         nullptr);
    }
    ::DestroyMenu(menu);
}
