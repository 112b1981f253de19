// tests/edit/FieldKindsTest.cpp
// What each kind of field does with a typed value, as tables: dates parsed
// in the event's category, places checked for new parts, temples and
// places excluding each other, names put into the slash form, sex words,
// the orders of the record-number and name columns, and the ditto lists.
#include "tests/dates/DateTestSupport.h"
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"

#include "edit/EventAttributes.h"
#include "edit/GroupAttributes.h"
#include "edit/NameAttributes.h"
#include "edit/NameParticles.h"
#include "edit/PersonObject.h"

using uitest::MessageBoxCapture;

// Each row starts from a fresh birth and field, so no date part or message box carries over from
// the row before. A row marked textOnly has no year, month or day, yet its field still closes and
// the event keeps the words.
TEST(DateFields, TypedDatesParseOrStayAsText)
{
    edittest::EditScope scope;
    DateLibraryScope dates;
    struct Case { const wchar_t* typed; int year, month, day; bool qualified, textOnly; };
    const Case cases[] = {
        {L"昭和10年3月5日", 1935, 3, 5, false, false},
        {L"ABT 1850", 1850, 0, 0, true, false},
        {L"12 OCT 1492", 1492, 10, 12, false, false},
        {L"im Frühjahr, vielleicht", 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        MessageBoxCapture boxes;
        CBirth birth;
        CDateAttribute field(0, kKeyBirth, L"", 0, 0);
        // The field writes through m_pPart; left unbound it accepts text and keeps none of it, as
        // the death field at the end shows.
        field.m_pPart = &birth;
        int changed = 0;
        EXPECT_EQ(field.SetValue(c.typed, 1, &changed), 1) << "the field closes either way";
        EXPECT_EQ(changed, 1);
        const CDate& d = birth.GetDate();
        EXPECT_EQ(d.GetYear(), c.year);
        EXPECT_EQ(d.GetMonth(), c.month);
        EXPECT_EQ(d.GetDay(), c.day);
        EXPECT_EQ(d.HasQualifier(), c.qualified);
        EXPECT_EQ(d.IsTextOnly(), c.textOnly);
        // Only the free-text row warns. "ABT 1850" parses to a year and a qualifier, with month
        // and day left at 0, and raises no box.
        EXPECT_EQ(boxes.Boxes().size(), c.textOnly ? 1u : 0u);
        if (c.textOnly) {
            EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONEXCLAMATION, (UINT)MB_ICONEXCLAMATION);
        }
        // The list takes the text as typed, not the parsed date, so even the unreadable phrase
        // ends up at its head.
        EXPECT_EQ(GetDatesDitto().GetHead(), CString(c.typed)) << "typed text remembered first";
    }
    // A custom event's unreadable date is refused while reports are asked.
    MessageBoxCapture boxes;
    CUserEvent event(0, 'I', 3);
    CUEDateAttribute custom(0, 2003, L"Abitur", 0, 0);
    custom.m_pPart = &event;
    EXPECT_EQ(custom.SetValue(L"als es regnete", 1, nullptr), 0);
    // The same words pass once the second argument is 0, so the refusal depends on that argument
    // and not on the text alone.
    EXPECT_EQ(custom.SetValue(L"als es regnete", 0, nullptr), 1);
    EXPECT_EQ(custom.SetValue(L"1990", 1, nullptr), 1);
    // Unbound fields accept and store nothing.
    CDateAttribute unbound(0, kKeyDeath, L"", 0, 0);
    EXPECT_EQ(unbound.SetValue(L"1900", 1, nullptr), 1);
    EXPECT_EQ(unbound.GetValueText(), CString());
}

TEST(PlaceFields, NewPartsAreCheckedAtCommasWhenAsked)
{
    edittest::EditScope scope;
    EditFamily family;
    // Loire is the one part known beforehand. It is added under the same number 2 that the lookups
    // below use, so they search where it was put.
    K5_AddString(L"Loire", 2);
    GetOptions().m_nVerifyNew = 1;
    const wchar_t* typed = L"Saint-Étienne, Loire, France, Europe, Earth";
    {
        MessageBoxCapture no(IDNO);
        CBirth birth;
        CPlaceAttribute field(0, kKeyBirth, L"Birth", 0);
        field.m_pPart = &birth;
        EXPECT_EQ(field.SetValue(typed, 1, nullptr), 0) << "No keeps the field open";
        EXPECT_EQ(birth.GetPlace().GetText(), CString());
        ASSERT_EQ(no.Boxes().size(), 1u);
        EXPECT_EQ(no.Boxes()[0].text, std::wstring(typed) + L"\n\n" +
                                          L"This place holds names not yet in the family file. Add them?");
        // No adds none of the parts, which is why the next block is asked the same question again.
        EXPECT_EQ(K5_FindString(L"France", 2, nullptr), 0);
    }
    {
        MessageBoxCapture yes(IDYES);
        CBirth birth;
        CPlaceAttribute field(0, kKeyBirth, L"Birth", 0);
        field.m_pPart = &birth;
        EXPECT_EQ(field.SetValue(typed, 1, nullptr), 1);
        EXPECT_EQ(birth.GetPlace().GetText(), CString(typed));
        EXPECT_EQ(yes.Boxes().size(), 1u) << "asked once for all parts";
        // The typed text has five comma pieces but makes four parts: the last two stay together as
        // "Europe, Earth". Loire was known, so three are new.
        for (const wchar_t* part : {L"Saint-Étienne", L"France", L"Europe, Earth"})
            EXPECT_EQ(K5_FindString(part, 2, nullptr), 1) << std::wstring(part).c_str();
        EXPECT_EQ(GetPlacesDitto().GetHead(), CString(typed));
    }
    {
        MessageBoxCapture none;
        CBirth birth;
        CPlaceAttribute field(0, kKeyBirth, L"Birth", 0);
        field.m_pPart = &birth;
        // Parts are checked one by one, not as a whole line: this order was never typed, but
        // France came in with the Yes above and Loire at the start.
        EXPECT_EQ(field.SetValue(L"France, Loire", 1, nullptr), 1);
        EXPECT_TRUE(none.Boxes().empty()) << "known parts ask nothing";
    }
    family.ReopenReadOnly();
    {
        MessageBoxCapture none;
        CBirth birth;
        CPlaceAttribute field(0, kKeyBirth, L"Birth", 0);
        field.m_pPart = &birth;
        // Neither Lyon nor Rhône was added before and m_nVerifyNew is still 1, so the silence
        // comes from the read-only file.
        EXPECT_EQ(field.SetValue(L"Lyon, Rhône", 1, nullptr), 1);
        EXPECT_TRUE(none.Boxes().empty()) << "a read-only file asks nothing";
    }
}

TEST(TempleFields, TempleAndPlaceExcludeEachOther)
{
    edittest::EditScope scope;
    // The No given here is first needed for "Neuland" further down; until then the capture must
    // stay empty.
    MessageBoxCapture boxes(IDNO);
    CBaptism baptism;
    baptism.GetPlace().SetText(L"Praha");
    CTempleAttribute temple(0, kKeyBaptism, L"Baptism", 0);
    COrdinancePlaceAttribute place(0, kKeyBaptism, L"Baptism", 0);
    // Both fields edit the same baptism, so what one stores shows up as what the other has lost.
    temple.m_pPart = place.m_pPart = &baptism;

    EXPECT_EQ(temple.SetValue(L"DUNM - Dunmere", 1, nullptr), 1);
    EXPECT_EQ(baptism.GetTemple()->GetCode(), CString(L"DUNM"));
    EXPECT_EQ(baptism.GetHasTemple(), 1);
    // Choosing the temple has emptied "Praha" without a question.
    EXPECT_EQ(baptism.GetPlace().GetText(), CString());
    EXPECT_EQ(temple.GetValueText(), CString(L"DUNM - Dunmere"));
    EXPECT_TRUE(boxes.Boxes().empty());

    // A place refused at the new-parts question leaves the temple alone.
    EditFamily family;
    GetOptions().m_nVerifyNew = 1;
    // The refusal has to come before the temple is cleared; in the other order a No would lose the
    // temple and store no place either.
    EXPECT_EQ(place.SetValue(L"Neuland", 1, nullptr), 0);
    EXPECT_EQ(baptism.GetTemple()->GetCode(), CString(L"DUNM"));
    EXPECT_EQ(baptism.GetHasTemple(), 1);
    GetOptions().m_nVerifyNew = 0;
    // Brno is just as new as Neuland, but with the check off nothing is asked, so the place is
    // stored and the temple code and its flag are cleared together.
    EXPECT_EQ(place.SetValue(L"Brno", 1, nullptr), 1);
    EXPECT_EQ(baptism.GetTemple()->GetCode(), CString());
    EXPECT_EQ(baptism.GetHasTemple(), 0);

    MessageBoxCapture later;
    // An unknown code is reported and still stored: the field closes, and the text reads back as
    // the bare "XY".
    EXPECT_EQ(temple.SetValue(L"XY", 1, nullptr), 1);
    ASSERT_EQ(later.Boxes().size(), 1u) << "a code under three characters never matches";
    EXPECT_EQ(later.Boxes()[0].text, L"The temple \"XY\" is not known.");
    EXPECT_EQ(temple.GetValueText(), CString(L"XY"));
    EXPECT_EQ(temple.SetValue(L"", 1, nullptr), 1);
    EXPECT_EQ(later.Boxes().size(), 1u) << "the empty entry is valid";
    EXPECT_EQ(GetTempleChoices().GetHead(), CString()) << "the list starts with the empty entry";
}

// The field stores a code and shows the whole line for it, so the lookup must compare complete
// codes. One that only compared beginnings would show the wrong temple.
TEST(TempleFields, ShownLineIsTheOneOfExactlyItsCode)
{
    edittest::EditScope scope;
    CStringListIter& choices = GetTempleChoices();
    // The reference is to the list the fields themselves look in, so emptying and refilling it
    // here changes what GetValueText finds.
    choices.RemoveAll();
    // The longer code stands first on purpose: a search for a line starting with "ABCD" would stop
    // at "ABCDE - Longer Code" before reaching the exact one.
    for (const wchar_t* line : {L"", L"ABCDE - Longer Code", L"ABCD - Exact Code", L"ABC - Short"})
        choices.AddTail(CString(line));
    CBaptism baptism;
    CTempleAttribute temple(0, kKeyBaptism, L"Baptism", 0);
    temple.m_pPart = &baptism;
    struct Case { const wchar_t* code; const wchar_t* shown; };
    // "ABC" is shown bare although the list has "ABC - Short", so a three-character code is not
    // completed to its line. "ABCX" has no line and stays as typed too.
    const Case cases[] = {
        {L"ABCD", L"ABCD - Exact Code"}, {L"ABCDE", L"ABCDE - Longer Code"}, {L"ABC", L"ABC"}, {L"ABCX", L"ABCX"},
    };
    MessageBoxCapture boxes;
    for (const Case& c : cases) {
        temple.SetValue(c.code, 0, nullptr);
        EXPECT_EQ(temple.GetValueText(), CString(c.shown)) << std::wstring(c.code).c_str();
    }
}

TEST(NameFields, TypedNamesTakeTheSlashForm)
{
    struct Case { const wchar_t* typed; int markSurname, markType; const wchar_t* stored; };
    // With markSurname 1 and no slashes typed, markType picks the surname: 0 the last word with
    // its particles, 1 the first word, 2 the last two words, 3 none, which leaves an empty pair
    // and a leading space. Typed slashes win over the guess. In "a/b/c/d" the first two enclose b,
    // the third is dropped, and the rest joins up as "cd".
    const Case cases[] = {
        {L"John Smith", 1, 0, L"John /Smith/"},
        {L"Ludwig van Beethoven", 1, 0, L"Ludwig /van Beethoven/"},
        {L"María de la Cruz", 1, 0, L"María /de la Cruz/"},
        {L"Jan van der Berg", 1, 0, L"Jan /van der Berg/"},
        {L"John Smith Jr.", 1, 0, L"John /Smith/ Jr."},
        {L"Yamada Taro", 1, 1, L"/Yamada/ Taro"},
        {L"Juan García López", 1, 2, L"Juan /García López/"},
        {L"Anna Maria", 1, 3, L" Anna Maria //"},
        {L"Cher", 1, 0, L"Cher //"},
        {L"John Smith", 0, 0, L"John Smith"},
        {L"  Ольга   /Иванова/  ", 1, 0, L"Ольга /Иванова/"},
        {L"Given/Name/Jr", 1, 0, L"Given /Name/ Jr"},
        {L"Γιώργος / Παπαδόπουλος", 1, 0, L"Γιώργος /Παπαδόπουλος/"},
        {L"a/b/c/d", 1, 0, L"a /b/ cd"},
    };
    for (const Case& c : cases) {
        NameMarkSettings s;
        s.markSurname = c.markSurname;
        s.markType = c.markType;
        EXPECT_EQ(NormaliseNameText(c.typed, L'/', s), CString(c.stored)) << std::wstring(c.typed).c_str();
    }
    EXPECT_EQ(NameToDisplayForm(L"Karl /Marx/", L'|'), CString(L"Karl |Marx|"));
    // Slashes already in the text pass through unchanged, so a name mixing both delimiters comes
    // out with slashes only.
    EXPECT_EQ(NameToStoredForm(L"Karl |Marx| und /Engels/", L'|'), CString(L"Karl /Marx/ und /Engels/"));
}

TEST(NameFields, GuessedSurnameIsConfirmedInTheHint)
{
    edittest::EditScope scope;
    GetOptions().m_nCheckSurname = 1;
    // The runner lambda captures nothing, so it can reach these vectors only because they are
    // static. Static vectors also keep their contents between runs of the test, hence the clear
    // and the fresh assignment.
    static std::vector<CString> shown;
    static std::vector<CString> answers;
    shown.clear();
    // The first answer has one slash and forces a second question; the second has the pair that
    // ends the asking.
    answers = {L"Taro /Yamada", L"Taro /Yamada/"};
    NameHintRunner previous = SetNameHintRunner([](CString& name, const CString& prompt) -> INT_PTR {
        shown.push_back(name);
        // The name just recorded is counted in, so the first call takes answers[0] and the second
        // answers[1].
        name = answers[shown.size() - 1];
        return IDOK;
    });
    EXPECT_EQ(SplitNameParticles(L"Taro Yamada", L'/'), CString(L"Taro /Yamada/"));
    ASSERT_EQ(shown.size(), 2u) << "one delimiter asks again";
    EXPECT_EQ(shown[0], CString(L"Taro /Yamada/"));
    shown.clear();
    EXPECT_EQ(SplitNameParticles(L"Taro /Yamada/", L'/'), CString(L"Taro /Yamada/"));
    EXPECT_TRUE(shown.empty()) << "two delimiters typed: nothing guessed";
    // This runner leaves the name alone, so what comes back is the guess made before the hint was
    // shown.
    SetNameHintRunner([](CString&, const CString&) -> INT_PTR { return IDCANCEL; });
    EXPECT_EQ(SplitNameParticles(L"Wang Fang", L'/'), CString(L"Wang /Fang/")) << "Cancel keeps the guess";
    // The runner outlives the test unless put back, and later names would then go to the lambda
    // above.
    SetNameHintRunner(previous);

    // The validated field stores what it gets and reports bad characters.
    MessageBoxCapture boxes;
    CName name(L"", 4);
    CValidatedNameAttribute title(0, 4);
    title.m_pPart = &name;
    // The report does not stop the value: the field closes and the angle brackets are stored.
    EXPECT_EQ(title.SetValue(L"Dr. <Med>", 1, nullptr), 1);
    EXPECT_EQ(name.GetText(), CString(L"Dr. <Med>"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    CName cvn(L"", 10);
    CNameAttribute plain(0, 10, 12);
    plain.m_pPart = &cvn;
    EXPECT_EQ(plain.SetValue(L"<A-1>", 1, nullptr), 1);
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "plain names are never validated";
}

TEST(SexFields, WordsStoreTheirLetter)
{
    edittest::EditScope scope;
    CGender sex;
    CGenderAttribute field;
    field.m_pPart = &sex;
    struct Case { const wchar_t* word; char letter; const wchar_t* shown; };
    // Words match with their case: "female" is not "Female" and falls to U, as the empty word
    // does. Each of them still closes the field.
    const Case cases[] = {{L"Male", 'M', L"Male"}, {L"Female", 'F', L"Female"}, {L"female", 'U', L"Unknown"},
                          {L"", 'U', L"Unknown"}};
    for (const Case& c : cases) {
        EXPECT_EQ(field.SetValue(c.word, 1, nullptr), 1);
        EXPECT_EQ(sex.GetLetter(), c.letter) << std::wstring(c.word).c_str();
    }
    std::vector<CString> words;
    // An empty string marks the end of the walk, so an empty entry in the list would cut the count
    // short.
    for (CString w = GetSexWords().GetFirst(); !w.IsEmpty(); w = GetSexWords().GetNext())
        words.push_back(w);
    EXPECT_EQ(words.size(), 3u);
}

// Rows count from 0 and records from 1 in the order added, so in ascending order record 1 is row
// 0. Sort state 2 mirrors the rows, and state 0 gives the record-number column no order at all.
TEST(ListColumns, RecordNumberAndNameOrdersBothWays)
{
    edittest::EditScope scope;
    EditFamily family;
    const LONG zhang = family.Person(L"Wei /Zhang/", 'M');
    const LONG adams = family.Person(L"Abigail /Adams/", 'F');
    const LONG mori = family.Person(L"Ōgai /Mori/", 'M');
    CIdAttribute id;
    CFullnameAttribute name;
    EXPECT_EQ(id.GetRowCount(), 3);
    EXPECT_EQ(id.GetRowOfRecord(zhang), 0);
    EXPECT_EQ(id.GetRecordOfRow(2), mori);
    EXPECT_EQ(id.FindRowOfText(L"2abc"), 1) << "leading digits only";
    // Mirroring makes row r into count - 1 - r: with three records, Zhang goes from row 0 to row
    // 2.
    id.m_nSortState = 2;
    EXPECT_EQ(id.GetRowOfRecord(zhang), 2);
    EXPECT_EQ(id.GetRecordOfRow(0), mori);
    // Absence has to be settled before mirroring: a -1 run through the same sum would give 2 -
    // (-1) = 3, which looks like a row.
    EXPECT_LT(id.GetRowOfRecord(99), 0) << "absent numbers stay negative";
    id.m_nSortState = 0;
    EXPECT_EQ(id.GetRecordOfRow(0), -1);

    ASSERT_EQ(name.GetRowCount(), 3);
    EXPECT_EQ(name.GetRecordOfRow(0), adams);
    // Taken from the ascending order instead of written as a number, so the check below needs only
    // the mirror rule and not the place of Zhang against Mori.
    const int zhangRow = name.GetRowOfRecord(zhang);
    name.m_nSortState = 2;
    EXPECT_EQ(name.GetRecordOfRow(0), K5_GetAlphaOrder().back());
    EXPECT_EQ(name.GetRowOfRecord(zhang), 2 - zhangRow);
    EXPECT_EQ(name.GetRowOfRecord(adams), 2);
}

TEST(DittoLists, NewestFirstWithinTheirMaximum)
{
    MemoryProfile profile;
    // A maximum of 3 means slots 0 to 2 are read, so Places5 is not loaded. Slot 1 is empty and
    // skipped, which leaves two entries.
    profile.ints[L"Ditto\\Places/MaxEntries"] = 3;
    profile.texts[L"Ditto\\Places/Places0"] = L"Kyōto";
    profile.texts[L"Ditto\\Places/Places2"] = L"Αθήνα";   // a gap closes up
    profile.texts[L"Ditto\\Places/Places5"] = L"beyond the maximum";
    CDittoList places;
    EXPECT_EQ(places.Load(&profile, L"Places"), 2);
    // From Kyōto, Αθήνα this gives Москва, Kyōto, Αθήνα. The next call only moves Kyōto to the
    // front, and the last one adds a fourth entry, pushing Αθήνα off the end.
    places.Add(L"Москва");
    places.Add(L"Kyōto");   // moves to the front, no growth
    places.Add(L"kyōto");   // another case is another entry
    std::vector<CString> entries;
    for (POSITION pos = places.GetHeadPosition(); pos;)
        entries.push_back(static_cast<CStringList&>(places).GetNext(pos));
    EXPECT_EQ(entries, (std::vector<CString>{L"kyōto", L"Kyōto", L"Москва"}));
    EXPECT_EQ(places.Save(&profile, L"Places"), 3);
    EXPECT_EQ(profile.texts[L"Ditto\\Places/Places0"], L"kyōto");
    EXPECT_EQ(profile.texts[L"Ditto\\Places/Places2"], L"Москва");
    EXPECT_EQ(profile.texts[L"Ditto\\Places/Places5"], L"beyond the maximum") << "left alone";
    EXPECT_EQ(profile.ints.count(L"Ditto\\Places/MaxEntries"), 1u);

    struct Case { int stored, used; };
    // The stored maximum is held between 0 and 1000: 5000000 becomes 1000 and -4 becomes 0. With 0
    // the list stays empty even after Add.
    for (const Case& c : {Case{5000000, 1000}, Case{-4, 0}, Case{0, 0}, Case{25, 25}}) {
        profile.ints[L"Ditto\\Dates/MaxEntries"] = c.stored;
        CDittoList dates;
        dates.Load(&profile, L"Dates");
        EXPECT_EQ(dates.GetMaxEntries(), c.used) << c.stored;
        dates.Add(L"1 JAN 1900");
        EXPECT_EQ(dates.GetCount(), c.used ? 1 : 0);
    }
}
