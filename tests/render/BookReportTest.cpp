// tests/render/BookReportTest.cpp
// The Ahnentafel book in the started program, on the PDF printer's device
// context and as an RTF file: a deep line with a pedigree collapse, long
// notes with open tags and a spouse paragraph, broken over short pages;
// for every entry the texts of all pages joined are the text the builder
// made, nothing lost or doubled, and every page drawn alone in reverse
// order draws the same; cross references name the first entry; the RTF
// file has one footer, one hidden index entry per entry and spouse
// paragraph, a paragraph with a hanging indent per line and the index
// field. The sample family's book is printed and written as RTF
// (artefacts report-ahnentafel*.png, read back by render_check.py).
#include <gtest/gtest.h>

#include "collect/AhnentafelCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/books.h"
#include "render/AhnentafelBookReport.h"
#include "reports/framework/ReportGlobals.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"

#include <map>
#include <tuple>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

std::wstring Text(UINT id)
{
    CString s;
    s.LoadString(id);
    return s.GetString();
}

void SetBook(const wchar_t* key, int value)
{
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\BkRpt", key, value);
}

// One text span a page drew: page, [begin, end) of the text.
struct Span {
    int page, begin, end;
};
using SpanKey = std::tuple<int, int, int>;   // part, record, item

struct SpanLog {
    int page = 0;
    std::map<SpanKey, std::vector<Span>> spans;
    std::map<SpanKey, std::wstring> texts;
    std::vector<std::wstring> problems;
};

// The book with its text spans recorded.
template <class Base>
class CSpanRecording : public CRecording<Base> {
public:
    CSpanRecording(TextLog* log, SpanLog* spans) : CRecording<Base>(log), m_spans(spans) {}
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_spans->page = pInfo ? (int)pInfo->m_nCurPage : 0;
        CRecording<Base>::RenderPage(pDC, pInfo);
    }
    void OnTextSpan(int part, int record, int item, const std::wstring& text, int begin, int end) override
    {
        if (begin == end)
            return;
        const SpanKey key{part, record, item};
        auto known = m_spans->texts.find(key);
        if (known == m_spans->texts.end())
            m_spans->texts[key] = text;
        else if (known->second != text)
            m_spans->problems.push_back(L"the text of " + std::to_wstring(record) + L"/" + std::to_wstring(item) +
                                        L" differs on page " + std::to_wstring(m_spans->page));
        m_spans->spans[key].push_back(Span{m_spans->page, begin, end});
    }
    SpanLog* m_spans;
};
using CAhnBook = CSpanRecording<CAhnentafelBookReport>;

// Every text is drawn whole over the pages, in page order, each part once.
void ExpectWhole(const SpanLog& log)
{
    for (const std::wstring& p : log.problems)
        ADD_FAILURE() << U8(p);
    for (const auto& [key, spans] : log.spans) {
        const std::wstring& text = log.texts.at(key);
        std::vector<Span> sorted = spans;
        std::sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
        int at = 0;
        for (const Span& s : sorted) {
            EXPECT_EQ(s.begin, at) << "part " << std::get<0>(key) << " record " << std::get<1>(key) << " item "
                                   << std::get<2>(key) << ": page " << s.page << " starts at " << s.begin
                                   << (s.begin < at ? " (doubled)" : " (lost)");
            at = s.end;
        }
        EXPECT_EQ(at, (int)text.size()) << "record " << std::get<1>(key) << " item " << std::get<2>(key)
                                        << " ends early";
    }
}

// The spans of one page, for comparing runs.
std::vector<std::tuple<int, int, int, int, int>> PageSpans(const SpanLog& log, int page)
{
    std::vector<std::tuple<int, int, int, int, int>> out;
    for (const auto& [key, spans] : log.spans)
        for (const Span& s : spans)
            if (s.page == page)
                out.emplace_back(std::get<0>(key), std::get<1>(key), std::get<2>(key), s.begin, s.end);
    std::sort(out.begin(), out.end());
    return out;
}

const wchar_t kLongNote[] =
    L"The family kept an inn at the crossing for three generations, <I>The Crown and Anchor</I>, where the "
    L"coaches from the north changed horses and the post was sorted before dawn every day of the year.\r\n\r\n"
    L"Letters kept in a tin box tell of a flood, a fire in the stables and a wedding feast that lasted "
    L"four days; the <B>eldest son wrote them all down in a careful hand, page after page, until the box "
    L"was full and the ink was gone.\r\n\r\n"
    L"\u00C9lise r\u00E9p\u00E9tait souvent que la maison \u00E9tait plus vieille que l'\u00E9glise. "
    L"\u0394\u03B9\u03B1\u03B2\u03AC\u03C3\u03C4\u03B5 \u03C4\u03B1 \u03B3\u03C1\u03AC\u03BC\u03BC\u03B1\u03C4\u03B1. "
    L"\u5C71\u7530\u5BB6\u306E\u8A18\u9332\u3082\u3042\u308B\u3002";

// A line of 14 generations above the first person, with a pedigree
// collapse: the parents of both grandfathers are the same couple.
struct DeepLine {
    LONG root = 0, spouse = 0, collapseHusband = 0;
    int persons = 0;
};

DeepLine MakeDeepLine(CollectFamily& f)
{
    DeepLine d;
    d.root = f.Person(L"Jean-Baptiste /Lef\u00E8vre/", 'M');
    d.spouse = f.Person(L"Anna /Marchand/", 'F');
    f.Couple(d.root, d.spouse);
    const LONG father = f.Person(L"Pierre /Lef\u00E8vre/", 'M');
    const LONG mother = f.Person(L"\u039D\u03B9\u03BA\u03BF\u03BB\u03AD\u03C4\u03B1 /Papadopoulou/", 'F');
    f.Couple(father, mother, {d.root});
    const LONG gf1 = f.Person(L"Louis /Lef\u00E8vre/", 'M');
    const LONG gm1 = f.Person(L"Marie /Dupont/", 'F');
    f.Couple(gf1, gm1, {father});
    const LONG gf2 = f.Person(L"\u592A\u90CE /\u5C71\u7530/", 'M');
    const LONG gm2 = f.Person(L"Sofia /Ivanova/", 'F');
    f.Couple(gf2, gm2, {mother});
    // The collapse: gf1 and gf2 are brothers.
    LONG husband = f.Person(L"Henri /Lef\u00E8vre/", 'M');
    LONG wife = f.Person(L"Claire /Moreau/", 'F');
    f.Couple(husband, wife, {gf1, gf2});
    d.collapseHusband = husband;
    K5_SetNoteText(husband, kLongNote, 0, 0, kKindIndividual);
    K5_SetNoteText(d.root, kLongNote, 0, 0, kKindIndividual);
    d.persons = 10;
    for (int g = 0; g < 10; ++g) {
        const LONG h = f.Person((L"Jacques /Lef\u00E8vre " + std::to_wstring(g) + L"/").c_str(), 'M');
        const LONG w = f.Person((L"Jeanne /Roux " + std::to_wstring(g) + L"/").c_str(), 'F');
        f.Couple(h, w, {husband});
        if (g % 3 == 0)
            K5_SetNoteText(w, kLongNote, 0, 0, kKindIndividual);
        husband = h;
        d.persons += 2;
    }
    return d;
}

// Prints the report on the default printer as a print job of its title,
// from page `from` to the last.
int PrintPages(CReport& report, int from = 1)
{
    CPrintInfo info;
    if (!report.OnPreparePrinting(&info))
        return 0;
    const int pages = (int)info.GetMaxPage();
    wchar_t name[256] = L"";
    DWORD size = 256;
    ::GetDefaultPrinterW(name, &size);
    const HDC printer = ::CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
    CDC dc;
    dc.Attach(printer);
    const CString title = report.GetTitle();
    DOCINFOW doc{sizeof doc};
    doc.lpszDocName = title.GetString();
    ::StartDocW(printer, &doc);
    report.OnBeginPrinting(&dc, &info);
    for (int p = from; p <= pages; ++p) {
        ::StartPage(printer);
        info.m_nCurPage = (UINT)p;
        report.OnPrepareDC(&dc, &info);
        report.OnPrint(&dc, &info);
        ::EndPage(printer);
    }
    report.OnEndPrinting(&dc, &info);
    ::EndDoc(printer);
    dc.Detach();
    ::DeleteDC(printer);
    return pages;
}

void NoOpen(const wchar_t*) {}

size_t Count(const std::string& bytes, const std::string& part)
{
    size_t n = 0;
    for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1))
        ++n;
    return n;
}

TEST(AhnentafelBook, EveryEntryIsDrawnWholeOverShortPagesInAnyOrder)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const DeepLine d = MakeDeepLine(f);
    g_Report.startRIN = d.root;
    SetBook(L"Gens", 40);   // more than 32: numbers stay 32-bit
    SetBook(L"Index", 1);
    SetBook(L"SourceNotes", 0);
    // Short pages: every entry and note breaks somewhere.
    for (const auto& [embed, margins] : {std::pair<int, int>{1, 4200}, {0, 3600}}) {
        SCOPED_TRACE(embed ? "notes embedded" : "notes at the end");
        SetBook(L"EmbedNotes", embed);
        SetBook(L"OtherNotes", 1);
        SetBook(L"PageTM", margins);
        SetBook(L"PageBM", margins);
        TextLog log;
        SpanLog spans;
        CAhnBook book(&log, &spans);
        const int pages = DrawPages(book, log);
        ASSERT_GT(pages, 6);
        ExpectWhole(spans);
        // Every full entry's text begins on exactly one page.
        std::map<int, int> starts;
        for (const auto& [key, s] : spans.spans)
            if (std::get<0>(key) == 0 && std::get<2>(key) == 0)
                for (const Span& sp : s)
                    starts[std::get<1>(key)] += sp.begin == 0;
        for (const auto& [record, n] : starts)
            EXPECT_EQ(n, 1) << "entry " << record;
        // The brothers' parents are met twice: the second time a cross reference.
        const std::wstring see = L" " + Text(IDS_BOOK_SEE) + L" #";
        int references = 0;
        for (const Page& p : log.pages)
            for (const DrawnText& t : p)
                references += t.text.find(see) == 0;
        EXPECT_GE(references, 2) << "the repeated couple points to its first entries";
        EXPECT_EQ(GetBookEntry(0), nullptr) << "the collection is freed at the end";

        // Each page alone, last first, draws what it drew in order.
        std::vector<int> order;
        for (int p = pages; p >= 1; --p)
            order.push_back(p);
        TextLog again;
        SpanLog spansAgain;
        CAhnBook alone(&again, &spansAgain);
        ASSERT_EQ(DrawPages(alone, again, order), pages);
        for (int p = 1; p <= pages; ++p) {
            EXPECT_EQ(PageSpans(spansAgain, p), PageSpans(spans, p)) << "page " << p;
            EXPECT_EQ(Joined(again.pages[(size_t)p - 1]), Joined(log.pages[(size_t)p - 1])) << "page " << p;
        }
    }
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST(AhnentafelBook, RtfHasOneFooterIndexEntriesAndHangingIndents)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const DeepLine d = MakeDeepLine(f);
    g_Report.startRIN = d.root;
    SetBook(L"Gens", 32);
    SetBook(L"Index", 1);
    SetBook(L"EmbedNotes", 1);
    SetBook(L"SuppressRIN", 1);
    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    TextLog log;
    SpanLog spans;
    CAhnBook book(&log, &spans);
    book.m_bPrintToFile = 1;
    const std::wstring path = CheckFolder() + L"\\ahnentafel-line.rtf";
    ::DeleteFileW(path.c_str());
    book.m_strOutputPath = path.c_str();
    const int pages = DrawPages(book, log);
    SetRtfOpenHook(old);
    ASSERT_GT(pages, 1);
    ExpectWhole(spans);
    const std::string rtf = testpaths::ReadFileBytes(path);
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(Count(rtf, "{\\footer"), 1u) << "one footer, built on page 1";
    EXPECT_NE(rtf.find("\\brdrt\\brdrs\\brdrw15\\brsp150"), std::string::npos);
    EXPECT_NE(rtf.find("\\chpgn"), std::string::npos) << "the page number field";
    // One hidden entry per full entry (the 29 ancestors, the repeated
    // couple once) and one for the spouse paragraph.
    EXPECT_EQ(Count(rtf, "{\\v {\\xe {\\v "), (size_t)d.persons);
    EXPECT_EQ(rtf.find("-1}"), std::string::npos) << "SuppressRIN: names without record numbers";
    EXPECT_NE(rtf.find("\\tqr"), std::string::npos) << "entry numbers at right tab stops";
    EXPECT_NE(rtf.find("\\fi-"), std::string::npos) << "hanging indents";
    EXPECT_NE(rtf.find("INDEX"), std::string::npos) << "the index field";
    EXPECT_TRUE(rtf.find("\\i ") != std::string::npos || rtf.find("\\i\\") != std::string::npos)
        << "tagged text keeps its style";
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST(AhnentafelBook, OwnAncestorAndHugeNoteWithOpenTagsEnd)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // A is the father of C, and C the father of A.
    const LONG a = f.Person(L"Adam /Loop/", 'M');
    const LONG b = f.Person(L"Berta /Loop/", 'F');
    const LONG c = f.Person(L"Carl /Loop/", 'M');
    const LONG d = f.Person(L"Dora /Loop/", 'F');
    f.Couple(a, b, {c});
    f.Couple(c, d, {a});
    std::wstring huge;
    while (huge.size() < 1000000)
        huge += L"<I>An open tag and words that run on <B without an end ";
    ASSERT_GT(K5_SetNoteText(a, huge.c_str(), 0, 0, kKindIndividual), 0);
    g_Report.startRIN = a;
    SetBook(L"Gens", 999);
    SetBook(L"Index", 1);
    SetBook(L"EmbedNotes", 1);
    SetBook(L"OtherNotes", 1);
    TextLog log;
    SpanLog spans;
    CAhnBook book(&log, &spans);
    const int pages = DrawPages(book, log);
    ASSERT_GT(pages, 20);
    ExpectWhole(spans);
    const auto notes = spans.texts.find(SpanKey{0, 0, 1});
    ASSERT_NE(notes, spans.texts.end());
    EXPECT_GE(notes->second.size(), 1000000u) << "the whole note, drawn over the pages";
    // Each person is entered once; the loop ends in cross references.
    int full = 0;
    for (const auto& [key, text] : spans.texts)
        full += std::get<0>(key) == 0 && std::get<2>(key) == 0;
    EXPECT_EQ(full, 4);
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST(AhnentafelBook, SampleFamilyPrintsAndWritesRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    g_Report.startRIN = root;
    SetBook(L"Gens", 6);
    SetBook(L"Index", 1);
    SetBook(L"SourceNotes", 1);
    SetBook(L"PhotoOpt", 1);
    // Source notes per chapter, on pages short enough to break them.
    SetBook(L"EndChap", 1);
    SetBook(L"PageTM", 3500);
    SetBook(L"PageBM", 3500);
    {
        TextLog shortLog;
        SpanLog shortSpans;
        CAhnBook chapters(&shortLog, &shortSpans);
        ASSERT_GT(DrawPages(chapters, shortLog), 2);
        ExpectWhole(shortSpans);
        int sources = 0;
        for (const auto& [key, text] : shortSpans.texts)
            sources += std::get<0>(key) == 3;
        EXPECT_GT(sources, 0) << "the chapters' source notes are drawn";
    }
    SetBook(L"EndChap", 0);
    SetBook(L"PageTM", 1000);
    SetBook(L"PageBM", 1000);
    // The index pages alone, then the whole book.
    int indexPage = 0;
    {
        TextLog indexLog;
        SpanLog indexSpans;
        CAhnBook index(&indexLog, &indexSpans);
        const int all = DrawPages(index, indexLog);
        for (int p = 1; p <= all && !indexPage; ++p)
            if (PageHas(indexLog.pages[(size_t)p - 1], Text(IDS_BOOK_INDEX_TITLE)))
                indexPage = p;
        ASSERT_GT(indexPage, 0);
        CAhnBook indexPrint(nullptr, &indexSpans);
        PrintPages(indexPrint, indexPage);
    }
    TextLog log;
    SpanLog spans;
    CAhnBook printed(&log, &spans);
    const int pages = PrintPages(printed);
    ASSERT_GT(pages, 1);
    ExpectWhole(spans);
    std::wstring all;
    for (const Page& p : log.pages)
        all += Joined(p);
    CIndividual person;
    ASSERT_EQ(K5_GetRecord(root, kKindIndividual, &person, 0, kNavExact), 1);
    const std::wstring name = person.FormatDisplayName(0, 100, 0, nullptr).GetString();

    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    TextLog written;
    SpanLog rtfSpans;
    CAhnBook rtf(&written, &rtfSpans);
    rtf.m_bPrintToFile = 1;
    const std::wstring path = CheckFolder() + L"\\ahnentafel.rtf";
    ::DeleteFileW(path.c_str());
    rtf.m_strOutputPath = path.c_str();
    ASSERT_EQ(DrawPages(rtf, written), pages);
    SetRtfOpenHook(old);
    ExpectWhole(rtfSpans);

    ExpectedTexts expect;
    expect.key = L"ahnentafel";
    expect.job = Text(IDS_AHN_BOOK);
    expect.artefact = L"report-ahnentafel";
    expect.pdfTexts = {Text(IDS_BOOK_INDEX_TITLE)};
    for (const auto& [key, text] : rtfSpans.texts)
        if (std::get<0>(key) == 0 && std::get<2>(key) == 0 && std::get<1>(key) < 6) {
            // The entry's first words, without style tags.
            std::wstring words;
            for (size_t i = 0; i < text.size() && words.size() < 12; ++i) {
                if (text[i] == L'<') {
                    const size_t close = text.find(L'>', i);
                    if (close != std::wstring::npos && close - i <= 3) {
                        i = close;
                        continue;
                    }
                }
                words += text[i];
            }
            expect.rtfTexts.push_back(words);
        }
    expect.pdfTexts.insert(expect.pdfTexts.end(), expect.rtfTexts.begin(), expect.rtfTexts.end());
    WriteExpectedTexts(expect);
    ExpectedTexts index;
    index.key = L"ahnentafel-index";
    index.job = Text(IDS_AHN_BOOK);
    index.older = 1;   // printed before the whole book
    index.artefact = L"report-ahnentafel-index";
    index.pdfTexts = {Text(IDS_BOOK_INDEX_TITLE), Text(IDS_BOOK_INDEX_NAME), Text(IDS_BOOK_INDEX_PAGE)};
    WriteExpectedTexts(index);
    EXPECT_NE(all.find(name.substr(0, 6)), std::wstring::npos);
}

}   // namespace
