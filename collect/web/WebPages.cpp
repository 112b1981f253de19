// collect/web/WebPages.cpp
// See WebPages.h. Keeps its invariants (1)-(4).
#include "collect/web/WebPages.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "collect/AhnentafelCollect.h"
#include "collect/BookIndex.h"
#include "collect/EntryText.h"
#include "collect/HtmlEscape.h"
#include "collect/RegisterCollect.h"
#include "collect/web/WebSettings.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/web.h"
#include "text/NumberWords.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/Progress.h"

#include <set>
#include <vector>

namespace {

const wchar_t kCrLf[] = L"\r\n";

std::wstring Str(UINT id) { return LoadStringText(id); }

std::wstring Printf(const wchar_t* format, unsigned long a)
{
    wchar_t buf[64];
    swprintf(buf, 64, format, a);
    return buf;
}

bool Load(int32_t rin, CIndividual& p) { return rin > 0 && K5_GetRecord(rin, kKindIndividual, &p, 0, kNavExact) == 1; }

// Keeps (3): Live on and the person presumed living.
bool IsHidden(const CIndividual& p) { return GetWebLive() && !IsPresumedDeceased(p); }
bool IsHidden(int32_t rin)
{
    CIndividual p;
    return Load(rin, p) && IsHidden(p);
}

EntryTextOptions WebTextOptions(const WebSite& site, int mode)
{
    EntryTextOptions t;
    t.mode = mode;
    t.numberOption = site.hideNumbers ? 0 : GetOptions().m_nAppendVal;
    t.suppressRin = 1;
    t.capitalise = GetOptions().m_nCapSurname;
    t.orv = GetWebOrv();
    t.hideLiving = GetWebLive();
    t.otherEvents = GetWebOtherEv();
    t.parentsIndicator = GetWebParInd();
    t.relationshipIndicator = GetWebRelInd();
    return t;
}

// Removes from text every anchor already written on the page, keeps (2).
std::wstring UniqueAnchors(const std::wstring& text, std::set<std::wstring>& written)
{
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
        if (written.insert(name).second)
            out.append(text, a, b + close.size() - a);
        at = b + close.size();
    }
    out.append(text, at, std::wstring::npos);
    return out;
}

// The open person page of a writer, keeps (1) and (4).
class PersonPages {
public:
    PersonPages(WebSite& site, CProgressMeter* meter, UINT captionId, const std::wstring& reportName)
        : m_site(site), m_meter(meter), m_caption(captionId), m_reportName(reportName)
    {
    }
    int Page() const { return m_page; }

    bool Open(int page, int generation)
    {
        if (m_file.IsOpen()) {
            WriteWebPersonNavBar(m_file, m_site, m_page, page);
            if (!Check())
                return false;
            m_file.Close();
        }
        const bool continued = m_page > 0 && generation == m_generation;
        m_page = page;
        m_generation = generation;
        m_anchors.clear();
        if (m_meter)
            m_meter->SetPos(page);
        PumpMessages();
        if (!m_file.Create(m_site.folder + L"\\" + WebPersonPageName(page))) {
            ShowFileError(5, m_reportName.c_str(), Str(IDS_WEB_PAGE_FILE).c_str());
            m_failed = true;
            return false;
        }
        WriteWebPageStart(m_file, m_site, WebPageTitle(m_site, GetWebFilePrefix() + Printf(L"g%2.2lu", page)), 3);
        CString word, heading;
        GetGenerationWord(word, generation);
        heading.FormatMessage(Str(IDS_WEB_GENERATION).c_str(), (LPCWSTR)word);
        std::wstring s = L"<h2 align=center>" + WebEscaped((LPCWSTR)heading) + L"</h2>\r\n";
        if (continued)
            s += L"<h4 align=center>" + WebEscaped(Str(IDS_WEB_CONTINUED)) + L"</h4>\r\n";
        m_file.Write(s + L"<hr>\r\n");
        return Check();
    }

    bool Write(const std::wstring& text)
    {
        m_file.Write(UniqueAnchors(text, m_anchors));
        return Check();
    }

    bool Finish()
    {
        if (m_failed)
            return false;
        if (m_file.IsOpen()) {
            WriteWebPersonNavBar(m_file, m_site, m_page, 0);
            if (!Check())
                return false;
            m_file.Close();
        }
        return true;
    }

    // Cancel in the progress meter ends the writer; the open page is closed as it is.
    bool Cancelled()
    {
        if (!m_meter || !m_meter->IsCancelled())
            return false;
        m_file.Close();
        m_failed = true;
        return true;
    }

private:
    bool Check()
    {
        if (!m_file.Failed())
            return true;
        if (!m_failed) {
            CString text;
            text.FormatMessage(Str(IDS_WEB_WRITE_FAILED).c_str(), Str(m_caption).c_str());
            ShowMessageBox(GetActiveWindow(), text, Str(IDS_WEB_PROGRESS).c_str(), MB_ICONEXCLAMATION);
        }
        m_failed = true;
        m_file.Close();
        return false;
    }

    WebSite& m_site;
    CProgressMeter* m_meter;
    UINT m_caption;
    std::wstring m_reportName;
    CWebPageFile m_file;
    int m_page = 0;
    int m_generation = 0;
    bool m_failed = false;
    std::set<std::wstring> m_anchors;
};

std::wstring Link(int page, const std::wstring& anchor)
{
    return WebHref(WebPersonPageName(page) + L"#" + anchor);
}

// The parent chain of a register entry, with the pages of their entries.
std::vector<LineageItem> RegisterLineage(int32_t parent)
{
    std::vector<LineageItem> out;
    for (int guard = 0; parent >= 0 && guard < 1000; ++guard) {
        const RegisterEntry* p = GetRegisterEntry(parent);
        if (!p)
            break;
        out.push_back(LineageItem{p->rin, p->page});
        parent = p->parent;
    }
    return out;
}

int EntryPage(int32_t index)
{
    const RegisterEntry* e = GetRegisterEntry(index);
    return e ? e->page : 0;
}

// The page where a person of the register is told, from its name-index
// position: the entry's person and spouses on the entry's page, a child
// (and the child's spouses) there when told in the child line, else on the
// page of the child's own entry.
int WebRegisterPlacePage(int32_t entryIndex, int32_t position)
{
    const RegisterEntry* e = GetRegisterEntry(entryIndex);
    if (!e)
        return 0;
    const int32_t line = position % 256;
    int32_t count = 0;
    for (int k = 0; line && k < e->familiesUsed; ++k) {
        uint8_t b[kRegisterMarriageSize];
        if (!ReadBookLinkEntry(*e, k, b))
            continue;
        const RegisterMarriageRecord m = DecodeRegisterMarriage(b);
        if (++count == line)
            return e->page;
        for (int j = 0; j < m.childrenUsed; ++j) {
            if (++count != line)
                continue;
            uint8_t cb[kRegisterChildSize];
            if (!ReadBookNodeEntry(m, j, cb))
                return e->page;
            const RegisterChildNode c = DecodeRegisterChild(cb);
            return c.ownEntry > 0 ? EntryPage(c.ownEntry - 1) : e->page;
        }
    }
    return e->page;
}

// One child row of a descendant table; false on a failure.
bool WriteChildRow(PersonPages& pages, const WebSite& site, const RegisterEntry& e, int32_t entryIndex,
                   const RegisterChildNode& c, int rowNumber)
{
    CIndividual child;
    const bool loaded = Load(c.rin, child);
    const bool here = c.noEntry && !c.repeated;
    std::wstring s = L"<tr>\r\n<td valign=top>" + std::wstring(here ? L"&nbsp;" : L"+") + L"</td>\r\n";
    s += L"<td valign=top>" + Printf(L"%lu", c.number) + L"</td>\r\n";
    const wchar_t sex = loaded ? child.GetSexLetter() : L' ';
    std::wstring letter = sex == L'M' ? Str(IDS_INDLIST_MALE).substr(0, 1) : sex == L'F' ? Str(IDS_INDLIST_FEMALE).substr(0, 1) : L"";
    s += L"<td valign=top>" + (letter.empty() ? std::wstring(L"&nbsp;") : WebEscaped(letter)) + L"</td>\r\n";
    CString roman;
    ToRomanNumeral(roman, rowNumber, FALSE);
    s += L"<td valign=top align=right>" + WebEscaped((LPCWSTR)roman) + L"</td>\r\n<td>";
    const EntryTextOptions t = WebTextOptions(site, kEntryDescendantWeb);
    const std::wstring rin = Printf(L"%lu", (unsigned long)c.rin);
    std::wstring text;
    if (c.ownEntry > 0 && GetRegisterEntry(c.ownEntry - 1)) {
        // Continued: the child has an entry of its own further on.
        const RegisterEntry& own = *GetRegisterEntry(c.ownEntry - 1);
        std::wstring name = WebEscaped(loaded ? (LPCWSTR)child.FormatNameAndNumber(t.numberOption, t.capitalise) : L"");
        if (loaded && IsHidden(child) && !GetWebDoName())
            name = WebEscaped(Str(IDS_ENTRY_PRIVATE));   // keeps (3): the child's own state
        s += L"<a name=\"" + rin + L"C\"></a><a name=\"" + rin + L"-" + Printf(L"%lu", c.number) + L"\"></a>\r\n<b>" +
             name + L"</b> " + WebEscaped(Str(IDS_WEB_SEE)) + L" <a href=\"" + Link(own.page, rin) + L"\">#" +
             Printf(L"%lu", own.number) + L".</a>\r\n</td>\r\n</tr>\r\n";
        return pages.Write(s);
    }
    if (here) {
        BuildBookPersonText(c.rin, text, 0, 0, nullptr, 0, 0, t);   // no entry of its own to link from
        s += text;
        for (int mm = 0; mm < c.marriagesUsed; ++mm) {
            uint8_t mb[kRegisterMarriageSize];
            if (!ReadBookIndexEntry(c, mm, mb))
                continue;
            const RegisterMarriageRecord cm = DecodeRegisterMarriage(mb);
            text.clear();
            if (BuildBookSpouseText(c.rin, text, cm.mrin, c.marriagesUsed >= 2 ? mm + 1 : 0, t) == -1)
                continue;
            s += L"</td>\r\n</tr>\r\n<tr>\r\n";
            for (int k = 0; k < 4; ++k)
                s += L"<td valign=top>&nbsp;</td>\r\n";
            s += L"<td>" + text;
        }
        s += L"</td>\r\n</tr>\r\n";
        return pages.Write(s);
    }
    // Told on another entry: a link to its first place.
    RegisterRinRecord first;
    const int page = ReadRegisterRinRecord(c.rin, first) ? EntryPage(first.entryIndex) : e.page;
    BuildBookChildDetails(c.rin, text, t.numberOption, t.capitalise, kEntryDescendantWeb, t.hideLiving);
    s += L"<a name=\"" + rin + L"C\"></a>\r\n<a href=\"" + Link(page, rin) + L"\"><b>" + text + L"</b></a></td>\r\n</tr>\r\n";
    return pages.Write(s);
}

} // namespace

bool WriteWebDescendantPages(WebSite& site, CProgressMeter* meter)
{
    PersonPages pages(site, meter, IDS_MR_PROGRESS, Str(IDS_WEB_DESCENDANT_PAGE));
    const EntryTextOptions t = WebTextOptions(site, kEntryDescendantWeb);
    int lastGeneration = 0;
    for (int32_t i = 0; const RegisterEntry* e = GetRegisterEntry(i); ++i) {
        if ((e->page > pages.Page() || !pages.Page()) && !pages.Open(e->page, e->generation))
            return false;
        lastGeneration = e->generation;
        std::wstring s, text;
        if (e->placedId != 0) {
            const std::vector<LineageItem> lineage = RegisterLineage(e->parent);
            BuildBookPersonText(e->rin, text, (long)e->number, 0, &lineage, 0, 0, t);
            s = L"<p>" + Printf(L"%lu.", e->number) + L"\t" + text + L"</p>\r\n";
            int row = 0;
            for (int k = 0; k < e->familiesUsed; ++k) {
                uint8_t b[kRegisterMarriageSize];
                if (!ReadBookLinkEntry(*e, k, b))
                    continue;
                const RegisterMarriageRecord m = DecodeRegisterMarriage(b);
                if (m.spouse) {
                    text.clear();
                    if (BuildBookSpouseText(e->rin, text, m.mrin, e->familiesUsed >= 2 ? k + 1 : 0, t) != -1)
                        s += L"<p>" + text + L"</p>\r\n";
                }
                if (m.childrenUsed <= 0)
                    continue;
                text.clear();
                BuildChildrenHeading(m.mrin, 0, text, t.capitalise, 0, kEntryDescendantWeb);
                s += L"<p>" + text + L"</p>\r\n<blockquote><table border=\"0\" cellspacing=\"7\" summary=\"" +
                     WebEscaped(text.empty() ? Str(IDS_ENTRY_CHILDREN) : Str(IDS_ENTRY_CHILDREN)) + L"\">\r\n";
                if (!pages.Write(s))
                    return false;
                s.clear();
                for (int j = 0; j < m.childrenUsed; ++j) {
                    uint8_t cb[kRegisterChildSize];
                    if (ReadBookNodeEntry(m, j, cb) && !WriteChildRow(pages, site, *e, i, DecodeRegisterChild(cb), ++row))
                        return false;
                }
                s = L"</table>\r\n</blockquote>\r\n";
            }
        } else {
            CIndividual p;
            RegisterRinRecord first;
            ReadRegisterRinRecord(e->rin, first);
            const std::wstring name = Load(e->rin, p) ? (LPCWSTR)p.GetDisplayName() : L"";
            s = L"<p>" + Printf(L"%lu.  ", e->number) + WebEscaped(name) + L" " + WebEscaped(Str(IDS_WEB_SEE)) +
                L" #" + Printf(L"%lu.", first.number) + L"</p>\r\n";
        }
        if (!pages.Write(s + kCrLf) || pages.Cancelled())
            return false;
    }
    if (lastGeneration > 1 && !pages.Write(L"<hr>"))
        return false;
    return pages.Finish();
}

bool WriteWebAncestorPages(WebSite& site, CProgressMeter* meter)
{
    PersonPages pages(site, meter, IDS_RPT_NAME_AHNENTAFEL,
                      Str(IDS_RPT_NAME_AHNENTAFEL) + L" " + Str(IDS_WEB_ANCESTOR_PAGE));
    const EntryTextOptions t = WebTextOptions(site, kEntryAncestorWeb);
    int32_t family = 0, previousChild = -1;
    int generation = 0;
    auto coupleLink = [&](int32_t child) {
        std::wstring s;
        const AhnentafelEntry* c = child >= 0 ? GetBookEntry(child) : nullptr;
        if (c)
            s = L"<blockquote><p><a href=\"" + Link(c->page, Printf(L"%lu", (unsigned long)c->rin)) + L"\">[" +
                WebEscaped(Str(IDS_WEB_CHILD_LINK)) + L"]</a>\r\n</p>\r\n</blockquote>\r\n";
        return pages.Write(s + L"<hr>");
    };
    for (int32_t i = 0; const AhnentafelEntry* e = GetBookEntry(i); ++i) {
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
        const bool again = e->placedId != e->rin && ReadBookRinRecord(e->rin, first) && first.number;
        if (!again || GetWebDups()) {
            BuildBookPersonText(e->rin, text, (long)e->number, e->generation >= 2 ? e->family : 0, nullptr, 0, 0, t);
            s = L"<p>" + Printf(L"%lu.", e->number) + L"\t" + text;
            const AhnentafelEntry* parents = e->firstParentEntry >= 0 ? GetBookEntry(e->firstParentEntry) : nullptr;
            if (parents)
                s += L" <a href=\"" + Link(parents->page, Printf(L"%lu", (unsigned long)parents->rin)) + L"\">[" +
                     WebEscaped(Str(IDS_FAM_LABEL_PARENTS)) + L"]</a>\r\n";
            s += L"</p>\r\n";
        } else {
            CIndividual p;
            const std::wstring name = Load(e->rin, p) && !(IsHidden(p) && !GetWebDoName())
                                          ? (LPCWSTR)p.GetDisplayName()
                                          : Str(IDS_ENTRY_PRIVATE);
            wchar_t anchor[24];
            swprintf(anchor, 24, L"%2.2ld", (long)e->rin);
            s = L"<p>" + Printf(L"%lu.", e->number) + L"\t<b><a name=\"" + anchor + L"\"></a>\r\n" + WebEscaped(name) +
                L"</b>  " + WebEscaped(Str(IDS_WEB_SEE)) + L" <a href=\"" + Link(first.page, rin) + L"\">#" +
                Printf(L"%lu", first.number) + L".</a>\r\n</p>\r\n";
        }
        if (!pages.Write(s))
            return false;
        if (e->number == 1) {
            // The start person's spouse of the first marriage.
            std::vector<int32_t> marriages;
            const int n = std::max(0, K5_GetRelationCount(e->rin, kRelSpouses, 1));
            marriages.resize((size_t)n);
            if (n > 0 && K5_GetRelation(e->rin, kRelMarriages, n, marriages.data()) > 0) {
                text.clear();
                if (BuildBookSpouseText(e->rin, text, marriages[0], 0, t) > 0 && !pages.Write(L"<p>" + text + L"</p>\r\n"))
                    return false;
            }
        }
        if (pages.Cancelled())
            return false;
    }
    if (generation > 1 && !coupleLink(previousChild))
        return false;
    return pages.Finish();
}

// ---- Indexes -----------------------------------------------------------------------------------

bool WriteWebBookIndexes(const WebSite& site)
{
    CWebPageFile names, surnames;
    const std::wstring reportName = Str(IDS_RPT_NAME_AHNENTAFEL) + L" " + Str(IDS_WEB_ANCESTOR_PAGE);
    if (!names.Create(site.folder + L"\\" + WebNameIndexName()) ||
        !surnames.Create(site.folder + L"\\" + WebSurnameListName())) {
        ShowFileError(5, reportName.c_str(), Str(IDS_WEB_PAGE_FILE).c_str());
        return true;   // the site has no index pages; the run goes on
    }
    WriteWebIndexPageHead(names, surnames, site);
    std::set<std::wstring> groups;
    std::wstring group;
    bool open = false;
    int32_t previous = 0;
    int groupNumber = 0;
    for (int32_t n = 0; const BookIndexEntry* ie = GetBookIndexEntry(n); ++n) {
        CIndividual p;
        if (!Load(ie->rin, p))
            continue;
        const std::wstring surname = (LPCWSTR)p.GetSurname();
        if (!open || surname != group) {
            if (open) {
                surnames.Write(L",\r\n");
                names.Write(L"</p>\r\n</blockquote>\r\n");
            }
            group = surname;
            open = true;
            // The group's anchor is a number, so no surname text reaches an address.
            const std::wstring anchor = L"S" + std::to_wstring(++groupNumber);
            const std::wstring shown = surname.empty() ? L"&lt;----&gt;" : WebEscaped(surname);
            surnames.Write(L"<a href=\"" + WebHref(WebNameIndexName() + L"#" + anchor) + L"\">" + shown + L"</a>\r\n");
            names.Write(L"<a name=\"" + anchor + L"\"></a>\r\n<h3>" + shown + L"</h3>\r\n<blockquote><p>");
        } else {
            names.Write(L"<br>");
        }
        const bool hidden = IsHidden(p) && !GetWebDoName();
        std::wstring text;
        if (hidden) {
            text = WebEscaped(Str(IDS_ENTRY_PRIVATE));
        } else {
            std::wstring full = (LPCWSTR)p.FormatNameSurnameFirst(90, 300, nullptr);
            const size_t cut = std::min(full.size(), surname.size() + 1);
            text = WebEscaped(full.substr(surname.empty() ? 0 : cut));
            if (text.empty())
                text = L"[Unknown]";
        }
        if (ie->rin == previous)
            text += L" (R)";
        previous = ie->rin;
        const int page = site.pageType == kWebDescendants ? WebRegisterPlacePage(ie->entryIndex, ie->position)
                         : GetBookEntry(ie->entryIndex)                ? GetBookEntry(ie->entryIndex)->page
                                                                        : 1;
        std::wstring line = L"<a href=\"" + Link(page, Printf(L"%lu", (unsigned long)ie->rin)) + L"\">" + text + L"</a>\r\n";
        if (!IsHidden(p)) {
            CString date, place;
            if (GetDisplayEventDate(ie->rin, date, &place, 0)) {
                line += L" " + WebEscaped((LPCWSTR)date);
                if (GetWebPlaces() && !place.IsEmpty())
                    line += L" - " + WebEscaped((LPCWSTR)place);
            }
        }
        if (!names.Write(line)) {
            CString msg;
            msg.FormatMessage(Str(IDS_WEB_WRITE_FAILED).c_str(), Str(IDS_RPT_NAME_AHNENTAFEL).c_str());
            ShowMessageBox(GetActiveWindow(), msg, Str(IDS_WEB_PROGRESS).c_str(), MB_ICONEXCLAMATION);
            return false;
        }
    }
    if (!open)
        names.Write(L"<blockquote><p>");
    WriteWebIndexNavBarAndFooter(names, surnames, site);
    return true;
}

// ---- The run -------------------------------------------------------------------------------------

int PrepareWebPages(WebSite& site)
{
    AhnentafelOptions o;
    o.mode = 2;
    o.rin = site.startRin;
    o.otherNotes = GetWebGenrl();
    o.embedNotes = GetWebNotePresent();
    o.orv = GetWebOrv();
    o.generations = GetWebMaxGens();
    o.otherEvents = GetWebOtherEv();
    o.parInd = GetWebParInd();
    o.relInd = GetWebRelInd();
    o.index = o.newPage = 1;
    o.suppressRin = 1;
    o.capSurname = GetOptions().m_nCapSurname;
    o.textWidth = 7500;
    o.halfLineHeight = 1;
    o.indexColumns = 1;
    int pages = 0;
    if (site.pageType == kWebAncestors) {
        o.generations = std::min(o.generations, kBookMaxGenerations);
        o.repeat = GetWebDups() ? 2 : 0;
        o.halfLinesPerPage = 32;
        pages = CollectAhnentafelBook(o);
    } else {
        o.repeat = 0;
        o.halfLinesPerPage = kRegisterWebEntriesPerPage;
        pages = CollectModifiedRegisterBook(o);
    }
    if (pages <= 0) {
        FreeRegisterBook();
        FreeBookCollection();
        return 0;
    }
    if (!PrepareWebFolder(site) || !CopyWebImages(site)) {
        ShowMessageId(IDS_WEB_NO_FOLDER, MB_ICONEXCLAMATION);
        FreeRegisterBook();
        FreeBookCollection();
        return -1;
    }
    return pages;
}

bool GenerateWebSite(WebSite& site, bool shown)
{
    PumpMessages();
    site.pageCount = PrepareWebPages(site);
    if (site.pageCount == 0)
        ShowMessageId(IDS_WEB_NOBODY, MB_ICONEXCLAMATION);
    if (site.pageCount <= 0)
        return false;
    CProgressMeter meter(IDS_WEB_PROGRESS, IDS_WEB_PREPARING, 0, 100);
    meter.SetRange(0, site.pageCount);
    if (shown)
        meter.Show();
    meter.SetTextId(IDS_WEB_WRITING_CONTENTS);
    PumpMessages();
    bool ok = WriteWebTocPage(site);
    if (ok) {
        meter.SetTextId(IDS_WEB_WRITING_PAGES);
        ok = site.pageType == kWebAncestors ? WriteWebAncestorPages(site, &meter)
                                            : WriteWebDescendantPages(site, &meter);
    }
    if (ok) {
        meter.SetTextId(IDS_WEB_WRITING_INDEXES);
        PumpMessages();
        ok = WriteWebBookIndexes(site);
    }
    FreeRegisterBook();
    FreeBookCollection();
    meter.Hide();
    PumpMessages();
    return ok;
}
