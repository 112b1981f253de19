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

#include "afx/Preview.h"
#include "base/CoreServices.h"
#include "collect/AhnentafelCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "lang/ids/books.h"
#include "media/MediaItems.h"
#include "media/MediaServices.h"
#include "render/AhnentafelBookReport.h"
#include "render/RegisterBookReport.h"
#include "render/SummaryReport.h"
#include "tests/collect/CollectFamily.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"

#include <map>
#include <tuple>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

void SetBook(const wchar_t* key, int value)
{
    testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\BkRpt", key, value);
}

// A book run of the first person with the settings of section BkRpt.
void ChooseBook(LONG root, std::initializer_list<std::pair<const wchar_t*, int>> keys)
{
    NextRun().startRIN = root;
    for (const auto& [key, value] : keys)
        SetBook(key, value);
}

// One text span a page drew: page, [begin, end) of the text.
struct Span {
    int page, begin, end;
};
using SpanKey = std::tuple<int, int, int, int>;   // part, record, item, marriage (register)

struct SpanLog {
    int page = 0;
    std::map<int, int> parts;   // page: the part of its page entry
    std::map<int, ReportPageEntry> starts;   // page: its page entry
    std::map<SpanKey, std::vector<Span>> spans;
    std::map<SpanKey, std::wstring> texts;
    std::vector<std::wstring> problems;
};

// The book with its text spans recorded.
template <class Base>
class CSpanRecording : public CRecording<Base> {
public:
    CSpanRecording(TextLog* log, SpanLog* spans) : CRecording<Base>(log), m_spans(spans) {}
    using Base::Collected;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_spans->page = pInfo ? (int)pInfo->m_nCurPage : 0;
        const ReportPageEntry* entry = GetBookPageEntry(this->Collected(), m_spans->page);
        m_spans->parts[m_spans->page] = entry ? entry->part : -1;
        if (entry)
            m_spans->starts[m_spans->page] = *entry;
        CRecording<Base>::RenderPage(pDC, pInfo);
    }
    void OnTextSpan(int part, int record, int sub, int item, const std::wstring& text, int begin, int end) override
    {
        if (begin == end)
            return;
        const SpanKey key{part, record, item, sub};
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
using CRegBook = CSpanRecording<CModifiedRegisterBookReport>;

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

// The first 12 characters of an entry text without its style tags, as
// the PDF and the RTF file show them.
std::wstring FirstWords(const std::wstring& text)
{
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
    return words;
}

// The spans of one page, for comparing runs.
std::vector<std::tuple<SpanKey, int, int>> PageSpans(const SpanLog& log, int page)
{
    std::vector<std::tuple<SpanKey, int, int>> out;
    for (const auto& [key, spans] : log.spans)
        for (const Span& s : spans)
            if (s.page == page)
                out.emplace_back(key, s.begin, s.end);
    std::sort(out.begin(), out.end());
    return out;
}

// A second run draws every page alone, last first: each page draws what
// it drew when the pages were drawn in order.
template <class Book>
void ExpectSameAlone(const TextLog& log, const SpanLog& spans, int pages)
{
    std::vector<int> order;
    for (int p = pages; p >= 1; --p)
        order.push_back(p);
    TextLog again;
    SpanLog spansAgain;
    Book alone(&again, &spansAgain);
    ASSERT_EQ(DrawPages(alone, again, order), pages);
    for (int p = 1; p <= pages; ++p) {
        EXPECT_EQ(PageSpans(spansAgain, p), PageSpans(spans, p)) << "page " << p;
        EXPECT_EQ(Joined(again.pages[(size_t)p - 1]), Joined(log.pages[(size_t)p - 1])) << "page " << p;
    }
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

// A citation of the person's facts, of a new source.
void Cite(LONG owner, const wchar_t* title)
{
    SourceRecord s;
    s.m_title = title;
    CitationRecord c;
    c.m_nSource = K5_AddRecord(kKindSource, 0, RecordRef(&s));
    c.m_nOwner = c.m_nOwner2 = owner;
    c.m_cOwner = 'I';
    c.m_text = L"p. 12, the entry written in a careful hand and signed by the curate and two witnesses";
    ASSERT_GT(K5_AddRecord(kKindCitation, 0, RecordRef(&c)), 0);
}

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
    Cite(d.root, L"Civil register");
    Cite(father, L"Letters of the family");
    d.persons = 10;
    for (int g = 0; g < 10; ++g) {
        const LONG h = f.Person((L"Jacques /Lef\u00E8vre " + std::to_wstring(g) + L"/").c_str(), 'M');
        const LONG w = f.Person((L"Jeanne /Roux " + std::to_wstring(g) + L"/").c_str(), 'F');
        f.Couple(h, w, {husband});
        if (g % 3 == 0)
            K5_SetNoteText(w, kLongNote, 0, 0, kKindIndividual);
        Cite(h, (L"Parish register of Saint-Martin, volume " + std::to_wstring(g)).c_str());
        Cite(w, L"Census of the county, with the names of every household");
        husband = h;
        d.persons += 2;
    }
    return d;
}

// The started program with the deep line (skipped without a printer).
class BookOnADeepLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasPrinter())
            GTEST_SKIP() << "no printer installed";
        ASSERT_TRUE(f.Started());
        d = MakeDeepLine(f);
    }
    CollectFamily f{false};
    DeepLine d;
};

// Prints the report on the default printer as a print job of its title,
// from page `from` to the last.
int PrintPages(CReport& report, int from = 1)
{
    CPrintInfo info;
    if (!WithSheetHost(report).OnPreparePrinting(&info))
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

// Writes the book as an RTF file at the path (an older file removed first)
// with every page drawn and logged, as Print to file does; the page count.
int WriteRtfPages(CReport& book, TextLog& log, const std::wstring& path)
{
    const RtfOpenHook old = SetRtfOpenHook(NoOpen);
    book.m_bPrintToFile = 1;
    ::DeleteFileW(path.c_str());
    book.m_strOutputPath = path.c_str();
    const int pages = DrawPages(book, log);
    SetRtfOpenHook(old);
    return pages;
}

size_t Count(const std::string& bytes, const std::string& part)
{
    size_t n = 0;
    for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(BookOnADeepLine, AhnentafelEveryEntryIsDrawnWholeOverShortPagesInAnyOrder)
{
    // More than 32 generations: numbers stay 32-bit.
    ChooseBook(d.root, {{L"Gens", 40}, {L"Index", 1}, {L"SourceNotes", 1}});
    // Short pages: every entry and note breaks somewhere. Embedded notes
    // with source notes per chapter; notes and source notes at the end.
    for (const auto& [embed, margins] : {std::pair<int, int>{1, 4200}, {0, 3600}}) {
        SCOPED_TRACE(embed ? "notes embedded" : "notes at the end");
        SetBook(L"EmbedNotes", embed);
        SetBook(L"EndChap", embed);
        SetBook(L"OtherNotes", 1);
        SetBook(L"PageTM", margins);
        SetBook(L"PageBM", margins);
        TextLog log;
        SpanLog spans;
        CAhnBook book(&log, &spans);
        const int pages = DrawPages(book, log);
        ASSERT_GT(pages, 6);
        ExpectWhole(spans);
        int sourceNotes = 0;
        for (const auto& [key, text] : spans.texts)
            sourceNotes += std::get<0>(key) == 3;
        EXPECT_EQ(sourceNotes, 22) << "every citation's note, whole";
        // Every full entry's text begins on exactly one page.
        std::map<int, int> starts;
        for (const auto& [key, s] : spans.spans)
            if (std::get<0>(key) == 0 && std::get<2>(key) == 0)
                for (const Span& sp : s)
                    starts[std::get<1>(key)] += sp.begin == 0;
        for (const auto& [record, n] : starts)
            EXPECT_EQ(n, 1) << "entry " << record;
        // The brothers' parents are met twice: the second time a cross reference.
        const std::wstring see = L" " + LoadStringText(IDS_BOOK_SEE) + L" #";
        int references = 0;
        for (const Page& p : log.pages)
            for (const DrawnText& t : p)
                references += t.text.find(see) == 0;
        EXPECT_GE(references, 2) << "the repeated couple points to its first entries";
        EXPECT_EQ(GetBookEntry(book.Collected(), 0), nullptr) << "the collection is freed at the end";

        // Each page alone, last first, draws what it drew in order.
        ExpectSameAlone<CAhnBook>(log, spans, pages);
    }
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST_F(BookOnADeepLine, AhnentafelRtfHasOneFooterIndexEntriesAndHangingIndents)
{
    ChooseBook(d.root, {{L"Gens", 32}, {L"Index", 1}, {L"EmbedNotes", 1}, {L"SuppressRIN", 1}});
    TextLog log;
    SpanLog spans;
    CAhnBook book(&log, &spans);
    const std::wstring path = CheckFolder() + L"\\ahnentafel-line.rtf";
    const int pages = WriteRtfPages(book, log, path);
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

// In the RTF file a paragraph of the text is one paragraph, however many
// lines and pages it takes on paper: the word processor wraps it and
// breaks its own pages (it does not break mid-sentence where the printed
// line or page ended).
TEST(AhnentafelBook, RtfParagraphsEndWhereTheTextBreaks)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG a = f.Person(L"Adam /Long/", 'M'), b = f.Person(L"Berta /Long/", 'F');
    const LONG c = f.Person(L"Carl /Long/", 'M');
    f.Couple(a, b, {c});
    std::wstring note = L"Alphastart";
    for (int k = 0; k < 160; ++k)
        note += L" the farm by the river passed from father to son";
    note += L" Omegaend.\r\n\r\nSecondparagraph follows.";
    ASSERT_GT(K5_SetNoteText(c, note.c_str(), 0, 0, kKindIndividual), 0);
    ChooseBook(c, {{L"Gens", 3}, {L"Index", 0}, {L"EmbedNotes", 1}, {L"OtherNotes", 1}});
    TextLog log;
    SpanLog spans;
    CAhnBook book(&log, &spans);
    const std::wstring path = CheckFolder() + L"\\ahnentafel-paragraphs.rtf";
    ASSERT_GE(WriteRtfPages(book, log, path), 1);
    EXPECT_GE(CountContaining(log, L"passed from father"), 5) << "several printed lines";
    auto pageOf = [&log](const wchar_t* word) {
        for (size_t p = 0; p < log.pages.size(); ++p)
            for (const DrawnText& t : log.pages[p])
                if (t.text.find(word) != std::wstring::npos)
                    return (int)p;
        return -1;
    };
    ASSERT_GE(pageOf(L"Alphastart"), 0);
    EXPECT_GT(pageOf(L"Omegaend"), pageOf(L"Alphastart")) << "the note runs over a page's end on paper";
    const std::string rtf = testpaths::ReadFileBytes(path);
    const size_t from = rtf.find("Alphastart"), to = rtf.find("Omegaend"), next = rtf.find("Secondparagraph");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    ASSERT_NE(next, std::string::npos);
    EXPECT_EQ(rtf.substr(from, to - from).find("\\par"), std::string::npos) << "one paragraph";
    EXPECT_NE(rtf.substr(to, next - to).find("\\par"), std::string::npos) << "the note's paragraph break";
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
    ChooseBook(a, {{L"Gens", 999}, {L"Index", 1}, {L"EmbedNotes", 1}, {L"OtherNotes", 1}});
    TextLog log;
    SpanLog spans;
    CAhnBook book(&log, &spans);
    const int pages = DrawPages(book, log);
    ASSERT_GT(pages, 20);
    ExpectWhole(spans);
    const auto notes = spans.texts.find(SpanKey{0, 0, 1, -1});
    ASSERT_NE(notes, spans.texts.end());
    EXPECT_GE(notes->second.size(), 1000000u) << "the whole note, drawn over the pages";
    // Each person is entered once; the loop ends in cross references.
    int full = 0;
    for (const auto& [key, text] : spans.texts)
        full += std::get<0>(key) == 0 && std::get<2>(key) == 0;
    EXPECT_EQ(full, 4);
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// The book index shows each person's years with their qualifier, as the
// date says them: "about 1775" is not printed as 1775 (read back from the
// printed PDF and the RTF file, whose index field shows the index without
// an update, by render_check.py).
TEST(AhnentafelBook, IndexYearsKeepTheirQualifiers)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG father = f.Person(L"Anton /Qual/", 'M'), mother = f.Person(L"Berit /Qual/", 'F');
    const LONG child = f.Person(L"Cecil /Qual/", 'M');
    f.Couple(father, mother, {child});
    const std::pair<LONG, const wchar_t*> births[] = {{father, L"ABT 1775"}, {mother, L"AFT 1766"}, {child, L"1801"}};
    for (const auto& [rin, date] : births) {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(date);
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
    }
    ChooseBook(child, {{L"Gens", 5}, {L"Index", 1}});
    // Printed on the PDF printer; render_check.py reads the index back.
    SpanLog spans;
    CAhnBook book(nullptr, &spans);
    ASSERT_GE(PrintPages(book), 2);
    ExpectedTexts expect;
    expect.key = L"ahnentafel-index-years";
    expect.job = LoadStringText(IDS_AHN_BOOK);
    expect.artefact = expect.key;
    expect.older = -1;   // the newest print that holds its texts
    expect.pdfTexts = {L"(b.abt 1775)", L"(b.aft 1766)", L"(b.1801)"};
    // The RTF file's index shows the same names before the word processor
    // updates it (render_check.py reads it back with unrtf and LibreOffice).
    TextLog written;
    SpanLog rtfSpans;
    CAhnBook rtf(&written, &rtfSpans);
    const std::wstring path = CheckFolder() + L"\\" + expect.key + L".rtf";
    EXPECT_GE(WriteRtfPages(rtf, written, path), 2);
    expect.rtfTexts = {L"Qual, Anton (b.abt 1775)", L"Qual, Berit (b.aft 1766)", L"Qual, Cecil (b.1801)"};
    WriteExpectedTexts(expect);
    // Its page numbers stand in one column, however long the names (the
    // first two names fill the index's first column).
    AppendExpected(expect.key, L"aligned: " + expect.rtfTexts[0] + L"\naligned: " + expect.rtfTexts[1] + L"\n");
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// A book index fits a name too long for its column as every report fits a
// name: never in a font shrunk to a fraction of the others'. A person with
// a second row of the index (an entry of their own and a child line) keeps
// the whole name on the first row and has the years on the next; a person
// with one row has the given names cut with a mark and the years kept.
TEST(BookIndex, FitsLongNamesWithoutShrinkingThem)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const std::wstring surname = L"Eriksdotter";
    const LONG father = f.Person((L"Karl Magnus Fredrik Sebastian Valdemar /" + surname + L"/").c_str(), 'M');
    const LONG mother = f.Person(L"Berit /Holm/", 'F');
    const LONG child = f.Person((L"Astrid Sofia /" + surname + L"/").c_str(), 'F');
    const LONG spouse = f.Person(L"Johan /Berg/", 'M');
    const LONG grandchild = f.Person(L"Cecil /Berg/", 'M');
    f.Couple(father, mother, {child});
    f.Couple(spouse, child, {grandchild});
    const std::pair<LONG, const wchar_t*> births[] = {{father, L"ABT 1775"}, {child, L"1801"}};
    for (const auto& [rin, date] : births) {
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(date);
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
    }
    ChooseBook(father, {{L"Gens", 5}, {L"Index", 1}});
    TextLog log;
    SpanLog spans;
    CRegBook book(&log, &spans);
    ASSERT_GE(DrawPages(book, log), 2);
    // The index's texts (the only ones surname first) and years, top to
    // bottom.
    std::vector<DrawnText> index;
    std::wstring drawn;
    for (const Page& page : log.pages)
        for (const DrawnText& t : page) {
            drawn += t.text + L"\n";
            if (t.text.rfind(surname + L",", 0) == 0 || t.text.rfind(L"(b.", 0) == 0)
                index.push_back(t);
        }
    ASSERT_EQ(index.size(), 3u) << "two names and the years below one of them:\n" << U8(drawn);
    const std::wstring astrid = surname + L", Astrid Sofia";
    const std::wstring karl = surname + L", Karl";
    bool astridWhole = false, yearsBelow = false, karlFitted = false;
    for (size_t i = 0; i < index.size(); ++i) {
        const std::wstring& t = index[i].text;
        if (t == astrid) {
            astridWhole = true;
            yearsBelow = i + 1 < index.size() && index[i + 1].text == L"(b.1801)" && index[i + 1].y != index[i].y;
        }
        if (t.rfind(karl, 0) == 0)
            karlFitted = t.find(L"\u2026 (b.abt 1775)") != std::wstring::npos;
    }
    EXPECT_TRUE(astridWhole) << "the name whole on its own row";
    EXPECT_TRUE(yearsBelow) << "the years on the person's next row";
    EXPECT_TRUE(karlFitted) << "the given names cut with a mark, the years kept";
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// A standard event kept as an event of its own (a baptism, as a GEDCOM
// BAPM becomes) is told in both books in its own sentence when "Other
// events" is ticked, and left out when it is not; the individual summary
// names it by its title, never by its tag.
TEST(Books, OtherEventsTellStandardEventsInTheirOwnSentences)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    collecttest::EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG father = f.Person(L"Anton /Dop/", 'M'), mother = f.Person(L"Berit /Dop/", 'F');
    const LONG child = f.Person(L"Cecil /Dop/", 'M');
    f.Couple(father, mother, {child});
    CEventType baptism;
    const LONG type = K5_FindEventTypeByTitle(L"Baptism", &baptism);
    ASSERT_GT(type, 0) << "a new family file holds the standard event types";
    EXPECT_EQ(std::wstring(baptism.GetGedcomTag().GetString()), L"BAPM");
    const CDate date = collecttest::Day(1801, 3, 9);
    for (LONG who : {child, father})
        f.Event(who, 'I', type, &date, L"Lund");
    struct Book {
        const char* name;
        bool ahnentafel;
        LONG start;
    };
    for (const Book& b : {Book{"Ahnentafel", true, child}, Book{"register", false, father}}) {
        for (int other : {1, 0}) {
            SCOPED_TRACE(std::string(b.name) + (other ? " with other events" : " without"));
            ChooseBook(b.start, {{L"Gens", 5}, {L"Index", 0}, {L"OtherEvents", other}});
            TextLog log;
            SpanLog spans;
            int pages = 0;
            if (b.ahnentafel) {
                CAhnBook book(&log, &spans);
                pages = DrawPages(book, log);
            } else {
                CRegBook book(&log, &spans);
                pages = DrawPages(book, log);
            }
            ASSERT_GE(pages, 1);
            int told = 0;
            std::wstring all;
            for (const auto& [key, text] : spans.texts) {
                all += text + L"\n";
                told += text.find(L"was baptized") != std::wstring::npos;
            }
            EXPECT_EQ(told > 0, other == 1) << U8(all);
            EXPECT_EQ(all.find(L"BAPM"), std::wstring::npos) << "never the tag";
        }
    }
    // The individual summary names the event by its title.
    NextRun().startRIN = child;
    TextLog summaryLog;
    CRecording<CIndividualSummaryReport> summary(&summaryLog);
    ASSERT_GE(DrawPages(summary, summaryLog), 1);
    EXPECT_GE(CountContaining(summaryLog, L"Baptism"), 1) << U8(Joined(summaryLog.pages[0]));
    EXPECT_EQ(CountContaining(summaryLog, L"BAPM"), 0);
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

// Both books printed, previewed and written as RTF through the program's
// view, as the Reports sheet's buttons run them.
template <class Book>
void RunThroughView(CView* view, CFrameWnd* frame, const wchar_t* shot, const wchar_t* file)
{
    TextLog printed;
    SpanLog printedSpans;
    PrintThroughView(view, frame, new Book(&printed, &printedSpans));
    ASSERT_GE(printed.pages.size(), 1u);
    ExpectWhole(printedSpans);
    TextLog previewed;
    SpanLog previewedSpans;
    PreviewThroughView(view, frame, new Book(&previewed, &previewedSpans), shot);
    ASSERT_GE(previewed.pages.size(), 1u);
    EXPECT_EQ(Joined(previewed.pages[0]), Joined(printed.pages[0])) << "the preview draws what the printer drew";
    RtfOpens opens;
    TextLog written;
    SpanLog writtenSpans;
    auto* rtf = new Book(&written, &writtenSpans);
    rtf->m_rtfPath = CheckFolder() + L"\\" + file;
    ::DeleteFileW(rtf->m_rtfPath.c_str());
    WriteRtfThroughView(view, frame, rtf);
    EXPECT_EQ(opens.Count(), 1u) << "the RTF file is opened in its program";
    ExpectWhole(writtenSpans);
}

TEST(Books, PrintedPreviewedAndWrittenThroughTheView)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    const ProgramView pv = ActiveProgramView();
    CMDIFrameWnd* frame = pv.frame;
    CView* view = pv.view;
    ASSERT_NE(view, nullptr);
    ChooseBook(root, {{L"Gens", 6}, {L"Index", 1}});
    RunThroughView<CAhnBook>(view, frame, L"preview-ahnentafel.png", L"ahnentafel-view.rtf");
    RunThroughView<CRegBook>(view, frame, L"preview-register.png", L"register-view.rtf");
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
    ChooseBook(root, {{L"Gens", 6}, {L"Index", 1}, {L"SourceNotes", 1}, {L"PhotoOpt", 1}});
    // The index pages alone, then the whole book.
    int indexPage = 0;
    {
        TextLog indexLog;
        SpanLog indexSpans;
        CAhnBook index(&indexLog, &indexSpans);
        const int all = DrawPages(index, indexLog);
        for (int p = 1; p <= all && !indexPage; ++p)
            if (indexSpans.parts[p] == 2)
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

    TextLog written;
    SpanLog rtfSpans;
    CAhnBook rtf(&written, &rtfSpans);
    const std::wstring path = CheckFolder() + L"\\ahnentafel.rtf";
    ASSERT_EQ(WriteRtfPages(rtf, written, path), pages);
    ExpectWhole(rtfSpans);

    ExpectedTexts expect;
    expect.key = L"ahnentafel";
    expect.job = LoadStringText(IDS_AHN_BOOK);
    expect.artefact = L"report-ahnentafel";
    expect.pdfTexts = {LoadStringText(IDS_BOOK_INDEX_TITLE)};
    for (const auto& [key, text] : rtfSpans.texts)
        if (std::get<0>(key) == 0 && std::get<2>(key) == 0 && std::get<1>(key) < 6) {
            expect.rtfTexts.push_back(FirstWords(text));
        }
    expect.pdfTexts.insert(expect.pdfTexts.end(), expect.rtfTexts.begin(), expect.rtfTexts.end());
    WriteExpectedTexts(expect);
    ExpectedTexts index;
    index.key = L"ahnentafel-index";
    index.job = LoadStringText(IDS_AHN_BOOK);
    index.older = 1;   // printed before the whole book
    index.artefact = L"report-ahnentafel-index";
    index.pdfTexts = {LoadStringText(IDS_BOOK_INDEX_TITLE), LoadStringText(IDS_BOOK_INDEX_NAME), LoadStringText(IDS_BOOK_INDEX_PAGE)};
    WriteExpectedTexts(index);
    EXPECT_NE(all.find(name.substr(0, 6)), std::wstring::npos);
}

std::vector<std::wstring> g_located;
int RecordLocate(const LocateRequest& request)
{
    g_located.push_back(request.path);
    return IDCANCEL;
}

// A person whose picture file is gone, entered twice (Repeat 2 at the
// pedigree collapse): the book is written as RTF through the view with
// every page whole, the missing picture is told once in the run, and the
// next run tells it again.
TEST_F(BookOnADeepLine, AMissingPictureIsToldOncePerRun)
{
    CMediaItem item;
    const std::wstring gone = f.dir.File(L"gone \u5C71\u7530.jpg");
    item.m_path = gone.c_str();
    item.m_cType = 'P';
    item.m_nFlags = 0x0007;
    ASSERT_EQ(1, SetMediaItems(d.collapseHusband, &item, kKindIndividual));
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    ChooseBook(d.root, {{L"Gens", 32}, {L"Repeat", 2}, {L"PhotoOpt", 1}});
    SetLocateFileHook(RecordLocate);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        g_located.clear();
        TextLog written;
        SpanLog spans;
        auto* book = new CAhnBook(&written, &spans);
        book->m_rtfPath = CheckFolder() + L"\\ahnentafel-missing-picture.rtf";
        const RtfOpenHook oldHook = SetRtfOpenHook(NoOpen);
        WriteRtfThroughView(view, frame, book);
        SetRtfOpenHook(oldHook);
        ASSERT_GT(written.pages.size(), 1u);
        ExpectWhole(spans);
        int entries = 0;
        for (const auto& [key, text] : spans.texts)
            entries += std::get<0>(key) == 0 && std::get<2>(key) == 0 && text.find(L"Henri") != std::wstring::npos;
        EXPECT_GE(entries, 2) << "the person with the missing picture is entered twice";
        EXPECT_EQ(g_located.size(), 1u) << "told once in the run";
    }
    SetLocateFileHook(nullptr);
    SetBook(L"Repeat", 0);
    SetBook(L"PhotoOpt", 0);
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// The texts of a book's entries as the RTF file holds them, each without
// its style tags and at most `length` characters long.
std::vector<std::wstring> EntryOpenings(const SpanLog& spans, size_t length)
{
    std::vector<std::wstring> out;
    for (const auto& [key, text] : spans.texts) {
        if ((std::get<0>(key) & 3) != 0)
            continue;   // notes, source notes and index pages
        std::wstring plain;
        for (size_t i = 0; i < text.size() && plain.size() < length; ++i) {
            if (text[i] == L'<') {
                const size_t close = text.find(L'>', i);
                if (close != std::wstring::npos && close - i <= 3) {
                    i = close;
                    continue;
                }
            }
            plain += text[i] == L'\r' || text[i] == L'\n' ? L' ' : text[i];
        }
        out.push_back(plain);
    }
    return out;
}

// Writes the book as RTF to <key>.rtf of the check folder; its entries'
// openings are what unrtf and LibreOffice must read back.
template <class Book>
void WriteBookForReading(const wchar_t* key, const wchar_t* artefact)
{
    TextLog written;
    SpanLog spans;
    Book rtf(&written, &spans);
    const std::wstring path = CheckFolder() + L"\\" + key + L".rtf";
    ASSERT_GT(WriteRtfPages(rtf, written, path), 0);
    ExpectWhole(spans);
    ExpectedTexts expect;
    expect.key = key;
    expect.artefact = artefact;
    expect.rtfTexts = EntryOpenings(spans, 40);
    ASSERT_GE(expect.rtfTexts.size(), 4u);
    WriteExpectedTexts(expect);
}

// A line of four generations with a person in every script the program
// shows, the Japanese ones born on dates typed in eras: the Ahnentafel of
// the youngest and the register book of the oldest written as RTF, read
// back by unrtf and LibreOffice (render_check): every entry's opening, with
// the names and the era dates as the entries give them.
TEST(Books, EveryScriptIsReadBackFromBothBooksRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    auto born = [](LONG rin, const wchar_t* date) {
        CIndividual p;
        ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact), 1);
        p.GetBirth().GetDate().SetText(date);
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &p, 0), 1);
    };
    const LONG jerome = f.Person(L"J\u00E9r\u00F4me /Dubois/", 'M');
    const LONG elodie = f.Person(L"\u00C9lodie /Lef\u00E8vre/", 'F');
    const LONG nikolaos =
        f.Person(L"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2 /\u03A0\u03B1\u03C0\u03AC/", 'M');
    const LONG anna =
        f.Person(L"\u0410\u043D\u043D\u0430 /\u0418\u0432\u0430\u043D\u043E\u0432\u0430/", 'F');
    const LONG taro = f.Person(L"\u592A\u90CE /\u5C71\u7530/", 'M');
    const LONG jimin = f.Person(L"\uC9C0\uBBFC /\uAE40/", 'F');
    const LONG shun = f.Person(L"\u4FCA /\u5C71\u7530/", 'M');
    born(elodie, L"12 MAR 1821");
    born(nikolaos, L"30 MAR 1852");
    born(anna, L"5 OCT 1858");
    born(taro, L"\u660E\u6CBB35\u5E743\u67085\u65E5");   // Meiji 35
    born(jimin, L"1905");
    born(shun, L"\u662D\u548C2\u5E743\u67083\u65E5");   // Showa 2
    f.Couple(jerome, elodie, {nikolaos});
    f.Couple(nikolaos, anna, {taro});
    f.Couple(taro, jimin, {shun});
    SetBook(L"Gens", 10);
    SetBook(L"Index", 0);
    NextRun().startRIN = shun;
    WriteBookForReading<CAhnBook>(L"ahnentafel-scripts", L"report-ahnentafel-scripts");
    NextRun().startRIN = jerome;
    WriteBookForReading<CRegBook>(L"register-scripts", L"report-register-scripts");
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// Descendants: the first person married twice, three children in each
// marriage; a child with children of its own, a child told in the list
// with its notes and a marriage, and a grandchild reached through two
// children (its parents are half-siblings' children).
struct RegisterFamily {
    LONG root = 0, grandchild = 0;
    LONG thirdOfSecond = 0;   // the third child of the second marriage
};

RegisterFamily MakeRegisterFamily(CollectFamily& f)
{
    RegisterFamily r;
    r.root = f.Person(L"Jean-Baptiste /Lef\u00E8vre/", 'M');
    const LONG s1 = f.Person(L"Anna /Marchand/", 'F');
    const LONG s2 = f.Person(L"\u82B1\u5B50 /\u5C71\u7530/", 'F');
    LONG kids[6];
    const wchar_t* names[6] = {L"Louis", L"Marie", L"Paul", L"\u039D\u03B9\u03BA\u03CC\u03BB\u03B1\u03BF\u03C2",
                               L"Sofia", L"\u592A\u90CE"};
    for (int k = 0; k < 6; ++k)
        kids[k] = f.Person((std::wstring(names[k]) + L" /Lef\u00E8vre/").c_str(), k % 2 ? 'F' : 'M');
    f.Couple(r.root, s1, {kids[0], kids[1], kids[2]});
    f.Couple(r.root, s2, {kids[3], kids[4], kids[5]});
    r.thirdOfSecond = kids[5];
    // Marie is told in the list: her notes and her marriage come with her.
    K5_SetNoteText(kids[1], kLongNote, 0, 0, kKindIndividual);
    f.Couple(f.Person(L"Henri /Moreau/", 'M'), kids[1]);
    K5_SetNoteText(r.root, kLongNote, 0, 0, kKindIndividual);
    K5_SetNoteText(s2, kLongNote, 0, 0, kKindIndividual);
    // Louis's son and Nikolaos's daughter have a child: reached twice.
    const LONG lw = f.Person(L"Claire /Roux/", 'F');
    const LONG nw = f.Person(L"Ivana /Petrova/", 'F');
    const LONG son = f.Person(L"Marc /Lef\u00E8vre/", 'M');
    const LONG daughter = f.Person(L"Elena /Lef\u00E8vre/", 'F');
    f.Couple(kids[0], lw, {son});
    f.Couple(kids[3], nw, {daughter});
    r.grandchild = f.Person(L"Lucas /Lef\u00E8vre/", 'M');
    f.Couple(son, daughter, {r.grandchild});
    f.Couple(r.grandchild, f.Person(L"Mia /Berg/", 'F'), {f.Person(L"Emil /Lef\u00E8vre/", 'M')});
    Cite(r.root, L"Civil register");
    Cite(kids[1], L"Parish register of Saint-Martin");
    return r;
}

TEST(RegisterBook, EveryEntryIsDrawnWholeOverShortPagesInAnyOrder)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const RegisterFamily r = MakeRegisterFamily(f);
    ChooseBook(r.root, {{L"Gens", 10}, {L"Index", 1}, {L"SourceNotes", 1}, {L"OtherNotes", 1}});
    for (const auto& [embed, margins] : {std::pair<int, int>{1, 4300}, {0, 3800}}) {
        SCOPED_TRACE(embed ? "notes embedded" : "notes at the end");
        SetBook(L"EmbedNotes", embed);
        SetBook(L"PageTM", margins);
        SetBook(L"PageBM", margins);
        TextLog log;
        SpanLog spans;
        CRegBook book(&log, &spans);
        const int pages = DrawPages(book, log);
        ASSERT_GT(pages, 5);
        ExpectWhole(spans);
        std::wstring all;
        for (const Page& p : log.pages)
            all += Joined(p) + L"\n";
        // Roman numerals over both marriages, "+" for children with entries.
        for (const wchar_t* numeral : {L"i.", L"ii.", L"iii.", L"iv.", L"v.", L"vi."})
            EXPECT_GE(CountExact(log, numeral), 1) << U8(numeral);
        EXPECT_GE(CountExact(log, L"+"), 2) << "Louis and Nikolaos have entries";
        const std::wstring see = L" " + LoadStringText(IDS_BOOK_SEE) + L" #";
        EXPECT_NE(all.find(see), std::wstring::npos) << "Lucas is reached twice";
        // Marie's notes are drawn with her in the children list (embedded) or at the end.
        int marieNotes = 0;
        for (const auto& [key, text] : spans.texts)
            marieNotes += text == kLongNote;
        EXPECT_GE(marieNotes, 3) << "the notes of the first person, his second wife and Marie";
        ExpectSameAlone<CRegBook>(log, spans, pages);
    }
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

// A page that begins inside the third child of the second marriage (a
// child told in the list, with its notes): the texts of all pages joined
// are the builder's, and each page drawn alone draws the same.
TEST(RegisterBook, PageResumedInTheThirdChildOfTheSecondMarriage)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const RegisterFamily r = MakeRegisterFamily(f);
    ASSERT_GT(K5_SetNoteText(r.thirdOfSecond, kLongNote, 0, 0, kKindIndividual), 0);
    ChooseBook(r.root, {{L"Gens", 10}, {L"Index", 0}, {L"SourceNotes", 0}, {L"OtherNotes", 1}, {L"EmbedNotes", 1}});
    // Entry 0 (the first person), marriage 1 (the second), child item 3 + 2;
    // the page begins past the start of the child's text or in its notes.
    auto insideThirdChild = [](const ReportPageEntry& e) {
        return (e.part & 3) == 0 && e.record == 0 && e.pageInRecord == 1 && e.startItem == 5 &&
               (e.linesDone > 0 || (e.part & 8) != 0);
    };
    bool found = false;
    for (int margins = 3000; margins <= 4800 && !found; margins += 50) {
        SetBook(L"PageTM", margins);
        SetBook(L"PageBM", margins);
        TextLog log;
        SpanLog spans;
        CRegBook book(&log, &spans);
        const int pages = DrawPages(book, log);
        ASSERT_GT(pages, 1);
        for (const auto& [page, entry] : spans.starts)
            found = found || insideThirdChild(entry);
        if (!found)
            continue;
        SCOPED_TRACE(testing::Message() << "margins " << margins);
        ExpectWhole(spans);
        bool split = false;
        for (const auto& [key, list] : spans.spans)
            split = split || (std::get<1>(key) == 0 && std::get<2>(key) == 5 && std::get<3>(key) == 1 &&
                              list.size() >= 2);
        EXPECT_TRUE(split) << "the child's text or notes go over two pages";
        ExpectSameAlone<CRegBook>(log, spans, pages);
    }
    EXPECT_TRUE(found) << "no page layout began a page inside the child";
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST(RegisterBook, SampleFamilyPrintsAndWritesRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    LONG root = 0;
    // The sample's oldest ancestor of its first person: the longest line down.
    for (LONG at = K5_GetHeaderDword730(), guard = 0; at > 0 && guard < 50; ++guard) {
        root = at;
        int32_t m = 0;
        if (K5_GetRelation(at, kRelParents, 1, &m) <= 0 || !m)
            break;
        CMarriage parents;
        if (K5_GetRecord(m, kKindMarriage, &parents, 0, kNavExact) != 1)
            break;
        at = parents.m_nHusband ? parents.m_nHusband : parents.m_nWife;
    }
    ASSERT_GT(root, 0);
    ChooseBook(root, {{L"Gens", 10}, {L"Index", 1}, {L"EmbedNotes", 1}, {L"PhotoOpt", 1}});
    TextLog log;
    SpanLog spans;
    CRegBook printed(&log, &spans);
    const int pages = PrintPages(printed);
    ASSERT_GT(pages, 1);
    ExpectWhole(spans);

    TextLog written;
    SpanLog rtfSpans;
    CRegBook rtf(&written, &rtfSpans);
    const std::wstring path = CheckFolder() + L"\\register.rtf";
    ASSERT_EQ(WriteRtfPages(rtf, written, path), pages);
    ExpectWhole(rtfSpans);
    const std::string bytes = testpaths::ReadFileBytes(path);
    EXPECT_EQ(Count(bytes, "{\\footer"), 1u);
    EXPECT_GE(Count(bytes, "{\\v {\\xe {\\v "), 3u);

    ExpectedTexts expect;
    expect.key = L"register";
    expect.job = LoadStringText(IDS_MR_BOOK_TITLE);
    expect.artefact = L"report-register";
    for (const auto& [key, text] : rtfSpans.texts)
        if (std::get<0>(key) == 0 && std::get<1>(key) == 0 && std::get<2>(key) <= 1) {
            expect.rtfTexts.push_back(FirstWords(text));
        }
    expect.pdfTexts = expect.rtfTexts;
    WriteExpectedTexts(expect);
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

}   // namespace
