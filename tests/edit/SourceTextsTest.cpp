// tests/edit/SourceTextsTest.cpp
// The source text, the citation's report and export texts and the duplicate
// tests, on sources and repositories stored in a small family file.
#include "edit/SourceTexts.h"

#include "tests/edit/EditFamily.h"

#include <gtest/gtest.h>

namespace {

// The tests run tables of cases through the text builders and the duplicate tests and compare
// whole strings, so separators, blanks and line breaks count as much as the words. Sources and
// citations can be passed straight from memory, but a repository is reached through the source's
// number and a cited source through the citation's, so those are stored first in the EditFamily of
// the test. Each row carries a reason that is printed when it fails.
LONG AddRepository(const wchar_t* name, const wchar_t* line1, const wchar_t* line2)
{
    RepositoryRecord rep;
    rep.m_name = name;
    rep.m_address[0] = line1;
    rep.m_address[1] = line2;
    const LONG n = K5_AddRecord(kKindRepository, 0, RecordRef(&rep));
    EXPECT_GT(n, 0);
    return n;
}

// Nothing is stored here: the record lives in memory until a test adds it. The repository, the
// other information and the texts are left for the caller to set.
SourceRecord MakeSource(const wchar_t* author, const wchar_t* title, const wchar_t* publication,
                        const wchar_t* callNumber, bool italic, bool parentheses)
{
    SourceRecord s;
    s.m_author = author;
    s.m_title = title;
    s.m_publication = publication;
    s.m_callNumber = callNumber;
    s.m_bItalic = italic ? 1 : 0;
    s.m_bParentheses = parentheses ? 1 : 0;
    return s;
}

} // namespace

TEST(SourceTexts, FormatTextForms)
{
    EditFamily f;
    // The first address line is empty and the second filled, so the expected text shows that an
    // empty line leaves no stray comma.
    const LONG archive = AddRepository(L"新宿区役所", L"", L"東京都新宿区");
    struct Case {
        SourceRecord src;
        bool italics;
        const wchar_t* expected;
        const char* why;
    };
    SourceRecord withTexts = MakeSource(L"", L"Registre paroissial", L"", L"", false, false);
    // The trailing blanks and line break must go before the closing quote is set; the notes below
    // lose two line breaks before their period.
    withTexts.SetText(L"Baptême de Jeanne  \r\n");
    withTexts.SetNotes(L"Copie faite en 1990\r\n\r\n");
    SourceRecord withRepository = MakeSource(L"", L"東京都戸籍", L"", L"K-12", true, false);
    withRepository.m_nRepository = archive;
    SourceRecord missingRepository = MakeSource(L"", L"T", L"", L"", false, false);
    // No record of this number is made in the test, so reading the repository fails and the text
    // must be just the title and its period.
    missingRepository.m_nRepository = 9999;
    // Parentheses are on, yet they enclose the publication only: the other information stands
    // before them, after a comma.
    SourceRecord other = MakeSource(L"A", L"T", L"P", L"", false, true);
    other.m_other = L"O";
    const Case cases[] = {
        {MakeSource(L"A", L"T", L"P", L"C", true, true), true, L"A, <I>T</I> (P), C.", "tags and parentheses"},
        {MakeSource(L"A", L"T", L"P", L"C", true, true), false, L"A, T (P), C.", "italics not allowed"},
        {MakeSource(L"A", L"T", L"P", L"C", true, false), true, L"A, <I>T</I>, P, C.", "no parentheses: a comma"},
        {MakeSource(L"", L"T.", L"", L"", false, false), true, L"T.", "no second period"},
        {other, true, L"A, T, O (P).", "other information before the publication"},
        {withTexts, true, L"Registre paroissial.\r\n\"Baptême de Jeanne\"\r\nCopie faite en 1990.",
         "source text quoted and notes closed by a period, both trimmed"},
        {withRepository, true, L"<I>東京都戸籍</I>, 新宿区役所, 東京都新宿区, K-12.",
         "the repository's name and its non-empty address lines"},
        {missingRepository, true, L"T.", "an unreadable repository adds nothing"},
    };
    // Tags need both the source's italic flag and the caller's permission; the first two rows
    // differ only in that permission.
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.src, c.italics), CString(c.expected)) << c.why;

    int start = 0, end = 0;
    // Asking for the range gives text without tags even though italics are allowed. In \"A, T (P),
    // C.\" the title is the character at index 3, and the end is one past it, 4.
    EXPECT_EQ(FormatText(MakeSource(L"A", L"T", L"P", L"C", true, true), true, &start, &end), L"A, T (P), C.");
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 4);
    // The variables still hold 3 and 4 from the call above, so the -1 values show that the
    // function writes both even when there is no range.
    FormatText(MakeSource(L"A", L"T", L"P", L"C", false, true), true, &start, &end);
    EXPECT_EQ(start, -1) << "a title not in italics has no range";
    EXPECT_EQ(end, -1);
}

TEST(SourceTexts, ReportAndExportForms)
{
    EditFamily f;
    const LONG archive = AddRepository(L"Archives départementales", L"Quai de l'Hôtel", L"");
    SourceRecord src = MakeSource(L"Dupont", L"État civil", L"Paris 1850", L"4E12", true, false);
    src.m_nRepository = archive;
    src.SetText(L"Naissances");
    src.SetNotes(L"Microfilm");
    const LONG full = K5_AddRecord(kKindSource, 0, RecordRef(&src));
    // The same record is changed and added again: full keeps the repository, text and notes, while
    // plain has none of them but shares author, title, publication and call number.
    src.m_nRepository = 0;
    src.SetText(nullptr);
    src.SetNotes(nullptr);
    const LONG plain = K5_AddRecord(kKindSource, 0, RecordRef(&src));
    ASSERT_GT(full, 0);
    ASSERT_GT(plain, 0);

    CitationRecord cit;
    cit.m_nSource = full;
    cit.m_text = L"f. 3";
    cit.SetActualText(L"Jeanne née le 3");
    cit.SetComments(L"Lu en 1990");
    struct ReportCase {
        CitationReportForm form;
        const wchar_t* expected;
        const char* why;
    };
    // The flags go by position. The first lets the title carry tags, the second asks for the
    // compact form and the third for the brief one; with the last two off, the texts and comments
    // are gone. The brief row has the last two on and still prints no texts, so the brief form
    // overrules them.
    const ReportCase reports[] = {
        {{true, false, false, true, true},
         L"Dupont, <I>État civil</I>, Paris 1850, f. 3, Archives départementales, Quai de l'Hôtel, 4E12.\r\n"
         L"\"Naissances.\"\r\nMicrofilm.\r\n\"Jeanne née le 3.\"\r\nLu en 1990.",
         "full form with texts and comments"},
        {{false, true, false, true, true}, L"Dupont, État civil, f. 3.\r\n\"Jeanne née le 3.\"\r\nLu en 1990.",
         "compact: no publication, repository or source texts"},
        {{false, false, true, true, true}, L"État civil, f. 3.", "brief: title, page and date only"},
        {{false, false, false, false, false},
         L"Dupont, État civil, Paris 1850, f. 3, Archives départementales, Quai de l'Hôtel, 4E12.", "no texts"},
    };
    // The page stands between publication and repository, and the call number closes the line.
    // Unlike FormatText, the report puts the period inside the quotes: a text \"Naissances\" ends
    // with a period and then the quote.
    for (const ReportCase& c : reports) EXPECT_EQ(FormatForReport(cit, c.form), CString(c.expected)) << c.why;

    // An address whose first line repeats the address (as imported) prints it once.
    src.m_nRepository = AddRepository(L"Mairie", L"1 rue Haute", L"1 rue Haute ");
    cit.m_nSource = K5_AddRecord(kKindSource, 0, RecordRef(&src));
    EXPECT_EQ(FormatForReport(cit, CitationReportForm{false, false, false, false, false}),
              CString(L"Dupont, État civil, Paris 1850, f. 3, Mairie, 1 rue Haute, 4E12."));
    cit.m_nSource = full;

    struct ExportCase {
        LONG source;
        const wchar_t* page;
        const wchar_t* reference;
        bool dated;
        bool texts;
        const wchar_t* expected;
        const char* why;
    };
    // Without a repository a row has five semicolons, whether or not the groups between them are
    // filled. With one, its text follows the fourth semicolon directly, starting with a comma. The
    // sources have the italic flag set, but the export prints no tags.
    const ExportCase exports[] = {
        {0, L"", L"", false, false, L"; ; ; ; ; ", "nothing at all: the closing blank keeps the semicolons"},
        {plain, L"f. 3", L"R7", false, false, L"Dupont, État civil; ; Paris 1850; 4E12, R7, f. 3; ; ",
         "call number, reference and page in one group"},
        {full, L"", L"", true, false,
         L"Dupont, État civil; ; Paris 1850; 4E12; , Archives départementales, Quai de l'Hôtel. 2 Jan 1900. "
         L"Naissances. Microfilm",
         "the repository without its own closing, then the date and the texts after full stops"},
        {plain, L"", L"", false, true, L"Dupont, État civil; ; Paris 1850; 4E12; ; Jeanne née le 3. Lu en 1990.",
         "the citation's texts"},
    };
    for (const ExportCase& c : exports) {
        // A new citation for each row keeps the date and texts of one row out of the next.
        CitationRecord e;
        e.m_nSource = c.source;
        e.m_text = c.page;
        e.m_reference = c.reference;
        // The arguments are year, month and day, which the export prints as 2 Jan 1900.
        if (c.dated) e.m_date = CDate(1900, 1, 2);
        if (c.texts) {
            e.SetActualText(L"Jeanne née le 3");
            // This comment already ends in a period, and the expected text shows that no second
            // one is added.
            e.SetComments(L"Lu en 1990.");
        }
        EXPECT_EQ(FormatForExport(e), c.expected) << c.why;
    }
}

TEST(SourceTexts, DuplicateTests)
{
    EditFamily f;
    // The first two repositories are separate records with equal contents, so a source test that
    // compared only repository numbers would fail on them; the third differs in its street.
    const LONG first = AddRepository(L"Mairie", L"1 rue Haute", L"");
    const LONG second = AddRepository(L"Mairie", L"1 rue Haute", L"");
    const LONG moved = AddRepository(L"Mairie", L"2 rue Basse", L"");
    const std::wstring longText(300, L'x');

    SourceRecord a = MakeSource(L"A", L"T", L"P", L"C", true, false);
    a.m_nRepository = first;
    // The text is 300 equal characters and then a 1, so the row that ends in 2 differs at
    // character 301 alone. A comparison cut off at 300 would call the two the same.
    a.SetText((longText + L"1").c_str());
    struct SourceCase {
        // A plain function pointer can hold only lambdas without captures, so the repository
        // numbers and the long text are passed in as arguments.
        void (*change)(SourceRecord&, LONG, LONG, const std::wstring&);
        bool same;
        const char* why;
    };
    const SourceCase sources[] = {
        {[](SourceRecord&, LONG, LONG, const std::wstring&) {}, true, "equal"},
        {[](SourceRecord& s, LONG second, LONG, const std::wstring&) { s.m_nRepository = second; }, true,
         "repositories with equal names and addresses"},
        {[](SourceRecord& s, LONG, LONG moved, const std::wstring&) { s.m_nRepository = moved; }, false,
         "another repository address"},
        {[](SourceRecord& s, LONG, LONG, const std::wstring& t) { s.SetText((t + L"2").c_str()); }, false,
         "texts that differ only after 300 characters"},
        {[](SourceRecord& s, LONG, LONG, const std::wstring&) { s.m_bItalic = 0; }, false, "the italic flag"},
        {[](SourceRecord& s, LONG, LONG, const std::wstring&) { s.m_title = L"t"; }, false, "case counts"},
        {[](SourceRecord& s, LONG, LONG, const std::wstring&) { s.m_other = L"O"; }, false, "other information"},
    };
    for (const SourceCase& c : sources) {
        // The second source is built anew as an equal of the first in each round, and the row then
        // changes one thing, so a wrong answer points to that one field.
        SourceRecord b = MakeSource(L"A", L"T", L"P", L"C", true, false);
        b.m_nRepository = first;
        b.SetText((longText + L"1").c_str());
        c.change(b, second, moved, longText);
        EXPECT_EQ(IsSameSource(a, b), c.same) << c.why;
    }

    RepositoryRecord r1, r2;
    r1.m_name = r2.m_name = L"新宿区役所";
    r1.m_noteText = (longText + L"a").c_str();
    r2.m_noteText = (longText + L"a").c_str();
    EXPECT_TRUE(IsSameAs(r1, r2));
    r2.m_noteText = (longText + L"b").c_str();
    EXPECT_FALSE(IsSameAs(r1, r2)) << "notes compared whole";
    // The notes are made equal again before the address changes; otherwise the notes alone would
    // make the next check pass.
    r2.m_noteText = r1.m_noteText;
    r2.m_address[3] = L"4";
    EXPECT_FALSE(IsSameAs(r1, r2)) << "the fourth address line";

    struct CitationCase {
        const wchar_t* dateA;
        const wchar_t* dateB;
        const wchar_t* pageB;
        char ownerB;
        bool same;
        const char* why;
    };
    const CitationCase citations[] = {
        {nullptr, nullptr, L"p. 1", 'B', true, "both dates empty"},
        {nullptr, L"1900", L"p. 1", 'B', false, "one date empty, one filled"},
        {L"3 Mar 1935", L"3 Mar 1935", L"p. 1", 'B', true, "equal dates"},
        {L"3 Mar 1935", L"4 Mar 1935", L"p. 1", 'B', false, "different dates"},
        {nullptr, nullptr, L"p. 2", 'B', false, "another page"},
        {nullptr, nullptr, L"p. 1", 'D', false, "another part of the owner"},
    };
    for (const CitationCase& c : citations) {
        CitationRecord x, y;
        // Source and owner numbers are the same on both sides, so a row can differ only in date,
        // page or owner letter.
        x.m_nSource = y.m_nSource = 5;
        x.m_nOwner = y.m_nOwner = 7;
        x.m_cOwner = 'B';
        y.m_cOwner = c.ownerB;
        x.m_text = L"p. 1";
        y.m_text = c.pageB;
        CString message;
        // A null leaves the date as the new record has it, which is the empty date of the first
        // rows. An empty date equals another empty one but does not match a filled one.
        if (c.dateA) x.m_date.ParseText(c.dateA, message);
        if (c.dateB) y.m_date.ParseText(c.dateB, message);
        EXPECT_EQ(IsSameCitation(x, y), c.same) << c.why;
    }
}
