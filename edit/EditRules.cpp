// edit/EditRules.cpp
// The date checks and the rules of individuals and marriages (EditRules.h).
#include "edit/EditRules.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/Temple.h"
#include "lang/KyvRes.h"
#include "text/TextHelpers.h"
#include "text/Unicode.h"

namespace {

// A missing event and one with an unusable date give the same answer, so the checks below can test
// both at once before they call GetDate().
bool Valid(const CKyvEvent* event) { return event && IsValidRuleDate(event->GetDate()); }

using texthelp::Str;

// Works on a copy of the name, so the event keeps its own capitals; the result goes into a warning
// text.
CString LowerName(const CKyvEvent* event)
{
    CString name = event->GetName();
    UniCStringLower(name);
    return name;
}

} // namespace

// ---- Rule kinds ---------------------------------------------------------

CDayOffsetRule::CDayOffsetRule(const CKyvEvent* a, const CKyvEvent* b, int days, UINT messageId, int side)
    : m_a(a), m_b(b), m_nDays(days), m_message(Str(messageId)), m_nSide(side)
{
}

// Adds the days to one end and compares day numbers: side 1 asks a + n <= b, side 0 asks a <= b +
// n, and equality passes. With side 0 and 280 days, a birth 280 days after the father's death
// passes and one 281 days after fails.
int CDayOffsetRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!changed || (changed != m_a && changed != m_b))   // (2)
        return 1;
    if (!Valid(m_a) || !Valid(m_b))
        return 1;
    const int64_t dA = m_a->GetDate().Value().GetDayNumber(), dB = m_b->GetDate().Value().GetDayNumber();
    const int64_t left = m_nSide == 1 ? dA + m_nDays : dA;
    const int64_t right = m_nSide == 1 ? dB : dB + m_nDays;
    if (left > right) {
        message = m_message;
        return 0;
    }
    return 1;
}

CYearOffsetRule::CYearOffsetRule(const CKyvEvent* a, const CKyvEvent* b, int years, UINT messageId, int side)
    : m_a(a), m_b(b), m_nYears(years), m_message(Str(messageId)), m_nSide(side)
{
}

// Shifts the year of one date and compares calendar order, so leap days do not matter as they
// would in a count of days. With side 1 and 12 years, a birth on 3 May 1850 is compared as 3 May
// 1862: a marriage on 2 May 1862 fails, one on 3 May passes.
int CYearOffsetRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!changed || (changed != m_a && changed != m_b) || !Valid(m_a) || !Valid(m_b))
        return 1;
    // Copies, because the shift must not reach the dates of the loaded records.
    CDate a(m_a->GetDate()), b(m_b->GetDate());
    CDate& moved = m_nSide == 1 ? a : b;
    moved.SetYear(moved.GetYear() + m_nYears);
    // Both forms ask whether a now lies after b; the comparison is only started from the date of
    // the event that changed.
    const bool fails = changed == m_a ? a.CompareOrder(b) > 0 : b.CompareOrder(a) < 0;
    if (fails)
        message = m_message;
    return fails ? 0 : 1;
}

// Message id 0 leaves m_message empty, which Check takes as the sign to build the text from the
// event's name and the fixed date.
CFixedDateRule::CFixedDateRule(const CKyvEvent* a, const CDate& fixed, int side, UINT messageId)
    : m_a(a), m_fixed(fixed), m_nSide(side), m_message(messageId ? Str(messageId) : CString())
{
}

// Side 1 makes the fixed date the latest one allowed, side 0 the earliest; the fixed date itself
// passes on both sides. A fixed date with day number 0 switches the rule off.
int CFixedDateRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!changed || changed != m_a || !Valid(m_a) || m_fixed.Value().GetDayNumber() == 0)
        return 1;
    const int order = m_a->GetDate().CompareOrder(m_fixed);
    const bool fails = m_nSide == 1 ? order > 0 : order < 0;
    if (!fails)
        return 1;
    if (!m_message.IsEmpty()) {
        message = m_message;
    } else {
        CDate fixed(m_fixed);
        CString fixedText = fixed.GetText();
        message.FormatMessage(m_nSide == 1 ? IDS_RULE_AFTER_FIXED : IDS_RULE_BEFORE_FIXED, LowerName(m_a).GetString(),
                              fixedText.GetString());
    }
    return 0;
}

// Warns only when everything needed is known: the event has a temple, the temple table knows its
// code and opening date, and the event's date is valid. Whatever is missing lets the rule pass.
int CTempleOpenRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!changed || changed != m_a || !m_a->GetTemple())
        return 1;
    // The person is given only for a baptism, which may have taken place outside a temple. The
    // builders pass null for endowment and sealings, so there the temple alone decides.
    if (m_person && !m_person->GetBaptism().GetHasTemple())
        return 1;
    const CTemple* temple = FindTempleByCode(m_a->GetTemple()->GetCode());
    if (!temple || !Valid(m_a) || temple->GetOpeningDate().Value().GetDayNumber() == 0)
        return 1;
    if (temple->WasOpenOn(m_a->GetDate()))
        return 1;
    message.FormatMessage(IDS_RULE_TEMPLE_CLOSED, m_a->GetName().GetString(), temple->GetName().GetString());
    return 0;
}

// Looks at whichever event changed and keeps no event of its own, so one rule serves the whole
// list. A span of 10 years still passes: 1850/1860 is accepted, 1850/1861 is too wide and
// 1850/1849 runs backwards.
int CDateRangeRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!changed)
        return 1;
    const CDate& date = changed->GetDate();
    // Only an either-or date is checked: from-to and between say a span.
    if (IsRangeQualifier(date.Value().GetQualifier()) || date.GetYear() == 0 || date.GetYear2() == 0)
        return 1;
    const int span = date.GetYear2() - date.GetYear();
    if (span > 10) {
        message = Str(IDS_RULE_RANGE_TOO_WIDE);
        return 0;
    }
    if (span < 0) {
        message = Str(IDS_RULE_RANGE_BACKWARDS);
        return 0;
    }
    return 1;
}

// Passes at once when the baptism has a temple or no place text. Otherwise the inherited order
// check runs first, so its message wins over the one for a child's or infant's baptism.
int CLiveBaptismOrderRule::Check(const CKyvEvent* changed, CString& message) const
{
    if (!m_person || m_person->GetBaptism().GetHasTemple() || !m_second || !m_first ||
        m_first->GetPlace().GetText().IsEmpty())
        return 1;
    if (!CEventOrderRule::Check(changed, message))
        return 0;
    // Asked only when the baptism itself changed; a change to the death or burial date should not
    // bring up a warning about the baptism's wording.
    if (changed == m_first) {
        CDate date(m_first->GetDate());
        const CString shown = date.GetDisplayString();
        // The special date is recognised by its shown text, without regard to case, so these two
        // strings must stay equal to what GetDisplayString() gives for it.
        if (shown.CompareNoCase(Str(IDS_RULE_BAPTISM_CHILD)) == 0 ||
            shown.CompareNoCase(Str(IDS_RULE_BAPTISM_INFANT)) == 0) {
            message = Str(IDS_RULE_LIVE_BAPTISM);
            return 0;
        }
    }
    return 1;
}

// Stops at the first failure, so when several rules fail, the order in which the builders added
// them decides which warning appears. An empty list passes.
int CEditRuleList::Check(const CKyvEvent* changed, CString& message) const
{
    for (const auto& rule : m_rules)
        if (!rule->Check(changed, message))
            return 0;
    return 1;
}

// Frees the records whose events the rules point at. The builders empty the rule list just before,
// so no rule is left with a pointer into a freed record.
void RuleRelatives::Clear()
{
    parents.reset();
    father.reset();
    mother.reset();
    previousSibling.reset();
    nextSibling.reset();
    husband.reset();
    wife.reset();
    children.clear();
}

// ---- Builders -----------------------------------------------------------

namespace {

// Null stands for both no number and a failed load, so callers need one test. The object is freed
// on the failure path too.
std::unique_ptr<CIndividual> LoadPerson(LONG number)
{
    if (number <= 0)
        return nullptr;
    std::unique_ptr<CIndividual> person(new CIndividual);
    if (!person->Load(number))
        return nullptr;
    return person;
}

// Gives an empty list for a marriage without a record number. The order matters:
// BuildIndividualRules takes the neighbours in it as previous and next sibling.
std::vector<int32_t> ChildrenOf(LONG marriage)
{
    std::vector<int32_t> children;
    if (marriage > 0)
        K5_GetRelationList(children, kRelChildren, 0, marriage, 0);
    return children;
}

// Month and day 0 leave a bare year, used as the lower bound in NotBeforeYear.
CDate YearOnly(int year)
{
    CDate date;
    date.SetFromParts(year, 0, 0);
    return date;
}

// Lets the builders write each limit in reading order and turns it into the side number of the
// rule class. The list owns the new rules; this object only keeps a reference to it and may go
// before it.
class RuleMaker {
public:
    explicit RuleMaker(CEditRuleList& list) : m_list(list) {}
    void Order(const CKyvEvent* a, const CKyvEvent* b, UINT id = 0)
    {
        m_list.Add(new COrderRuleItem(new CEventOrderRule(a, b, id, 0)));
    }
    void YearsAfter(const CKyvEvent* a, int years, const CKyvEvent* b, UINT id)   // a + n y <= b
    {
        m_list.Add(new CYearOffsetRule(a, b, years, id, 1));
    }
    void YearsBefore(const CKyvEvent* a, const CKyvEvent* b, int years, UINT id)  // a <= b + n y
    {
        m_list.Add(new CYearOffsetRule(a, b, years, id, 0));
    }
    // a + days <= b: with 280, a sibling born 279 days after the one before brings the warning.
    void DaysAfter(const CKyvEvent* a, int days, const CKyvEvent* b, UINT id) { m_list.Add(new CDayOffsetRule(a, b, days, id, 1)); }
    // a <= b + days: a may follow b, but by no more than the given days.
    void DaysBefore(const CKyvEvent* a, const CKyvEvent* b, int days, UINT id) { m_list.Add(new CDayOffsetRule(a, b, days, id, 0)); }
    // A date of today passes; only a later one fails.
    void NotAfter(const CKyvEvent* a, const CDate& today) { m_list.Add(new CFixedDateRule(a, today, 1, IDS_RULE_IN_FUTURE)); }
    // The last 0 is the message id, so the warning is built from the event's name and this year.
    void NotBeforeYear(const CKyvEvent* a, int year) { m_list.Add(new CFixedDateRule(a, YearOnly(year), 0, 0)); }
    void TempleOpen(const CKyvEvent* a, const CIndividual* person) { m_list.Add(new CTempleOpenRule(a, person)); }
    void Add(CEditRule* rule) { m_list.Add(rule); }

private:
    CEditRuleList& m_list;
};

} // namespace

void BuildIndividualRules(CEditRuleList& list, RuleRelatives& rel, const CIndividual& I, const CMarriage* M,
                          const CDate& today)
{
    // The list goes first, because its rules point into the records that rel.Clear() frees.
    list.Clear();
    rel.Clear();
    // The chosen parents' marriage takes precedence over the other one. With 0 in both there are
    // no parents, and therefore no siblings either.
    const LONG parentsNumber = I.m_nChosenParents ? I.m_nChosenParents : I.m_nParentsMarriage;
    if (parentsNumber > 0) {
        rel.parents.reset(new CMarriage);
        // A failed load drops the object, so from here on a non-null rel.parents means a loaded
        // marriage.
        if (!rel.parents->Load(parentsNumber))
            rel.parents.reset();
    }
    if (rel.parents) {
        rel.father = LoadPerson(rel.parents->m_nHusband);
        rel.mother = LoadPerson(rel.parents->m_nWife);
        const std::vector<int32_t> children = ChildrenOf(parentsNumber);
        // Starts one past the end, for a person who is not in the list. With three children and no
        // match, position stays 3: the last child becomes the previous sibling and there is no
        // next one.
        int position = (int)children.size();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] == I.GetRecordNumber())
                position = (int)i;
        if (position > 0)
            rel.previousSibling = LoadPerson(children[position - 1]);
        if (position + 1 < (int)children.size())
            rel.nextSibling = LoadPerson(children[position + 1]);
    }
    RuleMaker r(list);
    const CKyvEvent *birth = &I.GetBirth(), *chr = &I.GetChristening(), *death = &I.GetDeath(),
                    *burial = &I.GetBurial(), *bapt = &I.GetBaptism(), *endow = &I.GetEndowment(),
                    *sealP = &I.GetSealingToParents();
    r.Add(new CDateRangeRule);
    if (rel.parents) {
        r.Order(&rel.parents->GetMarriageEvent(), birth, IDS_RULE_PARENTS_MARRIAGE);
        r.Order(&rel.parents->GetMarriageEvent(), chr, IDS_RULE_PARENTS_MARRIAGE);
    }
    // Each limit is set against both the birth and the christening of the parent. A rule without
    // two valid dates passes, so one known date is enough for a warning.
    if (const CIndividual* f = rel.father.get()) {
        // The order rules stand before the 12-year rules on purpose: a parent born after the child
        // breaks both, and the first failure supplies the message.
        r.Order(&f->GetBirth(), birth, IDS_RULE_PARENT_BORN_AFTER);
        r.Order(&f->GetChristening(), birth, IDS_RULE_PARENT_BORN_AFTER);
        r.YearsAfter(&f->GetBirth(), 12, birth, IDS_RULE_PARENT_TOO_YOUNG);
        r.YearsAfter(&f->GetChristening(), 12, birth, IDS_RULE_PARENT_TOO_YOUNG);
        // In bare years, a father born in 1800 and a child born in 1870 pass; 1871 brings the
        // warning.
        r.YearsBefore(birth, &f->GetBirth(), 70, IDS_RULE_FATHER_TOO_OLD);
        r.YearsBefore(birth, &f->GetChristening(), 70, IDS_RULE_FATHER_TOO_OLD);
        r.YearsBefore(chr, &f->GetBirth(), 70, IDS_RULE_FATHER_TOO_OLD);
        r.YearsBefore(chr, &f->GetChristening(), 70, IDS_RULE_FATHER_TOO_OLD);
        r.DaysBefore(birth, &f->GetDeath(), 280, IDS_RULE_AFTER_FATHER_DEATH);
    }
    if (const CIndividual* m = rel.mother.get()) {
        r.Order(&m->GetBirth(), birth, IDS_RULE_PARENT_BORN_AFTER);
        r.Order(&m->GetChristening(), birth, IDS_RULE_PARENT_BORN_AFTER);
        r.YearsAfter(&m->GetBirth(), 12, birth, IDS_RULE_PARENT_TOO_YOUNG);
        r.YearsAfter(&m->GetChristening(), 12, birth, IDS_RULE_PARENT_TOO_YOUNG);
        r.YearsBefore(birth, &m->GetBirth(), 52, IDS_RULE_MOTHER_TOO_OLD);
        r.YearsBefore(birth, &m->GetChristening(), 52, IDS_RULE_MOTHER_TOO_OLD);
        r.YearsBefore(chr, &m->GetBirth(), 52, IDS_RULE_MOTHER_TOO_OLD);
        r.YearsBefore(chr, &m->GetChristening(), 52, IDS_RULE_MOTHER_TOO_OLD);
    }
    // Order before distance again: a previous sibling born later than this person also fails the
    // 280-day rule and would otherwise get the wrong message.
    if (const CIndividual* s = rel.previousSibling.get()) {
        r.Order(&s->GetBirth(), birth, IDS_RULE_SIBLING_AFTER);
        r.DaysAfter(&s->GetBirth(), 280, birth, IDS_RULE_SIBLING_TOO_CLOSE);
    }
    if (const CIndividual* s = rel.nextSibling.get()) {
        r.Order(birth, &s->GetBirth(), IDS_RULE_SIBLING_BEFORE);
        r.DaysAfter(birth, 280, &s->GetBirth(), IDS_RULE_NEXT_SIBLING_CLOSE);
    }
    r.NotAfter(birth, today);
    for (const CKyvEvent* later : {chr, death, burial, bapt, endow})
        r.Order(birth, later);
    if (M) {
        r.Order(birth, &M->GetMarriageEvent());
        r.Order(birth, &M->GetSealingToSpouse());
    }
    r.NotAfter(chr, today);
    r.YearsBefore(chr, birth, 8, IDS_RULE_LATE_CHRISTENING);
    for (const CKyvEvent* later : {death, burial, bapt, endow})
        r.Order(chr, later);
    if (M) {
        r.Order(chr, &M->GetMarriageEvent());
        r.Order(chr, &M->GetSealingToSpouse());
    }
    r.NotAfter(death, today);
    r.YearsBefore(death, birth, 110, IDS_RULE_DIED_TOO_OLD);
    r.YearsBefore(death, chr, 110, IDS_RULE_DIED_TOO_OLD);
    r.Order(death, burial);
    r.NotAfter(burial, today);
    r.YearsBefore(burial, birth, 110, IDS_RULE_BURIED_TOO_OLD);
    r.YearsBefore(burial, chr, 110, IDS_RULE_BURIED_TOO_OLD);
    // A burial may follow the death by up to one year before the warning comes.
    r.YearsBefore(burial, death, 1, IDS_RULE_LATE_BURIAL);
    r.NotAfter(bapt, today);
    // Handing over the person limits this check to a baptism that has a temple.
    r.TempleOpen(bapt, &I);
    r.YearsAfter(birth, 8, bapt, IDS_RULE_BAPTISM_TOO_YOUNG);
    r.Order(bapt, endow);
    r.NotBeforeYear(bapt, 1829);
    // The live rules put the baptism before death and burial and pass for a temple baptism. The
    // two temple rules after them get the same events the other way round, with death or burial
    // first.
    r.Add(new COrderRuleItem(new CLiveBaptismOrderRule(&I, bapt, death)));
    r.Add(new COrderRuleItem(new CLiveBaptismOrderRule(&I, bapt, burial)));
    r.Add(new COrderRuleItem(new CTempleBaptismOrderRule(&I, death, bapt, 0)));
    r.Add(new COrderRuleItem(new CTempleBaptismOrderRule(&I, burial, bapt, 0)));
    r.NotAfter(endow, today);
    r.TempleOpen(endow, nullptr);
    r.NotBeforeYear(endow, 1845);
    r.NotAfter(sealP, today);
    r.TempleOpen(sealP, nullptr);
    r.NotBeforeYear(sealP, 1846);
}

// The rules point at the events of M itself, so M must not move or be freed while the list is
// used. Children's rules do not depend on the spouses and are added even when a spouse is missing.
void BuildMarriageRules(CEditRuleList& list, RuleRelatives& rel, const CMarriage& M, const CDate& today)
{
    list.Clear();
    rel.Clear();
    rel.husband = LoadPerson(M.m_nHusband);
    rel.wife = LoadPerson(M.m_nWife);
    // A child that does not load is left out. Moving the pointer into the vector does not move the
    // record, so addresses of its events stay good.
    for (int32_t child : ChildrenOf(M.GetRecordNumber()))
        if (std::unique_ptr<CIndividual> c = LoadPerson(child))
            rel.children.push_back(std::move(c));
    RuleMaker r(list);
    const CKyvEvent *marriage = &M.GetMarriageEvent(), *sealS = &M.GetSealingToSpouse();
    // This whole block needs both spouses; with one of them missing, only the children's rules
    // remain.
    if (const CIndividual *H = rel.husband.get(), *W = rel.wife.get(); H && W) {
        // Birth and christening of both spouses, so each loop over this array adds four rules and
        // any one valid date can give the warning.
        const CKyvEvent* born[] = {&H->GetBirth(), &H->GetChristening(), &W->GetBirth(), &W->GetChristening()};
        r.Add(new CDateRangeRule);
        r.NotAfter(marriage, today);
        r.Order(marriage, sealS);
        for (const CKyvEvent* b : born)
            r.Order(b, marriage, IDS_RULE_SPOUSE_BORN_AFTER);
        r.Order(marriage, &H->GetDeath(), IDS_RULE_SPOUSE_DIED_BEFORE);
        r.Order(marriage, &W->GetDeath(), IDS_RULE_SPOUSE_DIED_BEFORE);
        for (const CKyvEvent* b : born)
            r.YearsAfter(b, 12, marriage, IDS_RULE_SPOUSE_TOO_YOUNG);
        // In bare years, a spouse born in 1800 may marry in 1860 without a warning, but not in
        // 1861.
        for (const CKyvEvent* b : born)
            r.YearsBefore(marriage, b, 60, IDS_RULE_SPOUSE_TOO_OLD);
        r.NotAfter(sealS, today);
        for (const CKyvEvent* b : born)
            r.Order(b, sealS, IDS_RULE_SEALED_BEFORE_BORN);
        r.NotBeforeYear(sealS, 1845);
        r.TempleOpen(sealS, nullptr);
        r.YearsAfter(&H->GetBirth(), 12, sealS, IDS_RULE_SEALED_TOO_YOUNG);
        r.YearsAfter(&W->GetBirth(), 12, sealS, IDS_RULE_SEALED_TOO_YOUNG);
    }
    for (const auto& child : rel.children) {
        r.Order(marriage, &child->GetBirth(), IDS_RULE_PARENTS_MARRIAGE);
        r.Order(marriage, &child->GetChristening(), IDS_RULE_PARENTS_MARRIAGE);
    }
}
