// tests/reports/ReportsSheetTest.cpp
// The Reports sheet in the started program on a copy of the sample family:
// the Reports command opens it on the person selected in the view with its
// tabs and its own buttons (screenshots reports-*.png); the pedigree tab
// derives chart numbers and refuses generations past its cap; print to
// file is written at once; preview hands the chosen report to the view,
// and closing the preview opens the sheet again on the same tab, person and
// chart numbers; a report without a class says so; a report that cannot
// fit the page is refused; the family group record starts only from a
// spouse of the marriage shown; a cancelled source choice of the citation
// list opens the sheet again.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <prsht.h>

#include "afx/Preview.h"
#include "base/CoreServices.h"
#include "base/SettingsFiles.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "lang/ids/custompage.h"
#include "lang/ids/prefs.h"
#include "lang/ids/temple.h"
#include "reports/framework/CollectDialog.h"
#include "reports/framework/CustomReportLayout.h"
#include "sheet/CustomReportPage.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportDialogs.h"
#include "sheet/ListOptionDialogs.h"
#include "reports/framework/ReportDispatch.h"
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportPrintRun.h"
#include "reports/framework/ReportSettings.h"
#include "sheet/ReportsPropSheet.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "edit/SourceListDlg.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/DialogAnswer.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"
#include "ui/TextViewerDlg.h"
#include "ui/Profile.h"
#include "ui/SelectionDialogs.h"
#include "winshim/PrivateMessages.h"

#include <climits>
#include <functional>
#include <memory>

namespace {

// ---- Driving the modal sheet --------------------------------------------------------------

HWND Sheet()
{
    for (HWND h : uitest::ThreadDialogs())
        if (::SendMessageW(h, PSM_GETTABCONTROL, 0, 0))
            return h;
    return nullptr;
}
HWND CurrentPage() { return (HWND)::SendMessageW(Sheet(), PSM_GETCURRENTPAGEHWND, 0, 0); }
// The sheet's page index of a tab: every tab is in the sheet, in tab order.
int PageOf(int tab) { return tab - 1; }

HWND ShowPage(int index)
{
    ::SendMessageW(Sheet(), PSM_SETCURSEL, index, 0);
    uitest::Pump(30);
    return CurrentPage();
}
int TabCount() { return (int)::SendMessageW((HWND)::SendMessageW(Sheet(), PSM_GETTABCONTROL, 0, 0), TCM_GETITEMCOUNT, 0, 0); }
std::wstring Text(HWND w, int id)
{
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(w, id, buf, 256);
    return buf;
}
bool Enabled(HWND w, int id) { return ::IsWindowEnabled(::GetDlgItem(w, id)) != FALSE; }
void Click(HWND w, int id) { ::SendMessageW(::GetDlgItem(w, id), BM_CLICK, 0, 0); }
void KillFocus(HWND page, int id)
{
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)::GetDlgItem(page, id));
}

// Runs fn once the sheet is up (the command that opens it may still be
// on its way), then closes the sheet with Cancel unless fn ended it.
void WhenSheetOpen(std::function<void(HWND)> fn, int tries = 200)
{
    uitest::RunSoon([fn, tries] {
        HWND sheet = Sheet();
        if (!sheet || !CurrentPage()) {
            if (tries > 0)
                WhenSheetOpen(fn, tries - 1);
            return;
        }
        fn(sheet);
        if (::IsWindow(sheet) && ::IsWindowVisible(sheet))
            ::PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
}

bool HasPrinter()
{
    DWORD needed = 0;
    return !::GetDefaultPrinterW(nullptr, &needed) && needed > 0;
}

// ---- A report of one empty page, made by the dispatch table ------------------------------

struct Made {
    int count = 0;
    ReportRunParams run;     // the parameters the report was made for
    ReportState state = ReportState::Idle;   // the report state then
    int collections = 0;     // how often the reports made collected
};
Made g_made;

class COnePageReport : public CReport {
public:
    int CollectData(CPrintInfo*, int, int, CDC*, int) override
    {
        ++g_made.collections;
        return 1;
    }
    CString GetTitle() override { return L"One page"; }
};

CPrintObject* MakeOnePage(const ReportRunParams& run, int)
{
    ++g_made.count;
    g_made.run = run;
    g_made.state = GetReportState();
    return new COnePageReport;
}

// ---- The program on the sample family -------------------------------------------------------

class ReportsSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring file = m_dir.File(L"family.kyv");
        ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
        m_app = std::make_unique<apptest::StartedApp>(file);
        ASSERT_TRUE(m_app->started);
        m_frame = m_app->Frame();
        ASSERT_NE(m_frame, nullptr);
        m_previous = RegisterReportFactory(kReportPedigreeChart, MakeOnePage);
        SetReportState(ReportState::Idle);
        g_made = Made();
    }
    void TearDown() override
    {
        RegisterReportFactory(kReportPedigreeChart, m_previous);
        m_app.reset();
    }
    CView* View() { return m_app->app.CurrentTypeView(); }
    // Shows a person in the family view; his record number.
    LONG Select(LONG rin)
    {
        m_frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
        uitest::Pump(100);
        View()->SendMessage(kMsgShowFamily, 0, (LPARAM)rin);
        uitest::Pump(100);
        return (LONG)View()->SendMessage(kMsgSelectedIndividual, 0, 0);
    }
    // The first individual with two marriages.
    LONG Remarried()
    {
        for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext))
            if (K5_GetRelationCount(n, kRelSpouses, 1) == 2)
                return n;
        return 0;
    }
    static std::wstring NameOf(LONG rin)
    {
        CIndividual person;
        K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact);
        return (const wchar_t*)person.GetSurname();
    }

    testpaths::ScratchProfile m_profile;
    testpaths::ScratchDir m_dir;
    std::unique_ptr<apptest::StartedApp> m_app;
    CMainFrame* m_frame = nullptr;
    ReportFactory m_previous = nullptr;
};

TEST_F(ReportsSheet, OpensOnTheSelectedPersonWithItsTabsAndButtons)
{
    const LONG person = Select(Remarried());
    ASSERT_GT(person, 0);
    int seen = 0;
    WhenSheetOpen([&](HWND sheet) {
        ++seen;
        EXPECT_EQ(TabCount(), 10);
        // The sheet's own column: print, close, preview, the option buttons, print to file.
        for (int id : {IDOK, IDCANCEL, IDC_RPT_PREVIEW, IDC_RPT_PAGE_SETUP, IDC_RPT_TITLES, IDC_RPT_FONTS,
                       IDC_RPT_PICTURES, IDC_RPT_OTHER, IDC_RPT_PRINT_TO_FILE})
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(sheet, id))) << id;
        EXPECT_EQ(Text(sheet, IDOK), LoadStringText(IDS_RPT_PRINT));
        HWND page = ShowPage(0);
        EXPECT_NE(Text(page, IDC_PED_START_NAME).find(NameOf(person)), std::wstring::npos) << "the selected person";
        EXPECT_FALSE(Enabled(sheet, IDC_RPT_TITLES)) << "no titles on the pedigree tab";
        windowshot::Screenshot(sheet, L"reports-pedigree.png");
        page = ShowPage(1);
        EXPECT_FALSE(Text(page, IDC_FGR_NAME1).empty()) << "the family group starts somewhere";
        windowshot::Screenshot(sheet, L"reports-family-group.png");
        page = ShowPage(2);
        EXPECT_TRUE(Enabled(sheet, IDC_RPT_TITLES));
        EXPECT_NE(Text(page, IDC_CHT_START_NAME).find(NameOf(person)), std::wstring::npos);
        Click(page, IDC_CHT_WALL);
        uitest::Pump(30);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, IDC_CHT_GENS_PER_PAGE)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, IDC_CHT_INDENT)));
        // The spin keeps generations per page within 1-99.
        ::SetDlgItemInt(page, IDC_CHT_GENS_PER_PAGE, 99, FALSE);
        uitest::ClickUpDownArrow(::GetDlgItem(page, IDC_CHT_SPIN), true);
        EXPECT_EQ(Text(page, IDC_CHT_GENS_PER_PAGE), L"99");
        ::SetDlgItemInt(page, IDC_CHT_GENS_PER_PAGE, 1, FALSE);
        uitest::ClickUpDownArrow(::GetDlgItem(page, IDC_CHT_SPIN), false);
        EXPECT_EQ(Text(page, IDC_CHT_GENS_PER_PAGE), L"1");
        windowshot::Screenshot(sheet, L"reports-wall-chart.png");
        Click(page, IDC_CHT_STANDARD);
        uitest::Pump(30);
        // An indent of 0.09 inch is refused and the default comes back.
        ::SetDlgItemTextW(page, IDC_CHT_INDENT, L"0.09");
        {
            uitest::MessageBoxCapture boxes;
            KillFocus(page, IDC_CHT_INDENT);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].caption, LoadStringText(IDS_RPT_INDENT_CAPTION));
        }
        EXPECT_EQ(Text(page, IDC_CHT_INDENT).find(L"0.25"), 0u);
        page = ShowPage(5);
        EXPECT_NE(Text(page, IDC_SUM_START_NAME).find(NameOf(person)), std::wstring::npos);
        windowshot::Screenshot(sheet, L"reports-summary.png");
        // Print to file is written at once.
        Click(sheet, IDC_RPT_PRINT_TO_FILE);
        EXPECT_EQ(GetReportsPrintToFile(), 1);
        Click(sheet, IDC_RPT_PRINT_TO_FILE);
        EXPECT_EQ(GetReportsPrintToFile(), 0);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_EQ(seen, 1);
    // The chart kind chosen was kept when the tab was left.
    EXPECT_EQ(GetAncRptType(), 0);
}

TEST_F(ReportsSheet, PedigreeNumbersAndTheGenerationCap)
{
    Select(Remarried());
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(0);
        Click(page, IDC_PED_TYPE0 + 1);   // with continuation charts
        Click(page, IDC_PED_NUMBERING0);  // derived
        ::SendDlgItemMessageW(page, IDC_PED_GENS_PER_CHART, CB_SETCURSEL, 0, 0);   // 4
        ::SetDlgItemTextW(page, IDC_PED_CHART_NUMBER, L"5");
        KillFocus(page, IDC_PED_CHART_NUMBER);
        EXPECT_EQ(Text(page, IDC_PED_PREV_POSITION), L"11");
        EXPECT_EQ(Text(page, IDC_PED_PREV_CHART), L"1");
        EXPECT_EQ(Text(page, IDC_PED_NEXT_CHART), L"34");
        EXPECT_FALSE(Enabled(page, IDC_PED_PREV_CHART)) << "derived numbers are not typed";
        // 35 generations pass the cap of 34: the range message, and the tab stays.
        ::SetDlgItemTextW(page, IDC_PED_TOTAL_GENS, L"35");
        {
            uitest::MessageBoxCapture boxes;
            EXPECT_EQ(::SendMessageW(sheet, PSM_SETCURSEL, 1, 0), FALSE);
            EXPECT_EQ(boxes.Boxes().size(), 1u);
        }
        EXPECT_EQ(CurrentPage(), page);
        // Typed numbering accepts up to 999.
        Click(page, IDC_PED_NUMBERING1);
        ::SetDlgItemTextW(page, IDC_PED_CHART_NUMBER, L"2147483647");
        ::SetDlgItemTextW(page, IDC_PED_TOTAL_GENS, L"200");
        EXPECT_TRUE(::SendMessageW(sheet, PSM_SETCURSEL, 1, 0));
        // A chart number whose continuations overflow was brought down to what fits.
        ASSERT_NE(GetReportDialogState(), nullptr);
        EXPECT_EQ(GetReportDialogState()->chartNumber, DerivePedigreeNumbers(INT_MAX, 4).chart);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_EQ(ReadReportInt(L"PedRpt", L"TotGens"), 200);
    EXPECT_EQ(ReadReportInt(L"PedRpt", L"ChartType"), 1);
    EXPECT_EQ(GetReportDialogState(), nullptr) << "Cancel discards the saved start selection";
}

TEST_F(ReportsSheet, PreviewHandsTheReportToTheViewAndReopensTheSheet)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer: the page-fit check refuses every preview";
    const LONG person = Select(Remarried());
    ASSERT_GT(person, 0);
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(0);
        Click(page, IDC_PED_TYPE0 + 1);
        Click(page, IDC_PED_NUMBERING1);
        ::SetDlgItemTextW(page, IDC_PED_CHART_NUMBER, L"7");
        ::SetDlgItemTextW(page, IDC_PED_TOTAL_GENS, L"12");
        // Two marriages: the spouse picker asks which; the first is taken.
        uitest::RunSoon([] {
            for (HWND h : uitest::ThreadDialogs())
                if (::GetDlgItem(h, 871)) {
                    uitest::SelectListLine(h, 871, 0);
                    ::PostMessageW(h, WM_COMMAND, IDOK, 0);
                }
        });
        uitest::ClickButton(sheet, IDC_RPT_PREVIEW);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    for (int i = 0; i < 100 && !m_frame->IsInPreviewMode(); ++i)
        uitest::Pump(20);
    ASSERT_EQ(g_made.count, 1) << "the pedigree chart was made once";
    EXPECT_TRUE(m_frame->IsInPreviewMode());
    EXPECT_EQ(g_made.run.startRIN, person);
    EXPECT_EQ(g_made.run.mode, 2);
    EXPECT_EQ(g_made.run.limit, 12);
    EXPECT_EQ(g_made.run.pedigree.chartNumber, 7);
    EXPECT_GT(g_made.run.marriage, 0) << "one of his own marriages";
    EXPECT_EQ(g_made.state, ReportState::DialogPreview);
    EXPECT_EQ(GetReportState(), ReportState::DialogPreview);

    // Closing the preview opens the sheet again with the same choices.
    int reopened = 0;
    WhenSheetOpen([&](HWND) {
        ++reopened;
        HWND page = CurrentPage();
        EXPECT_EQ(Text(page, IDC_PED_CHART_NUMBER), L"7");
        EXPECT_NE(Text(page, IDC_PED_START_NAME).find(NameOf(person)), std::wstring::npos);
        EXPECT_EQ(::IsDlgButtonChecked(page, IDC_PED_TYPE0 + 1), (UINT)BST_CHECKED);
    });
    m_frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
    for (int i = 0; i < 100 && !reopened; ++i)
        uitest::Pump(20);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(GetReportState(), ReportState::Idle);
}

// The citation list is of one source, chosen after Preview: cancelling
// that choice makes no report and opens the sheet again on the Lists tab
// with the citation list still chosen.
TEST_F(ReportsSheet, CancellingTheCitationListsSourceReopensTheSheet)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer: the page-fit check refuses every preview";
    bool chooserSeen = false;
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(PageOf(9));
        ASSERT_NE(page, nullptr);
        Click(page, IDC_LST_KIND0 + 11);
        screendriving::OnDialog<CSourceListDlg>([&](CSourceListDlg& list) {
            chooserSeen = true;
            list.SendMessage(WM_COMMAND, IDCANCEL);
        });
        uitest::ClickButton(sheet, IDC_RPT_PREVIEW);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_TRUE(chooserSeen) << "Preview asked for the source";
    EXPECT_FALSE(m_frame->IsInPreviewMode()) << "no source, no report";

    int reopened = 0;
    WhenSheetOpen([&](HWND sheet) {
        ++reopened;
        EXPECT_EQ(CurrentPage(), (HWND)::SendMessageW(sheet, PSM_INDEXTOHWND, PageOf(9), 0)) << "on the Lists tab";
        EXPECT_EQ(::IsDlgButtonChecked(CurrentPage(), IDC_LST_KIND0 + 11), (UINT)BST_CHECKED);
    });
    for (int i = 0; i < 100 && !reopened; ++i)
        uitest::Pump(20);
    EXPECT_EQ(reopened, 1) << "the sheet opened again by itself";
    EXPECT_EQ(GetReportState(), ReportState::Idle);
}

TEST_F(ReportsSheet, PrintHandsTheReportToTheViewOnce)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer: the page-fit check refuses every print";
    const LONG person = Select(Remarried());
    WhenSheetOpen([&](HWND sheet) {
        ShowPage(0);
        ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    // The view's print command shows the print dialog; Cancel prints nothing.
    int answered = 0;
    std::function<void(int)> answer = [&answered, &answer](int tries) {
        uitest::RunSoon([&answered, &answer, tries] {
            for (HWND h : uitest::ThreadDialogs()) {
                ++answered;
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            if (tries > 0) {
                ::Sleep(20);
                answer(tries - 1);
            }
        });
    };
    answer(100);
    for (int i = 0; i < 50 && !answered; ++i)
        uitest::Pump(20);
    EXPECT_EQ(g_made.count, 1) << "every page's OK, one print";
    EXPECT_EQ(g_made.state, ReportState::DialogPrint);
    EXPECT_EQ(g_made.run.startRIN, person);
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(m_frame->IsInPreviewMode());
}

namespace {

// A report whose collection asks the user, through its run's host, whether
// to print; answered No it finds nothing to print.
struct Asked {
    ICollectHost* host = nullptr;   // the host the collection ran with
    CReport* report = nullptr;
    int answer = 0;
};
Asked g_asked;
const wchar_t kAskText[] = L"Print the chart of one page?";

class CAskingReport : public CReport {
public:
    int CollectData(CPrintInfo*, int, int, CDC*, int) override
    {
        g_asked.host = CollectHost();
        g_asked.answer = HostMessage(kAskText, MB_YESNO | MB_ICONQUESTION);
        return g_asked.answer == IDYES ? 1 : 0;
    }
};

CPrintObject* MakeAsking(const ReportRunParams&, int)
{
    auto* report = new CAskingReport;
    g_asked.report = report;
    return report;
}

} // namespace

// A print from the sheet runs its report through the run handed to the
// view: the collection's question reaches the user through the sheet's
// host and its answer reaches the run; a run left with nothing to print
// is told so once, through the same host, and shows no print dialog.
TEST_F(ReportsSheet, APrintsQuestionsAndRefusalGoThroughTheSheetsHost)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer: the page-fit check refuses every print";
    RegisterReportFactory(kReportPedigreeChart, MakeAsking);
    g_asked = Asked();
    Select(Remarried());
    uitest::MessageBoxCapture boxes;
    boxes.QueueAnswers({IDNO});
    WhenSheetOpen([&](HWND sheet) {
        ShowPage(0);
        ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    // Held by the answer too, which may outlive the test.
    const auto printDialogs = std::make_shared<int>(0);
    uitest::AnswerDialog([](HWND h) { return uitest::IsPrintDialog(h) && h != Sheet(); },
                         [printDialogs](HWND print) {
                             ++*printDialogs;
                             ::PostMessageW(print, WM_COMMAND, IDCANCEL, 0);
                         },
                         3000);
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    uitest::Pump(200);
    ASSERT_NE(g_asked.report, nullptr) << "the sheet made the report";
    EXPECT_EQ(g_asked.host, &DialogCollectHost()) << "the collection ran with the sheet's host";
    EXPECT_EQ(g_asked.answer, IDNO);
    auto* held = dynamic_cast<CReportPrintRun*>(PrintHostOf(View())->GetPrintObject());
    ASSERT_NE(held, nullptr) << "the view holds the sheet's run";
    EXPECT_EQ(&held->Report(), g_asked.report);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, kAskText);
    EXPECT_EQ(boxes.Boxes()[0].type & MB_TYPEMASK, (UINT)MB_YESNO);
    EXPECT_EQ(boxes.Boxes()[1].text, LoadStringText(IDS_PRINT_REFUSED)) << "told once that nothing prints";
    EXPECT_EQ(*printDialogs, 0) << "no print dialog";
}

// The preview's Print button prints the run the sheet handed the view:
// the print dialog comes for the report the preview collected, which is
// not collected again.
TEST_F(ReportsSheet, ThePreviewsPrintTakesTheRunThePreviewCollected)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer: the page-fit check refuses every preview";
    Select(Remarried());
    WhenSheetOpen([&](HWND sheet) {
        ShowPage(0);
        uitest::ClickButton(sheet, IDC_RPT_PREVIEW);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    for (int i = 0; i < 100 && !m_frame->IsInPreviewMode(); ++i)
        uitest::Pump(20);
    ASSERT_TRUE(m_frame->IsInPreviewMode());
    EXPECT_EQ(g_made.collections, 1);
    // Held by the answer too, which may outlive the test.
    const auto printDialogs = std::make_shared<int>(0);
    uitest::AnswerDialog([](HWND h) { return uitest::IsPrintDialog(h) && h != Sheet(); },
                         [printDialogs](HWND print) {
                             ++*printDialogs;
                             ::PostMessageW(print, WM_COMMAND, IDCANCEL, 0);
                         });
    m_frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
    for (int i = 0; i < 100 && !*printDialogs; ++i)
        uitest::Pump(20);
    EXPECT_EQ(*printDialogs, 1) << "the print dialog of the previewed run";
    EXPECT_FALSE(m_frame->IsInPreviewMode());
    EXPECT_EQ(g_made.count, 1) << "one report made";
    EXPECT_EQ(g_made.collections, 1) << "the print took the preview's collection";
}

TEST_F(ReportsSheet, AReportWithoutRoomSaysSo)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer: the page-fit check refuses every preview";
    Select(Remarried());
    uitest::MessageBoxCapture boxes;
    // Margins that leave no room: message 4580 and the sheet stays open.
    WriteReportInt(L"PedRpt", L"PageLM", 9000);
    const size_t before = boxes.Boxes().size();
    bool stayed = false;
    WhenSheetOpen([&](HWND sheet) {
        ShowPage(0);
        uitest::ClickButton(sheet, IDC_RPT_PREVIEW);
        stayed = ::IsWindowVisible(sheet) != FALSE;
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_TRUE(stayed);
    ASSERT_GT(boxes.Boxes().size(), before);
    EXPECT_EQ(boxes.Boxes().back().text, LoadStringText(IDS_RPT_NOT_FIT));
    EXPECT_EQ(g_made.count, 0);
}

TEST_F(ReportsSheet, FamilyGroupStartsOnlyFromASpouseOfTheMarriage)
{
    // A marriage with children: a child handed in as the view's person is
    // not the start of his parents' record; the husband is.
    LONG marriage = 0, child = 0;
    for (LONG m = K5_GetRIN(0L, kRinMarriage, kNavThisOrNext); m > 0 && !child; m = K5_GetRIN(m, kRinMarriage, kNavNext)) {
        int32_t kid = 0;
        if (K5_GetRelation(m, kRelChildren, 1, &kid) && kid > 0)
            marriage = m, child = kid;
    }
    ASSERT_GT(child, 0);
    CMarriage m;
    ASSERT_TRUE(K5_GetRecord(marriage, kKindMarriage, &m, 0, kNavExact));
    CReportsPropSheet sheet(m_frame, View());
    sheet.m_familyGroup.StartFromMarriage(marriage, child);
    EXPECT_EQ(sheet.m_familyGroup.m_start[0], m.m_nHusband ? m.m_nHusband : m.m_nWife);
    sheet.m_familyGroup.StartFromMarriage(marriage, m.m_nWife);
    EXPECT_EQ(sheet.m_familyGroup.m_start[0], m.m_nWife) << "a spouse selected starts it";
    EXPECT_EQ(sheet.m_familyGroup.m_start[1], marriage);
}

TEST_F(ReportsSheet, PedigreeStartMarriageIsOnlyTheStartPersonsOwn)
{
    const LONG person = Select(Remarried());
    ASSERT_GT(person, 0);
    int32_t own[2] = {};
    ASSERT_TRUE(K5_GetRelation(person, kRelMarriages, 2, own));
    // A marriage that is not his: his parents' family, or any other.
    LONG foreign = 0;
    for (LONG m = K5_GetRIN(0L, kRinMarriage, kNavThisOrNext); m > 0 && !foreign; m = K5_GetRIN(m, kRinMarriage, kNavNext))
        if (m != own[0] && m != own[1])
            foreign = m;
    ASSERT_GT(foreign, 0);
    CReportsPropSheet sheet(m_frame, View());
    ASSERT_EQ(sheet.m_nStartRIN, person);
    int32_t marriage = own[1];
    EXPECT_TRUE(sheet.ResolvePedigreeMarriage(0, marriage));
    EXPECT_EQ(marriage, own[1]) << "his own marriage stays";
    marriage = foreign;
    EXPECT_TRUE(sheet.ResolvePedigreeMarriage(2, marriage));
    EXPECT_EQ(marriage, 0) << "no marriage for a blank chart";
    // Another's marriage is not taken: he has two, so the picker asks, and
    // a cancelled choice stops the run.
    int asked = 0;
    uitest::RunSoon([&asked] {
        for (HWND h : uitest::ThreadDialogs())
            if (::GetDlgItem(h, 871)) {
                ++asked;
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            }
    });
    marriage = foreign;
    EXPECT_FALSE(sheet.ResolvePedigreeMarriage(0, marriage));
    EXPECT_EQ(asked, 1);
}

TEST_F(ReportsSheet, SavedStartPastTheLastPersonAndDamagedSettings)
{
    // After a preview the saved start person is gone: the sheet takes the
    // one before him rather than none.
    const LONG last = K5_GetRIN(0x7FFFFFFFL, kRinIndividual, kNavThisOrPrevious);
    ASSERT_GT(last, 0);
    KeepReportDialogState()->startIndividual = last + 1000;
    SetReportState(ReportState::ReopenSheet);
    // Numbers no tab accepts read as their defaults.
    WriteReportInt(L"AncRpt", L"GensPg", 0);
    WriteReportInt(L"PedRpt", L"GensPerPage", 1);
    WriteReportInt(L"DescRpt", L"Indent", 5000);
    uitest::MessageBoxCapture boxes;
    CReportsPropSheet sheet(m_frame, View());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(sheet.m_nStartRIN, last);
    EXPECT_NE(sheet.m_pStart, nullptr);
    EXPECT_EQ(sheet.m_ancestry.m_nGensPg, 3);
    EXPECT_EQ(sheet.m_pedigree.m_nGensPerChart, 5);
    EXPECT_EQ(sheet.m_descendancy.m_nIndent, 250);
    EXPECT_EQ(GetReportState(), ReportState::Idle);
}

TEST_F(ReportsSheet, FamilyGroupListOfFamilies)
{
    // The list option opens the record list at once; a marriage chosen from
    // the list goes in at the caret.
    Select(Remarried());
    const CMarriageListDlg::Runner installed = CMarriageListDlg::SetRunner([](CMarriageListDlg& dlg) -> INT_PTR {
        dlg.m_nChosenMRIN = 2;
        return IDOK;
    });
    ReportFamilyList() = L"1,";
    WhenSheetOpen([&](HWND) {
        HWND page = ShowPage(1);
        uitest::RunSoon([] {
            for (HWND h : uitest::ThreadDialogs()) {
                if (!::GetDlgItem(h, 812))
                    continue;
                ::SendDlgItemMessageW(h, 812, EM_SETSEL, 2, 2);
                uitest::ClickButton(h, 807);
                ::PostMessageW(h, WM_COMMAND, IDOK, 0);
            }
        });
        Click(page, IDC_FGR_LIST_OPT);
        EXPECT_EQ(Text(page, IDC_FGR_FAMILY_NUMBER), LoadStringText(IDS_RPT_NO_LIST));
        EXPECT_EQ(Text(page, IDC_FGR_CHOOSE), LoadStringText(IDS_RPT_EDIT_LIST));
        EXPECT_FALSE(Enabled(page, IDC_FGR_TYPE1)) << "no cascade for a list";
        Click(page, IDC_FGR_LIST_OPT);
        EXPECT_NE(Text(page, IDC_FGR_FAMILY_NUMBER), LoadStringText(IDS_RPT_NO_LIST)) << "the family comes back";
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    CMarriageListDlg::SetRunner(installed);
    EXPECT_EQ(ReportFamilyList(), L"1,2");
}

TEST_F(ReportsSheet, OptionDialogs)
{
    Select(Remarried());
    WhenSheetOpen([&](HWND sheet) {
        ShowPage(2);
        // Titles: the sample follows prefix, name and suffix.
        uitest::RunSoon([] {
            for (HWND h : uitest::ThreadDialogs()) {
                if (!::GetDlgItem(h, 824))
                    continue;
                ::SetDlgItemTextW(h, 1113, L"A");
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(1113, EN_KILLFOCUS), 0);
                windowshot::Screenshot(h, L"report-titles.png");
                ::CheckDlgButton(h, 1309, BST_UNCHECKED);
                uitest::ClickButton(h, 1309);
                ::SetDlgItemTextW(h, 1320, L"B");
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(1320, EN_KILLFOCUS), 0);
                EXPECT_EQ(Text(h, 824), L"A B");
                ::PostMessageW(h, WM_COMMAND, IDOK, 0);
            }
        });
        uitest::ClickButton(sheet, IDC_RPT_TITLES);
        EXPECT_EQ(GetAncRptTitlePrefix(), L"A");
        EXPECT_EQ(GetAncRptTitleSuffix(), L"B");
        EXPECT_EQ(GetAncRptUseName(), 0);
        // Wall-chart fields: exclusive pairs and the name sample.
        HWND page = CurrentPage();
        Click(page, IDC_CHT_WALL);
        uitest::RunSoon([] {
            for (HWND h : uitest::ThreadDialogs()) {
                if (!::GetDlgItem(h, 1179))
                    continue;
                Click(h, 1165);
                Click(h, 1170);
                EXPECT_EQ(::IsDlgButtonChecked(h, 1165), (UINT)BST_UNCHECKED);
                EXPECT_EQ(::IsDlgButtonChecked(h, 1170), (UINT)BST_CHECKED);
                Click(h, 1165);
                EXPECT_EQ(::IsDlgButtonChecked(h, 1170), (UINT)BST_UNCHECKED);
                EXPECT_NE(Text(h, 1179).find(L"b.9999"), std::wstring::npos);
                windowshot::Screenshot(h, L"wall-chart-fields.png");
                ::PostMessageW(h, WM_COMMAND, IDOK, 0);
            }
        });
        uitest::ClickButton(page, IDC_CHT_WC_FIELDS);
        EXPECT_EQ(GetAncRptWCBirth(), 1);
        EXPECT_EQ(GetAncRptWCBorC(), 0);
        // Box style.
        Click(page, IDC_CHT_BOX);
        uitest::RunSoon([] {
            for (HWND h : uitest::ThreadDialogs()) {
                if (!::GetDlgItem(h, 1159))
                    continue;
                Click(h, 1152);
                Click(h, 1157);
                Click(h, 1158);
                uitest::Pump(50);
                windowshot::Screenshot(h, L"box-style.png");
                ::PostMessageW(h, WM_COMMAND, IDOK, 0);
            }
        });
        uitest::ClickButton(page, IDC_CHT_BOX_STYLE);
        EXPECT_EQ(GetAncRptBoxCorner(), 1);
        EXPECT_EQ(GetAncRptBoxShade(), 1);
        EXPECT_EQ(GetAncRptBoxShadow(), 1);
        // Pictures: the button follows the check box; an unreadable size
        // keeps the dialog open, a readable one is stored.
        EXPECT_FALSE(Enabled(sheet, IDC_RPT_PICTURES));
        Click(page, IDC_CHT_PHOTOS);
        EXPECT_TRUE(Enabled(sheet, IDC_RPT_PICTURES));
        // (Had the first OK closed the dialog, the height would be 0.)
        uitest::RunSoon([] {
            for (HWND h : uitest::ThreadDialogs()) {
                if (!::GetDlgItem(h, 1191))
                    continue;
                ::SetDlgItemTextW(h, 1184, L"abc");
                ::SendMessageW(h, WM_COMMAND, IDOK, 0);
                ::SetDlgItemTextW(h, 1184, L"2");
                ::PostMessageW(h, WM_COMMAND, IDOK, 0);
            }
        });
        uitest::ClickButton(sheet, IDC_RPT_PICTURES);
        // Fonts: the wall chart's four fonts under their label.
        std::wstring fontsCaption;
        uitest::RunSoon([&fontsCaption, sheet] {
            for (HWND h : uitest::ThreadDialogs()) {
                if (h == sheet)
                    continue;
                wchar_t caption[128] = {};
                ::GetWindowTextW(h, caption, 128);
                fontsCaption = caption;
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            }
        });
        uitest::ClickButton(sheet, IDC_RPT_FONTS);
        EXPECT_EQ(fontsCaption, LoadStringText(IDS_RPT_FONTS_ANC_WALL));
        // Page setup shows the wall chart's margins; Cancel changes nothing.
        if (HasPrinter()) {
            int shown = 0;
            uitest::RunSoon([&shown, sheet] {
                for (HWND h : uitest::ThreadDialogs()) {
                    if (h == sheet || (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD))
                        continue;
                    ++shown;
                    windowshot::Screenshot(h, L"page-setup.png");
                    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                }
            });
            uitest::ClickButton(sheet, IDC_RPT_PAGE_SETUP);
            EXPECT_EQ(shown, 1);
        }
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_EQ(GetAncRptPhotoY(), 2000) << "the picture height kept with the tab";
}

// The page setup's too-small message names the report of each tab that
// has a minimum size, the Lists tab's as well; the custom report's has none.
TEST_F(ReportsSheet, PageSetupSizeMessageNamesEachTabsReport)
{
    for (int tab = 1; tab <= 10; ++tab)
        for (bool wall : {false, true}) {
            UINT name = 0, caption = 0;
            const bool named = PageSizeMessageIds(tab, wall, name, caption);
            EXPECT_EQ(named, tab != 8) << tab;
            if (!named) continue;
            EXPECT_FALSE(LoadStringText(name).empty()) << tab;
            EXPECT_FALSE(LoadStringText(caption).empty()) << tab;
        }
    UINT name = 0, caption = 0;
    ASSERT_TRUE(PageSizeMessageIds(9, false, name, caption));
    EXPECT_EQ(name, (UINT)IDS_RPT_NAME_LISTS);
    EXPECT_EQ(caption, (UINT)IDS_RPT_CAP_LISTS);
    UINT wallName = 0;
    ASSERT_TRUE(PageSizeMessageIds(3, true, wallName, caption));
    ASSERT_TRUE(PageSizeMessageIds(3, false, name, caption));
    EXPECT_NE(wallName, name) << "the wall chart and the standard chart are told apart";
}

// ---- Books, scrapbook and calendar tabs ----------------------------------------------------

// The first individual whose surname is written in Greek.
LONG GreekPerson()
{
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        CIndividual person;
        if (!K5_GetRecord(n, kKindIndividual, &person, 0, kNavExact))
            continue;
        const CString surname = person.GetSurname();
        for (int i = 0; i < surname.GetLength(); ++i)
            if (surname[i] >= 0x370 && surname[i] <= 0x3FF)
                return n;
    }
    return 0;
}

bool Checked(HWND w, int id) { return ::IsDlgButtonChecked(w, id) == BST_CHECKED; }

TEST_F(ReportsSheet, BooksTabRulesRangesAndSettings)
{
    const LONG greek = Select(GreekPerson());
    ASSERT_GT(greek, 0);
    // Record numbers off in the options, ORV hidden, a profile with
    // end-of-chapter notes but no new page per generation and ORV set.
    COptions& options = GetOptions();
    const int appendVal = options.m_nAppendVal, showOrv = options.m_nShowORV;
    options.m_nAppendVal = 0;
    options.m_nShowORV = 0;
    WriteReportInt(L"BkRpt", L"EndChap", 1);
    WriteReportInt(L"BkRpt", L"NewPg", 0);
    WriteReportInt(L"BkRpt", L"ORV", 1);
    WriteReportInt(L"BkRpt", L"SuppressRIN", 0);
    int seen = 0;
    WhenSheetOpen([&](HWND sheet) {
        ++seen;
        HWND page = ShowPage(PageOf(5));
        EXPECT_NE(Text(page, IDC_BK_START_NAME).find(NameOf(greek)), std::wstring::npos);
        windowshot::Screenshot(sheet, L"reports-books-tab.png");
        EXPECT_TRUE(Checked(page, IDC_BK_SUPPRESS_RIN));
        EXPECT_FALSE(Enabled(page, IDC_BK_SUPPRESS_RIN)) << "no record numbers to leave out";
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, IDC_BK_ORV)));
        EXPECT_TRUE(Checked(page, IDC_BK_END_CHAPTER));
        EXPECT_TRUE(Checked(page, IDC_BK_NEW_PAGE)) << "chapter notes begin each chapter on a page";
        EXPECT_TRUE(Enabled(sheet, IDC_RPT_TITLES));

        // Source notes: titles only and chapter notes follow it, text and comments follow titles only.
        struct Case { int click; bool titleOnly, endChap, actText; const char* why; };
        const Case cases[] = {
            {IDC_BK_SOURCE_NOTES, false, false, false, "source notes off: all four off"},
            {IDC_BK_SOURCE_NOTES, true, true, true, "source notes on again"},
            {IDC_BK_TITLE_ONLY, true, true, false, "titles only: no text, no comments"},
        };
        for (const Case& c : cases) {
            Click(page, c.click);
            EXPECT_EQ(Enabled(page, IDC_BK_TITLE_ONLY), c.titleOnly) << c.why;
            EXPECT_EQ(Enabled(page, IDC_BK_END_CHAPTER), c.endChap) << c.why;
            EXPECT_EQ(Enabled(page, IDC_BK_ACT_TEXT), c.actText) << c.why;
            EXPECT_EQ(Enabled(page, IDC_BK_COMMENTS), c.actText) << c.why;
        }
        Click(page, IDC_BK_OTHER_NOTES);
        EXPECT_EQ(Enabled(page, IDC_BK_MARKED_ONLY), Checked(page, IDC_BK_OTHER_NOTES));
        EXPECT_EQ(Enabled(page, IDC_BK_EMBED_NOTES), Checked(page, IDC_BK_OTHER_NOTES));
        // No new page per generation takes the chapter notes away; chapter
        // notes bring it back.
        Click(page, IDC_BK_NEW_PAGE);
        EXPECT_FALSE(Checked(page, IDC_BK_END_CHAPTER));
        Click(page, IDC_BK_END_CHAPTER);
        EXPECT_TRUE(Checked(page, IDC_BK_NEW_PAGE));
        // The pictures check box drives the sheet's picture options.
        const bool photos = Checked(page, IDC_BK_PHOTOS);
        EXPECT_EQ(Enabled(sheet, IDC_RPT_PICTURES), photos);
        Click(page, IDC_BK_PHOTOS);
        EXPECT_EQ(Enabled(sheet, IDC_RPT_PICTURES), !photos);

        // 33 generations: too many for the Ahnentafel book (the range
        // message, the tab stays), enough for the modified register book.
        Click(page, IDC_BK_TYPE0);
        ::SetDlgItemTextW(page, IDC_BK_GENS, L"33");
        {
            uitest::MessageBoxCapture boxes;
            EXPECT_EQ(::SendMessageW(sheet, PSM_SETCURSEL, 0, 0), FALSE);
            EXPECT_EQ(boxes.Boxes().size(), 1u);
        }
        EXPECT_EQ(CurrentPage(), page);
        Click(page, IDC_BK_TYPE1);
        EXPECT_TRUE(::SendMessageW(sheet, PSM_SETCURSEL, 0, 0));
        EXPECT_EQ(GetBkRptGens(), 33);
        ShowPage(PageOf(5));
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    options.m_nAppendVal = appendVal;
    options.m_nShowORV = showOrv;
    EXPECT_EQ(seen, 1);
    // What the tab wrote, read back from the settings.
    EXPECT_EQ(GetBkRptType(), 1);
    EXPECT_EQ(GetBkRptSuppressRIN(), 1);
    EXPECT_EQ(GetBkRptORV(), 0) << "ORV is not printed while it is hidden";
    EXPECT_EQ(GetBkRptEndChap(), 1);
    EXPECT_EQ(GetBkRptNewPg(), 1);
    EXPECT_EQ(GetBkRptTitleOnly(), 1);
}

TEST_F(ReportsSheet, ScrapbookTabSpinsListAndCancel)
{
    Select(GreekPerson());
    WriteReportInt(L"ScrapRpt", L"Across", 4);
    WriteReportInt(L"ScrapRpt", L"ListOpt", 0);
    const CIndividualListDlg::Runner installed =
        CIndividualListDlg::SetRunner([](CIndividualListDlg&) -> INT_PTR { return IDOK; });
    uitest::MessageBoxCapture boxes;
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(PageOf(7));
        EXPECT_EQ(Text(page, IDC_SB_ACROSS), L"4");
        EXPECT_EQ(Text(page, IDC_SB_CHOOSE), LoadStringText(IDS_RPT_CHOOSE));
        EXPECT_FALSE(Text(page, IDC_SB_PHOTO_SIZE).empty());
        windowshot::Screenshot(sheet, L"reports-scrapbook-tab.png");
        EXPECT_TRUE(Enabled(sheet, IDC_RPT_PICTURES));
        // The spins stop at 1 and 99.
        for (int id : {IDC_SB_ACROSS, IDC_SB_DOWN}) {
            const int spin = id == IDC_SB_ACROSS ? IDC_SB_ACROSS_SPIN : IDC_SB_DOWN_SPIN;
            ::SetDlgItemInt(page, id, 99, FALSE);
            uitest::ClickUpDownArrow(::GetDlgItem(page, spin), true);
            EXPECT_EQ(Text(page, id), L"99");
            ::SetDlgItemInt(page, id, 1, FALSE);
            uitest::ClickUpDownArrow(::GetDlgItem(page, spin), false);
            EXPECT_EQ(Text(page, id), L"1");
        }
        // Captions and frames enable what depends on them.
        const bool captions = Checked(page, IDC_SB_CAPTIONS);
        Click(page, IDC_SB_CAPTIONS);
        EXPECT_EQ(Enabled(page, IDC_SB_CAP_POS0), !captions);
        Click(page, IDC_SB_BOX);
        EXPECT_EQ(Enabled(page, IDC_SB_BOX_STYLE), Checked(page, IDC_SB_BOX));
        // The list option runs the person list at once and shows the list.
        Click(page, IDC_SB_LIST_OPT);
        EXPECT_EQ(Text(page, IDC_SB_CHOOSE), LoadStringText(IDS_RPT_LIST_CHOOSE));
        EXPECT_EQ(Text(page, IDC_SB_CAPTION).find(LoadStringText(IDS_EXPORT_SELECTED)), 0u);
        // A typed count of 0 pictures across is refused when leaving the tab ...
        ::SetDlgItemTextW(page, IDC_SB_ACROSS, L"0");
        const size_t before = boxes.Boxes().size();
        EXPECT_EQ(::SendMessageW(sheet, PSM_SETCURSEL, 0, 0), FALSE);
        EXPECT_EQ(boxes.Boxes().size(), before + 1);
        // ... and Cancel still closes, quietly, saving nothing of the tab.
        ::SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(CurrentPage(), nullptr) << "the sheet is closing";
        EXPECT_EQ(boxes.Boxes().size(), before + 1);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    CIndividualListDlg::SetRunner(installed);
    EXPECT_EQ(GetScrapRptAcross(), 4);
    EXPECT_EQ(GetScrapRptListOpt(), 0);
}

TEST_F(ReportsSheet, CalendarTabYearColoursAndDamagedSettings)
{
    Select(GreekPerson());
    WriteReportInt(L"CalendarRpt", L"Year", 0);
    WriteReportInt(L"CalendarRpt", L"Month", 3);
    WriteReportInt(L"CalendarRpt", L"StartDayOfWeek", 40);   // hand-edited: past the week
    Profile().WriteString(L"CalendarRpt", L"LineColor", L"0X0");
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // Answers the colour dialog once it exists (a modal dialog is shown
    // only when its queue is first empty, so it is looked for hidden too):
    // with the colour it was given (the same one) or with red typed in.
    std::function<void(bool, int)> answerColour = [&answerColour](bool red, int tries) {
        uitest::RunSoon([&answerColour, red, tries] {
            HWND colour = nullptr;
            EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM found) -> BOOL {
                wchar_t cls[16] = L"";
                GetClassNameW(h, cls, 16);
                if (wcscmp(cls, L"#32770") != 0 || !GetDlgItem(h, 706))
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = h;
                return FALSE;
            }, (LPARAM)&colour);
            if (!colour) {
                if (tries > 0) {
                    ::Sleep(20);
                    answerColour(red, tries - 1);
                }
                return;
            }
            if (red) {
                ::SetDlgItemTextW(colour, 706, L"255");
                ::SetDlgItemTextW(colour, 707, L"0");
                ::SetDlgItemTextW(colour, 708, L"0");
            }
            ::PostMessageW(colour, WM_COMMAND, IDOK, 0);
        });
    };
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(PageOf(10));
        EXPECT_EQ(Text(page, IDC_CAL_YEAR), std::to_wstring(now.wYear)) << "year 0 is this year";
        EXPECT_EQ(::SendDlgItemMessageW(page, IDC_CAL_MONTH, CB_GETCURSEL, 0, 0), now.wMonth - 1);
        EXPECT_EQ(::SendDlgItemMessageW(page, IDC_CAL_FIRST_DAY, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(::SendDlgItemMessageW(page, IDC_CAL_MONTH, CB_GETCOUNT, 0, 0), 12);
        EXPECT_FALSE(Enabled(sheet, IDC_RPT_PICTURES));
        windowshot::Screenshot(sheet, L"reports-calendar-tab.png");
        // The same colour again writes nothing; a new one is written at once.
        answerColour(false, 100);
        uitest::ClickButton(page, IDC_CAL_BORDER_COLOR);
        EXPECT_EQ(Profile().GetString(L"CalendarRpt", L"BorderLineColor", L"<missing>"), L"<missing>");
        answerColour(true, 100);
        uitest::ClickButton(page, IDC_CAL_LINE_COLOR);
        EXPECT_EQ(GetCalendarRptLineColor(), RGB(255, 0, 0));
        // The year spin stops at 2100.
        ::SetDlgItemInt(page, IDC_CAL_YEAR, 2100, FALSE);
        uitest::ClickUpDownArrow(::GetDlgItem(page, IDC_CAL_YEAR_SPIN), true);
        uitest::ClickUpDownArrow(::GetDlgItem(page, IDC_CAL_YEAR_SPIN), false);
        EXPECT_EQ(Text(page, IDC_CAL_YEAR), L"2099");
        ::SetDlgItemInt(page, IDC_CAL_YEAR, now.wYear, FALSE);
        // The fonts button offers the calendar's own fonts.
        std::wstring fontsCaption;
        uitest::RunSoon([&fontsCaption, sheet] {
            for (HWND h : uitest::ThreadDialogs()) {
                if (h == sheet)
                    continue;
                wchar_t caption[128] = {};
                ::GetWindowTextW(h, caption, 128);
                fontsCaption = caption;
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            }
        });
        uitest::ClickButton(sheet, IDC_RPT_FONTS);
        EXPECT_EQ(fontsCaption, LoadStringText(IDS_RPT_FONTS_CALENDAR));
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_EQ(GetCalendarRptYear(), now.wYear);
    EXPECT_EQ(GetCalendarRptMonth(), now.wMonth - 1);
    EXPECT_EQ(GetCalendarRptStartDayOfWeek(), 0);
}

} // namespace

namespace {

// Runs fn on the dialog of a template once it is up and shown, then closes
// it with Cancel unless fn ended it.
void WhenDialogOpen(UINT templateId, std::function<void(HWND)> fn, int tries = 200)
{
    uitest::RunSoon([templateId, fn, tries] {
        HWND found = nullptr;
        for (HWND h : uitest::ThreadDialogs())
            if (CWnd* w = CWnd::FromHandlePermanent(h))
                if (auto* d = dynamic_cast<CDialog*>(w))
                    if (d->GetTemplateId() == templateId && ::IsWindowVisible(h))
                        found = h;
        if (!found) {
            if (tries > 0)
                WhenDialogOpen(templateId, fn, tries - 1);
            return;
        }
        fn(found);
        if (::IsWindow(found))
            ::PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace

TEST_F(ReportsSheet, ListsTabChoosesAListAndItsOptions)
{
    GetOptions().m_nShowORV = 1;
    int seen = 0;
    std::vector<std::wstring> messages;
    WhenSheetOpen([&](HWND sheet) {
        ++seen;
        HWND page = ShowPage(PageOf(9));
        ASSERT_NE(page, nullptr);
        Click(page, IDC_LST_KIND0 + 7);   // the family contact list is exported by OK
        EXPECT_EQ(Text(sheet, IDOK), L"OK");
        EXPECT_FALSE(Enabled(sheet, IDC_RPT_PREVIEW));
        EXPECT_TRUE(Enabled(page, IDC_LST_CHOOSE));
        Click(page, IDC_LST_KIND0 + 2);
        EXPECT_EQ(Text(sheet, IDOK), LoadStringText(IDS_RPT_PRINT));
        EXPECT_TRUE(Enabled(sheet, IDC_RPT_PREVIEW));
        EXPECT_FALSE(Enabled(page, IDC_LST_CHOOSE));
        Click(page, IDC_LST_KIND0 + 8);
        EXPECT_FALSE(Enabled(page, IDC_LST_OPTIONS)) << "the place list has no options";
        windowshot::Screenshot(sheet, L"reports-lists-tab.png");

        // Each kind's options dialog; the refusals keep it open.
        uitest::MessageBoxCapture boxes;
        struct Dialog {
            int kind;
            UINT templateId;
            std::function<void(HWND)> drive;
        };
        const std::vector<Dialog> dialogs = {
            {1, IDD_MERGE_OPTIONS, [](HWND d) {
                 wchar_t caption[128] = {};
                 ::GetWindowTextW(d, caption, 128);
                 EXPECT_EQ(std::wstring(caption), LoadStringText(IDS_LST_MERGE_CAPTION));
                 EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d, IDC_MO_AUTO))) << "the compact form: no merge boxes";
                 windowshot::Screenshot(d, L"list-duplicates-options.png");
             }},
            {2, IDD_LST_RIN_RANGE, [](HWND d) {
                 ::SetDlgItemTextW(d, IDC_LST_FIRST, L"5");
                 ::SetDlgItemTextW(d, IDC_LST_LAST, L"2");
                 ::SendMessageW(d, WM_COMMAND, IDOK, 0);
                 EXPECT_TRUE(::IsWindow(d)) << "3241 keeps it open";
             }},
            {3, IDD_LST_NAME_RANGE, [](HWND d) {
                 ::SetDlgItemTextW(d, IDC_LST_FIRST, L"\u017Bak");   // Żak sorts after Abel
                 ::SetDlgItemTextW(d, IDC_LST_LAST, L"Abel");
                 ::SendMessageW(d, WM_COMMAND, IDOK, 0);
                 EXPECT_TRUE(::IsWindow(d)) << "3242 keeps it open";
             }},
            {4, IDD_LST_MARRIAGES, [](HWND d) { windowshot::Screenshot(d, L"list-marriage-options.png"); }},
            {5, IDD_LST_PROBLEMS, [](HWND d) {
                 ::CheckDlgButton(d, IDC_PRB_BY_NAME, BST_UNCHECKED);
                 ::CheckDlgButton(d, IDC_PRB_BY_RIN, BST_CHECKED);
                 ::SetDlgItemTextW(d, IDC_PRB_FIRST, L"1");
                 ::SetDlgItemTextW(d, IDC_PRB_LAST, L"99999");
                 ::SendMessageW(d, WM_COMMAND, IDOK, 0);
                 EXPECT_TRUE(::IsWindow(d)) << "3243 keeps it open";
                 windowshot::Screenshot(d, L"list-problems-options.png");
             }},
            {6, IDD_LST_END_OF_LINE, [](HWND d) {
                 Click(d, IDC_EOL_ANCESTORS);
                 EXPECT_EQ(GetEOLRptType(), 1) << "written at the click";
             }},
            {7, IDD_LST_CONTACTS, [](HWND d) {
                 EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(d, IDC_FAM_YEAR)));
                 Click(d, IDC_FAM_YEAR_CHECK);
                 EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDC_FAM_YEAR)));
             }},
            {12, IDD_LST_ORV, [](HWND d) {
                 ::SetDlgItemTextW(d, IDC_ORV_FIRST_YEAR, L"3000");
                 ::SendMessageW(d, WM_COMMAND, IDOK, 0);
                 EXPECT_TRUE(::IsWindow(d)) << "a year above 2047 is refused";
             }},
            {13, IDD_LST_ORV_SEALINGS, [](HWND d) { windowshot::Screenshot(d, L"list-sealing-options.png"); }},
        };
        for (const Dialog& dlg : dialogs) {
            Click(page, IDC_LST_KIND0 + dlg.kind);
            bool opened = false;
            WhenDialogOpen(dlg.templateId, [&](HWND d) {
                opened = true;
                dlg.drive(d);
            });
            Click(page, IDC_LST_OPTIONS);
            EXPECT_TRUE(opened) << "kind " << dlg.kind;
        }
        for (const auto& b : boxes.Boxes())
            messages.push_back(b.text);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_EQ(seen, 1);
    const std::wstring outside = L"The record numbers must lie between";
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], LoadStringText(IDS_LST_RANGE_REVERSED));
    EXPECT_EQ(messages[1], LoadStringText(IDS_LST_NAMES_REVERSED));
    EXPECT_EQ(messages[2].find(outside), 0u);
    // A refused or cancelled dialog wrote nothing of its range.
    EXPECT_EQ(GetMarLstSort(), 1);
}

// ---- The custom report page -----------------------------------------------------------------

namespace {

// The index of a field in the chooser's list of available fields.
int AvailableIndex(HWND d, int32_t field)
{
    const int n = (int)::SendDlgItemMessageW(d, IDC_CUSTOM_AVAILABLE, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i)
        if ((int32_t)::SendDlgItemMessageW(d, IDC_CUSTOM_AVAILABLE, LB_GETITEMDATA, (WPARAM)i, 0) == field)
            return i;
    return -1;
}

// Selects exactly these fields in the field chooser's list.
void SelectFields(HWND d, std::initializer_list<int32_t> fields)
{
    ::SendDlgItemMessageW(d, IDC_CUSTOM_AVAILABLE, LB_SETSEL, FALSE, -1);
    for (int32_t f : fields)
        ::SendDlgItemMessageW(d, IDC_CUSTOM_AVAILABLE, LB_SETSEL, TRUE, AvailableIndex(d, f));
    ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_CUSTOM_AVAILABLE, LBN_SELCHANGE), 0);
}

std::vector<std::wstring> Rows(HWND d, int id)
{
    std::vector<std::wstring> rows;
    const int n = (int)::SendDlgItemMessageW(d, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        wchar_t buf[256] = {};
        ::SendDlgItemMessageW(d, id, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        rows.emplace_back(buf);
    }
    return rows;
}

// Answers the newest dialog of the thread other than `except` that holds
// control `id` with fn, tried until it is up.
void Answer(HWND except, int id, std::function<void(HWND)> fn, int tries = 200)
{
    uitest::RunSoon([except, id, fn, tries] {
        for (HWND h : uitest::ThreadDialogs())
            if (h != except && ::IsWindowVisible(h) && ::GetDlgItem(h, id)) {
                fn(h);
                return;
            }
        if (tries > 0) {
            ::Sleep(20);
            Answer(except, id, fn, tries - 1);
        }
    });
}

// Types a path into the file dialog that is up (not the sheet) and presses OK.
void AnswerFileDialog(HWND sheet, const std::wstring& path, int tries = 200)
{
    uitest::RunSoon([sheet, path, tries] {
        HWND found = nullptr;
        for (HWND h : uitest::ThreadDialogs())
            if (h != sheet && ::IsWindowVisible(h) && (::GetDlgItem(h, cmb13) || ::GetDlgItem(h, edt1)))
                found = h;
        if (!found) {
            if (tries > 0) {
                ::Sleep(20);
                AnswerFileDialog(sheet, path, tries - 1);
            }
            return;
        }
        ::SendMessageW(found, CDM_SETCONTROLTEXT, cmb13, (LPARAM)path.c_str());
        ::SendMessageW(found, CDM_SETCONTROLTEXT, edt1, (LPARAM)path.c_str());
        ::PostMessageW(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(found, IDOK));
    });
}

std::vector<int32_t> FieldsOf(const CCustomReportLayout& layout)
{
    std::vector<int32_t> ids;
    for (const CustomReportColumn& c : layout.columns)
        ids.push_back(c.fieldId);
    return ids;
}

// The labels of the fonts dialog that is up, then OK or Cancel.
std::vector<std::wstring> FontLabels(HWND d)
{
    std::vector<std::wstring> labels;
    const int n = (int)::SendDlgItemMessageW(d, IDC_FONTLIST_ITEM, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        wchar_t buf[128] = {};
        ::SendDlgItemMessageW(d, IDC_FONTLIST_ITEM, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
        labels.emplace_back(buf);
    }
    return labels;
}

} // namespace

// The custom report page on the started program: the individuals come from
// the person list's marking, the columns and sort keys from the choosers
// (names exclude each other, a note tag and an event type are asked for, a
// heading and width are edited, Cancel changes nothing), the layout is
// saved, replaced, opened again and refused when damaged, the text export
// writes the rows, print asks for what is missing, the fonts button offers
// the custom report's fonts, and the layout is still there when the sheet
// opens again.
TEST_F(ReportsSheet, CustomReportPageChoosersLayoutFilesAndExport)
{
    GetOptions().m_nShowORV = 0;
    const LONG person = Select(Remarried());
    ASSERT_GT(person, 0);
    const std::wstring exported = m_dir.File(L"custom.txt");
    std::wstring savedPath, tag, eventType;
    CCustomReportLayout saved;
    std::vector<std::wstring> messages;
    const std::wstring folder = testpaths::ProgramFile().substr(0, testpaths::ProgramFile().find_last_of(L'\\'));
    const std::wstring damaged = folder + L"\\zzdamage.lay";
    int seen = 0;
    WhenSheetOpen([&](HWND sheet) {
        ++seen;
        auto* owner = static_cast<CReportsPropSheet*>(CWnd::FromHandlePermanent(sheet));
        ASSERT_NE(owner, nullptr);
        CCustomReportPage& custom = owner->m_custom;
        HWND page = ShowPage(PageOf(8));
        ASSERT_EQ(page, custom.m_hWnd);
        Click(page, IDC_CUSTOM_NEW);
        CCustomReportLayout& layout = *custom.m_pLayout;
        EXPECT_EQ(&layout, &CustomReportContextLayout());
        EXPECT_EQ(Text(page, IDC_CUSTOM_LAYOUT_NAME), LoadStringText(IDS_CUSTOM_REPORT));
        EXPECT_TRUE(Enabled(sheet, IDC_RPT_FONTS));
        EXPECT_FALSE(Enabled(sheet, IDC_RPT_TITLES));
        EXPECT_FALSE(Enabled(page, IDC_CUSTOM_SAVE_AS)) << "no columns yet";
        EXPECT_FALSE(Enabled(page, IDC_CUSTOM_EXPORT));
        uitest::MessageBoxCapture boxes;

        // Print asks for individuals first, then for columns.
        uitest::ClickButton(sheet, IDC_RPT_PREVIEW);
        ASSERT_TRUE(::IsWindowVisible(sheet));

        // The person list marks the start person and his two spouses.
        Answer(sheet, IDC_INDLIST_MARK, [&boxes](HWND h) {
            boxes.QueueAnswers({IDYES});   // every spouse
            ::SendDlgItemMessageW(h, IDC_INDLIST_RELTYPE, CB_SETCURSEL, 1, 0);
            Click(h, IDC_INDLIST_MARK);
            ::PostMessageW(h, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_CUSTOM_CHOOSE);
        EXPECT_EQ(Text(page, IDC_CUSTOM_COUNT), L"3");
        EXPECT_NE(Text(page, IDC_CUSTOM_SELECTION).find(LoadStringText(IDS_EXPORT_SELECTED)), std::wstring::npos);
        uitest::ClickButton(sheet, IDC_RPT_PREVIEW);
        ASSERT_TRUE(::IsWindowVisible(sheet));

        // Cancel in the field chooser leaves the layout as it was.
        WhenDialogOpen(IDD_CUSTOM_FIELDS, [](HWND d) {
            SelectFields(d, {6009});
            Click(d, IDC_CUSTOM_ADD);
        });
        Click(page, IDC_CUSTOM_COLUMNS);
        EXPECT_TRUE(layout.columns.empty());

        WhenDialogOpen(IDD_CUSTOM_FIELDS, [&](HWND d) {
            EXPECT_FALSE(Enabled(d, IDOK)) << "no column yet";
            EXPECT_EQ(AvailableIndex(d, 6032), -1) << "no ORV fields while ORV data is not shown";
            SelectFields(d, {6001});
            Click(d, IDC_CUSTOM_ADD);
            SelectFields(d, {6000});
            EXPECT_FALSE(Enabled(d, IDC_CUSTOM_ADD)) << "one name field only";
            Click(d, IDC_CUSTOM_ADD);
            SelectFields(d, {6009, 6017});
            Click(d, IDC_CUSTOM_ADD);
            // The note field asks for its tag; the same tag twice is one column.
            for (int round = 0; round < 2; ++round) {
                const bool shoot = round == 0;
                WhenDialogOpen(IDD_CUSTOM_TAG, [&tag, shoot](HWND t) {
                    wchar_t first[64] = {};
                    ::SendDlgItemMessageW(t, IDC_CUSTOM_CHOICE, CB_GETLBTEXT, 0, (LPARAM)first);
                    tag = first;
                    if (shoot) {
                        uitest::Pump(100);
                        windowshot::Screenshot(t, L"custom-tag.png");
                    }
                    ::SendMessageW(t, WM_COMMAND, IDOK, 0);
                });
                SelectFields(d, {6026});
                Click(d, IDC_CUSTOM_ADD);
            }
            // An event field asks for the event type; Cancel adds nothing.
            WhenDialogOpen(IDD_CUSTOM_EVENT_TYPE, [](HWND) {});
            SelectFields(d, {6048});
            Click(d, IDC_CUSTOM_ADD);
            WhenDialogOpen(IDD_CUSTOM_EVENT_TYPE, [&](HWND t) {
                wchar_t first[64] = {};
                ::SendDlgItemMessageW(t, IDC_CUSTOM_CHOICE, LB_GETTEXT, 0, (LPARAM)first);
                eventType = first;
                uitest::Pump(100);
                windowshot::Screenshot(t, L"custom-event-type.png");
                ::SendMessageW(t, WM_COMMAND, IDOK, 0);
            });
            SelectFields(d, {6048});
            Click(d, IDC_CUSTOM_ADD);
            ASSERT_FALSE(tag.empty());
            ASSERT_FALSE(eventType.empty());
            EXPECT_EQ(Rows(d, IDC_CUSTOM_CHOSEN),
                      (std::vector<std::wstring>{L"Name", L"Birth date", L"Marriage date", L"Notes (" + tag + L")",
                                                 L"Custom event date (" + eventType + L")", L""}));
            // The heading and width of the birth date; 0 and 201 are refused.
            uitest::SelectListLine(d, IDC_CUSTOM_CHOSEN, 1);
            const size_t before = boxes.Boxes().size();
            WhenDialogOpen(IDD_CUSTOM_CAPTION, [&](HWND c) {
                for (const wchar_t* width : {L"0", L"201"}) {
                    ::SetDlgItemTextW(c, IDC_CUSTOM_WIDTH, width);
                    ::SendMessageW(c, WM_COMMAND, IDOK, 0);
                    EXPECT_TRUE(::IsWindowVisible(c)) << "width " << width;
                }
                EXPECT_EQ(boxes.Boxes().size(), before + 2);
                ::SetDlgItemTextW(c, IDC_CUSTOM_CAPTION_TEXT, L"Born \"here\"");
                ::SetDlgItemTextW(c, IDC_CUSTOM_WIDTH, L"30");
                uitest::Pump(100);
                windowshot::Screenshot(c, L"custom-caption.png");
                ::SendMessageW(c, WM_COMMAND, IDOK, 0);
            });
            Click(d, IDC_CUSTOM_EDIT);
            // The marriage date moves above the birth date; the event column goes.
            uitest::SelectListLine(d, IDC_CUSTOM_CHOSEN, 2);
            uitest::ClickUpDownArrow(::GetDlgItem(d, IDC_CUSTOM_MOVE_SPIN), true);
            uitest::SelectListLine(d, IDC_CUSTOM_CHOSEN, 4);
            Click(d, IDC_CUSTOM_REMOVE);
            EXPECT_EQ(Rows(d, IDC_CUSTOM_CHOSEN), (std::vector<std::wstring>{L"Name", L"Marriage date", L"Birth date",
                                                                             L"Notes (" + tag + L")", L""}))
                << "an edited heading keeps its row text";
            uitest::Pump(100);
            windowshot::Screenshot(d, L"custom-fields.png");
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_CUSTOM_COLUMNS);
        ASSERT_EQ(FieldsOf(layout), (std::vector<int32_t>{6001, 6017, 6009, 6026}));
        EXPECT_EQ(std::wstring(layout.columns[2].caption), L"Born \"here\"");
        EXPECT_EQ(layout.columns[2].width, 30);
        EXPECT_EQ(layout.columns[1].width, GetDefaultColumnWidth(6017));
        EXPECT_EQ(std::wstring(layout.columns[3].value), tag);

        // Sort keys: three at most; a key's direction follows its radio and
        // a double-click; removing one lets another in.
        WhenDialogOpen(IDD_CUSTOM_SORT, [](HWND d) {
            for (int32_t f : {6001, 6009, 6017}) {
                uitest::SelectListLine(d, IDC_CUSTOM_AVAILABLE, AvailableIndex(d, f));
                Click(d, IDC_CUSTOM_ADD);
            }
            EXPECT_FALSE(Enabled(d, IDC_CUSTOM_ADD)) << "three keys";
            uitest::SelectListLine(d, IDC_CUSTOM_CHOSEN, 1);
            Click(d, IDC_CUSTOM_DESCENDING);
            uitest::SelectListLine(d, IDC_CUSTOM_CHOSEN, 0);
            ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_CUSTOM_CHOSEN, LBN_DBLCLK), 0);
            EXPECT_TRUE(Checked(d, IDC_CUSTOM_DESCENDING)) << "the radios follow the double-click";
            const std::wstring up = LoadStringText(IDS_CUSTOM_ASCENDING), down = LoadStringText(IDS_CUSTOM_DESCENDING);
            EXPECT_EQ(Rows(d, IDC_CUSTOM_CHOSEN), (std::vector<std::wstring>{down + L"\tName", down + L"\tBirth date",
                                                                             up + L"\tMarriage date", L""}));
            uitest::Pump(100);
            windowshot::Screenshot(d, L"custom-sort.png");
            Click(d, IDC_CUSTOM_REMOVE);
            EXPECT_TRUE(Enabled(d, IDC_CUSTOM_ADD));
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_CUSTOM_SORT);
        ASSERT_EQ(layout.sortKeys.size(), 2u);
        EXPECT_EQ(layout.sortKeys[0].fieldId, 6009);
        EXPECT_EQ(layout.sortKeys[0].ascending, 0);
        EXPECT_EQ(layout.sortKeys[0].keyKind, GetFieldKeyKind(6009));
        EXPECT_EQ(layout.sortKeys[1].fieldId, 6017);
        EXPECT_EQ(layout.sortKeys[1].ascending, 1);
        EXPECT_TRUE(Enabled(page, IDC_CUSTOM_EXPORT));
        uitest::Pump(100);
        windowshot::Screenshot(sheet, L"custom-report-page.png");

        // Save As under a name; the file reads back as the layout.
        Answer(sheet, IDC_SETTINGS_NAME, [](HWND d) {
            ::SetDlgItemTextW(d, IDC_SETTINGS_NAME, L"Family rows");
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_CUSTOM_SAVE_AS);
        savedPath = custom.m_strPath.GetString();
        ASSERT_FALSE(savedPath.empty());
        ASSERT_TRUE(ReadCustomReportLayoutFile(savedPath.c_str(), saved));
        EXPECT_EQ(std::wstring(saved.name), L"Family rows");
        EXPECT_EQ(FieldsOf(saved), FieldsOf(layout));
        EXPECT_EQ(Text(page, IDC_CUSTOM_LAYOUT_NAME), L"Family rows");
        EXPECT_FALSE(Enabled(page, IDC_CUSTOM_SAVE)) << "nothing changed since the save";
        // A new name is a change; Save writes it to the same file.
        ::SetDlgItemTextW(page, IDC_CUSTOM_LAYOUT_NAME, L"Family rows 2");
        EXPECT_TRUE(Enabled(page, IDC_CUSTOM_SAVE));
        Click(page, IDC_CUSTOM_SAVE);
        CCustomReportLayout again;
        ASSERT_TRUE(ReadCustomReportLayoutFile(savedPath.c_str(), again));
        EXPECT_EQ(std::wstring(again.name), L"Family rows 2");

        // The text export: a heading of the captions, then the rows.
        AnswerFileDialog(sheet, exported);
        Click(page, IDC_CUSTOM_EXPORT);

        // New empties the layout; Open brings the saved one back.
        Click(page, IDC_CUSTOM_NEW);
        EXPECT_TRUE(layout.columns.empty());
        EXPECT_TRUE(custom.m_strPath.IsEmpty());
        uitest::ClickButton(sheet, IDC_RPT_PREVIEW);   // no columns
        Answer(sheet, IDC_SETTINGS_LIST, [](HWND d) {
            const LRESULT at = ::SendDlgItemMessageW(d, IDC_SETTINGS_LIST, LB_FINDSTRING, (WPARAM)-1, (LPARAM)L"Family rows 2");
            ::SendDlgItemMessageW(d, IDC_SETTINGS_LIST, LB_SETCURSEL, (WPARAM)at, 0);
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_CUSTOM_OPEN);
        EXPECT_EQ(FieldsOf(layout), FieldsOf(saved));
        EXPECT_EQ(layout.sortKeys.size(), 2u);
        EXPECT_EQ(Text(page, IDC_CUSTOM_LAYOUT_NAME), L"Family rows 2");
        EXPECT_EQ(std::wstring(custom.m_strPath), savedPath);

        // A damaged layout file is refused and changes nothing.
        ASSERT_EQ(WriteSettingsFileHeader(damaged.c_str(), L"Damaged layout", TRUE), 0);
        {
            FILE* f = _wfopen(damaged.c_str(), L"ab");
            ASSERT_NE(f, nullptr);
            fwrite("\x05\x00\x41", 1, 3, f);   // a text of an odd byte count
            fclose(f);
        }
        Answer(sheet, IDC_SETTINGS_LIST, [](HWND d) {
            const LRESULT at =
                ::SendDlgItemMessageW(d, IDC_SETTINGS_LIST, LB_FINDSTRING, (WPARAM)-1, (LPARAM)L"Damaged layout");
            ::SendDlgItemMessageW(d, IDC_SETTINGS_LIST, LB_SETCURSEL, (WPARAM)at, 0);
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_CUSTOM_OPEN);
        EXPECT_EQ(FieldsOf(layout), FieldsOf(saved)) << "the damaged file changed the layout";
        EXPECT_TRUE(custom.m_strPath.IsEmpty());

        // The fonts of the custom report.
        std::vector<std::wstring> labels;
        Answer(sheet, IDC_FONTLIST_ITEM, [&labels](HWND d) {
            labels = FontLabels(d);
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        uitest::ClickButton(sheet, IDC_RPT_FONTS);
        EXPECT_EQ(labels, (std::vector<std::wstring>{LoadStringText(3359), LoadStringText(IDS_RPT_FONT_HEADINGS),
                                                     LoadStringText(IDS_RPT_FONT_BODY)}));
        // The page's own messages, in order.
        for (const auto& b : boxes.Boxes())
            for (UINT id : {IDS_CUSTOM_NO_SELECTION, IDS_CUSTOM_NO_COLUMNS, IDS_CUSTOM_OPEN_FAILED})
                if (b.text == LoadStringText(id))
                    messages.push_back(b.text);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    ASSERT_EQ(seen, 1);
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(messages[0], LoadStringText(IDS_CUSTOM_NO_SELECTION));
    EXPECT_EQ(messages[1], LoadStringText(IDS_CUSTOM_NO_COLUMNS));
    EXPECT_EQ(messages[2], LoadStringText(IDS_CUSTOM_NO_COLUMNS));
    EXPECT_EQ(messages[3], LoadStringText(IDS_CUSTOM_OPEN_FAILED));
    EXPECT_NE(Profile().GetString(L"Font", L"ListHead", L"<missing>"), L"<missing>") << "written on OK";

    // The export: UTF-16 with its mark, the captions (inner quotation marks
    // doubled), one line per row: the start person twice (two marriages),
    // each spouse once.
    const std::string bytes = testpaths::ReadFileBytes(exported);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
    const std::wstring text((const wchar_t*)(bytes.data() + 2), (bytes.size() - 2) / 2);
    std::vector<std::wstring> lines;
    for (size_t at = 0, end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 5u) << "a heading and four rows";
    EXPECT_EQ(lines[0], L"\"Name\",\"Marriage date\",\"Born \"\"here\"\"\",\"Notes (" + tag + L")\"");
    int own = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        own += lines[i].find(NameOf(person)) != std::wstring::npos;
    EXPECT_GE(own, 2);

    // The layout is the program run's: the next sheet shows it.
    WhenSheetOpen([&](HWND) {
        HWND page = ShowPage(PageOf(8));
        EXPECT_EQ(Text(page, IDC_CUSTOM_LAYOUT_NAME), L"Family rows 2");
        EXPECT_TRUE(Enabled(page, IDC_CUSTOM_SAVE_AS));
        EXPECT_EQ(Text(page, IDC_CUSTOM_COUNT), L"3");
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    ::DeleteFileW(savedPath.c_str());
    ::DeleteFileW(damaged.c_str());
}

// The Lists tab's fonts button: the family ordinance summary's four fonts
// when it is chosen, the lists' four otherwise; OK writes them, Cancel not.
TEST_F(ReportsSheet, ListsTabFontsFollowTheChosenList)
{
    GetOptions().m_nShowORV = 1;
    std::vector<std::wstring> summary, lists;
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(PageOf(9));
        Click(page, IDC_LST_KIND14);
        Answer(sheet, IDC_FONTLIST_ITEM, [&summary](HWND d) {
            summary = FontLabels(d);
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        uitest::ClickButton(sheet, IDC_RPT_FONTS);
        Click(page, IDC_LST_KIND0 + 2);
        Answer(sheet, IDC_FONTLIST_ITEM, [&lists](HWND d) {
            lists = FontLabels(d);
            ::SendMessageW(d, WM_COMMAND, IDCANCEL, 0);
        });
        uitest::ClickButton(sheet, IDC_RPT_FONTS);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    const std::vector<std::wstring> four = {LoadStringText(3359), LoadStringText(IDS_RPT_FONT_HEADINGS),
                                            LoadStringText(IDS_RPT_FONT_BODY), LoadStringText(IDS_RPT_FONT_INDEX)};
    EXPECT_EQ(summary, four);
    EXPECT_EQ(lists, four);
    EXPECT_NE(Profile().GetString(L"Font", L"FosIndex", L"<missing>"), L"<missing>");
    EXPECT_EQ(Profile().GetString(L"Font", L"ListIndex", L"<missing>"), L"<missing>") << "Cancel writes nothing";
    GetOptions().m_nShowORV = 0;
}

// List kind 7 is exported by OK: its options dialog, the save dialog, the
// progress of the collection, the file and the viewer that shows it; the
// sheet does not reopen.
// The living individual of the sample family with a birth year who has the
// most children.
LONG LivingParent()
{
    LONG best = 0;
    int most = -1;
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        CIndividual person;
        if (!K5_GetRecord(n, kKindIndividual, &person, 0, kNavExact) || IsPresumedDeceased(person) ||
            !person.GetBirth().GetDate().HasValue())
            continue;
        const int children = K5_GetRelationCount(n, kRelSpouses, 1);
        if (children > most)
            best = n, most = children;
    }
    return best;
}

TEST_F(ReportsSheet, FamilyContactListIsExportedByOkAndShown)
{
    ASSERT_GT(Select(LivingParent()), 0);
    const std::wstring path = m_dir.File(L"contacts.txt");
    bool options = false;
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(PageOf(9));
        Click(page, IDC_LST_KIND0 + 7);
        ASSERT_EQ(Text(sheet, IDOK), L"OK");
        WhenDialogOpen(IDD_LST_CONTACTS, [&options](HWND d) {
            options = true;
            Click(d, IDC_FAM_PHONE);
            if (!Checked(d, IDC_FAM_YEAR_CHECK))
                Click(d, IDC_FAM_YEAR_CHECK);
            ::SetDlgItemTextW(d, IDC_FAM_YEAR, L"2047");
            uitest::Pump(100);
            windowshot::Screenshot(d, L"contact-list-options.png");
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_LST_OPTIONS);
        AnswerFileDialog(sheet, path);
        ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    uitest::Pump(200);
    EXPECT_TRUE(options);
    EXPECT_EQ(GetReportState(), ReportState::Idle) << "nothing printed, nothing reopens";
    // Everybody born before 2047: names only, surname first, under the
    // phone number's column when there is one.
    const std::string bytes = testpaths::ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
    const std::wstring text((const wchar_t*)(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_NE(text.find(L"\r\n"), std::wstring::npos);
    HWND viewer = nullptr;
    for (HWND h : uitest::ThreadDialogs())
        if (::IsWindowVisible(h) && h != m_frame->m_hWnd)
            viewer = h;
    ASSERT_NE(viewer, nullptr) << "the viewer shows the file";
    windowshot::Screenshot(viewer, L"contact-list-viewer.png");
    CloseAllTextViewers();
}

// The calendar prints the selected individuals: without a selection its
// page says none are selected (not "All individuals"), and its chooser
// marks people with the selection panel's buttons, offering neither Edit
// nor Delete.
TEST_F(ReportsSheet, CalendarChooserMarksAndNeverDeletes)
{
    Select(GreekPerson());
    SetDocumentSelection(nullptr);
    bool markShown = false, markEnabled = false, deleteEnabled = true, editEnabled = true;
    std::wstring caption, count, afterCount;
    WhenSheetOpen([&](HWND sheet) {
        HWND page = ShowPage(PageOf(10));
        caption = Text(page, IDC_CAL_LIST_CAPTION);
        count = Text(page, IDC_CAL_LIST_COUNT);
        Answer(sheet, IDC_INDLIST_MARK, [&](HWND list) {
            HWND mark = ::GetDlgItem(list, IDC_INDLIST_MARK);
            markShown = ::IsWindowVisible(mark) != FALSE;
            markEnabled = ::IsWindowEnabled(mark) != FALSE;
            deleteEnabled = ::IsWindowVisible(::GetDlgItem(list, IDC_INDLIST_DELETE)) && Enabled(list, IDC_INDLIST_DELETE);
            editEnabled = ::IsWindowVisible(::GetDlgItem(list, IDC_INDLIST_EDIT)) && Enabled(list, IDC_INDLIST_EDIT);
            windowshot::Screenshot(list, L"reports-calendar-chooser.png");
            Click(list, IDC_INDLIST_MARK);   // the person under the cursor
            ::PostMessageW(list, WM_COMMAND, IDOK, 0);
        });
        Click(page, IDC_CAL_LIST);
        afterCount = Text(page, IDC_CAL_LIST_COUNT);
        ::PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    m_frame->SendMessage(WM_COMMAND, ID_REPORTS, 0);
    EXPECT_EQ(caption, LoadStringText(IDS_EXPORT_SELECTED));
    EXPECT_EQ(count, L"0");
    EXPECT_TRUE(markShown && markEnabled) << "the Mark button is offered";
    EXPECT_FALSE(deleteEnabled) << "a report's chooser deletes nobody";
    EXPECT_FALSE(editEnabled);
    EXPECT_EQ(afterCount, L"1") << "the marked person is the calendar's";
    SetDocumentSelection(nullptr);
}
