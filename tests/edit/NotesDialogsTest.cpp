// tests/edit/NotesDialogsTest.cpp
// The notes editor and the note tags list on real windows over a family
// file: whole notes and one section, white space only deleting, the three
// delete questions, the insert commands and the last edited notes through
// the main frame's 0x8066 and 0x8067, the Cancel results, a refused
// password and a read-only file; the tags list's profile values, its
// notes-only tags, adding through the tag name dialog (a fullwidth colon
// ends a tag) and opening the editor on a tag; the edit screens' notes
// button and toolbar bitmap. Keeps notes-editor.png and note-tags.png.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"
#include "tests/edit/NotesTestKit.h"

#include <commctrl.h>
#include <functional>

#include "base/CoreServices.h"
#include "db/model/Marriage.h"
#include "db/model/BuiltInTables.h"
#include "edit/EditIndividualDlg.h"
#include "edit/EditMarriageDlg.h"
#include "edit/NoteSections.h"
#include "edit/NoteTagsDlg.h"
#include "edit/NotesEditorDlg.h"
#include "edit/NotesEditorRules.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "ui/AppServices.h"
#include "ui/Options.h"
#include "ui/ProfileSettings.h"
#include "winshim/PrivateMessages.h"

using notestest::FieldText;
using notestest::Type;
using notestest::WaitForDialog;

namespace {

// The tests open an editor, tags list or edit screen through RunDialog, and a callback inside its
// modal loop types, sends commands and reads controls. They then compare the result with the
// stored text from NoteOf and the record object's note link with the chain head in the file.
// NotesFixture supplies a family of four, MainFrameProbe takes the messages meant for the main
// frame, and MessageBoxCapture answers questions. Tables of cases run in order over one family, so
// a row that writes or deletes comes after the rows that need the old notes.
const wchar_t kTaroNotes[] = L"家族の記録：長男。\r\n\r\n!BIRTH: 昭和10年3月5日、東京都新宿区に生まれる。";

// The engine's buffer goes back through K5_FreeText once its text is copied into the returned
// string. A record without notes gives an empty string, so a test that must tell missing from
// empty asks for the chain head instead.
std::wstring NoteOf(LONG number, RecordKind kind)
{
    std::unique_ptr<wchar_t, void (*)(wchar_t*)> text(K5_GetNoteText(number, 0, kind, 0, 1, 0), K5_FreeText);
    return text ? text.get() : L"";
}

// IsWindowVisible also needs the parent to be visible, so this is asked while the dialog is up. An
// id the dialog lacks gives false as well.
bool IsShown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

// Runs the dialog; fn acts on it from inside its loop. Whatever fn leaves
// open is ended with IDABORT, so a failed step never hangs the run.
INT_PTR RunDialog(CDialog& dlg, std::function<void(HWND)> fn)
{
    // Queued before DoModal because that call returns only when the dialog has ended. The window
    // handle is read when the callback runs, since no window exists yet at this point. The dialog
    // is held by reference and fn by copy.
    uitest::RunSoon([&dlg, fn] {
        fn(dlg.m_hWnd);
        // A modal result of -1 means that nothing has ended the dialog yet. A dialog that fn
        // closed keeps its own result, and only one left open gets IDABORT.
        if (IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1)
            dlg.EndDialog(IDABORT);
    });
    return dlg.DoModal();
}

// Stands in for the main frame: keeps the remembered note of 0x8067 and
// answers it to 0x8066; counts the flushes.
struct MainFrameProbe : CWnd {
    // Zero stands for no note edited yet, which leaves the insert command for the last notes
    // grayed.
    LONG lastNote = 0;
    int flushes = 0;
    MainFrameProbe()
    {
        // A tiny popup that is never shown is enough, as the dialogs need only a real window to
        // send to. It is created before SetMainFrame, so the registered frame has a handle from
        // the start.
        CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
        SetMainFrame(this);
    }
    // The frame is unregistered before its window goes, so the global pointer never leads to a
    // destroyed window.
    ~MainFrameProbe() override
    {
        SetMainFrame(nullptr);
        DestroyWindow();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A set message of another kind falls through to CWnd, while a get message of another kind
        // is answered with 0 below. Only kDittoLastNote is remembered.
        if (message == kMsgSetDittoRecord && wParam == kDittoLastNote) {
            lastNote = (LONG)lParam;
            return 0;
        }
        if (message == kMsgGetDittoRecord)
            return wParam == kDittoLastNote ? lastNote : 0;
        if (message == kMsgFlushFamilyFile) {
            ++flushes;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Members are destroyed in reverse order, so the frame is unregistered before the family closes.
// Taro is the father with notes, Hanako the mother without, Ichiro the elder child with notes and
// Jiro the younger without. The insert command tests rely on exactly this spread.
struct NotesFixture {
    edittest::EditScope scope;
    EditFamily family;
    MainFrameProbe frame;
    LONG taro = 0, hanako = 0, ichiro = 0, jiro = 0, marriage = 0;

    NotesFixture()
    {
        taro = family.Person(L"太郎 /山田/", 'M', L"昭和10年3月5日");
        hanako = family.Person(L"花子 /山田/", 'F');
        ichiro = family.Person(L"一郎 /山田/", 'M');
        jiro = family.Person(L"次郎 /山田/", 'M');
        marriage = family.Couple(taro, hanako, {ichiro, jiro});
        EXPECT_GT(K5_SetNoteText(taro, kTaroNotes, 0, 0, kKindIndividual), 0);
        EXPECT_GT(K5_SetNoteText(ichiro, L"!BIRTH: 東京で生まれる。\r\n\r\nÉtudes à Paris.", 0, 0, kKindIndividual), 0);
    }
    // Gives a fresh object from the file, so its note link is the stored one at that moment. The
    // check is EXPECT because a fatal assertion cannot be used in a function that returns a value.
    CIndividual Load(LONG rin)
    {
        CIndividual p;
        EXPECT_EQ(p.Load(rin), 1);
        return p;
    }
};

// Password and read-only answers of one test, put back when it goes.
struct FileGuards {
    // The hooks below capture nothing and read these statics, so the values outlast the
    // constructor's arguments. There is one set for the whole process, and the destructor clears
    // the hooks instead of restoring earlier ones, so two guards must not overlap.
    static int& Allowed() { static int v = 1; return v; }
    static int& ReadOnly() { static int v = 0; return v; }
    FileGuards(int allowed, int readOnly)
    {
        Allowed() = allowed;
        ReadOnly() = readOnly;
        SetEditPasswordCheckHook([] { return Allowed(); });
        SetFamilyFileReadOnlyHook([] { return ReadOnly(); });
    }
    ~FileGuards()
    {
        SetEditPasswordCheckHook(nullptr);
        SetFamilyFileReadOnlyHook(nullptr);
    }
};

} // namespace

TEST(NotesEditor, WholeNotesSectionsAndTheirCancelResults)
{
    NotesFixture f;
    uitest::MessageBoxCapture boxes(IDNO);
    CIndividual taro = f.Load(f.taro);
    {
        CNotesDlg dlg(nullptr, &taro, 'I', 0);
        std::wstring label;
        const INT_PTR result = RunDialog(dlg, [&](HWND h) {
            EXPECT_EQ(FieldText(h), kTaroNotes);
            wchar_t text[200] = L"";
            GetDlgItemTextW(h, IDC_NOTES_LABEL, text, 200);
            label = text;
            EXPECT_FALSE(IsShown(h, IDC_NOTES_CITATIONS)) << "no citations: the button is hidden";
            SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(result, IDCANCEL) << "whole notes, nothing changed";
        EXPECT_NE(label.find(L"山田"), std::wstring::npos);
    }
    EXPECT_EQ(f.frame.lastNote, K5_GetNoteChainHead(f.taro, kKindIndividual)) << "closing hands over the chain head";

    struct SectionCase { const wchar_t* tag; const wchar_t* shown; int answer; bool type; INT_PTR result; const char* why; };
    // In these rows the result tells whether the tag has a section at the end: IDOK for the
    // existing one even though nothing was written, IDCANCEL for a missing one or an answer of No.
    // An answer of 0 means that no question may appear. The saving row is last because the two
    // before it need !DEATH: to be missing.
    const SectionCase sections[] = {
        {L"!BIRTH:", L"昭和10年3月5日、東京都新宿区に生まれる。", 0, false, IDOK, "existing section, Cancel"},
        {L"!DEATH:", L"", 0, false, IDCANCEL, "missing section, Cancel"},
        {L"!DEATH:", L"", IDNO, true, IDCANCEL, "typed, then No"},
        {L"!DEATH:", L"", IDYES, true, IDOK, "typed, then Yes saves"},
    };
    for (const SectionCase& c : sections) {
        SCOPED_TRACE(c.why);
        // A capture made for this row starts with no boxes, so the count below belongs to it
        // alone. For an answer of 0 the IDNO is just a filler, as the count must then be 0.
        uitest::MessageBoxCapture answers(c.answer ? c.answer : IDNO);
        CIndividual person = f.Load(f.taro);
        CNotesDlg dlg(nullptr, &person, 'I', 0);
        dlg.m_strTag = c.tag;
        const INT_PTR result = RunDialog(dlg, [&](HWND h) {
            EXPECT_EQ(FieldText(h), c.shown);
            // The typed break is a lone CR, the way a rich-edit field keeps it. The stored text
            // compared below has CR LF, so the conversion on saving is covered too.
            if (c.type)
                Type(h, L"平成元年、京都で死去。\rDécédé à Kyôto.");
            SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(answers.Boxes().size(), c.type ? 1u : 0u);
        if (c.answer == IDYES) {
            EXPECT_EQ(NoteOf(f.taro, kKindIndividual),
                      std::wstring(kTaroNotes) + L"\r\n\r\n!DEATH: 平成元年、京都で死去。\r\nDécédé à Kyôto.")
                << "the section is appended after a blank line";
            // The person was loaded before the save and not again, so the editor itself must have
            // put the new head into the caller's object.
            EXPECT_EQ(person.GetNoteLink(), K5_GetNoteChainHead(f.taro, kKindIndividual));
        }
    }

    // Cancel on a typed text, answered Cancel, keeps the editor open.
    uitest::MessageBoxCapture keep(IDCANCEL);
    CNotesDlg dlg(nullptr, &taro, 'I', 0);
    bool stayed = false;
    RunDialog(dlg, [&](HWND h) {
        Type(h, L"x");
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        // Read inside the callback, because RunDialog ends a dialog that is still open as soon as
        // the callback returns.
        stayed = dlg.GetModalResult() == -1;
    });
    EXPECT_TRUE(stayed);
}

TEST(NotesEditor, LongNotesAreShownAndKeptWhole)
{
    NotesFixture f;
    uitest::MessageBoxCapture boxes(IDNO);
    std::wstring notes;
    // The loop stops at the first length of 200000 or more, far over the 32,767 characters a
    // rich-edit field takes by default. The closing words added after it make a cut at the end
    // show up in the comparison.
    while (notes.size() < 200000)
        notes += L"昭和10年3月5日、東京都新宿区に生まれる。Né à Tokyo.\r\n";
    notes += L"終わり";
    ASSERT_GT(K5_SetNoteText(f.hanako, notes.c_str(), 0, 0, kKindIndividual), 0);
    CIndividual hanako = f.Load(f.hanako);
    CNotesDlg dlg(nullptr, &hanako, 'I', 0);
    RunDialog(dlg, [&](HWND h) {
        EXPECT_EQ(FieldText(h), notes) << "no limit on the field";
        HWND field = GetDlgItem(h, IDC_NOTES_TEXT);
        // The selection of -1 to -1 leaves the caret at the end, so the next message appends one
        // character. Typing over the field would replace the long text and prove nothing about
        // saving it whole.
        SendMessageW(field, EM_SETSEL, -1, -1);
        SendMessageW(field, EM_REPLACESEL, TRUE, (LPARAM)L"。");
        SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(NoteOf(f.hanako, kKindIndividual), notes + L"。");
}

TEST(NotesEditor, WhiteSpaceDeletesAndTheGuardsKeepItOpen)
{
    NotesFixture f;
    uitest::MessageBoxCapture boxes(IDOK);
    struct Case { int allowed, readOnly; bool written; UINT message; const char* why; };
    // The two refused rows come first because they must leave Taro's notes in place for the last
    // row to delete. The read-only row allows the password, so the read-only state alone stops it.
    // A message of 0 skips the check of the box text.
    const Case cases[] = {
        {0, 0, false, 0, "password refused"},
        {1, 1, false, IDS_FILE_READ_ONLY, "read-only file"},
        {1, 0, true, 0, "white space only deletes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        uitest::MessageBoxCapture answers(IDOK);
        FileGuards guards(c.allowed, c.readOnly);
        CIndividual taro = f.Load(f.taro);
        CNotesDlg dlg(nullptr, &taro, 'I', 0);
        bool okShown = false;
        const INT_PTR result = RunDialog(dlg, [&](HWND h) {
            okShown = IsShown(h, IDOK) && IsShown(h, IDC_NOTES_DELETE);
            // The blanks include the ideographic space U+3000, so white space here is more than
            // the ASCII characters. The hex escape ends at the backslash that follows it.
            Type(h, L"  \r\n\t\x3000\r\n");
            // The command is sent straight to the dialog, so it arrives even when the OK button is
            // hidden. The read-only row therefore tests the handler's own refusal and not just the
            // missing button.
            SendMessageW(h, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(okShown, !c.readOnly) << "OK and Delete are hidden for a read-only file";
        EXPECT_EQ(result, c.written ? IDOK : IDABORT) << "stays open unless written";
        // A chain head of 0 means that the record has no notes. The file and the caller's object
        // are checked separately, since a refusal must leave both as they were.
        EXPECT_EQ(K5_GetNoteChainHead(f.taro, kKindIndividual) == 0, c.written);
        EXPECT_EQ(taro.GetNoteLink() == 0, c.written);
        if (c.message) {
            ASSERT_EQ(answers.Boxes().size(), 1u);
            EXPECT_EQ(answers.Boxes()[0].text, LoadStringText(c.message));
        }
    }
    // Messages are pumped first so that a flush request still waiting in the queue is counted. The
    // count runs over the three rows together.
    uitest::Pump(50);
    EXPECT_GE(f.frame.flushes, 1) << "OK asks the main frame to flush";
}

TEST(NotesEditor, DeleteAsksItsQuestionAndEndsWithThree)
{
    NotesFixture f;
    EXPECT_GT(K5_SetNoteText(f.marriage, L"Mariés à Lyon le 22 septembre 1962.", 0, 0, kKindMarriage), 0);
    struct Case { char kind; const wchar_t* tag; int answer; UINT question; INT_PTR result; const char* why; };
    // The kind and the tag pick the question: a tag asks about one section, no tag asks about the
    // whole notes of the person or the marriage. The section row removes just !BIRTH:, so Taro's
    // opening paragraph is still there for the last row. After the four rows both chains must be
    // empty.
    const Case cases[] = {
        {'I', L"", IDCANCEL, IDS_NOTES_DELETE_ALL, IDABORT, "answered Cancel: nothing"},
        {'I', L"!BIRTH:", IDOK, IDS_NOTES_DELETE_SECTION, 3, "one section"},
        {'M', L"", IDOK, IDS_NOTES_DELETE_MARRIAGE, 3, "a marriage"},
        {'I', L"", IDOK, IDS_NOTES_DELETE_ALL, 3, "all of a person's notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        uitest::MessageBoxCapture answers(c.answer);
        CIndividual taro = f.Load(f.taro);
        CMarriage m;
        ASSERT_EQ(m.Load(f.marriage), 1);
        // The casts give both branches the same base pointer type, which the conditional operator
        // needs. Both records are loaded for each row, but the dialog sees only this one.
        CDataBaseObject* record = c.kind == 'I' ? (CDataBaseObject*)&taro : (CDataBaseObject*)&m;
        CNotesDlg dlg(nullptr, record, c.kind, 0);
        dlg.m_strTag = c.tag;
        const INT_PTR result = RunDialog(dlg, [&](HWND h) { SendMessageW(h, WM_COMMAND, IDC_NOTES_DELETE, 0); });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(answers.Boxes().size(), 1u);
        EXPECT_EQ(answers.Boxes()[0].text, LoadStringText(c.question));
        // Compared with the head and not with 0, because deleting one section can leave other
        // notes, and after the refused delete the old link must still stand.
        EXPECT_EQ(record->GetNoteLink(), K5_GetNoteChainHead(c.kind == 'I' ? f.taro : f.marriage, c.kind == 'I' ? kKindIndividual : kKindMarriage));
    }
    EXPECT_EQ(K5_GetNoteChainHead(f.marriage, kKindMarriage), 0);
    EXPECT_EQ(K5_GetNoteChainHead(f.taro, kKindIndividual), 0);
}

TEST(NotesEditor, MarriageNotesTakeTheOpenFilesKind)
{
    // A family file kept in memory has no file on disk to probe: the
    // editor must still mark the citation button, without engine messages.
    edittest::EditScope scope;
    SearchTestFamily family(true);
    RecordStoreScope store;
    uitest::MessageBoxCapture boxes(IDNO);
    const LONG mrin = family.Couple(family.Person(L"太郎 /山田/", 'M'), family.Person(L"Élodie /Lefèvre/", 'F'));
    CMarriage m;
    ASSERT_EQ(m.Load(mrin), 1);
    // A nonzero reference word on the event is enough to show the button and put the star in its
    // caption. It is set on the loaded object alone, without a citation in the file.
    m.GetMarriageEvent().SetReferenceWord(1);
    CNotesDlg dlg(nullptr, &m, 'M', 0);
    wchar_t caption[64] = L"";
    RunDialog(dlg, [&](HWND h) {
        EXPECT_TRUE(IsShown(h, IDC_NOTES_CITATIONS));
        GetDlgItemTextW(h, IDC_NOTES_CITATIONS, caption, 64);
        Type(h, L"Mariés à Lyon.");
        SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(caption[0], L'*');
    EXPECT_EQ(NoteOf(mrin, kKindMarriage), L"Mariés à Lyon.");
    EXPECT_TRUE(SearchTestFamily::EngineMessages().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(NotesEditor, InsertCommandsAndTheLastEditedNotes)
{
    NotesFixture f;
    uitest::MessageBoxCapture boxes(IDOK);
    CIndividual jiro = f.Load(f.jiro);
    // Takes over the menu it is given: it reads the state of the commands and destroys it, so a
    // menu must be built anew for each call. Separators report id 0 and submenus -1, and both are
    // skipped.
    auto states = [](HMENU menu) {
        std::map<UINT, bool> enabled;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT id = GetMenuItemID(menu, i);
            if (id != (UINT)-1 && id != 0)
                enabled[id] = (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
        }
        DestroyMenu(menu);
        return enabled;
    };
    {
        CNotesDlg dlg(nullptr, &jiro, 'I', 0);
        RunDialog(dlg, [&](HWND h) {
            std::map<UINT, bool> on = states(dlg.BuildContextMenu());
            EXPECT_FALSE(on[ID_NOTES_INSERT_LAST]) << "no note edited yet";
            EXPECT_TRUE(on[ID_NOTES_INSERT_FATHER]);
            EXPECT_FALSE(on[ID_NOTES_INSERT_MOTHER]) << "the mother has no notes";
            EXPECT_TRUE(on[ID_NOTES_INSERT_SIBLING]) << "the elder brother has";
            // Tested with count because the index operator would add the id with false, and an
            // absent command would look the same as a grayed one.
            EXPECT_EQ(on.count(ID_NOTES_INSERT_VIEW_PERSON), 0u) << "no view person: absent";
            EXPECT_FALSE(on[ID_NOTES_FIND]) << "nothing to find in an empty field";
            // Inserted texts follow one another at the caret with nothing put between them.
            // Ichiro's last words therefore run straight into Taro's first paragraph, and these
            // joined notes are what the section test further down reads.
            dlg.RunMenuCommand(ID_NOTES_INSERT_SIBLING);
            dlg.RunMenuCommand(ID_NOTES_INSERT_FATHER);
            EXPECT_EQ(FieldText(h), L"!BIRTH: 東京で生まれる。\r\n\r\nÉtudes à Paris." + std::wstring(kTaroNotes));
            SendMessageW(h, WM_COMMAND, IDOK, 0);
        });
    }
    const LONG head = K5_GetNoteChainHead(f.jiro, kKindIndividual);
    EXPECT_GT(head, 0);
    EXPECT_EQ(jiro.GetNoteLink(), head);
    EXPECT_EQ(f.frame.lastNote, head) << "0x8067 type 2 with the chain head";

    // A later editor on a section inserts the same tag's section of each
    // source; the last edited notes come through 0x8066.
    CIndividual hanako = f.Load(f.hanako);
    // Hanako has no !BIRTH: section, so the field starts empty and what it holds after the command
    // is exactly the inserted text.
    CNotesDlg dlg(nullptr, &hanako, 'I', 0);
    dlg.m_strTag = L"!BIRTH:";
    dlg.m_nViewPerson = f.taro;
    RunDialog(dlg, [&](HWND h) {
        std::map<UINT, bool> on = states(dlg.BuildContextMenu());
        EXPECT_TRUE(on[ID_NOTES_INSERT_LAST]);
        EXPECT_TRUE(on[ID_NOTES_INSERT_VIEW_PERSON]);
        EXPECT_FALSE(on[ID_NOTES_INSERT_FATHER]) << "no parents";
        dlg.RunMenuCommand(ID_NOTES_INSERT_LAST);
        // Jiro's notes now hold two !BIRTH: tags. A section ends at the blank line, so the first
        // gives the birth in Tokyo without the paragraph on Paris, and the second gives Taro's
        // birth. The two are joined by a blank line and lose their tags.
        EXPECT_EQ(FieldText(h), L"東京で生まれる。\r\n\r\n昭和10年3月5日、東京都新宿区に生まれる。")
            << "both sections of the last edited notes";
        // Hanako must stay without notes, since the next editor expects the command for the
        // mother's notes to be grayed.
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    // A child being added from a view: the view's family gives the parents
    // and the last child (now with notes) as the previous sibling.
    CIndividual newChild;
    // This person was never loaded and has no family of its own in the file, so the marriage
    // number set here is what leads to the parents.
    newChild.m_nParentsMarriage = f.marriage;
    CNotesDlg child(nullptr, &newChild, 'I', 0);
    child.m_nCallerKind = 1;
    child.m_nRelationToView = 851;
    RunDialog(child, [&](HWND h) {
        std::map<UINT, bool> on = states(child.BuildContextMenu());
        EXPECT_TRUE(on[ID_NOTES_INSERT_FATHER]);
        EXPECT_FALSE(on[ID_NOTES_INSERT_MOTHER]);
        EXPECT_TRUE(on[ID_NOTES_INSERT_SIBLING]);
        // Ichiro was the sibling when Jiro's own notes were edited. For a child that comes after
        // both it is Jiro, the last in the list given to Couple, and he has had notes since the
        // first editor above.
        EXPECT_EQ(child.m_nInsertSibling, f.jiro);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST(NotesEditor, Screenshot)
{
    NotesFixture f;
    uitest::MessageBoxCapture boxes(IDNO);
    // A notes font with CJK and Latin glyphs, hinted for small sizes (the
    // rich-edit field does no font linking): the one a Japanese user picks.
    const CString previousFont = GetOptions().m_fonts[kFontNotesEdit];
    // The options are shared by the whole process, so the font is put back after the dialog or
    // later tests would run with this one.
    GetOptions().m_fonts[kFontNotesEdit] = L"Noto Sans CJK JP;Normal;10pt";
    CIndividual taro = f.Load(f.taro);
    // Set on the object alone: the button and its star follow this field, without a citation in
    // the file.
    taro.m_nHasCitations = 1;
    CNotesDlg dlg(nullptr, &taro, 'I', 0);
    RunDialog(dlg, [&](HWND h) {
        EXPECT_TRUE(IsShown(h, IDC_NOTES_CITATIONS));
        wchar_t caption[64] = L"";
        GetDlgItemTextW(h, IDC_NOTES_CITATIONS, caption, 64);
        EXPECT_EQ(caption[0], L'*') << "marked: the person has citations";
        Type(h, L"家族の記録：長男。戦後、新宿区役所に勤める。\r\n\r\n"
                L"!BIRTH: 昭和10年3月5日、東京都新宿区に生まれる。\r\n\r\n"
                L"!MARRIAGE: Marié à Lyon le 22 septembre 1962 avec Élodie Lefèvre ; "
                L"témoins : François Dubois et Hélène Moreau.");
        SetWindowPos(h, nullptr, 0, 0, 620, 380, SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow(h, SW_SHOW);
        SetForegroundWindow(h);
        // Time for the window to be shown and painted, as the picture would otherwise be taken of
        // an unfinished dialog.
        uitest::Pump(200);
        EXPECT_TRUE(windowshot::Screenshot(h, L"notes-editor.png"));
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    GetOptions().m_fonts[kFontNotesEdit] = previousFont;
}

TEST(NoteTags, ListAddsTagsAndOpensTheEditorOnOne)
{
    NotesFixture f;
    uitest::MessageBoxCapture boxes(IDOK);
    // The names must stay loaded while the dialog runs and while the loop below walks them, so
    // they are freed at the very end of the test.
    LoadResourceNameList();
    // One tag ends in a fullwidth colon and one in an ASCII colon. Neither is a stored tag, so
    // both are added after the stored ones, which gives the startup count plus 2.
    EXPECT_GT(K5_SetNoteText(f.hanako, L"出生： 京都で生まれる。\r\n\r\nNaissance: à Kyôto, chez ses grands-parents.", 0, 0, kKindIndividual), 0);
    CIndividual hanako = f.Load(f.hanako);
    CNoteTagsDlg dlg(nullptr, &hanako, 0);
    RunDialog(dlg, [&](HWND h) {
        const int count = dlg.m_list.GetCount();
        int startup = 0;
        for (const wchar_t* const* n = GetResourceNameList(); *n; ++n)
            ++startup;
        ASSERT_EQ(count, startup + 2);
        // Stored tags are numbered from 1 and list items from 0, so item 2 is tag 3 and item 3 is
        // tag 4 in the checks below.
        EXPECT_EQ(ReadNoteTag(1), L"All notes") << "first filled from strings 6344 on";
        CString text;
        dlg.m_list.GetText(0, text);
        EXPECT_EQ(text, CString(L"*\tAll notes"));
        dlg.m_list.GetText(count - 2, text);
        EXPECT_EQ(text, CString(L"*\t出生："));
        EXPECT_EQ(dlg.m_list.GetItemData(count - 2), 1u) << "found only in the notes";
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, IDC_NOTE_TAGS_SPARE)));

        // A notes-only tag cannot be changed; a stored one can.
        dlg.m_list.SetCurSel(count - 1);
        // SetCurSel does not notify the parent, so the selection message is sent by hand. Without
        // it the buttons would keep the state of the earlier selection.
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_NOTE_TAGS_LIST, LBN_SELCHANGE), (LPARAM)dlg.m_list.m_hWnd);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_NOTE_TAGS_DELETE)));
        dlg.m_list.SetCurSel(1);
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_NOTE_TAGS_LIST, LBN_SELCHANGE), (LPARAM)dlg.m_list.m_hWnd);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_NOTE_TAGS_DELETE)));

        // Adding the notes' own fullwidth tag: no second colon, stored, marked.
        uitest::RunSoon([] {
            HWND name = WaitForDialog(L"New Tag");
            ASSERT_NE(name, nullptr);
            SetDlgItemTextW(name, IDC_TAG_NAME_TEXT, L"出生：");
            SendMessageW(name, WM_COMMAND, IDOK, 0);
        });
        // This call returns only after the name dialog has closed, which is why the callback that
        // answers it was queued first.
        SendMessageW(h, WM_COMMAND, IDC_NOTE_TAGS_ADD, 0);
        // One item was added and the notes-only one removed, so the total stays the same. The new
        // tag lands right below the selected item 1.
        EXPECT_EQ(dlg.m_list.GetCount(), count) << "the notes-only item became the stored one";
        dlg.m_list.GetText(2, text);
        EXPECT_EQ(text, CString(L"*\t出生："));
        EXPECT_EQ(ReadNoteTag(3), L"出生：");

        // Moving it down with the spin rewrites both entries.
        NMUPDOWN ud = {};
        ud.hdr.hwndFrom = GetDlgItem(h, IDC_NOTE_TAGS_SPIN);
        ud.hdr.idFrom = IDC_NOTE_TAGS_SPIN;
        ud.hdr.code = UDN_DELTAPOS;
        ud.iDelta = 1;
        // The notification is built by hand, and a delta of 1 moves the tag one place down: item 2
        // becomes 3, and the stored number goes from 3 to 4.
        SendMessageW(h, WM_NOTIFY, IDC_NOTE_TAGS_SPIN, (LPARAM)&ud);
        EXPECT_EQ(dlg.m_list.GetCurSel(), 3);
        EXPECT_EQ(ReadNoteTag(4), L"出生：");

        // The editor on that tag: a new section under it.
        uitest::RunSoon([] {
            HWND editor = WaitForDialog(L"Notes");
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(FieldText(editor), L"京都で生まれる。");
            Type(editor, L"京都市上京区で生まれる。");
            SendMessageW(editor, WM_COMMAND, IDOK, 0);
        });
        // OK in the list opens the editor on the selected tag and does not end the list, which is
        // still used below. The call blocks until the queued callback has saved the section.
        SendMessageW(h, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(dlg.m_bNotesChanged, 1);
        ShowWindow(h, SW_SHOW);
        SetForegroundWindow(h);
        uitest::Pump(200);
        EXPECT_TRUE(windowshot::Screenshot(h, L"note-tags.png"));
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    // This text is released with free, unlike the notes from K5_GetNoteText, which go back through
    // K5_FreeText.
    std::unique_ptr<wchar_t, void (*)(void*)> section(GetNoteSectionByTag(f.hanako, L"出生：", 0, kKindIndividual), std::free);
    ASSERT_TRUE(section);
    EXPECT_STREQ(section.get(), L"京都市上京区で生まれる。");
    EXPECT_EQ(hanako.GetNoteLink(), K5_GetNoteChainHead(f.hanako, kKindIndividual));
    FreeResourceNameList();
}

TEST(NotesEditor, EditScreensFollowTheNotes)
{
    NotesFixture f;
    uitest::MessageBoxCapture boxes(IDNO);
    CIndividual hanako = f.Load(f.hanako);
    {
        CEditIndividualDlg screen(nullptr, &hanako, nullptr, 0, 0);
        RunDialog(screen, [&](HWND h) {
            EXPECT_EQ(screen.ShownBitmap(0), (UINT)IDB_EDIT_NOTES_NONE);
            uitest::RunSoon([] {
                HWND editor = WaitForDialog(L"Notes");
                ASSERT_NE(editor, nullptr);
                Type(editor, L"Née à Kyôto.");
                SendMessageW(editor, WM_COMMAND, IDOK, 0);
            });
            // The editor opens and closes within this call, so the bitmap and the screen's copy
            // can be checked right after it.
            SendMessageW(h, WM_COMMAND, IDC_ES_NOTES, 0);
            EXPECT_EQ(screen.ShownBitmap(0), (UINT)IDB_EDIT_NOTES_SOME);
            // The screen works on its own copy of the person, which must learn the new head as
            // soon as the editor closes.
            EXPECT_EQ(screen.m_person.m_nNoteChain, K5_GetNoteChainHead(f.hanako, kKindIndividual));
            SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        });
    }
    EXPECT_EQ(NoteOf(f.hanako, kKindIndividual), L"Née à Kyôto.") << "written at the editor's OK, kept after Cancel";
    // Cancel drops the screen's copy, but the notes are already in the file. The caller's object
    // has to carry their head all the same, though it was loaded when there were none.
    EXPECT_EQ(hanako.GetNoteLink(), K5_GetNoteChainHead(f.hanako, kKindIndividual));

    CMarriage m;
    ASSERT_EQ(m.Load(f.marriage), 1);
    CEditMarriageDlg screen(nullptr, &m);
    RunDialog(screen, [&](HWND h) {
        uitest::RunSoon([] {
            HWND editor = WaitForDialog(L"Notes");
            ASSERT_NE(editor, nullptr);
            wchar_t label[200] = L"";
            GetDlgItemTextW(editor, IDC_NOTES_LABEL, label, 200);
            // Only the marriage was loaded here, so the wife's name in the label shows that the
            // editor finds the partners through it.
            EXPECT_NE(std::wstring(label).find(L"花子"), std::wstring::npos);
            Type(editor, L"昭和37年、東京で結婚。");
            SendMessageW(editor, WM_COMMAND, IDOK, 0);
        });
        SendMessageW(h, WM_COMMAND, IDC_ES_NOTES, 0);
        EXPECT_EQ(screen.ShownBitmap(0), (UINT)IDB_EDIT_NOTES_SOME);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(NoteOf(f.marriage, kKindMarriage), L"昭和37年、東京で結婚。");
    EXPECT_EQ(m.GetNoteLink(), K5_GetNoteChainHead(f.marriage, kKindMarriage));
}
