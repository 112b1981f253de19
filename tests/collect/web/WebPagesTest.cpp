// tests/collect/web/WebPagesTest.cpp
// Whole web sites written by the generation run in the started program:
// the descendants and the ancestors (Dups off and on) of the sample
// family's people with the most of them, a small family holding hostile
// texts in every field a page shows, and a living person with Live on.
// The sites are kept under artefacts/web-* for web_check.py (tidy, links
// and anchors, scripts); here the files made, the pages and the texts.
#include <gtest/gtest.h>

#include "collect/AhnentafelCollect.h"
#include "collect/RegisterCollect.h"
#include "collect/web/WebPages.h"
#include "collect/web/WebSettings.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/web.h"
#include "tests/collect/EntryTestFamily.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using collecttest::CollectFamily;
using collecttest::EntryFamily;

namespace {

std::wstring WebKey() { return std::wstring(testpaths::ScratchProfile::Key()) + L"\\Web"; }

std::string ReadUtf8(const std::wstring& path)
{
    std::string out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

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
            all += ReadUtf8(folder + L"\\" + n);
    return all;
}

// The files a site without GEDCOM download and pictures has.
std::set<std::wstring> SiteFiles(const WebSite& site)
{
    std::set<std::wstring> want{L"images", L"index.htm", L"index2.htm", L"index3.htm"};
    for (int p = 1; p <= site.pageCount; ++p)
        want.insert(WebPersonPageName(p));
    return want;
}

WebSite SiteIn(const wchar_t* name, int type, LONG start)
{
    WebSite site;
    site.pageType = type;
    site.startRin = start;
    site.folder = testpaths::ArtefactDir() + L"\\" + name;
    site.heading = type == kWebAncestors ? L"Ancestors" : L"Descendants";
    return site;
}

// The person of the sample family with the most entries of a kind.
LONG MostEntries(bool descendants)
{
    LONG best = 0;
    int most = 0;
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        AhnentafelOptions o;
        o.mode = 2;
        o.rin = n;
        o.generations = 10;
        o.halfLinesPerPage = descendants ? 12 : 32;
        int count = 0;
        if (descendants ? CollectModifiedRegisterBook(o) > 0 : CollectAhnentafelBook(o) > 0)
            while (descendants ? GetRegisterEntry(count) != nullptr : GetBookEntry(count) != nullptr)
                ++count;
        if (count > most)
            most = count, best = n;
    }
    FreeRegisterBook();
    FreeBookCollection();
    return best;
}

TEST(WebPages, SampleFamilySitesOfEachType)
{
    CollectFamily f(true);
    ASSERT_TRUE(f.Started());
    testpaths::ScratchProfile::SetInt(WebKey(), L"Gedcom", 0);
    const LONG root = MostEntries(true), young = MostEntries(false);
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
        WebSite site = SiteIn(c.folder, c.type, c.start);
        ASSERT_TRUE(GenerateWebSite(site, false));
        ASSERT_GT(site.pageCount, 0);
        EXPECT_TRUE(f.boxes.Boxes().empty());
        // Exactly the files of the site.
        EXPECT_EQ(SiteFiles(site), FilesIn(site.folder));
        const std::string page1 = ReadUtf8(site.folder + L"\\kyvg01.htm");
        EXPECT_NE(std::string::npos, page1.find("<h2 align=center>")) << "the generation heading";
        CIndividual start;
        ASSERT_EQ(1, K5_GetRecord(c.start, kKindIndividual, &start, 0, kNavExact));
        EXPECT_NE(std::string::npos, page1.find(Utf8((LPCWSTR)start.GetFirstGivenName())));
        EXPECT_EQ(std::string::npos, AllPages(site.folder).find("\x1e")) << "no citation marker left";
    }
    EXPECT_EQ(0, g_ReportRunning);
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
    ASSERT_TRUE(GenerateWebSite(site, false));
    const std::string all = AllPages(site.folder);
    EXPECT_EQ(std::string::npos, all.find("<script")) << "no script element";
    EXPECT_EQ(std::string::npos, all.find("<img src=x")) << "no injected element";
    EXPECT_NE(std::string::npos, all.find("&lt;script&gt;x&lt;/script&gt;&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"
                                          "&amp;amp;%1%9"))
        << "the text shows as typed";

    // Another site in the same folder: the first one's pages are gone.
    const std::wstring extra = site.folder + L"\\" + WebPersonPageName(9);
    CopyFileW((site.folder + L"\\index.htm").c_str(), extra.c_str(), FALSE);
    WebSite second = SiteIn(L"web-hostile", kWebAncestors, grandchild);
    ASSERT_TRUE(GenerateWebSite(second, false));
    EXPECT_EQ(SiteFiles(second), FilesIn(site.folder));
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
    testpaths::ScratchProfile::SetInt(WebKey(), L"Gedcom", 0);
    testpaths::ScratchProfile::SetInt(WebKey(), L"Live", 1);
    WebSite site = SiteIn(L"web-living", kWebDescendants, root);
    ASSERT_TRUE(GenerateWebSite(site, false));
    const std::string all = AllPages(site.folder);
    EXPECT_EQ(std::string::npos, all.find("Vivi")) << "the living person's name";
    EXPECT_EQ(std::string::npos, all.find("Secretville")) << "her place";
    EXPECT_EQ(std::string::npos, all.find("1990")) << "her date";
    EXPECT_NE(std::string::npos, all.find("Olof"));
}

TEST(WebPages, NobodyAndAMissingStartPersonAreTold)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG alone = f.Person(L"Solo /Ensam/", 'M');
    WebSite site = SiteIn(L"web-none", kWebDescendants, alone + 40);
    EXPECT_FALSE(GenerateWebSite(site, false));
    EXPECT_FALSE(f.boxes.Boxes().empty()) << "a message";
    EXPECT_EQ(0, GetFileAttributesW((site.folder + L"\\index.htm").c_str()) != INVALID_FILE_ATTRIBUTES);
}

} // namespace
