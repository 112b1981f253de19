// collect/PossibleProblems.cpp
// See PossibleProblems.h. Keeps its invariants (1)-(4).
#include "collect/PossibleProblems.h"

#include "afx/AfxString.h"
#include "afx/ByteOrder.h"
#include "base/CoreServices.h"
#include "collect/ListCollect.h"
#include "dates/GregorianDate.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/PersonObject.h"
#include "db/model/RecordKinds.h"
#include "db/model/Temple.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "lang/ids/listcollect.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace {

// The texts of the slots; 0 for the slots no check sets.
const UINT kSlotText[kProblemSlots] = {
    IDS_PRB_BIRTH_CHR, IDS_PRB_BIRTH_DEATH, IDS_PRB_BIRTH_BURIAL, IDS_PRB_BIRTH_BAPTISM,   // 0-3
    IDS_PRB_BIRTH_ENDOWMENT, IDS_PRB_BIRTH_SEALING, IDS_PRB_CHR_DEATH, IDS_PRB_CHR_BURIAL,   // 4-7
    IDS_PRB_CHR_BAPTISM, IDS_PRB_CHR_ENDOWMENT, IDS_PRB_CHR_SEALING, IDS_PRB_DEATH_BURIAL,   // 8-11
    IDS_PRB_BAPTISM_ENDOWMENT, IDS_PRB_BAPTISM_EARLY, IDS_PRB_ENDOWMENT_EARLY, IDS_PRB_SEALING_EARLY,   // 12-15
    IDS_PRB_BAPTISM_FUTURE, IDS_PRB_ENDOWMENT_FUTURE, IDS_PRB_SEALING_FUTURE, IDS_PRB_MARRIED_BEFORE_BIRTH,   // 16-19
    IDS_PRB_SPOUSE_SEALING_EARLY, IDS_PRB_SPOUSE_SEALING_1842, IDS_PRB_SPOUSE_SEALING_FUTURE,   // 20-22
    IDS_PRB_MARRIAGE_ORDER, IDS_PRB_CHILD_ORDER, IDS_PRB_PARENT_AGE, IDS_PRB_SPOUSE_AGES,   // 23-26
    IDS_PRB_ENDOWMENT_TEMPLE, IDS_PRB_SEALING_TEMPLE, IDS_PRB_SPOUSE_TEMPLE, 0, 0, 0,   // 27-32
    IDS_PRB_EVENT_BEFORE_BIRTH, IDS_PRB_EVENT_AFTER_DEATH, 0, IDS_PRB_MEVENT_BEFORE,   // 33-36
    IDS_PRB_MEVENT_AFTER_DEATH, IDS_PRB_BAPTISM_BEFORE_8, 0, 0, 0, 0, 0,   // 37-43
    IDS_PRB_ENDOWMENT_BEFORE_8, IDS_PRB_SAME_SURNAME, IDS_PRB_BEFORE_PARENTS,   // 44-46
    IDS_PRB_MARRIED_BEFORE_12, IDS_PRB_CHRISTENED_LATE, IDS_PRB_CHILD_AFTER_DEATH,   // 47-49
};

// The slots whose findings name the families they were made in.
bool ListsFamilies(int slot)
{
    // A slot named here must get its list through Find or AddFamily, or its families line would
    // print without numbers. Slot 32 has no text, so ProblemLinesOf drops it before asking here.
    switch (slot) {
    case 19: case 20: case 21: case 22: case 24: case 25: case 26: case 29: case 32: case 49:
        return true;
    default:
        return false;
    }
}

const size_t kFamilyTextUnits = 63;   // a family-number text holds 63 characters

// A date as year, month, day of the Gregorian calendar (keeps (2)).
struct Ymd {
    // Zero stands for a missing part, so a default Ymd has no year and Order answers -2 for it.
    int y = 0, m = 0, d = 0;
    bool Whole() const { return y != 0 && m != 0 && d != 0; }
};

// The checks convert a date here once and then compare plain numbers, so the calendar a date was
// entered in plays no part in the later steps.
Ymd Of(const CDate& date)
{
    const GregorianDay g = ToGregorianDay(date);
    return Ymd{g.year, g.month, g.day};
}

// Just the year moves, so the result need not be a real day: 1892-02-29 plus 8 is 1900-02-29.
// Order compares the numbers and does not mind.
Ymd Plus(Ymd date, int years)
{
    date.y += years;
    return date;
}

// With month and day 0 on both sides Order decides by the year alone: YearOnly(1842) against
// YearOnly(1841) is 1, against YearOnly(1842) 0.
Ymd YearOnly(int year) { return Ymd{year, 0, 0}; }

// Goes from the year down and stops at the first part that differs. A part known on one side only,
// with the larger parts equal, makes the pair undecidable: 1850 against 1850-03-02 is -2, but 1850
// against 1851-03-02 is -1. Parts missing on both sides count as equal, so 1850-03 against 1850-03
// is 0.
int Order(const Ymd& a, const Ymd& b)
{
    if (a.y == 0 || b.y == 0)
        return -2;
    if (a.y == b.y && (a.m == 0) != (b.m == 0))
        return -2;
    // The day is weighed within the same month only: 1850-03 without a day against 1850-04-10 is
    // still -1, because the months decide it further down.
    if (a.y == b.y && a.m == b.m && (a.d == 0) != (b.d == 0))
        return -2;
    if (a.y != b.y)
        return a.y > b.y ? 1 : -1;
    if (a.m != b.m)
        return a.m > b.m ? 1 : -1;
    if (a.d != b.d)
        return a.d > b.d ? 1 : -1;
    return 0;
}

bool Valued(const CDate& d) { return d.HasValue(); }
// Stricter than Valued: a date that carries a status fails here though it has a value. The checks
// choose one of the two date by date, so swapping them changes which findings appear.
bool Plain(const CDate& d) { return d.HasValue() && !d.HasStatus(); }

// No code is handed on unless the event also says that it has a temple; IsTempleOpenOnDate then
// finds no temple and answers 1, so no finding arises.
CString TempleCodeOf(const CKyvEvent& ordinance)
{
    const CTemple* t = ordinance.GetTemple();
    return t && ordinance.GetHasTemple() ? t->GetCode() : CString();
}

// Whole years between two dates on their Gregorian days, either order.
int YearsApart(const Ymd& a, const Ymd& b)
{
    // An undecided pair (-2) also takes a as the earlier date, so the caller must rule that case
    // out first. The dates are rebuilt from their Gregorian parts so that both are measured in the
    // same form.
    const bool aFirst = Order(a, b) <= 0;
    const Ymd& lo = aFirst ? a : b;
    const Ymd& hi = aFirst ? b : a;
    CDate from, to;
    from.SetFromParts(lo.y, lo.m, lo.d);
    to.SetFromParts(hi.y, hi.m, hi.d);
    return std::abs(from.YearsUntil(to));
}

void AddFamily(ProblemFindings& f, int slot, int32_t mrin)
{
    // A full stop can only come from the closing dots, so it marks a list that is full and takes
    // no more numbers.
    std::wstring& list = f.families[slot];
    if (list.find(L'.') != std::wstring::npos)
        return;
    wchar_t item[24];
    swprintf(item, 24, list.empty() ? L"%ld" : L", %ld", (long)mrin);
    // Room for the dots is kept back each time. With 54 characters in the list, ", 123" (5) passes
    // as 8 < 9 and makes 59; with 55 it fails as 8 < 8, and the dots end the list at 58. The list
    // thus stays below 63 and the subtraction cannot wrap.
    if (wcslen(item) + 3 < kFamilyTextUnits - list.size())
        list += item;
    else
        list += L"...";
}

// Sets a slot to 1 and names the family.
void Find(ProblemFindings& f, int slot, int32_t mrin)
{
    // Slots 19 to 22, 26 and 29 gather a number from each marriage that fails. For slots 25 and 49
    // the caller stops after the first hit, so they name one family.
    f.slot[slot] = 1;
    AddFamily(f, slot, mrin);
}

// The user events of an owner ('I' or 'M') with plain dates; unreadable
// ones are counted (keeps (4)).
std::vector<Ymd> PlainEventDates(int32_t owner, char letter, ProblemFindings& f)
{
    std::vector<Ymd> out;
    std::vector<int32_t> ids;
    K5_GetRinList(ids, kKindEvent, owner, letter);
    for (int32_t id : ids) {
        CUserEvent ev;
        // A bad event does not end the loop, so the remaining events of the owner are still
        // checked.
        if (K5_GetRecord(id, kKindEvent, &ev, 0, kNavExact) != 1) {
            ++f.unreadEvents;
            continue;
        }
        if (Plain(ev.GetDate()))
            out.push_back(Of(ev.GetDate()));
    }
    return out;
}

// A RIN of 0 or below is answered without a read; callers treat false as nobody there and leave
// out the checks that need the person.
bool LoadProblemPerson(int32_t rin, CIndividual& out)
{
    return rin > 0 && K5_GetRecord(rin, kKindIndividual, &out, 0, kNavExact) == 1;
}

std::wstring Number(int n) { return std::to_wstring(n); }

// Today's date, read from the clock at most once a second: asking the clock
// costs more than checking a person, and a list checks every person.
Ymd Today()
{
    static Ymd today;
    static ULONGLONG readAt = 0;
    static bool read = false;
    const ULONGLONG now = GetTickCount64();
    // The read flag is needed besides the time: within the first second after the system started,
    // now - readAt is below 1000 although nothing was read yet, and an empty date would be
    // returned.
    if (!read || now - readAt >= 1000) {
        CDate date;
        date.SetToday();
        today = Of(date);
        readAt = now;
        read = true;
    }
    return today;
}


} // namespace

void WrapProblemText(std::vector<std::wstring>& lines, std::wstring text)
{
    const size_t width = kProblemLineChars;
    while (text.size() > width) {
        // The search begins at index 149, one past the last character that fits, so a blank
        // standing there gives a line that is exactly full.
        size_t cut = text.rfind(L' ', width);
        size_t next = cut;
        // A blank at index 0 counts as none, since cutting there would give an empty line. The
        // forced cut is at 149, or 148 in front of a surrogate pair, so each round shortens the
        // text and the loop ends.
        if (cut == std::wstring::npos || cut == 0) {
            cut = width;
            if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
                --cut;   // a surrogate pair stays whole
            next = cut;
        }
        lines.push_back(text.substr(0, cut));
        // The blanks at the break belong to neither line; otherwise the next one would begin with
        // a gap.
        while (next < text.size() && text[next] == L' ')
            ++next;
        text.erase(0, next);
    }
    // The rest is added even when it is empty, so a text always gives at least one line.
    lines.push_back(text);
}

int CheckDateOrder(const CDate& a, const CDate& b)
{
    return Order(Of(a), Of(b));
}

int IsTempleOpenOnDate(const CDate& date, const wchar_t* templeCode)
{
    // No code, an empty code and an unknown code all end in the answer 1: without a known temple
    // there is nothing to hold against the date.
    const CTemple* temple = templeCode && *templeCode ? FindTempleByCode(templeCode) : nullptr;
    if (!temple)
        return 1;
    const Ymd d = Of(date);
    // Only a definite -1 rejects. With an opening on 1893-04-06 the date 1893-04-05 fails, while
    // the opening day itself (0) and a bare 1893 (-2) pass.
    if (temple->GetOpeningDate().HasValue() && Order(d, Of(temple->GetOpeningDate())) == -1)
        return 0;
    // The closing date may be absent, hence the pointer test. The closing day still counts as
    // open, because just a later date gives 1.
    const CDate* closing = temple->GetClosingDate();
    if (closing && closing->HasValue() && Order(d, Of(*closing)) == 1)
        return 0;
    return 1;
}

ProblemFindings FindIndividualProblems(int32_t rin, const ProblemSettings& s, const CIndividual* given)
{
    // The slots start at 0 and mostly receive Order's answer as it comes, -2 to 1. As
    // ProblemLinesOf prints a slot only at 1, earlier, equal and undecided all mean no finding.
    ProblemFindings f;
    CIndividual loaded;
    if (!given) {
        if (!LoadProblemPerson(rin, loaded))
            return f;
        given = &loaded;
    }
    const CIndividual& ind = *given;
    int32_t* slot = f.slot;
    const bool orv = s.checkOrv != 0, mc = s.checkMcOrder != 0;

    const CDate &birthDate = ind.GetBirth().GetDate(), &chrDate = ind.GetChristening().GetDate(),
                &deathDate = ind.GetDeath().GetDate(), &burialDate = ind.GetBurial().GetDate(),
                &baptismDate = ind.GetBaptism().GetDate(), &endowDate = ind.GetEndowment().GetDate(),
                &sealDate = ind.GetSealingToParents().GetDate();
    const Ymd birth = Of(birthDate), chr = Of(chrDate), death = Of(deathDate), burial = Of(burialDate),
              baptism = Of(baptismDate), endow = Of(endowDate), seal = Of(sealDate);
    const bool hasBirth = Valued(birthDate), hasChr = Valued(chrDate), hasBurial = Valued(burialDate),
               hasDeath = Valued(deathDate), plainDeath = Plain(deathDate), plainBaptism = Plain(baptismDate),
               plainEndow = Plain(endowDate), plainSeal = Plain(sealDate);
    const Ymd today = Today();

    // 1. The birth against the later events.
    if (hasBirth) {
        // The event that should come first is the first argument throughout, so 1 means the wrong
        // order; turning the arguments round would report the correct lives.
        if (hasChr) slot[0] = Order(birth, chr);
        if (plainDeath) slot[1] = Order(birth, death);
        if (hasBurial) slot[2] = Order(birth, burial);
        if (orv) {
            if (plainBaptism) {
                slot[3] = Order(birth, baptism);
                // Born on 1850-03-10, a baptism on 1858-03-09 gives 1 and one on 1858-03-10 gives
                // 0. A baptism before the birth sets this slot and slot 3 together.
                slot[38] = Order(Plus(birth, 8), baptism);
            }
            if (plainEndow) {
                slot[4] = Order(birth, endow);
                slot[44] = Order(Plus(birth, 8), endow);
            }
            if (plainSeal) slot[5] = Order(birth, seal);
        }
    }
    // 2. The christening.
    if (hasChr) {
        if (plainDeath) slot[6] = Order(chr, death);
        if (hasBurial) slot[7] = Order(chr, burial);
        // The tenth anniversary itself counts: born 1850-03-10 and christened 1860-03-10 gives 0,
        // a finding. Testing for >= 0 also keeps the undecided -2 out.
        if (Plain(birthDate) && Order(chr, Plus(birth, 10)) >= 0) slot[48] = 1;
        if (orv) {
            if (plainBaptism) slot[8] = Order(chr, baptism);
            if (plainEndow) slot[9] = Order(chr, endow);
            if (plainSeal) slot[10] = Order(chr, seal);
        }
    }
    // 3. Death and burial.
    if (plainDeath && hasBurial) slot[11] = Order(death, burial);
    // 4-6. The ordinances' own limits.
    if (orv && plainBaptism) {
        if (plainEndow) slot[12] = Order(baptism, endow);
        // A baptism on that very day gives 0 and is no finding; one dated just 1830 cannot be
        // ordered and is none either.
        slot[13] = Order(Ymd{1830, 4, 6}, baptism);
        slot[16] = Order(baptism, today);
    }
    if (orv && plainEndow) {
        // Compared by year: 1841 gives 1, a finding, any day in 1842 gives 0. A date without a
        // year stays at -2.
        slot[14] = Order(YearOnly(1842), YearOnly(endow.y));
        slot[17] = Order(endow, today);
        if (!IsTempleOpenOnDate(endowDate, TempleCodeOf(ind.GetEndowment()))) slot[27] = 1;
    }
    if (orv && plainSeal) {
        slot[15] = Order(YearOnly(1842), YearOnly(seal.y));
        slot[18] = Order(seal, today);
        if (!IsTempleOpenOnDate(sealDate, TempleCodeOf(ind.GetSealingToParents()))) slot[28] = 1;
    }
    // 7. The individual's own events.
    if (ind.m_nUserEventChain != 0) {
        for (const Ymd& e : PlainEventDates(ind.GetRecordNumber(), 'I', f)) {
            if (hasBirth) {
                // A finding needs the event a full year or more before the birth. Born 1850-03-10,
                // an event on 1849-03-10 gives 0 and counts, one on 1849-03-11 does not. Writing r
                // <= 0 would let the undecided -2 in.
                const int r = Order(e, Plus(birth, -1));
                if (r == 0 || r == -1) slot[33] = 1;
            }
            if (hasDeath && Order(e, Plus(death, 10)) == 1) slot[34] = 1;
        }
    }
    // 8. Born before the parents' marriage.
    const ParentFamily parents = GetParentFamily(ind.GetRecordNumber());
    // Needs a readable marriage with a plain date. A birth on the wedding day gives 0, and a bare
    // 1850 against a wedding on 1850-06-01 gives -2; neither is a finding.
    if (parents.marriage) {
        CMarriage pm;
        if (K5_GetRecord(parents.marriage, kKindMarriage, &pm, 0, kNavExact) == 1 &&
            Plain(pm.GetMarriageEvent().GetDate()) && hasBirth && Order(birth, Of(pm.GetMarriageEvent().GetDate())) == -1)
            slot[46] = 1;
    }
    // 9. The marriages, their events and children.
    std::vector<int32_t> marriages;
    GetMarriages(ind.GetRecordNumber(), marriages);
    const char sex = ind.GetSexLetter();
    const CString surname = ind.GetSurname();
    // Both yardsticks live outside the loop, so the order of the children is followed on from one
    // marriage into the next and not begun afresh.
    Ymd previousMarriage, previousChild;
    bool hasPreviousMarriage = false, hasPreviousChild = false;
    for (int32_t m : marriages) {
        CMarriage marriage;
        if (K5_GetRecord(m, kKindMarriage, &marriage, 0, kNavExact) != 1)
            continue;
        const CDate& mDate = marriage.GetMarriageEvent().GetDate();
        const CDate& ssDate = marriage.GetSealingToSpouse().GetDate();
        const Ymd md = Of(mDate), ss = Of(ssDate);
        const bool plainSs = Plain(ssDate);
        if (Plain(mDate)) {
            if (hasBirth) {
                // The else keeps a marriage before the birth from being told a second time as one
                // before the age of 12. Born 1850-03-10, a wedding on 1862-03-09 sets slot 47, one
                // on 1862-03-10 does not.
                if (Order(birth, md) == 1)
                    Find(f, 19, m);
                else if (Order(md, Plus(birth, 12)) == -1)
                    slot[47] = 1;
            }
            if (orv && plainSs && Order(md, ss) == 1) Find(f, 20, m);
            // Once the slot holds 1 it is left alone; otherwise the next pair in good order would
            // overwrite the finding with -1.
            if (mc && slot[23] != 1 && hasPreviousMarriage) slot[23] = Order(previousMarriage, md);
            // A vague date does not replace the yardstick. With weddings on 1870-05-01, in 1871
            // and on 1869-02-01, the third is compared with the first and found out of order.
            if (md.Whole()) {
                previousMarriage = md;
                hasPreviousMarriage = true;
            }
        }
        if (orv && plainSs) {
            if (Order(YearOnly(1842), YearOnly(ss.y)) == 1) Find(f, 21, m);
            if (Order(ss, today) == 1) Find(f, 22, m);
            if (!IsTempleOpenOnDate(ssDate, TempleCodeOf(marriage.GetSealingToSpouse()))) Find(f, 29, m);
        }
        // Any sex letter but M takes the husband as the spouse.
        const int32_t spouseRin = sex == 'M' ? marriage.m_nWife : marriage.m_nHusband;
        CIndividual spouse;
        const bool hasSpouse = spouseRin > 0 && LoadProblemPerson(spouseRin, spouse);
        if (hasSpouse) {
            if (!surname.IsEmpty() && spouse.GetSurname() == surname) slot[45] = 1;
            const CDate& spouseBirth = spouse.GetBirth().GetDate();
            // Order is asked first because YearsApart cannot tell an undecided pair. The limit
            // itself is allowed: with hwSpan 15 a difference of 15 whole years passes and 16 is a
            // finding.
            if (hasBirth && Valued(spouseBirth) && Order(birth, Of(spouseBirth)) != -2 &&
                YearsApart(birth, Of(spouseBirth)) > s.hwSpan)
                Find(f, 26, m);
        }
        if (marriage.m_nUserEventChain != 0) {
            // The person's own death date comes first, the spouse's is used when there is none,
            // and with neither the check after death is left out. The pointer may lead into
            // spouse, which lives until the end of this round.
            const CDate* d = hasDeath ? &deathDate : hasSpouse && Valued(spouse.GetDeath().GetDate()) ? &spouse.GetDeath().GetDate() : nullptr;
            for (const Ymd& e : PlainEventDates(m, 'M', f)) {
                if (Valued(mDate)) {
                    // Married 1870-06-01, an event on 1860-06-01 or before is a finding and one on
                    // 1860-06-02 is not.
                    const int r = Order(e, Plus(md, -10));
                    if (r == 0 || r == -1) slot[36] = 1;
                }
                if (d && Order(e, Plus(Of(*d), 10)) == 1) slot[37] = 1;
            }
        }
        std::vector<int32_t> children;
        GetChildren(m, children);
        for (int32_t c : children) {
            CIndividual child;
            if (!LoadProblemPerson(c, child) || !Valued(child.GetBirth().GetDate()))
                continue;
            const Ymd cb = Of(child.GetBirth().GetDate());
            // The family named is that of the later child, even when the child before came from
            // another marriage. AddFamily is enough here, as the slot already holds the 1.
            if (mc && slot[24] != 1 && hasPreviousChild) {
                slot[24] = Order(previousChild, cb);
                if (slot[24] == 1) AddFamily(f, 24, m);
            }
            if (cb.Whole()) {
                previousChild = cb;
                hasPreviousChild = true;
            }
            if (slot[25] != 1 && hasBirth && Order(cb, birth) != -2) {
                // Kept in the result because ProblemLinesOf prints both ages in the text of slot
                // 25.
                f.low = sex == 'M' ? s.faLowest : s.moLowest;
                f.high = sex == 'M' ? s.faHighest : s.moHighest;
                // The added year covers the time until the next birthday. For a parent born
                // 1850-03-10 with limits 16 and 45, a child on 1866-03-09 is too early, one on
                // 1896-03-09 is still within, and one on 1896-03-11 is too late.
                if (Order(cb, Plus(birth, f.low)) == -1 || Order(cb, Plus(birth, f.high + 1)) == 1) Find(f, 25, m);
            }
            if (slot[49] != 1 && hasDeath && Order(cb, death) == 1) Find(f, 49, m);
        }
    }
    return f;
}

std::vector<std::wstring> ProblemLinesOf(const ProblemFindings& f, const ProblemSettings& s)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < kProblemSlots; ++i) {
        if (f.slot[i] != 1 || !kSlotText[i])
            continue;
        std::wstring text;
        if (i == 25)
            text = FormattedString(kSlotText[i], {Number(f.low), Number(f.high)});
        else if (i == 26 || (i >= 27 && i <= 29))
            text = FormattedString(kSlotText[i], {Number(s.hwSpan)});
        else
            text = LoadStringText(kSlotText[i]);
        WrapProblemText(lines, text);
        // The families go on a line of their own after the text, and that line counts toward the
        // page breaks like the others.
        if (ListsFamilies(i))
            WrapProblemText(lines, FormattedString(IDS_PRB_FAMILIES, {f.families[i]}));
    }
    return lines;
}

int CheckIndividualProblems(int32_t rin, const ProblemSettings& settings, ProblemLine* out, const CIndividual* individual,
                            int firstLine, int* unreadEvents)
{
    if (rin == 0 && !individual)
        return 0;
    // The checks run anew on each call, so counting and drawing agree only while settings and
    // records stay the same between the two.
    const ProblemFindings f = FindIndividualProblems(rin, settings, individual);
    if (unreadEvents)
        *unreadEvents += f.unreadEvents;
    const std::vector<std::wstring> lines = ProblemLinesOf(f, settings);
    // firstLine 3 starts at index 2; 0 and 1 both start at the top. Without a chain nothing is
    // written, and nodes left over after the last line stay untouched.
    for (size_t i = (size_t)std::max(firstLine - 1, 0); out && i < lines.size(); ++i, out = out->next) {
        // wcsncpy sets no terminator when the line fills all 149 characters, so it is written
        // separately.
        wcsncpy(out->text, lines[i].c_str(), kProblemLineChars);
        out->text[kProblemLineChars] = 0;
    }
    // The count is that of all the findings' lines, not of those written into the chain.
    return (int)lines.size();
}

// ---- The collector ---------------------------------------------------------------------

namespace {

const int kProblemsPerSlice = 101;

class ProblemsWorker : public ICollectWorker {
public:
    ProblemsWorker(CCollection& c, int32_t first, int32_t last, const ProblemSettings& s)
        : m_collection(c), m_list(ListCollection(c)), m_last(last), m_settings(s)
    {
        // With sort, first is an alphabetical position and is used directly. Without it the walk
        // begins at the first RIN in use at or after it.
        m_next = s.sort ? std::max(first, 1) : K5_GetRIN(std::max(first, 1), kRinIndividual, kNavThisOrNext);
    }
    bool Start(ICollectProgress* progress) override { return Continue(progress); }
    bool Continue(ICollectProgress* progress) override
    {
        for (ListSlice slice(kProblemsPerSlice); slice.More();) {
            if (m_failed || !Step(progress))
                return true;
        }
        ServiceProgress(progress);
        return !RequestCollectContinue(progress) && !CollectCancelled(progress);
    }
    bool failed() const { return m_failed; }

private:
    // One individual; false when the walk is over.
    bool Step(ICollectProgress* progress)
    {
        if (m_next <= 0 || m_next > m_last)
            return false;
        // m_next moves on before the checks, so the early return for a person without findings
        // cannot stay on the same person.
        int32_t rin = m_next;
        if (m_settings.sort) {
            CPersonObject entry;
            // A position that cannot be read ends the walk without setting m_failed, so the pages
            // collected up to there are kept.
            rin = K5_GetRecord(m_next, kRinAlphaPosition, &entry, 0, kNavExact) == 1 ? entry.GetRecordNumber() : 0;
            ++m_next;
            if (rin == 0)
                return false;
        } else {
            m_next = K5_GetRIN(rin, kRinIndividual, kNavNext);
        }
        // No chain is passed, so the lines are merely counted; passed-over events add up even for
        // people who get no record.
        const int n = CheckIndividualProblems(rin, m_settings, nullptr, nullptr, 0, &m_list.unreadEvents);
        if (n <= 0)
            return true;
        // Keeps (3): an entry for every page break within the lines.
        const int32_t L = m_list.linesPerPage;
        for (int i = 0; i < n; ++i) {
            if ((m_lines + i) % L == 0) {
                m_collection.pageIndex.push_back(std::make_unique<ProblemPageEntry>(m_list.records, i + 1));
                SetCollectCounter(progress, ++m_collection.pageCounter);
            }
        }
        uint8_t rec[8];
        PutU32LE(rec, (uint32_t)rin);
        PutU32LE(rec + 4, (uint32_t)n);
        if (!AppendListRecord(m_collection, rec)) {
            m_failed = true;
            return false;
        }
        m_lines += n;
        return true;
    }

    CCollection& m_collection;
    ListCollectionState& m_list;
    // A RIN, or an alphabetical position when the list is sorted; m_last is read the same way.
    int32_t m_next;
    const int32_t m_last;
    const ProblemSettings m_settings;
    // Lines of all the records so far; its remainder by the page length places the breaks.
    int64_t m_lines = 0;
    bool m_failed = false;
};

} // namespace

int CollectPossibleProblemsList(CCollection& c, int32_t first, int32_t last, const ProblemSettings& settings, int32_t linesPerPage,
                                ICollectHost* host)
{
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    BeginListCollection(c, linesPerPage, 8, host);
    int pages = 0;
    // Taken in 64 bits so that a very wide range cannot overflow; an empty range skips the
    // collection and leaves 0 pages.
    const int64_t span = (int64_t)last - std::max(first, 1) + 1;
    if (span > 0) {
        const int64_t highest = K5_GetMaxRIN(kKindIndividual);
        // At most one 8-byte record for each person in the range: with a highest number of 5000
        // and the range 1 to 200 that is 1600 bytes.
        const uint64_t need = (uint64_t)std::max<int64_t>(std::min<int64_t>(highest, span), 0) * 8;
        if (OpenCollectTempFile(c, c.tempFile, CollectStart{IDS_PRB_TITLE, IDS_PRB_TITLE, IDS_COLLECT_TEMP_FILE},
                                L"~JXDUPLS.TMP", need, 0, 0)) {
            ProblemsWorker worker(c, first, last, settings);
            const bool complete = RunCollection(host, worker, IDS_PRB_TITLE, 0, true);
            // A cancelled run, a failed record and a failed flush all give 0, so a partly written
            // list is not offered for printing.
            pages = complete && !worker.failed() && FlushListRecords(c) ? CountPageEntries(c, kCollectorList) : 0;
        }
    }
    if (pages == 0)
        FreeListCollection(c);
    // The old cursor comes back before the message box, which would otherwise stand under the
    // hourglass.
    SetCursor(previous);
    const int unread = ListCollection(c).unreadEvents;
    if (unread > 0)
        RunMessageText(host, IDS_PRB_EVENTS_UNREAD, {Number(unread)}, IDS_PRB_TITLE,
                       MB_ICONEXCLAMATION);
    return pages;
}

int GetProblemUnreadEvents(CCollection& c)
{
    return ListCollection(c).unreadEvents;
}
