// tests/reports/ThreePageReportTest.cpp
// A three-page report drawn through the report primitives in the started
// program, as a user gets it: printed on the session's PDF printer,
// previewed (artefact report-preview.png) and written as an RTF file.
// Page 1: a title, styled text, names in Latin with accents, Greek,
// Cyrillic, Chinese and Japanese; a rounded box, lines in every direction,
// shading. Page 2: a portrait stored cropped and turned. Page 3: a table
// with headings. Every page: a footer with its page number.
// The PDF and the RTF file are read back after this program ends by
// report_check.py (pdftotext, pdffonts, pdfimages, unrtf, LibreOffice); this
// test leaves the job's name and the RTF file's path in
// build/report-check/.
#include <gtest/gtest.h>

#include "afx/Preview.h"
#include "db/engine/K5.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "media/SamplePortraits.h"
#include "reports/framework/CollectDialog.h"
#include "reports/framework/Report.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "views/ViewPrinting.h"

#include <memory>

namespace {

const wchar_t kTitle[] = L"KyvReportTest";

struct Line {
    const wchar_t* text;
    bool cjk;
};
const Line kNames[] = {
    {L"Fran\x00E7ois Lef\x00E8vre (1872\x2013" L"1931)", false},
    {L"Zo\x00EB M\x00FCller-\x0141ukasiewicz", false},
    {L"\x0393\x03B5\x03CE\x03C1\x03B3\x03B9\x03BF\x03C2 \x03A0\x03B1\x03C0\x03B1\x03B4\x03CC\x03C0\x03BF\x03C5\x03BB\x03BF\x03C2", false},
    {L"\x0410\x043D\x043D\x0430 \x041A\x0443\x0437\x043D\x0435\x0446\x043E\x0432\x0430", false},
    {L"\x738B\x79C0\x82F1", true},
    {L"\x5C71\x7530 \x82B1\x5B50", true},
};

class ThreePageReport : public CReport {
public:
    ThreePageReport() { SetCollectHost(&DialogCollectHost()); }   // as the Reports sheet gives every run
    int32_t m_nPictureOwner = 0;
    std::wstring m_strRtf;
    int m_nPictureResult = -1;

    CString GetTitle() override { return kTitle; }
    void LoadMargins() override
    {
        for (int& m : m_margins)
            m = 750;
    }
    int CollectData(CPrintInfo*, int, int, CDC*, int) override { return 3; }
    int ShowSaveRtfDialog(CString& path) override
    {
        path = m_strRtf.c_str();
        return 1;
    }
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (IsRtfMode())
            WriteRtfFileAndOpen(pDC, pInfo);
    }

    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (IsRtfMode())
            SetRtfPageFromPrinter(pDC);
        const HDC dc = pDC->m_hDC;
        Fonts fonts;
        ::SetTextAlign(dc, TA_TOP | TA_LEFT);
        const UINT page = pInfo->m_nCurPage;
        if (page == 1)
            DrawPageOne(pDC, fonts);
        else if (page == 2)
            DrawPageTwo(pDC, fonts);
        else
            DrawPageThree(pDC, fonts);
        // Footer of every page (the RTF file takes page 1's for all).
        ::SelectObject(dc, fonts.small);
        OutputFooterText(pDC, 750, -10300, L"Descendants of Jean Lef\x00E8vre");
        OutputPageNumber(pDC, 6500, -10300, L"Page " + CString(std::to_wstring(page)));
        OutputRtfHeaderFooter(pDC, pInfo);
        ::SelectObject(dc, fonts.old);
        if (IsRtfMode() && page < 3)
            EndRtfPage();
    }

private:
    struct Fonts {
        HFONT latin = Make(-160, 400, false, L"Arial");
        HFONT bold = Make(-220, 700, false, L"Arial");
        HFONT italic = Make(-160, 400, true, L"Arial");
        HFONT cjk = Make(-160, 400, false, L"WenQuanYi Zen Hei");
        HFONT small = Make(-120, 400, false, L"Arial");
        HGDIOBJ old = nullptr;
        ~Fonts()
        {
            for (HFONT f : {latin, bold, italic, cjk, small})
                ::DeleteObject(f);
        }
        static HFONT Make(int height, int weight, bool italic, const wchar_t* face)
        {
            return ::CreateFontW(height, 0, 0, 0, weight, italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        }
    };

    void DrawPageOne(CDC* pDC, Fonts& f)
    {
        const HDC dc = pDC->m_hDC;
        f.old = ::SelectObject(dc, f.bold);
        OutputText(pDC, 750, -750, L"Descendants of Jean Lef\x00E8vre");
        // Styled text: italic and bold runs through the style tags.
        ::SelectObject(dc, f.latin);
        ReportStyleFonts fonts{f.latin, f.italic, f.bold, nullptr, 0};
        const CString styled = L"Born in <I>Lyon</I>, married <B>1898</B> in Gen\x00E8ve.";
        int x = 750, index = 0;
        do {
            index = OutputStyledText(pDC, x, -1150, styled, index, fonts);
        } while (index > 0);
        ::SelectObject(dc, f.latin);
        int y = -1600;
        for (const Line& name : kNames) {
            ::SelectObject(dc, name.cjk ? f.cjk : f.latin);
            OutputText(pDC, 1000, y, name.text);
            y -= 300;
        }
        // A rounded box: four sides and four quarter arcs (radius 200).
        HPEN pen = ::CreatePen(PS_SOLID, 15, RGB(0, 0, 128));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        const int l = 4500, t = -1500, r = 7200, b = -3300, rad = 200;
        MoveTo(pDC, l + rad, t);
        LineTo(pDC, r - rad, t);
        MoveTo(pDC, r, t - rad);
        LineTo(pDC, r, b + rad);
        MoveTo(pDC, r - rad, b);
        LineTo(pDC, l + rad, b);
        MoveTo(pDC, l, b + rad);
        LineTo(pDC, l, t - rad);
        Arc(pDC, RECT{l, t, l + 2 * rad, t - 2 * rad}, POINT{l + rad, t}, POINT{l, t - rad});
        Arc(pDC, RECT{l, b + 2 * rad, l + 2 * rad, b}, POINT{l, b + rad}, POINT{l + rad, b});
        Arc(pDC, RECT{r - 2 * rad, b + 2 * rad, r, b}, POINT{r - rad, b}, POINT{r, b + rad});
        Arc(pDC, RECT{r - 2 * rad, t, r, t - 2 * rad}, POINT{r, t - rad}, POINT{r - rad, t});
        // Shading inside the box, and lines in all four directions.
        HBRUSH grey = ::CreateSolidBrush(RGB(220, 220, 220));
        FillRect(pDC, RECT{l + 100, t - 100, r - 100, t - 600}, grey);
        ::DeleteObject(grey);
        ::SelectObject(dc, f.latin);
        OutputText(pDC, l + 200, t - 200, L"Family group");
        MoveTo(pDC, 1000, -5000);
        LineTo(pDC, 7000, -5000);   // across
        MoveTo(pDC, 1000, -5200);
        LineTo(pDC, 1000, -7000);   // down
        MoveTo(pDC, 1500, -5200);
        LineTo(pDC, 3500, -7000);   // down to the right
        MoveTo(pDC, 4000, -7000);
        LineTo(pDC, 6000, -5200);   // up to the right
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }

    void DrawPageTwo(CDC* pDC, Fonts& f)
    {
        f.old = ::SelectObject(pDC->m_hDC, f.bold);
        OutputText(pDC, 750, -750, L"Portrait");
        m_nPictureResult = OutputPictureAt(m_nPictureOwner, pDC, RECT{1500, -1500, 4500, -5500}, m_bPreview, 1,
                                           nullptr, kKindIndividual);
        ::SelectObject(pDC->m_hDC, f.cjk);
        OutputText(pDC, 1500, -5800, L"\x5C71\x7530 \x592A\x90CE");
    }

    void DrawPageThree(CDC* pDC, Fonts& f)
    {
        const HDC dc = pDC->m_hDC;
        f.old = ::SelectObject(dc, f.bold);
        OutputText(pDC, 750, -750, L"Register");
        // Headings define the columns; rows follow in the same columns.
        struct Column {
            int key;
            wchar_t alignment;
            int left, right;
            const wchar_t* heading;
        } columns[] = {{0, L'l', 750, 3500, L"Name"}, {1, L'r', 3500, 4700, L"Born"}, {2, L'l', 5000, 7500, L"Place"}};
        int y = -1300;
        for (const Column& c : columns)
            OutputColumnHeader(c.key, c.alignment, c.left, c.right, pDC, c.alignment == L'r' ? c.right - 400 : c.left,
                               y, c.heading);
        EndRtfColumnLayout(pDC, true);
        if (IsRtfMode()) {
            // The heading row of the RTF table; on paper the headings above
            // are the row.
            for (const Column& c : columns)
                OutputColumnText(c.key, pDC, -1, -1, c.heading);
            OutputRtfColumnRow(pDC, 0);
        }
        // The rule under the headings has no RTF form (the rows flow).
        MoveToDCOnly(pDC, 750, y - 250);
        LineToDCOnly(pDC, 7500, y - 250);
        struct Row {
            const wchar_t* name;
            const wchar_t* born;
            const wchar_t* place;
            bool cjk;
        } rows[] = {{L"Fran\x00E7ois Lef\x00E8vre", L"1872", L"Lyon", false},
                    {L"\x0410\x043D\x043D\x0430 \x041A\x0443\x0437\x043D\x0435\x0446\x043E\x0432\x0430", L"1901",
                     L"\x041C\x043E\x0441\x043A\x0432\x0430", false},
                    {L"\x5C71\x7530 \x82B1\x5B50", L"1935", L"\x6771\x4EAC", true}};
        for (const Row& r : rows) {
            y -= 350;
            ::SelectObject(dc, r.cjk ? f.cjk : f.latin);
            OutputColumnText(0, pDC, 750, y, r.name);
            OutputColumnText(1, pDC, 4300, y, r.born);
            OutputColumnText(2, pDC, 5000, y, r.place);
            if (IsRtfMode())
                OutputRtfColumnRow(pDC, 0);
        }
    }
};

bool HasPrinter()
{
    DWORD needed = 0;
    return !::GetDefaultPrinterW(nullptr, &needed) && needed > 0;
}

std::vector<std::wstring> g_opened;
void RecordOpen(const wchar_t* path) { g_opened.push_back(path); }

void PressOk(int tries = 100)
{
    uitest::RunSoon([tries] {
        std::vector<HWND> dialogs = uitest::ThreadDialogs();
        if (dialogs.empty() && tries > 0) {
            ::Sleep(50);
            PressOk(tries - 1);
            return;
        }
        if (!dialogs.empty())
            ::SendMessageW(dialogs.front(), WM_COMMAND, IDOK, (LPARAM)::GetDlgItem(dialogs.front(), IDOK));
    });
}

void WriteText(const std::wstring& path, const std::wstring& text)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    testpaths::WriteFileBytes(path, bytes);
}

TEST(ThreePageReport, PrintedPreviewedAndWrittenAsRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"Lef\x00E8vre family.kyv");
    ASSERT_TRUE(::CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    uitest::MessageBoxCapture boxes(IDOK);
    apptest::StartedApp app(file);
    ASSERT_TRUE(app.started);
    // A portrait stored lying on its side with a border: the item crops and turns it.
    std::vector<SamplePortrait> portraits;
    ASSERT_EQ(1, WriteSamplePortraits(dir.Path().c_str(), {L"FL", L"ZM", L"\x5C71\x82B1"}, portraits));
    ASSERT_NE(0, portraits[2].turns);
    const int32_t owner = 1;
    std::unique_ptr<CMediaItem> item(MakePortraitItem(portraits[2], dir.File(portraits[2].fileName).c_str()));
    ASSERT_EQ(1, SetMediaItems(owner, item.get(), kKindIndividual));

    CMDIChildWnd* child = app.Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    const RtfOpenHook oldHook = SetRtfOpenHook(RecordOpen);
    const std::wstring check = testpaths::BinDir() + L"\\..\\report-check";
    ::CreateDirectoryW(check.c_str(), nullptr);

    // Printed on the PDF printer.
    ThreePageReport* printed = new ThreePageReport;
    printed->m_nPictureOwner = owner;
    PrintHostOf(view)->SetPrintObject(printed);
    SetReportState(ReportState::DialogPrint);
    PressOk();
    app.Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(kDrawnPicture, printed->m_nPictureResult);

    // Previewed, two pages side by side.
    ThreePageReport* previewed = new ThreePageReport;
    previewed->m_nPictureOwner = owner;
    PrintHostOf(view)->SetPrintObject(previewed);
    SetReportState(ReportState::Idle);   // not from the Reports dialog: closing opens nothing
    ::SetWindowPos(app.Frame()->m_hWnd, HWND_TOPMOST, 10, 10, 1000, 800, SWP_SHOWWINDOW);
    app.Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(app.Frame()->IsInPreviewMode());
    app.Frame()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    ::RedrawWindow(app.Frame()->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    uitest::Pump(300);
    CPreviewView* preview = dynamic_cast<CPreviewView*>(app.Frame()->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(2u, preview->GetPageCount()) << "two of the three pages side by side";
    EXPECT_TRUE(windowshot::Screenshot(app.Frame()->m_hWnd, L"report-preview.png"));
    app.Frame()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    uitest::Pump(50);
    ::SetWindowPos(app.Frame()->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MSG msg;
    while (::PeekMessageW(&msg, app.Frame()->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }

    // Written as an RTF file, which is opened without a print job.
    ThreePageReport* written = new ThreePageReport;
    written->m_nPictureOwner = owner;
    written->m_bPrintToFile = 1;
    written->m_strRtf = check + L"\\report.rtf";
    ::DeleteFileW(written->m_strRtf.c_str());
    PrintHostOf(view)->SetPrintObject(written);
    SetReportState(ReportState::DialogPrint);
    app.Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(kDrawnPicture, written->m_nPictureResult);
    ASSERT_EQ(1u, g_opened.size());
    const std::string rtf = testpaths::ReadFileBytes(written->m_strRtf);
    EXPECT_NE(std::string::npos, rtf.find("\\pngblip"));
    EXPECT_NE(std::string::npos, rtf.find("\\u23665\\'3f\\u30000\\'3f"));
    for (const auto& box : boxes.Boxes())
        ADD_FAILURE() << "message: " << std::string(box.text.begin(), box.text.end());
    PrintHostOf(view)->SetPrintObject(nullptr);
    SetRtfOpenHook(oldHook);
    // For report_check.py: the job's name and the RTF file.
    WriteText(check + L"\\job.txt", std::wstring(kTitle) + L"\n");
}

} // namespace
