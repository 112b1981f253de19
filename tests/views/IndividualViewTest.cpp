// tests/views/IndividualViewTest.cpp
// The individual list on real windows over a family file the test writes
// through the K5_ functions: owner-data rows, sorting both ways with the
// current person kept, type-ahead and its label, the keys, deleting one and
// several people, the sort field and column layout kept across views, the
// status panes, printing through the list base, rows dragged out (and a
// real drag onto the pedigree view), and the screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/Template.h"
#include "edit/TemplatesPage.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/views/FamilyViewTestHost.h"
#include "tests/views/ViewTestHost.h"
#include "ui/AppServices.h"
#include "ui/Profile.h"
#include "views/IndividualView.h"
#include "views/JXDoc.h"
#include "views/PedigreeView.h"
#include "views/ListColumns.h"
#include "winshim/PrivateMessages.h"

namespace famtest {
namespace {

// Drives the individual list through window messages and checks rows, selection, status panes and
// stored records against the file each test has written. A test first adds its people, then calls
// OpenList, which builds document, frame and view; after that it works on m_pList until CloseList.
// Closing and opening again inside one test shows what outlives the view. Edits pass through
// WritingHost, which stands in for the edit screen and writes to the file itself. Settings go
// under this test-only registry name, whose key is deleted before and after each test, so no
// layout leaks from one to the next.
const wchar_t kTestCompany[] = L"Kyvolon List View Tests";

// The edit screen as the list sees it: a new person is written with the
// next queued name, an edited one gets the queued name in place of its own.
struct WritingHost : RecordingHost {
    // Used from the front, one name for each accepted edit. With the queue empty the preset answer
    // is returned and nothing is written, even when it is IDOK.
    std::vector<std::wstring> names;
    int EditIndividual(CIndividual& person, UINT titleId) override
    {
        // The base class logs the call; its return value is the same editIndividualAnswer tested
        // next.
        RecordingHost::EditIndividual(person, titleId);
        if (editIndividualAnswer != IDOK || names.empty())
            return editIndividualAnswer;
        person.ReplaceNameText(names.front().c_str(), kNamePrimary);
        names.erase(names.begin());
        // A positive record number means the person is already in the file, so the record is
        // updated in place; otherwise a new one is added.
        if (person.GetRecordNumber() > 0)
            return K5_UpdateRecord(person.GetRecordNumber(), kKindIndividual, &person, 0) == 1 ? IDOK : IDCANCEL;
        const LONG rin = K5_AddRecord(kKindIndividual, 0, &person);
        // The caller's object learns its new number here, which is how the caller can find the
        // person it has just added.
        person.SetRecordNumber(rin);
        return rin > 0 ? IDOK : IDCANCEL;
    }
};

class ListViewTest : public FamilyViewTest {
protected:
    void SetUp() override
    {
        FamilyViewTest::SetUp();
        K5_InstallRecordCalls();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kTestCompany).c_str());
        // The key is deleted before it is set, so a run that broke off earlier cannot hand its
        // columns or sort order to this one.
        m_app.SetRegistryKey(kTestCompany);
        // Replaces the m_host that the base SetUp installed. Calls made by the list are therefore
        // found in m_writer.calls, and m_host.calls stays empty.
        SetFamilyViewHost(&m_writer);
    }
    void TearDown() override
    {
        // CloseList leaves m_pFrame null, so the base TearDown has no frame left to destroy. The
        // registry key is deleted last and takes along whatever was written while the windows
        // closed.
        CloseList();
        SetFamilyViewHost(nullptr);
        FamilyViewTest::TearDown();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\") + kTestCompany).c_str());
    }

    // The list on the person (0: the file's remembered one).
    void OpenList(LONG current = 0, int width = 900, int height = 420)
    {
        m_pDoc = new CJXDoc;
        // The document is told the person before the view is created, since the view picks its
        // first selection while it is being set up.
        m_pDoc->m_nRememberedIndividual = current;
        m_pFrame = new RecordingFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CIndividualView);
        context.m_pCurrentDoc = m_pDoc;
        RECT r = {0, 0, width, height};
        ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
        // ASSERT_TRUE leaves OpenList but not the test that called it, so a failure here is
        // reported and the test body still goes on.
        ASSERT_TRUE(m_pFrame->Create(nullptr, L"Liste", WS_OVERLAPPEDWINDOW,
                                     CRect(0, 0, r.right - r.left, r.bottom - r.top), nullptr, nullptr, 0,
                                     &context));
        m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
        m_pList = dynamic_cast<CIndividualView*>(m_pFrame->GetActiveView());
        ASSERT_NE(m_pList, nullptr);
        m_app.m_pMainWnd = m_pFrame;
        SetMainFrame(m_pFrame);
        m_pList->SetFocus();
        m_pFrame->UpdateWindow();
        uitest::Pump(20);
    }
    void CloseList()
    {
        SetMainFrame(nullptr);
        m_app.m_pMainWnd = nullptr;
        if (m_pFrame && m_pFrame->m_hWnd)
            m_pFrame->DestroyWindow();
        // Clearing the pointers makes a second call harmless: a test may close the list itself and
        // TearDown closes it again.
        m_pFrame = nullptr;
        m_pList = nullptr;
        uitest::Pump(20);
    }

    // A wParam of 0 asks for the record number, with 0 for no selection; a wParam of 1 asks for
    // the CIndividual object instead.
    LONG Selected() const { return (LONG)m_pList->SendMessage(kMsgSelectedIndividual, 0, 0); }
    int Count() const { return m_pList->GetListCtrl().GetItemCount(); }
    std::vector<LONG> Rows() const
    {
        std::vector<LONG> rows;
        for (int r = 0; r < Count(); ++r)
            rows.push_back(m_pList->GetRecordOfRow(r));
        return rows;
    }
    // Returns the index of the first column whose field passes the test, or -1. The parameter is a
    // plain function pointer, so the lambdas handed in cannot capture anything.
    int SortColumnOf(bool (*test)(CAttribute*)) const
    {
        for (int c = 0; c < ColumnCount(m_pList->m_header.m_row); ++c)
            if (test(m_pList->m_header.GetColumnAttribute(c)))
                return c;
        return -1;
    }
    int NameColumn() const { return SortColumnOf([](CAttribute* a) -> bool { return a->IsFullnameAttribute(); }); }
    int IdColumn() const { return SortColumnOf([](CAttribute* a) -> bool { return a->IsIdAttribute(); }); }
    // Clicked until the rows go by name, A first.
    void SortByNameAscending()
    {
        // From another column the first pass sorts A to Z and the second returns; from Z to A the
        // first pass turns the order round. The limit of three ends the loop even if the sort
        // never reaches that state.
        for (int i = 0; i < 3; ++i) {
            CAttribute* name = m_pList->m_header.GetColumnAttribute(NameColumn());
            if (m_pList->m_nSortColumn == NameColumn() && name->m_nSortState == 1)
                return;
            m_pList->SortByColumn(NameColumn());
        }
    }
    // A click of the left mouse button on the header item of the column,
    // the way the header tells the list.
    void ClickHeader(int column)
    {
        RECT r = {};
        // The rectangle is in the header's own client coordinates, which is what the mouse
        // messages to the header need.
        m_pList->m_header.GetItemRect(column, &r);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::SendMessageW(m_pList->m_header.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(m_pList->m_header.m_hWnd, WM_LBUTTONUP, 0, at);
        uitest::Pump(20);
    }
    void Type(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p)
            m_pList->SendMessage(WM_CHAR, *p, 0);
    }
    void KeyWithCtrl(UINT vk)
    {
        // A sent WM_KEYDOWN does not change the key state that GetKeyState reports, so Ctrl is
        // marked as down in the thread's keyboard table (0x80 is the down bit). It is cleared
        // afterwards, or the next keys would count as Ctrl combinations.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        m_pList->SendMessage(WM_KEYDOWN, vk, 0);
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }
    void SelectRows(std::initializer_list<int> rows)
    {
        // Item -1 stands for all rows, so the old selection goes first and SelectRows({}) leaves
        // nothing selected.
        m_pList->GetListCtrl().SetItemState(-1, 0, LVIS_SELECTED);
        for (int r : rows)
            m_pList->GetListCtrl().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Six people with names that sort apart from their record numbers.
    void SixPeople()
    {
        // By surname, then given name, the order is Ahn, Lefèvre Élodie, Lefèvre Émile, Moreau,
        // Smith, Zeller: indexes 2, 3, 1, 5, 4, 0. No one but the fifth person stands at the same
        // place in both orders, so a wrong sort shows up.
        m_people = {Person(L"Ana /Zeller/", 'F', L"1901"), Person(L"Émile /Lefèvre/", 'M', L"1902"),
                    Person(L"Bo /Ahn/", 'M', L"1903"),     Person(L"Élodie /Lefèvre/", 'F', L"1904"),
                    Person(L"Carl /Smith/", 'M', L"1905"), Person(L"Dana /Moreau/", 'F', L"1906")};
    }

    WritingHost m_writer;
    CIndividualView* m_pList = nullptr;
    std::vector<LONG> m_people;
};

// A list longer than 400 rows fits its columns to the 400 individuals
// from the current one on by record number (they lie together in the
// file), not to rows read from all over it.
TEST_F(ListViewTest, LongListFitsColumnsToTheIndividualsAfterTheCurrentOne)
{
    std::vector<LONG> people;
    for (int i = 0; i < 450; ++i) {
        // The two long names mark the range: index 2 is the 3rd person and lies outside it, index
        // 440 is the 441st and lies inside. The name outside is the longer one, so measuring it by
        // mistake would make the column too wide.
        const std::wstring name = i == 2     ? L"Maximiliana /Featherstonehaugh/"
                                  : i == 440 ? L"Maxi /Featherstone/"
                                             : L"Ann" + std::to_wstring(i) + L" /Ito/";
        people.push_back(Person(name.c_str(), 'F'));
    }
    // people[100] is the 101st person. Four hundred from there would end at the 500th, past the
    // last one, so the range moves back to begin at 450 - 400 + 1 = 51.
    OpenList(people[100]);   // measures the individuals 51 to 450: the last 400
    ASSERT_EQ(Count(), 450);
    ASSERT_TRUE(m_pList->m_header.GetColumnAttribute(1)->IsFullnameAttribute());
    auto textWidth = [&](const wchar_t* text) {
        // This message gives the bare width of the text without the padding of a cell, so a column
        // that fits the text has to be strictly wider.
        return (int)m_pList->GetListCtrl().SendMessage(LVM_GETSTRINGWIDTHW, 0, (LPARAM)text);
    };
    const int nameWidth = m_pList->GetListCtrl().GetColumnWidth(1);
    EXPECT_GT(nameWidth, textWidth(L"Featherstone, Maxi")) << "the 441st individual is measured";
    EXPECT_LT(nameWidth, textWidth(L"Featherstonehaugh, Maximiliana")) << "the 3rd is not";
    EXPECT_EQ(Selected(), people[100]);
}

TEST_F(ListViewTest, EmptyFileHasNoRowsAndNoSelection)
{
    OpenList();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Selected(), 0);
    // The columns come from the template, not from the records, so an empty file still shows the
    // five default ones.
    EXPECT_EQ(m_pList->m_header.GetItemCount(), 5);
}

TEST_F(ListViewTest, OwnerDataRowsDefaultColumnsAndFontRows)
{
    for (int i = 0; i < 300; ++i)
        Person((L"Person " + std::to_wstring(i) + L" /Nakamura/").c_str(), i % 2 ? 'F' : 'M', L"1950");
    // The file is new and numbers its records from 1, so 150 is the 150th person added, which lies
    // well below the first screen of rows.
    OpenList(150);
    EXPECT_EQ(Count(), 300);
    EXPECT_TRUE(m_pList->GetStyle() & LVS_OWNERDATA);
    EXPECT_TRUE(m_pList->GetStyle() & LVS_OWNERDRAWFIXED);
    EXPECT_FALSE(m_pList->GetStyle() & LVS_SINGLESEL);
    // Identifier, full name, sex, birth date, birth place. The template
    // keeps their default widths (-1); on screen each is as wide as the
    // text it holds: the names narrower than the full name's default 300,
    // the birth place, which no one has, as wide as its caption.
    ASSERT_EQ(m_pList->m_header.GetItemCount(), 5);
    EXPECT_TRUE(m_pList->m_header.GetColumnAttribute(0)->IsIdAttribute());
    EXPECT_TRUE(m_pList->m_header.GetColumnAttribute(1)->IsFullnameAttribute());
    EXPECT_TRUE(m_pList->m_header.GetColumnAttribute(2)->IsGenderAttribute());
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(m_pList->m_header.GetTemplateField(c)->m_nColumnWidth, -1) << c;
    const int nameWidth = m_pList->GetListCtrl().GetColumnWidth(1);
    EXPECT_LT(nameWidth, 300);
    EXPECT_GT(nameWidth, (int)m_pList->GetListCtrl().SendMessage(LVM_GETSTRINGWIDTHW, 0, (LPARAM)L"Nakamura, Person 299"));
    EXPECT_LT(m_pList->GetListCtrl().GetColumnWidth(4), 150);
    EXPECT_EQ(Selected(), 150) << "the current person is selected";
    // The header asks for its texts and the sort arrow: the title of each
    // field, image 1 (ascending) on the sorted column only.
    for (int column : {0, 1}) {
        // The handler fills this buffer through pszText. It starts out empty, so the check for a
        // non-empty caption fails if nothing is written.
        wchar_t text[64] = {};
        NMHDDISPINFOW info = {};
        // The notification is built by hand and names the header as its sender, because the list
        // control can send notifications of its own to the same window procedure.
        info.hdr.hwndFrom = m_pList->m_header.m_hWnd;
        info.hdr.code = HDN_GETDISPINFOW;
        info.iItem = column;
        info.mask = HDI_TEXT | HDI_IMAGE;
        info.pszText = text;
        info.cchTextMax = 64;
        m_pList->SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
        EXPECT_EQ(CString(text), m_pList->m_header.GetColumnAttribute(column)->GetCaption());
        EXPECT_FALSE(CString(text).IsEmpty());
        // The file opens sorted by the identifier, so column 0 should carry the arrow and column 1
        // should not.
        EXPECT_EQ(info.iImage, column == m_pList->m_nSortColumn ? 1 : 0) << column;
    }
    // Only rows the control asked about have objects.
    m_pList->UpdateWindow();
    // Painting has just asked for the visible rows, so some objects must exist. The limit of 100
    // is far below the 300 rows, so loading the whole file would fail it.
    EXPECT_GT(m_pList->GetCache().Count(), 0);
    EXPECT_LT(m_pList->GetCache().Count(), 100);
    // Rows follow the font: character height c gives c + 6.
    LOGFONTW lf = {};
    ::GetObjectW((HFONT)m_pList->SendMessage(WM_GETFONT), sizeof lf, &lf);
    // A negative lfHeight is the character height without the internal leading. A font of -13, for
    // example, should give rows of 13 + 6 = 19 pixels.
    ASSERT_LT(lf.lfHeight, 0);
    RECT row = {};
    ASSERT_TRUE(m_pList->GetListCtrl().GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_EQ(row.bottom - row.top, -lf.lfHeight + 6);
    // Valid rows run from 0 to 299; one step outside at either end gives null instead of an
    // object.
    EXPECT_EQ(m_pList->GetItemObject(-1), nullptr);
    EXPECT_EQ(m_pList->GetItemObject(300), nullptr);
}

TEST_F(ListViewTest, SortingBothWaysKeepsTheCurrentPerson)
{
    SixPeople();
    OpenList(m_people[3]);
    EXPECT_EQ(Rows(), m_people) << "record numbers ascending by default";
    EXPECT_EQ(Selected(), m_people[3]);
    // Both Lefèvres share a surname, so the given name decides: Élodie comes before Émile because
    // l comes before m, the accented first letters being equal.
    const std::vector<LONG> alphabetical = {m_people[2], m_people[3], m_people[1], m_people[5], m_people[4],
                                            m_people[0]};
    const int name = NameColumn(), id = IdColumn();
    ClickHeader(name);   // the first click on another column sorts A to Z
    EXPECT_EQ(m_pList->m_nSortColumn, name);
    EXPECT_EQ(Rows(), alphabetical);
    EXPECT_EQ(Selected(), m_people[3]) << "the current person stays selected";
    RECT item = {}, client = {};
    // The search starts after item -1, so row 0 is included. Sorting moves the person to another
    // row, and the list has to scroll if that row is out of view.
    m_pList->GetListCtrl().GetItemRect(m_pList->GetListCtrl().GetNextItem(-1, LVNI_SELECTED), &item, LVIR_BOUNDS);
    m_pList->GetClientRect(&client);
    EXPECT_TRUE(item.top >= 0 && item.bottom <= client.bottom) << "and visible";
    ClickHeader(name);   // the sorted column again: Z to A
    EXPECT_EQ(Rows(), std::vector<LONG>(alphabetical.rbegin(), alphabetical.rend()));
    EXPECT_EQ(Selected(), m_people[3]);
    // Leaving a column and coming back starts it in ascending order again; its earlier direction
    // is not remembered.
    ClickHeader(id);     // lowest number first
    EXPECT_EQ(Rows(), m_people);
    ClickHeader(id);
    EXPECT_EQ(Rows(), std::vector<LONG>(m_people.rbegin(), m_people.rend()));
    ClickHeader(name);   // back to the names, A first, whichever way they went before
    EXPECT_EQ(Rows(), alphabetical);
    ClickHeader(id);
    EXPECT_EQ(Rows(), m_people);
    EXPECT_EQ(Selected(), m_people[3]);
    ClickHeader(2);      // the sex cannot sort
    // The click on the sex column must change neither the rows nor the sort column, so the
    // identifier order from the click before is still there.
    EXPECT_EQ(Rows(), m_people);
    EXPECT_EQ(m_pList->m_nSortColumn, id);
}

TEST_F(ListViewTest, TypeAheadFindsSelectsShowsAndExpires)
{
    SixPeople();
    OpenList(m_people[0]);
    SortByNameAscending();
    Type(L"Lef");
    EXPECT_EQ(m_pList->m_strTypeAhead, CString(L"Lef"));
    const LONG found = Selected();
    // Both Lefèvres begin with the typed text, so the test accepts either and does not fix which
    // one the search stops at.
    EXPECT_TRUE(found == m_people[1] || found == m_people[3]) << "a Lefèvre";
    ASSERT_TRUE(m_pList->m_pTypeAheadLabel && m_pList->m_pTypeAheadLabel->m_hWnd);
    EXPECT_EQ(m_pList->m_pTypeAheadLabel->m_strText, CString(L"Lef"));
    EXPECT_EQ(::GetParent(m_pList->m_pTypeAheadLabel->m_hWnd), m_pList->m_header.m_hWnd);
    // The label stands over the sorted column's header item, even after
    // the columns were reordered.
    int order[5] = {2, 0, 1, 3, 4};
    m_pList->SendMessage(LVM_SETCOLUMNORDERARRAY, 5, (LPARAM)order);
    m_pList->m_header.ColumnAtPosition(0);
    RECT nameItem = {}, label = {};
    m_pList->m_header.GetItemRect(NameColumn(), &nameItem);
    Type(L"\u00E8");   // "Lefè"
    ::GetWindowRect(m_pList->m_pTypeAheadLabel->m_hWnd, &label);
    ::MapWindowPoints(nullptr, m_pList->m_header.m_hWnd, (POINT*)&label, 2);
    // The label's rectangle was read in screen coordinates and mapped into the header as two
    // points, so it can be compared with the header item directly.
    EXPECT_EQ(label.left, nameItem.left);
    EXPECT_EQ(label.right, nameItem.right);
    // Backspace shortens and searches again; Escape ends it.
    m_pList->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(m_pList->m_strTypeAhead, CString(L"Lef"));
    Type(L"xyz");
    m_pList->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(m_pList->m_strTypeAhead.IsEmpty());
    EXPECT_FALSE(m_pList->m_pTypeAheadLabel);
    // Ten ticks keep it, the eleventh ends it.
    Type(L"Sm");
    EXPECT_EQ(Selected(), m_people[4]);
    // The ticks are sent straight to the window, so the test need not wait for the real timer and
    // knows exactly how many have counted since the last letter.
    for (int tick = 0; tick < 10; ++tick)
        m_pList->SendMessage(WM_TIMER, kTypeAheadTimer, 0);
    EXPECT_TRUE(m_pList->m_pTypeAheadLabel);
    m_pList->SendMessage(WM_TIMER, kTypeAheadTimer, 0);
    EXPECT_FALSE(m_pList->m_pTypeAheadLabel);
    EXPECT_TRUE(m_pList->m_strTypeAhead.IsEmpty());
    // In the identifier order digits name a record number.
    m_pList->SortByColumn(IdColumn());   // lowest first
    // The digits are made from the record number itself; in this new file the fifth person is
    // number 5, so one key is typed.
    Type(std::to_wstring(m_people[4]).c_str());
    EXPECT_EQ(Selected(), m_people[4]);
}

TEST_F(ListViewTest, KeysGoToTheLastRowAndTheRememberedPerson)
{
    SixPeople();
    // Two people are in play: the file's header holds people[1], while OpenList puts people[2]
    // into the document. Ctrl+Home has to go to the one in the header, and the document then
    // follows.
    K5_SetHeaderDword730(m_people[1]);
    OpenList(m_people[2]);
    EXPECT_EQ(Selected(), m_people[2]);
    // The list opens in identifier order, so its last row is the person added last, people[5].
    KeyWithCtrl(VK_END);
    EXPECT_EQ(Selected(), m_people[5]);
    KeyWithCtrl(VK_HOME);
    EXPECT_EQ(Selected(), m_people[1]) << "the remembered person, not the first row";
    EXPECT_EQ(m_pDoc->m_nRememberedIndividual, m_people[1]);
    // With Cancel as the answer the edit is logged but nothing is written. The logged number is
    // the title the list passes when it edits an existing person.
    m_writer.editIndividualAnswer = IDCANCEL;
    m_pList->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(m_writer.calls.size(), 1u);
    EXPECT_EQ(m_writer.calls[0], "individual 3621");
}

// The movement keys without Shift select one row, whatever was selected
// before: Page Down to the last row in view, then a page further; Page Up
// back the same way; Up, Down, Home and End. Shift+Down still extends the
// selection through the control.
TEST_F(ListViewTest, MovementKeysSelectOneRowByThePage)
{
    // Starting at 100 gives each name three digits, so the names would sort in the same order as
    // the record numbers.
    for (int i = 0; i < 80; ++i)
        m_people.push_back(Person((L"Name" + std::to_wstring(100 + i) + L" /Page/").c_str(), 'M'));
    OpenList(m_people[0]);
    ASSERT_EQ(Count(), 80);
    m_pList->SelectItem(0, TRUE);
    CListCtrl& list = m_pList->GetListCtrl();
    const int page = list.GetCountPerPage();
    // The figures below hold just for such page sizes: two steps down reach row 2 * page - 2,
    // which for the largest allowed page, 39, is 76 and still inside the 80 rows.
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 40) << "the window shows less than half the rows";
    // Presses one key, checks that a single row is left selected, and returns the row with the
    // focus so that the caller can check where it landed.
    auto key = [&](UINT vk) {
        m_pList->SendMessage(WM_KEYDOWN, vk, 0);
        EXPECT_EQ(m_pList->GetSelectedCount(), 1u) << "key " << vk;
        return list.GetNextItem(-1, LVNI_FOCUSED);
    };
    ASSERT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    // Several rows are selected on purpose; the first movement key must drop them all and leave
    // one.
    SelectRows({0, 5, 7});
    EXPECT_EQ(key(VK_NEXT), page - 1) << "the last row in view";
    EXPECT_EQ(Selected(), m_pList->GetRecordOfRow(page - 1));
    // The last row in view becomes the first of the next page, so a step is page - 1 rows. With 15
    // rows to a page the focus goes from row 0 to 14 and then to 28, with row 14 at the top.
    EXPECT_EQ(key(VK_NEXT), 2 * page - 2) << "a page further";
    EXPECT_EQ(key(VK_PRIOR), list.GetTopIndex()) << "the first row in view";
    const int top = list.GetTopIndex();
    // With the same 15 rows, top is 14 and 14 - 15 + 1 = 0, so this step is back at the first row.
    // The lower limit of 0 covers a list that has scrolled less far.
    EXPECT_EQ(key(VK_PRIOR), std::max(top - page + 1, 0));
    EXPECT_EQ(key(VK_DOWN), std::max(top - page + 1, 0) + 1);
    EXPECT_EQ(key(VK_UP), std::max(top - page + 1, 0));
    EXPECT_EQ(key(VK_END), 79);
    EXPECT_EQ(key(VK_NEXT), 79) << "no row past the last";
    EXPECT_EQ(key(VK_HOME), 0);
    EXPECT_EQ(key(VK_UP), 0) << "no row before the first";

    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    m_pList->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    // The focus was on row 0, so extending the selection by one row downwards leaves rows 0 and 1
    // selected.
    EXPECT_EQ(m_pList->GetSelectedCount(), 2u) << "Shift+Down extends the selection";
}

TEST_F(ListViewTest, DeletingOneMakesTheNeighbourCurrentAndSeveralDeletesExactlyThose)
{
    SixPeople();
    // Émile and Élodie are both deleted further down, so this marriage, which has no children,
    // ends up with nobody in it.
    const LONG marriage = Couple(m_people[1], m_people[3]);
    OpenList(m_people[5]);   // Moreau, the last row
    {
        // The capture answers the question with OK and keeps its text. Its block ends before the
        // next deletion, which needs a different answer and its own list of boxes.
        uitest::MessageBoxCapture boxes(IDOK);
        m_pList->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(L"Moreau"), std::wstring::npos);
    }
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Selected(), m_people[4]) << "the preceding row's person";
    // Rows 1 to 3: both Lefèvres and Ahn; the rows shift while they go.
    SelectRows({1, 2, 3});
    // With Moreau gone the rows hold people 0 to 4 in order, so rows 1 to 3 are exactly these
    // three. They are noted before the deletion because the row numbers mean other people
    // afterwards.
    const std::vector<LONG> chosen = {m_people[1], m_people[2], m_people[3]};
    {
        uitest::MessageBoxCapture boxes(IDYES);
        m_pList->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        ASSERT_GE(boxes.Boxes().size(), 1u);
    }
    EXPECT_EQ(Rows(), (std::vector<LONG>{m_people[0], m_people[4]}));
    // An exact lookup of a number still in use gives that same number back, so a different result
    // means the record is gone.
    for (LONG gone : chosen)
        EXPECT_NE(K5_GetRIN(gone, kRinIndividual, kNavExact), gone);
    EXPECT_NE(K5_GetRIN(marriage, kRinMarriage, kNavExact), marriage) << "the couple's empty marriage went with them";
}

TEST_F(ListViewTest, SelectedRowsAreOfferedForADrag)
{
    SixPeople();
    OpenList();
    SortByNameAscending();   // Ahn, Lefèvre Élodie, Lefèvre Émile, Moreau, Smith, Zeller
    RegisterIndividualClipboardFormats();
    // Returns null when the format is not on offer, which lets a test check that too. A block that
    // is returned belongs to the caller, who frees it with GlobalFree once the object has been
    // read from it.
    auto read = [](IDataObject& data, UINT format) -> HGLOBAL {
        FORMATETC fe = {(CLIPFORMAT)format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        return SUCCEEDED(data.GetData(&fe, &medium)) ? medium.hGlobal : nullptr;
    };
    SelectRows({});
    COleDataSource none;
    // With no row selected nothing is put into the data source, and the false result says there is
    // nothing to drag.
    EXPECT_FALSE(m_pList->OfferSelectedIndividuals(none));
    // One row: the whole individual in "Individual".
    SelectRows({3});
    COleDataSource one;
    ASSERT_TRUE(m_pList->OfferSelectedIndividuals(one));
    HGLOBAL block = read(one, GetIndividualClipboardFormat());
    ASSERT_NE(block, nullptr);
    std::unique_ptr<CIndividual> person(ReadCIndividual(block));
    ::GlobalFree(block);
    // Row 3 in name order is Moreau, people[5]. A row number taken for a record number would give
    // someone else.
    EXPECT_EQ(person->GetRecordNumber(), m_people[5]);
    EXPECT_EQ(person->GetNameText(kNamePrimary), CString(L"Dana /Moreau/"));
    // A single person comes in one format alone; the list format is kept for several rows.
    EXPECT_EQ(read(one, GetIndividualListClipboardFormat()), nullptr);
    // Several rows: all of them in "ListOfIndividuals", in row order.
    SelectRows({0, 4});
    COleDataSource two;
    ASSERT_TRUE(m_pList->OfferSelectedIndividuals(two));
    block = read(two, GetIndividualListClipboardFormat());
    ASSERT_NE(block, nullptr);
    std::unique_ptr<CObListEx> list(ReadIndividualList(block));
    ::GlobalFree(block);
    ASSERT_EQ(list->GetCount(), 2);
    // Rows 0 and 4 are Ahn and Smith, people[2] and people[4], and they must come out in that
    // order.
    EXPECT_EQ(static_cast<CIndividual*>(list->GetHead())->GetRecordNumber(), m_people[2]);
    EXPECT_EQ(static_cast<CIndividual*>(list->GetTail())->GetRecordNumber(), m_people[4]);
}

// A row dragged with the real mouse from the list onto an empty father box
// of a pedigree view in the same program.
TEST_F(ListViewTest, RowDraggedOntoThePedigreeBecomesAParent)
{
    // OLE drag and drop needs OleInitialize on this thread. The destructor undoes it on every way
    // out, including the early returns of a failed ASSERT, and skips it if the start failed.
    struct OleScope {
        bool ok = SUCCEEDED(::OleInitialize(nullptr));
        ~OleScope()
        {
            if (ok)
                ::OleUninitialize();
        }
    } ole;
    ASSERT_TRUE(ole.ok);
    const LONG child = Person(L"Ἀλέξανδρος /Παππάς/", 'M', L"1950");
    // The husband is 0, so the child has a mother and no father, and box 1 of its pedigree is free
    // to take the drop.
    Couple(0, Person(L"Ελένη /Παππά/", 'F', L"1925"), {child});
    const LONG jean = Person(L"Jean /Dupré/", 'M', L"1921");
    OpenList(jean);
    // The pedigree of the child below the list.
    K5_SetHeaderDword730(child);
    // The header names the child before this view is created, so the pedigree opens on it. The
    // list was opened earlier and stays on Jean.
    CJXDoc* pedDoc = new CJXDoc;
    auto* pedFrame = new RecordingFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CJXView);
    context.m_pCurrentDoc = pedDoc;
    // The frame begins 470 pixels down, under the list's frame at the top of the screen, so the
    // real mouse can reach both ends of the drag.
    ASSERT_TRUE(pedFrame->Create(nullptr, L"Stammbaum", WS_OVERLAPPEDWINDOW, CRect(0, 470, 900, 1000), nullptr,
                                 nullptr, 0, &context));
    pedFrame->InitialUpdateFrame(pedDoc, TRUE);
    auto* ped = dynamic_cast<CJXView*>(pedFrame->GetActiveView());
    ASSERT_NE(ped, nullptr);
    uitest::Pump(100);
    ASSERT_EQ(ped->RootRin(), child);
    ASSERT_FALSE(ped->m_data.Occupied(1));

    int row = -1;
    for (int r = 0; r < Count(); ++r)
        if (m_pList->GetRecordOfRow(r) == jean)
            row = r;
    ASSERT_GE(row, 0);
    // LVM_GETITEMRECT reads the wanted part from the left member and then overwrites the whole
    // rectangle with the result.
    RECT item = {LVIR_LABEL, 0, 0, 0};
    m_pList->SendMessage(LVM_GETITEMRECT, (WPARAM)row, (LPARAM)&item);
    // A point 40 pixels into the label of the row, turned into screen coordinates below because
    // SendInput moves the real pointer.
    POINT from = {item.left + 40, (item.top + item.bottom) / 2};
    ::ClientToScreen(m_pList->m_hWnd, &from);
    const RECT box = ped->ToDevice(PedigreeBoxRect(1));
    POINT to = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ::ClientToScreen(ped->m_hWnd, &to);

    // The mouse is driven from another thread while this one runs the
    // drag's loop; a drag that is still running after the release is
    // cancelled with Escape, so the test never hangs.
    std::atomic<bool> done{false};
    // The thread uses this function's locals by reference, so it must be joined before they go. An
    // ASSERT between here and the join could return early and destroy a running thread, which ends
    // the program.
    std::thread driver([&] {
        const int cx = ::GetSystemMetrics(SM_CXSCREEN) - 1, cy = ::GetSystemMetrics(SM_CYSCREEN) - 1;
        auto send = [&](POINT p, DWORD flags) {
            INPUT in = {};
            in.type = INPUT_MOUSE;
            // Absolute mouse positions run from 0 to 65535 across the screen. On a screen 1920
            // pixels wide, cx is 1919, so pixel 1919 becomes 65535 and pixel 0 stays 0.
            in.mi.dx = p.x * 65535 / cx;
            in.mi.dy = p.y * 65535 / cy;
            in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
            ::SendInput(1, &in, sizeof in);
            ::Sleep(30);
        };
        send(from, 0);
        send(from, MOUSEEVENTF_LEFTDOWN);
        // The way is split into twenty moves with a pause after each, since a drag starts only
        // once the pointer has moved with the button down. From 100 to 300, for example, step 5 is
        // at 150.
        for (int i = 1; i <= 20; ++i)
            send(POINT{from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20}, 0);
        send(to, 0);
        send(to, MOUSEEVENTF_LEFTUP);
        // Waits up to 250 * 20 ms, about five seconds, for the main thread to report the drop.
        // Escape follows just when that time has run out.
        for (int i = 0; i < 250 && !done; ++i)
            ::Sleep(20);
        if (!done) {
            INPUT key[2] = {};
            key[0].type = key[1].type = INPUT_KEYBOARD;
            key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
            key[1].ki.dwFlags = KEYEVENTF_KEYUP;
            ::SendInput(2, key, sizeof key[0]);
        }
    });
    const DWORD start = ::GetTickCount();
    // The drag runs its own message loop inside a handler called from Pump. The unsigned
    // difference of the tick counts stays right when the counter wraps, and ten seconds are more
    // than the driver needs to give up.
    while (!ped->m_data.Occupied(1) && ::GetTickCount() - start < 10000)
        uitest::Pump(30);
    // Set before the join, so the driver leaves its waiting loop at the next check and sends no
    // Escape.
    done = true;
    driver.join();
    uitest::Pump(50);

    ASSERT_TRUE(ped->m_data.Occupied(1)) << "the drop never arrived";
    // The pedigree adds a new record for the dropped person, so the number differs while the name
    // is the same, and Jean's own record is still there.
    EXPECT_NE(ped->m_data.Rin(1), jean) << "a copy, not the listed person";
    EXPECT_EQ(ped->m_data.Person(1)->GetNameText(kNamePrimary), CString(L"Jean /Dupré/"));
    EXPECT_EQ(K5_GetRIN(jean, kRinIndividual, kNavExact), jean) << "the dragged row's person stays";
    // This frame is a local one that TearDown does not know about, so the test has to close it
    // itself.
    pedFrame->DestroyWindow();
    uitest::Pump(20);
}

// The template editor as the test tells it: it drops the sex column of the
// copy it is given, then answers.
struct ColumnEditor {
    // The hook takes a plain function without an object, so the answer goes in and the
    // observations come out through static members.
    static INT_PTR s_answer;
    static int s_palette, s_columnsSeen;
    static INT_PTR Run(CWnd*, CTemplate& columns, int palette)
    {
        s_palette = palette;
        s_columnsSeen = ColumnCount(columns);
        CAttribute* sex = ColumnField(columns, 2);
        // A missing sex column gives a null parent and nothing is removed. The removal is done
        // whatever the answer will be, so the caller alone decides whether the changed copy
        // counts.
        if (CUIObject* parent = sex ? columns.FindParentOf(sex) : nullptr)
            parent->RemoveChild(sex, TRUE);
        return s_answer;
    }
};
INT_PTR ColumnEditor::s_answer = IDCANCEL;
int ColumnEditor::s_palette = 0, ColumnEditor::s_columnsSeen = 0;

TEST_F(ListViewTest, CustomizeEditsTheColumnsInTheTemplateEditor)
{
    SixPeople();
    OpenList();
    TemplateEditorFn previous = SetTemplateEditor(ColumnEditor::Run);
    // Cancel comes first: the copy without the sex column is thrown away, so the second round
    // again sees five columns. With OK the changed copy is taken over and four remain.
    for (INT_PTR answer : {IDCANCEL, IDOK}) {
        ColumnEditor::s_answer = answer;
        EXPECT_EQ(m_pList->m_header.CustomizeColumns(), answer);
        uitest::Pump(30);
        EXPECT_EQ(ColumnEditor::s_palette, 5873);
        EXPECT_EQ(ColumnEditor::s_columnsSeen, 5) << "the editor works on all the columns";
        EXPECT_EQ(m_pList->m_header.GetItemCount(), answer == IDOK ? 4 : 5);
    }
    // The hook is shared by the whole program; left in place it would answer for the editor in
    // later tests too.
    SetTemplateEditor(previous);
    // The edited columns are the list's layout from now on.
    CloseList();
    OpenList();
    EXPECT_EQ(m_pList->m_header.GetItemCount(), 4);
    EXPECT_EQ(Count(), 6);
}

TEST_F(ListViewTest, FontChangeRecreatesTheListInItsFrame)
{
    SixPeople();
    OpenList(m_people[3]);
    // Plants a stored window position, so the check at the end can tell a deleted value from one
    // that was never there.
    Profile().WriteInt(L"Windows", L"Individual left", 10);
    HWND old = m_pList->m_hWnd;
    CDocument* doc = m_pList->GetDocument();
    // Posted, not sent: the list is destroyed and built again while Pump runs, not inside a call
    // made on the old view.
    m_pList->PostMessage(kMsgRecreateList);
    uitest::Pump(50);
    EXPECT_FALSE(::IsWindow(old));
    // The old view is gone, so m_pList has to be read again from the frame before anything uses
    // it, TearDown's helpers included.
    m_pList = dynamic_cast<CIndividualView*>(m_pFrame->GetActiveView());
    ASSERT_NE(m_pList, nullptr);
    EXPECT_EQ(m_pList->GetDocument(), doc);
    EXPECT_EQ(Count(), 6);
    EXPECT_EQ(Selected(), m_people[3]) << "the current person is kept";
    EXPECT_EQ(Profile().GetInt(L"Windows", L"Individual left", -1), -1) << "the edit screens' sizes are gone";
}

TEST_F(ListViewTest, SortFieldAndColumnLayoutOutliveTheView)
{
    SixPeople();
    OpenList(m_people[0]);
    // The first call on a new column sorts ascending and the second turns it round, so the list
    // closes in Z to A order.
    m_pList->SortByColumn(NameColumn());   // full name, ascending
    m_pList->SortByColumn(NameColumn());   // then descending
    // The sex column dragged before the full name, a wider name column.
    int order[5] = {0, 2, 1, 3, 4};
    m_pList->SendMessage(LVM_SETCOLUMNORDERARRAY, 5, (LPARAM)order);
    m_pList->GetListCtrl().SetColumnWidth(1, 222);
    // This one field brings two columns with it, so the count goes from five to seven.
    m_pList->m_header.AddColumn(3712);   // death date and place, as the column menu does
    uitest::Pump(20);
    EXPECT_EQ(m_pList->m_header.GetItemCount(), 7);
    CloseList();

    OpenList(m_people[0]);
    ASSERT_EQ(m_pList->m_header.GetItemCount(), 7);
    // A new list numbers its columns in the order they were left in, so the sex is now column 1
    // and the name, with its width of 222, column 2.
    EXPECT_TRUE(m_pList->m_header.GetColumnAttribute(1)->IsGenderAttribute());
    EXPECT_TRUE(m_pList->m_header.GetColumnAttribute(2)->IsFullnameAttribute());
    EXPECT_EQ(m_pList->GetListCtrl().GetColumnWidth(2), 222);
    EXPECT_EQ(m_pList->m_nSortColumn, 2) << "the sort field, not its old position (now the sex)";
    EXPECT_EQ(Rows(), (std::vector<LONG>{m_people[0], m_people[4], m_people[5], m_people[1], m_people[3],
                                         m_people[2]}))
        << "by name, Z first";
}

TEST_F(ListViewTest, SelectionFeedsTheStatusPanesAndTheViewMessages)
{
    SixPeople();
    const LONG marriage = Couple(m_people[1], m_people[3], {m_people[2]});
    OpenList(m_people[5]);
    // Opening the list has already filled the panes; clearing them makes sure the values below
    // come from the new selection.
    m_pFrame->panes.clear();
    m_pList->SelectItem(1, TRUE);   // Émile Lefèvre
    EXPECT_EQ(Selected(), m_people[1]);
    // Reading a pane that never arrived through the map gives 0, which is none of the values
    // expected here, so a missing message fails the test.
    EXPECT_EQ(m_pFrame->panes[1], m_people[1]);
    EXPECT_EQ(m_pFrame->panes[2], marriage);
    EXPECT_EQ(m_pFrame->panes[3], 1);
    EXPECT_EQ(m_pFrame->panes[4], 1);
    EXPECT_EQ(m_pList->SendMessage(kMsgSelectedMarriage, 0, 0), marriage);
    // The pointer is borrowed from the list, so the test reads from it and does not delete it.
    auto* object = reinterpret_cast<CIndividual*>(m_pList->SendMessage(kMsgSelectedIndividual, 1, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRecordNumber(), m_people[1]);
    m_pList->SelectItem(5, TRUE);   // Moreau: no marriage
    // No marriage is -1 in the status pane but 0 in the answer to kMsgSelectedMarriage, so the two
    // cannot be compared directly.
    EXPECT_EQ(m_pFrame->panes[2], -1);
    EXPECT_EQ(m_pFrame->panes[3], -1);
    EXPECT_EQ(m_pList->SendMessage(kMsgSelectedMarriage, 0, 0), 0);
}

TEST_F(ListViewTest, ViewTabsStandAboveTheListAndSwitchViews)
{
    OpenList();
    ASSERT_TRUE(m_pList->m_pTabs && m_pList->m_pTabs->m_hWnd);
    // The strip is a child of the frame and a neighbour of the list, so it does not scroll with
    // the rows.
    EXPECT_EQ(::GetParent(m_pList->m_pTabs->m_hWnd), m_pFrame->m_hWnd);
    RECT tabs = {}, list = {};
    ::GetWindowRect(m_pList->m_pTabs->m_hWnd, &tabs);
    m_pList->GetWindowRect(&list);
    EXPECT_EQ(tabs.bottom, list.top) << "the list starts below the strip";
    EXPECT_EQ(tabs.right - tabs.left, list.right - list.left);
    // Tab 0 leads to the family view and tab 2 is the list's own. The clicks go five pixels inside
    // each.
    const RECT family = ViewTabRect(0), self = ViewTabRect(2);
    m_pList->m_pTabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(self.left + 5, self.top + 5));
    EXPECT_TRUE(m_pFrame->commands.empty()) << "the list's own tab does nothing";
    m_pList->m_pTabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(family.left + 5, family.top + 5));
    EXPECT_EQ(m_pFrame->commands, std::vector<UINT>{32891});
}

TEST_F(ListViewTest, AddEditAndReopenThroughTheList)
{
    OpenList();
    m_writer.editIndividualAnswer = IDOK;
    // The two add commands below use these names in turn, so the first person gets the Japanese
    // name and the second the French one.
    m_writer.names = {L"太郎 /山田/", L"Élodie /Lefèvre/"};
    m_pFrame->SendMessage(WM_COMMAND, 32796);
    m_pFrame->SendMessage(WM_COMMAND, 32796);
    ASSERT_EQ(Count(), 2);
    // A newly added person becomes the selection, so after the second command this is the number
    // of the one added last.
    const LONG elodie = Selected();
    EXPECT_EQ(m_writer.calls, (std::vector<std::string>{"individual 3589", "individual 3589"}));
    SortByNameAscending();
    Type(L"Lef");
    EXPECT_EQ(Selected(), elodie);
    // The next edit meets a person with a record number, so WritingHost takes its update branch
    // and no third record appears.
    m_writer.names = {L"Élodie Marie /Lefèvre/"};
    m_pList->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    CloseList();
    // Closing and reopening the file shows that the new name was written to it and not just kept
    // in the list's cached objects.
    K5_CloseFile(nullptr);
    ASSERT_EQ(K5_OpenFileDefault(m_path.c_str()), 1);
    OpenList(elodie);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Selected(), elodie);
    CIndividual* shown = reinterpret_cast<CIndividual*>(m_pList->SendMessage(kMsgSelectedIndividual, 1, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetNameText(kKeyPrimaryName), CString(L"Élodie Marie /Lefèvre/"));
}

TEST_F(ListViewTest, PrintObjectIsOwnedAndFileModeWritesWithoutAJob)
{
    OpenList();
    // Declared outside the object so that it can still be read after the object has been deleted.
    bool firstGone = false;
    auto* first = new viewtest::RecordingObject;
    first->m_pGone = &firstGone;
    // The list takes over the object, so the test deletes neither this one nor the second.
    PrintHostOf(m_pList)->SetPrintObject(first);
    EXPECT_EQ(PrintHostOf(m_pList)->GetPrintObject(), first);
    auto* second = new viewtest::RecordingObject;
    second->m_bPrintToFile = 1;   // its RTF dialog is cancelled (empty answer)
    PrintHostOf(m_pList)->SetPrintObject(second);
    EXPECT_TRUE(firstGone) << "a second object deletes the first";
    viewtest::Calls().clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // The comparison is with the whole log, so it also fails if a page was prepared or a job begun
    // after the cancelled dialog.
    EXPECT_EQ(viewtest::Calls(), std::vector<std::string>{"rtfdialog"}) << "no hook of the object ran";
    EXPECT_EQ(m_pList->IsPrintingEnded(), 1);
    // With a file chosen the pages are laid out on the printer, no job.
    if (!viewtest::HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    second->m_strRtfAnswer = L"C:\\Listen\\Personen Łukasiewicz.rtf";
    viewtest::Calls().clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    ASSERT_FALSE(viewtest::Calls().empty());
    EXPECT_EQ(viewtest::Calls().front(), "prepare");
    EXPECT_EQ(viewtest::Calls().back(), "end-printer");
    // The log must run from preparing to releasing the printer without a "startdoc" in between:
    // the printer serves to measure the pages while the output goes to the file.
    EXPECT_EQ(std::count(viewtest::Calls().begin(), viewtest::Calls().end(), "startdoc"), 0);
    EXPECT_EQ(second->m_strOutputPath, CString(L"C:\\Listen\\Personen Łukasiewicz.rtf"));
}

TEST_F(ListViewTest, TypeAheadLabelOverTheSortedColumn)
{
    // Like Person, but with a birth place, so that the birth place column has text in several
    // scripts to show.
    auto born = [&](const wchar_t* name, char sex, const wchar_t* date, const wchar_t* place) {
        CIndividual ind;
        ind.AddName(new CName(name, kNamePrimary));
        ind.GetIndividualSex().SetLetter(sex);
        ind.GetBirth().GetDate().SetText(date);
        ind.GetBirth().GetPlace().SetText(place);
        const LONG n = K5_AddRecord(kKindIndividual, 0, &ind);
        EXPECT_GT(n, 0);
        return n;
    };
    // Four generations: the Yamada line, a French wife, Korean and Chinese in-laws.
    const LONG ichiro = born(L"一郎 /山田/", 'M', L"12 FEB 1880", L"東京都");
    const LONG sato = born(L"花子 /佐藤/", 'F', L"1885", L"京都府");
    const LONG taro = born(L"太郎 /山田/", 'M', L"5 MAR 1910", L"東京都新宿区");
    const LONG elodie = born(L"Élodie /Lefèvre/", 'F', L"14 JUL 1912", L"Lyon, Rhône, France");
    const LONG hajime = born(L"一 /山田/", 'M', L"1935", L"横浜市");
    const LONG hanako = born(L"花子 /山田/", 'F', L"1938", L"Paris, France");
    const LONG minjun = born(L"민준 /김/", 'M', L"1930", L"서울특별시");
    const LONG xiuying = born(L"秀英 /王/", 'F', L"1931", L"北京市");
    const LONG jiwoo = born(L"지우 /김/", 'F', L"1962", L"부산광역시");
    const LONG wei = born(L"伟 /王/", 'M', L"1965", L"上海市");
    const LONG jeanluc = born(L"Jean-Luc /Lefèvre/", 'M', L"1960", L"Marseille");
    const LONG zoe = born(L"Zoë /Lefèvre-Kim/", 'F', L"2 JAN 1990", L"Nantes, France");
    Couple(ichiro, sato, {taro});
    Couple(taro, elodie, {hajime, hanako});
    Couple(hajime, xiuying, {wei});
    Couple(minjun, hanako, {jiwoo, jeanluc});
    Couple(jeanluc, jiwoo, {zoe});
    OpenList(taro, 900, 360);
    m_pFrame->SetWindowText(L"Familie Ōta-Lefèvre.kyv");
    ::SetWindowPos(m_pFrame->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // The label belongs to the sorted column and the search looks in that column, so the names
    // have to be in order before the typing starts.
    SortByNameAscending();
    Type(L"Lef");
    // Three people have surnames beginning with Lef, Lefèvre-Kim among them, and any of them is a
    // right answer.
    EXPECT_TRUE(Selected() == elodie || Selected() == jeanluc || Selected() == zoe);
    ::RedrawWindow(m_pFrame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    uitest::Pump(100);
    ASSERT_TRUE(m_pList->m_pTypeAheadLabel);
    // IsWindowVisible is also false when a parent window is hidden, so this holds just because the
    // frame was shown above.
    EXPECT_TRUE(::IsWindowVisible(m_pList->m_pTypeAheadLabel->m_hWnd));
    ::SetWindowPos(m_pFrame->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

} // namespace
} // namespace famtest
