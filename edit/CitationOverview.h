// edit/CitationOverview.h
// What the citation overview of one individual or marriage shows, without
// windows: every citation attached to the record, its standard events and
// ordinances, its custom events and (for an individual) each of its family
// links, collected in a fixed order, and the pages of text built from them:
// a heading before each new owner, the citations numbered over the whole
// collection.
// Order: individuals I, B, C, U (each custom event), D, R, A, E, p (each
// family link); marriages M, G, S, V (each custom event). A, E, p and S
// only while ordinances are shown.
// Invariants:
//  (1) a page holds at most the page limit of characters; a citation that
//      alone would exceed it is cut so that its page keeps the limit;
//  (2) each page after the first starts where the one before ended; a
//      page's start is remembered once it is known, so paging back and
//      forth builds the same pages;
//  (3) lengths are counted in size_t: no sum can overflow.
// Calls: K5_ (records, citation chains, family links), the citation text
// of reports, the record-part captions.
#ifndef KYV_EDIT_CITATIONOVERVIEW_H
#define KYV_EDIT_CITATIONOVERVIEW_H

#include <windows.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "afx/afx.h"

// Characters of one page of the overview: enough for hundreds of
// citations and well within what the text field holds and draws quickly.
const size_t kCitationPageLimit = 60000;

// One collected citation.
struct CollectedCitation {
    LONG citation = 0;      // the citation record
    wchar_t owner = 0;      // the part letter (I, B, C, U, D, R, A, E, p, M, G, S, V)
    LONG ownerNumber = 0;   // the record, custom event or family link owning the chain
};

// The citations of an individual (kind 'I') or a marriage ('M') in the
// order above; empty when the record cannot be read.
std::vector<CollectedCitation> CollectCitations(LONG record, char kind, bool showOrdinances);

class CCitationPages {
public:
    // The heading text of an owner and the text of a citation; by default
    // the record-part caption in capitals and the citation's report text.
    using HeadingFn = std::function<CString(const CollectedCitation&)>;
    using TextFn = std::function<CString(const CollectedCitation&)>;

    explicit CCitationPages(std::vector<CollectedCitation> citations, size_t pageLimit = kCitationPageLimit,
                            HeadingFn heading = nullptr, TextFn text = nullptr);

    // Builds the page (0-based) into the page text; false when it does not
    // exist. A page is reached only from the one before it (2).
    bool BuildPage(int page);
    bool Next() { return BuildPage(m_nPage + 1); }
    bool Previous() { return m_nPage > 0 && BuildPage(m_nPage - 1); }

    const CString& Text() const { return m_text; }
    int CurrentPage() const { return m_nPage; }
    bool HasPrevious() const { return m_nPage > 0; }
    // More pages are known or still to be built after the current one.
    bool HasNext() const;
    // Only one page exists (known once the first page took everything).
    bool IsSinglePage() const { return m_nPage == 0 && !HasNext(); }
    size_t Count() const { return m_citations.size(); }

private:
    std::vector<CollectedCitation> m_citations;
    size_t m_nLimit;
    HeadingFn m_heading;
    TextFn m_textOf;
    std::vector<size_t> m_starts;   // first citation of each page known (2)
    int m_nPage = -1;               // -1 before the first page
    CString m_text;
};

#endif
