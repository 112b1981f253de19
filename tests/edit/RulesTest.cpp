// tests/edit/RulesTest.cpp
// Date rules on a small family: the father's death and a birth 280 or 281
// days later, day-offset rules answering only their own events, the range
// rule, dates that never take part, and a new child against the last
// sibling.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"

#include "edit/PersonObject.h"
#include "edit/Template.h"

namespace {

// The scope is declared before the family because members are built in that order, so it exists
// before the first person is stored.
struct RuleFamily {
    edittest::EditScope scope;
    EditFamily family;
    LONG father = 0, mother = 0, parents = 0;
    std::vector<LONG> children;

    RuleFamily()
    {
        father = family.Person(L"Karl /Bauer/", 'M', L"1 JAN 1900", L"1 JAN 1950");
        mother = family.Person(L"Greta /Bauer/", 'F', L"1 JAN 1915");
        parents = family.Couple(father, mother);
    }
    LONG Child(const wchar_t* name, const wchar_t* birth)
    {
        const LONG c = family.Person(name, 'M', birth);
        // Links the child to the parents' marriage, through which the birth rules reach the
        // father's death.
        EXPECT_GT(K5_SetRelation(0, c, kRelChildren, parents), 0);
        children.push_back(c);
        return c;
    }
};

// The first rule message for a change of the event, or "" when all pass.
std::wstring Check(CUIIndividual& ui, const CKyvEvent& event)
{
    CString message;
    // CheckRules returns true when the rules pass, so the message is used just in the failing
    // case. The event goes in by address: callers pass the event object inside the loaded person.
    return ui.CheckRules(&event, message) ? std::wstring() : std::wstring(message);
}

void Load(CUIIndividual& ui, CIndividual& person)
{
    // The template is a local that is gone when Load returns, while the caller goes on using ui.
    // The person is handed over by address and edited afterwards; Check sees the new dates without
    // a second Load, so the person has to outlive ui.
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    ui.LoadIndividual(&person, 0, 1, 0, 0);
}

const wchar_t* const kAfterDeath = L"This birth is more than 280 days after the father's death.";

} // namespace

TEST(DateRules, BirthAfterTheFathersDeath)
{
    RuleFamily f;
    const LONG child = f.Child(L"Paul /Bauer/", L"1 OCT 1950");
    CIndividual person;
    ASSERT_EQ(person.Load(child), 1);
    ASSERT_EQ(person.m_nParentsMarriage, f.parents);
    CUIIndividual ui;
    Load(ui, person);
    // Guards the cases that expect an empty message: with no rules loaded they would pass without
    // testing anything.
    ASSERT_GT(ui.GetRuleCount(), 40);
    CString message;
    struct Case { const wchar_t* birth; const wchar_t* expected; };
    const Case cases[] = {
        {L"8 OCT 1950", L""},            // 280 days
        {L"9 OCT 1950", kAfterDeath},    // 281 days
        {L"ABT 9 OCT 1952", L""},        // qualified dates never take part
        {L"AFT 1960", L""},
        {L"wohl im Herbst", L""},        // text only
    };
    for (const Case& c : cases) {
        person.GetBirth().GetDate().ParseText(c.birth, message);
        EXPECT_EQ(Check(ui, person.GetBirth()), c.expected) << std::wstring(c.birth).c_str();
    }
}

TEST(DateRules, DayOffsetRulesAnswerOnlyTheirOwnEvents)
{
    RuleFamily f;
    // From 1 JAN to 1 DEC 1950 is 334 days, over the limit of 280, so the person breaks the birth
    // rule from the start.
    const LONG child = f.Child(L"Paul /Bauer/", L"1 DEC 1950");   // already too late
    CIndividual person;
    ASSERT_EQ(person.Load(child), 1);
    CUIIndividual ui;
    Load(ui, person);
    CString message;
    person.GetBurial().GetDate().ParseText(L"3 MAR 2001", message);
    person.GetDeath().GetDate().ParseText(L"1 MAR 2001", message);
    EXPECT_EQ(Check(ui, person.GetBurial()), L"") << "the old fault does not hide behind every change";
    EXPECT_EQ(Check(ui, person.GetDeath()), L"");
    // 1 MAR 2001 to 3 MAR 2003 is 732 days; the first burial date was 2 days after the death and
    // passed.
    person.GetBurial().GetDate().ParseText(L"3 MAR 2003", message);
    EXPECT_EQ(Check(ui, person.GetBurial()), L"The burial is more than a year after the death.")
        << "a later rule is reported";
    EXPECT_EQ(Check(ui, person.GetBirth()), kAfterDeath);
}

TEST(DateRules, RangeOfTheChangedDate)
{
    RuleFamily f;
    CIndividual person;
    ASSERT_EQ(person.Load(f.father), 1);
    CUIIndividual ui;
    Load(ui, person);
    struct Case { int year, qualifier, year2; const wchar_t* expected; };
    // The spans are 29, 10, 20 and -20 years. Ten passes because the rule asks for more than 10,
    // and 29 passes because of qualifier 9.
    const Case cases[] = {
        {1901, 9, 1930, L""},   // from ... to: any span
        {1901, 0, 1911, L""},
        {1901, 0, 1921, L"The years of this date are more than 10 years apart."},
        {1921, 0, 1901, L"The second year of this date is before the first."},
    };
    for (const Case& c : cases) {
        person.GetChristening().GetDate().SetFromParts(c.year, 0, 0, c.qualifier, c.year2);
        // Without a stored second year the range rules would have nothing to compare.
        ASSERT_EQ(person.GetChristening().GetDate().GetYear2(), c.year2);
        EXPECT_EQ(Check(ui, person.GetChristening()), c.expected) << c.year << "-" << c.year2;
    }
}

TEST(DateRules, OrderAndFixedDates)
{
    RuleFamily f;
    CIndividual person;
    ASSERT_EQ(person.Load(f.father), 1);
    CUIIndividual ui;
    Load(ui, person);
    CString message;
    person.GetDeath().GetDate().ParseText(L"1 JAN 1899", message);
    EXPECT_EQ(Check(ui, person.GetDeath()), L"The death date is earlier than the birth date.");
    person.GetDeath().GetDate().ParseText(L"1 JAN 1950", message);
    person.GetBirth().GetDate().Clear();   // no birth: the order rules pass
    person.GetBaptism().GetDate().ParseText(L"1 JAN 1820", message);
    EXPECT_EQ(Check(ui, person.GetBaptism()), L"The baptism date is before 1829.");
    // The death is still 1950 and so lies before this birth, yet the future date is the message
    // expected first.
    person.GetBirth().GetDate().ParseText(L"1 JAN 2999", message);
    EXPECT_EQ(Check(ui, person.GetBirth()), L"This date is in the future.");
}

TEST(DateRules, NewChildAgainstTheLastSibling)
{
    RuleFamily f;
    f.Child(L"Anna /Bauer/", L"1 JAN 1940");
    f.Child(L"Berta /Bauer/", L"1 JAN 1942");
    f.Child(L"Clara /Bauer/", L"1 JAN 1944");
    CIndividual newChild;
    newChild.AddName(new CName(L"Dora /Bauer/", 1));
    // The new child is neither stored nor linked with K5_SetRelation; the marriage number alone
    // leads the rules to the siblings.
    newChild.m_nParentsMarriage = f.parents;
    CUIIndividual ui;
    Load(ui, newChild);
    CString message;
    // 60 days after Clara's birth, as 1944 is a leap year.
    newChild.GetBirth().GetDate().ParseText(L"1 MAR 1944", message);
    EXPECT_EQ(Check(ui, newChild.GetBirth()), L"This birth is less than 280 days after the previous child's birth.");
    // A year after Berta but a year before Clara, so the message shows that Clara is the sibling
    // compared.
    newChild.GetBirth().GetDate().ParseText(L"1 JAN 1943", message);
    EXPECT_EQ(Check(ui, newChild.GetBirth()), L"The previous child was born after this person.");
    newChild.GetBirth().GetDate().ParseText(L"1 JAN 1946", message);
    EXPECT_EQ(Check(ui, newChild.GetBirth()), L"");
}
