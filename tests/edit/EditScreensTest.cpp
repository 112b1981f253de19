// tests/edit/EditScreensTest.cpp
// The edit-individual and edit-marriage screens on real windows over a
// family file: adding a person (sex question, family link), Cancel leaving
// no record behind, a blank name, refused password, read-only file and a
// failed write keeping the screen open, custom events made by typing or by
// opening their citations, the modified state across a template, the
// remembered rectangle, the divorced box and deleting a marriage. Keeps the
// screenshots edit-individual.png and edit-marriage.png.
#include "tests/edit/EditFamily.h"
#include "tests/edit/EditTestKit.h"
#include "tests/exchange/DialogWaits.h"

#include <functional>

#include "base/CoreServices.h"
#include "db/model/FamilyLink.h"
#include "db/model/Marriage.h"
#include "edit/AttributeFields.h"
#include "edit/EditIndividualDlg.h"
#include "edit/EditMarriageDlg.h"
#include "edit/EditScreenRules.h"
#include "edit/EditScreens.h"
#include "edit/GroupAttributes.h"
#include "lang/KyvRes.h"
#include "lang/ids/editscreens.h"
#include "ui/AppServices.h"
#include "winshim/PrivateMessages.h"

namespace {

// The record kinds a screen may leave behind (notes are checked through
// their chains).
const RecordKind kCountedKinds[] = {kKindIndividual, kKindMarriage, kKindEvent, kKindFamilyLink};

// Turns UTF-16 text into UTF-8 so that engine messages can be printed in a test failure.
std::string Narrow(const std::wstring& text)
{
    // Three bytes per UTF-16 unit is the worst case, since a surrogate pair takes four bytes for
    // two units. "Élodie" has 6 units, so 19 bytes are set aside and 7 are used. The extra byte
    // keeps &out[0] usable for empty text.
    std::string out(text.size() * 3 + 1, '\0');
    // The length is passed explicitly, so no terminator is counted and the result is cut to the
    // bytes written. Empty text makes the call return 0, which gives an empty string.
    out.resize((size_t)WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &out[0], (int)out.size(),
                                           nullptr, nullptr));
    return out;
}

// Live records of a kind, counted record by record.
int LiveRecords(RecordKind kind)
{
    // Record numbers start at 1 and the highest number also covers deleted records, so each number
    // is asked about. Only an answer of exactly 0 counts as live.
    int live = 0;
    for (LONG n = 1, highest = K5_GetHighestRecordNumber(kind); n <= highest; ++n)
        live += K5_IsRecordDeleted(kind, n) == 0;
    return live;
}

std::vector<int> RecordCounts()
{
    // The counts follow the order of kCountedKinds: 0 individual, 1 marriage, 2 event, 3 family
    // link. Tests index the result by these positions, so a new kind belongs at the end.
    std::vector<int> counts;
    for (RecordKind kind : kCountedKinds)
        counts.push_back(LiveRecords(kind));
    return counts;
}

// Runs fn on the newest visible dialog of this thread with that caption,
// from the next message loop (retried while it is not up yet).
void RunOnDialog(const wchar_t* caption, std::function<void(HWND)> fn, int tries = 100)
{
    // The caption is copied into the closure because the caller's pointer may be gone when the
    // queued work runs. On a retry it even points into the closure that is just ending.
    uitest::RunSoon([caption = std::wstring(caption), fn, tries] {
        for (HWND h : uitest::ThreadDialogs()) {
            wchar_t text[128] = L"";
            GetWindowTextW(h, text, 128);
            if (caption == text) {
                fn(h);
                return;
            }
        }
        // Each miss waits 20 ms and queues a new attempt instead of looping here, because this
        // same thread has to create the dialog. After about two seconds it gives up without a
        // failure, so a caller must check for itself that fn ran.
        if (tries > 0) {
            Sleep(20);
            RunOnDialog(caption.c_str(), fn, tries - 1);
        }
    });
}

// Types a value into a field of the screen's list and commits it.
void SetField(CAttributeListCtrl& list, CAttribute* field, const wchar_t* text)
{
    // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
    ASSERT_NE(field, nullptr);
    // The field is opened first because its value is typed into the edit control of the open row;
    // closing the row below is what commits it.
    ASSERT_TRUE(list.OpenField(1, list.RowOfAttribute(field), TRUE));
    CWnd* box = field->GetControl(1)->GetWindow();
    // The call goes through CFieldComboBox so that the lookup of SetWindowText starts in that
    // class and not in CWnd.
    if (CFieldComboBox* combo = dynamic_cast<CFieldComboBox*>(box))
        combo->SetWindowText(text);
    else
        box->SetWindowText(text);
    ASSERT_TRUE(list.CloseCurrent(1, 1));
}

CString WindowText(HWND dialog, int id)
{
    // Starts empty, so a control that does not exist reads as empty text. Text beyond 255
    // characters is cut.
    wchar_t text[256] = L"";
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

// A married couple in a fresh family file, with a dated and placed marriage. The tests reach the
// three records through the numbers kept here.
struct ScreenFixture {
    // Declared before the family so that it is set up first and torn down last, after the file has
    // gone.
    edittest::EditScope scope{true};
    EditFamily family;
    LONG taro = 0, elodie = 0, marriage = 0;

    ScreenFixture()
    {
        taro = family.Person(L"太郎 /山田/", 'M', L"昭和10年3月5日", nullptr, L"東京都新宿区");
        elodie = family.Person(L"Élodie /Lefèvre/", 'F', L"14 JUL 1938", nullptr, L"Lyon, Rhône, France");
        marriage = family.Couple(taro, elodie);
        CMarriage m;
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(m.Load(marriage), 1);
        CString message;
        m.GetMarriageEvent().GetDate().ParseText(L"22 SEP 1962", message);
        m.GetMarriageEvent().GetPlace().SetText(L"Lyon, Rhône, France");
        // The couple's record exists already, so the date and place are added by loading it,
        // changing the marriage event and writing it back.
        EXPECT_EQ(m.Update(0), 1);
    }
};

// Password and lock hooks of one test, put back when it goes.
struct PasswordHooks {
    // The hook lambdas capture nothing, so the answers they give have to sit in statics. All
    // instances share them, which is why only one may live at a time.
    static int& Allowed() { static int v = 1; return v; }
    static int& Locked() { static int v = 0; return v; }
    PasswordHooks(int allowed, int locked)
    {
        Allowed() = allowed;
        Locked() = locked;
        SetEditPasswordCheckHook([] { return Allowed(); });
        SetEditingLockedHook([] { return Locked(); });
    }
    // Both hooks are cleared, not set back to earlier ones, so a nested instance would leave the
    // outer one without its hooks.
    ~PasswordHooks()
    {
        SetEditPasswordCheckHook(nullptr);
        SetEditingLockedHook(nullptr);
    }
};

// Stands in for the main frame and records what kMsgSetAccelWindow told it.
struct AcceleratorProbe : CWnd {
    // Window handles in the order they were announced; a null entry means that no window has
    // accelerators at that moment.
    std::vector<HWND> seen;
    AcceleratorProbe()
    {
        // A real window is made before it is registered as the main frame, so a message sent to
        // the frame has a handle to arrive at.
        CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
        SetMainFrame(this);
    }
    ~AcceleratorProbe() override { SetMainFrame(nullptr); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is recorded and ends here; everything else takes the normal path.
        if (message == kMsgSetAccelWindow) {
            seen.push_back((HWND)wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST(EditScreenRules, NamesAndPlacement)
{
    struct NameCase { const wchar_t* name; int blank; };
    // A name is blank when nothing but white space and surname slashes is left. One letter is
    // enough to make it a name, with or without a surname.
    const NameCase names[] = {
        {L"", 1}, {L"  / /  ", 1}, {L"//", 1}, {L"\t/", 1},
        {L"太郎 /山田/", 0}, {L"/Lefèvre/", 0}, {L"Ann", 0},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(IsBlankName(c.name), c.blank) << "case " << (&c - names);

    // The preset replaces what stands between the slashes, while given names and the suffix stay
    // and double spaces shrink to one. An empty name becomes the surname alone.
    EXPECT_EQ(NameWithPresetSurname(L"Jean  Marie Luc /Dupont/ Jr", L"Lefèvre"), CString(L"Jean Marie Luc /Lefèvre/ Jr"));
    EXPECT_EQ(NameWithPresetSurname(L"", L"山田"), CString(L"/山田/"));

    // The created window is 600 wide and 500 high; the cases below are measured against that size
    // and the work area.
    const RECT created = {100, 100, 700, 600}, work = {0, 0, 1024, 768};
    struct PlaceCase { RECT saved; bool used; RECT expected; const char* why; };
    // A saved rectangle counts only when it is wider than the created one. Height 170 grows to
    // 500, so bottom is 30 + 500 = 530. The 700 by 600 window off the screen moves to left 1024 -
    // 700 = 324 and top 768 - 600 = 168. The one at -300 shifts right by 300 and keeps its width
    // of 800.
    const PlaceCase places[] = {
        {{0, 0, 0, 0}, false, {}, "nothing remembered"},
        {{10, 10, 500, 900}, false, {}, "narrower than created"},
        {{100, 100, 700, 600}, false, {}, "the same as created"},
        {{20, 30, 720, 200}, true, {20, 30, 720, 530}, "wider, too low: raised to the created height"},
        {{5000, 4000, 5700, 4600}, true, {324, 168, 1024, 768}, "off the screen: brought back"},
        {{-300, 10, 500, 600}, true, {0, 10, 800, 600}, "partly left of the screen"},
    };
    for (const PlaceCase& c : places) {
        RECT out = {};
        EXPECT_EQ(PlaceRememberedRect(c.saved, created, work, out), c.used) << c.why;
        // The output rectangle is compared only when it is used; for a refused one its content is
        // left open.
        if (c.used) {
            EXPECT_TRUE(EqualRect(&out, &c.expected)) << c.why << ": " << out.left << "," << out.top << ","
                                                      << out.right << "," << out.bottom;
        }
    }
}

TEST(EditIndividualScreen, AddsAPersonAsksTheSexOnceAndKeepsTheRectangle)
{
    ScreenFixture f;
    uitest::MessageBoxCapture boxes;
    // Counted before the dialog is constructed, because the constructor already reserves a record.
    const std::vector<int> before = RecordCounts();
    // Reading a missing key of the map would also give 0, so a different value is planted first.
    // The 0 read later then shows that the screen overwrote it.
    f.scope.profile.ints[L"Windows/Individual MinWidth"] = 77;
    CEditIndividualDlg dlg(nullptr, nullptr, nullptr, 1, 0);
    EXPECT_GT(dlg.m_nReservedRin, 0) << "record reserved at once";
    dlg.m_nSexPreset = 2;
    int sexQuestions = 0;
    AcceleratorProbe probe;
    HWND screen = nullptr;
    // DoModal blocks until the screen closes, so the steps are queued beforehand and run inside
    // its message loop. The locals they capture by reference stay alive because DoModal returns
    // only afterwards.
    uitest::RunSoon([&] {
        screen = dlg.m_hWnd;
        EXPECT_EQ(f.scope.profile.ints[L"Windows/Individual MinWidth"], 0);
        EXPECT_EQ(f.scope.profile.ints[L"Windows/Individual MinHeight"], 0);
        SetField(dlg.m_list, dlg.m_person.FindNameAttribute(1), L"Hanako /山田/");
        SetField(dlg.m_list, dlg.m_person.FindDateAttribute(0, kKeyBirth), L"昭和12年4月1日");
        SetField(dlg.m_list, dlg.m_person.FindPlaceAttribute(0, kKeyBirth), L"大阪府");
        // Queued before OK is sent, since that SendMessage does not return until the sex question
        // has been answered. The answer is posted, so this callback finishes before the question
        // closes.
        RunOnDialog(L"Sex", [&](HWND sex) {
            ++sexQuestions;
            CheckRadioButton(sex, IDC_SEX_MALE, IDC_SEX_UNKNOWN, IDC_SEX_FEMALE);
            PostMessageW(sex, WM_COMMAND, IDOK, 0);
        });
        dlg.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(sexQuestions, 1);
    // The screen's accelerators, none while the sex question runs.
    EXPECT_EQ(probe.seen, (std::vector<HWND>{screen, nullptr, screen}));
    EXPECT_TRUE(boxes.Boxes().empty());
    const LONG rin = dlg.GetIndividual()->GetRecordNumber();
    EXPECT_EQ(rin, dlg.m_nReservedRin);
    // The file is closed and opened again so that the values checked below come from the disk and
    // not from memory.
    f.family.Reopen();
    CIndividual back;
    ASSERT_EQ(back.Load(rin), 1);
    EXPECT_EQ(back.GetNameText(kNamePrimary), CString(L"Hanako /山田/"));
    EXPECT_EQ(back.GetSexLetter(), 'F');
    EXPECT_EQ(back.GetBirth().GetPlace().GetText(), CString(L"大阪府"));
    // Shōwa year 1 is 1926, so year 12 is 1925 + 12 = 1937.
    EXPECT_EQ(back.GetBirth().GetDate().GetYear(), 1937);
    EXPECT_GT(back.m_nFirstFamilyLink, 0) << "the parents' link is made";
    // Only the individuals are compared, because the new person also gets a family link.
    std::vector<int> after = RecordCounts();
    EXPECT_EQ(after[0], before[0] + 1);
    // Asked with count(), since indexing would itself create the key.
    EXPECT_TRUE(f.scope.profile.ints.count(L"Windows/Individual right")) << "rectangle written on destroy";
}

TEST(EditIndividualScreen, CancelOfANewPersonLeavesNoRecordOfAnyKind)
{
    ScreenFixture f;
    uitest::MessageBoxCapture boxes(IDNO);   // 7236: discard
    const LONG type = f.family.EventType(L"Graduation", 1, 1, 1, 0);
    const std::vector<int> before = RecordCounts();
    {
        // The inner block ends the dialog's life before the records are counted, so whatever its
        // destructor does is included.
        CEditIndividualDlg dlg(nullptr, nullptr, nullptr, 1, 0);
        uitest::RunSoon([&] {
            SetField(dlg.m_list, dlg.m_person.FindNameAttribute(1), L"Jiro /山田/");
            // An empty custom-event line, as a template may carry it.
            CEventType graduation;
            // The list is emptied before the field tree under it changes. Then the event line is
            // added, the values are loaded into the tree and the rows are filled from it, in that
            // order.
            ASSERT_EQ(graduation.Load(type), 1);
            dlg.m_list.DeleteAllItems();
            dlg.m_person.EnsureUserEventFields(&dlg.m_person, 1, &graduation, 0);
            dlg.m_person.LoadIndividual(&dlg.m_copy, 0, 1, 1, 0);
            dlg.m_list.Fill(&dlg.m_person, nullptr);
            // The key of a custom event field is the base key plus the record number of its event
            // type.
            SetField(dlg.m_list, dlg.m_person.FindUserEventPlaceAttribute(1, kKeyUserEventBase + type), L"Kyoto");
            // The event is in the file long before OK, so Cancel has to delete it and cannot
            // simply forget it.
            EXPECT_EQ(LiveRecords(kKindEvent), before[2] + 1) << "the typed event is written at once";
            // Notes written meanwhile by the notes editor, as it does.
            ASSERT_GT(K5_SetNoteText(dlg.m_nReservedRin, L"Notes écrites entre-temps.", 0, 0, kKindIndividual), 0);
            // The chain was written behind the screen's back, so its head is handed to both the
            // field tree and the working copy; Cancel learns from them that there are notes to
            // remove.
            dlg.m_person.m_nNoteChain = K5_GetNoteChainHead(dlg.m_nReservedRin, kKindIndividual);
            dlg.m_copy.SetNoteLink(dlg.m_person.m_nNoteChain);
            EXPECT_GT(dlg.m_person.m_nNoteChain, 0);
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.GetIndividual(), nullptr);
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "7236 asked once";
    EXPECT_EQ(RecordCounts(), before) << "individual, marriage, event, link";
    // The notes' records went back once: two new chains get distinct
    // records and keep their own texts.
    ASSERT_GT(K5_SetNoteText(f.taro, L"Kaufmann in Yokohama.", 0, 0, kKindIndividual), 0);
    ASSERT_GT(K5_SetNoteText(f.elodie, L"Née à Lyon.", 0, 0, kKindIndividual), 0);
    // If a note record had been released twice, both people could be given the same one and would
    // then share a chain head.
    EXPECT_NE(K5_GetNoteChainHead(f.taro, kKindIndividual), K5_GetNoteChainHead(f.elodie, kKindIndividual));
    for (auto [rin, text] : {std::pair<LONG, const wchar_t*>{f.taro, L"Kaufmann in Yokohama."}, {f.elodie, L"Née à Lyon."}}) {
        // The text belongs to the caller and is released with K5_FreeText. The comparison is
        // non-fatal so that the release still happens after a mismatch.
        wchar_t* stored = K5_GetNoteText(rin, 0, kKindIndividual, 0, 0, 0);
        EXPECT_STREQ(stored, text);
        K5_FreeText(stored);
    }
    // Any message from the engine fails the test, even when all counts and texts are right.
    for (const std::wstring& m : SearchTestFamily::EngineMessages())
        ADD_FAILURE() << "engine message: " << Narrow(m);
}

TEST(EditIndividualScreen, OkStaysOpenWhenItCannotSave)
{
    ScreenFixture f;
    // A result of -1 means that the screen stays open after OK, IDCANCEL that OK itself ends it as
    // Cancel. A message of 0 means that no box text is checked.
    struct Case { const char* why; int allowed; int locked; int readOnly; bool deleteBehind; UINT message; int result; };
    // The order matters: the failed write deletes the person all earlier cases load. The locked
    // case can follow it only because it adds a new person.
    const Case cases[] = {
        {"blank name", 1, 0, 0, false, IDS_ES_NAME_BLANK, -1},
        {"password refused", 0, 0, 0, false, 0, -1},
        {"read-only file", 1, 0, 1, false, IDS_FILE_READ_ONLY, -1},
        {"failed write", 1, 0, 0, true, IDS_ES_SAVE_FAILED, -1},
        {"editing locked", 0, 1, 0, false, 0, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        uitest::MessageBoxCapture boxes(IDNO);
        PasswordHooks hooks(c.allowed, c.locked);
        static int readOnly = 0;
        // Assigned on its own line because the initialiser of a static runs once, while each case
        // needs its own value.
        readOnly = c.readOnly;
        SetFamilyFileReadOnlyHook([] { return readOnly; });
        const bool add = c.result == IDCANCEL;
        CIndividual person;
        if (!add) {
            ASSERT_EQ(person.Load(f.taro), 1);
        }
        CEditIndividualDlg dlg(nullptr, add ? nullptr : &person, nullptr, add ? 1 : 0, 0);
        const LONG reserved = dlg.m_nReservedRin;
        bool stayed = false;
        uitest::RunSoon([&] {
            SetField(dlg.m_list, dlg.m_person.FindNameAttribute(1), c.message == IDS_ES_NAME_BLANK ? L" / / " : L"Taro /Yamada/");
            // The record goes after the screen has loaded it, so the write at OK finds nothing to
            // update.
            if (c.deleteBehind)
                K5_DeleteRecord(f.taro, kKindIndividual);
            dlg.SendMessage(WM_COMMAND, IDOK);
            // Both conditions are needed: a dialog that is ending already has its result set while
            // its window still exists.
            stayed = IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1;
            if (stayed && c.message == IDS_ES_NAME_BLANK) {
                EXPECT_EQ(dlg.m_list.GetCurrentRow(), dlg.m_list.RowOfNameType(1)) << "name row open";
            }
            // Without this Cancel, DoModal would never return. The box that asks about the changes
            // is answered with No, which discards them.
            if (stayed)
                dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        const int result = (int)dlg.DoModal();
        // Cleared before the assertions below, which may leave the test early.
        SetFamilyFileReadOnlyHook(nullptr);
        if (c.result == IDCANCEL) {
            EXPECT_FALSE(stayed);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(K5_IsRecordDeleted(kKindIndividual, reserved), 1) << "reserved record removed";
            continue;
        }
        EXPECT_TRUE(stayed);
        // This result comes from the Cancel sent afterwards, not from the refused OK.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(person.GetNameText(kNamePrimary), CString(L"太郎 /山田/")) << "the caller's person (what a view shows) is unchanged";
        if (c.message) {
            ASSERT_FALSE(boxes.Boxes().empty());
            // Only the first box belongs to OK; the later Cancel may add its own question behind
            // it.
            EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(c.message));
        }
        if (!c.deleteBehind) {
            CIndividual back;
            ASSERT_EQ(back.Load(f.taro), 1);
            EXPECT_EQ(back.GetNameText(kNamePrimary), CString(L"太郎 /山田/")) << "nothing written";
        }
    }
}

TEST(EditIndividualScreen, ChosenTemplateKeepsEarlierEditsModified)
{
    ScreenFixture f;
    // A copy of the standard template under another name, so the switch changes the template while
    // the birth place field exists in both. It is saved before the screen opens, because the
    // chooser offers the template files.
    CTemplate saved(L"", L"itm");
    CDefaultIndividualTemplate standard;
    saved.CopyChildrenFrom(standard);
    ASSERT_EQ(saved.SaveFile(L"Kurz", L"itm"), 1);
    uitest::MessageBoxCapture boxes(IDNO);
    CIndividual person;
    ASSERT_EQ(person.Load(f.taro), 1);
    CEditIndividualDlg dlg(nullptr, &person, nullptr, 0, 0);
    uitest::RunSoon([&] {
        int kurz = -1;
        for (int i = 0; i < dlg.m_templates.GetCount(); ++i) {
            CString title;
            dlg.m_templates.GetLBText(i, title);
            if (title == L"Kurz")
                kurz = i;
        }
        ASSERT_GE(kurz, 0) << "template files are offered";
        SetField(dlg.m_list, dlg.m_person.FindPlaceAttribute(0, kKeyBirth), L"Nagoya");
        // SetCurSel sends no notification, so the selection change is sent by hand, with the
        // control's id in the low word and the code in the high word.
        dlg.m_templates.SetCurSel(kurz);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ES_TEMPLATES, CBN_SELCHANGE), (LPARAM)dlg.m_templates.m_hWnd);
        EXPECT_EQ(dlg.m_template.GetTitle(), CString(L"Kurz"));
        EXPECT_EQ(dlg.m_person.FindPlaceAttribute(0, kKeyBirth)->GetValueText(), CString(L"Nagoya"))
            << "typed values survive the template";
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The edit came before the switch. Had the switch reset the modified state, Cancel would have
    // closed the screen without asking.
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "7236 still asked after the template";
}

TEST(EditIndividualScreen, TemplateEditorEntryOpensThePreferencesOnTheTemplatesPage)
{
    ScreenFixture f;
    // Static because the hook lambda captures nothing, and cleared because it keeps its content
    // when the test is repeated in one process.
    static std::vector<std::pair<int, int>> asked;
    asked.clear();
    EditHooks hooks;
    // The hooks are handed over as one set, so the template folder is given again next to the hook
    // under test.
    hooks.templateFolder = []() { return edittest::TemplateFolder(); };
    hooks.runPreferences = [](int page, int option) { asked.emplace_back(page, option); };
    SetEditHooks(hooks);
    CIndividual person;
    ASSERT_EQ(person.Load(f.taro), 1);
    CEditIndividualDlg dlg(nullptr, &person, nullptr, 0, 0);
    uitest::RunSoon([&] {
        const CString shown = dlg.m_template.GetTitle();
        int define = -1;
        // Each chooser line carries a pointer to its template. The special entry is recognised
        // through that and not by its text.
        for (int i = 0; i < dlg.m_templates.GetCount(); ++i)
            if (reinterpret_cast<CTemplate*>(dlg.m_templates.GetItemData(i))->IsDefineEntry())
                define = i;
        ASSERT_GE(define, 0) << "the chooser offers the entry";
        dlg.m_templates.SetCurSel(define);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ES_TEMPLATES, CBN_SELCHANGE), (LPARAM)dlg.m_templates.m_hWnd);
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{9, 1}})) << "templates page, quiet start";
        uitest::Pump(50);   // the chooser is filled again and the screen's template chosen
        CString selected;
        dlg.m_templates.GetLBText(dlg.m_templates.GetCurSel(), selected);
        // The entry is a command and not a template, so the chooser must not stay on it.
        EXPECT_EQ(selected, shown);
        EXPECT_EQ(dlg.m_template.GetTitle(), shown);
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(EditIndividualScreen, CitationsOfAnEmptyCustomEventLineLeaveNoEvent)
{
    edittest::EditScope scope;
    EditFamily family;
    const LONG rin = family.Person(L"Élodie /Lefèvre/", 'F');
    const LONG type = family.EventType(L"Baccalauréat", 1, 0, 1, 0);
    CEventType bac;
    ASSERT_EQ(bac.Load(type), 1);
    CIndividual person;
    ASSERT_EQ(person.Load(rin), 1);
    // Builds the field tree without a screen: the standard template first, then the empty custom
    // event line, then the person's values.
    CUIIndividual ui;
    CDefaultIndividualTemplate standard;
    ui.TakeTemplateTree(&standard);
    CAttribute* line = ui.EnsureUserEventFields(&ui, 1, &bac, 0);
    ui.LoadIndividual(&person, 0, 1, 1, 0);
    const int events = K5_GetActiveRecordCount(kKindEvent);
    CUserEventAttribute* ue = dynamic_cast<CUserEventAttribute*>(line);
    ASSERT_NE(ue, nullptr);
    // The citation dialog opens on the source choice; cancelling it makes
    // no citation.
    bool chosen = false;
    // Set up before EditCitations, which blocks while its dialogs are up. Cancel is posted to
    // every dialog of the thread, so the source choice and the dialog beneath it both close. With
    // a null list they are closed too, and the flag reports the miss.
    dialogwait::WhenUp(IDC_SRCLIST_CAPTION, [&](HWND list) {
        chosen = list != nullptr;
        for (HWND d : uitest::ThreadDialogs()) PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ue->EditCitations(&ui), 0) << "no citation made";
    EXPECT_TRUE(chosen);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindEvent), events) << "the event made for the dialog went again";
    // Neither the line nor the list of new events may still refer to the event that was removed.
    EXPECT_EQ(ue->m_pPart, nullptr);
    EXPECT_TRUE(ui.GetNewUserEventNumbers().empty());
}

TEST(EditMarriageScreen, ShowsTheCoupleStoresTheDivorceAndDeletes)
{
    ScreenFixture f;
    // This answer serves the delete question near the end of the test.
    uitest::MessageBoxCapture boxes(IDOK);
    CMarriage m;
    ASSERT_EQ(m.Load(f.marriage), 1);
    {
        CEditMarriageDlg dlg(nullptr, &m);
        uitest::RunSoon([&] {
            // Find gives -1 when the text is absent. Only part of the name is looked for, so the
            // test does not depend on how the full name is laid out.
            EXPECT_NE(WindowText(dlg.m_hWnd, IDC_ES_HUSBAND).Find(L"山田"), -1);
            EXPECT_NE(WindowText(dlg.m_hWnd, IDC_ES_WIFE).Find(L"Lefèvre"), -1);
            EXPECT_EQ(WindowText(dlg.m_hWnd, IDC_ES_MRIN), CString(L"MRIN: ") + std::to_wstring(f.marriage).c_str());
            CAttribute* place = dlg.m_person.FindPlaceAttribute(0, kKeyMarriage);
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->GetValueText(), CString(L"Lyon, Rhône, France"));
            dlg.m_list.CloseCurrent(0, 0);
            dlg.ShowWindow(SW_SHOW);
            SetForegroundWindow(dlg.m_hWnd);
            uitest::Pump(200);
            windowshot::Screenshot(dlg.m_hWnd, L"edit-marriage.png");
            ::CheckDlgButton(dlg.m_hWnd, IDC_ES_DIVORCED, BST_CHECKED);
            // CheckDlgButton sends no click notification, so the screen learns of the divorce only
            // by reading the box at OK.
            dlg.SendMessage(WM_COMMAND, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    CMarriage back;
    ASSERT_EQ(back.Load(f.marriage), 1);
    EXPECT_EQ(back.m_cStatus, 'D');
    // Nothing is queued to close a screen here, so this call must return without opening one.
    EXPECT_EQ(EditMarriage(nullptr, 0), IDCANCEL) << "no marriage";

    // Unticking stores 'M'; then the screen deletes the marriage (7052 answered OK).
    uitest::RunSoon([] {
        // EditMarriage creates the dialog itself, so it can only be found among the dialogs of
        // this thread.
        for (HWND h : uitest::ThreadDialogs()) {
            CheckDlgButton(h, IDC_ES_DIVORCED, BST_UNCHECKED);
            SendMessageW(h, WM_COMMAND, IDOK, 0);
        }
    });
    EXPECT_EQ(EditMarriage(nullptr, f.marriage), IDOK);
    ASSERT_EQ(back.Load(f.marriage), 1);
    EXPECT_EQ(back.m_cStatus, 'M');
    uitest::RunSoon([] {
        for (HWND h : uitest::ThreadDialogs())
            SendMessageW(h, WM_COMMAND, IDC_ES_DELETE_MARRIAGE, 0);
    });
    // IDABORT tells the caller that the marriage no longer exists, as distinct from a saved or
    // cancelled screen.
    EXPECT_EQ(EditMarriage(nullptr, f.marriage), IDABORT);
    EXPECT_EQ(K5_IsRecordDeleted(kKindMarriage, f.marriage), 1);
    ASSERT_FALSE(boxes.Boxes().empty());
    // The delete question is the last box shown, so boxes from the earlier screens do not matter.
    EXPECT_EQ(boxes.Boxes().back().text, LoadStringText(IDS_ES_DELETE_MARRIAGE));
    CIndividual husband;
    ASSERT_EQ(husband.Load(f.taro), 1);
    EXPECT_EQ(K5_GetRelationCount(f.taro, kRelSpouses, 1), 0) << "the spouses stay, unmarried";
}

TEST(EditIndividualScreen, Screenshot)
{
    ScreenFixture f;
    uitest::MessageBoxCapture boxes;
    CIndividual person;
    ASSERT_EQ(person.Load(f.taro), 1);
    EditIndividualOptions options;
    options.titleId = IDS_FAM_EDIT_TITLE;
    uitest::RunSoon([&] {
        HWND h = uitest::ThreadDialogs().empty() ? nullptr : uitest::ThreadDialogs()[0];
        ASSERT_NE(h, nullptr);
        EXPECT_NE(WindowText(h, IDC_ES_HEADING).Find(L"太郎"), -1);
        EXPECT_EQ(WindowText(h, IDC_ES_RIN), CString(L"RIN: ") + std::to_wstring(f.taro).c_str());
        // FromHandlePermanent gives the object that owns the window and never a temporary wrapper,
        // so the cast reaches the real screen object.
        CEditIndividualDlg* dlg = dynamic_cast<CEditIndividualDlg*>(CWnd::FromHandlePermanent(h));
        ASSERT_NE(dlg, nullptr);
        dlg->m_list.CloseCurrent(0, 0);
        // The field list has no column captions, so no blank header row sits over the first field.
        EXPECT_FALSE(::IsWindowVisible(dlg->m_list.GetHeaderCtrl()->m_hWnd));
        RECT first = {};
        dlg->m_list.GetItemRect(0, &first, LVIR_BOUNDS);
        // The item rectangle is relative to the list's client area, so a visible header would push
        // the first row down by its own height.
        EXPECT_LE(first.top, 2);
        SetForegroundWindow(h);
        uitest::Pump(200);
        windowshot::Screenshot(h, L"edit-individual.png");
        SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(EditIndividualObject(nullptr, person, options), IDOK);
    EXPECT_EQ(person.GetRecordNumber(), f.taro);
}

TEST(EditMarriageScreen, OkStaysOpenWhenItCannotSave)
{
    ScreenFixture f;
    struct Case { const char* why; int allowed; bool deleteBehind; UINT message; };
    // The failed write comes last because it deletes the marriage that the other case loads.
    const Case cases[] = {
        {"password refused", 0, false, 0},
        {"failed write", 1, true, IDS_ES_SAVE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        uitest::MessageBoxCapture boxes(IDNO);
        PasswordHooks hooks(c.allowed, 0);
        CMarriage m;
        ASSERT_EQ(m.Load(f.marriage), 1);
        CEditMarriageDlg dlg(nullptr, &m);
        bool stayed = false;
        uitest::RunSoon([&] {
            ::CheckDlgButton(dlg.m_hWnd, IDC_ES_DIVORCED, BST_CHECKED);
            if (c.deleteBehind) {
                // The marriage is detached and deleted while the screen holds its loaded copy, so
                // OK has no record left to write to.
                K5_DetachRecord(f.marriage, kKindMarriage);
                K5_DeleteRecord(f.marriage, kKindMarriage);
            }
            dlg.SendMessage(WM_COMMAND, IDOK);
            stayed = IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1;
            if (stayed)
                dlg.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayed);
        if (c.message) {
            ASSERT_FALSE(boxes.Boxes().empty());
            EXPECT_EQ(boxes.Boxes()[0].text, LoadStringText(c.message));
        } else {
            CMarriage back;
            ASSERT_EQ(back.Load(f.marriage), 1);
            // The box was ticked before OK, so a write that slipped through would show 'D' here.
            EXPECT_EQ(back.m_cStatus, 'M') << "nothing written";
        }
    }
}
