// tests/views/PedigreeViewTest.cpp
// The pedigree view on real windows: loading the 31 boxes with their
// buttons, moves by arrows, keys, button 700 and Ctrl+double-click with
// the navigation history, clicks on empty boxes, the info box's hover and
// click rules and its jumps, the pointer following the keys and Shift+Tab
// out of the info box, individuals dropped on empty parent boxes, a loop of
// ancestors, and the screenshot of five generations.
#include "tests/views/PedigreeTestHost.h"

#include "afx/OleDataSource.h"
#include "db/engine/K5.h"
#include "db/model/Marriage.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/ui/UiTestSupport.h"
#include "lang/ids/commands.h"
#include "lang/ids/pedigree.h"
#include "ui/AppServices.h"
#include "views/JXDoc.h"
#include "winshim/PrivateMessages.h"

namespace pedtest {
namespace {

bool Shown(const CJXView* view, UINT id)
{
    HWND h = ::GetDlgItem(view->m_hWnd, (int)id);
    return h && ::IsWindowVisible(h) && ::IsWindowEnabled(h);
}

TEST_F(PedigreeViewTest, FiveGenerationsFillTheBoxesAndButtons)
{
    BuildFiveGenerations();
    Open(m_box[0]);
    for (int b = 0; b < 31; ++b)
        EXPECT_EQ(m_pView->m_data.Rin(b), m_box[b]) << "box " << b;
    // Arrows only beside the people with parents further back; 700 with children.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Shown(m_pView, 701 + (UINT)k), k == 5 || k == 7) << "arrow " << k;
    EXPECT_TRUE(Shown(m_pView, 700));
    EXPECT_EQ(m_pView->m_nCurrent, 0);
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedIndividual, 0, 0), m_box[0]);
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedMarriage, 0, 0), m_rootMarriage);

    // The son's chart: his mother's parents are missing (empty boxes) and
    // he has no children.
    m_pView->SendMessage(kMsgPedSetPending, 0, m_rootChildren[0]);
    EXPECT_EQ(m_pView->SendMessage(kMsgPedLoad, 4, 2), 0);
    EXPECT_EQ(Root(), m_rootChildren[0]);
    EXPECT_EQ(m_pView->m_data.Rin(1), m_box[0]);
    EXPECT_EQ(m_pView->m_data.Rin(3), m_box[1]);
    EXPECT_FALSE(m_pView->m_data.Occupied(5));
    EXPECT_FALSE(m_pView->m_data.Occupied(6));
    EXPECT_FALSE(Shown(m_pView, 700));
    // 0/0 empties the view and the history.
    m_pDoc->m_history = {m_box[0]};
    EXPECT_EQ(m_pView->SendMessage(kMsgPedLoad, 0, 0), 1);
    EXPECT_TRUE(m_pView->m_data.IsEmpty());
    EXPECT_TRUE(m_pDoc->m_history.empty());
    EXPECT_FALSE(Shown(m_pView, 701 + 5));
}

TEST_F(PedigreeViewTest, ArrowBesideBox22FollowsTheFather)
{
    BuildFiveGenerations();
    Open(m_box[0]);
    const LONG followed = m_box[22];
    m_pView->SendMessage(WM_COMMAND, 701 + 7, 0);
    Settle();
    EXPECT_EQ(Root(), m_box[1]);                 // the old box 1 is the root
    EXPECT_EQ(m_pView->m_data.Rin(14), followed);
    EXPECT_EQ(m_pView->m_nCurrent, 29);          // its father
    EXPECT_EQ(m_pDoc->m_history, std::vector<LONG>{m_box[0]});
    // Button 700 goes back along the history.
    m_pView->SendMessage(WM_COMMAND, 700, 0);
    Settle();
    EXPECT_EQ(Root(), m_box[0]);
    EXPECT_TRUE(m_pDoc->m_history.empty());
}

TEST_F(PedigreeViewTest, KeysWalkTheChartAndPressArrows)
{
    BuildFiveGenerations();
    Open(m_box[0]);
    m_options.m_nFloaterOpt = 0;   // no info box in the way
    for (UINT vk : {(UINT)'F', (UINT)'M', (UINT)'M', (UINT)'F'})
        KeyUp(vk);
    EXPECT_EQ(m_pView->m_nCurrent, 2 * (2 * (2 * 1 + 2) + 2) + 1);   // 1 -> 4 -> 10 -> 21
    KeyUp(VK_DOWN);
    EXPECT_EQ(m_pView->m_nCurrent, 22);
    KeyUp(VK_LEFT);
    EXPECT_EQ(m_pView->m_nCurrent, 10);
    KeyUp(VK_END);
    EXPECT_EQ(m_pView->m_nCurrent, 30);
    KeyUp(VK_HOME);
    EXPECT_EQ(m_pView->m_nCurrent, 0);

    // M on box 20 presses its arrow (the root's father becomes the root, she
    // lands in box 12), then moves Down from her father (25): she has no
    // mother, so the next occupied box is the father of box 14 (29).
    m_pView->SendMessage(kMsgPedSetCurrent, 0, 20);
    const LONG person20 = m_box[20];
    KeyUp('M');
    EXPECT_EQ(Root(), m_box[1]);
    EXPECT_EQ(m_pView->m_data.Rin(12), person20);
    EXPECT_EQ(m_pView->m_nCurrent, 29);
    // Enter acts only when armed by WM_CHAR.
    KeyUp(VK_RETURN);
    EXPECT_TRUE(Commands().empty());
    m_pView->SendMessage(WM_CHAR, VK_RETURN, 0);
    KeyUp(VK_RETURN);
    EXPECT_EQ(Commands(), std::vector<UINT>{32793});
    m_pView->SendMessage(kMsgPedSetCurrent, 0, 26);   // empty: add an individual
    m_pView->SendMessage(WM_CHAR, VK_RETURN, 0);
    KeyUp(VK_RETURN);
    EXPECT_EQ(Commands().back(), 32796u);
}

TEST_F(PedigreeViewTest, BackButtonShowsTheOnlyChildOrTheFamilyList)
{
    BuildFiveGenerations();
    Open(m_box[1]);
    // One child and no history: the child at once, without a dialog.
    m_pView->SendMessage(WM_COMMAND, 700, 0);
    Settle();
    EXPECT_EQ(Root(), m_box[0]);
    // Two children: the family list; its choice becomes the root.
    uitest::RunSoon([] {
        for (HWND dlg : uitest::ThreadDialogs()) {
            HWND list = ::GetDlgItem(dlg, 1263);
            if (!list)
                continue;
            // The root's own row is selected; the row after it is his wife.
            const int sel = (int)::SendMessageW(list, LB_GETCURSEL, 0, 0);
            ::SendMessageW(list, LB_SETCURSEL, (WPARAM)(sel + 2), 0);
            ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
        }
    });
    m_pView->SendMessage(WM_COMMAND, 700, 0);
    Settle();
    EXPECT_EQ(Root(), m_rootChildren[0]);
}

TEST_F(PedigreeViewTest, CtrlDoubleClickMovesTheRootAlongThePath)
{
    BuildFiveGenerations();
    Open(m_box[0]);
    ClickBox(9, true, true);
    EXPECT_EQ(Root(), m_box[9]);
    EXPECT_EQ(m_pDoc->m_history, (std::vector<LONG>{m_box[0], m_box[1], m_box[4]}));
    // A plain double-click asks the application to edit the person.
    ClickBox(1, true);
    EXPECT_EQ(Commands().back(), 32793u);
}

TEST_F(PedigreeViewTest, ClicksOnEmptyBoxesAddParents)
{
    const LONG child = Person(L"Ἀλέξανδρος /Παππάς/", 'M', L"1950");
    const LONG mother = Person(L"Ελένη /Παππά/", 'F', L"1925");
    Couple(0, mother, {child});
    Open(child);
    ClickBox(1);   // the empty father box of box 0
    ClickBox(5);   // empty: its child box 2 holds the mother
    ClickBox(6);
    EXPECT_EQ(Commands(), (std::vector<UINT>{32866, 32866, 32867}));
    ASSERT_NE(m_pDoc->m_pPendingPerson, nullptr);
    EXPECT_EQ(m_pDoc->m_pPendingPerson->GetRecordNumber(), mother);
    ClickBox(4);   // nobody in its child box 1: nothing
    EXPECT_EQ(Commands().size(), 3u);
    m_pView->SendMessage(kMsgPedLoad, 0, 0);
    ClickBox(0);
    EXPECT_EQ(Commands().back(), 32796u);
}

TEST_F(PedigreeViewTest, InfoBoxFollowsHoverAndClickRules)
{
    BuildFiveGenerations();
    Open(m_box[0], 700, 560);   // narrow: the info box passes x 785 beside the last generation
    CInfoBox* info = m_pView->m_pInfoBox;
    ASSERT_NE(info, nullptr);
    // InfoTimeOut 0: at once, compact while hovering.
    MoveOver(3);
    EXPECT_TRUE(info->IsShown());
    EXPECT_EQ(info->m_nForm, 1);
    EXPECT_EQ(m_pView->m_nCurrent, 3);
    EXPECT_EQ(info->m_pPerson->GetRecordNumber(), m_box[3]);
    // A click locks it in the full form; clicking again closes it.
    ClickBox(3);
    EXPECT_EQ(m_pView->m_nLocked, 3);
    EXPECT_EQ(info->m_nForm, 2);
    MoveOver(4);   // locked: hovering elsewhere changes nothing
    EXPECT_EQ(info->m_pPerson->GetRecordNumber(), m_box[3]);
    ClickBox(3);
    EXPECT_EQ(m_pView->m_nLocked, -1);
    EXPECT_FALSE(info->IsShown());
    EXPECT_EQ(info->m_pPerson, nullptr);
    // With a delay a timer waits; FloaterOpt 0 never opens it.
    m_options.m_nInfoTimeOut = 40;
    MoveOver(5);
    EXPECT_FALSE(info->IsShown());
    uitest::Pump(150);
    EXPECT_TRUE(info->IsShown());
    m_pView->SendMessage(kMsgPedInfoClosed, 0, 0);
    EXPECT_FALSE(info->IsShown());
    m_options.m_nFloaterOpt = 0;
    MoveOver(0);
    uitest::Pump(100);
    EXPECT_FALSE(info->IsShown());

    // Placement: below a box, above one near the bottom, left near the right edge.
    m_options.m_nInfoTimeOut = 0;
    m_options.m_nFloaterOpt = 2;
    RECT infoRect, boxRect;
    auto place = [&](int box) {
        m_pView->SendMessage(kMsgPedInfoClosed, 0, 0);
        MoveOver(box);
        ::GetWindowRect(info->m_hWnd, &infoRect);
        boxRect = m_pView->ToDevice(PedigreeBoxRect(box));
        ::MapWindowPoints(m_pView->m_hWnd, nullptr, (POINT*)&boxRect, 2);
    };
    place(3);
    EXPECT_NEAR(infoRect.top, boxRect.bottom, 2);
    EXPECT_NEAR(infoRect.left, boxRect.left, 2);
    place(6);
    EXPECT_NEAR(infoRect.bottom, boxRect.top, 2);
    place(20);
    EXPECT_NEAR(infoRect.right, boxRect.right, 2);
}

TEST_F(PedigreeViewTest, InfoBoxLinesAndJumps)
{
    DateLibraryScope dates;
    BuildFiveGenerations();
    // The root: christened, not born; baptised (done) and endowed (state 3).
    CIndividual root;
    ASSERT_EQ(K5_GetRecord(m_box[0], kKindIndividual, &root, 0, kNavExact), 1);
    root.GetBirth().GetDate().SetText(L"");
    root.GetChristening().GetDate().SetText(L"12 MAR 1961");
    root.GetBaptism().GetDate().SetText(L"5 MAY 1970");
    ASSERT_EQ(K5_UpdateRecord(m_box[0], kKindIndividual, &root, 0), 1);
    m_options.m_nShowORV = 1;
    m_options.m_nFloaterOpt = 2;
    Open(m_box[0]);
    CInfoBox* info = m_pView->m_pInfoBox;
    MoveOver(0);
    ASSERT_TRUE(info->IsShown());
    wchar_t caption[64] = {};
    ::GetDlgItemTextW(info->m_hWnd, IDC_INFO_FIRST_CAPTION, caption, 64);
    CString chr;
    chr.LoadString(3618);
    EXPECT_EQ(std::wstring(caption), std::wstring((const wchar_t*)chr) + L":");
    EXPECT_NE(info->m_first.m_strText.Find(L"1961"), -1);
    wchar_t letters[32] = {};
    ::GetDlgItemTextW(info->m_hWnd, IDC_INFO_ORDINANCES, letters, 32);
    EXPECT_EQ(std::wstring(letters), L" - B");
    // The full form lists the wife and the two children.
    EXPECT_EQ(info->m_spouses.GetCount(), 1);
    EXPECT_EQ(info->m_children.GetCount(), 2);
    EXPECT_EQ(info->m_spouseFamilies, std::vector<LONG>{m_rootMarriage});
    // Showing the full form again for the same person skips the next fill.
    InfoBoxPlacement at;
    info->SendMessage(kMsgInfoShowFull, (WPARAM)m_box[0], (LPARAM)&at);
    EXPECT_EQ(info->m_bSkipNextFill, 1);
    InfoBoxCell cell;
    info->SendMessage(kMsgInfoFill, 0, (LPARAM)&cell);
    EXPECT_EQ(info->m_bSkipNextFill, 0);

    // A child chosen in the root's info box: it becomes the root, and the
    // history is emptied (the child was not walked).
    m_pDoc->m_history = {m_box[7]};
    info->VisitChild(1);
    Settle();
    EXPECT_EQ(Root(), m_rootChildren[1]);
    EXPECT_TRUE(m_pDoc->m_history.empty());
    EXPECT_FALSE(info->IsShown());
    // From the child's father box (1): the child box is the root, so a child
    // jump to the root does nothing; the spouse jump moves to the wife.
    MoveOver(1);
    ASSERT_TRUE(info->IsShown());
    PedigreeJump toRoot{m_box[0], m_rootChildren[1], m_rootMarriage, 1};
    m_pView->SendMessage(kMsgPedGoToPerson, 0, (LPARAM)&toRoot);
    Settle();
    EXPECT_EQ(Root(), m_rootChildren[1]);
    info->VisitSpouse();
    Settle();
    EXPECT_NE(Root(), m_rootChildren[1]);
    EXPECT_EQ(m_pView->m_data.Rin(0), m_pView->m_jump.target);
    EXPECT_EQ(m_pDoc->m_history, (std::vector<LONG>{m_rootChildren[1], m_box[0]}));
}

TEST_F(PedigreeViewTest, KeysMoveThePointerAndShiftTabLeavesTheInfoBox)
{
    BuildFiveGenerations();
    Open(m_box[0]);
    CInfoBox* info = m_pView->m_pInfoBox;
    auto boxUnderPointer = [&] {
        POINT p = {};
        ::GetCursorPos(&p);
        ::ScreenToClient(m_pView->m_hWnd, &p);
        return PedigreeBoxAt(m_pView->ToLogical(p));
    };
    // Nothing locked: the pointer goes to the box and the hover logic shows
    // its info box; the move the pointer makes changes nothing more.
    for (UINT vk : {(UINT)'F', (UINT)'M', (UINT)VK_LEFT}) {
        KeyUp(vk);
        uitest::Pump(60);
        const int expected = vk == 'F' ? 1 : vk == 'M' ? 4 : 1;
        EXPECT_EQ(m_pView->m_nCurrent, expected);
        EXPECT_EQ(boxUnderPointer(), expected);
        ASSERT_TRUE(info->IsShown());
        EXPECT_EQ(info->m_pPerson->GetRecordNumber(), m_box[expected]);
    }
    // Locked: the lock follows the pointer.
    ClickBox(1);
    KeyUp(VK_HOME);
    EXPECT_EQ(m_pView->m_nLocked, 0);
    EXPECT_EQ(boxUnderPointer(), 0);

    // Tab goes into the full info box; Shift+Tab in the spouse box comes
    // back, and the Tab's release in the view does not send it back again.
    ASSERT_EQ(info->m_nForm, 2);
    KeyUp(VK_TAB);
    HWND spouses = ::GetDlgItem(info->m_hWnd, IDC_INFO_SPOUSES);
    HWND focus = ::GetFocus();
    ASSERT_TRUE(focus == spouses || ::IsChild(spouses, focus));
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    MSG msg = {focus, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(info->PreTranslateMessage(&msg));
    EXPECT_EQ(::GetFocus(), m_pView->m_hWnd);
    EXPECT_EQ(m_pView->m_bBackTabPending, 1);
    KeyUp(VK_TAB);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(::GetFocus(), m_pView->m_hWnd);
    EXPECT_EQ(m_pView->m_bBackTabPending, 0);
    // A plain Tab from the view goes in again.
    KeyUp(VK_TAB);
    focus = ::GetFocus();
    EXPECT_TRUE(focus == spouses || ::IsChild(spouses, focus));
}

// An individual offered in the "Individual" format, as the list drags one.
struct DraggedPerson {
    COleDataSource data;
    explicit DraggedPerson(LONG rin)
    {
        CIndividual person;
        EXPECT_EQ(K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact), 1);
        RegisterIndividualClipboardFormats();
        HGLOBAL block = MakeIndividualClipboardData(person);
        data.CacheBytes((CLIPFORMAT)GetIndividualClipboardFormat(), ::GlobalLock(block), ::GlobalSize(block));
        ::GlobalUnlock(block);
        ::GlobalFree(block);
    }
};

TEST_F(PedigreeViewTest, DroppedIndividualsBecomeParentsAfterTheGates)
{
    const LONG child = Person(L"Ἀλέξανδρος /Παππάς/", 'M', L"1950");
    const LONG mother = Person(L"Ελένη /Παππά/", 'F', L"1925");
    const LONG family = Couple(0, mother, {child});
    const LONG man = Person(L"Jean /Dupré/", 'M', L"1921");
    const LONG woman = Person(L"Анна /Орлова/", 'F', L"1899");
    ASSERT_GT(K5_SetNoteText(man, L"Note of the original.", 0, 0, kKindIndividual), 0);
    Open(child);
    DraggedPerson he(man), she(woman);
    COleDataSource foreign;
    const wchar_t text[] = L"Jean";
    foreign.CacheBytes(CF_UNICODETEXT, text, sizeof text);
    IDropTarget& target = m_pView->m_dropTarget;
    auto at = [&](int box) {
        const RECT d = m_pView->ToDevice(PedigreeBoxRect(box));
        POINT p = {(d.left + d.right) / 2, (d.top + d.bottom) / 2};
        ::ClientToScreen(m_pView->m_hWnd, &p);
        return POINTL{p.x, p.y};
    };
    auto over = [&](IDataObject* data, int box) {
        DWORD effect = DROPEFFECT_MOVE;
        target.DragEnter(data, MK_LBUTTON, at(box), &effect);
        target.DragLeave();
        return effect;
    };
    auto drop = [&](IDataObject* data, int box) {
        DWORD effect = DROPEFFECT_MOVE;
        target.DragEnter(data, MK_LBUTTON, at(box), &effect);
        target.Drop(data, 0, at(box), &effect);
        Settle();
        return effect;
    };
    // Only an empty parent box above a person takes a drop, of the fitting sex.
    const struct {
        IDataObject* data;
        int box;
        DWORD effect;
        const char* why;
    } cases[] = {
        {&he.data, 1, DROPEFFECT_MOVE, "the root's missing father"},
        {&she.data, 1, DROPEFFECT_NONE, "a woman is no father"},
        {&she.data, 2, DROPEFFECT_NONE, "the mother's box is taken"},
        {&he.data, 0, DROPEFFECT_NONE, "the root"},
        {&she.data, 6, DROPEFFECT_MOVE, "the mother's missing mother"},
        {&he.data, 3, DROPEFFECT_NONE, "nobody in the child box 1"},
        {&foreign, 1, DROPEFFECT_NONE, "not an individual"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(over(c.data, c.box), c.effect) << c.why;

    // The gates: a refused password and a read-only file write nothing.
    const int people = K5_GetActiveRecordCount(kKindIndividual);
    SetEditPasswordCheckHook([] { return 0; });
    EXPECT_EQ(drop(&he.data, 1), (DWORD)DROPEFFECT_NONE);
    SetEditPasswordCheckHook(nullptr);
    {
        uitest::MessageBoxCapture boxes;
        m_engine.SetReadOnlyState(1);
        EXPECT_EQ(drop(&he.data, 1), (DWORD)DROPEFFECT_NONE);
        m_engine.SetReadOnlyState(0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_FILE_READ_ONLY));
    }
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people);
    EXPECT_FALSE(m_pView->m_data.Occupied(1));

    // A copy of the man becomes the husband of the root's parents' family;
    // the original keeps his record, his note and no family.
    EXPECT_EQ(drop(&he.data, 1), (DWORD)DROPEFFECT_MOVE);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people + 1);
    const LONG father = m_pView->m_data.Rin(1);
    ASSERT_GT(father, 0);
    EXPECT_NE(father, man);
    EXPECT_EQ(m_pView->m_data.Person(1)->GetNameText(kNamePrimary), CString(L"Jean /Dupré/"));
    CMarriage parents;
    ASSERT_EQ(K5_GetRecord(family, kKindMarriage, &parents, 0, kNavExact), 1);
    EXPECT_EQ(parents.m_nHusband, father);
    CIndividual copy;
    ASSERT_EQ(K5_GetRecord(father, kKindIndividual, &copy, 0, kNavExact), 1);
    EXPECT_EQ(copy.GetNoteLink(), 0) << "the copy shares no note chain";
    std::vector<int32_t> families;
    EXPECT_LE(K5_GetRelationList(families, kRelSpouses, 0, man, 0), 0) << "the original gained no family";
    // A woman dropped above the mother makes a new family of the two.
    EXPECT_EQ(drop(&she.data, 6), (DWORD)DROPEFFECT_MOVE);
    ASSERT_TRUE(m_pView->m_data.Occupied(6));
    EXPECT_EQ(m_pView->m_data.m_boxes[2].mother, m_pView->m_data.Rin(6));
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people + 2);
}

TEST_F(PedigreeViewTest, OwnAncestorLoopEndsAndShowsWhatFits)
{
    const LONG a = Person(L"Ōtomo /Ōe/", 'M', L"1800");
    const LONG b = Person(L"Ōkuni /Ōe/", 'M', L"1780");
    const LONG wa = Person(L"Aiko /Ōe/", 'F');
    const LONG wb = Person(L"Beniko /Ōe/", 'F');
    Couple(b, wb, {a});   // b is a's father
    Couple(a, wa, {b});   // and a is b's father
    Open(a);
    for (int box : {0, 3, 7, 15})
        EXPECT_EQ(m_pView->m_data.Rin(box), box == 0 || box == 3 || box == 15 ? a : b) << box;
    EXPECT_EQ(m_pView->m_data.Rin(1), b);
    EXPECT_TRUE(Shown(m_pView, 701));
    // Walking on along the loop keeps working.
    m_pView->SendMessage(WM_COMMAND, 701, 0);
    Settle();
    EXPECT_EQ(Root(), b);
    MoveOver(0);
    EXPECT_TRUE(m_pView->m_pInfoBox->IsShown());
}

TEST_F(PedigreeViewTest, PaintsCurrentAndLockedBoxesAndTheScreenshot)
{
    BuildFiveGenerations();
    for (int b : {0, 8, 17})
        ASSERT_GT(K5_SetNoteText(m_box[b], L"Notiz.", 0, 0, kKindIndividual), 0);
    Open(m_box[0]);
    m_options.m_nFloaterOpt = 0;
    KeyUp('F');
    Paint();
    const RECT current = PedigreeBoxRect(1), other = PedigreeBoxRect(2), empty = kPedHeaderBand;
    EXPECT_EQ(PixelAt(current.right - 20, current.bottom + 3), RGB(0, 0, 128));
    EXPECT_EQ(PixelAt(other.right - 20, other.bottom + 3), RGB(255, 255, 240));
    EXPECT_EQ(PixelAt(empty.right - 5, empty.bottom + 5), RGB(192, 192, 192));
    // The note triangle in the text colour at the top-right corner of box 8.
    const RECT noted = PedigreeBoxRect(8);
    EXPECT_EQ(PixelAt(noted.right - 3, noted.top - 2), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(other.right - 3, other.top - 2), RGB(255, 255, 240));
    // Every other box carries its name: ink on its middle line.
    for (int box = 2; box < 31; ++box) {
        const RECT r = PedigreeBoxRect(box);
        int ink = 0;
        for (LONG x = r.left + 4; x < r.right - 12; ++x)
            for (LONG y = r.bottom + 6; y <= r.top - 6; y += 4)
                ink += PixelAt(x, y) != RGB(255, 255, 240) ? 1 : 0;
        EXPECT_GT(ink, 10) << "box " << box;
    }
    // A locked box takes the system's highlight.
    ClickBox(1);
    Paint();
    EXPECT_EQ(PixelAt(current.right - 20, current.bottom + 3), ::GetSysColor(COLOR_HIGHLIGHT));
    m_pView->SendMessage(kMsgPedInfoClosed, 0, 0);

    // The full info box of the root, locked by a click.
    KeyUp(VK_HOME);
    m_options.m_nShowORV = 1;
    ClickBox(0);
    EXPECT_TRUE(m_pView->m_pInfoBox->IsShown());
}

} // namespace
} // namespace pedtest
