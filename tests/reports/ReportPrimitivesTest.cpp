// tests/reports/ReportPrimitivesTest.cpp
// The report primitives in RTF mode on a device context of our own in the
// renderers' mapping mode: twips and offsets, the font probe, the baseline
// shift, one page's objects per page, the footer of page 1 only, column
// rows under their tab sets, raw RTF refused from renderer texts, the
// relationship legend and the form note on a bitmap of our own, and the
// page metrics of a printer's device mode.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "reports/framework/Report.h"
#include "reports/rtf/RTFOutputFile.h"
#include "tests/support/WindowShot.h"
#include "tests/ui/UiTestSupport.h"
#include "text/ScriptText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Init {
    Init() { RegisterRtfClasses(); }
} g_init;

// A report in RTF mode drawing on a memory context in MM_HIENGLISH.
class PageReport : public CReport {
public:
    PageReport()
    {
        uitest::UseEnglishLibrary();
        m_bPrintToFile = 1;
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        ::SetMapMode(m_dc.m_hDC, MM_HIENGLISH);
        m_font = ::CreateFontW(-104, 0, 0, 0, 700, 1, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        m_old = ::SelectObject(m_dc.m_hDC, m_font);
    }
    ~PageReport() override
    {
        ::SelectObject(m_dc.m_hDC, m_old);
        ::DeleteObject(m_font);
        ::DeleteDC(m_dc.Detach());
    }
    // The output document's RTF after the objects of the page.
    std::string Written()
    {
        CMemoryByteSink sink;
        CRTFOutputFile out(&sink);
        struct Quiet : IProgress {
            void SetRange(int, int) override {}
            void SetPosition(int) override {}
            void SetStatusId(UINT) override {}
            int IsCancelled() override { return 0; }
        } quiet;
        EXPECT_EQ(1, m_output.Write(out, &quiet));
        out.Flush();
        return sink.m_bytes;
    }
    CDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

size_t Count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size()))
        ++n;
    return n;
}

TEST(ReportPrimitives, TwipsFontProbeAndBaseline)
{
    PageReport r;
    const POINT p = r.PointToPage(&r.m_dc, POINT{1000, -2000}, true);
    EXPECT_EQ(1440, p.x);   // a memory context has no unprintable border
    EXPECT_EQ(2880, p.y);
    const RECT rc = r.RectToPage(&r.m_dc, RECT{10, -20, 1001, -999}, false);
    EXPECT_EQ(14, rc.left);
    EXPECT_EQ(28, rc.top);
    EXPECT_EQ(1441, rc.right);
    EXPECT_EQ(1438, rc.bottom);

    // 0.104 inch: 14.976 half-points, rounded up to 15; weight 700 bold, italic.
    const CReport::RtfFont f = r.GetRtfFontOfDC(&r.m_dc);
    EXPECT_EQ(15, f.size);
    EXPECT_EQ(1, f.bold);
    EXPECT_EQ(1, f.italic);
    EXPECT_EQ(0, f.underline);
    EXPECT_EQ(0, f.index);
    EXPECT_EQ(0, r.m_output.GetFontIndex(L"Arial"));

    // Top alignment: 20 twips up; baseline: (H - h) / 2 + h up.
    ::SetTextAlign(r.m_dc.m_hDC, TA_TOP);
    EXPECT_EQ(1, r.OutputText(&r.m_dc, 1000, -3000, L"Top"));
    ::SetTextAlign(r.m_dc.m_hDC, TA_BASELINE);
    EXPECT_EQ(1, r.OutputText(&r.m_dc, 1000, -3000, L"Base"));
    EXPECT_EQ(0, r.OutputText(&r.m_dc, 1000, -3000, L""));
    EXPECT_EQ(0, r.OutputText(nullptr, 1000, -3000, L"none"));
    // The placed and counted forms end in the same text run.
    ::SetTextAlign(r.m_dc.m_hDC, TA_TOP);
    EXPECT_EQ(1, r.OutputTextAt(&r.m_dc, 77, 1000, -4000, L"Placed"));
    EXPECT_EQ(1, r.OutputTextLengthAt(&r.m_dc, 77, 1000, -5000, L"Counted too long", 7));
    ::SetTextAlign(r.m_dc.m_hDC, TA_BASELINE);
    const int H = CReport::GetStringExtent(&r.m_dc, L"Base").cy;
    const int up = ((H - 104) / 2 + 104) * 1440 / 1000;
    r.EndRtfPage();
    const std::string rtf = r.Written();
    EXPECT_NE(std::string::npos, rtf.find("\\posx1440\\posy4300\\faauto\\itap0{\\b\\i\\f0\\fs15 Top"));
    EXPECT_NE(std::string::npos,
              rtf.find("\\posx1440\\posy" + std::to_string(4320 - up) + "\\faauto\\itap0{\\b\\i\\f0\\fs15 Base"));
    EXPECT_NE(std::string::npos, rtf.find("\\posx1440\\posy5740\\faauto\\itap0{\\b\\i\\f0\\fs15 Placed"));
    EXPECT_NE(std::string::npos, rtf.find("\\posx1440\\posy7180\\faauto\\itap0{\\b\\i\\f0\\fs15 Counted\r\n"));
    EXPECT_NE(std::string::npos, rtf.find("{\\f0\\fcharset0\\fprq2 Arial;}"));
}

TEST(ReportPrimitives, PagesFooterColumnsAndRawText)
{
    PageReport r;
    r.m_rtfMargins = RECT{720, 720, 720, 720};
    r.m_output.m_nPaperWidth = 12240;
    CPrintInfo info;
    // Page 1: a line, a rectangle, texts, a footer with the page number.
    HPEN pen = ::CreatePen(PS_SOLID, 10, RGB(255, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(r.m_dc.m_hDC, pen);
    r.MoveTo(&r.m_dc, 0, -1000);
    r.LineTo(&r.m_dc, 1000, 0);   // rising to the right
    ::SelectObject(r.m_dc.m_hDC, oldPen);
    ::DeleteObject(pen);
    r.RectangleXY(&r.m_dc, 100, -100, 600, -400);
    r.OutputText(&r.m_dc, 100, -100, L"Ann\x1B\\b bold\x1B {x}");
    r.OutputFooterText(&r.m_dc, 0, 0, L"Family of Lef\x00E8vre");
    r.OutputPageNumber(&r.m_dc, 0, 0, L"ignored");
    info.m_nCurPage = 1;
    r.OutputRtfHeaderFooter(&r.m_dc, &info);
    EXPECT_EQ(3, r.m_pageDrawing.GetChildCount() + r.m_pageText.GetChildCount());
    r.EndRtfPage();
    EXPECT_EQ(0, r.m_pageDrawing.GetChildCount());
    EXPECT_EQ(0, r.m_pageText.GetChildCount());
    // Page 2: its footer texts are dropped.
    r.OutputFooterText(&r.m_dc, 0, 0, L"second footer");
    info.m_nCurPage = 2;
    r.OutputRtfHeaderFooter(&r.m_dc, &info);
    // A table: three columns, a heading row, a row of two values.
    r.OutputColumnHeader(0, L'l', 500, 2000, &r.m_dc, 0, 0, L"Name");
    r.OutputColumnHeader(1, L'r', 2000, 3000, &r.m_dc, 0, 0, L"Born");
    r.OutputColumnHeader(2, L'c', 3000, 5000, &r.m_dc, 0, 0, L"Place");
    r.EndRtfColumnLayout(&r.m_dc, true);
    info.m_nCurPage = 1;
    r.AddRtfPageHeader(&r.m_dc, &info, true);
    r.OutputColumnText(2, &r.m_dc, 0, 0, L"Lyon");
    r.OutputColumnText(0, &r.m_dc, 0, 0, L"\x5C71\x7530");
    r.OutputRtfColumnRow(&r.m_dc, 0);
    r.OutputColumnText(1, &r.m_dc, 0, 0, L"1872");
    r.OutputRtfColumnRow(&r.m_dc, 0);
    // A fitted cell: cut to its rectangle's width.
    const CString place = L"Villeurbanne-sur-Rh\x00F4ne";
    const int placeWidth = CReport::GetStringExtent(&r.m_dc, place).cx;
    r.OutputColumnTextFitted(2, &r.m_dc, 0, 0, RECT{0, 0, placeWidth / 2, 0}, place);
    r.OutputRtfColumnRow(&r.m_dc, 0);
    const CString fitted = r.FitTextToWidth(&r.m_dc, RECT{0, 0, placeWidth / 2, 0}, place);
    ASSERT_LT(fitted.GetLength(), 19) << "the cut lies before the only letter above U+007F";
    r.WriteRtfFileAndOpen(&r.m_dc, nullptr);   // no print information: moves the page, writes nothing
    const std::string rtf = r.Written();

    // Raw RTF from a renderer's text is text: the backslash is doubled.
    EXPECT_NE(std::string::npos, rtf.find("Ann\\\\b bold \\{x\\}"));
    // One footer, centre of the text area (12240 - 1440) / 2, the page-number field raw.
    EXPECT_EQ(1u, Count(rtf, "{\\footer"));
    EXPECT_NE(std::string::npos, rtf.find("{\\footer \\pard \\pard\\tqc \\tx5400\\tqr \\tx10800\\brdrt"));
    EXPECT_NE(std::string::npos, rtf.find("\\tab Page \\chpgn \\par"));
    EXPECT_NE(std::string::npos, rtf.find("Lef\\'e8vre"));
    EXPECT_EQ(std::string::npos, rtf.find("second footer"));
    // The rising line is flipped; red, 10 thousandths = 14 twips.
    EXPECT_NE(std::string::npos, rtf.find("{\\sn fFlipV}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv 8890}}{\\sp{\\sn lineColor}{\\sv 255}}"));
    EXPECT_NE(std::string::npos, rtf.find("\\shpleft144\\shptop144\\shpright864\\shpbottom576"));
    // Columns: stops at the name's left, the date's right, the place's centre.
    EXPECT_NE(std::string::npos, rtf.find("{\\header\\pard\\pard\\tx0\\tqr \\tx3600\\tqc \\tx5040\\brdrb"));
    EXPECT_NE(std::string::npos, rtf.find("Name\\tab Born\\tab Place\\par"));
    // The first column starts on the margin: no tab before it; the row
    // passes the empty middle column with a second tab.
    EXPECT_NE(std::string::npos, rtf.find("\\fs15 \\u23665\\'3f\\u30000\\'3f\\tab \\tab Lyon\\par"));
    EXPECT_NE(std::string::npos, rtf.find("\\fs15 \\tab 1872\\par"));
    const std::string cut(fitted.GetString(), fitted.GetString() + fitted.GetLength());
    EXPECT_NE(std::string::npos, rtf.find("\\fs15 \\tab \\tab " + cut + "\\par"));
    EXPECT_EQ(1u, Count(rtf, "\\pard\\tx0\\tqr \\tx3600\\tqc \\tx5040{"));   // the row's tab set once
}

// A flowing page ruled as a table: two rows of two ruled cells, the
// second cell of the first row filled, a number beside the second row, a
// heading above and a rule below. The rows become table rows with the
// printed borders and fill, each caption in the cell of its value; the
// heading and the rule outside the table stay a paragraph and a ruled
// paragraph.
TEST(ReportFlow, RuledCellsBecomeTableRows)
{
    PageReport r;
    r.m_bRtfFlow = true;
    r.m_rtfMargins = RECT{720, 720, 720, 720};
    r.m_output.m_nPaperWidth = 12240;
    r.OutputText(&r.m_dc, 500, -100, L"Heading");
    HPEN pen = ::CreatePen(PS_SOLID, 10, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(r.m_dc.m_hDC, pen);
    HBRUSH grey = ::CreateSolidBrush(RGB(192, 192, 192));
    r.FillRect(&r.m_dc, RECT{2500, -500, 4500, -900}, grey);
    for (int x : {500, 2500, 4500}) {
        r.MoveTo(&r.m_dc, x, -500);
        r.LineTo(&r.m_dc, x, -1300);
    }
    for (int y : {-500, -900, -1300, -1600}) {
        r.MoveTo(&r.m_dc, y == -1600 ? 100 : 500, y);
        r.LineTo(&r.m_dc, 4500, y);
    }
    ::SelectObject(r.m_dc.m_hDC, oldPen);
    ::DeleteObject(pen);
    ::DeleteObject(grey);
    const struct {
        int x, y;
        const wchar_t* text;
    } texts[] = {{540, -520, L"Born"}, {700, -700, L"Paris"}, {2540, -520, L"Place"}, {2700, -700, L"Lyon"},
                 {300, -1000, L"Kin"}, {540, -920, L"Died"}, {700, -1100, L"Rome"}};
    for (const auto& t : texts)
        r.OutputText(&r.m_dc, t.x, t.y, t.text);
    r.WriteRtfFileAndOpen(&r.m_dc, nullptr);   // moves the page
    const std::string rtf = r.Written();

    ASSERT_EQ(2u, Count(rtf, "\\trowd"));
    const size_t row1 = rtf.find("\\trowd"), row2 = rtf.find("\\trowd", row1 + 1);
    const std::string first = rtf.substr(row1, row2 - row1), second = rtf.substr(row2);
    // The heading comes before the table, as a paragraph of its own.
    EXPECT_LT(rtf.find("Heading"), row1);
    // Borders on every side of the ruled cells; the fill on the second
    // cell of the first row only (grey is colour 16 of the table).
    EXPECT_EQ(2u, Count(first, "\\clbrdrl\\brdrs"));
    EXPECT_EQ(2u, Count(first, "\\clbrdrt\\brdrs"));
    EXPECT_EQ(2u, Count(first, "\\clbrdrb\\brdrs"));
    EXPECT_EQ(1u, Count(rtf, "\\clcbpat"));
    EXPECT_LT(first.find("\\cellx"), first.find("\\clcbpat16\\cellx"));
    // Each caption with its value in one cell, the cells in order.
    for (const auto& pair : {std::make_pair("Born", "Paris"), std::make_pair("Place", "Lyon"),
                             std::make_pair("Died", "Rome")}) {
        const size_t caption = rtf.find(pair.first), value = rtf.find(pair.second);
        ASSERT_NE(std::string::npos, caption) << pair.first;
        ASSERT_LT(caption, value) << pair.first;
        EXPECT_EQ(std::string::npos, rtf.substr(caption, value - caption).find("\\cell ")) << pair.first;
    }
    const size_t paris = first.find("Paris");
    EXPECT_NE(std::string::npos, first.substr(paris, first.find("Place") - paris).find("\\cell ")) << "two cells";
    // The number beside the second row: a cell without borders before the
    // ruled ones.
    EXPECT_EQ(3u, Count(second.substr(0, second.find("\\row")), "\\cellx"));
    EXPECT_LT(second.find("Kin"), second.find("Died"));
    // A cell's lines are exactly as high as printed (the font's 0.104
    // inch: 150 twips), so the row keeps the printed height.
    const size_t spacing = first.find("\\sl-");
    ASSERT_NE(std::string::npos, spacing);
    EXPECT_NEAR(std::atoi(first.c_str() + spacing + 4), 150, 3);
    // The rules of the table are cell borders; the one below it a ruled
    // paragraph.
    EXPECT_EQ(1u, Count(rtf, "\\brdrb\\brdrs"));
    EXPECT_GT(rtf.find("\\brdrb\\brdrs"), rtf.rfind("\\row"));
}

TEST(ReportTexts, FootnoteMarksStylesAndFitting)
{
    std::vector<int> numbers;
    for (int n : {12, 1, 3, 12, 3})
        InsertSortedUnique(n, numbers);
    EXPECT_EQ((std::vector<int>{1, 3, 12}), numbers);
    EXPECT_EQ(L"1,3,12", FormatFootnoteMarks(numbers, false));
    // Every number is kept, however many.
    std::vector<int> many;
    for (int n = 1; n <= 60; ++n)
        many.push_back(n * 1000);
    const std::wstring all = FormatFootnoteMarks(many, true);
    EXPECT_NE(std::wstring::npos, all.find(L"59000,60000."));

    struct Tag {
        const wchar_t* text;
        int index, code;
    } tags[] = {{L"<I>x", 0, 1}, {L"x</I>", 1, -1}, {L"<B>", 0, 2}, {L"</B>", 0, -2}, {L"<S>", 0, 4},
                {L"</S>", 0, -4}, {L"<i>", 0, 0}, {L"<X>", 0, 0}, {L"a<I", 1, 0}, {L"x", 5, 0}};
    for (const Tag& t : tags)
        EXPECT_EQ(t.code, ParseStyleTag(t.text, t.index)) << std::string(t.text, t.text + wcslen(t.text));

    PageReport r;
    const CString name = L"Zo\x00EB M\x00FCller-\x0141ukasiewicz";
    const int full = CReport::GetStringExtent(&r.m_dc, name).cx;
    EXPECT_EQ(name, r.FitTextToWidth(&r.m_dc, RECT{0, 0, full + 1, 0}, name));
    const CString part = r.FitTextToWidth(&r.m_dc, RECT{0, 0, full / 2, 0}, name);
    EXPECT_LT(CReport::GetStringExtent(&r.m_dc, part).cx, full / 2);
    EXPECT_GE(CReport::GetStringExtent(&r.m_dc, name.Left(part.GetLength() + 1)).cx, full / 2);
    EXPECT_EQ(L"", std::wstring(r.FitTextToWidth(&r.m_dc, RECT{0, 0, 0, 0}, name)));
}

// A white bitmap of our own in the renderers' mapping mode, and where ink
// fell on it (pixels).
class InkBitmap {
public:
    InkBitmap()
    {
        m_dc.Attach(::CreateCompatibleDC(nullptr));
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = kWidth;
        bi.bmiHeader.biHeight = -kHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bitmap = ::CreateDIBSection(m_dc.m_hDC, &bi, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0);
        m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
        Clear();
        ::SetMapMode(m_dc.m_hDC, MM_HIENGLISH);
        ::SetBkMode(m_dc.m_hDC, TRANSPARENT);
        ::SetTextAlign(m_dc.m_hDC, TA_TOP);
    }
    ~InkBitmap()
    {
        ::SelectObject(m_dc.m_hDC, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc.Detach());
    }
    void Clear()
    {
        ::GdiFlush();
        std::fill(m_bits, m_bits + kWidth * kHeight, 0xFFFFFFu);
    }
    // Left, top, right, bottom pixel of the ink; right < left when none.
    RECT Ink()
    {
        ::GdiFlush();
        RECT r{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((m_bits[y * kWidth + x] & 0xFFFFFFu) != 0xFFFFFFu) {
                    r.left = std::min<LONG>(r.left, x);
                    r.right = std::max<LONG>(r.right, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.bottom = std::max<LONG>(r.bottom, y);
                }
        return r;
    }
    // The bitmap as a PNG artefact, for a look at it.
    bool Save(const std::wstring& path)
    {
        ::GdiFlush();
        windowshot::Shot shot;
        shot.width = kWidth;
        shot.height = kHeight;
        shot.bits.resize((size_t)shot.Stride() * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                memcpy(&shot.bits[(size_t)y * shot.Stride() + 3 * (size_t)x], &m_bits[y * kWidth + x], 3);
        return windowshot::SavePng(shot, path);
    }
    // Pixels of a length in 0.001 inch.
    int Px(int thousandths) { return ::MulDiv(thousandths, ::GetDeviceCaps(m_dc.m_hDC, LOGPIXELSX), 1000); }

    static const int kWidth = 1100, kHeight = 160;
    CDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    uint32_t* m_bits = nullptr;
};

// A page title's prefix and suffix around the person's name: a blank
// after a prefix that something follows, one before a suffix after the
// name, none added where one stands already.
TEST(ReportTexts, TitlePrefixAndSuffixAroundTheName)
{
    const struct {
        const wchar_t *prefix, *suffix;
        bool useName;
        const wchar_t *wantPrefix, *wantSuffix;
    } cases[] = {
        {L"Summary of", L"(1900)", true, L"Summary of ", L" (1900)"},
        {L"Summary of ", L" (1900)", true, L"Summary of ", L" (1900)"},
        {L"Summary of", L"", true, L"Summary of ", L""},
        {L"Summary", L"", false, L"Summary", L""},           // nothing follows the prefix
        {L"Summary", L"(1900)", false, L"Summary ", L"(1900)"},  // no name: the suffix follows the prefix
        {L"", L"(1900)", true, L"", L" (1900)"},
        {L"", L"", true, L"", L""},
    };
    for (const auto& c : cases) {
        CString prefix = c.prefix, suffix = c.suffix;
        SpaceTitleAround(prefix, suffix, c.useName);
        EXPECT_STREQ(prefix.GetString(), c.wantPrefix) << c.prefix << "|" << c.suffix;
        EXPECT_STREQ(suffix.GetString(), c.wantSuffix) << c.prefix << "|" << c.suffix;
    }
}

TEST(ReportTexts, TextPlacedAtTheTopEdgeIsDrawnBelowIt)
{
    InkBitmap ink;
    HFONT font = ::CreateFontW(-100, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    const HGDIOBJ old = ::SelectObject(ink.m_dc.m_hDC, font);
    CReport device;
    for (int y : {0, -20}) {
        ink.Clear();
        EXPECT_EQ(1, device.OutputText(&ink.m_dc, 200, y, L"Pedigree Chart"));
        const RECT drawn = ink.Ink();
        ASSERT_LE(drawn.left, drawn.right) << "at y " << y << ": nothing drawn";
        EXPECT_NEAR(drawn.left, ink.Px(200), 3) << y;
        EXPECT_LE(drawn.top, ink.Px(-y + 40)) << y;
        EXPECT_GE(drawn.bottom - drawn.top, ink.Px(50)) << "the whole line, not a sliver";
    }
    ::SelectObject(ink.m_dc.m_hDC, old);
    ::DeleteObject(font);
}

TEST(ReportTexts, RelationshipLegend)
{
    uitest::UseEnglishLibrary();
    const DWORD all = 0x1 | 0x10 | 0x100 | 0x1000 | 0x10000 | 0x100000;
    const struct {
        DWORD flags;
        int drawAll, extra;
        std::vector<std::wstring> markers;
        const char* why;
    } cases[] = {
        {0x1 | 0x10, 0, 1, {L"{+}", L"{A}"}, "several parents marked, and a relationship met"},
        {0x1 | 0x10, 1, 0, {L"{A}"}, "no \"{+}\" without its marker"},
        {0x1 | 0x10, 1, 1, {L"{+}", L"{A}"}, "both options: \"{+}\" is still explained"},
        {all, 1, 1, {L"{+}", L"{A}", L"{G}", L"{S}", L"{C}", L"{D}"}, "every entry, in flag order"},
        {0x100000 | 0x100, 1, 0, {L"{G}", L"{D}"}, "only the flags set"},
        {all, 0, 0, {}, "neither option"},
        {0, 1, 1, {}, "no flag"},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> markers;
        for (const RelationshipLegendEntry& e : GetRelationshipLegendEntries(c.flags, c.drawAll, c.extra))
            markers.push_back(e.marker);
        EXPECT_EQ(c.markers, markers) << c.why;
    }
    const auto entries = GetRelationshipLegendEntries(0x1 | 0x10, 0, 1);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(L"More than one set of parents", entries[0].description);
    EXPECT_EQ(L"Adopted", entries[1].description);

    // Drawn: one line centred between x and the limit; two half lines
    // under each other, both starting half a line before the limit.
    InkBitmap ink;
    HFONT bold = ::CreateFontW(-100, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HFONT normal = ::CreateFontW(-80, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    CReport device;
    const int limit = 10000;
    const int width = device.DrawRelationshipLegend(&ink.m_dc, 200, -100, bold, normal, all, limit, 0, 1, 1);
    ASSERT_GT(width, 0);
    ASSERT_LT(width, limit - 200) << "the line fits the bitmap";
    RECT line = ink.Ink();
    ASSERT_LE(line.left, line.right);
    const int gap = CReport::GetStringExtent(&ink.m_dc, L"  ").cx;   // the line ends in a gap
    EXPECT_NEAR(ink.Px((200 + limit) / 2), (line.left + line.right + ink.Px(gap)) / 2, 6);

    ink.Clear();
    const int first = device.DrawRelationshipLegend(&ink.m_dc, 200, -100, bold, normal, all, limit, 1, 1, 1);
    const RECT top = ink.Ink();
    ink.Clear();
    const int second = device.DrawRelationshipLegend(&ink.m_dc, 200, -600, bold, normal, all, limit, 2, 1, 1);
    const RECT bottom = ink.Ink();
    EXPECT_EQ(width, first + second) << "the halves share the entries";
    EXPECT_NEAR(ink.Px(limit - width / 2), top.left, 2);
    EXPECT_NEAR(top.left, bottom.left, 3);
    EXPECT_LT(top.right, top.left + ink.Px(first)) << "the first half only";
    EXPECT_LT(bottom.right, bottom.left + ink.Px(second));
    EXPECT_GT(bottom.top, top.bottom) << "the second half below the first";
    device.DrawRelationshipLegend(&ink.m_dc, 200, -100, bold, normal, all, limit, 1, 1, 1);
    device.DrawRelationshipLegend(&ink.m_dc, 200, -1100, bold, normal, all, limit, 0, 1, 1);
    EXPECT_TRUE(ink.Save(uitest::ArtefactDir() + L"\\report-legend.png"));

    // Nothing without flags, and nothing in a report written as RTF.
    ink.Clear();
    EXPECT_EQ(0, device.DrawRelationshipLegend(&ink.m_dc, 200, -100, bold, normal, 0, limit, 0, 1, 1));
    CReport file;
    file.m_bPrintToFile = 1;
    EXPECT_EQ(0, file.DrawRelationshipLegend(&ink.m_dc, 200, -100, bold, normal, all, limit, 0, 1, 1));
    EXPECT_GT(ink.Ink().left, ink.Ink().right);

    // The form note: small, on the context in every mode, the renderer's
    // font selected again afterwards.
    HGDIOBJ old = ::SelectObject(ink.m_dc.m_hDC, bold);
    EXPECT_EQ(1, file.DrawTextWithFont(&ink.m_dc, 200, -100));
    EXPECT_EQ(bold, ::GetCurrentObject(ink.m_dc.m_hDC, OBJ_FONT));
    const RECT note = ink.Ink();
    ASSERT_LE(note.left, note.right);
    EXPECT_LE(note.bottom - note.top + 1, ink.Px(85) + 2);
    EXPECT_GE(note.bottom - note.top + 1, ink.Px(85) / 2);
    CString text;
    text.LoadString(IDS_REPORT_FORM_NOTE);
    ::SelectObject(ink.m_dc.m_hDC, old);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(0, file.DrawTextWithFont(nullptr, 0, 0));
    ::DeleteObject(bold);
    ::DeleteObject(normal);
}

TEST(ReportFile, WordIsKnownByItsProgramPath)
{
    const struct {
        const wchar_t* program;
        bool word;
    } cases[] = {
        {L"C:\\Program Files\\Microsoft Office\\Office\\WINWORD.EXE", true},
        {L"c:\\progra~1\\office\\winword.exe", true},
        {L"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe", false},
        {L"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.word, IsWordProgram(c.program))
            << testing::PrintToString(std::wstring(c.program ? c.program : L"(null)"));
}

TEST(PageMetrics, DeviceModesAsATable)
{
    PrinterCaps caps;
    caps.logPixelsX = caps.logPixelsY = 300;
    caps.physOffsetX = caps.physOffsetY = 59;
    caps.horzRes = 2362;
    caps.vertRes = 3390;
    caps.physWidth = 2480;
    caps.physHeight = 3508;
    struct Case {
        DWORD fields;
        short paper, length, width, scale, orientation;
        double w, h;
        int landscape;
        PrinterCaps caps;
        const char* why;
    } cases[] = {
        {DM_PAPERSIZE, 9, 0, 0, 0, 0, 8.267716535433072, 11.692913385826772, 0, caps, "A4 by code"},
        {DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, 1, 2970, 2100, 0, 0, 2100 / 254.0, 2970 / 254.0, 0, caps,
         "paper fields win over the code"},
        {DM_PAPERSIZE | DM_ORIENTATION | DM_SCALE, 1, 0, 0, 50, DMORIENT_LANDSCAPE, 5.5, 4.25, 1, caps,
         "scaled, then swapped"},
        {DM_PAPERSIZE, 35, 0, 0, 0, 0, 6.929133858267717, 4.921259842519685, 0, caps, "code 35 is wide"},
        {DM_PAPERSIZE, 250, 0, 0, 0, 0, 2480 / 300.0, 3508 / 300.0, 0, caps, "unknown code: the device's page"},
        {0, 0, 0, 0, 0, 0, 2480 / 300.0, 3508 / 300.0, 0, caps, "no paper field: the device's page"},
    };
    for (const Case& c : cases) {
        DEVMODEW dm{};
        dm.dmSize = sizeof dm;
        dm.dmFields = c.fields;
        dm.dmPaperSize = c.paper;
        dm.dmPaperLength = c.length;
        dm.dmPaperWidth = c.width;
        dm.dmScale = c.scale;
        dm.dmOrientation = c.orientation;
        const PageMetrics m = ComputePageMetrics(&dm, c.caps, PageMetrics());
        EXPECT_NEAR(c.w, m.width, 1e-9) << c.why;
        EXPECT_NEAR(c.h, m.height, 1e-9) << c.why;
        EXPECT_EQ(c.landscape, m.landscape) << c.why;
    }
    DEVMODEW dm{};
    dm.dmFields = DM_PAPERSIZE;
    dm.dmPaperSize = 9;
    PrinterCaps zero = caps;
    zero.logPixelsX = zero.logPixelsY = 0;
    const PageMetrics m = ComputePageMetrics(&dm, zero, PageMetrics());
    EXPECT_EQ(300.0, m.dpiX);
    EXPECT_NEAR(60.0 / 300, m.left, 1e-9);
    EXPECT_NEAR(2360.0 / 300 + 60.0 / 300, m.right, 1e-9);
    // Without a device mode the page stays as it was.
    PageMetrics before;
    before.width = 3;
    EXPECT_EQ(3.0, ComputePageMetrics(nullptr, caps, before).width);
}

} // namespace
