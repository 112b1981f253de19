// tests/render/ListReportTest.cpp
// The lists of the Lists tab and the custom report in the started program:
// lines per page and the custom report's column lines; list columns
// measured from their text; every collected record printed once over three
// pages or more, for every list, also with a record deleted after the
// collection (render_check.py reads the record numbers back from the
// printed PDF), at a large font with names and dates whole where the page
// holds them and no two cells run together; shading chosen per page from the
// preview flag; pages outside the index and pages with room for no line;
// the sample family's lists and custom report printed, previewed and
// written as RTF from the Reports sheet's own buttons on A4 with the
// default list margins (page 1 kept as report-*.png, the RTF rows read back
// by unrtf and LibreOffice), and refused on a page much narrower.
#include <gtest/gtest.h>

#include "base/BitArray.h"
#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "collect/CustomReportCollect.h"
#include "collect/ListCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/app.h"
#include "lang/ids/custompage.h"
#include "lang/ids/listcollect.h"
#include "lang/ids/listreports.h"
#include "lang/ids/lists.h"
#include "lang/ids/reports.h"
#include "render/CustomReport.h"
#include "render/EntryListReports.h"
#include "render/ListReports.h"
#include "sheet/CustomReportPage.h"
#include "reports/framework/ReportSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Options.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

std::vector<int32_t> g_kept;   // the records of the last collection, in order
int32_t g_deleteAfterCollect = 0;   // a record deleted once its list is collected

// Every place of the family file's individuals and marriages, whole, as the
// key's "value:" lines: the layout check fails a printed list that shows
// one of them with a level cut short and no "…" after it.
std::wstring PlaceValues()
{
    std::set<std::wstring> places;
    auto add = [&places](const CKyvEvent& event) {
        const CString whole = FormatPlaceFitted(&event, 81, L", ", nullptr, 0);
        if (!whole.IsEmpty())
            places.insert(whole.GetString());
    };
    for (LONG rin = 1; rin <= K5_GetMaxRIN(kKindIndividual); ++rin) {
        CIndividual ind;
        if (K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1)
            continue;
        const CKyvEvent* const events[] = {&ind.GetBirth(), &ind.GetChristening(), &ind.GetDeath(), &ind.GetBurial()};
        for (const CKyvEvent* e : events)
            add(*e);
    }
    for (LONG mrin = 1; mrin <= K5_GetMaxRIN(kKindMarriage); ++mrin) {
        CMarriage marriage;
        if (K5_GetRecord(mrin, kKindMarriage, &marriage, 0, kNavExact) == 1)
            add(marriage.GetMarriageEvent());
    }
    std::wstring lines;
    for (const std::wstring& place : places)
        lines += L"value: " + place + L"\n";
    return lines;
}

// A list whose collected records are kept for the test before they are
// freed, and which may delete one record after its collection (a record
// deleted since the collection).
template <class Base>
class CKept : public Base {
public:
    template <class... A>
    explicit CKept(A&&... args) : Base(args...)
    {
        this->SetRun(NextRun());
    }
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pDC, int reserved) override
    {
        const int pages = Base::CollectData(pInfo, width, height, pDC, reserved);
        if (pages > 0 && g_deleteAfterCollect > 0) {
            EXPECT_EQ(K5_DeleteRecord(g_deleteAfterCollect, kKindIndividual), 1);
            g_deleteAfterCollect = 0;
        }
        return pages;
    }
    void FinishOutput(CDC* pDC, CPrintInfo* pInfo) override
    {
        g_kept.clear();
        for (int32_t i = 0; i < ListCollection(this->Collected()).records; ++i)
            g_kept.push_back(ReadListRinRecord(this->Collected(), i));
        Base::FinishOutput(pDC, pInfo);
    }
};

// A kept list printed under a job title of its own, so that its PDF is
// told from the other prints of the same list.
template <class Base>
class CRetitled : public CKept<Base> {
public:
    explicit CRetitled(std::wstring title) : m_title(std::move(title)) {}
    CString GetTitle() override { return m_title.c_str(); }

private:
    std::wstring m_title;
};

// The number after an RTF control word at pos, 0 when none.
long RtfNumber(const std::string& rtf, const char* word, size_t from = 0)
{
    const size_t at = rtf.find(word, from);
    return at == std::string::npos ? 0 : std::atol(rtf.c_str() + at + std::strlen(word));
}

// The tab stops of an RTF file (twips from the left margin) and the width
// of its text area, between the margins.
void TabStopsAndTextWidth(const std::string& rtf, std::vector<long>& stops, long& width)
{
    stops.clear();
    for (size_t at = rtf.find("\\tx"); at != std::string::npos; at = rtf.find("\\tx", at + 3))
        stops.push_back(std::atol(rtf.c_str() + at + 3));
    width = RtfNumber(rtf, "\\paperw") - RtfNumber(rtf, "\\margl") - RtfNumber(rtf, "\\margr");
}

// A text as the RTF writer writes it: ASCII as it is, every other
// character as "\uN\'3f" (N the signed 16-bit value).
std::string RtfEscaped(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c < 0x80)
            out += (char)c;
        else
            out += "\\u" + std::to_string((int)(short)c) + "\\'3f";
    }
    return out;
}

std::wstring Numbers(const std::vector<int32_t>& numbers)
{
    std::wstring out;
    for (int32_t n : numbers)
        out += (out.empty() ? L"" : L" ") + std::to_wstring(n);
    return out;
}

void SetDate(CKyvEvent& event, const wchar_t* text)
{
    event.GetDate().SetText(text);
}

// Updates an individual's birth and death dates.
void Dates(LONG rin, const wchar_t* birth, const wchar_t* death)
{
    CIndividual p;
    ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact), 1);
    if (birth)
        SetDate(p.GetBirth(), birth);
    if (death)
        SetDate(p.GetDeath(), death);
    ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &p, 0), 1);
}

// The view and frame of the started program.
struct Window {
    CMDIFrameWnd* frame = nullptr;
    CView* view = nullptr;
};
Window ActiveView()
{
    Window w;
    w.frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (w.frame && w.frame->MDIGetActive())
        w.view = w.frame->MDIGetActive()->GetActiveView();
    return w;
}

// Draws one page of a collected report on a white bitmap (96 dpi) as the
// print loop draws it, and the colours it holds.
class PageBitmap {
public:
    PageBitmap()
    {
        m_dc = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 900;
        bi.bmiHeader.biHeight = -1200;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
    }
    ~PageBitmap()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    void Draw(CReport& report, CPrintInfo& info, int page, bool preview)
    {
        RECT all{0, 0, 900, 1200};
        ::FillRect(m_dc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        CDC dc;
        dc.Attach(m_dc);
        info.m_nCurPage = (UINT)page;
        info.m_bPreview = preview ? TRUE : FALSE;
        report.m_bPreview = preview ? 1 : 0;
        report.OnPrepareDC(&dc, &info);
        report.OnPrint(&dc, &info);
        dc.Detach();
    }
    // Pixels (every third across and down) of the colour, or not white.
    int Count(COLORREF colour, bool other = false)
    {
        ::SetMapMode(m_dc, MM_TEXT);
        int n = 0;
        for (int y = 0; y < 1200; y += 3)
            for (int x = 0; x < 900; x += 3)
                n += (::GetPixel(m_dc, x, y) == colour) != other;
        return n;
    }
    int NonWhite() { return Count(RGB(255, 255, 255), true); }
    HDC m_dc;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

TEST(ListReports, LinesPerPageAndCustomColumnLines)
{
    const struct {
        int height, line, lines;
        const char* why;
    } pages[] = {
        {10950, 200, 50, "the footer and headings take 0.95 inch"},
        {950, 162, 0, "nothing left for rows"},
        {1000, 0, 0, "a line height of 0 never divides"},
        {1000, -5, 0, "nor a negative one"},
        {500, 162, 0, "a page shorter than the skeleton"},
    };
    for (const auto& c : pages)
        EXPECT_EQ(ListLinesPerPage(c.height, c.line), c.lines) << c.why;

    // Average character 10 wide, page 500 wide: a column of w characters
    // takes 10 w and the gap two characters.
    auto cols = [](std::initializer_list<int> widths) {
        std::vector<CustomReportColumn> v;
        for (int w : widths) {
            CustomReportColumn c;
            c.width = w;
            v.push_back(c);
        }
        return v;
    };
    const struct {
        std::vector<CustomReportColumn> columns;
        int lines;
        std::vector<int> lineOf, x;
        const char* why;
    } cases[] = {
        {cols({20, 20}), 1, {0, 0}, {0, 220}, "two columns fit one line"},
        {cols({20, 20, 20}), 2, {0, 0, 1}, {0, 220, 0}, "the third wraps to a second line"},
        {cols({20, 60, 10}), 3, {0, 1, 2}, {0, 0, 0}, "a column wider than the page starts a line of its own"},
        {cols({30, 18}), 1, {0, 0}, {0, 320}, "a column that ends on the page edge stays"},
    };
    for (const auto& c : cases) {
        int lines = 0;
        const std::vector<CustomColumnPlace> places = CustomColumnLines(c.columns, 10, 500, lines);
        EXPECT_EQ(lines, c.lines) << c.why;
        ASSERT_EQ(places.size(), c.columns.size()) << c.why;
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].line, c.lineOf[i]) << c.why << ", column " << i;
            EXPECT_EQ(places[i].x, c.x[i]) << c.why << ", column " << i;
        }
    }
}

// Column widths from the text they hold: a page whose texts fit keeps the
// designed layout; a column that holds more takes the room from those with
// room to spare, in proportion to it; on a page too narrow for every text
// the names give way first, and when even that is not enough all share the
// width fairly; the columns always end where the designed layout ends.
// An RTF list's footer reads as the printed one in every language: the
// page text's own words around the page-number field, in their order.
TEST(ListReports, RtfFooterPageTextInThePrintedWords)
{
    const struct {
        const wchar_t* format;
        const wchar_t* run;
    } cases[] = {
        {L"Page %1", L"\tPage \x1B\\chpgn \x1B\r"},
        {L"%1 \u30DA\u30FC\u30B8", L"\t\x1B\\chpgn \x1B \u30DA\u30FC\u30B8\r"},
        {L"\u7B2C %1 \u9801", L"\t\u7B2C \x1B\\chpgn \x1B \u9801\r"},
        {L"%1\uCABD", L"\t\x1B\\chpgn \x1B\uCABD\r"},
        {L"Page", L"\tPage \x1B\\chpgn \x1B\r"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(PageFieldRun(c.format).GetString()), c.run) << U8(c.format);
}

// A heading in its column: whole where it fits; a lone second-line text
// wrapped at a blank onto the first line, its words kept whole; cut with
// "…" only where even a word does not fit; left out where the cut keeps no
// letter. The frame of a list page is as deep as its fonts, and at the
// default fonts as designed (0.95 inch of the page).
TEST(ListReports, HeadingsWrapOrCutInTheirColumnAndTheFrameFollowsItsFonts)
{
    // Every character 10 wide; a cut keeps what fits before the mark.
    const auto width = [](const CString& text) { return text.GetLength() * 10; };
    const auto cut = [](const CString& text, int room) {
        return text.Left(std::max(0, room / 10 - 1)) + kCutMark;
    };
    const struct {
        const wchar_t *first, *second;
        int room;
        const wchar_t *line1, *line2;
        const char* why;
    } cases[] = {
        {L"Born", L"/Chr.", 60, L"Born", L"/Chr.", "both fit"},
        {L"", L"Spouse, parent or child", 250, L"", L"Spouse, parent or child", "one line fits whole"},
        {L"", L"Spouse, parent or child", 150, L"Spouse, parent", L"or child", "wrapped at the last blank that fits"},
        {L"", L"Spouse, parent or child", 80, L"Spouse,", L"parent \u2026", "the rest still too wide: cut"},
        {L"", L"Endowment", 60, L"", L"Endow\u2026", "one word: cut"},
        {L"Sealed to", L"parents", 70, L"Sealed\u2026", L"parents", "two lines: each cut to the column"},
        {L"", L"MRIN", 15, L"", L"", "no letter left: left out"},
    };
    for (const auto& c : cases) {
        ListHeading h;
        h.first = c.first;
        h.second = c.second;
        const auto lines = FitListHeading(h, c.room, width, cut);
        EXPECT_EQ(std::wstring(lines.first.GetString()), c.line1) << c.why;
        EXPECT_EQ(std::wstring(lines.second.GetString()), c.line2) << c.why;
    }

    const struct {
        int title, heading, footer, lines;
        int head1, headLine, rows, foot;
        const char* why;
    } frames[] = {
        {217, 154, 154, 2, 300, 160, 700, 250, "the default fonts: as designed"},
        {217, 345, 620, 2, 300, 351, 1082, 690, "30-point headings and a 40-point footer"},
        {400, 154, 154, 2, 460, 160, 860, 250, "a large title pushes the headings down"},
        {217, 345, 620, 0, 300, 351, 380, 690, "no column headings: the rows under the title's rules"},
    };
    for (const auto& c : frames) {
        const ListFrameDepths f = ListFrameFor(c.title, c.heading, c.footer, c.lines);
        EXPECT_EQ(f.head1, c.head1) << c.why;
        EXPECT_EQ(f.headLine, c.headLine) << c.why;
        EXPECT_EQ(f.rows, c.rows) << c.why;
        EXPECT_EQ(f.foot, c.foot) << c.why;
    }
    EXPECT_EQ(ListLinesPerPage(10950, 200, ListFrameFor(217, 345, 620).Total()), 45)
        << "the rows fill what the deeper frame leaves";
}

TEST(ListReports, ColumnsMeasuredFromTheirTextShareThePage)
{
    const struct {
        std::vector<int> wanted;
        int available;
        std::vector<int> widths;
        const char* why;
    } shares[] = {
        {{100, 200, 300}, 1000, {100, 200, 300}, "all fit: each its want"},
        {{100, 900, 900}, 1000, {100, 450, 450}, "the small one keeps its want, the others split the rest"},
        {{400, 400, 400}, 1000, {334, 333, 333}, "equal wants split equally, the remainder to the first"},
        {{0, 50, 5000}, 300, {0, 50, 250}, "an empty column takes nothing"},
        {{100, 100}, -5, {0, 0}, "no room at all"},
    };
    for (const auto& c : shares)
        EXPECT_EQ(ShareColumnWidths(c.wanted, c.available), c.widths) << c.why;

    // Designed: 0..1000 left (gives way first), gap 100, 1100..1600 right,
    // 1600..2000 right.
    const struct {
        std::vector<int> held;
        std::vector<int> lefts, rights;
        int x1;   // the designed x 1550 of column 1 (right-aligned) as placed
        bool allHeld;
        const char* why;
    } plans[] = {
        {{800, 300, 300}, {0, 1100, 1600}, {1000, 1600, 2000}, 1550, true, "every text fits: the designed layout"},
        {{500, 300, 750}, {0, 850, 1250}, {750, 1250, 2000}, 1200, true,
         "the last column's 350 more taken from the spare room of the others (500 and 200), 5 : 2"},
        {{1500, 500, 350}, {0, 1150, 1650}, {1050, 1650, 2000}, 1600, false,
         "too narrow: the column that gives way is cut, the others keep their texts"},
        {{1500, 600, 600}, {0, 800, 1400}, {700, 1400, 2000}, 1350, false,
         "too narrow even for that (0.7 inch left): all share, the wide one gets the rest after the equal shares"},
    };
    for (const auto& c : plans) {
        CListColumnPlan plan;
        plan.Add(0, 1000, L'l', true);
        plan.Add(1100, 1600, L'r');
        plan.Add(1600, 2000, L'r');
        for (int i = 0; i < 3; ++i)
            plan.Hold(i, c.held[(size_t)i]);
        plan.Fit();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(plan.Left(i), c.lefts[(size_t)i]) << c.why << ", column " << i;
            EXPECT_EQ(plan.Right(i), c.rights[(size_t)i]) << c.why << ", column " << i;
            if (c.allHeld) {
                EXPECT_GE(plan.Width(i), c.held[(size_t)i]) << c.why << ", column " << i;
            }
        }
        EXPECT_EQ(plan.X(1, 1550), c.x1) << c.why;
        EXPECT_EQ(plan.X(0, 50), 50) << c.why << ": the first column's left edge stays";
    }
    // A place gives its room up before the names beside it. Designed: two
    // names 0..2000 and 2000..4000, a date 4000..5000 and a place
    // 5000..8000 (it gives way first).
    const struct {
        std::vector<int> held;
        std::vector<int> rights;
        const char* why;
    } placed[] = {
        {{2500, 2500, 1000, 4000}, {2500, 5000, 6000, 8000}, "the names whole, the place takes what they leave"},
        {{3500, 3500, 1000, 4000}, {3000, 6000, 7000, 8000},
         "the place down to one inch before the names share what is left"},
        {{4000, 4000, 1000, 600}, {3200, 6400, 7400, 8000}, "a narrow place keeps its text, the names share the rest"},
        {{5000, 5000, 5500, 4000}, {2000, 4000, 6000, 8000}, "too narrow for an inch each: all share alike"},
    };
    for (const auto& c : placed) {
        CListColumnPlan plan;
        plan.Add(0, 2000, L'l', true);
        plan.Add(2000, 4000, L'l', true);
        plan.Add(4000, 5000, L'r');
        plan.GiveWayFirst(plan.Add(5000, 8000, L'l', true));
        for (int i = 0; i < 4; ++i)
            plan.Hold(i, c.held[(size_t)i]);
        plan.Fit();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(plan.Right(i), c.rights[(size_t)i]) << c.why << ", column " << i;
    }
    // Headings want room only beyond the values, the narrowest first.
    // Designed: a name 0..1000 (gives way), then two empty columns
    // 1000..1500 and 1500..2000 with headings.
    const struct {
        int name, heading1, heading2;
        std::vector<int> rights;
        const char* why;
    } headed[] = {
        {800, 400, 300, {1000, 1500, 2000}, "values and headings fit: the designed layout"},
        {1700, 200, 250, {1700, 1900, 2000}, "the name whole: the headings share what it leaves, the narrower first"},
        {1950, 200, 250, {1950, 2000, 2000}, "the name takes what the empty columns' headings wanted"},
        {2500, 200, 250, {2000, 2000, 2000}, "a name wider than the page: no heading takes room from it"},
    };
    for (const auto& c : headed) {
        CListColumnPlan plan;
        plan.Add(0, 1000, L'l', true);
        plan.Add(1000, 1500, L'r');
        plan.Add(1500, 2000, L'l', true);
        plan.Hold(0, c.name);
        plan.HoldHeading(0, 300);
        plan.HoldHeading(1, c.heading1);
        plan.HoldHeading(2, c.heading2);
        plan.Fit();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(plan.Right(i), c.rights[(size_t)i]) << c.why << ", column " << i;
    }
    // A name and the date right-aligned after it share their columns: the
    // pair needs 1300, the dates 600, so the name needs 700 of its 1000
    // and gives the dates the 100 they lack.
    CListColumnPlan pair;
    pair.Add(0, 1000, L'l', true);
    pair.Add(1000, 1500, L'r');
    pair.HoldWithNext(0, 1300);
    pair.Hold(1, 600);
    pair.Fit();
    EXPECT_EQ(pair.Right(0), 900);
    EXPECT_EQ(pair.Right(1), 1500);
}

// A family for three pages of every list with large fonts: 40 couples
// with a child each, married in 1850 to 1889, and 20 pairs of singles of
// the same name and birth who died before they were born. On the lists'
// last pages only: a single whose death date and a wife whose name are
// wider than any other, so that columns planned page by page would stand
// elsewhere on that page.
struct OnceFamily {
    std::vector<LONG> singles, couples;
    std::wstring values;   // the singles' names and birth dates, as "value:" lines of the layout check
    void Build(CollectFamily& f)
    {
        static const wchar_t* const kSurnames[] = {L"Abadie", L"Bonnet", L"Chevalier", L"Dumas", L"Etienne",
                                                   L"Fournier", L"Gauthier", L"Hubert", L"Imbert", L"Joly",
                                                   L"Klein", L"Lambert", L"Marchal", L"Noel", L"Olivier",
                                                   L"Perrin", L"Quentin", L"Renaud", L"Schmitt", L"Tessier"};
        for (int i = 0; i < 20; ++i)
            values += L"value: Jeanne " + std::wstring(kSurnames[i]) + L"\nvalue: 3 Mar " + std::to_wstring(1850 + i) + L"\n";
        for (int i = 0; i < 20; ++i)
            for (int twice = 0; twice < 2; ++twice) {
                const std::wstring name = L"Jeanne /" + std::wstring(kSurnames[i]) + L"/";
                const LONG rin = f.Person(name.c_str(), 'F');
                const std::wstring birth = L"3 MAR " + std::to_wstring(1850 + i);
                Dates(rin, birth.c_str(), L"1 JAN 1840");
                singles.push_back(rin);
            }
        for (int i = 0; i < 40; ++i) {
            const std::wstring h = L"Paul" + std::to_wstring(100 + i) + L" /Roy/";
            const std::wstring w = L"Marie" + std::to_wstring(100 + i) + L" /Lenoir/";
            const std::wstring c = L"Luc" + std::to_wstring(100 + i) + L" /Roy/";
            const LONG husband = f.Person(h.c_str(), 'M');
            const LONG wife = f.Person(i == 39 ? L"Marie-Jos\u00E9phine /Lenoir-Delacroix/" : w.c_str(), 'F');
            const LONG child = f.Person(c.c_str(), 'M');
            couples.push_back(f.Couple(husband, wife, {child}));
            CMarriage m;
            ASSERT_EQ(K5_GetRecord(couples.back(), kKindMarriage, &m, 0, kNavExact), 1);
            m.GetMarriageEvent().GetDate().SetText((L"12 JUN " + std::to_wstring(1850 + i)).c_str());
            ASSERT_EQ(K5_UpdateRecord(couples.back(), kKindMarriage, &m, 0), 1);
        }
        Dates(f.Person(L"Zo\u00E9 /Vasseur/", 'F'), L"3 MAR 1899", L"ABT 11 NOV 1899");
    }
};

TEST(ListReports, EveryRecordOnceOverThreePagesOrMore)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    OnceFamily family;
    family.Build(f);
    Window w = ActiveView();
    ASSERT_NE(w.view, nullptr);
    // Large fonts: about fifteen lines a page (the user's fonts come back
    // at the end, so later tests print at their own sizes).
    const std::wstring bodyFont = GetFontListBody(), rowFont = GetFontListIndex();
    WriteReportText(L"Font", L"ListBody", L"Arial;Normal;40pt");
    WriteReportText(L"Font", L"ListIndex", L"Arial;Normal;20pt");
    WriteReportInt(L"ORVRpt", L"Deceased", 0);
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    const LONG highest = K5_GetMaxRIN(kKindIndividual), highestMarriage = K5_GetMaxRIN(kKindMarriage);

    struct Kind {
        const wchar_t* key;
        std::function<CReport*()> make;
        std::function<void()> globals;
        bool collapse;
        LONG deleted;   // an individual deleted after the collection (0 none)
        // Texts printed whole where the page has room for them, and two
        // words of page 1 that must not run into each other.
        std::vector<std::wstring> whole = {};
        std::wstring apart = L"";
    };
    // Names and dates wider at this font than the designed columns: the
    // columns are measured from them, the empty ones give way. Where the
    // page cannot hold every text (the lists with a related person) the
    // names give way and the dates stay whole.
    const std::vector<std::wstring> kDates = {L"3 Mar 1850", L"1 Jan 1840"};
    const std::vector<std::wstring> kNameAndDates = {L"Abadie, Jeanne", L"3 Mar 1850", L"1 Jan 1840"};
    const LONG deletedSingle = family.singles[4];
    const std::vector<Kind> kinds = {
        {L"once-duplicates", [] { return new CKept<CDuplicatesListReport>; }, [] {}, false, 0, kDates, L"1850\t1"},
        {L"once-unlinked", [] { return new CKept<CUnlinkedIndividualsListReport>; }, [] {}, false, deletedSingle,
         kNameAndDates, L"1850\t1"},
        {L"once-rin-list", [] { return new CKept<CSortedListReport>(102); },
         [highest] {
             NextRun().startRIN = 1;
             NextRun().endRIN = highest;
         },
         false, 0, kDates, L"1850\t1"},
        {L"once-alpha-list", [] { return new CKept<CSortedListReport>(103); },
         [] {
             NextRun().fromName.clear();
             NextRun().toName.clear();
         },
         false, 0, kDates, L"1850\t1"},
        {L"once-eol-list", [] { return new CKept<CSortedListReport>(106); }, [] { NextRun().mode = 0; }, false, 0,
         kDates, L"1850\t1"},
        {L"once-problems", [] { return new CKept<CPossibleProblemsListReport>; },
         [highest] {
             NextRun().startRIN = 1;
             NextRun().endRIN = highest;
         },
         true, 0},
        {L"once-marriages", [] { return new CKept<CMarriageListReport>; },
         [highestMarriage] {
             NextRun().mode = 0;
             NextRun().startRIN = 1;
             NextRun().endRIN = highestMarriage;
         },
         false, 0, {L"Paul100 Roy", L"Marie100 Lenoir"}},
        {L"once-orv-ordinances", [] { return new CKept<CIncompleteORVOrdinancesListReport>; },
         [] {
             NextRun().mode = 0;
             NextRun().limit = 0;
             NextRun().fromName.clear();
             NextRun().toName.clear();
         },
         false, 0, {L"Abadie, Jeanne"}, L"1850\t1840"},
        {L"once-orv-sealings", [] { return new CKept<CIncompleteORVSealingsListReport>; },
         [highestMarriage] {
             NextRun().mode = 0;
             NextRun().limit = 0;
             NextRun().startRIN = 1;
             NextRun().endRIN = highestMarriage;
         },
         false, 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(U8(k.key));
        k.globals();
        g_deleteAfterCollect = k.deleted;
        g_kept.clear();
        SetSavedPageCount(0);
        CReport* report = k.make();
        const std::wstring job = report->GetTitle().GetString();
        PrintThroughView(w.view, w.frame, report, ReportState::Idle);
        const int pages = GetSavedPageCount();
        EXPECT_GE(pages, 3) << "three pages or more";
        ASSERT_FALSE(g_kept.empty());
        if (k.deleted) {
            EXPECT_NE(std::find(g_kept.begin(), g_kept.end(), k.deleted), g_kept.end())
                << "the deleted record was collected, and its row keeps its number";
        }
        ExpectedTexts expect;
        expect.key = k.key;
        expect.job = job;
        expect.artefact = k.key;
        expect.older = 1;   // the sample family's list of the same title prints later
        expect.pages = pages;
        const bool individuals = job == LoadStringText(IDS_LSTR_BY_RIN) || job == LoadStringText(IDS_LSTR_ALPHA);
        expect.pdfTexts = {individuals                                 ? LoadStringText(IDS_LSTR_INDIVIDUALS)
                           : job == LoadStringText(IDS_LSTR_MARRIAGES) ? LoadStringText(IDS_LSTR_MARRIAGES_PAGE)
                                                                       : job,
                           LoadStringText(IDS_REPORT_FORM_NOTE)};   // printed at each page's foot
        expect.pdfTexts.insert(expect.pdfTexts.end(), k.whole.begin(), k.whole.end());
        WriteExpectedTexts(expect);
        // The layout check finds a name cut to initials or a date cut short.
        // The lists of people keep their birth and death columns in the same
        // places on every page: the years end at two places (the ordinances'
        // list planned over every page, not page by page).
        const std::wstring key = k.key;
        // The marriage lists' years (the marriage's date or year) end at
        // one place.
        const bool lifeDates = key == L"once-duplicates" || key == L"once-unlinked" || key == L"once-rin-list" ||
                               key == L"once-alpha-list" || key == L"once-eol-list" ||
                               key == L"once-orv-ordinances";
        const bool marriageYears = key == L"once-marriages" || key == L"once-orv-sealings";
        AppendExpected(k.key, L"records: " + Numbers(g_kept) + L"\n" + (k.collapse ? L"collapse: 1\n" : L"") +
                                  (k.apart.empty() ? L"" : L"apart: " + k.apart + L"\n") + family.values +
                                  (lifeDates ? L"steady: 2\n" : marriageYears ? L"steady: 1\n" : L""));
    }
    SetRtfOpenHook(oldHook);
    WriteReportText(L"Font", L"ListBody", bodyFont.c_str());
    WriteReportText(L"Font", L"ListIndex", rowFont.c_str());
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

// The headings follow the rows' font: at rows of 10, 20 and 40 points the
// column headings are drawn at 10, 15 and 30 points (three quarters of the
// rows' size at the least, never larger), each over its column (the name
// heading where the names begin, the date headings where the dates end,
// the marriage list's number heading where its numbers end; a heading or
// a name cut short begins as the whole one), with the
// heading block and the footer as deep as their fonts: the footer's text
// inside the printable area (0.5 inch list margin) and no row under the
// footer rule (the layout check finds a rule through a text).
TEST(ListReports, HeadingsFollowTheRowFontOverTheirColumns)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    OnceFamily family;
    family.Build(f);
    Window w = ActiveView();
    ASSERT_NE(w.view, nullptr);
    AppPaper a4(L"A4");
    ASSERT_TRUE(a4.Ok());
    const std::wstring bodyFont = GetFontListBody(), rowFont = GetFontListIndex(), headFont = GetFontListHead();
    WriteReportText(L"Font", L"ListHead", L"Arial;Bold;10pt");
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    const LONG highestMarriage = K5_GetMaxRIN(kKindMarriage);
    for (int points : {10, 20, 40}) {
        SCOPED_TRACE(points);
        const std::wstring font = L"Arial;Normal;" + std::to_wstring(points) + L"pt";
        WriteReportText(L"Font", L"ListBody", font.c_str());
        WriteReportText(L"Font", L"ListIndex", font.c_str());
        const double head = points == 10 ? 10 : points * 0.75;   // the headings' size
        const struct {
            const wchar_t* key;
            std::function<CReport*(const std::wstring& title)> make;
            std::vector<std::wstring> over;   // heading, value below it, edge
        } lists[] = {
            {L"unlinked", [](const std::wstring& t) { return new CRetitled<CUnlinkedIndividualsListReport>(t); },
             {L"Name\tAba\tl", L"Born\t1850\tr", L"/Chr.\t1850\tr", L"Died\t1840\tr", L"/Bur.\t1840\tr"}},
            {L"marriages", [](const std::wstring& t) { return new CRetitled<CMarriageListReport>(t); },
             {L"MRIN\t1\tr", L"Hus\tP\tl", L"Wife\tM\tl", L"Date\t1850\tr"}},
        };
        for (const auto& list : lists) {
            SCOPED_TRACE(U8(list.key));
            NextRun().mode = 0;
            NextRun().startRIN = 1;
            NextRun().endRIN = highestMarriage;
            const std::wstring key = L"font-" + std::to_wstring(points) + L"-" + list.key;
            CReport* report = list.make(key);
            const std::wstring job = report->GetTitle().GetString();
            SetSavedPageCount(0);
            PrintThroughView(w.view, w.frame, report, ReportState::Idle);
            ASSERT_GE(GetSavedPageCount(), 1);
            const std::wstring heading = list.over.front().substr(0, list.over.front().find(L'\t'));
            ExpectedTexts expect;
            expect.key = key;
            expect.job = job;
            expect.artefact = key;
            expect.pdfTexts = {heading};
            WriteExpectedTexts(expect);
            std::wstring lines;
            for (const std::wstring& o : list.over)
                lines += L"over: " + o + L"\n";
            // A heading word's box is about its font's size.
            lines += L"height: " + heading + L" " + std::to_wstring((int)(head * 0.85)) + L" " +
                     std::to_wstring((int)(head * 1.3 + 1)) + L"\n";
            lines += L"above: Page 36\n";
            AppendExpected(key, lines);
        }
    }
    SetRtfOpenHook(oldHook);
    WriteReportText(L"Font", L"ListBody", bodyFont.c_str());
    WriteReportText(L"Font", L"ListIndex", rowFont.c_str());
    WriteReportText(L"Font", L"ListHead", headFont.c_str());
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

TEST(ListReports, ShadingFollowsEachPagesPreviewFlagAndPagesOutsideDrawNothing)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    for (int i = 0; i < 12; ++i) {
        const std::wstring name = L"Anne" + std::to_wstring(10 + i) + L" /Morel/";
        f.Person(name.c_str(), 'F');
    }
    GetOptions().m_nShading = 1;
    WriteReportInt(L"Reports", L"Hide Shade", 1);
    const COLORREF kShade = RGB(0, 160, 255);
    SetReportsShadeColor(kShade);
    PageBitmap bitmap;
    for (bool problems : {false, true}) {
        SCOPED_TRACE(problems ? "possible problems" : "unlinked");
        std::unique_ptr<CListReport> report(problems ? (CListReport*)new CPossibleProblemsListReport
                                                     : (CListReport*)new CUnlinkedIndividualsListReport);
        if (problems) {
            NextRun().startRIN = 1;
            NextRun().endRIN = K5_GetMaxRIN(kKindIndividual);
        }
        report->SetRun(NextRun());
        WithSheetHost(*report);
        CPrintInfo info;
        if (problems) {
            // Nobody has a problem: the list refuses, with nothing held.
            EXPECT_FALSE(report->OnPreparePrinting(&info));
            // A page the index does not have draws nothing (and is never read past).
            CDC dc;
            dc.Attach(bitmap.m_dc);
            report->OnBeginPrinting(&dc, &info);
            dc.Detach();
            for (int page : {0, 1, 2, 99}) {
                bitmap.Draw(*report, info, page, false);
                EXPECT_EQ(bitmap.NonWhite(), 0) << "page " << page;
            }
            continue;
        }
        ASSERT_TRUE(report->OnPreparePrinting(&info));
        CDC dc;
        dc.Attach(bitmap.m_dc);
        report->OnBeginPrinting(&dc, &info);
        dc.Detach();
        // The run took the choice when it began: turning it off now waits
        // for the next run.
        WriteReportInt(L"Reports", L"Hide Shade", 0);
        // Twelve rows: rows 3 to 5 and 9 to 11 are a band each.
        bitmap.Draw(*report, info, 1, true);
        ASSERT_GT(bitmap.NonWhite(), 0) << "the page was drawn";
        EXPECT_EQ(bitmap.Count(kShade), 0) << "the preview hides the bands";
        bitmap.Draw(*report, info, 1, false);
        EXPECT_GT(bitmap.Count(kShade), 0) << "a print from the same object shades them";
        bitmap.Draw(*report, info, 2, false);
        EXPECT_EQ(bitmap.NonWhite(), 0) << "a page past the index draws nothing";
        report->OnEndPrinting(nullptr, &info);
    }
    GetOptions().m_nShading = 0;
    WriteReportInt(L"Reports", L"Hide Shade", 0);
}

// A preview hands each page a context whose scale lies in its extents (the
// mapping mode anisotropic); drawing a page, the list measures its frame's
// fonts in inches on that context and must leave the scale as it found it,
// or the page is drawn shrunk into a corner of the preview.
TEST(ListReports, APageLeavesThePreviewsScaleAsItFoundIt)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG anne = f.Person(L"Anne /Morel/", 'F');
    f.Person(L"Paul /Morel/", 'M');
    {
        CIndividual p;
        ASSERT_EQ(K5_GetRecord(anne, kKindIndividual, &p, 0, kNavExact), 1);
        p.GetBirth().GetPlace().SetText(L"Lyon, Rh\u00F4ne, France");
        ASSERT_EQ(K5_UpdateRecord(anne, kKindIndividual, &p, 0), 1);
    }
    // A person list and an entry list (the place list), whose frames both
    // follow their fonts.
    const std::function<CListReport*()> lists[] = {[] { return new CUnlinkedIndividualsListReport; },
                                                   [] { return new CTabbedEntryListReport; }};
    for (const auto& make : lists) {
        std::unique_ptr<CListReport> owned(make());
        CListReport& report = *owned;
        SCOPED_TRACE(U8(report.GetTitle().GetString()));
        PageBitmap bitmap;
        report.SetRun(NextRun());
        WithSheetHost(report);
        CPrintInfo info;
        ASSERT_TRUE(report.OnPreparePrinting(&info));
        CDC dc;
        dc.Attach(bitmap.m_dc);
        report.OnBeginPrinting(&dc, &info);
        info.m_nCurPage = 1;
        info.m_bPreview = TRUE;
        report.m_bPreview = 1;
        report.OnPrepareDC(&dc, &info);
        ::SetMapMode(bitmap.m_dc, MM_ANISOTROPIC);
        ::SetWindowExtEx(bitmap.m_dc, 8500, 11000, nullptr);
        ::SetViewportExtEx(bitmap.m_dc, 850, -1100, nullptr);
        report.OnPrint(&dc, &info);
        SIZE window{}, viewport{};
        ::GetWindowExtEx(bitmap.m_dc, &window);
        ::GetViewportExtEx(bitmap.m_dc, &viewport);
        EXPECT_EQ(::GetMapMode(bitmap.m_dc), MM_ANISOTROPIC);
        EXPECT_EQ(window.cx, 8500);
        EXPECT_EQ(window.cy, 11000);
        EXPECT_EQ(viewport.cx, 850);
        EXPECT_EQ(viewport.cy, -1100);
        EXPECT_GT(bitmap.NonWhite(), 0) << "the page was drawn";
        dc.Detach();
        report.OnEndPrinting(nullptr, &info);
    }
}

// A death date wider than all the room its column can be given (at 24
// points wider than the page in the lists; in a custom report line with
// the same date twice, wider than the line) is cut to a beginning that ends
// in "\u2026", so that it never reads as another date; one that fits stays
// whole. A possible problem wider than its column is cut the same way.
// Read from the reports written as RTF, whose rows hold the cells as drawn;
// the custom report's RTF rows are table rows, whose cells hold each value
// whole for the word processor to wrap.
TEST(ListReports, ADeathDateCutToItsColumnEndsInAnEllipsis)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const std::string longDate = "in the hard winter after the great flood of the river";
    const std::wstring rowFont = GetFontListIndex();
    WriteReportText(L"Font", L"ListIndex", L"Arial;Normal;24pt");
    const LONG cut = f.Person(L"Rose /Blanc/", 'F'), whole = f.Person(L"Paul /Blanc/", 'M');
    Dates(cut, nullptr, std::wstring(longDate.begin(), longDate.end()).c_str());
    Dates(whole, nullptr, L"3 APR 1899");
    const std::wstring problem = LoadStringText(IDS_PRB_BIRTH_DEATH);
    NextRun().startRIN = 1;
    NextRun().endRIN = K5_GetMaxRIN(kKindIndividual);
    // The custom report: the two of them, name and the death date twice, so
    // that the line cannot hold both dates whole (a column is measured from
    // its text and cut only where the line is full).
    auto selection = std::make_unique<CSearchFilter>();
    selection->CreateSet(CSearchFilter::kResultSet, NextRun().endRIN);
    for (LONG rin : {cut, whole})
        ASSERT_GE(selection->Select(CSearchFilter::kResultSet, rin, 1), 0);
    selection->SetCount(CSearchFilter::kResultSet, 2);
    SetDocumentSelection(std::move(selection));
    CCustomReportLayout& layout = CustomReportContextLayout();
    layout = CCustomReportLayout();
    for (const auto& c : {std::make_pair(6000, 30), std::make_pair(6020, 20), std::make_pair(6020, 20)}) {
        CustomReportColumn column;
        column.fieldId = c.first;
        column.width = c.second;
        layout.columns.push_back(column);
    }
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    const struct {
        const char* list;
        std::function<CReport*(TextLog*)> make;
        std::string cut;      // the text its column cuts
    } cases[] = {
        {"by record number", [](TextLog* log) { return new CRecording<CSortedListReport>(log, 102); }, longDate},
        {"unlinked", [](TextLog* log) { return new CRecording<CUnlinkedIndividualsListReport>(log); }, longDate},
        {"custom report", [](TextLog* log) { return new CRecording<CCustomReport>(log); }, ""},
        {"possible problems", [](TextLog* log) { return new CRecording<CPossibleProblemsListReport>(log); },
         U8(problem)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        if (c.cut != longDate) {
            // A possible problem wider than its column at this font (added
            // last: its dates would take room from the lists' columns).
            Dates(f.Person(L"Zo\u00E9 /Blanc/", 'F'), L"12 MAY 1901", L"1 JAN 1850");
            NextRun().endRIN = K5_GetMaxRIN(kKindIndividual);
        }
        TextLog log;
        std::unique_ptr<CReport> report(c.make(&log));
        const std::wstring path = CheckFolder() + L"\\death-cut.rtf";
        ::DeleteFileW(path.c_str());
        report->m_bPrintToFile = 1;
        report->m_strOutputPath = path.c_str();
        ASSERT_EQ(DrawPages(*report, log), 1);
        const std::string rtf = testpaths::ReadFileBytes(path);
        if (c.cut.empty()) {
            EXPECT_NE(rtf.find(" " + longDate + "}"), std::string::npos) << rtf;
            EXPECT_NE(rtf.find(" 3 Apr 1899}"), std::string::npos) << rtf;
            EXPECT_NE(rtf.find("\\cell"), std::string::npos) << rtf;
            EXPECT_EQ(rtf.find("..."), std::string::npos) << rtf;
            EXPECT_EQ(rtf.find(RtfEscaped(L"\u2026")), std::string::npos) << rtf;
            ::DeleteFileW(path.c_str());
            continue;
        }
        if (c.cut == longDate)
            EXPECT_NE(rtf.find("\\tab 3 Apr 1899"), std::string::npos) << rtf;
        // The cell holds the start of the text and the one-character
        // ellipsis right after it, before the cell ends.
        const size_t at = rtf.find(c.cut.substr(0, 6));
        ASSERT_NE(at, std::string::npos) << rtf;
        const size_t mark = rtf.find(RtfEscaped(L"\u2026"), at);
        ASSERT_NE(mark, std::string::npos) << rtf;
        const std::string cell = rtf.substr(at, mark - at);
        EXPECT_EQ(cell.find_first_of("\\}"), std::string::npos) << "the mark ends the cell's own text: " << cell;
        ASSERT_GT(cell.size(), 6u) << cell;
        EXPECT_LT(cell.size(), c.cut.size()) << cell;
        EXPECT_EQ(c.cut.compare(0, cell.size(), cell), 0) << cell;
        EXPECT_EQ(rtf.find("..."), std::string::npos) << "never three dots: " << rtf;
        ::DeleteFileW(path.c_str());
    }
    SetRtfOpenHook(oldHook);
    SetDocumentSelection(nullptr);
    WriteReportText(L"Font", L"ListIndex", rowFont.c_str());
}

// Refusals, each with its message and nothing held: pages with room for no
// line or record, a record-number range whose first number lies after the
// last, a custom report without a selection; a custom report whose only
// individual is gone makes no page and keeps no temp file; one whose
// individual is deleted after the collection shows that row's number and
// goes on with the next rows.
TEST(ListReports, RefusalsAndRecordsGoneSinceTheCollection)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    for (int i = 0; i < 3; ++i)
        f.Person((L"Rose" + std::to_wstring(i) + L" /Blanc/").c_str(), 'F');
    auto select = [](std::initializer_list<LONG> rins) {
        auto selection = std::make_unique<CSearchFilter>();
        selection->CreateSet(CSearchFilter::kResultSet, K5_GetMaxRIN(kKindIndividual));
        for (LONG rin : rins)
            selection->Select(CSearchFilter::kResultSet, rin, 1);
        selection->SetCount(CSearchFilter::kResultSet, (int)rins.size());
        SetDocumentSelection(std::move(selection));
    };
    select({1});
    CCustomReportLayout& layout = CustomReportContextLayout();
    layout = CCustomReportLayout();
    CustomReportColumn name;
    name.fieldId = kFieldDisplayName;
    layout.columns.push_back(name);
    const struct {
        std::function<CReport*()> make;
        int topAndBottom;      // LstRpt margins
        int32_t first, last;   // the record-number range
        UINT message;
    } cases[] = {
        {[] { return new CUnlinkedIndividualsListReport; }, 5600, 1, 3, IDS_LSTR_NO_ROOM},
        {[] { return new CSortedListReport(103); }, 5600, 1, 3, IDS_LSTR_NO_ROOM},
        {[] { return new CCustomReport; }, 5600, 1, 3, IDS_LSTR_NO_ROOM},
        {[] { return new CSortedListReport(102); }, 500, 3, 1, IDS_LST_RANGE_REVERSED},
        {[] { return new CPossibleProblemsListReport; }, 500, 3, 1, IDS_LST_RANGE_REVERSED},
    };
    for (const auto& c : cases) {
        // Top and bottom margins of 5.6 inches leave less than an inch.
        WriteReportInt(L"LstRpt", L"PageTM", c.topAndBottom);
        WriteReportInt(L"LstRpt", L"PageBM", c.topAndBottom);
        NextRun().startRIN = c.first;
        NextRun().endRIN = c.last;
        std::unique_ptr<CReport> report(c.make());
        report->SetRun(NextRun());
        WithSheetHost(*report);
        const size_t before = f.boxes.Boxes().size();
        CPrintInfo info;
        EXPECT_FALSE(report->OnPreparePrinting(&info));
        ASSERT_EQ(f.boxes.Boxes().size(), before + 1) << U8(report->GetTitle().GetString());
        EXPECT_EQ(f.boxes.Boxes().back().text, LoadStringText(c.message));
        EXPECT_FALSE(static_cast<const CCollection*>(report->OwnedCollection())->tempFile.IsOpen()) << "nothing collected";
    }
    WriteReportInt(L"LstRpt", L"PageTM", 500);
    WriteReportInt(L"LstRpt", L"PageBM", 500);

    Window w = ActiveView();
    ASSERT_NE(w.view, nullptr);
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    // With the CVN as the number shown, column 0 holds it before the name.
    CIndividual rose;
    ASSERT_EQ(K5_GetRecord(3, kKindIndividual, &rose, 0, kNavExact), 1);
    rose.SetNameText(L"AB12-CD3", kNameCvn, 1);
    ASSERT_EQ(K5_UpdateRecord(3, kKindIndividual, &rose, 0), 1);
    GetOptions().m_nAppendVal = 2;
    class CUnlinkedToFile : public CUnlinkedIndividualsListReport {
    public:
        int ShowSaveRtfDialog(CString& path) override
        {
            path = (CheckFolder() + L"\\unlinked-cvn.rtf").c_str();
            return 1;
        }
    };
    WriteRtfThroughView(w.view, w.frame, new CUnlinkedToFile, ReportState::Idle);
    GetOptions().m_nAppendVal = 0;
    const std::string cvn = testpaths::ReadFileBytes(CheckFolder() + L"\\unlinked-cvn.rtf");
    EXPECT_NE(cvn.find(U8(LoadStringText(IDS_LSTR_CVN))), std::string::npos) << "the heading";
    EXPECT_NE(cvn.find("AB12-CD3\\tab Blanc, Rose2"), std::string::npos) << cvn;

    // A row whose individual is deleted after the collection.
    select({1, 2, 3});
    class CDeleting : public CCustomReport {
    public:
        int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pDC, int reserved) override
        {
            const int pages = CCustomReport::CollectData(pInfo, width, height, pDC, reserved);
            EXPECT_EQ(K5_DeleteRecord(2, kKindIndividual), 1);
            return pages;
        }
        int ShowSaveRtfDialog(CString& path) override
        {
            path = (CheckFolder() + L"\\custom-gone.rtf").c_str();
            return 1;
        }
    };
    WriteRtfThroughView(w.view, w.frame, new CDeleting, ReportState::Idle);
    const std::string rtf = testpaths::ReadFileBytes(CheckFolder() + L"\\custom-gone.rtf");
    EXPECT_NE(rtf.find("Rose0 Blanc"), std::string::npos);
    const size_t gone = rtf.find(" 2}", rtf.find("Rose0 Blanc"));   // the number alone in its row's cell
    EXPECT_NE(gone, std::string::npos) << "the gone individual's number";
    EXPECT_NE(rtf.find("Rose2 Blanc", gone), std::string::npos) << "the rows after it";
    SetRtfOpenHook(oldHook);

    // A selection whose only member is gone: no page, no temp file held.
    select({1});
    ASSERT_EQ(K5_DeleteRecord(1, kKindIndividual), 1);
    CCustomReport custom;
    WithSheetHost(custom);
    CPrintInfo info;
    EXPECT_FALSE(custom.OnPreparePrinting(&info));
    EXPECT_FALSE(static_cast<const CCollection*>(custom.OwnedCollection())->tempFile.IsOpen());
    EXPECT_EQ(GetCustomReportRowCount(CollectionOf(custom.OwnedCollection())), 0);
    SetDocumentSelection(nullptr);
    // No selection at all: said, not a silent empty run.
    const size_t before = f.boxes.Boxes().size();
    EXPECT_FALSE(custom.OnPreparePrinting(&info));
    ASSERT_EQ(f.boxes.Boxes().size(), before + 1);
    EXPECT_EQ(f.boxes.Boxes().back().text, LoadStringText(IDS_CUSTOM_NO_SELECTION));
}

// The sample family's lists and custom report as a user makes them, from
// the Reports sheet: printed on the PDF printer (the print dialog
// answered), previewed and written as RTF through the save dialog. Added
// to the family: a second Jean-Baptiste Lefèvre (a possible duplicate), an
// unlinked woman who died before she was born (a possible problem), a
// family without parents (its child stands in the husband's column after
// "*") and a divorce.
TEST(ListReports, SampleFamilyFromTheSheet)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
    uitest::Pump(100);
    Window w = ActiveView();
    ASSERT_NE(w.view, nullptr);
    const LONG jb = 1;
    const LONG twin = f.Person(L"Jean-Baptiste /Lef\u00E8vre/", 'M');
    Dates(twin, L"12 MAR 1821", nullptr);
    const LONG zoe = f.Person(L"Zo\u00E9 /Dupr\u00E9/", 'F');
    Dates(zoe, L"12 MAY 1901", L"3 APR 1899");
    const LONG felix = f.Person(L"F\u00E9lix /Martin/", 'M');
    f.Couple(0, 0, {felix});
    CMarriage first;
    ASSERT_EQ(K5_GetRecord(1, kKindMarriage, &first, 0, kNavExact), 1);
    first.m_cStatus = 'D';
    ASSERT_EQ(K5_UpdateRecord(1, kKindMarriage, &first, 0), 1);
    GetOptions().m_nShowORV = 1;
    WriteReportInt(L"ORVRpt", L"Deceased", 0);
    const LONG youngest = K5_GetHeaderDword730();
    w.view->SendMessage(kMsgShowFamily, 0, (LPARAM)youngest);
    uitest::Pump(50);
    ASSERT_EQ((LONG)w.view->SendMessage(kMsgSelectedIndividual, 0, 0), youngest);

    // The custom report: everyone, name, birth, marriage date and notes
    // wider than the page (cut to it, on a line of its own).
    auto selection = std::make_unique<CSearchFilter>();
    const LONG highest = K5_GetMaxRIN(kKindIndividual);
    selection->CreateSet(CSearchFilter::kResultSet, highest);
    int members = 0;
    for (LONG rin = 1; rin <= highest; ++rin)
        if (K5_GetRIN(rin, kRinIndividual, kNavExact) == rin && selection->Select(CSearchFilter::kResultSet, rin, 1) >= 0)
            ++members;
    selection->SetCount(CSearchFilter::kResultSet, members);
    SetDocumentSelection(std::move(selection));
    // The note's style tags print and go to the RTF file as italics.
    ASSERT_GT(K5_SetNoteText(jb, L"Soyeux \u00E0 Lyon, fabricant de rubans, mari\u00E9 <I>deux fois</I>.", 0, 0,
                             kKindIndividual),
              0);
    CCustomReportLayout& layout = CustomReportContextLayout();
    layout = CCustomReportLayout();
    const struct {
        int32_t field, width;
        const wchar_t* caption;
    } columns[] = {{6000, 30, L"Name"}, {6009, 16, L"Born"}, {6010, 30, L"Birthplace"}, {6017, 14, L"Married"},
                   {kFieldNotes, 400, L"Notes"}};
    for (const auto& c : columns) {
        CustomReportColumn column;
        column.fieldId = c.field;
        column.width = c.width;
        column.caption = c.caption;
        if (c.field == kFieldNotes)
            column.value = LoadStringText(IDS_NAME_LIST_FIRST).c_str();   // every note
        layout.columns.push_back(column);
    }

    const size_t refusedBefore = f.boxes.Boxes().size();
    // On A4 with 0.7 inch a side (6.86 inches across) the list by record
    // number is refused with the sheet's message, and not run.
    const struct {
        const wchar_t* paper;
        int sideMargin;   // LstRpt PageLM and PageRM, 0.001 inch
        bool prints;
    } papers[] = {{L"A4", 700, false}};
    for (const auto& c : papers) {
        SCOPED_TRACE(U8(c.paper) + " " + std::to_string(c.sideMargin));
        AppPaper paper(c.paper);
        ASSERT_TRUE(paper.Ok());
        for (const wchar_t* key : {L"PageLM", L"PageRM"})
            WriteReportInt(L"LstRpt", key, c.sideMargin);
        const auto byNumber = [](HWND page) { ::SendMessageW(::GetDlgItem(page, IDC_LST_KIND0 + 2), BM_CLICK, 0, 0); };
        const size_t before = f.boxes.Boxes().size();
        SetSavedPageCount(0);
        EXPECT_EQ(RunFromSheet(w.view, w.frame, 9, c.prints ? SheetButton::kPrint : SheetButton::kPreview, byNumber),
                  c.prints);
        int refusals = 0;
        for (size_t i = before; i < f.boxes.Boxes().size(); ++i)
            refusals += f.boxes.Boxes()[i].text == LoadStringText(IDS_RPT_NOT_FIT);
        EXPECT_EQ(refusals, c.prints ? 0 : 1);
        EXPECT_EQ(f.boxes.Boxes().size(), before + refusals) << "no other message";
        EXPECT_EQ(GetSavedPageCount() >= 1, c.prints);
    }
    const size_t refusedAfter = f.boxes.Boxes().size();

    // Every list and the custom report on A4 with the default list margins:
    // 7.46 inches across inside them.
    AppPaper a4(L"A4");
    ASSERT_TRUE(a4.Ok());
    for (const wchar_t* key : {L"PageLM", L"PageRM"})
        WriteReportInt(L"LstRpt", key, 400);
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    const std::wstring jbSurnameFirst = L"Lef\u00E8vre, Jean-Baptiste", jbName = L"Jean-Baptiste Lef\u00E8vre";
    struct Kind {
        int tab, kind;
        const wchar_t* key;
        UINT job;                             // the print job's title
        std::wstring page;                    // the page title
        std::vector<std::wstring> texts;      // in the PDF and the RTF file
        std::vector<std::wstring> rows;       // RTF rows: cells joined by tabs
    };
    const std::wstring born = L"12 Mar 1821";
    const std::vector<Kind> kinds = {
        {9, 0, L"report-unlinked", IDS_LSTR_UNLINKED, LoadStringText(IDS_LSTR_UNLINKED), {L"Dupr\u00E9, Zo\u00E9"}, {}},
        {9, 1, L"report-duplicates", IDS_LSTR_DUPLICATES, LoadStringText(IDS_LSTR_DUPLICATES), {jbSurnameFirst, L"\u00C9lodie Fran\u00E7oise Marchand"}, {}},
        {9, 2, L"report-rin-list", IDS_LSTR_BY_RIN, LoadStringText(IDS_LSTR_INDIVIDUALS), {jbName, L"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2 Lef\u00E8vre"}, {}},
        {9, 3, L"report-alpha-list", IDS_LSTR_ALPHA, LoadStringText(IDS_LSTR_INDIVIDUALS), {jbSurnameFirst, L"Dupr\u00E9, Chlo\u00E9"},
         {L"1\t" + jbSurnameFirst + L"\t" + born}},
        {9, 6, L"report-eol-list", IDS_LSTR_EOL, L"End-of-Line Ancestors of", {L"Lef\u00E8vre, Beno\u00EEt"}, {}},
        {9, 5, L"report-problems", IDS_PRB_TITLE, LoadStringText(IDS_PRB_TITLE), {L"Dupr\u00E9, Zo\u00E9"}, {}},
        {9, 4, L"report-marriages", IDS_LSTR_MARRIAGES, LoadStringText(IDS_LSTR_MARRIAGES_PAGE), {L"Martin, F\u00E9lix", LoadStringText(IDS_LSTR_DIVORCED), L"Fr\u00E9d\u00E9ric Am\u00E9d\u00E9e Lef\u00E8vre"}, {}},
        {9, 12, L"report-orv-ordinances", IDS_LSTR_ORDINANCES, LoadStringText(IDS_LSTR_ORDINANCES), {jbSurnameFirst}, {}},
        {9, 13, L"report-orv-sealings", IDS_LSTR_SEALINGS, LoadStringText(IDS_LSTR_SEALINGS), {jbName}, {}},
        {8, 0, L"report-custom", IDS_CUSTOM_REPORT, LoadStringText(IDS_CUSTOM_REPORT),
         {L"Soyeux \u00E0 Lyon", L"mari\u00E9 deux fois.", L"Lyon, Rh\u00F4ne, France"},
         {jbSurnameFirst + L"\t" + born + L"\tLyon, Rh\u00F4ne, France\t14 Feb 1845",
          L"Lef\u00E8vre, \u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2\t30 Mar 1872\t\u0391\u03B8\u03AE\u03BD\u03B1, "
          L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1\t\u660E\u6CBB\u4E09\u5341\u4E00\u5E74\u516D\u6708\u4E00\u65E5"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(U8(k.key));
        const auto choose = [&k](HWND page) {
            if (k.tab == 9)
                ::SendMessageW(::GetDlgItem(page, IDC_LST_KIND0 + k.kind), BM_CLICK, 0, 0);
        };
        SetSavedPageCount(0);
        ASSERT_TRUE(RunFromSheet(w.view, w.frame, k.tab, SheetButton::kPrint, choose))
            << (f.boxes.Boxes().empty() ? "" : U8(f.boxes.Boxes().back().text));
        const int pages = GetSavedPageCount();
        ASSERT_GE(pages, 1);
        const std::wstring shot = std::wstring(L"preview-") + (k.key + 7) + L".png";
        EXPECT_TRUE(RunFromSheet(w.view, w.frame, k.tab, SheetButton::kPreview, choose, L"", shot.c_str()));
        EXPECT_EQ(GetSavedPageCount(), pages) << "the preview has the printed pages";
        const std::wstring rtf = CheckFolder() + L"\\" + k.key + L".rtf";
        EXPECT_TRUE(RunFromSheet(w.view, w.frame, k.tab, SheetButton::kRtf, choose, rtf));
        ASSERT_NE(GetFileAttributesW(rtf.c_str()), INVALID_FILE_ATTRIBUTES);
        // The columns are laid out from the right edge of the text area: no
        // stop lies past it.
        std::vector<long> stops;
        long width = 0;
        const std::string rtfText = testpaths::ReadFileBytes(rtf);
        TabStopsAndTextWidth(rtfText, stops, width);
        // The divorce's word stands in a column of its own after the date,
        // as on the printed page, never run into it.
        if (k.tab == 9 && k.kind == 4)
            EXPECT_NE(rtfText.find("14 Feb 1845\\tab " + U8(LoadStringText(IDS_LSTR_DIVORCED))), std::string::npos)
                << "the marriage row's status";
        if (k.tab == 8) {
            // The columns are measured from their texts: the RTF file holds
            // the era date whole in its table cell, as the page does (a
            // word processor lays it out in its own fonts), and the names
            // and places whole, never cut.
            EXPECT_NE(rtfText.find(RtfEscaped(L"\u660E\u6CBB\u4E09\u5341\u4E00\u5E74\u516D\u6708\u4E00\u65E5}")),
                      std::string::npos);
            EXPECT_EQ(rtfText.find(RtfEscaped(L"\u2026")), std::string::npos);
            EXPECT_EQ(rtfText.find("<I>"), std::string::npos) << "no style tag as text";
            EXPECT_NE(rtfText.find("\\i\\b0 deux fois\\i0\\b0 ."), std::string::npos) << "the note's italics";
        }
        ASSERT_FALSE(stops.empty());
        EXPECT_LE(*std::max_element(stops.begin(), stops.end()), width) << "every tab stop lies in the text area";

        ExpectedTexts expect;
        expect.key = k.key;
        expect.job = LoadStringText(k.job);
        expect.artefact = k.key;
        expect.pdfTexts = k.texts;
        expect.pdfTexts.push_back(k.page);
        if (k.tab == 8) {
            // On paper the last column of a line runs to the margin: an era
            // date wider than the column's characters is printed whole.
            expect.pdfTexts.push_back(L"\u660E\u6CBB\u4E09\u5341\u4E00\u5E74\u516D\u6708\u4E00\u65E5");
        }
        expect.pdfTexts.push_back(LoadStringText(IDS_REPORT_FORM_NOTE));   // printed at the foot, never in RTF
        expect.rtfTexts = k.texts;

        WriteExpectedTexts(expect);
        std::wstring rows;
        for (const std::wstring& r : k.rows)
            rows += L"row: " + r + L"\n";
        // The lists that print places: the marriage list and the custom report.
        if ((k.tab == 9 && k.kind == 4) || k.tab == 8)
            rows += PlaceValues();
        AppendExpected(k.key, rows);
    }
    EXPECT_EQ(CustomReportContextLayout().columns.back().width, 400) << "the run cut its own copy of the notes column";
    SetRtfOpenHook(oldHook);
    SetDocumentSelection(nullptr);
    for (size_t i = 0; i < f.boxes.Boxes().size(); ++i)
        if (i < refusedBefore || i >= refusedAfter)
            ADD_FAILURE() << "message: " << U8(f.boxes.Boxes()[i].text);
}

} // namespace
