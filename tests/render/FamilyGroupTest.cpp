// tests/render/FamilyGroupTest.cpp
// The family group record in the started program: the row metrics of
// every layout value; a family of twelve children with three pages of
// notes and 25 citations, where every child, note paragraph and numbered
// source is drawn once over the pages (any page alone, in any order); the
// blank form in portrait and landscape; the faults mended (a citation's
// code outside its range, a date wider than its cell, a person printed as
// the only child, an empty family list); and the sample family printed,
// previewed and written as RTF (read back by render_check.py).
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "lang/ids/fgr.h"
#include "render/FamilyGroupReport.h"
#include "render/SummaryReport.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"
#include "views/ViewPrinting.h"

#include <algorithm>
#include <map>
#include <set>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

// The family group record with the page entries it drew, by page.
class CRecordingFgr : public CRecording<CFamilyGroupReport> {
public:
    CRecordingFgr(TextLog* log, const FamilyGroupReportParams& p) : CRecording<CFamilyGroupReport>(log, p) {}
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override
    {
        if (const ReportPageEntry* e = GetFamilyGroupPageEntry(Collected(), (int)pInfo->m_nCurPage))
            entries[(int)pInfo->m_nCurPage] = {e->part, e->startItem, e->linesDone};
        CRecording<CFamilyGroupReport>::RenderPage(pDC, pInfo);
    }
    std::map<int, std::vector<int>> entries;
};

// The report's options as a user leaves them in its options page: each
// test states the ones it depends on, whatever an earlier test chose.
void ChooseFgrOptions(int sourceNotes, int start1st = 0, int listOpt = 0)
{
    WriteReportInt(L"FgrRpt", L"SourceNotes", sourceNotes);
    WriteReportInt(L"FgrRpt", L"Start1st", start1st);
    WriteReportInt(L"FgrRpt", L"ListOpt", listOpt);
    WriteReportInt(L"FgrRpt", L"NotePar", 0);
    WriteReportInt(L"FgrRpt", L"Layout", 0);
    WriteReportInt(L"FgrRpt", L"IncludeSubmit", 1);
}

TEST(FamilyGroupRecord, RowMetricsOfEveryLayoutValue)
{
    const struct {
        int layout, first, line;
        const char* why;
    } cases[] = {{0, 240, 210, "standard"}, {1, 200, 165, "compact"},   {2, 185, 138, "most compact"},
                 {3, 240, 210, "a damaged value reads as standard"}, {-1, 240, 210, "a negative one too"}};
    for (const auto& c : cases) {
        const FgrRowMetrics m = FgrMetricsOfLayout(c.layout);
        EXPECT_EQ(m.first, c.first) << c.why;
        EXPECT_EQ(m.line, c.line) << c.why;
    }
}

// A family of twelve children with long notes and many citations.
struct BigFamily {
    LONG husband = 0, wife = 0, marriage = 0;
    std::vector<LONG> children;
    int paragraphs = 0;
    int citations = 0;
};

BigFamily BuildBigFamily(CollectFamily& f)
{
    BigFamily b;
    b.husband = f.Person(L"Henrik /Lindqvist/", 'M');
    b.wife = f.Person(L"Ingrid /Berg/", 'F');
    for (int k = 1; k <= 12; ++k)
        b.children.push_back(f.Person((L"Kind" + std::to_wstring(k) + L" /Lindqvist/").c_str(), k % 2 ? 'M' : 'F'));
    b.marriage = f.Couple(b.husband, b.wife, {});
    for (LONG c : b.children)
        f.Child(b.marriage, c);
    for (LONG c : b.children) {
        CIndividual ind;
        K5_GetRecord(c, kKindIndividual, &ind, 0, kNavExact);
        ind.GetBirth().GetDate().SetText(L"3 MAR 1890");
        ind.GetBirth().GetPlace().SetText(L"V\x00E4ster\x00E5s, V\x00E4stmanland, Sverige");
        K5_UpdateRecord(c, kKindIndividual, &ind, 0);
    }
    // Three pages of notes: paragraphs with a word each of its own.
    std::wstring note;
    for (int p = 1; p <= 60; ++p) {
        wchar_t word[16];
        swprintf(word, 16, L"Qp%02dz", p);
        note += std::wstring(word) + L" <I>began</I> the <B>season</B> at the farm by the lake, as the family "
                                     L"book tells it, with the harvest and the long winter after it.\r\n\r\n";
    }
    b.paragraphs = 60;
    K5_SetNoteText(b.husband, note.c_str(), 0, 0, kKindIndividual);
    // 25 citations of five sources: the children's births, the husband's name.
    std::vector<LONG> sources;
    for (int s = 1; s <= 5; ++s) {
        SourceRecord src;
        src.m_title = (L"Kyrkbok " + std::to_wstring(s)).c_str();
        sources.push_back(K5_AddRecord(kKindSource, 0, RecordRef(&src)));
    }
    auto cite = [&](LONG owner, char letter, int n) {
        CitationRecord c;
        c.m_nSource = sources[(size_t)n % sources.size()];
        c.m_nOwner = c.m_nOwner2 = owner;
        c.m_cOwner = letter;
        c.m_text = (L"sid. " + std::to_wstring(n)).c_str();
        c.m_nState = 0;
        K5_AddRecord(kKindCitation, 0, RecordRef(&c));
    };
    int n = 0;
    for (LONG c : b.children) {
        cite(c, 'B', ++n);
        cite(c, 'D', ++n);
    }
    cite(b.husband, 'I', ++n);
    b.citations = n;
    return b;
}

TEST(FamilyGroupRecord, EveryChildNoteParagraphAndSourceOnceOverThePages)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const BigFamily b = BuildBigFamily(f);
    ASSERT_EQ(b.citations, 25);
    ChooseFgrOptions(3);
    FamilyGroupReportParams p;
    p.recordType = 0;
    p.mrin = b.marriage;
    p.notesChoice = 3;
    TextLog log;
    CRecordingFgr report(&log, p);
    const int pages = DrawPages(report, log);
    ASSERT_GE(pages, 4) << "the family, its children, three pages of notes, the sources";
    // Each child in full once; a child split over two pages repeats its name once.
    for (size_t k = 0; k < b.children.size(); ++k) {
        const std::wstring name = L"Kind" + std::to_wstring(k + 1) + L" Lindqvist";
        int splits = 0;
        for (const auto& e : report.entries)
            splits += e.second[0] == 1 && e.second[1] == (int)k + 1 && e.second[2] > 0;
        EXPECT_EQ(CountExact(log, name), 1 + splits) << U8(name);
    }
    // Each note paragraph once.
    std::wstring all;
    for (const Page& pg : log.pages)
        all += Joined(pg) + L"----\n";
    int missing = 0;
    for (int q = 1; q <= b.paragraphs; ++q) {
        wchar_t word[16];
        swprintf(word, 16, L"Qp%02dz", q);
        const int n = CountContaining(log, word);
        EXPECT_EQ(n, 1) << "paragraph " << q << (n != 1 && missing++ == 0 ? "\n" + U8(all) : "");
    }
    // Each source number once, in the list's order.
    for (int s = 1; s <= b.citations; ++s) {
        wchar_t number[16];
        swprintf(number, 16, L"  %d. ", s);
        EXPECT_EQ(CountExact(log, number), 1) << "source " << s;
    }
    EXPECT_EQ(CountExact(log, L"  26. "), 0);
    // A child's birth row carries its footnote number after the date.
    EXPECT_GE(CountExact(log, L"1"), 1);
    // Any page alone: in reverse order and twice the pages say the same.
    std::vector<int> reverse;
    for (int pg = pages; pg >= 1; --pg)
        reverse.push_back(pg);
    TextLog again;
    CRecordingFgr second(&again, p);
    ASSERT_EQ(DrawPages(second, again, reverse), pages);
    for (int pg = 1; pg <= pages; ++pg)
        EXPECT_EQ(Joined(log.pages[(size_t)pg - 1]), Joined(again.pages[(size_t)pg - 1])) << "page " << pg;
    TextLog twice;
    CRecordingFgr third(&twice, p);
    ASSERT_EQ(DrawPages(third, twice, {2, 3, 2, 3}), pages);
    for (int pg = 2; pg <= 3; ++pg)
        EXPECT_EQ(Joined(log.pages[(size_t)pg - 1]), Joined(twice.pages[(size_t)pg - 1])) << "page " << pg;
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

TEST(FamilyGroupRecord, BlankFormInPortraitAndLandscape)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    ChooseFgrOptions(0);
    const struct {
        short paper, orientation;
        int firstPageChildren, secondPageChildren;
    } cases[] = {{DMPAPER_A4, DMORIENT_PORTRAIT, 3, 6}, {DMPAPER_A4, DMORIENT_LANDSCAPE, 1, 4}};
    for (const auto& c : cases) {
        const HDC printer = PrinterWithPaper(c.paper, c.orientation);
        ASSERT_NE(printer, nullptr);
        FamilyGroupReportParams p;
        p.recordType = 2;
        TextLog log;
        CRecordingFgr report(&log, p);
        EXPECT_EQ(DrawPages(report, log, {}, printer), 3);
        ::DeleteDC(printer);
        ASSERT_EQ(log.pages.size(), 3u);
        int onFirst = 0, onSecond = 0;
        for (const DrawnText& t : log.pages[0])
            onFirst += t.text == LoadStringText(IDS_FGR_CHILD_BLANK);
        for (const DrawnText& t : log.pages[1])
            onSecond += t.text == LoadStringText(IDS_FGR_CHILD_BLANK);
        EXPECT_EQ(onFirst, c.firstPageChildren) << "orientation " << c.orientation;
        // The direct-line caption of each spouse and child ends inside the
        // frame, whose right edge the form's note (right-aligned) gives.
        const std::wstring direct =
            LoadStringText(IDS_FGR_BLANK_CHECK1) + L" " + LoadStringText(IDS_FGR_BLANK_CHECK2);
        int right = 0, captions = 0;
        for (const DrawnText& t : log.pages[0])
            if (t.text == LoadStringText(IDS_FGR_BLANK_NOTE))
                right = t.x + t.cx;
        ASSERT_GT(right, 0);
        for (const DrawnText& t : log.pages[0])
            if (t.text == direct) {
                ++captions;
                EXPECT_LT(t.x + t.cx, right) << "caption at " << t.x << "," << t.y;
            }
        EXPECT_EQ(captions, 2 + c.firstPageChildren);
        EXPECT_EQ(onSecond, c.secondPageChildren) << "orientation " << c.orientation;
        EXPECT_TRUE(PageHas(log.pages[2], LoadStringText(IDS_FGR_BLANK_SOURCES)));
        EXPECT_EQ(CountExact(log, LoadStringText(IDS_FAMILY_GROUP_PROGRESS)), 3) << "the title without a number on every page";
    }
}

TEST(FamilyGroupRecord, FaultsMended)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG h = f.Person(L"Olof /Strand/", 'M'), w = f.Person(L"Maja /Strand/", 'F');
    const LONG child = f.Person(L"Nils /Strand/", 'M');
    const LONG m = f.Couple(h, w, {child});
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(h, kKindIndividual, &ind, 0, kNavExact), 1);
    const wchar_t* longDate = L"sometime in the long and very cold winter before the great flood of the valley";
    ind.GetBirth().GetDate().SetText(longDate);
    ASSERT_EQ(K5_UpdateRecord(h, kKindIndividual, &ind, 0), 1);
    SourceRecord src;
    src.m_title = L"Husf\x00F6rh\x00F6rsl\x00E4ngd";
    const LONG s = K5_AddRecord(kKindSource, 0, RecordRef(&src));
    CitationRecord c;
    c.m_nSource = s;
    c.m_nOwner = c.m_nOwner2 = h;
    c.m_cOwner = 'D';
    c.m_text = L"sid. 9";
    c.m_nState = 9;   // an applies-to code outside its range
    ASSERT_GT(K5_AddRecord(kKindCitation, 0, RecordRef(&c)), 0);
    K5_SetNoteText(child, L"Sailor.", 0, 0, kKindIndividual);
    ChooseFgrOptions(3, 1);
    FamilyGroupReportParams p;
    p.mrin = m;
    p.notesChoice = 3;
    TextLog log;
    CRecordingFgr report(&log, p);
    ASSERT_GE(DrawPages(report, log), 1);
    // The citation of code 9 is listed and marked as a general mark.
    std::wstring all;
    for (const Page& pg : log.pages)
        all += Joined(pg) + L"----\n";
    EXPECT_EQ(CountExact(log, L"  1. "), 1) << U8(all);
    // The death row's general mark stands raised after its caption, with no
    // "-" that would read "Died-1" as minus one: its top is the caption's top.
    EXPECT_EQ(CountExact(log, L"-1"), 0);
    const Page& first = log.pages.front();
    const auto died = std::find_if(first.begin(), first.end(), [](const DrawnText& d) { return d.text == L"Died"; });
    ASSERT_NE(died, first.end());
    const auto mark = std::find_if(first.begin(), first.end(), [&](const DrawnText& d) {
        return d.text == L"1" && d.x >= died->x + died->cx && d.x <= died->x + died->cx + 60;
    });
    ASSERT_NE(mark, first.end()) << "the general mark after the caption";
    EXPECT_EQ(mark->y, died->y);
    // The long date is fitted to its cell, never drawn whole over the caption.
    EXPECT_EQ(CountContaining(log, longDate), 0);
    // The child's notes are labelled with its number through a numbered insert.
    EXPECT_EQ(CountExact(log, L"CHILD 1"), 1) << U8(Joined(log.pages.back()));
    // A person printed as the only child of unknown parents shows in the child block.
    FamilyGroupReportParams alone;
    alone.rin = child;
    alone.asChild = 1;
    TextLog aloneLog;
    CRecordingFgr aloneReport(&aloneLog, alone);
    ASSERT_GE(DrawPages(aloneReport, aloneLog), 1);
    EXPECT_GE(CountExact(aloneLog, L"Nils Strand"), 1);
    // An empty family list: no page; previewed through the program's view
    // it says so rather than running 0 pages.
    ChooseFgrOptions(3, 1, 1);
    FamilyGroupReportParams list;
    TextLog listLog;
    CRecordingFgr listReport(&listLog, list);
    const size_t before = f.boxes.Boxes().size();
    EXPECT_EQ(DrawPages(listReport, listLog), 0);
    EXPECT_EQ(f.boxes.Boxes().size(), before);
    const ProgramView pv = ActiveProgramView();
    CMDIFrameWnd* frame = pv.frame;
    CView* view = pv.view;
    ASSERT_NE(view, nullptr);
    PrintHostOf(view)->SetPrintObject(WithSheetHost(new CRecordingFgr(&listLog, list)));
    SetReportState(ReportState::Idle);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_FALSE(frame->IsInPreviewMode());
    PrintHostOf(view)->SetPrintObject(nullptr);
    ASSERT_GT(f.boxes.Boxes().size(), before);
    EXPECT_EQ(f.boxes.Boxes()[before].text, LoadStringText(IDS_PRINT_REFUSED));
}

// A citation kept once per fact (as an import leaves a citation shared by
// several facts) is one footnote: the birth and the death cite the same
// page of one source through two records and carry the same number, in
// the family group record and in the individual summary.
TEST(FamilyGroupRecord, TheSameCitationOnTwoFactsIsOneFootnote)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    const LONG h = f.Person(L"Olof /Strand/", 'M'), w = f.Person(L"Maja /Strand/", 'F');
    const LONG m = f.Couple(h, w, {});
    CIndividual ind;
    ASSERT_EQ(K5_GetRecord(h, kKindIndividual, &ind, 0, kNavExact), 1);
    ind.GetBirth().GetDate().SetText(L"1 MAY 1801");
    ind.GetDeath().GetDate().SetText(L"2 JUN 1870");
    ASSERT_EQ(K5_UpdateRecord(h, kKindIndividual, &ind, 0), 1);
    SourceRecord src;
    src.m_title = L"Husf\x00F6rh\x00F6rsl\x00E4ngd";
    const LONG s = K5_AddRecord(kKindSource, 0, RecordRef(&src));
    struct Cite {
        char letter;
        const wchar_t* page;
    };
    for (const Cite& c : {Cite{'B', L"sid. 9"}, Cite{'D', L"sid. 9"}, Cite{'D', L"sid. 10"}}) {
        CitationRecord rec;
        rec.m_nSource = s;
        rec.m_nOwner = rec.m_nOwner2 = h;
        rec.m_cOwner = c.letter;
        rec.m_text = c.page;
        rec.m_nState = 3;   // the whole fact
        ASSERT_GT(K5_AddRecord(kKindCitation, 0, RecordRef(&rec)), 0);
    }
    ChooseFgrOptions(3, 1);
    FamilyGroupReportParams p;
    p.mrin = m;
    p.notesChoice = 3;
    TextLog log;
    CRecordingFgr report(&log, p);
    ASSERT_GE(DrawPages(report, log), 1);
    std::wstring all;
    for (const Page& pg : log.pages)
        all += Joined(pg) + L"----\n";
    EXPECT_EQ(CountExact(log, L"  1. "), 1) << U8(all);
    EXPECT_EQ(CountExact(log, L"  2. "), 1) << U8(all);
    EXPECT_EQ(CountExact(log, L"  3. "), 0) << "sid. 9 twice is one footnote\n" << U8(all);
    EXPECT_EQ(CountContaining(log, L"sid. 9"), 1) << U8(all);
    // The individual summary of the husband numbers them alike.
    WriteReportInt(L"IndRpt", L"Source", 1);
    WriteReportInt(L"IndRpt", L"ListOpt", 0);
    NextRun().startRIN = h;
    TextLog summaryLog;
    CRecording<CIndividualSummaryReport> summary(&summaryLog);
    ASSERT_GE(DrawPages(summary, summaryLog), 1);
    EXPECT_EQ(CountExact(summaryLog, L"2. "), 1);
    EXPECT_EQ(CountExact(summaryLog, L"3. "), 0) << U8(Joined(summaryLog.pages[0]));
    EXPECT_EQ(CountContaining(summaryLog, L"sid. 9"), 1);
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

TEST(FamilyGroupRecord, SampleFamilyPrintedPreviewedAndWrittenAsRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG root = K5_GetHeaderDword730();
    const LONG tenChildren = GetParentFamily(GetParentFamily(root).father).marriage;
    ASSERT_GT(tenChildren, 0);
    const ProgramView pv = ActiveProgramView();
    CMDIFrameWnd* frame = pv.frame;
    CView* view = pv.view;
    ASSERT_NE(view, nullptr);
    ChooseFgrOptions(3);
    FamilyGroupReportParams p = FamilyGroupParamsFromSettings(ReportSettingsSnapshot::Read(), tenChildren, 0);
    // Printed on the PDF printer, previewed and written as RTF through the
    // program's view.
    TextLog printed;
    PrintThroughView(view, frame, new CRecordingFgr(&printed, p));
    ASSERT_GE(printed.pages.size(), 1u);
    const std::wstring page = Joined(printed.pages[0]);
    for (const wchar_t* name : {L"\x039D\x03B9\x03BA\x03CC\x03BB\x03B1\x03BF\x03C2 Lef\x00E8vre",
                                L"\x5C71\x7530 \x82B1\x5B50", L"H\x00E9l\x00E8ne Lef\x00E8vre",
                                // the family file's submitter in the frame of the family's first page
                                L"H\x00E9l\x00E8ne Lef\x00E8vre-Kim", L"helene@example.org", L"69004 Lyon"})
        EXPECT_NE(page.find(name), std::wstring::npos) << U8(name) << " in\n" << U8(page);
    // Page breaks fall between children: below the children's heading every
    // spouse row has its marriage row on the same page, also on the first
    // page above the submitter frame.
    const std::set<std::wstring> married{LoadStringText(IDS_FGR_MARRIED), LoadStringText(IDS_FGR_MARRIED_FEMALE)};
    const std::wstring spouse = LoadStringText(IDS_FAM_LABEL_SPOUSE), heading = LoadStringText(IDS_FGR_CHILDREN_ORDER);
    for (size_t pg = 0; pg < printed.pages.size(); ++pg) {
        const Page& texts = printed.pages[pg];
        const auto head = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == heading; });
        if (head == texts.end())
            continue;
        int spouses = 0, marriages = 0;
        for (const DrawnText& t : texts) {
            spouses += t.y < head->y && t.text == spouse;
            marriages += t.y < head->y && married.count(t.text);
        }
        EXPECT_GT(spouses, 0) << "page " << pg + 1;
        EXPECT_EQ(spouses, marriages) << "page " << pg + 1 << ":\n" << U8(Joined(texts));
    }
    TextLog previewed;
    PreviewThroughView(view, frame, new CRecordingFgr(&previewed, p), L"preview-fgr.png");
    ASSERT_GE(previewed.pages.size(), 1u);
    EXPECT_EQ(Joined(previewed.pages[0]), page) << "the preview draws what the printer drew";
    // Print pressed in the preview: the print draws the preview's collection.
    TextLog reused;
    PreviewThenPrintThroughView(view, frame, new CRecordingFgr(&reused, p));
    EXPECT_EQ(reused.collections, 1) << "collected for the preview only";
    ASSERT_EQ(reused.pages.size(), printed.pages.size());
    EXPECT_EQ(Joined(reused.pages.back()), Joined(printed.pages.back()));
    RtfOpens opens;
    TextLog written;
    auto* rtf = new CRecordingFgr(&written, p);
    rtf->m_rtfPath = CheckFolder() + L"\\fgr.rtf";
    ::DeleteFileW(rtf->m_rtfPath.c_str());
    WriteRtfThroughView(view, frame, rtf);
    EXPECT_EQ(opens.Count(), 1u);
    // The footnote marks after a caption and after a name stand raised in
    // the RTF as on paper, not small on the line.
    {
        const std::string bytes = testpaths::ReadFileBytes(CheckFolder() + L"\\fgr.rtf");
        EXPECT_NE(bytes.find("Born}{\\super"), std::string::npos) << "the birth caption's mark raised";
        EXPECT_NE(bytes.find("Lef\\'e8vre}{\\super"), std::string::npos) << "a name's mark raised";
    }

    // The blank form printed after it: the newest job of the title.
    FamilyGroupReportParams blank;
    blank.recordType = 2;
    TextLog blankPrinted;
    PrintThroughView(view, frame, new CRecordingFgr(&blankPrinted, blank));
    EXPECT_EQ(blankPrinted.pages.size(), 3u);
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);

    ExpectedTexts expect;
    expect.key = L"fgr";
    expect.job = LoadStringText(IDS_FAMILY_GROUP_RECORD);
    expect.older = -1;   // the blank form and other tests' records print later in the run
    expect.artefact = L"report-fgr";
    // The word processor opens the RTF file on as many pages as were printed.
    expect.pages = (int)printed.pages.size();
    expect.pdfTexts = {L"H\x00E9l\x00E8ne Lef\x00E8vre", L"Zo\x00EB Lef\x00E8vre", LoadStringText(IDS_FAMILY_GROUP_PROGRESS)};
    expect.rtfTexts = expect.pdfTexts;
    // Greek and CJK names print in a face that has them, on paper as in RTF.
    for (const wchar_t* t : {L"\x039D\x03B9\x03BA\x03CC\x03BB\x03B1\x03BF\x03C2", L"\x82B1\x5B50", L"\x592A\x90CE"}) {
        expect.pdfTexts.push_back(t);
        expect.rtfTexts.push_back(t);
    }
    expect.rtfTexts.push_back(L"\x0410\x043D\x043D\x0430");
    WriteExpectedTexts(expect);
    ExpectedTexts blankExpect;
    blankExpect.key = L"fgr-blank";
    blankExpect.job = LoadStringText(IDS_FAMILY_GROUP_RECORD);
    blankExpect.artefact = L"report-fgr-blank";
    blankExpect.older = -1;   // other tests' records print later in the run
    blankExpect.pages = 3;
    blankExpect.pdfTexts = {LoadStringText(IDS_FAMILY_GROUP_PROGRESS), LoadStringText(IDS_FGR_CHILD_BLANK), LoadStringText(IDS_FGR_BLANK_SOURCES)};
    WriteExpectedTexts(blankExpect);
}

}   // namespace
