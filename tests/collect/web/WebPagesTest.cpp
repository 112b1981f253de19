// tests/collect/web/WebPagesTest.cpp
// Whole web sites written by the generation run in the started program:
// the descendants and the ancestors (Dups off and on) of the sample
// family's people with the most of them, a small family holding hostile
// texts in every field a page shows, and a living person with Live on.
// The sites are kept under artefacts/web-* for web_check.py (tidy, links
// and anchors, scripts); here the files made, the pages and the texts.
#include <gtest/gtest.h>

#include "base/CoreServices.h"
#include "collect/AhnentafelCollect.h"
#include "collect/RegisterCollect.h"
#include "collect/web/WebPages.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/collect.h"
#include "lang/ids/web.h"
#include "media/MediaItems.h"
#include "db/model/MediaItem.h"
#include "media/ScrapbookItems.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using collecttest::EntryFamily;

namespace {

std::wstring WebKey() { return std::wstring(testpaths::ScratchProfile::Key()) + L"\\Web"; }

std::string Utf8(const std::wstring& w)
{
    std::string out;
    for (size_t i = 0; i < w.size(); ++i) {
        unsigned c = w[i];
        if (c < 0x80)
            out += (char)c;
        else if (c < 0x800)
            out += (char)(0xC0 | c >> 6), out += (char)(0x80 | (c & 63));
        else
            out += (char)(0xE0 | c >> 12), out += (char)(0x80 | ((c >> 6) & 63)), out += (char)(0x80 | (c & 63));
    }
    return out;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::set<std::wstring> FilesIn(const std::wstring& folder)
{
    std::set<std::wstring> out;
    for (const std::wstring& n : CollectFamily::FilesLike(folder + L"\\", L""))
        out.insert(n);
    return out;
}

// Everything the site's pages hold, one string.
std::string AllPages(const std::wstring& folder)
{
    std::string all;
    for (const std::wstring& n : FilesIn(folder))
        if (n.size() > 4 && n.compare(n.size() - 4, 4, L".htm") == 0)
            all += testpaths::ReadFileBytes(folder + L"\\" + n);
    return all;
}

// The files a site without pictures may have: its pages, the notes and
// citations pages of its person pages, and the download when asked for.
std::set<std::wstring> SiteFiles(const WebSite& site, const std::set<std::wstring>& found, bool gedcom)
{
    std::set<std::wstring> want{L"images", L"index.htm", L"index2.htm", L"index3.htm"};
    for (int p = 1; p <= site.pageCount; ++p) {
        want.insert(WebPersonPageName(site.webSettings, p));
        for (const std::wstring& extra : {WebNotesPageName(site.webSettings, p), WebCitationsPageName(site.webSettings, p)})
            if (found.count(extra))
                want.insert(extra);
    }
    if (gedcom)
        want.insert(WebGedcomName(site));
    return want;
}

WebSite SiteIn(const wchar_t* name, int type, LONG start)
{
    WebSite site;
    site.pageType = type;
    site.startRin = start;
    site.folder = testpaths::ArtefactDir() + L"\\" + name;
    site.heading = type == kWebAncestors ? L"Ancestors" : L"Descendants";
    site.reportSettings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
    site.webSettings = WebSettingsSnapshot::Read();
    return site;
}

// The person of the sample family with the most entries of a kind.
LONG MostEntries(CCollection& coll, bool descendants)
{
    LONG best = 0;
    int most = 0;
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        BookOptions o;
        o.settings = std::make_shared<const ReportSettingsSnapshot>(ReportSettingsSnapshot::Read());
        o.mode = 2;
        o.rin = n;
        o.generations = 10;
        o.halfLinesPerPage = descendants ? 12 : 32;
        int count = 0;
        if (descendants ? CollectModifiedRegisterBook(coll, o) > 0 : CollectAhnentafelBook(coll, o) > 0)
            while (descendants ? GetRegisterEntry(coll, count) != nullptr : GetBookEntry(coll, count) != nullptr)
                ++count;
        if (count > most)
            most = count, best = n;
    }
    FreeRegisterBook(coll);
    FreeAhnentafelBook(coll);
    return best;
}

TEST(WebPages, SampleFamilySitesOfEachType)
{
    CCollection coll;
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    const LONG root = MostEntries(coll, true), young = MostEntries(coll, false);
    ASSERT_GT(root, 0);
    ASSERT_GT(young, 0);
    struct Case {
        const wchar_t* folder;
        int type;
        LONG start;
        int dups;
    };
    const Case cases[] = {{L"web-descendants", kWebDescendants, root, 0},
                          {L"web-ancestors", kWebAncestors, young, 0},
                          {L"web-ancestors-dups", kWebAncestors, young, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder, c.folder + wcslen(c.folder)));
        testpaths::ScratchProfile::SetInt(WebKey(), L"Dups", c.dups);
        const bool gedcom = c.type == kWebDescendants;
        testpaths::ScratchProfile::SetInt(WebKey(), L"Gedcom", gedcom);
        WebSite site = SiteIn(c.folder, c.type, c.start);
        // Settings written once the run has taken its own reach the next run only.
        testpaths::ScratchProfile::SetInt(WebKey(), L"Gedcom", !gedcom);
        testpaths::ScratchProfile::SetInt(WebKey(), L"OptIndex", 0);
        testpaths::ScratchProfile::SetText(WebKey(), L"FilePrefix", L"zz");
        ASSERT_TRUE(GenerateWebSite(site));
        testpaths::ScratchProfile::SetInt(WebKey(), L"OptIndex", 1);
        testpaths::ScratchProfile::SetText(WebKey(), L"FilePrefix", L"kyv");
        ASSERT_GT(site.pageCount, 0);
        EXPECT_TRUE(f.boxes.Boxes().empty());
        // Exactly the files of the site.
        const std::set<std::wstring> found = FilesIn(site.folder);
        EXPECT_EQ(SiteFiles(site, found, gedcom), found);
        if (gedcom) {
            const std::string ged = testpaths::ReadFileBytes(site.folder + L"\\" + WebGedcomName(site));
            EXPECT_NE(std::string::npos, ged.find("0 TRLR")) << "a complete download";
            EXPECT_NE(std::string::npos, testpaths::ReadFileBytes(site.folder + L"\\index.htm").find("href=\"web-descendants.ged\""));
        }
        const std::string page1 = testpaths::ReadFileBytes(site.folder + L"\\kyvg01.htm");
        EXPECT_NE(std::string::npos, page1.find("<h2 align=center>")) << "the generation heading";
        CIndividual start;
        ASSERT_EQ(1, K5_GetRecord(c.start, kKindIndividual, &start, 0, kNavExact));
        EXPECT_NE(std::string::npos, page1.find(Utf8((LPCWSTR)start.GetFirstGivenName())));
        const std::string all = AllPages(site.folder);
        EXPECT_EQ(std::string::npos, all.find("\x1e")) << "no citation marker left";
        // The surname list reads "Chevalier, Lefèvre, ...": each comma
        // right after its name.
        const std::string surnames = testpaths::ReadFileBytes(site.folder + L"\\" + WebSurnameListName(site.webSettings));
        EXPECT_NE(std::string::npos, surnames.find("</a>,\r\n<a")) << surnames;
        EXPECT_EQ(std::string::npos, surnames.find("</a>\r\n,")) << "no blank before a comma";
    }
}

TEST(WebPages, HostileTextsShowAsTyped)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const std::wstring hostile = L"<script>x</script>\"><img src=x onerror=alert(1)>&amp;%1%9";
    const LONG root = f.Person((L"Ann" + hostile + L" /Sur" + hostile + L"/").c_str(), 'F');
    const LONG husband = f.Person(L"Bo /Berg/", 'M');
    const LONG child = f.Person((L"Cid" + hostile + L" /Berg/").c_str(), 'M');
    const LONG grandchild = f.Person(L"Dag /Berg/", 'M');
    f.Couple(husband, root, {child});
    f.Couple(child, 0, {grandchild});
    f.Edit(root, [&](CIndividual& i) {
        i.GetBirth().SetDate(collecttest::Day(1850, 3, 2));
        i.GetBirth().GetPlace().SetText(hostile.c_str());
    });
    testpaths::ScratchProfile::SetInt(WebKey(), L"Gedcom", 0);
    WebSite site = SiteIn(L"web-hostile", kWebDescendants, root);
    site.title = hostile;
    site.heading = hostile;
    site.intro = hostile;
    ASSERT_TRUE(GenerateWebSite(site));
    const std::string all = AllPages(site.folder);
    EXPECT_EQ(std::string::npos, all.find("<script")) << "no script element";
    EXPECT_EQ(std::string::npos, all.find("<img src=x")) << "no injected element";
    EXPECT_NE(std::string::npos, all.find("&lt;script&gt;x&lt;/script&gt;&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"
                                          "&amp;amp;%1%9"))
        << "the text shows as typed";

    // Another site in the same folder: the first one's pages are gone.
    const std::wstring extra = site.folder + L"\\" + WebPersonPageName(site.webSettings, 9);
    CopyFileW((site.folder + L"\\index.htm").c_str(), extra.c_str(), FALSE);
    WebSite second = SiteIn(L"web-hostile", kWebAncestors, grandchild);
    ASSERT_TRUE(GenerateWebSite(second));
    EXPECT_EQ(SiteFiles(second, FilesIn(site.folder), false), FilesIn(site.folder));
}

TEST(WebPages, LivingPersonsStayPrivate)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG root = f.Person(L"Olof /Gammal/", 'M');
    const LONG living = f.Person(L"Vivi /Levande/", 'F');
    const LONG child = f.Person(L"Ung /Gammal/", 'M');
    f.Couple(root, 0, {living});
    f.Couple(0, living, {child});
    f.Edit(root, [](CIndividual& i) {
        i.GetBirth().SetDate(collecttest::Day(1800, 1, 1));
        i.GetDeath().SetDate(collecttest::Day(1870, 1, 1));
    });
    f.Edit(living, [](CIndividual& i) {
        i.GetBirth().SetDate(collecttest::Day(1990, 5, 17));
        i.GetBirth().GetPlace().SetText(L"Secretville");
    });
    ASSERT_GT(K5_SetNoteText(living, L"Her secret diary.", 0, 0, kKindIndividual), 0);
    testpaths::ScratchProfile::SetInt(WebKey(), L"Live", 1);
    WebSite site = SiteIn(L"web-living", kWebDescendants, root);
    ASSERT_TRUE(GenerateWebSite(site));
    const std::string all = AllPages(site.folder) + testpaths::ReadFileBytes(site.folder + L"\\" + WebGedcomName(site));
    EXPECT_NE(std::string::npos, all.find("0 TRLR")) << "the download is there";
    EXPECT_EQ(std::string::npos, all.find("secret diary")) << "her notes";
    EXPECT_EQ(std::string::npos, all.find("Vivi")) << "the living person's name";
    EXPECT_EQ(std::string::npos, all.find("Secretville")) << "her place";
    EXPECT_EQ(std::string::npos, all.find("1990")) << "her date";
    EXPECT_NE(std::string::npos, all.find("Olof"));
}

struct WantedItem {
    char type;
    uint16_t flags;
    const wchar_t* title;
};

// The person's media items, each a bitmap of one white pixel.
void AddItems(CollectFamily& f, LONG owner, std::initializer_list<WantedItem> wantedItems)
{
    const std::string bmp("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0"
                          "\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\xff\xff\xff\0", 58);
    const std::wstring path = f.dir.File(L"pixel" + std::to_wstring(owner) + L".bmp");
    ASSERT_TRUE(testpaths::WriteFileBytes(path, bmp));
    std::vector<std::unique_ptr<CMediaItem>> items;
    for (const WantedItem& wanted : wantedItems) {
        std::unique_ptr<CMediaItem> item(new CMediaItem);
        item->m_cType = wanted.type;
        item->m_nFlags = wanted.flags;
        item->m_title = wanted.title;
        item->m_path = path.c_str();
        item->m_nOwner = owner;
        item->m_nOwnerKind = (uint8_t)kKindIndividual;
        if (!items.empty())
            items.back()->m_pNext = item.get();
        items.push_back(std::move(item));
    }
    ASSERT_NE(0, SetMediaItems(owner, items.front().get(), kKindIndividual));
    for (auto& item : items)
        item->m_pNext = nullptr;
}

// Notes inline and on notes pages: marked paragraphs only when asked,
// confidential ones never (neither in pages nor in the download), the
// user's kept tags balanced and everything else shown as typed; citations
// on the citations page the entries link to; the link to her picture.
TEST(WebPages, NotesInlineAndApart)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG root = f.Person(L"Nora /Not/", 'F'), child = f.Person(L"Nils /Not/", 'M');
    f.Couple(0, root, {child});
    f.Edit(root, [](CIndividual& i) { i.GetDeath().SetDate(collecttest::Day(1900, 1, 1)); });
    f.Edit(child, [](CIndividual& i) { i.GetDeath().SetDate(collecttest::Day(1950, 1, 1)); });
    ASSERT_GT(K5_SetNoteText(root, L"Plain <b>bold</b> & <script>x</script>\r\nsecond line\r\n\r\n"
                                   L"!Marked paragraph\r\n\r\n~Confidential secret",
                             0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(child, L"The child's note <i>open", 0, 0, kKindIndividual), 0);
    f.Cite(root, 'I', L"Parish <book> & \"register\"");
    AddItems(f, root, {{'P', kMediaFlagPrimary, L"Nora"}});
    f.Cite(child, 'I', L"Census roll");
    struct Case {
        const wchar_t* folder;
        int present, marked;
        bool plainShown;
    };
    const Case cases[] = {{L"web-notes-apart", 1, 0, true}, {L"web-notes-inline", 0, 0, true},
                          {L"web-notes-marked", 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder, c.folder + wcslen(c.folder)));
        testpaths::ScratchProfile::SetInt(WebKey(), L"NotePresent", c.present);
        testpaths::ScratchProfile::SetInt(WebKey(), L"MarkedNotes", c.marked);
        WebSite site = SiteIn(c.folder, kWebDescendants, root);
        ASSERT_TRUE(GenerateWebSite(site));
        const std::string pages = AllPages(site.folder);
        const std::string all = pages + testpaths::ReadFileBytes(site.folder + L"\\" + WebGedcomName(site));
        EXPECT_EQ(std::string::npos, all.find("Confidential secret"));
        EXPECT_NE(std::string::npos, pages.find("Marked paragraph"));
        EXPECT_EQ(c.plainShown, pages.find("Plain <B>bold</B> &amp; &lt;script&gt;x&lt;/script&gt;<br>") !=
                                    std::string::npos);
        EXPECT_EQ(c.plainShown, pages.find("The child's note <I>open</I>") != std::string::npos);
        EXPECT_EQ(c.present == 1, Exists(site.folder + L"\\" + WebNotesPageName(site.webSettings, 1)));
        // The citations: linked from the entries, told on the citations page.
        EXPECT_NE(std::string::npos, pages.find(Utf8(L"href=\"" + WebCitationsPageName(site.webSettings, 1) + L"#")));
        const std::string cites = testpaths::ReadFileBytes(site.folder + L"\\" + WebCitationsPageName(site.webSettings, 1));
        EXPECT_NE(std::string::npos, cites.find("Parish &lt;book&gt; &amp; &quot;register&quot;"));
        EXPECT_NE(std::string::npos, cites.find("Census roll"));
        // The picture link after her name leads to her picture's copy, a
        // bitmap written as PNG for browsers.
        wchar_t copy[32];
        swprintf(copy, 32, L"%lx00.png", (unsigned long)root);
        EXPECT_NE(std::string::npos, pages.find(Utf8(L"<a href=\"images/" + std::wstring(copy) + L"\">[")));
        EXPECT_TRUE(Exists(site.folder + L"\\images\\" + copy));
    }
}

// Scrapbook pages: the scrapbook pictures and, when asked for, the videos,
// copied in item order with their escaped titles; a picture left out of
// the scrapbook is not shown.
TEST(WebPages, ScrapbookPages)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG root = f.Person(L"Sara /Bild/", 'F'), child = f.Person(L"Sven /Bild/", 'M');
    f.Couple(0, root, {child});
    f.Edit(root, [](CIndividual& i) { i.GetDeath().SetDate(collecttest::Day(1900, 1, 1)); });
    AddItems(f, root, {{'P', kMediaFlagScrapbook, L"At the <b>mill</b> & \"pond\""},
                       {'P', 0, L"Not in the scrapbook"},
                       {'V', 0, L"A film"},
                       {'P', kMediaFlagScrapbook, L"\x0391\x03b8\x03ae\x03bd\x03b1"}});
    testpaths::ScratchProfile::SetInt(WebKey(), L"Photos", 2);
    testpaths::ScratchProfile::SetInt(WebKey(), L"Video", 1);
    WebSite site = SiteIn(L"web-scrapbook", kWebDescendants, root);
    ASSERT_TRUE(GenerateWebSite(site));
    wchar_t name[32];
    swprintf(name, 32, L"sb%lx.htm", (unsigned long)root);
    const std::string page = testpaths::ReadFileBytes(site.folder + L"\\images\\" + name);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(std::string::npos, AllPages(site.folder).find(Utf8(L"href=\"images/" + std::wstring(name) + L"\"")));
    EXPECT_NE(std::string::npos, page.find("At the &lt;b&gt;mill&lt;/b&gt; &amp; &quot;pond&quot;"));
    EXPECT_EQ(std::string::npos, page.find("Not in the scrapbook"));
    EXPECT_NE(std::string::npos, page.find("A film"));
    for (int k = 0; k < 3; ++k) {
        wchar_t copy[32];
        // The pictures as PNG; the film copied as it is.
        swprintf(copy, 32, L"%lx%2.2d.%ls", (unsigned long)root, k, k == 1 ? L"bmp" : L"png");
        EXPECT_TRUE(Exists(site.folder + L"\\images\\" + copy)) << k;
        EXPECT_NE(std::string::npos, page.find(Utf8(copy))) << k;
    }
}

// The marked list as the individual list leaves it: set 1 the marked
// people, set 2 their result.
void MarkList(const std::vector<LONG>& marked)
{
    std::unique_ptr<CSearchFilter> selection(new CSearchFilter);
    selection->CreateSet(CSearchFilter::kMarkedSet, K5_GetMaxRIN(kKindIndividual));
    selection->m_nUseSet1 = 1;
    selection->m_nMode = CSearchFilter::kModeOr;
    for (LONG rin : marked)
        selection->Select(CSearchFilter::kMarkedSet, rin, 1);
    SetDocumentSelection(std::move(selection));
}

// A marked list: a couple with one of their two children marked gets a
// family section (the unmarked child stays out), the husband's second
// family, with a hostile name, its own section linked from his entry; the
// child's own family is linked from the child's row; a woman whose husband
// is not marked and 31 unrelated people stand on individual pages, 30 to
// a page; the name index links each person to where a page shows it.
TEST(WebPages, CustomListOfMarkedPeople)
{
    CCollection coll;
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const std::wstring hostile = L"<script>x\"><img src=x onerror=alert(1)>&amp;";   // no slash: one surname
    const LONG husband = f.Person(L"Karl /Lund/", 'M'), wife = f.Person(L"Greta /Holm/", 'F');
    const LONG child = f.Person(L"Erik /Lund/", 'M'), unmarked = f.Person(L"Hidden /Lund/", 'F');
    const LONG second = f.Person((L"Ylva" + hostile + L" /Ek/").c_str(), 'F');
    const LONG childWife = f.Person(L"\x0391\x03bd\x03bd\x03b1 /\x041f\x0435\x0442\x0440\x043e\x0432\x0430/", 'F');
    const LONG alone = f.Person(L"Solveig /Ensam/", 'F'), absent = f.Person(L"Olle /Borta/", 'M');
    f.Couple(husband, wife, {child, unmarked});
    f.Couple(husband, second);
    const LONG own = f.Couple(child, childWife);
    f.Couple(absent, alone);
    std::vector<LONG> marked{husband, wife, child, second, childWife, alone};
    for (int i = 0; i < 31; ++i)
        marked.push_back(f.Person((L"Nr" + std::to_wstring(i) + L" /Annan/").c_str(), i % 2 ? 'F' : 'M'));
    for (LONG rin : marked)
        f.Edit(rin, [](CIndividual& i) { i.GetDeath().SetDate(collecttest::Day(1900, 1, 1)); });
    for (LONG rin : marked)
        f.Edit(rin, [](CIndividual& i) { i.GetDeath().SetDate(collecttest::Day(1900, 1, 1)); });
    const LONG living = f.Person(L"Vivi /Levande/", 'F');
    f.Edit(living, [](CIndividual& i) { i.GetBirth().SetDate(collecttest::Day(1990, 5, 17)); });
    marked.push_back(living);
    MarkList(marked);
    testpaths::ScratchProfile::SetInt(WebKey(), L"Live", 1);

    ASSERT_EQ(3, CollectWebCustomList(coll, *GetDocumentSelection(), kWebFamiliesPerPage, kWebIndividualsPerPage))
        << "one family page, 33 individuals on two pages";
    EXPECT_EQ(1, GetWebCustomPageNumber(coll, 0, own));
    EXPECT_EQ(2, GetWebCustomPageNumber(coll, alone, 0));
    EXPECT_EQ(3, GetWebCustomPageNumber(coll, living, 0)) << "the 33rd individual";
    FreeWebCustomList(coll);

    WebSite site = SiteIn(L"web-custom", kWebCustomList, 0);
    site.heading = L"Marked";
    ASSERT_TRUE(GenerateWebSite(site));
    EXPECT_EQ(3, site.pageCount);
    EXPECT_TRUE(f.boxes.Boxes().empty());
    const std::set<std::wstring> found = FilesIn(site.folder);
    EXPECT_EQ(SiteFiles(site, found, true), found);
    const std::string families = testpaths::ReadFileBytes(site.folder + L"\\kyvg01.htm");
    const std::string all = AllPages(site.folder);
    for (const char* name : {"Karl", "Greta", "Erik"})
        EXPECT_NE(std::string::npos, families.find(name)) << name;
    EXPECT_EQ(std::string::npos, all.find("Hidden")) << "an unmarked child";
    EXPECT_EQ(std::string::npos, all.find("Olle")) << "an unmarked husband";
    EXPECT_EQ(std::string::npos, all.find("<p><blockquote>")) << "no block inside a paragraph";
    EXPECT_EQ(std::string::npos, all.find("<script")) << "the other spouse's name is escaped";
    EXPECT_NE(std::string::npos, families.find("&lt;script&gt;x&quot;&gt;&lt;img src=x onerror=alert(1)&gt;&amp;amp;</a>"));
    const std::string c = std::to_string(child), s2 = std::to_string(second);
    EXPECT_NE(std::string::npos, families.find("<a href=\"kyvg01.htm#" + s2 + "\">")) << "the second family";
    EXPECT_NE(std::string::npos, families.find("<a name=\"" + c + "C\"></a>\r\n<a href=\"kyvg01.htm#" + c + "\"><b>"))
        << "the child's row leads to the child's own family";
    EXPECT_EQ(std::string::npos, all.find("Vivi")) << "a living person's name";
    const std::string names = testpaths::ReadFileBytes(site.folder + L"\\index3.htm");
    EXPECT_NE(std::string::npos, names.find("href=\"kyvg02.htm#" + std::to_string(alone) + "\"")) << "an individual page";
    EXPECT_NE(std::string::npos, names.find("href=\"kyvg01.htm#" + c + "C\"")) << "first shown as a child";
    EXPECT_NE(std::string::npos, names.find(Utf8(L"\x0391\x03bd\x03bd\x03b1"))) << "a Greek name";

    // An empty marked list: nobody qualifies, and the run says so.
    MarkList({});
    const size_t told = f.boxes.Boxes().size();
    WebSite none = SiteIn(L"web-custom-none", kWebCustomList, 0);
    EXPECT_FALSE(GenerateWebSite(none));
    EXPECT_EQ(told + 1, f.boxes.Boxes().size());
    SetDocumentSelection(nullptr);
}

// Cancel pressed in the progress dialog while the person pages are written
// (the dialog is kept as web-writing-progress.png): the run fails without
// a message, the page being written is the last, and no index follows.
TEST(WebPages, CancelWhileThePersonPagesAreWritten)
{
    CCollection coll;
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    testpaths::ScratchProfile::SetInt(WebKey(), L"Gedcom", 0);
    WebSite site = SiteIn(L"", kWebDescendants, MostEntries(coll, true));
    site.folder = f.dir.File(L"cancelled");
    const std::wstring caption = LoadStringText(IDS_WEB_PROGRESS);
    int page = 0;   // the page the counter showed at the press
    // Only in the writing's dialog, not in the collection's before it.
    collecttest::CancelPress press(2, L"web-writing-progress.png", [&] {
        const std::vector<HWND> dialogs = uitest::ThreadDialogs();
        wchar_t text[64] = {};
        if (dialogs.empty() || !GetWindowTextW(dialogs.front(), text, 64) || caption != text)
            return false;
        GetDlgItemTextW(dialogs.front(), IDC_COLLECT_COUNTER, text, 64);
        page = _wtoi(text);
        return true;
    });
    EXPECT_FALSE(GenerateWebSite(site));
    ASSERT_TRUE(press.pressed);
    ASSERT_GE(page, 2);
    ASSERT_LT(page, site.pageCount) << "pressed before the last page of " << site.pageCount;
    EXPECT_TRUE(Exists(site.folder + L"\\" + WebPersonPageName(site.webSettings, page)));
    EXPECT_FALSE(Exists(site.folder + L"\\" + WebPersonPageName(site.webSettings, page + 1)));
    EXPECT_FALSE(Exists(site.folder + L"\\" + WebNameIndexName(site.webSettings)));
    EXPECT_TRUE(f.boxes.Boxes().empty());
}

TEST(WebPages, NobodyAndAMissingStartPersonAreTold)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG alone = f.Person(L"Solo /Ensam/", 'M');
    WebSite site = SiteIn(L"web-none", kWebDescendants, alone + 40);
    EXPECT_FALSE(GenerateWebSite(site));
    EXPECT_FALSE(f.boxes.Boxes().empty()) << "a message";
    EXPECT_EQ(0, GetFileAttributesW((site.folder + L"\\index.htm").c_str()) != INVALID_FILE_ATTRIBUTES);
}

} // namespace
