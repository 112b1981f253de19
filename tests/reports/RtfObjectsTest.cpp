// tests/reports/RtfObjectsTest.cpp
// The RTF objects and the document writer: the RTF text of every element
// against hand-written bytes, every element kept in a document's store and
// read back writing the same RTF, and a store that cannot be read back
// making the write fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "reports/rtf/RTFColumns.h"
#include "reports/rtf/RTFDocument.h"
#include "reports/rtf/RTFImage.h"
#include "reports/rtf/RTFOutputFile.h"
#include "reports/rtf/RTFParagraphs.h"
#include "reports/rtf/RTFSections.h"
#include "reports/rtf/RTFShapes.h"
#include "reports/rtf/RTFText.h"
#include "tests/support/TestPaths.h"

#include <functional>
#include <memory>

namespace {

// Constructing g_init registers the RTF classes during static initialization, before a test body
// runs. The store tests depend on this, because reading an object back means finding its class
// again.
struct Init {
    Init() { RegisterRtfClasses(); }
} g_init;

// The RTF text an object writes on a fresh document.
std::string RtfOf(CRTFObject& object, CRTFDocument* doc = nullptr)
{
    // Without doc, the object is written against a new document, so shape numbering starts afresh.
    // Callers that need the numbering to run on from one object to the next pass the same document
    // each time.
    CRTFDocument local;
    CMemoryByteSink sink;
    CRTFOutputFile out(&sink);
    object.WriteRtf(doc ? *doc : local, out);
    // Flushing comes before the copy, so that bytes still held in out reach the sink first.
    out.Flush();
    return sink.m_bytes;
}

// A progress display that cancels at its n-th question.
class CancelAt : public IProgress {
public:
    // The count starts at 1 for the first question: n = 2 lets the first question pass and cancels
    // at the second. From then on the answer stays 1.
    explicit CancelAt(int n) : m_n(n) {}
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatusId(UINT) override {}
    int IsCancelled() override { return ++m_asked >= m_n; }
    int m_n, m_asked = 0;
};

// Writes the document with no window; the result and the bytes.
std::pair<int, std::string> WriteDoc(CRTFDocument& doc, IProgress* progress = nullptr)
{
    // The threshold of 1 << 30 is far beyond the number of questions a test document can cause, so
    // this display does not cancel.
    CancelAt never(1 << 30);
    CMemoryByteSink sink;
    CRTFOutputFile out(&sink);
    // Unlike RtfOf, nothing is flushed here. The bytes are read while out is still open, so the
    // expectations also require Write itself to deliver its output to the sink.
    const int result = doc.Write(out, progress ? progress : &never);
    return {result, sink.m_bytes};
}

// The string stops inside the open font table group. A test appends its font entries, if any, and
// then the closing brace and line end.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff0\\deflang1033 {\\fonttbl ";
// This too is left open for added colours. The lone semicolon after \colortbl is entry 0, the
// default colour, so black is 1, blue 2, red 6 and the last fixed colour, light grey, is 16.
const std::string kColors =
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;";
// These words follow the paper size and the optional \landscape. The closing \endnhere marks the
// end of the preamble, and the store test searches for it to find where the document body starts.
const std::string kMargins = "\\margl720\\margr720\\margt720\\margb720\\widowctrl\\ftnbj\\ftnrestart\\aftnnar\\sbknone\\endnhere";

TEST(RtfDocument, HeaderTablesPageWordsCancelAndProgress)
{
    {
        // The default page is 12240 by 15840 twips, which at 1440 twips to the inch is 8.5 by 11
        // inches.
        CRTFDocument doc;   // empty: header, tables, page words, "}"
        auto [result, bytes] = WriteDoc(doc);
        EXPECT_EQ(1, result);
        EXPECT_EQ(kHead + "}\r\n" + kColors + "}\r\n\\paperw12240\\paperh15840\\psz1\\horzdoc" + kMargins + "}", bytes);
    }
    {
        CRTFDocument doc;
        // Adding a face twice gives two table entries, and the lookup returns the first. The third
        // face therefore becomes \f2, not \f1.
        doc.AddFont(L"Arial");
        doc.AddFont(L"Arial");
        doc.AddFont(L"MS \x660E\x671D {x}");   // a CJK face with braces: escaped, one blank
        EXPECT_EQ(0, doc.GetFontIndex(L"Arial"));
        // The lookup is case-sensitive, and a face that is not in the table gives -1.
        EXPECT_EQ(-1, doc.GetFontIndex(L"arial"));
        EXPECT_EQ(6, doc.GetColorIndex(RGB(255, 0, 0)));
        // Entries 0 to 16 are taken, so the first colour outside the fixed table gets 17. AddColor
        // then returns the same index, and the expected table holds the colour only once.
        EXPECT_EQ(17, doc.GetColorIndex(RGB(86, 52, 18)));
        EXPECT_EQ(17, doc.AddColor(RGB(86, 52, 18)));
        // Width and height are written as they are set, with no swap for landscape: 16838 by 11906
        // is already wider than high. Orientation 2 only adds the \landscape word.
        doc.m_nOrientation = 2;
        doc.m_nPaperSize = 9;
        doc.m_nPaperWidth = 16838;
        doc.m_nPaperHeight = 11906;
        auto [result, bytes] = WriteDoc(doc);
        EXPECT_EQ(1, result);
        EXPECT_EQ(kHead + "{\\f0\\fcharset0\\fprq2 Arial;}{\\f1\\fcharset0\\fprq2 Arial;}"
                          "{\\f2\\fcharset0\\fprq2 MS \\u26126\\'3f\\u26397\\'3f \\{x\\};}}\r\n" +
                      kColors + "\\red86\\green52\\blue18;}\r\n\\paperw16838\\paperh11906\\psz9\\horzdoc\\landscape" +
                      kMargins + "}",
                  bytes);
    }
    {
        CRTFDocument doc;   // cancelled after the first object: closing brace, result 0
        for (int i = 0; i < 3000; ++i)
            doc.AddChild(new CRTFCode(L"x"));
        CancelAt cancel(2);
        auto [result, bytes] = WriteDoc(doc, &cancel);
        EXPECT_EQ(0, result);
        // The closing brace is written even after a cancel, which leaves the RTF group closed.
        EXPECT_EQ('}', bytes.back());
        EXPECT_LT(bytes.size(), kHead.size() + kColors.size() + 200 + 3000u);
    }
    {
        // More objects than a 16-bit range holds: the bar's range stays
        // fixed and moves in steps of the whole, ending full.
        struct Recorded : IProgress {
            void SetRange(int low, int high) override { range = {low, high}; }
            void SetPosition(int pos) override { positions.push_back(pos); }
            void SetStatusId(UINT) override {}
            int IsCancelled() override { return 0; }
            // The impossible starting range keeps a SetRange call that never came from passing for
            // the expected 0 to 1000.
            std::pair<int, int> range{-1, -1};
            std::vector<int> positions;
        } recorded;
        CRTFDocument doc;
        for (int i = 0; i < 70000; ++i)
            doc.AddChild(new CRTFCode(L"x"));
        auto [result, bytes] = WriteDoc(doc, &recorded);
        EXPECT_EQ(1, result);
        EXPECT_EQ(std::make_pair(0, 1000), recorded.range);
        // This has to be an ASSERT, because back() on an empty vector below would be undefined.
        ASSERT_FALSE(recorded.positions.empty());
        // A range of 0 to 1000 has 1001 distinct positions, so the 70000 objects may cause at most
        // that many updates.
        EXPECT_LE(recorded.positions.size(), 1001u) << "not a step per object";
        EXPECT_TRUE(std::is_sorted(recorded.positions.begin(), recorded.positions.end()));
        EXPECT_EQ(1000, recorded.positions.back());
    }
    {
        CRTFDocument doc;   // a closed output: nothing written
        // This output is built without a sink, and Write answers 0 for it, the same result as for
        // a cancel.
        CRTFOutputFile closed;
        CancelAt never(1 << 30);
        EXPECT_EQ(0, doc.Write(closed, &never));
    }
}

TEST(RtfText, EscapesAndWords)
{
    // ESC switches raw mode on and off. In the raw case the backslash of \b passes through as a
    // control word, while the one after the second ESC is doubled like ordinary text.
    const wchar_t esc = 0x1B;
    struct Case {
        std::wstring text;
        int bold, italic, underline, alignment, super;
        int x, y;
        std::string rtf;
        const char* why;
    } cases[] = {
        {L"", 0, 0, 0, 0, 0, -1, -1, "{\\f1\\fs24}", "empty: no blank"},
        {L"Ab", 1, 1, 1, 2, 1, -1, -1, "{\\qc \\ul\\b\\i\\super\\f1\\fs24 Ab}", "style words in order"},
        {L" lead", 0, 0, 0, 0, 0, -1, -1, "{\\f1\\fs24{ lead}}", "leading blank opens a group"},
        {L"a\r\nb", 0, 0, 0, 0, 0, -1, -1, "{\\f1\\fs24 a\r\\par\r\nb}", "CR LF"},
        {L"a\rb\r", 0, 0, 0, 0, 0, -1, -1, "{\\f1\\fs24 a\\par\r\nb\\par\r\n}", "lone CR"},
        {L"t\tx{y}\\", 0, 0, 0, 0, 0, -1, -1, "{\\f1\\fs24 t\\tab x\\{y\\}\\\\}", "tab, braces, backslash"},
        {std::wstring(L"a") + esc + L"\\b {z}" + esc + L"\\", 0, 0, 0, 0, 0, -1, -1,
         "{\\f1\\fs24 a\\b \\{z\\}\\\\}", "raw RTF between ESC; braces still escaped"},
        {L"\xFF0C\x00E9\x0416\x0080", 0, 0, 0, 0, 0, -1, -1,
         "{\\f1\\fs24 \\u-244\\'3f\\'e9\\u1046\\'3f\\u128\\'3f}", "\\u signed; no raw 8-bit bytes"},
        {L"P", 0, 0, 0, 3, 0, 100, 0, "\\pard \\qr \\widctlpar\\pvpg\\phpg\\posx100\\posy0\\faauto\\itap0{\\f1\\fs24 P\r\n\\par }",
         "positioned, 0 is a position"},
        {L"Q", 0, 0, 0, 1, 0, -1, 5, "{\\f1\\fs24 Q}", "one coordinate only: no alignment"},
    };
    for (const Case& c : cases) {
        CRTFText t(c.text.c_str(), 1, 24, c.bold, c.italic, c.underline, c.alignment, c.super);
        t.m_x = c.x;
        t.m_y = c.y;
        EXPECT_EQ(c.rtf, RtfOf(t)) << c.why;
    }
    // Only the two ESC characters are dropped. The text between them and the control word after
    // them stay as they are.
    EXPECT_EQ(L"ab\\chpgn", std::wstring(StripRtfEscape((std::wstring(L"a") + esc + L"b" + esc + L"\\chpgn").c_str())));
}

TEST(RtfElements, TabSetsTablesAndContainers)
{
    // Stops are separated by one or more blanks, and the letter after the bar sets the alignment
    // in either case. A stop without a letter, as in the next set, gets \tx alone.
    CRTFTabSet tabs(L"360|l 2880|C  5040|r");
    EXPECT_EQ("\\pard\\tql \\tx360\\tqc \\tx2880\\tqr \\tx5040", RtfOf(tabs));
    CRTFTabSet plain(L"100 200");
    // Inside a table the leading \pard is left out, since it would undo the \intbl already written
    // for the cell.
    plain.m_bInTable = 1;
    EXPECT_EQ("\\tx100\\tx200", RtfOf(plain));
    // A set with no stops still writes \pard, so the stops of the paragraph before do not carry
    // over.
    CRTFTabSet empty(L"");
    EXPECT_EQ("\\pard", RtfOf(empty));

    CRTFCell* a = new CRTFCell;
    a->m_nWidth = 1000;
    a->m_nLeft = 15;
    a->m_nBottom = 30;
    // The tab set is added without m_bInTable, yet the row's text shows \tx50 straight after
    // \intbl with no \pard of its own. Lying in a cell is enough to put it in table mode.
    a->AddChild(new CRTFTabSet(L"50"));
    CRTFCell* b = new CRTFCell;
    b->m_nWidth = 2000;
    CRTFRow row(a);
    row.AddChild(b);
    // \cellx is the right edge counted from the row's start, not the cell's width, so widths 1000
    // and 2000 give 1000 and 3000. Only sides with a non-zero width get border words: left 15 and
    // bottom 30 for the first cell, none for the second.
    EXPECT_EQ("\\trowd\\clbrdrl\\brdrs\\brdrw15 \\clbrdrb\\brdrs\\brdrw30 \\cellx1000\\cellx3000"
              "\\pard \\intbl \\tx50\\cell \\pard \\intbl \\cell \\pard \\intbl \\row \\pard ",
              RtfOf(row));

    CRTFCustBullet cust(720, -360);
    cust.AddChild(new CRTFCode(L"x"));
    EXPECT_EQ("\\li720\\fi-360 x\\par ", RtfOf(cust));
    // A null child is not stored, so the count is 0, but the entry's groups are still written
    // around nothing.
    CRTFIndexEntry index(nullptr);
    EXPECT_EQ(0, index.GetChildCount());
    EXPECT_EQ("{\\v {\\xe {\\v }}}", RtfOf(index));
    CRTFHeader header;
    EXPECT_EQ("\r\n{\\header\\pard}\\pard", RtfOf(header));
    CRTFFooter footer(new CRTFCode(L"F"), nullptr);
    EXPECT_EQ("\r\n{\\footer \\pard F}", RtfOf(footer));
    CRTFCode none(L"");
    EXPECT_EQ("", RtfOf(none));
}

TEST(RtfShapes, LinesRectanglesArcsAndCounters)
{
    // One document serves these first lines, because shape order and shape id are counted per
    // document: 0 and 1026, then 1 and 1027.
    CRTFDocument doc;
    CRTFLine back(2000, 500, 1000, 500, 15, RGB(0, 0, 0));
    // The line runs from right to left, but its box is ordered as left 1000, right 2000. Its width
    // of 15 twips becomes 9525 EMU, at 635 to the twip.
    const std::string first = RtfOf(back, &doc);
    EXPECT_NE(std::string::npos, first.find("\\shpleft1000\\shptop500\\shpright2000\\shpbottom500"));
    EXPECT_NE(std::string::npos, first.find("\\shpz0\\shplid1026"));
    EXPECT_NE(std::string::npos, first.find("{\\sn lineWidth}{\\sv 9525}"));
    EXPECT_NE(std::string::npos, first.find("\\dpptx0\\dppty0\\dpptx1000\\dppty0\\dpx1000\\dpy500\\dpxsize1000\\dpysize0\\dplinew15"));
    CRTFText between(L"t", 0, 20, 0, 0, 0, 0, 0);
    // The result is ignored on purpose: the text is written only to show that it uses up neither a
    // shape order nor an id.
    RtfOf(between, &doc);
    // Bottom-left to top-right: the box's other diagonal.
    CRTFLine rising(100, 900, 500, 100, 10, RGB(0, 0, 0));
    // The box is 400 wide and 800 high from (100, 100), so the relative ends are (0, 800) and
    // (400, 0). The modern shape words can only tell this diagonal from the falling one by fFlipV,
    // which must be 1 here and 0 there.
    const std::string second = RtfOf(rising, &doc);
    EXPECT_NE(std::string::npos, second.find("\\shpz1\\shplid1027"));
    EXPECT_NE(std::string::npos, second.find("{\\sn fFlipV}{\\sv 1}"));
    EXPECT_NE(std::string::npos, second.find("\\dpptx0\\dppty800\\dpptx400\\dppty0"));
    CRTFLine falling(100, 100, 500, 900, 10, RGB(0, 0, 0));
    EXPECT_NE(std::string::npos, RtfOf(falling, &doc).find("{\\sn fFlipV}{\\sv 0}"));

    CRTFRectangle hollow(10, 20, 110, 220, 15, 0, RGB(1, 2, 3), 1, RGB(200, 100, 50));
    const std::string h = RtfOf(hollow);
    // The fill colour is one number with red in the low byte: 200 + 100 * 256 + 50 * 65536 =
    // 3302600. The older drawing words carry the same colour as three separate values.
    EXPECT_NE(std::string::npos, h.find("{\\sn fillColor}{\\sv 3302600}}{\\sp{\\sn fFilled}{\\sv 1}}"));
    EXPECT_NE(std::string::npos, h.find("\\dpfillbgcr200\\dpfillbgcg100\\dpfillbgcb50"));
    // The searched text is 16 characters long, so finding it at size - 16 proves that the output
    // ends with it. The 14 further down works the same way.
    EXPECT_EQ(h.size() - 16, h.rfind("\\dplinehollow}}}"));
    CRTFRectangle lined(10, 20, 110, 220, 15, 1, RGB(1, 2, 3), 0, 0);
    const std::string l = RtfOf(lined);
    EXPECT_EQ(l.size() - 14, l.rfind("\\dplinecob3}}}"));

    CRTFArc arc(0, 0, 100, 100, 1, 0, 10, RGB(255, 0, 0));
    const std::string a = RtfOf(arc);
    EXPECT_EQ(0u, a.find("{\\shp{"));
    EXPECT_NE(std::string::npos, a.find("{\\sn fFlipH}{\\sv 1}}{\\sp{\\sn fFlipV}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv 255}}"));
    EXPECT_NE(std::string::npos, a.find("\\dplinecor255\\dplinecog0\\dplinecob0}}}"));

    // A closed path: one freeform shape over its points' box, its vertices
    // relative to that box and back to the first, one move and three lines.
    CRTFPolyline path({{1000, 2000}, {1400, 2000}, {1400, 2300}}, 1, 10, RGB(0, 0, 0));
    // The box starts at (1000, 2000), so (1400, 2300) becomes (400, 300). Closing the path repeats
    // the first point, which makes four vertices out of three.
    const std::string p = RtfOf(path);
    EXPECT_NE(std::string::npos, p.find("\\shpleft1000\\shptop2000\\shpright1400\\shpbottom2300"));
    EXPECT_NE(std::string::npos, p.find("{\\sn shapeType}{\\sv 0}}"));
    EXPECT_NE(std::string::npos, p.find("{\\sn pVerticies}{\\sv 8;4;(0,0);(400,0);(400,300);(0,0)}}"));
    EXPECT_NE(std::string::npos, p.find("{\\sn pSegmentInfo}{\\sv 2;3;16384;3;32768}}"));
    EXPECT_NE(std::string::npos, p.find("\\dppolycount4\\dpptx0\\dppty0\\dpptx400"));
    CRTFPolyline dot({{5, 5}}, 1, 10, 0);
    EXPECT_EQ("", RtfOf(dot)) << "a single point draws nothing";
}

// A page's line pieces that continue each other are joined into one line,
// which keeps the place in the drawing order where no rectangle drawn
// between the pieces changes what lies over what.
TEST(RtfShapes, LinePiecesJoinWithoutChangingWhatLiesOver)
{
    struct Case {
        const char* why;
        // A line {x1, y1, x2, y2}, or a filled rectangle {-1, top, right,
        // bottom} from x 0.
        std::vector<std::array<int, 4>> shapes;
        std::vector<std::array<int, 4>> joined;   // after the join, the same way
    };
    // Pieces join only when they lie on the same line and touch or overlap. In the first box case,
    // the box reaches y 30 and covers part of the first piece but none of the second, which starts
    // at 40, so the joined line may take the first piece's place under the box. In the next case
    // only the later piece meets the box, so the line goes to the later place. With both boxes
    // present, either place would change a crossing.
    const Case cases[] = {
        {"a rail drawn a row at a time, one piece upward",
         {{100, 0, 100, 50}, {100, 50, 100, 100}, {100, 150, 100, 100}},
         {{100, 0, 100, 150}}},
        {"pieces across that overlap", {{0, 20, 60, 20}, {40, 20, 90, 20}}, {{0, 20, 90, 20}}},
        {"a gap, another x, another direction stay apart",
         {{100, 0, 100, 50}, {100, 60, 100, 90}, {101, 50, 101, 60}, {100, 50, 150, 50}},
         {{100, 0, 100, 50}, {100, 60, 100, 90}, {101, 50, 101, 60}, {100, 50, 150, 50}}},
        {"a box between covers the first piece: the line stays where the first was, under it",
         {{50, 0, 50, 40}, {-1, 0, 80, 30}, {50, 40, 50, 90}}, {{50, 0, 50, 90}, {-1, 0, 80, 30}}},
        {"a box between lies under the later piece: the line goes where the later was, over it",
         {{50, 0, 50, 40}, {-1, 60, 80, 90}, {50, 40, 50, 90}}, {{-1, 60, 80, 90}, {50, 0, 50, 90}}},
        {"boxes between cross both: apart", {{50, 0, 50, 40}, {-1, 0, 80, 30}, {-1, 60, 80, 90}, {50, 40, 50, 90}},
         {{50, 0, 50, 40}, {-1, 0, 80, 30}, {-1, 60, 80, 90}, {50, 40, 50, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<CRTFObject*> shapes;
        // The cast gives the two branches of the conditional a common type, as a rectangle pointer
        // and a line pointer do not convert to each other.
        for (const auto& s : c.shapes)
            shapes.push_back(s[0] < 0 ? static_cast<CRTFObject*>(new CRTFRectangle(0, s[1], s[2], s[3], 0, 0, 0, 1, 0))
                                      : new CRTFLine(s[0], s[1], s[2], s[3], 10, 0));
        // The vector is changed in place and may come back shorter. The loop below reads and
        // deletes just the objects still in it.
        JoinLineSegments(shapes);
        std::vector<std::array<int, 4>> got;
        for (CRTFObject* o : shapes) {
            // The vector holds base pointers, so the dynamic casts sort the shapes again. Line
            // ends are ordered by y only: a joined vertical line may run either way, but a
            // horizontal one must come out from left to right.
            if (auto* r = dynamic_cast<CRTFRectangle*>(o))
                got.push_back({-1, (int)r->m_top, (int)r->m_right, (int)r->m_bottom});
            else if (auto* l = dynamic_cast<CRTFLine*>(o))
                got.push_back({(int)l->m_x1, (int)std::min(l->m_y1, l->m_y2), (int)l->m_x2,
                               (int)std::max(l->m_y1, l->m_y2)});
            delete o;
        }
        std::vector<std::array<int, 4>> want;
        // The expected lines go through the same ordering by y, so the comparison does not depend
        // on the direction in which a line is drawn.
        for (const auto& s : c.joined)
            want.push_back(s[0] < 0 ? s : std::array<int, 4>{s[0], std::min(s[1], s[3]), s[2], std::max(s[1], s[3])});
        EXPECT_EQ(got, want);
    }
}

TEST(RtfColumns, LayoutsTabSpecsAndEntries)
{
    // The columns go in as 2, 1, 3, and the specification below must still list them from left to
    // right.
    CRTFColumnLayout layout;
    layout.InsertSorted(new CRTFReportColumn(2, 2000, 3000, L'r'));
    layout.InsertSorted(new CRTFReportColumn(1, 0, 1500, L'l'));
    layout.InsertSorted(new CRTFReportColumn(3, 3000, 5000, L'c'));
    // Each column's stop depends on its alignment: left edge 0 for the first, right edge 3000 for
    // the second, and the middle of 3000 and 5000, which is 4000, for the third.
    EXPECT_EQ(L"0 3000|r 4000|c ", std::wstring(layout.BuildTabSpec(500)));
    CRTFColumnLayout rightFirst;
    rightFirst.InsertSorted(new CRTFReportColumn(1, 100, 400, L'r'));
    // The origin is the first column's own stop, here its right edge 400, and stops are written
    // relative to it. That is why the specification below starts at 0. A layout without columns
    // has origin 0.
    EXPECT_EQ(400, rightFirst.GetTabOrigin(720));
    EXPECT_EQ(L"0|r ", std::wstring(rightFirst.BuildTabSpec(720)));
    EXPECT_EQ(0, CRTFColumnLayout().GetTabOrigin(720));

    // An entry finds its column in the layout its own line uses.
    CRTFReportColumnEntry entry(3, L"v");
    // The answer is a zero-based index into the layout, not the column number: column 3 is at
    // index 2. A number the layout lacks gives -1.
    EXPECT_EQ(2, entry.FindColumn(&layout, 0));
    EXPECT_EQ(-1, entry.FindColumn(&rightFirst, 0));
    EXPECT_EQ(-1, CRTFReportColumnEntry(9, L"none").FindColumn(&layout, 0));
    CRTFReportColumnHeaderEntry head(4, L"h");
    // A header entry answers with its own number and does not look at the layout, so a null layout
    // is accepted.
    EXPECT_EQ(4, head.FindColumn(nullptr, 0));
    CRTFReportColumnPosEntry pos;
    pos.m_left = 2100;
    pos.m_right = 2900;
    // This entry is matched by position: 2100 to 2900 lies within the column from 2000 to 3000, at
    // index 1.
    EXPECT_EQ(1, pos.FindColumn(&layout, 0));
    CRTFReportObject base;
    EXPECT_EQ(L"", std::wstring(base.GetText()));
    EXPECT_EQ(-1, base.FindColumn(&layout, 0));

    CPersistentArray row;
    // The entries are local variables, so the array must not own them. Otherwise it would delete
    // objects that are not on the heap.
    row.SetOwner(FALSE);
    CRTFReportColumnEntry e2(2, L"b"), e1(1, L"a");
    e2.AddToSorted(0, 0, row, 0);
    e1.AddToSorted(0, 0, row, 0);
    head.AddToSorted(0, 0, row, 0);
    // Three objects were offered, but the header entry does not add itself to a row, which leaves
    // two. The entry for column 1 comes first although it was added second.
    ASSERT_EQ(2, row.GetSize());
    EXPECT_EQ(&e1, row.GetAt(0));
}

// Every element, built twice: one writes its RTF at once, the other goes
// through a document's store and is read back.
using Maker = std::function<CRTFObject*()>;

CRTFCell* MakeCell()
{
    CRTFCell* cell = new CRTFCell;
    // The four borders get different values, so that a store which mixes up two fields changes the
    // RTF.
    cell->m_nWidth = 1440;
    cell->m_nLeft = 1;
    cell->m_nTop = 2;
    cell->m_nRight = 3;
    cell->m_nBottom = 4;
    cell->AddChild(new CRTFText(L"cell \x00C5sa", 2, 18, 1, 0, 0, 1, 0));
    return cell;
}

TEST(RtfStore, EveryClassReadsBackToTheSameRtf)
{
    testpaths::ScratchDir dir;
    const std::wstring png = dir.File(L"p.png");
    // A 1 x 1 PNG.
    const unsigned char pngBytes[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0,
                                      0, 1, 8, 2, 0, 0, 0, 0x90, 0x77, 0x53, 0xDE, 0, 0, 0, 12, 'I', 'D', 'A', 'T', 8, 0xD7,
                                      0x63, 0xF8, 0xCF, 0xC0, 0, 0, 3, 1, 1, 0, 0x18, 0xDD, 0x8D, 0xB0, 0, 0, 0, 0, 'I',
                                      'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // The length is passed explicitly because the image contains zero bytes, at which a plain C
    // string would end.
    ASSERT_TRUE(testpaths::WriteFileBytes(png, std::string((const char*)pngBytes, sizeof pngBytes)));
    const std::wstring pngPath = png;
    // A maker builds a new object at each call, so the copy written directly and the copy given to
    // the store share nothing. The picture makers capture the path, and the file has to exist
    // until the last write.
    const std::vector<std::pair<const char*, Maker>> makers = {
        {"code", [] { return new CRTFCode(L"\\par x"); }},
        {"text", [] {
             auto* t = new CRTFText(L"M\x00FCller \x5C71\x7530 {x}", 3, 22, 1, 1, 1, 2, 1);
             t->m_x = 10;
             t->m_y = 20;
             t->m_bInTable = 1;
             return t;
         }},
        {"tab set in table", [] {
             auto* t = new CRTFTabSet(L"10|c 20");
             t->m_bInTable = 1;
             return t;
         }},
        {"bullet", [] {
             auto* b = new CRTFBullet;
             b->m_nLevel = 2;
             b->m_nIndent = 360;
             b->m_pSymbol = new CRTFCode(L"\\bullet ");
             b->AddChild(new CRTFText(L"one", 0, 20, 0, 0, 0, 0, 0));
             return b;
         }},
        {"bullet without symbol or list", [] { return new CRTFBullet; }},
        {"hanging indent", [] {
             auto* b = new CRTFCustBullet(720, -360);
             b->AddChild(new CRTFText(L"h", 0, 20, 0, 0, 0, 0, 0));
             return b;
         }},
        {"cell", [] { return MakeCell(); }},
        {"empty cell", [] { return new CRTFCell; }},
        {"row", [] {
             auto* r = new CRTFRow(MakeCell());
             r->AddChild(MakeCell());
             return r;
         }},
        {"line", [] { return new CRTFLine(1, 2, 3, 4, 5, RGB(6, 7, 8)); }},
        {"rectangle", [] { return new CRTFRectangle(1, 2, 3, 4, 5, 1, 6, 1, 7); }},
        {"arc", [] { return new CRTFArc(1, 2, 3, 4, 1, 1, 5, 6); }},
        {"closed polyline", [] {
             return new CRTFPolyline({{100, 200}, {300, 200}, {300, 500}}, 1, 5, RGB(6, 7, 8));
         }},
        {"picture", [pngPath] { return new CRTFImage(pngPath.c_str(), 0, 0, 1440, 720); }},
        {"flowing picture", [pngPath] { return new CRTFImage(pngPath.c_str(), 300, 300); }},
        {"embedded picture", [pngPath] {
             auto* e = new CRTFEmbeddedImage;
             e->m_path = pngPath.c_str();
             e->m_nScaleX = 50;
             return e;
         }},
        {"index entry", [] { return new CRTFIndexEntry(new CRTFText(L"Name", 0, 20, 0, 0, 0, 0, 0)); }},
        {"header", [] { return new CRTFHeader(new CRTFText(L"Head", 0, 20, 0, 0, 0, 2, 0), new CRTFCode(L"\\brdrb")); }},
        {"footer", [] { return new CRTFFooter(new CRTFTabSet(L"100|c"), nullptr); }},
    };
    CRTFDocument doc;
    std::string expected;
    for (const auto& [why, make] : makers) {
        std::unique_ptr<CRTFObject> direct(make());
        // Writing against doc itself lets the shape numbers run on through the list, just as they
        // do when the whole document is written.
        expected += RtfOf(*direct, &doc);
        doc.AddChild(make());
    }
    // The direct writes above have used up shape numbers. Both counters go back to a fresh
    // document's first values, 0 and 1026, or the stored shapes would come out with higher numbers
    // than expected.
    doc.m_nShapeOrder = 0;
    doc.m_nShapeId = 1026;
    EXPECT_EQ((LONG)makers.size(), doc.GetChildCount());
    auto [result, bytes] = WriteDoc(doc);
    EXPECT_EQ(1, result);
    // \endnhere has 9 characters, so start is the first byte of the body.
    const size_t start = bytes.find("\\endnhere") + 9;
    EXPECT_EQ(expected + "}", bytes.substr(start));
    EXPECT_NE(std::string::npos, bytes.find("{\\pict\\pngblip\\picw1\\pich1\\picwgoal1440\\pichgoal720\r\n89504e47"));
    // Only the horizontal scale was set, so the vertical one shows its default of 100. The goal
    // size of 15 twips is one pixel at 96 to the inch. 89504e47 is the start of the PNG signature
    // in hexadecimal.
    EXPECT_NE(std::string::npos, bytes.find("{\\pict\\picscalex50\\picscaley100\\piccropl0\\piccropr0\\piccropt0"
                                            "\\piccropb0\\picw1\\pich1\\picwgoal15\\pichgoal15\\pngblip\r89504e47"));
    // Each element, alone, checked against its own reading back.
    for (const auto& [why, make] : makers) {
        CRTFDocument one;
        std::unique_ptr<CRTFObject> direct(make());
        const std::string want = RtfOf(*direct, &one);
        one.AddChild(make());
        // The object read back belongs to the caller, so the unique_ptr deletes it.
        std::unique_ptr<CRTFObject> back(one.GetFirstChild());
        ASSERT_TRUE(back) << why;
        // The direct copy was numbered by a document that had written nothing before. The copy
        // read back needs a fresh one as well, or shapes would differ in order and id.
        CRTFDocument fresh;
        EXPECT_EQ(want, RtfOf(*back, &fresh)) << why;
        EXPECT_EQ(nullptr, one.GetNextChild()) << why;
    }
}

// An object whose class the program does not know when reading back.
class CUnlisted : public CRTFCode {
public:
    explicit CUnlisted(LPCWSTR code) : CRTFCode(code) {}
    // Without this override the object would be stored under CRTFCode's name and read back as an
    // ordinary CRTFCode, and nothing would be damaged.
    CRuntimeClass* GetRuntimeClass() const override { return &s_class; }
    static CRuntimeClass s_class;
};
CRuntimeClass CUnlisted::s_class = {"CRTFUnlisted", (int)sizeof(CUnlisted), 1, nullptr, RUNTIME_CLASS(CRTFCode), nullptr};

TEST(RtfStore, UnreadableRecordsFailTheWrite)
{
    struct Damage {
        const char* why;
        std::function<CRTFObject*()> make;
    } damages[] = {
        {"unknown class of a stored object", [] { return new CUnlisted(L"u"); }},
        {"unknown class of a child", [] {
             CRTFCell* cell = new CRTFCell;
             cell->AddChild(new CRTFText(L"in cell", 0, 20, 0, 0, 0, 0, 0));
             cell->AddChild(new CUnlisted(L"u"));
             return new CRTFRow(cell);
         }},
    };
    for (const Damage& d : damages) {
        CRTFDocument doc;
        doc.AddChild(new CRTFCode(L"a"));
        doc.AddChild(d.make());
        doc.AddChild(new CRTFCode(L"z"));
        auto [result, rtf] = WriteDoc(doc);
        EXPECT_EQ(0, result) << d.why;
        // The object before the damage is written and the z after it is not, while the closing
        // brace still follows.
        EXPECT_EQ("a}", rtf.substr(rtf.size() - 2)) << d.why << ": reading stops at the damage";
    }
    // A store cut short in its last record.
    testpaths::ScratchDir dir;
    const std::wstring path = dir.File(L"cut.tmp");
    {
        CFlatFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CRTFCode code(L"whole");
        CRTFText text(L"cut", 0, 20, 0, 0, 0, 0, 0);
        file.WriteObject(code);
        file.WriteObject(text);
        // The file has to be closed before its bytes are read and shortened below.
        file.Close();
    }
    std::string bytes = testpaths::ReadFileBytes(path);
    // Three bytes off the end fall within the text record, which leaves the code record before it
    // whole. The first read therefore succeeds and the second returns null.
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(testpaths::WriteFileBytes(path, bytes));
    CFlatFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    std::unique_ptr<CObject> first(file.ReadNextObject());
    EXPECT_TRUE(first);
    EXPECT_EQ(nullptr, file.ReadNextObject());
    file.Close();
    // A container whose list record claims more children than follow.
    {
        CFlatFile out;
        ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CRTFRow row(new CRTFCell);
        out.WriteObject(row);
        out.Close();
    }
    bytes = testpaths::ReadFileBytes(path);
    // The inner search finds the class name ending in Array, stored as UTF-16, and the outer one
    // the next 32-bit little-endian 1 after it, the count of the row's single cell. If the name is
    // missing, the outer search starts at npos and finds nothing either, so the ASSERT covers
    // both.
    const size_t count = bytes.find(std::string("\x01\0\0\0", 4), bytes.find(std::string("A\0r\0r\0a\0y\0", 10)));
    ASSERT_NE(std::string::npos, count);
    // Changing the low byte turns the count from 1 into 127, while only one child follows in the
    // file.
    bytes[count] = 0x7F;
    ASSERT_TRUE(testpaths::WriteFileBytes(path, bytes));
    CFlatFile in;
    ASSERT_TRUE(in.Open(path.c_str(), CFile::modeRead));
    // The whole row is refused: the reader does not hand back a container holding just the
    // children it managed to read.
    EXPECT_EQ(nullptr, in.ReadNextObject());
}

} // namespace
