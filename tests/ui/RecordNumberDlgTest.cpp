// tests/ui/RecordNumberDlgTest.cpp
// The record-number dialog on real windows over small family files: the ranges and kinds at initialisation, switching kinds, the
// check on OK, what a chosen marriage becomes, and the pickers.
#include <gtest/gtest.h>

#include "db/engine/K5.h"
#include "db/engine/K5RecordStore.h"
#include "db/model/Marriage.h"
#include "lang/KyvRes.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Two family files written through the K5_ functions, both with live
// individuals 2, 3, 5 and 9; one has marriages 4 (2 and 3, first child 5),
// 6 (wife 9 only, no children) and 8 (no spouse), the other none. The
// first is the open one unless a case asks for the other.
struct SmallFamilyFiles {
    // K5_SetEngine is given pointers into these two members, so this object must outlive any
    // dialog that reads records.
    rlkit::MemFamilyFile withMarriages, withoutMarriages;

    SmallFamilyFiles()
    {
        uitest::UseEnglishLibrary();
        K5_InstallRecordCalls();
        K5_InstallRecordStore(1);
        // Individuals makes the file it fills the open one. The file with marriages therefore
        // comes second, so that the marriages added below go into it.
        Individuals(withoutMarriages);
        Individuals(withMarriages);
        // Marriages are numbered in the order they are added, so all eight are created to reach
        // numbers 4, 6 and 8. The unwanted ones are deleted afterwards, which leaves gaps inside
        // the range 4 to 8.
        for (LONG n = 1; n <= 8; ++n) {
            CMarriage m;
            if (n == 4) m.m_nHusband = 2, m.m_nWife = 3;
            if (n == 6) m.m_nWife = 9;
            EXPECT_EQ(m.Add(0), n);
        }
        for (LONG gone : {1, 2, 3, 5, 7})
            EXPECT_EQ(K5_DeleteRecord(gone, kKindMarriage), 1);
        // Links individual 5 to marriage 4 as a child; marriage 6 gets no such link and so serves
        // as the childless case.
        EXPECT_GT(K5_SetRelation(0, 5, kRelChildren, 4), 0);
    }
    // The engine pointer is cleared because it points into a member that is about to be destroyed.
    ~SmallFamilyFiles()
    {
        K5_InstallRecordStore(0);
        K5_SetEngine(nullptr);
    }
    void Open(bool marriages) { K5_SetEngine(marriages ? &withMarriages.file : &withoutMarriages.file); }

private:
    void Individuals(rlkit::MemFamilyFile& f)
    {
        K5_SetEngine(&f.file);
        // Nine individuals are added and five deleted, so 2, 3, 5 and 9 remain. The range reads 2
        // to 9, yet 4 lies inside it without a record, which the check on OK relies on.
        EXPECT_EQ(f.AddIndividuals(9), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        for (LONG gone : {1, 4, 6, 7, 8})
            EXPECT_EQ(K5_DeleteRecord(gone, kKindIndividual), 1);
    }
};

CString Text(CWnd& dlg, int id)
{
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
}
bool Enabled(CWnd& dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, id)) != FALSE; }
// Sent, not posted: the dialog has dealt with the click when this returns, so callers can read the
// fields or captured boxes straight away.
void Click(CWnd& dlg, int id)
{
    ::SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg.m_hWnd, id));
}

// Runs the dialog; `step` acts on the open window and must end it unless
// the dialog ends itself; a dialog still open afterwards is cancelled.
INT_PTR RunDialog(CRecordNumberDlg& dlg, std::function<void()> step)
{
    // The step is captured by value because it runs later, inside DoModal. The dialog is captured
    // by reference, which holds because DoModal keeps this function from returning until the
    // dialog has ended.
    uitest::RunSoon([&dlg, step] {
        step();
        // An ended dialog is no longer shown, so a visible one still waits for an answer.
        // Cancelling it keeps a refused OK from hanging the test, and it is why such cases expect
        // IDCANCEL.
        if (::IsWindow(dlg.m_hWnd) && ::IsWindowVisible(dlg.m_hWnd))
            ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    return dlg.DoModal();
}

} // namespace

TEST(RecordNumberDlg, RangesAndKindsAtInitialisation)
{
    SmallFamilyFiles files;
    files.Open(true);
    struct Case {
        const char* why;
        int individuals, marriages, noMarriagesInFile, mode, number;
        int modeAfter; const wchar_t* shown; const wchar_t* range; const wchar_t* title; const wchar_t* label;
        bool radioInd, radioMar, familyList;
    };
    // Numbers outside the range move to its nearer end: 0 becomes 2, 100 becomes 9, and 1 becomes
    // 4 among marriages. The starting kind gives way as well: mode 1 falls back to 0 in a file
    // without marriages, and mode 0 becomes 1 when individuals are not allowed.
    const Case cases[] = {
        {"0 shows the first RIN", 1, 1, 0, 0, 0, 0, L"2", L"Range: 2 to 9", L"Choose Individual", L"RIN:", true, true, true},
        {"beyond the last RIN shows the last", 1, 1, 0, 0, 100, 0, L"9", L"Range: 2 to 9", L"Choose Individual", L"RIN:", true, true, true},
        {"a file without marriages", 1, 1, 1, 1, 3, 0, L"3", L"Range: 2 to 9", L"Choose Individual", L"RIN:", true, false, true},
        {"only marriages allowed", 0, 1, 0, 0, 1, 1, L"4", L"Range: 4 to 8", L"Choose Marriage", L"MRIN:", false, true, false},
    };
    for (const Case& c : cases) {
        files.Open(c.noMarriagesInFile == 0);
        CRecordNumberDlg dlg;
        dlg.m_bIndividualsAllowed = c.individuals;
        dlg.m_bMarriagesAllowed = c.marriages;
        dlg.m_nMarriageMode = c.mode;
        dlg.m_nNumber = c.number;
        RunDialog(dlg, [&] {
            EXPECT_EQ(Text(dlg, IDC_RECNUM_FIELD), c.shown) << c.why;
            EXPECT_EQ(Text(dlg, IDC_RECNUM_RANGE), c.range) << c.why;
            EXPECT_EQ(Text(dlg, IDC_RECNUM_LABEL), c.label) << c.why;
            CString title;
            dlg.GetWindowText(title);
            EXPECT_EQ(title, c.title) << c.why;
            EXPECT_EQ(Enabled(dlg, IDC_RECNUM_INDIVIDUALS), c.radioInd) << c.why;
            EXPECT_EQ(Enabled(dlg, IDC_RECNUM_MARRIAGES), c.radioMar) << c.why;
            EXPECT_EQ(Enabled(dlg, IDC_RECNUM_FAMILY_LIST), c.familyList) << c.why;
            int checked = c.modeAfter ? IDC_RECNUM_MARRIAGES : IDC_RECNUM_INDIVIDUALS;
            EXPECT_EQ(::IsDlgButtonChecked(dlg.m_hWnd, checked), (UINT)BST_CHECKED) << c.why;
        });
        // The step never presses OK and RunDialog cancels, so a changed mode was already stored
        // when the dialog came up.
        EXPECT_EQ(dlg.m_nMarriageMode, c.modeAfter) << c.why;
    }
}

TEST(RecordNumberDlg, SwitchingKindsKeepsOrRestoresTheNumber)
{
    SmallFamilyFiles files;
    files.Open(true);
    CRecordNumberDlg dlg;
    dlg.m_nNumber = 3;
    dlg.m_bFamilyListAllowed = 0;
    RunDialog(dlg, [&] {
        // Marriage 7 is deleted, yet 7 stays in the field: switching kinds tests the range 4 to 8
        // and not whether the record exists.
        dlg.SetDlgItemText(IDC_RECNUM_FIELD, L"7");
        Click(dlg, IDC_RECNUM_MARRIAGES);
        EXPECT_EQ(Text(dlg, IDC_RECNUM_FIELD), L"7") << "typed, inside the marriage range";
        EXPECT_EQ(Text(dlg, IDC_RECNUM_LIST), L"Marriage &List...");
        // This 5 is dropped. The first switch stored 7, and going back to individuals shows that
        // number again, as it lies within 2 to 9.
        dlg.SetDlgItemText(IDC_RECNUM_FIELD, L"5");
        Click(dlg, IDC_RECNUM_INDIVIDUALS);
        EXPECT_EQ(Text(dlg, IDC_RECNUM_FIELD), L"7") << "the number stored before, not the one typed";
        EXPECT_EQ(Text(dlg, IDC_RECNUM_LABEL), L"RIN:");
        EXPECT_EQ(Text(dlg, IDC_RECNUM_LIST), L"Individual &List...");
        EXPECT_FALSE(Enabled(dlg, IDC_RECNUM_FAMILY_LIST)) << "a picker the caller refused stays off";
        // 50 is beyond the marriage range 4 to 8, so the switch brings it down to 8.
        dlg.SetDlgItemText(IDC_RECNUM_FIELD, L"50");
        Click(dlg, IDC_RECNUM_MARRIAGES);
        EXPECT_EQ(Text(dlg, IDC_RECNUM_FIELD), L"8") << "clamped to the last marriage";
    });
}

TEST(RecordNumberDlg, OkChecksTheRecordAndResolvesMarriages)
{
    SmallFamilyFiles files;
    files.Open(true);
    struct Case {
        const char* why; int mode, target; const wchar_t* typed;
        INT_PTR result; long number; int modeAfter; const wchar_t* message;
    };
    // Target 0 keeps the marriage, 1 asks for its first child and 2 for its husband. With target
    // 1, marriage 4 gives child 5, and marriage 6 has no child and gives its wife, 9. A marriage
    // turned into a person also sets the mode back to 0. Marriage 8 has nobody to give, so number
    // and mode stay.
    const Case cases[] = {
        {"a live individual", 0, 0, L"5", IDOK, 5, 0, nullptr},
        {"a deleted individual", 0, 0, L"4", IDCANCEL, 4, 0, L"No record exists for this RIN."},
        {"a marriage that stays a marriage", 1, 0, L"4", IDOK, 4, 1, nullptr},
        {"no such marriage", 1, 0, L"5", IDCANCEL, 5, 1, L"No record exists for this MRIN."},
        {"the first child", 1, 1, L"4", IDOK, 5, 0, nullptr},
        {"a childless marriage gives a spouse", 1, 1, L"6", IDOK, 9, 0, nullptr},
        {"the husband", 1, 2, L"4", IDOK, 2, 0, nullptr},
        {"a marriage without spouses", 1, 2, L"8", IDCANCEL, 8, 1, L"Marriage 8 has neither a husband nor a wife."},
    };
    for (const Case& c : cases) {
        uitest::MessageBoxCapture boxes;
        CRecordNumberDlg dlg;
        dlg.m_nMarriageMode = c.mode;
        dlg.m_nMarriageTarget = c.target;
        INT_PTR result = RunDialog(dlg, [&] {
            dlg.SetDlgItemText(IDC_RECNUM_FIELD, c.typed);
            Click(dlg, IDOK);
        });
        EXPECT_EQ(result, c.result) << c.why;
        // A refused number is kept too: typing 4 for the deleted individual leaves m_nNumber at 4
        // although the dialog ends with IDCANCEL.
        EXPECT_EQ(dlg.m_nNumber, c.number) << c.why;
        EXPECT_EQ(dlg.m_nMarriageMode, c.modeAfter) << c.why;
        if (c.message) {
            // ASSERT, because the next line reads the first box and must not run on an empty list.
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.why;
            EXPECT_EQ(boxes.Boxes()[0].text, c.message) << c.why;
        } else {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.why;
        }
    }
}

namespace {

// The runners below are plain functions that capture nothing, so the test passes them their answer
// through globals and reads the start number back the same way.
INT_PTR g_listResult = IDOK;
long g_listChoice = 0;
long g_listStart = -1;
INT_PTR IndividualList(CIndividualListDlg& d)
{
    g_listStart = d.m_nStartRIN;
    d.m_nChosenRIN = g_listChoice;
    // Written whatever result is returned, so the test can tell that the options come back even
    // from a cancelled list.
    d.m_nOptions[1] = 42;
    return g_listResult;
}
INT_PTR MarriageList(CMarriageListDlg& d)
{
    // The start number is not recorded here, which is why the test checks g_listStart in
    // individual mode only.
    d.m_nChosenMRIN = g_listChoice;
    return g_listResult;
}
INT_PTR FamilyList(CFamilyListRequest& d)
{
    g_listStart = d.m_nStartRIN;
    d.m_nChosenRIN = g_listChoice;
    return g_listResult;
}

} // namespace

TEST(RecordNumberDlg, Pickers)
{
    SmallFamilyFiles files;
    files.Open(true);
    // The runners are shared by all dialogs of a class, so the previous ones are kept and put back
    // at the end for later tests.
    auto oldInd = CIndividualListDlg::SetRunner(IndividualList);
    auto oldMar = CMarriageListDlg::SetRunner(MarriageList);
    auto oldFam = CFamilyListRequest::SetRunner(FamilyList);
    struct Case {
        const char* why; int mode, target, button; INT_PTR listResult; long choice;
        INT_PTR result; long number; int modeAfter;
    };
    // IDOK with choice 0 differs by picker: the individual list leaves number 0, while the family
    // list leaves 5. A result of IDCANCEL or -1 also leaves 5, although the runner had already
    // written a choice of 3.
    const Case cases[] = {
        {"an individual from the list", 0, 0, IDC_RECNUM_LIST, IDOK, 3, IDOK, 3, 0},
        {"the list without a choice", 0, 0, IDC_RECNUM_LIST, IDOK, 0, IDCANCEL, 0, 0},
        {"the list cancelled: the dialog stays", 0, 0, IDC_RECNUM_LIST, IDCANCEL, 3, IDCANCEL, 5, 0},
        {"the list failing ends the dialog", 0, 0, IDC_RECNUM_LIST, -1, 3, IDCANCEL, 5, 0},
        {"a marriage from the list, as its husband", 1, 2, IDC_RECNUM_LIST, IDOK, 4, IDOK, 2, 0},
        {"a marriage without spouses stays shown", 1, 2, IDC_RECNUM_LIST, IDOK, 8, IDCANCEL, 8, 1},
        {"an individual from the family list", 0, 0, IDC_RECNUM_FAMILY_LIST, IDOK, 9, IDOK, 9, 0},
        {"the family list without a choice: the dialog stays", 0, 0, IDC_RECNUM_FAMILY_LIST, IDOK, 0, IDCANCEL, 5, 0},
    };
    for (const Case& c : cases) {
        uitest::MessageBoxCapture boxes;
        g_listResult = c.listResult;
        g_listChoice = c.choice;
        CRecordNumberDlg dlg;
        // The starting number must be a live record of the kind shown: marriage 6 or individual 5.
        dlg.m_nNumber = c.mode ? 6 : 5;
        dlg.m_nMarriageMode = c.mode;
        dlg.m_nMarriageTarget = c.target;
        INT_PTR result = RunDialog(dlg, [&] {
            Click(dlg, c.button);
            // Marriage 8 has no spouse to give, so the dialog stays open and shows the marriage
            // that was picked in place of the initial 6.
            if (c.number == 8) {
                EXPECT_EQ(Text(dlg, IDC_RECNUM_FIELD), L"8") << c.why;
            }
        });
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(dlg.m_nNumber, c.number) << c.why;
        EXPECT_EQ(dlg.m_nMarriageMode, c.modeAfter) << c.why;
        if (c.mode == 0) {
            EXPECT_EQ(g_listStart, 5) << c.why << ": the pickers start from the initial number";
        }
        // Checked for each individual-list case, including the cancelled and the failing list.
        if (c.button == IDC_RECNUM_LIST && c.mode == 0) {
            EXPECT_EQ(dlg.m_nListOptions[1], 42) << c.why << ": the second list option comes back";
        }
    }
    CIndividualListDlg::SetRunner(oldInd);
    CMarriageListDlg::SetRunner(oldMar);
    CFamilyListRequest::SetRunner(oldFam);
}
