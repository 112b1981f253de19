// collect/web/WebPages.cpp
// See WebPages.h. Keeps its invariants (1)-(6).
#include "collect/web/WebPages.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "collect/AhnentafelCollect.h"
#include "collect/BookIndex.h"
#include "collect/BookNotes.h"
#include "collect/CollectProtocol.h"
#include "collect/EntryText.h"
#include "collect/HtmlEscape.h"
#include "collect/RegisterCollect.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/SourceTexts.h"
#include "exchange/GedcomCharset.h"
#include "exchange/GedcomExporter.h"
#include "lang/KyvRes.h"
#include "lang/ids/registerbook.h"
#include "lang/ids/web.h"
#include "db/engine/ChainGuard.h"
#include "media/MediaItems.h"
#include "media/ScrapbookItems.h"
#include "reports/framework/ReportSettingsSnapshot.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "reports/framework/ReportTabRules.h"
#include "db/model/MediaItem.h"
#include "text/NumberWords.h"
#include "ui/Options.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <memory>
#include <set>
#include <vector>

namespace {

const wchar_t kCrLf[] = L"\r\n";

// Formats one number; the format must hold exactly one conversion for an unsigned long, which is
// why callers cast their RINs. The result has to fit the 64 characters of the buffer. With
// "g%2.2lu" and 7 it gives "g07", with 112 it gives "g112": two digits are the minimum, not a
// limit.
std::wstring Printf(const wchar_t* format, unsigned long a)
{
    wchar_t buf[64];
    swprintf(buf, 64, format, a);
    return buf;
}

// A RIN of 0 or less is refused before the database is asked, so callers may pass an absent spouse
// or parent straight in. On false p holds no usable person.
bool Load(int32_t rin, CIndividual& p) { return rin > 0 && K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) == 1; }

// Keeps (3): Live on and the person presumed living.
bool IsHidden(const WebSettingsSnapshot& web, const CIndividual& p) { return web.Live && !IsPresumedDeceased(p); }

// A hidden person whose name is replaced by the private text (DoName off).
bool IsNameHidden(const WebSettingsSnapshot& web, const CIndividual& p) { return IsHidden(web, p) && !web.DoName; }

// The base options shared by the writers, taken from the site's web and report settings. Citation
// collecting and the picture link are not set here: WithCitations adds them for one person's text.
// The scrapbook page and SideHeading use the plain result just for the way a name and its number
// are shown.
EntryTextOptions WebTextOptions(const WebSite& site, int mode)
{
    const WebSettingsSnapshot& web = site.webSettings;
    EntryTextOptions t;
    t.mode = mode;
    // With hideNumbers the option is 0 whatever the report settings say; every name written
    // through these options follows it, so the person pages and the side pages agree.
    t.numberOption = site.hideNumbers ? 0 : site.reportSettings->Options.m_nAppendVal;
    t.suppressRin = 1;
    t.capitalise = site.reportSettings->Options.m_nCapSurname;
    t.orv = web.Orv;
    t.hideLiving = web.Live;
    t.otherEvents = web.OtherEv;
    t.parentsIndicator = web.ParInd;
    t.relationshipIndicator = web.RelInd;
    t.doName = web.DoName;
    t.filePrefix = web.FilePrefix;
    return t;
}

// A person's text with its citation links: the builder fills the entry's
// footnotes, and the links get the citations page and the RIN they point
// to; a hidden person's text has none.
struct CitedText {
    std::wstring text;
    // The text options hold a pointer to this member while the builder runs, so the CitedText has
    // to outlive the builder call. Afterwards PersonPages::Citations reads the collected citations
    // and their repeat flags from it.
    EntryFootnotes footnotes;
};

// Whether a copied picture's name is one of the site's: hexadecimal RIN,
// two digits, a dot and an extension of letters and digits.
bool IsSafeCopyName(const std::wstring& name)
{
    const size_t dot = name.rfind(L'.');
    // At least three characters must stand before the last dot, one hexadecimal digit and the two
    // sequence digits, and at least one after it. "103.jpg" passes with its dot at index 3;
    // "1a.jpg" fails with its dot at 2, and "103." fails for want of an extension.
    if (dot == std::wstring::npos || dot < 3 || dot + 1 == name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        // Three zones around the last dot: hexadecimal digits up to two places before it, two
        // decimal digits next to it, letters and digits after it. In "1a03.jpg" the dot is at 4,
        // so "1a" is checked as hexadecimal and "03" as decimal. An earlier dot, a slash or a
        // blank fits no zone and rejects the name.
        const bool ok = i == dot || (i < dot - 2 && iswxdigit(c)) || (i < dot && iswdigit(c)) ||
                        (i > dot && ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || iswdigit(c)));
        // The limit of 0x7F holds the name to ASCII even where the wide character tests accept
        // digits of other scripts.
        if (!ok || c > 0x7F)
            return false;
    }
    return true;
}

// Copies one item into the pictures folder with a sequence number; the
// copy's name, empty when it failed or its name is not of the site's form
// (such a copy is removed).
std::wstring CopyItem(const WebSite& site, int32_t rin, CMediaItem* item, int sequence, int32_t* width,
                      int32_t* height)
{
    CString name;
    const std::wstring folder = WebImagesFolder(site);
    if (!ExportMediaImageForWeb(rin, kKindIndividual, folder.c_str(), name, item, sequence, width, height))
        return std::wstring();
    // The copy is already on disk when its name can be checked, so a refused one has to be deleted
    // here; otherwise the pictures folder would keep a file that no page links to.
    if (!IsSafeCopyName((LPCWSTR)name)) {
        DeleteFileW((folder + L"\\" + (LPCWSTR)name).c_str());
        return std::wstring();
    }
    return (LPCWSTR)name;
}

// The person's scrapbook page "sb<hex RIN>.htm" in the pictures folder:
// the scrapbook pictures, and the videos and sounds when asked for, each
// copied with its title and note. False when there is nothing to show or
// the page cannot be written.
bool WriteWebScrapbookPage(CCollection& coll, const WebSite& site, int32_t rin, const CIndividual& person)
{
    std::vector<std::unique_ptr<CMediaItem>> items;
    // The media chain is followed by record numbers stored in the data, which could lead back into
    // themselves. The guard, set up for the record numbers from 1 to the highest, ends the walk
    // when it refuses a number.
    CChainGuard guard(1, K5_GetHighestRecordNumber(kKindMedia));
    for (int32_t n = FindMediaChainHead(GetMediaItemLink(rin, kKindIndividual)); n > 0 && guard.Visit(n);) {
        std::unique_ptr<CMediaItem> item(new CMediaItem);
        // An unreadable record ends the walk, since the number of the next one is not known. The
        // items gathered before it are still shown.
        if (K5_GetRecord(n, kKindMedia, RecordRef(item.get()), 0, kNavExact) != 1)
            break;
        // The next number is taken before the item is moved into the list or destroyed at the end
        // of the round. The pointer to a following item is cleared because each item here is owned
        // singly by its unique_ptr.
        n = item->m_nNext;
        item->m_pNext = nullptr;
        // A picture needs the scrapbook flag; a video or sound is taken by its setting alone,
        // whatever its flags.
        const bool used = (item->m_cType == 'P' && (item->m_nFlags & kMediaFlagScrapbook)) ||
                          (item->m_cType == 'V' && site.webSettings.Video) ||
                          (item->m_cType == 'S' && site.webSettings.Audio);
        if (used)
            items.push_back(std::move(item));
    }
    // Tested before the page file is created, so a person without items leaves no empty page
    // behind, and PictureLink then writes no link.
    if (items.empty())
        return false;
    wchar_t pageName[32];
    swprintf(pageName, 32, L"sb%lx.htm", (unsigned long)rin);
    CWebPageFile file;
    if (!file.Create(WebImagesFolder(site) + L"\\" + pageName)) {
        RunFileError(coll.host, 5, LoadStringText(IDS_SCRAPBOOK_PROGRESS).c_str(),
                     LoadStringText(IDS_WEB_PAGE_FILE).c_str());
        return false;
    }
    // The heading is cleared in a copy because the site is shared by all the pages of the run. The
    // copy serves the page start only; the page end below gets the real site.
    WebSite noHeading = site;
    noHeading.heading.clear();
    WriteWebPageStart(file, noHeading, LoadStringText(IDS_SCRAPBOOK_PROGRESS) + L" - " + LoadStringText(IDS_WEB_SITE_WORD), 0, true);
    const EntryTextOptions t = WebTextOptions(site, kEntryDescendantWeb);
    file.Write(L"<h3 align=center>" +
               WebEscaped(ComposeTitle(site.reportSettings->ScrapRptTitlePrefix,
                                       (LPCWSTR)person.GetNameAndNumber(t.numberOption, t.capitalise),
                                       site.reportSettings->ScrapRptTitleSuffix)) +
               L"</h3>\r\n<hr>\r\n");
    // Numbers the copied files of this person. An item takes one number, and a picture with a
    // sound takes a second one for the sound. For RIN 26 (hexadecimal 1a) a first picture with a
    // sound uses 0 and 1, the sound being looked for as "1a01" plus its extension, and the next
    // item gets 2.
    int sequence = 0;
    for (const std::unique_ptr<CMediaItem>& owned : items) {
        CMediaItem& item = *owned;
        int32_t width = 0, height = 0;
        const std::wstring copy = CopyItem(site, rin, &item, sequence, &width, &height);
        std::wstring s = L"<table border=\"0\" cellspacing=\"0\" width=\"95%\" summary=\"" +
                         WebEscaped(LoadStringText(IDS_SCRAPBOOK_PROGRESS)) +
                         L"\">\r\n<col width=\"5%\">\r\n<col width=\"35%\">\r\n<tr><td></td><td valign=top>";
        const std::wstring title = (LPCWSTR)item.m_title, note = (LPCWSTR)item.m_note;
        if (!title.empty())
            s += L"<b>" + WebEscaped(title) + L"</b>" + (note.empty() ? L"" : L"<br><br>");
        s += WebEscaped(note) + L"</td>\r\n";
        // Without a copy the row still shows the title and note; just the cell with the picture or
        // link is left out.
        if (!copy.empty()) {
            s += L"<td valign=top>";
            if (item.m_cType == 'P') {
                // The alternative text falls back to the name of the copy when the picture has no
                // title. The sizes are written only when the export gave positive ones, which is
                // why both start at 0 above.
                s += L"<img src=\"" + WebHref(copy) + L"\" alt=\"" + WebEscaped(title.empty() ? copy : title) + L"\"";
                if (width > 0)
                    s += L" width=\"" + std::to_wstring(width) + L"\"";
                if (height > 0)
                    s += L" height=\"" + std::to_wstring(height) + L"\"";
                s += L">";
                if (!item.m_soundFile.IsEmpty()) {
                    // The number is raised before the name is built, so the sound does not share
                    // the picture's number; the raise at the end of the round then moves on to the
                    // next item.
                    ++sequence;
                    const std::wstring sound = (LPCWSTR)item.m_soundFile;
                    const size_t dot = sound.rfind(L'.');
                    wchar_t name[48];
                    swprintf(name, 48, L"%lx%2.2d%ls", (unsigned long)rin, sequence,
                             dot == std::wstring::npos ? L"" : sound.substr(dot).c_str());
                    // Nothing is copied here: the link is written only when a file of that name is
                    // already in the pictures folder. A sound file without an extension gives a
                    // name without a dot, which IsSafeCopyName refuses.
                    if (IsSafeCopyName(name) &&
                        GetFileAttributesW((WebImagesFolder(site) + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES)
                        s += L"<br><a href=\"" + WebHref(name) + L"\">[" + WebEscaped(LoadStringText(IDS_WEB_SOUND_LINK)) +
                             L"]</a>\r\n";
                }
            } else {
                s += L"<a href=\"" + WebHref(copy) + L"\">[" +
                     WebEscaped(LoadStringText(item.m_cType == 'V' ? IDS_WEB_VIDEO_LINK : IDS_WEB_SOUND_LINK)) + L"]</a>\r\n";
            }
            s += L"</td>\r\n";
        }
        file.Write(s + L"</tr>\r\n</table>\r\n<hr>");
        ++sequence;
    }
    WriteWebPageEnd(file, site);
    return !file.Failed();
}

// The picture link after a person's name: Photos 1 the primary picture
// copied into the pictures folder, Photos 2 the person's scrapbook page;
// empty without them, for a hidden person, or when a copy's name is not
// one of the site's.
std::wstring PictureLink(CCollection& coll, const WebSite& site, int32_t rin)
{
    // Building the link also does the disk work: it writes the scrapbook page or copies the
    // picture. It runs whenever WithCitations prepares a text, so a person told in several places
    // passes through here for each of them, under the same scrapbook page name.
    CIndividual person;
    const WebSettingsSnapshot& web = site.webSettings;
    // The person is loaded and tested before any file is made, so nothing of a hidden person
    // reaches the pictures folder through this path.
    if (web.Photos == 0 || rin <= 0 || !Load(rin, person) || IsHidden(web, person))
        return std::wstring();
    if (web.Photos == 2) {
        // The page has to be written before its link; on failure the name simply stands without
        // one and the person page goes on.
        if (!WriteWebScrapbookPage(coll, site, rin, person))
            return std::wstring();
        wchar_t page[32];
        swprintf(page, 32, L"sb%lx.htm", (unsigned long)rin);
        return L" <a href=\"" + WebHref(WebImagesPrefix(web) + page) + L"\">[" + WebEscaped(LoadStringText(IDS_WEB_SCRAPBOOK_LINK)) +
               L"]</a>";
    }
    int count = 0;
    CMediaItem* items = GetPrimaryMediaItems(rin, kKindIndividual, &count);
    if (!items)
        return std::wstring();
    // Just the head of the list is copied, with sequence number 0. The name is held as a string of
    // its own, so the list can be freed at once, before the test for an empty name returns.
    const std::wstring name = CopyItem(site, rin, items, 0, nullptr, nullptr);
    FreeMediaItemList(items);
    if (name.empty())
        return std::wstring();
    return L" <a href=\"" + WebHref(WebImagesPrefix(web) + name) + L"\">[" + WebEscaped(LoadStringText(IDS_WEB_PICTURE_LINK)) +
           L"]</a>";
}

// The options of one person's text: citations collected, and the picture
// link after the name.
EntryTextOptions WithCitations(CCollection& coll, EntryTextOptions t, CitedText& cited, const WebSite& site,
                               int32_t rin)
{
    // Completes a copy of the options for one person; the caller's t stays as it was for the next
    // one. The returned options point into cited, so use a fresh CitedText for each person: a
    // reused one would carry over the citations of the person before.
    t.sourceNotes = site.webSettings.Source;
    t.footnotes = &cited.footnotes;
    cited.footnotes.collection = &coll;
    t.nameSuffix = PictureLink(coll, site, rin);
    return t;
}

// Removes from text every anchor already written on the page, keeps (2).
std::wstring UniqueAnchors(const std::wstring& text, std::set<std::wstring>& written)
{
    // Anchors are recognised by this exact spelling, name attribute first and nothing between the
    // tags. Code that writes an anchor in another form bypasses the check, and duplicates of it
    // would stay on the page.
    static const std::wstring open = L"<a name=\"", close = L"\"></a>";
    std::wstring out;
    size_t at = 0;
    for (;;) {
        const size_t a = text.find(open, at);
        if (a == std::wstring::npos)
            break;
        const size_t b = text.find(close, a + open.size());
        if (b == std::wstring::npos)
            break;
        out.append(text, at, a - at);
        const std::wstring name = text.substr(a + open.size(), b - a - open.size());
        // insert reports whether the name is new. The first anchor named 12 is copied through; a
        // later one is cut out while the text around it is kept, so "x", the anchor and "y" become
        // "xy". Links then lead to the first place the person appears.
        if (written.insert(name).second)
            out.append(text, a, b + close.size() - a);
        // The search resumes after the anchor whether it was kept or dropped, so each pass moves
        // forward and the loop ends.
        at = b + close.size();
    }
    out.append(text, at, std::wstring::npos);
    return out;
}

// The open person page of a writer, keeps (1) and (4).
class PersonPages {
public:
    // Opens nothing yet; the first call of Open does. The site is kept by reference and must
    // outlive this object, and the host is taken from the collection so that messages go where the
    // run's do.
    PersonPages(CCollection& coll, WebSite& site, ICollectProgress* progress, UINT captionId,
                const std::wstring& reportName)
        : m_site(site), m_host(coll.host), m_progress(progress), m_caption(captionId), m_reportName(reportName)
    {
    }
    // 0 until the first Open. The writers compare it with an entry's page to decide whether a new
    // page is due.
    int Page() const { return m_page; }

    // generation 0: a custom-list page, without a generation heading;
    // titlePart then names the page in its title (else "g" and the number).
    bool Open(int page, int generation, const std::wstring& titlePart = std::wstring())
    {
        // The side pages are ended first because their names are built from m_page, which still
        // means the old page here. After them comes the old page's navigation bar, which needs
        // both numbers, and only then does m_page change. Moving the assignment up would link the
        // old page to itself.
        if (!EndNotes())
            return false;
        if (m_file.IsOpen()) {
            WriteWebPersonNavBar(m_file, m_site, m_page, page);
            if (!Check())
                return false;
            m_file.Close();
        }
        // Worked out before m_generation is overwritten. Page 3 with generation 4 after page 2
        // with generation 4 is marked as continued; the first page never is, because m_page is
        // still 0.
        const bool continued = m_page > 0 && generation == m_generation;
        m_page = page;
        m_generation = generation;
        // Anchors need to be unique within one page only, so a person may have the same anchor on
        // several pages.
        m_anchors.clear();
        // The counter shows the page; a press of Cancel gets through.
        SetCollectCounter(m_progress, page);
        ServiceProgress(m_progress);
        if (!m_file.Create(m_site.folder + L"\\" + WebPersonPageName(m_site.webSettings, page))) {
            RunFileError(m_host, 5, m_reportName.c_str(), LoadStringText(IDS_WEB_PAGE_FILE).c_str());
            // The failure is set directly, without Fail, because RunFileError has just told the
            // user. With the flag set, a later Fail stays silent and Finish returns false.
            m_failed = true;
            return false;
        }
        WriteWebPageStart(m_file, m_site,
                          WebPageTitle(m_site, titlePart.empty() ? m_site.webSettings.FilePrefix + Printf(L"g%2.2lu", page)
                                                                 : titlePart),
                          3);
        // Custom-list pages pass generation 0 and end here, with the page head but no heading or
        // rule.
        if (generation <= 0)
            return Check();
        CString word, heading;
        GetGenerationWord(word, generation);
        heading.FormatMessage(LoadStringText(IDS_WEB_GENERATION).c_str(), (LPCWSTR)word);
        std::wstring s = L"<h2 align=center>" + WebEscaped((LPCWSTR)heading) + L"</h2>\r\n";
        if (continued)
            s += L"<h4 align=center>" + WebEscaped(LoadStringText(IDS_WEB_CONTINUED)) + L"</h4>\r\n";
        m_file.Write(s + L"<hr>\r\n");
        return Check();
    }

    // Text meant for the open page should come through here, not straight to the file: this is
    // where repeated anchors are dropped and a failed write is noticed. False means the writer
    // must stop; the failure has been told.
    bool Write(const std::wstring& text)
    {
        m_file.Write(UniqueAnchors(text, m_anchors));
        return Check();
    }

    // The notes of a person after its paragraph (cell: inside a table
    // cell): on the page's notes page with a link to them, or on the person
    // page itself. Confidential paragraphs are never published.
    bool Notes(int32_t rin, bool cell, unsigned long number)
    {
        // True means the writer may go on, including when there was nothing to write; false comes
        // only from a failed write. The callers chain this after Write with short-circuit tests,
        // so the link always follows the person's paragraph.
        CIndividual p;
        const WebSettingsSnapshot& web = m_site.webSettings;
        if (!web.Genrl || !Load(rin, p) || IsHidden(web, p))
            return true;   // keeps (3)
        wchar_t* all = K5_GetNoteText(rin, 0, kKindIndividual, 0, 1, 0);
        if (!all)
            return true;
        // The filter's result is a string of its own, so the engine's buffer can be freed right
        // after it and before any of the returns below.
        const std::wstring note = FilterBookNotes(all, web.MarkedNotes != 0, false);
        K5_FreeText(all);
        std::vector<std::wstring> paragraphs;
        // Cuts the note at empty lines, that is at two CR LF pairs in a row. "A", CR LF, "B", two
        // CR LF, "C" gives two paragraphs: the first ends at index 4 and holds A and B with a line
        // break, the second starts at 8.
        for (size_t at = 0; at < note.size();) {
            size_t end = note.find(L"\r\n\r\n", at);
            if (end == std::wstring::npos)
                end = note.size();
            std::wstring para = note.substr(at, end - at);
            // Escaping comes before the line breaks are turned into tags; the other way round the
            // tags themselves would be escaped and shown as text.
            EscapeHtml(para, true);
            std::wstring lines;
            for (size_t k = 0; k < para.size(); ++k) {
                if (para.compare(k, 2, L"\r\n") == 0) {
                    lines += L"<br>\r\n";
                    // Steps over the LF; the loop's own increment has taken care of the CR.
                    ++k;
                } else {
                    lines += para[k];
                }
            }
            // Four line ends in a row leave an empty piece between two cuts, which is dropped
            // here. A note of nothing but such pieces ends as no paragraphs, and then neither a
            // link nor a notes page is made.
            if (!lines.empty())
                paragraphs.push_back(lines);
            // Passes the four characters of the separator. For the last paragraph this lands
            // beyond the end of the note, which ends the loop.
            at = end + 4;
        }
        if (paragraphs.empty())
            return true;
        const std::wstring anchor = Printf(L"%lu", (unsigned long)rin);
        if (!web.NotePresent) {
            // Inside a table cell the paragraphs are set off by line breaks, since the cell stays
            // open for what the caller adds; elsewhere they get a block of their own.
            std::wstring s = cell ? L"" : L"<blockquote>";
            for (const std::wstring& para : paragraphs)
                s += cell ? L"<br>\r\n<br>" + para : L"<p>" + para + L"</p>\r\n";
            return Write(s + (cell ? L"" : L"</blockquote>\r\n"));
        }
        // A notes page that cannot be created does not end the run: the person is left without
        // notes and without a link. Citations treats the same case as a failure.
        if (!OpenSidePage(m_notes, m_notesAnchors, WebNotesPageName(web, m_page), IDS_NOTES, L"Web Page Notes"))
            return true;   // told; the next person tries again
        std::wstring n = SideHeading(p, anchor, number, true);
        for (const std::wstring& para : paragraphs)
            n += L"<p>" + para + L"</p>\r\n";
        // The notes are written before the link to them, so the person page never gets a link to
        // notes whose writing failed.
        m_notes.Write(UniqueAnchors(n + L"</blockquote>\r\n<hr>\r\n", m_notesAnchors));
        if (m_notes.Failed()) {
            m_notes.Close();
            return Fail();
        }
        return Write((cell ? L"" : L"<blockquote>") + std::wstring(L"<a href=\"") +
                     WebHref(WebNotesPageName(web, m_page) + L"#" + anchor) + L"\">[" + WebEscaped(LoadStringText(IDS_NOTES)) +
                     L"]</a>\r\n\r\n" + (cell ? L"" : L"</blockquote>\r\n"));
    }

    // Fills the citation links of a text written on this page for rin.
    void FillLinks(std::wstring& text, int32_t rin) { FillCitationLinkMarkers(text, m_page, rin); }

    // The citations of a person's text on the page's citations page, whose
    // anchors (RIN, "C", n) the text's links name.
    bool Citations(int32_t rin, const EntryFootnotes& footnotes, unsigned long number)
    {
        CIndividual p;
        const WebSettingsSnapshot& web = m_site.webSettings;
        // The same hiding test as in Notes, made here again because the footnotes are gathered by
        // the text builder before this method is called.
        if (footnotes.citations.empty() || !web.Source || !Load(rin, p) || IsHidden(web, p))
            return true;
        // The callers have already written the person's text with its citation links when they
        // come here. Without the citations page those links would lead nowhere, so the run fails
        // rather than going on.
        if (!OpenSidePage(m_cites, m_citesAnchors, WebCitationsPageName(web, m_page), IDS_LIST_CITATIONS_CAPTION,
                          L"Web Page Citations"))
            return Fail();
        const std::wstring anchor = Printf(L"%lu", (unsigned long)rin);
        std::wstring c = SideHeading(p, anchor, number, false) + L"\r\n";
        for (size_t n = 0; n < footnotes.citations.size(); ++n) {
            CitationRecord record;
            std::wstring text;
            // A citation that cannot be read keeps its number and gets an empty paragraph.
            // Skipping it would shift the numbers of those after it away from the links in the
            // text.
            if (K5_GetRecord(footnotes.citations[n], kKindCitation, &record, 0, kNavExact) == 1) {
                CitationReportForm form;
                form.italics = true;
                // The flags run parallel to the citations but may be fewer; a citation beyond
                // their end is given in full.
                form.brief = n < footnotes.repeatFlags.size() && footnotes.repeatFlags[n];
                form.withTexts = web.ActText != 0;
                form.withComments = web.Comments != 0;
                text = (LPCWSTR)FormatForReport(record, form);
            }
            EscapeHtml(text, true);
            std::wstring lines;
            for (size_t k = 0; k < text.size(); ++k) {
                // The empty line is tested before the single line end, because each empty line
                // also begins with one. Adding 3 here, with the loop's own step, passes all four
                // characters.
                if (text.compare(k, 4, L"\r\n\r\n") == 0) {
                    lines += L"</p>\r\n<p>";
                    k += 3;
                } else if (text.compare(k, 2, L"\r\n") == 0) {
                    lines += L"<br>\r\n";
                    ++k;
                } else {
                    lines += text[k];
                }
            }
            const std::wstring n1 = std::to_wstring(n + 1);
            // The anchor is the RIN, "C" and the 1-based number: the third citation of RIN 12 is
            // "12C3". FillLinks works with the same page and RIN, so a change to this form has to
            // be made on both sides.
            c += L"<p><a name=\"" + anchor + L"C" + n1 + L"\"></a><sup>" + n1 + L"</sup> " + lines + L"</p>\r\n";
        }
        m_cites.Write(UniqueAnchors(c + L"</blockquote>\r\n<hr>\r\n", m_citesAnchors));
        if (m_cites.Failed()) {
            m_cites.Close();
            return Fail();
        }
        return true;
    }

    bool Finish()
    {
        // Must be the last call of a writer: it ends the open side pages and the last person page.
        // After a failure or a cancel it writes nothing more and returns false.
        if (m_failed || !EndNotes())
            return false;
        if (m_file.IsOpen()) {
            // 0 stands for no following page, where Open passes the number of the page it is about
            // to start.
            WriteWebPersonNavBar(m_file, m_site, m_page, 0);
            if (!Check())
                return false;
            m_file.Close();
        }
        return true;
    }

    // Cancel in the run's progress ends the writer; the open page is closed as it is.
    bool Cancelled()
    {
        if (!CollectCancelled(m_progress))
            return false;
        m_file.Close();
        // Setting the flag makes Finish return false and also keeps Fail quiet, so a cancelled run
        // brings no message about a failed write.
        m_failed = true;
        return true;
    }

private:
    // Creates the notes or citations page of the open person page on first
    // need, with its head; false (told) when it cannot be created.
    bool OpenSidePage(CWebPageFile& file, std::set<std::wstring>& anchors, const std::wstring& name, UINT wordId,
                      const wchar_t* errorKind)
    {
        // Persons on the same person page share the side page; it stays open until EndNotes closes
        // it at the next Open or at Finish.
        if (file.IsOpen())
            return true;
        if (!file.Create(m_site.folder + L"\\" + name)) {
            RunFileError(m_host, 5, errorKind, LoadStringText(IDS_WEB_PAGE_FILE).c_str());
            return false;
        }
        // Cleared together with the creation of the file, so the names always belong to the page
        // being written.
        anchors.clear();
        const std::wstring word = LoadStringText(wordId);
        // The last four characters, the length of an extension such as ".htm", are cut from the
        // file name for the title. The name must be at least that long, and a longer extension
        // would leave a piece behind.
        const std::wstring title = (m_site.title.empty() ? word : m_site.title) + L" - " +
                                   name.substr(0, name.size() - 4) + L" - " + LoadStringText(IDS_WEB_SITE_WORD);
        WriteWebPageStart(file, m_site, title, 3);
        file.Write(L"<h2 align=center>" + WebEscaped(word) + L"</h2>\r\n<hr>\r\n");
        return true;
    }

    // The person line that heads a person's notes or citations: the entry
    // number, the name linked back to the person page (with anchor: the
    // target of the person page's notes link).
    std::wstring SideHeading(const CIndividual& p, const std::wstring& anchor, unsigned long number, bool withAnchor)
    {
        // Ends inside an open block quote, which both callers close after their own text. A number
        // of 0 leaves the number out, as for spouses. The notes page asks for the anchor because
        // the person page links to it; on the citations page the anchors stand at the single
        // citations instead. Callers must have ruled out a hidden person, since the name is
        // written as it is.
        const EntryTextOptions t = WebTextOptions(m_site, kEntryDescendantWeb);
        return L"<p>" + (number ? Printf(L"%lu. ", number) : std::wstring()) +
               (withAnchor ? L"<a name=\"" + anchor + L"\"></a>" : std::wstring()) + L"<a href=\"" +
               WebHref(WebPersonPageName(m_site.webSettings, m_page) + L"#" + anchor) + L"\"><b>" +
               WebEscaped((LPCWSTR)p.GetNameAndNumber(t.numberOption, t.capitalise)) + L"</b></a></p>\r\n<blockquote>";
    }

    // Ends the notes and citations pages of the open person page.
    bool EndNotes()
    {
        // Both files are ended and closed even when the first one failed, so none stays open into
        // the next page. The state is read before Close, and Fail is called once for both.
        bool ok = true;
        for (CWebPageFile* f : {&m_notes, &m_cites}) {
            if (!f->IsOpen())
                continue;
            WriteWebPageEnd(*f, m_site);
            ok = ok && !f->Failed();
            f->Close();
        }
        return ok || Fail();
    }

    bool Fail()
    {
        // Only the first failure is told; later calls close the page and return false without a
        // message. Returning false in every case lets callers write "return Fail()".
        if (!m_failed) {
            CString text;
            text.FormatMessage(LoadStringText(IDS_WEB_WRITE_FAILED).c_str(), LoadStringText(m_caption).c_str());
            RunMessageOf(m_host, (const wchar_t*)text, IDS_WEB_PROGRESS, MB_ICONEXCLAMATION);
        }
        m_failed = true;
        m_file.Close();
        return false;
    }

    bool Check()
    {
        return !m_file.Failed() || Fail();
    }

    // Held by reference: the site must live as long as the writer.
    WebSite& m_site;
    ICollectHost* m_host;          // the run's, which its messages go to
    ICollectProgress* m_progress;  // the run's, null: nobody watches
    // The text of this id names the kind of pages in the message about a failed write.
    UINT m_caption;
    std::wstring m_reportName;
    CWebPageFile m_file;
    // Also the key to the side pages: the names of the notes and citations pages and the links
    // back to the person page are built from it. It must not change while one of them is open.
    int m_page = 0;
    int m_generation = 0;
    // Set by a failed write, a page that could not be created, or a cancel, and never reset.
    bool m_failed = false;
    // The anchor names already on the open person page; UniqueAnchors adds to it with each write.
    std::set<std::wstring> m_anchors;
    CWebPageFile m_notes;          // the notes page of the open person page
    std::set<std::wstring> m_notesAnchors;
    CWebPageFile m_cites;          // its citations page
    std::set<std::wstring> m_citesAnchors;
};

// The address of an anchor on person page `page` of the run's site.
std::wstring Link(const WebSettingsSnapshot& web, int page, const std::wstring& anchor)
{
    return WebHref(WebPersonPageName(web, page) + L"#" + anchor);
}

// The parent chain of a register entry, with the pages of their entries.
std::vector<LineageItem> RegisterLineage(CCollection& coll, int32_t parent)
{
    std::vector<LineageItem> out;
    // Follows the parents by entry index, nearest first; a negative index or a missing entry ends
    // the line. The limit of 1000 steps stops a chain that runs in a circle.
    for (int guard = 0; parent >= 0 && guard < 1000; ++guard) {
        const RegisterEntry* p = GetRegisterEntry(coll, parent);
        if (!p)
            break;
        out.push_back(LineageItem{p->rin, p->page});
        parent = p->parent;
    }
    return out;
}

int EntryPage(CCollection& coll, int32_t index)
{
    const RegisterEntry* e = GetRegisterEntry(coll, index);
    // 0 for an index without an entry.
    return e ? e->page : 0;
}

// The page where a person of the register is told, from its name-index
// position: the entry's person and spouses on the entry's page, a child
// (and the child's spouses) there when told in the child line, else on the
// page of the child's own entry.
int WebRegisterPlacePage(CCollection& coll, int32_t entryIndex, int32_t position)
{
    const RegisterEntry* e = GetRegisterEntry(coll, entryIndex);
    if (!e)
        return 0;
    // The low part of the position counts the persons told in the entry: 0 is the entry's own
    // person, then for each family the spouse followed by its children. With three children in the
    // first family, the spouse is 1, the children 2 to 4 and the second spouse 5. A position of
    // 259 gives 3, the second child.
    const int32_t line = position % 256;
    int32_t count = 0;
    for (int k = 0; line && k < e->familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(coll, *e, k, b))
            continue;
        const RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        // The spouse takes a number before the children do, so this count has to come first; the
        // order must match the one the positions were given in.
        if (++count == line)
            return e->page;
        for (int j = 0; j < m.childrenUsed; ++j) {
            if (++count != line)
                continue;
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(coll, m, j, cb))
                return e->page;
            const RegisterChildNode c = DecodeRegisterChild(cb);
            // ownEntry is the index plus 1, so that 0 can mean no entry. A child continued further
            // on is sent to the page of that entry, the others to the page of the entry being
            // searched.
            return c.ownEntry > 0 ? EntryPage(coll, c.ownEntry - 1) : e->page;
        }
    }
    return e->page;
}

// The table cell with a child's sex letter (a blank when it is unknown).
std::wstring SexCell(const CIndividual* child)
{
    // Null, for a child that could not be read, gives the same blank cell as an unknown sex, so
    // the row keeps its number of columns. The letter shown is the first one of the word in the
    // program's language.
    const wchar_t sex = child ? child->GetSexLetter() : L' ';
    const std::wstring letter = sex == L'M'   ? LoadStringText(IDS_INDLIST_MALE).substr(0, 1)
                                : sex == L'F' ? LoadStringText(IDS_INDLIST_FEMALE).substr(0, 1)
                                              : L"";
    return L"<td valign=top>" + (letter.empty() ? std::wstring(L"&nbsp;") : WebEscaped(letter)) + L"</td>\r\n";
}

// One child row of a descendant table; false on a failure.
bool WriteChildRow(CCollection& coll, PersonPages& pages, const WebSite& site, const RegisterEntry& e,
                   int32_t entryIndex, const RegisterChildNode& c, int rowNumber)
{
    // A row has five cells: mark, number, sex, roman numeral and text. The text cell takes one of
    // three forms: a link to the child's own entry, the full text with the child's spouses, or a
    // link to the place where the child was told first.
    const WebSettingsSnapshot& web = site.webSettings;
    CIndividual child;
    const bool loaded = Load(c.rin, child);
    // Told in this row: the child has no entry and was not told before. Such rows get a blank
    // mark, the others a plus sign.
    const bool here = c.noEntry && !c.repeated;
    std::wstring s = L"<tr>\r\n<td valign=top>" + std::wstring(here ? L"&nbsp;" : L"+") + L"</td>\r\n";
    s += L"<td valign=top>" + Printf(L"%lu", c.number) + L"</td>\r\n";
    s += SexCell(loaded ? &child : nullptr);
    CString roman;
    ToRomanNumeral(roman, rowNumber, FALSE);
    s += L"<td valign=top align=right>" + WebEscaped((LPCWSTR)roman) + L"</td>\r\n<td>";
    const EntryTextOptions t = WebTextOptions(site, kEntryDescendantWeb);
    const std::wstring rin = Printf(L"%lu", (unsigned long)c.rin);
    std::wstring text;
    // Tested before the full text, so a child with an entry is told there and not twice. The index
    // is checked as well: if the entry is not in the collection, the row falls through to the
    // forms below.
    if (c.ownEntry > 0 && GetRegisterEntry(coll, c.ownEntry - 1)) {
        // Continued: the child has an entry of its own further on.
        const RegisterEntry& own = *GetRegisterEntry(coll, c.ownEntry - 1);
        std::wstring name = WebEscaped(loaded ? (LPCWSTR)child.FormatNameAndNumber(t.numberOption, t.capitalise) : L"");
        if (loaded && IsNameHidden(web, child))
            name = WebEscaped(LoadStringText(IDS_ENTRY_PRIVATE));   // keeps (3): the child's own state
        s += L"<a name=\"" + rin + L"C\"></a><a name=\"" + rin + L"-" + Printf(L"%lu", c.number) + L"\"></a>\r\n<b>" +
             name + L"</b> " + WebEscaped(LoadStringText(IDS_WEB_SEE)) + L" <a href=\"" + Link(web, own.page, rin) + L"\">#" +
             Printf(L"%lu", own.number) + L".</a>\r\n</td>\r\n</tr>\r\n";
        return pages.Write(s);
    }
    if (here) {
        CitedText cited;
        BuildBookPersonText(c.rin, cited.text, 0, 0, nullptr, 0, 0,
                            WithCitations(coll, t, cited, site, c.rin));   // no entry of its own
        pages.FillLinks(cited.text, c.rin);
        // The cell is left open on purpose: notes go into it, and the first spouse's row or the
        // end of the marriages loop closes it. The text goes first, so that notes and citations
        // follow something already on the page.
        if (!pages.Write(s + cited.text) || !pages.Notes(c.rin, true, c.number) ||
            !pages.Citations(c.rin, cited.footnotes, c.number))
            return false;
        s.clear();
        for (int mm = 0; mm < c.marriagesUsed; ++mm) {
            uint8_t mb[kRegisterMarriageSize];
            if (!ReadBookIndexEntry(coll, c, mm, mb))
                continue;
            const RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
            CitedText cited;
            // The marriage number is passed only when there are two or more, else 0. A result of
            // -1 means there is nothing to tell, and since no row was begun yet, skipping leaves
            // the table whole.
            if (BuildBookSpouseText(c.rin, cited.text, cm.mrin, c.marriagesUsed >= 2 ? mm + 1 : 0,
                                    WithCitations(coll, t, cited, site, cm.spouse)) == -1)
                continue;
            pages.FillLinks(cited.text, cm.spouse);
            text = cited.text;
            // Closes the row before, the child's or the previous spouse's, and opens the spouse's.
            // Four blank cells bring the spouse's text under the child's in the fifth column.
            s += L"</td>\r\n</tr>\r\n<tr>\r\n";
            for (int k = 0; k < 4; ++k)
                s += L"<td valign=top>&nbsp;</td>\r\n";
            s += L"<td>" + text;
            // The spouse may be 0 for a marriage without a known partner: the text is still
            // written, but there is nobody to look up notes or citations for.
            if (!pages.Write(s) || (cm.spouse && (!pages.Notes(cm.spouse, true, 0) ||
                                                  !pages.Citations(cm.spouse, cited.footnotes, 0))))
                return false;
            s.clear();
        }
        // Closes whichever row is still open, the child's own or that of the last spouse.
        return pages.Write(L"</td>\r\n</tr>\r\n");
    }
    // Told on another entry: a link to its first place (the details
    // close the bold name and the link).
    RegisterRinRecord first;
    // If the person's first place is not on record, the link stays on the page of this entry.
    const int page = ReadRegisterRinRecord(coll, c.rin, first) ? EntryPage(coll, first.entryIndex) : e.page;
    BuildBookChildDetails(c.rin, text, t.numberOption, t.capitalise, kEntryDescendantWeb, t.hideLiving, t.doName);
    s += L"<a name=\"" + rin + L"C\"></a>\r\n<a href=\"" + Link(web, page, rin) + L"\"><b>" + text + L"</td>\r\n</tr>\r\n";
    return pages.Write(s);
}

// The display event of a person for an index line: " " and the date, with
// " - " and the place when Places is on; empty without one.
std::wstring EventText(const WebSettingsSnapshot& web, int32_t rin)
{
    // The result is already escaped and goes to IndexPages::Add as it is. With places on, a date
    // and place come out like " 12 May 1850 - Bergen"; the leading blank separates them from the
    // link before.
    CString date, place;
    if (!GetDisplayEventDate(rin, date, &place, 0))
        return std::wstring();
    std::wstring s = L" " + WebEscaped((LPCWSTR)date);
    if (web.Places && !place.IsEmpty())
        s += L" - " + WebEscaped((LPCWSTR)place);
    return s;
}

// The name index and the surname list being written: a group per surname
// in the name index, each linked from the surname list. Group anchors are
// numbers, so no surname text reaches an address.
class IndexPages {
public:
    IndexPages(CCollection& coll, const WebSite& site) : m_site(site), m_host(coll.host) {}

    // False (told) when either file cannot be created: the run then fails.
    bool Open()
    {
        // The second file is not tried when the first fails. Both are closed afterwards, since the
        // first may be open when the second could not be made.
        if (!m_names.Create(m_site.folder + L"\\" + WebNameIndexName(m_site.webSettings)) ||
            !m_surnames.Create(m_site.folder + L"\\" + WebSurnameListName(m_site.webSettings))) {
            RunFileError(m_host, 5,
                         (LoadStringText(IDS_WEB_PROGRESS) + L" - " + LoadStringText(IDS_WEB_NAME_INDEX)).c_str(),
                         LoadStringText(IDS_WEB_PAGE_FILE).c_str());
            m_names.Close();
            m_surnames.Close();
            return false;
        }
        WriteWebIndexPageHead(m_names, m_surnames, m_site);
        return true;
    }

    // One line: the link (an address already made safe) with its text
    // (escaped) and what follows it (escaped). False (told) on a failed write.
    bool Add(const std::wstring& surname, const std::wstring& href, const std::wstring& text, const std::wstring& after)
    {
        // A new group starts whenever the surname differs from the line before, so lines have to
        // arrive sorted by surname; one that came back later would get a second heading and a
        // second place in the surname list. m_open is tested too because the first surname may be
        // empty and so equal the initial m_group.
        if (!m_open || surname != m_group) {
            if (m_open) {
                // The comma is written when the next surname comes, not after each one, so the
                // list does not end in a comma.
                m_surnames.Write(L",\r\n");
                m_names.Write(L"</p>\r\n</blockquote>\r\n");
            }
            m_group = surname;
            m_open = true;
            // Groups are numbered S1, S2 and so on in the order they are written, and the same
            // anchor goes into the link of the surname list and the heading of the name index.
            const std::wstring anchor = L"S" + std::to_wstring(++m_groups);
            // The sign for a missing surname is written with its brackets already escaped; passing
            // it through WebEscaped again would show the entities as text.
            const std::wstring shown = surname.empty() ? L"&lt;----&gt;" : WebEscaped(surname);
            // The comma follows the name directly ("Bonnet, Brun").
            const std::wstring href = WebHref(WebNameIndexName(m_site.webSettings) + L"#" + anchor);
            m_surnames.Write(L"<a href=\"" + href + L"\">" + shown + L"</a>");
            m_names.Write(L"<a name=\"" + anchor + L"\"></a>\r\n<h3>" + shown + L"</h3>\r\n<blockquote><p>");
        } else {
            m_names.Write(L"<br>");
        }
        // Both files are checked with each line, so a full disk is noticed at the line where it
        // happens. After the message both are closed and the caller must stop, without calling
        // Finish.
        if (m_names.Write(L"<a href=\"" + href + L"\">" + text + L"</a>\r\n" + after) && !m_surnames.Failed())
            return true;
        CString msg;
        msg.FormatMessage(LoadStringText(IDS_WEB_WRITE_FAILED).c_str(), LoadStringText(IDS_WEB_NAME_INDEX).c_str());
        RunMessageOf(m_host, (const wchar_t*)msg, IDS_WEB_PROGRESS, MB_ICONEXCLAMATION);
        m_names.Close();
        m_surnames.Close();
        return false;
    }

    // A person kept private: listed after everyone else under the private
    // text (Finish), so that no heading or surname names him.
    void AddPrivate(const std::wstring& href, const std::wstring& after)
    {
        // Nothing is written yet; the lines wait until Finish, so their place among the surnames
        // does not give the name away.
        m_private.push_back({href, after});
    }

    // The ends of both pages; false (told) when a write failed.
    bool Finish()
    {
        const std::wstring privateText = LoadStringText(IDS_ENTRY_PRIVATE);
        // All private lines pass the private text as surname, so they come together in one group
        // at the end of both pages. Add has already told a failure.
        for (const auto& [href, after] : m_private)
            if (!Add(privateText, href, WebEscaped(privateText), after))
                return false;
        if (m_open)
            m_surnames.Write(L"\r\n");
        // The last group's block quote is still open when the page end is written. Without any
        // line none was opened, so an empty one is opened here and the page end finds the same
        // state in both cases.
        if (!m_open)
            m_names.Write(L"<blockquote><p>");
        WriteWebIndexNavBarAndFooter(m_names, m_surnames, m_site);
        if (!m_names.Failed() && !m_surnames.Failed())
            return true;
        CString msg;
        msg.FormatMessage(LoadStringText(IDS_WEB_WRITE_FAILED).c_str(), LoadStringText(IDS_WEB_NAME_INDEX).c_str());
        RunMessageOf(m_host, (const wchar_t*)msg, IDS_WEB_PROGRESS, MB_ICONEXCLAMATION);
        return false;
    }

private:
    const WebSite& m_site;
    ICollectHost* m_host;   // the run's, which its messages go to
    CWebPageFile m_names, m_surnames;
    std::wstring m_group;
    // Whether a group has been started; it tells the first line from one with an empty surname.
    bool m_open = false;
    int m_groups = 0;
    std::vector<std::pair<std::wstring, std::wstring>> m_private;   // link and after-text of private persons
};

} // namespace

// Writes the register entries in order, each with text, notes, citations, families and child rows.
// The collection must have been filled by the register collector, because the page numbers used
// for the links come from there. False means failed, which was told, or cancelled.
bool WriteWebDescendantPages(CCollection& coll, WebSite& site, ICollectProgress* progress)
{
    PersonPages pages(coll, site, progress, IDS_MR_PROGRESS, LoadStringText(IDS_WEB_DESCENDANT_PAGE));
    const EntryTextOptions t = WebTextOptions(site, kEntryDescendantWeb);
    int lastGeneration = 0;
    for (int32_t i = 0; const RegisterEntry* e = GetRegisterEntry(coll, i); ++i) {
        // A page is opened when an entry lies beyond the open one, and in any case for the first
        // entry. Entries after it stay on the page until a higher number comes.
        if ((e->page > pages.Page() || !pages.Page()) && !pages.Open(e->page, e->generation))
            return false;
        lastGeneration = e->generation;
        std::wstring s, text;
        // Entries with a placedId are told in full. The others get one line that names the person
        // and points to the number of the entry where the person was told.
        if (e->placedId != 0) {
            const std::vector<LineageItem> lineage = RegisterLineage(coll, e->parent);
            CitedText cited;
            BuildBookPersonText(e->rin, cited.text, (long)e->number, 0, &lineage, 0, 0,
                                WithCitations(coll, t, cited, site, e->rin));
            pages.FillLinks(cited.text, e->rin);
            if (!pages.Write(L"<p>" + Printf(L"%lu.", e->number) + L"\t" + cited.text + L"</p>\r\n") ||
                !pages.Notes(e->rin, false, e->number) || !pages.Citations(e->rin, cited.footnotes, e->number))
                return false;
            // Declared outside the families, so the roman numerals run on through all the children
            // of the person instead of starting again at each marriage.
            int row = 0;
            for (int k = 0; k < e->familiesUsed; ++k) {
                uint8_t b[kRegisterMarriageSize];
                if (!ReadBookLinkEntry(coll, *e, k, b))
                    continue;
                const RegisterMarriageRecord m = DecodeRegisterMarriage(b);
                // s holds the end of the previous family's table, or nothing before the first. It
                // has to be on the page before this family's spouse, or the spouse would land
                // inside that table.
                if (!pages.Write(s))
                    return false;
                s.clear();
                if (m.spouse) {
                    CitedText sp;
                    if (BuildBookSpouseText(e->rin, sp.text, m.mrin, e->familiesUsed >= 2 ? k + 1 : 0,
                                            WithCitations(coll, t, sp, site, m.spouse)) != -1) {
                        pages.FillLinks(sp.text, m.spouse);
                        if (!pages.Write(L"<p>" + sp.text + L"</p>\r\n") || !pages.Notes(m.spouse, false, 0) ||
                            !pages.Citations(m.spouse, sp.footnotes, 0))
                            return false;
                    }
                }
                // A family without children leaves s empty, so no table is opened or closed for
                // it.
                if (m.childrenUsed <= 0)
                    continue;
                text.clear();
                BuildChildrenHeading(m.mrin, 0, text, t.capitalise, 0, kEntryDescendantWeb);
                s += L"<p>" + text + L"</p>\r\n<blockquote><table border=\"0\" cellspacing=\"7\" summary=\"" +
                     WebEscaped(LoadStringText(IDS_ENTRY_CHILDREN)) + L"\">\r\n";
                if (!pages.Write(s))
                    return false;
                s.clear();
                for (int j = 0; j < m.childrenUsed; ++j) {
                    uint8_t cb[kRegisterChildSize];
                    // The row number is raised only for a child that could be read, because the
                    // test before it ends the expression first; the numerals therefore have no
                    // gaps.
                    if (ReadBookNodeEntry(coll, m, j, cb) &&
                        !WriteChildRow(coll, pages, site, *e, i, DecodeRegisterChild(cb), ++row))
                        return false;
                }
                s = L"</table>\r\n</blockquote>\r\n";
            }
        } else {
            CIndividual p;
            RegisterRinRecord first;
            ReadRegisterRinRecord(coll, e->rin, first);
            const std::wstring name =
                Load(e->rin, p) ? (LPCWSTR)p.FormatNameAndNumber(t.numberOption, t.capitalise) : L"";
            s = L"<p>" + Printf(L"%lu.  ", e->number) + WebEscaped(name) + L" " + WebEscaped(LoadStringText(IDS_WEB_SEE)) +
                L" #" + Printf(L"%lu.", first.number) + L"</p>\r\n";
        }
        // Puts out the last table's end or the pointer line. Cancel is looked at after it, so a
        // person's tables are complete when the run stops.
        if (!pages.Write(s + kCrLf) || pages.Cancelled())
            return false;
    }
    if (lastGeneration > 1 && !pages.Write(L"<hr>"))
        return false;
    return pages.Finish();
}

bool WriteWebAncestorPages(CCollection& coll, WebSite& site, ICollectProgress* progress)
{
    const WebSettingsSnapshot& web = site.webSettings;
    PersonPages pages(coll, site, progress, IDS_RPT_NAME_AHNENTAFEL,
                      LoadStringText(IDS_RPT_NAME_AHNENTAFEL) + L" " + LoadStringText(IDS_WEB_ANCESTOR_PAGE));
    const EntryTextOptions t = WebTextOptions(site, kEntryAncestorWeb);
    // The couple written last and the child it belongs to, carried from one entry to the next. 0
    // and -1 mean that there is none yet.
    int32_t family = 0, previousChild = -1;
    int generation = 0;
    // Ends a couple with a link back to their child's entry and a rule; when the child's entry is
    // missing just the rule is written.
    auto coupleLink = [&](int32_t child) {
        std::wstring s;
        const AhnentafelEntry* c = child >= 0 ? GetBookEntry(coll, child) : nullptr;
        if (c)
            s = L"<blockquote><p><a href=\"" + Link(web, c->page, Printf(L"%lu", (unsigned long)c->rin)) + L"\">[" +
                WebEscaped(LoadStringText(IDS_WEB_CHILD_LINK)) + L"]</a>\r\n</p>\r\n</blockquote>\r\n";
        return pages.Write(s + L"<hr>");
    };
    for (int32_t i = 0; const AhnentafelEntry* e = GetBookEntry(coll, i); ++i) {
        // A change of family ends the couple before. This runs before the new page is opened
        // below, so the link lands on that couple's own page; generation and previousChild still
        // hold the values of the previous entry for the same reason. The test for generation above
        // 1 leaves out the start person.
        if (e->family && e->family != family && generation > 1 && !coupleLink(previousChild))
            return false;
        if (e->family)
            family = e->family;
        if (i == 1 && !pages.Write(L"<hr>"))
            return false;
        if (e->page != pages.Page() && !pages.Open(e->page, e->generation))
            return false;
        generation = e->generation;
        previousChild = e->childEntry;
        const std::wstring rin = Printf(L"%lu", (unsigned long)e->rin);
        std::wstring s, text;
        BookRinRecord first;
        // Told before: the entry does not carry its own RIN as placedId and the person has a
        // record with a number. That record supplies the page and number for the pointer below;
        // with repeats switched on the person is told in full again instead.
        const bool again = e->placedId != e->rin && ReadBookRinRecord(coll, e->rin, first) && first.number;
        if (!again || web.Dups) {
            CitedText cited;
            // The family is passed from the second generation on; the start person has 0.
            BuildBookPersonText(e->rin, cited.text, (long)e->number, e->generation >= 2 ? e->family : 0, nullptr, 0, 0,
                                WithCitations(coll, t, cited, site, e->rin));
            pages.FillLinks(cited.text, e->rin);
            s = L"<p>" + Printf(L"%lu.", e->number) + L"\t" + cited.text;
            // A negative index means no parents in the collection, and then no link is written.
            const AhnentafelEntry* parents =
                e->firstParentEntry >= 0 ? GetBookEntry(coll, e->firstParentEntry) : nullptr;
            if (parents)
                s += L" <a href=\"" + Link(web, parents->page, Printf(L"%lu", (unsigned long)parents->rin)) + L"\">[" +
                     WebEscaped(LoadStringText(IDS_FAM_LABEL_PARENTS)) + L"]</a>\r\n";
            s += L"</p>\r\n";
            if (!pages.Write(s) || !pages.Notes(e->rin, false, e->number) ||
                !pages.Citations(e->rin, cited.footnotes, e->number))
                return false;
            s.clear();
        } else {
            CIndividual p;
            // A person who cannot be read gets the private text too, so the line never stands
            // without a name.
            const std::wstring name = Load(e->rin, p) && !IsNameHidden(web, p)
                                          ? (LPCWSTR)p.FormatNameAndNumber(t.numberOption, t.capitalise)
                                          : LoadStringText(IDS_ENTRY_PRIVATE);
            wchar_t anchor[24];
            swprintf(anchor, 24, L"%2.2ld", (long)e->rin);
            s = L"<p>" + Printf(L"%lu.", e->number) + L"\t<b><a name=\"" + anchor + L"\"></a>\r\n" + WebEscaped(name) +
                L"</b>  " + WebEscaped(LoadStringText(IDS_WEB_SEE)) + L" <a href=\"" + Link(web, first.page, rin) + L"\">#" +
                Printf(L"%lu", first.number) + L".</a>\r\n</p>\r\n";
        }
        // Writes the pointer paragraph; after a full telling s was cleared and this adds nothing.
        if (!pages.Write(s))
            return false;
        if (e->number == 1) {
            // The start person's spouse of the first marriage.
            std::vector<int32_t> marriages;
            // A negative count, which would turn into a huge size below, is held at 0. The same
            // number sizes the buffer and limits what the engine may put into it.
            const int n = std::max(0, K5_GetRelationCount(e->rin, kRelSpouses, 1));
            marriages.resize((size_t)n);
            if (n > 0 && K5_GetRelation(e->rin, kRelMarriages, n, marriages.data()) > 0) {
                text.clear();
                CitedText sp;
                int32_t husband = 0, wife = 0;
                // The spouse is worked out before the text is built, because WithCitations needs
                // the RIN for the picture link and the builder returns it only afterwards.
                GetSpouses(marriages[0], husband, wife);
                const int32_t spouse =
                    BuildBookSpouseText(e->rin, sp.text, marriages[0], 0,
                                        WithCitations(coll, t, sp, site, husband == e->rin ? wife : husband));
                pages.FillLinks(sp.text, spouse);
                if (spouse > 0 && (!pages.Write(L"<p>" + sp.text + L"</p>\r\n") || !pages.Notes(spouse, false, 1) ||
                                   !pages.Citations(spouse, sp.footnotes, 1)))
                    return false;
            }
        }
        if (pages.Cancelled())
            return false;
    }
    // Inside the loop a couple is ended by the arrival of the next one, so the last couple has to
    // be ended here.
    if (generation > 1 && !coupleLink(previousChild))
        return false;
    return pages.Finish();
}

// ---- Custom list ---------------------------------------------------------------------------

namespace {

// The custom-list tables of a run, from CollectWebCustomList to
// FreeWebCustomList.
struct CustomListTables {
    std::vector<bool> covered;             // by RIN: shown inside a family section
    std::vector<int32_t> shownIn;          // by RIN: the first family section showing the person
    std::vector<bool> asChild;             // by RIN: ... as a child there (anchor RIN "C")
    std::vector<bool> families;            // by MRIN: families with a section
    std::vector<int32_t> familyStarts;     // first MRIN of each family page
    std::vector<int32_t> individualStarts; // first RIN of each individual page
    // Stays 0 when every listed person is covered by a family section.
    int firstIndividualPage = 0;
    int pageCount = 0;
};
// The tables are a part of the run's collection.
struct CustomListPart : CCollectorPart {
    static const int kSlot = kPartWebCustomList;
    void Free() override { tables = CustomListTables(); }
    CustomListTables tables;
};

// A reference into the collection, not a copy: changes are seen by all functions here, and the
// reference is valid only while the collection lives.
CustomListTables& Custom(CCollection& coll) { return coll.Part<CustomListPart>().tables; }

bool Listed(const CSearchFilter& listed, int32_t rin)
{
    // An absent person, RIN 0, is not listed, so spouses and parents can be tested without a check
    // of their own.
    return rin > 0 && listed.IsSelected(CSearchFilter::kResultSet, rin) == 1;
}

bool HasSection(CCollection& coll, int32_t mrin)
{
    const CustomListTables& custom = Custom(coll);
    // Number 0 and numbers beyond the table give false. Before collecting and after freeing the
    // tables are empty, so then no family has a section.
    return mrin > 0 && (size_t)mrin < custom.families.size() && custom.families[(size_t)mrin];
}

bool IsCovered(CCollection& coll, int32_t rin)
{
    const CustomListTables& custom = Custom(coll);
    return rin > 0 && (size_t)rin < custom.covered.size() && custom.covered[(size_t)rin];
}

// The first of a person's families (in marriage order) that has a section, 0 for none.
int32_t FirstSectionFamily(CCollection& coll, int32_t rin)
{
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    for (int32_t m : marriages)
        if (HasSection(coll, m))
            return m;
    return 0;
}

std::wstring SurnameFirst(const CIndividual& p)
{
    return (LPCWSTR)p.FormatNameSurnameFirst(90, 300, nullptr);
}

} // namespace

// Lays out the custom list in two passes. Families come first because the second pass gives
// individual pages just to those listed persons whom no section covers. Returns the page count, 0
// when nobody is listed. Both per-page numbers must be above 0; the second is used as a divisor.
int CollectWebCustomList(CCollection& coll, const CSearchFilter& listed, int familiesPerPage, int individualsPerPage)
{
    FreeWebCustomList(coll);
    CustomListTables& custom = Custom(coll);
    const int32_t highestMrin = std::max<int32_t>(0, K5_GetMaxRIN(kKindMarriage));
    const int32_t highestRin = std::max<int32_t>(0, K5_GetMaxRIN(kKindIndividual));
    // The tables are indexed by the record number itself, so they need a slot beyond the highest
    // number; slot 0 stays unused.
    custom.families.assign((size_t)highestMrin + 2, false);
    custom.covered.assign((size_t)highestRin + 2, false);
    custom.shownIn.assign((size_t)highestRin + 2, 0);
    custom.asChild.assign((size_t)highestRin + 2, false);
    auto cover = [&](int32_t rin, int32_t mrin, bool child) {
        // The first family wins. Families are visited by rising MRIN, so a person who is a child
        // in family 4 and a spouse in family 9 is recorded in 4 as a child, and links to the
        // person lead there.
        if (rin <= 0 || rin > highestRin || custom.covered[(size_t)rin])
            return;
        custom.covered[(size_t)rin] = true;
        custom.shownIn[(size_t)rin] = mrin;
        custom.asChild[(size_t)rin] = child;
    };
    int onPage = 0;
    std::vector<int32_t> children;
    for (int32_t m = 1; m <= highestMrin; ++m) {
        int32_t husband = 0, wife = 0;
        if (!GetSpouses(m, husband, wife))
            continue;
        GetChildren(m, children);
        int members = (Listed(listed, husband) ? 1 : 0) + (Listed(listed, wife) ? 1 : 0);
        for (int32_t c : children)
            members += Listed(listed, c) ? 1 : 0;
        // A section needs at least two listed members. A person whose families all fall short
        // stays uncovered and gets a place on an individual page.
        if (members < 2)
            continue;
        // Only the first MRIN of each page is stored. With two families a page and sections for 3,
        // 8 and 11, the starts are 3 and 11.
        if (custom.familyStarts.empty() || onPage == familiesPerPage) {
            custom.familyStarts.push_back(m);
            onPage = 0;
        }
        ++onPage;
        custom.families[(size_t)m] = true;
        for (int32_t spouse : {husband, wife})
            if (Listed(listed, spouse))
                cover(spouse, m, false);
        for (int32_t c : children)
            if (Listed(listed, c))
                cover(c, m, true);
    }
    const int familyPages = (int)custom.familyStarts.size();
    int count = 0;
    for (int32_t r = 1; r <= highestRin; ++r) {
        if (!Listed(listed, r) || IsCovered(coll, r))
            continue;
        // With two persons a page and RINs 5, 9 and 20 left over, the count is 0, 1, 2 and the
        // starts become 5 and 20.
        if (count++ % individualsPerPage == 0)
            custom.individualStarts.push_back(r);
    }
    if (!custom.individualStarts.empty())
        custom.firstIndividualPage = familyPages + 1;
    custom.pageCount = familyPages + (int)custom.individualStarts.size();
    return custom.pageCount;
}

int GetWebCustomPageNumber(CCollection& coll, int32_t rin, int32_t mrin)
{
    const CustomListTables& custom = Custom(coll);
    auto pageOf = [](const std::vector<int32_t>& starts, int32_t number) {
        // Counts the starts that are not above the number, which is the 1-based page. With starts
        // 3 and 11, MRIN 8 gives 1 and MRIN 11 gives 2. The starts must be in rising order, as the
        // collecting loops leave them.
        return (int)(std::upper_bound(starts.begin(), starts.end(), number) - starts.begin());
    };
    // A given MRIN decides alone and the RIN is not looked at; callers pass 0 for the one they
    // don't mean. A number below the first start is counted to the first page.
    if (mrin) {
        const int n = pageOf(custom.familyStarts, mrin);
        return custom.familyStarts.empty() ? 0 : std::max(1, n);
    }
    if (rin && !custom.individualStarts.empty())
        return custom.firstIndividualPage + std::max(0, pageOf(custom.individualStarts, rin) - 1);
    return 0;
}

void FreeWebCustomList(CCollection& coll) { Custom(coll) = CustomListTables(); }

namespace {

// The page and anchor where the custom list shows a person: the family
// section that shows the person first (as a spouse "RIN", as a child
// "RIN" "C"), else the person's individual page.
std::wstring CustomPersonLink(CCollection& coll, const WebSettingsSnapshot& web, int32_t rin)
{
    // The anchors built here must be those the sections write: the bare RIN for a spouse or an
    // individual, RIN and "C" for a child row. For RIN 12 shown first as a child that is "12C".
    const std::wstring number = Printf(L"%lu", (unsigned long)rin);
    const CustomListTables& custom = Custom(coll);
    if (IsCovered(coll, rin))
        return Link(web, GetWebCustomPageNumber(coll, 0, custom.shownIn[(size_t)rin]),
                    number + (custom.asChild[(size_t)rin] ? L"C" : L""));
    return Link(web, GetWebCustomPageNumber(coll, rin, 0), number);
}

// A listed spouse of a family section: the entry with the link to the
// parents' family (when it has a section and a listed parent to point at),
// the person's other families with a section, notes and citations.
bool WriteCustomSpouse(CCollection& coll, PersonPages& pages, const WebSite& site, const CSearchFilter& listed,
                       int32_t rin, int32_t mrin)
{
    const WebSettingsSnapshot& web = site.webSettings;
    const EntryTextOptions t = WebTextOptions(site, kEntryCustomWeb);
    const ParentFamily parents = GetParentFamily(rin);
    int linkPage = 0;
    int32_t linkRin = 0;
    if (HasSection(coll, parents.marriage)) {
        // The father is preferred as target, then the mother. A parent who is not listed has no
        // entry in that section, so with neither listed both values stay 0 and no link is made.
        linkRin = Listed(listed, parents.father) ? parents.father : Listed(listed, parents.mother) ? parents.mother : 0;
        linkPage = linkRin ? GetWebCustomPageNumber(coll, 0, parents.marriage) : 0;
    }
    CitedText cited;
    BuildBookPersonText(rin, cited.text, 0, mrin, nullptr, linkPage, linkRin, WithCitations(coll, t, cited, site, rin));
    pages.FillLinks(cited.text, rin);
    std::wstring s = L"<p>" + cited.text + L"</p>\r\n";
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    std::wstring others;
    for (int32_t m : marriages) {
        // Leaves out the family being written and those without a section, for which there is no
        // place to link to.
        if (m == mrin || !HasSection(coll, m))
            continue;
        int32_t husband = 0, wife = 0;
        GetSpouses(m, husband, wife);
        const int32_t other = husband == rin ? wife : husband;
        CIndividual o;
        // A partner who is absent or unreadable is shown as unknown and without a link, so the
        // family is still counted in the list.
        if (other > 0 && Load(other, o)) {
            const std::wstring name = IsNameHidden(web, o) ? LoadStringText(IDS_ENTRY_PRIVATE) : SurnameFirst(o);
            // The other spouse's anchor when listed, else the person's own:
            // both are written in that family's section.
            const int32_t anchor = Listed(listed, other) ? other : rin;
            others += L"\t<a href=\"" +
                      Link(web, GetWebCustomPageNumber(coll, 0, m), Printf(L"%lu", (unsigned long)anchor)) + L"\">" +
                      WebEscaped(name) + L"</a>\r\n<br>";
        } else {
            others += L"\t" + WebEscaped(LoadStringText(IDS_UNKNOWN)) + L"\r\n<br>";
        }
    }
    if (!others.empty())
        s += L"<blockquote><p>" + WebEscaped(LoadStringText(IDS_WEB_OTHER_FAMILIES)) + L":\r\n</p>\r\n<blockquote><p>" + others +
             L"</p>\r\n</blockquote>\r\n</blockquote>\r\n";
    // The order matters: each part runs only if the one before succeeded, and the text with its
    // links comes before the notes and citations that belong to it.
    return pages.Write(s) && pages.Notes(rin, false, 0) && pages.Citations(rin, cited.footnotes, 0);
}

// The listed children of a family section in a table.
bool WriteCustomChildren(CCollection& coll, PersonPages& pages, const WebSite& site, const CSearchFilter& listed,
                         int32_t mrin)
{
    std::vector<int32_t> children;
    GetChildren(mrin, children);
    const EntryTextOptions t = WebTextOptions(site, kEntryDescendantWeb);
    bool first = true;
    for (size_t k = 0; k < children.size(); ++k) {
        const int32_t c = children[k];
        if (!Listed(listed, c))
            continue;
        // The heading and table start are held back until a listed child turns up, so a family
        // where only the spouses are listed gets no empty table.
        if (first) {
            std::wstring heading;
            BuildChildrenHeading(mrin, 0, heading, t.capitalise, 0, kEntryCustomWeb);
            if (!pages.Write(L"<p>" + heading + L"</p>\r\n<blockquote><table border=\"0\" cellspacing=\"7\" summary=\"" +
                             WebEscaped(LoadStringText(IDS_ENTRY_CHILDREN)) + L"\">\r\n"))
                return false;
            first = false;
        }
        CIndividual child;
        const bool loaded = Load(c, child);
        CString roman;
        // The numeral is the child's place among all children of the family. If the first and
        // third are listed, they are numbered 1 and 3.
        ToRomanNumeral(roman, (int)k + 1, TRUE);
        const std::wstring rin = Printf(L"%lu", (unsigned long)c);
        std::wstring s = L"<tr><td valign=top>&nbsp;</td>\r\n<td valign=top></td>\r\n" + SexCell(loaded ? &child : nullptr) +
                         L"<td valign=top align=right>" + WebEscaped((LPCWSTR)roman) + L"</td>\r\n<td><a name=\"" + rin +
                         L"C\"></a>\r\n";
        // A child who is a spouse in a section is told in full there; the row here gives the short
        // details and a link to it.
        const int32_t own = FirstSectionFamily(coll, c);
        if (own) {
            // The details close the bold name and the link.
            std::wstring details;
            BuildBookChildDetails(c, details, t.numberOption, t.capitalise, kEntryDescendantWeb, t.hideLiving, t.doName);
            const std::wstring href = Link(site.webSettings, GetWebCustomPageNumber(coll, 0, own), rin);
            if (!pages.Write(s + L"<a href=\"" + href + L"\"><b>" + details + L"</td>\r\n</tr>\r\n"))
                return false;
            continue;
        }
        CitedText cited;
        BuildBookPersonText(c, cited.text, 0, 0, nullptr, 0, 0, WithCitations(coll, t, cited, site, c));
        pages.FillLinks(cited.text, c);
        if (!pages.Write(s + cited.text) || !pages.Notes(c, true, 0) || !pages.Citations(c, cited.footnotes, 0) ||
            !pages.Write(L"</td>\r\n</tr>\r\n"))
            return false;
    }
    // If first is still true no table was opened, and there is nothing to close.
    return first || pages.Write(L"</table>\r\n</blockquote>\r\n");
}

} // namespace

// Walks families and individuals in the same order and by the same tests as CollectWebCustomList,
// whose tables must still be in the collection. The selection has to be unchanged since then;
// otherwise the persons met here would not fit the stored page starts.
bool WriteWebCustomPages(CCollection& coll, WebSite& site, const CSearchFilter& listed, ICollectProgress* progress)
{
    PersonPages pages(coll, site, progress, IDS_WEB_CUSTOM_WORD, LoadStringText(IDS_WEB_DESCENDANT_PAGE));
    const CustomListTables& custom = Custom(coll);
    const int familyPages = (int)custom.familyStarts.size();
    for (int32_t m = 1; m < (int32_t)custom.families.size(); ++m) {
        if (!HasSection(coll, m))
            continue;
        const int page = GetWebCustomPageNumber(coll, 0, m);
        // Sections come by rising MRIN, so page numbers never fall and one comparison is enough to
        // find a new page.
        if (page != pages.Page() && !pages.Open(page, 0))
            return false;
        int32_t husband = 0, wife = 0;
        GetSpouses(m, husband, wife);
        if (!pages.Write(L"<hr>\r\n"))
            return false;
        for (int32_t spouse : {husband, wife})
            if (Listed(listed, spouse) && !WriteCustomSpouse(coll, pages, site, listed, spouse, m))
                return false;
        if (!WriteCustomChildren(coll, pages, site, listed, m) || pages.Cancelled())
            return false;
    }
    const EntryTextOptions t = WebTextOptions(site, kEntryDescendantWeb);
    for (size_t r = 1; r < custom.covered.size(); ++r) {
        const int32_t rin = (int32_t)r;
        if (!Listed(listed, rin) || IsCovered(coll, rin))
            continue;
        const int page = GetWebCustomPageNumber(coll, rin, 0);
        // The title counts the individual pages from 1 while the page itself keeps the running
        // number: with three family pages, page 4 is titled with "01".
        if (page != pages.Page() &&
            !pages.Open(page, 0, site.webSettings.FilePrefix + Printf(L"%2.2lu", (unsigned long)(page - familyPages))))
            return false;
        CitedText cited;
        BuildBookPersonText(rin, cited.text, 0, 0, nullptr, 0, 0, WithCitations(coll, t, cited, site, rin));
        pages.FillLinks(cited.text, rin);
        if (!pages.Write(L"<hr>\r\n<p>" + cited.text + L"</p>\r\n") || !pages.Notes(rin, false, 0) ||
            !pages.Citations(rin, cited.footnotes, 0) || pages.Cancelled())
            return false;
    }
    return pages.Finish();
}

bool WriteWebCustomIndexes(CCollection& coll, const WebSite& site, const CSearchFilter& listed)
{
    const WebSettingsSnapshot& web = site.webSettings;
    IndexPages index(coll, site);
    if (!index.Open())
        return false;
    const int32_t first = K5_GetRIN(1, kRinAlphaPosition, kNavThisOrNext);
    const int32_t last = K5_GetRIN(INT_MAX, kRinAlphaPosition, kNavThisOrPrevious);
    // Marks persons already listed, since one may be met at more than one alphabetical position.
    // Sized from the highest RIN, with larger numbers skipped below.
    std::vector<bool> seen((size_t)std::max<int32_t>(0, K5_GetMaxRIN(kKindIndividual)) + 2, false);
    // Without a first position the loop does not run and the index ends up empty. Positions that
    // hold no record are passed over.
    for (int32_t position = first; first > 0 && position <= last; ++position) {
        CPersonObject entry;
        if (K5_GetRecord(position, kRinAlphaPosition, &entry, 0, kNavExact) != 1)
            continue;
        const int32_t rin = entry.GetRecordNumber();
        CIndividual p;
        if (!Listed(listed, rin) || (size_t)rin >= seen.size() || seen[(size_t)rin] || !Load(rin, p))
            continue;
        seen[(size_t)rin] = true;
        const bool hidden = IsHidden(web, p);
        // With names allowed a hidden person goes on to the normal line below; otherwise the line
        // is kept back for the private group, without name or event.
        if (hidden && !web.DoName) {
            index.AddPrivate(CustomPersonLink(coll, web, rin), std::wstring());
            continue;
        }
        std::wstring text = SurnameFirst(p);
        if (text.empty())
            text = L"[Unknown]";
        // A hidden person shown by name gets the private text in place of the event, so no date or
        // place is given.
        const std::wstring after =
            !hidden ? EventText(web, rin) : L" - " + WebEscaped(LoadStringText(IDS_ENTRY_PRIVATE));
        if (!index.Add((LPCWSTR)p.GetSurname(), CustomPersonLink(coll, web, rin), WebEscaped(text), after))
            return false;
    }
    return index.Finish();
}

// ---- Indexes -----------------------------------------------------------------------------------

bool WriteWebBookIndexes(CCollection& coll, const WebSite& site)
{
    const WebSettingsSnapshot& web = site.webSettings;
    IndexPages index(coll, site);
    if (!index.Open())
        return false;
    // The RIN of the line before. It catches repeats of a person that follow each other directly
    // in the index, for the mark below and so that a private person is not added again.
    int32_t previous = 0;
    for (int32_t n = 0; const BookIndexEntry* ie = GetBookIndexEntry(coll, n); ++n) {
        CIndividual p;
        if (!Load(ie->rin, p))
            continue;
        const std::wstring surname = (LPCWSTR)p.GetSurname();
        const bool hidden = IsNameHidden(web, p);
        // A register position can mean a child or spouse within an entry, so its page has to be
        // worked out; an ancestor entry holds just one person and its own page is used, or page 1
        // when the entry is missing.
        const int page = site.pageType == kWebDescendants     ? WebRegisterPlacePage(coll, ie->entryIndex, ie->position)
                         : GetBookEntry(coll, ie->entryIndex) ? GetBookEntry(coll, ie->entryIndex)->page
                                                              : 1;
        const std::wstring href = Link(web, page, Printf(L"%lu", (unsigned long)ie->rin));
        if (hidden) {
            if (ie->rin != previous)
                index.AddPrivate(href, std::wstring());
            previous = ie->rin;
            continue;
        }
        const std::wstring full = (LPCWSTR)p.FormatNameSurnameFirst(90, 300, nullptr);
        // The surname already heads the group, so it is cut off together with the character after
        // it: "Bonnet, Anna" with a surname of 6 loses 7 characters. The minimum keeps substr
        // within the string when the full name is no longer than the surname; the line then falls
        // back to the text for an unknown name.
        const size_t cut = std::min(full.size(), surname.size() + 1);
        std::wstring text = WebEscaped(full.substr(surname.empty() ? 0 : cut));
        if (text.empty())
            text = L"[Unknown]";
        if (ie->rin == previous)
            text += L" (R)";
        previous = ie->rin;
        if (!index.Add(surname, href, text, IsHidden(web, p) ? std::wstring() : EventText(web, ie->rin)))
            return false;
    }
    return index.Finish();
}

// Frees all three collections whatever the page type, so callers need not know which one was
// filled.
void FreeWebCollections(CCollection& coll)
{
    FreeRegisterBook(coll);
    FreeAhnentafelBook(coll);
    FreeWebCustomList(coll);
}

// ---- The run -------------------------------------------------------------------------------------

int PrepareWebPages(CCollection& coll, WebSite& site)
{
    // Collects the people, then makes the folder. Returns the page count, 0 when nobody was
    // collected, or -1 when the folder or its images failed, which has been told. In the last two
    // cases the collection is already freed.
    BookOptions o;
    o.settings = site.reportSettings;
    TakeBookSettings(o);
    // TakeBookSettings may change which settings o holds. They are handed back to the site so that
    // the pages are written with the same settings the people were collected with.
    site.reportSettings = o.settings;
    o.mode = 2;
    o.rin = site.startRin;
    const WebSettingsSnapshot& web = site.webSettings;
    o.otherNotes = web.Genrl;
    o.embedNotes = web.NotePresent;
    o.orv = web.Orv;
    o.generations = web.MaxGens;
    o.otherEvents = web.OtherEv;
    o.parInd = web.ParInd;
    o.relInd = web.RelInd;
    o.index = o.newPage = 1;
    o.suppressRin = 1;
    o.capSurname = o.settings->Options.m_nCapSurname;
    o.textWidth = 7500;
    o.halfLineHeight = 1;
    o.indexColumns = 1;
    o.host = coll.host;
    int pages = 0;
    if (site.pageType == kWebCustomList) {
        const CSearchFilter* listed = GetDocumentSelection();
        // Without a document selection the page count is 0, the same as for an empty list.
        pages = listed ? CollectWebCustomList(coll, *listed, kWebFamiliesPerPage, kWebIndividualsPerPage) : 0;
    } else if (site.pageType == kWebAncestors) {
        // Ancestors alone are capped at the book's highest generation; descendants use the number
        // from the settings as it is.
        o.generations = std::min(o.generations, kBookMaxGenerations);
        o.repeat = web.Dups ? 2 : 0;
        o.halfLinesPerPage = 32;
        pages = CollectAhnentafelBook(coll, o);
    } else {
        o.repeat = 0;
        o.halfLinesPerPage = kRegisterWebEntriesPerPage;
        pages = CollectModifiedRegisterBook(coll, o);
    }
    if (pages <= 0) {
        FreeWebCollections(coll);
        return 0;
    }
    // Done after the collecting, so a run that finds nobody leaves the output folder untouched.
    if (!PrepareWebFolder(site) || !CopyWebImages(site, coll.host)) {
        RunMessage(coll.host, IDS_WEB_NO_FOLDER, 0, MB_ICONEXCLAMATION);
        FreeWebCollections(coll);
        return -1;
    }
    return pages;
}

namespace {

// The download's exporter tells its notices (MB_OK: the file cannot be
// made, the disk is full) to the run's host, so a site written without its
// download says so; its questions keep the quiet host's answers.
class WebGedcomHost : public IGedcomExportHost {
public:
    explicit WebGedcomHost(ICollectHost* host) : m_host(host) {}
    int Ask(UINT id, const std::wstring& text, UINT type) override
    {
        // The mask strips the icon and default-button bits, so a notice is recognised whatever
        // icon it carries. Questions have other button types and go to the base class.
        if ((type & MB_TYPEMASK) == MB_OK)
            return RunMessageOf(m_host, text, IDS_WEB_PROGRESS, type);
        return IGedcomExportHost::Ask(id, text, type);
    }

private:
    ICollectHost* m_host;
};

} // namespace

void WriteWebGedcomFile(const WebSite& site, ICollectHost* host)
{
    // Declared before the exporter, which holds a pointer to it, so that it is destroyed after the
    // exporter.
    WebGedcomHost told(host);
    CGedcomExporter exporter;
    exporter.SetHost(&told);
    GedcomOptions& g = exporter.m_options;
    const WebSettingsSnapshot& web = site.webSettings;
    const bool utf8 = web.GedType == 1;
    g.destination = utf8 ? kDestGeneral : kDestNoDefinitions;
    g.charset = utf8 ? kGedcomUtf8 : kGedcomAnsel;
    // Character set, version and destination are switched together by the one setting; a GedType
    // other than 1 means ANSEL.
    g.version = utf8 ? 1 : 0;
    g.notes = web.Genrl;
    g.sources = web.Source;
    g.confidential = 0;                    // confidential paragraphs are never published
    g.address = web.Address;
    g.ordinances = web.Orv;
    g.living = web.Live ? 0 : 1;
    // Three cases: with Live off the living are written like everyone else; with Live on and
    // DoName on they appear by name only; with Live on and DoName off both options are 0.
    g.namesOfLiving = web.Live && web.DoName ? 1 : 0;
    const std::wstring path = site.folder + L"\\" + WebGedcomName(site);
    if (!exporter.OpenOutput(path, GetFamilyFilePath()))
        return;   // told; the site goes on without the download
    exporter.m_outputPathText = WebGedcomName(site);
    if (site.pageType == kWebCustomList) {
        // The custom list exports the document's selection and passes no commands; the other page
        // types pass one command and no selection.
        exporter.Run(nullptr, GetDocumentSelection());
        return;
    }
    std::vector<GedcomCommand> commands(1);
    commands[0].rin = site.startRin;
    commands[0].kind = site.pageType == kWebAncestors ? 4 : 3;
    // One less than the generations of the pages, but at least 1: a setting of 5 gives 4, a
    // setting of 1 stays 1.
    commands[0].generations = std::max(1, web.MaxGens - 1);
    exporter.Run(&commands, nullptr);
}

namespace {

// The writing of a prepared site, the work of the run's second part: the
// download, the contents page, the person pages and the indexes, each
// phase named on the status line; the counter shows the person page being
// written. It is complete when it has returned, written or failed (told);
// Cancel ends it at the next entry.
class SiteWriting : public ICollectWorker {
public:
    SiteWriting(CCollection& collection, WebSite& site) : coll(collection), m_site(site) {}
    bool Start(ICollectProgress* progress) override
    {
        // The two results are kept apart: the return value says whether the run was cancelled,
        // m_written whether the writing succeeded. GenerateWebSite needs both to be true.
        m_written = Write(progress);
        return !CollectCancelled(progress);
    }
    // True when every page was written.
    bool Written() const { return m_written; }

private:
    bool Write(ICollectProgress* progress)
    {
        if (m_site.webSettings.Gedcom) {
            Phase(progress, IDS_WEB_WRITING_GEDCOM);
            // The download has no result to test: if it fails the site is still written. Each
            // phase after it ends the run when it fails.
            WriteWebGedcomFile(m_site, coll.host);
        }
        Phase(progress, IDS_WEB_WRITING_CONTENTS);
        if (!WriteWebTocPage(m_site, coll.host))
            return false;
        Phase(progress, IDS_WEB_WRITING_PAGES);
        const CSearchFilter* listed = GetDocumentSelection();
        const bool pages = m_site.pageType == kWebAncestors ? WriteWebAncestorPages(coll, m_site, progress)
                           : m_site.pageType == kWebDescendants
                               ? WriteWebDescendantPages(coll, m_site, progress)
                               : listed && WriteWebCustomPages(coll, m_site, *listed, progress);
        if (!pages)
            return false;
        Phase(progress, IDS_WEB_WRITING_INDEXES);
        // Asked for again instead of being kept across the page writing, during which the progress
        // is serviced.
        listed = GetDocumentSelection();
        return m_site.pageType != kWebCustomList ? WriteWebBookIndexes(coll, m_site)
                                                 : listed && WriteWebCustomIndexes(coll, m_site, *listed);
    }

    // The phase's text on the status line, shown before the phase's work.
    static void Phase(ICollectProgress* progress, UINT statusId)
    {
        // Without a progress nobody watches, and the phases run silently. Otherwise servicing it
        // right after the text is set lets the text appear before the long work begins.
        if (!progress)
            return;
        progress->SetTexts(LoadStringText(statusId), LoadStringText(IDS_MR_PAGE_LABEL));
        ServiceProgress(progress);
    }

    CCollection& coll;
    WebSite& m_site;
    bool m_written = false;
};

} // namespace

bool GenerateWebSite(WebSite& site, ICollectHost* host)
{
    // The run's own collection holds the people collected and the custom
    // list's tables; its messages go to the run's host. The settings are
    // the site's, taken when the run was started.
    CCollection coll;
    // Set before anything is collected, because PrepareWebPages and the page writers take the host
    // for their messages from the collection.
    coll.host = host;
    site.pageCount = PrepareWebPages(coll, site);
    // Only 0 is told here; for -1 PrepareWebPages has already shown its message, and a second one
    // would contradict it.
    if (site.pageCount == 0)
        RunMessage(host, IDS_WEB_NOBODY, 0, MB_ICONEXCLAMATION);
    if (site.pageCount <= 0)
        return false;
    // Holds references to the collection and the site, so the collection may be freed only after
    // RunCollection has returned.
    SiteWriting writing(coll, site);
    const bool complete = RunCollection(host, writing, IDS_WEB_PROGRESS, 0, true);
    FreeWebCollections(coll);
    return complete && writing.Written();
}
