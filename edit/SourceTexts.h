// edit/SourceTexts.h
// The texts built from sources, repositories and citations, and the
// duplicate tests used when duplicate sources and repositories are merged:
//  - FormatText: the source text shown in the source dialogs;
//  - FormatForReport: the citation text of reports, note displays and web
//    pages;
//  - FormatForExport: the one-line citation text the GEDCOM writer puts
//    into a note where the dialect has no citation structure;
//  - IsSameSource, IsSameAs, IsSameCitation: duplicate tests.
// Invariants:
//  (1) texts are compared whole and exactly (case-sensitive, no length cut):
//      source texts and notes have no length limit;
//  (2) a record that cannot be read adds nothing (an unreadable repository
//      adds no name and no address);
//  (3) nothing here writes a record or shows a message.
// Calls: K5_GetRecord (kinds 130 source, 131 repository), CDate::FormatText.
#ifndef KYV_EDIT_SOURCETEXTS_H
#define KYV_EDIT_SOURCETEXTS_H

#include "db/model/SourceRecords.h"

#include <string>

// The source text of a source: author, title, other information,
// publication facts, repository name and address, call number, then the
// source text in quotes and the notes on lines of their own.
// italics: the title gets <I> and </I> when the source's italic flag is set.
// With titleStart and titleEnd given, no tags are written; they get the
// position of the italic title's first character and of the one after it
// (both -1 when the title is not set in italics).
CString FormatText(const SourceRecord& source, bool italics, int* titleStart = nullptr, int* titleEnd = nullptr);

// Forms of the citation text of reports.
struct CitationReportForm {
    bool italics = false;       // italic tags around an italic title
    bool compact = false;       // leave out other information, publication, repository, call number and source texts
    bool brief = false;         // only title, page and date (and none of the texts)
    bool withTexts = false;     // quote the source text and the citation's actual text
    bool withComments = false;  // add the source notes and the citation's comments
};
// The citation text of reports; the cited source and its repository are read.
CString FormatForReport(const CitationRecord& citation, const CitationReportForm& form);

// The one-line export text of a citation in groups closed by "; "; the cited
// source and its repository are read. Semicolons at the very end are
// removed (a trailing blank stops the removal).
std::wstring FormatForExport(const CitationRecord& citation);

// Duplicate sources: title, author, publication facts, other information and
// call number are equal, and so are their FormatText texts (italics on): the
// flags, the repositories' names and addresses (not their numbers), the
// source texts and the notes must match too.
bool IsSameSource(const SourceRecord& a, const SourceRecord& b);
// Duplicate repositories: name, address lines, telephone and notes equal.
bool IsSameAs(const RepositoryRecord& a, const RepositoryRecord& b);
// Duplicate citations: same source, owner letter and owner; equal reference
// and page; equal dates when either has one; equal actual texts and comments.
bool IsSameCitation(const CitationRecord& a, const CitationRecord& b);

#endif
