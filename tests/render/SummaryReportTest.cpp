// tests/render/SummaryReportTest.cpp
// The individual summary and the scrapbook in the started program: a
// person of three and more pages (24 cited events, parents, two marriages,
// a three-line address, long notes) whose every row, paragraph and source
// is drawn once, also with the family group record's legend reserve, and
// whose later pages drawn alone carry the numbers of a whole run; the
// faults mended (title marks without sources, a wide event title, a run for
// a selection that is missing); the scrapbook of 14 pictures of four kinds
// (one file missing) on three pages of 2 x 3 cells, a person without
// pictures on one titled page, a picture size of 0, and a person with more
// than 255 pages; both reports printed, previewed and written as RTF from
// the Reports sheet on the sample family (read back by render_check.py).
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/SummaryCollect.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/MediaItem.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "lang/ids/app.h"
#include "lang/ids/summary.h"
#include "media/ImageBitmap.h"
#include "media/ImageFile.h"
#include "media/LocateFileDlg.h"
#include "media/MediaItems.h"
#include "media/ScrapbookItems.h"
#include "render/ScrapbookReport.h"
#include "render/SummaryReport.h"
#include "reports/framework/ReportSettings.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/DialogAnswer.h"
#include "tests/ui/UiTestSupport.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>
#include <map>

using collecttest::CollectFamily;
using collecttest::EntryFamily;
using namespace rendertest;

namespace {

void SetInd(const wchar_t* key, int value) { WriteReportInt(L"IndRpt", key, value); }
void SetScrap(const wchar_t* key, int value) { WriteReportInt(L"ScrapRpt", key, value); }

// The summary's options as a user leaves them: each test states the ones
// it depends on, whatever an earlier test chose.
void ChooseSummaryOptions()
{
    for (const auto& [key, value] : std::initializer_list<std::pair<const wchar_t*, int>>{
             {L"ListOpt", 0}, {L"Notes", 1}, {L"Source", 1}, {L"Contact", 1}, {L"PhotoOpt", 0}, {L"SuppressRIN", 0},
             {L"Confident", 0}, {L"ParInd", 0}, {L"RelInd", 0}, {L"PageTM", 300}, {L"PageBM", 300}})
        SetInd(key, value);
    WriteReportInt(L"FgrRpt", L"RelInd", 0);
    WriteReportInt(L"FgrRpt", L"ParInd", 0);
}

// How many drawn texts contain the part.
int CountHaving(const TextLog& log, const std::wstring& part)
{
    int n = 0;
    for (const Page& p : log.pages)
        for (const DrawnText& t : p)
            n += t.text.find(part) != std::wstring::npos;
    return n;
}

const wchar_t kNote[] =
    L"The family kept an inn at the crossing for three generations, <I>The Crown and Anchor</I>, where the "
    L"coaches from the north changed horses and the post was sorted before dawn every day of the year.\r\n\r\n"
    L"Letters kept in a tin box tell of a flood, a fire in the stables and a wedding feast that lasted four "
    L"days; the eldest son wrote them all down in a careful hand, page after page, until the box was full.";

// A person whose summary runs over three pages and more.
struct LongPerson {
    LONG person = 0, father = 0, mother = 0, wife1 = 0, wife2 = 0;
    int citations = 0;
    int events = 24;
};

LongPerson MakeLongPerson(EntryFamily& f)
{
    LongPerson d;
    d.person = f.Person(L"Jean-Baptiste /Lef\u00E8vre/", 'M');
    d.father = f.Person(L"Pierre /Lef\u00E8vre/", 'M');
    d.mother = f.Person(L"\u039D\u03B9\u03BA\u03BF\u03BB\u03AD\u03C4\u03B1 /Papadopoulou/", 'F');
    f.Couple(d.father, d.mother, {d.person});
    d.wife1 = f.Person(L"Anna /Marchand/", 'F');
    d.wife2 = f.Person(L"\u82B1\u5B50 /\u5C71\u7530/", 'F');
    const LONG m1 = f.Couple(d.person, d.wife1), m2 = f.Couple(d.person, d.wife2);
    f.Edit(d.person, [](CIndividual& i) {
        i.GetBirth().GetDate() = collecttest::Day(1801, 3, 4);
        i.GetDeath().GetDate() = collecttest::Day(1870, 11, 2);
        i.SetNameText(L"Tall, with a scar above the left eye", kNamePhysicalDescription, 1);
        i.SetAddressName(L"Maison Lef\u00E8vre");
        i.SetAddressLine1(L"12 rue des Coches");
        i.SetAddressLine2(L"Hall 2\r\nFloor 3\r\nDoor 4");
        i.SetAddressCity(L"Rouen");
        i.SetPhone(L"+33 2 35 00 00 00");
    });
    f.Cite(d.person, 'I', L"Civil register of Rouen");
    f.Cite(d.person, 'I', L"Family bible");
    f.Cite(d.person, 'B', L"Baptism book");
    d.citations = 3;
    std::vector<std::wstring> s(12, L"%1 did %6.");
    const LONG type = f.EventType(L"Deed", s, true);
    for (int k = 1; k <= d.events; ++k) {
        const LONG e = f.Event(d.person, 'I', type, nullptr, nullptr, (L"deed number " + std::to_wstring(k)).c_str());
        f.Cite(e, 'U', (L"Notary's act " + std::to_wstring(k)).c_str());
        ++d.citations;
    }
    f.Cite(m1, 'M', L"Marriage register, first");
    f.Cite(m2, 'M', L"Marriage register, second");
    d.citations += 2;
    std::wstring note;
    for (int k = 0; k < 4; ++k)
        note += std::wstring(kNote) + L" Paragraph mark " + std::to_wstring(k) + L".\r\n\r\n";
    note += L"Closing word Zanzibar.";
    K5_SetNoteText(d.person, note.c_str(), 0, 0, kKindIndividual);
    return d;
}

// Every row, paragraph and source of the long person once over the pages.
void ExpectEachOnce(const TextLog& log, const LongPerson& d)
{
    for (int k = 1; k <= d.events; ++k)
        EXPECT_EQ(CountExact(log, L"deed number " + std::to_wstring(k)), 1) << "event row " << k;
    for (int n = 1; n <= d.citations; ++n)
        EXPECT_EQ(CountExact(log, std::to_wstring(n) + L". "), 1) << "source " << n;
    for (const wchar_t* t : {L"Anna Marchand", L"\u5C71\u7530 \u82B1\u5B50", L"Pierre Lef\u00E8vre", L"Door 4",
                             L"Hall 2", L"Floor 3", L"12 rue des Coches"})
        EXPECT_EQ(CountHaving(log, t), 1) << U8(t);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(CountHaving(log, L"Paragraph mark " + std::to_wstring(k)), 1) << "note paragraph " << k;
    EXPECT_EQ(CountHaving(log, L"Zanzibar"), 1) << "the notes' last line";
}

TEST(IndividualSummary, EveryRowParagraphAndSourceOnceAndLaterPagesAloneKeepTheirNumbers)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LongPerson d = MakeLongPerson(f);
    NextRun().startRIN = d.person;
    // Without and with the family group record's legend reserve.
    for (int legend : {0, 1}) {
        SCOPED_TRACE(legend ? "with the legend reserve" : "without the legend reserve");
        ChooseSummaryOptions();
        WriteReportInt(L"FgrRpt", L"RelInd", legend);
        TextLog log;
        CRecording<CIndividualSummaryReport> report(&log);
        const int pages = DrawPages(report, log);
        ASSERT_GE(pages, 3);
        ExpectEachOnce(log, d);
        // Each page's header carries its own number, filled into the
        // translator's string by position.
        for (int p = 1; p <= pages; ++p)
            EXPECT_EQ(CountExact(log, L"Page " + std::to_wstring(p)), 1) << "header of page " << p;
        // A page drawn alone, after the person's first, draws what the run
        // drew: the same rows, footnote marks and source numbers.
        TextLog alone;
        CRecording<CIndividualSummaryReport> again(&alone);
        ASSERT_EQ(DrawPages(again, alone, {3, 2}), pages);
        for (int p : {2, 3})
            EXPECT_EQ(Joined(alone.pages[(size_t)p - 1]), Joined(log.pages[(size_t)p - 1])) << "page " << p;
    }
    ChooseSummaryOptions();
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

TEST(IndividualSummary, FaultsMended)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    ChooseSummaryOptions();
    const LONG p = f.Person(L"Marie /Dupont/", 'F');
    f.Cite(p, 'I', L"Census");
    f.Cite(p, 'I', L"Letters");
    const std::wstring wide = L"An exceedingly long event title that has no abbreviation whatever";
    std::vector<std::wstring> s(12, L"%1 did %6.");
    f.Event(p, 'I', f.EventType(wide.c_str(), s, true), nullptr, nullptr, L"something");
    NextRun().startRIN = p;
    // The title marks point to the sources list: printed only with it.
    struct Case {
        int source;
        int marks;   // texts "1" and ",2" after the title
    };
    for (const Case& c : {Case{1, 2}, Case{0, 0}}) {
        SetInd(L"Source", c.source);
        TextLog log;
        CRecording<CIndividualSummaryReport> report(&log);
        ASSERT_EQ(DrawPages(report, log), 1);
        EXPECT_EQ(CountExact(log, L"1") + CountExact(log, L",2"), c.marks) << "Source " << c.source;
        // The wide title is cut to its column instead of running into the dates.
        EXPECT_EQ(CountExact(log, wide), 0);
        EXPECT_EQ(CountHaving(log, wide.substr(0, 14)), 1);
    }
    // A run for the selection without one: a message, no empty run.
    SetInd(L"ListOpt", 1);
    const size_t before = f.boxes.Boxes().size();
    TextLog log;
    CRecording<CIndividualSummaryReport> report(&log);
    EXPECT_EQ(DrawPages(report, log), 0);
    ASSERT_EQ(f.boxes.Boxes().size(), before + 1);
    EXPECT_EQ(f.boxes.Boxes().back().text, LoadStringText(IDS_SUM_NO_SELECTION));
    // With individuals marked in the individual list: each, in record order.
    const LONG q = f.Person(L"Анна /Иванова/", 'F');
    auto selection = std::make_unique<CSearchFilter>();
    selection->CreateSet(CSearchFilter::kResultSet, q + 1);
    selection->Select(CSearchFilter::kResultSet, q, 1);
    selection->Select(CSearchFilter::kResultSet, p, 1);
    selection->SetCount(CSearchFilter::kResultSet, 2);
    SetDocumentSelection(std::move(selection));
    TextLog both;
    CRecording<CIndividualSummaryReport> listed(&both);
    ASSERT_EQ(DrawPages(listed, both), 2);
    EXPECT_TRUE(PageHas(both.pages[0], L"Marie Dupont"));
    EXPECT_TRUE(PageHas(both.pages[1], L"Анна Иванова"));
    SetDocumentSelection(nullptr);
    ChooseSummaryOptions();
}

// Three generations whose marriage and family-link numbers differ (the
// parents' family of one person is not the link of the same number): each
// person's summary names his own parents, his spouses and the children of
// each marriage, and no other person of the family.
TEST(IndividualSummary, ParentsSpousesAndChildrenOfThreeGenerations)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    ChooseSummaryOptions();
    SetInd(L"ParInd", 1);
    struct Member {
        std::wstring name;   // as the summary prints it
        LONG rin;
    };
    std::vector<Member> people;
    auto add = [&](const wchar_t* slashName, char sex) {
        const LONG r = f.Person(slashName, sex);
        std::wstring shown = slashName;
        shown.erase(std::remove(shown.begin(), shown.end(), L'/'), shown.end());
        people.push_back(Member{shown, r});
        return r;
    };
    const LONG grandfather = add(L"Olof /Berg/", 'M'), grandmother = add(L"Kerstin /Dahl/", 'F');
    const LONG father = add(L"Nils /Berg/", 'M'), aunt = add(L"Elin /Berg/", 'F');
    const LONG mother = add(L"Sigrid /Ek/", 'F'), second = add(L"Ingrid /Holm/", 'F');
    const LONG son = add(L"Johan /Berg/", 'M'), daughter = add(L"Maja /Berg/", 'F'), half = add(L"Per /Berg/", 'M');
    const LONG sonWife = add(L"Anna /Lund/", 'F'), grandson = add(L"Erik /Berg/", 'M');
    f.Couple(grandfather, grandmother, {father, aunt});
    f.Couple(father, mother, {son, daughter});
    f.Couple(father, second, {half});
    f.Couple(son, sonWife, {grandson});
    // Whom each summary must name besides the person.
    const std::map<LONG, std::vector<LONG>> kin = {
        {grandfather, {grandmother, father, aunt}},
        {grandmother, {grandfather, father, aunt}},
        {father, {grandfather, grandmother, mother, son, daughter, second, half}},
        {aunt, {grandfather, grandmother}},
        {mother, {father, son, daughter}},
        {second, {father, half}},
        {son, {father, mother, sonWife, grandson}},
        {daughter, {father, mother}},
        {half, {father, second}},
        {sonWife, {son, grandson}},
        {grandson, {son, sonWife}},
    };
    for (const Member& who : people) {
        SCOPED_TRACE(U8(who.name));
        NextRun().startRIN = who.rin;
        TextLog log;
        CRecording<CIndividualSummaryReport> report(&log);
        ASSERT_GE(DrawPages(report, log), 1);
        std::wstring all;
        for (const Page& p : log.pages)
            all += Joined(p);
        const std::vector<LONG>& named = kin.at(who.rin);
        for (const Member& other : people) {
            if (other.rin == who.rin)
                continue;
            const bool wanted = std::find(named.begin(), named.end(), other.rin) != named.end();
            EXPECT_EQ(CountHaving(log, other.name) > 0, wanted)
                << U8(other.name) << (wanted ? " missing" : " printed") << "\n" << U8(all);
        }
    }
    // The children stand under their own parents' marriage.
    NextRun().startRIN = father;
    TextLog log;
    CRecording<CIndividualSummaryReport> report(&log);
    ASSERT_GE(DrawPages(report, log), 1);
    auto rowOf = [&](const wchar_t* name) {
        for (const DrawnText& t : log.pages[0])
            if (t.text.find(name) != std::wstring::npos)
                return t.y;
        return 0;
    };
    EXPECT_GT(rowOf(L"Sigrid Ek"), rowOf(L"Johan Berg"));
    EXPECT_GT(rowOf(L"Maja Berg"), rowOf(L"Ingrid Holm"));
    EXPECT_GT(rowOf(L"Ingrid Holm"), rowOf(L"Per Berg"));
    EXPECT_EQ(CountExact(log, LoadStringText(IDS_ENTRY_CHILDREN)), 2) << "one label per marriage with children";
    // The same summary printed from the Reports sheet and written as RTF:
    // render_check.py reads both back for the parents and the children.
    const ProgramView shown = FamilyViewOn(father);
    ASSERT_NE(shown.view, nullptr);
    CMDIFrameWnd* frame = shown.frame;
    CView* view = shown.view;
    ASSERT_TRUE(RunFromSheet(view, frame, 6, SheetButton::kPrint, nullptr));
    const std::wstring rtf = CheckFolder() + L"\\report-summary-kin.rtf";
    RtfOpens opens;
    EXPECT_TRUE(RunFromSheet(view, frame, 6, SheetButton::kRtf, nullptr, rtf));
    EXPECT_EQ(opens.Count(), 1u) << "the RTF file is written and opened";
    ExpectedTexts expect;
    expect.key = L"report-summary-kin";
    expect.job = LoadStringText(IDS_RPT_TITLE_SUMMARY);
    expect.artefact = expect.key;
    expect.older = -1;
    expect.pdfTexts = {L"Olof Berg", L"Kerstin Dahl", L"Sigrid Ek", L"Ingrid Holm", L"Johan Berg", L"Maja Berg",
                       L"Per Berg"};
    expect.rtfTexts = expect.pdfTexts;
    WriteExpectedTexts(expect);
    ChooseSummaryOptions();
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

// ---- Scrapbook ------------------------------------------------------------------------------

// Picture files of four kinds in the folder (each a coloured square with
// a stripe), the items of the owner's scrapbook pointing to them in order,
// `missing` of them to a file that is not there.
void AddScrapbookPictures(LONG owner, const std::wstring& folder, int count, int missing = -1)
{
    const wchar_t* ext[4] = {L".png", L".jpg", L".gif", L".tif"};
    const int32_t kinds[4] = {kImgFormatPng, kImgFormatJpeg, kImgFormatGif, kImgFormatTiff};
    std::vector<std::unique_ptr<CMediaItem>> items;
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\picture" + std::to_wstring(i + 1) + ext[i % 4];
        if (i != missing && i < 8) {
            CImageBitmap bmp;
            bmp.Allocate(120 + 10 * i, 90, 0xFF000000u | (0x203040u * (uint32_t)(i + 1)));
            for (int y = 40; y < 50; ++y)
                for (int x = 0; x < bmp.m_width; ++x)
                    bmp.At(x, y) = 0xFFFFFFFFu;
            ASSERT_EQ(SaveImageFile(path.c_str(), bmp, kinds[i % 4], 24), 1) << U8(path);
        }
        auto item = std::make_unique<CMediaItem>();
        item->m_cType = 'P';
        item->m_nFlags = kMediaFlagScrapbook;
        // Pictures 9 on show the first eight files again.
        item->m_path = i == missing ? (folder + L"\\gone.png").c_str()
                                    : i < 8 ? path.c_str()
                                            : (folder + L"\\picture" + std::to_wstring(i % 8 + 1) + ext[(i % 8) % 4]).c_str();
        item->m_title = (L"Picture " + std::to_wstring(i + 1)).c_str();
        item->m_note = (L"Taken at the inn, summer " + std::to_wstring(1900 + i)).c_str();
        item->m_nOwner = owner;
        item->m_nOwnerKind = (uint8_t)CodeOf(kKindIndividual);
        items.push_back(std::move(item));
    }
    for (size_t i = 0; i + 1 < items.size(); ++i)
        items[i]->m_pNext = items[i + 1].get();
    ASSERT_NE(0, SetMediaItems(owner, items.front().get(), kKindIndividual));
    for (auto& item : items)
        item->m_pNext = nullptr;
}

// Cancel in the program's dialog that asks where a missing picture has
// gone, as a user who cannot find it; counts the times it came.
int g_locateDialogs = 0;
void CancelLocateDialog()
{
    uitest::AnswerDialog([](HWND h) { return dynamic_cast<CLocateFileDlg*>(CWnd::FromHandlePermanent(h)) != nullptr; },
                         [](HWND h) {
                             ++g_locateDialogs;
                             ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                         },
                         20000);
}

void ChooseScrapbookOptions()
{
    for (const auto& [key, value] : std::initializer_list<std::pair<const wchar_t*, int>>{
             {L"ListOpt", 0}, {L"Across", 2}, {L"Down", 3}, {L"Caption", 1}, {L"CapPos", 1}, {L"FN", 1},
             {L"Descr", 1}, {L"Box", 1}, {L"PhotoX", 1000}, {L"PhotoY", 1000}, {L"PhotoUse", 1}, {L"UseName", 1}})
        SetScrap(key, value);
}

TEST(Scrapbook, FourteenPicturesOnThreePagesAndAPersonWithoutPictures)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    ChooseScrapbookOptions();
    const LONG p = f.Person(L"\u00C9lodie /Marchand/", 'F');
    AddScrapbookPictures(p, f.dir.Path(), 14, 4);
    NextRun().startRIN = p;
    // The picture's largest width of 0 is taken as 1 (no division by 0).
    for (int photoX : {1000, 0}) {
        SCOPED_TRACE(photoX);
        SetScrap(L"PhotoX", photoX);
        const int before = g_locateDialogs;
        CancelLocateDialog();
        TextLog log;
        CRecording<CScrapbookReport> report(&log);
        ASSERT_EQ(DrawPages(report, log), 3) << "14 pictures at 2 x 3";
        for (int k = 1; k <= 14; ++k) {
            const int page = (k - 1) / 6;
            EXPECT_EQ(CountExact(log, L"Picture " + std::to_wstring(k)), 1) << k;
            bool here = false;
            for (const DrawnText& t : log.pages[(size_t)page])
                here = here || t.text == L"Picture " + std::to_wstring(k);
            EXPECT_TRUE(here) << "picture " << k << " on page " << page + 1;
        }
        for (int k = 1; k <= 3; ++k)
            EXPECT_TRUE(PageHas(log.pages[(size_t)k - 1], L"\u00C9lodie Marchand")) << "title of page " << k;
        EXPECT_EQ(CountExact(log, L"Page 3"), 1);
        // The missing file is asked for once, however many pages show the person.
        EXPECT_EQ(g_locateDialogs, before + 1);
        EXPECT_TRUE(f.boxes.Boxes().empty());
    }
    SetScrap(L"PhotoX", 1000);
    const LONG none = f.Person(L"Ingen /Bild/", 'M');
    NextRun().startRIN = none;
    TextLog log;
    CRecording<CScrapbookReport> report(&log);
    ASSERT_EQ(DrawPages(report, log), 1);
    EXPECT_TRUE(PageHas(log.pages[0], L"Ingen Bild")) << "one titled page";
    EXPECT_FALSE(PageHas(log.pages[0], L"Picture"));
}

TEST(Scrapbook, APersonOfMoreThan255PagesNumbersThemAll)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    ChooseScrapbookOptions();
    SetScrap(L"Across", 1);
    SetScrap(L"Down", 1);
    const LONG p = f.Person(L"Many /Pictures/", 'M');
    AddScrapbookPictures(p, f.dir.Path(), 260);
    NextRun().startRIN = p;
    TextLog log;
    CRecording<CScrapbookReport> report(&log);
    ASSERT_EQ(DrawPages(report, log, {258}), 260);
    EXPECT_TRUE(PageHas(log.pages[257], L"Picture 258")) << U8(Joined(log.pages[257]));
    EXPECT_EQ(CountExact(log, L"Page 258"), 1);
    ChooseScrapbookOptions();
}

// ---- From the Reports sheet -------------------------------------------------------------------

// A citation of a new source on the owner's fact, as the citation dialog adds it.
void CiteFact(LONG owner, char letter, const wchar_t* title, const wchar_t* page)
{
    SourceRecord s;
    s.m_title = title;
    CitationRecord c;
    c.m_nSource = K5_AddRecord(kKindSource, 0, RecordRef(&s));
    c.m_nOwner = c.m_nOwner2 = owner;
    c.m_cOwner = letter;
    c.m_text = page;
    ASSERT_GT(K5_AddRecord(kKindCitation, 0, RecordRef(&c)), 0);
}

std::vector<std::wstring> g_opened;
void RecordOpen(const wchar_t* path) { g_opened.push_back(path); }

// The sample family's summary and scrapbook as a user makes them: the
// Reports sheet's summary and scrapbook pages on the first person of the
// family view, printed (the print dialog answered), previewed and written
// as RTF through the save dialog. render_check.py reads the PDF and RTF
// files back: page 1 kept as report-summary.png and report-scrapbook.png,
// the summary's RTF through LibreOffice as report-summary-rtf.png.
TEST(SummaryAndScrapbook, SampleFamilyFromTheSheet)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
    uitest::Pump(100);
    CView* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    const LONG root = K5_GetHeaderDword730();
    ASSERT_GT(root, 0);
    CIndividual person;
    ASSERT_EQ(K5_GetRecord(root, kKindIndividual, &person, 0, kNavExact), 1);
    const std::wstring name = person.FormatDisplayName(0, 100, 0, nullptr).GetString();
    // The person's notes, sources and pictures, as a user adds them.
    K5_SetNoteText(root, kNote, 0, 0, kKindIndividual);
    CiteFact(root, 'I', L"Civil register of Shanghai", L"vol. 3, p. 41");
    CiteFact(root, 'B', L"\u6237\u7C4D\u7C3F", L"p. 7");
    AddScrapbookPictures(root, f.dir.Path(), 14);
    view->SendMessage(kMsgShowFamily, 0, (LPARAM)root);
    uitest::Pump(50);
    ASSERT_EQ((LONG)view->SendMessage(kMsgSelectedIndividual, 0, 0), root);
    ChooseSummaryOptions();
    ChooseScrapbookOptions();
    const RtfOpenHook oldHook = SetRtfOpenHook(RecordOpen);
    g_opened.clear();
    struct Run {
        int tab;
        const wchar_t* key;
        UINT job;
        int pages;
    };
    std::vector<ExpectedTexts> expected;
    for (const Run& r : {Run{6, L"report-summary", IDS_RPT_TITLE_SUMMARY, 0}, Run{7, L"report-scrapbook",
                                                                                IDS_SCRAP_REPORT_TITLE, 3}}) {
        SetSavedPageCount(0);
        ASSERT_TRUE(RunFromSheet(view, frame, r.tab, SheetButton::kPrint, nullptr)) << U8(r.key);
        const int pages = GetSavedPageCount();
        ASSERT_GE(pages, 1) << U8(r.key);
        if (r.pages)
            EXPECT_EQ(pages, r.pages) << U8(r.key);
        const std::wstring shot = std::wstring(L"preview-") + (r.tab == 6 ? L"summary" : L"scrapbook") + L".png";
        EXPECT_TRUE(RunFromSheet(view, frame, r.tab, SheetButton::kPreview, nullptr, L"", shot.c_str())) << U8(r.key);
        EXPECT_EQ(GetSavedPageCount(), pages) << "the preview has the printed pages";
        const std::wstring rtf = CheckFolder() + L"\\" + r.key + L".rtf";
        const size_t opened = g_opened.size();
        EXPECT_TRUE(RunFromSheet(view, frame, r.tab, SheetButton::kRtf, nullptr, rtf)) << U8(r.key);
        ASSERT_EQ(g_opened.size(), opened + 1) << "the RTF file is written and opened";
        if (r.tab == 7) {
            // The scrapbook's texts flow in table cells with their pictures:
            // nothing stands at a page position.
            const std::string bytes = testpaths::ReadFileBytes(rtf);
            EXPECT_NE(bytes.find("\\trowd"), std::string::npos) << "rows of cells";
            EXPECT_NE(bytes.find("\\pict"), std::string::npos) << "the pictures";
            EXPECT_EQ(bytes.find("\\posx"), std::string::npos) << "no positioned frame";
            EXPECT_EQ(bytes.find("\\shp"), std::string::npos) << "no positioned shape";
        }
        ExpectedTexts expect;
        expect.key = r.key;
        expect.job = LoadStringText(r.job);
        expect.artefact = r.key;
        expect.pages = pages;
        expect.pdfTexts = {name};
        if (r.tab == 6) {
            expect.pdfTexts.push_back(LoadStringText(IDS_NOTES));
            expect.pdfTexts.push_back(L"The Crown and Anchor");
            expect.pdfTexts.push_back(L"Civil register of Shanghai");
        } else {
            expect.pdfTexts.push_back(L"Picture 1");
            expect.pdfTexts.push_back(L"Picture 6");
        }
        expect.rtfTexts = expect.pdfTexts;
        expected.push_back(expect);
    }
    SetRtfOpenHook(oldHook);
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
    for (const ExpectedTexts& e : expected)
        WriteExpectedTexts(e);
    // On paper a styled run of the note ends where it was measured to end:
    // the plain run before the italic title does not run into the title.
    AppendExpected(L"report-summary", L"apart: generations,\tThe\n");
    // The title is bold: its Chinese given name too, in a face without a
    // bold form.
    AppendExpected(L"report-summary", L"bold: \u4FCA\n");
}

} // namespace
