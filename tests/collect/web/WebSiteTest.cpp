// tests/collect/web/WebSiteTest.cpp
// The pieces every page of the web site export shares, in the started
// program: the settings of section Web with their defaults and ranges and
// the snapshot a run takes of them, the site's file names and the checks of typed names and addresses, the page
// writer's UTF-8, the escaping of hostile texts, the folder's preparation
// (only the generator's own files go) and the contents page, kept under
// artefacts/web-common for web_check.py.
#include <gtest/gtest.h>

#include "collect/HtmlEscape.h"
#include "collect/web/WebSite.h"
#include "db/engine/K5.h"
#include "db/engine/RecordRef.h"
#include "db/model/RecordKinds.h"
#include "reports/framework/WebSettings.h"
#include "tests/collect/CollectFamily.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"

#include <string>
#include <vector>

using collecttest::CollectFamily;

namespace {

// Each piece aims at one rule. The quote and bracket would end an attribute, the ready-made &amp;
// has to be escaped again, %1 and %9 would vanish if the text were used as a format, and the ESC
// character has to go. With ESC dropped, the blanks on both sides of it meet, so the contents page
// test looks for two blanks before "end".
const std::wstring kHostile = L"<script>alert(1)</script>\"><img src=x onerror=alert(1)>&amp; %1 %9 \x1b end";

std::wstring WebKey() { return std::wstring(testpaths::ScratchProfile::Key()) + L"\\Web"; }

// Makes a one-byte file. The folder has to exist already, since _wfopen makes no folders.
// ASSERT_NE needs a void function and leaves this helper, not the test that called it.
void Touch(const std::wstring& path)
{
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, f) << "cannot make the fixture file";
    fputs("x", f);
    fclose(f);
}

// True for folders as well as files, so one helper serves both kinds of check.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The defaults are read before the test writes to the section. The later steps build on what the
// earlier ones stored: Live, set to 1 in the table of cases, is what the snapshot holds further
// down.
TEST(WebSettings, DefaultsRangesAndThePrefix)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    EXPECT_EQ(32, GetWebMaxGens());
    EXPECT_EQ(1, GetWebPhotos());
    EXPECT_EQ(0, GetWebType());
    EXPECT_EQ(L"kyv", GetWebFilePrefix());
    EXPECT_EQ(L"", GetWebHeader());
    // The texts of these two defaults are not fixed here. The checks cover their shape: a prefix
    // that is not empty and does not start with a blank, and a suffix that does not end with one.
    EXPECT_FALSE(GetWebAncPrefix().empty());
    EXPECT_NE(L' ', GetWebAncPrefix().front()) << "a prefix default has no leading blank";
    EXPECT_NE(L' ', GetWebDescSuffix().back()) << "a suffix default has no trailing blank";

    struct Case {
        const wchar_t* key;
        int stored;
        int (*get)();
        int want;
    };
    // A number out of range gives the default and not the nearest limit: Type accepts 2, yet a
    // stored 7 reads as 0, and MaxGens 0 reads as 32. A value in range, such as MaxGens 10, comes
    // back as stored.
    const Case cases[] = {
        {L"Type", 2, GetWebType, 2},       {L"Type", 7, GetWebType, 0},
        {L"Photos", -1, GetWebPhotos, 1},  {L"MaxGens", 0, GetWebMaxGens, 32},
        {L"MaxGens", 10, GetWebMaxGens, 10}, {L"Live", 1, GetWebLive, 1},
    };
    for (const Case& c : cases) {
        testpaths::ScratchProfile::SetInt(WebKey(), c.key, c.stored);
        EXPECT_EQ(c.want, c.get()) << c.key << " " << c.stored;
    }
    // The prefix becomes part of file names, so one bad character rejects the whole text instead
    // of being cut out. Letters, digits, the hyphen and the underscore pass, while path
    // characters, an empty text and a letter outside ASCII give kyv.
    const struct {
        const wchar_t* stored;
        const wchar_t* want;
    } prefixes[] = {{L"fam-1_a", L"fam-1_a"}, {L"..\\x", L"kyv"}, {L"a/b", L"kyv"}, {L"", L"kyv"}, {L"\x00e4", L"kyv"}};
    for (const auto& p : prefixes) {
        testpaths::ScratchProfile::SetText(WebKey(), L"FilePrefix", p.stored);
        EXPECT_EQ(p.want, GetWebFilePrefix()) << p.stored;
    }
    // This prefix is running text and not a file name, so the getter returns it with its outer
    // blanks.
    testpaths::ScratchProfile::SetText(WebKey(), L"AncPrefix", L"  as typed ");
    EXPECT_EQ(L"  as typed ", GetWebAncPrefix());
    // A run's snapshot holds what the getters gave when it was taken; a
    // setting written afterwards reaches the next snapshot only.
    testpaths::ScratchProfile::SetInt(WebKey(), L"MaxGens", 12);
    // Photos 5 and a prefix with a quote are both invalid. They show that the snapshot applies the
    // same checks as the getters instead of copying the raw store.
    testpaths::ScratchProfile::SetInt(WebKey(), L"Photos", 5);
    testpaths::ScratchProfile::SetInt(WebKey(), L"DoName", 1);
    testpaths::ScratchProfile::SetText(WebKey(), L"FilePrefix", L"a\"b");
    const WebSettingsSnapshot run = WebSettingsSnapshot::Read();
    EXPECT_EQ(12, run.MaxGens);
    EXPECT_EQ(1, run.Photos) << "out of range: the default";
    EXPECT_EQ(1, run.Live);
    EXPECT_EQ(1, run.DoName);
    EXPECT_EQ(L"kyv", run.FilePrefix) << "the checked prefix";
    testpaths::ScratchProfile::SetInt(WebKey(), L"MaxGens", 13);
    testpaths::ScratchProfile::SetText(WebKey(), L"FilePrefix", L"xyz");
    EXPECT_EQ(12, run.MaxGens);
    EXPECT_EQ(L"kyv", run.FilePrefix);
    EXPECT_EQ(13, WebSettingsSnapshot::Read().MaxGens);
    EXPECT_EQ(L"xyz", WebSettingsSnapshot::Read().FilePrefix);
}

TEST(WebSite, NamesAddressesAndEscaping)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // The names follow the run's settings, not the store's.
    WebSettingsSnapshot web = WebSettingsSnapshot::Read();
    // Page numbers are padded to two digits but never cut: 1 becomes 01 and 123 stays 123.
    EXPECT_EQ(L"kyvg01.htm", WebPersonPageName(web, 1));
    EXPECT_EQ(L"kyvn123.htm", WebNotesPageName(web, 123));
    EXPECT_EQ(L"index.htm", WebContentsPageName(web));
    EXPECT_EQ(L"images/", WebImagesPrefix(web));
    // With OptIndex 0 the name list starts with the file prefix instead of "index". Both settings
    // change in the store here, but the snapshot in web is older, so the next name is still
    // index3.htm. Reading the snapshot again turns it into famx3.htm.
    testpaths::ScratchProfile::SetInt(WebKey(), L"OptIndex", 0);
    testpaths::ScratchProfile::SetText(WebKey(), L"FilePrefix", L"fam");
    EXPECT_EQ(L"index3.htm", WebNameIndexName(web));
    web = WebSettingsSnapshot::Read();
    EXPECT_EQ(L"famx3.htm", WebNameIndexName(web));
    EXPECT_EQ(L"famc07.htm", WebCitationsPageName(web, 7));

    WebSite site;
    // The download is named after the last folder of the path, without what looks like an
    // extension: my.site gives my.ged. Characters with a meaning in an address, and the blank,
    // become underscores, so a#b%c&d e gives a_b_c_d_e.ged.
    const struct {
        const wchar_t* folder;
        const wchar_t* gedcom;
    } downloads[] = {{L"C:\\sites\\Family", L"Family.ged"},
                     {L"C:\\sites\\my.site", L"my.ged"},
                     {L"C:\\sites\\a#b%c&d e", L"a_b_c_d_e.ged"}};
    for (const auto& d : downloads) {
        site.folder = d.folder;
        EXPECT_EQ(d.gedcom, WebGedcomName(site)) << d.folder;
    }
    // One folder name, not a path. A dot inside is allowed, but Windows drops a dot at the end and
    // reserves device names such as con even with an extension, so these are refused along with
    // separators, the colon and an empty name.
    const struct {
        const wchar_t* name;
        bool ok;
    } components[] = {{L"Family", true}, {L"my.site", true}, {L"..", false},  {L"a\\b", false},
                      {L"a/b", false},   {L"con", false},    {L"LPT1.txt", false}, {L"name.", false},
                      {L"c:x", false},   {L"", false}};
    for (const auto& c : components)
        EXPECT_EQ(c.ok, IsValidWebFolderComponent(c.name)) << c.name;

    // WebHref does two jobs in one pass. Characters that cannot stand in an address are
    // percent-encoded from their UTF-8 bytes, so e with acute becomes %C3%A9, and & becomes &amp;
    // because the result goes into an HTML attribute. The # that starts a fragment stays.
    EXPECT_EQ(L"a%20b%22%3C#x", WebHref(L"a b\"<#x"));
    EXPECT_EQ(L"caf%C3%A9?a=1&amp;b=2", WebHref(L"caf\x00e9?a=1&b=2"));
    // A scheme is recognised in either case and behind a leading blank, since browsers accept
    // both. An empty link is refused too.
    for (const wchar_t* bad : {L"javascript:alert(1)", L" JavaScript:x", L"data:text/html,x", L""})
        EXPECT_FALSE(IsSafeSiteLink(bad)) << bad;
    // A colon alone does not make a scheme: in page.htm?a:b it stands after the question mark, so
    // the link counts as relative.
    for (const wchar_t* good : {L"http://example.org/", L"HTTPS://x", L"../home.htm", L"page.htm?a:b"})
        EXPECT_TRUE(IsSafeSiteLink(good)) << good;

    // With keep set, simple format tags survive in capitals and stay properly nested. In the third
    // row </i> closes nothing and is escaped. </u> arrives while <b> is the innermost open tag, so
    // it is escaped too, and the end of the text then closes B before U.
    const struct {
        const wchar_t* text;
        bool keep;
        const wchar_t* want;
    } escapes[] = {
        {L"<b>x</b> & \"y\"", false, L"&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;"},
        {L"<b>bold</B> <i>open", true, L"<B>bold</B> <I>open</I>"},
        {L"</i>stray <u>a<b>b</u>", true, L"&lt;/i&gt;stray <U>a<B>b&lt;/u&gt;</B></U>"},
        {L"&amp; %1\x1b", true, L"&amp;amp; %1"},
    };
    for (const auto& e : escapes) {
        // EscapeHtml changes the string in place, so each case works on a copy.
        std::wstring s = e.text;
        EscapeHtml(s, e.keep);
        EXPECT_EQ(e.want, s) << e.text;
    }
}

TEST(WebSite, PageFilesAreUtf8WrittenWhole)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    CWebPageFile file;
    ASSERT_TRUE(file.Create(f.dir.File(L"page.htm")));
    std::wstring text = L"\x03a9 \xd800 \xdc00 \xd83d\xde00 ";   // a lone high and low surrogate, then a pair
    // The part before this is 16 bytes long: 2 for omega, 3 for each replacement character, 4 for
    // the pair and 4 blanks. Each letter added here takes 2 bytes, which gives the 120,000.
    text += std::wstring(60000, L'\x00e9');                    // 120,000 bytes in one write
    EXPECT_TRUE(file.Write(text));
    // Closed before it is read back, so that the comparison sees the finished file.
    file.Close();
    const std::string bytes = testpaths::ReadFileBytes(f.dir.File(L"page.htm"));
    EXPECT_EQ("\xce\xa9 \xef\xbf\xbd \xef\xbf\xbd \xf0\x9f\x98\x80 ", bytes.substr(0, 16));
    EXPECT_EQ(16u + 120000u, bytes.size()) << "no byte-order mark, nothing cut";
    // A write without an open file returns false and also sets the failure state. Page code can
    // therefore make many writes unchecked and ask Failed once at the end, as the person pages
    // below do.
    CWebPageFile closed;
    EXPECT_FALSE(closed.Write(L"x"));
    EXPECT_TRUE(closed.Failed());
}

TEST(WebSite, PreparingAFolderDeletesOnlyTheSitesFiles)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    WebSite site;
    site.folder = f.dir.File(L"a\\b\\site");
    ASSERT_TRUE(PrepareWebFolder(site)) << "made with its missing parents";
    ASSERT_TRUE(Exists(site.folder));

    const std::wstring folder = site.folder + L"\\";
    CreateDirectoryW((folder + L"images").c_str(), nullptr);
    CreateDirectoryW((folder + L"mine").c_str(), nullptr);
    // The generator's names: the contents and index pages, pages with the kyv prefix and a number,
    // the download named after the folder site, and pictures in images.
    const std::vector<std::wstring> ours = {L"index.htm", L"index3.htm", L"kyvg01.htm", L"kyvn12.htm",
                                            L"kyvx2.htm", L"site.ged",   L"images\\home.jpg",
                                            L"images\\sb1f.htm", L"images\\1f03.jpg", L"images\\background.png"};
    // Near misses of those names. One has a longer extension, one has no page number, index4 is no
    // page of the site, other.ged is not named after the folder, and sbz has no hexadecimal
    // number. The file in mine shows that a matching name in a folder of the user's own is left
    // alone.
    const std::vector<std::wstring> theirs = {L"notes.txt", L"kyvg01.html", L"kyvgx.htm", L"index4.htm",
                                              L"other.ged", L"mine\\kyvg01.htm", L"images\\holiday.png",
                                              L"images\\sbz.htm"};
    for (const auto& n : ours)
        Touch(folder + n);
    for (const auto& n : theirs)
        Touch(folder + n);
    // The folder exists this time, so the call has to accept it and do the deleting.
    ASSERT_TRUE(PrepareWebFolder(site));
    // Narrowing the names unit by unit for the message works because they are plain ASCII.
    for (const auto& n : ours)
        EXPECT_FALSE(Exists(folder + n)) << "deleted: " << std::string(n.begin(), n.end());
    for (const auto& n : theirs)
        EXPECT_TRUE(Exists(folder + n)) << "kept: " << std::string(n.begin(), n.end());

    site.folder = L"";
    EXPECT_FALSE(PrepareWebFolder(site));
    // The file notes.txt is still there because the call above kept it, so this case relies on the
    // earlier steps.
    site.folder = folder + L"notes.txt";
    EXPECT_FALSE(PrepareWebFolder(site)) << "a file is no folder";
}

// The contents page with hostile texts everywhere a user or a file can put
// them; web_check.py validates it and looks for any script.
TEST(WebSite, ContentsPageWithHostileTexts)
{
    CollectFamily f(false);
    ASSERT_TRUE(f.Started());
    // The site's submitter block is the family file's own submitter; the
    // new-file defaults of the preferences stay out of it.
    const std::wstring defaults = std::wstring(testpaths::ScratchProfile::Key()) + L"\\Submitter";
    // These two values must be absent from the page written below. They are plain words, so a
    // search of the page's bytes would find them if they slipped in.
    testpaths::ScratchProfile::SetText(defaults, L"Name", L"Nobody Fromthedefaults");
    testpaths::ScratchProfile::SetText(defaults, L"Email", L"defaults@example.org");
    SubmitterData sub;
    sub.texts[0] = kHostile;
    sub.texts[1] = L"\x0394\x03b5\x03bb\x03c6\x03bf\x03af 3, \x0410\x0444\x0438\x043d\x044b";
    sub.texts[6] = kHostile;
    sub.texts[8] = L"a\"b@example.org?x=<y>";
    // The record goes into the open family before the page is written, because WriteWebTocPage
    // receives the site and not this structure.
    ASSERT_EQ(K5_UpdateRecord(1, kKindSubmitter, RecordRef(&sub)), 1);

    WebSite site;
    site.webSettings = WebSettingsSnapshot::Read();
    site.pageType = kWebAncestors;
    site.folder = testpaths::ArtefactDir() + L"\\web-common";
    site.title = kHostile;
    site.heading = kHostile;
    site.intro = kHostile;
    site.backLink = L"javascript:alert(1)";
    site.backLinkText = kHostile;
    site.pageCount = 3;
    // The order matters. PrepareWebFolder deletes the generator's own pages and pictures, so it
    // has to run before the images are copied and the page is written.
    ASSERT_TRUE(PrepareWebFolder(site));
    ASSERT_TRUE(CopyWebImages(site, nullptr));
    ASSERT_TRUE(WriteWebTocPage(site, nullptr));
    const std::string page = testpaths::ReadFileBytes(site.folder + L"\\index.htm");
    // Found at position 0, the document type also proves that no byte-order mark comes before it.
    EXPECT_EQ(0u, page.find("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
    EXPECT_EQ(std::string::npos, page.find("<script")) << "no script element";
    EXPECT_EQ(std::string::npos, page.find("javascript:")) << "the hostile back link is left out";
    EXPECT_NE(std::string::npos, page.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&gt;&lt;img"));
    EXPECT_NE(std::string::npos, page.find("&amp;amp; %1 %9  end")) << "shown literally, ESC dropped";
    // The e-mail text becomes a link, so its quote and angle brackets are percent-encoded, while
    // @, ? and = keep their meaning.
    EXPECT_NE(std::string::npos, page.find("mailto:a%22b@example.org?x=%3Cy%3E"));
    EXPECT_EQ(std::string::npos, page.find("Fromthedefaults"));
    EXPECT_EQ(std::string::npos, page.find("defaults@example.org"));

    // A person page's navigation and the two index pages' ends, with a
    // safe back link this time.
    site.backLink = L"http://example.org/?a=1&b=2";
    site.title = L"";
    site.heading = L"Ancestors of \x5c71\x7530 \x592a\x90ce";
    // Written again over the first contents page without preparing the folder, so the images
    // copied before stay in place.
    ASSERT_TRUE(WriteWebTocPage(site, nullptr));
    EXPECT_NE(std::string::npos, testpaths::ReadFileBytes(site.folder + L"\\index.htm").find("http://example.org/?a=1&amp;b=2"));
    // Pages count from 1. The last argument of the navigation bar is the following page, with 0
    // for none: of three pages, 1 points to 2, 2 to 3, and 3 gets 0.
    for (int page = 1; page <= site.pageCount; ++page) {
        CWebPageFile file;
        ASSERT_TRUE(file.Create(site.folder + L"\\" + WebPersonPageName(site.webSettings, page)));
        WriteWebPageStart(file, site, WebPageTitle(site, WebPersonPageName(site.webSettings, page)), 3);
        file.Write(L"<p>Page " + std::to_wstring(page) + L"</p>\r\n");
        WriteWebPersonNavBar(file, site, page, page < site.pageCount ? page + 1 : 0);
        EXPECT_FALSE(file.Failed());
    }
    // The two index pages are built side by side. One call writes both heads, the test adds an
    // entry to each, and one call writes both ends, so both files have to be open throughout.
    CWebPageFile names, surnames;
    ASSERT_TRUE(names.Create(site.folder + L"\\" + WebNameIndexName(site.webSettings)));
    ASSERT_TRUE(surnames.Create(site.folder + L"\\" + WebSurnameListName(site.webSettings)));
    WriteWebIndexPageHead(names, surnames, site);
    names.Write(L"<blockquote><p>\r\n<a href=\"" + WebPersonPageName(site.webSettings, 1) + L"\">\x5c71\x7530 \x592a\x90ce</a><br>\r\n");
    surnames.Write(L"\x5c71\x7530");
    WriteWebIndexNavBarAndFooter(names, surnames, site);
    // The closing call also closes the file of names, so nothing may be written to it afterwards.
    EXPECT_FALSE(names.IsOpen());
}

} // namespace
