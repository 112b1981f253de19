// collect/web/WebPages.h
// The person pages and the two index pages of the ancestor and descendant
// web sites, and the generation run that writes a whole site.
//
// Run (GenerateWebSite), in order: the people collected in web mode (the
// Ahnentafel or the register collector) with their pages; the folder
// prepared and the pictures copied; then, as the work of the run's host,
// the download, the contents page, the person pages, the name index and
// the surname list; the collection freed on every path. The run works on a
// collection of its own, and everything it tells goes to its host: with
// the progress dialog (no host) the user sees each phase and the page
// written and may cancel; a host without a window makes none.
// Invariants:
//  (1) a page is opened whenever an entry's page differs from the open one
//      and closed (with its navigation block) before the next opens; the
//      writers never split or merge pages;
//  (2) an anchor name appears at most once on a page (a person told twice
//      on one page keeps the first anchor only), and every link of a person
//      page names a page of the site and an anchor written on it;
//  (3) a hidden person (Live on, presumed living) gets no notes, citations
//      or picture, and a hidden child's name in a parent's table is the
//      private text unless DoName is on: the child's own state decides;
//  (4) any write failure or Cancel ends the run as failed after one
//      message (none for Cancel); pages written so far stay;
//  (5) the writers never take messages off the queue: only the host's
//      progress does, when a writer services it;
//  (6) every choice of section Web comes from the site's snapshot
//      (WebSite::webSettings), taken by whoever starts the run; nothing
//      here reads the settings store.
// Calls: the book collectors, the entry text builders, WebSite.h, the run's
// host (collect/CollectProtocol.h).
#ifndef KYV_COLLECT_WEB_WEBPAGES_H
#define KYV_COLLECT_WEB_WEBPAGES_H

#include "collect/web/WebSite.h"

class CCollection;
class CSearchFilter;
class ICollectHost;
class ICollectProgress;

// Collects the people of the site (ancestors or descendants of the start
// person, or the custom list) into the run's collection, with its host, and
// prepares the folder: the page count, 0 when nobody qualifies, -1 on
// failure (told).
int PrepareWebPages(CCollection& coll, WebSite& site);
// The person pages of the two page types, reporting to the run's progress
// (null: nobody watches); false on a failure or Cancel.
bool WriteWebAncestorPages(CCollection& coll, WebSite& site, ICollectProgress* progress);
bool WriteWebDescendantPages(CCollection& coll, WebSite& site, ICollectProgress* progress);
// The name index and the surname list of the collected book; false (told)
// when they cannot be created or a write failed.
bool WriteWebBookIndexes(CCollection& coll, const WebSite& site);
// ---- The custom list (the marked list, set 2 of the document's selection) ----
// Families in which at least two members are listed get a section (the
// listed spouses with their entries, the listed children in a table), ten
// to a page; the other listed individuals follow, thirty to a page. The
// tables are the run's collection's and live until FreeWebCustomList (or
// FreeWebCollections, or the collection's end).
enum { kWebFamiliesPerPage = 10, kWebIndividualsPerPage = 30 };
// The number of pages, 0 when nobody qualifies.
int CollectWebCustomList(CCollection& coll, const CSearchFilter& listed, int familiesPerPage, int individualsPerPage);
// The page of a family section (mrin not 0) or of an individual's page; 0 none.
int GetWebCustomPageNumber(CCollection& coll, int32_t rin, int32_t mrin);
bool WriteWebCustomPages(CCollection& coll, WebSite& site, const CSearchFilter& listed, ICollectProgress* progress);
// The name index and surname list of the listed individuals, in the file's
// alphabetical order; each name links to where the pages show the person.
bool WriteWebCustomIndexes(CCollection& coll, const WebSite& site, const CSearchFilter& listed);
void FreeWebCustomList(CCollection& coll);
// Frees the book collections and the custom-list tables.
void FreeWebCollections(CCollection& coll);
// The GEDCOM download of the site's people: living persons left out with
// Live, confidential note paragraphs never written. A failure (a file that
// cannot be made, a full disk) is told to the run's host and does not stop
// the run; the exporter's questions keep their quiet answers.
void WriteWebGedcomFile(const WebSite& site, ICollectHost* host);
// The whole run of a site with the run's host (null: the progress dialog;
// reports/framework/CollectRun.h). True when every page was written;
// false when nobody qualified (told), on a failure (told) or on Cancel.
bool GenerateWebSite(WebSite& site, ICollectHost* host = nullptr);

#endif
