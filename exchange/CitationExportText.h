// exchange/CitationExportText.h
// The one-line text of a citation that a GEDCOM 4.0 file carries in a note
// in place of a SOUR structure: the cited source's author and title, its
// publication facts, call number, the citation's page, the repository, the
// date and the texts, in groups closed by "; ".
#ifndef KYV_EXCHANGE_CITATIONEXPORTTEXT_H
#define KYV_EXCHANGE_CITATIONEXPORTTEXT_H

#include <string>

class CitationRecord;

// The citation's export text; the source and repository are read through
// the K5_ interface (an unreadable one adds nothing).
std::wstring FormatCitationForExport(const CitationRecord& citation);

#endif
