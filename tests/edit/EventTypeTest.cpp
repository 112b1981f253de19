// tests/edit/EventTypeTest.cpp
// The event-type dialogs: OK's checks and the sentence sample as tables;
// the list and definition dialogs on real windows over a family file made
// through K5_ (the "WAC" type never listed, add, edit, delete refused while
// events use the type, restore of a changed built-in type, the one tab of
// marriage types, the live sample); the template editor's new event type.
#include "tests/edit/EditTestKit.h"
#include "tests/edit/EditFamily.h"

#include <algorithm>
#include <functional>

#include "db/model/RecordKinds.h"
#include "db/model/BuiltInTables.h"
#include "edit/EditIndividualDlg.h"
#include "edit/EventTypeDlg.h"
#include "edit/EventTypeListDlg.h"
#include "edit/GroupAttributes.h"
#include "edit/TemplateDlg.h"
#include "edit/TemplatePalette.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "lang/ids/prefs.h"
#include "tests/exchange/DialogWaits.h"

namespace {

// The buffer starts empty, so a missing control gives an empty string and no error. At most 299
// characters come back; longer text is cut.
std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[300] = L"";
    GetDlgItemTextW(dialog, id, text, 300);
    return text;
}

// IsWindowVisible also looks at the parents, so this is true only while the dialog itself is shown
// too.
bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Cancels every dialog of the thread, so a test that missed a window ends
// instead of waiting.
void CancelAllDialogs()
{
    // The commands are posted, not sent, so no dialog closes while the windows are still being
    // enumerated.
    EnumThreadWindows(GetCurrentThreadId(), [](HWND h, LPARAM) -> BOOL {
        wchar_t cls[16] = L"";
        GetClassNameW(h, cls, 16);
        if (wcscmp(cls, L"#32770") == 0)
            PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        // TRUE keeps the enumeration going, so nested dialogs are all reached and not just the
        // first one found.
        return TRUE;
    }, 0);
}

// Runs fn on the dialog with the control once it is up (waiting from a
// timer, across the family-file reads of its initialisation); a dialog that
// never comes fails the test and everything up is cancelled.
void WhenUp(int control, std::function<void(HWND)> fn)
{
    // This has to be called before DoModal or before the command that opens the dialog, because
    // both block until the dialog ends. The function object is copied into the callback, but what
    // a test captures by reference must still be alive when it runs. ADD_FAILURE does not leave
    // the test by itself, which is why the dialogs are cancelled after it.
    dialogwait::WhenUpAfterWork(control, [fn](HWND h) {
        if (!h) {
            ADD_FAILURE() << "the dialog did not come up";
            CancelAllDialogs();
            return;
        }
        fn(h);
    }, 5000);
}

// Runs fn on the definition dialog once the list dialog opened it with the
// command (add or edit); fn ends the dialog; then `then` runs in the list
// dialog.
void OnDefinition(HWND list, UINT command, std::function<void(HWND)> fn, std::function<void()> then = nullptr)
{
    // Posting lets WhenUp below be set up first. A sent command would enter the definition
    // dialog's modal loop inside this call, and nothing would be waiting to drive that dialog.
    PostMessageW(list, WM_COMMAND, command, 0);
    WhenUp(IDC_ET_SAMPLE, [fn, then](HWND h) {
        fn(h);   // ends the dialog
        if (then)
            uitest::RunSoon(then);   // runs once the definition dialog's loop has ended
    });
}

std::vector<std::wstring> ListedTitles(CEventTypeListDlg& dlg)
{
    // The titles are read from the type objects behind the lines, in line order, so the result
    // shows the sorting as well as the selection of types.
    std::vector<std::wstring> titles;
    for (int i = 0; i < dlg.m_list.GetCount(); ++i)
        titles.push_back((const wchar_t*)dlg.TypeAt(i)->GetTitle());
    return titles;
}

// The comparison is exact, including case. Without a match the result is -1, which the callers
// hand straight to SetCurSel, where it means no selection.
int LineOf(CEventTypeListDlg& dlg, const wchar_t* title)
{
    for (int i = 0; i < dlg.m_list.GetCount(); ++i)
        if (dlg.TypeAt(i)->GetTitle() == title)
            return i;
    return -1;
}

// A family file with custom event types: a changed built-in adoption, a
// type tagged "WAC", a user's own "Wehrdienst" used by two events, an unused
// "Pilgerfahrt" and a marriage type.
struct TypeFamily : EditFamily {
    TypeFamily()
    {
        // The built-in types are loaded before any record is made and freed in the destructor, so
        // they outlast every dialog a test runs over this family.
        LoadDefaultEventTypes();
        CEventType adoption;
        adoption.SetTitle(L"Adoption");
        adoption.SetAbbreviation(L"Adopt.");
        adoption.SetShortForm(L"AD");
        adoption.SetGedcomTag(L"ADOP");
        // This wording differs from the built-in sentence on purpose: the restore test expects it
        // to give way to "%1 was adopted%3.".
        adoption.SetSentence(0, L"%1 fand ein neues Zuhause%3.");
        adoption.SetExtraWord(1);   // a built-in type the user changed
        adoptionType = K5_AddRecord(kKindEventType, 1, &adoption);
        CEventType wac;
        wac.SetTitle(L"Temple work");
        wac.SetGedcomTag(L"WAC");
        wac.SetHasTag(1);
        K5_AddRecord(kKindEventType, 1, &wac);
        service = EventType(L"Wehrdienst", 1, 0, 1, 0);
        pilgrimage = EventType(L"Pilgerfahrt", 1, 1, 1, 0);
        CEventType engagement;
        engagement.SetTitle(L"Verlobung");
        // The owner letter decides which list shows a type. With 'M' this one is left out of the
        // lists opened for 'I' and is the only line of the list opened for 'M'.
        engagement.SetOwnerLetter('M');
        K5_AddRecord(kKindEventType, 1, &engagement);
        const LONG hans = Person(L"Hans /Vogel/", 'M', L"1 Jan 1890");
        // These two events, one for each person, are the "2 custom events" named when deleting
        // Wehrdienst is refused.
        UserEvent(hans, service, L"1910", L"Kassel");
        UserEvent(Person(L"Karl /Vogel/", 'M'), service, L"1914", nullptr);
    }
    ~TypeFamily() { FreeDefaultEventTypes(); }
    LONG adoptionType = 0, service = 0, pilgrimage = 0;
};

} // namespace

// Each row starts from an entry that passes, changes one thing and names the expected message and
// the field to blame. Message 0 with field -1 stands for acceptance. The second argument of a
// change is the entry as it was when the dialog opened, which lets a row tell typed text from text
// that was already there.
TEST(EventTypeRules, OkChecksInOrder)
{
    edittest::EditScope scope;
    EventTypeNameSets names;
    // The names are held in lower case, so "WEHRdienst" is found as "wehrdienst" only if the check
    // folds the typed text first.
    names.titles = {L"wehrdienst", L"pilgerfahrt"};
    names.abbreviations = {L"wehrd.", L"pilgerfahrt"};
    EventTypeEntry good;
    good.title = L"Schulabschluss";
    good.abbreviation = L"Schule";
    good.shortForm = L"SA";
    // Thirty characters is exactly the longest title allowed, so one added letter makes 31 and is
    // refused. The same text as an abbreviation is far over 9, yet passes when the starting entry
    // already held it.
    const CString longText(L'x', 30);
    struct Case {
        const char* why;
        std::function<void(EventTypeEntry&, EventTypeEntry&)> change;
        bool titleEditable;
        UINT message;
        int field;
    } cases[] = {
        {"accepted", [](EventTypeEntry&, EventTypeEntry&) {}, true, 0, -1},
        {"title differing only in case", [](EventTypeEntry& e, EventTypeEntry&) { e.title = L"WEHRdienst"; }, true,
         IDS_ET_TITLE_EXISTS, kEntryTitle},
        {"the type's own title again", [](EventTypeEntry& e, EventTypeEntry& s) { e.title = s.title = L"Wehrdienst"; },
         true, 0, -1},
        {"a built-in title is not checked", [](EventTypeEntry& e, EventTypeEntry&) { e.title = L"Wehrdienst"; }, false,
         0, -1},
        {"empty title", [](EventTypeEntry& e, EventTypeEntry&) { e.title.Empty(); }, true, IDS_ET_NEED_TITLE, kEntryTitle},
        {"empty abbreviation", [](EventTypeEntry& e, EventTypeEntry&) { e.abbreviation.Empty(); }, true,
         IDS_ET_NEED_ABBREVIATION, kEntryAbbreviation},
        {"empty short form", [](EventTypeEntry& e, EventTypeEntry&) { e.shortForm.Empty(); }, true,
         IDS_ET_NEED_SHORT_FORM, kEntryShortForm},
        {"abbreviation of another type", [](EventTypeEntry& e, EventTypeEntry&) { e.abbreviation = L"Wehrd."; }, true,
         IDS_ET_ABBREVIATION_EXISTS, kEntryAbbreviation},
        {"typed abbreviation over 9", [](EventTypeEntry& e, EventTypeEntry&) { e.abbreviation = L"Schulabsch"; }, true,
         IDS_ET_TOO_LONG, kEntryAbbreviation},
        {"a title shown as abbreviation, unchanged",
         [&](EventTypeEntry& e, EventTypeEntry& s) { e.abbreviation = s.abbreviation = longText; }, true, 0, -1},
        {"short form over 2", [](EventTypeEntry& e, EventTypeEntry&) { e.shortForm = L"Sch"; }, true, IDS_ET_TOO_LONG,
         kEntryShortForm},
        {"title over 30", [&](EventTypeEntry& e, EventTypeEntry&) { e.title = longText + L"y"; }, true, IDS_ET_TOO_LONG,
         kEntryTitle},
        {"sentence over 128", [](EventTypeEntry& e, EventTypeEntry&) { e.sentences[9] = CString(L'%', 129); }, true,
         IDS_ET_TOO_LONG, kEntrySentence + 9},
    };
    for (const Case& c : cases) {
        // Both entries are made anew for each row, so no change carries over. The starting entry
        // is empty unless the row fills it, so the other rows count as freshly typed text.
        EventTypeEntry entry = good, start;
        c.change(entry, start);
        const EventTypeRefusal r = CheckEventTypeEntry(entry, start, &names, c.titleEditable);
        EXPECT_EQ(r.messageId, c.message) << c.why;
        EXPECT_EQ(r.field, c.field) << c.why;
    }
}

// In the first row %1 becomes "He", %4 "on 3 May 1901", %5 "Lyon, France" and %3 "(1)". The date
// brings its own "on", while the "in" before the place and all spacing come from the sentence. A
// sentence without a placeholder from %1 to %9 gives an empty sample.
TEST(EventTypeRules, SampleFillsPlaceholdersItself)
{
    edittest::EditScope scope;
    struct Case {
        const wchar_t* sentence;
        const wchar_t* sample;
    } cases[] = {
        {L"%1 was adopted %4 in %5%3.", L"He was adopted on 3 May 1901 in Lyon, France(1)."},
        {L"%7 (%6) %2 %8 %9", L"Alex Martin (description) She John Smith Mary Jones"},
        // Printf and message-format directives in the user's text stay text;
        // %0 and %10 go.
        {L"%1 %s%n%x %1!s! %0%10", L"He %s%n%x He!s! "},
        {L"no placeholder at all", L""},
        {L"%0 only", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(BuildSentenceSample(c.sentence)), c.sample) << c.sentence;
    // The text is changed in place. %12 is read as the number twelve, not as %1 followed by a 2;
    // being above the limit of 9 it is removed whole, and the spaces on both sides of it remain.
    CString cleaned(L"%1 at %12 %");
    EXPECT_TRUE(ValidateSentencePlaceholders(cleaned, 9));
    EXPECT_EQ(std::wstring(cleaned), L"%1 at  %") << "%12 goes, a % before no digit stays text";
}

// The callbacks run inside DoModal and only gather values; the comparisons follow once both
// dialogs are gone. The steps build on each other: the refused delete, the refused and then
// accepted add, and the delete that succeeds give the message boxes in the order checked below.
TEST(EventTypeList, ListsAddsEditsAndRefusesDeletes)
{
    edittest::EditScope scope;
    TypeFamily family;
    // Yes is the answer that lets the delete of Pilgerfahrt go through after its question.
    testsupport::MessageBoxCapture boxes(IDYES);
    CEventTypeListDlg dlg(nullptr, 'I');
    std::vector<std::wstring> titles, afterAdd;
    std::wstring caption, closeText;
    // The flags start at the opposite of what is expected, so a callback that never ran cannot
    // pass for a correct result.
    bool okShown = true, deleteOnUsed = false, duplicateStayed = false;
    LONG added = 0;
    WhenUp(IDC_ETL_LIST, [&](HWND h) {
        titles = ListedTitles(dlg);
        okShown = Visible(h, IDOK);
        wchar_t text[100] = L"";
        GetWindowTextW(h, text, 100);
        caption = text;
        closeText = ItemText(h, IDCANCEL);
        // Deleting a type two events use is refused with their number.
        dlg.m_list.SetCurSel(LineOf(dlg, L"Wehrdienst"));
        // SetCurSel sends no notification of its own, so the selection change is sent by hand for
        // the dialog to bring its buttons up to date.
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_ETL_LIST, LBN_SELCHANGE), 0);
        deleteOnUsed = Enabled(h, IDC_ETL_DELETE);
        SendMessageW(h, WM_COMMAND, IDC_ETL_DELETE, 0);
        // Add: a title differing from a listed one only in case is refused.
        OnDefinition(h, IDC_ETL_ADD, [&](HWND d) {
            SetDlgItemTextW(d, IDC_ET_TITLE, L"PILGERFAHRT");
            SetDlgItemTextW(d, IDC_ET_ABBREVIATION, L"Pilger");
            SetDlgItemTextW(d, IDC_ET_SHORT_FORM, L"PF");
            // Sending makes the check finish before the next line looks at the window. The refusal
            // leaves the dialog open with its other fields as typed, so only the title has to be
            // replaced for the second try.
            SendMessageW(d, WM_COMMAND, IDOK, 0);
            duplicateStayed = IsWindowVisible(d) != FALSE;
            SetDlgItemTextW(d, IDC_ET_TITLE, L"七五三");
            // The sentence fields are numbered from 1640, so 1644 is sentence 4, the one read back
            // from the saved record below.
            SetDlgItemTextW(d, 1644, L"%2 feierte Shichi-Go-San %4 in %5%3.");
            SendMessageW(d, WM_COMMAND, IDOK, 0);
        }, [&, h] {
            afterAdd = ListedTitles(dlg);
            // The list is expected to have the type just added selected. Without a selection the
            // number stays 0 and loading the record below fails the test.
            const int line = dlg.m_list.GetCurSel();
            added = line >= 0 ? dlg.TypeAt(line)->GetRecordNumber() : 0;
            // Deleting the unused pilgrimage.
            dlg.m_list.SetCurSel(LineOf(dlg, L"Pilgerfahrt"));
            SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_ETL_LIST, LBN_SELCHANGE), 0);
            SendMessageW(h, WM_COMMAND, IDC_ETL_DELETE, 0);
            SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
    });
    dlg.DoModal();
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Adoption", L"Pilgerfahrt", L"Wehrdienst"}))
        << "sorted, no marriage type, never the WAC type";
    EXPECT_FALSE(okShown) << "management mode hides OK";
    EXPECT_EQ(caption, L"Individual Event Types");
    EXPECT_EQ(closeText, L"Close");
    EXPECT_TRUE(deleteOnUsed) << "a user's type may be deleted when unused";
    // The indexes below need the three boxes: the refused delete, the duplicate title and the
    // delete question.
    ASSERT_GE(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"The event type \"Wehrdienst\" cannot be deleted: 2 custom events still use it.");
    CEventType still;
    EXPECT_TRUE(still.Load(family.service)) << "the used type stays";
    EXPECT_TRUE(duplicateStayed);
    EXPECT_EQ(boxes.Boxes()[1].text, L"An event type with the title \"PILGERFAHRT\" exists already.");
    // The Japanese title sorts after the Latin ones, so the new line comes last.
    EXPECT_EQ(afterAdd, (std::vector<std::wstring>{L"Adoption", L"Pilgerfahrt", L"Wehrdienst", L"七五三"}));
    CEventType made;
    ASSERT_TRUE(made.Load(added));
    EXPECT_EQ(made.GetTitle(), CString(L"七五三"));
    EXPECT_EQ(made.GetAbbreviation(), CString(L"Pilger"));
    EXPECT_EQ(made.GetSentence(4), CString(L"%2 feierte Shichi-Go-San %4 in %5%3."));
    EXPECT_EQ(made.GetOwnerLetter(), 'I');
    EXPECT_EQ(made.GetGedcomTag(), CString());
    EXPECT_EQ(boxes.Boxes().back().text, L"Delete the event type \"Pilgerfahrt\"?");
    EXPECT_FALSE(still.Load(family.pilgrimage)) << "the unused type went";
}

TEST(EventTypeList, RestoresAChangedBuiltInType)
{
    edittest::EditScope scope;
    TypeFamily family;
    testsupport::MessageBoxCapture boxes;
    CEventTypeListDlg dlg(nullptr, 'I');
    bool restoreBefore = false, restoreAfter = true, titleEnabled = true, deleteEnabled = false;
    std::wstring abbreviation, sentence;
    WhenUp(IDC_ETL_LIST, [&](HWND h) {
        dlg.m_list.SetCurSel(LineOf(dlg, L"Adoption"));
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_ETL_LIST, LBN_SELCHANGE), 0);
        OnDefinition(h, IDC_ETL_EDIT, [&](HWND d) {
            restoreBefore = Enabled(d, IDC_ET_RESTORE);
            titleEnabled = Enabled(d, IDC_ET_TITLE);
            // Restore puts the built-in texts into the fields at once, but the record changes only
            // with OK. The fields are therefore read here and the stored type after the dialogs
            // have ended.
            SendMessageW(d, WM_COMMAND, IDC_ET_RESTORE, 0);
            restoreAfter = Enabled(d, IDC_ET_RESTORE);
            abbreviation = ItemText(d, IDC_ET_ABBREVIATION);
            sentence = ItemText(d, 1640);
            SendMessageW(d, WM_COMMAND, IDOK, 0);
        }, [&, h] {
            deleteEnabled = Enabled(h, IDC_ETL_DELETE);
            SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
    });
    dlg.DoModal();
    EXPECT_TRUE(restoreBefore);
    EXPECT_FALSE(titleEnabled) << "a built-in type keeps its title";
    EXPECT_FALSE(restoreAfter);
    EXPECT_EQ(abbreviation, L"Adoption");
    EXPECT_EQ(sentence, L"%1 was adopted%3.");
    EXPECT_TRUE(boxes.Boxes().empty()) << "restored texts are accepted whatever their length";
    CEventType type;
    ASSERT_TRUE(type.Load(family.adoptionType));
    // The family stored this type with the extra word 1 as the mark of a user's change. Saving the
    // restored texts clears that mark and sets the tag flag, which makes it a built-in type again.
    EXPECT_EQ(type.GetHasTag(), 1);
    EXPECT_EQ(type.GetExtraWord(), 0);
    // "Adopt" has five letters where a typed short form may have two, so OK would have raised a
    // message had it measured the restored text.
    EXPECT_EQ(type.GetShortForm(), CString(L"Adopt"));
    EXPECT_FALSE(deleteEnabled) << "built in again: no delete";
}

TEST(EventTypeList, EditedTypeKeepsItsTagAndChecksLengths)
{
    edittest::EditScope scope;
    TypeFamily family;
    testsupport::MessageBoxCapture boxes;
    CEventTypeListDlg dlg(nullptr, 'I');
    std::wstring shownAbbreviation;
    WhenUp(IDC_ETL_LIST, [&](HWND h) {
        dlg.m_list.SetCurSel(LineOf(dlg, L"Wehrdienst"));
        OnDefinition(h, IDC_ETL_EDIT, [&](HWND d) {
            shownAbbreviation = ItemText(d, IDC_ET_ABBREVIATION);
            // Text put in past the field's limit is refused by OK.
            SetDlgItemTextW(d, IDC_ET_ABBREVIATION, L"Wehrdienstzeit");
            // Setting the text from code gets past a limit that an edit control applies to typing,
            // so OK has to measure the 14 letters itself. The refusal keeps the dialog open for
            // the corrections below.
            SendMessageW(d, WM_COMMAND, IDOK, 0);
            SetDlgItemTextW(d, IDC_ET_ABBREVIATION, L"Wehr");
            SetDlgItemTextW(d, IDC_ET_SHORT_FORM, L"WD");
            SendMessageW(d, WM_COMMAND, IDOK, 0);
        }, [&, h] { SendMessageW(h, WM_COMMAND, IDCANCEL, 0); });
    });
    dlg.DoModal();
    // The title has ten letters, one more than may be typed here, and is shown in full all the
    // same.
    EXPECT_EQ(shownAbbreviation, L"Wehrdienst") << "no abbreviation: the title is shown";
    // Exactly one box also shows that the second OK was accepted without a message.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"This field holds at most 9 characters.");
    CEventType type;
    ASSERT_TRUE(type.Load(family.service));
    EXPECT_EQ(type.GetAbbreviation(), CString(L"Wehr"));
    EXPECT_EQ(type.GetShortForm(), CString(L"WD"));
}

TEST(EventTypeList, SelectionModeGivesTheChosenType)
{
    edittest::EditScope scope;
    TypeFamily family;
    CEventTypeListDlg dlg(L"Custom events of 山田 太郎", 'M');
    std::vector<std::wstring> titles;
    std::wstring label;
    WhenUp(IDC_ETL_LIST, [&](HWND) {
        titles = ListedTitles(dlg);
        label = ItemText(dlg.m_hWnd, IDC_ETL_CAPTION);
        // No line is selected by the test, so the dialog has to come up with its single marriage
        // type chosen. The double click then ends it just as OK would.
        SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ETL_LIST, LBN_DBLCLK), 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Verlobung"}));
    EXPECT_EQ(label, L"Custom events of 山田 太郎");
    CEventType chosen;
    ASSERT_TRUE(chosen.Load(dlg.m_nResult));
    EXPECT_EQ(chosen.GetTitle(), CString(L"Verlobung"));
}

TEST(EventTypeDefinition, MarriageTabAndLiveSample)
{
    edittest::EditScope scope;
    TypeFamily family;
    CEventTypeDlg dlg('M');
    dlg.m_title = L"結納";
    dlg.m_abbreviation = L"結納";
    dlg.m_shortForm = L"YN";
    // Each tab holds four sentences: plain, with date, with place, and with both. The marriage tab
    // owns 8 to 11, so this is its plain one and 11 uses both %4 and %5.
    dlg.m_sentences[8] = L"%7 exchanged betrothal gifts%3.";
    dlg.m_sentences[11] = L"%7 exchanged betrothal gifts %4 in %5%3.";
    int tabs = 0;
    std::vector<bool> shown;
    std::wstring sample, emptied;
    WhenUp(IDC_ET_SAMPLE, [&](HWND h) {
        tabs = (int)SendDlgItemMessageW(h, IDC_ET_TABS, TCM_GETITEMCOUNT, 0, 0);
        for (int id = IDC_ET_SENTENCE_FIRST; id <= IDC_ET_SENTENCE_LAST; ++id)
            shown.push_back(Visible(h, id) && Enabled(h, id));
        // Field 1651 is sentence 11. The sample follows the focus, so messages are pumped after
        // each focus change before the sample is read.
        SetFocus(GetDlgItem(h, 1651));
        uitest::Pump(1300);
        sample = ItemText(h, IDC_ET_SAMPLE);
        SetFocus(GetDlgItem(h, IDC_ET_TITLE));
        uitest::Pump(1300);
        emptied = ItemText(h, IDC_ET_SAMPLE);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, false, false, false, false, true, true, true, true}));
    EXPECT_EQ(sample, L"Alex Martin exchanged betrothal gifts on 3 May 1901 in Lyon, France(1).");
    EXPECT_EQ(emptied, L"") << "the focus left the sentences";
}

TEST(EventTypeDefinition, IndividualTabsAndScreenshot)
{
    edittest::EditScope scope;
    TypeFamily family;
    CEventTypeDlg dlg('I');
    dlg.m_title = L"七五三";
    dlg.m_abbreviation = L"七五三";
    dlg.m_shortForm = L"75";
    const wchar_t* sentences[4] = {L"%2は七五三を祝った%3。", L"%2は%4に七五三を祝った%3。",
                                   L"%2は%5で七五三を祝った%3。", L"%2は%4に%5で七五三を祝った%3。"};
    // Sentences 4 to 7 belong to the second tab and appear in fields 1644 to 1647.
    for (int i = 0; i < 4; ++i)
        dlg.m_sentences[4 + i] = sentences[i];
    int tabs = 0;
    std::vector<bool> second;
    std::wstring sample;
    WhenUp(IDC_ET_SAMPLE, [&](HWND h) {
        tabs = (int)SendDlgItemMessageW(h, IDC_ET_TABS, TCM_GETITEMCOUNT, 0, 0);
        SendMessageW(h, WM_COMMAND, 1817, 0);   // the hidden button of the second tab
        for (int id = IDC_ET_SENTENCE_FIRST; id <= IDC_ET_SENTENCE_LAST; ++id)
            second.push_back(Visible(h, id));
        SetFocus(GetDlgItem(h, 1647));
        uitest::Pump(1300);
        sample = ItemText(h, IDC_ET_SAMPLE);
        SetWindowTextW(h, L"イベントの種類 — 七五三");
        // Pumping lets the window repaint with its new caption before the picture is taken.
        uitest::Pump(50);
        windowshot::Screenshot(h, L"event-type.png");
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    dlg.DoModal();
    EXPECT_EQ(tabs, 3);
    EXPECT_EQ(second, (std::vector<bool>{false, false, false, false, true, true, true, true, false, false, false, false}));
    // The English sample phrases drop into the Japanese sentence as they are: %2 gives "She", %4
    // "on 3 May 1901", %5 "Lyon, France" and %3 "(1)". No spaces are added around them.
    EXPECT_EQ(sample, L"Sheはon 3 May 1901にLyon, Franceで七五三を祝った(1)。");
}

TEST(EventTypeDefinition, TemplateEditorDefinesANewType)
{
    edittest::EditScope scope;
    TypeFamily family;
    CTemplate tmpl(L"Standard", L"itm");
    CTemplateDlg dlg(&tmpl, kPaletteIndividuals, 1, 0, 0, nullptr);
    CUserEventGroupAttribute* group = nullptr;
    // The palette is already filled by the constructor, so the group can be found before the
    // dialog runs. The loop stops at the first child of that kind.
    for (int i = 0; i < dlg.m_palette.GetChildCount() && !group; ++i)
        group = dynamic_cast<CUserEventGroupAttribute*>(dlg.m_palette.GetChildAt(i));
    ASSERT_NE(group, nullptr);
    std::vector<std::wstring> before, after;
    auto captions = [&] {
        std::vector<std::wstring> out;
        for (int i = 0; i < group->GetChildCount(); ++i)
            out.push_back((const wchar_t*)static_cast<CAttribute*>(group->GetChildAt(i))->GetCaption());
        return out;
    };
    testsupport::MessageBoxCapture boxes;
    WhenUp(IDC_TEMPLATE_PALETTE, [&](HWND) {
        before = captions();
        // The group is selected first so that the new-type command applies to it.
        dlg.m_paletteTree.SelectItem(dlg.m_paletteTree.FindItem(group));
        PostMessageW(dlg.m_hWnd, WM_COMMAND, IDS_MENU_NEW_EVENT_TYPE, 0);
        WhenUp(IDC_ET_SAMPLE, [&](HWND d) {
            SetDlgItemTextW(d, IDC_ET_TITLE, L"wehrdienst");   // a listed title in other case
            SetDlgItemTextW(d, IDC_ET_ABBREVIATION, L"Lehre");
            SetDlgItemTextW(d, IDC_ET_SHORT_FORM, L"LE");
            SendMessageW(d, WM_COMMAND, IDOK, 0);
            SetDlgItemTextW(d, IDC_ET_TITLE, L"Lehre");
            SendMessageW(d, WM_COMMAND, IDOK, 0);
            // The captions are read only after the definition dialog's loop has ended, when the
            // template editor has had its chance to add the new line.
            uitest::RunSoon([&] {
                after = captions();
                SendMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            });
        });
    });
    dlg.DoModal();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"An event type with the title \"wehrdienst\" exists already.");
    // One more caption, not two, shows that the refused title left nothing in the palette.
    ASSERT_EQ(after.size(), before.size() + 1);
    const auto at = std::find(after.begin(), after.end(), L"Lehre");
    ASSERT_NE(at, after.end());
    // Only the neighbours of the new caption are compared, and each only if it exists, so a first
    // or last place is fine too.
    if (at != after.begin()) {
        EXPECT_LE(wcscmp(at[-1].c_str(), L"Lehre"), 0) << "after the captions before it";
    }
    if (at + 1 != after.end()) {
        EXPECT_GT(wcscmp(at[1].c_str(), L"Lehre"), 0) << "before the captions after it";
    }
    EXPECT_GT(K5_FindEventTypeByTitle(L"Lehre", nullptr), 0) << "added to the family file";
}

TEST(EventTypeList, EditScreenAddsTheChosenCustomEvent)
{
    edittest::EditScope scope;
    TypeFamily family;
    testsupport::MessageBoxCapture boxes(IDNO);
    const LONG rin = family.Person(L"Élodie /Lefèvre/", 'F', L"3 Mar 1921");
    CIndividual person;
    ASSERT_EQ(person.Load(rin), 1);
    CEditIndividualDlg dlg(nullptr, &person, nullptr, 0, 0);
    std::wstring label;
    std::vector<std::wstring> offered;
    int rowOfNew = -1;
    bool editing = false;
    WhenUp(IDC_ES_LIST, [&](HWND h) {
        // Posted for the same reason as in OnDefinition: the type list is modal, and the wait for
        // it must be set up first.
        PostMessageW(h, WM_COMMAND, ID_ES_ADD_EVENT, 0);
        // The handle is captured by copy because it is a parameter of the outer callback, which
        // has returned by the time this one runs. The test's own variables live until DoModal ends
        // and can be captured by reference.
        WhenUp(IDC_ETL_LIST, [&, h](HWND list) {
            label = ItemText(list, IDC_ETL_CAPTION);
            // The edit screen creates this list dialog itself, so the test has no object for it
            // and works through window messages.
            HWND box = GetDlgItem(list, IDC_ETL_LIST);
            const int count = (int)SendMessageW(box, LB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; ++i) {
                wchar_t text[100] = L"";
                SendMessageW(box, LB_GETTEXT, i, (LPARAM)text);
                offered.push_back(text);
                if (wcscmp(text, L"Pilgerfahrt") == 0)
                    SendMessageW(box, LB_SETCURSEL, i, 0);
            }
            SendMessageW(list, WM_COMMAND, IDOK, 0);
            uitest::RunSoon([&, h] {
                // The key of an event line is the type's record number plus a base, which finds
                // the new line without knowing its row. Row -1 means that no such line was made.
                CAttribute* line = dlg.m_person.FindUserEventDateAttribute(0, family.pilgrimage + kKeyUserEventBase);
                rowOfNew = line ? dlg.m_list.RowOfAttribute(line) : -1;
                editing = dlg.m_list.GetCurrentColumn() >= 0;
                SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
            });
        });
    });
    dlg.DoModal();
    EXPECT_EQ(label, L"Élodie Lefèvre") << "titled with the heading";
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"Adoption", L"Pilgerfahrt", L"Wehrdienst"}));
    EXPECT_GE(rowOfNew, 0) << "the new event's line is shown";
    EXPECT_TRUE(editing) << "its value is edited in place";
    std::vector<int32_t> events;
    K5_GetRinList(events, kKindEvent, rin, 'I');
    // The edit screen was cancelled, yet the event is in the file, so adding it does not wait for
    // the screen's OK.
    ASSERT_EQ(events.size(), 1u) << "added to the file and linked at once";
    CUserEvent added;
    ASSERT_TRUE(added.Load(events[0]));
    EXPECT_EQ(added.GetEventTypeNumber(), family.pilgrimage);
    EXPECT_EQ(added.GetOwnerNumber(), rin);
}
