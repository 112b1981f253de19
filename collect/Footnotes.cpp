// collect/Footnotes.cpp
// See Footnotes.h. Keeps its invariants (1)-(3).
#include "collect/Footnotes.h"

#include "db/engine/K5.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "edit/SourceTexts.h"

#include <algorithm>

// Numbers the citations of a report scope as footnotes and gives each footnote's text. The scope
// lives in the collection, so it carries over from call to call until DropFootnoteScope ends it.
// NumberCitation looks for the citation's record number, then for a footnote that reads the same,
// and only then appends to the scope's list and, in step with it, to the caller's footnotes and
// repeat flags. A collector drops the scope before a new one starts; otherwise earlier sources
// would still count as cited.
FootnoteScope& CitationScope(CCollection& c)
{
    return c.Part<FootnoteScope>();
}

void DropFootnoteScope(CCollection& c)
{
    // The lists go back to null, and NumberCitation creates them again on demand; alike goes with
    // them because its values are positions in numbered.
    FootnoteScope& scope = CitationScope(c);
    scope.numbered.reset();
    scope.sources.reset();
    scope.alike.clear();
}

namespace {

// The texts two citations that read as one footnote share (IsSameFootnote
// compares these and the date).
std::wstring AlikeKey(const CitationRecord& c)
{
    // The separator keeps text boundaries apart: "ab" then "c" gives another key than "a" then
    // "bc". The date is not in the key, so a hit is only a candidate that IsSameFootnote must
    // still confirm.
    std::wstring key = std::to_wstring(c.m_nSource);
    for (const CString* text : {&c.m_text, &c.m_actualText, &c.m_comments}) {
        key += L'\x1F';
        key.append(text->GetString(), (size_t)text->GetLength());
    }
    return key;
}

} // namespace

bool IsSameFootnote(int32_t a, int32_t b)
{
    // Equal numbers match without a read, but 0 or a negative number does not match even itself.
    if (a == b)
        return a > 0;
    CitationRecord x, y;
    if (K5_GetRecord(a, kKindCitation, RecordRef(&x)) != 1 || K5_GetRecord(b, kKindCitation, RecordRef(&y)) != 1)
        return false;
    return x.m_nSource == y.m_nSource && x.m_text == y.m_text && x.m_actualText == y.m_actualText &&
           x.m_comments == y.m_comments && x.m_date.Equals(y.m_date);
}

int FootnoteNumberOf(int32_t citation, const std::vector<int32_t>& footnotes)
{
    // The exact number is sought through the whole list first: with footnotes {5, 9} where both
    // read alike, citation 9 gives 2, not 1.
    const auto at = std::find(footnotes.begin(), footnotes.end(), citation);
    if (at != footnotes.end())
        return (int)(at - footnotes.begin()) + 1;
    for (size_t k = 0; k < footnotes.size(); ++k)
        if (IsSameFootnote(footnotes[k], citation))
            return (int)k + 1;
    return 0;
}

int NumberCitation(CCollection& c, int32_t citation, std::vector<int32_t>& footnotes,
                   std::vector<uint8_t>& repeatFlags, const std::vector<int32_t>* scopeStarts, int entryIndex)
{
    FootnoteScope& run = CitationScope(c);
    if (!run.numbered)
        run.numbered.reset(new std::vector<int32_t>);
    if (!run.sources)
        run.sources.reset(new std::vector<int32_t>);
    if (run.numbered->empty())
        run.alike.clear();
    int32_t scope = 0;
    // Entry 1 starts at 0, entry 2 takes element 0, entry 3 element 1. The clamp below turns a
    // start past the end into an empty scope.
    if (entryIndex > 1 && scopeStarts && (size_t)(entryIndex - 2) < scopeStarts->size())
        scope = (*scopeStarts)[(size_t)(entryIndex - 2)];
    scope = std::max<int32_t>(0, std::min<int32_t>(scope, (int32_t)run.numbered->size()));

    CitationRecord record;
    int32_t number = citation, source = 0;
    // A citation that cannot be read still gets a footnote, under the number passed in and with
    // source 0, so it is not flagged as a repeat.
    const bool loaded = K5_GetRecord(citation, kKindCitation, RecordRef(&record)) == 1;
    if (loaded) {
        if (record.m_nRecord > 0)
            number = record.m_nRecord;
        source = record.m_nSource;
    }
    const auto& numbered = *run.numbered;
    for (size_t p = (size_t)scope; p < numbered.size(); ++p)
        if (numbered[p] == number)
            return (int)(p - (size_t)scope) + 1;
    // Only a footnote of the same texts can read the same: the first of
    // them in the scope that does, as a walk over every footnote finds it.
    CitationRecord other;
    const CitationRecord* own = nullptr;
    if (loaded && number == citation)
        own = &record;
    else if (K5_GetRecord(number, kKindCitation, RecordRef(&other)) == 1)
        own = &other;
    const bool known = own != nullptr;   // else it reads the same as none
    std::wstring key;
    if (known) {
        key = AlikeKey(*own);
        const auto alike = run.alike.find(key);
        if (alike != run.alike.end()) {
            const std::vector<size_t>& at = alike->second;
            // Positions were added in growing order, so the binary search may skip those before
            // the scope: with {1, 4, 7} and scope 3 the walk begins at 4, and a match there
            // returns 2.
            for (auto p = std::lower_bound(at.begin(), at.end(), (size_t)scope); p != at.end(); ++p)
                if (IsSameFootnote(numbered[*p], number))
                    return (int)(*p - (size_t)scope) + 1;
        }
    }

    footnotes.push_back(number);
    // Must run before the push into numbered, while its size is still the new footnote's position.
    if (known)
        run.alike[key].push_back(numbered.size());
    run.numbered->push_back(number);
    auto& sources = *run.sources;
    // Sources are not limited by scopeStarts: one cited in an earlier entry of the same collection
    // scope sets the flag too.
    const bool repeat = source > 0 && std::find(sources.begin(), sources.end(), source) != sources.end();
    if (!repeat && source > 0)
        sources.push_back(source);
    repeatFlags.push_back(repeat ? 1 : 0);
    // Agrees with the lookups above as long as footnotes is as long as numbered: the 11th footnote
    // with scope 4 gets 7.
    return (int)footnotes.size() - scope;
}

void NumberCitationsOf(CCollection& c, int32_t owner, char letter, std::vector<int32_t>& footnotes,
                       std::vector<uint8_t>& repeatFlags)
{
    if (owner <= 0)
        return;
    std::vector<int32_t> citations;
    K5_GetRinList(citations, kKindCitation, owner, letter);
    for (int32_t citation : citations)
        NumberCitation(c, citation, footnotes, repeatFlags, nullptr, 1);
}

int CitationAppliesTo(int32_t citation)
{
    CitationRecord record;
    if (K5_GetRecord(citation, kKindCitation, RecordRef(&record)) == 1)
        return record.m_nState;
    // PlaceCitationMark puts code 3 among the general marks, so an unreadable citation keeps its
    // mark.
    return 3;
}

std::wstring FootnoteText(int32_t citation, bool repeat, bool titleOnly, bool actualText, bool comments)
{
    CitationRecord c;
    if (K5_GetRecord(citation, kKindCitation, RecordRef(&c)) != 1)
        return std::wstring();
    CitationReportForm form;
    form.italics = true;
    form.brief = titleOnly;
    form.withTexts = actualText;
    form.withComments = comments;
    form.compact = repeat;
    return FormatForReport(c, form).GetString();
}
