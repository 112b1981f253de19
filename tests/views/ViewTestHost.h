// tests/views/ViewTestHost.h
// A frame on real windows that holds one view of the view base, with the
// pieces its tests share: a print object that records its hooks, an
// application whose print dialog answers as told (or shows the real one),
// a print-job table that records instead of printing, and a view shell
// that records what the views ask of the application.
#ifndef KYV_TESTS_VIEWS_VIEWTESTHOST_H
#define KYV_TESTS_VIEWS_VIEWTESTHOST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/Print.h"
#include "tests/ui/UiTestSupport.h"
#include "views/KyvView.h"
#include "views/ViewShell.h"

namespace viewtest {

// Hooks, job calls and progress in order: "prepare", "begin-printer",
// "prepdc2", "print2", "startdoc", "end-none", ...
std::vector<std::string>& Calls();
// The output file of the last recorded job.
std::wstring LastJobOutput();
// The class library's own messages (texts) since the fixture began.
std::vector<std::wstring>& AfxBoxTexts();
// True when the system has a default printer.
bool HasPrinter();

// Records every hook with the kind of device context it got (printer,
// memory, none).
class RecordingObject : public CPrintObject {
public:
    ~RecordingObject() override;
    UINT m_nPages = 2;
    bool m_bRefuse = false;
    CString m_strRtfAnswer;        // empty: the RTF dialog is cancelled
    bool* m_pGone = nullptr;       // set when deleted

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    int ShowSaveRtfDialog(CString& path) override;
};

class TestView : public CKyvView {
    DECLARE_DYNCREATE(TestView)
public:
    CString m_strOutputAnswer;     // the print-to-file output; empty: cancelled
    bool m_bRefuseProgress = false;
    BOOL AskPrintOutputFile(CString& rPath) override;
    CPrintProgress* CreatePrintProgress(CPrintInfo* pInfo) override;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"Views Test") {}
    bool m_bRealDialog = false;    // show the system's print dialog
    INT_PTR m_nAnswer = IDOK;
    WORD m_nFrom = 0, m_nTo = 0;   // 0: all pages
    DWORD m_nExtraFlags = 0;       // added to the dialog's flags on OK
    DWORD m_nLastFlags = 0;        // the flags the dialog was shown with
    int m_nPrintDialogs = 0;
    INT_PTR DoPrintDialog(CPrintDialog* pPD) override;
};

struct TestShell : IViewShell {
    ReportState handBack = ReportState::Idle;
    int syncs = 0;
    void SyncViewDocument(CView*) override { ++syncs; }
    bool IsFamilyFileOpen() const override { return false; }
    std::wstring OpenFamilyFilePath() const override { return L""; }
    FileKind OpenFamilyFileKind() const override { return kFileError; }
    void DocumentCreated(CJXDoc*) override {}
    void DocumentClosing(CJXDoc*) override {}
    void DocumentDestroyed(CJXDoc*) override {}
    void SetReportHandBack(ReportState state) override { handBack = state; }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A recording object of that many pages handed to the view.
    RecordingObject* Hand(UINT pages);
    // bRecordJob: print jobs are recorded, not printed.
    void MakeHost(const wchar_t* title, bool bRecordJob);

    TestApp m_app;
    TestShell m_shell;
    IViewShell* m_pPreviousShell = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    TestView* m_pView = nullptr;
    const AFX_PRINTJOB_PROCS* m_pPreviousJob = nullptr;
    bool m_bHosted = false;
};

} // namespace viewtest

#endif
