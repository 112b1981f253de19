// tests/views/KyvViewTest.cpp
// The view base on real windows: handing print objects over (the print
// host), every hook forwarded, print-to-file (RTF) runs on the printer's
// device context without a print job, the end hook after a cancelled print
// dialog, descending page ranges, the print dialog's file box by
// AllowRawPrintToFile, a run without its progress dialog, and the
// preview's Print button.
#include "tests/views/ViewTestHost.h"

#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "tests/ui/ProfileTestSupport.h"

namespace {

using viewtest::Calls;
using viewtest::RecordingObject;

std::vector<std::string> PageCalls(UINT page, bool raw)
{
    const std::string n = std::to_string(page);
    if (raw)
        return {"prepdc" + n, "print" + n};
    return {"prepdc" + n, "startpage", "prepdc" + n, "print" + n, "endpage"};
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class KyvViewTest : public viewtest::HostTest {};

TEST_F(KyvViewTest, HandsPrintObjectsOverAndDeletesTheOldOne)
{
    bool firstGone = false, secondGone = false;
    auto* first = new RecordingObject;
    first->m_pGone = &firstGone;
    auto* second = new RecordingObject;
    second->m_pGone = &secondGone;
    IPrintHost* host = PrintHostOf(m_pView);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetPrintObject(), nullptr);
    host->SetPrintObject(first);
    EXPECT_EQ(host->GetPrintObject(), first);
    host->SetPrintObject(second);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    EXPECT_EQ(host->GetPrintObject(), second);
    m_app.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();   // the view goes and takes its object
    m_pFrame = nullptr;
    EXPECT_TRUE(secondGone);
}

// Print and Print Preview with no report prepared: nothing runs, and each
// asks the main window for the Reports and Charts sheet instead.
TEST_F(KyvViewTest, WithoutAPrintObjectTheReportsSheetIsAskedFor)
{
    ASSERT_EQ(AfxGetMainWnd(), m_pFrame);
    MSG msg;
    while (::PeekMessageW(&msg, m_pFrame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_app.m_nPrintDialogs, 0);
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    int asked = 0;
    while (::PeekMessageW(&msg, m_pFrame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        if (LOWORD(msg.wParam) == ID_REPORTS) ++asked;
    EXPECT_EQ(asked, 2);
}

// Print-to-file mode: no dialog, no job; every hook runs page by page on
// the printer's device context; the object has its output path.
TEST_F(KyvViewTest, RtfOutputRunsTheHooksOnThePrinterWithoutAJob)
{
    if (!viewtest::HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    auto* object = Hand(3);
    object->m_bPrintToFile = 1;
    object->m_strRtfAnswer = L"C:\\Berichte\\Ahnentafel Łukasiewicz.rtf";
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(m_app.m_nPrintDialogs, 0);
    EXPECT_EQ(Calls(), Joined({{"prepare", "begin-printer"}, PageCalls(1, true), PageCalls(2, true),
                            PageCalls(3, true), {"end-printer"}}));
    EXPECT_EQ(object->m_strOutputPath, CString(L"C:\\Berichte\\Ahnentafel Łukasiewicz.rtf"));
    EXPECT_EQ(object->m_bPreview, 0);
    EXPECT_EQ(m_pView->IsPrintingEnded(), 1);
}

TEST_F(KyvViewTest, CancelledRtfFileDialogPrintsNothingAndEndsNothing)
{
    auto* object = Hand(3);
    object->m_bPrintToFile = 1;   // m_strRtfAnswer empty: the dialog is cancelled
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(Calls(), std::vector<std::string>{"rtfdialog"});
}

TEST_F(KyvViewTest, CancelledPrintDialogCallsTheEndHookOnce)
{
    Hand(2);
    m_app.m_nAnswer = IDCANCEL;
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(m_app.m_nPrintDialogs, 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"prepare", "end-none"}));
    EXPECT_EQ(m_pView->IsPrintingEnded(), 1);
}

TEST_F(KyvViewTest, RefusedPreparationShowsItsMessage)
{
    uitest::MessageBoxCapture boxes;
    auto* object = Hand(2);
    object->m_bRefuse = true;
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(m_app.m_nPrintDialogs, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(IDS_PRINT_REFUSED));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"prepare", "end-none"}));
}

TEST_F(KyvViewTest, PagesPrintFromTheDialogsRangeEvenDescending)
{
    struct Case {
        WORD from, to;
        std::vector<UINT> pages;
    } const cases[] = {{1, 3, {1, 2, 3}}, {3, 1, {3, 2, 1}}, {2, 2, {2}}, {4, 9, {3}}};
    for (const Case& c : cases) {
        Calls().clear();
        Hand(3);
        m_app.m_nFrom = c.from;
        m_app.m_nTo = c.to;
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        std::vector<std::string> expected = {"prepare", "begin-memory", "startdoc"};
        for (UINT p : c.pages) {
            auto page = PageCalls(p, false);
            expected.insert(expected.end(), page.begin(), page.end());
        }
        expected.insert(expected.end(), {"enddoc", "end-memory"});
        EXPECT_EQ(Calls(), expected) << c.from << "-" << c.to;
    }
}

TEST_F(KyvViewTest, AllowRawPrintToFileShowsTheDialogsFileBox)
{
    MemoryProfile profile;
    for (int allow : {0, 1}) {
        profile.ints[L"Reports/AllowRawPrintToFile"] = allow;
        Hand(1);
        m_app.m_nAnswer = IDCANCEL;
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        const DWORD hidden = m_app.m_nLastFlags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE);
        EXPECT_EQ(hidden, allow ? 0u : (DWORD)(PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE)) << allow;
    }
    // Checking the box asks for an output file and sends the job there.
    Calls().clear();
    Hand(1);
    m_app.m_nAnswer = IDOK;
    m_app.m_nExtraFlags = PD_PRINTTOFILE;
    m_pView->m_strOutputAnswer = L"C:\\Ausgabe\\roh.prn";
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(viewtest::LastJobOutput(), L"C:\\Ausgabe\\roh.prn");
    EXPECT_EQ(Calls().front(), "prepare");
    EXPECT_EQ(Calls().back(), "end-memory");
}

// Without its progress dialog no page prints and the job is aborted with
// the message that printing could not start (not ended as done).
TEST_F(KyvViewTest, NoProgressDialogAbortsTheJob)
{
    uitest::MessageBoxCapture boxes;
    Hand(2);
    m_pView->m_bRefuseProgress = true;
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"prepare", "begin-memory", "startdoc", "abortdoc", "end-memory"}));
    EXPECT_EQ(viewtest::AfxBoxTexts(), std::vector<std::wstring>{LoadStringText(AFX_IDP_FAILED_TO_START_PRINT)});
}

// The preview's Print button sets the report state to PrintFromPreview, ends
// the preview (the object's end-of-preview hook after the framework's) and
// prints at once.
TEST_F(KyvViewTest, PreviewPrintButtonHandsBackFourAndPrints)
{
    if (!viewtest::HasPrinter())
        GTEST_SKIP() << "the preview lays pages out on the default printer; none is installed";
    Hand(2);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(m_pFrame->IsInPreviewMode());
    EXPECT_EQ(dynamic_cast<CPreviewViewJX*>(m_pFrame->GetActiveView()) != nullptr, true);
    Calls().clear();
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    uitest::Pump(100);
    EXPECT_EQ(m_shell.handBack, ReportState::PrintFromPreview);
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    ASSERT_GE(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0], "end-printer");      // the preview's run ends first
    EXPECT_EQ(Calls()[1], "endpreview");
    EXPECT_EQ(Calls()[2], "prepare");          // then the print run
    EXPECT_EQ(Calls().back(), "end-memory");
    EXPECT_EQ(m_app.m_nPrintDialogs, 1);
}

} // namespace
