// tests/edit/NoteSectionsTest.cpp
// Tagged note sections and the notes editor's rules without windows: the
// section reader's cases (tags of any length among them), a section
// written through the engine reading back as typed, the writes of the
// editor (white space only deletes, trailing white space, marriages as
// typed), line breaks, typed tag names (the fullwidth colon ends a tag) and
// the note tags list against the profile.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"

#include <cstdlib>
#include <memory>

#include "db/model/Marriage.h"
#include "db/model/BuiltInTables.h"
#include "db/model/UserEvent.h"
#include "edit/NoteSections.h"
#include "edit/NoteTagList.h"
#include "edit/NotesEditorRules.h"
#include "ui/ProfileSettings.h"

namespace {

std::wstring NoteOf(LONG number, RecordKind kind)
{
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> text(K5_GetNoteText(number, 0, kind, 0, 1, 0), K5_FreeText);
    return text ? text.get() : L"<none>";
}

// Unlike the engine's note text, this buffer is released with std::free; the two deleters must not
// be swapped. Null and empty get different results because they mean different things: no notes at
// all, or notes without this section.
std::wstring SectionOf(LONG rin, const wchar_t* tag)
{
    std::unique_ptr<wchar_t, void (*)(void*)> text(GetNoteSectionByTag(rin, tag, 0, kKindIndividual), std::free);
    return text ? text.get() : L"<null>";
}

} // namespace

TEST(NoteSections, ReadsTheSectionsOfATag)
{
    const std::wstring longTag = std::wstring(78, L'長') + L":";          // as typed: 78 and the colon
    // 1 + 120 + 1 = 122 characters, well past the 79 of the typed tag, so a reader with a fixed
    // tag buffer of about that size would fail here.
    const std::wstring importedTag = L"!" + std::wstring(120, L'x') + L":";
    struct Case { std::wstring note, tag, expected; const char* why; };
    // A section counts only when its tag opens the notes or follows a blank line. White space must
    // come after the tag: one space is dropped, a line break is kept as part of the text, and a
    // letter there gives an empty result. Sections with the same tag are joined in order, and
    // closing line breaks are stripped at the end.
    const Case cases[] = {
        {L"!BIRTH: born at home\r\n\r\n!DEATH: at sea", L"!BIRTH:", L"born at home", "blank line stripped"},
        {L"!BIRTH:\r\nabc\r\n\r\n", L"!BIRTH:", L"\r\nabc", "tag then a line break"},
        {L"!BIRTH:x\r\n\r\n", L"!BIRTH:", L"", "a letter after the tag"},
        {L"!BIRTH: a\r\n\r\n!DEATH: d\r\n\r\n!BIRTH: b", L"!BIRTH:", L"a\r\n\r\nb", "two sections, the first with its blank line"},
        {L"!BIRTH: line one\r\nab", L"!BIRTH:", L"line one\r\nab", "last line of two characters"},
        {L"intro !BIRTH: no\r\n\r\nmore", L"!BIRTH:", L"", "tag inside a section"},
        {L"intro\r\n!BIRTH: no", L"!BIRTH:", L"", "tag on a later line of a section"},
        {L"!birth: lower", L"!BIRTH:", L"", "case counts"},
        {L"出生：\x3000東京都新宿区で生まれる。", L"出生：", L"東京都新宿区で生まれる。", "ideographic space after a fullwidth colon"},
        {L"Naissance: à Lyon\r\n\r\n", L"Naissance:", L"à Lyon", "French"},
        {longTag + L" seventy-nine", longTag, L"seventy-nine", "a typed tag of 79 characters"},
        {L"first\r\n\r\n" + importedTag + L" imported", importedTag, L"imported", "an imported tag of 122"},
        {L"!BIRTH:", L"!BIRTH:", L"", "nothing after the tag"},
        {L"!BIRTH: x", L"", L"", "empty tag"},
        {L"", L"!BIRTH:", L"", "empty notes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractNoteSection(c.note, c.tag), c.expected) << c.why;
}

TEST(NoteSections, SectionWrittenThroughTheEngineReadsBackAsTyped)
{
    EditFamily family;
    const LONG taro = family.Person(L"太郎 /山田/", 'M');
    const LONG plain = family.Person(L"Jeanne /Moreau/", 'F');
    EXPECT_EQ(SectionOf(plain, L"!BIRTH:"), L"<null>") << "no notes: null";

    ASSERT_GT(K5_SetNoteText(taro, L"家族の記録。\r\n\r\n!DEATH: 平成元年に死去。", 0, 0, kKindIndividual), 0);
    EXPECT_EQ(SectionOf(taro, L"!BIRTH:"), L"") << "notes without the section: empty, not null";

    // The text has two blank lines of its own and a last paragraph that looks like another tag
    // behind two spaces. All of it must come back as one section, not cut at the first blank line.
    const std::wstring typed =
        L"昭和10年3月5日、東京都新宿区に生まれる。\r\n長男。\r\n\r\n"
        L"Né à Tokyo ; baptisé à l'église Saint-Ignace.\r\n\r\n"
        L"  Witness: Élodie Lefèvre";
    const LONG head = K5_SetNoteSection(taro, typed.c_str(), L"!BIRTH:", 0, kKindIndividual);
    EXPECT_GT(head, 0);
    // The write returns the head of the note chain, the same number the engine then gives for this
    // person.
    EXPECT_EQ(head, K5_GetNoteChainHead(taro, kKindIndividual));
    EXPECT_EQ(SectionOf(taro, L"!BIRTH:"), typed);
    EXPECT_EQ(SectionOf(taro, L"!DEATH:"), L"平成元年に死去。") << "other sections stay";
    family.Reopen();
    EXPECT_EQ(SectionOf(taro, L"!BIRTH:"), typed) << "from disk";

    // Writing the section again replaces it; an empty one removes it.
    K5_SetNoteSection(taro, L"出生地不明", L"!BIRTH:", 0, kKindIndividual);
    EXPECT_EQ(SectionOf(taro, L"!BIRTH:"), L"出生地不明");
    K5_SetNoteSection(taro, L"", L"!BIRTH:", 0, kKindIndividual);
    std::wstring rest = NoteOf(taro, kKindIndividual);
    while (!rest.empty() && (rest.back() == L'\r' || rest.back() == L'\n'))
        rest.pop_back();   // the engine may keep the blank line that closed the last paragraph
    EXPECT_EQ(rest, L"家族の記録。\r\n\r\n!DEATH: 平成元年に死去。");
}

TEST(NotesEditorRules, LineBreaksAndWhiteSpace)
{
    struct Case { const wchar_t* in; const wchar_t* out; };
    // A lone CR and a lone LF each become a full pair, while an existing pair stays single. "\n\r"
    // is in the wrong order for a pair, so it counts as two breaks.
    const Case breaks[] = {
        {L"a\rb", L"a\r\nb"}, {L"a\nb", L"a\r\nb"}, {L"a\r\nb", L"a\r\nb"}, {L"\n\r", L"\r\n\r\n"}, {L"", L""},
    };
    for (const Case& c : breaks)
        EXPECT_EQ(ToCrLf(c.in), c.out) << testing::PrintToString(std::wstring(c.in));
    EXPECT_TRUE(IsWhiteSpaceOnly(L" \r\n\t\x3000\r\n"));
    EXPECT_TRUE(IsWhiteSpaceOnly(L""));
    EXPECT_FALSE(IsWhiteSpaceOnly(L" \r\n.\r\n"));
}

TEST(NotesEditorRules, WritesDeletesAndKeepsLeadingWhiteSpace)
{
    EditFamily family;
    const LONG rin = family.Person(L"Élodie /Lefèvre/", 'F');
    const LONG husband = family.Person(L"太郎 /山田/", 'M');
    const LONG mrin = family.Couple(husband, rin);

    // The head passed in is 0 while the person has no notes; later writes pass the head the
    // previous one returned. A result of 0 means no notes are left.
    LONG head = WriteIndividualNotes(rin, 0, L"", L"  Née à Lyon.\r\n\r\n \t\r\n");
    EXPECT_GT(head, 0);
    EXPECT_EQ(NoteOf(rin, kKindIndividual), L"  Née à Lyon.") << "trailing white space goes, leading stays";
    head = WriteIndividualNotes(rin, head, L"", L"Née à Lyon, Rhône.");
    EXPECT_EQ(head, K5_GetNoteChainHead(rin, kKindIndividual));
    EXPECT_EQ(NoteOf(rin, kKindIndividual), L"Née à Lyon, Rhône.");
    EXPECT_EQ(WriteIndividualNotes(rin, head, L"", L" \r\n \x3000 "), 0) << "white space only deletes";
    EXPECT_EQ(K5_GetNoteChainHead(rin, kKindIndividual), 0);
    EXPECT_EQ(WriteIndividualNotes(rin, 0, L"", L"\r\n"), 0) << "and writes nothing without notes";
    EXPECT_EQ(K5_GetNoteChainHead(rin, kKindIndividual), 0);

    // The section is stored with its tag and one space in front, the form the section reader takes
    // apart again.
    head = WriteIndividualNotes(rin, 0, L"!BIRTH:", L"à Lyon");
    EXPECT_EQ(NoteOf(rin, kKindIndividual), L"!BIRTH: à Lyon");
    // The section was the only note, so removing it leaves no chain and the result is 0.
    EXPECT_EQ(WriteIndividualNotes(rin, head, L"!BIRTH:", L"  \r\n"), 0) << "a blank section is removed";

    // The same ending that was trimmed from the person's notes is kept here; only a text with
    // nothing but white space is treated alike, as a deletion.
    LONG mhead = WriteMarriageNotes(mrin, 0, L"Mariés à Lyon.  \r\n");
    EXPECT_GT(mhead, 0);
    EXPECT_EQ(NoteOf(mrin, kKindMarriage), L"Mariés à Lyon.  \r\n") << "a marriage's notes are stored as typed";
    mhead = WriteMarriageNotes(mrin, mhead, L"!MARRIAGE: 1962");
    EXPECT_EQ(NoteOf(mrin, kKindMarriage), L"!MARRIAGE: 1962");
    EXPECT_EQ(WriteMarriageNotes(mrin, mhead, L"\r\n"), 0);
    EXPECT_EQ(K5_GetNoteChainHead(mrin, kKindMarriage), 0);
}

TEST(NotesEditorRules, MarriageCitationMarkUsesTheOpenFilesKind)
{
    // The family file lives in memory only: probing its path on disk would
    // fail with an engine message.
    SearchTestFamily family(true);
    RecordStoreScope store;
    const LONG mrin = family.Couple(family.Person(L"太郎 /山田/", 'M'), family.Person(L"花子 /山田/", 'F'));
    CMarriage m;
    ASSERT_EQ(m.Load(mrin), 1);
    const FileKind kind = K5_GetEngine()->GetFileKind();
    EXPECT_EQ(kind, kFileCurrent);
    // The starting point: with ShowORV on and no reference set the mark is off, so each mark below
    // comes from the one value changed before it.
    EXPECT_FALSE(MarriageCitationMark(m, kind, true));
    m.GetSealingToSpouse().SetReferenceWord(7);
    EXPECT_FALSE(MarriageCitationMark(m, kind, false)) << "the sealing counts only with ShowORV";
    EXPECT_TRUE(MarriageCitationMark(m, kind, true));
    // Cleared before the marriage event gets its reference, so the next mark cannot come from the
    // sealing. The event is cleared in turn before the flag byte is tried.
    m.GetSealingToSpouse().SetReferenceWord(0);
    m.GetMarriageEvent().SetReferenceWord(3);
    EXPECT_TRUE(MarriageCitationMark(m, kind, false));
    m.GetMarriageEvent().SetReferenceWord(0);
    m.m_nFlags = 1;
    EXPECT_FALSE(MarriageCitationMark(m, kind, false)) << "a current file ignores the flag byte";
    // The same marriage with the same flag gives the opposite answer, so the file kind alone
    // decides whether the flag byte is read.
    EXPECT_TRUE(MarriageCitationMark(m, kFileVersion4, false)) << "an older file's flag byte stands in";
    EXPECT_TRUE(SearchTestFamily::EngineMessages().empty());
}

// Reading a typed name trims the white space around it and, if a blank remains inside, also gives
// the part before it. The colon is added in a separate step, so the name is still without one when
// the blank is judged.
TEST(NoteTagRules, TypedNames)
{
    struct Case { const wchar_t* typed; const wchar_t* name; bool blank; const wchar_t* before; const wchar_t* final; };
    const Case cases[] = {
        {L"!BIRTH", L"!BIRTH", false, L"", L"!BIRTH:"},
        {L"!BIRTH:", L"!BIRTH:", false, L"", L"!BIRTH:"},
        {L"出生：", L"出生：", false, L"", L"出生："},          // the fullwidth colon ends the tag
        {L"出生\x3000", L"出生", false, L"", L"出生:"},        // trailing ideographic space
        {L"Lieu de naissance", L"Lieu de naissance", true, L"Lieu", L"Lieu:"},
        {L"  ", L"", false, L"", L":"},
    };
    for (const Case& c : cases) {
        const TypedTagName read = ReadTypedTagName(c.typed);
        EXPECT_EQ(read.name, c.name) << testing::PrintToString(std::wstring(c.typed));
        EXPECT_EQ(read.hasBlank, c.blank);
        EXPECT_EQ(read.beforeBlank, c.before);
        // "Lieu de naissance" has blanks inside, so "Lieu" is what gets the colon. Either kind of
        // colon at the end is left as it is, and an empty name becomes a bare ":".
        EXPECT_EQ(WithTagColon(read.hasBlank ? read.beforeBlank : read.name), c.final);
    }
}

namespace {

// The "|1" suffix marks items that come from the notes only, so one string comparison covers the
// mark, the name and where the item came from.
std::vector<std::wstring> Items(const CNoteTagList& list)
{
    std::vector<std::wstring> out;
    for (size_t i = 0; i < list.m_items.size(); ++i)
        out.push_back(list.ItemText(i) + (list.m_items[i].notesOnly ? L"|1" : L""));
    return out;
}

// Stored tags are numbered from 1 and the walk stops at the first empty one, so a gap left by a
// move or deletion would show up as a shortened list.
std::vector<std::wstring> Stored()
{
    std::vector<std::wstring> out;
    for (int n = 1; !ReadNoteTag(n).empty(); ++n)
        out.push_back(ReadNoteTag(n));
    return out;
}

} // namespace

TEST(NoteTagRules, ListAgainstTheProfile)
{
    edittest::EditScope scope;
    // Loaded before the first Fill, which takes its names from here when the profile is empty, and
    // needed until the last check against startup; the free at the end pairs with it.
    LoadResourceNameList();
    using V = std::vector<std::wstring>;
    CNoteTagList list;
    list.Fill(true, {L"!DEATH:", L"出生："});
    V startup;
    for (const wchar_t* const* name = GetResourceNameList(); *name; ++name)
        startup.push_back(*name);
    ASSERT_GT(startup.size(), 4u);
    EXPECT_EQ(Stored(), startup) << "first filled from strings 6344 on and written back";
    // Of the two tags found in the notes, !DEATH: is already a start-up name and only gets its
    // star. The other is new and adds the one extra item.
    ASSERT_EQ(list.m_items.size(), startup.size() + 1);
    EXPECT_EQ(list.ItemText(0), L"*\t" + startup[0]);
    EXPECT_EQ(list.ItemText(3), L"*\t!DEATH:");
    EXPECT_EQ(Items(list).back(), L"*\t出生：|1");

    // A short list of the user's own.
    list.ClearStored();
    EXPECT_TRUE(Stored().empty());
    const V own = {L"All notes", L"!BIRTH:", L"!CHRISTENING:", L"!DEATH:", L"!BURIAL:", L"!MARRIAGE:"};
    // Item i is stored as number i + 1, since the profile counts from 1 and the list from 0.
    for (size_t i = 0; i < own.size(); ++i)
        WriteNoteTag((int)i + 1, own[i].c_str());
    list.Fill(true, {L"!DEATH:", L"出生：", L"Naissance:"});
    EXPECT_EQ(Stored(), own) << "nothing written when values are stored";
    // A star means the notes contain the tag. Tags found in the notes but not stored follow the
    // stored ones in the order they were passed.
    EXPECT_EQ(Items(list), (V{L"*\tAll notes", L" \t!BIRTH:", L" \t!CHRISTENING:", L"*\t!DEATH:", L" \t!BURIAL:",
                              L" \t!MARRIAGE:", L"*\t出生：|1", L"*\tNaissance:|1"}));
    EXPECT_FALSE(list.CanEdit(0));
    EXPECT_FALSE(list.CanEdit(6)) << "a notes-only tag is not edited";
    // A notes-only item has no stored place to change, so Move and Delete hand back the index
    // unchanged.
    EXPECT_EQ(list.Move(6, -1), 6);
    EXPECT_EQ(list.Delete(7), 7);

    EXPECT_EQ(list.Add(L"!BIRTH:", 3), -1) << "stored already";
    EXPECT_EQ(list.Add(L"出生：", 1), 2) << "after the selection; takes the notes-only item's place";
    EXPECT_EQ(list.ItemText(2), L"*\t出生：");
    // An index past the end means after the last stored item. Seven are stored by then, in rows 0
    // to 6, so the new one gets row 7 and Naissance: moves down to 8.
    EXPECT_EQ(list.Add(L"!OCCUPATION:", 99), 7) << "below the stored items";
    EXPECT_EQ(Stored(), (V{L"All notes", L"!BIRTH:", L"出生：", L"!CHRISTENING:", L"!DEATH:", L"!BURIAL:",
                           L"!MARRIAGE:", L"!OCCUPATION:"}));

    EXPECT_EQ(list.Move(2, -1), 1);
    EXPECT_EQ(list.Move(1, -1), 1) << "item 1 stays under item 0";
    // Row 8 exists but is notes-only, so the last stored item cannot move past it.
    EXPECT_EQ(list.Move(7, 1), 7) << "nothing stored below";
    EXPECT_EQ(Stored()[1], L"出生：");
    EXPECT_EQ(Stored()[2], L"!BIRTH:");

    EXPECT_EQ(list.Rename(7, L"!WORK:"), 7);
    EXPECT_EQ(list.Rename(4, L"Naissance:"), 4) << "takes the notes-only tag's place, marked";
    EXPECT_EQ(list.ItemText(4), L"*\tNaissance:");
    EXPECT_EQ(Items(list).back(), L"*\t!DEATH:|1") << "its old marked name stays listed from the notes";
    // The result is -1, but item 3 does not stay: !CHRISTENING: leaves the stored list, which goes
    // from eight names to seven.
    EXPECT_EQ(list.Rename(3, L"!WORK:"), -1) << "another stored tag has the name";
    EXPECT_EQ(Stored(), (V{L"All notes", L"出生：", L"!BIRTH:", L"Naissance:", L"!BURIAL:", L"!MARRIAGE:", L"!WORK:"}));

    // The return value is the row that now holds the next item, !BIRTH:.
    EXPECT_EQ(list.Delete(1), 1);
    EXPECT_EQ(Stored(), (V{L"All notes", L"!BIRTH:", L"Naissance:", L"!BURIAL:", L"!MARRIAGE:", L"!WORK:"}));
    EXPECT_EQ(Items(list).back(), L"*\t出生：|1") << "a marked tag comes back as notes-only";

    CNoteTagList again;
    // A second list reads what the first one stored: six names, plus the one notes-only tag, make
    // seven. With false as the first argument, item 0 has no star.
    again.Fill(false, {L"出生："});
    EXPECT_EQ(again.ItemText(0), L" \tAll notes");
    EXPECT_EQ(again.m_items.size(), 7u);

    again.ClearStored();
    EXPECT_TRUE(Stored().empty());
    // With the profile cleared, Fill writes the start-up names back even though no notes or tags
    // are given.
    again.Fill(false, {});
    EXPECT_EQ(Stored(), startup) << "the start-up list again";
    FreeResourceNameList();
}
