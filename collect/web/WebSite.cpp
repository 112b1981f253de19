// collect/web/WebSite.cpp
// See WebSite.h. Keeps its invariants (1)-(5).
#include "collect/web/WebSite.h"

#include "afx/afx.h"
#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "collect/HtmlEscape.h"
#include "db/model/ModelUtilities.h"
#include "lang/KyvRes.h"
#include "lang/ids/web.h"
#include "text/Utf8.h"

#include <cstring>
#include <cwctype>
#include <functional>
#include <vector>

namespace {

const wchar_t kLineEnd[] = L"\r\n";
// Indexed by the same icon number as site.icons, so the order must follow the icon constants. The
// names must stay lower case, because IsSiteImage compares them with a lowered file name.
const wchar_t* const kIconNames[kWebIconCount] = {L"home.jpg", L"start.jpg", L"prev.jpg",
                                                  L"next.jpg", L"end.jpg",   L"email.jpg"};

// The page number has at least two digits and grows when needed: with prefix "kyv" and kind "g",
// page 3 is "kyvg03.htm" and page 120 is "kyvg120.htm". IsSitePage has to recognise whatever is
// built here.
std::wstring Numbered(const WebSettingsSnapshot& web, const wchar_t* kind, int page)
{
    wchar_t n[16];
    swprintf(n, 16, L"%2.2d", page);
    return web.FilePrefix + kind + n + L".htm";
}

bool IsAsciiAlnum(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// Trailing separators are dropped first, so "C:\sites\smith\" gives "smith" and not an empty name.
std::wstring LastComponent(const std::wstring& path)
{
    std::wstring p = path;
    while (!p.empty() && (p.back() == L'\\' || p.back() == L'/'))
        p.pop_back();
    const size_t slash = p.find_last_of(L"\\/");
    return slash == std::wstring::npos ? p : p.substr(slash + 1);
}

// The extension of a path (without the dot), letters and digits only, else empty.
std::wstring SafeExtension(const std::wstring& path)
{
    const std::wstring name = LastComponent(path);
    const size_t dot = name.rfind(L'.');
    // The difference counts the dot too, so an extension of up to eight characters passes. A name
    // ending in a dot has none.
    if (dot == std::wstring::npos || dot + 1 == name.size() || name.size() - dot > 9)
        return std::wstring();
    std::wstring ext = name.substr(dot + 1);
    for (wchar_t c : ext)
        if (!IsAsciiAlnum(c))
            return std::wstring();
    return ext;
}

std::wstring Folder(const WebSite& site) { return site.folder + L"\\"; }

// A link with its icon when the icon is in the site, else with its label.
std::wstring NavLink(const WebSite& site, const std::wstring& target, int icon, UINT labelId, bool blankBefore,
                     bool blankAfter)
{
    const std::wstring label = WebEscaped(LoadStringText(labelId));
    std::wstring out;
    // An empty icon entry means there is no picture to show. The blanks asked for by the caller
    // separate word links only; the picture form ignores them.
    if (!site.icons[icon].empty()) {
        const std::wstring picture = WebImagesPrefix(site.webSettings) + WebImageName(site, icon);
        out = L"<a href=\"" + WebHref(target) + L"\"><img src=\"" + WebHref(picture) + L"\" border=0 alt=\"" + label +
              L"\"></a>" + kLineEnd;
    } else {
        out = std::wstring(blankBefore ? L" " : L"") + L"<a href=\"" + WebHref(target) + L"\">" + label + L"</a>" +
              kLineEnd + (blankAfter ? L" " : L"");
    }
    return out;
}

// The fragment must match the anchor that WriteWebTocPage writes above the contents list.
std::wstring HomeTarget(const WebSite& site) { return WebContentsPageName(site.webSettings) + L"#TOC"; }

} // namespace

// ---- Names ------------------------------------------------------------------------------

std::wstring WebPersonPageName(const WebSettingsSnapshot& web, int page) { return Numbered(web, L"g", page); }
std::wstring WebNotesPageName(const WebSettingsSnapshot& web, int page) { return Numbered(web, L"n", page); }
std::wstring WebCitationsPageName(const WebSettingsSnapshot& web, int page) { return Numbered(web, L"c", page); }
std::wstring WebContentsPageName(const WebSettingsSnapshot& web)
{
    return web.OptIndex ? L"index.htm" : web.FilePrefix + L"x.htm";
}
std::wstring WebSurnameListName(const WebSettingsSnapshot& web)
{
    return web.OptIndex ? L"index2.htm" : web.FilePrefix + L"x2.htm";
}
std::wstring WebNameIndexName(const WebSettingsSnapshot& web)
{
    return web.OptIndex ? L"index3.htm" : web.FilePrefix + L"x3.htm";
}
std::wstring WebImagesPrefix(const WebSettingsSnapshot& web) { return web.OptFolder ? L"images/" : L""; }

// The place on disk that corresponds to WebImagesPrefix in the links. Both follow OptFolder and
// must change together, or the pages point to pictures that are not there. The result has no
// trailing backslash.
std::wstring WebImagesFolder(const WebSite& site)
{
    return site.webSettings.OptFolder ? Folder(site) + L"images" : site.folder;
}

std::wstring WebGedcomName(const WebSite& site)
{
    // The name is cut at its first dot and the remaining characters outside ASCII letters, digits,
    // "-" and "_" become "_": a folder "Smith & Co.old" gives "Smith___Co.ged". A folder name that
    // starts with a dot leaves nothing and falls back to "family".
    std::wstring name = LastComponent(site.folder);
    const size_t dot = name.find(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    for (wchar_t& c : name)
        if (!IsAsciiAlnum(c) && c != L'-' && c != L'_')
            c = L'_';
    if (name.empty())
        name = L"family";
    return name + L".ged";
}

std::wstring WebImageName(const WebSite& site, int icon)
{
    // An icon outside the range or without a source path gives an empty name. CopyWebImages clears
    // the path of an icon it could not copy, so pages should be written after it has run.
    return icon >= 0 && icon < kWebIconCount && !site.icons[icon].empty() ? kIconNames[icon] : std::wstring();
}

std::wstring WebBackgroundName(const WebSite& site)
{
    if (site.background.empty())
        return std::wstring();
    // Only the extension of the user's file survives: "D:\pics\Sky.JPG" becomes "background.JPG".
    // Without a usable extension the bare name is used, which IsSiteImage also recognises.
    const std::wstring ext = SafeExtension(site.background);
    return ext.empty() ? L"background" : L"background." + ext;
}

bool IsValidWebFolderComponent(const std::wstring& name)
{
    if (name.empty() || name.size() > 200 || name == L"." || name == L"..")
        return false;
    // Control characters are tested first. That includes a null character, for which wcschr would
    // otherwise return the end of its list.
    for (wchar_t c : name)
        if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c))
            return false;
    // Windows strips trailing dots and blanks from a name, so the folder made would not have the
    // name that was entered.
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    // Windows reserves device names even with an extension, so only the part before the first dot
    // is compared: "con.txt" is refused because of "CON".
    std::wstring stem = name.substr(0, name.find(L'.'));
    for (wchar_t& c : stem)
        c = (wchar_t)towupper(c);
    // Blanks before the dot do not hide a device name either: "nul .txt" is reduced to "NUL".
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL"};
    for (const wchar_t* d : kDevices)
        if (stem == d)
            return false;
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
        stem[3] >= L'0' && stem[3] <= L'9')
        return false;
    return true;
}

// Makes an address fit for a double-quoted attribute: UTF-8 bytes outside the allowed set become
// percent codes, and "&" becomes an entity. "my page.htm" gives "my%20page.htm", and an e with
// acute accent gives "%C3%A9". Callers must not pass the result through WebEscaped again, or the
// entity would be escaped twice.
std::wstring WebHref(const std::wstring& address)
{
    std::wstring clean;
    for (size_t i = 0; i < address.size(); ++i) {
        const wchar_t c = address[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        // A proper surrogate pair is taken over whole and i steps past its second half. Half a
        // pair has no UTF-8 form and is replaced by U+FFFD.
        if (high && i + 1 < address.size() && address[i + 1] >= 0xDC00 && address[i + 1] <= 0xDFFF) {
            clean += c;
            clean += address[++i];
        } else {
            clean += high || low ? (wchar_t)0xFFFD : c;
        }
    }
    const int n = Utf16ToUtf8(clean.c_str(), nullptr, 0);
    std::string bytes(n > 0 ? (size_t)n : 1, '\0');
    if (n > 0)
        Utf16ToUtf8(clean.c_str(), &bytes[0], n);
    std::wstring out;
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        // The buffer may end in zero bytes, which are not part of the address. The loop must stop
        // before the strchr test, since strchr finds the terminator when asked for zero.
        if (!b)
            break;
        if (b == '&')
            out += L"&amp;";
        else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || strchr("-._~/:#?=@", b))
            out += (wchar_t)b;
        else {
            out += L'%';
            out += (wchar_t)kHex[b >> 4];
            out += (wchar_t)kHex[b & 15];
        }
    }
    return out;
}

bool IsSafeSiteLink(const std::wstring& address)
{
    std::wstring lower;
    // Blanks and control characters are left out of the compared copy, so a scheme broken up by a
    // tab or line break is still seen as a scheme.
    for (wchar_t c : address)
        if (c > L' ')
            lower += (wchar_t)towlower(c);
    if (lower.empty())
        return false;
    for (const wchar_t* scheme : {L"http://", L"https://", L"ftp://"})
        if (lower.compare(0, wcslen(scheme), scheme) == 0)
            return true;
    // Without one of the three schemes, a colon is accepted only after a "/", "?" or "#", where it
    // cannot end a scheme. "../index.htm" and "notes/a:b.htm" pass; "mailto:x" and "c:\x" do not.
    const size_t colon = lower.find(L':'), slash = lower.find_first_of(L"/?#");
    return colon == std::wstring::npos || (slash != std::wstring::npos && slash < colon);
}

std::wstring WebEscaped(const std::wstring& text)
{
    // EscapeHtml changes its argument in place, so it works on a copy.
    std::wstring s = text;
    EscapeHtml(s, false);
    return s;
}

// ---- The writer ---------------------------------------------------------------------------

bool CWebPageFile::Create(const std::wstring& path)
{
    // An existing file of this name is replaced, and share mode 0 keeps others from opening it
    // while it is written. The failure mark is cleared, so one object can serve several pages in
    // turn.
    DWORD error = 0;
    m_failed = false;
    return m_file.Open(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       &error) == 1;
}

// Converts the text to UTF-8 and appends it. A failure sticks until the next Create: later writes
// are still attempted but return false, so a caller may ignore single results and ask Failed once
// at the end.
bool CWebPageFile::Write(const std::wstring& text)
{
    if (!IsOpen()) {
        m_failed = true;
        return false;
    }
    if (text.empty())
        return !m_failed;
    // Keeps (4): a lone surrogate becomes U+FFFD before the UTF-8 form.
    std::wstring clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            clean += c;
            clean += text[++i];
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            clean += (wchar_t)0xFFFD;
        } else if (c == 0) {
            // The length is later taken with strlen, so a null character inside the text would cut
            // off everything after it.
            continue;
        } else {
            clean += c;
        }
    }
    const int n = Utf16ToUtf8(clean.c_str(), nullptr, 0);
    std::vector<char> bytes(n > 0 ? (size_t)n : 1);
    if (n <= 0 || Utf16ToUtf8(clean.c_str(), bytes.data(), n) < 0) {
        m_failed = true;
        return false;
    }
    // Measured up to the terminator, which must not reach the file.
    const DWORD size = (DWORD)strlen(bytes.data());
    DWORD put = 0;
    // A write that stores fewer bytes than asked counts as a failure too.
    if (!WriteFile(m_file.Handle(), bytes.data(), size, &put, nullptr) || put != size)
        m_failed = true;
    return !m_failed;
}

// ---- Page pieces ------------------------------------------------------------------------------

std::wstring WebTitleWord(int pageType)
{
    return LoadStringText(pageType == kWebAncestors   ? IDS_WEB_ANCESTORS_WORD
               : pageType == kWebDescendants ? IDS_WEB_DESCENDANTS_WORD
                                             : IDS_WEB_CUSTOM_WORD);
}

std::wstring WebPageTitle(const WebSite& site, const std::wstring& part)
{
    // A site titled "Smith" with part "Name Index" gives "Smith - Name Index - " followed by the
    // site word. Without a title, the word for the page type takes its place. The result is plain
    // text, and WriteWebPageStart escapes it.
    std::wstring t = site.title.empty() ? WebTitleWord(site.pageType) : site.title;
    t += L" - ";
    if (!part.empty())
        t += part + L" - ";
    return t + LoadStringText(IDS_WEB_SITE_WORD);
}

void WriteWebPageStart(CWebPageFile& file, const WebSite& site, const std::wstring& title, int level, bool inImages)
{
    std::wstring s = L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                     L"\"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
                     L"<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                     L"<title>" +
                     WebEscaped(title) + L"</title>\r\n</head>\r\n<body";
    const std::wstring background = WebBackgroundName(site);
    // A page inside the pictures folder has the background beside it and needs no prefix; the
    // others go through WebImagesPrefix.
    if (!background.empty())
        s += L" background=\"" + WebHref((inImages ? L"" : WebImagesPrefix(site.webSettings)) + background) + L"\"";
    s += L">\r\n";
    // The user's header goes out as markup, unescaped, as does the footer in WriteWebPageEnd. The
    // heading below is plain text and is escaped.
    if (!site.header.empty())
        s += L"<!-- USER HEADER -->\r\n" + site.header + L"\r\n<!-- user header -->\r\n";
    // Level 0 leaves the heading out, 1 writes it as h1, and other values as h3.
    if (level && !site.heading.empty()) {
        const wchar_t* tag = level == 1 ? L"h1" : L"h3";
        s += std::wstring(L"<") + tag + L" align=center>" + WebEscaped(site.heading) + L"</" + tag + L">\r\n";
    }
    file.Write(s);
}

void WriteWebPageEnd(CWebPageFile& file, const WebSite& site)
{
    // Ends the markup but leaves the file open; closing it is up to the caller.
    std::wstring s;
    if (!site.footer.empty())
        s += L"<!-- USER FOOTER -->\r\n" + site.footer + L"\r\n<!-- user footer -->\r\n";
    s += L"</body>\r\n</html>\r\n";
    file.Write(s);
}

// Writes the links between person pages and then the end of the page, so it must be the last write
// to a page. The next argument is the number of the following page, or 0 on the last one.
void WriteWebPersonNavBar(CWebPageFile& file, const WebSite& site, int page, int next)
{
    const WebSettingsSnapshot& web = site.webSettings;
    // With no page open there is nothing to finish. Returning here keeps Write from marking the
    // closed file as failed.
    if (!file.IsOpen())
        return;
    std::wstring s = L"<p align=center>\r\n";
    s += NavLink(site, HomeTarget(site), kIconHome, IDS_WEB_HOME, false, true);
    // Page 1 gets no links to the first and previous page.
    if (page > 1) {
        s += NavLink(site, WebPersonPageName(web, 1), kIconFirst, IDS_WEB_FIRST, true, true);
        s += NavLink(site, WebPersonPageName(web, page - 1), kIconPrevious, IDS_WEB_PREVIOUS, true, true);
    }
    // The link to the last page is built from site.pageCount, so the count must be final before
    // the first page is finished.
    if (next) {
        s += NavLink(site, WebPersonPageName(web, next), kIconNext, IDS_WEB_NEXT, true, true);
        s += NavLink(site, WebPersonPageName(web, site.pageCount), kIconLast, IDS_WEB_LAST, true, false);
    }
    s += L"</p>\r\n<p align=center><a href=\"" + WebHref(WebSurnameListName(web)) + L"\">" +
         WebEscaped(LoadStringText(IDS_WEB_SURNAME_LIST)) + L"</a> | <a href=\"" + WebHref(WebNameIndexName(web)) + L"\">" +
         WebEscaped(LoadStringText(IDS_WEB_NAME_INDEX)) + L"</a>\r\n</p>\r\n";
    file.Write(s);
    WriteWebPageEnd(file, site);
}

// Starts both index pages. The surname list is left inside an open paragraph, while the name index
// stops after the rule, so the two are continued differently.
void WriteWebIndexPageHead(CWebPageFile& nameIndex, CWebPageFile& surnames, const WebSite& site)
{
    WriteWebPageStart(nameIndex, site, WebPageTitle(site, L"Name Index"), 3);
    nameIndex.Write(L"<h2 align=center>" + WebEscaped(LoadStringText(IDS_WEB_NAME_INDEX)) + L"</h2>\r\n<hr>");
    WriteWebPageStart(surnames, site, WebPageTitle(site, L"Surname List"), 3);
    surnames.Write(L"<h2 align=center>" + WebEscaped(LoadStringText(IDS_WEB_SURNAME_LIST)) + L"</h2>\r\n<hr><p>");
}

void WriteWebIndexNavBarAndFooter(CWebPageFile& nameIndex, CWebPageFile& surnames, const WebSite& site)
{
    const WebSettingsSnapshot& web = site.webSettings;
    surnames.Write(L"</p>\r\n");
    // WriteWebIndexPageHead opens neither this paragraph nor this block quote. Whoever writes the
    // name entries has to open both before this call.
    nameIndex.Write(L"</p>\r\n</blockquote>\r\n");
    std::wstring home = L"<hr><p align=center><a href=\"" + WebHref(HomeTarget(site)) + L"\">";
    if (!site.icons[kIconHome].empty())
        home += L"<img src=\"" + WebHref(WebImagesPrefix(web) + WebImageName(site, kIconHome)) + L"\" alt=\"" +
                WebEscaped(LoadStringText(IDS_WEB_HOME)) + L"\"\r\nborder=0>";
    else
        home += WebEscaped(LoadStringText(IDS_WEB_HOME));
    home += L"</a>\r\n</p>\r\n";
    nameIndex.Write(home + L"<p align=center><a href=\"" + WebHref(WebSurnameListName(web)) + L"\">" +
                    WebEscaped(LoadStringText(IDS_WEB_SURNAME_LIST)) + L"</a>\r\n</p>\r\n");
    surnames.Write(home + L"<p align=center><a href=\"" + WebHref(WebNameIndexName(web)) + L"\">" +
                   WebEscaped(LoadStringText(IDS_WEB_NAME_INDEX)) + L"</a>\r\n</p>\r\n");
    WriteWebPageEnd(nameIndex, site);
    WriteWebPageEnd(surnames, site);
    // Both files are closed here, so a further Write to either would only mark it as failed.
    nameIndex.Close();
    surnames.Close();
}

bool WriteWebTocPage(const WebSite& site, ICollectHost* host)
{
    const WebSettingsSnapshot& web = site.webSettings;
    CWebPageFile file;
    // A file that cannot be created is reported to the host here. A failed write further down is
    // only returned as false.
    if (!file.Create(Folder(site) + WebContentsPageName(web))) {
        RunFileError(host, 5, L"Web Page", L"Index");
        return false;
    }
    const std::wstring title = site.title.empty() ? WebTitleWord(site.pageType) + L" - TOC - " + LoadStringText(IDS_WEB_SITE_WORD)
                                                  : site.title;
    WriteWebPageStart(file, site, title, 1);
    std::wstring s;
    if (!site.intro.empty())
        s += L"<blockquote><p>" + WebEscaped(site.intro) + L"</p>\r\n</blockquote>\r\n";
    s += L"<hr>\r\n<h2 align=center><a name=\"TOC\"></a>\r\n" + WebEscaped(LoadStringText(IDS_WEB_CONTENTS)) + L"</h2>\r\n<ul>\r\n";
    // Adds one list entry and does all the escaping itself, so target and text must be passed raw.
    auto item = [&](const std::wstring& target, const std::wstring& text) {
        s += L"<li><a href=\"" + WebHref(target) + L"\">" + WebEscaped(text) + L"</a>\r\n</li>\r\n";
    };
    item(WebPersonPageName(web, 1), WebTitleWord(site.pageType));
    item(WebSurnameListName(web), LoadStringText(IDS_WEB_SURNAME_LIST));
    item(WebNameIndexName(web), LoadStringText(IDS_WEB_NAME_INDEX));
    if (web.Gedcom) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // The download is listed only if its file exists, so it has to be written before this
        // page. A failed export simply leaves the entry out.
        if (GetFileAttributesExW((Folder(site) + WebGedcomName(site)).c_str(), GetFileExInfoStandard, &data)) {
            wchar_t size[64];
            // The size format takes an unsigned long. A file of 4 GB or more, whose high part is
            // not zero, is shown as 4294967295 bytes instead of its low part alone.
            swprintf(size, 64, LoadStringText(IDS_WEB_GEDCOM_SIZE).c_str(),
                     data.nFileSizeHigh ? (unsigned long)0xFFFFFFFF : (unsigned long)data.nFileSizeLow);
            s += L"<li><a href=\"" + WebHref(WebGedcomName(site)) + L"\">" + WebEscaped(LoadStringText(IDS_WEB_GEDCOM_LINK)) +
                 L"</a> (" + WebEscaped(size) + L"</li>\r\n";
        }
    }
    // The back link is listed only when IsSafeSiteLink accepts it, which an empty address does not
    // pass. Without a text of its own it shows the address.
    if (IsSafeSiteLink(site.backLink))
        item(site.backLink, site.backLinkText.empty() ? site.backLink : site.backLinkText);
    s += L"</ul>\r\n<hr>\r\n";
    if (site.pageType == kWebAncestors)
        s += L"<blockquote>\r\n<p>" + WebEscaped(LoadStringText(IDS_WEB_ANC_EXPLAIN1) + LoadStringText(IDS_WEB_ANC_EXPLAIN2)) +
             L"</p>\r\n</blockquote>\r\n<hr>\r\n";
    // Records whether the address or the e-mail block wrote something, so that the closing rule
    // does not appear under an empty section.
    bool submitter = false;
    if (web.Address) {
        std::wstring lines;
        for (int field : {0, 1, 2, 3, 4, 5}) {
            const std::wstring v = GetFileSubmitterText(field);
            if (!v.empty())
                lines += WebEscaped(v) + L"<br>\r\n";
        }
        // Kept out of the loop above because the phone number is printed with a label before it.
        const std::wstring phone = GetFileSubmitterText(6);
        if (!phone.empty())
            lines += WebEscaped(LoadStringText(IDS_WEB_PHONE) + L" " + phone) + L"<br>\r\n";
        // When all fields are empty, the submitter heading is left out as well.
        if (!lines.empty()) {
            s += L"<h4>" + WebEscaped(LoadStringText(IDS_PED_SUBMITTER)) + L"</h4>\r\n<blockquote>\r\n<p>" + lines +
                 L"</p>\r\n</blockquote>\r\n";
            submitter = true;
        }
    }
    const std::wstring email = GetFileSubmitterText(8);
    if (web.Email && !email.empty()) {
        s += L"<p>";
        if (!site.icons[kIconEmail].empty())
            s += L"<img align=middle src=\"" + WebHref(WebImagesPrefix(web) + WebImageName(site, kIconEmail)) +
                 L"\" alt=\"" + WebEscaped(LoadStringText(IDS_WEB_EMAIL)) + L"\">";
        s += WebEscaped(LoadStringText(IDS_WEB_EMAIL)) + L" <a href=\"" + WebHref(L"mailto:" + email) + L"\">" +
             WebEscaped(email) + L"</a></p>\r\n";
        submitter = true;
    }
    if (submitter)
        s += L"<hr>\r\n";
    CString today, credit;
    FormatToday(today);
    credit.FormatMessage(LoadStringText(IDS_WEB_CREDIT).c_str(), (LPCWSTR)today, L"Kyvolon", LoadStringText(IDS_WEB_CREDIT_END).c_str());
    s += L"<p align=center>" + WebEscaped((LPCWSTR)credit) + L"</p>\r\n";
    file.Write(s);
    WriteWebPageEnd(file, site);
    // One check after the last write covers the whole page, because a failed write leaves its
    // mark.
    const bool ok = !file.Failed();
    file.Close();
    return ok;
}

// ---- The folder ---------------------------------------------------------------------------

namespace {

// Creates the missing parents first, by recursion. For "C:\a\b" the last separator is at 4, so
// "C:\a" is made first; there it is at 2, just after the drive, and the recursion ends.
bool MakeFolderPath(const std::wstring& path)
{
    if (path.empty())
        return false;
    const DWORD a = GetFileAttributesW(path.c_str());
    // An existing path succeeds only if it is a folder; a file of that name makes the whole call
    // fail.
    if (a != INVALID_FILE_ATTRIBUTES)
        return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 2 && !MakeFolderPath(path.substr(0, slash)))
        return false;
    // The folder may have appeared since the check above, which is as good as having made it.
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool LowerEquals(std::wstring a, const std::wstring& b)
{
    for (wchar_t& c : a)
        c = (wchar_t)towlower(c);
    std::wstring lb = b;
    for (wchar_t& c : lb)
        c = (wchar_t)towlower(c);
    return a == lb;
}

// Tests the half-open range from..to. An empty range fails, so "kyvg.htm" without digits is not
// taken for a page. Characters above 0x7F fail even where the locale counts them as letters or
// digits.
bool AllOf(const std::wstring& s, size_t from, size_t to, int (*test)(wint_t))
{
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i)
        if (!test(s[i]) || s[i] > 0x7F)
            return false;
    return true;
}

// A page of the output folder: PREFIX + g|n|c + digits + ".htm", the
// contents and index pages, the download.
bool IsSitePage(const WebSite& site, const std::wstring& name)
{
    std::wstring lower = name;
    for (wchar_t& c : lower)
        c = (wchar_t)towlower(c);
    // These names match whatever OptIndex says, so index pages from a run with the other setting
    // are removed too.
    for (const wchar_t* fixed : {L"index.htm", L"index2.htm", L"index3.htm"})
        if (lower == fixed)
            return true;
    if (LowerEquals(name, WebGedcomName(site)))
        return true;
    // Only the current prefix is known here. Numbered pages written under an earlier prefix do not
    // match and stay in the folder.
    std::wstring prefix = site.webSettings.FilePrefix;
    for (wchar_t& c : prefix)
        c = (wchar_t)towlower(c);
    // The five are the kind letter and ".htm". Checking the length first also keeps the positions
    // used below inside the name.
    if (lower.size() < prefix.size() + 5 || lower.compare(0, prefix.size(), prefix) != 0 ||
        lower.compare(lower.size() - 4, 4, L".htm") != 0)
        return false;
    const size_t k = prefix.size(), end = lower.size() - 4;
    const wchar_t kind = lower[k];
    if (kind == L'g' || kind == L'n' || kind == L'c')
        return AllOf(lower, k + 1, end, iswdigit);
    // With prefix "kyv" this accepts "kyvx.htm", "kyvx2.htm" and "kyvx3.htm", the three names used
    // when OptIndex is off.
    return kind == L'x' && (end == k + 1 || (end == k + 2 && (lower[k + 1] == L'2' || lower[k + 1] == L'3')));
}

// A file of the pictures folder: icons, the background, scrapbook pages
// "sb<hex>.htm" and media copies "<hex><2 digits>.<ext>".
bool IsSiteImage(const std::wstring& name)
{
    std::wstring lower = name;
    for (wchar_t& c : lower)
        c = (wchar_t)towlower(c);
    for (const wchar_t* icon : kIconNames)
        if (lower == icon)
            return true;
    // A name without a dot can only be the background whose source had no usable extension.
    const size_t dot = lower.rfind(L'.');
    if (dot == std::wstring::npos)
        return lower == L"background";
    if (lower.compare(0, dot, L"background") == 0)
        return AllOf(lower, dot + 1, lower.size(), iswalnum);
    if (lower.compare(0, 2, L"sb") == 0 && lower.compare(dot, std::wstring::npos, L".htm") == 0)
        return AllOf(lower, 2, dot, iswxdigit);
    // "1a03.jpg" splits into the hex part "1a", the digits "03" and the extension "jpg". At least
    // three characters before the dot are needed, so that the hex part is not empty.
    return dot >= 3 && AllOf(lower, 0, dot - 2, iswxdigit) && AllOf(lower, dot - 2, dot, iswdigit) &&
           AllOf(lower, dot + 1, lower.size(), iswalnum);
}

// Looks at one folder without descending: subfolders are skipped. A file that cannot be deleted is
// passed over silently and the rest are still tried.
void DeleteMatching(const std::wstring& folder, const std::function<bool(const std::wstring&)>& ours)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ours(fd.cFileName))
            DeleteFileW((folder + L"\\" + fd.cFileName).c_str());
    } while (FindNextFileW(h, &fd));
    FindClose(h);
}

bool CopyImage(ICollectHost* host, const std::wstring& from, const std::wstring& to)
{
    if (CopyFileW(from.c_str(), to.c_str(), FALSE))
        return true;
    // Fetched at once, because later calls may overwrite the thread's last error.
    const DWORD error = GetLastError();
    RunFileError(host, CauseOfError(error), L"Web Page", LastComponent(from).c_str());
    return false;
}

} // namespace

// Makes the folder or clears an earlier site out of it. It deletes pictures as well as pages, so
// it must run before CopyWebImages and the page writers. False means an empty path, a path that is
// a file, or a folder that could not be made.
bool PrepareWebFolder(const WebSite& site)
{
    if (site.folder.empty())
        return false;
    const DWORD a = GetFileAttributesW(site.folder.c_str());
    if (a == INVALID_FILE_ATTRIBUTES)
        return MakeFolderPath(site.folder);
    if (!(a & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Keeps (2): only the generator's own files go.
    DeleteMatching(site.folder, [&](const std::wstring& n) { return IsSitePage(site, n) || IsSiteImage(n); });
    // The subfolder is cleaned whether or not OptFolder is on, and the main folder is checked for
    // pictures as well, so switching the option leaves no old copies in either place.
    const std::wstring images = Folder(site) + L"images";
    if (GetFileAttributesW(images.c_str()) != INVALID_FILE_ATTRIBUTES) {
        DeleteMatching(images, IsSiteImage);
        RemoveDirectoryW(images.c_str());   // only when nothing of the user's is left in it
    }
    return true;
}

// Copies the background and the icons to where the pages will link to them. A background that
// cannot be copied is reported and ends the call with false, while an icon is optional. The site
// is changeable because the entries of failed icons are cleared.
bool CopyWebImages(WebSite& site, ICollectHost* host)
{
    const std::wstring images = WebImagesFolder(site);
    // PrepareWebFolder may just have removed the emptied subfolder, so it is made again here.
    // Without OptFolder the pictures go into the site's folder itself.
    if (site.webSettings.OptFolder && !MakeFolderPath(images))
        return false;
    if (!site.background.empty() && !CopyImage(host, site.background, images + L"\\" + WebBackgroundName(site)))
        return false;
    for (int icon = 0; icon < kWebIconCount; ++icon)
        if (!site.icons[icon].empty() &&
            !CopyFileW(site.icons[icon].c_str(), (images + L"\\" + WebImageName(site, icon)).c_str(), FALSE))
            site.icons[icon].clear();   // the pages then name the link in words
    return true;
}
