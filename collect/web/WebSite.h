// collect/web/WebSite.h
// What every page of the web site export shares: the run's inputs, the file
// names of the site, the page file writer (UTF-8), the page skeleton, the
// navigation blocks, the heads and ends of the index pages, the contents
// page, and the preparation of the site's folder and pictures.
//
// Site folder (names relative to the output folder; IMG is "images/" with
// OptFolder on, else nothing; PREFIX the checked FilePrefix):
//   contents       index.htm | PREFIX x.htm     surname list  index2.htm | PREFIX x2.htm
//   name index     index3.htm | PREFIX x3.htm   person page N PREFIX g%2.2d.htm
//   notes page N   PREFIX n%2.2d.htm            citations N   PREFIX c%2.2d.htm
//   download       <last folder component without extension>.ged
//   IMG: background.<ext>, home.jpg start.jpg prev.jpg next.jpg end.jpg
//        email.jpg, sb%lx.htm scrapbook pages, %lx%2.2d.<ext> media copies
// Invariants:
//  (1) every file is made inside the output folder or its pictures folder,
//      under a name of the table above: prefixes are letters and digits,
//      extensions letters and digits, and the folder is never left through
//      a name; the current directory is never changed;
//  (2) preparing an existing folder deletes only files of the table's name
//      patterns (the user's own files and folders stay);
//  (3) every text from the family file or the settings reaches a page
//      escaped (EscapeHtml) or percent-encoded (an address); only the user's
//      header and footer are written raw, as the user's own HTML;
//  (4) page files are UTF-8 without a byte-order mark; a lone surrogate is
//      written as U+FFFD; a text of any length is written whole, and a
//      failed write is remembered by the file and fails the page;
//  (5) every page begins with the HTML 4.01 Transitional document type.
// Calls: the run's web settings (held by the site), the escaper, the
// profile (submitter), the language library, the file system; file errors
// go to the run's host (collect/CollectProtocol.h).
#ifndef KYV_COLLECT_WEB_WEBSITE_H
#define KYV_COLLECT_WEB_WEBSITE_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/TempFiles.h"
#include "reports/framework/WebSettingsSnapshot.h"

class ICollectHost;
struct ReportSettingsSnapshot;

enum WebPageType { kWebAncestors = 0, kWebDescendants = 1, kWebCustomList = 2 };
enum WebIcon { kIconHome, kIconFirst, kIconPrevious, kIconNext, kIconLast, kIconEmail, kWebIconCount };

// The inputs of one run, filled by the web dialogs (or a test) before it.
struct WebSite {
    int pageType = kWebAncestors;
    int32_t startRin = 0;         // types 0 and 1
    int hideNumbers = 1;          // SuppressRIN for this run
    std::wstring folder;          // full path of the output folder, no trailing backslash
    std::wstring title;           // page title as typed (at most 80 characters), may be empty
    std::wstring heading;         // heading as typed: prefix, title and suffix joined
    std::wstring intro;           // introduction as typed
    std::wstring background;      // full path of the background picture, or empty
    std::wstring icons[kWebIconCount];   // full paths, each empty when missing
    std::wstring backLink, backLinkText;
    std::wstring header, footer;  // the user's own HTML, written as typed
    int pageCount = 0;            // person pages, set by the run
    // The report settings the run reads, taken by whoever starts the run
    // (null: the built-in defaults).
    std::shared_ptr<const ReportSettingsSnapshot> reportSettings;
    // The section Web settings the run reads, taken likewise (as made: the
    // built-in defaults).
    WebSettingsSnapshot webSettings;
};

// ---- File names (keeps (1)) ------------------------------------------------------------
// Each named by the run's settings (the prefix, OptIndex, OptFolder).
std::wstring WebPersonPageName(const WebSettingsSnapshot& web, int page);
std::wstring WebNotesPageName(const WebSettingsSnapshot& web, int page);
std::wstring WebCitationsPageName(const WebSettingsSnapshot& web, int page);
std::wstring WebContentsPageName(const WebSettingsSnapshot& web);
std::wstring WebSurnameListName(const WebSettingsSnapshot& web);
std::wstring WebNameIndexName(const WebSettingsSnapshot& web);
// "images/" with OptFolder, else empty.
std::wstring WebImagesPrefix(const WebSettingsSnapshot& web);
// The pictures folder's full path (the output folder itself without OptFolder).
std::wstring WebImagesFolder(const WebSite& site);
// The GEDCOM download's file name: the folder's last component without its
// extension, letters other than letters, digits, "-" and "_" made "_", and ".ged".
std::wstring WebGedcomName(const WebSite& site);
// The file name an icon or the background gets in the pictures folder
// (background: "background" and the picture's extension, letters and
// digits only; empty when there is none).
std::wstring WebImageName(const WebSite& site, int icon);
std::wstring WebBackgroundName(const WebSite& site);
// Whether a typed folder name is one path component: no separator, not
// "." or "..", no device name, no trailing dot or blank, no character that
// file names refuse.
bool IsValidWebFolderComponent(const std::wstring& name);
// An address for an href or src: UTF-8 with every byte outside letters,
// digits and "-._~/:#?=@" percent-encoded, and "&" as "&amp;".
std::wstring WebHref(const std::wstring& address);
// Whether an address may be a link of the site: http, https or ftp, or a
// relative address (no scheme); a "javascript:" or "data:" address is not.
bool IsSafeSiteLink(const std::wstring& address);
// The text made safe for a page (no tags kept).
std::wstring WebEscaped(const std::wstring& text);

// ---- The page file writer (keeps (4)) ---------------------------------------------------
class CWebPageFile {
public:
    CWebPageFile() = default;
    CWebPageFile(const CWebPageFile&) = delete;
    CWebPageFile& operator=(const CWebPageFile&) = delete;
    // Creates (or replaces) the file; false when it cannot be created.
    bool Create(const std::wstring& path);
    bool IsOpen() const { return m_file.Handle() != INVALID_HANDLE_VALUE; }
    // Writes the text as UTF-8; false on a failed write (remembered).
    bool Write(const std::wstring& text);
    bool Failed() const { return m_failed; }
    void Close() { m_file.Close(); }
    const std::wstring& Path() const { return m_file.Path(); }

private:
    CFileHandle m_file;
    bool m_failed = false;
};

// ---- Page pieces --------------------------------------------------------------------------
// The title word of the page type (ancestors, descendants, custom list).
std::wstring WebTitleWord(int pageType);
// The page title: the run's title or the title word, then " - ", the part
// (may be empty: then no separator for it) and " - " and the site word.
std::wstring WebPageTitle(const WebSite& site, const std::wstring& part);
// The document type, head with the (escaped) title, body with the
// background, the user's header block and, unless level is 0, the escaped
// heading at <h1> (contents) or <h3>. inImages: the page lies in the
// pictures folder.
void WriteWebPageStart(CWebPageFile& file, const WebSite& site, const std::wstring& title, int level,
                       bool inImages = false);
// The user's footer block and the end of the page.
void WriteWebPageEnd(CWebPageFile& file, const WebSite& site);
// The navigation block of person page `page` with the next page (0 none),
// then the page end.
void WriteWebPersonNavBar(CWebPageFile& file, const WebSite& site, int page, int next);
// The heads and the navigation blocks and ends of the two index pages.
void WriteWebIndexPageHead(CWebPageFile& nameIndex, CWebPageFile& surnames, const WebSite& site);
void WriteWebIndexNavBarAndFooter(CWebPageFile& nameIndex, CWebPageFile& surnames, const WebSite& site);
// The contents page; false when it cannot be created or written (told to
// the run's host).
bool WriteWebTocPage(const WebSite& site, ICollectHost* host);

// ---- The folder --------------------------------------------------------------------------
// Makes the folder with its missing parents, or deletes the generator's
// files of an existing one (keeps (2)); false when the path is empty or
// the folder cannot be made.
bool PrepareWebFolder(const WebSite& site);
// Makes the pictures folder and copies the background and the icons into
// it under their fixed names; false when the background cannot be copied.
// An icon that cannot be copied is dropped from the site (its links are
// then words), so no page refers to a missing picture. A background that
// cannot be copied is told to the run's host.
bool CopyWebImages(WebSite& site, ICollectHost* host);

#endif
