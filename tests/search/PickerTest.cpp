// tests/search/PickerTest.cpp
// The paged pickers: the page and scroll scale over a long range (a
// counted source, no family file), and on real windows over a family with
// accented, Greek, Cyrillic and Japanese names the person picker (both
// orders, lookup by RIN and by name, keys, scroll bar, OK and Cancel), the
// marriage list and the Soundex calculator; screenshots kept as artefacts.
#include "db/model/Marriage.h"
#include "lang/KyvRes.h"
#include "search/IndividualListWnd.h"
#include "search/ListPager.h"
#include "search/MarriageListWnd.h"
#include "search/SearchPickers.h"
#include "search/SearchServices.h"
#include "search/SoundexDlg.h"
#include "tests/search/DialogTestKit.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/ui/UiTestSupport.h"
#include "db/engine/K5FileHooks.h"
#include "ui/Options.h"
#include "ui/SelectionDialogs.h"
#include "tests/search/SearchBindings.h"

#include <gtest/gtest.h>
#include <imm.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace searchui;

// Positions 1..count where every position divisible by `gap` is missing.
class CountedSource : public PagerSource {
public:
    CountedSource(LONG count, LONG gap) : m_count(count), m_gap(gap) {}
    LONG Step(LONG pos, Navigation nav) const override
    {
        const int dir = nav == kNavThisOrPrevious || nav == kNavPrevious ? -1 : 1;
        if (nav == kNavNext || nav == kNavPrevious) pos += dir;
        for (; pos >= 1 && pos <= m_count; pos += dir)
            if (m_gap == 0 || pos % m_gap != 0) return pos;
        return 0;
    }
    LONG RecordAt(LONG pos) const override { return pos * 10; }

private:
    LONG m_count, m_gap;
};

std::vector<LONG> Positions(const CListPager& p)
{
    std::vector<LONG> out;
    for (const CListPager::Entry& e : p.Page()) out.push_back(e.pos);
    return out;
}

TEST(ListPager, PagesKeepSixteenEntriesAndSkipGaps)
{
    CountedSource source(40, 5);   // 5, 10, ... missing: 32 entries
    CListPager p;
    p.SetRange(&source, 1, 39);
    p.FillFrom(1);
    ASSERT_EQ(p.Page().size(), 16u);
    EXPECT_EQ(p.Page()[4].pos, 6) << "a missing position is skipped";
    EXPECT_EQ(p.Page()[4].record, 60);
    EXPECT_TRUE(p.AtLow());
    EXPECT_FALSE(p.LineUp()) << "nothing above low";

    // Filling from near the end tops the page up from above.
    p.FillFrom(37);
    EXPECT_EQ(p.Page().size(), 16u);
    EXPECT_EQ(p.Page().back().pos, 39);
    EXPECT_TRUE(p.AtHigh());
    EXPECT_FALSE(p.LineDown());

    p.FillEndingAt(20);   // 20 is missing: the page ends at 19
    EXPECT_EQ(p.Page().back().pos, 19);
    EXPECT_EQ(p.Page().size(), 16u);
    ASSERT_TRUE(p.LineDown());
    EXPECT_EQ(p.Page().back().pos, 21);
    EXPECT_EQ(p.Page().size(), 16u);
    EXPECT_EQ(p.LineOf(21), 15);
    EXPECT_EQ(p.LineOf(20), -1);
}

TEST(ListPager, ScrollScaleAndThumb)
{
    struct Case {
        LONG count;
        LONG max, scale;
    };
    const Case cases[] = {{1, 0, 1}, {16, 0, 1}, {17, 1, 1}, {32783, 32767, 1}, {32784, 16384, 2}, {100000, 24996, 4}};
    for (const Case& c : cases) {
        CountedSource source(c.count, 0);
        CListPager p;
        p.SetRange(&source, 1, c.count);
        p.FillFrom(1);
        EXPECT_EQ(p.Scale(), c.scale) << c.count;
        EXPECT_EQ(p.ScrollMax(), c.max) << c.count;
        EXPECT_LE(p.ScrollMax(), 32767) << c.count;
        EXPECT_EQ(p.Thumb(), 0);
        p.ScrollTo(p.ScrollMax());
        EXPECT_EQ(p.Page().back().pos, c.count) << "the thumb at max shows the last page";
        EXPECT_EQ(p.Thumb(), p.ScrollMax());
        EXPECT_EQ(p.Page().size(), (size_t)std::min<LONG>(c.count, 16));
    }
    CountedSource source(100000, 0);
    CListPager p;
    p.SetRange(&source, 1, 100000);
    p.ScrollTo(1000);
    EXPECT_EQ(p.Page().front().pos, 4001) << "thumb times the scale";
    EXPECT_EQ(p.Thumb(), 1000);
}

// A family of four generations with names in several scripts; some
// records deleted so that the record numbers have gaps.
struct PickerFamily : SearchTestFamily {
    std::vector<LONG> people;
    LONG taro, hanako, ichiro, anna, zoe, sergei, elise, mateo, mar1, mar2;
    PickerFamily()
    {
        taro = Person(L"太郎 /山田/", 'M');
        hanako = Person(L"花子 /鈴木/", 'F');
        ichiro = Person(L"一郎 /山田/", 'M');
        anna = Person(L"Anna /Müller/", 'F');
        const LONG gone = Person(L"Gone /Away/", 'M');
        zoe = Person(L"Ζωή /Παππᾶ/", 'F');
        sergei = Person(L"Сергей /Иванов/", 'M');
        elise = Person(L"Élise /Dupont/", 'F');
        mateo = Person(L"Mateo /Yamada/", 'M');
        mar1 = Couple(taro, hanako, {ichiro});
        mar2 = Couple(ichiro, anna, {mateo});
        Couple(sergei, zoe, {elise});
        for (int i = 0; i < 20; ++i) Person((L"Kind" + std::to_wstring(i) + L" /Ångström/").c_str(), i % 2 ? 'F' : 'M');
        EXPECT_EQ(K5_DeleteRecord(gone, kKindIndividual), 1);
        K5_InstallFileHooks();
        K5_InstallRecordCalls();
        InstallSearchPickers();
    }
};

// The edit screen as the shell installs it: renames the person.
int RenameOnEdit(CWnd*, LONG rin, UINT titleId)
{
    CIndividual ind;
    if (titleId != 7078 || K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1) return 0;
    ind.SetNameText(L"Сергей Петрович /Иванов/", kNamePrimary, 1);
    return K5_UpdateRecord(rin, kKindIndividual, &ind, 0);
}

CIndividualListWnd* PickerOf(HWND h) { return static_cast<CIndividualListWnd*>(CWnd::FromHandlePermanent(h)); }

TEST(IndividualList, RecordNumberOrderLookupKeysAndOk)
{
    LanguageLibraryScope english;
    PickerFamily f;
    uitest::MessageBoxCapture boxes;
    GetOptions().m_nSortDef = 0;
    CIndividualListDlg call;
    call.m_nStartRIN = f.zoe;
    const INT_PTR result = RunCall(call, [&](HWND h) {
        CIndividualListWnd* w = PickerOf(h);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_list.GetCount(), 16);
        EXPECT_EQ(w->CurrentRecord(), f.zoe) << "the initial person is selected";
        EXPECT_STREQ(Text(h, IDC_INDLIST_LOOKUP), std::to_wstring(f.zoe).c_str());
        EXPECT_EQ(Line(w->m_list, 0), L" \t1\t山田, 太郎\t") << "mark, RIN, surname-first name, event";
        EXPECT_EQ(w->m_pager.LineOf(5), -1) << "the deleted record has no line";
        EXPECT_STREQ(Text(h, IDC_INDLIST_NAME), L"Ζωή Παππᾶ");
        EXPECT_STREQ(Text(h, IDC_INDLIST_SEX), L"Female");

        // A RIN above the last selects the last; an empty field the first.
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"9999");
        EXPECT_EQ(w->CurrentRecord(), 29);
        EXPECT_TRUE(w->m_pager.AtHigh());
        EXPECT_STREQ(Text(h, IDC_INDLIST_LOOKUP), L"9999") << "the typed text stays";
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"");
        EXPECT_EQ(w->CurrentRecord(), 1);
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"5");   // deleted: the next one
        EXPECT_EQ(w->CurrentRecord(), 6);
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, std::to_wstring(f.elise).c_str());
        EXPECT_STREQ(Text(h, IDC_INDLIST_FATHER), L"Сергей Иванов-7") << "name with RIN";
        EXPECT_STREQ(Text(h, IDC_INDLIST_MOTHER), L"Ζωή Παππᾶ-6");

        // Keys: End, Home, Page Down past the page.
        EXPECT_EQ(w->OnListKey(VK_END), -2);
        EXPECT_EQ(w->CurrentRecord(), 29);
        EXPECT_EQ(w->OnListKey(VK_DOWN), -2);
        EXPECT_EQ(w->CurrentRecord(), 29) << "nothing below the last";
        w->OnListKey(VK_HOME);
        EXPECT_EQ(w->CurrentRecord(), 1);
        w->OnListKey(VK_NEXT);
        EXPECT_EQ(w->CurrentRecord(), 18) << "12 line-downs possible, the caret moves down by the other 4";
        w->OnListKey(VK_UP);
        EXPECT_EQ(w->CurrentRecord(), 17);

        // The scroll bar: bottom, then top.
        ::SendMessageW(h, WM_VSCROLL, SB_BOTTOM, (LPARAM)::GetDlgItem(h, IDC_INDLIST_SCROLL));
        EXPECT_TRUE(w->m_pager.AtHigh());
        ::SendMessageW(h, WM_VSCROLL, SB_TOP, (LPARAM)::GetDlgItem(h, IDC_INDLIST_SCROLL));
        EXPECT_TRUE(w->m_pager.AtLow());
        EXPECT_EQ(w->m_list.GetCurSel(), w->m_pager.LineOf(17)) << "the current person keeps his line";

        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, std::to_wstring(f.sergei).c_str());
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_INDLIST_EDIT))) << "no edit screen installed";
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(call.m_nChosenRIN, f.sergei);
    EXPECT_EQ(call.m_nOptions[1], 0) << "nothing changed";

    // With the edit screen installed, Edit rewrites the person's line.
    ScopedValue<EditIndividualFn> screen(searchbind::g_editIndividual, RenameOnEdit);
    call.m_nStartRIN = f.sergei;
    call.m_nOptions[0] = 1;   // edit permission
    RunCall(call, [&](HWND h) {
        CIndividualListWnd* w = PickerOf(h);
        ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDC_INDLIST_EDIT)));
        Click(h, IDC_INDLIST_EDIT);
        EXPECT_EQ(Line(w->m_list, w->m_nLine), L" \t7\tИванов, Сергей Петрович\t");
        EXPECT_STREQ(Text(h, IDC_INDLIST_NAME), L"Сергей Петрович Иванов");
    });
    EXPECT_EQ(call.m_nOptions[1], 1) << "the caller learns that a person changed";
    EXPECT_EQ(call.m_nChosenRIN, 0) << "Cancel";
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The lookup field's IME conversion: true when it takes native input.
bool LookupTakesNativeInput(HWND h)
{
    HWND field = ::GetDlgItem(h, IDC_INDLIST_LOOKUP);
    HIMC imc = ::ImmGetContext(field);
    EXPECT_NE(imc, nullptr);
    DWORD conversion = 0, sentence = 0;
    if (imc) {
        ::ImmGetConversionStatus(imc, &conversion, &sentence);
        ::ImmReleaseContext(field, imc);
    }
    return (conversion & IME_CMODE_NATIVE) != 0;
}

TEST(IndividualList, LookupKeysPageTheListHelpImeAndDeleteCutsTheHistory)
{
    LanguageLibraryScope english;
    PickerFamily f;
    GetOptions().m_nSortDef = 0;
    searchbind::g_forgotten.clear();
    CIndividualListDlg call;
    call.m_nStartRIN = 1;
    call.m_nOptions[0] = 1;   // edit permission: Delete is offered
    RunCall(call, [&](HWND h) {
        CIndividualListWnd* w = PickerOf(h);
        ASSERT_NE(w, nullptr);
        HWND lookup = ::GetDlgItem(h, IDC_INDLIST_LOOKUP);
        ::SetFocus(lookup);
        // Keys typed in the lookup field move the list, which takes the focus.
        const struct { UINT vk; LONG rin; } keys[] = {{VK_NEXT, 18}, {VK_UP, 17}, {VK_DOWN, 18}, {VK_PRIOR, 1}};
        for (const auto& k : keys) {
            ::SetFocus(lookup);
            ::SendMessageW(lookup, WM_KEYDOWN, k.vk, 0);
            uitest::Pump(100);
            EXPECT_EQ(w->CurrentRecord(), k.rin) << "key " << k.vk;
            EXPECT_EQ(::GetFocus(), w->m_list.m_hWnd);
        }
        // Numbers are typed without the IME, names with it.
        EXPECT_FALSE(LookupTakesNativeInput(h));
        Click(h, IDC_INDLIST_BY_NAME);
        EXPECT_TRUE(LookupTakesNativeInput(h));
        EXPECT_EQ(::GetFocus(), lookup) << "the user types on in the field";
        Click(h, IDC_INDLIST_BY_RIN);
        EXPECT_FALSE(LookupTakesNativeInput(h));

        // Help opens the plain picker's topic.
        {
            uitest::HelpCapture help;
            Click(h, ID_HELP);
            ASSERT_FALSE(help.Calls().empty());
            EXPECT_EQ(uitest::HelpIdOf(help.Calls().back()), (DWORD)(0x20000 + IDHD_INDIVIDUAL_LIST));
        }

        // A deleted person leaves the navigation history.
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, std::to_wstring(f.elise).c_str());
        uitest::MessageBoxCapture ok(IDOK);
        Click(h, IDC_INDLIST_DELETE);
        EXPECT_EQ(K5_GetRIN(f.elise, kRinIndividual, kNavExact), 0) << "deleted";
        EXPECT_EQ(searchbind::g_forgotten, std::vector<LONG>{f.elise});
    });

    // Marking and ordinance marking have their own help topics.
    const struct { int marking, ordinance; UINT help; } modes[] = {
        {1, 0, IDHD_INDIVIDUAL_MARKING}, {1, 1, IDHD_INDIVIDUAL_ORDINANCE}};
    for (const auto& m : modes) {
        CIndividualListDlg marking;
        marking.m_nStartRIN = 1;
        marking.m_bMarkingMode = m.marking;
        marking.m_bOrdinanceMode = m.ordinance;
        marking.m_nShowPanel = 1;
        RunCall(marking, [&](HWND h) {
            uitest::HelpCapture help;
            Click(h, ID_HELP);
            ASSERT_FALSE(help.Calls().empty());
            EXPECT_EQ(uitest::HelpIdOf(help.Calls().back()), (DWORD)(0x20000 + m.help)) << m.ordinance;
        });
    }
}

TEST(IndividualList, NameOrderLookupStaysOpenOnTheNearestEntry)
{
    LanguageLibraryScope english;
    PickerFamily f;
    uitest::MessageBoxCapture boxes;
    GetOptions().m_nSortDef = 1;
    CIndividualListDlg call;
    call.m_nStartRIN = f.mateo;
    const INT_PTR result = RunCall(call, [&](HWND h) {
        CIndividualListWnd* w = PickerOf(h);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_nOrder, 1);
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_INDLIST_BY_NAME), (UINT)BST_CHECKED);
        EXPECT_EQ(w->CurrentRecord(), f.mateo);
        EXPECT_STREQ(Text(h, IDC_INDLIST_LOOKUP), L"Yamada, Mateo");

        // "surname, given" and "surname|given" find the same person.
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"Dupont, É");
        EXPECT_EQ(w->CurrentRecord(), f.elise);
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"Müller|Anna");
        EXPECT_EQ(w->CurrentRecord(), f.anna);
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"Παππᾶ");
        EXPECT_EQ(w->CurrentRecord(), f.zoe);

        // A name that is in no entry: the window stays open on the next one.
        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"Zzz, Zzz");
        EXPECT_TRUE(::IsWindowVisible(h)) << "no Cancel for a name that is not in the index";
        EXPECT_EQ(w->CurrentRecord(), f.zoe);

        ::SetDlgItemTextW(h, IDC_INDLIST_LOOKUP, L"Иванов");
        Screenshot(h, L"person-picker-lookup.png");
        // Back to record numbers keeps the person.
        Click(h, IDC_INDLIST_BY_RIN);
        EXPECT_EQ(w->m_nOrder, 0);
        EXPECT_EQ(w->CurrentRecord(), f.sergei);
        EXPECT_EQ(GetOptions().m_nSortDef, 0) << "the order chosen is kept";
        ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(call.m_nChosenRIN, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A caller's name text finds the person when the person it gives is gone
// (the record-number field of another dialog passes both): the page opens
// at the entry the name text finds, that entry is taken as the chosen
// person when the caller asks for it, else the line of the person given
// stands at the end of the page. The lookup is the one the name field uses.
TEST(IndividualList, NameTextFindsTheEntryAndTakesItOverWhenAsked)
{
    LanguageLibraryScope english;
    PickerFamily f;
    uitest::MessageBoxCapture boxes;
    GetOptions().m_nSortDef = 1;
    const LONG gone = f.Person(L"Élise /Dupont-Gone/", 'F');
    ASSERT_EQ(K5_DeleteRecord(gone, kKindIndividual), 1);
    const struct { const wchar_t* text; int take; LONG chosen; } cases[] = {
        {L"Dupont, Élise", 1, f.elise},
        {L"Dupont|Élise", 1, f.elise},
        {L"Dupont, Élise", 0, 0},   // the last line: the person given is not on the page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.take);
        CIndividualListDlg call;
        call.m_nStartRIN = gone;
        call.m_strText2 = c.text;
        call.m_nOptions[2] = c.take;
        LONG current = 0;
        const INT_PTR result = RunCall(call, [&](HWND h) {
            CIndividualListWnd* w = PickerOf(h);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->m_nOrder, 1);
            EXPECT_GE(w->m_pager.LineOf(NameIndexSource::RowOf(f.elise)), 0) << "her entry is on the page";
            current = w->CurrentRecord();
            if (!c.take)
                EXPECT_EQ(w->m_nLine, (int)w->m_pager.Page().size() - 1);
            ::SendMessageW(h, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(result, IDOK);
        if (c.chosen) {
            EXPECT_EQ(current, c.chosen);
            EXPECT_EQ(call.m_nChosenRIN, c.chosen);
        }
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The list is three pixels longer than its template (its scroll bar), a
// name too long for its column ends in "..." before the birth column, and
// the picture beside the order buttons is drawn in the button colours.
TEST(IndividualList, LongerListAndLongNamesCutBeforeTheBirthColumn)
{
    LanguageLibraryScope english;
    PickerFamily f;
    uitest::MessageBoxCapture boxes;
    CIndividual anna;
    ASSERT_EQ(K5_GetRecord(f.anna, kKindIndividual, &anna, 0, kNavExact), 1);
    anna.SetNameText(L"Anna Maria Josepha Walburga Franziska /Müller-Lüdenscheid von Hohenstaufen/", kNamePrimary, 1);
    anna.GetBirth().GetDate().SetText(L"3 MAR 1850");
    ASSERT_EQ(K5_UpdateRecord(f.anna, kKindIndividual, &anna, 0), 1);
    GetOptions().m_nSortDef = 1;
    CIndividualListDlg call;
    call.m_nStartRIN = f.anna;
    RunCall(call, [&](HWND h) {
        CIndividualListWnd* w = PickerOf(h);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->CurrentRecord(), f.anna);
        RECT list, bar;
        ::GetWindowRect(w->m_list.m_hWnd, &list);
        ::GetWindowRect(::GetDlgItem(h, IDC_INDLIST_SCROLL), &bar);
        EXPECT_EQ(list.bottom - list.top, bar.bottom - bar.top + 3);
        // The picture beside the order buttons, its grey face in the
        // system's button face colour.
        const HBITMAP picture = (HBITMAP)::SendDlgItemMessageW(h, IDC_INDLIST_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0);
        ASSERT_NE(picture, nullptr);
        BITMAP info = {};
        ASSERT_TRUE(::GetObjectW(picture, sizeof info, &info));
        EXPECT_EQ(info.bmWidth, 32);
        EXPECT_EQ(info.bmHeight, 20);
        HDC memory = ::CreateCompatibleDC(nullptr);
        const HGDIOBJ old = ::SelectObject(memory, picture);
        EXPECT_EQ(::GetPixel(memory, 0, 0), ::GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(::GetPixel(memory, 1, 7), ::GetSysColor(COLOR_BTNTEXT)) << "the person box's black frame";
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        uitest::Pump(50);
        Screenshot(h, L"person-picker-long-name.png");
    });
}

// A birth written with 元年, the first year of an era (大正元年 is 1912),
// gives the person's line its year (b.1912) and the detail panel its
// date in its era, written with 元年 as it was typed.
TEST(IndividualList, AnEraFirstYearDateKeepsItsYear)
{
    LanguageLibraryScope english;
    PickerFamily f;
    uitest::MessageBoxCapture boxes;
    CIndividual ichiro;
    ASSERT_EQ(K5_GetRecord(f.ichiro, kKindIndividual, &ichiro, 0, kNavExact), 1);
    ichiro.GetBirth().GetDate().SetText(L"\u5927\u6B63\u5143\u5E7410\u670810\u65E5");   // 大正元年10月10日
    ASSERT_EQ(K5_UpdateRecord(f.ichiro, kKindIndividual, &ichiro, 0), 1);
    GetOptions().m_nSortDef = 0;
    CIndividualListDlg call;
    call.m_nStartRIN = f.ichiro;
    RunCall(call, [&](HWND h) {
        CIndividualListWnd* w = PickerOf(h);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->CurrentRecord(), f.ichiro);
        const std::wstring line = Line(w->m_list, w->m_nLine);
        EXPECT_EQ(line.substr(line.rfind(L'\t') + 1), L"b.1912");
        const std::wstring birth = (const wchar_t*)Text(h, IDC_INDLIST_BIRTH_DATE);
        // 大正元年十月十日: the era's first year written 元年, never 一年.
        EXPECT_EQ(birth.rfind(L"\u5927\u6B63\u5143\u5E74\u5341\u6708\u5341\u65E5", 0), 0u)
            << "the era date, in its era: " << testing::PrintToString(birth);
        ::SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(IndividualList, EmptyRangeEndsWithCancel)
{
    LanguageLibraryScope english;
    SearchTestFamily f;
    InstallSearchPickers();
    CIndividualListDlg call;
    EXPECT_EQ(call.DoModal(), IDCANCEL) << "no individual in the file";
}

TEST(MarriageList, PagesTwentyOneLinesLookupAndOk)
{
    LanguageLibraryScope english;
    PickerFamily f;
    for (int i = 0; i < 22; ++i) f.Couple(f.taro, 0);   // 25 marriages, 4 .. 25 without a wife
    CMarriage m;
    ASSERT_EQ(K5_GetRecord(f.mar2, kKindMarriage, &m, 0, kNavExact), 1);
    m.GetMarriageEvent().GetDate().SetText(L"12 May 1954");
    m.m_cStatus = 'D';
    ASSERT_EQ(K5_UpdateRecord(f.mar2, kKindMarriage, &m, 0), 1);
    CMarriageListDlg call;
    call.m_nStartMRIN = f.mar2;
    const INT_PTR result = RunCall(call, [&](HWND h) {
        auto* w = static_cast<CMarriageListWnd*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_list.GetCount(), 21);
        EXPECT_EQ(w->CurrentRecord(), f.mar2);
        EXPECT_EQ(Line(w->m_list, w->m_nLine), L"     2\t山田 一郎\tAnna Müller\t12 May 1954 (divorced)");
        EXPECT_EQ(Line(w->m_list, 3), L"     4\t山田 太郎\t \t ") << "no wife, no date: blanks";
        EXPECT_STREQ(Text(h, IDC_MARLIST_LOOKUP), L"2");
        Screenshot(h, L"marriage-list.png");
        // Page Down moves 20 lines: the caret stays on its line at the end.
        w->OnListKey(VK_NEXT);
        EXPECT_TRUE(w->m_pager.AtHigh());
        EXPECT_EQ(w->m_pager.Page().front().pos, 5);
        w->OnScroll(SB_PAGEUP, 0);
        EXPECT_TRUE(w->m_pager.AtLow());
        ::SetDlgItemTextW(h, IDC_MARLIST_LOOKUP, L"999");
        EXPECT_EQ(w->CurrentRecord(), 25) << "beyond the last: the last";
        EXPECT_TRUE(w->m_pager.AtHigh());
        w->OnListKey(VK_HOME);
        EXPECT_EQ(w->CurrentRecord(), 1);
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(call.m_nChosenMRIN, 1);
}

TEST(MarriageList, TwentyOneMarriagesFitAndAGoneInitialSelectsTheFirstLine)
{
    LanguageLibraryScope english;
    PickerFamily f;
    for (int i = 0; i < 18; ++i) f.Couple(f.taro, 0);   // 21 marriages
    K5_DetachRecord(15, kKindMarriage);
    ASSERT_EQ(K5_DeleteRecord(15, kKindMarriage), 1);
    CMarriageListDlg call;
    call.m_nStartMRIN = 15;
    RunCall(call, [&](HWND h) {
        auto* w = static_cast<CMarriageListWnd*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_list.GetCount(), 20);
        EXPECT_EQ(w->m_nLine, 0) << "the page starts ten before it; line 0";
        EXPECT_EQ(w->m_pager.ScrollMax(), 0) << "the whole range fits";
    });
}

TEST(Soundex, CodeOfTheFirst256Characters)
{
    EXPECT_STREQ(SoundexOfTyped(L"Robert"), L"R163");
    EXPECT_STREQ(SoundexOfTyped(L""), L"");
    const std::wstring vowels = L"R" + std::wstring(255, L'a');
    EXPECT_STREQ(SoundexOfTyped((vowels + L"mt").c_str()), L"R000") << "text beyond 256 characters is not read";
    EXPECT_STREQ(SoundexOfTyped((vowels.substr(0, 254) + L"mt").c_str()), L"R530");
}

TEST(Soundex, EveryKeystrokeUpdatesTheLabel)
{
    LanguageLibraryScope english;
    CSoundexDlg dlg;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        EXPECT_STREQ(Text(h, IDC_SOUNDEX_CODE), L"");
        dlg.m_text.SetText(L"Tymczak");
        EXPECT_STREQ(Text(h, IDC_SOUNDEX_CODE), L"T522");
        dlg.m_text.SetText(L"Ashcraft");
        EXPECT_STREQ(Text(h, IDC_SOUNDEX_CODE), L"A226");
        ::PostMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace
