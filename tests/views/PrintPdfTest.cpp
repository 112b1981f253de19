// tests/views/PrintPdfTest.cpp
// Real printing: a view prints a two-page object of names in many scripts
// to the default printer (the session's CUPS PDF printer) after OK was
// pressed in the system's print dialog (its print preview, in the started
// program, is in ProgramViewsTest.cpp). The PDF is read back by
// print_pdf_check.py after this program ends (pdftotext: the names and two
// pages; pdftoppm: page 1 as print-page.png); this test leaves it the job's
// name in build/print-check/job.txt.
#include "tests/views/ViewTestHost.h"

#include "tests/support/TestPaths.h"
#include "tests/views/NamesPrintObject.h"

namespace {

const wchar_t kJobTitle[] = L"KyvPrintTest";

class PrintPdf : public viewtest::HostTest {
protected:
    void SetUp() override
    {
        viewtest::HostTest::SetUp();
        if (!viewtest::HasPrinter())
            GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
        MakeHost(kJobTitle, false);
        PrintHostOf(m_pView)->SetPrintObject(new viewtest::NamesObject);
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

} // namespace
