// tests/collect/EntryTextTest.cpp
// The person-entry texts in the started program, on small families made
// per case: which template tells each fact (vital events by flags and sex,
// death statuses, marriages, other events), the subject switching after
// the first sentence, the spouse paragraph, child lines, footnote marks,
// the lineage list, private persons, the escaping of the HTML modes, and
// the English library's templates.
#include <gtest/gtest.h>

#include "collect/CollectProtocol.h"
#include "collect/HtmlEscape.h"
#include "db/engine/FamilyFile.h"
#include "db/engine/FamilyFileStoreWords.h"
#include "db/engine/RecordTypes.h"
#include "lang/KyvRes.h"
#include "reports/framework/WebSettingsSnapshot.h"
#include "tests/collect/EntryTestFamily.h"
#include "text/TextHelpers.h"
#include "tests/support/LanguageLibraryScope.h"
#include "dates/DateServices.h"
#include "ui/Profile.h"

using collecttest::Day;
using collecttest::EntryFamily;
using collecttest::Sentence;
using collecttest::Status;
using texthelp::Str;

namespace {

// The preset text shows whether the builder wrote to its output at all: a record that does not
// load must come back as an empty text, not as the preset. Number 1 is passed, with no lineage and
// neither a link page nor a link RIN.
std::wstring Text(LONG rin, const EntryTextOptions& o, LONG mrin = 0)
{
    std::wstring out = L"(untouched)";
    BuildBookPersonText(rin, out, 1, mrin, nullptr, 0, 0, o);
    return out;
}

// Expected dates go through the same formatter as the entries, so the tests do not spell out a
// date format and check just where a date is placed.
CString DateText(const CDate& d) { return SentenceDate(d, 0); }

// The expected text is filled from a template id, so this checks which template is chosen and not
// its wording. The ids form rows of four, for nothing, date, place and both: male from 8203,
// female from 8207, unknown sex from 8211. A woman with date and place gets 8207 + 3 = 8210.
TEST(EntryText, VitalEventsChooseTheirTemplateBySexAndFlags)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const CDate d = Day(1900, 1, 5);
    const CString on = DateText(d), bold = L"<B>Alex Roth</B>";
    const struct {
        char sex;
        bool date, place;
        unsigned id;
        const char* why;
    } cases[] = {
        {'M', true, false, 8204, "male, date"},     {'M', false, true, 8205, "male, place"},
        {'M', true, true, 8206, "male, both"},      {'F', true, false, 8208, "female, date"},
        {'F', true, true, 8210, "female, both"},    {'U', false, true, 8213, "unknown sex, place"},
        {'U', true, true, 8214, "unknown sex, both"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const LONG p = f.Person(L"Alex /Roth/", c.sex);
        f.Edit(p, [&](CIndividual& i) {
            if (c.date)
                i.GetBirth().SetDate(d);
            if (c.place)
                i.GetBirth().GetPlace().SetText(L"Bern");
        });
        // The name is given as inserts 1, 2 and 7 because the templates do not all take it from
        // the same one: below, 8204 is filled through 1, and in later tests 8208 through 2. An
        // insert that a template does not use has no effect.
        EXPECT_EQ(Sentence(c.id, {{1, bold}, {2, bold}, {7, bold}, {4, c.date ? on : L""},
                                  {5, c.place ? L"Bern" : L""}}),
                  Text(p, EntryTextOptions()));
    }
    // After the first sentence the subject is "He" / "She" / the given name.
    const LONG p = f.Person(L"Alex /Roth/", 'M');
    f.Edit(p, [&](CIndividual& i) {
        i.GetBirth().SetDate(d);
        i.GetChristening().GetPlace().SetText(L"Bern");
        i.GetBurial().SetDate(Day(1970, 2, 3));
    });
    EXPECT_EQ(Sentence(8204, {{1, bold}, {4, on}}) + Sentence(IDS_ENTRY_CHRISTENED_M + 1, {{1, Str(IDS_ENTRY_HE)}, {5, L"Bern"}}) +
                  Sentence(8230, {{1, Str(IDS_ENTRY_HE)}, {4, DateText(Day(1970, 2, 3))}}),
              Text(p, EntryTextOptions()));
    // Nothing recorded: the name, a full stop and a blank.
    EXPECT_EQ(L"<B>Hans Roth</B>. ", Text(f.Person(L"Hans /Roth/", 'M'), EntryTextOptions()));
    // A record that does not load gives nothing.
    EXPECT_EQ(L"", Text(99999, EntryTextOptions()));
}

TEST(EntryText, KoreanSentencesPutTheParticleThatFitsTheName)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    LanguageLibraryScope korean(L"KO");
    ASSERT_TRUE(korean.Loaded());
    const std::wstring before = GetLanguageUI();
    // The interface language is set apart from the library and put back by hand at the end. The
    // checks between the two do not leave the test; an ASSERT there would return early and leave
    // Korean set for the tests that follow.
    SetLanguageUI(L"KO");
    // Name and surname end in the same kind of sound, whatever order the
    // name is shown in.
    const struct {
        const wchar_t* name;
        const wchar_t* particle;
        const char* why;
    } cases[] = {
        {L"\uBBFC\uC218 /\uC774/", L"\uB294", "민수 이: a vowel, 는"},
        {L"\uBBFC\uC900 /\uBC15/", L"\uC740", "민준 박: a consonant, 은"},
        {L"\uD558\uB298 /\uAE38/", L"\uC740", "하늘 길: ㄹ, 은"},
        {L"Anna /Lee/", L"\uB294", "a Latin name ending in a vowel"},
        {L"John /Kim/", L"\uC740", "a Latin name ending in n and m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const LONG p = f.Person(c.name, 'M');
        f.Edit(p, [&](CIndividual& i) {
            i.GetBirth().GetPlace().SetText(L"\uC11C\uC6B8");
            i.GetBurial().GetPlace().SetText(L"\uBD80\uC0B0");
        });
        const std::wstring text = Text(p, EntryTextOptions());
        // The bold name, its particle, then the place; the later sentence's
        // "he" takes 는 the same way.
        EXPECT_NE(text.find(std::wstring(L"</B>") + c.particle + L" \uC11C\uC6B8"), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_NE(text.find(L"\uADF8\uB294 \uBD80\uC0B0"), std::wstring::npos) << testing::PrintToString(text);
        // The names hold no parentheses and no lineage is passed, so an opening parenthesis would
        // point to a template's double particle such as 은(는).
        EXPECT_EQ(text.find(L"("), std::wstring::npos) << "no combined form left: " << testing::PrintToString(text);
    }
    SetLanguageUI(before.c_str());
}

// Japanese names the person once: the later sentences leave the known
// subject out (no 彼/彼女 and no dangling は), and a couple's sentence names
// her by her given name. The name is shown family name first.
TEST(EntryText, JapaneseSentencesNameThePersonOnce)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    LanguageLibraryScope japanese(L"JA");
    ASSERT_TRUE(japanese.Loaded());
    const std::wstring before = GetLanguageUI();
    SetLanguageUI(L"JA");
    for (const char sex : {'F', 'M', 'U'}) {
        SCOPED_TRACE(sex);
        const LONG p = f.Person(L"\u82B1\u5B50 /\u5C71\u7530/", sex);   // 花子 /山田/
        f.Edit(p, [&](CIndividual& i) {
            i.GetBirth().GetPlace().SetText(L"\u6771\u4EAC");               // 東京
            i.GetChristening().GetPlace().SetText(L"\u4EAC\u90FD");         // 京都
            i.GetDeath().GetPlace().SetText(L"\u5927\u962A");               // 大阪
            i.GetBurial().GetPlace().SetText(L"\u5948\u826F");              // 奈良
        });
        const std::wstring text = Text(p, EntryTextOptions());
        EXPECT_EQ(text.rfind(L"<B>\u5C71\u7530 \u82B1\u5B50</B>\u306F", 0), 0u) << "named first, family name first: "
                                                                              << testing::PrintToString(text);
        EXPECT_EQ(text.find(L"\u5F7C"), std::wstring::npos) << "no 彼 or 彼女: " << testing::PrintToString(text);
        // The opening with its tags is 13 characters long, 3 + 5 + 4 + 1, so a search from 20
        // starts behind the first mention of the name.
        EXPECT_EQ(text.find(L"\u82B1\u5B50", 20), std::wstring::npos) << "the name once: " << testing::PrintToString(text);
        // The birth place 東京 is left out here: it belongs to the first sentence, where it does not
        // follow a full stop.
        for (const wchar_t* place : {L"\u4EAC\u90FD", L"\u5927\u962A", L"\u5948\u826F"})
            EXPECT_NE(text.find(std::wstring(L"\u3002 ") + place), std::wstring::npos)
                << "a later sentence begins with its fact: " << testing::PrintToString(text);
        EXPECT_EQ(text.find(L"\u3002 \u306F"), std::wstring::npos) << "no particle without its subject";
    }
    SetLanguageUI(before.c_str());
}

// Each case tells the same death twice, in the person's own entry and in the spouse paragraph of
// her husband. In the status templates the sex steps by one and a place by three: INFANT is 6513
// for a man (in the child lines below) and 6514 for Ida, while CHILD is 6508 for her and 6511 with
// a place.
TEST(EntryText, DeathStatusesAndTheCauseOfDeath)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const CString bold = L"<B>Ida Lind</B>";
    const struct {
        int status;
        bool place;
        unsigned id;
        // The two ids differ for DECEASED: her own entry treats the status as a date that prints
        // as nothing (8221, with a place 8223), while the spouse paragraph treats it as no date
        // (8220 and 8222).
        unsigned spouseId;   // in the spouse paragraph of her husband
        const char* why;
    } cases[] = {
        {3, false, 6508, 6508, "CHILD, date column"},
        {3, true, 6511, 6511, "CHILD with a place, both column"},
        {11, false, 6514, 6514, "INFANT"},
        {14, false, 6520, 6520, "STILLBORN without a place: first column"},
        {14, true, 6523, 6523, "STILLBORN with a place: third column"},
        {7, false, 8221, 8220, "DECEASED: the plain row with an empty date"},
        {7, true, 8223, 8222, "DECEASED with a place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const LONG p = f.Person(L"Ida /Lind/", 'F');
        f.Edit(p, [&](CIndividual& i) {
            i.GetDeath().SetDate(Status(c.status));
            if (c.place)
                i.GetDeath().GetPlace().SetText(L"Lund");
        });
        EXPECT_EQ(Sentence(c.id, {{2, bold}, {5, c.place ? L"Lund" : L""}}), Text(p, EntryTextOptions()));
        const LONG h = f.Person(L"Nils /Lind/", 'M');
        const LONG m = f.Couple(h, p);
        std::wstring out;
        EntryTextOptions o;
        o.suppressRin = 1;
        EXPECT_EQ(p, BuildBookSpouseText(h, out, m, 0, o));
        // The paragraph starts with the marriage sentence, which has already named her, so her own
        // facts use the plain given name and the death is searched for inside the text.
        const std::wstring death = Sentence(c.spouseId, {{2, L"Ida"}, {5, c.place ? L"Lund" : L""}});
        EXPECT_NE(std::wstring::npos, out.find(death)) << std::string(out.begin(), out.end());
    }
    const LONG p = f.Person(L"Ida /Lind/", 'F');
    f.Edit(p, [&](CIndividual& i) {
        i.GetDeath().SetDate(Day(1950, 6, 1));
        // Report texts keep & and < as they are. The cause follows after an extra blank, so two
        // blanks separate it from the death sentence.
        i.SetCauseOfDeathText(L"fever & <chills>");
    });
    EXPECT_EQ(Sentence(8221, {{2, bold}, {4, DateText(Day(1950, 6, 1))}}) + L" " +
                  Sentence(IDS_ENTRY_CAUSE_OF_DEATH, {{1, L"fever & <chills>"}}),
              Text(p, EntryTextOptions()));
}

// With a spouse the id is 8242 plus 1 for a date, 2 for a place and 4 when the entry is the
// wife's: all three for her give 8242 + 7 = 8249. Marriages without a spouse and those marked NOT
// MARRIED use other ids.
TEST(EntryText, MarriagesByFlagsStatusAndSex)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const CDate d = Day(1920, 5, 2);
    const struct {
        bool spouse, date, place, notMarried, wife;
        unsigned id;
        const char* why;
    } cases[] = {
        {true, false, false, false, false, 8242, "spouse only"},
        {true, false, false, false, true, 8246, "spouse only, she"},
        {false, true, false, false, false, 6534, "date only"},
        {true, true, false, false, false, 8243, "spouse and date"},
        {true, true, false, true, false, 6528, "spouse, NOT MARRIED"},
        {true, true, false, true, true, 6529, "spouse, NOT MARRIED, she"},
        {false, false, true, false, true, 6537, "place only, she"},
        {true, false, true, false, false, 8244, "spouse and place"},
        {false, true, true, true, false, 6530, "date and place, NOT MARRIED"},
        {true, true, true, false, true, 8249, "all three, she"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const LONG me = f.Person(c.wife ? L"Eva /Berg/" : L"Ole /Berg/", c.wife ? 'F' : 'M');
        const LONG other = c.spouse ? f.Person(c.wife ? L"Per /Holm/" : L"Kari /Holm/", c.wife ? 'M' : 'F') : 0;
        const LONG m = c.wife ? f.Couple(other, me) : f.Couple(me, other);
        f.EditMarriage(m, [&](CMarriage& mar) {
            // Status 12 is stored in the date itself, so the cases that are not married also set
            // date, yet their expected sentence has no date text and insert 4 stays empty.
            if (c.date)
                mar.GetMarriageEvent().SetDate(c.notMarried ? Status(12) : d);
            if (c.place)
                mar.GetMarriageEvent().GetPlace().SetText(L"Oslo");
            // Set in each case, so the NOT MARRIED cases prove that the divorce sentence is left
            // out although a divorce is recorded.
            mar.m_cStatus = 'D';
        });
        const CString bold = c.wife ? L"<B>Eva Berg</B>" : L"<B>Ole Berg</B>";
        // Without a vital-event sentence the marriage names the first given name.
        const CString given = c.wife ? L"Eva" : L"Ole";
        CString note;
        note.Format(L" (family %ld)", m);   // in parentheses, as the spouse paragraph has it
        const std::wstring marriage =
            Sentence(c.id, {{1, given}, {2, given}, {7, given}, {9, c.spouse ? (c.wife ? L"Per Holm" : L"Kari Holm") : L""},
                            {4, c.date && !c.notMarried ? DateText(d) : CString()},
                            {5, c.place ? L"Oslo" : L""}, {3, note}});
        // Divorced: told unless the marriage date says NOT MARRIED.
        const std::wstring divorce = c.notMarried ? L"" : Sentence(IDS_ENTRY_DIVORCED, {});
        EXPECT_EQ(std::wstring(bold) + L". " + marriage + divorce, Text(me, EntryTextOptions(), m));
    }
}

TEST(EntryText, SpouseParagraphNamesTheSpousesParentsAndHidesPrivateFacts)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG he = f.Person(L"Jon /Dahl/", 'M'), she = f.Person(L"Siri /Vik/", 'F');
    const LONG fa = f.Person(L"Arne /Vik/", 'M'), mo = f.Person(L"Berit /Moe/", 'F');
    const LONG parents = f.Couple(fa, mo, {she});
    const LONG m = f.Couple(he, she);
    const CDate old = Day(1890, 1, 1);
    // Births in 1890 keep these three from being presumed living, so in the second half the wife
    // is the one private person and each hidden fact is due to her.
    for (LONG p : {he, fa, mo})
        f.Edit(p, [&](CIndividual& i) { i.GetBirth().SetDate(old); });
    f.Edit(she, [](CIndividual& i) { i.GetBirth().SetDate(Day(1990, 1, 1)); });   // presumed living
    f.EditMarriage(m, [&](CMarriage& mar) {
        mar.GetMarriageEvent().SetDate(Day(1911, 3, 3));
        mar.GetMarriageEvent().GetPlace().SetText(L"Bergen");
    });
    EntryTextOptions o;
    std::wstring out = L"kept";
    // A valid marriage returns the RIN of the spouse and MRIN 0 returns -1, so a caller can tell
    // from the result whether the text was written.
    EXPECT_EQ(-1, BuildBookSpouseText(he, out, 0, 1, o));
    EXPECT_EQ(L"kept", out) << "MRIN 0 leaves the text alone";

    ASSERT_EQ(she, BuildBookSpouseText(he, out, m, 2, o));
    CString number, parentsNumber;
    // The order number 2 passed above appears in this note; the parents' note and the one in a
    // person's own entry use the form without a number.
    number.Format(L" (2-family %ld)", m);
    parentsNumber.Format(L" (family %ld)", parents);
    // Insert 9 is more than a name: the bold name, a blank, the parents' clause and the number of
    // the parents' family are joined before they go into the marriage sentence.
    const CString spousePart = L"<B>Siri Vik</B> " +
                               FillSentence(IDS_ENTRY_DAUGHTER_OF_BOTH, [] {
                                   SentenceInserts i;
                                   i[1] = L"Arne Vik";
                                   i[2] = L"Berit Moe";
                                   return i;
                               }(), 0) +
                               parentsNumber;
    EXPECT_EQ(Sentence(8245, {{1, L"Jon"}, {9, spousePart}, {4, DateText(Day(1911, 3, 3))}, {5, L"Bergen"},
                              {3, number}}) +
                  Sentence(8208, {{2, L"Siri"}, {4, DateText(Day(1990, 1, 1))}}),
              out)
        << "the marriage, then the spouse's own facts";

    // On a web page hiding the living, the living wife is private without
    // DoName: the marriage's date and place go, whichever text tells it.
    o.mode = kEntryAncestorWeb;
    o.hideLiving = 1;
    o.suppressRin = 1;
    ASSERT_EQ(she, BuildBookSpouseText(he, out, m, 0, o));
    EXPECT_EQ(std::wstring::npos, out.find(L"Bergen")) << std::string(out.begin(), out.end());
    EXPECT_NE(std::wstring::npos, out.find(Str(IDS_ENTRY_PRIVATE).GetString()));
    // He is not private himself; the marriage facts have to go from his entry because they are
    // hers too.
    const std::wstring person = Text(he, o, m);
    EXPECT_EQ(std::wstring::npos, person.find(L"Bergen")) << std::string(person.begin(), person.end());
    EXPECT_EQ(std::wstring::npos, person.find(L"1911"));
    EXPECT_NE(std::wstring::npos, person.find(Str(IDS_ENTRY_PRIVATE).GetString()));
}

TEST(EntryText, OtherEventsUseTheEventTypesTemplatesOnlyAsText)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    std::vector<std::wstring> s(12);
    const wchar_t* kinds[] = {L"none", L"date", L"place", L"both"};
    const wchar_t* rows[] = {L"M", L"F", L"U"};
    // The twelve templates are three rows of four: the index is row * 4 + kind, so a man's event
    // with date and place takes 0 * 4 + 3. Each template prints its own label and its inserts,
    // which shows both the choice and the fillings in one comparison.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            s[(size_t)(r * 4 + k)] = std::wstring(L"[") + rows[r] + L" " + kinds[k] + L"] %1|%2|%7 %4 %5 %6%3.";
    const LONG type = f.EventType(L"Occupation", s, true);
    const CDate d = Day(1930, 1, 1);
    const CString on = DateText(d);
    const LONG man = f.Person(L"Tor /Ek/", 'M');
    f.Event(man, 'I', type, &d, L"Mora", L"smith");
    f.Event(man, 'I', type, nullptr, L"Rättvik", L"farmer");
    f.Event(man, 'I', type, nullptr, nullptr, L"secret", 'Y');
    f.Event(man, 'I', type, nullptr, nullptr, L"");   // empty with no description: nothing
    EntryTextOptions o;
    o.otherEvents = 1;
    // Insert 1 changes to the pronoun with the second event, while 2 and 7 keep the given name.
    // The empty date leaves its two surrounding blanks in place, hence the double blank before
    // Rättvik. The confidential event and the empty one give no text.
    const std::wstring expected = std::wstring(L"<B>Tor Ek</B>. \r\n\r\n") + L"[M both] Tor|Tor|Tor " +
                                  on.GetString() + L" Mora smith. " + L"[M place] " +
                                  Str(IDS_ENTRY_HE).GetString() + L"|Tor|Tor  Rättvik farmer. ";
    EXPECT_EQ(expected, Text(man, o));
    o.confidential = 1;
    EXPECT_NE(std::wstring::npos, Text(man, o).find(L"secret")) << "confidential events with Confident";

    // Templates from the family file: printf and message-format directives
    // stay text and read nothing; script is escaped on web pages.
    std::vector<std::wstring> bad(12, L"%4!x! %1!*s! %s %% <script>alert(1)</script> %1 & %6.");
    const LONG badType = f.EventType(L"Odd", bad, true);
    const LONG woman = f.Person(L"Liv /Ek/", 'F');
    f.Event(woman, 'I', badType, nullptr, L"Falun", L"<b>x</b>");
    const std::wstring report = Text(woman, o);
    EXPECT_NE(std::wstring::npos, report.find(L"!x! Liv!*s! %s %% <script>alert(1)</script> Liv & <b>x</b>."))
        << std::string(report.begin(), report.end());
    o.mode = kEntryAncestorWeb;
    const std::wstring web = Text(woman, o);
    EXPECT_EQ(std::wstring::npos, web.find(L"<script>")) << std::string(web.begin(), web.end());
    // The template's own text and the inserted description are both escaped, and each just once; a
    // second pass would escape the ampersands of the first again.
    EXPECT_NE(std::wstring::npos, web.find(L"&lt;script&gt;alert(1)&lt;/script&gt; Liv &amp; &lt;b&gt;x&lt;/b&gt;."));

    // A marriage's events: no subject, the U row.
    const LONG man2 = f.Person(L"Bo /Ek/", 'M'), wife = f.Person(L"Ann /Ek/", 'F');
    const LONG m = f.Couple(man2, wife);
    f.Event(m, 'M', type, &d, nullptr, L"feast");
    std::wstring out;
    EntryTextOptions plain;
    plain.otherEvents = 1;
    plain.suppressRin = 1;
    CMarriage mar;
    ASSERT_EQ(1, K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact));
    BuildOtherEventsText(mar, kKindMarriage, out, plain);
    // All three subject inserts are empty, which leaves the two bars; the missing place leaves the
    // two blanks.
    EXPECT_EQ(std::wstring(L"[U date] || ") + on.GetString() + L"  feast. ", out);
}

TEST(EntryText, AnEventTypeWithoutSentencesTellsItsEventsPlainly)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    // A type made by an import or by hand with no sentences, and one whose
    // sentences are plain text without inserts.
    const LONG degree = f.EventType(L"Degree", std::vector<std::wstring>(12), false);
    const LONG served = f.EventType(L"Service", std::vector<std::wstring>(12, L"Served in the army."), false);
    const CDate d = Day(1890, 6, 12);
    const CString on = DateText(d);
    const LONG man = f.Person(L"Tor /Ek/", 'M');
    f.Event(man, 'I', degree, &d, L"Oxford", L"BA");
    f.Event(man, 'I', degree, nullptr, L"Uppsala", L"");
    f.Event(man, 'I', degree, &d, nullptr, L"");
    f.Event(man, 'I', degree, nullptr, nullptr, L"MA");
    f.Event(man, 'I', served, &d, nullptr, L"");
    EntryTextOptions o;
    o.otherEvents = 1;
    // The plain template is the base id plus 1 for a date and 2 for a place, so Oxford with a date
    // uses + 3 and the bare MA + 0. A description is joined to the title in parentheses. The
    // Service event has a date, but its sentence has no insert to show it.
    const std::wstring expected = std::wstring(L"<B>Tor Ek</B>. \r\n\r\n") +
                                  Sentence(IDS_ENTRY_PLAIN_EVENT + 3, {{1, L"Degree (BA)"}, {4, on}, {5, L"Oxford"}}) +
                                  Sentence(IDS_ENTRY_PLAIN_EVENT + 2, {{1, L"Degree"}, {5, L"Uppsala"}}) +
                                  Sentence(IDS_ENTRY_PLAIN_EVENT + 1, {{1, L"Degree"}, {4, on}}) +
                                  Sentence(IDS_ENTRY_PLAIN_EVENT + 0, {{1, L"Degree (MA)"}}) + L"Served in the army. ";
    EXPECT_EQ(expected, Text(man, o));
    // Looks at the expected text itself: a template missing from the library would turn both sides
    // of the comparison into the same blank.
    EXPECT_NE(std::wstring::npos, expected.find(L"Degree (BA) on")) << "the English plain sentence";

    // A marriage's event, and the web page's escaping of the name.
    const LONG wife = f.Person(L"Ann /Ek/", 'F');
    const LONG feast = f.EventType(L"Feast <&>", std::vector<std::wstring>(12), false);
    const LONG m = f.Couple(man, wife);
    f.Event(m, 'M', feast, &d, L"Mora", L"");
    CMarriage mar;
    ASSERT_EQ(1, K5_GetRecord(m, kKindMarriage, &mar, 0, kNavExact));
    std::wstring out;
    o.mode = kEntryAncestorWeb;
    BuildOtherEventsText(mar, kKindMarriage, out, o);
    EXPECT_EQ(Sentence(IDS_ENTRY_PLAIN_EVENT + 3, {{1, L"Feast &lt;&amp;&gt;"}, {4, on}, {5, L"Mora"}}), out);
}

TEST(EntryText, AnEventChainThatLoopsEnds)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    std::vector<std::wstring> s(12, L"%1 worked %6.");
    const LONG type = f.EventType(L"Work", s, true);
    const LONG p = f.Person(L"Ulf /Sund/", 'M');
    const LONG e1 = f.Event(p, 'I', type, nullptr, nullptr, L"here");
    const LONG e2 = f.Event(p, 'I', type, nullptr, nullptr, L"there");
    // A damaged file: the last event's next word names the first again
    // (the record calls keep links, so the record is written as stored).
    CFamilyFile* engine = K5_GetEngine();
    ASSERT_NE(engine, nullptr);
    uint8_t rec[kMaxRecordSize] = {};
    ASSERT_EQ(1, engine->ReadRecord(kTypeEvent, e2, rec));
    for (int b = 0; b < 4; ++b)
        rec[words::kEvNext + b] = (uint8_t)((uint32_t)e1 >> (8 * b));
    ASSERT_EQ(1, engine->WriteRecord(kTypeEvent, e2, rec));
    CUserEvent reread;
    ASSERT_EQ(1, K5_GetRecord(e2, kKindEvent, &reread, 0, kNavExact));
    // Proves that the damage took hold; without it the test would pass on an ordinary chain of
    // two.
    ASSERT_EQ(e1, reread.GetNextEvent()) << "the loop is in the file";
    EntryTextOptions o;
    o.otherEvents = 1;
    // The main point is that this call returns at all. The second event is still told, so the walk
    // stops at the repeat and not before it.
    const std::wstring out = Text(p, o);
    EXPECT_NE(std::wstring::npos, out.find(L"worked there")) << std::string(out.begin(), out.end());
}

TEST(EntryText, ChildLinesAndHeadings)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG fa = f.Person(L"Karl /Sten/", 'M'), mo = f.Person(L"Greta /Sten/", 'F');
    const LONG living = f.Person(L"Lisa /Sten/", 'F'), dead = f.Person(L"Erik /Sten/", 'M');
    f.Couple(fa, mo, {living, dead});
    f.Edit(living, [](CIndividual& i) { i.GetBirth().SetDate(Day(2001, 4, 4)); });
    // Status 11 puts a status word in place of a death date, and the line tells it through
    // template 6513. The burial is recorded too, and the expected line shows that it is left out
    // after the death.
    f.Edit(dead, [](CIndividual& i) {
        i.GetChristening().SetDate(Day(1880, 2, 2));
        i.GetDeath().SetDate(Status(11));
        i.GetBurial().SetDate(Day(1881, 1, 1));
    });
    std::wstring out;
    BuildBookChildDetails(dead, out, 0, 0, kEntryReport, 1);
    const CString name = L"<B>Erik Sten</B>";
    // The christening stands in for the birth; a death ends the line.
    EXPECT_EQ(Sentence(IDS_ENTRY_CHRISTENED_M, {{1, name}, {4, DateText(Day(1880, 2, 2))}}) +
                  Sentence(6513, {{1, Str(IDS_ENTRY_HE)}}),
              out)
        << "a deceased child keeps its dates with hide living";
    BuildBookChildDetails(living, out, 0, 0, kEntryReport, 1);
    EXPECT_EQ(std::wstring(L"<B>") + Str(IDS_ENTRY_PRIVATE).GetString() + L"</B>", out);
    BuildBookChildDetails(living, out, 0, 0, kEntryAncestorWeb, 0);
    // On web pages the text closes a bold tag and a link that it does not open, so the opening
    // tags are for the caller to write before it.
    EXPECT_EQ(Sentence(8208, {{2, L"Lisa Sten</b></a>"}, {4, DateText(Day(2001, 4, 4))}}), out);
    BuildBookChildDetails(living, out, 0, 0, kEntryAncestorWeb, 1, 1);
    EXPECT_EQ(L"Lisa Sten</b></a>", out) << "the run's DoName shows a hidden child's name, without dates";

    const struct {
        // With named set, the heading opens with a line break and names the parents who are
        // recorded; without it, it is the short form, shown here for families with one parent.
        int named;
        bool father, mother;
        std::wstring expected;
    } headings[] = {
        {1, true, true, L"\r\nChildren of Karl and Greta:\r\n"},
        {1, false, true, L"\r\nChildren of Greta:\r\n"},
        {0, true, false, L"His children:\r\n"},
        {0, false, true, L"Her children:\r\n"},
    };
    for (const auto& h : headings) {
        const LONG fam = f.Couple(h.father ? fa : 0, h.mother ? mo : 0);
        BuildChildrenHeading(fam, h.named, out, 0, 1, kEntryReport);
        EXPECT_EQ(h.expected, out);
    }
}

TEST(EntryText, CitationMarksNumberPerEntryAndLinkOnWebPages)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    // A %1 in the surname would be taken for an insert if the filled sentence went through a
    // template step again, and the name would then be put in twice.
    const LONG p = f.Person(L"Nora /%1 Alm/", 'F');
    f.Edit(p, [](CIndividual& i) {
        i.GetBirth().SetDate(Day(1901, 1, 1));
        i.GetDeath().SetDate(Day(1980, 1, 1));
    });
    const LONG own = f.Cite(p, 'I'), birth1 = f.Cite(p, 'B'), birth2 = f.Cite(p, 'B', L"Census");
    f.Cite(p, 'D');
    (void)own;
    CCollection coll;
    EntryFootnotes notes;
    notes.collection = &coll;
    EntryTextOptions o;
    o.sourceNotes = 1;
    o.footnotes = &notes;
    const std::wstring text = Text(p, o);
    EXPECT_NE(std::wstring::npos, text.find(L"<B>Nora %1 Alm</B><S>1</S>")) << "the person's own citation";
    EXPECT_NE(std::wstring::npos, text.find(L"1901<S>2,3</S>.")) << std::string(text.begin(), text.end());
    EXPECT_NE(std::wstring::npos, text.find(L"1980<S>4</S>."));
    EXPECT_EQ(4u, notes.citations.size());
    // Mark n is entry n - 1 of the list: the two birth citations have the marks 2 and 3 and stand
    // at 1 and 2.
    EXPECT_EQ(birth1, notes.citations[1]);
    EXPECT_EQ(birth2, notes.citations[2]);

    // Web pages: links to the citation page; without the page and RIN the
    // link carries markers that only the page writer fills.
    std::wstring mark;
    // The link is built from the prefix, the letter c, the page in two digits, the RIN and C with
    // the mark: page 4, RIN 17 and mark 3 give famc04.htm#17C3.
    FormatCitationMark({1, 3}, mark, kEntryAncestorWeb, 4, 17, L"fam");
    EXPECT_EQ(L"<SUP><b><a href=\"famc04.htm#17C1\"> 1</a></b>,<b><a href=\"famc04.htm#17C3\"> 3</a></b></SUP>", mark);
    o.mode = kEntryAncestorWeb;
    o.nameSuffix = L" [Picture]";
    // The same notes object serves a second entry, and the link checked below still ends in C1:
    // numbering starts again for each entry.
    std::wstring web = Text(p, o);
    EXPECT_NE(std::wstring::npos, web.find(L"Nora %1 Alm")) << "a %1 in a name is text";
    // The name's mark stands on the name; the picture link comes after it.
    EXPECT_NE(std::wstring::npos, web.find(L"</a></b></SUP> [Picture]")) << std::string(web.begin(), web.end());
    // Has to run after the text is built, because page 7 and the RIN are put into markers that the
    // builder left in the links.
    FillCitationLinkMarkers(web, 7, p);
    wchar_t link[64];
    swprintf(link, 64, L"<a href=\"kyvc07.htm#%ldC1\"> 1</a>", (long)p);
    EXPECT_NE(std::wstring::npos, web.find(link)) << std::string(web.begin(), web.end());
    EXPECT_NE(std::wstring::npos, web.find(L"Nora %1 Alm")) << "the page writer leaves the name alone";
    mark = L"kept";
    FormatCitationMark({}, mark, 0, -1, 0, L"kyv");
    EXPECT_EQ(L"kept", mark);
}

TEST(EntryText, LineageListCutsTheSharedSurname)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG child = f.Person(L"Sven /Ask/", 'M');
    const LONG father = f.Person(L"Olof Karl /Ask/", 'M'), grandmother = f.Person(L"Anna /Ask/", 'F');
    const LONG progenitor = f.Person(L"Per /Ask/", 'M'), other = f.Person(L"Lars /Bo/", 'M');
    const LONG living = f.Person(L"Tim /Ask/", 'M');
    // Born in 2010 and without a death, Tim is the one member that hiding the living removes; the
    // others are born in 1800.
    f.Edit(living, [](CIndividual& i) { i.GetBirth().SetDate(Day(2010, 1, 1)); });
    const CDate old = Day(1800, 1, 1);
    for (LONG r : {child, father, grandmother, progenitor, other})
        f.Edit(r, [&](CIndividual& i) { i.GetBirth().SetDate(old); });
    // Pages count up from 1 in list order, so the progenitor, second in the linked list below,
    // gets kyvg02.
    auto lineage = [](std::initializer_list<LONG> rins) {
        std::vector<LineageItem> v;
        int page = 1;
        for (LONG r : rins)
            v.push_back({(int32_t)r, page++});
        return v;
    };
    // A member's surname is cut when the next one has it too: Olof Karl loses Ask before Per and
    // keeps it before Lars Bo. A woman at the head of the list keeps hers, and Per, last in four
    // of the lists, is shown without his.
    const struct {
        std::vector<LineageItem> lineage;
        int hideLiving;
        const wchar_t* list;
        const char* why;
    } cases[] = {
        {lineage({father, progenitor}), 0, L" (Olof Karl, Per)", "all share the surname"},
        {lineage({grandmother, progenitor}), 0, L" (Anna Ask, Per)", "a woman at the start of the run keeps hers"},
        {lineage({father, other, progenitor}), 0, L" (Olof Karl Ask, Lars Bo, Per)", "surnames up to where they change"},
        {lineage({living, progenitor}), 1, L" (Per)", "a private member goes with its comma"},
        {lineage({living}), 1, L"", "nobody left: no parentheses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EntryTextOptions o;
        o.hideLiving = c.hideLiving;
        std::wstring out;
        BuildBookPersonText(child, out, 1, 0, &c.lineage, 0, 0, o);
        EXPECT_EQ(Sentence(8204, {{1, CString(L"<B>Sven Ask</B>") + c.list}, {4, DateText(old)}}), out);
    }
    // The descendant pages link every member; a browser, which shows a line
    // break as a blank, reads the list as the printed book does.
    EntryTextOptions web;
    web.mode = kEntryDescendantWeb;
    std::wstring out;
    const std::vector<LineageItem> two = lineage({father, progenitor});
    BuildBookPersonText(child, out, 1, 0, &two, 0, 0, web);
    wchar_t link[64];
    swprintf(link, 64, L"<a href=\"kyvg02.htm#%ld\">Per</a>)", (long)progenitor);
    EXPECT_NE(std::wstring::npos, out.find(link)) << std::string(out.begin(), out.end());
    std::wstring shown;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == L'<') {
            // Jumps to the end of the tag, and the loop's own step goes past it. Without the break
            // an unclosed tag would leave i at npos, which the step would turn into 0, and the
            // loop would start over.
            i = out.find(L'>', i);
            if (i == std::wstring::npos)
                break;
            continue;
        }
        const wchar_t c = out[i] == L'\n' ? L' ' : out[i];
        if (!(c == L' ' && !shown.empty() && shown.back() == L' '))
            shown += c;
    }
    EXPECT_NE(std::wstring::npos, shown.find(L" (Olof Karl, Per) ")) << std::string(shown.begin(), shown.end());
}

TEST(EntryText, PrivatePersonsModesAndEscaping)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const LONG young = f.Person(L"Mia /Ny/", 'F');
    f.Edit(young, [](CIndividual& i) { i.GetBirth().SetDate(Day(2005, 5, 5)); });
    EntryTextOptions o;
    o.mode = kEntryAncestorWeb;
    o.hideLiving = 1;
    o.nameSuffix = L" *";
    wchar_t expected[128];
    // The anchor with the RIN stays for a private person, so links to the entry still find their
    // place. The suffix comes behind the bold name, and the full stop and blank of an ordinary
    // entry are missing.
    swprintf(expected, 128, L"<b><a name=\"%ld\"></a>%ls</b> *", (long)young, Str(IDS_ENTRY_PRIVATE).GetString());
    const std::wstring hidden = expected;
    EXPECT_EQ(hidden, Text(young, o)) << "a private person: the name part alone";
    // The builders follow the run's DoName, never the store's.
    Profile().WriteInt(L"Web", L"DoName", 1);
    EXPECT_EQ(hidden, Text(young, o)) << "a setting written is not the run's";
    // The setting reaches the builders just through this copy, so one run gives the same names
    // even when the store changes during it.
    o.doName = WebSettingsSnapshot::Read().DoName;
    swprintf(expected, 128, L"<b><a name=\"%ld\"></a>Mia Ny</b> *", (long)young);
    EXPECT_EQ(expected, Text(young, o)) << "DoName shows the name, still nothing else";
    Profile().WriteInt(L"Web", L"DoName", 0);
    EXPECT_EQ(expected, Text(young, o)) << "the run keeps its DoName";

    // Names with markup, ampersands, quotes and an escape character.
    const LONG odd = f.Person(L"A<b>\"&\x1B /Q&A/", 'M');
    EntryTextOptions report;
    EXPECT_EQ(L"<B>A<b>\"&\x1B Q&A</B>. ", Text(odd, report)) << "report text is never escaped";
    for (int mode : {kEntryAncestorWeb, kEntryDescendantWeb, kEntryCustomWeb}) {
        SCOPED_TRACE(mode);
        EntryTextOptions web;
        web.mode = mode;
        // The escape character 0x1B is kept in report text and left out here, so the ampersand is
        // followed directly by the blank.
        swprintf(expected, 128, L"<b><a name=\"%ld\"></a>A&lt;b&gt;&quot;&amp; Q&amp;A</b>. ", (long)odd);
        EXPECT_EQ(expected, Text(odd, web));
    }
    // Mode 3's bracketed link, only with both a page and a RIN.
    EntryTextOptions custom;
    custom.mode = kEntryCustomWeb;
    std::wstring out;
    // Page 3 and RIN 12 give kyvg03.htm#12; with page 0 the whole bracketed link is dropped.
    BuildBookPersonText(young, out, 1, 0, nullptr, 3, 12, custom);
    EXPECT_NE(std::wstring::npos, out.find(L"&nbsp;[<a href=\"kyvg03.htm#12\">")) << std::string(out.begin(), out.end());
    BuildBookPersonText(young, out, 1, 0, nullptr, 0, 12, custom);
    EXPECT_EQ(std::wstring::npos, out.find(L"&nbsp;["));

    // The file prefix of links, as a run takes it: letters, digits, "-" and
    // "_" only.
    const struct {
        const wchar_t* stored;
        const wchar_t* used;
    } prefixes[] = {{L"fam_2-a", L"fam_2-a"}, {L"..\\x", L"kyv"}, {L"a\"><script>", L"kyv"}, {L"", L"kyv"}};
    // A prefix with a character outside the allowed ones is replaced as a whole, not stripped:
    // ..\x becomes kyv and not x. The empty prefix gets the same default.
    for (const auto& p : prefixes) {
        Profile().WriteString(L"Web", L"FilePrefix", p.stored);
        custom.filePrefix = WebSettingsSnapshot::Read().FilePrefix;
        BuildBookPersonText(young, out, 1, 0, nullptr, 3, 12, custom);
        EXPECT_NE(std::wstring::npos, out.find(L"&nbsp;[<a href=\"" + std::wstring(p.used) + L"g03.htm#12\">"))
            << std::wstring(p.stored).size();
    }
    Profile().WriteString(L"Web", L"FilePrefix", nullptr);
}

TEST(EntryText, TheEnglishLibraryHoldsEveryTemplateWithAllowedInserts)
{
    EntryFamily f;
    ASSERT_TRUE(f.Started());
    const std::vector<unsigned> ids = GetEntryTemplateIds();
    // Keeps the loop from passing on an empty or shortened list.
    ASSERT_GT(ids.size(), 250u);
    for (unsigned id : ids) {
        const CString t = Str(id);
        EXPECT_FALSE(t.IsEmpty()) << "template " << id << " is missing";
        for (int i = 0; i < t.GetLength(); ++i) {
            if (t[i] != L'%')
                continue;
            const wchar_t next = i + 1 < t.GetLength() ? t[i + 1] : 0;
            const wchar_t after = i + 2 < t.GetLength() ? t[i + 2] : 0;
            // Accepts a percent sign just when a single digit from 1 to 9 follows: %12, %1!s!, %%
            // and a percent sign at the end all fail, the last because next is then 0.
            EXPECT_TRUE(next >= L'1' && next <= L'9' && !(after >= L'0' && after <= L'9') && after != L'!')
                << "template " << id << " uses an insert that is not %1..%9";
        }
    }
    // A missing template gives an empty sentence and its blank.
    EXPECT_EQ(L" ", Sentence(59999, {{1, L"x"}}));
}

} // namespace
