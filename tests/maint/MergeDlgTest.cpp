// tests/maint/MergeDlgTest.cpp
// The match/merge dialog and its options on real windows: preselected
// toggles, the three tabs, Next and Previous, exchange, the options with
// their profile keys, the confirmation (and Shift), automatic merging of
// identical pairs, the duplicate-marriage dialog and the closing count.
// Screenshots: match-merge.png, match-merge-marriages.png,
// duplicate-marriage.png, merge-options.png.
#include "maint/MergeDlg.h"
#include "maint/MergeOptionsDlg.h"

#include "lang/KyvRes.h"
#include "tests/maint/MergeTestKit.h"
#include "tests/support/WindowShot.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/ui/ProfileTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"

namespace {

// A fresh options record of defaults, kept in a profile in memory.
struct FreshOptions {
    // Declared before options, so it is built first and destroyed last: the options are loaded and
    // later discarded while the memory profile still exists.
    MemoryProfile profile;
    COptions options;
    FreshOptions()
    {
        options.Load();
        SetOptionsRecord(&options);
    }
    // The body runs before the members are destroyed, so the global options pointer is cleared
    // before the record it points to is gone.
    ~FreshOptions() { SetOptionsRecord(nullptr); }
};

HWND Item(HWND dlg, int id) { return ::GetDlgItem(dlg, id); }
// Sends the notification straight to the dialog and returns after its handler has run, so a check
// on the next line sees the result. The button itself is not pressed: its check mark doesn't
// change, which is why the tests set radio buttons and check boxes first.
void Click(HWND dlg, int id) { ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)Item(dlg, id)); }
// Text beyond 511 characters is cut off; a missing control leaves the zeroed buffer, which gives
// an empty string.
std::wstring Text(HWND dlg, int id)
{
    wchar_t buf[512] = {};
    ::GetWindowTextW(Item(dlg, id), buf, 512);
    return buf;
}
// Takes the first listed dialog of this thread that isn't except. With several open the list order
// decides, and with none the result is null, so callers test it before use.
HWND NewestDialog(HWND except)
{
    for (HWND h : uitest::ThreadDialogs())
        if (h != except) return h;
    return nullptr;
}
// Searches the boxes captured so far, not just the latest, so a match may come from an earlier
// step of the same test.
bool HasBox(const testsupport::MessageBoxCapture& boxes, const std::wstring& part)
{
    for (const auto& b : boxes.Boxes())
        if (b.text.find(part) != std::wstring::npos) return true;
    return false;
}

// A failed ASSERT leaves this helper, not the calling test, which goes on with the death event
// unset.
void SetDate(LONG n, const wchar_t* death, const wchar_t* place)
{
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact), 1);
    ind.GetDeath().GetDate().SetText(death);
    ind.GetDeath().GetPlace().SetText(place);
    ASSERT_EQ(K5_UpdateRecord(n, kKindIndividual, &ind, 0), 1);
}

// DoModal blocks until the dialog closes, so the checks are queued with RunSoon beforehand and run
// inside the modal loop, where dlg.m_hWnd is valid. The captured locals outlive the queued code
// for the same reason.
TEST(MergeOptionsDlg, MatchTypeRulesProfileKeysAndYearsRange)
{
    uitest::UseEnglishLibrary();
    FreshOptions fresh;
    EXPECT_EQ(fresh.options.m_nMatchType, 0);
    EXPECT_EQ(fresh.options.m_nMrgYears, 10);
    EXPECT_EQ(fresh.options.m_nMrgVerify, 1);
    testsupport::MessageBoxCapture boxes;
    CMergeOptionsDlg dlg;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        EXPECT_TRUE(::IsWindowEnabled(Item(h, IDC_MO_CRITERIA)));
        EXPECT_FALSE(::IsWindowEnabled(Item(h, IDC_MO_AUTO)));
        ::CheckRadioButton(h, IDC_MO_TYPE_SOUNDEX, IDC_MO_TYPE_ID, IDC_MO_TYPE_CVN);
        // Setting the radio button sends no notification; this click is what makes the dialog
        // enable and disable its controls for the new type.
        Click(h, IDC_MO_TYPE_CVN);
        EXPECT_FALSE(::IsWindowEnabled(Item(h, IDC_MO_CRITERIA)));
        EXPECT_TRUE(::IsWindowEnabled(Item(h, IDC_MO_AUTO)));
        ::CheckDlgButton(h, IDC_MO_AUTO, BST_CHECKED);
        windowshot::Screenshot(h, L"merge-options.png");
        ::CheckRadioButton(h, IDC_MO_TYPE_SOUNDEX, IDC_MO_TYPE_ID, IDC_MO_TYPE_NAMES);
        Click(h, IDC_MO_TYPE_NAMES);
        // The criteria: 1000 years is refused and the dialog stays; 0 is taken.
        uitest::RunSoon([&] {
            HWND c = NewestDialog(h);
            ASSERT_NE(c, nullptr);
            ::SetDlgItemTextW(c, IDC_MC_YEARS, L"1000");
            Click(c, IDOK);
            EXPECT_TRUE(::IsWindow(c)) << "refused";
            ::SetDlgItemTextW(c, IDC_MC_YEARS, L"0");
            ::CheckDlgButton(c, IDC_MC_SURNAME, BST_CHECKED);
            Click(c, IDOK);
        });
        // The criteria dialog is modal, so this click returns after that dialog has closed. The
        // action that fills it in must therefore be queued before the click, or nothing would
        // close it.
        Click(h, IDC_MO_CRITERIA);
        Click(h, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(HasBox(boxes, L"0 to 999"));
    auto& ints = fresh.profile.ints;
    EXPECT_EQ(ints[L"Options/MatchType"], 1);
    // The box was ticked while the CVN type was chosen; the value is saved as 1 even though the
    // type was changed to names afterwards.
    EXPECT_EQ(ints[L"Options/MrgAuto"], 1);
    EXPECT_EQ(ints[L"Options/MrgYears"], 0);
    EXPECT_EQ(ints[L"Options/MrgSurname"], 1);
    // The record started at 10, so 0 here shows that the second entry reached the live options as
    // well as the profile, and the refused 1000 did not.
    EXPECT_EQ(fresh.options.m_nMrgYears, 0);
}

// Two pairs are merged in one session: g1 with g2 through the confirmation and the marriage
// question, then l1 with l2 with Shift held. That gives the closing count of 2. The person born in
// 1875 has no namesake and so turns up in no pair.
TEST(MergeDlg, StepsTabsExchangesConfirmsAndMerges)
{
    uitest::UseEnglishLibrary();
    FreshOptions fresh;
    mkit::Family f(false);
    const LONG father = f.Person(L"Δημήτριος /Παπαδάκης/", 'M');
    const LONG mother = f.Person(L"Ελένη /Νικολάου/", 'F');
    const LONG g1 = f.Person(L"Γιώργος /Παπαδάκης/", 'M', L"3 MAR 1850");
    const LONG g2 = f.Person(L"Γιώργος /Παπαδάκης/", 'M', L"1851");
    // Gives the right-hand person a death that the left one lacks, the case in which the dialog
    // ticks the toggles by itself.
    SetDate(g2, L"12 MAY 1920", L"Ηράκλειο");
    f.Couple(father, mother, {g1, g2});
    const LONG wife = f.Person(L"Мария /Иванова/", 'F');
    const LONG son = f.Person(L"Νίκος /Παπαδάκης/", 'M', L"1892");
    // Both men marry the same woman and share the same son. Once g2 becomes g1, m1 and m2 join the
    // same couple; their years, 1890 and 1891, differ, so the dialog has to ask before merging
    // them.
    const LONG m1 = f.Couple(g1, wife, {son}), m2 = f.Couple(g2, wife, {son});
    for (auto p : {std::make_pair(m1, L"1890"), std::make_pair(m2, L"1891")}) {
        CMarriage mar;
        ASSERT_EQ(K5_GetRecord(p.first, kKindMarriage, &mar, 0, kNavExact), 1);
        mar.GetMarriageEvent().GetDate().SetText(p.second);
        mar.GetMarriageEvent().GetPlace().SetText(L"Πειραιάς");
        ASSERT_EQ(K5_UpdateRecord(p.first, kKindMarriage, &mar, 0), 1);
    }
    const LONG l1 = f.Person(L"小龙 /李/", 'M', L"1877");
    const LONG l2 = f.Person(L"小龙 /李/", 'M', L"1878");
    f.Person(L"José /Núñez/", 'M', L"1875");

    testsupport::MessageBoxCapture boxes(IDNO);
    CMergeDlg dlg;
    // Skips the offer of a backup and of the options at the start, which would otherwise open
    // before the queued steps run; StartOffersBackupThenOptions covers it.
    dlg.m_bOfferStart = 0;
    bool marriageAsked = false;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        dlg.OnNext();
        // The births, 3 MAR 1850 and 1851, lie a year apart, well inside the default range of 10
        // years.
        EXPECT_EQ(dlg.Left(), g1);
        EXPECT_EQ(dlg.Right(), g2);
        EXPECT_NE(Text(h, IDC_MG_LEFT_TITLE).find(std::to_wstring(g1)), std::wstring::npos);
        EXPECT_TRUE(::IsWindowEnabled(Item(h, IDOK)));
        // Preselected: the death the left person lacks, not the birth it has.
        const MergeSelection shown = dlg.ShownSelection();
        EXPECT_TRUE(shown.deathDate);
        EXPECT_TRUE(shown.deathPlace);
        EXPECT_FALSE(shown.birthDate) << "the left person has one";
        EXPECT_FALSE(shown.name);
        EXPECT_FALSE(::IsWindowEnabled(Item(h, IDC_MG_PARENTS))) << "the same parents";
        windowshot::Screenshot(h, L"match-merge.png");

        dlg.ShowTab(1);
        EXPECT_FALSE(::IsWindowVisible(Item(h, IDC_MG_LEFT_NAME)));
        EXPECT_EQ(::SendDlgItemMessageW(h, IDC_MG_RIGHT_MARRIAGES, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(::SendDlgItemMessageW(h, IDC_MG_RIGHT_MARRIAGES, LB_GETSELCOUNT, 0, 0), 1) << "all marriages move";
        windowshot::Screenshot(h, L"match-merge-marriages.png");
        dlg.ShowTab(2);
        wchar_t line[200] = {};
        ::SendDlgItemMessageW(h, IDC_MG_LEFT_CHILDREN, LB_GETTEXT, 0, (LPARAM)line);
        EXPECT_EQ(line[0], L'*') << "the person itself is marked";
        dlg.ShowTab(0);

        dlg.OnSwap();
        EXPECT_EQ(dlg.Left(), g2);
        // The second exchange puts g1 back on the left. The left person is the one kept, and the
        // checks after the dialog expect g2 to be the deleted record.
        dlg.OnSwap();
        EXPECT_EQ(dlg.Left(), g1);

        // OK: confirmation 442 (turned off there), then dialog 489 for the
        // two marriages to Maria of 1890 and 1891.
        uitest::RunSoon([&] {
            HWND v = NewestDialog(h);
            ASSERT_NE(v, nullptr);
            ::CheckDlgButton(v, IDC_MV_VERIFY, BST_UNCHECKED);
            // Queued before Yes is clicked, because the merge goes on to the marriage dialog while
            // OnOK is still running.
            uitest::RunSoon([&] {
                HWND d = NewestDialog(h);
                // With no second dialog open the step gives up and marriageAsked stays false,
                // which the check after DoModal reports.
                if (!d || d == v) return;
                marriageAsked = true;
                windowshot::Screenshot(d, L"duplicate-marriage.png");
                Click(d, IDOK);
            });
            Click(v, IDYES);
        });
        dlg.OnOK();
        EXPECT_EQ(dlg.m_nMerges, 1);
        // The merged person leaves the right side empty, so OK can't be repeated on a deleted
        // record.
        EXPECT_EQ(dlg.Right(), 0);
        EXPECT_EQ(GetOptions().m_nMrgVerify, 0) << "the check box turned the confirmation off";

        // Next goes on to the next first person; Shift merges without asking.
        dlg.OnNext();
        EXPECT_EQ(dlg.Left(), l1);
        EXPECT_EQ(dlg.Right(), l2);
        // The first confirmation switched this off; turning it on again means that Shift alone can
        // account for the second merge going through unasked.
        GetOptions().m_nMrgVerify = 1;
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // The high bit marks a key as held down in this thread's keyboard state. It is cleared
        // right after the merge so that the later steps run without Shift.
        keys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(keys);
        dlg.OnOK();
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        EXPECT_EQ(dlg.m_nMerges, 2);

        dlg.OnNext();
        EXPECT_TRUE(HasBox(boxes, L"No further possible duplicates"));
        dlg.OnPrevious();
        Click(h, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(marriageAsked);
    EXPECT_TRUE(HasBox(boxes, L"2 individuals were merged"));
    EXPECT_EQ(K5_IsRecordDeleted(kKindIndividual, g2), 1);
    EXPECT_EQ(K5_IsRecordDeleted(kKindIndividual, l2), 1);
    std::vector<int32_t> marriages;
    K5_GetRelationList(marriages, kRelSpouses, 0, g1, 0);
    EXPECT_EQ(marriages.size(), 1u) << "the duplicate marriage was merged";
    std::vector<int32_t> parents;
    K5_GetRelationList(parents, kRelParents, 0, son, 0);
    // The son was a child of m1 and of m2; merging the marriages must not leave him linked twice
    // to the same family.
    EXPECT_EQ(parents, std::vector<int32_t>{m1}) << "the son keeps one link";
}

TEST(MergeDlg, RefusedPairsAndAutomaticMergingOfIdenticalPairs)
{
    uitest::UseEnglishLibrary();
    FreshOptions fresh;
    mkit::Family f(false);
    // Returns a value, so it has to use EXPECT: the ASSERT macros work in functions returning
    // void. The four people made here share name, CVN and birth date, and differ at most in birth
    // place.
    auto withCvn = [&](const wchar_t* name, char sex, const wchar_t* place) {
        const LONG n = f.Person(name, sex, L"1 JAN 1900");
        CIndividual ind;
        EXPECT_EQ(K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.SetCvnText(L"KX7-2M4");
        ind.GetBirth().GetPlace().SetText(place);
        EXPECT_EQ(K5_UpdateRecord(n, kKindIndividual, &ind, 0), 1);
        return n;
    };
    const LONG a = withCvn(L"Søren /Kierkegaard/", 'M', L"København");
    const LONG b = withCvn(L"Søren /Kierkegaard/", 'M', L"København");
    const LONG c = withCvn(L"Søren /Kierkegaard/", 'M', L"København");
    const LONG d = withCvn(L"Søren /Kierkegaard/", 'M', L"Aarhus");
    const LONG woman = f.Person(L"Regine /Olsen/", 'F');
    fresh.options.m_nMatchType = 2;
    fresh.options.m_nMrgAuto = 1;

    testsupport::MessageBoxCapture boxes;
    CMergeDlg dlg;
    dlg.m_bOfferStart = 0;
    uitest::RunSoon([&] {
        HWND h = dlg.m_hWnd;
        // Chosen by hand: the same person on both sides is refused.
        static LONG chosen = 0;
        MergeDlgUi ui;
        // The lambda reads the static variable without capturing it, so assigning to chosen
        // changes what the next choice returns.
        ui.ChooseIndividual = [](CWnd*, int32_t) -> int32_t { return chosen; };
        const MergeDlgUi old = SetMergeDlgUi(ui);
        chosen = a;
        Click(h, IDC_MG_CHOOSE_LEFT);
        Click(h, IDC_MG_CHOOSE_RIGHT);
        EXPECT_EQ(dlg.Right(), 0);
        EXPECT_TRUE(HasBox(boxes, L"already chosen"));
        chosen = woman;
        Click(h, IDC_MG_CHOOSE_RIGHT);
        SetMergeDlgUi(old);
        EXPECT_EQ(dlg.Left(), a);
        EXPECT_EQ(dlg.Right(), woman);
        // A person of the other sex is still shown on the right, but OK is disabled, so the pair
        // can't be merged.
        EXPECT_FALSE(::IsWindowEnabled(Item(h, IDOK)));
        EXPECT_TRUE(HasBox(boxes, L"different sex"));
        // Both sides are emptied so that Next starts without the pair chosen by hand.
        dlg.SetPerson(false, 0);
        dlg.SetPerson(true, 0);
        dlg.OnNext();
        // One call of Next merges a with b and then a with c, and goes on with a until d, born in
        // Aarhus rather than København, makes the pair differ.
        EXPECT_EQ(dlg.m_nMerges, 2) << "the two identical pairs merged without asking";
        EXPECT_EQ(dlg.Left(), a);
        EXPECT_EQ(dlg.Right(), d) << "stops at the pair whose birth place differs";
        Click(h, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(K5_IsRecordDeleted(kKindIndividual, b), 1);
    EXPECT_EQ(K5_IsRecordDeleted(kKindIndividual, c), 1);
    EXPECT_EQ(K5_IsRecordDeleted(kKindIndividual, d), 0);
}

TEST(MergeDlg, StartOffersBackupThenOptions)
{
    uitest::UseEnglishLibrary();
    FreshOptions fresh;
    mkit::Family f(false);
    f.Person(L"Ana /Silva/", 'F');
    static int backups = 0;
    MergeDlgUi ui;
    // Replaces the real backup with a counter; the static variable needs no capture. The former
    // functions are put back after DoModal.
    ui.BackUp = [] { ++backups; };
    const MergeDlgUi old = SetMergeDlgUi(ui);
    testsupport::MessageBoxCapture boxes(IDYES);
    CMergeDlg dlg;
    bool optionsShown = false;
    // The start message runs after this call is queued: it finds the
    // options dialog open and closes it, then the match/merge dialog.
    uitest::RunSoon([&] {
        uitest::RunSoon([&] {
            HWND o = NewestDialog(dlg.m_hWnd);
            // The dialog is recognised as the options by one of its radio buttons, not by its
            // title.
            optionsShown = o && ::GetDlgItem(o, IDC_MO_TYPE_SOUNDEX);
            if (o) Click(o, IDCANCEL);
            // Closing the match/merge dialog waits for one more queued step, so that the options
            // dialog can end its own modal loop first.
            uitest::RunSoon([&] { Click(dlg.m_hWnd, IDCANCEL); });
        });
    });
    dlg.DoModal();
    SetMergeDlgUi(old);
    EXPECT_TRUE(HasBox(boxes, L"back up the family file"));
    EXPECT_EQ(backups, 1);
    EXPECT_TRUE(optionsShown);
}

} // namespace
