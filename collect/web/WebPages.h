// collect/web/WebPages.h
// The person pages and the two index pages of the ancestor and descendant
// web sites, and the generation run that writes a whole site.
//
// Run (GenerateWebSite), in order: the people collected in web mode (the
// Ahnentafel or the register collector) with their pages; the folder
// prepared and the pictures copied; the contents page; the person pages;
// the name index and the surname list; the collection freed on every path.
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
//      message; pages written so far stay.
// Calls: the book collectors, the entry text builders, WebSite.h.
#ifndef KYV_COLLECT_WEB_WEBPAGES_H
#define KYV_COLLECT_WEB_WEBPAGES_H

#include "collect/web/WebSite.h"

class CProgressMeter;

// Collects the people of the site (ancestors or descendants of the start
// person) and prepares the folder: the page count, 0 when nobody
// qualifies (told), -1 on failure (told).
int PrepareWebPages(WebSite& site);
// The person pages of the two page types; false on a failure or Cancel.
bool WriteWebAncestorPages(WebSite& site, CProgressMeter* meter);
bool WriteWebDescendantPages(WebSite& site, CProgressMeter* meter);
// The name index and the surname list of the collected book; false when a
// write failed (told).
bool WriteWebBookIndexes(const WebSite& site);
// The GEDCOM download of the site's people (its failure is told by the
// exporter and does not stop the run): living persons left out with Live,
// confidential note paragraphs never written.
void WriteWebGedcomFile(const WebSite& site);
// The whole run of an ancestor or descendant site, with its progress meter
// when shown is true. True when every page was written.
bool GenerateWebSite(WebSite& site, bool shown = true);

#endif
