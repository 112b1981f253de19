// tests/views/FamilyListDlgTest.cpp
// The family list: its rows for a person with two parent families and
// three marriages, the visit list's 32 entries, and the dialog on a real
// window (re-centring, back and forward, a row without a person, OK), kept
// as build/artefacts/family-list.png.
#include "tests/views/PedigreeTestHost.h"

#include "tests/dates/DateTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "lang/ids/pedigree.h"
#include "views/FamilyListDlg.h"

namespace pedtest {
namespace {

using FamilyListTest = PedigreeViewTest;

TEST(FamilyVisits, TheThirtyThirdDropsTheFirst)
{
    CFamilyVisits v;
    EXPECT_FALSE(v.CanBack());
    EXPECT_EQ(v.Back(), 0);
    for (LONG r = 1; r <= 33; ++r)
        v.Add(r);
    EXPECT_EQ((int)v.m_entries.size(), 32);
    EXPECT_EQ(v.m_entries.front(), 2);
    EXPECT_FALSE(v.CanForward());
    LONG last = 0;
    while (v.CanBack())
        last = v.Back();
    EXPECT_EQ(last, 2);   // back stops at the second visited
    EXPECT_EQ(v.Forward(), 3);
    v.Add(99);            // after moving back: appended after the last entry
    EXPECT_EQ(v.m_entries.back(), 99);
    EXPECT_EQ(v.m_nPos, 31);
}

TEST_F(FamilyListTest, RowsOfTwoParentFamiliesAndThreeMarriages)
{
    DateLibraryScope dates;
    const LONG father = Person(L"Γιώργος /Ιωάννου/", 'M', L"1900");
    const LONG mother = Person(L"Μαρία /Ιωάννου/", 'F', L"1905");
    const LONG focus = Person(L"Κώστας /Ιωάννου/", 'M', L"1930", L"2001");
    const LONG sister = Person(L"Άννα /Ιωάννου/", 'F', L"1932");
    Couple(father, mother, {focus, sister});
    const LONG adoptive = Person(L"Пётр /Орлов/", 'M', L"1898");
    Couple(adoptive, 0, {focus});
    std::vector<LONG> kids;
    for (int m = 0; m < 3; ++m) {
        const LONG wife = Person(m == 0 ? L"Ελένη /Νικολάου/" : m == 1 ? L"Анна /Орлова/" : L"Chloé /Martin/", 'F');
        kids.push_back(Person(L"Νίκος /Ιωάννου/", 'M', L"1960"));
        Couple(focus, wife, {kids.back()});
    }
    Couple(kids[0], Person(L"Sofia /Rossi/", 'F'), {Person(L"Luca /Ioannou/", 'M')});

    int selected = -1;
    const std::vector<FamilyListRow> rows = BuildFamilyRows(focus, selected);
    // Parents, the focus person with his three wives and children right
    // below him, his sister, then the adoptive family after a separator.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(selected, 2);
    const LONG expect[14] = {father, mother, focus, 0, kids[0], 0, kids[1], 0, kids[2], sister, 0, adoptive, 0, focus};
    const int levels[14] = {1, 1, 2, 3, 4, 3, 4, 3, 4, 2, 1, 1, 1, 2};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (expect[i]) {
            EXPECT_EQ(rows[i].rin, expect[i]) << i;
        }
        if (!rows[i].separator) {
            EXPECT_EQ(rows[i].level, levels[i]) << i;
        }
    }
    EXPECT_TRUE(rows[10].separator);
    EXPECT_EQ(rows[12].rin, 0);     // no mother in the adoptive family
    EXPECT_TRUE(rows[4].marker);    // the first son has children
    EXPECT_FALSE(rows[6].marker);

    // On a real window: the rows' texts, re-centring, back, a row without a
    // person, OK.
    CFamilyListDlg* dlg = new CFamilyListDlg(nullptr);
    dlg->m_nFocus = focus;
    ASSERT_TRUE(dlg->Create(434, nullptr));
    dlg->ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg->m_list.GetCount(), 14);
    EXPECT_EQ(dlg->m_list.GetCurSel(), 2);
    CString text;
    dlg->m_list.GetText(10, text);
    EXPECT_EQ(text, CString(std::wstring(300, L'-').c_str()));
    dlg->m_list.GetText(4, text);
    EXPECT_EQ(text.Left(2), CString(L"<\t"));
    EXPECT_NE(text.Find(L"         Νίκος"), -1);   // level 4: nine blanks
    dlg->m_list.GetText(2, text);
    EXPECT_NE(text.Find(L"\t1930\t2001"), -1);
    uitest::Pump(50);
    EXPECT_TRUE(windowshot::Screenshot(dlg->m_hWnd, L"family-list.png"));

    dlg->m_list.SetCurSel(11);
    dlg->Recentre(1);              // the mother: herself, her husband and their two children
    EXPECT_EQ(dlg->m_nFocus, mother);
    EXPECT_EQ(dlg->m_nRealRows, 4);
    EXPECT_TRUE(dlg->m_bFiller);   // empty rows up to the old selection
    EXPECT_EQ(dlg->m_list.GetCount(), 12);
    dlg->SendMessage(WM_VKEYTOITEM, MAKEWPARAM(VK_END, 11), (LPARAM)dlg->m_list.m_hWnd);
    EXPECT_EQ(dlg->m_list.GetCurSel(), 3);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg->m_hWnd, IDC_FAMLIST_BACK)));
    dlg->SendMessage(WM_COMMAND, IDC_FAMLIST_BACK, 0);
    EXPECT_EQ(dlg->m_nFocus, focus);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg->m_hWnd, IDC_FAMLIST_FORWARD)));
    {
        uitest::MessageBoxCapture boxes;
        EXPECT_FALSE(dlg->Choose(10));   // the separator
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find(L"no individual"), std::wstring::npos);
    }
    EXPECT_TRUE(dlg->Choose(9));
    EXPECT_EQ(dlg->m_nFocus, sister);
    dlg->DestroyWindow();
    delete dlg;
}

TEST_F(FamilyListTest, AnUnreadablePersonEndsTheDialogAsCancel)
{
    CFamilyListDlg dlg(nullptr);
    dlg.m_nFocus = 4711;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

} // namespace
} // namespace pedtest
