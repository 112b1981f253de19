// tests/views/ViewTestHost.cpp
// See ViewTestHost.h.
#include "tests/views/ViewTestHost.h"

#include "afx/Document.h"
#include "afx/Preview.h"

namespace viewtest {

namespace {

std::wstring g_jobOutput;
AFX_MESSAGEBOX_PROC g_previousBox = nullptr;

// Answers OK without showing a window, so a message in mid-run cannot stop a test waiting for a
// click. A null text is kept as an empty string.
int CaptureAfxBox(HWND, LPCWSTR text, UINT)
{
    AfxBoxTexts().push_back(text ? text : L"");
    return IDOK;
}

// Each entry returns 1, a positive result that GDI's own job calls use for success, so a recorded
// run goes on as if a printer had taken the page.
const AFX_PRINTJOB_PROCS kRecordingJob = {
    [](HDC, const DOCINFOW* di) {
        Calls().push_back("startdoc");
        g_jobOutput = di->lpszOutput ? di->lpszOutput : L"";
        return 1;
    },
    [](HDC) { Calls().push_back("startpage"); return 1; },
    [](HDC) { Calls().push_back("endpage"); return 1; },
    [](HDC) { Calls().push_back("enddoc"); return 1; },
    [](HDC) { Calls().push_back("abortdoc"); return 1; },
};

// Asks the attribute context first, because a CDC may draw on one handle and measure with another.
// "memory" covers whatever is not a raster printer, including the compatible context that
// TestApp::DoPrintDialog hands out.
std::string Kind(CDC* pDC)
{
    if (!pDC || !pDC->m_hDC)
        return "none";
    return ::GetDeviceCaps(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC, TECHNOLOGY) == DT_RASPRINTER
               ? "printer"
               : "memory";
}

// A progress window that cannot be made.
struct RefusingProgress : CPrintProgress {
    BOOL Begin(CWnd*, CPrintInfo*, LPCWSTR) override { return FALSE; }
    void OnPage(UINT) override {}
    BOOL PageDone() override { return FALSE; }
    void End() override {}
};

class HostDoc : public CDocument {
    DECLARE_DYNCREATE(HostDoc)
};
IMPLEMENT_DYNCREATE(HostDoc, CDocument)

} // namespace

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::wstring LastJobOutput() { return g_jobOutput; }

std::vector<std::wstring>& AfxBoxTexts()
{
    static std::vector<std::wstring> texts;
    return texts;
}

bool HasPrinter()
{
    CPrintDialog dlg(FALSE);
    if (!dlg.GetDefaults())
        return false;
    // GetDefaults shows no dialog but leaves the context and both global handles to the caller.
    // GlobalFree accepts null; the context is tested first.
    if (dlg.m_pd.hDC)
        ::DeleteDC(dlg.m_pd.hDC);
    ::GlobalFree(dlg.m_pd.hDevMode);
    ::GlobalFree(dlg.m_pd.hDevNames);
    return true;
}

// ---- RecordingObject ---------------------------------------------------------------

RecordingObject::~RecordingObject()
{
    if (m_pGone)
        *m_pGone = true;
}

BOOL RecordingObject::OnPreparePrinting(CPrintInfo* pInfo)
{
    Calls().push_back("prepare");
    pInfo->SetMaxPage(m_nPages);
    return !m_bRefuse;
}

void RecordingObject::OnBeginPrinting(CDC* pDC, CPrintInfo*) { Calls().push_back("begin-" + Kind(pDC)); }

void RecordingObject::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    Calls().push_back("prepdc" + std::to_string(pInfo->m_nCurPage));
    // With m_nPages at 2, pages 1 and 2 keep the flag set and page 3 clears it, after "prepdc3"
    // has been recorded.
    pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= m_nPages;
}

void RecordingObject::OnPrint(CDC*, CPrintInfo* pInfo) { Calls().push_back("print" + std::to_string(pInfo->m_nCurPage)); }

void RecordingObject::OnEndPrinting(CDC* pDC, CPrintInfo*) { Calls().push_back("end-" + Kind(pDC)); }

void RecordingObject::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView*) { Calls().push_back("endpreview"); }

int RecordingObject::ShowSaveRtfDialog(CString& path)
{
    Calls().push_back("rtfdialog");
    if (m_strRtfAnswer.IsEmpty())
        return 0;
    // Only a cancelled dialog keeps its "rtfdialog" entry; an answered one takes it back and
    // leaves Calls() as it was.
    Calls().pop_back();
    path = m_strRtfAnswer;
    return 1;
}

// ---- TestView, TestApp --------------------------------------------------------------

IMPLEMENT_DYNCREATE(TestView, CKyvView)

BOOL TestView::AskPrintOutputFile(CString& rPath)
{
    rPath = m_strOutputAnswer;
    return !rPath.IsEmpty();
}

CPrintProgress* TestView::CreatePrintProgress(CPrintInfo* pInfo)
{
    return m_bRefuseProgress ? new RefusingProgress : CKyvView::CreatePrintProgress(pInfo);
}

INT_PTR TestApp::DoPrintDialog(CPrintDialog* pPD)
{
    // Counted before the branches, so real, cancelled and answered dialogs all show up in
    // m_nPrintDialogs and m_nLastFlags.
    ++m_nPrintDialogs;
    m_nLastFlags = pPD->m_pd.Flags;
    if (m_bRealDialog)
        return CWinApp::DoPrintDialog(pPD);
    if (m_nAnswer != IDOK)
        return m_nAnswer;
    pPD->m_pd.hDC = ::CreateCompatibleDC(nullptr);
    // The range counts only with PD_PAGENUMS set; a zero m_nFrom leaves the dialog's own page
    // choice alone.
    if (m_nFrom) {
        pPD->m_pd.Flags |= PD_PAGENUMS;
        pPD->m_pd.nFromPage = m_nFrom;
        pPD->m_pd.nToPage = m_nTo;
    }
    pPD->m_pd.Flags |= m_nExtraFlags;
    return IDOK;
}

// ---- HostTest -----------------------------------------------------------------------

void HostTest::SetUp()
{
    uitest::UseEnglishLibrary();
    // These lists are static and outlive each fixture, so the entries of the test before must go.
    Calls().clear();
    AfxBoxTexts().clear();
    g_jobOutput.clear();
    m_pPreviousShell = SetViewShell(&m_shell);
    g_previousBox = AfxSetMessageBoxProc(CaptureAfxBox);
    // Comes last, so that what the new view asks of the shell or says in a box already reaches the
    // recorders.
    MakeHost(L"Stammbaum Müller-Łukasiewicz", true);
}

void HostTest::MakeHost(const wchar_t* title, bool bRecordJob)
{
    m_app.m_pMainWnd = nullptr;   // a main window that goes would post WM_QUIT
    if (m_pFrame && m_pFrame->m_hWnd)
        m_pFrame->DestroyWindow();
    // Only the first call keeps the table it replaces. PrintPdf calls this again with false after
    // SetUp used true; saving then would make TearDown restore kRecordingJob instead of the
    // original.
    if (!m_bHosted)
        m_pPreviousJob = AfxSetPrintJobProcs(bRecordJob ? &kRecordingJob : nullptr);
    else
        AfxSetPrintJobProcs(bRecordJob ? &kRecordingJob : nullptr);
    m_bHosted = true;
    CDocument* doc = new HostDoc;
    doc->SetTitle(title);
    m_pFrame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(m_pFrame->Create(nullptr, title, WS_OVERLAPPEDWINDOW, CRect(20, 20, 820, 620), nullptr, nullptr, 0,
                                 &context));
    // Makes the new view the active one, which GetActiveView below relies on.
    m_pFrame->InitialUpdateFrame(doc, TRUE);
    m_pView = dynamic_cast<TestView*>(m_pFrame->GetActiveView());
    ASSERT_NE(m_pView, nullptr);
    m_app.m_pMainWnd = m_pFrame;
}

void HostTest::TearDown()
{
    m_app.m_pMainWnd = nullptr;
    if (m_pFrame && m_pFrame->m_hWnd)
        m_pFrame->DestroyWindow();
    // Lets messages left by the closing frame run before the quit messages are taken out.
    uitest::Pump(20);
    // A quit message left by a main window that went would end the next
    // test's print run.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Restored after the window is gone, so that calls made while it closes still meet the test's
    // own hooks.
    AfxSetPrintJobProcs(m_pPreviousJob);
    AfxSetMessageBoxProc(g_previousBox);
    SetViewShell(m_pPreviousShell);
}

// The object goes to the print host of the current m_pView, so a test that calls MakeHost again
// must hand over a new one.
RecordingObject* HostTest::Hand(UINT pages)
{
    auto* object = new RecordingObject;
    object->m_nPages = pages;
    PrintHostOf(m_pView)->SetPrintObject(object);
    return object;
}

} // namespace viewtest
