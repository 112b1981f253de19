// tests/db_model/EventTest.cpp
// Standard events and ordinances: their kinds, copies and archives, the line
// of date and place, ordinance states; user events, event types, family
// links and the order rules of the edit screens.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/EventOrderRule.h"
#include "db/model/FamilyLink.h"
#include "db/model/ModelSettings.h"
#include "db/model/UserEvent.h"

#include <memory>

using namespace modeltest;

namespace {

// Builds events, ordinances, event types and family links in memory and compares their fields with
// tables of expected values. Copies are checked by cloning and by a round trip through an archive,
// often with one shared lambda for both results. User events look up their event type in a
// FakeStore, which must therefore exist and hold the type before an event asks for it. Tests that
// compare names, date lines or messages set up the English strings first. The record number
// display setting is shared by the whole program, so the test that changes it puts it back.
TEST(Event, KindsOfStandardEventsAndOrdinances)
{
    EnglishStrings strings;
    struct Case { CKyvEvent* event; int code; char letter; int context; int category; const wchar_t* name; };
    CBirth birth; CChristening christening; CDeath death; CBurial burial; CMarriageEvent marriage;
    CBaptism baptism; CEndowment endowment; CSealingToParents sealingParents; CSealingToSpouse sealingSpouse;
    const Case cases[] = {
        {&birth, 2, 'B', 2, 0, L"Birth"}, {&christening, 3, 'C', 2, 0, L"Christening"},
        {&death, 4, 'D', 4, 5, L"Death"}, {&burial, 5, 'R', 5, 0, L"Burial"},
        {&marriage, 6, 'G', 3, 4, L"Marriage"}, {&baptism, 7, 'A', 6, 1, L"Baptism"},
        {&endowment, 8, 'E', 7, 1, L"Endowment"}, {&sealingParents, 9, 'p', 8, 2, L"Sealing to parents"},
        {&sealingSpouse, 10, 'S', 9, 3, L"Sealing to spouse"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.event->GetTypeCode(), c.code);
        EXPECT_EQ(c.event->GetLetter(), c.letter);
        // A new event has already given its date a context of its own, before any text is set.
        // Birth and christening share context 2, while death has 4 and burial 5.
        EXPECT_EQ(c.event->GetDate().Value().GetContext(), c.context) << c.code;
        EXPECT_EQ(c.event->GetCategory(), c.category) << c.code;
        EXPECT_STREQ(c.event->GetName(), c.name);
        // The key is the type code plus 1000, so birth (2) gives 1002, and EventTypeFromKey turns
        // 1002 back into 2.
        EXPECT_EQ(c.event->GetSubTypeKey(), c.code + 1000);
        EXPECT_EQ(EventTypeFromKey(c.event->GetSubTypeKey()), c.code);
        EXPECT_EQ(c.event->GetSequence(), 0);
        EXPECT_TRUE(c.event->GetPlace().IsEmpty());
        EXPECT_EQ(c.event->Load(1), 0);   // never loaded alone
        EXPECT_EQ(c.event->CanDelete(), 0);
        // Dynamic creation gives the same kind.
        std::unique_ptr<CObject> made(c.event->GetRuntimeClass()->CreateObject());
        // The type code must come from the default constructor, since dynamic creation passes no
        // arguments.
        EXPECT_EQ(static_cast<CKyvEvent*>(made.get())->GetTypeCode(), c.code);
    }
    CKyvEvent bare;
    // An event of the base class has no kind, and its letter is the number 0, not the character
    // '0'.
    EXPECT_EQ(bare.GetLetter(), 0);
}

TEST(Event, OrdinanceTempleSurvivesCopyCloneAndArchive)
{
    EnglishStrings strings;
    CTemple temple;
    temple.SetCode(L"ALDMR");
    const CDate date(L"5 JAN 1900");
    const CPlace place(L"Aldermoor");
    // Passing a temple to the constructor also sets the has-temple flag. The baptism built without
    // one keeps the flag at 0.
    CBaptism withTemple(&date, &place, &temple);
    CBaptism without(&date, &place);
    EXPECT_EQ(withTemple.GetHasTemple(), 1);
    EXPECT_EQ(without.GetHasTemple(), 0);
    // Clone returns a new object that the caller owns, here held by the unique_ptr.
    std::unique_ptr<CBaptism> clone(withTemple.Clone());
    EXPECT_EQ(clone->GetHasTemple(), 1);
    EXPECT_STREQ(clone->GetTemple()->GetCode(), L"ALDMR");

    // The sequence is set after cloning, so only the archive round trip below carries the 3.
    withTemple.SetSequence(3);
    std::unique_ptr<CBaptism> back(
        static_cast<CBaptism*>(LoadObject(StoreObject(&withTemple), RUNTIME_CLASS(CBaptism))));
    EXPECT_EQ(back->GetSequence(), 3);
    EXPECT_EQ(back->GetDate().CompareExact(date), 0);
    EXPECT_STREQ(back->GetPlace().GetText(), L"Aldermoor");
    EXPECT_STREQ(back->GetTemple()->GetCode(), L"ALDMR");
    EXPECT_EQ(back->GetHasTemple(), 1);

    // The virtual clear keeps the kind; the bare ordinance's clears it too.
    withTemple.Clear();
    // Clearing a CBaptism empties its date and temple flag but leaves type code 7, so the object
    // can be filled again as a baptism.
    EXPECT_EQ(withTemple.GetTypeCode(), 7);
    EXPECT_EQ(withTemple.GetHasTemple(), 0);
    EXPECT_FALSE(withTemple.GetDate().HasValue());
    // A bare COrdinance gets its kind only from this first argument, so Clear takes it from 7 back
    // to 0.
    COrdinance bare(7, &date, &place, &temple);
    bare.Clear();
    EXPECT_EQ(bare.GetTypeCode(), 0);
    EXPECT_TRUE(bare.GetTemple()->GetCode().IsEmpty());
}

TEST(Event, ArchiveWritesSequenceDateAndPlaceOnly)
{
    const CDate date(L"ABT 1850");
    const CPlace place(L"Kent");
    CBirth birth(&date, &place);
    birth.SetSequence(2);
    birth.SetNoteLink(77);   // record words are not part of the event's archive
    std::vector<BYTE> bytes = StoreFields(birth);
    ASSERT_GE(bytes.size(), 4u);
    // The sequence takes four bytes with the lowest first: 2 is stored as 02 00 00 00.
    EXPECT_EQ(bytes[0], 2);   // the sequence word comes first
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);

    // The memory file works directly on the vector's buffer, so bytes must stay alive and
    // unchanged in size while the archive reads.
    CMemFile in(bytes.data(), UINT(bytes.size()));
    CArchive ar(&in, CArchive::load);
    CBirth read;
    // Serialize is called on an existing CBirth because the bytes hold the fields alone, with no
    // class header to create an object from.
    read.Serialize(ar);
    EXPECT_EQ(read.GetSequence(), 2);
    EXPECT_EQ(read.GetDate().CompareExact(date), 0);
    EXPECT_STREQ(read.GetPlace().GetText(), L"Kent");
    // The note link was 77 when the event was stored. The 0 here is the fresh object's own value,
    // which loading did not touch.
    EXPECT_EQ(read.GetNoteLink(), 0);
}

TEST(Event, DateAndPlaceLine)
{
    EnglishStrings strings;
    // The setting is global, so its old value is kept and restored after the loop for the tests
    // that follow.
    const int savedDisplay = ModelSettings().m_nRecordNumberDisplay;
    // The limit is the length allowed for the line, and number is the record number to append when
    // display is on.
    struct Case { const wchar_t* date; const wchar_t* place; int display; long number; int limit; const wchar_t* expected; };
    // The full line "5 Jan 1900 - Boston -- 42" has 25 characters and fits in 60. With a limit of
    // 13 only the head "5 Jan 1900 - " fits, and the number still follows it, so the result has 15
    // characters and exceeds the limit. With a limit of 20, "Boston, Suffolk" is shortened to
    // "Boston" and no comma is left at the end.
    const Case cases[] = {
        {L"", L"", 0, 0, 60, L""},
        {L"", L"Boston", 0, 0, 60, L"- Boston"},
        {L"5 JAN 1900", L"Boston", 0, 0, 60, L"5 Jan 1900 - Boston"},
        {L"5 JAN 1900", L"Boston", 1, 42, 60, L"5 Jan 1900 - Boston -- 42"},
        {L"5 JAN 1900", L"Boston", 0, 42, 60, L"5 Jan 1900 - Boston"},   // numbers hidden
        {L"5 JAN 1900", L"Boston", 1, 42, 13, L"5 Jan 1900 - 42"},       // no room: head and bare number
        {L"5 JAN 1900", L"Boston, Suffolk", 0, 0, 20, L"5 Jan 1900 - Boston"},
        // Without a place the date stands alone, with no dash after it.
        {L"5 JAN 1900", L"", 0, 0, 60, L"5 Jan 1900"},
        {L"5 JAN 1900", L"", 1, 42, 60, L"5 Jan 1900 -- 42"},
        {L"5 JAN 1900", L"", 1, 42, 12, L"5 Jan 1900 - 42"},
        {L"", L"", 1, 42, 60, L"-- 42"},
    };
    for (const Case& c : cases) {
        ModelSettings().m_nRecordNumberDisplay = c.display;
        const CDate date(c.date);
        const CPlace place(c.place);
        CBirth birth(&date, &place);
        EXPECT_STREQ(birth.FormatDateAndPlace(c.limit, nullptr, 0, c.number), c.expected) << c.date << c.place;
    }
    ModelSettings().m_nRecordNumberDisplay = savedDisplay;
}

TEST(Event, OrdinanceStates)
{
    // The state depends on the type as well as the word. CHILD gives 1 for type 7 but 0 for type
    // 10, and BIC gives 2 for type 9 but 0 for type 7. A plain year such as 1950 gives 2, the same
    // state as COMPLETED, and an empty date gives 0.
    struct Case { int type; const wchar_t* date; int state; };
    const Case cases[] = {
        {7, L"CHILD", 1}, {10, L"CHILD", 0}, {9, L"BIC", 2}, {7, L"BIC", 0},
        {8, L"SUBMITTED", 3}, {7, L"UNCLEARED", 0}, {8, L"COMPLETED", 2}, {9, L"STILLBORN", 1},
        {10, L"STILLBORN", 0}, {7, L"DNS", 1}, {7, L"1950", 2}, {7, L"", 0},
    };
    for (const Case& c : cases) {
        // Each ordinance's date reads the status words its context allows.
        std::unique_ptr<COrdinance> o(c.type == 7 ? static_cast<COrdinance*>(new CBaptism)
                                      : c.type == 8 ? static_cast<COrdinance*>(new CEndowment)
                                      : c.type == 9 ? static_cast<COrdinance*>(new CSealingToParents)
                                                    : static_cast<COrdinance*>(new CSealingToSpouse));
        // The text is set on the ordinance's own date, not copied from a separate CDate, so it is
        // read under the context that the ordinance gave it.
        o->GetDate().SetText(c.date);
        EXPECT_EQ(o->GetOrdinanceState(), c.state) << c.type << " " << c.date;
    }
}

TEST(Event, EmptinessTests)
{
    // A null event is reported as not empty, so a result of 0 does not prove that there is an
    // event to read.
    EXPECT_EQ(IsEmpty(nullptr), 0);
    EXPECT_EQ(HasNoPlace(nullptr), 0);
    CBirth empty;
    EXPECT_EQ(IsEmpty(&empty), 1);
    EXPECT_EQ(HasNoPlace(&empty), 1);
    const CDate words(L"sometime in spring");   // text only, but a value
    CBirth textOnly(&words);
    EXPECT_EQ(IsEmpty(&textOnly), 0);
    EXPECT_EQ(IsEventEntryEmpty(&empty, 0, 0), 1);
    // A nonzero second argument makes the entry count as filled although the event itself is
    // empty.
    EXPECT_EQ(IsEventEntryEmpty(&empty, 1, 0), 0);
}

TEST(EventType, DefaultsCopiesAndArchive)
{
    CEventType fresh;
    EXPECT_EQ(fresh.GetFlag(0), 1);
    EXPECT_EQ(fresh.GetFlag(1), 0);
    EXPECT_EQ(fresh.GetFlag(2), 1);
    EXPECT_EQ(fresh.GetFlag(3), 0);
    EXPECT_EQ(fresh.GetOwnerLetter(), 'I');

    CEventType t;
    t.SetRecordNumber(12);
    t.SetTitle(L"Census");
    t.SetAbbreviation(L"Cens");
    t.SetShortForm(L"Cn");
    t.SetGedcomTag(L"CENS");
    t.SetHasTag(1);
    t.SetExtraWord(5);
    // Each sentence gets its own last letter, A, B and so on, so a copy that mixed up or dropped
    // one would show.
    for (int i = 0; i < kEventTypeSentences; ++i) t.SetSentence(i, CString(L"sentence ") + wchar_t(L'A' + i));
    t.SetFlag(3, 1);
    t.SetOwnerLetter('M');

    // The lambda reads the expected sentences from t itself, so it may only be called before t is
    // cleared.
    auto sameFields = [&t](const CEventType& o) {
        EXPECT_EQ(o.GetRecordNumber(), 12);
        EXPECT_STREQ(o.GetTitle(), L"Census");
        EXPECT_STREQ(o.GetAbbreviation(), L"Cens");
        EXPECT_STREQ(o.GetShortForm(), L"Cn");
        EXPECT_STREQ(o.GetGedcomTag(), L"CENS");
        for (int i = 0; i < kEventTypeSentences; ++i) EXPECT_STREQ(o.GetSentence(i), t.GetSentence(i)) << i;
        EXPECT_EQ(o.GetHasTag(), 1);
        EXPECT_EQ(o.GetExtraWord(), 5);
        EXPECT_EQ(o.GetFlag(3), 1);
        EXPECT_EQ(o.GetOwnerLetter(), 'M');
    };
    // Copies keep every sentence and the record number (nothing is lost by copying).
    std::unique_ptr<CEventType> clone(t.Clone());
    sameFields(*clone);
    std::unique_ptr<CEventType> back(static_cast<CEventType*>(LoadObject(StoreObject(&t), RUNTIME_CLASS(CEventType))));
    sameFields(*back);

    // Its key is the one its user events report, apart from the standard
    // events' keys: type 2 is not the birth (code 2, key 1002).
    CEventType seven, two;
    seven.SetRecordNumber(7);
    two.SetRecordNumber(2);
    EXPECT_EQ(seven.GetSubTypeKey(), 2007);
    // The key holds the subtype key in the high word and the record number in the low word: 2007 *
    // 65536 + 7 = 131530759.
    EXPECT_EQ(seven.GetKey(), DWORD(2007) << 16 | 7);
    EXPECT_EQ(UserEventTypeFromKey(seven.GetSubTypeKey()), 7);
    // User types start from 2000 and standard events from 1000, so number 2 gives 2002 here and
    // 1002 for the birth.
    EXPECT_EQ(two.GetSubTypeKey(), 2002);
    EXPECT_NE(two.GetSubTypeKey(), CBirth().GetSubTypeKey());

    t.Clear();
    EXPECT_TRUE(t.GetSentence(0).IsEmpty() && t.GetTitle().IsEmpty());
    EXPECT_EQ(t.GetRecordNumber(), 0);
    // Clear returns to the default owner letter 'I', not to a blank as CUserEvent does.
    EXPECT_EQ(t.GetOwnerLetter(), 'I');
}

TEST(UserEvent, LettersKeysAndClear)
{
    CUserEvent ofMarriage(5, 'M', 0), ofPerson(5, 'I', 0);
    // The letter follows the owner letter: 'M' gives 'V', and the others tried here, 'I' and the
    // blank left by Clear, give 'U'.
    EXPECT_EQ(ofMarriage.GetLetter(), 'V');
    EXPECT_EQ(ofPerson.GetLetter(), 'U');
    EXPECT_EQ(ofPerson.GetRecordKind(), kKindEvent);
    EXPECT_EQ(ofPerson.CanDelete(), 1);
    EXPECT_EQ(ofPerson.GetFlagLetter(), 'N');
    ofMarriage.Clear();
    EXPECT_EQ(ofMarriage.GetOwnerLetter(), ' ');
    EXPECT_EQ(ofMarriage.GetLetter(), 'U');
    // A new user event has flag letter 'N', but a cleared one has 0, so the two are not in the
    // same state.
    EXPECT_EQ(ofMarriage.GetFlagLetter(), 0);

    FakeStore store;
    store.AddEventType(7, L"Census");
    CUserEvent e(5, 'I', 7);
    e.SetSequence(2);
    EXPECT_EQ(e.GetSubTypeKey(), 2007);
    EXPECT_EQ(UserEventTypeFromKey(2007), 7);
    // A user event puts its sequence in the low word, where an event type puts its record number:
    // 2007 * 65536 + 2 = 131530754.
    EXPECT_EQ(e.GetKey(), 2007 * 65536 + 2);
}

TEST(UserEvent, EventTypeIsCachedOnceOrHandedOut)
{
    FakeStore store;
    store.AddEventType(7, L"Census");
    CUserEvent e(5, 'I', 7);
    EXPECT_EQ(e.GetCachedEventTypeId(), 0);   // nothing loaded yet
    EXPECT_STREQ(e.GetName(), L"Census");     // a temporary type; the cache stays empty
    EXPECT_EQ(e.GetCachedEventTypeId(), 0);
    // The name lookup above may have loaded the type too, so the counter is reset to count only
    // the next two calls.
    store.loads = 0;
    CEventType* first = e.GetEventType();
    CEventType* second = e.GetEventType();
    // Without an argument the event returns its own cached object. The caller must not delete it,
    // and a second call costs no load.
    EXPECT_EQ(first, second);
    EXPECT_EQ(store.loads, 1);
    EXPECT_EQ(e.GetCachedEventTypeId(), 7);

    CEventType* mine1 = nullptr;
    CEventType* mine2 = nullptr;
    // Given an address, the call hands out a separate object each time, and the caller has to free
    // it. The cached one stays with the event.
    e.GetEventType(&mine1);
    e.GetEventType(&mine2);
    std::unique_ptr<CEventType> own1(mine1), own2(mine2);
    EXPECT_NE(mine1, mine2);
    EXPECT_NE(mine1, first);
    EXPECT_STREQ(mine1->GetTitle(), L"Census");

    CUserEvent missing(5, 'I', 99);
    EXPECT_EQ(missing.GetEventType(), nullptr);
    // When the store has no record 99, the event reports type id 0, though it was built with 99.
    EXPECT_EQ(missing.GetEventTypeId(), 0);
}

TEST(UserEvent, CopiesAndArchiveKeepEveryField)
{
    FakeStore store;
    store.AddEventType(7, L"Census");
    const CDate date(L"1881");
    const CPlace place(L"Leeds");
    CUserEvent e(31, 'I', 7);
    e.GetDate() = date;
    e.GetPlace() = place;
    e.SetSequence(1);
    e.SetNextEvent(40);
    e.SetPreviousEvent(20);
    e.SetDeleteMark(1);
    e.SetFlagLetter('Y');
    e.SetFirstText(L"one");
    e.SetDescription(L"listed as a weaver");
    e.SetThirdText(L"three");
    CTemple temple;
    temple.SetCode(L"ALDMR");
    e.SetTemple(temple);
    e.SetHasTemple(1);

    // The has-temple flag is expected in both cases, and only the temple's code depends on
    // withTemple. After loading, a flag of 1 therefore does not mean that the temple is filled in.
    auto sameEvent = [&](const CUserEvent& o, bool withTemple) {
        EXPECT_EQ(o.GetSequence(), 1);
        EXPECT_EQ(o.GetDate().CompareExact(date), 0);
        EXPECT_STREQ(o.GetPlace().GetText(), L"Leeds");
        EXPECT_EQ(o.GetNextEvent(), 40);
        EXPECT_EQ(o.GetPreviousEvent(), 20);
        EXPECT_EQ(o.GetEventTypeNumber(), 7);
        EXPECT_EQ(o.GetOwnerNumber(), 31);
        EXPECT_EQ(o.GetOwnerLetter(), 'I');
        EXPECT_EQ(o.GetDeleteMark(), 1);
        EXPECT_EQ(o.GetFlagLetter(), 'Y');
        EXPECT_STREQ(o.GetFirstText(), L"one");
        EXPECT_STREQ(o.GetDescription(), L"listed as a weaver");
        EXPECT_STREQ(o.GetThirdText(), L"three");
        EXPECT_EQ(o.GetHasTemple(), 1);
        if (withTemple) {
            EXPECT_STREQ(o.GetTemple()->GetCode(), L"ALDMR");
        }
    };
    std::unique_ptr<CUserEvent> clone(e.Clone());
    sameEvent(*clone, true);
    EXPECT_EQ(clone->GetCachedEventTypeId(), 7);   // the copied type still names its record
    std::unique_ptr<CUserEvent> back(static_cast<CUserEvent*>(LoadObject(StoreObject(&e), RUNTIME_CLASS(CUserEvent))));
    sameEvent(*back, false);   // the temple is not part of the archive
}

TEST(FamilyLink, DefaultsResetAndProtocol)
{
    CFamilyLink link;
    EXPECT_EQ(link.GetFatherRelationship(), 'b');
    EXPECT_EQ(link.GetMotherRelationship(), 'b');
    EXPECT_EQ(link.GetStatus(), 'V');
    EXPECT_EQ(link.GetRecordNumber(), 0);
    EXPECT_EQ(link.GetSealing().GetLetter(), 'p');
    EXPECT_EQ(link.GetRecordKind(), kKindFamilyLink);
    // A family link cannot be copied through Clone, so callers must be ready for null.
    EXPECT_EQ(link.Clone(), nullptr);
    // The class reports its base class at run time, so a runtime class test cannot tell a family
    // link apart. GetRecordKind can.
    EXPECT_EQ(link.GetRuntimeClass(), RUNTIME_CLASS(CDataBaseObject));

    link.SetRecordNumber(9);
    link.SetChild(4);
    link.SetParentsMarriage(3);
    link.SetNextOfChild(8);
    link.SetNextOfMarriage(7);
    link.SetFatherRelationship('a');
    link.Reset();
    // Reset keeps the child but clears the marriage, both chain links and the record number, and
    // sets the relationship from 'a' back to 'b'.
    EXPECT_EQ(link.GetChild(), 4);
    EXPECT_EQ(link.GetParentsMarriage(), 0);
    EXPECT_EQ(link.GetNextOfChild(), 0);
    EXPECT_EQ(link.GetNextOfMarriage(), 0);
    EXPECT_EQ(link.GetRecordNumber(), 0);
    EXPECT_EQ(link.GetFatherRelationship(), 'b');
}

TEST(EventOrderRule, WarnsOnlyWhenTheChangedEventBreaksTheOrder)
{
    EnglishStrings strings;
    const CDate early(L"1 JAN 1900"), late(L"1 JAN 1950");
    CBirth birth(&late);
    CDeath death(&early);
    // Birth in 1950 and death in 1900 break the order. Check returns 0 for a broken order and 1
    // when there is nothing to report, and the message is worded from the side of the event passed
    // in.
    CEventOrderRule rule(&birth, &death, 0, 0);
    CString message;
    EXPECT_EQ(rule.Check(&birth, message), 0);
    EXPECT_STREQ(message, L"The birth date is later than the death date.");
    EXPECT_EQ(rule.Check(&death, message), 0);
    EXPECT_STREQ(message, L"The death date is earlier than the birth date.");
    CBurial other;
    // The burial is not one of the rule's two events, so the same broken pair raises no warning.
    EXPECT_EQ(rule.Check(&other, message), 1);

    const CDate about(L"ABT 1950");   // qualified dates are not compared
    CBirth vague(&about);
    CEventOrderRule loose(&vague, &death, 0, 0);
    EXPECT_EQ(loose.Check(&vague, message), 1);

    CIndividual person;
    CTempleBaptismOrderRule templeRule(&person, &birth, &death, 0);
    EXPECT_EQ(templeRule.Check(&birth, message), 1);   // the baptism names no temple
    CTemple temple;
    temple.SetCode(L"ALDMR");
    // The temple is given to the person after the rule was built. Check must therefore read the
    // person's baptism at the time of the call, and the birth that passed before now fails.
    person.GetBaptism().SetTemple(temple);
    person.GetBaptism().SetHasTemple(1);
    EXPECT_EQ(templeRule.Check(&birth, message), 0);
}

} // namespace
