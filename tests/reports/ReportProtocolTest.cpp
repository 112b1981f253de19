// tests/reports/ReportProtocolTest.cpp
// The report protocol in the started program on the sample family file: a
// report that counts its slots is handed to the active view (its print host) and
// printed, previewed and written as an RTF file through the view's
// commands, as the Reports dialog does. The print dialog of a report run
// keeps the printer fixed (artefact report-print-dialog.png) and names the
// report in its caption, also when Ctrl+P in the family view starts it; the
// RTF file is chosen in the program's save dialog.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include "afx/Preview.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "media/MediaServices.h"
#include "reports/framework/CollectDialog.h"
#include "reports/framework/Report.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ProfileSettings.h"
#include "views/FamilyView.h"
#include "views/JXDoc.h"
#include "views/ViewPrinting.h"

namespace {

// An object whose class cannot be read back from the document's store.
class CUnreadable : public CRTFCode {
public:
    CUnreadable() : CRTFCode(L"x") {}
    CRuntimeClass* GetRuntimeClass() const override { return &s_class; }
    static CRuntimeClass s_class;
};
CRuntimeClass CUnreadable::s_class = {"CRTFUnreadable", (int)sizeof(CUnreadable), 1, nullptr, RUNTIME_CLASS(CRTFCode),
                                      nullptr};

// A report that counts its slots and draws a line of text per page.
class CountingReport : public CReport {
public:
    int pages = 2;
    int collects = 0, finishes = 0, renders = 0, margins = 0;
    std::wstring titleWhileCollecting;
    std::wstring rtfPath;   // the save dialog's answer; empty: cancelled
    bool spoil = false;     // the file cannot be written completely
    int32_t pictureOwner = 0;           // an individual whose picture each page shows
    std::vector<int> pictureResults;    // what each page's picture gave

    CString GetTitle() override { return L"Counting report"; }
    void LoadMargins() override
    {
        ++margins;
        for (int& m : m_margins)
            m = 500;
    }
    int CollectData(CPrintInfo*, int width, int height, CDC* printer, int) override
    {
        ++collects;
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_NE(printer, nullptr);
        return pages;
    }
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override
    {
        ++renders;
        if (IsRtfMode())
            SetRtfPageFromPrinter(pDC);
        OutputText(pDC, 1000, -1000, CString(L"Page body ") + CString(std::to_wstring(pInfo->m_nCurPage)));
        if (pictureOwner)
            pictureResults.push_back(
                OutputPictureAt(pictureOwner, pDC, RECT{1000, -1500, 3000, -4000}, m_bPreview, 1, nullptr, kKindIndividual));
        if (IsRtfMode() && spoil)
            m_output.AddChild(new CUnreadable);
        if (IsRtfMode() && pInfo->m_nCurPage < (UINT)pages)
            EndRtfPage();
    }
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override
    {
        ++finishes;
        if (IsRtfMode())
            WriteRtfFileAndOpen(pDC, pInfo);
    }
    int ShowSaveRtfDialog(CString& path) override
    {
        path = rtfPath.c_str();
        return rtfPath.empty() ? 0 : 1;
    }
};

std::vector<std::wstring> g_opened;
void RecordOpen(const wchar_t* path) { g_opened.push_back(path); }

// What the print dialog of a run showed, and the button pressed in it.
struct DialogSeen {
    bool shown = false, printersEnabled = true, propertiesVisible = true;
    std::wstring caption;
};
void AnswerPrintDialog(DialogSeen* seen, int button, bool screenshot, int tries = 100)
{
    uitest::RunSoon([=] {
        std::vector<HWND> dialogs = uitest::ThreadDialogs();
        if (dialogs.empty() && tries > 0) {
            ::Sleep(50);
            AnswerPrintDialog(seen, button, screenshot, tries - 1);
            return;
        }
        if (dialogs.empty())
            return;
        HWND dlg = dialogs.front();
        seen->shown = true;
        seen->printersEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, 1139)) != FALSE;
        seen->propertiesVisible = ::IsWindowVisible(::GetDlgItem(dlg, 1025)) != FALSE;
        wchar_t caption[200] = {};
        ::GetWindowTextW(dlg, caption, 200);
        seen->caption = caption;
        if (screenshot) {
            ::RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            windowshot::Screenshot(dlg, L"report-print-dialog.png");
        }
        ::SendMessageW(dlg, WM_COMMAND, button, (LPARAM)::GetDlgItem(dlg, button));
    });
}

// Takes the Reports command the report posted to the main window, if any.
bool TakeReportsCommand(HWND main)
{
    MSG msg;
    bool found = false;
    while (::PeekMessageW(&msg, main, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        if (LOWORD(msg.wParam) == ID_REPORTS)
            found = true;
    }
    return found;
}

bool HasPrinter()
{
    DWORD needed = 0;
    return !::GetDefaultPrinterW(nullptr, &needed) && needed > 0;
}

class ReportProtocol : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasPrinter())
            GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
        m_file = m_dir.File(L"Lef\x00E8vre family.kyv");
        ASSERT_TRUE(::CopyFileW(apptest::SampleFamilyPath().c_str(), m_file.c_str(), FALSE));
        m_app = std::make_unique<apptest::StartedApp>(m_file);
        ASSERT_TRUE(m_app->started);
        m_oldHook = SetRtfOpenHook(RecordOpen);
        g_opened.clear();
    }
    void TearDown() override
    {
        SetRtfOpenHook(m_oldHook);
        if (m_app && m_app->Frame())
            TakeReportsCommand(m_app->Frame()->m_hWnd);
        m_app.reset();
    }
    CView* View()
    {
        CMDIChildWnd* child = m_app->Frame()->MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    }
    CString DocTitle() { return View()->GetDocument()->GetTitle(); }
    CountingReport* Hand(CountingReport* report)
    {
        report->SetCollectHost(&DialogCollectHost());   // as the Reports sheet gives every run
        PrintHostOf(View())->SetPrintObject(report);
        return report;
    }

    testpaths::ScratchProfile m_profile;
    testpaths::ScratchDir m_dir;
    uitest::MessageBoxCapture m_boxes{IDOK};
    std::wstring m_file;
    std::unique_ptr<apptest::StartedApp> m_app;
    RtfOpenHook m_oldHook = nullptr;
};

TEST_F(ReportProtocol, PreviewThenPrintCollectsOnceAndRestoresTheTitle)
{
    ASSERT_NE(View(), nullptr);
    const CString familyTitle = DocTitle();
    CountingReport* report = Hand(new CountingReport);
    SetReportState(ReportState::DialogPreview);
    m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(m_app->Frame()->IsInPreviewMode());
    uitest::Pump(100);
    EXPECT_EQ(1, report->collects);
    EXPECT_EQ(1, report->margins);
    EXPECT_GE(report->renders, 1);
    CPreviewView* preview = dynamic_cast<CPreviewView*>(m_app->Frame()->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(L"Counting report", std::wstring(preview->m_pOrigView->GetDocument()->GetTitle()));

    // Print in the preview: the preview's pages, no second collection.
    DialogSeen seen;
    AnswerPrintDialog(&seen, IDOK, true);
    const int rendersBefore = report->renders;
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    uitest::Pump(100);
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(seen.printersEnabled) << "the printer the report was paginated for stays";
    EXPECT_FALSE(seen.propertiesVisible);
    EXPECT_FALSE(m_app->Frame()->IsInPreviewMode());
    EXPECT_EQ(1, report->collects);
    EXPECT_EQ(rendersBefore + 2, report->renders);
    EXPECT_EQ(1, report->finishes);
    EXPECT_EQ(ReportState::PrintFromPreviewEnded, GetReportState());
    EXPECT_EQ(familyTitle, DocTitle());
    EXPECT_FALSE(TakeReportsCommand(m_app->Frame()->m_hWnd)) << "the Reports dialog does not reopen after the print";
    for (const auto& box : m_boxes.Boxes())
        ADD_FAILURE() << "message: " << std::string(box.text.begin(), box.text.end());

    // A later print of the same report (state 5): collected afresh.
    AnswerPrintDialog(&seen, IDCANCEL, false);
    m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(2, report->collects);
    EXPECT_EQ(2, report->finishes) << "a cancelled print dialog still ends the run once";
}

TEST_F(ReportProtocol, CtrlPInTheFamilyViewNamesTheReportBeforeItPrints)
{
    // A report made earlier is still held by the family view; Ctrl+P,
    // through the program's own keys, asks in a print dialog whose caption
    // names that report. Cancelled, nothing is drawn.
    CView* view = View();
    ASSERT_NE(dynamic_cast<CJXView2*>(view), nullptr) << "the program starts in the family view";
    CountingReport* report = Hand(new CountingReport);
    DialogSeen seen;
    AnswerPrintDialog(&seen, IDCANCEL, false);
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::PostMessageW(::GetFocus() ? ::GetFocus() : view->m_hWnd, WM_KEYDOWN, 'P', 1);
    MSG msg;
    for (int i = 0; i < 20 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        if (!m_app->app.PreTranslateMessage(&msg)) {   // the program's message loop: its keys first
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    ASSERT_TRUE(seen.shown) << "Ctrl+P shows the print dialog first";
    EXPECT_EQ(seen.caption.size() > 18 ? seen.caption.substr(seen.caption.size() - 18) : seen.caption,
              L" - Counting report")
        << "the caption names what prints: " << std::string(seen.caption.begin(), seen.caption.end());
    EXPECT_EQ(1, report->collects);
    EXPECT_EQ(0, report->renders);
    EXPECT_EQ(1, report->finishes);
}

TEST_F(ReportProtocol, ClosingThePreviewReopensTheReportsDialog)
{
    CountingReport* report = Hand(new CountingReport);
    const CString familyTitle = DocTitle();
    SetReportState(ReportState::DialogPreview);
    m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(m_app->Frame()->IsInPreviewMode());
    m_app->Frame()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(m_app->Frame()->IsInPreviewMode());
    EXPECT_EQ(ReportState::ReopenSheet, GetReportState());
    EXPECT_TRUE(TakeReportsCommand(m_app->Frame()->m_hWnd));
    EXPECT_EQ(1, report->collects);
    EXPECT_EQ(1, report->finishes);
    EXPECT_EQ(familyTitle, DocTitle());
}

TEST_F(ReportProtocol, EmptyAndRefusedRunsEndOnce)
{
    CountingReport* report = Hand(new CountingReport);
    report->pages = 0;
    SetReportState(ReportState::DialogPrint);
    DialogSeen seen;
    m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_FALSE(seen.shown);
    EXPECT_EQ(1, report->collects);
    EXPECT_EQ(1, report->finishes);
    EXPECT_EQ(0, report->renders);
    EXPECT_EQ(0, GetSavedPageCount());
    ASSERT_FALSE(m_boxes.Boxes().empty());
}

// The relationship indicator of the sample's adopted child (both parents'
// letters 'a'), then with a second set of parents.
TEST_F(ReportProtocol, RelationshipIndicatorOfAnAdoptedChild)
{
    int32_t adopted = 0, adoptiveMarriage = 0;
    for (int32_t n = 1; n <= K5_GetHighestRecordNumber(kKindIndividual) && !adopted; ++n) {
        std::vector<int32_t> links;
        K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), n, 0);
        CFamilyLink link;
        if (links.size() == 1 && K5_GetRecord(links[0], kKindFamilyLink, &link, 0, kNavExact) == 1 &&
            link.GetFatherRelationship() == 'a' && link.GetMotherRelationship() == 'a') {
            adopted = n;
            adoptiveMarriage = link.GetParentsMarriage();
        }
    }
    ASSERT_NE(0, adopted) << "the sample holds an adopted child";
    const int32_t otherMarriage = adoptiveMarriage == 1 ? 2 : 1;
    struct Case {
        int checkRelationships, checkParents;
        int32_t marriage;
        int code;
        const wchar_t* text;
        DWORD flags;
        const char* why;
    };
    const Case one[] = {
        {1, 1, 0, 2, L"{A}", 0x10, "both letters 'a': the text once"},
        {1, 1, adoptiveMarriage, 2, L"{A}", 0x10, "the link of the given marriage"},
        {1, 1, otherMarriage, 0, L"", 0, "no link to that marriage"},
        {0, 1, 0, 0, L"", 0, "relationships not checked"},
    };
    CReport report;
    auto check = [&](const Case& c) {
        CString text;
        DWORD flags = 0;
        EXPECT_EQ(c.code, report.GetRelationshipIndicator(text, flags, adopted, c.checkRelationships, c.checkParents,
                                                          c.marriage))
            << c.why;
        EXPECT_EQ(std::wstring(c.text), (const wchar_t*)text) << c.why;
        EXPECT_EQ(c.flags, flags) << c.why;
    };
    for (const Case& c : one)
        check(c);

    ASSERT_GT(K5_SetRelation(adopted, 0, kRelParents, otherMarriage), 0);
    const Case two[] = {
        {1, 1, adoptiveMarriage, 3, L"{+}{A}", 0x11, "several parents, then the letter"},
        {1, 1, otherMarriage, 1, L"{+}", 0x1, "a birth link has no letter"},
        {1, 0, adoptiveMarriage, 2, L"{A}", 0x10, "several parents not checked"},
    };
    for (const Case& c : two)
        check(c);
}

std::vector<std::wstring> g_located;
int RecordLocate(const LocateRequest& request)
{
    g_located.push_back(request.path);
    return IDCANCEL;
}

// A picture that cannot be loaded gives code 2 on every page and is told
// once per run, printed or written as RTF; the next run tells again.
TEST_F(ReportProtocol, AMissingPictureIsToldOncePerRun)
{
    CMediaItem item;
    item.m_path = m_dir.File(L"gone \x5C71\x7530.jpg").c_str();
    item.m_cType = 'P';
    item.m_nFlags = 0x0007;
    ASSERT_EQ(1, SetMediaItems(1, &item, kKindIndividual));
    SetLocateFileHook(RecordLocate);
    for (int toFile : {1, 0}) {
        g_located.clear();
        CountingReport* report = Hand(new CountingReport);
        report->pages = 3;
        report->pictureOwner = 1;
        report->m_bPrintToFile = toFile;
        report->rtfPath = m_dir.File(L"pictures.rtf");
        SetReportState(ReportState::DialogPrint);
        DialogSeen seen;
        if (!toFile)
            AnswerPrintDialog(&seen, IDOK, false);
        m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        EXPECT_EQ((std::vector<int>{kPictureMissing, kPictureMissing, kPictureMissing}), report->pictureResults)
            << (toFile ? "written" : "printed");
        EXPECT_EQ(1u, g_located.size()) << (toFile ? "written" : "printed");
    }
    SetLocateFileHook(nullptr);
    PrintHostOf(View())->SetPrintObject(nullptr);
}

TEST_F(ReportProtocol, PrintToFileWritesOpensAndKeepsTheOldFileOnFailure)
{
    CountingReport* report = Hand(new CountingReport);
    report->m_bPrintToFile = 1;
    report->pages = 3;
    report->rtfPath = m_dir.File(L"\x5C71\x7530 report.rtf");
    SetReportState(ReportState::DialogPrint);
    m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    ASSERT_EQ(1u, g_opened.size());
    EXPECT_EQ(report->rtfPath, g_opened[0]);
    const std::string rtf = testpaths::ReadFileBytes(report->rtfPath);
    for (const char* page : {"Page body 1", "Page body 2", "Page body 3"})
        EXPECT_NE(std::string::npos, rtf.find(page)) << page;
    EXPECT_NE(std::string::npos, rtf.find("\\page"));
    EXPECT_EQ('}', rtf.back());
    // The session's printer takes A4: the page is its exact size (210 x 297
    // mm), not the printer's page in a mapping mode's rounded units.
    const size_t paper = rtf.find("\\paperw");
    ASSERT_NE(std::string::npos, paper);
    EXPECT_EQ(rtf.substr(paper, 30), "\\paperw11906\\paperh16838\\psz9\\");
    EXPECT_EQ(1, report->collects);
    EXPECT_EQ(1, report->finishes);

    // An unwritable folder: the file error, nothing opened.
    g_opened.clear();
    report->rtfPath = m_dir.File(L"missing\\report.rtf");
    const size_t boxes = m_boxes.Boxes().size();
    m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ(boxes + 1, m_boxes.Boxes().size());

    // A write that fails keeps the user's old file whole and opens nothing.
    report->rtfPath = m_dir.File(L"old.rtf");
    ASSERT_TRUE(testpaths::WriteFileBytes(report->rtfPath, "{\\rtf1 old}"));
    report->spoil = true;
    m_app->Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ("{\\rtf1 old}", testpaths::ReadFileBytes(report->rtfPath));
    ASSERT_EQ(boxes + 2, m_boxes.Boxes().size());
    CString incomplete;
    incomplete.LoadString(IDS_RTF_INCOMPLETE);
    EXPECT_EQ(std::wstring(incomplete), m_boxes.Boxes().back().text);
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(m_dir.File(L"*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find) << "no temp file is left beside it";
    if (find != INVALID_HANDLE_VALUE)
        ::FindClose(find);
}

// Types a name into the save dialog that is up on this thread and presses
// OK; tried again until the dialog is there.
void AnswerSaveDialog(const std::wstring& name, int tries = 200)
{
    uitest::RunSoon([name, tries] {
        HWND found = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND w, LPARAM out) -> BOOL {
            wchar_t cls[16] = L"";
            ::GetClassNameW(w, cls, 16);
            if (::IsWindowVisible(w) && wcscmp(cls, L"#32770") == 0) {
                *reinterpret_cast<HWND*>(out) = w;
                return FALSE;
            }
            return TRUE;
        }, (LPARAM)&found);
        if (!found) {
            if (tries > 0) {
                ::Sleep(20);
                AnswerSaveDialog(name, tries - 1);
            }
            return;
        }
        ::SendMessageW(found, CDM_SETCONTROLTEXT, cmb13, (LPARAM)name.c_str());
        ::SendMessageW(found, CDM_SETCONTROLTEXT, edt1, (LPARAM)name.c_str());
        ::PostMessageW(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(found, IDOK));
    });
}

// The RTF file is chosen in the program's save dialog, which opens in the
// report folder, completes the extension and asks itself before a file
// is replaced.
TEST_F(ReportProtocol, TheRtfFileIsChosenInTheReportFolder)
{
    testpaths::ScratchDir folder;
    testpaths::ScratchProfile::SetText(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Folders", L"Report",
                                       folder.Path());   // no backslash at the end
    ASSERT_EQ(folder.Path(), GetReportFolder());
    const std::wstring existing = folder.File(L"Lef\x00E8vre report.rtf");
    ASSERT_TRUE(testpaths::WriteFileBytes(existing, "{\\rtf1 old}"));
    uitest::MessageBoxCapture boxes(IDYES);
    CReport report;
    CString path = L"unchanged";
    AnswerSaveDialog(L"Lef\x00E8vre report");
    ASSERT_EQ(1, report.ShowSaveRtfDialog(path));
    EXPECT_EQ(0, _wcsicmp(path, existing.c_str())) << "a bare name lands in the report folder with \".rtf\": "
                                                   << testing::PrintToString(std::wstring(path.GetString()));
    ASSERT_EQ(1u, boxes.Boxes().size()) << "the replace question is the program's own";
    EXPECT_NE(std::wstring::npos, boxes.Boxes()[0].text.find(L"Lef\x00E8vre report.rtf"));
}

} // namespace
