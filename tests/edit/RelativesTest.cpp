// tests/edit/RelativesTest.cpp
// Choosing an existing relative and linking families: the link checks as a
// table over a small family (with the second-marriage question answered
// No through the record-number chooser), the spouse choice (316), the
// parent-links dialog (379) on 김민준's birth and adoptive families, the
// parents dialog (380) refusing and offering couples, and the sealing's
// temple and citation word. Keeps select-spouse.png, parent-links.png and
// choose-parents.png.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"
#include "tests/edit/NotesTestKit.h"
#include "tests/edit/ScreenDriving.h"

#include <functional>
#include <vector>

#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "edit/ChooseParentsDlg.h"
#include "edit/EditServices.h"
#include "edit/NotesEditorDlg.h"
#include "edit/ParentLinksDlg.h"
#include "edit/RelativeLinks.h"
#include "edit/SelectSpouseDlg.h"
#include "ui/RecordNumberDlg.h"
#include "lang/KyvRes.h"
#include "ui/AppServices.h"

using screendriving::OnDialog;

namespace {

// Grandparents, parents with two children, the mother's parents and one
// person of unknown sex.
struct SmallFamily {
    // Declared before the family, so the scope is constructed first and destroyed last, and the
    // constructor body creates its people while both exist.
    edittest::EditScope scope;
    EditFamily f;
    // Record numbers handed back by Person and Couple. The constructor fills them in an order
    // where a couple's members exist before Couple is given their numbers.
    LONG g, h, father, mother, c1, c2, mf, mm, u, fm;
    SmallFamily()
    {
        g = f.Person(L"Georgios /Papadakis/", 'M');
        h = f.Person(L"Eleni /Papadakis/", 'F');
        father = f.Person(L"Nikos /Papadakis/", 'M');
        mother = f.Person(L"Анна /Иванова/", 'F');
        c1 = f.Person(L"Dimitri /Papadakis/", 'M');
        c2 = f.Person(L"Sofia /Papadakis/", 'F');
        mf = f.Person(L"Иван /Иванов/", 'M');
        mm = f.Person(L"Мария /Иванова/", 'F');
        u = f.Person(L"Alex /Papadakis/", 'U');
        // The number of this marriage is not kept, since the checks reach the grandparents through
        // the father's record. The parents' marriage is kept in fm because the child rows of the
        // table have to name it.
        f.Couple(g, h, {father});
        fm = f.Couple(father, mother, {c1, c2});
        CMarriage m;
        // A gtest ASSERT cannot be used in a constructor, so a failed load is recorded with EXPECT
        // and construction goes on.
        EXPECT_EQ(m.Load(fm), 1);
        CString message;
        m.GetMarriageEvent().GetDate().ParseText(L"3 JUN 1961", message);
        EXPECT_EQ(m.Update(0), 1);
        // Makes the mother a child of this couple, which gives the parents' marriage a father and
        // a mother on the spouse's side as well. The rows with mf and mm rest on this.
        f.Couple(mf, mm, {mother});
    }
};

// Gives the first family in the person's list of parents, which is the preferred one, or 0 when
// the list is empty or the call reports no entries.
LONG FirstParentsFamily(LONG rin)
{
    std::vector<int32_t> parents;
    return K5_GetRelationList(parents, kRelParents, 0, rin, 0) > 0 ? parents[0] : 0;
}

} // namespace

// Runs the link check directly on a table of people, then through the two choosers, where a
// refusal arrives as a code beside the chosen number.
TEST(RelativeLinks, ChecksAsATable)
{
    SmallFamily s;
    uitest::MessageBoxCapture boxes(IDNO);
    // One call of CheckRelativeLink and its answer. For sex, 'M' or 'F' is the sex demanded and 0
    // demands none; marriage is filled in for the child rows and is 0 in the others; expected 0
    // means the link is allowed.
    struct Case {
        LONG person, chosen;
        char sex;
        int type;
        LONG marriage;
        UINT expected;
        const char* why;
    };
    // Rows can fit more than one refusal, so they also fix the order of the checks. The father
    // chosen as his own father with 'M' passes the sex check first and is then refused as himself.
    const Case cases[] = {
        {s.c1, s.mm, 'M', kLinkParent, 0, IDS_LINK_MUST_BE_MALE, "a woman asked for as father"},
        {s.c1, s.g, 'F', kLinkParent, 0, IDS_LINK_MUST_BE_FEMALE, "a man asked for as mother"},
        {s.c1, s.u, 'M', kLinkParent, 0, IDS_LINK_MUST_BE_MALE, "unknown sex fails as father"},
        {s.c1, s.u, 'F', kLinkParent, 0, IDS_LINK_MUST_BE_FEMALE, "unknown sex fails as mother"},
        {s.u, s.father, ' ', kLinkSpouse, 0, IDS_LINK_SEX_UNKNOWN, "the person's sex is not known"},
        {s.father, s.father, 'M', kLinkParent, 0, IDS_LINK_IS_SELF, "himself, once the sex passed"},
        {s.father, s.father, 0, kLinkSpouse, 0, IDS_LINK_IS_SELF, "himself as spouse"},
        {s.father, s.mother, 0, kLinkChild, s.fm, IDS_LINK_ALREADY_SPOUSE, "the wife as child of her marriage"},
        {s.father, s.c1, 0, kLinkChild, s.fm, IDS_LINK_ALREADY_CHILD, "a child again"},
        {s.father, s.g, 0, kLinkChild, s.fm, IDS_LINK_IS_FATHER, "his father as his child"},
        {s.father, s.h, 0, kLinkChild, s.fm, IDS_LINK_IS_MOTHER, "his mother as his child"},
        {s.father, s.mf, 0, kLinkChild, s.fm, IDS_LINK_IS_FATHER, "the spouse's father as child"},
        {s.father, s.mm, 0, kLinkChild, s.fm, IDS_LINK_IS_MOTHER, "the spouse's mother as child"},
        {s.father, s.c2, 'F', kLinkParent, 0, IDS_LINK_IS_CHILD, "his daughter as his mother"},
        {s.father, s.g, 'M', kLinkParent, 0, IDS_LINK_IS_FATHER, "his father once more"},
        {s.father, s.u, 0, kLinkChild, s.fm, 0, "a new child"},
        {s.c1, s.mf, 'M', kLinkParent, 0, 0, "a grandfather may be linked"},
        {s.father, s.u, 0, kLinkSpouse, 0, 0, "a new spouse"},
        {0, s.g, 'M', kLinkParent, 0, 0, "no person: only the sex counts"},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value the check is not expected to give, so the 0 compared below shows
        // that the call really wrote it.
        int answered = -1;
        // EXPECT with the row's reason lets the loop go on after a failure, so one run reports
        // each row that is wrong.
        EXPECT_EQ(CheckRelativeLink(c.person, c.chosen, c.sex, &answered, c.type, c.marriage), c.expected) << c.why;
        EXPECT_EQ(answered, 0) << c.why;
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << "no question for these";


    // A spouse once more, chosen by number: question 7191; No gives 3200,
    // and no second message follows it.
    auto chooseByNumber = [](LONG rin) {
        // The record number is captured by value because this lambda has already returned by the
        // time the dialog opens and the handler runs; a reference to rin would be dangling by
        // then.
        OnDialog<CRecordNumberDlg>([rin](CRecordNumberDlg& dlg) {
            dlg.SetDlgItemInt(IDC_RECNUM_FIELD, (UINT)rin, FALSE);
            dlg.SendMessage(WM_COMMAND, IDOK);
        });
    };
    chooseByNumber(s.mother);
    UINT code = 0;
    // The chosen number comes back even though the link was refused. A caller therefore has to
    // look at code before it uses the return value.
    EXPECT_EQ(SelectIndividualForLink(s.father, nullptr, L"Spouse", 0, &code, 1, 0, kLinkSpouse, 0), s.mother);
    EXPECT_EQ(code, (UINT)IDS_LINK_ALREADY_SPOUSE);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the question only";
    EXPECT_NE(boxes.Boxes()[0].text.find(L"Анна"), std::wstring::npos);
    // The low four bits of a message box type hold the button set and the icon sits above them. A
    // question icon with Yes and No is 0x24, and 0x24 & 0xF leaves 4, which is MB_YESNO.
    EXPECT_EQ(boxes.Boxes()[0].type & 0xF, (UINT)MB_YESNO);
    {
        uitest::MessageBoxCapture yes(IDYES);
        // Starts at 1 so that the 0 below must come from the call: the question was asked and Yes
        // leaves no refusal behind.
        int answered = 1;
        EXPECT_EQ(CheckRelativeLink(s.father, s.mother, 0, &answered, kLinkSpouse, 0), 0u) << "Yes allows it";
        EXPECT_EQ(answered, 0);
    }
    // Any other refusal is shown by the chooser: a woman as father.
    uitest::MessageBoxCapture shown(IDOK);
    CIndividual child;
    ASSERT_EQ(child.Load(s.c1), 1);
    chooseByNumber(s.mm);
    // The woman's number is returned together with the refusal, as with the spouse above, but here
    // one message box must also have appeared.
    EXPECT_EQ(ChooseExistingIndividual(&child, L"Father", 'M', &code, 1, 0, kLinkParent, 0), s.mm);
    EXPECT_EQ(code, (UINT)IDS_LINK_MUST_BE_MALE);
    ASSERT_EQ(shown.Boxes().size(), 1u);
    EXPECT_EQ(shown.Boxes()[0].text, LoadStringText(IDS_LINK_MUST_BE_MALE));
}

// Reads the dialog's lines while it is open and checks them after it has closed, then repeats the
// choice with the list cut down to marriages that lack a spouse.
TEST(SelectSpouse, LinesNewMarriageAndEmptyList)
{
    SmallFamily s;
    // Two clearly different colours, so that a single pixel of a painted line tells the normal
    // state from the selected one.
    GetOptions().m_colors[kColorNameBackground] = RGB(255, 255, 224);
    GetOptions().m_colors[kColorSelectedNameBackground] = RGB(0, 0, 128);
    // A marriage of the father with no wife. It becomes the second line of the list and is the one
    // chosen below.
    const LONG second = s.f.Couple(s.father, 0);
    CIndividual father, child;
    ASSERT_EQ(father.Load(s.father), 1);
    ASSERT_EQ(child.Load(s.c1), 1);
    {
        CIndividual none;
        // This person belongs to no marriage, so DoModal gives 0 without any handler being set up
        // to close the dialog.
        ASSERT_EQ(none.Load(s.u), 1);
        CSelectSpouseDlg empty(nullptr, &none, nullptr);
        EXPECT_EQ(empty.DoModal(), 0) << "no marriage: ends at once";
        CSelectSpouseDlg onlyOpen(nullptr, &child, nullptr);
        EXPECT_EQ(onlyOpen.DoModal(), 0);
    }
    // One line per marriage, the italic new-marriage line last.
    std::vector<std::wstring> lines;
    // Filled by the handler, because the list box no longer exists once DoModal has returned.
    DWORD_PTR lastData = 0;
    OnDialog<CSelectSpouseDlg>([&](CSelectSpouseDlg& dlg) {
        for (int i = 0; i < dlg.m_list.GetCount(); ++i) {
            CString t;
            dlg.m_list.GetText(i, t);
            lines.push_back((const wchar_t*)t);
        }
        lastData = dlg.m_list.GetItemData(dlg.m_list.GetCount() - 1);
        // Lines are painted in the name colours of the options, into a
        // memory bitmap here.
        for (UINT state : {0u, (UINT)ODS_SELECTED}) {
            HDC screen = ::GetDC(nullptr);
            HDC mem = ::CreateCompatibleDC(screen);
            // The bitmap is made from the screen DC. A new memory DC holds a one-pixel monochrome
            // bitmap, and a bitmap compatible with that would lose the colours tested below.
            HBITMAP bits = ::CreateCompatibleBitmap(screen, 300, 20);
            ::ReleaseDC(nullptr, screen);
            // The old bitmap is kept so it can be selected back before the clean-up, as GDI does
            // not delete a bitmap that is still selected into a DC.
            HGDIOBJ old = ::SelectObject(mem, bits);
            // A hand-made paint request for item 0 that covers the whole bitmap. Calling DrawItem
            // with it avoids depending on when Windows would repaint the list.
            DRAWITEMSTRUCT dis = {ODT_LISTBOX, IDC_SELSPOUSE_LIST, 0, ODA_DRAWENTIRE, state, dlg.m_list.m_hWnd, mem,
                                  {0, 0, 300, 20}, 0};
            dlg.m_list.DrawItem(&dis);
            // The point lies 5 pixels from the right edge, so it reads the background colour as
            // long as the line's text ends before it.
            EXPECT_EQ(::GetPixel(mem, 295, 10), state ? RGB(0, 0, 128) : RGB(255, 255, 224)) << state;
            ::SelectObject(mem, old);
            ::DeleteObject(bits);
            ::DeleteDC(mem);
        }
        screendriving::Screenshot(dlg.m_hWnd, L"select-spouse.png");
        // Index 1 is the marriage without a spouse, so OK must return the number kept in second.
        dlg.m_list.SetCurSel(1);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    CSelectSpouseDlg dlg(nullptr, &father, &child);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // ASSERT stops the test here if the count is wrong, since the next checks index three lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(L"Анна"), std::wstring::npos);
    // With a start position of 0, rfind can match at the very beginning alone, so this tests that
    // the line starts with the marriage's record number and a tab.
    EXPECT_EQ(lines[0].rfind(std::to_wstring(s.fm) + L"\t", 0), 0u);
    EXPECT_NE(lines[1].find(LoadStringText(IDS_NO_SPOUSE)), std::wstring::npos);
    EXPECT_NE(lines[2].find(LoadStringText(IDS_SELSPOUSE_NEW_MARRIAGE)), std::wstring::npos);
    EXPECT_EQ(lastData, 1u) << "drawn in italic";
    EXPECT_EQ(dlg.m_nResult, second);

    // Only marriages without a spouse; the new line makes a marriage with
    // him as husband unless told not to.
    for (int noCreate : {1, 0}) {
        // Counted anew in each pass, just before the dialog runs, so that the difference is due to
        // this dialog alone.
        const int before = K5_GetActiveRecordCount(kKindMarriage);
        OnDialog<CSelectSpouseDlg>([&](CSelectSpouseDlg& d) {
            EXPECT_EQ(d.m_list.GetCount(), 2) << "the open marriage and the new line";
            d.m_list.SetCurSel(1);
            d.SendMessage(WM_COMMAND, IDOK);
        });
        CSelectSpouseDlg open(nullptr, &father, nullptr);
        // Both switches are set between construction and DoModal, so they are in place before the
        // list is filled.
        open.m_bOnlyWithoutSpouse = 1;
        open.m_bNoCreate = noCreate;
        EXPECT_EQ(open.DoModal(), IDOK);
        if (noCreate) {
            // OK with a result of 0 tells the caller that the new-marriage line was chosen but no
            // record was made.
            EXPECT_EQ(open.m_nResult, 0);
            EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), before);
        } else {
            // The creating pass runs second because it leaves the father with another marriage
            // without a wife, and the count of two lines expected above would no longer hold.
            ASSERT_GT(open.m_nResult, 0);
            EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), before + 1);
            CMarriage made;
            ASSERT_EQ(made.Load(open.m_nResult), 1);
            EXPECT_EQ(made.m_nHusband, s.father);
            EXPECT_EQ(made.m_nWife, 0);
        }
    }
}

TEST(ParentLinks, HelpersOfTheDialog)
{
    // Six names go in and five come out: with false the fourth, Sealing, is dropped and Challenged
    // moves up from index 4 to index 3.
    const auto names = RelationshipNames(L"Birth|Adopted|Guardian|Sealing|Challenged|Disproved", false);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[1].first, 'a');
    EXPECT_EQ(names[2].second, L"Guardian");
    EXPECT_EQ(names[3].first, 'c') << "sealing left out";
    // The same list separated by commas. The blank, star and dash before a name are not part of
    // it, and the bar at the end adds no seventh entry.
    const auto withSealing = RelationshipNames(L" *Birth, -Adopted,Foster,Sealing,Challenged,Disproved|", true);
    ASSERT_EQ(withSealing.size(), 6u);
    EXPECT_EQ(withSealing[0].second, L"Birth") << "leading marks skipped";
    EXPECT_EQ(withSealing[3].first, 's');
    // Each record gets the number of the one after it and the last points back to the first: 7 is
    // followed by 3, 3 by 9, and 9 by 7.
    EXPECT_EQ(RingNextWords({7, 3, 9}), (std::vector<LONG>{3, 9, 7}));

    // A sealing recorded with a place keeps it when no temple code is given;
    // a code marks a temple; an empty code takes an earlier temple away.
    CSealingToParents sealing;
    sealing.GetPlace().SetText(L"Salt Lake City, Utah");
    CDate date;
    StoreSealing(sealing, date, L"");
    EXPECT_EQ(sealing.GetHasTemple(), 0);
    EXPECT_EQ(sealing.GetPlace().GetText(), CString(L"Salt Lake City, Utah"));
    // The text before the dash is taken as the code and put in capitals, so "slake - Salt Lake" is
    // stored as SLAKE.
    StoreSealing(sealing, date, L"slake - Salt Lake");
    EXPECT_EQ(sealing.GetHasTemple(), 1);
    EXPECT_EQ(sealing.GetTemple()->GetCode(), CString(L"SLAKE"));
    StoreSealing(sealing, date, L"");
    EXPECT_EQ(sealing.GetHasTemple(), 0);
}

namespace {

// 김민준 with his birth parents and his adoptive parents ('a').
struct KoreanFamily {
    edittest::EditScope scope;
    EditFamily f;
    LONG minjun, birthFather, birthMother, adoptFather, adoptMother, birth, adoptive;
    // The flag goes straight to the scope in the initializer list, so the option is settled before
    // any person or dialog exists.
    explicit KoreanFamily(bool showOrv) : scope(showOrv)
    {
        GetOptions().m_nEditMarr = 0;
        minjun = f.Person(L"민준 /김/", 'M', L"1985年4月12日");
        birthFather = f.Person(L"도윤 /김/", 'M');
        birthMother = f.Person(L"서연 /이/", 'F');
        adoptFather = f.Person(L"현우 /최/", 'M');
        adoptMother = f.Person(L"하은 /정/", 'F');
        birth = f.Couple(birthFather, birthMother, {minjun});
        adoptive = f.Couple(adoptFather, adoptMother);
        // Adds 민준 to the adoptive couple after his birth family, so this link comes second in his
        // list. The return value is the record number of the new link, which the following calls
        // read and update.
        const LONG link = K5_SetRelation(minjun, 0, kRelParents, adoptive);
        EXPECT_GT(link, 0);
        CFamilyLink l;
        // The whole record is read, changed in memory and written back, so the fields not touched
        // here keep what SetRelation stored.
        EXPECT_EQ(K5_GetRecord(link, kKindFamilyLink, &l, 0, kNavExact), 1);
        l.SetFatherRelationship('a');
        l.SetMotherRelationship('a');
        l.GetSealing().GetPlace().SetText(L"Seoul, Korea");   // a sealing recorded with a place
        EXPECT_EQ(K5_UpdateRecord(link, kKindFamilyLink, &l, 0), 1);
        // The birth family's sealing: a date and a temple.
        CFamilyLink b;
        // The first link is the birth family's, because that couple was created with him as its
        // child before the adoptive link was added.
        EXPECT_EQ(K5_GetRecord(Links()[0], kKindFamilyLink, &b, 0, kNavExact), 1);
        CString message;
        b.GetSealing().GetDate().ParseText(L"12 MAY 1990", message);
        b.GetSealing().GetTempleRef().SetCode(L"SEOUL");
        b.GetSealing().SetHasTemple(1);
        EXPECT_EQ(K5_UpdateRecord(b.GetRecordNumber(), kKindFamilyLink, &b, 0), 1);
    }
    // Reads the links from the database on every call, so results taken before and after a dialog
    // can be compared for order. The list is empty when he has no links.
    std::vector<int32_t> Links() const
    {
        std::vector<int32_t> links;
        K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), minjun, 0);
        return links;
    }
};

// The pixels a font draws for one character on a white square.
std::vector<COLORREF> GlyphPixels(HFONT font, wchar_t c)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 48, 48);
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    // The text call below fills this whole rectangle with white because of ETO_OPAQUE. Without
    // that, whatever the new bitmap held would end up in the comparison.
    RECT r = {0, 0, 48, 48};
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::ExtTextOutW(dc, 4, 4, ETO_OPAQUE, &r, &c, 1, nullptr);
    // Collected row by row, 48 times 48 or 2304 values, so two equal vectors mean that the two
    // characters were drawn exactly alike.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

// Finds an entry by the letter kept in its item data, which does not depend on the wording or
// order of the names. It gives -1 when no entry has the letter, and SetCurSel(-1) would clear the
// selection.
int ComboLetterIndex(CComboBox& combo, char letter)
{
    for (int i = 0; i < combo.GetCount(); ++i)
        if ((char)combo.GetItemData(i) == letter)
            return i;
    return -1;
}

} // namespace

// Drives one dialog through selecting, changing, citing and reordering, then compares what it
// wrote with the link order read beforehand.
TEST(ParentLinks, BirthAndAdoptiveFamiliesOfMinjun)
{
    KoreanFamily k(true);
    const std::vector<int32_t> before = k.Links();
    ASSERT_EQ(before.size(), 2u);
    CIndividual minjun;
    ASSERT_EQ(minjun.Load(k.minjun), 1);
    uitest::MessageBoxCapture boxes(IDYES);
    std::vector<std::wstring> lines;
    bool sealingShown = false;
    LONG citationAsked = -1;
    EditHooks hooks;
    // Answers 77 only when it is handed 41, so seeing 77 later proves both that the link's own
    // word was passed in and that the answer was stored.
    hooks.editCitations = [](const CitationRequest& r) -> LONG { return r.citationWord == 41 ? 77 : -1; };
    SetEditHooks(hooks);
    OnDialog<CParentLinksDlg>([&](CParentLinksDlg& dlg) {
        for (int i = 0; i < dlg.m_list.GetCount(); ++i) {
            CString t;
            dlg.m_list.GetText(i, t);
            lines.push_back((const wchar_t*)t);
        }
        // The initial value is false, so true can come only from this check while the dialog is on
        // the screen.
        sealingShown = ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_PLINKS_SEAL_DATE)) != 0;
        CString temple;
        dlg.m_temple.GetWindowText(temple);
        EXPECT_EQ(temple, CString(L"SEOUL")) << "the birth family's sealing is shown";
        // The list's font draws the parents' Hangul names, not the
        // missing-character box a private-use character gets.
        const HFONT listFont = (HFONT)dlg.m_list.SendMessage(WM_GETFONT);
        EXPECT_NE(GlyphPixels(listFont, L'\uAE40'), GlyphPixels(listFont, L'\uE000')) << "김 drawn as a box";
        screendriving::Screenshot(dlg.m_hWnd, L"parent-links.png");
        // The adoptive family: a second 'b' warns and is kept.
        dlg.m_list.SetCurSel(1);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLINKS_LIST, LBN_SELCHANGE), (LPARAM)dlg.m_list.m_hWnd);
        EXPECT_EQ(dlg.m_nSel, 1);
        EXPECT_EQ(dlg.GetSelectedLink()->GetFatherRelationship(), 'a');
        dlg.m_relation.SetCurSel(ComboLetterIndex(dlg.m_relation, 'b'));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLINKS_RELATION, CBN_SELCHANGE), (LPARAM)dlg.m_relation.m_hWnd);
        EXPECT_EQ((char)dlg.m_relation.GetItemData(dlg.m_relation.GetCurSel()), 'b') << "the choice stays";
        // No CBN_SELCHANGE follows this change, so the dialog has to read the combo box itself
        // before it saves. The 'g' checked in the record at the end shows that it does.
        dlg.m_relation.SetCurSel(ComboLetterIndex(dlg.m_relation, 'g'));
        // The citation dialog's answer is taken whatever it is.
        dlg.m_links[1].link->GetSealing().SetReferenceWord(41);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLINKS_SEAL_CITATIONS, BN_CLICKED), 0);
        citationAsked = dlg.GetSelectedLink()->GetSealing().GetReferenceWord();
        // Made preferred; the spin moves it back down and up again.
        dlg.MakePreferred();
        // The adoptive link moves from index 1 to index 0 and the selection goes with it, as it
        // does in the two moves that follow.
        EXPECT_EQ(dlg.m_nSel, 0);
        dlg.MoveSelected(+1);
        EXPECT_EQ(dlg.m_nSel, 1);
        dlg.MoveSelected(-1);
        EXPECT_EQ(dlg.m_nSel, 0);
        CString first;
        dlg.m_list.GetText(0, first);
        EXPECT_EQ(first[0], L'*');
        EXPECT_NE(first.Find(L"최"), -1) << "the adoptive family leads";
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    CParentLinksDlg dlg(&minjun, 0, nullptr);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Puts the empty hooks back, since the ones set above would otherwise stay in force after this
    // test.
    SetEditHooks(EditHooks());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(L"*\t" + std::to_wstring(k.birth) + L"\t", 0), 0u) << "the birth family first";
    EXPECT_NE(lines[0].find(L"도윤"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L"하은"), std::wstring::npos);
    EXPECT_TRUE(sealingShown) << "ShowORV shows the sealing";
    EXPECT_EQ(citationAsked, 77) << "the dialog's answer replaces the old word";
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_PLINKS_SECOND_BIRTH));
    // Read after the dialog has closed: the object still holds its links and selection, which is
    // how a caller learns the result.
    EXPECT_EQ(dlg.GetSelectedFamily(), k.adoptive) << "the caller reads the first link";

    // Written in ring order: the adoptive link first, each naming the next.
    const std::vector<int32_t> after = k.Links();
    ASSERT_EQ(after.size(), 2u);
    // The same two record numbers in swapped order: reordering rewrites the existing links instead
    // of deleting and creating them.
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(FirstParentsFamily(k.minjun), k.adoptive) << "the views show the preferred parents";
    CFamilyLink adoptive;
    ASSERT_EQ(K5_GetRecord(after[0], kKindFamilyLink, &adoptive, 0, kNavExact), 1);
    EXPECT_EQ(adoptive.GetFatherRelationship(), 'g');
    // The stored form of the ring tested with RingNextWords: the first link names the second.
    EXPECT_EQ(adoptive.GetNextOfChild(), after[1]);
    EXPECT_EQ(adoptive.GetSealing().GetHasTemple(), 0);
    EXPECT_EQ(adoptive.GetSealing().GetPlace().GetText(), CString(L"Seoul, Korea")) << "the place stays";
}

// Adds a third family and removes it again in one session, so the records must end up with the two
// links he started with.
TEST(ParentLinks, AddThroughTheParentsDialogAndRemove)
{
    KoreanFamily k(false);
    const LONG other = k.f.Person(L"Jean /Martin/", 'M');
    const LONG foster = k.f.Couple(other, 0);
    CIndividual minjun;
    ASSERT_EQ(minjun.Load(k.minjun), 1);
    uitest::MessageBoxCapture boxes(IDYES);
    // Starts as true, the opposite of the expected value, so a handler that did not run would make
    // the test fail.
    bool sealingShown = true;
    int linksAfterAdd = 0, linksAfterRemove = 0;
    CString notesCaption;
    OnDialog<CParentLinksDlg>([&](CParentLinksDlg& dlg) {
        sealingShown = ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_PLINKS_SEAL_DATE)) != 0;
        // Set up before AddLink, because that call opens the parents dialog and does not return
        // until this handler has closed it.
        OnDialog<CChooseParentsDlg>([&](CChooseParentsDlg& parents) {
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(parents.m_hWnd, IDOK))) << "no couple yet";
            EXPECT_TRUE(parents.TakeCouple(foster));
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(parents.m_hWnd, IDOK)));
            parents.SendMessage(WM_COMMAND, IDOK);
        });
        dlg.AddLink();
        linksAfterAdd = (int)dlg.m_links.size();
        // The new link is placed after the two existing ones and becomes the selected one, so
        // RemoveSelected below acts on it.
        EXPECT_EQ(dlg.m_nSel, 2);
        EXPECT_EQ(dlg.GetSelectedFamily(), foster);
        dlg.RemoveSelected();
        linksAfterRemove = (int)dlg.m_links.size();
        // His notes from here: the button is marked once he has some.
        OnDialog<CNotesDlg>([](CNotesDlg& editor) {
            notestest::Type(editor.m_hWnd, L"養子縁組は1990年。");
            editor.SendMessage(WM_COMMAND, IDOK);
        });
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLINKS_NOTES, BN_CLICKED), 0);
        dlg.GetDlgItemText(IDC_PLINKS_NOTES, notesCaption);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    CParentLinksDlg dlg(&minjun, 0, nullptr);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(sealingShown) << "no sealing without ShowORV";
    EXPECT_EQ(linksAfterAdd, 3);
    EXPECT_EQ(linksAfterRemove, 2);
    // One box in the whole session: adding the couple asked nothing, and the removal asked once
    // and was answered Yes.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_FAM_REMOVE_CHILD));
    EXPECT_EQ(k.Links().size(), 2u);
    EXPECT_EQ(notesCaption.Left(1), CString(L"*"));
    EXPECT_NE(K5_GetNoteChainHead(k.minjun, kKindIndividual), 0) << "the notes are written";
    std::vector<int32_t> children;
    // Looks from the family's side, whereas Links looks from the child's; the removal has to show
    // in both.
    K5_GetRelationList(children, kRelChildren, 0, foster, 0);
    EXPECT_TRUE(children.empty()) << "removed from the foster family";
}

TEST(ChooseParents, RefusedCouplesAndTheSecondMarriageOffer)
{
    KoreanFamily k(false);
    // A marriage with 민준 himself as the husband, which makes it a couple that cannot be taken as
    // his parents.
    const LONG own = k.f.Couple(k.minjun, 0);
    CIndividual minjun;
    ASSERT_EQ(minjun.Load(k.minjun), 1);
    for (int answer : {IDNO, IDYES}) {
        uitest::MessageBoxCapture boxes(answer);
        const int marriagesBefore = K5_GetActiveRecordCount(kKindMarriage);
        LONG taken = -1;
        OnDialog<CParentLinksDlg>([&](CParentLinksDlg& dlg) {
            OnDialog<CChooseParentsDlg>([&](CChooseParentsDlg& parents) {
                // Refused in both passes, whether the box is answered Yes or No. The record number
                // of 0 checked next shows that nothing of the refused couple stays in the dialog.
                EXPECT_FALSE(parents.TakeCouple(own)) << "he is its husband";
                EXPECT_EQ(parents.m_couple.GetRecordNumber(), 0);
                // He is already a child of this couple, so the dialog offers a second marriage of
                // the same two people. No leaves the dialog empty, and Yes creates the marriage
                // and takes it.
                const bool took = parents.TakeCouple(k.birth);
                EXPECT_EQ(took, answer == IDYES);
                taken = parents.m_couple.GetRecordNumber();
                if (answer == IDYES)
                    screendriving::Screenshot(parents.m_hWnd, L"choose-parents.png");
                // Cancelled in both passes, yet the marriage made after Yes can still be loaded
                // below, so creating it does not wait for OK.
                parents.SendMessage(WM_COMMAND, IDCANCEL);
            });
            dlg.AddLink();
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        CParentLinksDlg dlg(&minjun, 0, nullptr);
        dlg.DoModal();
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_LINK_ALREADY_SPOUSE));
        EXPECT_NE(boxes.Boxes()[1].text.find(LoadStringText(IDS_CHPAR_DUPLICATE_MARRIAGE)), std::wstring::npos);
        if (answer == IDNO) {
            EXPECT_EQ(taken, 0);
            EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), marriagesBefore);
        } else {
            EXPECT_GT(taken, 0);
            EXPECT_NE(taken, k.birth);
            CMarriage second;
            ASSERT_EQ(second.Load(taken), 1);
            EXPECT_EQ(second.m_nHusband, k.birthFather);
            EXPECT_EQ(second.m_nWife, k.birthMother);
        }
    }
}

// Builds a couple one parent at a time, then tries a choice that is refused, and checks that the
// couple survives it and is linked.
TEST(ChooseParents, ExistingFatherNewMotherAndTheChildRefusedByNumber)
{
    KoreanFamily k(false);
    const LONG jean = k.f.Person(L"Jean /Martin/", 'M');
    CIndividual minjun;
    ASSERT_EQ(minjun.Load(k.minjun), 1);
    uitest::MessageBoxCapture boxes(IDOK);
    LONG couple = 0;
    CString father, mother;
    OnDialog<CParentLinksDlg>([&](CParentLinksDlg& dlg) {
        OnDialog<CChooseParentsDlg>([&](CChooseParentsDlg& parents) {
            // An existing father by number: a new marriage of him alone.
            OnDialog<CRecordNumberDlg>([jean](CRecordNumberDlg& chooser) {
                chooser.SetDlgItemInt(IDC_RECNUM_FIELD, (UINT)jean, FALSE);
                chooser.SendMessage(WM_COMMAND, IDOK);
            });
            parents.ChooseExistingParent(true);
            EXPECT_EQ(parents.m_couple.m_nHusband, jean);
            // A new mother joins that couple.
            screendriving::OnEditScreen([](CEditIndividualDlg& screen) {
                // Types a name and leaves the sex alone, so the 'F' found in the record later must
                // have been set by AddNewParent(false).
                screendriving::TypeIntoField(screen, screen.m_person.FindNameAttribute(kNamePrimary),
                                             L"Claire /Martin/");
            });
            parents.AddNewParent(false);
            // The child himself by number is refused.
            OnDialog<CRecordNumberDlg>([&](CRecordNumberDlg& chooser) {
                EXPECT_EQ(chooser.m_nMarriageMode, 1) << "it starts on the couple";
                ::CheckRadioButton(chooser.m_hWnd, IDC_RECNUM_INDIVIDUALS, IDC_RECNUM_MARRIAGES, IDC_RECNUM_INDIVIDUALS);
                // CheckRadioButton moves the mark without sending BN_CLICKED, so the click is
                // reported by hand. The chooser opens on marriages, and without the switch the
                // number would be looked up as a marriage.
                chooser.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RECNUM_INDIVIDUALS, BN_CLICKED));
                chooser.SetDlgItemInt(IDC_RECNUM_FIELD, (UINT)k.minjun, FALSE);
                chooser.SendMessage(WM_COMMAND, IDOK);
            });
            parents.ChooseByNumber();
            // Read after the refused choice, so the number and the two names show that the refusal
            // left the couple as it was.
            couple = parents.m_couple.GetRecordNumber();
            parents.GetDlgItemText(IDC_CHPAR_FATHER, father);
            parents.GetDlgItemText(IDC_CHPAR_MOTHER, mother);
            parents.SendMessage(WM_COMMAND, IDOK);
        });
        dlg.AddLink();
        EXPECT_EQ(dlg.m_links.size(), 3u);
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    CParentLinksDlg dlg(&minjun, 0, nullptr);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_GT(couple, 0);
    CMarriage m;
    ASSERT_EQ(m.Load(couple), 1);
    EXPECT_EQ(m.m_nHusband, jean);
    ASSERT_GT(m.m_nWife, 0);
    CIndividual claire;
    ASSERT_EQ(claire.Load(m.m_nWife), 1);
    EXPECT_EQ(claire.GetNameText(kNamePrimary), CString(L"Claire /Martin/"));
    EXPECT_EQ(claire.GetSexLetter(), 'F') << "the mother's sex is preset";
    EXPECT_NE(father.Find(L"Jean"), -1);
    EXPECT_NE(mother.Find(L"Claire"), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_LINK_IS_SELF));
    EXPECT_EQ(k.Links().size(), 3u) << "the new family is linked";
    // The API fills a vector of int32_t while the record numbers are LONG, a different type on
    // Windows, so the list is copied into a vector that can be compared.
    const std::vector<LONG> children = [&] {
        std::vector<int32_t> c;
        K5_GetRelationList(c, kRelChildren, 0, couple, 0);
        return std::vector<LONG>(c.begin(), c.end());
    }();
    // The braces make a vector with one element, his record number; parentheses would make a
    // vector of that many zeros.
    EXPECT_EQ(children, std::vector<LONG>{k.minjun});
}
