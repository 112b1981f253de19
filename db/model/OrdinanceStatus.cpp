// db/model/OrdinanceStatus.cpp
// Presumed death, ordinance status and the event shown in lists (see the
// header; keeps (1) to (3)).
#include "db/model/OrdinanceStatus.h"

#include <windows.h>

#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordAccess.h"
#include "db/model/ModelUtilities.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"

#include <vector>

namespace {

// Status words of a date (the date library's ordinance status codes).
const int kStatusDead = 6;
const int kStatusDeceased = 7;

// Spans of years after a reference date beyond which a person counts as
// deceased, by where the reference date was found.
const int kSpanOwnBirth = 110;
const int kSpanOwnMarriage = 95;
const int kSpanSpouseBirth = 120;
const int kSpanChildBirth = 95;
const int kSpanParentsMarriage = 110;
const int kSpanParentBirth = 200;
const int kSpanSiblingBirth = 130;
// Age below which baptism and endowment are not needed.
const int kChildAge = 8;
// Years after birth within which a living parent blocks a sealing.
const int kParentCheckSpan = 95;

bool HasYear(const CDate& date) { return date.GetYear() != 0; }

bool HasDeathStatus(const CDate& date)
{
    int status = date.Value().GetStatus();
    return status == kStatusDead || status == kStatusDeceased;
}

// True when the date, its year advanced by `years` (day and month kept),
// lies after today. A year the date library refuses is compared by years.
// Today's date, made again once the system clock has moved on by a
// second: a list of everyone asks for it for every person, and reading the
// time of day with the runtime's time() and building a date from it cost
// more than the rest of the test.
const CDate& Today()
{
    const ULONGLONG kSecond = 10000000;   // FILETIME units (100 ns)
    thread_local CDate today;
    thread_local ULONGLONG madeAt = 0;
    thread_local bool made = false;
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const ULONGLONG now = (ULONGLONG)ft.dwHighDateTime << 32 | ft.dwLowDateTime;
    if (!made || now - madeAt >= kSecond || now < madeAt) {
        today = CDate();
        today.SetToday();
        madeAt = now;
        made = true;
    }
    return today;
}

bool IsLaterThanTodayAfter(const CDate& date, int years)
{
    const CDate& today = Today();
    CDate moved(date);
    if (moved.SetYear(date.GetYear() + years) != 0)
        return date.GetYear() + years > today.GetYear();
    return moved.CompareExact(today) == 1;
}

// Later of two dates; dates that cannot be compared count as equal.
bool IsEarlier(const CDate& a, const CDate& b) { return a.CompareExact(b) == -1; }

// The birth date, else the christening date, with a year; null without.
const CDate* BirthOrChristening(const CIndividual& person)
{
    if (HasYear(person.GetBirth().GetDate()))
        return &person.GetBirth().GetDate();
    if (HasYear(person.GetChristening().GetDate()))
        return &person.GetChristening().GetDate();
    return nullptr;
}

bool LoadIndividual(LONG rin, CIndividual& out)
{
    return rin > 0 && LoadRecord(rin, kKindIndividual, &out, 0) == 1;
}

bool LoadMarriage(LONG mrin, CMarriage& out)
{
    return mrin > 0 && LoadRecord(mrin, kKindMarriage, &out, 0) == 1;
}

// The numbers of a relation, at most `count` of them (3).
std::vector<int32_t> Related(int number, Relation relation, int count)
{
    std::vector<int32_t> numbers;
    if (count > 0)
        RecordStore().GetRelation(number, relation, count, numbers);
    if ((int)numbers.size() > count)
        numbers.resize(count);
    return numbers;
}

// The earliest birth-or-christening date among the children of the
// families; false when none has a year.
bool EarliestChildBirth(const std::vector<int32_t>& families, CDate& earliest)
{
    bool found = false;
    for (int32_t mrin : families) {
        CMarriage family;
        if (!LoadMarriage(mrin, family))
            continue;
        int count = family.m_nChildCount >= 0 ? family.m_nChildCount
                                              : RecordStore().GetRelationCount(mrin, kRelChildren, 0);
        for (int32_t rin : Related(mrin, kRelChildren, count)) {
            CIndividual child;
            if (!LoadIndividual(rin, child))
                continue;
            const CDate* born = BirthOrChristening(child);
            if (born && (!found || IsEarlier(*born, earliest))) {
                earliest = *born;
                found = true;
            }
        }
    }
    return found;
}

// Finds the reference date and span of the presumed-death rule; false when
// nothing in the family gives one.
bool FindDeathReference(const CIndividual& person, CDate& reference, int& span)
{
    if (const CDate* born = BirthOrChristening(person)) {
        reference = *born;
        span = kSpanOwnBirth;
        return true;
    }
    const int rin = person.GetRecordNumber();

    std::vector<int32_t> own = Related(rin, kRelMarriages, RecordStore().GetRelationCount(rin, kRelSpouses, 1));
    for (int32_t mrin : own) {
        CMarriage family;
        if (!LoadMarriage(mrin, family))
            continue;
        if (HasYear(family.GetMarriageEvent().GetDate())) {
            reference = family.GetMarriageEvent().GetDate();
            span = kSpanOwnMarriage;
            return true;
        }
        CIndividual spouse;
        if (LoadIndividual(person.GetSexLetter() == 'M' ? family.m_nWife : family.m_nHusband, spouse)) {
            if (const CDate* born = BirthOrChristening(spouse)) {
                reference = *born;
                span = kSpanSpouseBirth;
                return true;
            }
        }
    }
    if (EarliestChildBirth(own, reference)) {
        span = kSpanChildBirth;
        return true;
    }

    std::vector<int32_t> parents = Related(rin, kRelParents, RecordStore().GetRelationCount(rin, kRelFather, 1));
    for (int32_t mrin : parents) {
        CMarriage family;
        if (!LoadMarriage(mrin, family))
            continue;
        if (HasYear(family.GetMarriageEvent().GetDate())) {
            reference = family.GetMarriageEvent().GetDate();
            span = kSpanParentsMarriage;
            return true;
        }
        for (LONG parent : { (LONG)family.m_nHusband, (LONG)family.m_nWife }) {
            CIndividual p;
            if (!LoadIndividual(parent, p))
                continue;
            if (const CDate* born = BirthOrChristening(p)) {
                reference = *born;
                span = kSpanParentBirth;
                return true;
            }
        }
    }
    if (EarliestChildBirth(parents, reference)) {
        span = kSpanSiblingBirth;
        return true;
    }
    return false;
}

// Death reference of a person for the sealing to spouse: the death date
// when it has a year or holds Dead or Deceased, else the burial date with a
// year. Null without one.
const CDate* SpouseDeathReference(const CIndividual& person)
{
    const CDate& death = person.GetDeath().GetDate();
    if (HasYear(death) || HasDeathStatus(death))
        return &death;
    if (HasYear(person.GetBurial().GetDate()))
        return &person.GetBurial().GetDate();
    return nullptr;
}

// Died within the last year: a death reference with a year, plus one year,
// after today.
bool DiedWithinAYear(const CDate* death)
{
    return death && HasYear(*death) && IsLaterThanTodayAfter(*death, 1);
}

int Result(int cls, int value, int& code)
{
    code = value;
    return cls;
}

int SealingToSpouseStatus(const CIndividual& person, const CMarriage* family, int& code)
{
    const LONG rin = person.GetRecordNumber();
    LONG spouseRin = 0;
    if (family)
        spouseRin = family->m_nHusband == rin ? family->m_nWife : family->m_nHusband;
    if (!family || spouseRin == 0)
        return Result(kOrdinanceCannotSubmit, 8, code);
    const CMarriageEvent& marriage = family->GetMarriageEvent();
    if (!HasYear(marriage.GetDate()) || marriage.GetPlace().IsEmpty())
        return Result(kOrdinanceCannotSubmit, 14, code);
    if (!IsLaterThanTodayAfter(marriage.GetDate(), kSpanOwnMarriage))
        return Result(kOrdinanceMaySubmit, 0, code);
    if (!IsPresumedDeceased(CIndividual(person)))
        return Result(kOrdinanceCannotSubmit, 16, code);
    const CDate* ownDeath = SpouseDeathReference(person);
    if (DiedWithinAYear(ownDeath))
        return Result(kOrdinanceCannotSubmit, 2, code);

    CIndividual spouse;
    if (!LoadIndividual(spouseRin, spouse))
        return Result(kOrdinanceCannotSubmit, 8, code);   // a spouse that cannot be read is none
    if (GetPrimaryName(spouse).IsEmpty())
        return Result(kOrdinanceCannotSubmit, 13, code);
    if (!IsPresumedDeceased(spouse))
        return Result(kOrdinanceCannotSubmit, 19, code);
    const CDate* spouseDeath = SpouseDeathReference(spouse);
    if (DiedWithinAYear(spouseDeath))
        return Result(kOrdinanceCannotSubmit, 2, code);
    if (!ownDeath || !HasYear(*ownDeath))
        return Result(kOrdinanceMaySubmit, 2, code);
    if (!spouseDeath || !HasYear(*spouseDeath))
        return Result(kOrdinanceMaySubmit, 3, code);
    return Result(kOrdinanceMaySubmit, 0, code);
}

// What the four life events tell the individual ordinances.
struct LifeFacts {
    bool placeKnown = false;     // one of birth, christening, death, burial has a place
    const CDate* birth = nullptr;   // birth, else christening, with a year
    CDate death;                 // death reference
    bool hasDeath = false;
    bool deathHasYear = false;
    bool deadByAge = false;      // no death year, born 110 or more years ago
};

LifeFacts CollectLifeFacts(const CIndividual& person)
{
    LifeFacts f;
    const CKyvEvent* events[] = { &person.GetBirth(), &person.GetChristening(), &person.GetDeath(),
                                  &person.GetBurial() };
    // The reasons' table speaks of a place on any of the four events (a
    // burial place without a date counts), so the place is looked for on
    // every event, dated or not.
    for (const CKyvEvent* e : events)
        if (!e->GetPlace().IsEmpty())
            f.placeKnown = true;
    f.birth = BirthOrChristening(person);
    const CDate& death = person.GetDeath().GetDate();
    if (HasYear(death) || HasDeathStatus(death)) {
        f.death = death;
        f.hasDeath = true;
        f.deathHasYear = HasYear(death);
    }
    if (!f.deathHasYear && HasYear(person.GetBurial().GetDate())) {
        f.death = person.GetBurial().GetDate();
        f.hasDeath = f.deathHasYear = true;
    }
    if (f.birth && !f.deathHasYear && !IsLaterThanTodayAfter(*f.birth, kSpanOwnBirth)) {
        f.deadByAge = true;
        f.death = *f.birth;
        f.death.SetYear(f.birth->GetYear() + kSpanOwnBirth);
        f.hasDeath = f.deathHasYear = true;
    }
    return f;
}

// How a parent's own baptism status blocks the sealing to parents: code
// `diedCode` when the parent died within a year, `livingCode` when presumed
// living and the individual was born less than 95 years ago; 0 otherwise.
int ParentBlock(LONG parent, const LifeFacts& f, int diedCode, int livingCode)
{
    int parentCode = 0;
    if (GetOrdinanceStatusByRin(parent, 0, kOrdinanceBaptism, parentCode) != kOrdinanceCannotSubmit)
        return 0;
    if (parentCode == 2)
        return diedCode;
    if (parentCode == 16 && f.birth && IsLaterThanTodayAfter(*f.birth, kParentCheckSpan))
        return livingCode;
    return 0;
}

int IndividualOrdinanceStatus(const CIndividual& person, const CMarriage* parents, int kind, int& code)
{
    const LifeFacts f = CollectLifeFacts(person);
    if (kind != kOrdinanceSealingToParents && f.birth) {
        bool childNow = IsLaterThanTodayAfter(*f.birth, kChildAge);
        CDate grown(*f.birth);
        bool childAtDeath = f.deathHasYear && grown.SetYear(f.birth->GetYear() + kChildAge) == 0 &&
                            grown.CompareExact(f.death) == 1;
        if (childNow || childAtDeath)
            return Result(kOrdinanceDoneOrNotNeeded, 1, code);
    }
    char sex = person.GetSexLetter();
    if (sex != 'M' && sex != 'F')
        return Result(kOrdinanceCannotSubmit, 10, code);
    if (!f.hasDeath)
        return Result(kOrdinanceCannotSubmit, 16, code);
    if (!f.deadByAge && DiedWithinAYear(&f.death))
        return Result(kOrdinanceCannotSubmit, 2, code);
    if (!f.placeKnown)
        return Result(kOrdinanceCannotSubmit, 1, code);
    const int mayCode = f.deathHasYear ? 0 : 2;
    if (kind != kOrdinanceSealingToParents)
        return Result(kOrdinanceMaySubmit, mayCode, code);

    if (!parents || parents->m_nHusband == 0)
        return Result(kOrdinanceCannotSubmit, 3, code);
    CIndividual father;
    if (!LoadIndividual(parents->m_nHusband, father))
        return Result(kOrdinanceCannotSubmit, 3, code);   // a father that cannot be read is none
    if (GetPrimaryName(father).IsEmpty())
        return Result(kOrdinanceCannotSubmit, 11, code);
    if (int block = ParentBlock(parents->m_nHusband, f, 5, 17))
        return Result(kOrdinanceCannotSubmit, block, code);
    if (parents->m_nWife)
        if (int block = ParentBlock(parents->m_nWife, f, 6, 18))
            return Result(kOrdinanceCannotSubmit, block, code);
    return Result(kOrdinanceMaySubmit, mayCode, code);
}

} // namespace

int IsPresumedDeceased(const CIndividual& individual)
{
    if (!IsEmpty(&individual.GetDeath()) || !IsEmpty(&individual.GetBurial()))
        return 1;
    CDate reference;
    int span = 0;
    if (!FindDeathReference(individual, reference, span))
        return 0;
    return IsLaterThanTodayAfter(reference, span) ? 0 : 1;
}

int GetOrdinanceStatus(const CIndividual& individual, const CMarriage* family, int kind, int& code)
{
    code = 0;
    const CBaptism& baptism = individual.GetBaptism();
    const CKyvEvent* own = nullptr;
    switch (kind) {
    case kOrdinanceBaptism: own = &baptism; break;
    case kOrdinanceEndowment: own = &individual.GetEndowment(); break;
    case kOrdinanceSealingToParents: own = &individual.GetSealingToParents(); break;
    case kOrdinanceSealingToSpouse: own = family ? &family->GetSealingToSpouse() : nullptr; break;
    default: return Result(kOrdinanceCannotSubmit, 0, code);   // no such ordinance
    }
    if (own && own->GetOrdinanceState() > 0)
        return Result(kOrdinanceDoneOrNotNeeded, 3, code);
    if (kind == kOrdinanceBaptism && individual.GetEndowment().GetOrdinanceState() > 0)
        return Result(kOrdinanceDoneOrNotNeeded, 2, code);
    if (kind == kOrdinanceEndowment && baptism.GetOrdinanceState() == 1)
        return Result(kOrdinanceDoneOrNotNeeded, baptism.IsStillbornStatus() ? 4 : 1, code);
    if (kind == kOrdinanceSealingToParents && baptism.IsStillbornStatus())
        return Result(kOrdinanceDoneOrNotNeeded, 4, code);
    if (GetPrimaryName(individual).IsEmpty())
        return Result(kOrdinanceCannotSubmit, 15, code);
    if (kind == kOrdinanceSealingToSpouse)
        return SealingToSpouseStatus(individual, family, code);
    return IndividualOrdinanceStatus(individual, family, kind, code);
}

int GetOrdinanceStatusForCouple(const CIndividual& individual, LONG marriage, int kind, int& code)
{
    if (marriage == 0 || kind == kOrdinanceBaptism || kind == kOrdinanceEndowment)
        return GetOrdinanceStatus(individual, nullptr, kind, code);
    CMarriage family;
    if (!LoadMarriage(marriage, family)) {
        code = 0;
        return kOrdinanceNotLoaded;
    }
    return GetOrdinanceStatus(individual, &family, kind, code);
}

int GetOrdinanceStatusOfIndividual(const CIndividual& individual, LONG marriage, int kind, int& code)
{
    const CIndividual copy(individual);
    if (marriage == 0 || kind == kOrdinanceBaptism || kind == kOrdinanceEndowment)
        return GetOrdinanceStatus(copy, nullptr, kind, code);
    return GetOrdinanceStatusForCouple(copy, marriage, kind, code);
}

int GetOrdinanceStatusByRin(LONG individual, LONG marriage, int kind, int& code)
{
    CIndividual person;
    if (!LoadIndividual(individual, person)) {
        code = 0;
        return kOrdinanceNotLoaded;
    }
    return GetOrdinanceStatusOfIndividual(person, marriage, kind, code);
}

// ---- The event shown in lists ------------------------------------------------

namespace {

bool Qualifies(const CKyvEvent& e, bool statusWillDo)
{
    if (IsEmpty(&e))
        return false;
    return HasYear(e.GetDate()) || (statusWillDo && e.GetDate().HasStatus());
}

// The first marriage, in the family file's order, whose marriage event is
// recorded with a year; copied into out.
bool FirstDatedMarriage(const CIndividual& person, CMarriage& out)
{
    const int rin = person.GetRecordNumber();
    int count = person.m_nMarriageCount >= 0 ? person.m_nMarriageCount
                                             : RecordStore().GetRelationCount(rin, kRelSpouses, 1);
    for (int32_t mrin : Related(rin, kRelMarriages, count))
        if (LoadMarriage(mrin, out) && Qualifies(out.GetMarriageEvent(), false))
            return true;
    return false;
}

} // namespace

wchar_t GetDisplayEventDate(LONG individual, CString& text, CString* place, int includeMarriages)
{
    text.Empty();
    if (place)
        place->Empty();
    // The individual is read afresh on every call: a kept copy would show
    // an event as it was before the record was last changed.
    CIndividual person;
    if (!LoadIndividual(individual, person))
        return 0;

    const CKyvEvent* chosen = nullptr;
    UINT abbreviation = 0;
    wchar_t letter = 0;
    CMarriage marriage;
    if (Qualifies(person.GetBirth(), false)) {
        chosen = &person.GetBirth(), abbreviation = IDS_ABBREV_BIRTH, letter = L'b';
    } else if (Qualifies(person.GetChristening(), false)) {
        chosen = &person.GetChristening(), abbreviation = IDS_ABBREV_CHRISTENING, letter = L'c';
    } else if (includeMarriages && FirstDatedMarriage(person, marriage)) {
        chosen = &marriage.GetMarriageEvent(), abbreviation = IDS_ABBREV_MARRIAGE, letter = L'm';
    } else if (Qualifies(person.GetDeath(), true)) {
        chosen = &person.GetDeath(), abbreviation = IDS_ABBREV_DEATH, letter = L'd';
    } else if (Qualifies(person.GetBurial(), false)) {
        chosen = &person.GetBurial(), abbreviation = IDS_ABBREV_BURIAL, letter = L'u';
    } else {
        return 0;
    }
    if (int year = chosen->GetDate().GetYear()) {
        CString word;
        word.LoadString(abbreviation);
        UniCStringLower(word);
        text.Format(L"%s.%d", (LPCWSTR)word, year);
    }
    if (place)
        *place = chosen->GetPlace().GetText();
    return letter;
}

int IsOrdinanceEmpty(const COrdinance& ordinance)
{
    const CTemple* temple = ordinance.GetTemple();
    return !ordinance.GetDate().HasValue() && (!temple || temple->GetCode().IsEmpty()) ? 1 : 0;
}
