// tests/views/PedigreeViewTest.cpp
// The pedigree view on real windows: loading the 31 boxes with their
// buttons, moves by arrows, keys, button 700 and Ctrl+double-click with
// the navigation history, clicks on empty boxes, the info box's hover and
// click rules and its jumps, a loop of ancestors, and the screenshot of
// five generations.
#include "tests/views/PedigreeTestHost.h"

#include "db/engine/K5.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "lang/ids/pedigree.h"
#include "views/JXDoc.h"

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
    EXPECT_EQ(m_pView->SendMessage(0x806E, 0, 0), m_box[0]);
    EXPECT_EQ(m_pView->SendMessage(0x806D, 0, 0), m_rootMarriage);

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
    ASSERT_EQ(K5_GetRecord(m_box[0], 100, &root, 0, 111, 0, 0), 1);
    root.GetBirth().GetDate().SetText(L"");
    root.GetChristening().GetDate().SetText(L"12 MAR 1961");
    root.GetBaptism().GetDate().SetText(L"5 MAY 1970");
    ASSERT_EQ(K5_UpdateRecord(m_box[0], 100, &root, 0), 1);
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
        ASSERT_GT(K5_SetNoteText(m_box[b], L"Notiz.", 0, 0, 100), 0);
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

    // All 31 boxes, the current one marked, no info box over them.
    KeyUp(VK_HOME);
    m_pFrame->UpdateWindow();
    uitest::Pump(80);
    EXPECT_TRUE(uitest::SaveWindowPng(m_pFrame->m_hWnd, uitest::ArtefactDir() + L"\\pedigree.png"));
    EXPECT_TRUE(uitest::SaveWindowPng(m_pFrame->m_hWnd, uitest::ArtefactDir() + L"\\pedigree-view.png"));
    // The full info box of the root, locked by a click.
    m_options.m_nShowORV = 1;
    ClickBox(0);
    ASSERT_TRUE(m_pView->m_pInfoBox->IsShown());
    uitest::Pump(80);
    EXPECT_TRUE(uitest::SaveWindowPng(m_pFrame->m_hWnd, uitest::ArtefactDir() + L"\\info-box-full.png"));
}

} // namespace
} // namespace pedtest
