// tests/exchange/CitationExportTextTest.cpp
// The one-line text of a citation in a GEDCOM 4.0 note: groups closed by
// "; ", the repository's name and address, the date and the texts.
#include "exchange/CitationExportText.h"

#include "db/model/SourceRecords.h"
#include "tests/search/SearchTestFamily.h"

#include <gtest/gtest.h>

TEST(CitationExportText, GroupsOfTheSourceAndCitation)
{
    SearchTestFamily f;
    RepositoryRecord rep;
    rep.m_name = L"County Archive";
    rep.m_address[1] = L"Main Street 1";
    // The returned record number is the link the source stores, so the repository has to be added
    // first.
    const LONG repository = K5_AddRecord(131, 0, &rep);
    SourceRecord full;
    full.m_author = L"Stone";
    full.m_title = L"Parish Register";
    full.m_publication = L"Salem 1850";
    full.m_callNumber = L"PR-7";
    full.m_nRepository = repository;
    full.SetText(L"Baptisms");
    const LONG withRepository = K5_AddRecord(130, 0, &full);
    // The same record is added a second time with no repository, so the two sources differ in that
    // link alone.
    full.m_nRepository = 0;
    const LONG without = K5_AddRecord(130, 0, &full);

    struct Case { LONG source; const wchar_t* page; bool dated; const wchar_t* expected; const char* why; };
    // Five semicolons part six groups: author and title, an empty one, publication, call number
    // with page, repository, and the texts. An empty group keeps its semicolon, so "f. 3" joins as
    // "PR-7, f. 3" and the missing repository leaves "; ;" behind it.
    const Case cases[] = {
        {0, L"", false, L"; ; ; ; ; ", "nothing at all: the closing blank keeps the semicolons"},
        {without, L"f. 3", false, L"Stone, Parish Register; ; Salem 1850; PR-7, f. 3; ; Baptisms", "no repository"},
        {withRepository, L"", true, L"Stone, Parish Register; ; Salem 1850; PR-7; , County Archive, Main Street 1. 2 Jan 1900. Baptisms",
         "the repository, then the date and the text after full stops"},
    };
    for (const Case& c : cases) {
        CitationRecord cit;
        cit.m_nSource = c.source;
        cit.m_text = c.page;
        // Undated cases keep the default date, which adds nothing to the line.
        if (c.dated) cit.m_date = CDate(1900, 1, 2);
        EXPECT_EQ(FormatCitationForExport(cit), c.expected) << c.why;
    }
    CitationRecord texts;
    texts.m_nSource = without;
    // The source's text comes first, then the actual text, then the comments. "Baptisms" gains a
    // full stop, while "aunt." already ends in one and is not given a second.
    texts.SetActualText(L"Named after her aunt.");
    texts.SetComments(L"Copied in 1990.");
    EXPECT_EQ(FormatCitationForExport(texts),
              L"Stone, Parish Register; ; Salem 1850; PR-7; ; Baptisms. Named after her aunt. Copied in 1990.")
        << "a blank still parts texts after a full stop";
}
