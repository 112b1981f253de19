// exchange/CitationExportText.cpp
// The export text of a citation (CitationExportText.h).
#include "exchange/CitationExportText.h"

#include "db/engine/K5.h"
#include "db/model/SourceRecords.h"
#include "exchange/GedcomDialect.h"

#include <initializer_list>

namespace {

std::wstring W(const CString& s)
{
    return std::wstring((const wchar_t*)s, (size_t)s.GetLength());
}

} // namespace

std::wstring FormatCitationForExport(const CitationRecord& cit)
{
    SourceRecord src;
    if (cit.m_nSource > 0) K5_GetRecord(cit.m_nSource, kKindSource, RecordRef(&src));
    std::wstring t = W(src.m_author);
    if (!src.m_title.IsEmpty()) t += (t.empty() ? L"" : L", ") + W(src.m_title);
    t += L"; ; " + W(src.m_publication) + L"; ";
    bool added = false;
    for (const CString* part : std::initializer_list<const CString*>{&src.m_callNumber, &cit.m_text}) {
        if (part->IsEmpty()) continue;
        t += (added ? L", " : L"") + W(*part);
        added = true;
    }
    t += L"; ";
    // A repository is written with no "; " after it; it counts as written
    // since the groups closed, so the date and texts that follow are set off
    // by ". " instead of running on into its address.
    RepositoryRecord rep;
    size_t mark = 0;
    if (src.m_nRepository > 0 && K5_GetRecord(src.m_nRepository, kKindRepository, RecordRef(&rep))) {
        mark = t.size();
        t += L", " + W(rep.m_name);
        for (const CString& line : rep.m_address)
            if (!line.IsEmpty()) t += L", " + W(line);
    } else {
        t += L"; ";
        mark = t.size();
    }
    t += W(src.m_other);
    if (cit.m_date.HasValue()) t += (t.size() > mark ? L". " : L"") + CGedcomDialect::GedcomDate(cit.m_date);
    for (const CString* text : std::initializer_list<const CString*>{&src.m_text, &src.m_notes, &cit.m_actualText, &cit.m_comments}) {
        if (text->IsEmpty()) continue;
        // After a text that ends in a full stop a blank still parts the next one.
        if (t.size() > mark) t += t.back() == L'.' ? L" " : L". ";
        t += W(*text);
    }
    while (!t.empty() && t.back() == L';') t.pop_back();
    return t;
}
