// tests/render/EntryListTest.cpp
// The entry lists 8-11 (places, individuals with notes, sources, citations
// of a source) on the list page frame in the started program: wrapping that
// always progresses, places reversed, pages that hold exactly their entries
// in any order, an entry taller than a page continued on the next pages;
// the sample family's place, notes and source lists printed, previewed and
// written as RTF from the Reports sheet's Lists tab, the citation list
// through the program's view, a name holding ESC kept out of the RTF's
// control words (read back by render_check.py, page 1 kept as
// list-places.png, list-notes.png, list-sources.png and list-citations.png);
// the four lists printed at a body font of 10, 20 and 40 points, with their
// headings, frame and columns following it (entryfont-*.png).
#include <gtest/gtest.h>

#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "lang/KyvRes.h"
#include "lang/ids/app.h"
#include "lang/ids/lists.h"
#include "render/EntryListReports.h"
#include "reports/framework/ReportSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/render/RenderSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "winshim/PrivateMessages.h"

#include <algorithm>
#include <functional>
#include <map>

using collecttest::CollectFamily;
using namespace rendertest;

namespace {

std::wstring Text(UINT id)
{
    CString s;
    s.LoadString(id);
    return s.GetString();
}

// Every drawn text of the pages in page order.
std::vector<std::wstring> AllTexts(const TextLog& log)
{
    std::vector<std::wstring> out;
    for (const Page& p : log.pages)
        for (const DrawnText& t : p)
            out.push_back(t.text);
    return out;
}

LONG AddSource(const wchar_t* title, const wchar_t* text)
{
    SourceRecord s;
    s.m_title = title;
    s.m_publication = L"Paris, 1901";
    s.m_text = text;
    const LONG n = K5_AddRecord(kKindSource, 0, RecordRef(&s));
    EXPECT_GT(n, 0);
    return n;
}

// A list printed under a title of its own, so that the check finds its job.
template <class Base>
class CRetitled : public CRecording<Base> {
public:
    template <class... A>
    explicit CRetitled(std::wstring title, A&&... args) : CRecording<Base>(nullptr, args...), m_title(std::move(title))
    {
    }
    CString GetTitle() override { return m_title.c_str(); }

private:
    std::wstring m_title;
};

LONG Cite(LONG source, LONG owner, char letter, const wchar_t* page)
{
    CitationRecord c;
    c.m_nSource = source;
    c.m_nOwner = owner;
    c.m_cOwner = letter;
    c.m_text = page;
    const LONG n = K5_AddRecord(kKindCitation, 0, RecordRef(&c));
    EXPECT_GT(n, 0);
    return n;
}

TEST(EntryLists, WrappingAlwaysProgressesAndStaysInItsColumn)
{
    // Every unit 10 wide, so widths read as characters.
    const TextMeasure measure = [](const std::wstring& t) { return SIZE{(LONG)t.size() * 10, 100}; };
    const struct {
        std::wstring text;
        int width;
        std::vector<std::wstring> pieces;
        const char* why;
    } cases[] = {
        {L"one two three", 75, {L"one ", L"two ", L"three"}, "words wrap at blanks, the last word too"},
        {L"abcdefghij klm", 35, {L"abc", L"def", L"ghi", L"j ", L"klm"}, "a word wider than the column is broken"},
        {L"a\nb", 100, {L"a", L"b"}, "a line feed ends a line and is not drawn"},
        {L"\U0001D11E\U0001D11E", 15, {L"\U0001D11E", L"\U0001D11E"}, "a surrogate pair stays whole"},
        {L"x  y", 5, {L"x", L" ", L" ", L"y"}, "blanks wider than the column are passed one by one"},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> got;
        size_t pos = 0;
        for (int guard = 0; guard < 50; ++guard) {
            const LinePiece piece = NextLinePiece(c.text, pos, c.width, measure);
            if (piece.text.empty())
                break;
            got.push_back(piece.text);
        }
        EXPECT_EQ(got, c.pieces) << c.why;
        EXPECT_EQ(pos, c.text.size()) << c.why;
    }
}

TEST(EntryLists, PlacesAreListedCountryFirst)
{
    CollectFamily f(false);   // the program's date library reads the dates
    ASSERT_TRUE(f.Started());
    const struct {
        const wchar_t* place;
        const wchar_t* listed;
    } cases[] = {
        {L"A, B, C, D, E", L"E, D, C, B, A"},
        {L"X, , Z", L"Z, , X"},
        {L"Lyon, Rh\u00F4ne, France", L"France, Rh\u00F4ne, Lyon"},
        {L" ,  , ", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(ReversePlaceLevels(c.place).GetString()), c.listed) << U8(c.place);
    // Equal entries compare equal both ways; place, then name, then date.
    CPlaceNameObject a(L"ROY, Paul", L"Birth", L"1 JAN 1900", 0, L"France"), b = a;
    CPlaceNameObject later(L"ROY, Paul", L"Birth", L"2 JAN 1900", 0, L"France");
    EXPECT_EQ(a.Compare(&b), 0);
    EXPECT_EQ(b.Compare(&a), 0);
    EXPECT_LT(a.Compare(&later), 0);
    EXPECT_GT(later.Compare(&a), 0);
}

TEST(EntryLists, PagesHoldExactlyTheirEntriesAndTallEntriesContinue)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    std::vector<std::wstring> names;
    for (int i = 0; i < 130; ++i) {
        const std::wstring name = L"Person" + std::to_wstring(1000 + i) + L" /Roy/";
        const LONG rin = f.Person(name.c_str(), i % 2 ? 'F' : 'M');
        ASSERT_GT(K5_SetNoteText(rin, L"A note.", 0, 0, kKindIndividual), 0);
    }
    const LONG cited = f.Person(L"Ann /Roy/", 'F');

    TextLog log;
    CRecording<CIndivNotesReport> notes(&log);
    const int pages = DrawPages(notes, log);
    ASSERT_GE(pages, 3);
    for (int i = 0; i < 130; ++i) {
        const std::wstring name = L"Person" + std::to_wstring(1000 + i) + L" Roy";
        EXPECT_EQ(CountExact(log, name), 1) << U8(name);
    }

    // Any page drawn alone, in any order, holds what it held.
    TextLog again;
    std::vector<int> backwards;
    for (int p = pages; p >= 1; --p)
        backwards.push_back(p);
    CRecording<CIndivNotesReport> notes2(&again);
    ASSERT_EQ(DrawPages(notes2, again, backwards), pages);
    for (int p = 0; p < pages; ++p)
        EXPECT_EQ(Joined(again.pages[(size_t)p]), Joined(log.pages[(size_t)p])) << "page " << p + 1;

    // A source whose text is longer than a page, with a word wider than the
    // column: its block continues on the next pages, every line once and in
    // order, and the word is broken over lines with nothing lost.
    const std::wstring longWord(300, L'W');
    std::wstring text = longWord + L"\r\n";
    for (int i = 0; i < 150; ++i)
        text += L"Line " + std::to_wstring(100 + i) + L"\r\n";
    const LONG source = AddSource(L"Registre", text.c_str());
    Cite(source, cited, 'B', L"p. 1");
    TextLog block;
    CRecording<CCitationListReport> citations(&block, source);
    const int blockPages = DrawPages(citations, block);
    ASSERT_GE(blockPages, 2);
    std::vector<std::wstring> lines;
    std::wstring word;
    for (const std::wstring& t : AllTexts(block)) {
        if (t.rfind(L"Line ", 0) == 0)
            lines.push_back(t);
        if (!t.empty() && t[0] == L'W')
            word += t;
    }
    EXPECT_EQ(word, longWord);
    ASSERT_EQ(lines.size(), 150u);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(lines[(size_t)i], L"Line " + std::to_wstring(100 + i));
    EXPECT_TRUE(PageHas(block.pages.back(), L"1. Ann Roy")) << "the citation follows the block";
}

TEST(EntryLists, SampleListsPrintedPreviewedAndWrittenAsRtf)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CView* view = frame->MDIGetActive()->GetActiveView();

    // Notes, sources and citations on the sample family.
    const LONG jb = 1, elo = 2, fred = 3;
    ASSERT_GT(K5_SetNoteText(jb, L"Soyeux \u00E0 Lyon.", 0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(fred, L"Ing\u00E9nieur.", 0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(elo, L"Note.", 0, 0, kKindIndividual), 0);
    const LONG registre = AddSource(L"Registres paroissiaux de Lyon", L"Baptêmes et mariages.");
    // The source list prints a source's author, publication facts,
    // repository, call number and notes on labelled lines.
    {
        RepositoryRecord archives;
        archives.m_name = L"Archives municipales de Lyon";
        archives.m_address[0] = L"1 place des Archives";
        SourceRecord s;
        ASSERT_EQ(K5_GetRecord(registre, kKindSource, RecordRef(&s), 0, kNavExact), 1);
        s.m_author = L"Paroisse Saint-Nizier";
        s.m_callNumber = L"GG 112";
        s.m_notes = L"Lacunes 1793-1795.\r\n\r\n";
        s.m_nRepository = K5_AddRecord(kKindRepository, 0, RecordRef(&archives));
        ASSERT_GT(s.m_nRepository, 0);
        ASSERT_EQ(K5_UpdateRecord(registre, kKindSource, RecordRef(&s), 0), 1);
    }
    AddSource(L"\u6236\u7C4D\u8B04\u672C", L"");
    Cite(registre, jb, 'B', L"p. 12");
    Cite(registre, fred, 'I', L"p. 40");
    Cite(registre, 1, 'G', L"p. 77");   // marriage 1 of Jean-Baptiste and Élodie

    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_VIEW_FAMILY, 0);
    uitest::Pump(100);
    view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    struct Kind {
        int kind;   // on the Lists tab; the citation list (11) is run for its source through the view
        const wchar_t* key;
        std::vector<std::wstring> texts;   // the title, then texts of the rows
    };
    const std::vector<Kind> kinds = {
        {8, L"list-places",
         {Text(IDS_LIST_PLACES), L"France, Rh\u00F4ne, Lyon", L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1, \u0391\u03B8\u03AE\u03BD\u03B1",
          L"\u0420\u043E\u0441\u0441\u0438\u044F, \u041C\u043E\u0441\u043A\u0432\u0430"}},
        {9, L"list-notes", {Text(IDS_LIST_NOTES), L"Jean-Baptiste Lef\u00E8vre", L"Fr\u00E9d\u00E9ric Am\u00E9d\u00E9e Lef\u00E8vre"}},
        {10, L"list-sources",
         {Text(IDS_LIST_SOURCES), L"Registres paroissiaux de Lyon", Text(IDS_LIST_SRC_AUTHOR) + L" Paroisse Saint-Nizier",
          Text(IDS_LIST_SRC_PUBLICATION) + L" Paris, 1901",
          Text(IDS_LIST_SRC_REPOSITORY) + L" Archives municipales de Lyon",
          Text(IDS_LIST_SRC_CALL_NUMBER) + L" GG 112", Text(IDS_LIST_SRC_NOTES) + L" Lacunes 1793-1795."}},
        {11, L"list-citations",
         {Text(IDS_LIST_CITATIONS), L"Registres paroissiaux de Lyon Paris, 1901", L"1. Jean-Baptiste Lef\u00E8vre (Birth). p. 12"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(U8(k.key));
        const std::wstring path = CheckFolder() + L"\\" + k.key + L".rtf";
        ::DeleteFileW(path.c_str());
        int printedPages = 0;
        if (k.kind == 11) {
            TextLog printed;
            PrintThroughView(view, frame, new CRecording<CCitationListReport>(&printed, registre), ReportState::Idle);
            ASSERT_GE(printed.pages.size(), 1u);
            printedPages = (int)printed.pages.size();
            const std::wstring page = Joined(printed.pages[0]);
            for (size_t i = 1; i < k.texts.size(); ++i)
                EXPECT_NE(page.find(k.texts[i]), std::wstring::npos) << U8(k.texts[i]) << " in\n" << U8(page);
            auto* written = new CRecording<CCitationListReport>(nullptr, registre);
            written->m_rtfPath = path;
            WriteRtfThroughView(view, frame, written, ReportState::Idle);
        } else {
            const auto choose = [&k](HWND page) {
                ::SendMessageW(::GetDlgItem(page, IDC_LST_KIND0 + k.kind), BM_CLICK, 0, 0);
            };
            SetSavedPageCount(0);
            ASSERT_TRUE(RunFromSheet(view, frame, 9, SheetButton::kPrint, choose));
            printedPages = GetSavedPageCount();
            EXPECT_GE(printedPages, 1);
            const std::wstring shot = std::wstring(L"preview-") + k.key + L".png";
            EXPECT_TRUE(RunFromSheet(view, frame, 9, SheetButton::kPreview, choose, L"", shot.c_str()));
            EXPECT_TRUE(RunFromSheet(view, frame, 9, SheetButton::kRtf, choose, path));
        }
        const std::string bytes = testpaths::ReadFileBytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_NE(bytes.find("\\chpgn"), std::string::npos) << "page number field";
        EXPECT_EQ(bytes.find('\x1B'), std::string::npos);
        // The title is the page header's (which unrtf does not read out).
        const size_t header = bytes.find("{\\header");
        ASSERT_NE(header, std::string::npos);
        EXPECT_NE(bytes.find(U8(k.texts[0]), header), std::string::npos);

        ExpectedTexts expect;
        expect.key = k.key;
        expect.job = k.texts[0];
        expect.artefact = k.key;
        // The word processor opens the RTF file on as many pages as were
        // printed: a full page spills nothing onto a page of its own.
        expect.pages = printedPages;
        expect.pdfTexts = k.texts;
        expect.rtfTexts.assign(k.texts.begin() + 1, k.texts.end());
        WriteExpectedTexts(expect);
        // The bold place headings are bold in Hangul and Chinese characters
        // too, whose faces have no bold form.
        if (k.kind == 8)
            AppendExpected(k.key, L"bold: \uC11C\uC6B8\nbold: \u4E0A\u6D77\n");
    }

    // The place list: one heading per place, each marriage once.
    TextLog all;
    CRecording<CTabbedEntryListReport> list(&all);
    ASSERT_GE(DrawPages(list, all), 1);
    for (const wchar_t* heading : {L"France, Rh\u00F4ne, Lyon", L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1, \u0391\u03B8\u03AE\u03BD\u03B1",
                                   L"\u0420\u043E\u0441\u0441\u0438\u044F, \u041C\u043E\u0441\u043A\u0432\u0430"})
        EXPECT_EQ(CountExact(all, heading), 1) << U8(heading);
    EXPECT_EQ(CountExact(all, Text(IDS_EVENT_MARRIAGE)), 16) << "sixteen marriages with places, each once";

    // A name holding ESC and RTF words: nothing of it may act as RTF. In
    // the notes list's RTF its backslashes are escaped text, never control
    // words.
    CIndividual evil;
    ASSERT_TRUE(K5_GetRecord(elo, kKindIndividual, &evil, 0, kNavExact));
    evil.SetNameParts(L"\u00C9lodie \x1B\\b0\\par\x1B", L"Marchand", L"");
    ASSERT_EQ(K5_UpdateRecord(elo, kKindIndividual, &evil, 0), 1);
    auto* escaped = new CRecording<CIndivNotesReport>(nullptr);
    escaped->m_rtfPath = CheckFolder() + L"\\list-notes-esc.rtf";
    ::DeleteFileW(escaped->m_rtfPath.c_str());
    const std::wstring escapedPath = escaped->m_rtfPath;
    WriteRtfThroughView(view, frame, escaped, ReportState::Idle);
    const std::string notes = testpaths::ReadFileBytes(escapedPath);
    SetRtfOpenHook(oldHook);
    EXPECT_NE(notes.find("\\\\b0\\\\par"), std::string::npos) << "the name's backslashes written as text";
    EXPECT_EQ(notes.find('\x1B'), std::string::npos);
}

// The entry lists follow their body font: at 10, 20 and 40 points the
// place headings and the source block's captions are drawn at 10, 15 and
// 30 points (three quarters of the body's size at the least, never larger;
// the heading description asks for 10), the caption over the text it
// heads, the footer's text inside the printable area (0.5 inch list
// margin) and the rows above the footer rule (the layout check finds a
// rule through a text); the place list's dates end in one place on every
// page (columns planned over the whole list), and its event labels and
// names are whole words, never cut.
TEST(EntryLists, FrameAndHeadingsFollowTheBodyFont)
{
    if (!HasPrinter())
        GTEST_SKIP() << "no printer installed";
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CView* view = frame->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    AppPaper a4(L"A4");
    ASSERT_TRUE(a4.Ok());
    // Places long enough to wrap at the large fonts, people and couples
    // enough for pages that fill, each with a note and a citation.
    static const wchar_t* const kPlaces[] = {
        L"Saint-R\u00E9my-de-Provence, Bouches-du-Rh\u00F4ne, Provence-Alpes-C\u00F4te d'Azur, France",
        L"Villefranche-sur-Sa\u00F4ne, Rh\u00F4ne, Auvergne-Rh\u00F4ne-Alpes, France",
        L"Lyon, Rh\u00F4ne, France"};
    static const wchar_t* const kSurnames[] = {L"Abadie", L"Bonnet", L"Chevalier", L"Dumas", L"Etienne"};
    const LONG source = AddSource(L"Registres paroissiaux et d'\u00E9tat civil de la commune", L"Bapt\u00EAmes.");
    std::vector<LONG> people;
    for (int i = 0; i < 70; ++i) {
        const std::wstring name = L"Jeanne" + std::to_wstring(100 + i) + L" /" + kSurnames[i % 5] + L"/";
        const LONG rin = f.Person(name.c_str(), i % 2 ? 'F' : 'M');
        CIndividual p;
        ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact), 1);
        p.GetBirth().GetDate().SetText((L"12 JUN " + std::to_wstring(1800 + i)).c_str());
        p.GetBirth().GetPlace().SetText(kPlaces[i % 3]);
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &p, 0), 1);
        ASSERT_GT(K5_SetNoteText(rin, L"A note.", 0, 0, kKindIndividual), 0);
        Cite(source, rin, 'B', (L"Folio " + std::to_wstring(i) + L", baptism entered by the parish priest").c_str());
        people.push_back(rin);
    }
    for (int i = 0; i + 1 < 40; i += 2) {
        const LONG m = f.Couple(people[(size_t)i], people[(size_t)i + 1]);
        CMarriage marriage;
        ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &marriage, 0, kNavExact), 1);
        marriage.GetMarriageEvent().GetDate().SetText((L"3 MAR " + std::to_wstring(1830 + i)).c_str());
        marriage.GetMarriageEvent().GetPlace().SetText(kPlaces[(i / 2) % 3]);
        ASSERT_EQ(K5_UpdateRecord(m, kKindMarriage, &marriage, 0), 1);
    }
    for (int i = 0; i < 25; ++i) {
        const LONG s = AddSource((L"Recensement de la population de la commune, " + std::to_wstring(1836 + 5 * i)).c_str(), L"");
        SourceRecord r;
        ASSERT_EQ(K5_GetRecord(s, kKindSource, RecordRef(&r), 0, kNavExact), 1);
        r.m_author = L"Archives d\u00E9partementales du Rh\u00F4ne";
        r.m_notes = L"Listes nominatives des habitants, par m\u00E9nage.";
        ASSERT_EQ(K5_UpdateRecord(s, kKindSource, RecordRef(&r), 0), 1);
    }

    const std::wstring bodyFont = GetFontListBody(), headFont = GetFontListHead();
    WriteReportText(L"Font", L"ListHead", L"Arial;Bold;10pt");
    const RtfOpenHook oldHook = SetRtfOpenHook([](const wchar_t*) {});
    for (int points : {10, 20, 40}) {
        SCOPED_TRACE(points);
        const std::wstring font = L"Arial;Normal;" + std::to_wstring(points) + L"pt";
        WriteReportText(L"Font", L"ListBody", font.c_str());
        const int head = points == 10 ? 10 : points * 3 / 4;   // the headings' size
        auto high = [](const std::wstring& word, int size) {
            return L"height: " + word + L" " + std::to_wstring((int)(size * 0.85)) + L" " +
                   std::to_wstring((int)(size * 1.3 + 1)) + L"\n";
        };
        const struct {
            const wchar_t* key;
            std::function<CReport*(const std::wstring& title)> make;
            std::wstring first;   // a text page 1 shows
            std::wstring lines;   // the checks of the printed pages
        } lists[] = {
            {L"places", [](const std::wstring& t) { return new CRetitled<CTabbedEntryListReport>(t); }, L"France,",
             high(L"France,", head) + L"steady: 1\n"},
            {L"notes", [](const std::wstring& t) { return new CRetitled<CIndivNotesReport>(t); }, L"Jeanne100",
             high(L"Jeanne100", points)},
            {L"sources", [](const std::wstring& t) { return new CRetitled<CSourceListReport>(t); }, L"Recensement",
             high(L"Recensement", points)},
            {L"citations",
             [source](const std::wstring& t) { return new CRetitled<CCitationListReport>(t, source); },
             Text(IDS_CR_SOURCE),
             high(Text(IDS_CR_SOURCE), head) + L"over: " + Text(IDS_CR_SOURCE) + L"\tRegistres\tl\n"},
        };
        for (const auto& list : lists) {
            SCOPED_TRACE(U8(list.key));
            const std::wstring key = L"entryfont-" + std::to_wstring(points) + L"-" + list.key;
            CReport* report = list.make(key);
            SetSavedPageCount(0);
            PrintThroughView(view, frame, report, ReportState::Idle);
            ASSERT_GE(GetSavedPageCount(), 1);
            ExpectedTexts expect;
            expect.key = key;
            expect.job = key;
            expect.artefact = key;
            expect.pages = GetSavedPageCount();
            expect.pdfTexts = {list.first};
            WriteExpectedTexts(expect);
            AppendExpected(key, list.lines + L"above: Page 36\n");
        }
    }
    SetRtfOpenHook(oldHook);
    WriteReportText(L"Font", L"ListBody", bodyFont.c_str());
    WriteReportText(L"Font", L"ListHead", headFont.c_str());
    for (const auto& box : f.boxes.Boxes())
        ADD_FAILURE() << "message: " << U8(box.text);
}

} // namespace
