// tests/afx/PrintTest.cpp
// The print command of views on real windows: the order of hooks, job and
// page calls (through the job table, on a memory device context), page
// ranges, raw runs, Cancel, failures, the main window disabled meanwhile;
// and, where a printer is installed, a run to a real printer's file and the
// hooked print dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "afx/afxext.h"
#include "afx/Print.h"
#include "afx/Preview.h"
#include "tests/support/TestPaths.h"

namespace {

// Hooks, job procedures and progress windows all append to this one log, so a test can compare
// their relative order. A test that prints more than once clears it between runs.
std::vector<std::string> g_calls;   // hooks, job calls and progress, in order
std::wstring g_docName;             // the job name of the last StartDoc
HWND g_hMain = nullptr;             // the main window, checked while printing

// Page("print", 2) gives "print2", the form the expected lists use.
std::string Page(const char* what, UINT page) { return std::string(what) + std::to_string(page); }

// The entries are positional: start document, start page, end page, end document, abort. They are
// plain function pointers, so the lambdas capture nothing and record into globals. Each returns 1,
// which the print loop takes as success.
const AFX_PRINTJOB_PROCS kRecordingJob = {
    [](HDC, const DOCINFOW* di) {
        g_calls.push_back("startdoc");
        g_docName = di->lpszDocName ? di->lpszDocName : L"";
        return 1;
    },
    [](HDC) { g_calls.push_back("startpage"); return 1; },
    [](HDC) { g_calls.push_back("endpage"); return 1; },
    [](HDC) { g_calls.push_back("enddoc"); return 1; },
    [](HDC) { g_calls.push_back("abortdoc"); return 1; },
};

// A progress window that records and can cancel after a page or refuse
// to start.
struct Progress : CPrintProgress {
    UINT cancelAfter = 0;   // 0: never
    bool refuse = false;
    // The call is logged before the answer, so a refused start still leaves "progress" in the log.
    BOOL Begin(CWnd*, CPrintInfo*, LPCWSTR) override { g_calls.push_back("progress"); return !refuse; }
    void OnPage(UINT) override {}
    // With cancelAfter 0 the test stops at once and done is not advanced. With 2, the first page
    // gives 1 >= 2, false, and the second 2 >= 2, true.
    BOOL PageDone() override { return cancelAfter && ++done >= cancelAfter; }
    void End() override { g_calls.push_back("progressend"); }
    UINT done = 0;
};

// A view whose print hooks log themselves and whose public fields set up a run: number of pages,
// range, cancelling, refusal. The defaults give three pages with no range chosen.
class PrintView : public CView {
    DECLARE_DYNCREATE(PrintView)
public:
    UINT m_nMaxPage = 3;
    UINT m_nFrom = 0, m_nTo = 0;   // 0: all pages
    bool m_bDefaultPrepare = false;
    // Only cancelAfter and refuse are copied from here into the window of a run.
    Progress m_progressTemplate;
    // Stays true only while each printed page finds the main window enabled. One page that finds
    // it disabled turns it false for good, and a run without pages leaves it alone.
    BOOL m_bMainEnabledWhilePrinting = TRUE;

    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(m_nMaxPage);
        pInfo->m_bDirect = TRUE;
        // A memory device context takes the place of a printer's, so these tests need no printer
        // and, with m_bDirect set, no dialog.
        pInfo->m_pPD->m_pd.hDC = ::CreateCompatibleDC(nullptr);
        BOOL ok = DoPreparePrinting(pInfo);
        // The range is written after DoPreparePrinting, so nothing that call stores can replace
        // it. m_nTo counts only when m_nFrom is not 0.
        if (m_nFrom) {
            pInfo->m_pPD->m_pd.nFromPage = (WORD)m_nFrom;
            pInfo->m_pPD->m_pd.nToPage = (WORD)m_nTo;
        }
        return ok;
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override
    {
        // A context not marked as printing changes the logged word, which makes the comparison of
        // the whole sequence fail.
        g_calls.push_back(pDC->IsPrinting() ? "begin" : "begin-not-printing");
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        // The base version ends a run of unknown length after its first page, so it is called only
        // on request. It runs before the logging, and "prep2" is recorded even when the base has
        // just stopped the run.
        if (m_bDefaultPrepare)
            CView::OnPrepareDC(pDC, pInfo);
        g_calls.push_back(Page("prep", pInfo->m_nCurPage));
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        g_calls.push_back(Page("print", pInfo->m_nCurPage));
        // Read here because the main window is disabled only while the job runs; after Print()
        // returns it is enabled again.
        m_bMainEnabledWhilePrinting = m_bMainEnabledWhilePrinting && ::IsWindowEnabled(g_hMain);
        // Ink in the left half of the page's top band.
        CRect band = pInfo->m_rectDraw;
        // On a drawing area of 800 by 1000 the band is 400 wide and 100 high. The preview test
        // reads one pixel inside it and one outside, so a change of these fractions must be
        // matched there.
        band.right = band.left + band.Width() / 2;
        band.bottom = band.top + band.Height() / 10;
        pDC->FillSolidRect(&band, RGB(0, 0, 0));
    }
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override
    {
        g_calls.push_back("endpreview");
        // The base ends the print run and so calls OnEndPrinting. That is why "end" appears
        // between "endpreview" and "after-end-valid".
        CView::OnEndPrintPreview(pDC, pInfo, point, pView);
        // The context and the run information still hold after the base.
        g_calls.push_back(pDC->m_hDC && pInfo->m_bPreview ? "after-end-valid" : "after-end-gone");
    }
    void OnEndPrinting(CDC*, CPrintInfo* pInfo) override
    {
        // m_bContinuePrinting is false when the run was cut short, by Cancel or by the base
        // OnPrepareDC, and true when the pages ran out or the job failed to start.
        g_calls.push_back(pInfo->m_bContinuePrinting ? "end" : "end-stopped");
    }
    CPrintProgress* CreatePrintProgress(CPrintInfo*) override
    {
        // A new object for each run, so its count of finished pages starts at 0 again.
        Progress* p = new Progress;
        p->cancelAfter = m_progressTemplate.cancelAfter;
        p->refuse = m_progressTemplate.refuse;
        return p;
    }
    void Print() { OnFilePrint(); }
    void Preview() { OnFilePrintPreview(); }
    // RunPrintLoop expects prepared run information, so the preparing hook is called here first.
    // If it refuses, no loop runs. The TRUE asks for a raw run, without job calls.
    void PrintRaw()
    {
        CPrintInfo info;
        if (OnPreparePrinting(&info))
            RunPrintLoop(&info, TRUE);
    }

protected:
    DECLARE_MESSAGE_MAP()
};

// The frame creates the view from its class record in SetUp, which needs a creatable class.
IMPLEMENT_DYNCREATE(PrintView, CView)

BEGIN_MESSAGE_MAP(PrintView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

class PrintDoc : public CDocument {
    DECLARE_DYNCREATE(PrintDoc)
};
IMPLEMENT_DYNCREATE(PrintDoc, CDocument)

std::vector<std::wstring> g_boxes;
// Stands in for the message box: a failure leaves its text here and does not stop the test at a
// modal window.
int CaptureBox(HWND, LPCWSTR text, UINT) { g_boxes.push_back(text); return IDOK; }

// Builds a real frame with a document and a print view for each test, and puts recorders in place
// of the print job and the message box. The replaced settings are global to the library, so SetUp
// keeps the old values and TearDown puts them back.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The logs are globals and would otherwise carry entries over from the test before.
        g_calls.clear();
        g_boxes.clear();
        // The library's English strings and templates (toolbar of the
        // preview, the Printing dialog).
        std::wstring path = testpaths::BinDir() + L"\\afxtest.dll";
        // Loaded as a data file: the resources can be read, but none of the module's code runs.
        m_hModule = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_hModule, nullptr);
        m_hPrevious = AfxGetResourceHandle();
        AfxSetResourceHandle(m_hModule);
        m_previousJob = AfxSetPrintJobProcs(&kRecordingJob);
        m_previousBox = AfxSetMessageBoxProc(CaptureBox);
        m_pDoc = new PrintDoc;
        // Longer than 31 characters and mixing Latin, Polish and Greek letters, so the job name
        // test covers both the cut and the wide text.
        m_pDoc->SetTitle(L"Familie Müller-Łukasiewicz und Παπαδόπουλος, Stammbaum");
        m_pFrame = new CFrameWnd;
        CCreateContext context;
        // The frame creates its view from this class and ties it to the document, so the test
        // never constructs the view itself.
        context.m_pNewViewClass = RUNTIME_CLASS(PrintView);
        context.m_pCurrentDoc = m_pDoc;
        ASSERT_TRUE(m_pFrame->Create(nullptr, L"Print host", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300), nullptr,
                                     nullptr, 0, &context));
        m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
        // Asked for only after InitialUpdateFrame, which settles the active view. The pointer is
        // borrowed, since the view goes with the frame.
        m_pView = dynamic_cast<PrintView*>(m_pFrame->GetActiveView());
        ASSERT_NE(m_pView, nullptr);
        m_app.m_pMainWnd = m_pFrame;
        g_hMain = m_pFrame->m_hWnd;
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        // TearDown also runs when an ASSERT in SetUp failed, so the frame or its window may not
        // exist.
        if (m_pFrame && m_pFrame->m_hWnd)
            m_pFrame->DestroyWindow();   // the view goes, and with it the document
        // The recorders are taken out only after the window is destroyed, so anything that
        // destruction prints or reports still reaches them.
        AfxSetPrintJobProcs(m_previousJob);
        AfxSetMessageBoxProc(m_previousBox);
        MSG msg;
        // Removes only WM_QUIT. One left in the thread's queue by the closing frame would end a
        // message loop of a later test.
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        // The old resource handle is set before the module is freed, so the library never points
        // at an unloaded one.
        AfxSetResourceHandle(m_hPrevious);
        if (m_hModule)
            ::FreeLibrary(m_hModule);
    }

    HMODULE m_hModule = nullptr;
    HINSTANCE m_hPrevious = nullptr;
    CWinApp m_app{L"Print Test"};
    CDocument* m_pDoc = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    PrintView* m_pView = nullptr;
    const AFX_PRINTJOB_PROCS* m_previousJob = nullptr;
    AFX_MESSAGEBOX_PROC m_previousBox = nullptr;
};

// Expected log of one page. The preparing hook runs twice, before and after the page is started:
// PageCalls(2) is prep2, startpage, prep2, print2, endpage. A raw run starts no page and prepares
// once.
std::vector<std::string> PageCalls(UINT page, bool raw = false)
{
    if (raw)
        return {Page("prep", page), Page("print", page)};
    return {Page("prep", page), "startpage", Page("prep", page), Page("print", page), "endpage"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(PrintRange, ClampedAndOrdered)
{
    // expEnd is the page after the last one in the direction of step. Pages 1 to 3 end at 4, and 3
    // down to 1 ends at 0, so a loop can run until the page equals the end.
    struct Case { UINT from, to, min, max; UINT expFrom, expEnd; int step; const char* why; };
    // In the third case 0 rises to 1 and 9 falls to 5, so the end is 6. In the last the maximum 1
    // becomes 3, both ends clamp to 3, and one page is left. An end of 0xFFFF is not raised by
    // one.
    const Case cases[] = {
        {1, 3, 1, 3, 1, 4, 1, "all pages"},
        {3, 1, 1, 5, 3, 0, -1, "descending"},
        {0, 9, 1, 5, 1, 6, 1, "clamped into the range"},
        {2, 2, 1, 5, 2, 3, 1, "one page"},
        {1, 0xFFFF, 1, 0xFFFF, 1, 0xFFFF, 1, "unknown end stays unknown"},
        {4, 2, 3, 1, 3, 4, 1, "maximum below minimum becomes the minimum"},
    };
    for (const Case& c : cases) {
        AFX_PRINTRANGE r = AfxPrintRange(c.from, c.to, c.min, c.max);
        EXPECT_EQ(r.nFrom, c.expFrom) << c.why;
        EXPECT_EQ(r.nEnd, c.expEnd) << c.why;
        EXPECT_EQ(r.nStep, c.step) << c.why;
    }
}

TEST_F(PrintTest, HooksJobAndPagesInOrder)
{
    m_pView->Print();
    // The begin hook comes before the job starts and the end hook after it has ended; the progress
    // window lives inside the job.
    std::vector<std::string> expect = Join({{"begin", "startdoc", "progress"}, PageCalls(1), PageCalls(2),
                                            PageCalls(3), {"progressend", "enddoc", "end"}});
    EXPECT_EQ(g_calls, expect);
    // The job's name is the document's title cut to 31 characters.
    EXPECT_EQ(g_docName, std::wstring(L"Familie Müller-Łukasiewicz und "));
    EXPECT_FALSE(m_pView->m_bMainEnabledWhilePrinting);
    EXPECT_TRUE(::IsWindowEnabled(g_hMain));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PrintTest, RangesRawRunsAndStops)
{
    struct Case {
        const char* why;
        UINT from, to;
        bool raw;
        UINT cancelAfter;
        std::vector<std::string> expect;
    };
    // After a Cancel at page 2 that page is still finished and the job ends with enddoc, not
    // abortdoc. Only the last entry shows that the run was stopped.
    const Case cases[] = {
        {"descending range", 3, 1, false, 0,
         Join({{"begin", "startdoc", "progress"}, PageCalls(3), PageCalls(2), PageCalls(1),
               {"progressend", "enddoc", "end"}})},
        {"raw: hooks only, nothing to the printer", 0, 0, true, 0,
         Join({{"begin", "progress"}, PageCalls(1, true), PageCalls(2, true), PageCalls(3, true),
               {"progressend", "end"}})},
        {"Cancel after page 2 ends the job normally", 0, 0, false, 2,
         Join({{"begin", "startdoc", "progress"}, PageCalls(1), PageCalls(2), {"progressend", "enddoc", "end-stopped"}})},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        // One view serves all the cases, so each sets every option; a range left from the first
        // case would change the next.
        m_pView->m_nFrom = c.from;
        m_pView->m_nTo = c.to;
        m_pView->m_progressTemplate.cancelAfter = c.cancelAfter;
        if (c.raw)
            m_pView->PrintRaw();
        else
            m_pView->Print();
        EXPECT_EQ(g_calls, c.expect) << c.why;
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(PrintTest, FailuresAbortAndStillEnd)
{
    // Without its progress window no page prints and the job is aborted.
    m_pView->m_progressTemplate.refuse = true;
    m_pView->Print();
    // End is called on the progress window even though Begin refused, and abortdoc takes the place
    // of enddoc.
    std::vector<std::string> expect = {"begin", "startdoc", "progress", "progressend", "abortdoc", "end"};
    EXPECT_EQ(g_calls, expect);
    ASSERT_EQ(g_boxes.size(), 1u);
    CString failed;
    // The expected text comes from the same resources, so the check does not depend on the
    // wording.
    failed.LoadString(AFX_IDP_FAILED_TO_START_PRINT);
    EXPECT_EQ(g_boxes[0], std::wstring(failed.GetString()));

    // A job that cannot start: the end hook still runs, once.
    static const AFX_PRINTJOB_PROCS noStart = {
        [](HDC, const DOCINFOW*) { g_calls.push_back("startdoc"); return 0; },
        kRecordingJob.pfnStartPage, kRecordingJob.pfnEndPage, kRecordingJob.pfnEndDoc, kRecordingJob.pfnAbortDoc,
    };
    // The table is static because it stays installed after the test body returns, until TearDown
    // has destroyed the frame.
    AfxSetPrintJobProcs(&noStart);
    g_calls.clear();
    g_boxes.clear();
    m_pView->m_progressTemplate.refuse = false;
    m_pView->Print();
    // With no job started there is nothing to abort and no progress window to close.
    expect = {"begin", "startdoc", "end"};
    EXPECT_EQ(g_calls, expect);
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_TRUE(::IsWindowEnabled(g_hMain));

    // A page that cannot start aborts the job.
    static const AFX_PRINTJOB_PROCS noPage = {
        kRecordingJob.pfnStartDoc, [](HDC) { g_calls.push_back("startpage"); return -1; },
        kRecordingJob.pfnEndPage, kRecordingJob.pfnEndDoc, kRecordingJob.pfnAbortDoc,
    };
    AfxSetPrintJobProcs(&noPage);
    g_calls.clear();
    m_pView->Print();
    EXPECT_EQ(g_calls.back(), "end");
    // Only the last two entries are fixed here: the abort, then the end hook. The count below
    // shows that the page's print hook was not reached.
    EXPECT_EQ(g_calls[g_calls.size() - 2], "abortdoc");
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "print1"), 0);
}

TEST_F(PrintTest, UnknownLastPagePrintsOnePageByDefault)
{
    // 0xFFFF stands for an unknown last page. The base OnPrepareDC then lets page 1 through and
    // stops the run when asked about page 2.
    m_pView->m_nMaxPage = 0xFFFF;
    m_pView->m_bDefaultPrepare = true;
    m_pView->Print();
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "print1"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "prep2"), 1);   // asked, then stopped
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "print2"), 0);
    EXPECT_EQ(g_calls.back(), "end-stopped");
}

// ---- With a real printer --------------------------------------------------------

namespace {

// Asks for the default printer without showing a dialog. On success the device context and both
// memory blocks belong to the caller and are released here.
bool PrinterInstalled()
{
    CPrintDialog probe(FALSE);
    if (!probe.GetDefaults())
        return false;
    if (probe.m_pd.hDC)
        ::DeleteDC(probe.m_pd.hDC);
    ::GlobalFree(probe.m_pd.hDevMode);
    ::GlobalFree(probe.m_pd.hDevNames);
    return true;
}

// A print dialog that closes itself, so the test needs no user. It notes what it saw during
// initialization, to be checked once the dialog has returned.
class HookedPrintDialog : public CPrintDialog {
public:
    HookedPrintDialog() : CPrintDialog(FALSE) {}
    bool m_bInit = false;
    bool m_bAttached = false;
    BOOL OnInitDialog() override
    {
        m_bInit = true;
        m_bAttached = CWnd::FromHandlePermanent(m_hWnd) == this;
        // Posted, not sent, so the cancel is handled only after initialization has finished.
        PostMessage(WM_COMMAND, IDCANCEL);
        return CPrintDialog::OnInitDialog();
    }
};

} // namespace

TEST_F(PrintTest, RealPrinterWritesItsOutputFile)
{
    if (!PrinterInstalled())
        GTEST_SKIP() << "no printer is installed";
    // Without a table the job calls go to the real printer, and g_calls receives only the entries
    // of the hooks and the progress window.
    AfxSetPrintJobProcs(nullptr);
    CPrintInfo info;
    info.m_bDirect = TRUE;
    info.SetMaxPage(2);
    // Called directly, not through OnPreparePrinting, which would supply a memory context in place
    // of the printer's.
    ASSERT_TRUE(m_pView->DoPreparePrinting(&info));
    ASSERT_NE(info.m_pPD->m_pd.hDC, nullptr);
    EXPECT_FALSE(info.m_pPD->GetDeviceName().IsEmpty());
    testpaths::ScratchDir dir;
    std::wstring out = dir.File(L"job.prn");
    g_calls.clear();
    // The third argument sends the output to a file, so no paper is used.
    EXPECT_TRUE(m_pView->RunPrintLoop(&info, FALSE, out.c_str()));
    EXPECT_GT(testpaths::ReadFileBytes(out).size(), 0u);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "print2"), 1);
}

TEST_F(PrintTest, PrintDialogIsHooked)
{
    if (!PrinterInstalled())
        GTEST_SKIP() << "no printer is installed";
    HookedPrintDialog dlg;
    EXPECT_EQ(m_app.DoPrintDialog(&dlg), IDCANCEL);
    EXPECT_TRUE(dlg.m_bInit);
    EXPECT_TRUE(dlg.m_bAttached);
    // The object must be detached from the window once the dialog is gone.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // The application holds the printer's names even though the dialog was cancelled.
    EXPECT_NE(m_app.m_hDevNames, nullptr);
}

// ---- Print preview ---------------------------------------------------------------

namespace {

// Handles waiting messages for about the given time, and at least once. The signed difference
// survives a wrap of the tick count: with a start of 0xFFFFFFF0 and 50 ms, end is 0x22 and the
// first difference is -50, so the loop goes on.
void PumpFor(int milliseconds)
{
    DWORD end = ::GetTickCount() + (DWORD)milliseconds;
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while ((LONG)(::GetTickCount() - end) < 0);
}

bool ButtonEnabled(CWnd* bar, UINT id) { return ::IsWindowEnabled(::GetDlgItem(bar->m_hWnd, (int)id)) != FALSE; }

} // namespace

TEST_F(PrintTest, PreviewShowsPagesAndGivesTheFrameBack)
{
    // The visibility checks and the pixels read below need a frame that is on the screen.
    m_pFrame->ShowWindow(SW_SHOW);
    m_pView->Preview();
    CPreviewView* preview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(m_pFrame->IsInPreviewMode());
    EXPECT_FALSE(m_pView->IsWindowVisible());
    // The print view's window is kept but hidden, and gives its pane ID to the preview. Closing
    // must restore AFX_IDW_PANE_FIRST.
    EXPECT_EQ(::GetDlgCtrlID(m_pView->m_hWnd), AFX_IDW_PANE_SAVE);
    CWnd* bar = m_pFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR, TRUE);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(::GetDlgItem(bar->m_hWnd, AFX_ID_PREVIEW_CLOSE), nullptr);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "begin"), 1);

    // The first page, drawn by the print view's hooks.
    preview->UpdateWindow();
    PumpFor(50);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "print1"), 1);
    // The argument is the position among the shown pages, not a page number.
    CRect page = preview->GetPageRect(0);
    ASSERT_FALSE(page.IsRectEmpty());
    HDC dc = ::GetDC(preview->m_hWnd);
    // A quarter across and a fortieth down lies inside the black band of OnPrint, which covers the
    // left half and the top tenth. The second point, in the right half at mid-height, must be
    // blank paper.
    COLORREF ink = ::GetPixel(dc, page.left + page.Width() / 4, page.top + page.Height() / 40);
    COLORREF paper = ::GetPixel(dc, page.left + page.Width() * 3 / 4, page.top + page.Height() / 2);
    ::ReleaseDC(preview->m_hWnd, dc);
    EXPECT_EQ(ink, RGB(0, 0, 0));
    EXPECT_EQ(paper, RGB(255, 255, 255));

    // The toolbar follows the pages at idle time.
    m_app.OnIdle(0);
    // Page 1 of 3 at the smallest zoom: there is nothing before it and nothing to zoom out to, but
    // there is a next page.
    EXPECT_FALSE(ButtonEnabled(bar, AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(ButtonEnabled(bar, AFX_ID_PREVIEW_NEXT));
    EXPECT_FALSE(ButtonEnabled(bar, AFX_ID_PREVIEW_ZOOMOUT));
    CString text;
    ::GetDlgItemTextW(bar->m_hWnd, AFX_ID_PREVIEW_NUMPAGE, text.GetBuffer(64), 64);
    text.ReleaseBuffer();
    CString two;
    // The button names what a click would do, so it offers two pages while one is shown.
    two.LoadString(AFX_IDS_TWOPAGE);
    EXPECT_STREQ(text, two);

    // Its buttons' commands reach the preview view through the frame.
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_NEXT, BN_CLICKED),
                     (LPARAM)::GetDlgItem(bar->m_hWnd, AFX_ID_PREVIEW_NEXT));
    // SendMessage returns only after the command was handled, so the result can be read at once.
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_NUMPAGE, BN_CLICKED), 0);
    EXPECT_EQ(preview->GetPageCount(), 2u);
    EXPECT_FALSE(preview->GetPageRect(1).IsRectEmpty());
    // The buttons change state only at idle time, so another idle call is needed before they are
    // read.
    m_app.OnIdle(0);
    EXPECT_FALSE(ButtonEnabled(bar, AFX_ID_PREVIEW_NEXT));   // pages 2 and 3 are the last
    EXPECT_TRUE(ButtonEnabled(bar, AFX_ID_PREVIEW_PREV));
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_ZOOMIN, BN_CLICKED), 0);
    EXPECT_EQ(preview->GetZoomState(), (UINT)CPreviewView::ZOOM_MIDDLE);
    EXPECT_TRUE(preview->GetPageRect(1).IsRectEmpty());   // one page while zoomed
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_ZOOMOUT, BN_CLICKED), 0);
    EXPECT_EQ(preview->GetZoomState(), (UINT)CPreviewView::ZOOM_OUT);

    // Close: the print view's end of preview once, with its context and
    // run information still valid after the base; then the frame is back.
    g_calls.clear();
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_CLOSE, BN_CLICKED), 0);
    // Closing makes no job calls; the end hook comes from the base's end of preview.
    std::vector<std::string> expect = {"endpreview", "end", "after-end-valid"};
    EXPECT_EQ(g_calls, expect);
    PumpFor(50);
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_EQ(::GetDlgCtrlID(m_pView->m_hWnd), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(m_pFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR, TRUE), nullptr);
}

TEST_F(PrintTest, ClosingTheFrameDuringAPreviewEndsThePreviewOnly)
{
    m_pFrame->ShowWindow(SW_SHOW);
    m_pView->Preview();
    ASSERT_TRUE(m_pFrame->IsInPreviewMode());
    g_calls.clear();
    // In preview mode the close request is used up by the preview. It gives the same calls as the
    // Close button, and the frame's window must survive.
    m_pFrame->SendMessage(WM_CLOSE);
    std::vector<std::string> expect = {"endpreview", "end", "after-end-valid"};
    EXPECT_EQ(g_calls, expect);
    PumpFor(30);
    EXPECT_TRUE(::IsWindow(g_hMain));
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
}

TEST_F(PrintTest, PreviewPrintButtonClosesAndPrints)
{
    m_pFrame->ShowWindow(SW_SHOW);
    m_pView->Preview();
    CWnd* bar = m_pFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR, TRUE);
    ASSERT_NE(bar, nullptr);
    g_calls.clear();
    bar->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_PRINT, BN_CLICKED), 0);
    // Checked first because the entries below are read by index. The preview has to finish, with
    // "after-end-valid" at index 2, before the print run logs its own "begin".
    ASSERT_GE(g_calls.size(), 5u);
    EXPECT_EQ(g_calls[0], "endpreview");
    EXPECT_EQ(g_calls[1], "end");
    EXPECT_EQ(g_calls[3], "begin");
    EXPECT_EQ(g_calls[4], "startdoc");
    EXPECT_EQ(g_calls.back(), "end");
    PumpFor(50);
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
}

TEST_F(PrintTest, PreviewThatCannotStartLeavesTheFrame)
{
    // A print view that refuses to prepare: the command shows its message.
    m_pView->m_nMaxPage = 3;
    struct Refusing : PrintView {
        BOOL OnPreparePrinting(CPrintInfo*) override { return FALSE; }
    };
    m_pFrame->ShowWindow(SW_SHOW);
    CPrintPreviewState* state = new CPrintPreviewState;
    Refusing* refusing = new Refusing;   // never gets a window; only asked to prepare
    EXPECT_FALSE(m_pView->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, refusing, RUNTIME_CLASS(CPreviewView), state));
    // After a FALSE result both objects are still the test's to delete.
    delete state;
    delete refusing;
    PumpFor(30);
    // The refusal must leave no trace: no preview mode, the old view active and visible, and no
    // toolbar.
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
    EXPECT_EQ(m_pFrame->GetActiveView(), m_pView);
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_EQ(m_pFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR, TRUE), nullptr);
}
