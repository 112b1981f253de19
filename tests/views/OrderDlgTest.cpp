// tests/views/OrderDlgTest.cpp
// The spouse and child order dialog and the spouse choice on real windows:
// moving entries, the order written and read back through K5_, Cancel,
// a read-only file, a refused password, an empty list; the texts of
// marriage and child entries; the artefacts order-children.png and
// spouse-choice.png.
#include "tests/views/PedigreeTestHost.h"

#include "db/engine/K5.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "lang/ids/pedigree.h"
#include "views/OrderDlg.h"

namespace pedtest {
namespace {

using OrderDlgTest = PedigreeViewTest;

// Reads the order back from the engine instead of from the dialog, so a check sees what was really
// written. The engine fills int32_t values; they are converted because the expected lists hold
// LONG.
std::vector<LONG> RelationOf(Relation relation, LONG number)
{
    std::vector<int32_t> out;
    K5_GetRelationList(out, relation, 0, number, 0);
    return std::vector<LONG>(out.begin(), out.end());
}

// MoveOrderEntry changes the list in place and returns the index where the entry ends up. Index 0
// with delta 1 turns 1, 2, 3 into 2, 1, 3 and returns 1; a move past either end, or a delta of 0,
// leaves the list alone and returns the index it was given.
TEST(OrderEntries, MoveOnePlaceAndStopAtTheEnds)
{
    struct Case { int index, delta, to; std::vector<LONG> after; };
    const Case cases[] = {
        {0, 1, 1, {2, 1, 3}}, {2, -1, 1, {1, 3, 2}}, {0, -1, 0, {1, 2, 3}}, {2, 1, 2, {1, 2, 3}}, {1, 0, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<LONG> v = {1, 2, 3};
        EXPECT_EQ(MoveOrderEntry(v, c.index, c.delta), c.to);
        EXPECT_EQ(v, c.after);
    }
}

// Runs the dialog modeless so the test can press its controls.
struct Running {
    // Only the pointer is kept, so the dialog must outlive this object: declare it after the
    // dialog, and it is destroyed first.
    explicit Running(CKyvDialog* d, UINT id) : dlg(d)
    {
        created = d->Create(id, nullptr) != FALSE;
        if (created)
            d->ShowWindow(SW_SHOW);
    }
    ~Running()
    {
        // OnCancel or OnOK may already have closed the window, so it is destroyed only if the
        // dialog still has a handle.
        if (dlg->m_hWnd)
            dlg->DestroyWindow();
    }
    CKyvDialog* dlg;
    bool created;
};

TEST_F(OrderDlgTest, ChildrenAreReorderedAndWritten)
{
    DateLibraryScope dates;
    const LONG father = Person(L"Иван /Петров/", 'M', L"1900");
    const LONG mother = Person(L"Мария /Петрова/", 'F', L"1902");
    const LONG kids[3] = {Person(L"Ольга /Петрова/", 'F', L"1925"), Person(L"Алексей /Петров/", 'M', L"1927"),
                          Person(L"Ἀλέξιος /Πετρόπουλος/", 'M')};
    // The third child was made without a birth year, so its entry has to show the christening
    // instead: the stored "3 MAY 1929" appears after the tab as "*3 May 1929".
    CIndividual third;
    ASSERT_EQ(K5_GetRecord(kids[2], kKindIndividual, &third, 0, kNavExact), 1);
    third.GetChristening().GetDate().SetText(L"3 MAY 1929");
    ASSERT_EQ(K5_UpdateRecord(kids[2], kKindIndividual, &third, 0), 1);
    const LONG family = Couple(father, mother, {kids[0], kids[1], kids[2]});
    const std::wstring entry = ChildEntryText(kids[2], nullptr);
    EXPECT_NE(entry.find(L"\t*3 May 1929"), std::wstring::npos) << testing::PrintToString(entry);

    {   // Cancel writes nothing.
        COrderDlg dlg(nullptr, family, 1, 0);
        Running run(&dlg, 313);
        ASSERT_TRUE(run.created);
        // Moving changes only the dialog's own m_entries. The relation in the database keeps its
        // order until OK, which is what lets Cancel write nothing.
        dlg.Move(1);
        EXPECT_EQ(dlg.m_entries, (std::vector<LONG>{kids[1], kids[0], kids[2]}));
        dlg.OnCancel();
        EXPECT_EQ(RelationOf(kRelChildren, family), (std::vector<LONG>{kids[0], kids[1], kids[2]}));
    }
    // The third argument selects the children (1) instead of the spouses (0), the last is the
    // zero-based entry selected at the start.
    COrderDlg dlg(nullptr, family, 1, 2);
    Running run(&dlg, 313);
    ASSERT_TRUE(run.created);
    wchar_t caption[64] = {};
    ::GetWindowTextW(dlg.m_hWnd, caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Child Order");
    EXPECT_EQ(dlg.m_list.GetCurSel(), 2);
    // The spin moves the third child to the front; the texts follow.
    NMUPDOWN ud = {};
    // The notification is built by hand as the spin control would send it. With delta -1 the third
    // child goes from index 2 to 1 to 0, giving third, first, second; the selection has to follow
    // the entry for the second step to work.
    ud.hdr.hwndFrom = ::GetDlgItem(dlg.m_hWnd, IDC_ORDER_SPIN);
    ud.hdr.idFrom = IDC_ORDER_SPIN;
    ud.hdr.code = UDN_DELTAPOS;
    ud.iDelta = -1;
    dlg.SendMessage(WM_NOTIFY, IDC_ORDER_SPIN, (LPARAM)&ud);
    dlg.SendMessage(WM_NOTIFY, IDC_ORDER_SPIN, (LPARAM)&ud);
    dlg.SendMessage(WM_NOTIFY, IDC_ORDER_SPIN, (LPARAM)&ud);   // already first: nothing
    // The position shown is one-based, so list index 0 reads as 1.
    EXPECT_EQ(dlg.m_nPosition, 1);
    wchar_t position[8] = {};
    ::GetDlgItemTextW(dlg.m_hWnd, IDC_ORDER_POSITION, position, 8);
    EXPECT_EQ(std::wstring(position), L"1");
    CString first;
    dlg.m_list.GetText(0, first);
    EXPECT_NE(first.Find(L"Πετρόπουλος"), -1) << testing::PrintToString(std::wstring((const wchar_t*)first));
    uitest::Pump(30);
    EXPECT_TRUE(windowshot::Screenshot(dlg.m_hWnd, L"order-children.png"));

    // Read-only: message 3411, the dialog stays, nothing written.
    {
        uitest::MessageBoxCapture boxes;
        m_engine.SetReadOnlyState(1);
        dlg.OnOK();
        // The read-only state has to be lifted before the later OK calls, which would otherwise
        // stop at the same message.
        m_engine.SetReadOnlyState(0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
        EXPECT_EQ(RelationOf(kRelChildren, family), (std::vector<LONG>{kids[0], kids[1], kids[2]}));
    }
    // A refused password: nothing written either.
    SetEditPasswordCheckHook([] { return 0; });
    // The hook answers 0, a refusal. The dialog must keep its reordered entries through this,
    // because the last OK writes them without another move.
    dlg.OnOK();
    SetEditPasswordCheckHook(nullptr);
    EXPECT_EQ(RelationOf(kRelChildren, family), (std::vector<LONG>{kids[0], kids[1], kids[2]}));
    // OK writes the order; the result is 4 + the position.
    dlg.OnOK();
    EXPECT_EQ(RelationOf(kRelChildren, family), (std::vector<LONG>{kids[2], kids[0], kids[1]}));
}

TEST_F(OrderDlgTest, SpousesAreReorderedAndChosen)
{
    DateLibraryScope dates;
    const LONG man = Person(L"Jean /Dupré/", 'M', L"1900");
    LONG families[3];
    const wchar_t* wives[3] = {L"Élise /Moreau/", L"張 /麗/", L"Ἑλένη /Δούκα/"};
    for (int i = 0; i < 3; ++i)
        families[i] = Couple(man, Person(wives[i], 'F'));
    CMarriage divorced;
    // The record is read, changed and written back whole, so the fields not touched here keep
    // their values.
    ASSERT_EQ(K5_GetRecord(families[1], kKindMarriage, &divorced, 0, kNavExact), 1);
    divorced.m_cStatus = 'D';
    divorced.GetMarriageEvent().GetDate().SetText(L"1931");
    ASSERT_EQ(K5_UpdateRecord(families[1], kKindMarriage, &divorced, 0), 1);
    const std::wstring text = MarriageEntryText(man, families[1], nullptr);
    // The suffix with its leading space is 11 characters long, hence the 11. A shorter text would
    // make the start index wrap around and substr throw.
    EXPECT_EQ(text.substr(text.size() - 11), L" (divorced)");
    EXPECT_NE(text.find(L"張"), std::wstring::npos);

    {
        COrderDlg dlg(nullptr, man, 0, 0);
        Running run(&dlg, 313);
        ASSERT_TRUE(run.created);
        // Two moves carry the first marriage to the end: 0, 1, 2 becomes 1, 0, 2 and then 1, 2, 0.
        dlg.Move(1);
        dlg.Move(1);
        dlg.OnOK();
        EXPECT_EQ(RelationOf(kRelSpouses, man), (std::vector<LONG>{families[1], families[2], families[0]}));
    }
    CSpouseChoiceDlg choice(nullptr, man, 1);
    Running run(&choice, 390);
    ASSERT_TRUE(run.created);
    EXPECT_EQ(choice.m_list.GetCount(), 3);
    EXPECT_EQ(choice.m_list.GetCurSel(), 1);
    uitest::Pump(30);
    EXPECT_TRUE(windowshot::Screenshot(choice.m_hWnd, L"spouse-choice.png"));
}

TEST_F(OrderDlgTest, ModalResultsAndAnEmptyList)
{
    const LONG man = Person(L"Søren /Kierkegaard/", 'M');
    // No marriages: OK ends as Cancel, nothing is taken as an entry.
    uitest::RunSoon([] {
        // Queued before DoModal, which does not return until its dialog closes; the press has to
        // arrive while the modal loop is running.
        for (HWND dlg : uitest::ThreadDialogs())
            ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(COrderDlg(nullptr, man, 0, 0).DoModal(), IDCANCEL);
    const LONG a = Couple(man, Person(L"Regine /Olsen/", 'F'));
    const LONG b = Couple(man, Person(L"Anna /Lund/", 'F'));
    uitest::RunSoon([] {
        for (HWND dlg : uitest::ThreadDialogs())
            ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    // Entry results start at 5, clear of IDOK (1) and IDCANCEL (2), so a chosen entry cannot be
    // mistaken for a cancelled dialog.
    EXPECT_EQ(COrderDlg(nullptr, man, 0, 1).DoModal(), 6);   // 4 + position 2
    uitest::RunSoon([] {
        for (HWND dlg : uitest::ThreadDialogs())
            ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDC_SPOUSE_CHOICE_LIST, LBN_DBLCLK),
                           (LPARAM)::GetDlgItem(dlg, IDC_SPOUSE_CHOICE_LIST));
    });
    EXPECT_EQ(CSpouseChoiceDlg(nullptr, man, 1).DoModal(), 6);   // 5 + index 1
    // The family view host's answer: the chosen marriage.
    uitest::RunSoon([] {
        for (HWND dlg : uitest::ThreadDialogs())
            ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    IFamilyViewHost plain;
    // The host answers with the marriage's record number, not with the dialog's result. Starting
    // on b and pressing OK therefore gives b back.
    EXPECT_EQ(plain.ChooseMarriage(man, b), b);
    EXPECT_NE(a, b);
}

} // namespace
} // namespace pedtest

namespace famtest {
namespace {

using FamilyViewOrderTest = FamilyViewTest;

// The family view's spouse-order command (32858) runs the order dialog and
// keeps the marriage the user moved as the one shown.
TEST_F(FamilyViewOrderTest, SpouseOrderCommandWritesAndShowsTheMovedMarriage)
{
    const LONG man = Person(L"Ōta /Kenji/", 'M');
    const LONG first = Couple(man, Person(L"Aiko /Sato/", 'F'));
    const LONG second = Couple(man, Person(L"Émilie /Roux/", 'F'));
    Open(man);
    ASSERT_EQ(m_pView->m_family.m_nMarriage, first);
    uitest::RunSoon([] {
        for (HWND d : uitest::ThreadDialogs()) {
            // Other dialogs of the thread are passed over; only the one holding the order list
            // gets the spin step and OK.
            if (!::GetDlgItem(d, IDC_ORDER_LIST))
                continue;
            NMUPDOWN ud = {};
            ud.hdr.hwndFrom = ::GetDlgItem(d, IDC_ORDER_SPIN);
            ud.hdr.idFrom = IDC_ORDER_SPIN;
            ud.hdr.code = UDN_DELTAPOS;
            ud.iDelta = 1;
            ::SendMessageW(d, WM_NOTIFY, IDC_ORDER_SPIN, (LPARAM)&ud);
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        }
    });
    // SendMessage returns only after the command's modal dialog has closed, so the new order can
    // be read at once.
    m_pView->SendMessage(WM_COMMAND, kCmdSpouseOrder, 0);
    std::vector<int32_t> order;
    K5_GetRelationList(order, kRelSpouses, 0, man, 0);
    EXPECT_EQ(order, (std::vector<int32_t>{second, first}));
    // The view follows the marriage and not the slot: the first one stays shown although it now
    // stands at zero-based index 1.
    EXPECT_EQ(m_pView->m_family.m_nMarriage, first);
    EXPECT_EQ(m_pView->m_family.m_nMarriageIndex, 1);
}

} // namespace
} // namespace famtest
