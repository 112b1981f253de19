// tests/edit/CitationOverviewTest.cpp
// The citation overview: what is collected from a family file made through
// K5_ and in which order (ordinances only while they are shown), the pages
// with their headings and numbering over the whole collection, pages of
// about 60,000 characters, and the dialog on a real window.
#include "tests/edit/EditTestKit.h"
#include "tests/edit/EditFamily.h"

#include <functional>
#include <string>

#include "db/model/FamilyLink.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/CitationOverviewDlg.h"
#include "lang/KyvRes.h"

namespace {

// A family of three generations with sources in Japanese and French and
// citations on every part of one granddaughter and one marriage.
struct CitedFamily : EditFamily {
    CitedFamily()
    {
        const LONG sato = Person(L"佐藤 /健一/", 'M', L"12 Apr 1898");
        const LONG marie = Person(L"Marie /Dubois/", 'F', L"3 Jun 1901");
        const LONG hiroshi = Person(L"佐藤 /博/", 'M', L"5 Jan 1925");
        const LONG claire = Person(L"Claire /Lefèvre/", 'F', L"8 Feb 1927");
        aiko = Person(L"佐藤 /愛子/ Lefèvre", 'F', L"21 Mar 1952", L"2 Nov 2019");
        Couple(sato, marie, {hiroshi});
        couple = Couple(hiroshi, claire, {aiko});
        // A second family the granddaughter is a child of (adopted).
        Couple(Person(L"Jean /Moreau/", 'M'), Person(L"Hélène /Moreau/", 'F'), {aiko});
        koseki = Source(L"戸籍謄本 佐藤家", L"新宿区役所");
        registre = Source(L"Registre d'état civil de Lyon", L"Archives municipales");
        const LONG school = EventType(L"卒業", 1, 0, 1, 0);
        const LONG move = EventType(L"Déménagement", 1, 0, 1, 0);
        graduation = UserEvent(aiko, school, L"1974", L"東京");
        moving = UserEvent(aiko, move, L"1980", L"Lyon");
        secondMove = UserEvent(aiko, move, L"1990", L"Paris");
        std::vector<int32_t> links;
        K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), aiko, 0);
        EXPECT_EQ(links.size(), 2u);
        firstLink = links.size() > 0 ? links[0] : 0;
        secondLink = links.size() > 1 ? links[1] : 0;
        CUserEvent engagement(couple, 'M', EventType(L"婚約", 1, 0, 1, 0));
        engagement.SetOwnerLetter('M');
        wedding = K5_AddRecord(kKindEvent, 0, &engagement);
        K5_LinkRecord(wedding, kKindEvent, couple, 'M', 0, 1);
    }
    LONG Source(const wchar_t* title, const wchar_t* author)
    {
        SourceRecord s;
        s.m_title = title;
        s.m_author = author;
        return K5_AddRecord(kKindSource, 0, RecordRef(&s));
    }
    // One citation on every part of the granddaughter, added out of order,
    // two on the birth, and the marriage's parts.
    void CiteEverything()
    {
        Cite(registre, aiko, 'R', L"p. 9");
        Cite(koseki, aiko, 'B', L"第1頁");
        Cite(registre, secondLink, 'p', L"p. 12");
        Cite(koseki, aiko, 'A', L"第7頁");
        Cite(registre, moving, 'U', L"p. 3");
        Cite(koseki, aiko, 'I', L"第2頁");
        Cite(koseki, aiko, 'B', L"第3頁");
        Cite(registre, aiko, 'D', L"p. 8");
        Cite(koseki, graduation, 'U', L"第4頁");
        Cite(registre, firstLink, 'p', L"p. 11");
        Cite(registre, aiko, 'C', L"p. 5");
        Cite(koseki, aiko, 'E', L"第6頁");
        Cite(registre, secondMove, 'U', L"p. 4");
        Cite(registre, wedding, 'U', L"p. 20");
        Cite(koseki, couple, 'S', L"第21頁");
        Cite(koseki, couple, 'G', L"第22頁");
        Cite(koseki, couple, 'M', L"第23頁");
    }
    LONG aiko = 0, couple = 0, koseki = 0, registre = 0, graduation = 0, moving = 0, secondMove = 0, wedding = 0;
    LONG firstLink = 0, secondLink = 0;
};

std::string Letters(const std::vector<CollectedCitation>& list)
{
    std::string out;
    for (const CollectedCitation& c : list)
        out += (char)c.owner;
    return out;
}

} // namespace

TEST(CitationOverview, CollectsInOrderWithOrdinancesOnlyWhenShown)
{
    edittest::EditScope scope;
    CitedFamily f;
    EXPECT_TRUE(CollectCitations(f.aiko, 'I', true).empty()) << "no citations yet";
    f.CiteEverything();
    const auto all = CollectCitations(f.aiko, 'I', true);
    EXPECT_EQ(Letters(all), "IBBCUUUDRAEpp");
    EXPECT_EQ(Letters(CollectCitations(f.aiko, 'I', false)), "IBBCUUUDR");
    // The custom events in the person's order, each its own owner; the
    // family links each theirs.
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all[4].ownerNumber, f.graduation);
    EXPECT_EQ(all[5].ownerNumber, f.moving);
    EXPECT_EQ(all[6].ownerNumber, f.secondMove);
    EXPECT_EQ(all[11].ownerNumber, f.firstLink);
    EXPECT_EQ(all[12].ownerNumber, f.secondLink) << "every family link, not only the first";
    EXPECT_EQ(Letters(CollectCitations(f.couple, 'M', true)), "MGSV");
    EXPECT_EQ(Letters(CollectCitations(f.couple, 'M', false)), "MGV");
    EXPECT_TRUE(CollectCitations(9999, 'I', true).empty()) << "a record that cannot be read";
}

TEST(CitationOverview, HeadingsAndNumberingOverPages)
{
    // Owners: two citations of one birth, two custom events of the same type
    // (each its own heading), then a death.
    std::vector<CollectedCitation> list = {
        {1, L'B', 7}, {2, L'B', 7}, {3, L'U', 40}, {4, L'U', 41}, {5, L'D', 7}};
    auto heading = [](const CollectedCitation& c) { return CString(std::wstring(1, c.owner).c_str()); };
    auto text = [](const CollectedCitation& c) { return CString(std::wstring(10, L'a' + (wchar_t)c.citation).c_str()); };
    CCitationPages whole(list, kCitationPageLimit, heading, text);
    ASSERT_TRUE(whole.BuildPage(0));
    EXPECT_EQ(std::wstring(whole.Text()),
              L"B:\r\n\r\n1. bbbbbbbbbb\r\n\r\n2. cccccccccc\r\n\r\n"
              L"U:\r\n\r\n3. dddddddddd\r\n\r\nU:\r\n\r\n4. eeeeeeeeee\r\n\r\n"
              L"D:\r\n\r\n5. ffffffffff\r\n\r\n");
    EXPECT_TRUE(whole.IsSinglePage());
    EXPECT_FALSE(whole.Next());

    // Pages of at most 70 characters: each page starts with its heading and
    // the numbers run on.
    CCitationPages paged(list, 70, heading, text);
    std::vector<std::wstring> pages;
    ASSERT_TRUE(paged.BuildPage(0));
    do {
        EXPECT_LE(paged.Text().GetLength(), 70);
        pages.push_back((const wchar_t*)paged.Text());
    } while (paged.Next());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], L"B:\r\n\r\n1. bbbbbbbbbb\r\n\r\n2. cccccccccc\r\n\r\nU:\r\n\r\n3. dddddddddd\r\n\r\n");
    EXPECT_EQ(pages[1], L"U:\r\n\r\n4. eeeeeeeeee\r\n\r\nD:\r\n\r\n5. ffffffffff\r\n\r\n");
    EXPECT_FALSE(paged.HasNext());
    ASSERT_TRUE(paged.Previous());
    EXPECT_EQ(std::wstring(paged.Text()), pages[0]) << "back builds the same page";
    EXPECT_FALSE(paged.Previous());
    ASSERT_TRUE(paged.Next());
    EXPECT_EQ(std::wstring(paged.Text()), pages[1]);
}

TEST(CitationOverview, LongCollectionsMakePagesOfTheLimit)
{
    std::vector<CollectedCitation> list;
    for (LONG i = 1; i <= 3000; ++i)
        list.push_back({i, L'U', i / 7});
    auto heading = [](const CollectedCitation&) { return CString(L"ÉVÉNEMENT"); };
    auto text = [](const CollectedCitation& c) {
        // One citation far longer than a page: it is cut, not dropped.
        return CString(c.citation == 1500 ? std::wstring(200000, L'x').c_str() : std::wstring(80, L'y').c_str());
    };
    CCitationPages pages(list, kCitationPageLimit, heading, text);
    ASSERT_TRUE(pages.BuildPage(0));
    size_t total = 0;
    int count = 0, numbered = 0, short_ = 0;
    do {
        ++count;
        const std::wstring page = (const wchar_t*)pages.Text();
        EXPECT_LE(page.size(), kCitationPageLimit);
        short_ += page.size() < kCitationPageLimit - 200;
        total += page.size();
        for (size_t at = page.find(L". "); at != std::wstring::npos; at = page.find(L". ", at + 2))
            ++numbered;
        if (count > 20)
            break;
    } while (pages.Next());
    EXPECT_EQ(numbered, 3000) << "every citation appears once";
    // 3000 lines of about 90 characters and one cut to a page: three pages
    // before the long one, its own, three after.
    EXPECT_EQ(count, 7);
    EXPECT_EQ(short_, 2) << "only the page before the cut citation and the last are not filled";
    EXPECT_GT(total, 3000u * 80);
}

TEST(CitationOverview, DialogShowsPagesAndScreenshot)
{
    edittest::EditScope scope(true);
    CitedFamily f;
    std::wstring empty;
    bool previousShown = true, nextShown = true;
    {
        CCitationOverviewDlg dlg(f.aiko, 'I', L"佐藤 愛子 Lefèvre", nullptr);
        uitest::RunSoon([&] {
            HWND h = dlg.m_hWnd;
            wchar_t text[100] = L"?";
            GetDlgItemTextW(h, IDC_CO_TEXT, text, 100);
            empty = text;
            previousShown = IsWindowVisible(GetDlgItem(h, IDC_CO_PREVIOUS)) != FALSE;
            nextShown = IsWindowVisible(GetDlgItem(h, IDC_CO_NEXT)) != FALSE;
            PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
        dlg.DoModal();
    }
    EXPECT_EQ(empty, L"") << "a person without citations";
    EXPECT_FALSE(previousShown);
    EXPECT_FALSE(nextShown);

    f.CiteEverything();
    CCitationOverviewDlg dlg(f.aiko, 'I', L"佐藤 愛子 Lefèvre", nullptr);
    std::wstring shown, title;
    DWORD selStart = 0, selEnd = 0, length = 1;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        HWND field = GetDlgItem(h, IDC_CO_TEXT);
        std::vector<wchar_t> text(GetWindowTextLengthW(field) + 1);
        GetWindowTextW(field, text.data(), (int)text.size());
        shown = text.data();
        wchar_t label[100] = L"";
        GetDlgItemTextW(h, IDC_CO_TITLE, label, 100);
        title = label;
        SendMessageW(field, EM_SETSEL, 0, 5);
        SetFocus(GetDlgItem(h, IDCANCEL));
        SetFocus(field);   // the focus takes the selection away again
        SendMessageW(field, EM_GETSEL, (WPARAM)&selStart, (LPARAM)&selEnd);
        length = (DWORD)GetWindowTextLengthW(field);
        SendMessageW(field, WM_VSCROLL, SB_TOP, 0);   // the screenshot shows the first lines
        uitest::Pump(50);
        windowshot::Screenshot(h, L"citation-overview.png");
        PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    dlg.DoModal();
    EXPECT_EQ(title, L"佐藤 愛子 Lefèvre");
    EXPECT_EQ(shown.find(L"INDIVIDUAL:\r\n\r\n1. "), 0u) << shown.substr(0, 80);
    EXPECT_NE(shown.find(L"BIRTH:\r\n\r\n2. "), std::wstring::npos);
    EXPECT_NE(shown.find(L"\r\n\r\n3. "), std::wstring::npos) << "the second birth citation under the same heading";
    EXPECT_NE(shown.find(L"卒業:\r\n\r\n5. "), std::wstring::npos) << "a custom event under its type's title";
    EXPECT_NE(shown.find(L"DÉMÉNAGEMENT:\r\n\r\n6. "), std::wstring::npos);
    EXPECT_NE(shown.find(L"DÉMÉNAGEMENT:\r\n\r\n7. "), std::wstring::npos) << "another event of the type: a new heading";
    EXPECT_NE(shown.find(L"SEALING TO PARENTS:\r\n\r\n13. "), std::wstring::npos);
    EXPECT_NE(shown.find(L"戸籍謄本 佐藤家"), std::wstring::npos) << "the citation's report text";
    EXPECT_EQ(selStart, length) << "no selection: the caret at the end";
    EXPECT_EQ(selEnd, length);
}
