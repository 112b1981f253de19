// tests/views/FamilyViewTest.cpp
// The family view on real windows: walking a family by keys, buttons and
// the mouse with the document's history, the children list and its scroll
// bar, loading by message 0x8072 with vanished records, the answers to
// 0x806D and 0x806E, a new marriage given up in the edit screen, the
// pop-up menus' disabled items, what the boxes draw, and files with
// dangling links.
#include "tests/views/FamilyViewTestHost.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "text/ScriptText.h"
#include "tests/support/WindowShot.h"
#include "views/JXDoc.h"

namespace famtest {
namespace {

// Grandparents -> father + mother -> Jean (married to Zoé, one child),
// Hélène, Ōta.
class FamilyWalkTest : public FamilyViewTest {
protected:
    void SetUp() override
    {
        FamilyViewTest::SetUp();
        gpa = Person(L"Émile /Lefèvre/", 'M');
        gma = Person(L"Ελένη /Lefèvre/", 'F');
        dad = Person(L"Frédéric /Lefèvre/", 'M');
        mom = Person(L"Наталья /Иванова/", 'F');
        jean = Person(L"Jean /Lefèvre/", 'M');
        helene = Person(L"Hélène /Lefèvre/", 'F');
        ota = Person(L"Ōta /Lefèvre/", 'M');
        zoe = Person(L"Zoé /Dupré/", 'F');
        grandchild = Person(L"俊 /Lefèvre/", 'M');
        grandparents = Couple(gpa, gma, {dad});
        parents = Couple(dad, mom, {jean, helene, ota});
        own = Couple(jean, zoe, {grandchild});
    }
    std::vector<LONG>& History() { return m_pDoc->m_history; }

    LONG gpa = 0, gma = 0, dad = 0, mom = 0, jean = 0, helene = 0, ota = 0, zoe = 0, grandchild = 0;
    LONG grandparents = 0, parents = 0, own = 0;
};

TEST_F(FamilyWalkTest, ShowsTheFamilyAndItsButtons)
{
    Open(jean);
    EXPECT_EQ(Primary(), jean);
    EXPECT_EQ(m_pView->m_family.m_spouse.rin, zoe);
    EXPECT_EQ(m_pView->m_family.m_father.rin, dad);
    EXPECT_EQ(m_pView->m_family.m_mother.rin, mom);
    EXPECT_EQ(m_pView->m_family.m_nMarriage, own);
    ASSERT_EQ(m_pView->m_family.ChildCount(), 1);
    EXPECT_TRUE(Visible(kIdFatherButton));
    EXPECT_TRUE(Visible(kIdMotherButton));
    EXPECT_TRUE(Visible(kIdSpouseButton));
    EXPECT_TRUE(Visible(kIdFirstRowButton));
    EXPECT_FALSE(Visible(kIdFirstRowButton + 1)) << "rows without a child hide their button";
    EXPECT_FALSE(Visible(kIdMarriagesButton)) << "one marriage";
    EXPECT_FALSE(Visible(kIdParentFamiliesButton)) << "one parent family";
    EXPECT_FALSE(Visible(kIdChildScrollBar));
    EXPECT_EQ(m_pFrame->panes[3], 1) << "marriage count";
    EXPECT_EQ(m_pFrame->panes[4], 1) << "child count";
    EXPECT_EQ(m_pFrame->panes[2], own);
    EXPECT_EQ(m_pFrame->panes[1], jean);

    // A second marriage shows 703; the other one is chosen there.
    const LONG second = Couple(jean, Person(L"Σοφία /Lefèvre/", 'F'));
    m_pView->SendMessage(kMsgShowFamily, 0, 0);
    EXPECT_TRUE(Visible(kIdMarriagesButton));
    m_host.marriageAnswer = second;
    m_pView->SendMessage(WM_COMMAND, kIdMarriagesButton, 0);
    EXPECT_EQ(m_pView->m_family.m_nMarriage, second);
    EXPECT_EQ(m_pView->m_nPreferredMarriage, second);
    EXPECT_EQ(m_pView->m_family.ChildCount(), 0);
}

TEST_F(FamilyWalkTest, FatherThenCReturnsAndAnotherChildClearsTheHistory)
{
    Open(jean);
    Key('F');
    EXPECT_EQ(Primary(), dad);
    EXPECT_EQ(m_pView->m_family.m_nMarriage, parents) << "the parents' family comes up";
    EXPECT_EQ(History(), std::vector<LONG>{jean});
    Key('F');
    EXPECT_EQ(Primary(), gpa);
    EXPECT_EQ(History(), (std::vector<LONG>{jean, dad}));
    Key('C');
    EXPECT_EQ(Primary(), dad);
    Key('C');
    EXPECT_EQ(Primary(), jean) << "back to the same individual";
    EXPECT_TRUE(History().empty()) << "the entry went";

    Key('M');
    EXPECT_EQ(Primary(), mom);
    EXPECT_EQ(History(), std::vector<LONG>{jean});
    // Row 1 of the list is Hélène: another child than the one left behind.
    m_pView->SendMessage(WM_COMMAND, kIdFirstRowButton + 1, 0);
    EXPECT_EQ(Primary(), helene);
    EXPECT_TRUE(History().empty());

    // Going down to the child that was left behind removes its entry only.
    Key('F');
    Key('F');
    ASSERT_EQ(History(), (std::vector<LONG>{helene, dad}));
    m_pView->SendMessage(WM_COMMAND, kIdFirstRowButton, 0);   // dad, the only child
    EXPECT_EQ(Primary(), dad);
    EXPECT_EQ(History(), std::vector<LONG>{helene});
}

TEST_F(FamilyWalkTest, KeysAndButtonsWalkToEveryRelative)
{
    Open(jean);
    Key('S');
    EXPECT_EQ(Primary(), zoe);
    EXPECT_EQ(m_pView->m_family.m_nMarriage, own) << "the same marriage from her side";
    m_pView->SendMessage(WM_COMMAND, kIdSpouseButton, 0);
    EXPECT_EQ(Primary(), jean);

    // Arrows: 0 -> 3 -> the father.
    Key(VK_RIGHT);
    EXPECT_EQ(m_pView->m_sel.box, 3);
    Key(VK_RIGHT);
    EXPECT_EQ(Primary(), dad);
    // Down to the list, to Ōta (third child), Left goes to him.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_EQ(m_pView->m_sel.box, kBoxChildren);
    Key(VK_DOWN);
    Key(VK_NUMPAD2);
    EXPECT_EQ(m_pView->m_sel.child, 2);
    Key(VK_LEFT);
    EXPECT_EQ(Primary(), ota);
    m_pView->SendMessage(WM_COMMAND, kIdMotherButton, 0);
    EXPECT_EQ(Primary(), mom);

    // Ctrl+Home posts the go-to-remembered-person command.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key(VK_HOME);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    uitest::Pump(20);
    EXPECT_NE(std::find(m_pFrame->commands.begin(), m_pFrame->commands.end(), kCmdGoRemembered),
              m_pFrame->commands.end());
}

TEST_F(FamilyWalkTest, CWithTheFamilyListOption)
{
    Open(dad);
    // Three children: the family list is asked; until it exists the first child comes.
    Key('C');
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"family list " + std::to_string(dad)});
    EXPECT_EQ(Primary(), jean);
    // The list's answer is shown when it gives one.
    m_pView->SendMessage(kMsgShowFamily, 0, dad);
    m_host.familyListAnswer = ota;
    Key('C');
    EXPECT_EQ(Primary(), ota);
    // One child only: no list.
    m_host.calls.clear();
    m_pView->SendMessage(kMsgShowFamily, 0, jean);
    Key('C');
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_EQ(Primary(), grandchild);
}

TEST_F(FamilyWalkTest, MouseSelectsAndDoubleClicksAct)
{
    Open(jean);
    Click(3);
    EXPECT_EQ(m_pView->m_sel.box, 3);
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedIndividual, 0, 0), dad);
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedMarriage, 0, 0), parents) << "boxes 3-4: the parents' family";
    auto* object = reinterpret_cast<CMarriage*>(m_pView->SendMessage(kMsgSelectedMarriage, 1, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_nHusband, dad);
    auto* person = reinterpret_cast<CIndividual*>(m_pView->SendMessage(kMsgSelectedIndividual, 1, 0));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetRecordNumber(), dad);
    Click(1);
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedIndividual, 0, 0), jean) << "box 1 counts as the primary";
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedMarriage, 0, 0), own);
    EXPECT_EQ(m_pFrame->panes[1], -1) << "no person in pane 1 for box 1";
    // A double-click on a person posts the edit command to the main window.
    m_pFrame->commands.clear();
    Click(2, -1, true);
    uitest::Pump(20);
    EXPECT_NE(std::find(m_pFrame->commands.begin(), m_pFrame->commands.end(), kCmdEditIndividualApp),
              m_pFrame->commands.end());
    // The marriage box edits the marriage.
    Click(1, -1, true);
    EXPECT_EQ(m_host.calls.back(), "marriage " + std::to_string(own));
    EXPECT_EQ(m_pView->m_bEditMarriageCancelled, 1);
    // Ctrl+double-click makes the mother primary.
    Click(4, -1, true, true);
    EXPECT_EQ(Primary(), mom);
    // A row of the list.
    Click(kBoxChildren, 1);
    EXPECT_EQ(m_pView->m_sel.box, kBoxChildren);
    EXPECT_EQ(m_pView->m_sel.child, 1);
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedIndividual, 0, 0), helene);
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedMarriage, 0, 0), 0) << "a child selected";
    EXPECT_EQ(m_pView->SendMessage(kMsgSelectedMarriage, 2, 0), parents);
}

TEST_F(FamilyWalkTest, PlusAndMinusStepThroughMarriages)
{
    Open(jean);
    ASSERT_LT(grandparents, parents);
    Char(L'-');   // own -> parents (previous number)
    EXPECT_EQ(m_pView->m_family.m_nMarriage, parents);
    EXPECT_EQ(Primary(), mom) << "the second spouse the engine lists";
    Char(L'-');
    EXPECT_EQ(m_pView->m_family.m_nMarriage, grandparents);
    Char(L'-');
    EXPECT_EQ(m_pView->m_family.m_nMarriage, grandparents) << "nothing before the first";
    Char(L'+');
    EXPECT_EQ(m_pView->m_family.m_nMarriage, parents);
    // A marriage without spouses is shown alone, box 5 selected.
    const LONG empty = K5_AddRecord(kKindMarriage, 1, (CDataBaseObject*)nullptr);
    ASSERT_GT(empty, own);
    m_pView->SendMessage(kMsgShowFamily, 0, jean);
    Char(L'+');
    EXPECT_TRUE(m_pView->m_family.m_bMarriageAlone);
    EXPECT_EQ(m_pView->m_family.m_nMarriage, empty);
    EXPECT_EQ(m_pView->m_sel.box, kBoxChildren);
    EXPECT_EQ(Primary(), 0);
}

TEST_F(FamilyWalkTest, LoadingReplacesVanishedRecords)
{
    Open(helene);
    // lParam < 0 after the primary individual was deleted: the father.
    ASSERT_EQ(K5_DeleteRecord(helene, kKindIndividual), 1);
    m_pView->SendMessage(kMsgShowFamily, 0, -1);
    EXPECT_EQ(Primary(), dad);
    // Refresh after the shown person vanished: the next record...
    m_pView->SendMessage(kMsgShowFamily, 0, jean);
    ASSERT_EQ(K5_DeleteRecord(jean, kKindIndividual), 1);
    m_pView->SendMessage(kMsgShowFamily, 0, 0);
    EXPECT_EQ(Primary(), ota) << "Hélène is gone too: Ōta follows";
    // ...else the previous one.
    m_pView->SendMessage(kMsgShowFamily, 0, grandchild);
    ASSERT_EQ(K5_DeleteRecord(grandchild, kKindIndividual), 1);
    m_pView->SendMessage(kMsgShowFamily, 0, 0);
    EXPECT_EQ(Primary(), zoe);
    // A number that is not there empties the view.
    m_pView->SendMessage(kMsgShowFamily, 0, 9999);
    EXPECT_EQ(Primary(), 0);
    EXPECT_TRUE(m_pView->m_family.IsEmpty());
}

TEST_F(FamilyViewTest, ChildrenListScrollsFromNineChildren)
{
    const LONG father = Person(L"太郎 /山田/", 'M'), mother = Person(L"Élodie /Lefèvre/", 'F');
    std::vector<LONG> kids;
    for (int i = 0; i < 9; ++i)
        kids.push_back(Person(L"Kind /山田/", i % 2 ? 'F' : 'M'));
    const LONG m = Couple(father, mother, {kids[0], kids[1], kids[2], kids[3], kids[4], kids[5], kids[6], kids[7]});
    Open(father);
    EXPECT_FALSE(Visible(kIdChildScrollBar)) << "eight children fit";
    Child(m, kids[8]);
    m_pView->SendMessage(kMsgShowFamily, 0, 0);
    EXPECT_TRUE(Visible(kIdChildScrollBar)) << "nine need the scroll bar";
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_EQ(m_pView->m_sel.box, kBoxChildren);
    ASSERT_EQ(m_pView->m_sel.child, 0);
    Key(VK_NEXT);
    EXPECT_EQ(m_pView->m_sel.child, 8) << "the ninth child";
    EXPECT_EQ(m_pView->m_sel.first, 1) << "scrolled by one";
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(::GetDlgItem(m_pView->m_hWnd, kIdChildScrollBar), SB_CTL, &si));
    EXPECT_EQ(si.nPos, 1);
    EXPECT_EQ(si.nMax, 8);
    EXPECT_EQ(si.nPage, 8u);
    // The scroll bar's own requests.
    m_pView->SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(m_pView->m_sel.first, 0);
    m_pView->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(m_pView->m_sel.first, 1);
    // Row buttons follow the scroll position: row 7 is now the ninth child.
    m_pView->SendMessage(WM_COMMAND, kIdFirstRowButton + 7, 0);
    EXPECT_EQ(Primary(), kids[8]);
}

TEST_F(FamilyViewTest, EmptyFileShowsEmptyBoxesAndDoubleClickAddsAPerson)
{
    Open(0);
    EXPECT_TRUE(m_pView->m_family.IsEmpty());
    EXPECT_FALSE(Visible(kIdFatherButton));
    EXPECT_FALSE(Visible(kIdMarriagesButton));
    Click(0, -1, true);
    uitest::Pump(20);
    EXPECT_NE(std::find(m_pFrame->commands.begin(), m_pFrame->commands.end(), kCmdAddUnrelated),
              m_pFrame->commands.end());
    // Nothing to add to in boxes 2-5 without a primary individual.
    m_pFrame->commands.clear();
    for (int box : {2, 3, 4})
        Click(box, -1, true);
    Click(kBoxChildren, 0, true);
    uitest::Pump(20);
    EXPECT_TRUE(m_pFrame->commands.empty());
}

TEST_F(FamilyViewTest, NewMarriageGivenUpIsDetachedBeforeItIsDeleted)
{
    const LONG taro = Person(L"太郎 /山田/", 'M');
    const LONG unknown = Person(L"Alex /Smith/", 'U');
    Open(taro);
    m_host.editMarriageAnswer = IDCANCEL;
    m_pView->SendMessage(WM_COMMAND, kCmdAddMarriage, 0);
    ASSERT_EQ(m_host.calls.size(), 1u);
    const LONG made = std::stol(m_host.calls[0].substr(9));
    EXPECT_NE(K5_GetRIN(made, kRinMarriage, kNavExact), made) << "the marriage is deleted";
    std::vector<int32_t> marriages;
    EXPECT_EQ(K5_GetRelationList(marriages, kRelSpouses, 0, taro, 0), 0) << "no chain keeps it";
    CIndividual back;
    ASSERT_EQ(K5_GetRecord(taro, kKindIndividual, &back, 0, kNavExact), 1);
    EXPECT_EQ(back.m_nFirstMarriage, 0);
    EXPECT_EQ(m_pView->m_family.m_nMarriage, 0);
    EXPECT_EQ(m_pView->m_bEditMarriageCancelled, 1);

    // OK keeps it, linked as husband.
    m_host.editMarriageAnswer = IDOK;
    m_pView->SendMessage(WM_COMMAND, kCmdAddMarriage, 0);
    ASSERT_GT(m_pView->m_family.m_nMarriage, 0);
    ASSERT_TRUE(m_pView->m_family.m_pMarriage);
    EXPECT_EQ(m_pView->m_family.m_pMarriage->m_nHusband, taro);

    // A person of unknown sex gets message 3594 and no marriage.
    testsupport::MessageBoxCapture boxes(IDOK);
    m_pView->SendMessage(kMsgShowFamily, 0, unknown);
    m_pView->SendMessage(WM_COMMAND, kCmdAddMarriage, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"Alex"), std::wstring::npos);
    EXPECT_EQ(K5_GetRelationList(marriages, kRelSpouses, 0, unknown, 0), 0);
}

TEST_F(FamilyWalkTest, UnlinkAsksAndRemovesTheChild)
{
    Open(dad);
    Click(kBoxChildren, 2);   // Ōta
    testsupport::MessageBoxCapture boxes(IDCANCEL);
    m_pView->SendMessage(WM_COMMAND, kCmdUnlink, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_pView->m_family.ChildCount(), 3) << "cancelled";
    testsupport::MessageBoxCapture yes(IDOK);
    m_pView->SendMessage(WM_COMMAND, kCmdUnlink, 0);
    EXPECT_EQ(m_pView->m_family.ChildCount(), 2);
    EXPECT_EQ(K5_HasParents(ota), 0);
}

TEST_F(FamilyWalkTest, PopupMenusDisableWhatCannotRun)
{
    Open(jean);
    auto state = [](HMENU menu, UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND); };
    CJXView2::MenuOwner owner(nullptr, ::DestroyMenu);
    // A person in box 2 (Zoé): no parents, no picture, one marriage.
    HMENU menu = m_pView->LoadBoxMenu(2, owner);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(state(menu, kCmdEditParentsMarriage) & MF_GRAYED);
    EXPECT_TRUE(state(menu, kCmdEditParentLinks) & MF_GRAYED);
    EXPECT_TRUE(state(menu, kCmdPicture) & MF_GRAYED);
    EXPECT_FALSE(state(menu, kCmdEditMarriage) & MF_GRAYED);
    EXPECT_FALSE(state(menu, kCmdReports) & MF_GRAYED);
    // Box 0 (Jean) has parents.
    menu = m_pView->LoadBoxMenu(0, owner);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(state(menu, kCmdEditParentsMarriage) & MF_GRAYED);
    // Box 1 counts the primary individual.
    menu = m_pView->LoadBoxMenu(1, owner);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(state(menu, kCmdEditMarriage), (UINT)-1);
    // An empty box 0 disables adding parents and a spouse.
    m_pView->SendMessage(kMsgShowFamily, 0, 9999);
    menu = m_pView->LoadBoxMenu(0, owner);
    ASSERT_NE(menu, nullptr);
    for (UINT id : {kCmdAddFather, kCmdAddMother, kCmdAddSpouse})
        EXPECT_TRUE(state(menu, id) & MF_GRAYED) << id;
    EXPECT_FALSE(state(menu, kCmdAddUnrelated) & MF_GRAYED);
    EXPECT_EQ(m_pView->LoadBoxMenu(kBoxChildren, owner), nullptr) << "no list menu without anybody";
}

TEST_F(FamilyWalkTest, DrawsLinesTextAndMarkers)
{
    ASSERT_GT(K5_SetNoteText(dad, L"Notaire à Lyon.", 0, 0, kKindIndividual), 0);
    Open(jean);
    const COLORREF box = m_options.m_colors[kColorNameBackground];
    EXPECT_GT(InkInBox(3, box), 50) << "the father's lines";
    EXPECT_GT(InkInBox(4, box), 50);
    EXPECT_GT(InkInBox(kBoxChildren, box), 50) << "the child row";
    CaptureClient();
    auto at = [&](LONG x, LONG y) { return PixelAt(x, y); };
    const LONG x = FamilyConnectorX();
    EXPECT_EQ(at(x, 100), RGB(0, 0, 0)) << "the line between the parents";
    const RECT father = FamilyBoxRect(3), mother = FamilyBoxRect(4);
    EXPECT_EQ(at(father.right - 3, father.top + 2), m_options.m_colors[kColorNameText]) << "note triangle";
    EXPECT_EQ(at(mother.right - 3, mother.top + 2), box) << "no note: no marker";
}

// The children list's columns are measured from what they hold: a date
// that fits keeps the designed columns; an era date in words takes the
// room the blank relationship column and the short names leave, whole;
// in a narrow window the long name gives way and the date stays whole;
// with the ordinance column the three headings stand apart over their
// columns.
TEST_F(FamilyViewTest, ChildColumnsHoldTheirTexts)
{
    DateLibraryScope dates;
    struct Case {
        const wchar_t* birth;
        const wchar_t* name;
        int width;
        int ordinances;
        bool designed;   // every text fits the designed columns
    } cases[] = {
        {L"3 MAR 1927", L"俊 /Lefèvre/", 1000, 0, true},
        {L"明治32年1月15日", L"俊 /Lefèvre/", 1000, 0, false},
        {L"明治32年1月15日", L"Frédéric Amédée Jean-Baptiste Νικόλαος /Lefèvre-Marchand/", 640, 0, false},
        {L"明治32年1月15日", L"太郎 /Lefèvre/", 1280, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.ordinances);
        m_options.m_nShowORV = c.ordinances;
        const LONG father = Person(L"太郎 /Lefèvre/", 'M');
        const LONG child = Person(c.name, 'M', c.birth);
        Couple(father, 0, {child});
        Open(father, c.width, 640);
        ASSERT_EQ(m_pView->m_family.ChildCount(), 1);
        HDC dc = ::GetDC(m_pView->m_hWnd);
        ASSERT_NE(m_pView->TextFont(), nullptr);
        const HGDIOBJ old = ::SelectObject(dc, m_pView->TextFont());
        const CJXView2::ChildColumnEdges cols = m_pView->PlanChildColumns(dc);
        const CIndividual& ind = *m_pView->m_family.m_children[0].person;
        const LONG dateWidth = GetTextExtentScriptString(dc, ind.GetBirth().FormatDate()).cx;
        const LONG relWidth = GetTextExtentScriptString(dc, L"Relationship").cx;
        const LONG ordWidth = GetTextExtentScriptString(dc, L"Ordinances").cx;
        ::SelectObject(dc, old);
        ::ReleaseDC(m_pView->m_hWnd, dc);
        using V = CJXView2;
        const RECT list = m_pView->ToDevice(FamilyBoxRect(kBoxChildren));
        const LONG W = FamilyBoxRect(kBoxChildren).right - FamilyBoxRect(kBoxChildren).left;
        const LONG designedBirth = m_pView->ToDevice(RECT{FamilyBoxRect(kBoxChildren).left + W * 54 / 100, 0, 0, 0}).left;
        if (c.designed) {
            EXPECT_NEAR(cols.left[V::kChildBirth], designedBirth, 1) << "a text that fits keeps its place";
            EXPECT_NEAR(cols.birthHeading, m_pView->ToDevice(RECT{500, 0, 0, 0}).left, 1);
        }
        EXPECT_GE(cols.right[V::kChildBirth] - cols.left[V::kChildBirth], dateWidth) << "the date is whole";
        EXPECT_GE(cols.right[V::kChildRelationship] - cols.left[V::kChildRelationship], relWidth);
        for (int k = 1; k < V::kChildColumns; ++k)
            EXPECT_LE(cols.right[k - 1], cols.left[k]) << "columns in order, apart: " << k;
        EXPECT_GE(cols.left[V::kChildNumber], list.left);
        EXPECT_LE(cols.right[V::kChildOrdinances], list.right);
        EXPECT_GT(cols.birthHeading, cols.left[V::kChildBirth]);
        EXPECT_LT(cols.birthHeading, cols.right[V::kChildBirth]);
        EXPECT_GE(cols.relationshipHeading - relWidth / 2, cols.left[V::kChildRelationship]);
        EXPECT_LE(cols.relationshipHeading + relWidth / 2, cols.right[V::kChildRelationship]);
        if (c.ordinances) {
            EXPECT_GE(cols.right[V::kChildOrdinances] - cols.left[V::kChildOrdinances], ordWidth);
            EXPECT_LT(cols.relationshipHeading + relWidth / 2, cols.ordinanceHeading - ordWidth / 2)
                << "the headings stand apart";
        }
        CloseFrame(m_pFrame);
        m_pFrame = nullptr;
        m_pView = nullptr;
    }
}

// A place is shortened only when the box is full: whole where it fits; in
// a box too narrow for it, its levels are kept whole from the one the style
// keeps first and the first that does not fit is cut at the box's edge
// with "…" after it, not turned into initials with room to spare.
TEST_F(FamilyViewTest, PlaceIsShortenedOnlyWhenItsBoxIsFull)
{
    const wchar_t kPlace[] = L"Gladsax, Kristianstads län, Sweden";
    const LONG anna = Person(L"Anna /Berg/", 'F', L"12 MAR 1850");
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(anna, kKindIndividual, &ind, 0, kNavExact), 1);
    ind.GetBirth().GetPlace().SetText(kPlace);
    ASSERT_EQ(K5_UpdateRecord(anna, kKindIndividual, &ind, 0), 1);
    const std::wstring whole = std::wstring(L"12 MAR 1850 - ") + kPlace;
    const struct { int width, height; bool fits; } cases[] = {{1250, 700, true}, {1000, 640, false}, {760, 600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Open(anna, c.width, c.height);
        m_pView->UpdateWindow();
        HDC dc = ::GetDC(m_pView->m_hWnd);
        ASSERT_NE(m_pView->TextFont(), nullptr);
        const HGDIOBJ old = ::SelectObject(dc, m_pView->TextFont());
        const CJXView2::PersonBoxText plan = m_pView->PlanPersonBox(dc, 0);
        const std::wstring line = (const wchar_t*)plan.lines[1];
        const LONG room = plan.text.right - plan.text.left;
        const LONG used = GetTextExtentScriptString(dc, plan.lines[1]).cx;
        const LONG wholeWidth = GetTextExtentScriptString(dc, whole.c_str()).cx;
        ::SelectObject(dc, old);
        ::ReleaseDC(m_pView->m_hWnd, dc);
        EXPECT_EQ(wholeWidth <= room - 2, c.fits) << "the case's window is as meant";
        EXPECT_LE(used, room);
        if (c.fits) {
            EXPECT_EQ(line, whole);
        } else {
            EXPECT_EQ(line.rfind(L"12 MAR 1850 - Gladsax, Kri", 0), 0u) << testing::PrintToString(line);
            EXPECT_EQ(line.find(L"KL"), std::wstring::npos) << "no initials";
            EXPECT_NE(line.find(L"\u2026, Sweden"), std::wstring::npos) << "the cut level ends in the mark";
            EXPECT_GT(used, room * 9 / 10) << "the box is full";
        }
        if (c.width == 1000)
            windowshot::Screenshot(m_pFrame->m_hWnd, L"family-view-long-place.png");
        CloseFrame(m_pFrame);
        m_pFrame = nullptr;
        m_pView = nullptr;
    }
}

TEST_F(FamilyViewTest, DanglingLinksShowUnknownWithoutCrashOrHang)
{
    const COLORREF paper = m_options.m_colors[kColorNameBackground];
    // A marriage that names a deleted wife.
    const LONG pierre = Person(L"Pierre /Marchand/", 'M');
    const LONG gone = Person(L"Gone /Away/", 'F');
    const LONG m = Couple(pierre, 0);
    ASSERT_EQ(K5_DeleteRecord(gone, kKindIndividual), 1);
    CMarriage mar;
    ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
    mar.m_nWife = gone;
    ASSERT_EQ(K5_UpdateRecord(m, kKindMarriage, &mar, 0), 1);
    // A looping ring of children: the second link points at itself.
    std::vector<int32_t> links;
    CFamilyLink link;
    const LONG anna = Person(L"Анна /Loop/", 'F'), ivan = Person(L"Иван /Loop/", 'M');
    const LONG looped = Couple(Person(L"Пётр /Loop/", 'M'), 0, {anna, ivan});
    ASSERT_EQ(K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelChildren), looped, 0), 2);
    ASSERT_EQ(K5_GetRecord(links[1], kKindFamilyLink, &link, 0, kNavExact), 1);
    link.SetNextOfMarriage(links[1]);
    ASSERT_EQ(K5_UpdateRecord(links[1], kKindFamilyLink, &link, 0), 1);

    // A child whose link names a marriage that is not there (made last, so
    // that no later record takes the deleted number).
    const LONG luc = Person(L"Luc /Marchand/", 'M');
    Couple(Person(L"Paul /Marchand/", 'M'), Person(L"Léa /Marchand/", 'F'), {luc});
    ASSERT_EQ(K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), luc, 0), 1);
    ASSERT_EQ(K5_GetRecord(links[0], kKindFamilyLink, &link, 0, kNavExact), 1);
    const LONG lost = Couple(Person(L"Tmp /Tmp/", 'M'), 0);
    ASSERT_EQ(K5_DeleteRecord(lost, kKindMarriage), 1);
    link.SetParentsMarriage(lost);
    ASSERT_EQ(K5_UpdateRecord(links[0], kKindFamilyLink, &link, 0), 1);
    testsupport::MessageBoxCapture boxes(IDOK);
    Open(pierre);
    ASSERT_EQ(Primary(), pierre);
    EXPECT_EQ(m_pView->m_family.m_nMarriage, m);
    EXPECT_TRUE(m_pView->m_family.m_spouse.missing) << "the wife's record cannot be read";
    EXPECT_FALSE(Visible(kIdSpouseButton));
    EXPECT_GT(InkInBox(2, paper), 20) << "7079 in the spouse box";
    EXPECT_EQ(InkInBox(3, paper), 0) << "no parents' family: the father box stays empty";
    Key('S');
    EXPECT_EQ(Primary(), pierre) << "nobody to go to";

    m_pView->SendMessage(kMsgShowFamily, 0, luc);
    ASSERT_EQ(Primary(), luc);
    EXPECT_EQ(m_pView->m_family.m_nParentsFamily, lost);
    EXPECT_FALSE(m_pView->m_family.m_father.Present());
    EXPECT_GT(InkInBox(3, paper), 20) << "7079 for the father of a vanished family";
    Key('F');
    EXPECT_EQ(Primary(), luc);

    m_pView->SendMessage(kMsgShowFamily, 0, anna);
    Key('F');
    ASSERT_EQ(m_pView->m_family.m_nMarriage, looped);
    EXPECT_LE(m_pView->m_family.ChildCount(), 2) << "the loop ends";
    for (UINT k : {(UINT)VK_END, (UINT)VK_NEXT, (UINT)VK_LEFT})
        Key(k);
    m_pView->UpdateWindow();
    EXPECT_NE(Primary(), 0);
}

} // namespace
} // namespace famtest
