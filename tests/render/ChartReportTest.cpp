// tests/render/ChartReportTest.cpp
// The ancestry and descendancy charts in the started program, read back
// from the texts each page draws: the standard charts of a deep line with
// a pedigree collapse and of a family with second marriages, a descendant
// reached twice and a marriage without spouse; the wall charts tiled over
// page columns and rows with their labels, titles and generation ordinals;
// every content line of the boxes; any page drawn alone; the refusals and
// the bad input (loops, lost records); and the sample family printed,
// previewed and written as RTF (artefacts report-ancestry*.png,
// report-descendancy*.png, the tiled wall charts). The PDF and RTF files
// are read back by render_check.py after the run.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "render/ChartReports.h"
#include "text/NameUtils.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"
#include "ui/Options.h"
#include "winshim/PrivateMessages.h"
#include "views/ViewPrinting.h"
#include "lang/ids/app.h"
#include "lang/ids/reports.h"
#include "tests/ui/UiTestSupport.h"
#include "collect/CollectProtocol.h"

#include <map>
#include <regex>
#include <set>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

using CRecordingAncestry = CRecording<CAncestryChartReport>;
using CRecordingDescendancy = CRecording<CDescendancyChartReport>;

// What a word processor shows of a chart's RTF file that the printed page
// does not: straight lines in pieces that continue each other (a connector
// drawn a row at a time, whose pieces readers move and layer one by one),
// positioned runs that start with blanks (an opaque frame over the lines
// under the blanks) or stand on a white ground in shading; and shading that
// sticks out left of the connector that comes down into it, as on paper.
// One message per fault; pages apart.
std::vector<std::string> RtfDrawingFaults(const std::string& rtf)
{
    std::vector<std::string> faults;
    struct Piece {
        long left, top, right, bottom;
        int page;
    };
    std::vector<Piece> pieces;
    static const std::regex line(R"(\\page |\\shpleft(-?\d+)\\shptop(-?\d+)\\shpright(-?\d+)\\shpbottom(-?\d+))"
                                 R"([^{}]*\{\\sp\{\\sn shapeType\}\{\\sv 20\}\})");
    int page = 1;
    for (auto m = std::sregex_iterator(rtf.begin(), rtf.end(), line); m != std::sregex_iterator(); ++m) {
        if (!(*m)[1].matched)
            ++page;
        else
            pieces.push_back(
                Piece{std::stol((*m)[1]), std::stol((*m)[2]), std::stol((*m)[3]), std::stol((*m)[4]), page});
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece &a = pieces[i], &b = pieces[j];
            if (a.page != b.page)
                continue;
            const bool down = a.left == a.right && b.left == b.right && a.left == b.left &&
                              b.top <= a.bottom && a.top <= b.bottom;
            const bool across = a.top == a.bottom && b.top == b.bottom && a.top == b.top &&
                                b.left <= a.right && a.left <= b.right;
            if (down || across)
                faults.push_back("line pieces continue each other at " + std::to_string(a.left) + "," +
                                 std::to_string(a.top) + " and " + std::to_string(b.left) + "," +
                                 std::to_string(b.top));
        }
    static const std::regex blankRun(R"(\\posy-?\d+\\faauto\\itap0\{[^{} ]*\{ )");
    if (std::regex_search(rtf, blankRun))
        faults.push_back("a positioned run starts with a blank");

    // A positioned run on a shaded bar or box has that shading behind its
    // characters (a word processor sets the run on a white ground of its
    // own): its first character's point in a filled rectangle that is not
    // white gives the run that colour as background.
    std::vector<long> colors{-1};   // colour n of the table; 0 is the automatic colour
    const size_t table = rtf.find("{\\colortbl;");
    if (table != std::string::npos) {
        static const std::regex entry(R"(\\red(\d+)\\green(\d+)\\blue(\d+);)");
        const std::string tableText = rtf.substr(table, rtf.find('}', table) - table);
        for (auto m = std::sregex_iterator(tableText.begin(), tableText.end(), entry); m != std::sregex_iterator();
             ++m)
            colors.push_back(std::stol((*m)[1]) | std::stol((*m)[2]) << 8 | std::stol((*m)[3]) << 16);
    }
    struct Fill {
        long left, top, right, bottom, color;
        int page;
    };
    std::vector<Fill> fills;
    static const std::regex item(
        R"(\\page |\\shpleft(-?\d+)\\shptop(-?\d+)\\shpright(-?\d+)\\shpbottom(-?\d+)[^{}]*)"
        R"(\{\\sp\{\\sn shapeType\}\{\\sv 1\}\}\{\\sp\{\\sn fFlipH\}\{\\sv 0\}\}\{\\sp\{\\sn fFlipV\}\{\\sv 0\}\})"
        R"(\{\\sp\{\\sn fillColor\}\{\\sv (\d+)\}\}\{\\sp\{\\sn fFilled\}\{\\sv 1\}\})"
        R"(|\\posx(-?\d+)\\posy(-?\d+)\\faauto\\itap0\{([^{}]*))");
    page = 1;
    int unshaded = 0;
    for (auto m = std::sregex_iterator(rtf.begin(), rtf.end(), item); m != std::sregex_iterator(); ++m) {
        if ((*m)[1].matched) {
            fills.push_back(Fill{std::stol((*m)[1]), std::stol((*m)[2]), std::stol((*m)[3]), std::stol((*m)[4]),
                                 std::stol((*m)[5]), page});
        } else if ((*m)[6].matched) {
            const long x = std::stol((*m)[6]) + 20, y = std::stol((*m)[7]) + 40;
            for (auto f = fills.rbegin(); f != fills.rend() && f->page == page; ++f) {
                if (x < f->left || x > f->right || y < f->top || y > f->bottom)
                    continue;
                if (f->color != 0xFFFFFF) {
                    std::smatch shade;
                    static const std::regex background(R"(\\chcbpat(\d+))");
                    const std::string run = (*m)[8];
                    if (!std::regex_search(run, shade, background) ||
                        std::stoul(shade[1]) >= colors.size() || colors[std::stoul(shade[1])] != f->color)
                        ++unshaded;
                }
                break;
            }
        } else {
            ++page;
        }
    }
    if (unshaded)
        faults.push_back(std::to_string(unshaded) + " positioned runs on shading without it behind their characters");

    // A connector that comes down into a shaded line ends at the shading's
    // left edge or left of it, never inside it (the shading would stick out
    // left of the connector).
    for (const Piece& l : pieces)
        for (const Fill& f : fills)
            if (l.page == f.page && l.left == l.right && f.color != 0xFFFFFF && l.left > f.left + 20 &&
                l.left < f.right && l.top < f.top && l.bottom > f.top)
                faults.push_back("a connector at " + std::to_string(l.left) + " runs into the shading from " +
                                 std::to_string(f.left) + "," + std::to_string(f.top));
    return faults;
}

// Sets an event's date and place on an individual.
void SetEvent(LONG rin, wchar_t letter, const wchar_t* date, const wchar_t* place)
{
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
    CKyvEvent* e = letter == L'B' ? static_cast<CKyvEvent*>(&ind.GetBirth())
                   : letter == L'C' ? static_cast<CKyvEvent*>(&ind.GetChristening())
                   : letter == L'D' ? static_cast<CKyvEvent*>(&ind.GetDeath())
                                    : static_cast<CKyvEvent*>(&ind.GetBurial());
    if (date)
        e->GetDate().SetText(date);
    if (place)
        e->GetPlace().SetText(place);
    ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
}

void SetMarriageDate(LONG mrin, const wchar_t* date)
{
    CMarriage m;
    ASSERT_EQ(K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact), 1);
    m.GetMarriageEvent().GetDate().SetText(date);
    ASSERT_EQ(K5_UpdateRecord(mrin, kKindMarriage, &m, 0), 1);
}

// Every text of the log, page by page.
std::wstring All(const TextLog& log)
{
    std::wstring out;
    for (size_t p = 0; p < log.pages.size(); ++p)
        out += L"--- page " + std::to_wstring(p + 1) + L"\n" + Joined(log.pages[p]);
    return out;
}

// Every text with its position, for messages.
std::wstring AllAt(const TextLog& log)
{
    std::wstring out;
    for (const Page& p : log.pages)
        for (const DrawnText& t : p)
            out += std::to_wstring(t.x) + L"," + std::to_wstring(t.y) + L": " + t.text + L"\n";
    return out;
}

// The page (1-based) whose texts hold the part, 0 when none.
int PageOf(const TextLog& log, const std::wstring& part)
{
    for (size_t p = 0; p < log.pages.size(); ++p)
        if (PageHas(log.pages[p], part))
            return (int)p + 1;
    return 0;
}

// Draws the report's pages in order, then every page alone in reverse
// order in a second run, and checks both give the same texts.
template <class Report>
int DrawTwiceAndCompare(const ChartReportParams& params, TextLog& log, const char* what)
{
    Report first(&log, params);
    const int pages = DrawPages(first, log);
    TextLog again;
    Report second(&again, params);
    std::vector<int> order;
    for (int p = pages; p >= 1; --p)
        order.push_back(p);
    if (pages > 1)
        order.push_back(1);   // page 1 drawn twice
    EXPECT_EQ(DrawPages(second, again, order), pages) << what;
    for (int p = 0; p < pages && p < (int)again.pages.size(); ++p)
        EXPECT_EQ(Joined(again.pages[(size_t)p]), Joined(log.pages[(size_t)p]))
            << what << ": page " << p + 1 << " drawn alone";
    return pages;
}

// A deep paternal line L1..L<depth> with wives W2.., each Lk and Wk the
// parents of L(k-1); W3 is also a daughter of L5 and W5 (a collapse).
struct DeepLine {
    std::vector<LONG> line, wives, marriages;
};
DeepLine BuildDeepLine(CollectFamily& f, int depth)
{
    DeepLine d;
    d.line.assign((size_t)depth + 1, 0);
    d.wives.assign((size_t)depth + 1, 0);
    d.marriages.assign((size_t)depth + 1, 0);
    for (int k = 1; k <= depth; ++k) {
        d.line[(size_t)k] = f.Person((L"Lucien" + std::to_wstring(k) + L" /Deverell/").c_str(), 'M');
        if (k > 1)
            d.wives[(size_t)k] = f.Person((L"Wanda" + std::to_wstring(k) + L" /Orme/").c_str(), 'F');
    }
    for (int k = 2; k <= depth; ++k)
        d.marriages[(size_t)k] = f.Couple(d.line[(size_t)k], d.wives[(size_t)k], {d.line[(size_t)k - 1]});
    f.Child(d.marriages[5], d.wives[3]);
    return d;
}

void StandardSettings(const wchar_t* section)
{
    WriteReportInt(section, L"Type", 0);
    WriteReportInt(section, L"Title", 1);
}

TEST(AncestryChart, StandardDeepLineWithCollapse)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed (the session starts CUPS with its PDF printer)";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const DeepLine d = BuildDeepLine(f, 14);
    SetEvent(d.line[2], L'B', L"12 MAR 1901", L"Bramwick, Dunley, Oxam");
    SetEvent(d.line[2], L'D', L"4 JUL 1970", L"Saint-\u00C9tienne, Loire, France");
    SetMarriageDate(d.marriages[2], L"1925");
    StandardSettings(L"AncRpt");
    // A large font, so that the line runs over several pages.
    GetOptions().m_fonts[kFontAncStdOther] = L"Arial;Normal;20pt";
    struct Case {
        int dateType, birthPlace, deathPlace;
        std::wstring wanted, unwanted;
        const char* why;
    } cases[] = {
        {1, 0, 0, L"(b.1901; m.1925; d.1970)", L"Bramwick", "years"},
        {0, 0, 0, L"", L"m.1925", "no dates"},
        {2, 0, 0, L"b.12 Mar 1901", L"b.1901", "full dates"},
        // With places asked for, the name and the years stay whole; the
        // places take what room the line has left (none at this size on
        // some machines' fonts).
        {1, 1, 1, L"Lucien2 Deverell (b.1901", L"", "birth and death places after the years"},
    };
    for (const Case& c : cases) {
        WriteReportInt(L"AncRpt", L"DateType", c.dateType);
        WriteReportInt(L"AncRpt", L"StdBirthPl", c.birthPlace);
        WriteReportInt(L"AncRpt", L"StdDeathPl", c.deathPlace);
        TextLog log;
        ChartReportParams p{(int32_t)d.line[1], 999, 1};
        const int pages = DrawTwiceAndCompare<CRecordingAncestry>(p, log, c.why);
        ASSERT_GE(pages, 2) << c.why << "\n" << U8(All(log));
        const std::wstring all = All(log);
        if (!c.wanted.empty())
            EXPECT_EQ(CountContaining(log, c.wanted), 1) << c.why << "\n" << U8(all);
        if (!c.unwanted.empty())
            EXPECT_EQ(CountContaining(log, c.unwanted), 0) << c.why;
        // The death place shows only when more than 600 remain: at 20 points
        // the line is full.
        if (c.deathPlace)
            EXPECT_EQ(CountContaining(log, L"d.1970-Saint-\u00C9tienne"), 0) << c.why << "\n" << U8(all);
        // Once in full: every person of the line; L5 and W5 also once more,
        // as a cross-reference to the page of their first entry.
        // (the root's name is also in every page's title; L2's line with
        // full dates or places is the case's own check above)
        for (int k = 2; k <= 14; ++k) {
            const std::wstring name = L"Lucien" + std::to_wstring(k) + L" ";
            if (k != 2 || (c.dateType != 2 && !c.birthPlace))
                EXPECT_EQ(CountContaining(log, name), k == 5 ? 2 : 1) << c.why << ": " << U8(name);
        }
        for (const wchar_t* repeated : {L"Lucien5 Deverell", L"Wanda5 Orme"}) {
            const int first = PageOf(log, repeated);
            const std::wstring ref = std::wstring(repeated) + L" (see page " + std::to_wstring(first) + L")";
            EXPECT_EQ(CountContaining(log, ref), 1) << c.why << ": " << U8(ref) << "\n" << U8(all);
        }
        // The heading on every page, with its page text.
        for (int n = 1; n <= pages; ++n) {
            EXPECT_TRUE(PageHas(log.pages[(size_t)n - 1], L"Page " + std::to_wstring(n))) << c.why;
            EXPECT_TRUE(PageHas(log.pages[(size_t)n - 1], LoadStringText(IDS_ANC_TITLE_SUFFIX).substr(0, 5))) << c.why;
        }
        // Generations step right by at least the least indent (15).
        std::map<int, int> xOf;
        for (const Page& pg : log.pages)
            for (const DrawnText& t : pg)
                for (int k = 1; k <= 14; ++k)
                    if (t.text.rfind(L"Lucien" + std::to_wstring(k) + L" ", 0) == 0 ||
                        (t.text.find(L". Lucien" + std::to_wstring(k) + L" ") != std::wstring::npos))
                        xOf.emplace(k, t.x);   // the first, full entry
        for (int k = 2; k <= 14; ++k)
            if (xOf.count(k) && xOf.count(k - 1))
                EXPECT_GE(xOf[k] - xOf[k - 1], 15) << c.why << " generation " << k;
    }
    GetOptions().m_fonts[kFontAncStdOther] = L"Arial;Normal;10pt";
}

// A family for the descendancy chart: R married twice; C1 and C2 of the
// first marriage, C3 of the second; G a child of C1 and of C3 (two lines);
// C2 married without a spouse recorded; G married to Z with a child GG
// beyond the generations chosen.
struct Descendants {
    LONG r, s1, s2, c1, c2, c3, x, y, g, z, gg;
};
Descendants BuildDescendants(CollectFamily& f)
{
    Descendants d{};
    d.r = f.Person(L"Rowan /Ashby/", 'M');
    d.s1 = f.Person(L"Selma /Quist/", 'F');
    d.s2 = f.Person(L"\u0421\u0432\u0435\u0442\u043B\u0430\u043D\u0430 /\u041E\u0440\u043B\u043E\u0432\u0430/", 'F');
    d.c1 = f.Person(L"Cyril /Ashby/", 'M');
    d.c2 = f.Person(L"Clara /Ashby/", 'F');
    d.c3 = f.Person(L"Conrad /Ashby/", 'M');
    d.x = f.Person(L"Xenia /Lund/", 'F');
    d.y = f.Person(L"Yvette /Marsh/", 'F');
    d.g = f.Person(L"Gideon /Ashby/", 'M');
    d.z = f.Person(L"Zelda /Brook/", 'F');
    d.gg = f.Person(L"Gustav /Ashby/", 'M');
    f.Couple(d.r, d.s1, {d.c1, d.c2});
    f.Couple(d.r, d.s2, {d.c3});
    f.Couple(d.c1, d.x, {d.g});
    f.Couple(d.c3, d.y, {d.g});
    f.Couple(0, d.c2);
    f.Couple(d.g, d.z, {d.gg});
    return d;
}

TEST(DescendancyChart, StandardSecondMarriagesTwoLinesNoSpouse)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const Descendants d = BuildDescendants(f);
    StandardSettings(L"DescRpt");
    TextLog log;
    const int pages = DrawTwiceAndCompare<CRecordingDescendancy>(ChartReportParams{(int32_t)d.r, 3, 1}, log, "3 gens");
    ASSERT_GE(pages, 1);
    const std::wstring all = All(log);
    // The order of the lines on the page.
    std::vector<std::wstring> order = {L"1. Rowan", L"sp: Selma", L"2. Cyril", L"sp: Xenia", L"3. Gideon",
                                       L"sp: Zelda", L"2. Clara", L"sp: " + LoadStringText(IDS_RELLIST_UNKNOWN),
                                       L"sp: \u0421\u0432\u0435\u0442", L"2. Conrad", L"sp: Yvette", L"3. Gideon"};
    size_t at = 0;
    for (const std::wstring& line : order) {
        const size_t found = all.find(line, at);
        EXPECT_NE(found, std::wstring::npos) << U8(line) << " after position " << at << " in\n" << U8(all);
        if (found != std::wstring::npos)
            at = found + 1;
    }
    EXPECT_EQ(CountContaining(log, L"Gideon"), 2) << "G reached by two lines";
    EXPECT_EQ(CountContaining(log, L"(see page 1)"), 1) << "the second time as a cross-reference\n" << U8(all);
    EXPECT_EQ(CountContaining(log, L"Gustav"), 0) << "beyond the generations chosen";
    EXPECT_EQ(CountContaining(log, L"Zelda"), 1) << "the deepest marriage keeps its spouse line";
}

TEST(AncestryChart, WallChartTiledOverPageColumnsAndRows)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // Seven full generations: 127 people.
    std::vector<LONG> people(128, 0);
    for (int n = 127; n >= 1; --n) {
        const char sex = n == 1 || n % 2 == 0 ? 'M' : 'F';
        people[(size_t)n] = f.Person((L"P" + std::to_wstring(n) + L" /Tree/").c_str(), sex);
        if (n < 64)
            f.Couple(people[(size_t)2 * n], people[(size_t)2 * n + 1], {people[(size_t)n]});
    }
    WriteReportInt(L"AncRpt", L"Type", 1);
    WriteReportInt(L"AncRpt", L"GensPg", 3);
    WriteReportInt(L"AncRpt", L"Box", 0);
    GetOptions().m_fonts[kFontAncOther] = L"Arial;Normal;14pt";
    TextLog log;
    const ChartReportParams p{(int32_t)people[1], 999, 1};
    CRecordingAncestry probe(nullptr, p);
    const int pages = DrawTwiceAndCompare<CRecordingAncestry>(p, log, "wall chart");
    TextLog one;
    CRecordingAncestry report(&one, p);
    ASSERT_EQ(DrawPages(report, one), pages);
    EXPECT_EQ(report.PageColumns(), 3);
    const int R = report.PageRows();
    ASSERT_GE(R, 2) << "a tall chart";
    ASSERT_EQ(pages, 3 * R);
    const std::wstring all = All(log);
    // Pages column by column: page n is column (n-1)/R + 1, row (n-1)%R + 1.
    for (int n = 1; n <= pages; ++n) {
        const int c = (n - 1) / R + 1, r = (n - 1) % R + 1;
        const std::wstring label = L"Column " + std::to_wstring(c) + L", row " + std::to_wstring(r);
        if (r > 1 || R > 1)
            EXPECT_TRUE(PageHas(log.pages[(size_t)n - 1], label)) << "page " << n << "\n" << U8(all);
    }
    // Generation ordinals over their columns, on the first page of each column.
    EXPECT_TRUE(PageHas(log.pages[0], L"1st") && PageHas(log.pages[0], L"3rd"));
    EXPECT_TRUE(PageHas(log.pages[(size_t)R], L"4th") && PageHas(log.pages[(size_t)R], L"6th"));
    EXPECT_TRUE(PageHas(log.pages[(size_t)2 * R], L"7th"));
    // The title split at the middle page boundary: its halves on page
    // columns 1 and 2.
    std::wstring title = GetAncRptTitlePrefix() + L" P1 Tree";
    if (!GetAncRptTitleSuffix().empty())
        title += L" " + GetAncRptTitleSuffix();
    CString half1, half2;
    SplitTextInTwoLines(CString(title.c_str()), half1, half2);
    EXPECT_TRUE(PageHas(log.pages[0], half1.GetString())) << U8(Joined(log.pages[0]));
    EXPECT_TRUE(PageHas(log.pages[(size_t)R], half2.GetString())) << U8(Joined(log.pages[(size_t)R]));
    // Everyone once, in the column of his or her generation.
    for (int n = 1; n <= 127; ++n) {
        const std::wstring name = L"P" + std::to_wstring(n) + L" ";
        if (n == 1)
            EXPECT_LE(CountContaining(log, name), 2) << "the root, and in the title";
        else
            EXPECT_EQ(CountContaining(log, name), 1) << U8(name);
        int g = 0;
        for (int k = n; k > 0; k /= 2)
            ++g;
        const int page = PageOf(log, name);
        EXPECT_EQ((page - 1) / R, (g - 1) / 3) << U8(name) << " on page " << page;
    }
    // The same chart on A0 paper, taller than 32 inches: drawn in
    // hundredths, everyone once, and the seven generations side by side
    // across the one sheet's width (three a sheet would make columns eleven
    // inches wide).
    {
        AppPaper a0(L"A0");
        ASSERT_TRUE(a0.Ok()) << "the PDF printer offers A0";
        TextLog big;
        CRecordingAncestry onA0(&big, p);
        ASSERT_GE(DrawPages(onA0, big), 1);
        EXPECT_TRUE(onA0.IsLowRes());
        EXPECT_EQ(onA0.PageColumns(), 1);
        EXPECT_EQ(onA0.GenerationsPerSheet(), 7);
        for (int n = 2; n <= 127; ++n)
            EXPECT_EQ(CountContaining(big, L"P" + std::to_wstring(n) + L" "), 1) << n;
    }
    GetOptions().m_fonts[kFontAncOther] = L"Arial;Normal;8pt";
}

// Every content line of a box, in both charts.
TEST(WallChart, BoxContentLines)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG father = f.Person(L"Ferdinand /Vale/", 'M');
    const LONG mother = f.Person(L"Margit /Vale/", 'F');
    const LONG child = f.Person(L"Kasimir /Vale/", 'M');
    const LONG mrin = f.Couple(father, mother, {child});
    SetEvent(father, L'C', L"3 FEB 1850", L"Oxam");   // a christening date, no birth date
    SetEvent(father, L'B', nullptr, L"Bramwick");
    SetEvent(father, L'D', L"1920", L"Dunley");
    SetEvent(father, L'U', nullptr, L"Harrowgate");
    SetEvent(mother, L'C', nullptr, L"Quenby");        // no dates at all: the place decides
    SetMarriageDate(mrin, L"1875");
    {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(father, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.SetCauseOfDeathText(L"Pneumonia");
        ind.SetCvnText(L"AB-12");
        ind.GetBaptism().GetDate().SetText(L"12 MAR 1901");
        ind.GetEndowment().GetDate().SetText(L"SUBMITTED");
        ASSERT_EQ(K5_UpdateRecord(father, kKindIndividual, &ind, 0), 1);
    }
    WriteReportInt(L"AncRpt", L"Type", 1);
    WriteReportInt(L"AncRpt", L"Box", 1);
    WriteReportInt(L"AncRpt", L"GensPg", 3);
    const wchar_t* keys[] = {L"WCBirth", L"WCChr", L"WCBorC", L"WCDeath", L"WCBurial", L"WCDorBu", L"WCMar",
                             L"WCDate", L"WCPlace", L"WCDNP", L"WCCVN", L"WCDthCs", L"WCORV"};
    auto reset = [&] {
        for (const wchar_t* k : keys)
            WriteReportInt(L"AncRpt", k, 0);
    };
    struct Case {
        std::vector<const wchar_t*> on;
        int orv;
        std::vector<std::wstring> texts;
        const char* why;
    } cases[] = {
        {{L"WCBorC", L"WCDate", L"WCPlace"}, 0, {LoadStringText(IDS_ABBREV_CHRISTENING) + L": ", L"3 Feb 1850", L"P: ", L"Oxam", L"Quenby"},
         "BC: the christening with a date, else the one with a place"},
        {{L"WCBirth", L"WCPlace"}, 0, {LoadStringText(IDS_ABBREV_BIRTH) + L": ", L"Bramwick"}, "a place line without a date line"},
        {{L"WCDorBu", L"WCDNP"}, 0, {LoadStringText(IDS_ABBREV_DEATH) + L": ", L"1920 - Dunley"}, "DU with date and place on one line"},
        {{L"WCBurial", L"WCPlace"}, 0, {LoadStringText(IDS_ABBREV_BURIAL) + L": ", L"Harrowgate"}, "burial"},
        {{L"WCMar", L"WCDate"}, 0, {LoadStringText(IDS_ABBREV_MARRIAGE) + L": ", L"1875"}, "the marriage with the child's other parent"},
        {{L"WCCVN", L"WCDthCs"}, 1, {LoadStringText(IDS_NAME_CVN) + L": AB-12", L"B", L"e",
                                     LoadStringText(IDS_NAME_CAUSE_OF_DEATH) + L": Pneumonia"},
         "CVN carrying the ordinance letters, cause of death"},
        {{L"WCORV"}, 1, {L"ORV: ", L"B", L"e"}, "the letters on their own line, submitted in lower case"},
    };
    for (const Case& c : cases) {
        reset();
        for (const wchar_t* k : c.on)
            WriteReportInt(L"AncRpt", k, 1);
        WriteReportInt(L"AncRpt", L"WCORV", c.orv);
        GetOptions().m_nShowOrvRpt = c.orv;
        TextLog log;
        const int pages = DrawTwiceAndCompare<CRecordingAncestry>(ChartReportParams{(int32_t)child, 999, 1}, log, c.why);
        ASSERT_GE(pages, 1) << c.why;
        const std::wstring all = AllAt(log);
        for (const std::wstring& t : c.texts)
            EXPECT_GE(CountExact(log, t) + CountContaining(log, t), 1) << c.why << ": " << U8(t) << "\n" << U8(all);
    }
    GetOptions().m_nShowOrvRpt = 0;
    reset();
}

// A name line keeps the chart's name font and wraps into its box, whose
// height keeps room for the chart's widest name line: a name that fits
// stays whole on one line, a much longer one wraps over lines of its own,
// nothing is cut, and each birth line stays below its name's lines.
TEST(WallChart, WideNameLineWrapsInItsFont)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG wide = f.Person(L"Maximilian /Hohenberg-Vale/", 'M');
    const LONG wider = f.Person(L"Maximiliane Theodora Alexandra Konstanze Friederike Wilhelmine Auguste "
                                L"/Wilkinson-Hohenberg-Brandenstein/", 'F');
    const LONG child = f.Person(L"Kit /Hohenberg/", 'M');
    f.Couple(wide, wider, {child});
    SetEvent(wide, L'B', nullptr, L"Bramwick");
    SetEvent(wider, L'B', nullptr, L"Carrowmore");
    SetEvent(child, L'B', nullptr, L"Dunmore");
    WriteReportInt(L"AncRpt", L"Type", 1);
    WriteReportInt(L"AncRpt", L"Box", 1);
    WriteReportInt(L"AncRpt", L"GensPg", 3);
    WriteReportInt(L"AncRpt", L"WCBirth", 1);
    WriteReportInt(L"AncRpt", L"WCPlace", 1);
    TextLog log;
    ASSERT_GE(DrawTwiceAndCompare<CRecordingAncestry>(ChartReportParams{(int32_t)child, 999, 1}, log, "wide names"), 1);
    const std::wstring all = AllAt(log);
    auto find = [&log](const wchar_t* part) -> const DrawnText* {
        for (const Page& page : log.pages)
            for (const DrawnText& t : page)
                if (t.text.find(part) != std::wstring::npos)
                    return &t;
        return nullptr;
    };
    const DrawnText *kit = find(L"Kit Hohenberg"), *kitBirth = find(L"Dunmore");
    const DrawnText *max = find(L"Maximilian "), *maxBirth = find(L"Bramwick");
    const DrawnText *first = find(L"Maximiliane"), *last = find(L"Brandenstein"), *herBirth = find(L"Carrowmore");
    for (const DrawnText* t : {kit, kitBirth, max, maxBirth, first, last, herBirth})
        ASSERT_NE(t, nullptr) << U8(all);
    EXPECT_NE(max->text.find(L"Hohenberg"), std::wstring::npos) << "the name whole on its first line";
    EXPECT_NE(first, last) << "the widest name wraps: its first and last words on lines of their own";
    EXPECT_LT(last->y, first->y);
    for (const DrawnText* t : {kit, max, first})
        EXPECT_EQ(t->text.find(L"\u2026"), std::wstring::npos) << U8(t->text);
    // Each birth line below its name's last line.
    EXPECT_LT(herBirth->y, last->y);
    EXPECT_LT(maxBirth->y, max->y);
    EXPECT_LT(kitBirth->y, kit->y);
}

// A boxed descendancy wall chart lays its boxes out whole: a marriage's
// first child stands on its spouse's row, and a second marriage's spouse
// stands beside its own child, above the first marriage's later
// grandchildren, not after all of them (each column's boxes in the walk's
// order, but generations sharing rows).
TEST(WallChart, BoxesShareRowsAcrossGenerations)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG root = f.Person(L"Roald /Reihe/", 'M');
    const LONG first = f.Person(L"Frida /Erst/", 'F'), second = f.Person(L"Sanna /Zweit/", 'F');
    const LONG son = f.Person(L"Sven /Reihe/", 'M'), sonWife = f.Person(L"Tove /Tal/", 'F');
    const LONG late = f.Person(L"Lasse /Reihe/", 'M');
    LONG g[5];
    const wchar_t* names[5] = {L"Enkel Eins /Reihe/", L"Enkel Zwei /Reihe/", L"Enkel Drei /Reihe/",
                               L"Enkel Vier /Reihe/", L"Enkel Funf /Reihe/"};
    for (int i = 0; i < 5; ++i)
        g[i] = f.Person(names[i], 'M');
    f.Couple(root, first, {son});
    f.Couple(root, second, {late});
    f.Couple(son, sonWife, {g[0], g[1], g[2], g[3], g[4]});
    WriteReportInt(L"DescRpt", L"Type", 1);
    WriteReportInt(L"DescRpt", L"Box", 1);
    WriteReportInt(L"DescRpt", L"GensPg", 3);
    TextLog log;
    ASSERT_EQ(DrawTwiceAndCompare<CRecordingDescendancy>(ChartReportParams{(int32_t)root, 999, 1}, log, "rows"), 1);
    auto y = [&log](const wchar_t* part) {
        for (const DrawnText& t : log.pages[0])
            if (t.text.find(part) != std::wstring::npos)
                return t.y;
        ADD_FAILURE() << "not drawn: " << U8(part);
        return 0;
    };
    EXPECT_EQ(y(L"Frida"), y(L"Sven")) << "the first child on its spouse's row";
    EXPECT_EQ(y(L"Tove"), y(L"Enkel Eins"));
    EXPECT_EQ(y(L"Sanna"), y(L"Lasse")) << "the second spouse beside her child";
    EXPECT_GT(y(L"Sanna"), y(L"Enkel Drei")) << "above the first marriage's later grandchildren";
    EXPECT_LT(y(L"Sanna"), y(L"Frida"));
    EXPECT_LT(y(L"Lasse"), y(L"Tove")) << "the son's column keeps the walk's order";
}

// A chart whose box cannot fit the page is refused with a message, and
// damaged settings never divide by zero.
TEST(WallChart, RefusalsAndBadInput)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG a = f.Person(L"Anselm /Loop/", 'M');
    const LONG b = f.Person(L"Bertold /Loop/", 'M');
    const LONG w = f.Person(L"Wilma /Loop/", 'F');
    const LONG m1 = f.Couple(a, w, {b});
    // A loop: A is also a child of B's marriage (his own grandson's).
    const LONG m2 = f.Couple(b, 0, {a});
    (void)m1;
    (void)m2;
    // A type named in WCEvent1 that is deleted afterwards.
    CEventType type;
    type.SetDefaults();
    type.SetTitle(L"Voyage");
    type.SetShortForm(L"Voy");
    const LONG t = K5_AddRecord(kKindEventType, 0, &type);
    ASSERT_GT(t, 0);
    ASSERT_EQ(K5_DeleteRecord(t, kKindEventType), 1);
    for (const wchar_t* s : {L"AncRpt", L"DescRpt"}) {
        WriteReportInt(s, L"Type", 1);
        WriteReportInt(s, L"Box", 1);
        WriteReportInt(s, L"WCBirth", 1);
        WriteReportInt(s, L"WCDate", 1);
        WriteReportText(s, L"WCEvent1", L"Voyage");
    }
    for (int desc = 0; desc <= 1; ++desc) {
        TextLog log;
        const int pages = desc ? DrawTwiceAndCompare<CRecordingDescendancy>(ChartReportParams{(int32_t)a, 999, 1}, log, "loop")
                               : DrawTwiceAndCompare<CRecordingAncestry>(ChartReportParams{(int32_t)b, 999, 1}, log, "loop");
        EXPECT_GE(pages, 1);
        EXPECT_EQ(CountContaining(log, L"Voy: "), 0) << "a deleted type is skipped";
        EXPECT_GE(CountContaining(log, L"Anselm"), 1);
    }
    // A picture taller than any page: refused, with the message, nothing printed.
    f.boxes.Boxes();
    WriteReportInt(L"AncRpt", L"PhotoOpt", 1);
    WriteReportInt(L"AncRpt", L"PhotoPlace", 3);
    WriteReportInt(L"AncRpt", L"PhotoY", 20000);
    {
        TextLog log;
        CRecordingAncestry report(&log, ChartReportParams{(int32_t)b, 999, 1});
        EXPECT_EQ(DrawPages(report, log), 0);
        bool told = false;
        for (const auto& box : f.boxes.Boxes())
            told |= box.text == LoadStringText(IDS_CHART_BOX_TOO_TALL);
        EXPECT_TRUE(told) << "the refusal is told";
    }
    WriteReportInt(L"AncRpt", L"PhotoOpt", 0);
    // A 0-point font and GensPg 0 (damaged settings) still give pages.
    WriteReportInt(L"AncRpt", L"Box", 0);
    WriteReportInt(L"AncRpt", L"GensPg", 0);
    GetOptions().m_fonts[kFontAncOther] = L"Arial;Normal;0pt";
    {
        TextLog log;
        CRecordingAncestry report(&log, ChartReportParams{(int32_t)b, 999, 1});
        EXPECT_GE(DrawPages(report, log), 1);
    }
    GetOptions().m_fonts[kFontAncOther] = L"Arial;Normal;8pt";
    for (const wchar_t* s : {L"AncRpt", L"DescRpt"})
        WriteReportText(s, L"WCEvent1", L"");
}

// A wall chart of a single line of five forefathers, one generation a page
// column: five sheets side by side, each with one line. Before anything is
// printed the chart says how many sheets it needs and that they would be
// mostly empty; OK prints all five, Cancel nothing. A chart of one sheet
// prints without asking.
TEST(WallChart, MostlyEmptySheetsAreCountedAndAskedAbout)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG youngest = FiveForefathersWallChart(f);
    const std::wstring asked = FiveMostlyEmptySheetsQuestion();
    const struct {
        int gensPg;
        int answer;
        int pages;
        bool asks;
    } cases[] = {
        {1, IDOK, 5, true},       // printed anyway: every sheet
        {1, IDCANCEL, 0, true},   // declined: nothing printed
        {5, IDCANCEL, 1, false},  // one sheet: not asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gensPg * 100 + c.answer);
        WriteReportInt(L"AncRpt", L"GensPg", c.gensPg);
        const size_t before = f.boxes.Boxes().size();
        f.boxes.QueueAnswers({c.answer});
        TextLog log;
        CRecordingAncestry report(&log, ChartReportParams{(int32_t)youngest, 999, 1});
        EXPECT_EQ(DrawPages(report, log), c.pages);
        const auto& boxes = f.boxes.Boxes();
        ASSERT_EQ(boxes.size(), before + (c.asks ? 1 : 0));
        if (c.asks)
            EXPECT_EQ(boxes.back().text, asked);
        else
            f.boxes.QueueAnswers({});
    }
}


// The standard ancestry chart's date choices as a user picks them on the
// sheet by their labels: "Full dates" prints whole dates, "Years only" the
// years with their qualifiers, "No dates" none. Each choice is printed
// from the sheet (render_check.py reads the PDFs back) and drawn again
// from what the sheet saved, to check what must not show. It runs before
// the sample family's charts, whose checks name their prints by age.
TEST(ChartReports, TheSheetsDateChoicesPrintWhatTheySay)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG father = f.Person(L"Anders /Grostrom/", 'M');
    const LONG mother = f.Person(L"Brita /Lind/", 'F');
    const LONG child = f.Person(L"Carl /Grostrom/", 'M');
    const LONG m = f.Couple(father, mother, {child});
    SetEvent(father, L'B', L"ABT 12 MAR 1770", L"Grostorp, Kalmar, Sweden");
    SetEvent(mother, L'D', L"BEF 23 JUL 1830", nullptr);
    SetEvent(child, L'B', L"4 MAY 1801", nullptr);
    SetMarriageDate(m, L"AFT 1795");
    const ProgramView shown = FamilyViewOn(child);
    ASSERT_NE(shown.view, nullptr);
    CMDIFrameWnd* frame = shown.frame;
    CView* view = shown.view;
    StandardSettings(L"AncRpt");
    WriteReportInt(L"AncRpt", L"StdBirthPl", 0);
    WriteReportInt(L"AncRpt", L"StdDeathPl", 0);
    struct Case {
        const wchar_t* label;   // the radio button as the sheet shows it
        std::vector<std::wstring> wanted, unwanted;
    } cases[] = {
        {L"&Full dates", {L"b.abt 12 Mar 1770", L"d.bef 23 Jul 1830", L"b.4 May 1801", L"m.aft 1795"}, {L"b.abt 1770", L"b.1770"}},
        {L"&Years only", {L"b.abt 1770", L"d.bef 1830", L"b.1801", L"m.aft 1795"}, {L"Mar", L"Jul", L"b.1770"}},
        {L"&No dates", {L"Anders Grostrom", L"Brita Lind"}, {L"1770", L"1830", L"1801", L"1795"}},
    };
    std::vector<ExpectedTexts> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.label));
        bool found = false;
        const auto choose = [&](HWND page) {
            ::SendMessageW(::GetDlgItem(page, IDC_CHT_STANDARD), BM_CLICK, 0, 0);
            HWND radio = ::FindWindowExW(page, nullptr, L"Button", c.label);
            found = radio != nullptr;
            if (radio)
                ::SendMessageW(radio, BM_CLICK, 0, 0);
        };
        SetSavedPageCount(0);
        ASSERT_TRUE(RunFromSheet(view, frame, 3, SheetButton::kPrint, choose));
        ASSERT_TRUE(found) << "the sheet offers the choice";
        ASSERT_GE(GetSavedPageCount(), 1);
        // What the sheet saved, drawn again with every text recorded.
        TextLog log;
        CRecordingAncestry report(&log, ChartReportParams{(int32_t)child, 999, 1});
        ASSERT_GE(DrawPages(report, log), 1);
        const std::wstring all = All(log);
        for (const std::wstring& w : c.wanted)
            EXPECT_GE(CountContaining(log, w), 1) << U8(w) << "\n" << U8(all);
        for (const std::wstring& u : c.unwanted)
            EXPECT_EQ(CountContaining(log, u), 0) << U8(u) << "\n" << U8(all);
        ExpectedTexts expect;
        expect.key = std::wstring(L"report-ancestry-dates-") + (c.label + 1);
        for (wchar_t& ch : expect.key)
            if (ch == L' ')
                ch = L'-';
        expect.job = LoadStringText(IDS_ANCESTRY_CHART);
        expect.artefact = expect.key;
        expect.older = -1;   // the newest print that holds its texts
        expect.pdfTexts = c.wanted;
        expected.push_back(expect);
    }
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
    for (const ExpectedTexts& e : expected)
        WriteExpectedTexts(e);
}

// The sample family's charts as a user makes them, from the Reports sheet:
// the ancestry chart of the youngest generation and the descendancy chart
// of the first ancestor, each standard and as a wall chart, printed on the
// PDF printer (the print dialog answered), previewed and written as RTF
// through the save dialog. render_check.py reads the PDF and RTF files
// back: every script's names, the same page count in print and in
// LibreOffice's conversion, page 1 (the wall charts: every page, tiled)
// kept as report-ancestry.png, report-descendancy.png,
// report-ancestry-wall.png, report-descendancy-wall.png and the
// conversions' -rtf.png.
TEST(ChartReports, SampleFamilyFromTheSheet)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    const LONG youngest = K5_GetHeaderDword730(), first = 1;
    frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
    uitest::Pump(100);
    CView* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    RtfOpens opens;

    const std::vector<std::wstring> ancestors = {
        L"\u4FCA Lef\u00E8vre", L"\u592A\u90CE Lef\u00E8vre", L"\u738B \u79C0\u82F1", L"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2 Lef\u00E8vre",
        L"\u5C71\u7530 \u82B1\u5B50", L"Fr\u00E9d\u00E9ric Am\u00E9d\u00E9e Lef\u00E8vre",
        L"\u0391\u03B9\u03BA\u03B1\u03C4\u03B5\u03C1\u03AF\u03BD\u03B7 \u03A0\u03B1\u03C0\u03B1\u03B4\u03BF\u03C0\u03BF\u03CD\u03BB\u03BF\u03C5",
        L"Jean-Baptiste Lef\u00E8vre", L"\u00C9lodie Fran\u00E7oise Marchand",
        // The line's third forefather, reached twice (through his son and
        // through his granddaughter), and the last forefather.
        L"Pierre Lef\u00E8vre", L"Beno\u00EEt Lef\u00E8vre"};
    const std::vector<std::wstring> descendants = {
        L"Jean-Baptiste Lef\u00E8vre", L"\u041D\u0430\u0442\u0430\u043B\u044C\u044F \u0421\u0435\u0440\u0433\u0435\u0435\u0432\u043D\u0430 \u0418\u0432\u0430\u043D\u043E\u0432\u0430",
        L"\u041F\u0451\u0442\u0440 \u0424\u0451\u0434\u043E\u0440\u043E\u0432\u0438\u0447 \u041B\u0435\u0444\u0435\u0432\u0440",
        L"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2 Lef\u00E8vre", L"\uAE40 \uBBFC\uC900", L"\uAE40 \uC9C0\uBBFC",
        L"\u7F8E\u73B2 Lef\u00E8vre", L"Chlo\u00E9 Dupr\u00E9"};
    struct Chart {
        int tab;
        const wchar_t* section;
        LONG start;
        bool wall;
        const wchar_t* key;
        UINT job;
        const std::vector<std::wstring>* names;
        int older;   // later prints of the same title in this test
        int sheetAnswer;   // the answer to the wall chart's sheets question, 0 when not asked
    };
    const Chart charts[] = {
        {3, L"AncRpt", youngest, false, L"report-ancestry", IDS_ANCESTRY_CHART, &ancestors, 2, 0},
        {3, L"AncRpt", youngest, true, L"report-ancestry-wall", IDS_ANCESTRY_CHART, &ancestors, 1, 0},
        {4, L"DescRpt", first, false, L"report-descendancy", IDS_DESCENDANCY_CHART, &descendants, 1, 0},
        {4, L"DescRpt", first, true, L"report-descendancy-wall", IDS_DESCENDANCY_CHART, &descendants, 0, IDNO},
    };
    std::wstring seePage = LoadStringText(IDS_CHART_SEE_PAGE);
    seePage = seePage.substr(0, seePage.find(L'%'));
    const std::vector<std::wstring> repeatMarkers = {LoadStringText(IDS_CHART_WALL_REPEAT), seePage};
    std::vector<ExpectedTexts> expected;
    for (const Chart& c : charts) {
        view->SendMessage(kMsgShowFamily, 0, (LPARAM)c.start);
        uitest::Pump(50);
        ASSERT_EQ((LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0), c.start);
        // Three generations a page column (the sheet's warning that the
        // boxes are wider than the columns is answered with OK).
        WriteReportInt(c.section, L"GensPg", 3);
        WriteReportInt(c.section, L"Box", 1);
        WriteReportInt(c.section, L"WCBirth", 1);
        WriteReportInt(c.section, L"WCDeath", 1);
        WriteReportInt(c.section, L"WCDate", 1);
        const auto form = [&c](HWND page) {
            ::SendMessageW(::GetDlgItem(page, c.wall ? IDC_CHT_WALL : IDC_CHT_STANDARD), BM_CLICK, 0, 0);
        };
        // The sheet's column-width warning, then the chart's sheets question.
        auto answer = [&f, &c] {
            if (c.sheetAnswer)
                f.boxes.QueueAnswers({IDOK, c.sheetAnswer});
        };
        SetSavedPageCount(0);
        answer();
        ASSERT_TRUE(RunFromSheet(view, frame, c.tab, SheetButton::kPrint, form))
            << U8(c.key) << (f.boxes.Boxes().empty() ? "" : ": " + U8(f.boxes.Boxes().back().text));
        const int pages = GetSavedPageCount();
        ASSERT_GE(pages, 1) << U8(c.key);
        EXPECT_EQ(ReadReportInt(c.section, L"Type"), c.wall ? 1 : 0) << "the sheet kept the form";

        const std::wstring shot = std::wstring(L"preview-") + (c.tab == 3 ? L"ancestry" : L"descendancy") +
                                  (c.wall ? L"-wall" : L"") + L".png";
        answer();
        EXPECT_TRUE(RunFromSheet(view, frame, c.tab, SheetButton::kPreview, form, L"", shot.c_str())) << U8(c.key);
        EXPECT_EQ(GetSavedPageCount(), pages) << "the preview has the printed pages";

        const std::wstring rtf = CheckFolder() + L"\\" + c.key + L".rtf";
        const size_t opened = opens.Count();
        answer();
        EXPECT_TRUE(RunFromSheet(view, frame, c.tab, SheetButton::kRtf, form, rtf)) << U8(c.key);
        ASSERT_EQ(opens.Count(), opened + 1) << "the RTF file is written and opened";
        EXPECT_EQ(GetFileAttributesW(rtf.c_str()) != INVALID_FILE_ATTRIBUTES, true) << U8(rtf);
        // Its connectors are whole lines, joined as on paper, and no text's
        // frame covers them.
        const std::vector<std::string> faults = RtfDrawingFaults(testpaths::ReadFileBytes(rtf));
        EXPECT_TRUE(faults.empty()) << U8(c.key) << ": " << faults.size() << " faults, first: "
                                    << (faults.empty() ? "" : faults.front());

        ExpectedTexts expect;
        expect.key = c.key;
        expect.job = LoadStringText(c.job);
        expect.artefact = c.key;
        expect.older = c.older;
        expect.pages = pages;
        if (c.wall) {
            // Three generations a page column (fourteen generations of
            // ancestors, five of descendants): sheet n is column (n - 1) /
            // rows. The boxes share rows across generations, so the
            // ancestry chart's five columns stand on one row of sheets. The
            // descendancy chart's ten children of one marriage take a
            // second row of sheets in their column; the other column's
            // second sheet would hold nothing, and the answer "No" leaves
            // it out: sheets 1, 3 and 4 are printed.
            const bool ancestry = c.names == &ancestors;
            expect.tileColumns = ancestry ? 5 : 2;
            expect.tileRows = ancestry ? 1 : 2;
            if (!ancestry)
                expect.tileSheets = {1, 3, 4};
            EXPECT_EQ(pages, ancestry ? 5 : 3) << U8(c.key);
        }
        expect.pdfTexts = *c.names;
        expect.rtfTexts = *c.names;
        expect.onceTexts = *c.names;
        expect.repeatMarkers = repeatMarkers;
        expected.push_back(expect);
    }
    // The ancestry wall chart again on A0 paper, taller than 32 inches:
    // drawn in hundredths, with the same texts.
    {
        AppPaper a0(L"A0");
        ASSERT_TRUE(a0.Ok()) << "the PDF printer offers A0";
        view->SendMessage(kMsgShowFamily, 0, (LPARAM)youngest);
        uitest::Pump(50);
        WriteReportInt(L"AncRpt", L"GensPg", 3);
        SetSavedPageCount(0);
        ASSERT_TRUE(RunFromSheet(view, frame, 3, SheetButton::kPrint, [](HWND page) {
            ::SendMessageW(::GetDlgItem(page, IDC_CHT_WALL), BM_CLICK, 0, 0);
        }));
        const int pages = GetSavedPageCount();
        ExpectedTexts expect;
        expect.key = L"report-ancestry-wall-a0";
        expect.job = LoadStringText(IDS_ANCESTRY_CHART);
        expect.artefact = expect.key;
        expect.pages = pages;
        // All fourteen generations on the one sheet, at 2.35-inch columns:
        // three generations a sheet would leave most of five sheets blank.
        EXPECT_EQ(pages, 1) << "the sheet holds every generation";
        expect.pdfTexts = ancestors;
        expect.onceTexts = ancestors;
        expect.repeatMarkers = repeatMarkers;
        expected.push_back(expect);
    }
    // Only the sheet's check of the wall charts' column width and the
    // descendancy wall chart's sheets question speak, the question before
    // print, preview and RTF: 4 sheets, 2 across, 2 down, 1 mostly empty,
    // 1 of them holding nothing. The ancestry wall chart on A4 and on A0
    // asks nothing: none of its sheets is mostly empty.
    std::wstring asked = LoadStringText(IDS_CHART_WALL_EMPTY_SHEETS);
    for (const auto& [mark, value] : {std::pair<const wchar_t*, const wchar_t*>{L"%1", L"4"}, {L"%2", L"2"},
                                      {L"%3", L"2"}, {L"%4", L"1"}, {L"%5", L"1"}})
        asked.replace(asked.find(mark), 2, value);
    int times = 0;
    for (const auto& box : f.boxes.Boxes()) {
        times += box.text == asked;
        if (box.text.rfind(LoadStringText(IDS_RPT_WALL_TOO_NARROW1), 0) != 0 && box.text != asked)
            ADD_FAILURE() << "message: " << U8(box.text);
    }
    EXPECT_EQ(times, 3) << "asked before print, preview and RTF";
    for (const ExpectedTexts& e : expected)
        WriteExpectedTexts(e);
}

} // namespace
