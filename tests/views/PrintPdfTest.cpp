// tests/views/PrintPdfTest.cpp
// Real printing: a view prints a two-page object of names in many scripts
// to the default printer (the session's CUPS PDF printer) after OK was
// pressed in the system's print dialog, and shows the same object in its
// print preview (artefact print-preview.png). The PDF is read back by
// print_pdf_check.py after this program ends (pdftotext: the names and two
// pages; pdftoppm: page 1 as print-page.png); this test leaves it the job's
// name in build/print-check/job.txt.
#include "tests/views/ViewTestHost.h"


#include "afx/Preview.h"
#include "tests/support/TestPaths.h"

namespace {

// Names of a family in several scripts; CJK runs are drawn in a CJK face,
// since the printer path links no fonts.
struct Name {
    const wchar_t* text;
    bool cjk;
};
const Name kNames[] = {
    {L"François Lefèvre (1872–1931)", false},   {L"Zoë Müller-Łukasiewicz", false},
    {L"Åsa Lindqvist", false},                  {L"Γεώργιος Παπαδόπουλος", false},
    {L"Анна Кузнецова", false},                 {L"王秀英", true},
    {L"山田 花子 (明治12年)", true},              {L"김민준", true},
};
const UINT kNamesPerPage = 4;

class NamesObject : public CPrintObject {
public:
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(2);
        return TRUE;
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override
    {
        ::SetMapMode(pDC->m_hDC, MM_LOENGLISH);   // 0.01 inch, y up
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= 2;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        const UINT page = pInfo->m_nCurPage;
        Text(pDC, 100, -100, L"Nachkommen von Jean Lefèvre", false, 24, FW_BOLD);
        for (UINT i = 0; i < kNamesPerPage; ++i) {
            const Name& n = kNames[(page - 1) * kNamesPerPage + i];
            Text(pDC, 100, -200 - 40 * (int)i, n.text, n.cjk, 16, FW_NORMAL);
        }
        wchar_t footer[32];
        swprintf(footer, 32, L"Page %u of 2", page);
        Text(pDC, 100, -1000, footer, false, 12, FW_NORMAL);
    }

private:
    static void Text(CDC* pDC, int x, int y, const wchar_t* text, bool cjk, int points, int weight)
    {
        // Points to 0.01 inch: 100 / 72.
        HFONT font = ::CreateFontW(-points * 100 / 72, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                   cjk ? L"WenQuanYi Zen Hei" : L"Arial");
        HGDIOBJ old = ::SelectObject(pDC->m_hDC, font);
        ::SetBkMode(pDC->m_hDC, TRANSPARENT);
        ::TextOutW(pDC->m_hDC, x, y, text, (int)wcslen(text));
        ::SelectObject(pDC->m_hDC, old);
        ::DeleteObject(font);
    }
};

const wchar_t kJobTitle[] = L"KyvPrintTest";

class PrintPdf : public viewtest::HostTest {
protected:
    void SetUp() override
    {
        viewtest::HostTest::SetUp();
        if (!viewtest::HasPrinter())
            GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
        MakeHost(kJobTitle, false);
        m_pView->SendMessage(kMsgSetPrintObject, (WPARAM) new NamesObject);
    }
};

// Presses OK in the system's print dialog once it is up.
void PressOkInPrintDialog(bool* pressed, int tries)
{
    uitest::RunSoon([pressed, tries] {
        std::vector<HWND> dialogs = uitest::ThreadDialogs();
        if (dialogs.empty() && tries > 0) {
            ::Sleep(50);
            PressOkInPrintDialog(pressed, tries - 1);
            return;
        }
        if (!dialogs.empty()) {
            *pressed = true;
            ::SendMessageW(dialogs.front(), WM_COMMAND, IDOK, (LPARAM)::GetDlgItem(dialogs.front(), IDOK));
        }
    });
}

TEST_F(PrintPdf, PrintsBothPagesThroughTheRealPrintDialog)
{
    m_app.m_bRealDialog = true;
    bool pressed = false;
    PressOkInPrintDialog(&pressed, 100);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(m_app.m_nPrintDialogs, 1);
    for (const std::wstring& text : viewtest::AfxBoxTexts())
        ADD_FAILURE() << "message: " << std::string(text.begin(), text.end());
    EXPECT_EQ(m_pView->IsPrintingEnded(), 1);
    // The check after this program reads the PDF of this job.
    const std::wstring folder = testpaths::BinDir() + L"\\..\\print-check";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE file = ::CreateFileW((folder + L"\\job.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char title[] = "KyvPrintTest\n";
    DWORD written = 0;
    ::WriteFile(file, title, sizeof title - 1, &written, nullptr);
    ::CloseHandle(file);
}

TEST_F(PrintPdf, PreviewShowsTheSamePages)
{
    ::SetWindowPos(m_pFrame->m_hWnd, HWND_TOPMOST, 20, 20, 900, 760, SWP_SHOWWINDOW);
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(m_pFrame->IsInPreviewMode());
    // Both pages side by side.
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    ::RedrawWindow(m_pFrame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    uitest::Pump(300);
    CPreviewView* preview = dynamic_cast<CPreviewView*>(m_pFrame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCount(), 2u);
    EXPECT_GT(uitest::CountInkPixels(preview->m_hWnd, ::GetSysColor(COLOR_APPWORKSPACE)), 1000);
    EXPECT_TRUE(windowshot::Screenshot(m_pFrame->m_hWnd, L"print-preview.png"));
    // How far down the first page its lowest ink (the footer) lies; the
    // check after this program finds the same on the printed page, within
    // 2 % of the page's height.
    windowshot::Shot shot;
    ASSERT_TRUE(windowshot::Capture(preview->m_hWnd, shot));
    RECT window;
    ::GetWindowRect(preview->m_hWnd, &window);
    POINT client = {0, 0};
    ::ClientToScreen(preview->m_hWnd, &client);
    CRect page = preview->GetPageRect(0);
    page.OffsetRect(client.x - window.left, client.y - window.top);
    int lowest = -1;
    for (int y = page.bottom - 3; y > page.top + 2 && lowest < 0; --y)
        for (int x = page.left + 2; x < page.right - 2 && lowest < 0; ++x) {
            const COLORREF c = shot.At(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 160) lowest = y;
        }
    ASSERT_GT(lowest, page.top + page.Height() / 2) << "the footer lies in the page's lower half";
    const double share = (double)(lowest + 1 - page.top) / page.Height();
    const std::wstring folder = testpaths::BinDir() + L"\\..\\print-check";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    char text[32];
    snprintf(text, sizeof text, "%.4f\n", share);
    EXPECT_TRUE(testpaths::WriteFileBytes(folder + L"\\preview.txt", text));
    m_pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    uitest::Pump(50);
    EXPECT_FALSE(m_pFrame->IsInPreviewMode());
}

} // namespace
