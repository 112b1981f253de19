// tests/collect/OrdinanceTextTest.cpp
// The ordinance sentences in the started program: every status row of the
// sealing to parents, baptism, endowment and sealing to spouse with and
// without a temple, the dated forms, the combined STILLBORN, CHILD and
// INFANT sentences, a baptism done during life, the "submitted" qualifier
// told as SUBMITTED without changing the record, and statuses that have
// no sentence.
#include <gtest/gtest.h>

#include "dates/DateValue.h"
#include "lang/KyvRes.h"
#include "tests/collect/EntryTestFamily.h"
#include "text/TextHelpers.h"

using collecttest::Day;
using collecttest::EntryFamily;
using collecttest::Sentence;
using collecttest::Status;
using texthelp::Str;

namespace {

// Picks which of the three ordinances kept on an individual Apply writes to. The sealing to spouse
// has no value here because it sits on a marriage; its own test fills it in directly.
enum Kind { kSeal, kBapt, kEndow };

// One ordinance to enter before the text is built. A status has no field of its own: Status(n)
// travels in date, so a row holds either a real date, a status or an empty CDate().
struct Ord {
    Kind kind;
    CDate date;
    const wchar_t* temple;   // code, or null for none
    // Apply hands this to SetHasTemple for whichever kind is chosen, so rows for the sealing and
    // the endowment must set it too.
    bool hasTemple;          // the baptism was given with a temple
    const wchar_t* place;
};

// Writes one Ord into the person. The date and the temple flag are overwritten on each call, while
// a null temple or place leaves what the person already has.
void Apply(CIndividual& p, const Ord& o)
{
    // The casts give the three getters one common type, which the conditional needs, and keep a
    // reference, so the setters below change the person's own record and not a copy. A kind that
    // is neither kSeal nor kBapt falls through to the endowment.
    COrdinance& target = o.kind == kSeal   ? static_cast<COrdinance&>(p.GetSealingToParents())
                         : o.kind == kBapt ? static_cast<COrdinance&>(p.GetBaptism())
                                           : static_cast<COrdinance&>(p.GetEndowment());
    target.SetDate(o.date);
    if (o.temple) {
        CTemple t;
        t.SetCode(o.temple);
        target.SetTemple(t);
    }
    target.SetHasTemple(o.hasTemple ? 1 : 0);
    if (o.place)
        target.GetPlace().SetText(o.place);
}

// Builds the text for a throwaway person who exists only in memory and is never stored in the
// database. Several entries in ords land on the same person, which is how the combined sentences
// are reached.
std::wstring Ordinances(char sex, std::initializer_list<Ord> ords)
{
    CIndividual p;
    // Expect passes Alex alone as insert 7, so a change to the given name here must be made there
    // as well.
    p.AddName(new CName(L"Alex /Roth/", kNamePrimary));
    p.GetIndividualSex().SetLetter(sex);
    for (const Ord& o : ords)
        Apply(p, o);
    std::wstring out;
    BuildOrdinancesText(p, out, EntryTextOptions());
    return out;
}

// The expected sentence of an id with every insert an ordinance gives.
std::wstring Expect(unsigned id, const CDate* date = nullptr, const wchar_t* place = nullptr)
{
    // Id 0 stands for a status without a sentence, and the text built for it must then be exactly
    // empty.
    if (!id)
        return L"";
    // The inserts are the same for all ids: 1 and 2 the pronouns, 4 the date, 5 the place, 7 the
    // name, 8 the temple code. A missing date or place becomes empty text, so a sentence that
    // wrongly names one shows up as a difference.
    return Sentence(id, {{1, Str(IDS_ENTRY_HE)}, {2, Str(IDS_ENTRY_SHE)}, {7, L"Alex"}, {8, L"ZZQ"},
                         {4, date ? SentenceDate(*date, 0) : CString()}, {5, place ? place : L""}});
}

// Each row gives a fresh person a single ordinance, so no combined sentence can arise. The id
// depends on kind, status or date, temple, place and sex: a cleared sealing is 6573 for a man with
// a temple but 6578 for sex U without one.
TEST(OrdinanceText, EveryStatusRowWithAndWithoutTemple)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const CDate d = Day(1960, 7, 8);
    // Must stay the same code as insert 8 in Expect, or each row whose sentence names the temple
    // fails.
    const wchar_t* T = L"ZZQ";
    const struct {
        char sex;
        Ord ord;
        unsigned id;   // 0: no sentence
        const char* why;
    } cases[] = {
        {'M', {kSeal, Status(1), T, true, nullptr}, 6597, "sealing BIC"},
        {'F', {kSeal, Status(2), T, true, nullptr}, 6565, "sealing CANCELLED never names the temple"},
        {'M', {kSeal, Status(4), T, true, nullptr}, 6573, "sealing CLEARED, temple"},
        {'U', {kSeal, Status(4), nullptr, false, nullptr}, 6578, "sealing CLEARED, no temple"},
        {'M', {kSeal, Status(5), T, true, nullptr}, 6585, "sealing COMPLETED, temple"},
        {'F', {kSeal, Status(5), nullptr, false, nullptr}, 6589, "sealing COMPLETED, no temple"},
        {'M', {kSeal, Status(8), T, true, nullptr}, 6591, "sealing DONE, temple"},
        {'M', {kSeal, Status(8), nullptr, false, nullptr}, 6594, "sealing DONE, no temple"},
        {'F', {kSeal, Status(9), nullptr, false, nullptr}, 6601, "sealing DNS"},
        {'M', {kSeal, Status(13), T, true, nullptr}, 6579, "sealing PRE-1970, temple"},
        {'U', {kSeal, Status(13), nullptr, false, nullptr}, 6584, "sealing PRE-1970, no temple"},
        {'M', {kSeal, Status(15), T, true, nullptr}, 6567, "sealing SUBMITTED, temple"},
        {'F', {kSeal, Status(15), nullptr, false, nullptr}, 6571, "sealing SUBMITTED, no temple"},
        {'M', {kSeal, Status(16), T, true, nullptr}, 6561, "sealing UNCLEARED"},
        {'M', {kSeal, Status(7), T, true, nullptr}, 0, "sealing DECEASED: nothing"},
        {'M', {kSeal, d, nullptr, false, nullptr}, 6555, "sealing dated"},
        {'F', {kSeal, CDate(), T, true, nullptr}, 6558, "sealing with a temple alone"},
        {'U', {kSeal, d, T, true, nullptr}, 6559, "sealing dated in a temple, other sex as male"},
        {'M', {kSeal, CDate(1950, 3, 4, QUAL_SUBMITTED), T, true, nullptr}, 6567,
         "the qualifier submitted is told as SUBMITTED"},

        {'M', {kBapt, Status(3), nullptr, false, nullptr}, 6657, "baptism CHILD"},
        {'F', {kBapt, Status(11), nullptr, false, nullptr}, 6662, "baptism INFANT"},
        {'U', {kBapt, Status(14), nullptr, false, nullptr}, 6655, "baptism STILLBORN"},
        {'M', {kBapt, Status(4), T, true, nullptr}, 6634, "baptism CLEARED, temple"},
        {'M', {kBapt, Status(4), nullptr, false, nullptr}, 6637, "baptism CLEARED, no temple"},
        {'F', {kBapt, Status(5), T, true, nullptr}, 6647, "baptism COMPLETED, temple shown"},
        {'M', {kBapt, Status(8), nullptr, false, L"Oslo"}, 6649, "baptism DONE, place shown"},
        {'U', {kBapt, Status(8), nullptr, false, nullptr}, 6654, "baptism DONE, neither"},
        {'M', {kBapt, Status(13), T, true, nullptr}, 6640, "baptism PRE-1970, temple"},
        {'M', {kBapt, Status(15), nullptr, false, nullptr}, 6631, "baptism SUBMITTED, no temple"},
        {'F', {kBapt, Status(16), T, true, nullptr}, 6623, "baptism UNCLEARED"},
        {'M', {kBapt, Status(7), T, true, nullptr}, 0, "baptism DECEASED: nothing"},
        {'M', {kBapt, d, nullptr, false, nullptr}, 6607, "baptism dated"},
        {'F', {kBapt, CDate(), nullptr, false, L"Oslo"}, 0, "a place alone is an empty ordinance"},
        {'M', {kBapt, d, nullptr, false, L"Oslo"}, 6616, "baptism dated with a place"},
        {'U', {kBapt, CDate(), T, true, nullptr}, 6615, "baptism in a temple"},
        {'M', {kBapt, d, T, true, nullptr}, 6619, "baptism dated in a temple"},
        {'M', {kBapt, CDate(), L"live", true, nullptr}, 0, "LIVE without a date: nothing"},
        {'M', {kBapt, d, L"LIVE", true, nullptr}, 6607, "LIVE names no temple"},

        {'M', {kEndow, Status(3), nullptr, false, nullptr}, 6711, "endowment CHILD"},
        {'F', {kEndow, Status(11), nullptr, false, nullptr}, 6714, "endowment INFANT"},
        {'M', {kEndow, Status(14), nullptr, false, nullptr}, 6710, "endowment STILLBORN"},
        {'M', {kEndow, Status(4), T, true, nullptr}, 6686, "endowment CLEARED, temple"},
        {'F', {kEndow, Status(4), nullptr, false, nullptr}, 6690, "endowment CLEARED, no temple"},
        {'M', {kEndow, Status(5), T, true, nullptr}, 6698, "endowment COMPLETED, temple"},
        {'U', {kEndow, Status(8), nullptr, false, nullptr}, 6709, "endowment DONE, no temple"},
        {'M', {kEndow, Status(13), T, true, nullptr}, 6692, "endowment PRE-1970"},
        {'F', {kEndow, Status(15), T, true, nullptr}, 6681, "endowment SUBMITTED, temple"},
        {'M', {kEndow, Status(16), T, true, nullptr}, 6674, "endowment UNCLEARED"},
        {'M', {kEndow, Status(7), nullptr, false, nullptr}, 0, "endowment DECEASED: nothing"},
        {'F', {kEndow, d, nullptr, false, nullptr}, 6666, "endowment dated"},
        {'M', {kEndow, d, T, true, nullptr}, 6671, "endowment dated in a temple"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The date insert is filled only for a plain date. HasValue is asked first so that Value()
        // is not read on an empty date. The row for 4 March 1950 with QUAL_SUBMITTED has a value
        // and no status, but its qualifier is not 0, so 6567 is expected with an empty date.
        const CDate* date = c.ord.date.HasValue() && !c.ord.date.HasStatus() && c.ord.date.Value().GetQualifier() == 0
                                ? &c.ord.date
                                : nullptr;
        EXPECT_EQ(Expect(c.id, date, c.ord.place), Ordinances(c.sex, {c.ord}));
    }
}

// The order of the expected parts matters, because the strings are compared whole. Two sentences
// are joined here with nothing between them, so any space must come from the sentences themselves.
TEST(OrdinanceText, CombinedSentencesTellEachOrdinanceOnce)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const Ord sealStill{kSeal, Status(14), nullptr, false, nullptr};
    const Ord baptStill{kBapt, Status(14), nullptr, false, nullptr};
    const Ord endowStill{kEndow, Status(14), nullptr, false, nullptr};
    EXPECT_EQ(Expect(6606), Ordinances('M', {sealStill, baptStill, endowStill})) << "STILLBORN on all three";
    // The endowment has a temple and no status, so it cannot join the STILLBORN sentence. It
    // follows as 6669 after 6604, which covers the sealing and the baptism.
    EXPECT_EQ(Expect(6604) + Expect(6669), Ordinances('F', {sealStill, baptStill, {kEndow, CDate(), L"ZZQ", true, nullptr}}))
        << "with the baptism; the endowment told on its own";
    EXPECT_EQ(Expect(6605), Ordinances('M', {sealStill, endowStill})) << "with the endowment";
    EXPECT_EQ(Expect(6603), Ordinances('U', {sealStill})) << "the sealing alone";
    // On their own these two give 6657 and 6711 in the table above. Together they must give 6659
    // alone, with neither single sentence left beside it.
    EXPECT_EQ(Expect(6659), Ordinances('M', {{kBapt, Status(3), nullptr, false, nullptr},
                                              {kEndow, Status(3), nullptr, false, nullptr}}))
        << "a child's baptism and endowment in one sentence";
    EXPECT_EQ(Expect(6664), Ordinances('F', {{kBapt, Status(11), nullptr, false, nullptr},
                                              {kEndow, Status(11), nullptr, false, nullptr}}));
    // Without the sealing the pair has its own sentence: 6656, where the baptism alone gives 6655
    // for the same sex.
    EXPECT_EQ(Expect(6656), Ordinances('U', {baptStill, endowStill}));
}

// Builds the person here instead of through Ordinances, because the record has to be inspected
// after the text is made.
TEST(OrdinanceText, SubmittedQualifierLeavesTheRecordAsItWas)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    CIndividual p;
    p.AddName(new CName(L"Alex /Roth/", kNamePrimary));
    p.GetIndividualSex().SetLetter('M');
    Apply(p, {kSeal, CDate(1950, 3, 4, QUAL_SUBMITTED), L"ZZQ", true, nullptr});
    std::wstring out;
    BuildOrdinancesText(p, out, EntryTextOptions());
    // Only the pronoun and the temple are supplied, so the sentence must not need the date 4 March
    // 1950. The id is the one a sealing with Status(15) and a temple gets.
    EXPECT_EQ(Sentence(6567, {{1, Str(IDS_ENTRY_HE)}, {8, L"ZZQ"}}), out) << "told as SUBMITTED";
    // Read after the build and by reference from the same person, so a status or date written back
    // while composing the text would be seen in the checks below.
    const CDate& date = p.GetSealingToParents().GetDate();
    EXPECT_EQ(4, date.GetDay()) << "the day stays";
    EXPECT_EQ(QUAL_SUBMITTED, date.Value().GetQualifier());
    EXPECT_EQ(0, date.Value().GetStatus()) << "no status is written into the record";
}

// The rows carry no sex, since the sentence depends only on the date or status and on the temple.
// Status 4, for example, gives 6722 without a temple and 6723 with one.
TEST(OrdinanceText, SealingToSpouse)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const CDate d = Day(1970, 1, 2);
    const struct {
        CDate date;
        const wchar_t* temple;
        unsigned id;
    } cases[] = {
        {Status(2), L"ZZQ", 6719}, {Status(4), nullptr, 6722}, {Status(4), L"ZZQ", 6723},
        {Status(5), L"ZZQ", 6725}, {Status(8), nullptr, 6728}, {Status(9), L"ZZQ", 6730},
        {Status(10), nullptr, 6731}, {Status(13), L"ZZQ", 6727}, {Status(15), nullptr, 6720},
        {Status(16), L"ZZQ", 6718}, {Status(7), L"ZZQ", 0}, {d, nullptr, 6715},
        {CDate(), L"ZZQ", 6716}, {d, L"ZZQ", 6717},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CMarriage m;
        m.GetSealingToSpouse().SetDate(c.date);
        // SetHasTemple is not called here, unlike in Apply, so the temple code alone must be
        // enough to select the temple form.
        if (c.temple) {
            CTemple t;
            t.SetCode(c.temple);
            m.GetSealingToSpouse().SetTemple(t);
        }
        // Starts with leftover text so that a builder that appends, or returns early without
        // clearing, fails even on the row with id 0.
        std::wstring out = L"old";
        BuildSealingToSpouseText(m, out, EntryTextOptions());
        // No row here carries a qualifier, so having a value that is not a status is enough to
        // expect the date in the sentence.
        const CDate* date = c.date.HasValue() && !c.date.HasStatus() ? &c.date : nullptr;
        EXPECT_EQ(Expect(c.id, date), out);
    }
    CMarriage empty;
    std::wstring out = L"old";
    BuildSealingToSpouseText(empty, out, EntryTextOptions());
    EXPECT_EQ(L"", out) << "an empty sealing: emptied, nothing told";
}

} // namespace
