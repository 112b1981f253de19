// tests/db_model/PersonTest.cpp
// Persons: typed names and their check, sex words, identifiers, user events
// loaded from the family file with their sequence words.
#include <gtest/gtest.h>

#include "tests/db_model/ModelTestSupport.h"

#include "db/model/Individual.h"

#include <memory>

using namespace modeltest;

namespace {

// Each row sets a text with the check turned on and looks at three things: the result, the stored
// text and the message.
TEST(Name, CheckOfTypedNames)
{
    EnglishStrings strings;
    CString badChar, badWord;
    // The messages are loaded after the English strings are set up, and the rows keep pointers to
    // them. A null pointer in a row means that the message must stay empty.
    badChar.LoadString(3717);
    badWord.LoadString(3716);
    struct Case { const wchar_t* text; int ok; const CString* message; };
    const Case cases[] = {
        {L"John /Smith/ Jr.", 1, nullptr},
        {L"Mary-Ann \"Molly\" (O'Hara), /Lee/", 1, nullptr},
        {L"John /Smith/ 3rd", 0, &badChar},
        {L"John /Smith/ & Co", 0, &badChar},
        {L"Unknown /Smith/", 0, &badWord},
        {L"John UNKNOWN /Smith/", 0, &badWord},  // case does not count
        {L"Unknownia /Smith/", 1, nullptr},      // only the start of a longer word
        {L"Aunt /Smith/", 0, &badWord},         // a kin word stands for a missing name
    };
    for (const Case& c : cases) {
        CName name;
        CString message;
        EXPECT_EQ(name.SetText(c.text, 1, &message), c.ok) << c.text;
        // The text is stored even when the check fails. The result and the message only report the
        // problem, so a caller that wants to refuse the name has to act on them.
        EXPECT_STREQ(name.GetText(), c.text);
        EXPECT_STREQ(message, c.message ? c.message->GetString() : L"") << c.text;
    }
    CName unchecked;
    // Without the check, digits are accepted.
    EXPECT_EQ(unchecked.SetText(L"R2D2", 0), 1);
}

TEST(Name, TypesAndCopies)
{
    // 0x10A is 266, and its low 8 bits are 10.
    CName n(L"Smith", 0x10A);   // only the low 8 bits make the type
    EXPECT_EQ(n.GetType(), 10);
    n.SetRecordNumber(5);
    // The clone is a new object owned by the caller.
    std::unique_ptr<CName> clone(n.Clone());
    EXPECT_EQ(clone->GetType(), 10);
    EXPECT_STREQ(clone->GetText(), L"Smith");
    EXPECT_EQ(clone->GetRecordNumber(), 0);   // text and type only
}

TEST(Gender, SexWords)
{
    EnglishStrings strings;
    EXPECT_STREQ(CGender::GetSexText('M'), L"Male");
    EXPECT_STREQ(CGender::GetSexText('F'), L"Female");
    // A letter other than M or F gives the word for unknown.
    EXPECT_STREQ(CGender::GetSexText('X'), L"Unknown");
    EXPECT_EQ(CGender::ParseSexText(L"Male"), 'M');
    EXPECT_EQ(CGender::ParseSexText(L"Female"), 'F');
    EXPECT_EQ(CGender::ParseSexText(L"male"), 'U');   // exact comparison
    CGender g;
    EXPECT_EQ(g.GetLetter(), 'U');
    EXPECT_EQ(g.GetSubTypeKey(), 4001);
    CId id(3);
    EXPECT_EQ(id.GetRecordNumber(), 3);
    EXPECT_EQ(id.GetSubTypeKey(), 1000);
}

// Names are kept one per type. The last argument of SetNameText decides what an empty text does,
// while a text that is not empty makes the entry even with 0.
TEST(Person, NamesByType)
{
    CPersonObject p;
    p.SetNameText(L"John /Smith/", kNamePrimary, 0);
    EXPECT_EQ(p.GetNameCount(), 1);
    // 257 is 0x101, whose low 8 bits are 1, so it finds the primary name.
    EXPECT_STREQ(p.FindName(257)->GetText(), L"John /Smith/");   // low 8 bits of the type
    p.SetNameText(L"", kNamePrimary, 0);                         // empty without create: nothing
    EXPECT_STREQ(p.GetNameText(kNamePrimary), L"John /Smith/");
    p.SetNameText(L"", kNamePrimary, 1);                         // with create: emptied
    EXPECT_STREQ(p.GetNameText(kNamePrimary), L"");
    p.SetNameText(L"", kNameCvn, 1);                             // ... or created empty
    EXPECT_EQ(p.GetNameCount(), 2);
    // This fills the empty entry made above, so the person still has two names.
    p.SetCvnText(L"1234-56");
    EXPECT_STREQ(p.GetCvn(), L"1234-56");
    EXPECT_EQ(p.FindName(kNameTitle), nullptr);

    // Setting the person's number also sets the owner of the identifier, so the two stay in step.
    p.SetRecordNumber(12);
    EXPECT_EQ(p.GetId().GetOwner(), 12);
    CPersonObject copy;
    copy.CopyFrom(p);
    EXPECT_EQ(copy.GetId().GetOwner(), 12);   // the copy's number goes through SetRecordNumber
    EXPECT_EQ(copy.GetNameCount(), 2);
    EXPECT_NE(copy.FindName(kNameCvn), p.FindName(kNameCvn));   // clones, not shared
}

// The store holds four events of person 3, with the two types interleaved, so that numbering by
// type differs from numbering by position.
TEST(Person, UserEventsGetSequenceWordsByType)
{
    FakeStore store;
    store.AddEventType(7, L"Census");
    store.AddEventType(8, L"Residence");
    store.AddUserEvent(101, 3, 'I', 7);
    store.AddUserEvent(102, 3, 'I', 8);
    store.AddUserEvent(103, 3, 'I', 7);
    store.AddUserEvent(104, 3, 'I', 99);   // its type is missing: dropped
    CIndividual p;
    // The number links the person to the stored events, so it must be set before the list is
    // built.
    p.SetRecordNumber(3);
    p.BuildEventList();
    ASSERT_EQ(p.GetUserEventCount(), 3);
    ASSERT_EQ(p.GetListedEventCount(), 7 + 3);   // the standard events, then the user events
    EXPECT_EQ(p.FirstListedEvent(), &p.GetBirth());
    int seen[2] = {0, 0};
    for (CKyvEvent* e = p.FirstListedEvent(); e; e = p.NextListedEvent()) {
        // The standard events are passed over, which also makes the cast below valid.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserEvent))) continue;
        CUserEvent* u = static_cast<CUserEvent*>(e);
        int type = u->GetEventTypeNumber();
        // The sequence starts at 0 for each type: events 101 and 103 of type 7 get 0 and 1, and
        // event 102 of type 8 gets 0.
        EXPECT_EQ(u->GetSequence(), type == 7 ? seen[0]++ : seen[1]++);
    }
    EXPECT_EQ(seen[0], 2);
    p.BuildEventList();                          // a filled list stays as it is
    EXPECT_EQ(p.GetListedEventCount(), 10);
    // The first argument is the sequence within the type, counted from 0, so 1 with type 7 finds
    // event 103.
    CUserEvent* second = p.FindUserEvent(1, 7, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRecordNumber(), 103);
    EXPECT_EQ(p.FindUserEvent(0, 8, 0)->GetRecordNumber(), 102);

    // A copy takes over the user events but not the list, so code that walks the events of a copy
    // has to build the list first.
    CIndividual copy(p);
    EXPECT_EQ(copy.GetListedEventCount(), 0);   // until BuildEventList runs
    EXPECT_EQ(copy.GetUserEventCount(), 3);
}

} // namespace

TEST(Person, TypedNameTextsNeverBlankedByAnEmptyText)
{
    using Setter = void (CPersonObject::*)(const wchar_t*);
    using Getter = CString (CPersonObject::*)() const;
    // Each row pairs a setter with its getter through member pointers, so all the types go through
    // the same steps.
    struct Case { Setter set; Getter get; int type; };
    const Case cases[] = {
        {&CPersonObject::SetPhoneticNameText, &CPersonObject::GetPhoneticName, kNamePhonetic},
        {&CPersonObject::SetRomanizedNameText, &CPersonObject::GetRomanizedName, kNameRomanised},
        {&CPersonObject::SetTitleText, &CPersonObject::GetTitle, kNameTitle},
        {&CPersonObject::SetMarriedNameText, &CPersonObject::GetMarriedName, kNameMarried},
        {&CPersonObject::SetAlsoKnownAsText, &CPersonObject::GetAlsoKnownAs, kNameAlsoKnownAs},
        {&CPersonObject::SetNicknameText, &CPersonObject::GetNickname, kNameNickname},
        {&CPersonObject::SetDescriptionText, &CPersonObject::GetDescription, kNamePhysicalDescription},
        {&CPersonObject::SetCauseOfDeathText, &CPersonObject::GetCauseOfDeath, kNameCauseOfDeath},
        {&CPersonObject::SetCvnText, &CPersonObject::GetCvn, kNameCvn},
        {&CPersonObject::SetReferenceText, &CPersonObject::GetIdNumber, kNameReference},
    };
    for (const Case& c : cases) {
        CPersonObject p;
        EXPECT_STREQ((p.*c.get)(), L"") << "none yet: type " << c.type;
        (p.*c.set)(L"");
        EXPECT_EQ(p.GetNameCount(), 0) << "an empty text makes no entry: type " << c.type;
        (p.*c.set)(L"first");
        (p.*c.set)(L"second");
        (p.*c.set)(L"");
        // The second text replaced the first in the same entry, and the empty text after it
        // changed nothing.
        EXPECT_STREQ((p.*c.get)(), L"second") << "type " << c.type;
        EXPECT_EQ(p.GetNameCount(), 1) << "one entry per type: type " << c.type;
        // ReplaceNameText does take an empty text, so it is the way to remove a text that the
        // setters would keep.
        p.ReplaceNameText(L"", c.type);
        EXPECT_STREQ((p.*c.get)(), L"") << "the edit screens' form empties it: type " << c.type;
    }
}
