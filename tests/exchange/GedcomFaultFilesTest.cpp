// tests/exchange/GedcomFaultFilesTest.cpp
// Small GEDCOM files of tests/data/gedcom/faults, one per shape that other
// programs write and that was once imported into the wrong record, invented,
// or lost on the way out: each is checked field by field after the import,
// line by line in the export, its losses in the import log, and its round
// trip (import, export, import, export) must give the same file twice.
#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/MediaItem.h"
#include "db/model/OrdinanceStatus.h"
#include "db/model/RecordKinds.h"
#include "db/model/SourceRecords.h"
#include "db/model/UniqueId.h"
#include "db/model/UserEvent.h"
#include "exchange/GedcomCharset.h"
#include "exchange/GedcomDialect.h"
#include "exchange/GedcomImportLog.h"
#include "lang/KyvRes.h"
#include "media/MediaItems.h"
#include "search/SearchServices.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/exchange/ImportedFile.h"
#include "tests/support/LanguageLibraryScope.h"
#include "tests/tools/GedcomCheck.h"
#include "tests/tools/GedcomRoundTrip.h"
#include "text/Utf8.h"
#include "ui/Options.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

// The length comes from GetLength, so the copy does not stop at a NUL inside the text. The checks
// compare std::wstring values because gtest can compare them with wide literals and print both
// sides when they differ.
std::wstring W(const CString& s)
{
    return std::wstring((const wchar_t*)s, (size_t)s.GetLength());
}

// Reads the person in two steps, the record itself and then K5_LoadIndividual on the same object.
// The function returns a value, so it cannot use a fatal ASSERT: a read that fails, as for the 0
// that Person gives for an unknown name, is recorded as a failure and the caller goes on with
// whatever the object holds. Rows that need the person check the number before calling.
CIndividual Load(LONG rin)
{
    CIndividual ind;
    EXPECT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1) << rin;
    K5_LoadIndividual(rin, &ind, 9);
    return ind;
}

// The list is flat, and its layout depends on the relation and the option. Spouses without an
// option give one marriage number per marriage, not the spouse's number. Parents with option 1
// give three numbers per family, and with option 3 four, the first the marriage and the fourth the
// family link. For kRelChildren, n is a marriage number; for the others it is a person's.
std::vector<int32_t> RelationOf(Relation code, LONG n, int option = 0)
{
    std::vector<int32_t> list;
    K5_GetRelationList(list, code, option, n, 0);
    return list;
}

// The live records of a kind.
int LiveCount(RecordKind kind)
{
    // Record numbers start at 1, and a deleted record still lies below the highest number, so the
    // highest number alone would count too many: with a highest number of 3 and record 2 deleted
    // the result is 2.
    int n = 0;
    for (LONG r = 1; r <= K5_GetHighestRecordNumber(kind); ++r)
        if (!K5_IsRecordDeleted(kind, r)) ++n;
    return n;
}

// The titles of the sources the record's citations name.
std::vector<std::wstring> CitedTitles(LONG owner, char code)
{
    // Each entry is the source's title, " | " and the citation's own text, so a citation without a
    // text ends in the separator and its space. The code says what the owner number is: the rows
    // use 'I' for a person, 'B' for the person's birth, 'G' for a marriage and 'p' for a family
    // link's sealing.
    std::vector<int32_t> list;
    K5_GetRinList(list, kKindCitation, owner, code);
    std::vector<std::wstring> titles;
    for (int32_t c : list) {
        CitationRecord cit;
        SourceRecord src;
        // The order of the two reads matters, because the second takes its number from the
        // citation that the first has filled in. A citation whose source cannot be read is left
        // out, so the list comes out shorter and a comparison with the full expected list fails.
        if (K5_GetRecord(c, kKindCitation, RecordRef(&cit)) && K5_GetRecord(cit.m_nSource, kKindSource, RecordRef(&src)))
            titles.push_back(W(src.m_title) + L" | " + W(cit.m_text));
    }
    return titles;
}

// The custom events of a record as "TAG Title" of their types.
std::vector<std::wstring> EventTitles(LONG owner, char letter)
{
    // The letter is 'I' for a person's events and 'M' for a marriage's. The tag and title come
    // from the event's type record, not from the event, so two reads are needed for each. Tag and
    // title are joined by one space even when the tag is empty; the row event-type-labels.ged
    // relies on that leading space.
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, owner, letter);
    std::vector<std::wstring> titles;
    for (int32_t e : events) {
        CUserEvent ev;
        CEventType type;
        if (K5_GetRecord(e, kKindEvent, &ev, 0, kNavExact) &&
            K5_GetRecord(ev.GetEventTypeNumber(), kKindEventType, &type, 0, kNavExact))
            titles.push_back(W(type.GetGedcomTag()) + L" " + W(type.GetTitle()));
    }
    return titles;
}

// Splits at line feeds and takes off one carriage return, so files with either line ending compare
// alike. Other trailing characters stay, which matters to rows that expect a line ending in a
// space, such as "2 PAGE Census Place: Bloom; Roll: ". A line feed at the end of the file adds no
// empty last line.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> out;
    std::stringstream ss(bytes);
    std::string line;
    while (std::getline(ss, line)) {
        // The test for an empty line comes first because back() on an empty string is undefined.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Compares whole lines, level and value included: "1 DEAT" does not match "1 DEAT Y", and "1 EVEN
// " with a trailing space is a different line from "1 EVEN". An entry in notExported therefore
// forbids just that exact line, not the tag.
bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One row of the table below. The loop after the table uses the members in this order: the file is
// imported, the family file checked, the messages looked up, and only then is the export made and
// its lines compared. An empty list means that nothing is checked at that step.
struct FaultFile {
    const wchar_t* file;
    // A fatal ASSERT inside one of these functions leaves only that function. The row then still
    // goes on to its messages and its export, so one broken expectation can show up at several
    // steps.
    std::function<void(ImportedFile&)> imported;            // checks on the family file
    // Each message listed must be present, but others may be too. A row that needs an exact number
    // compares outcome.messages in its checks instead.
    std::vector<UINT> logged;                                // messages the import log must hold
    // Only presence and absence are tested, not the order of the lines or how often one occurs,
    // nor the record a line stands under.
    std::vector<std::string> exported, notExported;          // lines of the export
};

} // namespace

// Runs every row of the table against its own freshly imported family file. The export is not made
// from the file under test but from a copy of it, in a scratch directory that lives as long as the
// row.
TEST(GedcomFaultFiles, ImportIntoTheRightRecordsExportWhatTheyHoldAndReachAFixedPoint)
{
    LanguageLibraryScope strings;
    DateLibraryScope dates;
    // Set before the first import and held for the whole table, since several rows expect
    // ordinance lines such as STAT, TEMP and SLGC in the export.
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    const FaultFile cases[] = {
        {L"long-xref.ged",
         [](ImportedFile& f) {
             // Person gives 0 when nobody has the name. The later checks load this person by
             // number, so the row stops here if Ann is missing.
             const LONG ann = f.Person(L"Ann /Lee/");
             ASSERT_GT(ann, 0);
             EXPECT_EQ(f.Person(L"Bob /Long/"), 0) << "the record with the long identifier is skipped whole";
             const CIndividual a = Load(ann);
             EXPECT_EQ(a.GetSexLetter(), 'F') << "the skipped record's SEX did not land on the one before";
             // Were the lines under a skipped record taken for lines of the record before it, Ann
             // would have a death and a family that belong to someone else. The two lines in
             // notExported look for the same leak on the way out.
             EXPECT_FALSE(a.GetDeath().GetDate().HasValue());
             EXPECT_TRUE(RelationOf(kRelSpouses, ann).empty());
             EXPECT_GT(f.Person(L"Cy /Lee/"), 0);
         },
         {IDS_GEDIMP_BAD_XREF, IDS_GEDIMP_SUBLINES_SKIPPED},
         {},
         {"1 DEAT", "1 FAMS @F1@"}},
        {L"fam-xref-reused.ged",
         [](ImportedFile& f) {
             const LONG dan = f.Person(L"Dan /Ray/"), eve = f.Person(L"Eve /Ray/");
             const LONG fay = f.Person(L"Fay /Ray/"), gus = f.Person(L"Gus /Ray/");
             // The size is asserted, not just expected, because the next check takes element 0,
             // which an empty list does not have.
             ASSERT_EQ(RelationOf(kRelSpouses, dan).size(), 1u) << "Gus is not married into Dan's family";
             CMarriage first, second;
             ASSERT_EQ(K5_GetRecord(RelationOf(kRelSpouses, dan)[0], kKindMarriage, &first, 0, kNavExact), 1);
             EXPECT_EQ(first.m_nHusband, dan);
             EXPECT_EQ(first.m_nWife, eve);
             ASSERT_EQ(RelationOf(kRelSpouses, gus).size(), 1u);
             ASSERT_EQ(K5_GetRecord(RelationOf(kRelSpouses, gus)[0], kKindMarriage, &second, 0, kNavExact), 1);
             EXPECT_EQ(second.m_nHusband, gus);
             EXPECT_EQ(second.m_nWife, fay) << "the family @P3@ is a family of its own";
             // Two is the exact number: one would mean that the families were merged, three that a
             // pointer had made a family beside the records that define them.
             EXPECT_EQ(LiveCount(kKindMarriage), 2);
         },
         {},
         {"1 HUSB @I1@", "1 WIFE @I2@", "1 HUSB @I4@", "1 WIFE @I3@"},
         {}},
        {L"after-trailer.ged",
         [](ImportedFile& f) {
             // The trailer ends the import but not the reading: the person behind it must not
             // become a record, yet the lines must be found in the report, so that nobody takes
             // them for imported.
             EXPECT_GT(f.Person(L"Early /One/"), 0);
             EXPECT_EQ(f.Person(L"Late /One/"), 0);
             EXPECT_NE(f.outcome.report.find(L"the lines after the trailer"), std::wstring::npos)
                 << "what follows the trailer is listed in the report";
             EXPECT_NE(f.outcome.report.find(L"1 NAME Late /One/"), std::wstring::npos);
         },
         {IDS_GEDIMP_UNREAD},
         {},
         {}},
        {L"nul-byte.ged",
         [](ImportedFile& f) { EXPECT_GT(f.Person(L"NullByte /Person/"), 0) << "the NUL is removed, the name kept"; },
         {IDS_GEDIMP_NUL},
         {"1 NAME NullByte /Person/"},
         {}},
        {L"pedi-none.ged",
         [](ImportedFile& f) {
             const LONG kim = f.Person(L"Kim /Two/");
             const std::vector<int32_t> parents = RelationOf(kRelParents, kim, 3);
             // Two parent families with four numbers each make 8. The loop steps by 4 and takes
             // the fourth number of each group, so it reads parents[3] and parents[7] as the two
             // family links.
             ASSERT_EQ(parents.size(), 8u);
             for (size_t i = 0; i < parents.size(); i += 4) {
                 CFamilyLink link;
                 ASSERT_EQ(K5_GetRecord(parents[i + 3], kKindFamilyLink, &link, 0, kNavExact), 1);
                 EXPECT_EQ(link.GetFatherRelationship(), 'b') << "no PEDI is a birth link, for the second family too";
                 EXPECT_EQ(link.GetMotherRelationship(), 'b');
             }
         },
         {},
         {"1 FAMC @F1@", "1 FAMC @F2@"},
         {"2 PEDI adopted"}},
        {L"chil-relationship-words.ged",
         [](ImportedFile& f) {
             // Known words set the link's letters; a word the family file
             // has no letter for leaves the birth link and is an error of
             // its own, with the word, not an unread line.
             const struct { const wchar_t* child; char father, mother; } kLinks[] = {
                 {L"Cid /Rel/", 'a', 'a'}, {L"Dot /Rel/", 'b', 'b'}};
             // Cid has words that the family file knows and gets 'a' on both sides. Dot has words
             // that it does not, and both sides stay at the birth letter 'b'.
             for (const auto& c : kLinks) {
                 const std::vector<int32_t> parents = RelationOf(kRelParents, f.Person(c.child), 3);
                 ASSERT_EQ(parents.size(), 4u) << std::wstring(c.child);
                 CFamilyLink link;
                 ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &link, 0, kNavExact), 1);
                 EXPECT_EQ(link.GetFatherRelationship(), c.father) << std::wstring(c.child);
                 EXPECT_EQ(link.GetMotherRelationship(), c.mother) << std::wstring(c.child);
             }
             // The message must be missing altogether: the unknown words are reported through the
             // two messages of the row's list, and an unread entry for the same lines would report
             // them twice.
             EXPECT_EQ(f.outcome.messages.count(IDS_GEDIMP_UNREAD), 0u);
             EXPECT_NE(f.outcome.report.find(L"Godfather"), std::wstring::npos);
             EXPECT_NE(f.outcome.report.find(L"Guardian"), std::wstring::npos);
         },
         {IDS_GEDIMP_BAD_FREL, IDS_GEDIMP_BAD_MREL},
         {},
         {}},
        {L"adoption-by-one-parent.ged",
         [](ImportedFile& f) {
             // The family file keeps one relationship per link, the
             // father's; where the mother's differs, the lines that gave it
             // are named whole at their own line.
             const struct { const wchar_t* child; char kept; const wchar_t* listed; } kLinks[] = {
                 {L"Gil /Adopt/", 'b', L"line 21: RIN 3: @I3@ is given different relationships to father and mother; the family file keeps one for both.\r\n\t2 FAMC @F1@\r\n\t3 ADOP WIFE"},
                 {L"Hal /Adopt/", 'a', L"line 28: RIN 4: @I4@ is given different relationships to father and mother; the family file keeps one for both.\r\n\t2 FAMC @F1@\r\n\t3 ADOP HUSB"},
                 {L"Ivy /Adopt/", 'a', nullptr},
                 {L"Jo /Adopt/", 'b', L"\t1 FAMC @F1@\r\n\t2 PEDI adopted\r\n\t3 _HUSB birth\r\n\t3 _WIFE adopted"},
             };
             // Each child has one family link, and the letter kept is the father's. Gil has ADOP
             // WIFE, so his father stays 'b'; Hal has ADOP HUSB, so his becomes 'a'. Jo gets the
             // same split through _HUSB and _WIFE under PEDI and keeps 'b'.
             for (const auto& c : kLinks) {
                 const std::vector<int32_t> parents = RelationOf(kRelParents, f.Person(c.child), 3);
                 ASSERT_EQ(parents.size(), 4u) << std::wstring(c.child);
                 CFamilyLink link;
                 ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &link, 0, kNavExact), 1);
                 EXPECT_EQ(link.GetFatherRelationship(), c.kept) << std::wstring(c.child);
                 // A null entry means that no text is looked for. That Ivy is not reported follows
                 // from the count after the loop, which leaves room only for Gil, Hal and Jo.
                 if (c.listed) EXPECT_NE(f.outcome.report.find(c.listed), std::wstring::npos) << std::wstring(c.listed);
             }
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_ONE_RELATIONSHIP], 3) << "ADOP BOTH loses nothing";
         },
         {},
         {"2 PEDI adopted", "2 DATE 1901"},
         {}},
        {L"famc-order.ged",
         [](ImportedFile& f) {
             // The parent families come in the person's own FAMC order, not
             // the family records'; the primary parents are the first.
             const LONG al = f.Person(L"Al /Birth/"), bo = f.Person(L"Bo /Foster/");
             // Both children must end with Bo's family in front of Al's, though they get there in
             // different ways: Pat through the order of the lines, Quin through a _PRIMARY line
             // that moves a family to the front.
             for (const wchar_t* child : {L"Pat /Order/", L"Quin /Order/"}) {
                 const LONG rin = f.Person(child);
                 const std::vector<int32_t> parents = RelationOf(kRelParents, rin, 1);   // MRIN, father, mother
                 std::vector<LONG> fathers;
                 // The father is the second number of each group of three. Two families give six
                 // numbers, so i is 0 and then 3, and the fathers are read from positions 1 and 4.
                 // The condition on i + 2 leaves out a group that is not complete.
                 for (size_t i = 0; i + 2 < parents.size(); i += 3) fathers.push_back(parents[i + 1]);
                 // The extra parentheses around the expected list are needed because the
                 // preprocessor would otherwise take the comma between the braces as one between
                 // macro arguments. Lists of one element do without them.
                 EXPECT_EQ(fathers, (std::vector<LONG>{bo, al})) << std::wstring(child);
                 CMarriage primary;
                 // The primary parents are a field of the person, apart from the order of the
                 // parent list, so both are checked: a change that sorts one and forgets the other
                 // fails here.
                 ASSERT_EQ(K5_GetRecord(Load(rin).m_nParentsMarriage, kKindMarriage, &primary, 0, kNavExact), 1);
                 EXPECT_EQ(primary.m_nHusband, bo) << std::wstring(child) << ": the primary parents";
             }
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_PRIMARY_NOT_FIRST], 1) << "only Quin's order changes";
             // The entry must name the line in the GEDCOM file and quote the FAMC with the
             // _PRIMARY below it, so that a user can find which family was moved.
             EXPECT_NE(f.outcome.report.find(L"line 31: "), std::wstring::npos);
             EXPECT_NE(f.outcome.report.find(L"\t1 FAMC @F2@\r\n\t2 _PRIMARY Y"), std::wstring::npos);
         },
         {},
         {"2 _PRIMARY Y", "2 PEDI foster"},
         {}},
        {L"famc-source.ged",
         [](ImportedFile& f) {
             const LONG kid = f.Person(L"Kid /Src/");
             // The pointer names a record that exists but is of another kind. It must neither make
             // a family nor take the identifier away from the source, which the person's citation
             // still needs; the row checks both sides.
             EXPECT_TRUE(RelationOf(kRelParents, kid, 3).empty()) << "FAMC to a source makes no family";
             EXPECT_EQ(LiveCount(kKindMarriage), 0);
             EXPECT_EQ(CitedTitles(kid, 'I'), std::vector<std::wstring>{L"Book | p. 4"})
                 << "the source keeps its identifier for its citations";
         },
         {IDS_GEDIMP_KIND_MISMATCH},
         {"1 TITL Book"},
         {"1 FAMC @F1@", "0 @F1@ FAM"}},
        {L"missing-pointers.ged",
         [](ImportedFile& f) {
             const LONG lost = f.Person(L"Lost /Links/");
             // Pointers without a record are treated by kind. An undefined family or media item
             // leaves nothing behind, while an undefined source gets a source with a title that
             // says so, since the citation would otherwise be lost. The citation has no text, so
             // the expected entry ends after the separator.
             EXPECT_TRUE(RelationOf(kRelParents, lost, 3).empty());
             EXPECT_EQ(LiveCount(kKindMarriage), 0) << "families never defined are not made";
             EXPECT_EQ(FindMediaChainHead(GetMediaItemLink(lost, kKindIndividual)), 0) << "no empty media link";
             EXPECT_EQ(CitedTitles(lost, 'I'), std::vector<std::wstring>{L"(not in the GEDCOM file) | "});
         },
         {IDS_GEDIMP_FAMILY_UNDEFINED, IDS_GEDIMP_SOURCE_UNDEFINED, IDS_GEDIMP_MEDIA_POINTER},
         {},
         {"1 OBJE"}},
        {L"husband-and-wife.ged",
         [](ImportedFile& f) {
             const LONG pat = f.Person(L"Pat /Both/");
             ASSERT_EQ(RelationOf(kRelSpouses, pat).size(), 1u);
             CMarriage m;
             ASSERT_EQ(K5_GetRecord(RelationOf(kRelSpouses, pat)[0], kKindMarriage, &m, 0, kNavExact), 1);
             // When the same person is named as HUSB and as WIFE, the husband's role is kept and
             // the wife's place stays 0. The child must survive this, which is why the family's
             // children are counted as well.
             EXPECT_EQ(m.m_nHusband, pat);
             EXPECT_EQ(m.m_nWife, 0) << "one person takes one role";
             EXPECT_EQ(RelationOf(kRelChildren, m.GetRecordNumber()).size(), 1u);
         },
         {IDS_GEDIMP_BOTH_SPOUSES},
         {"1 HUSB @I1@"},
         {"1 WIFE @I1@"}},
        {L"event-value-only.ged",
         [](ImportedFile& f) {
             // DEAT Y carries no date, so the death has to be kept in some other way than as a
             // date. The export must neither hide the man as living nor write a date phrase in
             // place of the Y.
             const CIndividual old = Load(f.Person(L"Old /Man/"));
             EXPECT_EQ(IsPresumedDeceased(old), 1) << "DEAT Y: known to have died";
         },
         {},
         {"1 DEAT Y", "1 NAME Old /Man/"},
         {"1 NAME LIVING", "2 DATE DECEASED"}},
        {L"events-without-date.ged",
         [](ImportedFile& f) {
             const LONG ida = f.Person(L"Ida /Cite/");
             // None of these events has a date, so their citations show that the event was kept at
             // all. The birth's citation hangs on the person under 'B', the marriage's on the
             // marriage number under 'G'.
             EXPECT_EQ(CitedTitles(ida, 'B'), std::vector<std::wstring>{L"Parish register | birth entry"});
             const std::vector<int32_t> marriages = RelationOf(kRelSpouses, ida);
             ASSERT_EQ(marriages.size(), 1u);
             EXPECT_EQ(CitedTitles(marriages[0], 'G'), std::vector<std::wstring>{L"Parish register | marriage entry"});
             std::vector<int32_t> events;
             K5_GetRinList(events, kKindEvent, ida, 'I');
             EXPECT_EQ(events.size(), 3u) << "RESI, OCCU and EVEN";
         },
         {},
         {"1 BIRT", "1 MARR Y", "1 RESI", "1 OCCU", "1 EVEN", "2 TYPE Party", "3 PAGE birth entry",
          "3 PAGE marriage entry", "3 PAGE trade list"},
         {"1 EVEN ", "2 TYPE Party "}},
        {L"name-suffix.ged",
         [](ImportedFile& f) { EXPECT_GT(f.Person(L"John /Smith/ Jr."), 0) << "NSFX joins the name text"; },
         {},
         {"1 NAME John /Smith/ Jr.", "2 NSFX Jr.", "2 GIVN John"},
         {}},
        {L"name-suffix-slash.ged",
         [](ImportedFile& f) {
             // A suffix with a slash would move the surname's end: it is
             // listed, the surname kept; a suffix of a name without given
             // names stays the suffix.
             EXPECT_GT(f.Person(L"John /SMITH/"), 0) << "the surname is not glued to the suffix";
             // Surname and suffix are told apart by the slashes, so a slash inside the suffix
             // could not be read back. The suffix therefore goes to the report and not into the
             // name, and notExported makes sure that it does not return as an NSFX line.
             EXPECT_NE(f.outcome.report.find(L"[CAPTAIN]/"), std::wstring::npos) << "the suffix is listed whole";
             EXPECT_GT(f.Person(L"/Smith/ Jr"), 0);
         },
         {IDS_GEDIMP_UNREAD},
         {"1 NAME John /SMITH/", "1 NAME /Smith/ Jr"},
         {"2 NSFX [CAPTAIN]/"}},
        {L"uncited-records.ged",
         [](ImportedFile& f) { EXPECT_EQ(LiveCount(kKindSource), 1); },
         {IDS_GEDIMP_NOTE_UNCITED},
         {"1 TITL Census of 1851", "1 AUTH Registrar"},
         {}},
        {L"family-change.ged",
         [](ImportedFile& f) {
             EXPECT_EQ(f.outcome.errors, 0) << "a family's change date is no error";
             CMarriage m;
             ASSERT_EQ(K5_GetRecord(1, kKindMarriage, &m, 0, kNavExact), 1);
             CDate day;
             day.SetText(L"1 JAN 2001");
             // The stamp is the time value of the day plus the seconds of the TIME line: 10:00:00
             // adds 10 * 3600 = 36000. Both sides are cast to LONG so that values of one type are
             // compared.
             EXPECT_EQ((LONG)m.GetTimeStamp(), (LONG)day.GetTimeT() + 10 * 3600);
         },
         {},
         {"2 DATE 1 JAN 2001", "3 TIME 10:00:00", "2 DATE 2 FEB 2002", "3 TIME 11:12:13"},
         {}},
        {L"kept-on-import.ged",
         [](ImportedFile& f) {
             // This row gathers several values that fit the family file only in another shape.
             // Each is checked where it ends up, and the row's export list then shows that it goes
             // out again in its GEDCOM shape.
             const LONG maria = f.Person(L"Maria /Lopez/");
             ASSERT_GT(maria, 0);
             const CIndividual m = Load(maria);
             EXPECT_EQ(W(m.GetMarriedName()), L"Maria /Garcia/") << "a second NAME of TYPE married";
             CString uid;
             // The identifier is compared as formatted text, 32 hex digits without dashes, so the
             // form with dashes in the GEDCOM file must lead to the same digits.
             ASSERT_TRUE(FormatUniqueId(m.m_uniqueId, uid, 0));
             EXPECT_EQ(W(uid), L"9F3A1C2E5B7D4E218A6C0D1E2F3A4B5C") << "a GUID with dashes is the same identifier";
             std::vector<int32_t> events;
             K5_GetRinList(events, kKindEvent, maria, 'I');
             ASSERT_EQ(events.size(), 1u);
             CUserEvent bapm;
             ASSERT_EQ(K5_GetRecord(events[0], kKindEvent, &bapm, 0, kNavExact), 1);
             CEventType type;
             // An event holds only the number of its type, so the tag has to be read from the type
             // record. The text of the TYPE line is kept as the event's description and goes out
             // as the value of the BAPM line, not as a TYPE line again.
             ASSERT_EQ(K5_GetRecord(bapm.GetEventTypeNumber(), kKindEventType, &type, 0, kNavExact), 1);
             EXPECT_EQ(W(type.GetGedcomTag()), L"BAPM") << "BAPM with a TYPE stays a baptism";
             EXPECT_EQ(W(bapm.GetDescription()), L"Baptism of Maria Lopez");
             const LONG ana = f.Person(L"Ana /Garcia/");
             const std::vector<int32_t> parents = RelationOf(kRelParents, ana, 3);
             ASSERT_EQ(parents.size(), 4u);
             CFamilyLink link;
             ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &link, 0, kNavExact), 1);
             EXPECT_EQ(link.GetFatherRelationship(), 'a') << "_FREL under CHIL (one letter for both parents)";
             CMarriage family;
             ASSERT_EQ(K5_GetRecord(parents[0], kKindMarriage, &family, 0, kNavExact), 1);
             // The status letter 'D' stands for a divorced couple, as the row div-lines.ged shows.
             // Only that letter is ruled out here, since the row does not care which other status
             // the family gets.
             EXPECT_NE(family.m_cStatus, 'D') << "DIV N is no divorce";
             SourceRecord src;
             ASSERT_EQ(K5_GetRecord(1, kKindSource, RecordRef(&src)), 1);
             EXPECT_EQ(W(src.m_callNumber), L"12/34");
             // The call number has a field of its own, but the medium is kept as text in the
             // source's notes. The export must find it there and write it as a MEDI line again.
             EXPECT_NE(W(src.m_notes).find(L"Medium: Book"), std::wstring::npos);
         },
         {IDS_GEDIMP_SECOND_NAME_KEPT, IDS_GEDIMP_DATE_CUT, IDS_GEDIMP_UNREAD,
          IDS_GEDIMP_ONE_RELATIONSHIP},
         {"2 _MARNM Maria /Garcia/", "1 BAPM Baptism of Maria Lopez", "2 DATE BET 1794 AND 1796", "2 DATE 4 APR 1801",
          "2 PEDI adopted", "2 CALN 12/34", "3 MEDI Book"},
         {"1 DIV Y", "2 TYPE Baptism of Maria Lopez"}},
        {L"ordinance-date-and-status.ged",
         [](ImportedFile& f) {
             // A submitted ordinance keeps its date, whether STAT comes
             // after the DATE or before it; another status beside a date
             // has no place and is listed, the date kept.
             const CIndividual ada = Load(f.Person(L"Ada /Ord/")), bert = Load(f.Person(L"Bert /Ord/"));
             const CIndividual cora = Load(f.Person(L"Cora /Ord/"));
             // The submitted mark and the date are kept side by side. In the export the date of a
             // submitted ordinance stands at level 3 below the STAT line, while Cora's, which has
             // no status to keep, stands at level 2 below the ordinance.
             EXPECT_EQ(ada.GetBaptism().IsSubmittedQualifier(), 1);
             EXPECT_EQ(ada.GetBaptism().GetDate().GetYear(), 1990);
             EXPECT_EQ(bert.GetEndowment().IsSubmittedQualifier(), 1);
             EXPECT_EQ(bert.GetEndowment().GetDate().GetYear(), 1991);
             EXPECT_EQ(cora.GetBaptism().GetDate().GetYear(), 1992);
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_UNREAD], 1) << "STAT COMPLETED is listed";
             EXPECT_NE(f.outcome.report.find(L"COMPLETED"), std::wstring::npos);
         },
         {IDS_GEDIMP_UNREAD},
         {"2 STAT SUBMITTED", "3 DATE 1 JAN 1990", "3 DATE 2 FEB 1991", "2 DATE 3 MAR 1992"},
         {}},
        {L"div-lines.ged",
         [](ImportedFile& f) {
             // A DIV with only identifiers is a bare DIV (the couple
             // divorced), its lines listed; a DIV with a text keeps the text
             // as the family's event. Either goes out so that the next
             // import reads it the same (the round trip below).
             const std::vector<int32_t> families = RelationOf(kRelSpouses, f.Person(L"Eli /Div/"));
             ASSERT_EQ(families.size(), 2u);
             CMarriage first, second;
             ASSERT_EQ(K5_GetRecord(families[0], kKindMarriage, &first, 0, kNavExact), 1);
             ASSERT_EQ(K5_GetRecord(families[1], kKindMarriage, &second, 0, kNavExact), 1);
             EXPECT_EQ(first.m_cStatus, 'D');
             // The two kinds of DIV are kept in different places: the bare one as the status
             // letter with no event, the one with a text as an event of the marriage. Were the
             // bare one kept in both places, the export could write it twice.
             EXPECT_TRUE(EventTitles(families[0], 'M').empty());
             EXPECT_EQ(EventTitles(families[1], 'M').size(), 1u);
             std::vector<int32_t> events;
             K5_GetRinList(events, kKindEvent, families[1], 'M');
             CUserEvent ev;
             // Asserted because the next line reads element 0. The title list above comes from the
             // type records and does not hold the description, so the event is read again here.
             ASSERT_FALSE(events.empty());
             ASSERT_EQ(K5_GetRecord(events[0], kKindEvent, &ev, 0, kNavExact), 1);
             EXPECT_EQ(W(ev.GetDescription()), L"Private");
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_UNREAD], 2) << "_UID and RIN are listed";
         },
         {IDS_GEDIMP_HAPPENED},
         {"1 DIV Y", "1 DIV Private"},
         {}},
        {L"sealing-status.ged",
         [](ImportedFile& f) {
             const LONG ole = f.Person(L"Ole /Berg/");
             const std::vector<int32_t> parents = RelationOf(kRelParents, ole, 3);
             ASSERT_EQ(parents.size(), 4u);
             CFamilyLink link;
             ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &link, 0, kNavExact), 1);
             // A sealing to parents belongs to the link between child and family, not to the
             // person. Its status, date and citation are therefore read through the link's number,
             // which is also the owner for the citation code 'p'.
             EXPECT_EQ(link.GetSealing().IsSubmittedQualifier(), 1) << "the STAT of a sealing to parents";
             EXPECT_EQ(link.GetSealing().GetDate().GetYear(), 1990);
             EXPECT_EQ(CitedTitles(parents[3], 'p'), std::vector<std::wstring>{L"Temple records | sealing record"});
         },
         {},
         {"1 SLGC", "2 STAT SUBMITTED", "3 DATE 1 JAN 1990", "3 PAGE sealing record"},
         {}},
        {L"repository-address.ged",
         [](ImportedFile& f) {
             RepositoryRecord rep;
             ASSERT_EQ(K5_GetRecord(1, kKindRepository, RecordRef(&rep)), 1);
             // A repository keeps four address lines. City and country share the last one, joined
             // by a comma, which leaves three for the other parts; the export writes the four as
             // ADDR and its CONT lines.
             EXPECT_EQ(W(rep.m_address[0]), L"12 High Street");
             EXPECT_EQ(W(rep.m_address[1]), L"Back entrance");
             EXPECT_EQ(W(rep.m_address[2]), L"Archive building");
             EXPECT_EQ(W(rep.m_address[3]), L"Lincoln, England") << "the first CITY; the second is reported";
             EXPECT_EQ(W(rep.m_phone), L"01522 111");
             // The four are one EMAIL line and three phone numbers, because the record has one
             // place for a phone and the first number takes it.
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_UNREAD], 4) << "EMAIL and the second to fourth phone are listed";
         },
         {IDS_GEDIMP_ADDRESS_LINE, IDS_GEDIMP_ADDRESS_EMPTY, IDS_GEDIMP_ADDRESS_TWICE, IDS_GEDIMP_REPO_PHONES},
         {"1 ADDR 12 High Street", "2 CONT Archive building", "2 CONT Lincoln, England", "1 PHON 01522 111"},
         {"1 PHON 01522 222"}},
        {L"repository-notes-and-call-number.ged",
         [](ImportedFile& f) {
             // Address lines that the ADDR text holds already are not
             // doubled: the first office fits four lines, nothing listed.
             RepositoryRecord office, archive;
             ASSERT_EQ(K5_GetRecord(1, kKindRepository, RecordRef(&office)), 1);
             ASSERT_EQ(K5_GetRecord(2, kKindRepository, RecordRef(&archive)), 1);
             EXPECT_EQ(W(office.m_address[1]), L"Lincoln LN1 3AA");
             EXPECT_EQ(W(office.m_address[2]), L"England");
             // The empty fourth line proves that nothing was added twice. If the city or the
             // country below the ADDR were appended although its text has them already, this line
             // would be filled.
             EXPECT_EQ(W(office.m_address[3]), L"");
             // Four lines of the archive, its long line cut and given whole;
             // the fifth line is listed whole.
             EXPECT_EQ(W(archive.m_address[0]), L"Town Hall");
             EXPECT_EQ(W(archive.m_address[3]), L"Market Square");
             EXPECT_NE(W(archive.m_address[2]).find(L"Room 4 of the old wing"), std::wstring::npos);
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_VALUE_CUT], 1);
             EXPECT_NE(f.outcome.report.find(L"the map cabinets, up the stairs and to the left\r\n"), std::wstring::npos)
                 << f.outcome.report;
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_ADDRESS_NO_ROOM], 1);
             EXPECT_NE(f.outcome.report.find(L"Boston, England"), std::wstring::npos);
             // The repository's notes, text and record, are listed whole,
             // each line of a text as it was written.
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_REPO_NOTE], 2);
             for (const wchar_t* line : {L"\t1 NOTE Open on Tuesdays.\r\n\t2 CONT Closed in August.\r\n",
                                         L"Parking behind the building."})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << f.outcome.report;
             // Two repository notes and one address line without room make the 3. A line that is
             // only shortened is counted under its own message.
             EXPECT_EQ(f.outcome.notKept, 3) << f.outcome.report;
             EXPECT_EQ(f.outcome.errors, 0);
             // Call numbers and the medium: one field each, the medium a
             // paragraph after the notes; a NOTE under REPO joins the notes.
             SourceRecord chest, papers, ledger;
             ASSERT_EQ(K5_GetRecord(1, kKindSource, RecordRef(&chest)), 1);
             ASSERT_EQ(K5_GetRecord(2, kKindSource, RecordRef(&papers)), 1);
             ASSERT_EQ(K5_GetRecord(3, kKindSource, RecordRef(&ledger)), 1);
             EXPECT_EQ(W(chest.m_callNumber), L"PC/12");
             // A blank line separates the medium from the text of the note, which lets the export
             // split the two again. The row's notExported lines make sure that the medium does not
             // go out as part of the note.
             EXPECT_EQ(W(chest.m_notes), L"Kept in the vestry.\r\n\r\nMedium: Book");
             EXPECT_EQ(chest.m_nRepository, 1);
             EXPECT_EQ(W(papers.m_callNumber), L"LP-7");
             // The call number stays although the source names no repository. The 0 goes out as a
             // bare "1 REPO" line, which is needed to carry the CALN below it.
             EXPECT_EQ(papers.m_nRepository, 0);
             EXPECT_EQ(W(ledger.m_callNumber), L"TL 1");
             EXPECT_EQ(W(ledger.m_notes), L"Ask at the desk.");
         },
         {IDS_GEDIMP_REPO_NOTE, IDS_GEDIMP_ADDRESS_NO_ROOM, IDS_GEDIMP_VALUE_CUT},
         {"1 REPO @REPO1@", "2 CALN PC/12", "3 MEDI Book", "1 NOTE Kept in the vestry.", "1 REPO", "2 CALN LP-7",
          "2 CALN TL 1", "2 CONT England"},
         {"1 CALN PC/12", "1 CALN LP-7", "2 CONT Medium: Book", "1 NOTE Medium: Book", "1 NOTE Open on Tuesdays."}},
        {L"second-name-parts.ged",
         [](ImportedFile& f) {
             // The parts of a second name that its text holds, and a TYPE
             // that says where it was kept, are kept; the others are listed.
             EXPECT_EQ(W(Load(f.Person(L"Anna /Berg/")).GetMarriedName()), L"Dr. Anna /Lind/ Sr.");
             EXPECT_EQ(W(Load(f.Person(L"Carl /Dahl/")).GetAlsoKnownAs()), L"Kalle /Dahl/");
             // The three lines searched for in the report account for the whole count, so a
             // further entry, such as one for a part that the kept text already holds, makes this
             // fail.
             EXPECT_EQ(f.outcome.notKept, 3) << f.outcome.report;
             for (const wchar_t* line : {L"\t2 TYPE immigrant\r\n", L"\t2 NPFX Capt.\r\n", L"\t2 NSFX III\r\n"})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << f.outcome.report;
         },
         {IDS_GEDIMP_SECOND_NAME_KEPT, IDS_GEDIMP_UNREAD},
         {"2 _MARNM Dr. Anna /Lind/ Sr.", "2 _AKA Kalle /Dahl/"},
         {}},
        {L"individual-restriction-and-interest.ged",
         [](ImportedFile& f) {
             // The family file keeps no restriction of a person or family
             // and no submitter's interest; one alias, as text.
             EXPECT_EQ(W(Load(f.Person(L"Eva /Resn/")).GetAlsoKnownAs()), L"Evi /Resn/");
             EXPECT_EQ(W(Load(f.Person(L"Otto /Alia/")).GetAlsoKnownAs()), L"Ottie /Alia/") << "the _AKA stays";
             // The six are the lines searched for below: two RESN, one ANCI, one DESI and two
             // ALIA. Eva's alias is not among them, because it found the free also-known-as field;
             // Otto's was already taken by his _AKA.
             EXPECT_EQ(f.outcome.notKept, 6) << f.outcome.report;
             for (const wchar_t* line : {L"\t1 RESN privacy\r\n", L"\t1 ANCI @U1@\r\n", L"\t1 DESI @U1@\r\n",
                                         L"\t1 ALIA Otto the Elder\r\n", L"\t1 ALIA @I1@\r\n", L"\t1 RESN locked\r\n"})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << f.outcome.report;
         },
         {IDS_GEDIMP_UNREAD},
         {"2 _AKA Evi /Resn/", "2 _AKA Ottie /Alia/"},
         {"1 RESN privacy"}},
        {L"note-citations.ged",
         [](ImportedFile& f) {
             // A citation of a note, in a record, a note record or a
             // citation's note, has no owner in the family file: listed
             // with its lines.
             const std::wstring note = f.NoteOf(f.Person(L"Nora /Cite/"), kKindIndividual);
             EXPECT_NE(note.find(L"Born in the mill house."), std::wstring::npos);
             EXPECT_NE(note.find(L"Worked at the mill."), std::wstring::npos);
             // The person's own citation must stay the only one. A citation that belongs to a note
             // must not be hung on the person instead, where it would claim to support something
             // else.
             EXPECT_EQ(CitedTitles(f.Person(L"Nora /Cite/"), 'I'), std::vector<std::wstring>{L"Mill ledger | p. 1"});
             EXPECT_EQ(f.outcome.notKept, 3) << f.outcome.report;
             for (const wchar_t* line : {L"\t2 SOUR @S1@\r\n\t3 PAGE p. 4\r\n", L"\t1 SOUR @S1@\r\n\t2 PAGE p. 9\r\n",
                                         L"\t3 SOUR @S1@\r\n"})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << f.outcome.report;
         },
         {IDS_GEDIMP_UNREAD},
         {},
         {"3 PAGE p. 4", "2 PAGE p. 9"}},
        {L"header-lines.ged",
         [](ImportedFile& f) {
             // The header's note and copyright, a submission record and a
             // second header are listed whole; the second header changes
             // nothing (its CHAR does not turn the rest into ANSEL).
             EXPECT_GT(f.Person(L"Ida /Hill/"), 0);
             EXPECT_EQ(f.outcome.notKept, 4) << f.outcome.report;
             for (const wchar_t* line :
                  {L"\t1 COPR Copyright 2001 by the Hill family\r\n",
                   L"\t1 NOTE Gathered from the parish books.\r\n\t2 CONT Second line of the note.\r\n",
                   L"\t1 FAMF Hill family\r\n", L"\t1 SOUR OTHER\r\n\t1 CHAR ANSEL\r\n"})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << f.outcome.report;
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_UNREAD], 4);
             // The report's head takes the program's name from the header. The second header names
             // OTHER, so this shows that it did not overwrite what the first one said.
             EXPECT_NE(f.outcome.report.find(L"Written by: TEST"), std::wstring::npos) << "the first header's";
         },
         {IDS_GEDIMP_UNREAD},
         {"1 NAME Ida /Hill/"},
         {}},
        {L"indi-without-xref.ged",
         [](ImportedFile& f) {
             // A person without an identifier is imported with its own
             // lines and its parents; no family can name it as a spouse,
             // so its FAMS is listed.
             const LONG noel = f.Person(L"Noel /Noref/");
             ASSERT_GT(noel, 0);
             EXPECT_EQ(Load(noel).GetBirth().GetDate().GetYear(), 1801);
             // The FAMC line is enough for the link to the parents, because it is the person who
             // points at the family. A marriage works the other way round: the FAM record has to
             // name the spouse, and without an identifier it cannot.
             EXPECT_EQ(RelationOf(kRelParents, noel).size(), 1u) << "its FAMC";
             EXPECT_TRUE(RelationOf(kRelSpouses, noel).empty());
             EXPECT_EQ(f.outcome.notKept, 1) << f.outcome.report;
             EXPECT_NE(f.outcome.report.find(L"\t1 FAMS @F2@\r\n"), std::wstring::npos) << f.outcome.report;
         },
         {IDS_GEDIMP_UNREAD},
         {"1 NAME Noel /Noref/", "2 DATE 1 MAY 1801"},
         {}},
        {L"citation-rin.ged",
         [](ImportedFile& f) {
             // Two records refer to one shared citation by its _RIN number. Each must get the full
             // text, so that a later change to one person's citation does not alter the other's.
             EXPECT_EQ(CitedTitles(f.Person(L"Sam /Shared/"), 'B'), std::vector<std::wstring>{L"Parish book | entry 12"});
             EXPECT_EQ(CitedTitles(f.Person(L"Sue /Shared/"), 'I'), std::vector<std::wstring>{L"Parish book | entry 12"})
                 << "each record keeps its copy of the shared citation";
             EXPECT_FALSE(f.Logged(IDS_GEDIMP_UNREAD)) << "_RIN is no line lost";
         },
         {IDS_GEDIMP_CITATION_SHARED},
         {"2 SOUR @S1@", "1 SOUR @S1@"},
         {}},
        {L"event-details.ged",
         [](ImportedFile& f) {
             const LONG cal = f.Person(L"Cal /Adler/");
             EXPECT_EQ(Load(cal).GetDeath().GetDate().GetYear(), 1901);
             // The family file has no field for an age at an event, so it becomes a line of the
             // person's notes, marked with the event's name so that the reader knows which event
             // it belongs to.
             EXPECT_NE(f.NoteOf(cal, kKindIndividual).find(L"!DEATH: Age at the event: 34y"), std::wstring::npos)
                 << "AGE is kept in the notes";
             std::vector<int32_t> events;
             K5_GetRinList(events, kKindEvent, cal, 'I');
             EXPECT_EQ(events.size(), 2u) << "BAPM (marked _ALT_BIRTH) and ADOP stay events";
             const std::vector<int32_t> parents = RelationOf(kRelParents, cal, 3);
             // The four numbers are one parent family. It comes from the FAMC below the ADOP
             // event, which must make the link to the family as well as the event. The link's
             // letters have to say adopted on both sides, so that the export can write PEDI.
             ASSERT_EQ(parents.size(), 4u) << "the adopting family of ADOP's FAMC";
             CFamilyLink link;
             ASSERT_EQ(K5_GetRecord(parents[3], kKindFamilyLink, &link, 0, kNavExact), 1);
             EXPECT_EQ(link.GetFatherRelationship(), 'a');
             EXPECT_EQ(link.GetMotherRelationship(), 'a');
             EXPECT_NE(f.outcome.report.find(L"1 _STAT Not_Married"), std::wstring::npos)
                 << "a status the family file cannot hold is listed";
         },
         {IDS_GEDIMP_AGE_KEPT, IDS_GEDIMP_ALT_BIRTH},
         {"1 BAPM", "1 ADOP", "1 FAMC @F1@", "2 PEDI adopted"},
         {}},
        {L"submitter.ged",
         [](ImportedFile& f) {
             SubmitterData own;
             ASSERT_EQ(K5_GetRecord(1, kKindSubmitter, RecordRef(&own)), 1);
             // The submitter is a row of texts read by position: 0 is the name, 1 the street, 2
             // the city line, 5 the country, 6 the phone and 8 the e-mail address. A change to
             // that order breaks these checks and the export together.
             EXPECT_EQ(own.texts[0], L"Jane Smith") << "the first SUBM is the family file's own submitter";
             EXPECT_EQ(own.texts[1], L"1 Main Street");
             EXPECT_EQ(own.texts[2], L"Springfield, IL");
             EXPECT_EQ(own.texts[5], L"USA");
             EXPECT_EQ(own.texts[6], L"555-0100");
             EXPECT_EQ(own.texts[8], L"jane@example.org");
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_UNREAD], 2) << "LANG and the second submitter are listed";
         },
         {},
         {"0 @SUB1@ SUBM", "1 NAME Jane Smith", "1 ADDR 1 Main Street", "2 CONT Springfield, IL", "2 CTRY USA",
          "1 PHON 555-0100", "1 EMAIL jane@example.org"},
         {"1 NAME Second Sender"}},
        {L"ordinance-line.ged",
         [](ImportedFile& f) {
             const CIndividual olga = Load(f.Person(L"Olga /Ordin/"));
             // Some files write the date as the value of the ordinance line instead of a DATE line
             // below it. It is used when there is nothing better; the baptism has both, and the
             // line below decides.
             EXPECT_EQ(olga.GetEndowment().GetDate().GetYear(), 1960) << "the date on the ENDL line itself";
             EXPECT_EQ(olga.GetBaptism().GetDate().GetYear(), 1956) << "a DATE line below wins, the line's own is reported";
         },
         {IDS_GEDIMP_ORDINANCE_VALUE},
         {"1 ENDL", "2 DATE 3 APR 1960", "2 DATE 6 JUN 1956"},
         {}},
        {L"foreign-record.ged",
         [](ImportedFile& f) {
             EXPECT_GT(f.Person(L"Lou /Place/"), 0);
             EXPECT_NE(f.outcome.report.find(L"0 @L1@ _LOC"), std::wstring::npos) << "another program's record is listed";
             // Looks through every event type, not only those in use, because a wrongly made
             // definition would have no event that leads to it. Numbers that cannot be read are
             // passed over.
             for (LONG t = 1; t <= K5_GetHighestRecordNumber(kKindEventType); ++t) {
                 CEventType type;
                 if (K5_GetRecord(t, kKindEventType, &type, 0, kNavExact))
                     EXPECT_NE(W(type.GetTitle()), L"_LOC") << "a record of its own is no event definition";
             }
         },
         {},
         {"1 _MAYBE"},
         {}},
        {L"page-lines.ged",
         [](ImportedFile& f) {
             // The CONT becomes a line break inside the text, and the space before it must
             // survive. The export list asks for the same space at the end of the PAGE line, so
             // trimming at either end would show.
             EXPECT_EQ(CitedTitles(f.Person(L"Pia /Page/"), 'I'),
                       std::vector<std::wstring>{L"Census | Census Place: Bloom; Roll: \r\nM432_727; Page: 170B"});
         },
         {},
         {"2 PAGE Census Place: Bloom; Roll: ", "3 CONT M432_727; Page: 170B"},
         {}},
        {L"ancestry-loop.ged", [](ImportedFile& f) { EXPECT_GT(f.Person(L"Al /Loop/"), 0); }, {IDS_GEDIMP_OWN_ANCESTOR},
         {}, {}},
        {L"event-definitions.ged",
         [](ImportedFile& f) {
             // A type's title comes from its definition record and not from the events, so the
             // titles prove that the definitions were read. On the way out the standard tag OCCU
             // is defined by a record without an identifier.
             EXPECT_EQ(EventTitles(f.Person(L"Tom /Baker/"), 'I'), (std::vector<std::wstring>{L"OCCU Occupation", L"_VOYG Voyage at sea"}))
                 << "the definitions of earlier exports (0 @ETn@ OCCU) are read";
         },
         {},
         {"0 _EVENT_DEFN OCCU", "1 TITL Occupation", "1 OCCU Baker", "1 _VOYG", "1 TITL Voyage at sea"},
         {}},
        {L"no-change-date.ged",
         [](ImportedFile& f) {
             // A time stamp of 0 means that no change is known. Were the time of the import put in
             // its place, each round trip would write a new CHAN line and the exports would
             // differ.
             EXPECT_EQ(Load(f.Person(L"No /Change/")).GetTimeStamp(), 0u) << "no CHAN: no change time, not the import's";
             EXPECT_NE(Load(f.Person(L"Has /Change/")).GetTimeStamp(), 0u);
             CMarriage m;
             ASSERT_EQ(K5_GetRecord(1, kKindMarriage, &m, 0, kNavExact), 1);
             EXPECT_EQ(m.GetTimeStamp(), 0u);
         },
         {},
         {"2 DATE 3 MAR 2003", "3 TIME 10:20:30"},
         {}},
        {L"impossible-dates.ged",
         [](ImportedFile& f) {
             // A date that no calendar has is kept as the typed text. GedcomDate writes it in
             // parentheses, the GEDCOM form of a date phrase, and the flag shows that the program
             // also treats it as text and does not correct it to some nearby day.
             CIndividual bad = Load(f.Person(L"Bad /Date/"));
             // Kept as date phrases, which stay text when the file reads them back.
             EXPECT_EQ(CGedcomDialect::GedcomDate(bad.GetBirth().GetDate()), L"(32 JAN 1800)");
             EXPECT_TRUE(bad.GetBirth().GetDate().Value().GetFlags() & DATE_UNKNOWN_TEXT) << "shown as typed";
             EXPECT_EQ(CGedcomDialect::GedcomDate(bad.GetDeath().GetDate()), L"(-5 MAR -1200)");
             EXPECT_TRUE(bad.GetDeath().GetDate().Value().GetFlags() & DATE_UNKNOWN_TEXT);
         },
         {IDS_GEDIMP_DATE_AS_TEXT},
         {"2 DATE (32 JAN 1800)", "2 DATE (-5 MAR -1200)", "2 DATE (45 DEC 1850)"},
         {}},
        {L"dates-as-written.ged",
         [](ImportedFile& f) {
             CIndividual dora = Load(f.Person(L"Dora /Dates/"));
             // The period that only ends must not turn into one that starts in the same year; the
             // notExported line "2 DATE FROM 1910" is that mistake seen from the export.
             EXPECT_EQ(dora.GetDeath().GetDate().Value().GetQualifier(), QUAL_TO) << "TO alone ends a period";
             EXPECT_EQ(dora.GetChristening().GetDate().GetYear2(), 1810);
             const CDateValue& between = dora.GetBirth().GetDate().Value();
             EXPECT_EQ(between.GetQualifier(), QUAL_BETWEEN) << "BET x AND y is the date model's between value";
             EXPECT_EQ(between.GetYear(), 1899);
             EXPECT_EQ(between.GetYear2(), 1905);
             // Here the text must not be found. The report names dates that were changed or not
             // understood, and a date with its own qualifier in the date model is neither.
             EXPECT_EQ(f.outcome.report.find(L"BET 1899"), std::wstring::npos) << "understood: not in the report";
         },
         {IDS_GEDIMP_DATE_NO_FORM, IDS_GEDIMP_DATE_NOT_AS_WRITTEN},
         {"2 DATE BET 1899 AND 1905", "2 DATE FROM 1800 TO 1810", "2 DATE TO 1910", "2 DATE 1647/16", "2 DATE (0 JAN 0)",
          "2 DATE 497?", "2 DATE INT 1900 (about then)", "2 DATE CAL 1850", "2 DATE EST 1851", "2 DATE ABT 1852",
          "2 DATE AFT 1853", "2 DATE BEF 1854", "2 DATE FROM 1855", "2 DATE 44 B.C.", "2 DATE 1716/17"},
         {"2 DATE FROM 1910", "2 DATE 1647/1716", "2 DATE JAN", "2 DATE ABT 497"}},
        {L"dates-in-other-words.ged",
         [](ImportedFile& f) {
             // The family file holds the date and its words: both come back.
             const CIndividual otto = Load(f.Person(L"Otto /Words/"));
             EXPECT_EQ(otto.GetBirth().GetDate().GetYear(), 1900);
             EXPECT_EQ(otto.GetBirth().GetDate().Value().GetMonth(), 1);
             // Years before Christ are negative and are not shifted by one, so 44 BC is -44.
             EXPECT_EQ(otto.GetBurial().GetDate().GetYear(), -44);
             EXPECT_EQ(IsPresumedDeceased(otto), 1) << "DATE Deceased still says he died";
             // The parsed date is there for calculation and sorting, the words for the export. The
             // notExported list holds the normalised forms, which would appear if the export wrote
             // the date from its parsed value.
             EXPECT_EQ(f.outcome.messages.count(IDS_GEDIMP_DATE_NOT_AS_WRITTEN), 0u) << "all come back as written";
         },
         {},
         {"2 DATE 1 JANUARY 1900", "2 DATE circa 1900", "2 DATE Deceased", "2 DATE 44 BC", "2 DATE abt 1 Feb 1901",
          "2 DATE Bef. 1920", "1 DEAT Y"},
         {"2 DATE 1 JAN 1900", "2 DATE ABT 1900", "2 DATE 44 B.C.", "1 BIRT Y", "2 DATE ABT 1 FEB 1901"}},
        {L"refn-and-idno.ged",
         [](ImportedFile& f) {
             // The reference number is REFN's; an identity number is an
             // attribute of its own; a second REFN has no place and is listed.
             const struct { const wchar_t* name; const wchar_t* reference; std::vector<std::wstring> events; } kPeople[] = {
                 {L"Ned /Numbers/", L"456", {L"IDNO Identification Number"}},
                 {L"Rita /Numbers/", L"A1", {}},
                 {L"Ivo /Numbers/", L"", {L"IDNO Identification Number"}},
             };
             // Ned has both numbers, Rita only a reference and Ivo only an identity number. Ivo's
             // empty reference is the important case: his 789 must not fill the free reference
             // field, or it would go out as REFN.
             for (const auto& p : kPeople) {
                 const LONG rin = f.Person(p.name);
                 EXPECT_EQ(W(Load(rin).GetIdNumber()), p.reference) << std::wstring(p.name);
                 EXPECT_EQ(EventTitles(rin, 'I'), p.events) << std::wstring(p.name);
             }
             for (const wchar_t* line : {L"1 REFN B2", L"2 TYPE second", L"2 TYPE Passport"})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << "listed: " << std::wstring(line);
         },
         {IDS_GEDIMP_UNREAD},
         {"1 IDNO 123-45-678", "1 REFN 456", "1 REFN A1", "1 IDNO 789"},
         {"1 REFN 123-45-678", "1 REFN B2", "1 REFN 789"}},
        {L"standard-event-names.ged",
         [](ImportedFile& f) {
             const LONG stan = f.Person(L"Stan /Dard/");
             // The list is in the order in which the events are returned. BIRT among them shows
             // that a tag with fields of its own in the record can also be an event, and it still
             // needs the title of the standard.
             EXPECT_EQ(EventTitles(stan, 'I'), (std::vector<std::wstring>{L"BIRT Birth", L"BAPM Baptism",
                                                                         L"CHRA Adult Christening", L"PROP Property"}))
                 << "standard tags are named, not their tags";
             const std::vector<int32_t> marriages = RelationOf(kRelSpouses, stan);
             ASSERT_EQ(marriages.size(), 1u);
             EXPECT_EQ(EventTitles(marriages[0], 'M'), std::vector<std::wstring>{L"MARR Marriage"});
         },
         {},
         {"1 BAPM", "1 CHRA", "1 PROP Farm", "1 BIRT", "1 MARR", "2 DATE 2 MAR 1850", "2 DATE 1876"},
         {}},
        {L"event-notes.ged",
         [](ImportedFile& f) {
             // A custom event's note is marked with its event's name, as a
             // birth's is with BIRTH, so a book that prints it names the
             // event, never a GEDCOM tag.
             const std::wstring note = f.NoteOf(f.Person(L"Nora /Notes/"), kKindIndividual);
             // The marks are built from the type's title in capitals, with an underscore for a
             // space, as in !MILL_STRIKE. The two checks after the loop rule out the marks that
             // would come from the tags CENS and OCCU.
             for (const wchar_t* kept : {L"!CENSUS: Living with her uncle", L"!OCCUPATION: Worked the looms",
                                         L"!MILL_STRIKE: Led the walk-out."})
                 EXPECT_NE(note.find(kept), std::wstring::npos) << std::wstring(kept) << " in " << note;
             EXPECT_EQ(note.find(L"!CENS:"), std::wstring::npos);
             EXPECT_EQ(note.find(L"!OCCU:"), std::wstring::npos);
         },
         {},
         {"1 OCCU Weaver", "2 PLAC Ottery"},
         {}},
        {L"long-values.ged",
         [](ImportedFile& f) {
             SourceRecord src;
             ASSERT_EQ(K5_GetRecord(1, kKindSource, RecordRef(&src)), 1);
             const std::wstring title = W(src.m_title);
             // The limits are in bytes of UTF-8, not in characters, so a text with accented
             // letters is cut earlier than one of the same length without them.
             EXPECT_LE(Utf8Length(title), kSourceTitleBytes);
             EXPECT_EQ(title.compare(0, 10, L"Register o"), 0);
             // The last four characters are the closing tag, and the title as a whole is still
             // within its limit. The cut thus has to leave room for the tag before adding it.
             EXPECT_EQ(title.substr(title.size() - 4), L"</i>") << "the cut closes the italics it cut into";
             EXPECT_LE(Utf8Length(W(src.m_author)), kSourceAuthorBytes);
             EXPECT_LE(Utf8Length(W(src.m_publication)), kSourcePublicationBytes);
             CIndividual lang;
             ASSERT_EQ(K5_GetRecord(1, kKindIndividual, &lang, 0, kNavExact), 1);
             const std::wstring name = W(lang.GetNameText(kNamePrimary));
             // The surname stands between two slashes. A cut that took the second one away would
             // leave a name whose surname has no end, so the cut has to fall inside the surname
             // and the slash has to follow it.
             EXPECT_EQ(std::count(name.begin(), name.end(), L'/'), 2) << "the surname keeps both slashes: " << name;
             EXPECT_EQ(name.back(), L'/') << "no suffix is made of the surname";
             // The 24 characters are "Lang ", the first slash, the 17 letters of Featherstonehaugh
             // and the hyphen. They show that the cut took the end of the surname and not its
             // beginning.
             EXPECT_EQ(name.compare(0, 24, L"Lang /Featherstonehaugh-"), 0);
             // Each cut is named with its line: title, author, publication,
             // name and the occupation's description.
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_VALUE_CUT], 5);
             // The numbers are those of the lines in the GEDCOM file, so adding or removing a line
             // near the top of the fixture changes what has to be searched for here.
             for (const wchar_t* where : {L"line 8:", L"line 9:", L"line 10:", L"line 12:", L"line 15:"})
                 EXPECT_NE(f.outcome.report.find(where), std::wstring::npos) << std::wstring(where);
         },
         {IDS_GEDIMP_VALUE_CUT},
         {"1 SEX M", "3 PAGE p. 7"},
         {}},
        {L"events-without-date-or-place.ged",
         [](ImportedFile& f) {
             const CIndividual bare = Load(f.Person(L"Bare /Events/"));
             EXPECT_EQ(IsPresumedDeceased(bare), 1) << "a bare DEAT: known to have died";
             // The burial has neither date nor place, yet it must not look as if there were none.
             // A date value that says only that the event happened holds this, and the export
             // turns it into "1 BURI Y".
             EXPECT_TRUE(CGedcomDialect::IsHappenedOnly(bare.GetBurial().GetDate()));
             EXPECT_EQ(EventTitles(f.Person(L"Bare /Events/"), 'I'), std::vector<std::wstring>{L"TITL Title"})
                 << "a title is no part of the name";
             EXPECT_EQ(W(Load(f.Person(L"Typed /Events/")).GetCauseOfDeath()), L"Fever") << "no birth's CAUS";
             // A bare event line goes out with a Y, so the written line differs from the one read.
             // Each such change is reported, and the five events of the file make five messages.
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_HAPPENED], 5) << "DEAT, DEAT, BURI, MARR and DIV without Y";
             EXPECT_NE(f.outcome.report.find(L"The TYPE Lodger of the RESI event"), std::wstring::npos)
                 << "a TYPE kept as the description is named, with the line it goes back out as";
             EXPECT_NE(f.outcome.report.find(L"1 RESI Lodger"), std::wstring::npos);
             for (const wchar_t* line : {L"1 BIRT ", L"1 CHR Y", L"2 TYPE Home birth", L"2 CAUS Premature",
                                         L"2 TYPE Natural", L"2 TYPE Second", L"2 TYPE Religious", L"1 RIN 77",
                                         L"1 RIN 5", L"1 ABBR Reg.", L"2 DATE 1 JAN 2000"})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << "listed: " << std::wstring(line);
         },
         {IDS_GEDIMP_UNREAD},
         {"1 DEAT Y", "1 BURI Y", "1 MARR Y", "1 DIV Y", "1 TITL Duke of Nowhere", "1 NAME Bare /Events/",
          "2 CAUS Fever", "3 PAGE p. 1"},
         {"1 NAME Bare /Events/ Duke of Nowhere", "1 CHR", "1 CHR Y", "2 CAUS Premature"}},
        {L"invalid-utf8-lines.ged",
         [](ImportedFile& f) {
             // Read under code page 1252; the other code pages are
             // AnsiIsTheMachinesCodePage's.
             EXPECT_GT(f.Person(L"Jos\u00e9 /Good/"), 0) << "the file stays UTF-8";
             EXPECT_GT(f.Person(L"Jos\u00e9 /Bad/"), 0) << "a line that is not UTF-8 is read in the code page";
             EXPECT_GT(f.Person(L"M\u00fcller /Bad/"), 0);
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_BAD_UTF8], 2) << "each line with bad bytes is named";
             EXPECT_NE(f.outcome.report.find(L"line 14:"), std::wstring::npos);
             // Two lines with wrong bytes do not overturn the header's character set. If they did,
             // the whole file would be read in the code page and the good line would lose its
             // accent. The bad lines themselves go out as proper UTF-8.
             EXPECT_FALSE(f.Logged(IDS_GEDIMP_CHAR_CONTRADICTED));
         },
         {},
         {"2 PLAC K\xC3\xB6ln", "1 NAME Jos\xC3\xA9 /Bad/"},
         {}},
        {L"fams-order.ged",
         [](ImportedFile& f) {
             const std::vector<int32_t> marriages = RelationOf(kRelSpouses, f.Person(L"Max /Order/"));
             std::vector<LONG> wives;
             // The marriages come in the order of the relation list, so the wives' numbers are
             // read from the marriages one by one to compare that order with the FAMS lines.
             for (int32_t m : marriages) {
                 CMarriage mar;
                 ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
                 wives.push_back(mar.m_nWife);
             }
             EXPECT_EQ(wives, (std::vector<LONG>{f.Person(L"Cat /Three/"), f.Person(L"Ann /One/"), f.Person(L"Bea /Two/")}))
                 << "the marriages in the order of the person's FAMS lines";
         },
         {},
         {"1 FAMS @F3@"},
         {}},
        {L"stand-ins.ged",
         [](ImportedFile& f) {
             // Pointers to people whom the file does not define must leave the place in the family
             // empty. Making a person for each would give the user relatives who do not exist and
             // would write them out again as records.
             EXPECT_EQ(LiveCount(kKindIndividual), 1) << "no one stands in for @I9@ and @I8@";
             const std::vector<int32_t> marriages = RelationOf(kRelSpouses, f.Person(L"Real /Person/"));
             ASSERT_EQ(marriages.size(), 1u);
             CMarriage m;
             ASSERT_EQ(K5_GetRecord(marriages[0], kKindMarriage, &m, 0, kNavExact), 1);
             EXPECT_EQ(m.m_nHusband, 0);
             EXPECT_TRUE(RelationOf(kRelChildren, marriages[0]).empty());
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_UNDEFINED], 2);
         },
         {},
         {"1 WIFE @I1@", "2 DATE 1900"},
         {"1 NAME (not in the GEDCOM file)", "1 HUSB @I2@", "1 CHIL @I3@"}},
        {L"temple-and-place.ged",
         [](ImportedFile& f) {
             const CIndividual tem = Load(f.Person(L"Tem /Ple/"));
             EXPECT_EQ(W(tem.GetEndowment().GetTemple()->GetCode()), L"LOGAN");
             // The endowment has only a PLAC line. Reading its text as a temple would shorten it
             // to a code, so the place must stay a place and the event must say that it has no
             // temple.
             const CIndividual only = Load(f.Person(L"Pla /Ceonly/"));
             EXPECT_EQ(W(only.GetEndowment().GetPlace().GetText()), L"Aberdeen") << "a place is no temple code";
             EXPECT_EQ(only.GetEndowment().GetHasTemple(), 0);
             for (const wchar_t* line : {L"2 PLAC Salt Lake City", L"2 PLAC Logan, Utah", L"2 STAT COMPLETED",
                                         L"2 PLAC Aberdeen"})
                 EXPECT_NE(f.outcome.report.find(line), std::wstring::npos) << "listed: " << std::wstring(line);
         },
         {IDS_GEDIMP_UNREAD},
         {"2 TEMP SLAKE", "2 TEMP LOGAN", "2 TEMP ADELA", "2 PLAC Aberdeen"},
         {"2 TEMP ABERDE", "2 TEMP ABERDEEN"}},
        {L"event-type-labels.ged",
         [](ImportedFile& f) {
             // The expected text begins with a space because this event type has no GEDCOM tag,
             // and EventTitles joins tag and title with a space. The whole label must be kept, not
             // a shortened form of it.
             EXPECT_EQ(EventTitles(f.Person(L"Abe /Label/"), 'I'),
                       std::vector<std::wstring>{L" Confirmation of the baptismal vows in church"});
         },
         {},
         {"2 TYPE Confirmation of the baptismal vows in church",
          "1 TITL Confirmation of the baptismal vows in church"},
         {"2 ABBR Confirmation of the baptismal vows in church", "2 ABBR Confirmation of the "}},
        {L"calendar-escapes.ged",
         [](ImportedFile& f) {
             CIndividual old = Load(f.Person(L"Ivan /Old/"));
             // The escape in front of a date is dropped when the day is understood as a date,
             // which the year and the check on the text show. The forms that are not understood
             // keep their escape, as the row's export list shows.
             EXPECT_EQ(old.GetBirth().GetDate().GetYear(), 1400) << "a Julian date of the Julian years is a date";
             EXPECT_FALSE(old.GetBirth().GetDate().IsTextOnly());
             EXPECT_EQ(old.GetChristening().GetDate().GetYear(), 1850);
         },
         {IDS_GEDIMP_DATE_AS_TEXT},
         {"2 DATE 3 MAR 1400", "2 DATE 5 MAY 1850", "2 DATE @#DJULIAN@ 1716/17", "2 DATE @#DHEBREW@ 1 TSH 5500"},
         {}},
        {L"ansi-1252.ged",
         [](ImportedFile& f) {
             const LONG jose = f.Person(L"Jos\u00e9 /Nu\u00f1ez/");
             ASSERT_GT(jose, 0) << "ANSI is Windows-1252";
             EXPECT_EQ(W(Load(jose).GetBirth().GetPlace().GetText()), L"La Coru\u00f1a");
         },
         {},
         {},
         {}},
        {L"lines-not-kept.ged",
         [](ImportedFile& f) {
             // A file read whole: the lines the family file has no place
             // for are counted apart, never as errors.
             EXPECT_EQ(f.outcome.errors, 0) << f.outcome.report;
             EXPECT_EQ(f.outcome.notKept, 4) << "two TYPE lines of standard events, a source's and a repository's line";
             const std::wstring& r = f.outcome.report;
             // The number and the line break are part of the search text, so a count of 40 would
             // not pass for 4.
             EXPECT_NE(r.find(LoadStringText(IDS_GEDIMP_REPORT_ERRORS) + L" 0\r\n"), std::wstring::npos) << r;
             EXPECT_NE(r.find(LoadStringText(IDS_GEDIMP_REPORT_NOT_KEPT) + L" 4\r\n"), std::wstring::npos) << r;
             // The first error entry would carry the number 1, so if it is missing the report has
             // no error entries at all.
             EXPECT_EQ(r.find(FormatImportMessage(IDS_GEDIMP_ERROR_ENTRY, {L"1"})), std::wstring::npos);
             // Each entry names its record by its own kind and number.
             for (UINT kind : {IDS_GEDIMP_RECORD_SOURCE, IDS_GEDIMP_RECORD_REPOSITORY})
                 EXPECT_NE(r.find(LoadStringText(kind) + L" 1: "), std::wstring::npos) << kind << "\n" << r;
             // Sources and repositories are numbered apart from people. A RIN in front of number 2
             // would mean that another kind of record was given a person's label.
             EXPECT_EQ(r.find(LoadStringText(IDS_RECNUM_RIN) + L" 2: "), std::wstring::npos) << "no RIN but the person's";
             // The head names the file as it is called, not in upper case.
             EXPECT_NE(r.find(L"\\in.ged\r\n"), std::wstring::npos) << r;
         },
         {IDS_GEDIMP_UNREAD},
         {"1 NAME Tom /Clean/"},
         {}},
        {L"lone-surrogate.ged",
         [](ImportedFile& f) {
             // Half a UTF-16 character is read as U+FFFD, as it goes out, and named.
             const LONG half = f.Person(L"Ha\uFFFDlf /Surrogate/");
             ASSERT_GT(half, 0);
             EXPECT_EQ(W(Load(half).GetBirth().GetPlace().GetText()), L"Pa\uFFFDir");
             // One message for the name line and one for the place line. The replacement character
             // is written as three bytes in the export, which is what the row's export list
             // expects.
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_LONE_SURROGATE], 2) << f.outcome.report;
             EXPECT_NE(f.outcome.report.find(L"line 8:"), std::wstring::npos);
         },
         {IDS_GEDIMP_LONE_SURROGATE},
         {"1 NAME Ha\xEF\xBF\xBDlf /Surrogate/"},
         {}},
        {L"control-characters.ged",
         [](ImportedFile& f) {
             // The control characters disappear without a space in their place, so the name closes
             // up to its usual spelling. A tab is not among the characters removed, as the OCCU
             // line in the export list shows.
             EXPECT_GT(f.Person(L"Control /Char/"), 0) << "the form feed and the escape are removed";
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_CONTROLS], 2) << "each line named once";
         },
         {IDS_GEDIMP_CONTROLS},
         {"1 NAME Control /Char/", "1 OCCU Tab\tkept"},
         {"1 NAME Con\x0Ctrol /Ch\x1B" "ar/"}},
        {L"cut-value-whole.ged",
         [](ImportedFile& f) {
             // The title is longer than a source keeps; the report gives it
             // whole, however long, since it is kept nowhere else.
             const std::string bytes = testpaths::ReadFileBytes(testpaths::DataDir() + L"\\gedcom\\faults\\cut-value-whole.ged");
             const size_t at = bytes.find("1 TITL ") + 7;
             const std::string title = bytes.substr(at, bytes.find('\n', at) - at);
             // Makes sure that the fixture still tests what it should: a title shorter than the
             // report's usual limit for a value would be given whole in any case.
             ASSERT_GT(title.size(), (size_t)CGedcomImportLog::kMaxEntryValue);
             EXPECT_EQ(f.outcome.messages[IDS_GEDIMP_VALUE_CUT], 1);
             EXPECT_NE(f.outcome.report.find(std::wstring(title.begin(), title.end()) + L"\r\n"), std::wstring::npos)
                 << f.outcome.report;
         },
         {IDS_GEDIMP_VALUE_CUT},
         {},
         {}},
        {L"fam-id-twice.ged",
         [](ImportedFile& f) {
             // Two FAM records under one identifier: the second is a family
             // of its own, the links of each person are to their own family.
             const LONG al = f.Person(L"Al /Twice/"), cal = f.Person(L"Cal /Twice/");
             ASSERT_EQ(RelationOf(kRelSpouses, al).size(), 1u);
             ASSERT_EQ(RelationOf(kRelSpouses, cal).size(), 1u);
             EXPECT_NE(RelationOf(kRelSpouses, al)[0], RelationOf(kRelSpouses, cal)[0]);
             // Dee's marriage must be the same record as Cal's and not just another one, which
             // proves that the second FAM record joined the two people who belong to it.
             EXPECT_EQ(RelationOf(kRelSpouses, f.Person(L"Dee /Twice/")), RelationOf(kRelSpouses, cal));
             EXPECT_EQ(LiveCount(kKindMarriage), 2);
             EXPECT_NE(f.outcome.report.find(L"line 33:"), std::wstring::npos) << "the second record is named";
         },
         {IDS_GEDIMP_DUPLICATE_XREF, IDS_GEDIMP_DATE_AS_TEXT},
         {"1 FAMS @F1@", "1 FAMS @F2@", "1 CHIL @I5@", "2 DATE (@#DJULIAN@)"},
         {"2 DATE @#DJULIAN@"}},
        {L"sex-empty.ged",
         [](ImportedFile& f) {
             // An empty SEX line says the sex is not known; the WIFE role
             // fills only the sex of a person without a SEX line.
             EXPECT_EQ(K5_GetSex(f.Person(L"Pat /Blank/")), 'U');
             EXPECT_EQ(K5_GetSex(f.Person(L"Kim /Blank/")), 'F');
         },
         {},
         {"1 SEX U", "1 SEX F"},
         {}},
        {L"ansel-utf8-bytes.ged",
         [](ImportedFile& f) { EXPECT_GT(f.Person(L"Jos\u00e9 /N\u00fa\u00f1ez/"), 0) << "UTF-8 bytes under CHAR ANSEL"; },
         {IDS_GEDIMP_CHAR_CONTRADICTED},
         {},
         {}},
    };
    for (const FaultFile& c : cases) {
        // The row's name is added to each failure below. It is narrowed character by character,
        // which is enough for the ASCII names of the fixtures.
        SCOPED_TRACE(testing::PrintToString(std::string(c.file, c.file + wcslen(c.file))));
        const std::wstring path = testpaths::DataDir() + L"\\gedcom\\faults\\" + c.file;
        // Declared before the inner block, so the copy and the export still exist after the
        // imported file has gone out of scope. Each row has its own directory and the same two
        // file names can be used again.
        testpaths::ScratchDir dir;
        std::wstring kyv;
        {
            ImportedFile f(testpaths::ReadFileBytes(path));
            c.imported(f);
            for (UINT id : c.logged) EXPECT_TRUE(f.Logged(id)) << "message " << id << " in the report";
            kyv = dir.File(L"kept.kyv");
            // The copy is taken between closing and opening, so it is made from a file that is not
            // in use. Afterwards the original is the current file again, as it was while the
            // checks ran.
            K5_CloseFile(f.path.c_str());
            ASSERT_TRUE(CopyFileW(f.path.c_str(), kyv.c_str(), FALSE));
            K5_OpenFile(f.path.c_str(), kFileCurrent);
        }
        const std::wstring ged = dir.File(L"out.ged");
        ASSERT_EQ(ExportWholeFamilyFile(kyv, ged), 1);
        // The checker returns a list of complaints about the GEDCOM file, and each becomes a
        // failure of its own. This looks at the whole export, not just at the lines that the row
        // names.
        for (const std::string& p : CheckGedcomFiles({ged})) ADD_FAILURE() << p;
        const std::vector<std::string> lines = Lines(testpaths::ReadFileBytes(ged));
        for (const std::string& l : c.exported) EXPECT_TRUE(Has(lines, l)) << "exported: " << l;
        for (const std::string& l : c.notExported) EXPECT_FALSE(Has(lines, l)) << "not exported: " << l;
        // In a definition such as "0 @ET1@ _VOYG", "@ " is found at position 6, so position 8 is
        // the first letter of the tag. Only custom tags, which begin with an underscore, may be
        // defined by a record with an identifier; standard ones go out as _EVENT_DEFN.
        for (const std::string& l : lines)
            if (l.compare(0, 5, "0 @ET") == 0)
                EXPECT_EQ(l[l.find("@ ") + 2], '_') << "a standard tag names no record: " << l;
        // The round trip of each file is the test below, which takes every file.
    }
}

// Every GEDCOM file of the test data, the fault files and the golden
// exports alike, reaches its fixed point after one pass, whether a table
// above names it or not.
TEST(GedcomFaultFiles, EveryTestFileRoundTripsToAFixedPoint)
{
    LanguageLibraryScope strings;
    DateLibraryScope dates;
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    // The search pattern does not go down into subfolders, so the folder with the fault files is
    // named beside its parent.
    for (const std::wstring folder : {testpaths::DataDir() + L"\\gedcom\\", testpaths::DataDir() + L"\\gedcom\\faults\\"}) {
        WIN32_FIND_DATAW found;
        const scoped::Find h(FindFirstFileW((folder + L"*.ged").c_str(), &found));
        ASSERT_TRUE(h.Valid()) << "no GEDCOM files in the test data";
        // The first file is already in the buffer when the search has been opened, so the body
        // runs once before FindNextFileW is called; a plain while loop would skip that file.
        do {
            const std::wstring name = found.cFileName;
            SCOPED_TRACE(testing::PrintToString(std::string(name.begin(), name.end())));
            // A fresh directory for each file keeps the family files and exports of one round trip
            // apart from those of the next.
            testpaths::ScratchDir dir;
            for (const std::string& p : GedcomRoundTrip(folder + name, dir.Path())) ADD_FAILURE() << p;
        } while (FindNextFileW(h.Get(), &found));
    }
}

namespace {

// A file of n people in couples and children, every shape of the fault
// files mixed in by number: forms of dates, events without a date, a second
// NAME, suffixes, GUIDs with dashes, sealings with a status, relationships
// under CHIL, marriages listed out of number order, change dates of families,
// ages, adoptions by a family, _ALT_BIRTH, shared _RIN citations, pages of
// several lines, a submitter, a repository's address and another program's
// record.
std::string MixedShapesFile(int n)
{
    // Twelve forms, chosen by the number of the person or family modulo 12. Person 14, for
    // example, gets "ABT 1716" at index 2. "(unknown)" and "32 JAN 1800" are there as texts that
    // are not dates.
    static const char* const kDates[] = {"794",         "3 MAR 1850",      "ABT 1716",         "1716/17",
                                         "BEF 12 JUN 1790", "FROM 22 AUG 1485", "BET 1794 AND 1796", "AFT 1900",
                                         "MAY 1812",    "EST 1600",        "(unknown)",        "32 JAN 1800"};
    const int kDateCount = (int)(sizeof kDates / sizeof kDates[0]);
    std::string s = "0 HEAD\n1 SOUR MIXER\n2 NAME Mixer\n1 SUBM @U1@\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n"
                    "1 CHAR UTF-8\n0 @U1@ SUBM\n1 NAME Mia Mixer\n1 ADDR 2 Mill Lane\n2 CITY Leeds\n2 CTRY England\n"
                    "0 @L1@ _LOC\n1 NAME Leeds\n";
    // People come in groups of three: a man, a woman and a child. With n = 5000 there are 1666
    // families, and the two people left over, 4999 and 5000, get none; the conditions on k + 1
    // below keep them from naming family 1667.
    const int families = n / 3;
    auto id = [](char c, int k) { return "@" + std::string(1, c) + std::to_string(k) + "@"; };
    for (int p = 1; p <= n; ++p) {
        s += "0 " + id('P', p) + " INDI\n1 NAME Given" + std::to_string(p) + " /Family" + std::to_string(p % 97) + "/";
        s += p % 11 == 0 ? "\n2 NSFX Jr.\n" : "\n";
        if (p % 13 == 0) s += "1 NAME Other" + std::to_string(p) + " /Alias/\n";
        // The remainder by three gives the role: 1 is a man, 2 a woman and 0 a child, so the
        // children are all written as F. The sex has to agree with the HUSB and WIFE lines made
        // further down.
        s += std::string("1 SEX ") + (p % 3 == 1 ? "M" : "F") + "\n";
        s += "1 BIRT\n2 DATE " + std::string(kDates[p % kDateCount]) + "\n2 PLAC Town " + std::to_string(p % 50) + "\n";
        if (p % 7 == 0) s += "1 DEAT Y\n";
        // The shared number repeats every five while the page differs, so persons 9 and 54 both
        // cite with _RIN 4 but with the pages "grave 9" and "grave 54".
        if (p % 9 == 0) s += "1 BURI\n2 SOUR @S1@\n3 PAGE grave " + std::to_string(p) + "\n3 _RIN " + std::to_string(p % 5) + "\n";
        if (p % 10 == 0) s += "1 RESI\n2 NOTE Lived at " + std::to_string(p) + ".\n";
        if (p % 12 == 0) s += "1 OCCU Smith\n2 SOUR @S2@\n3 PAGE Roll: \n4 CONT line " + std::to_string(p) + "\n";
        // Every seventh person already has a DEAT Y, so those are left out here to keep one DEAT
        // per person: person 16 gets this one, person 112 only the other.
        if (p % 16 == 0 && p % 7 != 0) s += "1 DEAT\n2 DATE 1900\n2 AGE 60y\n";
        if (p % 19 == 0) s += "1 BAPM\n2 DATE 1 MAY 1850\n2 _ALT_BIRTH Y\n";
        // The last group of the identifier is filled with zeros to twelve digits, so person 17
        // ends in 000000000017. The number keeps the identifiers different from one another.
        if (p % 17 == 0) s += "1 _UID 1234ABCD-0000-4000-8000-" + std::string(12 - std::to_string(p).size(), '0') + std::to_string(p) + "\n";
        // Couples: men 3k+1 with women 3k+2 (family k+1); a few men marry twice,
        // the later family listed first.
        const int k = (p - 1) / 3;
        // Example: person 16 has k = 5 and is the husband in families 6 and 7, and F7 is listed
        // first. Person 19 has k = 6, so family 7 would be his, but it has gone to person 16 and
        // he gets no FAMS line.
        if (p % 3 == 1 && k + 1 <= families) {
            if (k % 10 == 5 && k + 2 <= families) s += "1 FAMS " + id('F', k + 2) + "\n";
            if (!(k >= 1 && (k - 1) % 10 == 5)) s += "1 FAMS " + id('F', k + 1) + "\n";   // else his family is another's
        }
        if (p % 3 == 2 && k + 1 <= families) s += "1 FAMS " + id('F', k + 1) + "\n";
        // The child belongs to family k / 2: persons 9 and 12 have k = 2 and 3, both in family 1.
        // Persons 3 and 6 have k below 2 and get no parents, since the division would give family
        // 0.
        if (p % 3 == 0 && k >= 2) {
            s += "1 FAMC " + id('F', k / 2) + "\n";
            if (p % 15 == 0) s += "2 PEDI adopted\n";
            // The ADOP and SLGC events name the same family as the FAMC line above. They must
            // therefore add to the one link to the parents and not make a second.
            if (p % 27 == 0) s += "1 ADOP\n2 FAMC " + id('F', k / 2) + "\n3 ADOP BOTH\n";
            if (p % 21 == 0) s += "1 SLGC\n2 FAMC " + id('F', k / 2) + "\n2 STAT SUBMITTED\n3 DATE 1 JAN 1990\n2 TEMP SLAKE\n";
        }
        // The day runs from 1 to 28, so it exists in February.
        s += "1 CHAN\n2 DATE " + std::to_string(1 + p % 28) + " FEB 2003\n3 TIME 10:11:12\n";
    }
    for (int f = 1; f <= families; ++f) {
        s += "0 " + id('F', f) + " FAM\n";
        const int husband = 3 * (f - 1) + 1, wife = 3 * (f - 1) + 2;
        // The counterpart of the FAMS lines above and bound to the same rule: for f = 7 the
        // husband is person 16, not person 19. If one side is changed without the other, people
        // and families no longer point at each other.
        if (f >= 2 && (f - 2) % 10 == 5) s += "1 HUSB " + id('P', 3 * (f - 2) + 1) + "\n";   // his second family
        else s += "1 HUSB " + id('P', husband) + "\n";
        s += "1 WIFE " + id('P', wife) + "\n";
        // Finds the children by the same formula that gave them their FAMC line, so family 1 gets
        // persons 9 and 12. It goes through all children for each family, which is slow but keeps
        // the two sides from drifting apart.
        for (int c = 3; c <= n; c += 3)
            if ((c - 1) / 3 >= 2 && ((c - 1) / 3) / 2 == f) {
                s += "1 CHIL " + id('P', c) + "\n";
                if (c % 33 == 0) s += "2 _FREL Adopted\n2 _MREL Natural\n";
            }
        // Every fourth family has a marriage without a date that is kept alive only by its
        // citation; the others take a date from the list by their own number.
        if (f % 4 == 0) s += "1 MARR\n2 SOUR @S1@\n3 PAGE banns " + std::to_string(f) + "\n";
        else s += "1 MARR\n2 DATE " + std::string(kDates[f % kDateCount]) + "\n";
        if (f % 19 == 0) s += "1 DIV N\n";
        s += "1 CHAN\n2 DATE 1 JAN 2001\n3 TIME 09:00:00\n";
    }
    // The sources stand behind the people and families that cite them, and the repository behind
    // its source, so the import has to resolve pointers to records that it has not read yet. The
    // third source is cited by nobody and must survive all the same.
    s += "0 @S1@ SOUR\n1 TITL Parish register\n0 @S2@ SOUR\n1 TITL Trade directory\n1 REPO @R1@\n";
    s += "0 @S3@ SOUR\n1 TITL Nobody cites this\n0 @R1@ REPO\n1 NAME City archive\n1 ADDR Town Hall\n2 CITY Leeds\n"
         "2 EMAIL a@b.example\n1 PHON 0113 1\n1 PHON 0113 2\n0 TRLR\n";
    return s;
}

} // namespace

TEST(GedcomFaultFiles, AGeneratedFileOfEveryShapeRoundTripsWithoutADifference)
{
    LanguageLibraryScope strings;
    DateLibraryScope dates;
    ScopedValue<int> ordinances(GetOptions().m_nShowORV, 1);
    testpaths::ScratchDir dir;
    const std::wstring ged = dir.File(L"mixed.ged");
    ASSERT_TRUE(testpaths::WriteFileBytes(ged, MixedShapesFile(5000)));
    // This import serves only for the counts. The round trip below starts again from the GEDCOM
    // file, and without the counts a loss that happens the same way in every pass would go
    // unnoticed.
    const GedcomImportOutcome first = ImportIntoNewFamilyFile(ged, dir.File(L"first.kyv"));
    EXPECT_EQ(first.individuals, 5000);
    // 5000 / 3 without the remainder. A second marriage takes over an existing family, so it does
    // not raise the number.
    EXPECT_EQ(first.marriages, 1666);
    for (const std::string& p : GedcomRoundTrip(ged, dir.Path())) ADD_FAILURE() << p;
}

TEST(GedcomFaultFiles, JapaneseEraDatesGoOutAsGregorianDates)
{
    LanguageLibraryScope strings;
    DateLibraryScope dates;
    testpaths::ScratchDir dir;
    const std::wstring kyv = dir.File(L"era.kyv");
    {
        // The person is imported without dates, because the era dates are to be entered as a user
        // would type them and not to come in through the GEDCOM reader.
        ImportedFile f("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Hanako /Sato/\n1 SEX F\n0 TRLR\n");
        const LONG hanako = f.Person(L"Hanako /Sato/");
        CIndividual ind = Load(hanako);
        // The slots point into the local copy of the person, so setting a date changes only that
        // copy until it is written back below.
        const struct { const wchar_t* era; CKyvEvent* slot; } kDates[] = {
            {L"明治八年四月一日", &ind.GetBirth()},         // after 1872: the Gregorian day itself
            {L"明治二十年", &ind.GetChristening()},           // a year alone
            {L"昭和二十年八月十五日", &ind.GetDeath()},
            {L"大正元年10月10日", &ind.GetBurial()},        // 元年: the era's first year
        };
        for (const auto& d : kDates) ASSERT_EQ(d.slot->GetDate().SetText(d.era), 1) << "era date understood";
        // The record must be written before the file is closed and copied, or the export would
        // find a person without dates.
        ASSERT_EQ(K5_UpdateRecord(hanako, kKindIndividual, &ind, 0), 1);
        K5_CloseFile(f.path.c_str());
        ASSERT_TRUE(CopyFileW(f.path.c_str(), kyv.c_str(), FALSE));
        K5_OpenFile(f.path.c_str(), kFileCurrent);
    }
    const std::wstring ged = dir.File(L"era.ged");
    ASSERT_EQ(ExportWholeFamilyFile(kyv, ged), 1);
    const std::vector<std::string> lines = Lines(testpaths::ReadFileBytes(ged));
    // An era's first year counts as 1: 明治 began in 1868, so its year 8 is 1868 + 7 = 1875 and its
    // year 20 is 1887. 昭和 began in 1926, which makes its year 20 1945, and 大正 1 is 1912.
    for (const char* l : {"2 DATE 1 APR 1875", "2 DATE 1887", "2 DATE 15 AUG 1945", "2 DATE 10 OCT 1912"})
        EXPECT_TRUE(Has(lines, l)) << "exported: " << l;
    // Looks for the UTF-8 bytes of an era name's first character in every line, so era text would
    // also be found in a note or a date phrase and not only in the DATE lines.
    for (const std::string& l : lines)
        for (const char* era : {"\xE6\x98\x8E", "\xE5\xA4\xA7"})   // 明, 大
            EXPECT_EQ(l.find(era), std::string::npos) << "no era text: " << l;
}

TEST(GedcomFaultFiles, ALoneSurrogateGoesOutAsTheReplacementCharacter)
{
    // The literals are split after the escape because a hex escape takes in every hex digit that
    // follows, and the B would become part of the number. The pair D83D DE00 is U+1F600, one
    // character of four bytes; a half without its partner becomes U+FFFD, which takes three.
    const struct { std::wstring text; std::string utf8; } kCases[] = {
        {L"A\xD800" L"B", "A\xEF\xBF\xBD" "B"},          // a high surrogate alone
        {L"\xDC00", "\xEF\xBF\xBD"},                       // a low surrogate alone
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},          // a pair is one character
    };
    for (const auto& c : kCases) {
        // A new string for each case, so nothing from the case before can be in the result.
        std::string out;
        EncodeGedcomText(c.text, 0, out);
        EXPECT_EQ(out, c.utf8);
    }
}

// ANSI is the code page of the machine that reads the file: a file a
// Russian or a Japanese system wrote in ANSI comes in with its letters and
// goes out in the same bytes, and a line in that code page inside a UTF-8
// file is read in it, named in the report. The test runs under code pages
// 1252, 1251 and 932 (tests/CMakeLists.txt) and checks the row of its own.
TEST(GedcomFaultFiles, AnsiIsTheMachinesCodePage)
{
    LanguageLibraryScope strings;
    DateLibraryScope dates;
    // When the variable is set, the process must really run under that code page; otherwise the
    // test would quietly check another row or skip itself. Without the variable it takes the
    // machine's own code page.
    if (const char* expected = getenv("KYV_EXPECT_ACP")) ASSERT_EQ(GetACP(), (UINT)atoi(expected));
    // A row holds two fixtures for one code page: a file written wholly in ANSI, with the name and
    // place to be found in it, and a UTF-8 file with a stray line in that code page.
    const struct {
        UINT acp;
        const wchar_t *ansiFile, *name, *place, *strayFile, *strayName;
    } kRows[] = {
        {1252, L"ansi-1252.ged", L"Jos\u00e9 /Nu\u00f1ez/", L"La Coru\u00f1a", L"invalid-utf8-lines.ged", L"M\u00fcller /Bad/"},
        {1251, L"ansi-1251.ged", L"\u0418\u0432\u0430\u043d /\u041f\u0435\u0442\u0440\u043e\u0432/",
         L"\u041c\u043e\u0441\u043a\u0432\u0430", L"utf8-stray-1251.ged", L"\u041e\u043b\u044c\u0433\u0430 /Stray/"},
        {932, L"ansi-932.ged", L"\u592a\u90ce /\u5c71\u7530/", L"\u6771\u4eac", L"utf8-stray-932.ged",
         L"\u82b1\u5b50 /Stray/"},
    };
    const auto row = std::find_if(std::begin(kRows), std::end(kRows), [](const auto& r) { return r.acp == GetACP(); });
    // Skipping also leaves the test, so row can be used below without a further check.
    if (row == std::end(kRows)) GTEST_SKIP() << "no fixture for code page " << GetACP();
    const std::wstring dir = testpaths::DataDir() + L"\\gedcom\\faults\\";
    const std::string ansi = testpaths::ReadFileBytes(dir + row->ansiFile);
    {
        // Each fixture has its own block, so the first family file is finished with before the
        // second becomes the current one.
        ImportedFile f(ansi);
        const LONG person = f.Person(row->name);
        ASSERT_GT(person, 0) << "CHAR ANSI is read in code page " << row->acp;
        EXPECT_EQ(W(Load(person).GetBirth().GetPlace().GetText()), row->place);
        EXPECT_EQ(f.outcome.errors, 0) << f.outcome.report;
        // Written back in ANSI, the name and the place are the bytes they came as.
        testpaths::ScratchDir out;
        const std::wstring kyv = out.File(L"kept.kyv"), ged = out.File(L"ansi.ged");
        K5_CloseFile(f.path.c_str());
        ASSERT_TRUE(CopyFileW(f.path.c_str(), kyv.c_str(), FALSE));
        K5_OpenFile(f.path.c_str(), kFileCurrent);
        ASSERT_EQ(ExportWholeFamilyFile(kyv, ged, kGedcomAnsi), 1);
        // Only the name and place lines are compared, since the export writes a header of its own.
        // The lines stay bytes throughout: converting them first could hide a letter that was
        // written in another encoding.
        const std::vector<std::string> written = Lines(testpaths::ReadFileBytes(ged)), read = Lines(ansi);
        for (const std::string& l : read)
            if (l.compare(0, 7, "1 NAME ") == 0 || l.compare(0, 7, "2 PLAC ") == 0)
                EXPECT_TRUE(Has(written, l)) << "written back as read: " << l;
        EXPECT_TRUE(Has(written, "1 CHAR ANSI"));
    }
    {
        ImportedFile f(testpaths::ReadFileBytes(dir + row->strayFile));
        EXPECT_GT(f.Person(row->strayName), 0) << "the stray line's letters survive";
        // A message that was not logged counts as 0, so this fails as it should when the stray
        // line passes unnoticed.
        EXPECT_GT(f.outcome.messages[IDS_GEDIMP_BAD_UTF8], 0);
        // The expected message is built with the number of the code page, so a warning that names
        // a fixed code page would pass under one run of this test and fail under the others.
        EXPECT_NE(f.outcome.report.find(FormatImportMessage(IDS_GEDIMP_BAD_UTF8, {std::to_wstring(row->acp)})),
                  std::wstring::npos)
            << "the warning names the code page";
    }
}
