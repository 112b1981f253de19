// tests/search/SearchDialogsTest.cpp
// The relationship calculator, relationship marking and search-and-replace
// dialogs on real windows over a family with Japanese, Latin, Greek and
// Cyrillic names: persons chosen through the record-number dialog, results,
// paths and the sentence in English and Japanese, the messages of the
// calculator, marking on and off through the dialog, the replace dialog's
// rules and its command; screenshots kept as build artefacts.
#include "dates/DateServices.h"
#include "lang/KyvRes.h"
#include "search/MarkRelationshipsDlg.h"
#include "search/RelationshipDlg.h"
#include "search/SearchReplace.h"
#include "search/SearchReplaceDlg.h"
#include "search/SearchServices.h"
#include "tests/search/DialogTestKit.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "db/engine/K5FileHooks.h"
#include "ui/TextViewerDlg.h"
#include "tests/search/SearchBindings.h"
#include "ui/Options.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace searchui;

// The RIN the active view is to answer with, 0 for nobody. The searchbind name alike is a pointer
// to the function below, not a number. The value outlasts a test, so a test whose dialog reads the
// selection sets it first.
LONG g_selected = 0;
LONG SelectedIndividual() { return g_selected; }

// Three generations below 太郎 and 花子: Mateo and Ζωή are second cousins.
struct CalculatorFamily : SearchTestFamily {
    LONG taro, hanako, ichiro, misaki, anna, jean, lukas, elise, sofia, alexandros, mateo, zoe, sergei;
    LONG grandparents = 0;
    // Persons are made before the couples, since Couple takes their RINs. The chain gives Mateo
    // three steps up to 太郎 and 花子 (Lukas, 一郎, the couple) and Ζωή three as well (Élise, 美咲, the
    // couple), hence second cousins; Lukas and Élise, two steps each, are first cousins. Sergei
    // joins no couple, so he can be deleted without touching anybody's links.
    CalculatorFamily()
    {
        taro = Born(L"太郎 /山田/", 'M', L"1901");
        hanako = Born(L"花子 /鈴木/", 'F', L"1905");
        ichiro = Born(L"一郎 /山田/", 'M', L"1928");
        misaki = Born(L"美咲 /山田/", 'F', L"1931");
        anna = Born(L"Anna /Müller/", 'F', L"1930");
        jean = Born(L"Jean /Dupont/", 'M', L"1929");
        lukas = Born(L"Lukas /Yamada/", 'M', L"1955");
        elise = Born(L"Élise /Dupont/", 'F', L"1958");
        sofia = Born(L"Sofía /García/", 'F', L"1957");
        alexandros = Born(L"Ἀλέξανδρος /Παππᾶς/", 'M', L"1956");
        mateo = Born(L"Mateo /Yamada/", 'M', L"1984");
        zoe = Born(L"Ζωή /Παππᾶ/", 'F', L"1986");
        sergei = Born(L"Сергей /Иванов/", 'M', L"1950");
        grandparents = Couple(taro, hanako, {ichiro, misaki});
        Couple(ichiro, anna, {lukas});
        Couple(jean, misaki, {elise});
        Couple(lukas, sofia, {mateo});
        Couple(alexandros, elise, {zoe});
        K5_InstallFileHooks();
        K5_InstallRecordCalls();
        searchbind::g_selected = SelectedIndividual;
    }
    ~CalculatorFamily() { searchbind::g_selected = nullptr; }
    // Person takes just a name and a sex, so the birth year is added by reading the new record
    // back, setting the date text and writing it again. The checks are EXPECT because Google
    // Test's ASSERT cannot be used in a function that returns a value.
    LONG Born(const wchar_t* name, char sex, const wchar_t* year)
    {
        const LONG n = Person(name, sex);
        CIndividual ind;
        EXPECT_EQ(K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(year);
        EXPECT_EQ(K5_UpdateRecord(n, kKindIndividual, &ind, 0), 1);
        return n;
    }
};

} // namespace

TEST(RelationshipDlg, SecondCousinsInEnglish)
{
    LanguageLibraryScope english;
    CalculatorFamily f;
    uitest::MessageBoxCapture boxes;
    g_selected = f.mateo;
    CRelationshipDlg dlg;
    RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        EXPECT_STREQ(Text(h, IDC_REL_NAME_FIRST), L"Mateo Yamada") << "first person from the active view";
        EXPECT_EQ(Text(h, IDC_REL_RIN_FIRST), std::to_wstring(f.mateo).c_str());
        EXPECT_STREQ(Text(h, IDC_REL_SEX_FIRST), L"M");
        EXPECT_STREQ(Text(h, IDC_REL_EVENT_FIRST), L"b.1984");
        EXPECT_STREQ(Text(h, IDC_REL_FATHER_FIRST), L"Lukas Yamada");
        EXPECT_STREQ(Text(h, IDC_REL_MOTHER_FIRST), L"Sofía García");

        // The answer is prepared before the click, because the click opens the record-number
        // dialog and does not come back until that one is closed.
        PickRecordNumber(f.zoe);
        Click(h, IDC_REL_CHOOSE_SECOND);
        EXPECT_EQ(dlg.m_nPerson[1], f.zoe);
        EXPECT_STREQ(Text(h, IDC_REL_SEX_SECOND), L"F");
        EXPECT_STREQ(Text(h, IDC_REL_FATHER_SECOND), L"Ἀλέξανδρος Παππᾶς");
        Click(h, IDC_REL_CALCULATE);
        const std::vector<std::wstring> results = Lines(dlg.m_results);
        ASSERT_EQ(results.size(), 1u);
        // The common ancestors are a couple and take one row, with the short code after the tab. A
        // name in Japanese characters is shown surname first, 太郎 /山田/ as 山田 太郎, while Mateo
        // /Yamada/ keeps the given name first.
        EXPECT_EQ(results[0], L"山田 太郎 & 鈴木 花子\t2C");
        EXPECT_EQ(Lines(dlg.m_paths[0]), (std::vector<std::wstring>{L"Mateo Yamada\tb.1984", L"Lukas Yamada\tb.1955",
                                                               L"山田 一郎\tb.1928", L"山田 太郎 & 鈴木 花子"}));
        EXPECT_EQ(Lines(dlg.m_paths[1]), (std::vector<std::wstring>{L"Ζωή Παππᾶ\tb.1986", L"Élise Dupont\tb.1958",
                                                               L"山田 美咲\tb.1931", L"山田 太郎 & 鈴木 花子"}));
        CString sentence;
        dlg.m_description.GetText(sentence);
        EXPECT_STREQ(sentence, L"Mateo Yamada and Ζωή Παππᾶ are 2nd cousins.  Their common ancestors are 山田 太郎 and "
                               L"鈴木 花子.");
        Screenshot(h, L"relationship-calculator.png");

        // A parent and child: one side's path holds only the person.
        PickRecordNumber(f.lukas);
        Click(h, IDC_REL_CHOOSE_SECOND);
        EXPECT_EQ(dlg.m_results.GetCount(), 0) << "choosing a person empties the results";
        Click(h, IDC_REL_CALCULATE);
        ASSERT_EQ(dlg.m_results.GetCount(), 1);
        EXPECT_EQ(Lines(dlg.m_results)[0], L"Lukas Yamada\tFather");
        EXPECT_EQ(Lines(dlg.m_paths[1]), (std::vector<std::wstring>{L"Lukas Yamada\tb.1955"}));
        dlg.m_description.GetText(sentence);
        EXPECT_STREQ(sentence, L"Mateo Yamada is the son of Lukas Yamada.");

        // The same person twice.
        PickRecordNumber(f.mateo);
        Click(h, IDC_REL_CHOOSE_SECOND);
        Click(h, IDC_REL_CALCULATE);
        EXPECT_EQ(Lines(dlg.m_paths[0]), (std::vector<std::wstring>{L"Mateo Yamada\tb.1984"}));
        dlg.m_description.GetText(sentence);
        EXPECT_STREQ(sentence, L"Mateo Yamada is the same person as Mateo Yamada.");
        EXPECT_TRUE(boxes.Boxes().empty());
    });
}

// The boxes are gathered over the whole test, so the expected sizes run on: 1 after the first
// click, 3 after the spouses, 4 after the deleted person, 5 after the long list. A new step put in
// the middle shifts the later indexes.
TEST(RelationshipDlg, MessagesOfTheCalculator)
{
    LanguageLibraryScope english;
    CalculatorFamily f;
    uitest::MessageBoxCapture boxes;
    g_selected = 0;
    CRelationshipDlg dlg;
    RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        EXPECT_STREQ(Text(h, IDC_REL_NAME_FIRST), L"") << "nothing selected in the active view";
        Click(h, IDC_REL_CALCULATE);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "no person chosen";
        EXPECT_EQ(boxes.Boxes()[0].text, L"Choose both people before calculating their relationship.");
        EXPECT_EQ(boxes.Boxes()[0].owner, h) << "owned by the dialog";

        // Spouses who are not related: 5348, then 5352.
        dlg.SetPerson(0, f.lukas);
        dlg.SetPerson(1, f.sofia);
        Click(h, IDC_REL_CALCULATE);
        // One click brings two boxes: being married is told first, and the search for a blood
        // relationship still goes on and finds none.
        ASSERT_EQ(boxes.Boxes().size(), 3u);
        EXPECT_EQ(boxes.Boxes()[1].text, L"These two people are married to each other.");
        EXPECT_EQ(boxes.Boxes()[1].caption, L"Spouses");
        EXPECT_EQ(boxes.Boxes()[2].text, L"No blood relationship was found between these two people.");

        // A person deleted meanwhile counts as not chosen.
        dlg.SetPerson(1, f.sergei);
        // Deleted after SetPerson, so the dialog still holds his RIN and Calculate has to look at
        // the record again to notice that it is gone.
        ASSERT_EQ(K5_DeleteRecord(f.sergei, kKindIndividual), 1);
        Click(h, IDC_REL_CALCULATE);
        ASSERT_EQ(boxes.Boxes().size(), 4u);
        EXPECT_EQ(boxes.Boxes()[3].text, L"Choose both people before calculating their relationship.");
        EXPECT_EQ(dlg.m_results.GetCount(), 0);

        // More relationships than the list holds: the first 100, and a box
        // owned by the dialog.
        LONG couple = 0;
        const auto [first, second] = f.ManyPairings(&couple);
        PickRecordNumber(first);
        Click(h, IDC_REL_CHOOSE_FIRST);
        EXPECT_EQ(dlg.m_nPerson[0], first) << "the first person chosen through the record-number dialog";
        dlg.SetPerson(1, second);
        Click(h, IDC_REL_CALCULATE);
        EXPECT_EQ(dlg.m_results.GetCount(), 100);
        ASSERT_EQ(boxes.Boxes().size(), 5u);
        EXPECT_EQ(boxes.Boxes()[4].text, L"These two people are related in more ways than can be listed. The first 100 "
                                         L"relationships are shown.");
        EXPECT_EQ(boxes.Boxes()[4].owner, h);
    });
}

TEST(RelationshipDlg, JapaneseInterfaceShowsNamesAndAJapaneseSentence)
{
    LanguageLibraryScope japanese(L"JA");
    {
        // The inner block destroys the dialog and the family while the interface is still
        // Japanese; the language goes back to English after that.
        CalculatorFamily f;
        SetLanguageUI(L"JA");
        uitest::MessageBoxCapture boxes;
        g_selected = f.lukas;
        CRelationshipDlg dlg;
        RunDialog(dlg, [&] {
            HWND h = dlg.m_hWnd;
            dlg.SetPerson(1, f.elise);   // the record-number dialog has no Japanese template
            Click(h, IDC_REL_CALCULATE);
            ASSERT_EQ(dlg.m_results.GetCount(), 1);
            EXPECT_EQ(Lines(dlg.m_results)[0], L"山田 太郎 & 鈴木 花子\t") << "no English words";
            CString sentence;
            dlg.m_description.GetText(sentence);
            EXPECT_STREQ(sentence, L"Lukas Yamada と Élise Dupont は 第1 いとこ同士.  共通の祖先は 山田 太郎 と 鈴木 花子.");
            Screenshot(h, L"relationship-calculator-ja.png");
        });
    }
    SetLanguageUI(L"EN");
}

TEST(MarkRelationshipsDlg, MarkingOnAndOffThroughTheDialog)
{
    LanguageLibraryScope english;
    CalculatorFamily f;
    uitest::MessageBoxCapture boxes;
    g_selected = f.lukas;

    // Marking on for the selected individual; the root is kept in the header.
    INT_PTR result = 0;
    // Queued before the call, because RunMarkRelationshipsDialog does not return until its dialog
    // is closed; the steps run while it is open and must end by closing it.
    uitest::RunSoon([&] {
        HWND h = NewestDialog();
        ASSERT_NE(h, nullptr);
        EXPECT_STREQ(Text(h, IDC_MARK_ROOT_NAME), L"Lukas Yamada");
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_MARK_ON), (UINT)BST_UNCHECKED);
        ::CheckDlgButton(h, IDC_MARK_ON, BST_CHECKED);
        // CheckDlgButton changes the button without notifying its parent, so the Click is what
        // makes the dialog take in the new state and enable OK.
        Click(h, IDC_MARK_ON);
        EXPECT_TRUE(Enabled(h, IDOK));
        Screenshot(h, L"mark-relationships.png");
        ClickOk(h);
    });
    result = RunMarkRelationshipsDialog(nullptr);
    EXPECT_EQ(result, IDOK);
    // Header option 1 holds the RIN of the root while marking is on and 0 when it is off, as
    // checked further down.
    EXPECT_EQ(K5_GetHeaderOption(1), f.lukas);
    // Loads the record afresh on each call, so a code from before the last run is not compared;
    // the copy into a wstring makes EXPECT_EQ compare characters and not pointers.
    auto code = [](LONG n) {
        CIndividual ind;
        K5_LoadIndividual(n, &ind, 11);
        return std::wstring((const wchar_t*)ind.GetRelationCode());
    };
    // The digits follow the links of the family. 一郎 is 1 step up from Lukas and 0 down, 0MN1; Ζωή
    // is 2 up to the grandparents and 3 down through 美咲 and Élise, 3FN2. Sofía is related by
    // marriage and has L where the blood relatives have N. The second character is the sex.
    EXPECT_EQ(code(f.lukas), L"0MN0");
    EXPECT_EQ(code(f.ichiro), L"0MN1");
    EXPECT_EQ(code(f.sofia), L"0FL0");
    EXPECT_EQ(code(f.zoe), L"3FN2");

    // With marking on and no live root, OK stays disabled; a refused edit
    // password leaves the dialog open and the file unchanged.
    g_selected = 0;
    SetEditPasswordCheckHook([] { return 0; });
    uitest::RunSoon([&] {
        HWND h = NewestDialog();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_MARK_ON), (UINT)BST_CHECKED) << "marking is on in the header";
        EXPECT_FALSE(Enabled(h, IDOK)) << "no root";
        ::CheckDlgButton(h, IDC_MARK_ON, BST_UNCHECKED);
        Click(h, IDC_MARK_ON);
        EXPECT_TRUE(Enabled(h, IDOK));
        Click(h, IDOK);
        EXPECT_TRUE(::IsWindowVisible(h)) << "the password was refused";
        // Cleared while the dialog is open: with the hook still refusing, ClickOk could not close
        // it and RunMarkRelationshipsDialog would not return.
        SetEditPasswordCheckHook(nullptr);
        ClickOk(h);
    });
    result = RunMarkRelationshipsDialog(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(K5_GetHeaderOption(1), 0) << "marking off";
    for (LONG n : {f.lukas, f.ichiro, f.sofia, f.zoe}) EXPECT_EQ(code(n), L"") << "RIN " << n;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MarkRelationshipsDlg, ReadOnlyFileDisablesOk)
{
    LanguageLibraryScope english;
    CalculatorFamily f;
    f.ReopenReadOnly();
    g_selected = f.lukas;
    CMarkRelationshipsDlg dlg;
    // Marking is on and a live root is selected, so the read-only file is the one reason left for
    // OK to be disabled.
    dlg.m_bMarking = TRUE;
    RunDialog(dlg, [&] { EXPECT_FALSE(Enabled(dlg.m_hWnd, IDOK)); });
}

TEST(SearchReplaceDlg, RulesOfTheDialogAndTheCommand)
{
    LanguageLibraryScope english;
    CalculatorFamily f;
    // Captured boxes are answered with No, which the question about the empty replacement needs
    // below.
    uitest::MessageBoxCapture boxes(IDNO);
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    // The find and replacement texts live in one object that outlasts the dialog, so entries from
    // an earlier run would otherwise fill the fields and could enable OK.
    GetSearchReplaceValues() = SearchReplaceValues();
    {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(f.mateo, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetPlace().SetText(L"Kyoto, 京都府, Japan");
        ind.GetBaptism().GetTempleRef().SetCode(L"TOKYO");
        ASSERT_EQ(K5_UpdateRecord(f.mateo, kKindIndividual, &ind, 0), 1);
    }
    // Sends EN_CHANGE itself and with SendMessage, so the dialog's handler has finished before the
    // next line looks at the OK button.
    auto type = [](HWND h, int id, const wchar_t* text) {
        ::SetDlgItemTextW(h, id, text);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), (LPARAM)::GetDlgItem(h, id));
    };
    CSearchReplaceDlg dlg;
    INT_PTR result = RunDialog(dlg, [&] {
        HWND h = dlg.m_hWnd;
        EXPECT_EQ(dlg.m_kind.GetCount(), 6);
        EXPECT_EQ(dlg.m_kind.GetCurSel(), 1) << "places first";
        EXPECT_FALSE(Enabled(h, IDOK)) << "no find text";
        type(h, IDC_REPLACE_FIND, L"Kyoto");
        type(h, IDC_REPLACE_WITH, L"Kyoto");
        EXPECT_FALSE(Enabled(h, IDOK)) << "find equals the replacement";
        type(h, IDC_REPLACE_WITH, L"");
        EXPECT_TRUE(Enabled(h, IDOK));
        Click(h, IDOK);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  L"Every \"Kyoto\" will be removed, because the replacement is empty. Do you want to go on?");
        EXPECT_TRUE(::IsWindowVisible(h)) << "No keeps the dialog open";
        // The kReplace constants serve as positions in the list. SetCurSel does not send
        // CBN_SELCHANGE, so the message is sent by hand; without it the dialog would not learn of
        // the new kind.
        dlg.m_kind.SetCurSel(kReplaceTemples);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_REPLACE_KIND, CBN_SELCHANGE), (LPARAM)::GetDlgItem(h, IDC_REPLACE_KIND));
        EXPECT_FALSE(Enabled(h, IDC_REPLACE_MATCH_CASE)) << "match case does not apply to temple codes";
        type(h, IDC_REPLACE_FIND, L"tokyo");
        type(h, IDC_REPLACE_WITH, L"TOKYO-JAPAN");
        Click(h, IDOK);
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_NE(boxes.Boxes()[1].text.find(L"at most 6 characters"), std::wstring::npos);
        EXPECT_TRUE(::IsWindowVisible(h)) << "a replacement longer than a code is refused";
        dlg.m_kind.SetCurSel(kReplacePlaces);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_REPLACE_KIND, CBN_SELCHANGE), (LPARAM)::GetDlgItem(h, IDC_REPLACE_KIND));
        type(h, IDC_REPLACE_FIND, L"kyoto");
        type(h, IDC_REPLACE_WITH, L"Kyôto");
        ::CheckDlgButton(h, IDC_REPLACE_MATCH_CASE, BST_UNCHECKED);
        Screenshot(h, L"search-replace.png");
    });
    // Nothing in the lambda closed the dialog with OK, so it ends as cancelled, yet its entries
    // have gone into the shared values.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_STREQ(GetSearchReplaceValues().find, L"kyoto") << "the values are kept";

    // The command: a refused edit password changes nothing.
    SetEditPasswordCheckHook([] { return 0; });
    // No RunSoon is queued, so this also shows that the password is asked before the dialog opens;
    // a dialog coming up here would wait with nobody to answer it.
    EXPECT_EQ(OnSearchReplace(nullptr), IDCANCEL);
    SetEditPasswordCheckHook(nullptr);

    // Without a report the count is shown in a message box.
    GetSearchReplaceValues().report = FALSE;
    uitest::RunSoon([] {
        HWND h = NewestDialog();
        ASSERT_NE(h, nullptr);
        EXPECT_STREQ(Text(h, IDC_REPLACE_FIND), L"kyoto") << "reopens with the last values";
        ::CheckDlgButton(h, IDC_REPLACE_MATCH_CASE, BST_UNCHECKED);
        ClickOk(h);
    });
    // Without match case, kyoto finds Kyoto in Mateo's birth place, the one place set in this
    // family. The characters around it stay: Kyoto, 京都府, Japan becomes Kyôto, 京都府, Japan.
    EXPECT_EQ(OnSearchReplace(nullptr), IDOK);
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[2].text, L"1 places were changed.");
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(f.mateo, kKindIndividual, &ind, 0, kNavExact), 1);
    EXPECT_STREQ(ind.GetBirth().GetPlace().GetText(), L"Kyôto, 京都府, Japan");

    // With a report, the report opens in the text viewer.
    GetSearchReplaceValues().report = TRUE;
    GetSearchReplaceValues().find = L"Japan";
    GetSearchReplaceValues().replacement = L"日本";
    uitest::RunSoon([] { ClickOk(NewestDialog()); });
    EXPECT_EQ(OnSearchReplace(nullptr), IDOK);
    EXPECT_EQ(boxes.Boxes().size(), 3u) << "no message box with a report";
    bool found = false;
    // The viewer is a window of its own that stays after the command has returned, so it is looked
    // for among the thread's dialogs by the start of its title, and closed at the end.
    for (HWND w : uitest::ThreadDialogs()) {
        CString title;
        CWnd::FromHandle(w)->GetWindowText(title);
        if (title.Find(L"Text Viewer") == 0) found = true;
    }
    EXPECT_TRUE(found) << "the report is shown in a text viewer";
    CloseAllTextViewers();
}
