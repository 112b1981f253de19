// tests/db_model/IndividualTest.cpp
// Individuals and marriages: copies and archives that keep every field, the
// clipboard formats, damaged archives refused whole, name parts and the
// display names fitted to character limits.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/FamilyCache.h"
#include "db/model/ModelSettings.h"
#include "db/model/ObArrayEx.h"
#include "db/model/TextCheck.h"

#include <cstring>
#include <memory>

using namespace modeltest;

namespace {

// An individual with a value in every archived field.
void FillIndividual(CIndividual& ind)
{
    // The values differ from their neighbours wherever they can, so two fields swapped in an
    // archive or a copy show up as a mismatch in ExpectSameIndividual.
    ind.SetRecordNumber(27);
    ind.SetSubType(3);
    ind.SetNoteLink(44);
    ind.SetReferenceWord(55);
    ind.SetTimeStamp(1234567);
    ind.SetNameText(L"John Henry /Smith/ Jr", kNamePrimary, 1);
    ind.SetNameText(L"1234-56", kNameCvn, 1);
    ind.GetIndividualSex().SetLetter('M');
    // Three of the seven are not plain calendar dates (CHILD, ABT 1920 and BIC), so a round trip
    // has to carry more than day, month and year.
    const CDate dates[7] = {CDate(L"5 JAN 1900"), CDate(L"1 MAR 1970"), CDate(L"6 JAN 1900"),
                            CDate(L"4 MAR 1970"), CDate(L"CHILD"), CDate(L"ABT 1920"), CDate(L"BIC")};
    // Index i ties an event to dates[i]: birth gets 5 JAN 1900 and the sealing to parents gets
    // BIC.
    CKyvEvent* events[7] = {&ind.GetBirth(), &ind.GetDeath(), &ind.GetChristening(), &ind.GetBurial(),
                            &ind.GetBaptism(), &ind.GetEndowment(), &ind.GetSealingToParents()};
    for (int i = 0; i < 7; ++i) {
        events[i]->GetDate() = dates[i];
        // The cast makes the sum a character to append rather than an integer; i = 0 gives "Place
        // A" and i = 6 gives "Place G".
        events[i]->GetPlace().SetText(CString(L"Place ") + wchar_t(L'A' + i));
    }
    CTemple temple;
    temple.SetCode(L"ALDMR");
    // Only the endowment gets a temple. The other events stay without one, so the comparison of
    // GetHasTemple sees both states.
    ind.GetEndowment().SetTemple(temple);
    ind.GetEndowment().SetHasTemple(1);
    ind.m_nSpare1 = 1; ind.m_nFirstMedia = 2; ind.m_nUserEventChain = 3; ind.m_nContactRecord = 4;
    ind.m_nParentFamilyCount = 5; ind.m_nSpare2 = 6; ind.m_nFirstMarriage = 7; ind.m_nFirstFamilyLink = 8;
    ind.m_nParentsMarriage = 9; ind.m_nChosenParents = 10;
    // The parents count has to be a known number here. At -1 the copy constructor would look it up
    // in the record store, and the tests that use this helper install none.
    ind.m_nMarriageCount = 2; ind.m_nParentsCount = 1;
    ind.m_nHasCitations = 1; ind.m_nContactLoaded = 1; ind.m_nArchiveExportTime = 99;
    ind.SetRelationCode(L"grandson");
    ind.SetDisplayName(L"John Henry SMITH Jr");
    for (int f = 0; f < kContactFieldCount; ++f)
        ind.SetContactField(ContactField(f), CString(L"contact ") + wchar_t(L'0' + f));
    // The bytes run from 1 to 16 with no zero among them, so a cleared identifier cannot pass for
    // one that was kept.
    for (int i = 0; i < 16; ++i) ind.m_uniqueId[i] = uint8_t(i + 1);
}

// Compares what both an archive and a copy must keep. The parent family count, the unique
// identifier and the reference count are left out because archive and copy treat them differently;
// the calling tests check those themselves.
void ExpectSameIndividual(const CIndividual& a, const CIndividual& b)
{
    EXPECT_EQ(a.GetRecordNumber(), b.GetRecordNumber());
    EXPECT_EQ(a.GetSubType(), b.GetSubType());
    EXPECT_EQ(a.GetNoteLink(), b.GetNoteLink());
    EXPECT_EQ(a.GetReferenceWord(), b.GetReferenceWord());
    EXPECT_EQ(a.GetTimeStamp(), b.GetTimeStamp());
    // The loop below indexes both name lists by a's count, so unequal counts must stop here.
    // ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_EQ(a.GetNameCount(), b.GetNameCount());
    for (int i = 0; i < a.GetNameCount(); ++i) {
        EXPECT_STREQ(a.GetNameAt(i)->GetText(), b.GetNameAt(i)->GetText());
        EXPECT_EQ(a.GetNameAt(i)->GetType(), b.GetNameAt(i)->GetType());
    }
    EXPECT_EQ(a.GetSexLetter(), b.GetSexLetter());
    const CKyvEvent* ea[7] = {&a.GetBirth(), &a.GetDeath(), &a.GetChristening(), &a.GetBurial(),
                              &a.GetBaptism(), &a.GetEndowment(), &a.GetSealingToParents()};
    const CKyvEvent* eb[7] = {&b.GetBirth(), &b.GetDeath(), &b.GetChristening(), &b.GetBurial(),
                              &b.GetBaptism(), &b.GetEndowment(), &b.GetSealingToParents()};
    for (int i = 0; i < 7; ++i) {
        // The index is streamed into the message because it is the only clue to which of the seven
        // events differed.
        EXPECT_TRUE(ea[i]->GetDate().Equals(eb[i]->GetDate())) << i;
        EXPECT_STREQ(ea[i]->GetPlace().GetText(), eb[i]->GetPlace().GetText()) << i;
        EXPECT_EQ(ea[i]->GetHasTemple(), eb[i]->GetHasTemple()) << i;
    }
    // GetTemple's result is dereferenced unchecked, so both sides need an endowment with a temple,
    // as FillIndividual provides.
    EXPECT_STREQ(a.GetEndowment().GetTemple()->GetCode(), b.GetEndowment().GetTemple()->GetCode());
    EXPECT_EQ(a.m_nSpare1, b.m_nSpare1);
    EXPECT_EQ(a.m_nFirstMedia, b.m_nFirstMedia);
    EXPECT_EQ(a.m_nUserEventChain, b.m_nUserEventChain);
    EXPECT_EQ(a.m_nContactRecord, b.m_nContactRecord);
    EXPECT_EQ(a.m_nSpare2, b.m_nSpare2);
    EXPECT_EQ(a.m_nFirstMarriage, b.m_nFirstMarriage);
    EXPECT_EQ(a.m_nFirstFamilyLink, b.m_nFirstFamilyLink);
    EXPECT_EQ(a.m_nParentsMarriage, b.m_nParentsMarriage);
    EXPECT_EQ(a.m_nChosenParents, b.m_nChosenParents);
    EXPECT_EQ(a.m_nMarriageCount, b.m_nMarriageCount);
    EXPECT_EQ(a.m_nParentsCount, b.m_nParentsCount);
    EXPECT_EQ(a.m_nHasCitations, b.m_nHasCitations);
    EXPECT_EQ(a.m_nContactLoaded, b.m_nContactLoaded);
    EXPECT_EQ(a.m_nArchiveExportTime, b.m_nArchiveExportTime);
    EXPECT_STREQ(a.GetRelationCode(), b.GetRelationCode());
    EXPECT_STREQ(a.GetDisplayName(), b.GetDisplayName());
    for (int f = 0; f < kContactFieldCount; ++f)
        EXPECT_STREQ(a.GetContactField(ContactField(f)), b.GetContactField(ContactField(f)));
}

TEST(Individual, ArchiveKeepsEveryFieldButTheUniqueId)
{
    CIndividual ind;
    FillIndividual(ind);
    // ReadObject creates the object on the heap and leaves it to the caller, hence the unique_ptr.
    std::unique_ptr<CIndividual> back(
        static_cast<CIndividual*>(LoadObject(StoreObject(&ind), RUNTIME_CLASS(CIndividual))));
    ExpectSameIndividual(ind, *back);
    // The archive carries this count, while a copy resets it to 0, so it is checked here and not
    // in the shared comparison.
    EXPECT_EQ(back->m_nParentFamilyCount, 5);
    const uint8_t zero[16] = {};
    // The unique identifier is not archived: bytes 1 to 16 went in, and the individual read back
    // has sixteen zeros.
    EXPECT_EQ(memcmp(back->m_uniqueId, zero, 16), 0);
    EXPECT_EQ(back->m_nRefCount, 0);
    EXPECT_EQ(back->m_pParentFamily, nullptr);
}

TEST(Individual, CopyKeepsDataButNoFamiliesOrCount)
{
    CIndividual ind;
    FillIndividual(ind);
    // A count other than 0 is needed in the source to show that the copy starts with its own count
    // and does not inherit this one.
    ind.m_nRefCount = 3;
    CIndividual copy(ind);
    ExpectSameIndividual(ind, copy);
    // Unlike an archive round trip, a copy in memory keeps the unique identifier.
    EXPECT_EQ(memcmp(copy.m_uniqueId, ind.m_uniqueId, 16), 0);
    EXPECT_EQ(copy.m_nRefCount, 0);
    EXPECT_EQ(copy.m_nParentFamilyCount, 0);   // not copied
    std::unique_ptr<CIndividual> clone(ind.Clone());
    ExpectSameIndividual(ind, *clone);
}

TEST(Individual, CopyAsksTheFamilyFileForAnUnknownParentsCount)
{
    FakeStore store;
    // Individual 27 is a child through links 1, 2 and 3, which lead to marriages 40, 0 and 41. Two
    // of them are nonzero, so the expected count is 2. The store's childrenOf table stays empty,
    // so the answer can come only from the links.
    store.linksOf[27] = {1, 2, 3};
    store.familyLinks[1] = {40};
    store.familyLinks[2] = {0};    // a link without parents' marriage does not count
    store.familyLinks[3] = {41};
    CIndividual ind;
    ind.SetRecordNumber(27);
    // The lookup happens only while the count is unknown, which -1 marks; with another starting
    // value the rest of the test would prove nothing.
    ASSERT_EQ(ind.m_nParentsCount, -1);
    CIndividual copy(ind);
    EXPECT_EQ(copy.m_nParentsCount, 2);
    EXPECT_EQ(ind.m_nParentsCount, 2);   // cached in the source too
}

TEST(Individual, DamagedArchivesAreRefusedWhole)
{
    CIndividual ind;
    FillIndividual(ind);
    const std::vector<BYTE> bytes = StoreObject(&ind);
    // Read after the archive bytes exist, so that only blocks left over from the loop can change
    // the figure.
    const long before = LiveAllocations();
    int refused = 0;
    // The cut runs from 0 to size - 1, which covers each proper prefix, the empty one included.
    // The full length is left out because that archive is complete and loads.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + long(cut));
        try {
            delete LoadObject(part, RUNTIME_CLASS(CIndividual));
            ADD_FAILURE() << "a cut archive of " << cut << " bytes was read";
        } catch (CArchiveException* e) {
            // Archive exceptions are thrown by pointer and belong to whoever catches them. One
            // that was not deleted would leak, and the allocation check after the loop is there to
            // catch leaks.
            e->Delete();
            ++refused;
        }
    }
    EXPECT_EQ(refused, int(bytes.size()));
    EXPECT_EQ(LiveAllocations(), before);   // nothing half-read is left behind

    // Reading into an existing individual changes nothing when the archive breaks off.
    std::vector<BYTE> fields = StoreFields(ind);
    // With just three bytes missing, nearly all fields can be read before the archive ends. A
    // Serialize that assigned fields as it went would therefore have overwritten the target's name
    // and number.
    fields.resize(fields.size() - 3);
    CIndividual target;
    target.SetNameText(L"Keep /Me/", kNamePrimary, 1);
    target.SetRecordNumber(5);
    // The file works directly on the vector's buffer, so the vector must stay alive and unchanged
    // until the archive is done.
    CMemFile file(fields.data(), UINT(fields.size()));
    CArchive ar(&file, CArchive::load);
    // The inner catch releases the exception object and throws an int in its place, so
    // EXPECT_THROW can match a plain type without leaking the pointer.
    EXPECT_THROW({
        try { target.Serialize(ar); }
        catch (CArchiveException* e) { e->Delete(); throw 1; }
    }, int);
    EXPECT_STREQ(target.GetNameText(kNamePrimary), L"Keep /Me/");
    EXPECT_EQ(target.GetRecordNumber(), 5);
}

TEST(Individual, ClipboardFormatsRoundTrip)
{
    RegisterIndividualClipboardFormats();
    // Zero is not a valid clipboard format, so it would mean that the registration had failed.
    EXPECT_NE(GetIndividualClipboardFormat(), 0u);
    EXPECT_NE(GetIndividualListClipboardFormat(), 0u);

    CIndividual ind;
    FillIndividual(ind);
    HGLOBAL one = MakeIndividualClipboardData(ind);
    ASSERT_NE(one, nullptr);
    std::unique_ptr<CIndividual> back(ReadCIndividual(one));
    ExpectSameIndividual(ind, *back);

    CIndividual second;
    second.SetNameText(L"Ann /Lee/", kNamePrimary, 1);
    CObListEx list;
    // Both individuals live on the stack, so the list must not own them; deleting them from the
    // list would free memory that never came from the heap.
    list.SetOwner(0);
    list.AddTail(&ind);
    list.AddTail(&second);
    HGLOBAL many = MakeIndividualListClipboardData(list);
    std::unique_ptr<CObListEx> read(ReadIndividualList(many));
    ASSERT_EQ(read->GetCount(), 2);
    ExpectSameIndividual(ind, *static_cast<CIndividual*>(read->GetHead()));
    EXPECT_STREQ(static_cast<CIndividual*>(read->GetTail())->GetNameText(kNamePrimary), L"Ann /Lee/");

    // An "Individual" block is not a list, and a list is not an individual.
    EXPECT_THROW({
        try { delete ReadIndividualList(one); }
        catch (CArchiveException* e) { e->Delete(); throw 1; }
    }, int);
    // The same swap the other way round: the list block is offered to the reader of a single
    // individual and must be refused too.
    EXPECT_THROW({
        try { delete ReadCIndividual(many); }
        catch (CArchiveException* e) { e->Delete(); throw 1; }
    }, int);
    // Reading leaves the blocks with the caller. Each was read twice, once by the matching reader
    // and once by the wrong one, so they can be freed only now.
    GlobalFree(one);
    GlobalFree(many);

    // A block of garbage.
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 8);
    // A movable block has no fixed address, so it must be locked to get a pointer, and unlocked
    // again before it is handed to the reader.
    memset(GlobalLock(junk), 0x7F, 8);
    GlobalUnlock(junk);
    EXPECT_THROW({
        try { delete ReadCIndividual(junk); }
        catch (CArchiveException* e) { e->Delete(); throw 1; }
    }, int);
    GlobalFree(junk);
}

TEST(Individual, NameParts)
{
    struct Case { const wchar_t* name; const wchar_t* given; const wchar_t* first; const wchar_t* second; const wchar_t* other; };
    // The first two given names are returned singly and whatever follows them goes into "other" as
    // one text: Paul Tom stays together.
    const Case cases[] = {
        {L"John Henry Paul Tom /Smith/ Jr", L"John Henry Paul Tom", L"John", L"Henry", L"Paul Tom"},
        {L"/Smith/ Jr Esq", L"Jr Esq", L"Jr", L"Esq", L""},   // no given names: the suffix stands in
    };
    for (const Case& c : cases) {
        CIndividual ind;
        ind.SetNameText(c.name, kNamePrimary, 1);
        EXPECT_STREQ(ind.GetGivenNames(), c.given);
        EXPECT_STREQ(ind.GetFirstGivenName(), c.first);
        EXPECT_STREQ(ind.GetSecondGivenName(), c.second);
        EXPECT_STREQ(ind.GetOtherGivenNames(), c.other);
        EXPECT_STREQ(ind.GetSurname(), L"Smith");
    }
    CString a, b, rest;
    // Spaces at both ends are dropped and the run between the first two names is skipped, but the
    // double space inside the remainder stays as it is. The result is the number of parts filled,
    // here 3.
    EXPECT_EQ(CIndividual::SplitNameByFirstSpace(L"  Ann  Marie Louise  Eve  ", a, b, rest), 3);
    EXPECT_STREQ(a, L"Ann");
    EXPECT_STREQ(b, L"Marie");
    EXPECT_STREQ(rest, L"Louise  Eve");
    // The outputs still hold Marie and Louise from the call before, so this also shows that unused
    // parts are emptied.
    EXPECT_EQ(CIndividual::SplitNameByFirstSpace(L"Ann", a, b, rest), 1);
    EXPECT_TRUE(b.IsEmpty() && rest.IsEmpty());

    CIndividual ind;
    // A primary name exists beforehand, so SetNameParts has to replace "x" and not merely add a
    // name. It puts the surname between slashes and the suffix after it.
    ind.SetNameText(L"x", kNamePrimary, 1);
    ind.SetNameParts(L"Ann Marie Louise", L"Berg", L"II");
    EXPECT_STREQ(ind.GetNameText(kNamePrimary), L"Ann Marie Louise /Berg/ II");
    ind.SetCvnText(L"12-34-56");
    EXPECT_STREQ(ind.GetCvnNoDashes(), L"123456");
    // A null individual is accepted and counts as having no address, just like an individual
    // without contact data.
    EXPECT_EQ(CIndividual::HasNoAddress(nullptr), 1);
    EXPECT_EQ(CIndividual::HasNoAddress(&ind), 1);
    // One contact field is enough: a web page alone makes HasAddress return 1.
    ind.SetWebPage(L"example.org");
    EXPECT_EQ(ind.HasAddress(), 1);
}

TEST(DisplayName, FittedToCharacterLimits)
{
    // These settings are shared by the whole program, so they are saved here and put back at the
    // end for the tests that follow. The loop uses only EXPECT checks, so a failed case still
    // reaches the restoring lines.
    const int savedTrim = ModelSettings().m_nTrim, savedCaps = ModelSettings().m_nCapSurname;
    struct Case { const wchar_t* name; int trim; int caps; int option; int limit; const wchar_t* expected; };
    // Option 1 appends the record number, 3 appends the CVN and 0 appends nothing. The appended
    // part counts against the limit: at 12, "-27" takes three characters and leaves nine, which is
    // "Wolfeschl". The last two rows show that trim 1 reduces given names to initials only when
    // room is short; at 60 they stay whole.
    const Case cases[] = {
        {L"John Henry /Smith/ Jr", 0, 0, 1, 60, L"John Henry Smith Jr-27"},
        {L"John Henry /Smith/ Jr", 0, 1, 0, 60, L"John Henry SMITH Jr"},
        {L"John /Smith/", 0, 0, 3, 60, L"John Smith-1234-56"},
        {L"John /Wolfeschlegelstein/", 0, 0, 1, 12, L"Wolfeschl-27"},   // the surname alone, cut
        {L"Alexander Benjamin /Smith/", 0, 0, 0, 12, L"Al Smith"},        // the first given name that does not fit is cut
        {L"Alexander Benjamin Charles /Smith/ Jr", 1, 0, 0, 11, L"A B Smith"},   // room for two initials only
        {L"Alexander Benjamin Charles /Smith/", 1, 0, 0, 60, L"Alexander Benjamin Charles Smith"},
    };
    for (const Case& c : cases) {
        ModelSettings().m_nTrim = c.trim;
        ModelSettings().m_nCapSurname = c.caps;
        CIndividual ind;
        ind.SetRecordNumber(27);
        ind.SetNameText(c.name, kNamePrimary, 1);
        ind.SetCvnText(L"1234-56");
        CString out = ind.FormatDisplayName(c.option, c.limit, 0, nullptr);
        EXPECT_STREQ(out, c.expected) << c.name << " limit " << c.limit;
        EXPECT_LE(out.GetLength(), c.limit);
        // Without a device context the pixel limit plays no part.
        EXPECT_STREQ(ind.FormatDisplayName(c.option, c.limit, 5, nullptr), out);
    }
    ModelSettings().m_nTrim = savedTrim;
    ModelSettings().m_nCapSurname = savedCaps;
}

// Names written wholly in Han, kana or Hangul put the family name first,
// as those languages write names; a name with a Latin part keeps the
// usual order; the fitting still keeps the surname.
TEST(DisplayName, EastAsianNamesPutTheFamilyNameFirst)
{
    // FormatDisplayName obeys the limit and GetNameAndNumber has none, hence two expected texts.
    // In the row with limit 3 the full name takes five characters with its space, so "shown" falls
    // back to the two of the surname while "plain" stays complete.
    const struct {
        const wchar_t* name;
        int limit;
        const wchar_t* shown;   // FormatDisplayName, no number
        const wchar_t* plain;   // GetNameAndNumber
    } cases[] = {
        {L"\u82B1\u5B50 /\u5C71\u7530/", 60, L"\u5C71\u7530 \u82B1\u5B50", L"\u5C71\u7530 \u82B1\u5B50"},   // 花子 /山田/
        {L"\uBBFC\uC900 /\uAE40/", 60, L"\uAE40 \uBBFC\uC900", L"\uAE40 \uBBFC\uC900"},                   // 민준 /김/
        {L"\u79C0\u82F1 /\u738B/", 60, L"\u738B \u79C0\u82F1", L"\u738B \u79C0\u82F1"},                   // 秀英 /王/
        {L"\u82B1\u5B50 /\u5C71\u7530/", 3, L"\u5C71\u7530", L"\u5C71\u7530 \u82B1\u5B50"},             // no room: the surname
        {L"\u4FCA /Lef\u00E8vre/", 60, L"\u4FCA Lef\u00E8vre", L"\u4FCA Lef\u00E8vre"},                     // 俊 /Lefèvre/
        {L"Jean /\u5C71\u7530/", 60, L"Jean \u5C71\u7530", L"Jean \u5C71\u7530"},
        {L"John Henry /Smith/ Jr", 60, L"John Henry Smith Jr", L"John Henry Smith Jr"},
    };
    for (const auto& c : cases) {
        CIndividual ind;
        ind.SetNameText(c.name, kNamePrimary, 1);
        EXPECT_STREQ(ind.FormatDisplayName(0, c.limit, 0, nullptr), c.shown) << c.limit;
        EXPECT_STREQ(ind.GetNameAndNumber(0, 0), c.plain);
    }
}

TEST(DisplayName, FittedToPixelWidths)
{
    const modeltest::CProportionalWidth widths;
    const ITextWidth* measure = &widths;
    const int savedTrim = ModelSettings().m_nTrim;
    CIndividual ind;
    ind.SetRecordNumber(27);
    ind.SetNameText(L"Alexander Benjamin Charles /Smith/ Jr", kNamePrimary, 1);
    // Both limits, 100 characters and 2000 units, lie well above the need, so this is the uncut
    // text that the narrower limits are derived from.
    const CString whole = ind.FormatDisplayName(1, 100, 2000, measure);
    EXPECT_STREQ(whole, L"Alexander Benjamin Charles Smith Jr-27");
    // In CProportionalWidth's units the text is 210 wide, so the limits below are 210, 157, 105
    // and 70. "Smith-27" needs 42 and fits them all, which is why the surname can be expected
    // whole each time.
    const int full = MeasureTextWidth(measure, whole);
    for (int trim : {0, 1}) {
        ModelSettings().m_nTrim = trim;
        for (int limit : {full, full * 3 / 4, full / 2, full / 3}) {
            // The character limit stays at 100, above the 38 characters of the full text, so only
            // the width decides what is cut.
            CString out = ind.FormatDisplayName(1, 100, limit, measure);
            EXPECT_LE(MeasureTextWidth(measure, out), limit) << "trim " << trim << " limit " << limit << " " << out.GetString();
            EXPECT_NE(out.Find(L"Smith"), -1) << out.GetString();   // the surname is kept whole while it fits
            // The number is never sacrificed: its width is set aside and the name alone gives way.
            EXPECT_EQ(out.Right(3), L"-27");
        }
    }
    ModelSettings().m_nTrim = savedTrim;
}

TEST(DisplayName, OtherNameForms)
{
    CIndividual ind;
    ind.SetNameText(L"John Henry /Smith/ Jr", kNamePrimary, 1);
    ind.SetNameText(L"Dr.", kNameTitle, 1);
    // A limit of 0 leaves no room at all and gives an empty text, not an unlimited one.
    EXPECT_STREQ(ind.FormatNameSurnameFirst(0, 0, nullptr), L"");
    EXPECT_STREQ(ind.FormatNameSurnameFirst(5, 0, nullptr), L"Smith");   // no room for the comma
    EXPECT_STREQ(ind.FormatNameSurnameFirst(90, 0, nullptr), L"Smith, John Henry Jr");
    // The sort name takes the surname, the first given name and at most two letters of the second,
    // so Henry becomes "He".
    EXPECT_STREQ(ind.FormatSortName(), L"Smith, John He");
    EXPECT_STREQ(ind.FormatSurnameGiven(), L"Smith, John Henry Jr");
    // With 1 as the second argument the surname comes out in capitals, where 0 kept it as written
    // in the East Asian test; the title goes in front.
    EXPECT_STREQ(ind.GetNameAndNumber(0, 1), L"Dr. John Henry SMITH Jr");

    CIndividual single;
    single.SetNameText(L"John /Smith/", kNamePrimary, 1);
    // Without a second given name the space that would precede it remains, so the trailing space
    // is part of the expected result.
    EXPECT_STREQ(single.FormatSortName(), L"Smith, John ");
    CIndividual oneLetter;
    oneLetter.SetNameText(L"John Q /Smith/", kNamePrimary, 1);
    EXPECT_STREQ(oneLetter.FormatSortName(), L"Smith, John Q");
    CIndividual suffixOnly;
    suffixOnly.SetNameText(L"/Smith/ Jr", kNamePrimary, 1);
    EXPECT_STREQ(suffixOnly.FormatSurnameGiven(), L"Smith, Jr");   // the suffix once, in place of the given names
}

TEST(Marriage, DefaultsArchiveAndCopies)
{
    CMarriage fresh;
    EXPECT_EQ(fresh.m_cStatus, 'M');
    // The count starts at -1 and not 0, so a marriage whose children were not counted differs from
    // one without children.
    EXPECT_EQ(fresh.m_nChildCount, -1);
    EXPECT_EQ(fresh.m_nRefCount, 0);
    EXPECT_EQ(fresh.m_pHusband, nullptr);
    EXPECT_EQ(fresh.GetRecordKind(), kKindMarriage);

    CMarriage m;
    m.SetRecordNumber(8);
    m.SetTimeStamp(77);
    // The links are all different so that a swap shows. The reference count is nonzero on purpose:
    // copy and archive must both give a new object 0, and the last check looks for this 2 in the
    // bytes.
    m.m_nHusband = 1; m.m_nWife = 2; m.m_nUserEventChain = 3; m.m_nSpare = 4; m.m_nFirstChildLink = 5;
    m.m_nChildCount = 6; m.m_cStatus = 'D'; m.m_nFlags = 9; m.m_nRefCount = 2;
    m.GetMarriageEvent().GetDate() = CDate(L"12 JUN 1920");
    m.GetMarriageEvent().GetPlace().SetText(L"Leeds");
    CTemple temple;
    temple.SetCode(L"ALDMR");
    m.GetSealingToSpouse().SetTemple(temple);
    m.GetSealingToSpouse().SetHasTemple(1);
    for (int i = 0; i < 16; ++i) m.m_uniqueId[i] = uint8_t(i + 1);

    // One set of checks serves both the copy and the object read back. The unique identifier is
    // left out, since the copy keeps it and the archive drops it.
    auto same = [&m](const CMarriage& o) {
        EXPECT_EQ(o.GetRecordNumber(), 8);
        EXPECT_EQ(o.GetTimeStamp(), 77u);
        EXPECT_EQ(o.m_nHusband, 1); EXPECT_EQ(o.m_nWife, 2); EXPECT_EQ(o.m_nUserEventChain, 3);
        EXPECT_EQ(o.m_nSpare, 4); EXPECT_EQ(o.m_nFirstChildLink, 5); EXPECT_EQ(o.m_nChildCount, 6);
        EXPECT_EQ(o.m_cStatus, 'D'); EXPECT_EQ(o.m_nFlags, 9);
        EXPECT_TRUE(o.GetMarriageEvent().GetDate().Equals(m.GetMarriageEvent().GetDate()));
        EXPECT_STREQ(o.GetMarriageEvent().GetPlace().GetText(), L"Leeds");
        EXPECT_STREQ(o.GetSealingToSpouse().GetTemple()->GetCode(), L"ALDMR");
        EXPECT_EQ(o.GetSealingToSpouse().GetHasTemple(), 1);
        // A copy or a read-back object is a new object: nobody holds it yet.
        EXPECT_EQ(o.m_nRefCount, 0);
    };
    CMarriage copy(m);
    same(copy);
    EXPECT_EQ(memcmp(copy.m_uniqueId, m.m_uniqueId, 16), 0);
    const std::vector<BYTE> bytes = StoreObject(&m);
    std::unique_ptr<CMarriage> back(static_cast<CMarriage*>(LoadObject(bytes, RUNTIME_CLASS(CMarriage))));
    same(*back);
    const uint8_t zero[16] = {};
    EXPECT_EQ(memcmp(back->m_uniqueId, zero, 16), 0);
    // The reference count is still written, as the last 16-bit value.
    ASSERT_GE(bytes.size(), 2u);
    // The low byte comes first, so a count of 2 ends the archive with the bytes 2 and 0. The size
    // check before this keeps the unsigned subtraction from wrapping round.
    EXPECT_EQ(bytes[bytes.size() - 2], 2);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
}

} // namespace
