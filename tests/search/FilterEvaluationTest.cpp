// tests/search/FilterEvaluationTest.cpp
// The custom filter's evaluation: the grouping of AND and OR, the
// conditions as a table over a small family (names with patterns and
// Soundex, RIN ranges, sex, dates, places, typed texts, tagged note
// sections), and the run into a selection: the narrowed scan, the whole
// result combined again, and a cancelled run that changes nothing.
#include "base/Progress.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "db/engine/RecordRef.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "search/FilterEvaluation.h"
#include "tests/search/SearchTestFamily.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A list written as a string: letters are conditions, & AND, | OR, ( ).
struct LetterList {
    // Owns the criteria; View hands out plain pointers into this list, so a LetterList must
    // outlive the view made from it.
    FilterCriteria items;
    explicit LetterList(const std::string& text)
    {
        for (char ch : text) {
            // A letter becomes field 5000 plus its character code, so 'a' (97) gives 5097, and the
            // test takes 5000 off again to name the condition. The four connector characters
            // replace that value below.
            int16_t field = (int16_t)(5000 + ch);
            if (ch == '(') field = kCritOpen;
            else if (ch == ')') field = kCritClose;
            else if (ch == '&') field = kCritAnd;
            else if (ch == '|') field = kCritOr;
            items.push_back(std::make_unique<FilterCriterion>(field));
        }
    }
    // The pointers stay in text order, brackets and connectors included, because the evaluation
    // reads the grouping from the sequence itself.
    std::vector<const FilterCriterion*> View() const
    {
        std::vector<const FilterCriterion*> v;
        for (const auto& c : items) v.push_back(c.get());
        return v;
    }
};

// Each case checks two things: the result, and which conditions were asked in which order. The
// second shows that a side is skipped once the outcome is settled.
TEST(FilterEvaluation, ConnectorsGroupToTheRight)
{
    struct Case {
        const char* list;
        // Needs an entry for each letter in the list, even one expected to be skipped: the lookup
        // uses at(), which throws on a missing letter.
        std::map<char, int> values;
        int expected;
        const char* evaluated;
    };
    // The values are picked so that grouping from the left would fail. For "a&b|c" with a=0, b=1,
    // c=1, (a AND b) OR c would give 1, while a AND (b OR c) gives 0 after asking only a. In
    // "(a&(b|c))|d" a false a must skip the whole nested bracket and go on at d, hence "ad". An
    // empty list holds for nobody and asks nothing.
    const Case cases[] = {
        {"a|b&c", {{'a', 1}, {'b', 0}, {'c', 0}}, 1, "a"},     // a OR (b AND c)
        {"a|b&c", {{'a', 0}, {'b', 0}, {'c', 1}}, 0, "ab"},
        {"a&b|c", {{'a', 1}, {'b', 0}, {'c', 1}}, 1, "abc"},   // a AND (b OR c)
        {"a&b|c", {{'a', 0}, {'b', 1}, {'c', 1}}, 0, "a"},
        {"(a|b)&c", {{'a', 1}, {'b', 0}, {'c', 0}}, 0, "ac"},
        {"(a|b)&c", {{'a', 0}, {'b', 1}, {'c', 1}}, 1, "abc"},
        {"(a&(b|c))|d", {{'a', 0}, {'b', 1}, {'c', 1}, {'d', 1}}, 1, "ad"},
        {"", {}, 0, ""},
    };
    for (const Case& c : cases) {
        LetterList list(c.list);
        std::string seen;
        // Stands in for the real condition test: it notes the letter before answering, so `seen`
        // ends up as the order of evaluation.
        const int result = EvaluateCriteriaList(list.View(), [&](const FilterCriterion& crit) {
            const char letter = (char)(crit.m_nField - 5000);
            seen += letter;
            return c.values.at(letter);
        });
        EXPECT_EQ(result, c.expected) << c.list;
        EXPECT_EQ(seen, c.evaluated) << c.list;
    }
}

TEST(FilterEvaluation, SoundexWordLists)
{
    std::vector<std::wstring> a, b;
    // The comma divides the words into two lists of codes: Smith and Jones before it give S530 and
    // J520, Robert after it gives R163. Leading blanks add no code.
    EXPECT_TRUE(SplitSoundexWords(L"  Smith Jones, Robert", a, b));
    EXPECT_EQ(a, (std::vector<std::wstring>{L"S530", L"J520"}));
    EXPECT_EQ(b, (std::vector<std::wstring>{L"R163"}));
    // Without a comma the result is false. The second list still held R163 from the call above, so
    // finding it empty shows that old output is cleared.
    EXPECT_FALSE(SplitSoundexWords(L"Smith", a, b));
    EXPECT_TRUE(b.empty());
    // The first list has to occur within the second in the same order, but the second may hold
    // further codes: S530 is found behind J520.
    EXPECT_TRUE(MatchSoundexLists({L"S530"}, {L"J520", L"S530"}));
    EXPECT_FALSE(MatchSoundexLists({L"S530", L"J520"}, {L"J520", L"S530"})) << "ordered";
    EXPECT_FALSE(MatchSoundexLists({L"S530", L"J520"}, {L"S530"})) << "fewer codes";
    EXPECT_TRUE(MatchSoundexLists({}, {}));
}

// Builds a condition with the default kind; tests that need another kind set it on the result. A
// null text is not set at all, which differs from setting an empty one. What the values, the
// subfield and even an operator number mean depends on the field.
std::unique_ptr<FilterCriterion> Cond(int16_t field, int16_t op, const wchar_t* t1 = nullptr, int32_t v1 = 0,
                                      int32_t v2 = 0, int16_t sub = 0, const wchar_t* t2 = nullptr)
{
    auto c = std::make_unique<FilterCriterion>(field);
    c->m_nOperator = op;
    c->m_nValue1 = v1;
    c->m_nValue2 = v2;
    c->m_nSubField = sub;
    if (t1) c->SetText1(t1);
    if (t2) c->SetText2(t2);
    return c;
}

// The date goes through CDate's own text parsing, so a test can write it as a user would, in full
// ("3 Mar 1901") or as a year alone.
std::unique_ptr<FilterCriterion> DateCond(int16_t field, int16_t op, const wchar_t* date)
{
    auto c = Cond(field, op);
    CDate d;
    d.SetText(date);
    c->SetDate1(d);
    return c;
}

// Five people with deliberately uneven data, so that each condition has someone it holds for and
// someone lacking the value. The order of creation matters: the RIN conditions use literal numbers
// and expect smith to be 1, smyth 2 and zoe 3.
struct FilterFamily : SearchTestFamily {
    LONG smith, smyth, zoe, nobody, oldest;
    FilterFamily()
    {
        smith = Person(L"Robert /Smith/", 'M');
        smyth = Person(L"Roberta Jane /Smyth/", 'F');
        zoe = Person(L"Ζωή /Παππᾶ/", 'F');
        nobody = Person(L"/Unknown/", 'U');
        oldest = Person(L"Иван /Петров/", 'M');
        K5_InstallRecordCalls();   // events are added and relatives read through the record calls
        Update(smith, [](CIndividual& i) {
            i.GetBirth().GetDate().SetText(L"3 Mar 1901");
            i.GetBirth().GetPlace().SetText(L"Leeds, Yorkshire, England");
            i.SetNameText(L"Dr.", kNameTitle, 1);
        });
        Update(zoe, [](CIndividual& i) {
            i.GetDeath().GetDate().SetText(L"1980");
            i.GetDeath().GetPlace().SetText(L"Αθήνα, Ελλάδα");
        });
        Update(oldest, [](CIndividual& i) { i.GetBirth().GetDate().SetText(L"1850"); });
        // The note has an untagged paragraph, a blank line and a !BIRTH: section; the tag tests
        // rely on "lived" and "snow" lying in different parts. This is EXPECT because googletest's
        // ASSERT macros cannot be used in a constructor.
        EXPECT_GT(K5_SetNoteText(smith, L"Lived long.\r\n\r\n!BIRTH: born at home in the snow\r\n", 0, 0, kKindIndividual), 0);
    }
    template <class Fn>
    void Update(LONG rin, Fn fn)
    {
        // Reads the whole record, lets the caller change it and writes it back, so fields the
        // caller leaves alone survive. A failed ASSERT leaves only this function, not the calling
        // test.
        CIndividual ind;
        ASSERT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
        fn(ind);
        ASSERT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
    }
    // The RINs for which the single condition holds; a run of the filter
    // over the file (which loads each individual only as far as the
    // condition reads it) selects the same ones.
    std::vector<LONG> Holding(std::unique_ptr<FilterCriterion> c)
    {
        FilterCriteria list;
        list.push_back(std::move(c));
        CFilterEvaluator e(list);
        CSearchFilter run;
        // A null progress is accepted, and 1 means the run went through; a cancelled run returns
        // 0.
        EXPECT_EQ(CFilterEvaluator::Run(run, list, nullptr), 1);
        std::vector<LONG> out, selected;
        // Both lists are filled in this fixed order, and vectors compare by position, so expected
        // lists must name people in order of creation.
        for (LONG r : {smith, smyth, zoe, nobody, oldest}) {
            CIndividual ind;
            EXPECT_EQ(K5_GetRecord(r, kKindIndividual, &ind, 0, kNavExact), 1);
            if (e.Evaluate(ind)) out.push_back(r);
            if (run.IsSelected(CSearchFilter::kFilterSet, r) == 1) selected.push_back(r);
        }
        // The field is read from the list because `c` was moved into it and is null by now.
        EXPECT_EQ(selected, out) << "the run of field " << list.front()->m_nField;
        return out;
    }
};

TEST(FilterEvaluation, ConditionsOverASmallFamily)
{
    FilterFamily f;
    using V = std::vector<LONG>;
    // Names: whole name, surname, given names; patterns and Soundex.
    EXPECT_EQ(f.Holding(Cond(4800, 2, L"SMI", 0, 0, 1)), V{f.smith}) << "surname contains, any case";
    // Smith and Smyth share the code S530. Operator 5 in the next check is the opposite, and it
    // also holds for the names in Greek and Cyrillic script.
    EXPECT_EQ(f.Holding(Cond(4800, 4, L"Smith", 0, 0, 1)), (V{f.smith, f.smyth})) << "sounds like";
    EXPECT_EQ(f.Holding(Cond(4800, 5, L"Smith", 0, 0, 1)), (V{f.zoe, f.nobody, f.oldest}));
    EXPECT_EQ(f.Holding(Cond(4800, 0, L"sm*", 0, 0, 1)), (V{f.smith, f.smyth})) << "star pattern";
    // Each half must match in full, which keeps out "Roberta Jane" although her surname is not
    // Smith either.
    EXPECT_EQ(f.Holding(Cond(4800, 0, L"Smith, Robert", 0, 0, 0)), V{f.smith}) << "whole name, both halves";
    // The leading comma places Robert in the given-name half. Roberta has the same code, R163, and
    // her second name Jane does no harm because extra codes are allowed.
    EXPECT_EQ(f.Holding(Cond(4800, 4, L", Robert", 0, 0, 2)), (V{f.smith, f.smyth})) << "given names sound like";
    EXPECT_EQ(f.Holding(Cond(4800, 2, L"παππ", 0, 0, 1)), V{f.zoe}) << "Greek lower-cased";
    EXPECT_EQ(f.Holding(Cond(4800, 7, nullptr, 0, 0, 2)), V{f.nobody}) << "no given names";
    // RIN, sex.
    EXPECT_EQ(f.Holding(Cond(4801, 2, nullptr, 2, 3)), (V{f.smyth, f.zoe}));
    // Operator 0 on a RIN means below the value, not equal to it: of 1 to 5 only 1, smith, is
    // below 2.
    EXPECT_EQ(f.Holding(Cond(4801, 0, nullptr, 2)), V{f.smith});
    EXPECT_EQ(f.Holding(Cond(4802, 0, nullptr, 'M')), (V{f.smith, f.oldest})) << "'U' is not 'M'";
    // Dates and places.
    EXPECT_EQ(f.Holding(DateCond(4805, 0, L"3 Mar 1901")), V{f.smith});
    EXPECT_EQ(f.Holding(DateCond(4809, 1, L"1980")), (V{f.smith, f.smyth, f.nobody, f.oldest}))
        << "is not: true without a date";
    // People without a birth date do not count as before 1900, unlike the "is not" check above,
    // which a missing date satisfies.
    EXPECT_EQ(f.Holding(DateCond(4805, 6, L"1900")), V{f.oldest}) << "before";
    // Operator numbers are read per field: 4 is "has a value" for a date but "sounds like" for a
    // name, and for notes it searches a tagged section.
    EXPECT_EQ(f.Holding(Cond(4805, 4)), (V{f.smith, f.oldest})) << "has a value";
    // The subfield picks one part of the place, counted from the left: 1 is Leeds, 2 is Yorkshire.
    // With 0, as in the Greek check below, the text is sought in the place as a whole.
    EXPECT_EQ(f.Holding(Cond(4806, 0, L"Leeds", 0, 0, 1)), V{f.smith}) << "place level 1";
    EXPECT_EQ(f.Holding(Cond(4806, 0, L"*shire", 0, 0, 2)), V{f.smith}) << "place pattern";
    EXPECT_EQ(f.Holding(Cond(4810, 2, L"ΑΘΉ", 0, 0, 0)), V{f.zoe});
    EXPECT_EQ(f.Holding(Cond(4806, 3, L"leeds")), (V{f.smyth, f.zoe, f.nobody, f.oldest})) << "no place: holds";
    // Typed texts and notes.
    EXPECT_EQ(f.Holding(Cond(4815, 0, L"dr.")), V{f.smith});
    EXPECT_EQ(f.Holding(Cond(4815, 5)), (V{f.smyth, f.zoe, f.nobody, f.oldest}));
    EXPECT_EQ(f.Holding(Cond(4824, 2)), V{f.smith}) << "has notes";
    // The first text names the tag and the second is the text to find in that section. "lived"
    // fails next because it stands in the untagged paragraph, yet the whole-note search finds it.
    EXPECT_EQ(f.Holding(Cond(4824, 4, L"BIRTH", 0, 0, 0, L"snow")), V{f.smith}) << "tagged section";
    EXPECT_EQ(f.Holding(Cond(4824, 4, L"BIRTH", 0, 0, 0, L"lived")), V{}) << "not in the section";
    EXPECT_EQ(f.Holding(Cond(4824, 0, nullptr, 0, 0, 0, L"lived")), V{f.smith}) << "whole note";
    EXPECT_EQ(f.Holding(Cond(4898, 0)), V{}) << "an unknown field holds for nobody";
}

TEST(FilterEvaluation, MarriageConditionsAndScans)
{
    FilterFamily f;
    using V = std::vector<LONG>;
    // Listed in the order in which Holding walks the family, as the comparison needs.
    const V everyone{f.smith, f.smyth, f.zoe, f.nobody, f.oldest};
    // One marriage record serves both partners, so the positive conditions below hold for smith
    // and smyth alike.
    const LONG m = f.Couple(f.smith, f.smyth);
    CMarriage mar;
    ASSERT_EQ(K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact), 1);
    mar.GetMarriageEvent().GetDate().SetText(L"1925");
    mar.GetMarriageEvent().GetPlace().SetText(L"York, England");
    mar.m_cStatus = 'D';
    ASSERT_EQ(K5_UpdateRecord(m, kKindMarriage, &mar, 0), 1);

    // The status set above is 'D', so "is not 'M'" is true for the couple, and a person without
    // any marriage satisfies it too.
    EXPECT_EQ(f.Holding(Cond(4832, 1, nullptr, 'M')), everyone) << "not married: the divorced and those without marriages";
    EXPECT_EQ(f.Holding(Cond(4832, 0, nullptr, 'D')), (V{f.smith, f.smyth}));
    EXPECT_EQ(f.Holding(DateCond(4830, 0, L"1925")), (V{f.smith, f.smyth}));
    EXPECT_EQ(f.Holding(DateCond(4830, 1, L"1925")), (V{f.zoe, f.nobody, f.oldest})) << "is not: no marriage holds";
    EXPECT_EQ(f.Holding(Cond(4831, 2, L"york")), (V{f.smith, f.smyth}));
    // The range includes both ends, so equal bounds select exactly one marriage and its two
    // partners.
    EXPECT_EQ(f.Holding(Cond(4829, 2, nullptr, m, m)), (V{f.smith, f.smyth}));
    // The scans: a value that holds decides; "is not" must hold for every value.
    EXPECT_EQ(f.Holding(DateCond(4803, 0, L"1925")), (V{f.smith, f.smyth})) << "the marriage date is scanned";
    EXPECT_EQ(f.Holding(DateCond(4803, 1, L"1980")), (V{f.smith, f.smyth, f.nobody, f.oldest}))
        << "the death date that equals it: false; no dates at all: true";
    EXPECT_EQ(f.Holding(Cond(4804, 2, L"αθήνα")), V{f.zoe});
    EXPECT_EQ(f.Holding(Cond(4847, 0)), everyone) << "nobody here has parents";

    // Temples: the code is the text before its first blank, in capitals.
    f.Update(f.zoe, [](CIndividual& i) {
        i.GetBaptism().GetTempleRef().SetCode(L"LOGAN");
        i.GetBaptism().SetHasTemple(1);
    });
    // The kind has to be set separately, since Cond leaves it at its default.
    auto temple = [](int16_t field, int16_t op, const wchar_t* text) {
        auto c = Cond(field, op, text);
        c->m_nKind = kCritTemple;
        return c;
    };
    // The text is cut at its first blank and capitalised, so "logan - Logan Utah" compares as
    // LOGAN with the stored code.
    EXPECT_EQ(f.Holding(temple(4874, 0, L"logan - Logan Utah")), V{f.zoe});
    EXPECT_EQ(f.Holding(temple(4871, 1, L"LOGAN")), (V{f.smith, f.smyth, f.nobody, f.oldest})) << "any temple is not";
    EXPECT_EQ(f.Holding(temple(4874, 4, nullptr)), V{f.zoe}) << "has a temple";
}

TEST(FilterEvaluation, CustomEventConditions)
{
    FilterFamily f;
    using V = std::vector<LONG>;
    CEventType occupation;
    occupation.SetTitle(L"Occupation");
    const LONG type = K5_AddRecord(kKindEventType, 0, &occupation);
    ASSERT_GT(type, 0);
    // The event belongs to smith as an individual ('I') and carries the number of the event type
    // added just before, so the type record must exist first.
    CUserEvent ev(f.smith, 'I', type);
    ev.GetDate().SetText(L"1930");
    ev.GetPlace().SetText(L"Bradford, England");
    const LONG n = ev.Add(0);
    ASSERT_GT(n, 0);
    // Linking comes after Add because it needs the record number that Add returns.
    K5_LinkRecord(n, kKindEvent, f.smith, 'I', 0, 0);
    auto date = DateCond(4813, 0, L"1930");
    date->m_nSubField = 4776;
    EXPECT_EQ(f.Holding(std::move(date)), V{f.smith}) << "the event's date";
    auto place = Cond(4813, 2, L"bradford");
    place->m_nKind = kCritPlace;
    // For a place condition the part of the event is given in the first value, while the date
    // condition above gives it in the subfield.
    place->m_nValue1 = 4777;
    EXPECT_EQ(f.Holding(std::move(place)), V{f.smith}) << "the event's place";
    EXPECT_EQ(f.Holding(DateCond(4803, 0, L"1930")), V{f.smith}) << "any date scans the custom events";
    EXPECT_EQ(f.Holding(Cond(4804, 2, L"bradford")), V{f.smith}) << "any place too";
    EXPECT_EQ(f.Holding(Cond(4813, 0, L"Occupation", type, 0, 4781)), V{f.smith}) << "the event's type";
    // Unlike "is not" for dates and places, this does not hold for people without custom events:
    // smith fails through his matching event, and the other four have none to compare.
    EXPECT_EQ(f.Holding(Cond(4813, 1, L"Occupation", type, 0, 4781)), V{}) << "is not: his only event is of it";
    EXPECT_EQ(f.Holding(Cond(4813, 0, L"Other", type + 1, 0, 4781)), V{}) << "another type";
}

TEST(FilterEvaluation, SourcesConditions)
{
    FilterFamily f;
    using V = std::vector<LONG>;
    // Returns the new record's number, which citations and the list-chosen conditions refer to.
    auto source = [](const wchar_t* title) {
        SourceRecord s;
        s.m_title = title;
        return K5_AddRecord(kKindSource, 0, RecordRef(&s));
    };
    // The owner is a person's RIN plus a letter for what is cited: 'B' for the birth, 'I' for the
    // person. The conditions below find both kinds from the individual.
    auto cite = [](LONG owner, char letter, LONG src, const wchar_t* page) {
        CitationRecord c;
        c.m_nOwner = owner;
        c.m_cOwner = letter;
        c.m_nSource = src;
        c.m_text = page;
        EXPECT_GT(K5_AddRecord(kKindCitation, 0, RecordRef(&c)), 0);
    };
    cite(f.smith, 'B', source(L"Parish register of Leeds"), L"p. 12");   // on the birth
    const LONG census = source(L"Census 1911");
    cite(f.smyth, 'I', census, L"sheet 4");                               // on the person
    EXPECT_EQ(f.Holding(Cond(4825, 2, L"leeds", 0, 0, 4751)), V{f.smith}) << "a source title contains";
    // "Does not contain" is judged over all of a person's citations, so someone with no citations
    // at all satisfies it.
    EXPECT_EQ(f.Holding(Cond(4825, 3, L"leeds", 0, 0, 4751)), (V{f.smyth, f.zoe, f.nobody, f.oldest}))
        << "does not contain: no citation matches, not every person";
    EXPECT_EQ(f.Holding(Cond(4825, 4, nullptr, 0, 0, 4750)), (V{f.smith, f.smyth})) << "has citations";
    EXPECT_EQ(f.Holding(Cond(4825, 5, nullptr, 0, 0, 4750)), (V{f.zoe, f.nobody, f.oldest}));
    // Subfield 4750 searches the citation's texts together, so "sheet" is found in the detail of
    // smyth's citation without naming that part.
    EXPECT_EQ(f.Holding(Cond(4825, 2, L"sheet", 0, 0, 4750)), V{f.smyth}) << "any text";
    EXPECT_EQ(f.Holding(Cond(4825, 0, L"p. 12", 0, 0, 4758)), V{f.smith}) << "the citation's detail";

    // A source and a repository chosen from their lists: by number.
    auto chosen = [](int16_t op, const wchar_t* text, int32_t number, int16_t sub, int16_t kind) {
        auto c = Cond(4825, op, text, number, 0, sub);
        c->m_nKind = kind;
        return c;
    };
    EXPECT_EQ(f.Holding(chosen(0, L"Census 1911", census, 4751, kCritCode)), V{f.smyth}) << "source is";
    EXPECT_EQ(f.Holding(chosen(1, L"Census 1911", census, 4751, kCritCode)), (V{f.smith, f.zoe, f.nobody, f.oldest}))
        << "source is not: no citation of it";
    RepositoryRecord archive;
    archive.m_name = L"Государственный архив";
    const LONG repo = K5_AddRecord(kKindRepository, 0, RecordRef(&archive));
    ASSERT_GT(repo, 0);
    // The source is read back before it changes, so that writing the repository number keeps its
    // title.
    SourceRecord src;
    ASSERT_EQ(K5_GetRecord(census, kKindSource, RecordRef(&src)), 1);
    src.m_nRepository = repo;
    ASSERT_EQ(K5_UpdateRecord(census, kKindSource, RecordRef(&src), 0), 1);
    // The match runs over three records: smyth's citation names the census, the census names the
    // repository, and its number equals the chosen one. A number one higher matches nobody.
    EXPECT_EQ(f.Holding(chosen(0, archive.m_name, repo, 4754, kCritRepository)), V{f.smyth}) << "the source's repository";
    EXPECT_EQ(f.Holding(chosen(0, L"", repo + 1, 4754, kCritRepository)), V{});
}

// Whether an ordinance is still needed: only ordinances without a state
// count; yes holds when it may be submitted, no when it may not; a done
// one answers neither.
TEST(FilterEvaluation, OrdinanceStateConditions)
{
    SearchTestFamily f;
    K5_InstallRecordCalls();   // the status rules read relatives through the record calls
    // Creates a person with a birth place and date; a null death leaves the death event untouched.
    // The ordinance dates fill baptism, endowment and sealing to parents in that order.
    auto person = [&](const wchar_t* name, char sex, const wchar_t* birth, const wchar_t* death,
                      std::initializer_list<const wchar_t*> ordinances = {}) {
        const LONG rin = f.Person(name, sex);
        CIndividual ind;
        EXPECT_EQ(K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact), 1);
        ind.GetBirth().GetDate().SetText(birth);
        ind.GetBirth().GetPlace().SetText(L"Leeds, England");
        if (death) {
            ind.GetDeath().GetDate().SetText(death);
            ind.GetDeath().GetPlace().SetText(L"Leeds, England");
        }
        // These point into the local record, so the dates set through them are stored by the
        // update below. The array limits a caller to three dates: {1900, 1901} fills baptism and
        // endowment and leaves the sealing open.
        CKyvEvent* kinds[3] = {&ind.GetBaptism(), &ind.GetEndowment(), &ind.GetSealingToParents()};
        int k = 0;
        for (const wchar_t* date : ordinances) kinds[k++]->GetDate().SetText(date);
        EXPECT_EQ(K5_UpdateRecord(rin, kKindIndividual, &ind, 0), 1);
        return rin;
    };
    const LONG robert = person(L"Robert /Smith/", 'M', L"1850", L"1920");
    const LONG mary = person(L"Mary /Brown/", 'F', L"1852", L"1925");
    const LONG john = person(L"John /Smith/", 'M', L"1875", L"1940");
    const LONG young = person(L"Юлия /Молодая/", 'F', L"1990", nullptr);             // presumed living
    const LONG half = person(L"Ζήνων /Μισός/", 'M', L"1800", L"1870", {L"1900"});     // baptised only
    const LONG done = person(L"山田 /花子/", 'F', L"1800", L"1870", {L"1900", L"1901"});
    const LONG greta = person(L"Greta /Gone/", 'F', L"1805", L"1880");
    // john becomes the couple's child here, which makes him the one person with parents for the
    // sealing conditions.
    const LONG parents = f.Couple(robert, mary, {john});
    CMarriage m;
    ASSERT_EQ(K5_GetRecord(parents, kKindMarriage, &m, 0, kNavExact), 1);
    m.GetMarriageEvent().GetDate().SetText(L"1870");
    m.GetMarriageEvent().GetPlace().SetText(L"York, England");
    ASSERT_EQ(K5_UpdateRecord(parents, kKindMarriage, &m, 0), 1);
    f.Couple(half, greta);   // no marriage date: the sealing cannot be submitted

    using V = std::vector<LONG>;
    struct Case {
        int16_t field, op;
        V holding;
        const char* why;
    };
    // People absent from both lists of a field are as important as those named: `done` answers
    // neither question of 4881, having both ordinances, and john, young and done answer neither of
    // 4883, having no marriage.
    const Case cases[] = {
        {4881, 0, {robert, mary, john, half, greta}, "baptism, else endowment (half), may be submitted"},
        {4881, 1, {young}, "presumed living: cannot be submitted"},
        {4882, 0, {john}, "only john has parents to be sealed to"},
        {4882, 1, {robert, mary, young, half, done, greta}, "no parents' family"},
        {4883, 0, {robert, mary}, "married 1870 in York"},
        {4883, 1, {half, greta}, "a marriage without a date; nobody without marriages"},
    };
    for (const Case& c : cases) {
        FilterCriteria list;
        list.push_back(Cond(c.field, c.op));
        // Set after the move into the list, since Cond has no parameter for the kind.
        list.back()->m_nKind = kCritYesNo;
        CFilterEvaluator e(list);
        V got;
        for (LONG r : {robert, mary, john, young, half, done, greta}) {
            CIndividual ind;
            ASSERT_EQ(K5_GetRecord(r, kKindIndividual, &ind, 0, kNavExact), 1);
            if (e.Evaluate(ind)) got.push_back(r);
        }
        EXPECT_EQ(got, c.holding) << c.field << " " << c.op << ": " << c.why;
    }
}

// Cancels at the first step.
class CancellingProgress : public IProgress {
public:
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatusId(UINT) override {}
    // Reports a cancel whenever it is asked, so a run given this progress stops without needing
    // any timing.
    int IsCancelled() override { return 1; }
};

TEST(FilterEvaluation, RunNarrowsOnlyAnAndChainAndKeepsTheMarked)
{
    SearchTestFamily f;
    // RINs start at 1, so i = 120 is person 121, and even i makes the odd RINs male. Anna is thus
    // male as well, but she can be selected only through her surname because 121 is beyond the
    // range.
    for (int i = 0; i < 150; ++i) f.Person(i == 120 ? L"Anna /Berg/" : L"Jan /Holm/", i % 2 ? 'F' : 'M');
    // "surname is Berg OR sex is M AND RIN between 10 and 20": Berg (121)
    // lies outside the range yet holds.
    FilterCriteria list;
    list.push_back(Cond(4800, 0, L"Berg", 0, 0, 1));
    list.push_back(Cond(kCritOr, 0));
    list.push_back(Cond(4802, 0, nullptr, 'M'));
    list.push_back(Cond(kCritAnd, 0));
    list.push_back(Cond(4801, 2, nullptr, 10, 20));
    CSearchFilter sel;
    sel.m_nMode = CSearchFilter::kModeOr;
    // The marked and result sets are sized for all 150 people before the run; the run provides the
    // filter's own set itself.
    sel.CreateSet(CSearchFilter::kMarkedSet, 150);
    sel.CreateSet(CSearchFilter::kResultSet, 150);
    sel.m_nUseSet1 = 1;
    // Person 140 is female and named Holm, so the filter does not select her; she can reach the
    // result only through the mark.
    sel.Select(CSearchFilter::kMarkedSet, 140, 1);
    ASSERT_EQ(CFilterEvaluator::Run(sel, list, nullptr), 1);
    EXPECT_EQ(sel.IsSelected(0, 121), 1) << "a outside the RIN range";
    EXPECT_EQ(sel.IsSelected(0, 11), 1);
    EXPECT_EQ(sel.IsSelected(0, 12), 0);
    EXPECT_EQ(sel.IsSelected(0, 21), 0);
    // The males from 10 to 20 are 11, 13, 15, 17 and 19; with Berg at 121 that makes six. 12 is
    // female, and 21 is male but past the upper end.
    EXPECT_EQ(sel.GetCount(0), 6);
    EXPECT_EQ(sel.IsSelected(2, 140), 1) << "the marked person stays in the result";
    // The six from the filter plus the marked 140, joined by the OR mode.
    EXPECT_EQ(sel.GetCount(2), 7);
    // Connectors count as criteria: three conditions and two connectors.
    EXPECT_EQ(sel.GetCriteriaCount(), 5);

    // An AND chain narrows the scan: RIN condition first.
    CFilterEvaluator narrow(list);
    FilterCriteria chain;
    chain.push_back(Cond(4801, 2, nullptr, 10, 20));
    chain.push_back(Cond(kCritAnd, 0));
    chain.push_back(Cond(4802, 0, nullptr, 'M'));
    LONG first = 0, last = 0;
    // In a pure AND chain nobody outside the RIN condition can hold, so its bounds 10 and 20
    // become the scan's bounds, both included.
    CFilterEvaluator(chain).ScanRange(150, &first, &last);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 20);
    // With an OR in front the same bounds would miss person 121, so the full range of 1 to 150 has
    // to be scanned.
    narrow.ScanRange(150, &first, &last);
    EXPECT_EQ(first, 1) << "a OR b AND RIN scans everyone";
    EXPECT_EQ(last, 150);

    // A cancelled run leaves the selection as it was.
    FilterCriteria other;
    // A completed run would select the 75 females, so unchanged counts show that nothing of it
    // reached the selection.
    other.push_back(Cond(4802, 0, nullptr, 'F'));
    CancellingProgress cancel;
    EXPECT_EQ(CFilterEvaluator::Run(sel, other, &cancel), 0);
    EXPECT_EQ(sel.GetCount(0), 6);
    EXPECT_EQ(sel.GetCriteriaCount(), 5);
    // The stored criteria must stay with the old result too: the first is still the surname
    // condition, not the new one on sex.
    EXPECT_EQ(sel.GetCriteria()->m_nField, 4800);
}

} // namespace
