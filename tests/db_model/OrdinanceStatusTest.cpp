// tests/db_model/OrdinanceStatusTest.cpp
// Presumed death, the status classes and reason codes of the four ORV
// ordinances, and the event shown for a person in lists, on small families
// in the in-memory record store. Years are counted back from the current
// year, so the cases stay true as time passes.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/OrdinanceStatus.h"
#include "db/model/ModelUtilities.h"

#include <functional>

using namespace modeltest;

namespace {

// Every date in the tests below is counted from this local-clock year, so a row means the same age
// whenever the suite runs.
int ThisYear()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st.wYear;
}

// 1 January of the year `ago` years back (a year ago or more is always in
// the past; the current year's 1 January plus one year is in the future).
CDate YearsAgo(int ago) { return CDate(ThisYear() - ago, 1, 1); }

// The date is 1 January of that year. A null place leaves the event's place as it was, so moving a
// death with Set(e, 0) touches only its date. To blank a place, the rows pass an empty text to
// SetText themselves.
void Set(CKyvEvent& e, int yearsAgo, const wchar_t* place = nullptr)
{
    e.SetDate(YearsAgo(yearsAgo));
    if (place) e.GetPlace().SetText(place);
}

// The word goes into the date's text in place of a calendar date. The rows use this both for
// ordinance states, such as COMPLETED, and for deaths known only as DECEASED or DEAD.
void SetStatus(CKyvEvent& e, const wchar_t* word) { e.GetDate().SetText(word); }

using Change = std::function<void(FakeStore&)>;

} // namespace

// Each row changes one family and asks whether John counts as dead. Most limits are held from both
// sides: his own birth 111 years ago gives 1 and 109 gives 0, a marriage turns between 94 and 96
// years, a spouse's birth between 119 and 121, a sibling's between 129 and 131. A changed limit in
// the model should therefore break one row of a pair.
TEST(OrdinanceStatus, PresumedDeath)
{
    // The setup edits a store that already holds the family, and deceased is the exact value
    // expected back, 0 or 1.
    struct Case { const char* why; Change setup; int deceased; };
    // The order of the search matters as well as the limits. With John born 50 years ago and
    // married 100 years ago, the marriage alone would pass its limit, yet the answer is 0 because
    // his own birth decides first.
    const Case cases[] = {
        {"nothing recorded, no relatives", [](FakeStore&) {}, 0},
        {"a burial place without dates", [](FakeStore& s) { s.individuals[1]->GetBurial().GetPlace().SetText(L"Leeds"); }, 1},
        {"born 111 years ago", [](FakeStore& s) { Set(s.individuals[1]->GetBirth(), 111); }, 1},
        {"born 109 years ago", [](FakeStore& s) { Set(s.individuals[1]->GetBirth(), 109); }, 0},
        {"christened 111 years ago", [](FakeStore& s) { Set(s.individuals[1]->GetChristening(), 111); }, 1},
        {"own birth ends the search before the marriage",
         [](FakeStore& s) { Set(s.individuals[1]->GetBirth(), 50); Set(s.marriages[10]->GetMarriageEvent(), 100); }, 0},
        {"married 96 years ago", [](FakeStore& s) { Set(s.marriages[10]->GetMarriageEvent(), 96); }, 1},
        {"married 94 years ago", [](FakeStore& s) { Set(s.marriages[10]->GetMarriageEvent(), 94); }, 0},
        {"the wife born 121 years ago (span 120)", [](FakeStore& s) { Set(s.individuals[2]->GetBirth(), 121); }, 1},
        {"the wife born 119 years ago", [](FakeStore& s) { Set(s.individuals[2]->GetBirth(), 119); }, 0},
        {"children 90 and 96 years ago: the earlier counts",
         [](FakeStore& s) { Set(s.individuals[3]->GetBirth(), 90); Set(s.individuals[4]->GetChristening(), 96); }, 1},
        {"children 90 and 94 years ago", [](FakeStore& s) { Set(s.individuals[3]->GetBirth(), 90); Set(s.individuals[4]->GetBirth(), 94); }, 0},
        {"parents married 111 years ago", [](FakeStore& s) { Set(s.marriages[20]->GetMarriageEvent(), 111); }, 1},
        {"only the father's birth 190 years ago (span 200)", [](FakeStore& s) { Set(s.individuals[5]->GetBirth(), 190); }, 0},
        {"the mother christened 201 years ago", [](FakeStore& s) { Set(s.individuals[6]->GetChristening(), 201); }, 1},
        {"a sibling born 131 years ago", [](FakeStore& s) { Set(s.individuals[7]->GetBirth(), 131); }, 1},
        {"a sibling born 129 years ago", [](FakeStore& s) { Set(s.individuals[7]->GetBirth(), 129); }, 0},
    };
    for (const Case& c : cases) {
        // John (1) and Mary (2), marriage 10, children 3 and 4; John's
        // parents 5 and 6 in marriage 20 with his sister 7.
        FakeStore s;
        s.AddIndividual(1, L"John /Smith/", 'M');
        s.AddIndividual(2, L"Mary /Jones/", 'F');
        s.AddIndividual(3, L"Ann /Smith/", 'F');
        s.AddIndividual(4, L"Bob /Smith/", 'M');
        s.AddIndividual(5, L"Tom /Smith/", 'M');
        s.AddIndividual(6, L"Sue /Brown/", 'F');
        s.AddIndividual(7, L"Liz /Smith/", 'F');
        // The arguments are the marriage number, the husband and the wife. The family starts
        // without any dates, so a row's result comes only from what its setup adds.
        s.AddMarriage(10, 1, 2);
        s.AddMarriage(20, 5, 6);
        s.childrenOf[10] = {3, 4};
        // John himself is in this list. That makes 5 and 6 his parents and 7 his sister, so the
        // rows about parents and siblings depend on it.
        s.childrenOf[20] = {1, 7};
        // The setup must run after the family is built, because it reaches into individuals and
        // marriages by number.
        c.setup(s);
        EXPECT_EQ(IsPresumedDeceased(*s.individuals[1]), c.deceased) << c.why;
    }
    // With no marriage and no parents there is nobody to search. The answer is then 0, the same as
    // for a family without dates.
    FakeStore alone;
    alone.AddIndividual(1, L"John /Smith/", 'M');
    EXPECT_EQ(IsPresumedDeceased(*alone.individuals[1]), 0) << "no relatives at all";
}

namespace {

// John (1, died 30 years ago) and Mary (2, died 20 years ago), married 55
// years ago in York (marriage 10), with their daughter Ann (3, died 10 years
// ago). Every one of them may have every ordinance submitted.
void BuildFamily(FakeStore& s)
{
    // The years leave every limit far away: John dies at 50, Mary at 58 and Ann at 42, each of
    // them at least 10 years ago. A row can then spoil one fact and be sure that this fact alone
    // decides. Moving these years may change the outcome of rows that never mention them.
    CIndividual& john = s.AddIndividual(1, L"John /Smith/", 'M');
    // Leeds is the only place recorded on John's own events, as his death has none. The row
    // without any place only needs to blank this one.
    Set(john.GetBirth(), 80, L"Leeds");
    Set(john.GetDeath(), 30);
    CIndividual& mary = s.AddIndividual(2, L"Mary /Jones/", 'F');
    Set(mary.GetBirth(), 78, L"York");
    Set(mary.GetDeath(), 20);
    CIndividual& ann = s.AddIndividual(3, L"Ann /Smith/", 'F');
    // Ann is born three years after the marriage. Rows that clear her father's death rely on these
    // 52 years being too few to presume him dead.
    Set(ann.GetBirth(), 52, L"York");
    Set(ann.GetDeath(), 10);
    Set(s.AddMarriage(10, 1, 2).GetMarriageEvent(), 55, L"York");
    s.childrenOf[10] = {3};
}

} // namespace

// Every row starts from the family in which all four ordinances may be submitted, applies one
// change, and checks both the returned class and the reason code.
TEST(OrdinanceStatus, ClassesAndReasons)
{
    const int B = kOrdinanceBaptism, E = kOrdinanceEndowment, P = kOrdinanceSealingToParents,
              S = kOrdinanceSealingToSpouse;
    // Here rin is the individual and mrin the marriage, 0 where the row gives none; cls is the
    // expected return value and code the expected out parameter. A code has meaning only together
    // with its class: code 2 appears with class 0 for a death known only as a word, with class 1
    // for a baptism whose endowment has a state, and with class 2 for a death this year.
    struct Case { const char* why; int rin, mrin, kind; Change setup; int cls, code; };
    // Some rows differ in one fact only and are best read together. John without a death gives
    // class 2, code 16 when born 80 years ago, but class 0 when born 120 years ago, because his
    // age then stands in for the death. Ann born 50 and dead 45 years ago died at 5, which gives
    // the child result, class 1 with code 1.
    const Case cases[] = {
        {"baptism may be submitted", 1, 0, B, [](FakeStore&) {}, 0, 0},
        {"endowment may be submitted", 1, 0, E, [](FakeStore&) {}, 0, 0},
        {"sealing to parents may be submitted", 3, 10, P, [](FakeStore&) {}, 0, 0},
        {"sealing to spouse may be submitted", 1, 10, S, [](FakeStore&) {}, 0, 0},
        // The ordinance's own state and the shortcuts between ordinances.
        {"baptism completed", 1, 0, B, [](FakeStore& s) { SetStatus(s.individuals[1]->GetBaptism(), L"COMPLETED"); }, 1, 3},
        {"sealing to spouse done", 1, 10, S, [](FakeStore& s) { SetStatus(s.marriages[10]->GetSealingToSpouse(), L"COMPLETED"); }, 1, 3},
        {"baptism while the endowment has a state", 1, 0, B, [](FakeStore& s) { SetStatus(s.individuals[1]->GetEndowment(), L"SUBMITTED"); }, 1, 2},
        {"endowment of a child (baptism marked Child)", 1, 0, E, [](FakeStore& s) { SetStatus(s.individuals[1]->GetBaptism(), L"CHILD"); }, 1, 1},
        {"endowment of a stillborn", 1, 0, E, [](FakeStore& s) { SetStatus(s.individuals[1]->GetBaptism(), L"STILLBORN"); }, 1, 4},
        {"sealing to parents of a stillborn", 3, 10, P, [](FakeStore& s) { SetStatus(s.individuals[3]->GetBaptism(), L"STILLBORN"); }, 1, 4},
        {"no primary name", 1, 0, B, [](FakeStore& s) { s.individuals[1]->SetNameText(L"", kNamePrimary, 1); }, 2, 15},
        // Age, sex, death and place of the individual.
        {"a child born 7 years ago", 3, 0, B, [](FakeStore& s) { Set(s.individuals[3]->GetBirth(), 7); s.individuals[3]->GetDeath().Clear(); }, 1, 1},
        {"died at 5", 3, 0, E, [](FakeStore& s) { Set(s.individuals[3]->GetBirth(), 50); Set(s.individuals[3]->GetDeath(), 45); }, 1, 1},
        {"born 120 years ago, no death: dead by age", 1, 0, B, [](FakeStore& s) { Set(s.individuals[1]->GetBirth(), 120); s.individuals[1]->GetDeath().Clear(); }, 0, 0},
        {"sex not known", 1, 0, B, [](FakeStore& s) { s.individuals[1]->GetIndividualSex().SetLetter('U'); }, 2, 10},
        {"no death recorded", 1, 0, B, [](FakeStore& s) { s.individuals[1]->GetDeath().Clear(); }, 2, 16},
        {"died this year", 1, 0, B, [](FakeStore& s) { Set(s.individuals[1]->GetDeath(), 0); }, 2, 2},
        {"no place on any event", 1, 0, B, [](FakeStore& s) { s.individuals[1]->GetBirth().GetPlace().SetText(L""); }, 2, 1},
        {"death only as Deceased, burial place", 1, 0, B,
         [](FakeStore& s) {
             CIndividual& j = *s.individuals[1];
             // Clearing the birth also removes John's only place, so the burial place below has to
             // supply one. The word DECEASED is enough for the death, but it is reported: the
             // class stays 0 while the code becomes 2 instead of 0.
             j.GetBirth().Clear();
             SetStatus(j.GetDeath(), L"DECEASED");
             j.GetBurial().GetPlace().SetText(L"Leeds");
         }, 0, 2},
        {"a burial year stands in for the death", 1, 0, B, [](FakeStore& s) { s.individuals[1]->GetDeath().Clear(); Set(s.individuals[1]->GetBurial(), 30); }, 0, 0},
        // Sealing to spouse.
        {"sealing to spouse without a marriage", 1, 0, S, [](FakeStore&) {}, 2, 8},
        {"sealing to spouse without a spouse", 1, 10, S, [](FakeStore& s) { s.marriages[10]->m_nWife = 0; }, 2, 8},
        {"marriage without a place", 1, 10, S, [](FakeStore& s) { s.marriages[10]->GetMarriageEvent().GetPlace().SetText(L""); }, 2, 14},
        {"married 96 years ago: no deaths looked at", 1, 10, S,
         [](FakeStore& s) { Set(s.marriages[10]->GetMarriageEvent(), 96, L"York"); s.individuals[1]->GetDeath().Clear(); s.individuals[1]->GetBirth().Clear(); }, 0, 0},
        {"the husband presumed living", 1, 10, S, [](FakeStore& s) { s.individuals[1]->GetDeath().Clear(); }, 2, 16},
        {"the husband died this year", 1, 10, S, [](FakeStore& s) { Set(s.individuals[1]->GetDeath(), 0); }, 2, 2},
        {"the wife has no name", 1, 10, S, [](FakeStore& s) { s.individuals[2]->SetNameText(L"", kNamePrimary, 1); }, 2, 13},
        {"the wife presumed living", 1, 10, S, [](FakeStore& s) { s.individuals[2]->GetDeath().Clear(); }, 2, 19},
        {"the wife died this year", 2, 10, S, [](FakeStore& s) { Set(s.individuals[2]->GetDeath(), 0); }, 2, 2},
        {"the husband's death only as Dead", 1, 10, S, [](FakeStore& s) { SetStatus(s.individuals[1]->GetDeath(), L"DEAD"); }, 0, 2},
        {"the wife's death only as Deceased", 1, 10, S, [](FakeStore& s) { SetStatus(s.individuals[2]->GetDeath(), L"DECEASED"); }, 0, 3},
        // Sealing to parents.
        {"sealing to parents without a family", 3, 0, P, [](FakeStore&) {}, 2, 3},
        {"sealing to parents without a father", 3, 10, P, [](FakeStore& s) { s.marriages[10]->m_nHusband = 0; }, 2, 3},
        {"the father has no name", 3, 10, P, [](FakeStore& s) { s.individuals[1]->SetNameText(L"", kNamePrimary, 1); }, 2, 11},
        {"the father died this year", 3, 10, P, [](FakeStore& s) { Set(s.individuals[1]->GetDeath(), 0); }, 2, 5},
        {"the father presumed living, child born 52 years ago", 3, 10, P, [](FakeStore& s) { s.individuals[1]->GetDeath().Clear(); }, 2, 17},
        {"the father presumed living, child born 100 years ago", 3, 10, P,
         [](FakeStore& s) {
             s.individuals[1]->GetDeath().Clear();
             // A birth 80 years ago would end the presumed-death search with the answer living, so
             // it has to go along with the death.
             s.individuals[1]->GetBirth().Clear();
             // This is the date that lets the father count as dead. In the row above, the child's
             // 52 years give class 2 with code 17; 100 years give class 0.
             Set(s.individuals[3]->GetBirth(), 100, L"York");
             // The marriage of 55 years ago would be a nearer date for the father than the child's
             // birth, so it is removed too.
             s.marriages[10]->GetMarriageEvent().Clear();
         }, 0, 0},
        {"the mother died this year", 3, 10, P, [](FakeStore& s) { Set(s.individuals[2]->GetDeath(), 0); }, 2, 6},
        {"the mother presumed living", 3, 10, P, [](FakeStore& s) { s.individuals[2]->GetDeath().Clear(); }, 2, 18},
        {"no mother is no obstacle", 3, 10, P, [](FakeStore& s) { s.marriages[10]->m_nWife = 0; }, 0, 0},
    };
    for (const Case& c : cases) {
        // A new store for each row keeps one row's change from reaching the next.
        FakeStore s;
        BuildFamily(s);
        c.setup(s);
        // No row expects -7, so a call that returns without setting the code fails the check
        // below, even where the expected code is 0.
        int code = -7;
        EXPECT_EQ(GetOrdinanceStatusByRin(c.rin, c.mrin, c.kind, code), c.cls) << c.why;
        EXPECT_EQ(code, c.code) << c.why;
    }
}

// A missing record is reported apart from the ordinance classes, and only when the ordinance needs
// that record.
TEST(OrdinanceStatus, RecordsThatCannotBeLoaded)
{
    FakeStore s;
    BuildFamily(s);
    int code = 5;
    EXPECT_EQ(GetOrdinanceStatusByRin(0, 0, kOrdinanceBaptism, code), kOrdinanceNotLoaded);
    EXPECT_EQ(GetOrdinanceStatusByRin(99, 0, kOrdinanceBaptism, code), kOrdinanceNotLoaded);
    // Individual 1 exists here, but marriage 99 does not. Marriage number 0 is a different case:
    // the table above expects class 2 with code 8 for it, not a failed load.
    EXPECT_EQ(GetOrdinanceStatusByRin(1, 99, kOrdinanceSealingToSpouse, code), kOrdinanceNotLoaded);
    // Baptism and endowment never look at the marriage number.
    EXPECT_EQ(GetOrdinanceStatusByRin(1, 99, kOrdinanceBaptism, code), kOrdinanceMaySubmit);
    // The caller's individual stays as it was.
    CIndividual john(*s.individuals[1]);
    // The state is taken before the call so that it can be compared afterwards.
    const int before = john.GetBaptism().GetOrdinanceState();
    // The returned class is not looked at here. The call matters only for what it might do to the
    // individual passed in.
    GetOrdinanceStatusOfIndividual(john, 10, kOrdinanceSealingToSpouse, code);
    EXPECT_EQ(john.GetBaptism().GetOrdinanceState(), before);
    EXPECT_EQ(GetPrimaryName(john), L"John /Smith/");
}

// The rows fix which event is shown when several are recorded: birth goes before christening, and
// a marriage before death when marriages are asked for.
TEST(OrdinanceStatus, EventShownInLists)
{
    EnglishStrings strings;
    // The expected texts, such as chr.1850, are English, so without the strings the rows could not
    // be judged and the test stops here.
    ASSERT_TRUE(strings.Loaded());
    // The marriages field is passed on as the last argument, and letter is the expected return
    // value, 0 when there is no event to show.
    struct Case { const char* why; Change setup; int marriages; wchar_t letter; const wchar_t* text; const wchar_t* place; };
    const Case cases[] = {
        {"only a christening in 1850",
         [](FakeStore& s) { s.individuals[1]->GetChristening().SetDate(CDate(1850, 5, 2)); s.individuals[1]->GetChristening().GetPlace().SetText(L"Leeds"); },
         1, L'c', L"chr.1850", L"Leeds"},
        {"birth before christening",
         [](FakeStore& s) { s.individuals[1]->GetChristening().SetDate(CDate(1850, 5, 2)); s.individuals[1]->GetBirth().SetDate(CDate(1849, 1, 1)); },
         1, L'b', L"b.1849", L""},
        {"a birth place without a year does not count",
         [](FakeStore& s) { s.individuals[1]->GetBirth().GetPlace().SetText(L"York"); s.individuals[1]->GetBurial().SetDate(CDate(1900, 3, 3)); },
         1, L'u', L"bur.1900", L""},
        {"the dated marriage when asked",
         [](FakeStore& s) { s.marriages[11]->GetMarriageEvent().SetDate(CDate(1875, 6, 1)); s.marriages[11]->GetMarriageEvent().GetPlace().SetText(L"Hull");
                            // The death is recorded as well, so m.1875 shows that the marriage is
                            // preferred. The next row has the same two dates but does not ask for
                            // marriages, and gets d.1910.
                            s.individuals[1]->GetDeath().SetDate(CDate(1910, 1, 1)); },
         1, L'm', L"m.1875", L"Hull"},
        {"marriages not asked",
         [](FakeStore& s) { s.marriages[11]->GetMarriageEvent().SetDate(CDate(1875, 6, 1)); s.individuals[1]->GetDeath().SetDate(CDate(1910, 1, 1)); },
         0, L'd', L"d.1910", L""},
        {"a death known by its status word only", [](FakeStore& s) { SetStatus(s.individuals[1]->GetDeath(), L"DECEASED"); }, 1, L'd', L"", L""},
        {"nothing recorded", [](FakeStore&) {}, 1, 0, L"", L""},
    };
    for (const Case& c : cases) {
        FakeStore s;
        s.AddIndividual(1, L"John /Smith/", 'M');
        // The wives 2 and 3 have no records in this store. The undated marriage comes first, so
        // the row expecting m.1875 also shows that the search goes on to marriage 11.
        s.AddMarriage(10, 1, 2);   // first marriage, undated
        s.AddMarriage(11, 1, 3);
        c.setup(s);
        // Both texts start out filled, so the rows that expect an empty text or place prove that
        // the call clears them.
        CString text = L"old", place = L"old";
        EXPECT_EQ(GetDisplayEventDate(1, text, &place, c.marriages), c.letter) << c.why;
        EXPECT_EQ(text, c.text) << c.why;
        EXPECT_EQ(place, c.place) << c.why;
    }
    FakeStore s;
    CString text = L"old";
    // The store is empty, so individual 5 cannot be found. The null place shows that this argument
    // may be left out, and the old text must still be cleared.
    EXPECT_EQ(GetDisplayEventDate(5, text, nullptr, 1), 0) << "an individual that cannot be loaded";
    EXPECT_TRUE(text.IsEmpty());
}
