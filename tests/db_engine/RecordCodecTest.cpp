// tests/db_engine/RecordCodecTest.cpp
// The record codecs on a family file held in memory: the stored bytes of
// each record kind field by field, round trips object -> record -> object,
// the name chain, contact records, multimedia chains, failures reported as
// failures and damaged records that fail their load without a crash.
#include "db/engine/ByteOrder.h"
#include "db/engine/K5.h"
#include "db/engine/RecordCodec.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "db/model/RecordAccess.h"
#include "db/model/SourceRecords.h"
#include "db/model/BuiltInTables.h"
#include "db/model/UserEvent.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/db_engine/RecordLayerKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Reads the four bytes at off as a signed little-endian number. Record numbers, text positions and
// links are stored this way, and the sign lets damaged negative values be seen as such.
int32_t Word(const uint8_t* rec, int off) { return le::GetI32LE(rec + off); }

// A family file in memory with the date library and the engine's K5_
// functions pointing at it.
struct CodecFile : rlkit::MemFamilyFile {
    // A member, so that the date library stays available for as long as the file is used.
    DateLibraryScope dates;
    CFamilyFile* previous;
    // The file belongs to the base, which is constructed first, so it exists by the time the
    // engine pointer is set to it. K5_SetEngine returns the engine that was set before.
    CodecFile() { previous = K5_SetEngine(&file); }
    // If the earlier engine has the same address as this file, nullptr is set instead, because the
    // file is about to be destroyed and the pointer would outlive it.
    ~CodecFile() { K5_SetEngine(previous == &file ? nullptr : previous); }

    std::vector<uint8_t> Record(int type, int32_t n)
    {
        // The buffer has room for the largest record kind, so a test may index any field of any
        // kind. A failed read is reported but still returns the buffer, and a deleted record can
        // be read this way as well.
        std::vector<uint8_t> rec(kMaxRecordSize);
        EXPECT_EQ(file.ReadRecord(type, n, rec.data()), 1);
        return rec;
    }
    std::wstring Pool(int32_t pos)
    {
        // Starts empty, so a position that leads to no text gives an empty string to compare.
        std::wstring text;
        file.GetStringText(pos, text);
        return text;
    }
    // The texts and types of a name chain from its first record.
    std::vector<std::pair<std::wstring, int>> Names(int32_t pos)
    {
        std::vector<std::pair<std::wstring, int>> out;
        uint8_t rec[namerec::kBufferSize];
        // The first word of a name record is the position of the next one, and 0 ends the chain.
        // The guard stops after 50 records, so a chain that loops ends the helper instead of
        // hanging the test.
        for (int guard = 0; pos > 0 && guard < 50; ++guard) {
            if (file.ReadNameRecord(pos, rec) < 16) break;
            int type = 0;
            // ReadNameRecordText fills type through the pointer. The braces matter: their elements
            // are evaluated from left to right, so type is set before it is copied as the second
            // element.
            out.push_back({CFamilyFileStore::ReadNameRecordText(rec, &type), type});
            pos = Word(rec, 0);
        }
        return out;
    }
    // Counts the name records that were freed, so a test can tell a record that was kept from one
    // that was freed.
    int32_t NameFreeCount() { return file.HeaderWord(86); }
};

// Copies the bytes into a vector, so EXPECT_EQ compares contents instead of addresses and prints
// the bytes when they differ.
std::vector<uint8_t> Bytes(const uint8_t* p, int n) { return std::vector<uint8_t>(p, p + n); }

// The parts of a date value the stored date keeps.
std::vector<int> DateParts(const CDate& d)
{
    // A full comparison would ask for more than the stored date keeps. The flags count only for a
    // date without a status, and of them only the three bits of 0xE00 (bits 9 to 11); for a status
    // word they are replaced by 0.
    const CDateValue& v = d.Value();
    return {v.IsEmpty() ? 1 : 0, (int)v.Status, (int)v.Qualifier, (int)v.First.DayNumber, (int)v.Second.DayNumber,
            v.Status ? 0 : (int)(v.First.Flags & 0xE00), (int)v.First.CalendarType};
}

// An individual with something in every field the codec stores.
void FillPerson(CIndividual& ind)
{
    // The three names are added with the primary first, and the tests expect that order in the
    // stored chain. The empty cases are covered too: the burial has no place, the christening has
    // no date, and only three of the contact texts are filled.
    ind.AddName(new CName(L"John /Smith/ Jr", kNamePrimary));
    ind.AddName(new CName(L"Jack", kNameNickname));
    ind.AddName(new CName(L"Dr.", kNameTitle));
    ind.GetIndividualSex().SetLetter('M');
    ind.GetBirth().GetDate().SetText(L"ABT 1850");
    ind.GetBirth().GetPlace().SetText(L"Boston, Suffolk, Massachusetts");
    ind.GetChristening().GetPlace().SetText(L"Old North Church");
    ind.GetDeath().GetDate().SetText(L"5 MAR 1901");
    ind.GetDeath().GetPlace().SetText(L"Salem");
    ind.GetBurial().GetDate().SetText(L"FROM 1901 TO 1902");
    ind.GetBaptism().GetDate().SetText(L"COMPLETED");
    ind.GetBaptism().GetPlace().SetText(L"River Jordan");
    ind.GetEndowment().GetDate().SetText(L"12 JUN 1960");
    // With SetHasTemple(1) the temple code is stored in the slot that otherwise holds the place,
    // and a flag byte tells the two apart.
    ind.GetEndowment().GetTempleRef().SetCode(L"SLAKE");
    ind.GetEndowment().SetHasTemple(1);
    ind.SetRelationCode(L"3G");
    ind.SetAddressName(L"John Smith");
    ind.SetAddressCity(L"Springfield");
    ind.SetWebPage(L"example.org/smith");
    ind.m_nArchiveExportTime = 123456;
}

} // namespace

// Compares the raw record with fixed offsets. A round trip alone would not notice a codec that
// writes and reads the same wrong layout, although files already on disk would no longer fit it.
TEST(RecordCodec, IndividualBytesFieldByField)
{
    CodecFile f;
    CIndividual ind;
    FillPerson(ind);
    const int32_t n = f.file.AddRecord(CodeOf(kKindIndividual), 0, &ind);
    ASSERT_GT(n, 0);
    std::vector<uint8_t> r = f.Record(kTypeIndividual, n);
    const uint8_t* rec = r.data();

    // The name chain: primary first, then the other names in order.
    const std::vector<std::pair<std::wstring, int>> names = {{L"John /Smith/ Jr", 1}, {L"Jack", 7}, {L"Dr.", 4}};
    // 1, 7 and 4 are the stored type numbers of the primary name, the nickname and the title.
    EXPECT_EQ(f.Names(Word(rec, 0)), names);
    // The event blocks start at 64, 88, 112, 136, 160 and 181, and the position of the place text
    // lies 12 bytes into each: 64 + 12 = 76 for the birth. The last two blocks also have a temple
    // flag 20 bytes in, at 180 and 201.
    struct Text {
        int offset;
        const wchar_t* text;
    } texts[] = {
        {64 + 12, L"Boston, Suffolk, Massachusetts"},
        {88 + 12, L"Old North Church"},
        {112 + 12, L"Salem"},
        {136 + 12, L""},
        {160 + 12, L"River Jordan"},
        {181 + 12, L"SLAKE"},
        {40, L"3G"},
    };
    for (const Text& t : texts) EXPECT_EQ(f.Pool(Word(rec, t.offset)), t.text) << "text at " << t.offset;
    EXPECT_EQ(Bytes(rec + 64, 7), (std::vector<uint8_t>{0x12, 0x01, 0x01, 0x61, 0x57, 0x92, 0x24}))
        << "about 1850";
    EXPECT_EQ(rec[112], 0x12) << "death: a numeric date";
    EXPECT_EQ(rec[136], 0x54) << "burial: a from-to range";
    EXPECT_EQ(rec[160], 0x01) << "baptism: a status word";
    EXPECT_EQ(rec[180], 0) << "baptism names a place";
    EXPECT_EQ(rec[201], 1) << "endowment names a temple";
    EXPECT_EQ(rec[202], 'M');
    EXPECT_EQ(Word(rec, 20), (int32_t)ind.GetTimeStamp());
    EXPECT_EQ(Word(rec, 24), 123456);
    EXPECT_EQ(Bytes(rec + 48, 16), Bytes(ind.m_uniqueId, 16)) << "the identifier made at write goes to the object";
    // Needed beside the check above it: if no identifier had been made, both sides would be zero
    // and still be equal.
    EXPECT_NE(Bytes(rec + 48, 16), std::vector<uint8_t>(16, 0));
    // These words are not filled from the object's own fields. They stay 0 for a person without
    // relatives or citations; word 16, for example, later holds the number of the first citation.
    for (int link : {4, 8, 12, 16, 28, 32}) EXPECT_EQ(Word(rec, link), 0) << "engine word " << link;

    // The contact record: owner, then the ten texts in order.
    const int32_t c = Word(rec, 36);
    ASSERT_GT(c, 0);
    std::vector<uint8_t> cr = f.Record(kTypeContact, c);
    EXPECT_EQ(Word(cr.data(), 0), n);
    EXPECT_EQ(f.Pool(Word(cr.data(), 4)), L"John Smith");
    // Text number i of the contact record has its position at 4 + 4 * i, right after the owner's
    // number. A text that was not set, such as the phone, keeps position 0.
    EXPECT_EQ(f.Pool(Word(cr.data(), 4 + 4 * kContactCity)), L"Springfield");
    EXPECT_EQ(f.Pool(Word(cr.data(), 4 + 4 * kContactWebPage)), L"example.org/smith");
    EXPECT_EQ(Word(cr.data(), 4 + 4 * kContactPhone), 0);
}

// Stores 700 individuals and 150 marriages, cuts the 16 identifier bytes out of each record and
// collects them in a set.
TEST(RecordCodec, EveryNewIndividualAndMarriageGetsAnIdOfItsOwn)
{
    // More records than one draw of random bytes serves, so the ids of
    // several draws are compared.
    CodecFile f;
    std::set<std::vector<uint8_t>> ids;
    const int kPeople = 700, kFamilies = 150;
    for (int i = 0; i < kPeople + kFamilies; ++i) {
        const bool person = i < kPeople;
        std::vector<uint8_t> r;
        if (person) {
            const int32_t n = f.AddIndividuals(1)[0];
            r = f.Record(kTypeIndividual, n);
            // Drops everything before the identifier, which starts at byte 48 of an individual and
            // at byte 36 of a marriage. After the resize below, r holds just the 16 identifier
            // bytes in both cases.
            r.erase(r.begin(), r.begin() + 48);
        } else {
            CMarriage mar;
            const int32_t m = f.file.AddRecord(CodeOf(kKindMarriage), 0, &mar);
            ASSERT_GT(m, 0);
            r = f.Record(kTypeMarriage, m);
            r.erase(r.begin(), r.begin() + 36);
        }
        r.resize(16);
        // The version is in the high half of byte 7, not byte 6, because the 16-bit field it
        // belongs to is stored low byte first. A byte of 0x4A, for example, gives 4.
        EXPECT_EQ(r[7] >> 4, 4) << "a random id (version 4), record " << i;
        // The top two bits must be 10, so byte 8 lies between 0x80 and 0xBF.
        EXPECT_EQ(r[8] & 0xC0, 0x80) << "the standard variant, record " << i;
        ids.insert(r);
    }
    // A set keeps equal values once, so its size reaches 850 only if no two identifiers are the
    // same.
    EXPECT_EQ(ids.size(), (size_t)(kPeople + kFamilies)) << "no id is given twice";
}

// Loads the stored person into a new object and compares field by field, then repeats the load at
// two lower levels to pin down which fields those leave out.
TEST(RecordCodec, IndividualRoundTripKeepsEveryField)
{
    CodecFile f;
    CIndividual ind;
    FillPerson(ind);
    const int32_t n = f.file.AddRecord(CodeOf(kKindIndividual), 0, &ind);
    CIndividual back;
    ASSERT_EQ(f.file.GetRecord(n, CodeOf(kKindIndividual), &back, 0, 111), 1);
    EXPECT_EQ(back.GetRecordNumber(), n);
    ASSERT_EQ(back.GetNameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.GetNameAt(i)->GetText(), ind.GetNameAt(i)->GetText());
        EXPECT_EQ(back.GetNameAt(i)->GetType(), ind.GetNameAt(i)->GetType());
    }
    EXPECT_EQ(back.GetSexLetter(), 'M');
    // Each pair holds the event that was stored and the same event after loading, so one loop
    // checks all six dates and places.
    const CKyvEvent* pairs[][2] = {
        {&ind.GetBirth(), &back.GetBirth()},     {&ind.GetChristening(), &back.GetChristening()},
        {&ind.GetDeath(), &back.GetDeath()},     {&ind.GetBurial(), &back.GetBurial()},
        {&ind.GetBaptism(), &back.GetBaptism()}, {&ind.GetEndowment(), &back.GetEndowment()},
    };
    for (auto& p : pairs) {
        EXPECT_EQ(DateParts(p[1]->GetDate()), DateParts(p[0]->GetDate())) << p[1]->GetTypeCode();
        EXPECT_EQ(p[1]->GetPlace().GetText(), p[0]->GetPlace().GetText());
    }
    EXPECT_EQ(back.GetBaptism().GetTypeCode(), 7);
    EXPECT_EQ(back.GetEndowment().GetTypeCode(), 8);
    EXPECT_EQ(back.GetEndowment().GetHasTemple(), 1);
    EXPECT_EQ(back.GetEndowment().GetTemple()->GetCode(), L"SLAKE");
    EXPECT_EQ(back.GetBaptism().GetHasTemple(), 0);
    EXPECT_EQ(back.GetRelationCode(), L"3G");
    for (int i = 0; i < kContactFieldCount; ++i)
        EXPECT_EQ(back.GetContactField((ContactField)i), ind.GetContactField((ContactField)i)) << i;
    // The mark tells a later save that the addresses were read. Without it, empty address fields
    // are taken as not loaded, and the stored contact record is left alone.
    EXPECT_EQ(back.m_nContactLoaded, 1);
    EXPECT_EQ(back.m_nArchiveExportTime, 123456u);
    EXPECT_EQ(back.GetTimeStamp(), ind.GetTimeStamp());
    EXPECT_EQ(Bytes(back.m_uniqueId, 16), Bytes(ind.m_uniqueId, 16));
    // A 0 here is a real count. At level 11 below the field stays -1, which means that nobody
    // counted.
    EXPECT_EQ(back.m_nMarriageCount, 0) << "level 10 counts marriages";
    EXPECT_EQ(back.m_nParentsCount, 0);

    // Lower levels load less: level 11 no names and no places, level 3 no
    // places of the later events, no contact.
    CIndividual quick;
    ASSERT_EQ(K5_LoadIndividual(n, &quick, 11), 1);
    EXPECT_EQ(quick.GetNameCount(), 0);
    EXPECT_TRUE(quick.GetBirth().GetPlace().IsEmpty());
    EXPECT_TRUE(quick.GetBirth().GetDate().EqualsValue(ind.GetBirth().GetDate()));
    EXPECT_EQ(quick.m_nMarriageCount, -1);
    CIndividual partial;
    ASSERT_EQ(K5_LoadIndividual(n, &partial, 3), 1);
    EXPECT_EQ(partial.GetNameCount(), 3);
    EXPECT_TRUE(partial.GetDeath().GetPlace().IsEmpty());
    EXPECT_TRUE(partial.GetAddressCity().IsEmpty());
    EXPECT_EQ(partial.m_nContactLoaded, 0);
}

// Follows one name chain through an unchanged save, a swap of names, the loss of all names and a
// new start. The free count of name records shows at each stage whether records were reused or
// freed.
TEST(RecordCodec, NamesKeepTheirRecordsAndLeaveTheChainWhole)
{
    CodecFile f;
    CIndividual ind;
    FillPerson(ind);
    const int32_t n = f.file.AddRecord(CodeOf(kKindIndividual), 0, &ind);
    const int32_t first = Word(f.Record(kTypeIndividual, n).data(), 0);

    // Unchanged names: the same records, nothing freed.
    CIndividual edit;
    // Loaded with its names, so the save can match each one to the record it came from.
    f.file.GetRecord(n, CodeOf(kKindIndividual), &edit, 0, 111);
    ASSERT_EQ(f.file.UpdateRecord(n, CodeOf(kKindIndividual), &edit, 0), 1);
    EXPECT_EQ(Word(f.Record(kTypeIndividual, n).data(), 0), first);
    // The position alone would not prove reuse of the whole chain, since it covers only the first
    // record; a count of 0 shows that the others were not freed either.
    EXPECT_EQ(f.NameFreeCount(), 0);

    // The nickname goes, a married name comes: the nickname's record is
    // freed, its neighbours linked, the new name appended.
    CName* nick = edit.FindName(kNameNickname);
    ASSERT_NE(nick, nullptr);
    // Emptying the text is how a name is removed: the save frees the record of an empty name and
    // links its neighbours to each other.
    nick->SetText(L"");
    edit.AddName(new CName(L"John /Brown/", kNameMarried));
    ASSERT_EQ(f.file.UpdateRecord(n, CodeOf(kKindIndividual), &edit, 0), 1);
    const std::vector<std::pair<std::wstring, int>> after = {{L"John /Smith/ Jr", 1}, {L"Dr.", 4}, {L"John /Brown/", 5}};
    EXPECT_EQ(f.Names(Word(f.Record(kTypeIndividual, n).data(), 0)), after);
    // One record is free although a name was added in the same save, so the new name did not take
    // over the freed record.
    EXPECT_EQ(f.NameFreeCount(), 1);

    // No primary name any more: every name record is freed with the chain,
    // and the individual leaves the alphabetical order.
    ASSERT_EQ(f.file.GetAlphaOrder(), std::vector<int32_t>{n});
    CIndividual nameless;
    f.file.GetRecord(n, CodeOf(kKindIndividual), &nameless, 0, 111);
    // Clears the loaded object, names included. The save below still goes to the same individual
    // because its number is passed separately.
    nameless.Clear();
    ASSERT_EQ(f.file.UpdateRecord(n, CodeOf(kKindIndividual), &nameless, 0), 1);
    EXPECT_EQ(Word(f.Record(kTypeIndividual, n).data(), 0), 0);
    // The nickname was freed earlier, and the three names of the last save (primary, title and
    // married) are freed now: 1 + 3 = 4.
    EXPECT_EQ(f.NameFreeCount(), 4) << "no name record is left orphaned";
    EXPECT_TRUE(f.file.GetAlphaOrder().empty()) << "no index node names a freed record";

    // Named again, it comes back into the order.
    nameless.AddName(new CName(L"Ann /Ames/", kNamePrimary));
    ASSERT_EQ(f.file.UpdateRecord(n, CodeOf(kKindIndividual), &nameless, 0), 1);
    EXPECT_EQ(f.file.GetAlphaOrder(), std::vector<int32_t>{n});
}

// Covers the sex letter, the life of a contact record and the calls that must fail.
TEST(RecordCodec, SexContactAndFailures)
{
    CodecFile f;
    // Add, Load and Update of the objects reach the engine through calls that have to be installed
    // first. They are taken out again at the end, before the file they work on is destroyed.
    K5_InstallRecordCalls();
    // Only F and M are stored as given; anything else becomes U. The 'D' case matters most,
    // because a 'D' in that byte marks a deleted individual, so storing the letter as given would
    // make a new person look deleted.
    struct Case {
        char given;
        char stored;
    } sexes[] = {{'F', 'F'}, {'M', 'M'}, {' ', 'U'}, {0, 'U'}, {'D', 'U'}, {'x', 'U'}};
    for (const Case& c : sexes) {
        CIndividual ind;
        ind.GetIndividualSex().SetLetter(c.given);
        const int32_t n = f.file.AddRecord(CodeOf(kKindIndividual), 0, &ind);
        EXPECT_EQ(f.Record(kTypeIndividual, n)[202], c.stored) << (int)c.given;
    }

    // A contact record goes when the addresses go, and an object loaded
    // without its addresses keeps them.
    CIndividual ind;
    FillPerson(ind);
    const int32_t n = ind.Add(0);
    // Remembers the number of the contact record, to see whether later saves keep or delete it.
    const int32_t c = Word(f.Record(kTypeIndividual, n).data(), 36);
    CIndividual partial;
    ASSERT_EQ(K5_LoadIndividual(n, &partial, 3), 1);
    // The partial load did not read the addresses, so their empty fields must not be taken as a
    // wish to delete them. The link to the contact record stays the same.
    ASSERT_EQ(partial.Update(0), 1);
    EXPECT_EQ(Word(f.Record(kTypeIndividual, n).data(), 36), c);
    CIndividual full;
    ASSERT_EQ(full.Load(n), 1);
    // Here the addresses were loaded and then emptied one by one, so the save does delete the
    // contact record and sets the link to 0.
    for (int i = 0; i < kContactFieldCount; ++i) full.SetContactField((ContactField)i, L"");
    ASSERT_EQ(full.Update(0), 1);
    EXPECT_EQ(Word(f.Record(kTypeIndividual, n).data(), 36), 0);
    uint8_t rec[kMaxRecordSize];
    EXPECT_EQ(f.file.GetRecordState(kTypeContact, c, rec), -1) << "the contact record was deleted";

    // A copy of another individual added as new never takes over its contact.
    CIndividual other;
    FillPerson(other);
    const int32_t o = other.Add(0);
    // The copy is made after other was stored, so it carries over what that add left in the
    // object. Adding it must still create a contact record of its own, and the one of other must
    // keep naming o as its owner.
    CIndividual copy(other);
    const int32_t k = copy.Add(0);
    EXPECT_NE(Word(f.Record(kTypeIndividual, k).data(), 36), Word(f.Record(kTypeIndividual, o).data(), 36));
    EXPECT_EQ(Word(f.Record(kTypeContact, Word(f.Record(kTypeIndividual, o).data(), 36)).data(), 0), o);

    // Failures are failures: a deleted record is not written back, a wrong
    // object is refused, and a failed write is reported.
    ASSERT_EQ(K5_DeleteRecord(k, kKindIndividual), 1);
    // The copy still holds the number of the deleted record. The update must refuse it, since
    // writing the sex letter back would overwrite the mark of deletion.
    EXPECT_EQ(copy.Update(0), 0);
    EXPECT_EQ(f.Record(kTypeIndividual, k)[202], 'D') << "the deleted record stays deleted";
    // A marriage passed where an individual is expected is refused both on saving and on loading,
    // before its memory is used as the wrong class.
    CMarriage notAPerson;
    EXPECT_EQ(f.file.UpdateRecord(o, CodeOf(kKindIndividual), &notAPerson, 0), 0);
    EXPECT_EQ(f.file.GetRecord(o, CodeOf(kKindIndividual), &notAPerson, 0, 111), 0);
    f.messages.Take();
    // From here the file in memory accepts no more writes; -1 below lifts the limit. Earlier
    // messages are taken out first, so the message checked afterwards comes from the failed save.
    f.files.writesLeft = 0;
    EXPECT_EQ(other.Update(0), 0) << "a failed write is not reported as done";
    EXPECT_FALSE(f.messages.Take().empty());
    f.files.writesLeft = -1;
    SetRecordEngineCalls(nullptr);
}

// Checks the stored bytes of a marriage and of a child's link to it, and how adding a marriage
// changes the chains of its spouses.
TEST(RecordCodec, MarriageAndFamilyLinkBytes)
{
    CodecFile f;
    std::vector<int32_t> people = f.AddIndividuals(3);
    CMarriage mar;
    mar.m_nHusband = people[0];
    mar.m_nWife = people[1];
    // The letter is not stored as it is: 'D' becomes 'Y' in byte 97, and 'M', set further down,
    // becomes 'N'.
    mar.m_cStatus = 'D';
    mar.GetMarriageEvent().GetDate().SetText(L"3 JUN 1875");
    mar.GetMarriageEvent().GetPlace().SetText(L"Concord");
    mar.GetSealingToSpouse().GetDate().SetText(L"1 JAN 1990");
    mar.GetSealingToSpouse().GetTempleRef().SetCode(L"LANGE");
    mar.GetSealingToSpouse().SetHasTemple(1);
    const int32_t m = f.file.AddRecord(CodeOf(kKindMarriage), 0, &mar);
    ASSERT_GT(m, 0);
    std::vector<uint8_t> r = f.Record(kTypeMarriage, m);
    EXPECT_EQ(Word(r.data(), 4), people[0]);
    EXPECT_EQ(Word(r.data(), 8), people[1]);
    // The two events are laid out like those of an individual. The marriage starts at 52 with its
    // place at 64, and the sealing at 76 with its text at 88 and its temple flag at 96.
    EXPECT_EQ(r[52], 0x12);
    EXPECT_EQ(f.Pool(Word(r.data(), 64)), L"Concord");
    EXPECT_EQ(r[76], 0x12);
    EXPECT_EQ(f.Pool(Word(r.data(), 88)), L"LANGE");
    EXPECT_EQ(r[96], 1);
    EXPECT_EQ(r[97], 'Y');
    EXPECT_EQ(Word(r.data(), 0), (int32_t)mar.GetTimeStamp());
    EXPECT_EQ(Bytes(r.data() + 36, 16), Bytes(mar.m_uniqueId, 16));

    EXPECT_EQ(f.file.CollectMarriages(people[0]), std::vector<int32_t>{m}) << "the spouses' chains name it";
    EXPECT_EQ(f.file.CollectMarriages(people[1]), std::vector<int32_t>{m});
    CMarriage stranger;
    // No individual has the number 999. The add still goes through, but the husband is stored as 0
    // so that no chain leads to a missing record.
    stranger.m_nHusband = 999;
    const int32_t m2 = f.file.AddRecord(CodeOf(kKindMarriage), 0, &stranger);
    EXPECT_EQ(Word(f.Record(kTypeMarriage, m2).data(), 4), 0) << "no husband that does not exist";

    CMarriage back;
    ASSERT_EQ(f.file.GetRecord(m, CodeOf(kKindMarriage), &back, 1, 111), 1);
    EXPECT_EQ(back.m_cStatus, 'D');
    EXPECT_EQ(back.m_nHusband, people[0]);
    EXPECT_EQ(back.m_nWife, people[1]);
    EXPECT_EQ(back.m_nChildCount, 0);
    EXPECT_TRUE(back.GetMarriageEvent().GetDate().EqualsValue(mar.GetMarriageEvent().GetDate()));
    EXPECT_EQ(back.GetMarriageEvent().GetPlace().GetText(), L"Concord");
    EXPECT_EQ(back.GetSealingToSpouse().GetTemple()->GetCode(), L"LANGE");
    EXPECT_EQ(back.GetSealingToSpouse().GetTypeCode(), 10);
    back.m_cStatus = 'M';
    ASSERT_EQ(f.file.UpdateRecord(m, CodeOf(kKindMarriage), &back, 0), 1);
    EXPECT_EQ(f.Record(kTypeMarriage, m)[97], 'N');

    CFamilyLink link;
    link.SetParentsMarriage(m);
    link.SetChild(people[2]);
    link.SetFatherRelationship('a');
    link.SetMotherRelationship('b');
    link.GetSealing().GetDate().SetText(L"2 FEB 1991");
    link.GetSealing().GetPlace().SetText(L"Chapel");
    const int32_t l = f.file.AddRecord(CodeOf(kKindFamilyLink), 0, &link);
    ASSERT_GT(l, 0);
    std::vector<uint8_t> lr = f.Record(kTypeFamilyLink, l);
    // The link keeps the marriage in its first word and the child in word 12. The sealing starts
    // at 16, so its place is at 28 and its temple flag at 36; the flag is 0 because a chapel is
    // stored as a place.
    EXPECT_EQ(Word(lr.data(), 0), m);
    EXPECT_EQ(Word(lr.data(), 12), people[2]);
    EXPECT_EQ(lr[16], 0x12);
    EXPECT_EQ(f.Pool(Word(lr.data(), 28)), L"Chapel");
    EXPECT_EQ(lr[36], 0);
    EXPECT_EQ(lr[37], 'a');
    CFamilyLink loaded;
    ASSERT_EQ(f.file.GetRecord(l, CodeOf(kKindFamilyLink), &loaded, 0, 111), 1);
    EXPECT_EQ(loaded.GetFatherRelationship(), 'a');
    // The mother was given 'b', but the record has room for one letter, so both parents come back
    // with 'a'.
    EXPECT_EQ(loaded.GetMotherRelationship(), 'a') << "one letter is stored, the father's";
    EXPECT_EQ(loaded.GetStatus(), 'V');
    EXPECT_EQ(loaded.GetParentsMarriage(), m);
    EXPECT_EQ(loaded.GetChild(), people[2]);
    EXPECT_EQ(loaded.GetSealing().GetPlace().GetText(), L"Chapel");
    EXPECT_EQ(loaded.GetSealing().GetTypeCode(), 9);

    // Deleted records: a marriage fails its load with its message.
    f.messages.Take();
    ASSERT_EQ(f.file.DeleteRecord(m, CodeOf(kKindMarriage)), 1);
    CMarriage gone;
    EXPECT_EQ(f.file.GetRecord(m, CodeOf(kKindMarriage), &gone, 0, 111), 0);
}

// Takes the remaining record kinds one after another in a single file. Later steps use numbers
// from earlier ones: the event needs its type, the source its repository and the citation its
// source and owner.
TEST(RecordCodec, OtherKindsBytesAndRoundTrips)
{
    CodecFile f;
    const int32_t person = f.AddIndividuals(1)[0];

    // Event type: title and sentences in pool B, fixed fields, flags.
    CEventType type;
    type.SetTitle(L"Graduation");
    type.SetShortForm(L"Grad");
    type.SetGedcomTag(L"GRAD");
    type.SetSentence(0, L"[Person] graduated");
    type.SetFlag(0, 2);
    type.SetFlag(3, 1);
    type.SetHasTag(1);
    type.SetOwnerLetter('I');
    const int32_t t = f.file.AddRecord(CodeOf(kKindEventType), 0, &type);
    std::vector<uint8_t> tr = f.Record(kTypeEventType, t);
    EXPECT_EQ(f.Pool(Word(tr.data(), 0)), L"Graduation");
    EXPECT_EQ(f.Pool(Word(tr.data(), 16)), L"[Person] graduated");
    // The short texts are stored in the record itself, with one byte for each character here.
    // Reading them as C strings also checks that a zero ends each one.
    EXPECT_EQ(std::string((char*)tr.data() + 64), "Graduation") << "an empty abbreviation stores the title";
    EXPECT_EQ(std::string((char*)tr.data() + 85), "Grad");
    EXPECT_EQ(std::string((char*)tr.data() + 94), "GRAD");
    EXPECT_EQ((std::vector<int>{tr[84], tr[101], tr[102], tr[103], tr[104], tr[106], tr[107]}),
              (std::vector<int>{'I', 2, 0, 1, 1, 1, 0}));
    // Adding a type also enters it in the file's list of event types.
    EXPECT_EQ(f.file.LoadEventTypeList(), std::vector<int32_t>{t});
    CEventType typeBack;
    ASSERT_EQ(f.file.GetRecord(t, CodeOf(kKindEventType), &typeBack, 0, 111), 1);
    EXPECT_EQ(typeBack.GetTitle(), L"Graduation");
    EXPECT_EQ(typeBack.GetSentence(0), L"[Person] graduated");
    EXPECT_EQ(typeBack.GetFlag(0), 2);

    // User event with a temple: the code where the place lives, byte 46.
    CUserEvent ev(person, 'I', t);
    ev.GetDate().SetText(L"1870");
    ev.SetDescription(L"with honours");
    ev.GetTempleRef().SetCode(L"MANTI");
    ev.SetHasTemple(1);
    ev.SetFlagLetter('Y');
    const int32_t e = f.file.AddRecord(CodeOf(kKindEvent), 0, &ev);
    std::vector<uint8_t> er = f.Record(kTypeEvent, e);
    EXPECT_EQ(f.Pool(Word(er.data(), 12)), L"with honours");
    EXPECT_EQ(Word(er.data(), 16), t);
    EXPECT_EQ(er[20], 0x12);
    // The temple code sits in the slot of the place, 12 bytes into the event block that starts at
    // 20. Byte 46 says which of the two it is; a reader that ignored it would show MANTI as a
    // place.
    EXPECT_EQ(f.Pool(Word(er.data(), 32)), L"MANTI");
    EXPECT_EQ((std::vector<int>{er[44], er[45], er[46]}), (std::vector<int>{'I', 'Y', 1}));
    CUserEvent evBack;
    ASSERT_EQ(f.file.GetRecord(e, CodeOf(kKindEvent), &evBack, 0, 111), 1);
    EXPECT_TRUE(evBack.GetPlace().IsEmpty());
    EXPECT_EQ(evBack.GetTemple()->GetCode(), L"MANTI");
    EXPECT_EQ(evBack.GetDescription(), L"with honours");
    EXPECT_EQ(evBack.GetEventTypeNumber(), t);
    // Back to a place: the temple code's position is never read as a place.
    evBack.SetHasTemple(0);
    // The place is left empty on purpose. If the save kept the old position, the load below would
    // bring back MANTI as the name of a place.
    evBack.GetPlace().SetText(L"");
    ASSERT_EQ(f.file.UpdateRecord(e, CodeOf(kKindEvent), &evBack, 0), 1);
    CUserEvent evPlace;
    f.file.GetRecord(e, CodeOf(kKindEvent), &evPlace, 0, 111);
    EXPECT_TRUE(evPlace.GetPlace().IsEmpty());
    EXPECT_EQ(f.Record(kTypeEvent, e)[46], 0);

    // Repository and source.
    RepositoryRecord rep;
    rep.m_name = std::wstring(90, L'R').c_str();
    rep.m_address[3] = L"Line 4";
    rep.m_phone = L"555-0100";
    const int32_t p = f.file.AddRecord(CodeOf(kKindRepository), 0, &rep);
    std::vector<uint8_t> pr = f.Record(kTypeRepository, p);
    EXPECT_EQ(std::string((char*)pr.data()), std::string(83, 'R')) << "the name keeps its zero in 84 bytes";
    EXPECT_EQ(std::string((char*)pr.data() + 336), "Line 4");
    EXPECT_EQ(std::string((char*)pr.data() + 420), "555-0100");
    RepositoryRecord repBack;
    ASSERT_EQ(f.file.GetRecord(p, CodeOf(kKindRepository), &repBack), 1);
    EXPECT_EQ(repBack.m_phone, L"555-0100");

    SourceRecord src;
    // The title is left out on purpose. The codec then stores # and the record's number, which it
    // can only do once the record has been given a number.
    src.m_author = L"A. Author";
    src.m_publication = L"Boston 1900";
    src.m_callNumber = L"CN-1";
    src.m_nRepository = p;
    src.m_bItalic = 1;
    src.SetNotes(L"source notes");
    src.SetText(L"source text");
    const int32_t s = f.file.AddRecord(CodeOf(kKindSource), 0, &src);
    std::vector<uint8_t> sr = f.Record(kTypeSource, s);
    EXPECT_EQ(std::string((char*)sr.data() + 124), "#" + std::to_string(s)) << "an empty title is the number";
    // The text fields are 124 bytes apart: the author at 0, the title at 124, the publication at
    // 248 and the call number at 372.
    EXPECT_EQ(std::string((char*)sr.data()), "A. Author");
    EXPECT_EQ(std::string((char*)sr.data() + 248), "Boston 1900");
    EXPECT_EQ(std::string((char*)sr.data() + 372), "CN-1");
    EXPECT_EQ(Word(sr.data(), 480), p);
    EXPECT_EQ((std::vector<int>{sr[493], sr[494]}), (std::vector<int>{0, 1}));
    // Notes and text are too long for the record, so it holds only a reference to each. The loaded
    // object below shows that the references lead to the right texts.
    EXPECT_GT(Word(sr.data(), 464), 0);
    EXPECT_GT(Word(sr.data(), 488), 0);
    SourceRecord srcBack;
    ASSERT_EQ(f.file.GetRecord(s, CodeOf(kKindSource), &srcBack), 1);
    EXPECT_EQ(srcBack.m_notes, L"source notes");
    EXPECT_EQ(srcBack.m_text, L"source text");
    EXPECT_EQ(srcBack.m_bItalic, 1);
    EXPECT_EQ(srcBack.m_bParentheses, 0);

    // Citation of the individual.
    CitationRecord cit;
    // The source, the owner and the owner's letter are set before the add, because a citation
    // joins the chain of its owner at that moment.
    cit.m_nSource = s;
    cit.m_nOwner = person;
    cit.m_cOwner = 'I';
    cit.m_text = L"page 12";
    cit.m_date.SetText(L"1 MAY 1950");
    cit.SetComments(L"comment");
    const int32_t c = f.file.AddRecord(CodeOf(kKindCitation), 0, &cit);
    ASSERT_GT(c, 0);
    std::vector<uint8_t> cr = f.Record(kTypeCitation, c);
    EXPECT_EQ(std::string((char*)cr.data() + 4), "page 12");
    EXPECT_EQ(cr[96], 0x12);
    EXPECT_EQ(Word(cr.data(), 116), s);
    EXPECT_EQ(Word(cr.data(), 128), person);
    EXPECT_EQ(cr[132], 'I');
    EXPECT_EQ(Word(f.Record(kTypeIndividual, person).data(), 16), c) << "appended to its owner's chain";
    CitationRecord citBack;
    ASSERT_EQ(f.file.GetRecord(c, CodeOf(kKindCitation), &citBack), 1);
    EXPECT_EQ(citBack.m_comments, L"comment");
    EXPECT_EQ(citBack.m_nState, 3);
    EXPECT_TRUE(citBack.m_date.EqualsValue(cit.m_date));
    // An update keeps the citation where the links put it.
    const int32_t elsewhere = f.AddIndividuals(1)[0];
    // Names a different living person as the owner, to show that an update does not move a
    // citation. Only the text is taken over.
    citBack.m_nOwner = elsewhere;
    citBack.m_text = L"page 13";
    ASSERT_EQ(f.file.UpdateRecord(c, CodeOf(kKindCitation), &citBack), 1);
    cr = f.Record(kTypeCitation, c);
    EXPECT_EQ(std::string((char*)cr.data() + 4), "page 13");
    EXPECT_EQ(Word(cr.data(), 128), person) << "the owner is the chain's";
    // The object is corrected as well, so it does not go on claiming an owner that the file does
    // not have.
    EXPECT_EQ(citBack.m_nOwner, person);
    CitationRecord orphan;
    orphan.m_nSource = s;
    // Unlike a marriage with an unknown husband, which is stored without him, a citation whose
    // owner does not exist is refused, as it would belong to no chain.
    orphan.m_nOwner = 999;
    orphan.m_cOwner = 'I';
    EXPECT_EQ(f.file.AddRecord(CodeOf(kKindCitation), 0, &orphan), 0) << "a citation needs a live owner";

    // Multimedia item: flags bits 7..15 stay as stored.
    CMediaItem item;
    item.m_path = L"c:\\pics\\a.jpg";
    item.m_title = L"A";
    item.m_cType = 'P';
    item.m_nOwner = person;
    // The owner kind says which kind of record m_nOwner counts in: 100 goes with an individual,
    // 102 with a marriage in the multimedia test.
    item.m_nOwnerKind = 100;
    item.m_nFlags = 0x0005;
    item.m_nWidth = 640;
    item.m_nHeight = 480;
    item.m_crop[2] = 7;
    item.m_nSlideTime = 25;
    const int32_t mi = f.file.AddRecord(CodeOf(kKindMedia), 0, &item);
    uint8_t raw[kMaxRecordSize];
    f.file.ReadRecord(kTypeMedia, mi, raw);
    // Sets two higher bits directly in the stored record, turning 0x0005 into 0x8105. The save
    // with 0x0002 may replace only the low seven bits, so 0x8102 is expected: the new low part
    // with the old high part.
    le::PutU16LE(raw + 30, (uint16_t)(le::GetU16LE(raw + 30) | 0x8100));
    f.file.WriteRecord(kTypeMedia, mi, raw);
    item.m_nFlags = 0x0002;
    ASSERT_EQ(f.file.UpdateRecord(mi, CodeOf(kKindMedia), &item, 0), 1);
    std::vector<uint8_t> mr = f.Record(kTypeMedia, mi);
    EXPECT_EQ(le::GetU16LE(mr.data() + 30), 0x8102);
    EXPECT_EQ(f.Pool(Word(mr.data(), 12)), L"c:\\pics\\a.jpg");
    EXPECT_EQ((std::vector<int>{mr[28], mr[29], le::GetU16LE(mr.data() + 32), le::GetU16LE(mr.data() + 34),
                                le::GetU16LE(mr.data() + 40), le::GetU16LE(mr.data() + 44)}),
              (std::vector<int>{'P', 100, 640, 480, 7, 25}));
    CMediaItem itemBack;
    ASSERT_EQ(f.file.GetRecord(mi, CodeOf(kKindMedia), &itemBack), 1);
    EXPECT_EQ(itemBack.m_nRecord, mi);
    EXPECT_EQ(itemBack.m_title, L"A");
    EXPECT_EQ(itemBack.m_nFlags & 0x7F, 0x02);

    // Submitter block of the header.
    SubmitterData sub;
    // The submitter is kept in the file header, not in a record of its own, which is why the bytes
    // are checked in the header image.
    sub.texts[0] = L"Submitter";
    sub.texts[7] = std::wstring(40, L'z');
    sub.value = 77;
    EXPECT_EQ(f.file.UpdateRecord(1, CodeOf(kKindSubmitter), &sub), 1);
    EXPECT_EQ(std::string((char*)f.file.HeaderImage() + 734), "Submitter");
    // The length is given explicitly because the 28 letters fill the field; there is no zero among
    // them to stop at.
    EXPECT_EQ(std::string((const char*)f.file.HeaderImage() + 1290, 28), std::string(28, 'z'));
    SubmitterData subBack;
    ASSERT_EQ(f.file.GetRecord(1, CodeOf(kKindSubmitter), &subBack), 1);
    EXPECT_EQ(subBack.texts[7], std::wstring(28, L'z')) << "cut to its field";
    EXPECT_EQ(subBack.value, 77);
}

// Checks that a list of multimedia items is stored, shortened and deleted together with its owner:
// first for a source, then for a marriage, then for one item taken out of a person's chain.
TEST(RecordCodec, MultimediaChainsAreStoredAndDeletedWhole)
{
    CodecFile f;
    // Builds the list from its last item to its first, so each new item can point to the one made
    // before it, and the result starts with file1. For a count of 0 it returns a null list.
    auto list = [](int count) {
        CMediaItem* first = nullptr;
        for (int i = count; i >= 1; --i) {
            CMediaItem* item = new CMediaItem;
            item->m_path = (L"file" + std::to_wstring(i)).c_str();
            item->m_cType = 'P';
            item->m_pNext = first;
            first = item;
        }
        return first;
    };
    auto count = [](const CMediaItem* item) {
        int n = 0;
        for (; item; item = item->m_pNext) ++n;
        return n;
    };
    uint8_t rec[kMaxRecordSize];
    SourceRecord src;
    src.m_title = L"Census";
    // The source takes the list over here, so the test does not delete it.
    src.SetMediaItems(list(3), 1);
    const int32_t s = f.file.AddRecord(CodeOf(kKindSource), 0, &src);
    SourceRecord back;
    ASSERT_EQ(f.file.GetRecord(s, CodeOf(kKindSource), &back), 1);
    ASSERT_EQ(count(back.GetMediaItems()), 3) << "every item of the list is stored";
    EXPECT_EQ(back.GetMediaItems()->m_pNext->m_pNext->m_path, L"file3");
    // The record numbers are noted now because the objects that hold them are deleted before the
    // save.
    const int32_t second = back.GetMediaItems()->m_pNext->m_nRecord;
    const int32_t third = back.GetMediaItems()->m_pNext->m_pNext->m_nRecord;

    // Saving a list of one keeps the first item and deletes the rest.
    CMediaItem* rest = back.GetMediaItems()->m_pNext;
    // The first item is cut from the rest before the rest is deleted; otherwise the source would
    // keep a pointer to deleted objects and follow it during the save.
    back.GetMediaItems()->m_pNext = nullptr;
    DeleteMediaItemList(rest);
    ASSERT_EQ(f.file.UpdateRecord(s, CodeOf(kKindSource), &back, 0), 1);
    // The save compares the list with the stored chain and deletes the records that the list no
    // longer names, so they are not left without an owner.
    EXPECT_EQ(f.file.GetRecordState(kTypeMedia, second, rec), -1);
    EXPECT_EQ(f.file.GetRecordState(kTypeMedia, third, rec), -1);
    SourceRecord one;
    f.file.GetRecord(s, CodeOf(kKindSource), &one);
    EXPECT_EQ(count(one.GetMediaItems()), 1);

    // Deleting the source deletes its chain.
    const int32_t first = one.GetMediaItems()->m_nRecord;
    ASSERT_EQ(f.file.DeleteRecord(s, CodeOf(kKindSource)), 1);
    EXPECT_EQ(f.file.GetRecordState(kTypeMedia, first, rec), -1);

    // A marriage's items are named by its record: reachable, and deleted
    // with the marriage.
    std::vector<int32_t> people = f.AddIndividuals(2);
    CMarriage mar;
    mar.m_nHusband = people[0];
    const int32_t m = f.file.AddRecord(CodeOf(kKindMarriage), 0, &mar);
    CMediaItem item;
    item.m_nOwner = m;
    item.m_nOwnerKind = 102;
    item.m_cType = 'P';
    const int32_t k = f.file.AddRecord(CodeOf(kKindMedia), 0, &item);
    EXPECT_EQ(f.file.SetMediaLink(m, k, CodeOf(kKindMarriage)), 0);
    CMarriage saved;
    // The marriage is loaded and saved again unchanged. If the save wrote its media link anew
    // instead of keeping the stored one, the item would stay in the file with nothing leading to
    // it.
    f.file.GetRecord(m, CodeOf(kKindMarriage), &saved, 0, 111);
    ASSERT_EQ(f.file.UpdateRecord(m, CodeOf(kKindMarriage), &saved, 0), 1);
    EXPECT_EQ(f.file.GetMediaLink(m, CodeOf(kKindMarriage)), k) << "saving the marriage keeps its items reachable";
    ASSERT_EQ(f.file.DeleteRecord(m, CodeOf(kKindMarriage)), 1);
    EXPECT_EQ(f.file.GetRecordState(kTypeMedia, k, rec), -1);

    // One item deleted on its own leaves its owner's chain.
    const int32_t p = people[1];
    CMediaItem* items = list(2);
    int32_t head = 0;
    CRecordCodec codec(f.file);
    // Stores the list through the codec directly, with no individual being saved. It returns the
    // number of the first record in head and puts each item's number into its object. The person
    // is then pointed at the head by a separate call.
    ASSERT_EQ(codec.WriteMediaChain(items, p, CodeOf(kKindIndividual), head), 1);
    f.file.SetMediaLink(p, head, CodeOf(kKindIndividual));
    const int32_t tail = items->m_pNext->m_nRecord;
    // Deleting the first item has to mend two links: the one from the person, which must lead to
    // the second item, and the one from the second item back to the deleted record.
    ASSERT_EQ(K5_DeleteRecord(head, kKindMedia), 1);
    EXPECT_EQ(f.file.GetMediaLink(p, CodeOf(kKindIndividual)), tail);
    f.file.ReadRecord(kTypeMedia, tail, rec);
    EXPECT_EQ(Word(rec, 8), 0) << "the next item is now the first";
    // The objects still belong to the test, because the codec stored their contents and did not
    // take the list over.
    DeleteMediaItemList(items);
}

// Writes damaged bytes over a good record and loads it. A bad field should come back empty while
// the rest still loads, so the result stays 1 in the first group of cases.
TEST(RecordCodec, DamagedRecordsFailOrLoadEmptyWithoutACrash)
{
    CodecFile f;
    CIndividual ind;
    FillPerson(ind);
    const int32_t n = f.file.AddRecord(CodeOf(kKindIndividual), 0, &ind);
    const int32_t other = f.AddIndividuals(1)[0];
    uint8_t rec[kMaxRecordSize];
    ASSERT_EQ(f.file.ReadRecord(kTypeIndividual, n, rec), 1);
    uint8_t damaged[kMaxRecordSize];
    struct Case {
        const char* why;
        // A plain function pointer is enough because the lambdas capture nothing; the number of
        // the other person is passed in for the case that needs it.
        void (*damage)(uint8_t* rec, int32_t other);
    } cases[] = {
        {"positions far outside the file", [](uint8_t* r, int32_t) {
             // The value lies just below the largest 32-bit number. Adding even 16 to it would
             // overflow, so a range check that adds first and compares afterwards could be fooled.
             for (int off : {0, 40, 64 + 12, 181 + 12}) le::PutI32LE(r + off, 0x7FFFFFF0);
         }},
        {"negative positions and numbers", [](uint8_t* r, int32_t) {
             // Negative values are a case of their own, since a test against the upper limit alone
             // would let them through. Offset 76 is the place of the birth, 64 + 12.
             for (int off : {0, 4, 8, 36, 40, 76}) le::PutI32LE(r + off, -5);
         }},
        {"dates of unknown kinds and forms", [](uint8_t* r, int32_t) {
             for (int off : {64, 88, 112, 136, 160, 181}) {
                 // Gives each event a different odd first byte, because the sum is cut to eight
                 // bits: 0xF7 + 64 becomes 0x37 for the birth, and 0xF7 + 88 becomes 0x4F for the
                 // christening.
                 r[off] = (uint8_t)(0xF7 + off);
                 le::PutI32LE(r + off + 2, 0x7FFFFFFF);
             }
         }},
        {"a contact that does not exist and a parent link that is a person's number", [](uint8_t* r, int32_t o) {
             le::PutI32LE(r + 36, 99);
             le::PutI32LE(r + 8, o);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts again from the good bytes, so the damage of one does not add to the
        // next.
        std::memcpy(damaged, rec, sizeof damaged);
        c.damage(damaged, other);
        ASSERT_EQ(f.file.WriteRecord(kTypeIndividual, n, damaged), 1);
        CIndividual back;
        EXPECT_EQ(f.file.GetRecord(n, CodeOf(kKindIndividual), &back, 0, 111), 1) << c.why;
        // The lower levels go through the same damaged record by shorter paths, so they are tried
        // as well.
        for (int level : {1, 2, 3, 9, 11}) EXPECT_EQ(K5_LoadIndividual(n, &back, level), 1) << c.why;
    }
    // A name chain that loops, and one that runs into another individual's
    // names, stop at the first record that does not belong.
    std::memcpy(damaged, rec, sizeof damaged);
    // Puts the good record back first, so that the next checks are about the name chain alone.
    ASSERT_EQ(f.file.WriteRecord(kTypeIndividual, n, damaged), 1);
    const int32_t first = Word(rec, 0);
    // Makes the first name record name itself as the next one. The load must notice that it has
    // been there and stop, which leaves one name of the three.
    f.file.WriteWordAt(first, first, 0);
    CIndividual looped;
    ASSERT_EQ(f.file.GetRecord(n, CodeOf(kKindIndividual), &looped, 0, 111), 1);
    EXPECT_EQ(looped.GetNameCount(), 1);
    CIndividual named;
    named.AddName(new CName(L"Other /Person/", kNamePrimary));
    ASSERT_EQ(f.file.UpdateRecord(other, CodeOf(kKindIndividual), &named, 0), 1);
    // Now the first name leads into the chain of the other person. The load must see that the
    // record found there belongs to someone else and stop before it.
    f.file.WriteWordAt(first, Word(f.Record(kTypeIndividual, other).data(), 0), 0);
    CIndividual crossed;
    f.file.GetRecord(n, CodeOf(kKindIndividual), &crossed, 0, 111);
    EXPECT_EQ(crossed.GetNameCount(), 1) << "another individual's name is never taken over";
    // The save walks the old chain to find names to reuse or free. It must stop at the same border
    // as the load, or it would free or overwrite the name of the other person.
    ASSERT_EQ(f.file.UpdateRecord(n, CodeOf(kKindIndividual), &crossed, 0), 1);
    CIndividual stillOther;
    f.file.GetRecord(other, CodeOf(kKindIndividual), &stillOther, 0, 111);
    ASSERT_EQ(stillOther.GetNameCount(), 1);
    EXPECT_EQ(stillOther.GetNameAt(0)->GetText(), L"Other /Person/") << "saving never rewrites another's names";

    // A multimedia chain that loops is read once round.
    CMediaItem a;
    a.m_cType = 'P';
    a.m_nOwner = other;
    a.m_nOwnerKind = 100;
    const int32_t k1 = f.file.AddRecord(CodeOf(kKindMedia), 0, &a);
    // The item names itself as both next and previous, the shortest possible loop. The load
    // returns it once and ends the list there.
    a.m_nNext = k1;
    a.m_nPrevious = k1;
    ASSERT_EQ(f.file.UpdateRecord(k1, CodeOf(kKindMedia), &a, 0), 1);
    CRecordCodec codec(f.file);
    CMediaItem* chain = codec.LoadMediaChain(k1);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->m_pNext, nullptr);
    DeleteMediaItemList(chain);

    // Kinds given objects of another class, or records out of range.
    SourceRecord src;
    // No source was added to this file, so the number of the individual finds none when it is
    // looked up as a source.
    EXPECT_EQ(f.file.GetRecord(n, CodeOf(kKindSource), &src), 0);
    CFamilyLink link;
    EXPECT_EQ(f.file.GetRecord(50000, CodeOf(kKindFamilyLink), &link, 0, 111), 0);
    EXPECT_EQ(f.file.UpdateRecord(50000, CodeOf(kKindEvent), nullptr, 0), 0);
}

// Tests the entry points that choose a codec by kind number: what they do with 0, with unknown
// kinds, with blank records and when asked for the next record.
TEST(RecordCodec, KindsNumbersAndMessagesOfTheDispatchers)
{
    CodecFile f;
    CIndividual ind;
    const int32_t n = f.file.AddRecord(CodeOf(kKindIndividual), 0, &ind);
    ASSERT_GT(n, 0);
    f.messages.Take();
    // Number 0 loads nothing for any kind, also those whose number is unused.
    std::vector<int32_t> list;
    SubmitterData sub;
    for (int kind : {100, 102, 125, 130, 131, 132, 137, 138, 139, 140, 141, 142, 148}) {
        // Picks an argument that suits the kind: the submitter for 125, a list of numbers for 137,
        // 138 and 140, and the individual for the rest. The refusal then comes from the number 0.
        RecordRef ref = kind == 125 ? RecordRef(&sub) : kind >= 137 && kind <= 140 && kind != 139 ? RecordRef(&list)
                                                                                                   : RecordRef(&ind);
        EXPECT_EQ(f.file.GetRecord(0, kind, ref, 0, 111), 0) << kind;
    }
    EXPECT_EQ(f.file.GetRecord(n, 104, &ind, 0, 111), 0) << "the family file is no record";
    EXPECT_TRUE(f.messages.Take().empty());

    // The expected message has two parts divided by a bar: the name of the function and its text.
    // An unknown kind is an error worth a message, unlike the number 0 above, which fails
    // silently.
    struct Case {
        int kind;
        bool add;
        const wchar_t* message;
    } cases[] = {
        {999, true, L"AddRecord|Unknown Record Type"},
        {122, true, L"AddRecord|Unknown Record Type"},
        {999, false, L"UpdateRecord|Bad Type"},
    };
    for (const Case& c : cases) {
        if (c.add)
            EXPECT_EQ(f.file.AddRecord(c.kind, 0, nullptr), 0);
        else
            EXPECT_EQ(f.file.UpdateRecord(n, c.kind, &ind), 0);
        EXPECT_EQ(f.messages.Take(), std::vector<std::wstring>{c.message}) << c.kind;
    }
    // Blank adds of every kind that has a record of its own.
    for (int kind : {100, 102, 130, 131, 139, 141, 142, 145, 148}) EXPECT_GT(f.file.AddRecord(kind, 0, nullptr), 0) << kind;
    // Exactly one message is expected afterwards, so the blank adds before this one must have
    // passed without any.
    EXPECT_EQ(f.file.AddRecord(CodeOf(kKindCitation), 0, nullptr), 0) << "a citation needs its object";
    EXPECT_EQ(f.messages.Take().size(), 1u);
    // Navigation: the next live individual after a deleted one.
    const int32_t m = f.file.AddRecord(CodeOf(kKindIndividual), 0, nullptr);
    const int32_t k = f.file.AddRecord(CodeOf(kKindIndividual), 0, nullptr);
    ASSERT_EQ(f.file.DeleteRecord(m, CodeOf(kKindIndividual)), 1);
    CIndividual next;
    // With 109 the search moves on from the deleted record m to the next live one, k. With 111
    // below only the exact number counts, so the same request fails.
    ASSERT_EQ(f.file.GetRecord(m, CodeOf(kKindIndividual), &next, 0, 109), 1);
    EXPECT_EQ(next.GetRecordNumber(), k);
    EXPECT_EQ(f.file.GetRecord(m, CodeOf(kKindIndividual), &next, 0, 111), 0);
}

// A stored event type that matches a built-in one is shown with the built-in texts, so a file
// written in one language reads properly in another. A type that differs in its flags keeps its
// own texts.
TEST(RecordCodec, BuiltInEventTypesShowTheTextsOfTheLanguageInUse)
{
    CodecFile f;
    HINSTANCE previous = AfxGetResourceHandle();
    // The built-in types take their texts from the current resource handle, so it must point to
    // the test's strings before they are loaded. The old handle is put back at the end.
    AfxSetResourceHandle(f.dates.Strings());
    LoadDefaultEventTypes();
    ASSERT_GT(GetDefaultEventTypeCount(), 0);
    const CEventType& adoption = *GetDefaultEventType(0);
    ASSERT_EQ(adoption.GetGedcomTag(), L"ADOP");

    // A type stored in another language: same tag, flags and owner.
    CEventType stored(adoption);
    // Title, abbreviation and sentences are replaced or emptied, while the tag, flags and owner
    // stay as copied. Those are what the load has to recognise the type by.
    stored.SetTitle(L"Adoptie");
    stored.SetAbbreviation(L"");
    for (int i = 0; i < kEventTypeSentences; ++i) stored.SetSentence(i, L"");
    const int32_t t = f.file.AddRecord(CodeOf(kKindEventType), 0, &stored);
    // The same with one flag changed is a type of the user's own.
    stored.SetFlag(0, (uint8_t)(stored.GetFlag(0) + 1));
    const int32_t own = f.file.AddRecord(CodeOf(kKindEventType), 0, &stored);

    CEventType back;
    // The title returned is not the stored "Adoptie" but that of the built-in type, and the empty
    // sentences are filled in the same way.
    ASSERT_EQ(f.file.GetRecord(t, CodeOf(kKindEventType), &back), 1);
    EXPECT_EQ(back.GetTitle(), adoption.GetTitle());
    EXPECT_EQ(back.GetSentence(3), adoption.GetSentence(3));
    ASSERT_EQ(f.file.GetRecord(own, CodeOf(kKindEventType), &back), 1);
    EXPECT_EQ(back.GetTitle(), L"Adoptie");
    EXPECT_TRUE(back.GetSentence(3).IsEmpty());
    // The reference adoption points into the loaded types, so they are released only after its
    // last use.
    FreeDefaultEventTypes();
    AfxSetResourceHandle(previous);
}

// Fills records of nine kinds with invented bytes, loads them at several levels and saves what
// could be loaded. It asks little of the results; what counts is that each call returns and that
// the first person, stored beforehand, keeps the right name.
TEST(RecordCodec, RandomRecordImagesOfEveryKindNeverCrashALoadOrASave)
{
    CodecFile f;
    CIndividual person;
    person.AddName(new CName(L"Some /One/", kNamePrimary));
    f.file.AddRecord(CodeOf(kKindIndividual), 0, &person);
    f.file.AddRecord(CodeOf(kKindMarriage), 0, nullptr);
    struct Kind {
        int kind;
        int type;
        // The live mark is set after the random bytes. Without it many records would count as
        // deleted, and the load would turn back before it reached the fields that are meant to be
        // tested.
        int mark;       // offset of the live mark
        uint8_t live;   // a live value there
    } kinds[] = {
        {CodeOf(kKindIndividual), kTypeIndividual, 202, 'M'}, {CodeOf(kKindMarriage), kTypeMarriage, 97, 'N'},
        {CodeOf(kKindFamilyLink), kTypeFamilyLink, 37, 'b'},  {CodeOf(kKindCitation), kTypeCitation, 132, 'I'},
        {CodeOf(kKindSource), kTypeSource, 492, 0},           {CodeOf(kKindRepository), kTypeRepository, 484, 'N'},
        {CodeOf(kKindEvent), kTypeEvent, 44, 'I'},            {CodeOf(kKindEventType), kTypeEventType, 84, 'I'},
        {CodeOf(kKindMedia), kTypeMedia, 29, 100},
    };
    // A fixed start value makes every run use the same bytes, so a failure can be repeated.
    uint32_t seed = 12345;
    // The unsigned arithmetic wraps around by rule. Callers shift the result right by 16 because
    // the low bits of such a generator repeat after a short cycle.
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    for (const Kind& k : kinds) {
        uint8_t blank[kMaxRecordSize];
        // A citation cannot be added blank, since it needs a living owner, so only a record number
        // is reserved for it.
        const int32_t n = k.kind == CodeOf(kKindCitation) ? f.file.NewRecordNumber(kTypeCitation, 0, blank)
                                                  : f.file.AddRecord(k.kind, 0, nullptr);
        ASSERT_GT(n, 0) << k.kind;
        for (int round = 0; round < 40; ++round) {
            uint8_t rec[kMaxRecordSize];
            // Fills the whole buffer with random bytes. In odd rounds the record's words are then
            // overwritten with values from -4 to 35: a draw of 43 gives 43 % 40 - 4 = -1. This
            // brings up negative numbers, zero and numbers that really exist.
            for (uint8_t& b : rec) b = (uint8_t)(next() >> 16);
            // Half the rounds use small numbers, so positions and numbers
            // often land on real records.
            if (round % 2)
                for (int off = 0; off + 4 <= FindRecordType(k.type)->size; off += 4)
                    le::PutI32LE(rec + off, (int32_t)(next() >> 16) % 40 - 4);
            // Must follow both fills, because either of them can overwrite the mark.
            rec[k.mark] = k.live;
            ASSERT_EQ(f.file.WriteRecord(k.type, n, rec), 1);
            // New objects in each round, so nothing loaded from an earlier image is carried into
            // this one.
            CIndividual ind;
            CMarriage mar;
            CFamilyLink link;
            CitationRecord cit;
            SourceRecord src;
            RepositoryRecord rep;
            CUserEvent ev;
            CEventType type;
            CMediaItem item;
            RecordRef ref;
            // Chooses the object whose class fits the kind; a wrong class would be refused, and
            // the random bytes would never be decoded. Media items are the default case.
            switch (k.kind) {
            case CodeOf(kKindIndividual): ref = &ind; break;
            case CodeOf(kKindMarriage): ref = &mar; break;
            case CodeOf(kKindFamilyLink): ref = &link; break;
            case CodeOf(kKindCitation): ref = &cit; break;
            case CodeOf(kKindSource): ref = &src; break;
            case CodeOf(kKindRepository): ref = &rep; break;
            case CodeOf(kKindEvent): ref = &ev; break;
            case CodeOf(kKindEventType): ref = &type; break;
            default: ref = &item; break;
            }
            // Only a successful load is saved. The save then has to deal with both the values it
            // loaded and the damaged record it replaces, and its result is ignored because a
            // refusal is as good as a success here.
            if (f.file.GetRecord(n, k.kind, ref, 1, 111) == 1) f.file.UpdateRecord(n, k.kind, ref, 0);
            if (k.kind == CodeOf(kKindIndividual))
                for (int level = 1; level <= 11; ++level) f.file.LoadIndividual(n, ind, level);
        }
    }
    // How many messages come up depends on the random bytes, so they are dropped instead of
    // checked.
    f.messages.Take();
    // Every load and save returned, and none reached into another record's
    // names.
    CIndividual first;
    // Record 1 is the named person stored before the loop. The images were written to a different
    // individual, so a change here would mean that a save had followed a random position into
    // someone else's name.
    ASSERT_EQ(f.file.GetRecord(1, CodeOf(kKindIndividual), &first), 1);
    ASSERT_EQ(first.GetNameCount(), 1);
    EXPECT_EQ(first.GetNameAt(0)->GetText(), L"Some /One/");
}
