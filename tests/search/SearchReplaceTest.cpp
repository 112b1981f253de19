// tests/search/SearchReplaceTest.cpp
// Search and replace: ReplaceText as a table; each of the six passes on a
// family built through K5_, with its report lines and count message; a
// changed record, loaded in full before and after, differs only in the
// replaced fields; temple codes matched whole and in capitals; a date that
// no longer reads kept and listed; a read-only file refused; failed writes
// listed and not counted; Cancel.
#include "db/model/FamilyLink.h"
#include "db/model/MediaItem.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "search/SearchReplace.h"
#include "tests/search/SearchTestFamily.h"
#include "tests/support/LanguageLibraryScope.h"
#include "ui/TextViewerDlg.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Every field of an individual the passes could touch, by name.
std::map<std::string, std::wstring> Fields(LONG n)
{
    std::map<std::string, std::wstring> f;
    CIndividual ind;
    // A record that cannot be read gives an empty map. The relation code and the time stamp are
    // included so that a pass disturbing them would show up in Changed.
    if (K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) != 1) return f;
    f["name"] = (const wchar_t*)ind.GetNameText(kNamePrimary);
    f["nickname"] = (const wchar_t*)ind.GetNameText(kNameNickname);
    f["sex"] = std::wstring(1, (wchar_t)ind.GetSexLetter());
    const std::pair<const char*, CKyvEvent*> events[] = {
        {"birth", &ind.GetBirth()}, {"christening", &ind.GetChristening()}, {"death", &ind.GetDeath()},
        {"burial", &ind.GetBurial()}, {"baptism", &ind.GetBaptism()}, {"endowment", &ind.GetEndowment()},
    };
    for (const auto& e : events) {
        f[std::string(e.first) + ".date"] = (const wchar_t*)e.second->GetDate().GetDisplayString();
        f[std::string(e.first) + ".place"] = (const wchar_t*)e.second->GetPlace().GetText();
        // GetTemple gives null for an event without a temple, and then there is no such key in the
        // map at all.
        if (const CTemple* t = e.second->GetTemple()) f[std::string(e.first) + ".temple"] = (const wchar_t*)t->GetCode();
    }
    f["city"] = (const wchar_t*)ind.GetAddressCity();
    f["code"] = (const wchar_t*)ind.GetRelationCode();
    f["time"] = std::to_wstring(ind.GetTimeStamp());
    // The text belongs to the caller: it is copied first and then released with K5_FreeText. Null,
    // for no note, becomes an empty text.
    wchar_t* note = K5_GetNoteText(n, 0, kKindIndividual, 0, 1, 0);
    f["note"] = note ? note : L"";
    K5_FreeText(note);
    return f;
}

// The names of the fields that differ.
std::set<std::string> Changed(const std::map<std::string, std::wstring>& a,
                              const std::map<std::string, std::wstring>& b)
{
    // Walks the keys of a, so the earlier state goes first: a temple present before and gone after
    // counts as changed. The count test comes before at(), which throws on a missing key.
    std::set<std::string> out;
    for (const auto& kv : a)
        if (b.count(kv.first) == 0 || b.at(kv.first) != kv.second) out.insert(kv.first);
    return out;
}

// The report's text as the viewer shows it; the viewer is closed.
std::wstring ViewerText()
{
    std::wstring text;
    for (int i = 0; i < kTextViewerSlots; ++i)
        if (CTextViewerDlg* v = GetTextViewer(i)) {
            EXPECT_TRUE(text.empty()) << "one viewer";
            text = v->m_text;
        }
    CloseAllTextViewers();
    return text;
}

// A family with something to replace in every kind of text.
struct ReplaceFamily : SearchTestFamily {
    LONG john = 0, mary = 0, child = 0, marriage = 0, link = 0, event = 0;
    // The order of creation fixes the numbers the tests write out in report lines: john is RIN 1,
    // mary RIN 2, child RIN 3 and the marriage MRIN 1. The couple comes before the child's link,
    // and the event type before the event, because the later record needs the number of the
    // earlier one. inMemory is for the test with failing writes.
    explicit ReplaceFamily(bool inMemory = false) : SearchTestFamily(inMemory)
    {
        john = Person(L"John /Smith/", 'M');
        mary = Person(L"Mary /Müller/", 'F');
        child = Person(L"Ἑλένη /Smith/", 'F');
        {
            CIndividual ind;
            EXPECT_EQ(K5_GetRecord(john, kKindIndividual, &ind, 0, kNavExact), 1);
            ind.AddName(new CName(L"Johnny", kNameNickname));
            ind.GetBirth().GetPlace().SetText(L"PARIS, FRANCE");
            ind.GetBirth().GetDate().SetText(L"1 JAN 1850");
            // Smith twice, to show that the places pass replaces the first one and leaves the
            // second.
            ind.GetChristening().GetPlace().SetText(L"Smith Lane, Smith County");
            ind.GetDeath().GetDate().SetText(L"12 MAR 1901");
            ind.GetBaptism().GetTempleRef().SetCode(L"SLAKE");
            ind.GetBaptism().SetHasTemple(1);
            // SLAKEC begins with SLAKE, so a pass that matched part of a code would change it.
            ind.GetEndowment().GetTempleRef().SetCode(L"SLAKEC");
            ind.GetEndowment().SetHasTemple(1);
            // The city contains Smith, but no pass is expected to change it; if one did, it would
            // appear in Changed.
            ind.SetAddressCity(L"Smithville");
            EXPECT_EQ(K5_UpdateRecord(john, kKindIndividual, &ind, 0), 1);
        }
        // Three matches without regard to case, one of them inside Smithson, with an empty line
        // between the paragraphs that must come through.
        K5_SetNoteText(john, L"smith and Smithson\r\n\r\nsmith again", 0, 0, kKindIndividual);
        marriage = Couple(john, mary);
        link = K5_SetRelation(child, 0, kRelParents, marriage);
        {
            CMarriage mar;
            EXPECT_EQ(K5_GetRecord(marriage, kKindMarriage, &mar, 0, kNavExact), 1);
            mar.GetMarriageEvent().GetPlace().SetText(L"Smithfield");
            mar.GetMarriageEvent().GetDate().SetText(L"1875");
            mar.GetSealingToSpouse().GetTempleRef().SetCode(L"SLAKE");
            mar.GetSealingToSpouse().SetHasTemple(1);
            EXPECT_EQ(K5_UpdateRecord(marriage, kKindMarriage, &mar, 0), 1);
        }
        K5_SetNoteText(marriage, L"married by Smith", 0, 0, kKindMarriage);
        {
            CFamilyLink l;
            EXPECT_EQ(K5_GetRecord(link, kKindFamilyLink, &l, 0, kNavExact), 1);
            l.GetSealing().GetDate().SetText(L"1 JAN 1990");
            l.GetSealing().GetTempleRef().SetCode(L"SLAKE");
            l.GetSealing().SetHasTemple(1);
            EXPECT_EQ(K5_UpdateRecord(link, kKindFamilyLink, &l, 0), 1);
        }
        CEventType type;
        type.SetTitle(L"Graduation");
        CUserEvent ev(john, 'I', K5_AddRecord(kKindEventType, 0, &type));
        ev.GetDate().SetText(L"1870");
        ev.GetPlace().SetText(L"Smith Hall");
        event = K5_AddRecord(kKindEvent, 0, &ev);
        EXPECT_EQ(K5_LinkRecord(event, kKindEvent, john, 'I', 0, 0), 1);
        SourceRecord src;
        src.m_title = L"Family photographs";
        CMediaItem* item = new CMediaItem;
        item->m_path = L"C:\\Photos\\Smith\\john.jpg";
        item->m_cType = 'P';
        src.SetMediaItems(item, 1);
        EXPECT_GT(K5_AddRecord(kKindSource, 0, &src), 0);
    }
};

struct ReplaceRun {
    ReplaceOutcome outcome;
    bool reported = false;   // the report went to the viewer
    std::wstring report;
};

ReplaceRun RunJob(int kind, const wchar_t* find, const wchar_t* with, int matchCase, IProgress* progress = nullptr)
{
    CSearchReplaceJob job(kind, find, with, matchCase, 1);
    ReplaceRun r;
    r.outcome = job.Run(progress);
    // Viewers left open are closed before ShowReport, so ViewerText finds just this run's report.
    // ShowReport answers false when there is none to show, as for a refused job, and report then
    // stays empty.
    CloseAllTextViewers();
    r.reported = job.ShowReport();
    if (r.reported) r.report = ViewerText();
    return r;
}

bool Has(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

} // namespace

TEST(SearchReplace, ReplaceTextTable)
{
    struct Case {
        const wchar_t* source; const wchar_t* find; const wchar_t* with; int matchCase, every;
        const wchar_t* expected; int count; const char* why;
    };
    // In "smith and Smithson" the first word is replaced; at the second, Smith is already the
    // start of Smithson, so it is passed over and the count is 1. Replacing it would give
    // Smithsonson. With first only, "Smithson, Smith" gives 0: the first occurrence is the one
    // considered, changed or not. An empty find text gives 0 instead of matching everywhere.
    const Case cases[] = {
        {L"Smith", L"Smith", L"Smithson", 1, 0, L"Smithson", 1, "the whole text"},
        {L"smith and Smithson", L"Smith", L"Smithson", 0, 1, L"Smithson and Smithson", 1,
         "an occurrence already reading as the replacement is left and not counted"},
        {L"PARIS, FRANCE", L"paris", L"Lyon", 0, 0, L"Lyon, FRANCE", 1, "case kept outside the match"},
        {L"PARIS, FRANCE", L"paris", L"Lyon", 1, 0, L"PARIS, FRANCE", 0, "match case finds nothing"},
        {L"Smith Lane, Smith County", L"Smith", L"Jones", 1, 0, L"Jones Lane, Smith County", 1, "first only"},
        {L"Smith Lane, Smith County", L"Smith", L"Jones", 1, 1, L"Jones Lane, Jones County", 2, "every one"},
        {L"Smithson, Smith", L"Smith", L"Smithson", 1, 0, L"Smithson, Smith", 0, "first only stops at it"},
        {L"aXbxc", L"x", L"", 0, 1, L"abc", 2, "an empty replacement removes"},
        {L"Mary MÜLLER", L"müller", L"Mueller", 0, 0, L"Mary Mueller", 1, "case of accented letters"},
        {L"", L"x", L"y", 0, 1, L"", 0, "an empty source"},
        {L"abc", L"", L"y", 0, 1, L"abc", 0, "an empty find text"},
    };
    for (const Case& c : cases) {
        CString out;
        // The output is filled also when nothing was replaced: rows with a count of 0 expect the
        // source text in it.
        EXPECT_EQ(ReplaceText(c.source, c.find, c.with, c.matchCase, c.every, out), c.count) << c.why;
        EXPECT_STREQ(out, c.expected) << c.why;
    }
}

TEST(SearchReplace, PlacesPassChangesOnlyThePlaces)
{
    LanguageLibraryScope english;
    ReplaceFamily f;
    const auto before = Fields(f.john);
    ReplaceRun r = RunJob(kReplacePlaces, L"paris", L"Lyon", 0);
    EXPECT_EQ(r.outcome.changes, 1);
    EXPECT_STREQ(r.outcome.message, L"1 places were changed.");
    // The three are Smith Lane, Smithfield and Smith Hall; a match inside a word counts, as
    // Smithfield shows.
    r = RunJob(kReplacePlaces, L"Smith", L"Smithson", 1);
    EXPECT_EQ(r.outcome.changes, 3) << "christening, marriage and event places";
    const auto after = Fields(f.john);
    EXPECT_EQ(Changed(before, after), (std::set<std::string>{"birth.place", "christening.place"}));
    EXPECT_EQ(after.at("birth.place"), L"Lyon, FRANCE");
    EXPECT_EQ(after.at("christening.place"), L"Smithson Lane, Smith County") << "first occurrence only";
    EXPECT_TRUE(Has(r.report, L"Replace \"Smith\" with \"Smithson\"")) << "subtitle";
    EXPECT_TRUE(Has(r.report, L"RIN 1: \"Smith Lane, Smith County\" became \"Smithson Lane, Smith County\""));
    EXPECT_TRUE(Has(r.report, L"MRIN 1: \"Smithfield\" became \"Smithsonfield\""));
    EXPECT_TRUE(Has(r.report, L"RIN 1: \"Smith Hall\" became \"Smithson Hall\"")) << "the event's owner number";
    EXPECT_TRUE(Has(r.report, L"\r\n\r\n3 places were changed.\r\n")) << "empty line, then the count";
    CUserEvent ev;
    ASSERT_EQ(K5_GetRecord(f.event, kKindEvent, &ev, 0, kNavExact), 1);
    EXPECT_STREQ(ev.GetPlace().GetText(), L"Smithson Hall");
    EXPECT_TRUE(SearchTestFamily::EngineMessages().empty());
}

TEST(SearchReplace, DatesPassKeepsADateThatNoLongerReads)
{
    LanguageLibraryScope english;
    ReplaceFamily f;
    const auto before = Fields(f.john);
    ReplaceRun r = RunJob(kReplaceDates, L"1850", L"1851", 1);
    EXPECT_EQ(r.outcome.changes, 1);
    EXPECT_STREQ(r.outcome.message, L"1 dates were changed.");
    // The birth date was typed as 1 JAN 1850 but is searched in its display form, with Jan, so
    // this finds it although match case is on.
    r = RunJob(kReplaceDates, L"Jan", L"Foo", 1);
    EXPECT_EQ(r.outcome.changes, 0);
    // A replaced text has to read as a date before it is stored. 1 Foo 1851 does not, so the old
    // date stays and the case counts as not done instead of as a change.
    EXPECT_EQ(r.outcome.notDone, 2) << "john's birth and the link's sealing";
    EXPECT_TRUE(Has(r.report, L"RIN 1: \"1 Jan 1851\" kept, because \"1 Foo 1851\" is not a date"));
    EXPECT_TRUE(Has(r.report, L"RIN 3: \"1 Jan 1990\" kept")) << "a family link's line names its child";
    EXPECT_TRUE(Has((const wchar_t*)r.outcome.message, L"2 changes were not made."));
    const auto after = Fields(f.john);
    EXPECT_EQ(Changed(before, after), (std::set<std::string>{"birth.date"}));
    EXPECT_EQ(after.at("birth.date"), L"1 Jan 1851");
    r = RunJob(kReplaceDates, L"1875", L"1876", 1);
    EXPECT_TRUE(Has(r.report, L"MRIN 1: \"1875\" became \"1876\""));
    r = RunJob(kReplaceDates, L"1990", L"1991", 1);
    CFamilyLink link;
    ASSERT_EQ(K5_GetRecord(f.link, kKindFamilyLink, &link, 0, kNavExact), 1);
    EXPECT_STREQ(link.GetSealing().GetDate().GetDisplayString(), L"1 Jan 1991");
    EXPECT_TRUE(SearchTestFamily::EngineMessages().empty()) << "no box during the run";
}

TEST(SearchReplace, NamesNotesAndMediaPasses)
{
    LanguageLibraryScope english;
    ReplaceFamily f;
    auto before = Fields(f.john);
    ReplaceRun r = RunJob(kReplaceNames, L"Smith", L"Smythe", 1);
    EXPECT_EQ(r.outcome.changes, 2);
    EXPECT_STREQ(r.outcome.message, L"2 names were changed.");
    EXPECT_TRUE(Has(r.report, L"RIN 3: \"Ἑλένη /Smith/\" became \"Ἑλένη /Smythe/\""));
    auto after = Fields(f.john);
    EXPECT_EQ(Changed(before, after), (std::set<std::string>{"name"}));
    EXPECT_EQ(after.at("name"), L"John /Smythe/");

    // The state after the names pass becomes the new base, so the next comparison shows the notes
    // pass alone.
    before = after;
    r = RunJob(kReplaceNotes, L"smith", L"Smithson", 0);
    // The count goes by notes and the report by replacements: john's note has two, because the
    // Smithson in its middle already reads as the replacement.
    EXPECT_EQ(r.outcome.changes, 2) << "one individual's note and one marriage's";
    EXPECT_TRUE(Has(r.report, L"2 replaced in the Notes of RIN 1"));
    EXPECT_TRUE(Has(r.report, L"1 replaced in the Notes of MRIN 1"));
    after = Fields(f.john);
    EXPECT_EQ(Changed(before, after), (std::set<std::string>{"note"}));
    EXPECT_EQ(after.at("note"), L"Smithson and Smithson\r\n\r\nSmithson again");

    // The backslashes in the find text tie the match to a whole folder name; smith finds Smith
    // because case is ignored here.
    r = RunJob(kReplaceMediaPaths, L"\\smith\\", L"\\Smyth\\", 0);
    EXPECT_EQ(r.outcome.changes, 1);
    EXPECT_TRUE(Has(r.report, L"\"C:\\Photos\\Smith\\john.jpg\" became \"C:\\Photos\\Smyth\\john.jpg\""));
    EXPECT_STREQ(r.outcome.message, L"1 multimedia file names were changed.");
}

TEST(SearchReplace, TemplesMatchWholeCodesInCapitals)
{
    LanguageLibraryScope english;
    ReplaceFamily f;
    const auto before = Fields(f.john);
    ReplaceRun r = RunJob(kReplaceTemples, L"toolong", L"x", 0);
    EXPECT_EQ(r.outcome.changes, 0);
    // The text is within 6 characters, but the space keeps it from being a code.
    r = RunJob(kReplaceTemples, L"slake", L"ab cd", 0);
    EXPECT_EQ(r.outcome.refused, 1) << "a replacement that is not a whole code";
    EXPECT_TRUE(Has((const wchar_t*)r.outcome.message, L"at most 6 characters"));
    // The answer 0 means accepted, small letters included; SEVENXX is refused for its 7
    // characters.
    EXPECT_EQ(CheckTempleReplacement(L"logan"), 0u);
    EXPECT_EQ(CheckTempleReplacement(L"SEVENXX"), (UINT)IDS_REPLACE_TEMPLE_TOO_LONG);

    // Match case is on, yet slake finds SLAKE: case plays no part for temple codes, and logan is
    // stored as LOGAN.
    r = RunJob(kReplaceTemples, L"slake", L"logan", 1);
    EXPECT_EQ(r.outcome.changes, 3) << "baptism, sealing to spouse, sealing to parents; SLAKEC stays";
    EXPECT_STREQ(r.outcome.message, L"3 temple codes were changed.");
    EXPECT_TRUE(Has(r.report, L"RIN 1: \"SLAKE\" became \"LOGAN\""));
    EXPECT_TRUE(Has(r.report, L"MRIN 1: \"SLAKE\" became \"LOGAN\""));
    EXPECT_TRUE(Has(r.report, L"RIN 3: \"SLAKE\" became \"LOGAN\""));
    const auto after = Fields(f.john);
    EXPECT_EQ(Changed(before, after), (std::set<std::string>{"baptism.temple"}));
    EXPECT_EQ(after.at("baptism.temple"), L"LOGAN");
    EXPECT_EQ(after.at("endowment.temple"), L"SLAKEC");
}

TEST(SearchReplace, ReadOnlyFileIsRefusedAtTheStart)
{
    LanguageLibraryScope english;
    ReplaceFamily f;
    // Reopened before the job is made, so the refusal comes at its start: no report, no change,
    // just the message.
    f.ReopenReadOnly();
    const auto before = Fields(f.john);
    ReplaceRun r = RunJob(kReplacePlaces, L"Smith", L"Jones", 1);
    EXPECT_EQ(r.outcome.refused, 1);
    EXPECT_EQ(r.outcome.changes, 0);
    EXPECT_FALSE(r.reported);
    EXPECT_STREQ(r.outcome.message, L"The family file is open for reading only. Nothing can be replaced.");
    EXPECT_EQ(Fields(f.john), before);
}

TEST(SearchReplace, FailedWritesAreListedNotCounted)
{
    LanguageLibraryScope english;
    // Built in memory, so that files.writesLeft can make writes fail.
    ReplaceFamily f(true);
    // Set after the family is built, because its own records have to be written; with 0 left, the
    // writes of the job fail. It goes to -1 right after the run, before the family is torn down.
    f.files.writesLeft = 0;
    ReplaceRun r = RunJob(kReplacePlaces, L"Smith", L"Jones", 1);
    f.files.writesLeft = -1;
    EXPECT_EQ(r.outcome.changes, 0);
    // One each for john's record with the christening, the marriage and the event.
    EXPECT_EQ(r.outcome.notDone, 3);
    EXPECT_TRUE(Has(r.report, L"RIN 1: the changes could not be written"));
    EXPECT_TRUE(Has(r.report, L"MRIN 1: the changes could not be written"));
    // The report line for a change has to wait until its record is written; the word became would
    // otherwise appear here.
    EXPECT_FALSE(Has(r.report, L"became")) << "no change is reported as made";
    EXPECT_TRUE(Has((const wchar_t*)r.outcome.message, L"0 places were changed."));
}

TEST(SearchReplace, CancelStopsAfterTheCurrentRecord)
{
    struct CancelAtFirstPoll : IProgress {
        int polls = 0;
        std::vector<UINT> status;
        void SetRange(int, int) override {}
        void SetPosition(int) override {}
        void SetStatusId(UINT id) override { status.push_back(id); }
        // Answers yes to the first poll and no afterwards, so the job has to stop at the first
        // yes; a job that polled again and went by the later answer would change all 150.
        int IsCancelled() override { return ++polls == 1; }
    };
    LanguageLibraryScope english;
    SearchTestFamily f;
    // The loop makes 150 records with the same place, RIN 1 to 150: enough to go past the first
    // poll, which comes after 100.
    for (int i = 0; i < 150; ++i) {
        CIndividual ind;
        ind.AddName(new CName(L"Anna /Berg/", kNamePrimary));
        ind.GetBirth().GetPlace().SetText(L"Smithtown");
        ASSERT_GT(K5_AddRecord(kKindIndividual, 0, &ind), 0);
    }
    CancelAtFirstPoll progress;
    ReplaceRun r = RunJob(kReplacePlaces, L"Smith", L"Jones", 1, &progress);
    EXPECT_EQ(r.outcome.cancelled, 1);
    EXPECT_EQ(r.outcome.changes, 100) << "the records before the poll stay changed and counted";
    EXPECT_EQ(progress.status, (std::vector<UINT>{IDS_REPLACE_PLACE_PROGRESS}));
    CIndividual ind;
    // RIN 101 is the first record after the poll and still has its old place.
    ASSERT_EQ(K5_GetRecord(101, kKindIndividual, &ind, 0, kNavExact), 1);
    EXPECT_STREQ(ind.GetBirth().GetPlace().GetText(), L"Smithtown");
}
