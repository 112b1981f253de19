// tests/ui/RecordNumberFileTest.cpp
// The record-number dialog and the date calculator's RIN span over a real
// family file, read through the K5_ functions: the ranges come from the
// file's live records, a deleted individual is refused and an individual is
// picked by name from the list.
#include <gtest/gtest.h>

#include "afx/AfxModule.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/ModelUtilities.h"
#include "lang/KyvRes.h"
#include "tests/db_engine/FamilyOnFile.h"
#include "tests/db_engine/RecordLayerKit.h"
#include "tests/support/TestPaths.h"
#include "ui/DateCalculatorDlg.h"
#include "ui/MessageBox.h"
#include "ui/RecordNumberDlg.h"
#include "ui/SelectionDialogs.h"

#include <string>
#include <vector>

namespace {

// The message box hook is a plain function without access to the fixture, so the texts are
// collected in a global that SetUp empties for each test.
std::vector<std::wstring> g_boxes;
// Answers IDOK without opening a window, so a refusal doesn't leave the test waiting for a user.
int CaptureBox(HWND, const wchar_t* text, const wchar_t*, UINT)
{
    g_boxes.push_back(text ? text : L"");
    return IDOK;
}

// A family file on disk with the English language library and captured
// message boxes.
class RecordNumberFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::wstring lib = testpaths::BinDir() + L"\\KyvolonEN.dll";
        m_strings = LoadLibraryExW(lib.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // A failed ASSERT here skips the test body, but TearDown still runs, which is why it tests
        // m_strings before freeing it.
        ASSERT_NE(m_strings, nullptr);
        m_previousModule = AfxGetResourceHandle();
        AfxSetResourceHandle(m_strings);
        m_previousHook = SetMessageBoxHook(CaptureBox);
        g_boxes.clear();
        // The K5_ calls work on the engine set here, so it comes before the file is created and
        // opened.
        K5_SetEngine(&m_engine);
        m_path = m_dir.File(L"family.kyv");
        ASSERT_EQ(K5_CreateFile(m_path.c_str()), 1);
        ASSERT_EQ(K5_OpenFileDefault(m_path.c_str()), 1);
    }
    void TearDown() override
    {
        // The file is closed while its engine is still set; afterwards the call would have no
        // engine to work on.
        K5_CloseFile(nullptr);
        K5_SetEngine(nullptr);
        SetMessageBoxHook(m_previousHook);
        // The resource handle is put back before the language library is freed, so that it doesn't
        // name an unloaded module.
        AfxSetResourceHandle(m_previousModule);
        if (m_strings) FreeLibrary(m_strings);
    }

    // Opens the dialog modeless (its result is read back after EndDialog).
    bool Open(CRecordNumberDlg& dlg)
    {
        // Create returns while the dialog is open, so a test can click and check in line. Ending
        // the dialog stores a result for GetModalResult, and the test destroys the window itself.
        if (!dlg.Create(IDD_RECORD_NUMBER)) return false;
        dlg.ShowWindow(SW_SHOW);
        return true;
    }
    static CString Field(CWnd& dlg)
    {
        CString s;
        dlg.GetDlgItemText(IDC_RECNUM_FIELD, s);
        return s;
    }
    static void Click(CWnd& dlg, int id)
    {
        ::SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg.m_hWnd, id));
    }

    rlkit::MessageCapture m_engineMessages;
    // Declared before m_engine and so destroyed after it: the directory object outlives the engine
    // that has a file in it.
    testpaths::ScratchDir m_dir;
    CFamilyFile m_engine;
    std::wstring m_path;
    HMODULE m_strings = nullptr;
    HINSTANCE m_previousModule = nullptr;
    MessageBoxHook m_previousHook = nullptr;
};

long g_first = 0, g_last = 0;
// The person picker as the user works it: through the alphabetical order
// of the file to the individual named Dan Dunn.
INT_PTR PickDan(CIndividualListDlg& list)
{
    g_first = list.m_nFirstRIN;
    g_last = list.m_nLastRIN;
    // The runner picks by name, not by a known number, so the RIN it returns really comes from the
    // file's order. The record must be read successfully before its name is looked at.
    for (int32_t rin : K5_GetAlphaOrder()) {
        CIndividual person;
        if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) == 1 && GetPrimaryName(person) == L"Dan /Dunn/") {
            list.m_nChosenRIN = rin;
            return IDOK;
        }
    }
    // Reached when nobody by that name is found. The dialog then doesn't end with IDOK, and the
    // test fails there.
    return IDCANCEL;
}

} // namespace

TEST_F(RecordNumberFile, RangesTypedNumbersAndTheListComeFromTheFile)
{
    std::vector<LONG> rins;
    // Added out of alphabetical order, so RIN and position differ: Dan gets RIN 4, but comes third
    // among the live names Bell, Cole and Dunn.
    for (const wchar_t* name : {L"Eve /Ely/", L"Cid /Cole/", L"Ann /Ames/", L"Dan /Dunn/", L"Bob /Bell/"}) {
        CIndividual person;
        person.AddName(new CName(name, kNamePrimary));
        rins.push_back(K5_AddRecord(kKindIndividual, 1, &person));
    }
    ASSERT_EQ(rins.back(), 5);
    ASSERT_EQ(K5_DeleteRecord(1, kKindIndividual), 1);   // the first and a middle one are gone
    ASSERT_EQ(K5_DeleteRecord(3, kKindIndividual), 1);
    // The span is last minus first plus one, 5 - 2 + 1 = 4, and so includes the deleted RIN 3.
    // Only a deletion at either end would shorten it.
    EXPECT_EQ(GetIndividualRinSpan(), 4) << "RINs 2 to 5";

    {
        CRecordNumberDlg dlg;
        dlg.m_nNumber = 0;
        ASSERT_TRUE(Open(dlg));
        EXPECT_EQ(Field(dlg), L"2") << "0 shows the first live RIN";
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_RECNUM_MARRIAGES))) << "no marriages yet";
        // 3 lies within the range 2 to 5, so it is the lookup of the record on OK that refuses it,
        // not the range.
        dlg.SetDlgItemText(IDC_RECNUM_FIELD, L"3");
        Click(dlg, IDOK);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0], L"No record exists for this RIN.");
        EXPECT_TRUE(dlg.IsWindowVisible()) << "a deleted individual is refused";
        dlg.SetDlgItemText(IDC_RECNUM_FIELD, L"4");
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.GetModalResult(), IDOK);
        EXPECT_EQ(dlg.m_nNumber, 4);
        dlg.DestroyWindow();
    }
    {
        // The runner is set just for this one click and the previous one is put back right after
        // it.
        auto previous = CIndividualListDlg::SetRunner(PickDan);
        CRecordNumberDlg dlg;
        ASSERT_TRUE(Open(dlg));
        Click(dlg, IDC_RECNUM_LIST);
        CIndividualListDlg::SetRunner(previous);
        // The list is given the same live range as the dialog, without the deleted RIN 1.
        EXPECT_EQ(g_first, 2);
        EXPECT_EQ(g_last, 5);
        EXPECT_EQ(dlg.GetModalResult(), IDOK);
        EXPECT_EQ(dlg.m_nNumber, 4) << "the individual the list picked";
        dlg.DestroyWindow();
    }
}

TEST(RecordNumberOnFile, AMarriageTurnsIntoItsFirstChild)
{
    fixtures::FamilyOnFile f;
    CRecordNumberDlg dlg;
    dlg.m_nMarriageMode = 1;
    // Target 1 asks for the marriage's first child, so OK replaces the marriage number with that
    // person's and sets the mode to 0.
    dlg.m_nMarriageTarget = 1;
    dlg.m_nNumber = f.parents;
    ASSERT_TRUE(dlg.Create(IDD_RECORD_NUMBER));
    ::SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_EQ(dlg.m_nNumber, f.ann) << "the first child of the parents' marriage";
    EXPECT_EQ(dlg.m_nMarriageMode, 0);
    dlg.DestroyWindow();

    CRecordNumberDlg spouse;
    spouse.m_nMarriageMode = 1;
    spouse.m_nMarriageTarget = 1;
    // Same target, but this marriage has no child, so the choice falls through to a spouse.
    spouse.m_nNumber = f.annAndBill;
    ASSERT_TRUE(spouse.Create(IDD_RECORD_NUMBER));
    ::SendMessageW(spouse.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(spouse.GetModalResult(), IDOK);
    EXPECT_EQ(spouse.m_nNumber, f.bill) << "a childless marriage gives its husband";
    spouse.DestroyWindow();
}
