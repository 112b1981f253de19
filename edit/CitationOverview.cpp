// edit/CitationOverview.cpp
// See CitationOverview.h.
#include "edit/CitationOverview.h"

#include "db/engine/K5.h"
#include "db/model/EventLetters.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "edit/SourceTexts.h"
#include "text/Unicode.h"

namespace {

// Appends the chain of one owner when its citation word says it has one.
void AddChain(std::vector<CollectedCitation>& out, LONG citationWord, wchar_t letter, LONG owner)
{
    if (citationWord == 0)
        return;
    std::vector<int32_t> chain;
    K5_GetRinList(chain, kKindCitation, owner, (char)letter);
    for (int32_t c : chain)
        out.push_back({c, letter, owner});
}

// Each custom event of the owner, with the event's own letter (U or V).
void AddUserEvents(std::vector<CollectedCitation>& out, LONG owner, char ownerLetter)
{
    // The number stored as owner is the event's own, not that of the person or marriage, so two
    // custom events of one record get a heading each. An event that fails to load is passed over
    // together with its citations.
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, ownerLetter);
    for (int32_t n : events) {
        CUserEvent event;
        if (event.Load(n))
            AddChain(out, event.GetReferenceWord(), ownerLetter == 'M' ? L'V' : L'U', n);
    }
}

CString DefaultHeading(const CollectedCitation& c)
{
    CString name;
    GetEventLetterText(c.owner, name, (int)c.ownerNumber);
    UniCStringUpper(name);
    return name;
}

CString DefaultText(const CollectedCitation& c)
{
    CitationRecord record;
    // A citation that cannot be read gives an empty text but stays in the collection. BuildPage
    // still prints its number, and the citations after it keep theirs.
    if (K5_GetRecord(c.citation, kKindCitation, RecordRef(&record)) != 1)
        return CString();
    CitationReportForm form;
    form.withTexts = true;
    form.withComments = true;
    return FormatForReport(record, form);
}

} // namespace

std::vector<CollectedCitation> CollectCitations(LONG record, char kind, bool showOrdinances)
{
    std::vector<CollectedCitation> out;
    if (kind == 'I') {
        CIndividual person;
        if (K5_GetRecord(record, kKindIndividual, &person, 0, kNavExact) != 1)
            return out;
        AddChain(out, person.GetReferenceWord(), L'I', record);
        AddChain(out, person.GetBirth().GetReferenceWord(), L'B', record);
        AddChain(out, person.GetChristening().GetReferenceWord(), L'C', record);
        AddUserEvents(out, record, 'I');
        AddChain(out, person.GetDeath().GetReferenceWord(), L'D', record);
        AddChain(out, person.GetBurial().GetReferenceWord(), L'R', record);
        if (showOrdinances) {
            AddChain(out, person.GetBaptism().GetReferenceWord(), L'A', record);
            AddChain(out, person.GetEndowment().GetReferenceWord(), L'E', record);
            // The sealing to parents of every family the person is a child of.
            std::vector<int32_t> links;
            // The sealing citations hang on the family link, so the link number l is passed as
            // owner. A child of two families thus gets two separate p headings.
            K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), record, 0);
            for (int32_t l : links) {
                CFamilyLink link;
                if (K5_GetRecord(l, kKindFamilyLink, &link, 0, kNavExact) == 1)
                    AddChain(out, link.GetSealing().GetReferenceWord(), L'p', l);
            }
        }
    } else if (kind == 'M') {
        CMarriage marriage;
        if (K5_GetRecord(record, kKindMarriage, &marriage, 0, kNavExact) != 1)
            return out;
        AddChain(out, marriage.GetReferenceWord(), L'M', record);
        AddChain(out, marriage.GetMarriageEvent().GetReferenceWord(), L'G', record);
        // The sealing to spouse goes in before the custom events, so switching ordinances on moves
        // the numbers of all custom event citations that follow.
        if (showOrdinances)
            AddChain(out, marriage.GetSealingToSpouse().GetReferenceWord(), L'S', record);
        AddUserEvents(out, record, 'M');
    }
    return out;
}

// A limit below 64 is raised to 64. Start 0 is entered at once, so page 0 can be built even for an
// empty collection and then has an empty text.
CCitationPages::CCitationPages(std::vector<CollectedCitation> citations, size_t pageLimit, HeadingFn heading,
                               TextFn text)
    : m_citations(std::move(citations)), m_nLimit(pageLimit < 64 ? 64 : pageLimit),
      m_heading(heading ? heading : DefaultHeading), m_textOf(text ? text : DefaultText), m_starts{0}
{
}

bool CCitationPages::HasNext() const
{
    // The sign test must come first. Before any page is built m_nPage is -1, and size_t(-1) + 1
    // wraps to 0, which would be less than the one known start and report a next page.
    return m_nPage >= 0 && size_t(m_nPage) + 1 < m_starts.size();
}

// Keeps (1)-(3).
bool CCitationPages::BuildPage(int page)
{
    // Only pages whose start is known can be built. The start of page n + 1 is found while page n
    // is built, so skipping ahead is refused and the current page stays as it was.
    if (page < 0 || size_t(page) >= m_starts.size())
        return false;
    std::wstring text;
    size_t i = m_starts[size_t(page)];
    // Here first means first on this page, not first in the collection. It is also what keeps the
    // look at m_citations[i - 1] from happening at i = 0.
    for (bool first = true; i < m_citations.size(); ++i, first = false) {
        const CollectedCitation& c = m_citations[i];
        std::wstring part;
        // A page that begins in the middle of an owner's citations repeats that owner's heading.
        if (first || c.owner != m_citations[i - 1].owner || c.ownerNumber != m_citations[i - 1].ownerNumber)
            part = std::wstring((const wchar_t*)m_heading(c)) + L":\r\n\r\n";
        part += std::to_wstring(i + 1) + L". ";
        std::wstring body = (const wchar_t*)m_textOf(c);
        const wchar_t* end = L"\r\n\r\n";
        // The 4 counts the two line breaks in end, which are appended after the body; change both
        // together.
        const size_t fixed = part.size() + 4;
        // With a limit of 100, 60 characters on the page and a part of "12. ", fixed is 8. A body
        // of 32 fills the page exactly and is taken, one of 33 starts the next page.
        if (text.size() + fixed + body.size() > m_nLimit) {
            if (!first)
                break;   // the page ends before this citation
            // Alone it is too long: cut its text so the page keeps the limit.
            const size_t room = m_nLimit > text.size() + fixed ? m_nLimit - text.size() - fixed : 0;
            // With a limit of 64, the heading "BIRTH" and its colon and breaks take 10 characters,
            // "1. " takes 3 and the end 4, which leaves 47 for the body. What is cut off is not
            // carried to the next page.
            body.resize(room);
        }
        text += part;
        text += body;
        text += end;
    }
    // Only the last known page may add a start. With starts 0, 40 and 85, going back to page 0
    // adds nothing, so no start is entered twice. The first citation of a page is always taken,
    // even when cut, so each start is greater than the one before and paging comes to an end.
    if (size_t(page) + 1 == m_starts.size() && i < m_citations.size())
        m_starts.push_back(i);   // (2)
    m_nPage = page;
    m_text = text.c_str();
    return true;
}
