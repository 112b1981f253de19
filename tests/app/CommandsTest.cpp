// tests/app/CommandsTest.cpp
// The application's command table on the started application: the enable
// rules read through the class library's command-update route in each
// state (no file, empty file, each selected box, read-only, pedigree and
// list views); the edit password asked on dialog 426; the view switches
// with their history rules and menu texts; delete individual; the guards
// of the commands that rewrite records; the tools opened by the table;
// keys and Cancel on the edit screen with the program's own message boxes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "afx/CmdUI.h"
#include "afx/MDIWnd.h"
#include "app/JXMDIChildWnd.h"
#include "app/PasswordDlg.h"
#include "app/ViewKinds.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "edit/EditMarriageDlg.h"
#include "ui/PromptDialogs.h"
#include "ui/RecordNumberDlg.h"
#include "lang/KyvRes.h"
#include "lang/ids/apptools.h"
#include "lang/ids/temple.h"
#include "maint/MergeDlg.h"
#include "search/IndividualListWnd.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/exchange/DialogWaits.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MessageBox.h"
#include "ui/SelectionDialogs.h"
#include "ui/TextViewerDlg.h"
#include "views/FamilyView.h"
#include "views/FamilyListDlg.h"
#include "views/JXDoc.h"
#include "views/PedigreeView.h"
#include "winshim/PrivateMessages.h"
#include "winshim/TextMessages.h"

using apptest::StartedApp;

namespace {

// Records what the update handler decided instead of touching a menu.
class RecordingCmdUI : public CCmdUI {
public:
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL bOn) override
    {
        enabled = bOn ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

// The command's state through the frame's route (view, document, app);
// "e" enabled, "d" disabled, with "+" when checked.
std::string UpdateState(CMainFrame* frame, UINT id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(frame, TRUE);
    std::string state = ui.enabled == 0 ? "d" : "e";
    if (ui.checked == 1)
        state += "+";
    return state;
}

CView* ActiveView(StartedApp& s)
{
    CMDIChildWnd* child = s.Frame()->MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

// The active view as the family view, or null.
CJXView2* FamilyView(StartedApp& s) { return dynamic_cast<CJXView2*>(ActiveView(s)); }
// The active view as the pedigree view once its posted load has run, or
// null.
CJXView* PedigreeView(StartedApp& s)
{
    uitest::Pump(50);
    return dynamic_cast<CJXView*>(ActiveView(s));
}

// Shows the person as primary (box 0 selected) in the active family or
// pedigree view.
void ShowPerson(StartedApp& s, LONG rin)
{
    if (CJXView2* f = FamilyView(s)) {
        f->ShowIndividual(rin);
    } else if (CJXView* p = PedigreeView(s)) {
        p->SendMessage(kMsgPedSetPending, 0, rin);
        p->SendMessage(kMsgPedLoad, 4, 2);
    } else {
        ADD_FAILURE() << "no family or pedigree view";
    }
}

// Selects a box of the active family or pedigree view.
void SelectBox(StartedApp& s, int box)
{
    if (CJXView2* f = FamilyView(s))
        f->SelectBox(box);
    else if (CJXView* p = PedigreeView(s))
        p->m_nCurrent = box;
    else
        ADD_FAILURE() << "no family or pedigree view";
}

// The primary person of the active family or pedigree view; 0 none.
LONG PrimaryOf(StartedApp& s)
{
    if (CJXView2* f = FamilyView(s))
        return f->PrimaryRin();
    CJXView* p = PedigreeView(s);
    return p ? p->RootRin() : 0;
}

// The record number of the sample person whose name contains the text.
LONG FindPerson(const wchar_t* part)
{
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext)) {
        CIndividual ind;
        if (K5_GetRecord(n, kKindIndividual, &ind, 0, kNavExact) != 1)
            continue;
        const CString name = ind.GetNameText(kNamePrimary);
        if (std::wstring((const wchar_t*)name, name.GetLength()).find(part) != std::wstring::npos)
            return n;
    }
    return 0;
}

std::wstring CopySample(testpaths::ScratchDir& dir, const wchar_t* name)
{
    const std::wstring file = dir.File(name);
    CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE);
    return file;
}

std::wstring MenuText(HMENU menu, UINT id)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, id, text, 128, MF_BYCOMMAND);
    return text;
}

// Answers the next password dialog with the text (null: Cancel); counts
// the dialogs that came.
struct PasswordAnswers {
    int asked = 0;
    bool hidden = false;
    std::wstring caption;
    void Answer(const wchar_t* typed)
    {
        uitest::RunSoon([this, typed] {
            std::vector<HWND> dialogs = uitest::ThreadDialogs();
            if (dialogs.empty())
                return;
            HWND dlg = dialogs.front();
            ++asked;
            caption = apptest::WindowTitle(dlg);
            HWND field = GetDlgItem(dlg, IDC_PASSWORD_FIELD);
            hidden = SendMessageW(field, EM_GETPASSWORDCHAR, 0, 0) != 0;
            if (typed)
                SetWindowTextW(field, typed);
            PostMessageW(dlg, WM_COMMAND, typed ? IDOK : IDCANCEL, 0);
        });
    }
};

const wchar_t kPassword[] = L"Ωmega-秘密-Ж";

// A scratch profile without the backup offer at closing, which questions
// answered Yes would turn into the backup screen.
struct CommandsProfile {
    testpaths::ScratchProfile profile;
    CommandsProfile()
    {
        testpaths::ScratchProfile::SetInt(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"Backup", 0);
    }
};


// The application started on a copy of the sample family file (read-only
// while it opens when asked), the program's messages captured and answered
// with `answer` until boxes.emplace gives another answer.
struct SampleApp {
    explicit SampleApp(int answer, bool readOnly = false)
    {
        file = CopySample(dir, L"family.kyv");
        boxes.emplace(answer);
        if (readOnly)
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
        s.emplace(file);
        if (readOnly)
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    CommandsProfile profile;
    testpaths::ScratchDir dir;
    std::wstring file;
    std::optional<uitest::MessageBoxCapture> boxes;   // outlives the application
    std::optional<StartedApp> s;
};
} // namespace

// ---- Enable rules -----------------------------------------------------------------------

TEST(Commands, EnableRulesInEveryState)
{
    CommandsProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring sample = CopySample(dir, L"family.kyv");
    uitest::MessageBoxCapture boxes(IDYES);

    // Ids and the state expected, in the order of the columns below.
    const UINT ids[] = {
        ID_FAMILY_FILE_OPEN, ID_GEDCOM_IMPORT, ID_REPORTS, ID_FAMILY_FILE_CLOSE, ID_ADD_MARRIAGE,
        ID_VIEW_FAMILY, ID_VIEW_PEDIGREE, ID_VIEW_INDIVIDUAL_LIST, ID_MATCH_MERGE, ID_MARRIAGE_LIST,
        ID_EDIT_INDIVIDUAL, ID_DELETE_INDIVIDUAL, ID_FAMILY_UNLINK, ID_ADD_CHILD, ID_NEXT_SPOUSE,
        ID_NEXT_CHILDREN, ID_EDIT_MARRIAGE, ID_SCRAPBOOK, ID_WEB_SEARCH_FIRST, ID_ADD_FATHER,
    };
    struct Case {
        const char* why;
        std::vector<std::string> states;
    };
    auto check = [&](StartedApp& s, const Case& c) {
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(UpdateState(s.Frame(), ids[i]), c.states[i]) << c.why << ": command " << ids[i];
    };
    //                            open gedin rep close addmar  fam   ped  list merge marlist
    //                            edit del  unlink addch nextsp nextch editmar scrap websrch addfa
    {
        StartedApp s(L"");
        ASSERT_TRUE(s.started);
        check(s, {"no file", {"e", "e", "d", "d", "d", "d", "d", "d", "d", "d",
                              "d", "d", "d", "d", "d", "d", "d", "d", "d", "d"}});
        // An empty family file: open and writable, nobody in it.
        const std::wstring empty = dir.File(L"empty.kyv");
        ASSERT_EQ(s.app.CreateFamilyFile(empty, kFileCurrent, 1), 1);
        check(s, {"empty file", {"e", "e", "d", "e", "e", "e+", "e", "e", "d", "d",
                                 "d", "d", "d", "d", "d", "d", "d", "d", "d", "d"}});
    }
    {
        StartedApp s(sample);
        ASSERT_TRUE(s.started);
        ASSERT_NE(FamilyView(s), nullptr);
        // The father of the ten children: parents, one marriage.
        ShowPerson(s, FindPerson(L"Νικόλαος"));
        const struct { int box; Case c; } boxes[] = {
            {0, {"family view, box 0", {"e", "e", "e", "e", "e", "e+", "e", "e", "e", "e",
                                        "e", "e", "d", "e", "d", "e", "e", "e", "e", "d"}}},
            {1, {"family view, marriage box", {"e", "e", "e", "e", "e", "e+", "e", "e", "e", "e",
                                               "d", "d", "d", "e", "d", "e", "e", "d", "e", "d"}}},
            {3, {"family view, father", {"e", "e", "e", "e", "e", "e+", "e", "e", "e", "e",
                                         "e", "e", "e", "e", "d", "e", "e", "e", "e", "d"}}},
            {5, {"family view, a child", {"e", "e", "e", "e", "e", "e+", "e", "e", "e", "e",
                                          "e", "e", "e", "e", "d", "e", "e", "e", "e", "d"}}},
        };
        for (const auto& b : boxes) {
            SelectBox(s, b.box);
            ASSERT_EQ(SelectedBoxOf(ActiveView(s)), b.box);
            check(s, b.c);
        }
        // The oldest man has no parents and one child; Frédéric married
        // twice.
        ShowPerson(s, FindPerson(L"Beno\u00EEt /"));
        EXPECT_EQ(UpdateState(s.Frame(), ID_ADD_FATHER), "e") << "no parents recorded";
        EXPECT_EQ(UpdateState(s.Frame(), ID_NEXT_CHILDREN), "d") << "one child";
        ShowPerson(s, FindPerson(L"Frédéric"));
        EXPECT_EQ(UpdateState(s.Frame(), ID_NEXT_SPOUSE), "e") << "two marriages";
        SelectBox(s, 2);   // the spouse box
        EXPECT_EQ(UpdateState(s.Frame(), ID_FAMILY_UNLINK), "e");

        // From his own box the pedigree starts on him.
        SelectBox(s, 0);
        s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_PEDIGREE);
        ASSERT_NE(PedigreeView(s), nullptr);
        SelectBox(s, 6);   // his mother's mother: nobody, and no family of hers
        ASSERT_EQ(PrimaryOf(s), FindPerson(L"Frédéric")) << "the pedigree starts on the same person";
        check(s, {"pedigree view, empty box", {"e", "e", "e", "e", "e", "e", "e+", "e", "e", "e",
                                               "d", "d", "d", "d", "d", "d", "d", "e", "d", "d"}});
        SelectBox(s, 0);
        check(s, {"pedigree view, box 0", {"e", "e", "e", "e", "e", "e", "e+", "e", "e", "e",
                                           "e", "e", "d", "e", "d", "d", "e", "e", "e", "d"}});
        // The list answers for its one selected row (web search too);
        // marriage commands mean nothing there.
        s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
        check(s, {"list view", {"e", "e", "e", "e", "d", "e", "e", "e+", "e", "d",
                                "e", "e", "d", "d", "d", "d", "d", "e", "e", "d"}});
    }
    {
        // Read-only: nothing that adds records, no import into it.
        ASSERT_TRUE(SetFileAttributesW(sample.c_str(), FILE_ATTRIBUTE_READONLY));
        StartedApp s(sample);
        ASSERT_TRUE(s.started);
        ASSERT_TRUE(s.app.m_bFileOpen);
        EXPECT_EQ(UpdateState(s.Frame(), ID_ADD_MARRIAGE), "d");
        EXPECT_EQ(UpdateState(s.Frame(), ID_ADD_UNRELATED), "d");
        EXPECT_EQ(UpdateState(s.Frame(), ID_GEDCOM_IMPORT), "d");
        EXPECT_EQ(UpdateState(s.Frame(), ID_ORDINANCE_IMPORT), "d");
        EXPECT_EQ(UpdateState(s.Frame(), ID_REPORTS), "e");
        s.Frame()->SendMessage(WM_CLOSE);
        SetFileAttributesW(sample.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// ---- Edit password ---------------------------------------------------------------------

TEST(Commands, EditPasswordIsAskedHiddenAndLocksAfterThreeFailures)
{
    SampleApp a(IDOK);
    StartedApp& s = *a.s;
    auto& boxes = a.boxes;
    testpaths::ScratchDir& dir = a.dir;
    ASSERT_TRUE(s.started);
    const std::wstring locked = LoadStringText(IDS_EDITING_LOCKED);

    // No password: never asked, always allowed.
    PasswordAnswers answers;
    EXPECT_EQ(s.app.CheckEditPassword(), 1);
    EXPECT_EQ(s.app.CheckEditPassword(), 1);
    EXPECT_EQ(answers.asked, 0);

    // Wrong (case differs), Cancel, wrong: locked for the run; the fourth
    // call asks nobody. Each refusal says so.
    s.app.m_options.SetPassword(kPassword);
    EXPECT_FALSE(testpaths::ScratchProfile::Text(std::wstring(testpaths::ScratchProfile::Key()) + L"\\Options", L"Pwd")
                     .empty());
    s.app.m_password = CPasswordGate();
    boxes.emplace(IDOK);
    const wchar_t* tries[] = {L"ωmega-秘密-Ж", nullptr, L""};
    for (const wchar_t* t : tries) {
        answers.Answer(t);
        EXPECT_EQ(s.app.CheckEditPassword(), 0);
    }
    EXPECT_EQ(answers.asked, 3);
    EXPECT_TRUE(answers.hidden) << "the typed characters are hidden";
    EXPECT_EQ(answers.caption, LoadStringText(IDS_PASSWORD_ASK_CAPTION));
    EXPECT_EQ(s.app.CheckEditPassword(), 0);
    EXPECT_EQ(answers.asked, 3) << "locked: not asked again";
    ASSERT_EQ(boxes->Boxes().size(), 4u);
    for (const auto& b : boxes->Boxes())
        EXPECT_EQ(b.text, locked);

    // Two failures, then the right answer: unlocked for the run and for
    // every file; no further question.
    s.app.m_password = CPasswordGate();
    answers = PasswordAnswers();
    answers.Answer(L"wrong");
    EXPECT_EQ(s.app.CheckEditPassword(), 0);
    answers.Answer(nullptr);
    EXPECT_EQ(s.app.CheckEditPassword(), 0);
    answers.Answer(kPassword);
    EXPECT_EQ(s.app.CheckEditPassword(), 1);
    const std::wstring other = CopySample(dir, L"other.kyv");
    ASSERT_EQ(s.app.SwitchToFamilyFile(other), 1);
    EXPECT_EQ(s.app.CheckEditPassword(), 1);
    EXPECT_EQ(answers.asked, 3);
}

TEST(Commands, PasswordDialogShowsANewPasswordAndHidesAnAskedOne)
{
    CommandsProfile profile;
    uitest::MessageBoxCapture boxes(IDOK);
    StartedApp s(L"");
    ASSERT_TRUE(s.started);
    for (int mode : {0, 1}) {
        CPasswordDlg dlg(s.Frame());
        dlg.m_nMode = mode;
        bool hidden = false;
        std::wstring caption;
        uitest::RunSoon([&] {
            HWND d = dlg.m_hWnd;
            hidden = SendDlgItemMessageW(d, IDC_PASSWORD_FIELD, EM_GETPASSWORDCHAR, 0, 0) != 0;
            caption = apptest::WindowTitle(d);
            SetDlgItemTextW(d, IDC_PASSWORD_FIELD, kPassword);
            if (mode == 1) {
                SetWindowPos(d, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
                UpdateWindow(d);
                uitest::Pump(300);
                windowshot::Screenshot(d, L"password.png");
            }
            PostMessageW(d, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(hidden, mode == 1) << mode;
        EXPECT_EQ(caption == LoadStringText(IDS_PASSWORD_ASK_CAPTION), mode == 1) << mode;
        EXPECT_EQ(std::wstring(dlg.m_strText), kPassword) << "the typed text comes back whole";
        dlg.Wipe();
        EXPECT_TRUE(dlg.m_strText.IsEmpty());
    }
}

// ---- View switching ------------------------------------------------------------------------

TEST(Commands, ViewSwitchesKeepTheWalkedPathAndRenameTheViewMenu)
{
    SampleApp a(IDOK);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    auto* child = dynamic_cast<CJXMDIChildWnd*>(f->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CJXDoc* doc = dynamic_cast<CJXDoc*>(child->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    HMENU bar = GetMenu(f->m_hWnd);
    auto menuTexts = [&] {
        return std::vector<std::wstring>{MenuText(bar, ID_VIEW_FAMILY), MenuText(bar, ID_VIEW_PEDIGREE),
                                         MenuText(bar, ID_VIEW_INDIVIDUAL_LIST)};
    };
    auto strings = [](UINT a, UINT b, UINT c) {
        return std::vector<std::wstring>{LoadStringText(a), LoadStringText(b), LoadStringText(c)};
    };
    const LONG jimin = FindPerson(L"지민");
    const LONG helene = FindPerson(L"Hélène");
    const LONG hanako = FindPerson(L"花子");
    ASSERT_GT(jimin, 0);

    // Family view, her father selected: to the pedigree the history goes;
    // the pedigree starts on the selected person.
    ASSERT_NE(FamilyView(s), nullptr);
    ShowPerson(s, jimin);
    doc->m_history = {7, 8};
    SelectBox(s, 3);
    const LONG father = FamilyView(s)->SelectedRin();
    ASSERT_GT(father, 0);
    f->SendMessage(WM_COMMAND, ID_VIEW_PEDIGREE);
    ASSERT_EQ(s.app.m_nViewType, 1);
    EXPECT_NE(PedigreeView(s), nullptr);
    EXPECT_EQ(child->GetActiveView()->GetDocument(), doc) << "the document stays";
    EXPECT_TRUE(doc->m_history.empty());
    EXPECT_EQ(PrimaryOf(s), father) << "the pedigree starts on the selected person";
    EXPECT_EQ(menuTexts(), strings(IDS_MENU_FAMILY, IDS_MENU_PEDIGREE, IDS_MENU_LIST_AT_ROOT));
    EXPECT_EQ(s.app.m_nViewSync, 1);

    // Pedigree box 6 (her mother's mother) to the family view: boxes 0 and
    // 2 join the history, in this order.
    ShowPerson(s, jimin);
    ASSERT_EQ(PedigreeView(s)->m_data.Rin(6), hanako);
    SelectBox(s, 6);
    f->SendMessage(WM_COMMAND, ID_VIEW_FAMILY);
    ASSERT_EQ(s.app.m_nViewType, 0);
    ASSERT_NE(FamilyView(s), nullptr);
    EXPECT_EQ(doc->m_history, (std::vector<LONG>{jimin, helene}));
    EXPECT_EQ(doc->m_nLayoutSuppression, 0);
    EXPECT_EQ(menuTexts(), strings(IDS_MENU_FAMILY, IDS_MENU_PEDIGREE_OF_PRIMARY, IDS_MENU_LIST));

    // Family box 0 to the list keeps the history; the list's texts.
    f->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
    ASSERT_EQ(s.app.m_nViewType, 2);
    EXPECT_EQ(doc->m_history.size(), 2u);
    EXPECT_EQ(menuTexts(), strings(IDS_MENU_FAMILY_FROM_LIST, IDS_MENU_PEDIGREE, IDS_MENU_LIST));

    // Next view three times comes back to the list; the same view again
    // does nothing.
    CView* before = child->GetActiveView();
    f->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
    EXPECT_EQ(child->GetActiveView(), before);
    const int order[] = {0, 1, 2};
    for (int type : order) {
        f->SendMessage(WM_COMMAND, ID_NEXT_VIEW);
        EXPECT_EQ(s.app.m_nViewType, type);
    }
    EXPECT_TRUE(doc->m_history.empty()) << "pedigree to list clears it";

    // Make primary (32890) in the pedigree view: the path to box 0 joins
    // the history and the box's person becomes box 0.
    f->SendMessage(WM_COMMAND, ID_VIEW_PEDIGREE);
    ShowPerson(s, jimin);
    SelectBox(s, 6);
    f->SendMessage(WM_COMMAND, ID_MAKE_PRIMARY);
    uitest::Pump(50);
    EXPECT_EQ(doc->m_history, (std::vector<LONG>{jimin, helene}));
    EXPECT_EQ(PrimaryOf(s), hanako);
}

TEST(Commands, PedigreePathToRoot)
{
    // Box i's person is 100 + i; box 5 is empty.
    auto person = [](int box) { return box == 5 ? 0L : 100L + box; };
    const struct { int box; std::vector<LONG> path; } cases[] = {
        {0, {}}, {1, {100}}, {6, {100, 102}}, {30, {100, 102, 106, 114}}, {11, {100, 102}}, {31, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PedigreePathToRoot(c.box, person), c.path) << c.box;
}

// ---- Commands that change records ----------------------------------------------------------

TEST(Commands, DeleteIndividualAsksAndStopsWhenRefused)
{
    SampleApp a(IDCANCEL);
    StartedApp& s = *a.s;
    auto& boxes = a.boxes;
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    const LONG nik = FindPerson(L"Νικόλαος");
    const int individuals = K5_GetActiveRecordCount(kKindIndividual);

    // Cancel: asked with his name, his parents and his one marriage.
    ShowPerson(s, nik);
    f->SendMessage(WM_COMMAND, ID_DELETE_INDIVIDUAL);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    const std::wstring& question = boxes->Boxes()[0].text;
    EXPECT_NE(question.find(L"Νικόλαος"), std::wstring::npos) << question;
    EXPECT_NE(question.find(LoadStringText(IDS_DELETE_INDIVIDUAL_ASK)), std::wstring::npos);
    EXPECT_NE(question.find(LoadStringText(IDS_DELETE_UNLINKS_PARENTS)), std::wstring::npos);
    EXPECT_NE(question.find(L" 1 spouse"), std::wstring::npos) << question;
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), individuals);

    // The password refused (editing locked): nothing asked, nothing gone.
    s.app.m_options.SetPassword(kPassword);
    s.app.m_password.m_bDecided = 1;
    s.app.m_password.m_bUnlocked = 0;
    boxes.emplace(IDOK);
    f->SendMessage(WM_COMMAND, ID_DELETE_INDIVIDUAL);
    ASSERT_EQ(boxes->Boxes().size(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].text, LoadStringText(IDS_EDITING_LOCKED));
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), individuals);
    s.app.m_options.SetPassword(L"");

    // OK in the pedigree view on its box 0: he goes, the next individual
    // by record number is shown; his parents' family stays (it has other
    // children).
    f->SendMessage(WM_COMMAND, ID_VIEW_PEDIGREE);
    ShowPerson(s, nik);
    boxes.emplace(IDOK);
    f->SendMessage(WM_COMMAND, ID_DELETE_INDIVIDUAL);
    uitest::Pump(50);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), individuals - 1);
    EXPECT_TRUE(K5_IsRecordDeleted(kKindIndividual, nik));
    EXPECT_EQ(PrimaryOf(s), K5_GetRIN(nik, kRinIndividual, kNavThisOrNext));

    // The last individual by number: the previous one is shown.
    const LONG last = K5_GetRIN(0x7FFFFFFF, kRinIndividual, kNavThisOrPrevious);
    ShowPerson(s, last);
    f->SendMessage(WM_COMMAND, ID_DELETE_INDIVIDUAL);
    uitest::Pump(50);
    EXPECT_EQ(PrimaryOf(s), K5_GetRIN(last, kRinIndividual, kNavThisOrPrevious));
    EXPECT_LT(PrimaryOf(s), last);
}

TEST(Commands, EditCommandsOpenTheEditScreensAndTheScrapbookOfTheFamilyView)
{
    SampleApp a(IDNO);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    const LONG nik = FindPerson(L"Νικόλαος");
    ShowPerson(s, nik);
    SelectBox(s, 0);
    // Each command's screen: its caption and the texts naming the person.
    // The person's own marriage names him; his parents' family does not.
    const std::wstring individualCaption = LoadStringText(IDS_FAM_EDIT_TITLE);
    struct Case { UINT command; const wchar_t* caption; int nameControl; bool namesHim; };
    const Case cases[] = {
        {ID_EDIT_INDIVIDUAL, individualCaption.c_str(), 845, true},
        {ID_EDIT_MARRIAGE, L"Edit Marriage", 944, true},
        {ID_EDIT_PERSON_MARRIAGE, L"Edit Marriage", 944, false},
        {ID_SCRAPBOOK, L"Scrapbook", IDC_SCRAP_CAPTION, true},
    };
    for (const Case& c : cases) {
        std::wstring caption, names;
        uitest::RunSoon([&] {
            for (HWND h : uitest::ThreadDialogs()) {
                wchar_t text[128] = L"";
                GetWindowTextW(h, text, 128);
                caption = text;
                for (int id : {c.nameControl, 945}) {
                    GetDlgItemTextW(h, id, text, 128);
                    names += text;
                }
                SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
            }
        });
        s.Frame()->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(caption, c.caption) << "the screen of command " << c.command;
        EXPECT_EQ(names.find(L"Νικόλαος") != std::wstring::npos, c.namesHim) << "command " << c.command;
        EXPECT_FALSE(names.empty()) << "command " << c.command;
    }
    // Edit > Individual from the pedigree view opens the same screen, under
    // its own title (not the merge's).
    s.Frame()->SendMessage(WM_COMMAND, ID_VIEW_PEDIGREE);
    ShowPerson(s, nik);
    SelectBox(s, 0);
    std::wstring caption;
    uitest::RunSoon([&] {
        for (HWND h : uitest::ThreadDialogs()) {
            wchar_t text[128] = L"";
            GetWindowTextW(h, text, 128);
            caption = text;
            SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
        }
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_EDIT_INDIVIDUAL);
    EXPECT_EQ(caption, individualCaption) << "the pedigree view's Edit > Individual";
}

TEST(Commands, RecordChangingCommandsCheckPasswordAndReadOnlyFirst)
{
    SampleApp a(IDYES, true);
    StartedApp& s = *a.s;
    auto& boxes = a.boxes;
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(K5_GetReadOnlyState() & 1);
    // No screen of the commands may open: a dialog would be cancelled and
    // counted.
    int screens = 0;
    // Runs the command; only the one message may come.
    auto onlyMessage = [&](UINT id, UINT message) {
        boxes.emplace(IDYES);
        uitest::RunSoon([&] {
            for (HWND d : uitest::ThreadDialogs()) {
                ++screens;
                PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
            }
        });
        s.Frame()->SendMessage(WM_COMMAND, id);
        uitest::Pump(30);
        ASSERT_EQ(boxes->Boxes().size(), 1u) << id;
        EXPECT_EQ(boxes->Boxes()[0].text, LoadStringText(message)) << id;
    };
    // Adding relatives is refused before any screen, as deleting is.
    for (UINT id : {ID_CAPITALISE, ID_SEARCH_REPLACE, ID_DELETE_INDIVIDUAL, ID_ADD_FATHER, ID_ADD_MOTHER,
                    ID_ADD_SPOUSE, ID_ADD_CHILD}) {
        onlyMessage(id, IDS_FILE_READ_ONLY);
        // Editing locked: 3387 before anything else.
        s.app.m_options.SetPassword(kPassword);
        s.app.m_password.m_bDecided = 1;
        s.app.m_password.m_bUnlocked = 0;
        onlyMessage(id, IDS_EDITING_LOCKED);
        s.app.m_options.SetPassword(L"");
        s.app.m_password = CPasswordGate();
    }
    EXPECT_EQ(screens, 0);
    // The next file is writable again.
    ASSERT_EQ(s.app.SwitchToFamilyFile(CopySample(a.dir, L"other.kyv")), 1);
    EXPECT_EQ(K5_GetReadOnlyState() & 1, 0);
}

// ---- Tools ---------------------------------------------------------------------------------

TEST(Commands, ToolsOfTheTableOpenTheirScreens)
{
    SampleApp a(IDOK);
    StartedApp& s = *a.s;
    const auto& boxes = *a.boxes;
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();

    // The date calculator, the record-number dialog, the export dialog and
    // the first screen of the ordinance export are modal screens.
    const struct { UINT command; int control; } screens[] = {
        {ID_DATE_CALCULATOR, IDC_DATECALC_FIRST},
        {ID_GO_TO_RECORD, IDC_RECNUM_FIELD},
        {ID_GEDCOM_EXPORT, IDC_EXPORT_WHOLE_FILE},
        {ID_ORDINANCE_EXPORT, IDC_TEMPLE_INFO_BEFORE},
    };
    for (const auto& c : screens) {
        bool shown = false;
        uitest::RunSoon([&] {
            std::vector<HWND> dialogs = uitest::ThreadDialogs();
            ASSERT_FALSE(dialogs.empty()) << c.command;
            shown = GetDlgItem(dialogs.front(), c.control) != nullptr;
            PostMessageW(dialogs.front(), WM_COMMAND, IDCANCEL, 0);
        });
        f->SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(shown) << c.command;
    }

    // Go to a record number: the chosen person is shown, the walked path
    // forgotten.
    CJXDoc* doc = dynamic_cast<CJXDoc*>(ActiveView(s)->GetDocument());
    doc->m_history = {1, 2};
    const LONG hanako = FindPerson(L"花子");
    uitest::RunSoon([&] {
        HWND d = uitest::ThreadDialogs().front();
        SetDlgItemInt(d, IDC_RECNUM_FIELD, (UINT)hanako, FALSE);
        PostMessageW(d, WM_COMMAND, IDOK, 0);
    });
    f->SendMessage(WM_COMMAND, ID_GO_TO_RECORD);
    EXPECT_EQ(PrimaryOf(s), hanako);
    EXPECT_TRUE(doc->m_history.empty());

    // The remembered person: the start-up person, else the last one.
    const LONG jimin = FindPerson(L"지민");
    const LONG mei = FindPerson(L"美玲");
    ASSERT_NE(s.app.m_pFileSettings, nullptr);
    const struct { LONG startup, last, shown; } remembered[] = {{jimin, mei, jimin}, {0, mei, mei}};
    for (const auto& c : remembered) {
        s.app.m_pFileSettings->m_nStartupPerson = c.startup;
        s.app.m_pFileSettings->m_nLastPerson = c.last;
        doc->m_history = {1};
        f->SendMessage(WM_COMMAND, ID_GO_REMEMBERED);
        EXPECT_EQ(PrimaryOf(s), c.shown);
        EXPECT_TRUE(doc->m_history.empty());
    }

    // The marriage list: without its screen it says so; with it, the
    // husband (or the wife) of the chosen marriage is shown; a marriage
    // without partners or one that is gone is refused with its message.
    const CMarriageListDlg::Runner installed = CMarriageListDlg::SetRunner(nullptr);
    const size_t messages = boxes.Boxes().size();
    f->SendMessage(WM_COMMAND, ID_MARRIAGE_LIST);
    ASSERT_EQ(boxes.Boxes().size(), messages + 1);
    EXPECT_NE(boxes.Boxes().back().text.find(L"not built yet"), std::wstring::npos);
    static LONG s_chosen;
    CMarriageListDlg::SetRunner([](CMarriageListDlg& dlg) -> INT_PTR {
        dlg.m_nChosenMRIN = s_chosen;
        return IDOK;
    });
    const LONG empty = K5_AddRecord(kKindMarriage, 1, static_cast<CDataBaseObject*>(nullptr));
    ASSERT_GT(empty, 0);
    const LONG gone = K5_AddRecord(kKindMarriage, 1, static_cast<CDataBaseObject*>(nullptr));
    ASSERT_EQ(K5_DeleteRecord(gone, kKindMarriage), 1);
    int32_t family[3] = {};
    ASSERT_TRUE(K5_GetRelation(mei, kRelParents, 0, family));
    const struct { LONG chosen; LONG shown; UINT message; } marriages[] = {
        {family[0], family[1], 0},
        {empty, family[1], IDS_RECNUM_NO_SPOUSE},
        {gone, family[1], IDS_RECNUM_MARRIAGE_UNREADABLE},
    };
    for (const auto& c : marriages) {
        s_chosen = c.chosen;
        const size_t shownBefore = boxes.Boxes().size();
        f->SendMessage(WM_COMMAND, ID_MARRIAGE_LIST);
        EXPECT_EQ(PrimaryOf(s), c.shown) << c.chosen;
        EXPECT_EQ(boxes.Boxes().size(), shownBefore + (c.message ? 1 : 0)) << c.chosen;
    }
    CMarriageListDlg::SetRunner(installed);

    // The text viewer opens without a file.
    f->SendMessage(WM_COMMAND, ID_TEXT_VIEWER);
    EXPECT_NE(GetTextViewer(0), nullptr);
    CloseAllTextViewers();

    // The web-page dialog opens (Cancel ends it) and leaves the current
    // folder where it was.
    wchar_t before[MAX_PATH] = {}, after[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    std::wstring caption;
    uitest::RunSoon([&] {
        const std::vector<HWND> open = uitest::ThreadDialogs();
        ASSERT_FALSE(open.empty());
        wchar_t text[64] = {};
        ::GetWindowTextW(open.front(), text, 64);
        caption = text;
        ::PostMessageW(open.front(), WM_COMMAND, IDCANCEL, 0);
    });
    f->SendMessage(WM_COMMAND, ID_WEB_PAGE_EXPORT);
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(before, after);
    EXPECT_EQ(L"Web Page", caption);
}

// ---- Match and merge -------------------------------------------------------------------

// Cancels every dialog of the thread on a timer (it fires once the queue is
// empty) until none is left, for a few seconds at most.
int g_closeTurns = 0;
void CALLBACK CloseThreadDialogs(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (timer) KillTimer(nullptr, timer);
    const std::vector<HWND> dialogs = uitest::ThreadDialogs();
    for (HWND d : dialogs) PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    if (!dialogs.empty() && g_closeTurns-- > 0) SetTimer(nullptr, 0, 50, CloseThreadDialogs);
}

TEST(Commands, MatchAndMergeStartsOnTheFamilyViewsPerson)
{
    SampleApp a(IDOK);   // the backup offer is answered without a backup
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    const LONG hanako = FindPerson(L"花子");
    ASSERT_NE(hanako, (LONG)K5_GetHeaderDword730()) << "someone other than the start-up person";
    ShowPerson(s, hanako);
    // The left chooser offers the view's person; the chooser installed at
    // start-up stays in place for the command.
    static int32_t s_preset;
    s_preset = -1;
    MergeDlgUi ui = SetMergeDlgUi(MergeDlgUi());
    const MergeDlgUi installed = ui;
    ui.ChooseIndividual = [](CWnd*, int32_t preset) -> int32_t {
        s_preset = preset;
        return 0;
    };
    SetMergeDlgUi(ui);
    uitest::RunSoon([&] {
        for (HWND d : uitest::ThreadDialogs())
            if (dynamic_cast<CMergeDlg*>(CWnd::FromHandlePermanent(d)))
                SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_MG_CHOOSE_LEFT, BN_CLICKED), (LPARAM)GetDlgItem(d, IDC_MG_CHOOSE_LEFT));
        g_closeTurns = 100;
        CloseThreadDialogs(nullptr, 0, 0, 0);
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_MATCH_MERGE);
    SetMergeDlgUi(installed);
    EXPECT_EQ(s_preset, hanako);
    EXPECT_TRUE(uitest::ThreadDialogs().empty());
}

// ---- The family list -------------------------------------------------------------------

// The started sample family in the pedigree view, on 지민 as its root.
struct PedigreeOnJimin : SampleApp {
    PedigreeOnJimin() : SampleApp(IDOK)
    {
        if (!s->started || !(f = s->Frame())) return;
        f->SendMessage(WM_COMMAND, ID_VIEW_PEDIGREE);
        pedigree = PedigreeView(*s);
        doc = pedigree ? dynamic_cast<CJXDoc*>(pedigree->GetDocument()) : nullptr;
        jimin = FindPerson(L"지민");
        if (doc) ShowPerson(*s, jimin);
    }
    bool Ready() const { return doc && pedigree->RootRin() == jimin && jimin > 0; }
    CMainFrame* f = nullptr;
    CJXView* pedigree = nullptr;
    CJXDoc* doc = nullptr;
    LONG jimin = 0;
};

TEST(Commands, FamilyListJumpsToTheChosenRelative)
{
    PedigreeOnJimin a;
    ASSERT_TRUE(a.Ready());
    CMainFrame* f = a.f;
    CJXView* pedigree = a.pedigree;
    CJXDoc* doc = a.doc;
    const LONG jimin = a.jimin;
    // Picks the row of the person in s_pick from the list the command opened.
    static LONG s_pick;
    auto pick = [] {
        uitest::RunSoon([] {
            for (HWND d : uitest::ThreadDialogs()) {
                auto* dlg = dynamic_cast<CFamilyListDlg*>(CWnd::FromHandle(d));
                if (!dlg)
                    continue;
                for (size_t row = 0; row < dlg->m_rows.size(); ++row)
                    if (dlg->m_rows[row].rin == s_pick)
                        dlg->m_list.SetCurSel((int)row);
                dlg->SendMessage(WM_COMMAND, IDOK, 0);
            }
        });
    };
    // Her mother is in box 2: the path below the box joins the history.
    s_pick = pedigree->m_data.Rin(2);
    ASSERT_GT(s_pick, 0);
    doc->m_history.clear();
    pick();
    f->SendMessage(WM_COMMAND, ID_FAMILY_LIST);
    uitest::Pump(50);
    EXPECT_EQ(pedigree->RootRin(), s_pick);
    EXPECT_EQ(doc->m_history, std::vector<LONG>{jimin});
    // A sibling of the mother is not in the chart: the history goes.
    int32_t family[3] = {};
    ASSERT_TRUE(K5_GetRelation(s_pick, kRelParents, 0, family));
    std::vector<int32_t> siblings;
    K5_GetRelationList(siblings, kRelChildren, 0, family[0], 0);
    s_pick = 0;
    for (int32_t c : siblings)
        if (c != pedigree->RootRin())
            s_pick = c;
    if (s_pick > 0) {
        pick();
        f->SendMessage(WM_COMMAND, ID_FAMILY_LIST);
        uitest::Pump(50);
        EXPECT_EQ(pedigree->RootRin(), s_pick);
        EXPECT_TRUE(doc->m_history.empty());
    }
}

TEST(Commands, DeletingInThePersonPickerCutsTheHistoryAtHim)
{
    PedigreeOnJimin a;
    ASSERT_TRUE(a.Ready());
    CJXDoc* doc = a.doc;
    const LONG hanako = FindPerson(L"花子"), helene = FindPerson(L"Hélène"), nikolaos = FindPerson(L"Νικόλαος");
    ASSERT_GT(nikolaos, 0);
    doc->m_history = {hanako, nikolaos, helene};
    static LONG s_deleted;
    s_deleted = nikolaos;
    dialogwait::WhenUp(IDC_INDLIST_LOOKUP, [](HWND d) {
        auto* picker = dynamic_cast<CIndividualListWnd*>(CWnd::FromHandlePermanent(d));
        ASSERT_NE(picker, nullptr);
        uitest::ClickButton(d, IDC_INDLIST_BY_RIN);
        ::SetDlgItemTextW(d, IDC_INDLIST_LOOKUP, std::to_wstring(s_deleted).c_str());
        EXPECT_EQ(picker->CurrentRecord(), s_deleted);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDC_INDLIST_DELETE))) << "the view's picker may delete";
        uitest::ClickButton(d, IDC_INDLIST_DELETE);
        ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    });
    a.f->SendMessage(WM_COMMAND, ID_PERSON_LIST);
    uitest::Pump(50);
    EXPECT_EQ(K5_GetRIN(nikolaos, kRinIndividual, kNavExact), 0) << "deleted in the picker";
    EXPECT_EQ(doc->m_history, std::vector<LONG>{helene}) << "Back never leads to him";
    EXPECT_EQ(a.pedigree->RootRin(), a.jimin) << "the chart is loaded again on its root";

    // The list view's picker deletes too, and the list loses the line.
    a.f->SendMessage(WM_COMMAND, ID_VIEW_INDIVIDUAL_LIST);
    uitest::Pump(50);
    CView* list = ActiveView(*a.s);
    ASSERT_NE(list, nullptr);
    const LRESULT rows = ::SendMessageW(list->m_hWnd, LVM_GETITEMCOUNT, 0, 0);
    s_deleted = helene;
    dialogwait::WhenUp(IDC_INDLIST_LOOKUP, [](HWND d) {
        uitest::ClickButton(d, IDC_INDLIST_BY_RIN);
        ::SetDlgItemTextW(d, IDC_INDLIST_LOOKUP, std::to_wstring(s_deleted).c_str());
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d, IDC_INDLIST_DELETE)));
        uitest::ClickButton(d, IDC_INDLIST_DELETE);
        ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    });
    a.f->SendMessage(WM_COMMAND, ID_PERSON_LIST);
    uitest::Pump(50);
    EXPECT_EQ(K5_GetRIN(helene, kRinIndividual, kNavExact), 0);
    EXPECT_EQ(::SendMessageW(list->m_hWnd, LVM_GETITEMCOUNT, 0, 0), rows - 1) << "the list shows who is left";
}

// ---- The view menu ---------------------------------------------------------------------

namespace {

// Runs in the menu's own loop: keeps the open menu as a picture, then
// closes it.
void CALLBACK ShootMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (HWND menu = FindWindowW(L"#32768", nullptr))
        windowshot::Screenshot(menu, L"family-view-menu.png");
    EndMenu();
}

} // namespace

TEST(Commands, ViewMenuOfTheFamilyViewFollowsTheRules)
{
    SampleApp a(IDOK);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    ShowPerson(s, FindPerson(L"太郎"));
    HMENU bar = GetMenu(f->m_hWnd);
    HMENU viewMenu = nullptr;
    for (int p = 0; p < GetMenuItemCount(bar) && !viewMenu; ++p)
        if (HMENU sub = GetSubMenu(bar, p))
            if (GetMenuState(sub, ID_VIEW_FAMILY, MF_BYCOMMAND) != (UINT)-1)
                viewMenu = sub;
    ASSERT_NE(viewMenu, nullptr);

    // The menu opened from the frame, as the user opens it: its items
    // updated through the command route on the way.
    SetWindowPos(f->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    uitest::Pump(100);
    RECT r;
    GetWindowRect(f->m_hWnd, &r);
    SetTimer(nullptr, 0, 400, ShootMenu);
    TrackPopupMenu(viewMenu, TPM_LEFTALIGN | TPM_TOPALIGN, r.left + 120, r.top + 60, 0, f->m_hWnd, nullptr);
    SetWindowPos(f->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetMenuState(viewMenu, ID_VIEW_FAMILY, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), (UINT)MF_CHECKED);
    EXPECT_EQ(GetMenuState(viewMenu, ID_VIEW_PEDIGREE, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), 0u);
    EXPECT_EQ(MenuText(viewMenu, ID_VIEW_PEDIGREE), LoadStringText(IDS_MENU_PEDIGREE_OF_PRIMARY));
    EXPECT_NE(GetFileAttributesW(apptest::Artefact(L"family-view-menu.png").c_str()), INVALID_FILE_ATTRIBUTES);
}

// ---- Adding relatives ----------------------------------------------------------------------

TEST(Commands, AddRelativeRulesInBothViews)
{
    SampleApp a(IDNO);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    ASSERT_NE(FamilyView(s), nullptr);
    const UINT ids[] = {ID_ADD_FATHER, ID_ADD_MOTHER, ID_ADD_SPOUSE, ID_ADD_CHILD};
    struct Case {
        UINT view;           // the view command that shows the view first
        const char* why;
        const wchar_t* person;
        int box;
        const char* states[4];
    };
    const Case cases[] = {
        {ID_VIEW_FAMILY, "with parents, box 0", L"Νικόλαος", 0, {"d", "d", "e", "e"}},
        {ID_VIEW_FAMILY, "with parents, marriage box", L"Νικόλαος", 1, {"d", "d", "d", "e"}},
        {ID_VIEW_FAMILY, "no parents, box 0", L"Beno\u00EEt /", 0, {"e", "e", "e", "e"}},
        {ID_VIEW_FAMILY, "no parents, empty father box", L"Beno\u00EEt /", 3, {"e", "e", "d", "d"}},
        {ID_VIEW_PEDIGREE, "pedigree, a person without parents", L"Beno\u00EEt /", 0, {"e", "e", "e", "e"}},
        {ID_VIEW_PEDIGREE, "pedigree, his empty father box", L"Beno\u00EEt /", 1, {"d", "d", "d", "d"}},
        {ID_VIEW_PEDIGREE, "pedigree, a person with parents", L"Νικόλαος", 0, {"d", "d", "e", "e"}},
        {ID_VIEW_PEDIGREE, "pedigree, his father, whose parents are recorded", L"Νικόλαος", 1, {"d", "d", "e", "e"}},
    };
    for (const Case& c : cases) {
        s.Frame()->SendMessage(WM_COMMAND, c.view);
        ShowPerson(s, FindPerson(c.person));
        uitest::Pump(30);   // the pedigree view loads by a posted message
        SelectBox(s, c.box);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(UpdateState(s.Frame(), ids[i]), c.states[i]) << c.why << ": " << ids[i];
    }
}

namespace {

LONG AnyWoman()
{
    for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0; n = K5_GetRIN(n, kRinIndividual, kNavNext))
        if (K5_GetSex(n) == 'F')
            return n;
    return 0;
}

// Answers the next choice with button n, then waits for what follows.
void Answer(int n, std::function<void()> then = nullptr)
{
    screendriving::OnDialog<CChoiceDlg>([n, then](CChoiceDlg& dlg) {
        dlg.PostMessage(WM_COMMAND, IDC_CHOICE_FIRST + n);
        if (then)
            screendriving::AfterGone(dlg.m_hWnd, then);
    });
}

} // namespace

TEST(Commands, AddRelativeRoadsThatLinkNothing)
{
    SampleApp a(IDNO);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    s.app.m_options.m_nEditMarr = 0;
    ASSERT_NE(FamilyView(s), nullptr);
    const LONG oldest = FindPerson(L"Beno\u00EEt /");
    ASSERT_GT(oldest, 0);
    const int people = K5_GetActiveRecordCount(kKindIndividual), marriages = K5_GetActiveRecordCount(kKindMarriage);
    std::vector<int32_t> families;
    ASSERT_GT(K5_GetRelationList(families, kRelSpouses, 0, oldest, 0), 0);
    std::vector<int32_t> children;
    K5_GetRelationList(children, kRelChildren, 0, families[0], 0);
    const size_t childCount = children.size();

    // An existing father who fails the check (a woman): the message, and
    // no link.
    ShowPerson(s, oldest);
    a.boxes.emplace(IDOK);
    const LONG woman = AnyWoman();
    Answer(1, [woman] {
        screendriving::OnDialog<CRecordNumberDlg>([woman](CRecordNumberDlg& dlg) {
            dlg.SetDlgItemInt(IDC_RECNUM_FIELD, (UINT)woman, FALSE);
            dlg.SendMessage(WM_COMMAND, IDOK);
        });
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_ADD_FATHER);
    ASSERT_EQ(a.boxes->Boxes().size(), 1u);
    EXPECT_EQ(a.boxes->Boxes()[0].text, LoadStringText(IDS_LINK_MUST_BE_MALE));
    EXPECT_EQ(K5_HasParents(oldest), 0) << "a refused choice links nothing";
    EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), marriages);

    // A new child cancelled in his screen: no record, no link; the
    // another-child question is answered No.
    a.boxes.emplace(IDNO);
    ShowPerson(s, oldest);
    SelectBox(s, 0);
    Answer(0, [] { screendriving::OnScreen<CEditIndividualDlg>([](CEditIndividualDlg&) {}, 0, IDCANCEL); });
    s.Frame()->SendMessage(WM_COMMAND, ID_ADD_CHILD);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people) << "no empty record left";
    K5_GetRelationList(children, kRelChildren, 0, families[0], 0);
    EXPECT_EQ(children.size(), childCount);
    ASSERT_EQ(a.boxes->Boxes().size(), 1u);
    EXPECT_NE(a.boxes->Boxes()[0].text.find(L"Beno\u00EEt"), std::wstring::npos);

    // Spouse unknown: a marriage of him alone, and its screen whatever
    // EditMarr says.
    ShowPerson(s, oldest);
    SelectBox(s, 0);
    bool screen = false;
    Answer(2, [&] {
        screendriving::OnScreen<CEditMarriageDlg>([&](CEditMarriageDlg& dlg) {
            screen = true;
            EXPECT_EQ(dlg.m_pMarriage ? dlg.m_pMarriage->m_nHusband : 0, oldest);
        });
    });
    s.Frame()->SendMessage(WM_COMMAND, ID_ADD_SPOUSE);
    EXPECT_TRUE(screen);
    EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), marriages + 1);

    // Add marriage without husband or wife: Cancel in its screen removes
    // it again; deleting it in the screen removes it once.
    for (UINT button : {(UINT)IDCANCEL, (UINT)IDC_ES_DELETE_MARRIAGE}) {
        const int before = K5_GetActiveRecordCount(kKindMarriage);
        a.boxes.emplace(IDOK);
        LONG made = 0;
        Answer(2, [&] {
            Answer(2, [&] {
                screendriving::WhenDialogUp([&](HWND h) {
                    auto* dlg = dynamic_cast<CEditMarriageDlg*>(CWnd::FromHandlePermanent(h));
                    if (!dlg)
                        return false;
                    made = dlg->m_pMarriage ? dlg->m_pMarriage->GetRecordNumber() : 0;
                    dlg->SendMessage(WM_COMMAND, button);
                    return true;
                });
            });
        });
        s.Frame()->SendMessage(WM_COMMAND, ID_ADD_MARRIAGE);
        EXPECT_GT(made, 0);
        EXPECT_EQ(K5_GetActiveRecordCount(kKindMarriage), before) << button;
        EXPECT_EQ(K5_IsRecordDeleted(kKindMarriage, made), 1);
        // Its number is free once: two new marriages get two numbers.
        const LONG m1 = K5_SetRelation(oldest, 0, kRelHusband, 0), m2 = K5_SetRelation(oldest, 0, kRelHusband, 0);
        EXPECT_GT(m1, 0);
        EXPECT_NE(m1, m2);
    }
}

// Each add of a new individual cancelled in the edit screen, after a name
// was typed and the question about the change answered No, leaves the file
// as it was: no record, no number taken, no link, every byte as before.
// An empty family view in a file with people: Edit first asks whether to
// add a new individual or pick one already there; Cancel adds nobody, and
// an existing one picked by number is shown, with no record added.
TEST(Commands, EmptyFamilyViewOffersAnExistingIndividualFirst)
{
    SampleApp a(IDNO);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    CJXView2* view = FamilyView(s);
    ASSERT_NE(view, nullptr);
    const LONG picked = FindPerson(L"Beno\u00EEt /");
    ASSERT_GT(picked, 0);
    const int people = K5_GetActiveRecordCount(kKindIndividual);
    ASSERT_GE(people, 3);
    struct Step {
        const char* what;
        int answer;     // the question's answer button; -1 Cancel
        LONG shown;     // the primary individual afterwards
    } steps[] = {{"Cancel", -1, 0}, {"an existing individual", 1, picked}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        view->SendMessage(kMsgShowFamily, 0, 99999);
        ASSERT_TRUE(view->m_family.IsEmpty());
        std::wstring question;
        screendriving::OnDialog<CChoiceDlg>([&](CChoiceDlg& dlg) {
            question = (const wchar_t*)dlg.m_strQuestion;
            if (step.answer < 0)
                windowshot::Screenshot(dlg.m_hWnd, L"empty-view-choice.png");
            EXPECT_EQ(dialogwait::ItemText(dlg.m_hWnd, IDC_CHOICE_SECOND), LoadStringText(IDS_ADDREL_ANSWER_EXISTING));
            if (step.answer == 1)
                screendriving::AfterGone(dlg.m_hWnd, [picked] {
                    screendriving::OnDialog<CRecordNumberDlg>([picked](CRecordNumberDlg& number) {
                        number.SetDlgItemInt(IDC_RECNUM_FIELD, (UINT)picked, FALSE);
                        number.SendMessage(WM_COMMAND, IDOK);
                    });
                });
            dlg.PostMessage(WM_COMMAND, step.answer < 0 ? IDCANCEL : IDC_CHOICE_FIRST + step.answer);
        });
        // An edit screen opened without the question is closed as a failure.
        uitest::RunSoon([] {
            for (HWND h : uitest::ThreadDialogs())
                if (dynamic_cast<CEditIndividualDlg*>(CWnd::FromHandlePermanent(h))) {
                    ADD_FAILURE() << "the new individual's screen opened without the question";
                    screendriving::EndLeftOpen(h);
                }
        });
        view->SendMessage(WM_COMMAND, kCmdEdit);
        EXPECT_EQ(question, LoadStringText(IDS_FAM_ADD_TITLE)) << "the question came first";
        EXPECT_EQ(view->PrimaryRin(), step.shown);
        EXPECT_EQ(K5_GetActiveRecordCount(kKindIndividual), people) << "no record added";
    }
}

TEST(Commands, CancelledAddsLeaveTheFileAsItWas)
{
    SampleApp a(IDNO);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    s.app.m_options.m_nEditMarr = 0;
    const LONG jb = FindPerson(L"Jean-Baptiste");
    ASSERT_GT(jb, 0);
    struct Case {
        UINT view;
        UINT command;
        bool asked;   // the question of how to add comes first
    };
    const Case cases[] = {
        {ID_VIEW_FAMILY, ID_ADD_FATHER, true},    {ID_VIEW_FAMILY, ID_ADD_MOTHER, true},
        {ID_VIEW_FAMILY, ID_ADD_SPOUSE, true},    {ID_VIEW_FAMILY, ID_ADD_CHILD, true},
        {ID_VIEW_FAMILY, ID_ADD_UNRELATED, false}, {ID_VIEW_PEDIGREE, ID_ADD_FATHER, true},
        {ID_VIEW_PEDIGREE, ID_ADD_SPOUSE, true},  {ID_VIEW_PEDIGREE, ID_ADD_UNRELATED, false},
    };
    auto state = [jb] {
        std::vector<int32_t> spouses;
        K5_GetRelationList(spouses, kRelSpouses, 0, jb, 0);
        const int parentLinks = K5_GetRelationCount(jb, kRelFamilyLinks, 1);
        return std::vector<LONG>{K5_GetActiveRecordCount(kKindIndividual), K5_GetHighestRecordNumber(kKindIndividual),
                                 K5_GetActiveRecordCount(kKindMarriage), K5_GetHighestRecordNumber(kKindMarriage),
                                 (LONG)spouses.size(), K5_HasParents(jb), parentLinks};
    };
    K5_Flush();
    const std::string bytes = testpaths::ReadFileBytes(a.file);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", command " << c.command);
        s.Frame()->SendMessage(WM_COMMAND, c.view);
        ShowPerson(s, jb);
        uitest::Pump(30);
        SelectBox(s, 0);
        const std::vector<LONG> before = state();
        bool screen = false;
        auto cancelScreen = [&] {
            screendriving::OnDialog<CEditIndividualDlg>([&](CEditIndividualDlg& dlg) {
                screen = true;
                ::SetForegroundWindow(dlg.m_hWnd);
                ::SetActiveWindow(dlg.m_hWnd);
                screendriving::PumpUntil([&] { return ::GetActiveWindow() == dlg.m_hWnd; }, 5000);
                screendriving::TypeIntoField(dlg, dlg.m_person.FindNameAttribute(kNamePrimary), L"Annulé /Personne/");
                dlg.SendMessage(WM_COMMAND, IDCANCEL);   // asked about the change: No (the default answer)
                if (::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1) {
                    ADD_FAILURE() << "the screen could not be left";
                    screendriving::EndLeftOpen(dlg.m_hWnd);
                }
            });
        };
        if (c.asked)
            Answer(0, cancelScreen);
        else
            cancelScreen();
        s.Frame()->SendMessage(WM_COMMAND, c.command);
        uitest::Pump(100);
        EXPECT_TRUE(screen) << "the edit screen opened";
        EXPECT_EQ(state(), before) << "people, highest number, marriages, his links";
    }
    K5_Flush();
    EXPECT_TRUE(testpaths::ReadFileBytes(a.file) == bytes) << "the file keeps every byte";
    // The next new individual takes the number the cancelled ones had.
    const LONG highest = K5_GetHighestRecordNumber(kKindIndividual);
    const LONG next = K5_AddRecord(kKindIndividual, 1, (CDataBaseObject*)nullptr);
    EXPECT_EQ(next, highest + 1);
}

// ---- Sources and repositories ----------------------------------------------------------

TEST(Commands, SourcesAndRepositoriesOpenTheirListsOnTheDocumentsCache)
{
    SampleApp a(IDOK);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    CJXDoc* doc = dynamic_cast<CJXDoc*>(ActiveView(s)->GetDocument());
    ASSERT_NE(doc, nullptr);
    doc->m_sourceCache.Clear();

    // The source list manages (no Select button), closes with its Close
    // button and fills the document's cache.
    bool manage = false, listed = false;
    std::wstring closeText;
    uitest::RunSoon([&] {
        uitest::Pump(50);
        for (HWND d : uitest::ThreadDialogs()) {
            if (!GetDlgItem(d, IDC_SRCLIST_CAPTION)) continue;
            listed = true;
            manage = !IsWindowVisible(GetDlgItem(d, IDOK));
            closeText = dialogwait::ItemText(d, IDCANCEL);
            uitest::ClickButton(d, IDCANCEL);
        }
    });
    f->SendMessage(WM_COMMAND, ID_SOURCE_LIST);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(manage);
    EXPECT_EQ(closeText, L"Close");
    EXPECT_TRUE(doc->m_sourceCache.IsFilled()) << "kept by the document for the next opening";

    // The repository list manages too: no OK, Enter edits, Close closes.
    bool repositories = false;
    dialogwait::WhenUpAfterWork(IDC_REPLIST_NAME, [&](HWND d) {
        if (!d) {   // never came: close what is up so the command returns
            for (HWND up : uitest::ThreadDialogs()) PostMessageW(up, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        repositories = !IsWindowVisible(GetDlgItem(d, IDOK)) && dialogwait::ItemText(d, IDCANCEL) == L"Close";
        uitest::ClickButton(d, IDCANCEL);
    });
    f->SendMessage(WM_COMMAND, ID_REPOSITORY_LIST);
    EXPECT_TRUE(repositories);
}

// ---- Where dialogs open ------------------------------------------------------------------

namespace {

POINT CentreOf(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The dialog's centre lies on its owner's (a pixel of rounding either way).
void ExpectCentredOn(HWND dialog, HWND owner, const char* what)
{
    const POINT d = CentreOf(dialog), o = CentreOf(owner);
    EXPECT_NEAR(d.x, o.x, 2) << what;
    EXPECT_NEAR(d.y, o.y, 2) << what;
}

} // namespace

TEST(Commands, DialogsOpenCentredOnTheWindowThatOpenedThem)
{
    SampleApp a(IDOK);
    StartedApp& s = *a.s;
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    // The main window away from the screen's corner, as a user leaves it.
    f->ShowWindow(SW_RESTORE);
    f->SetWindowPos(nullptr, 180, 120, 700, 520, SWP_NOZORDER);

    // From the main window: Family File Information.
    bool info = false;
    uitest::RunSoon([&] {
        for (HWND d : uitest::ThreadDialogs()) {
            if (!GetDlgItem(d, IDC_FILEINFO_INDIVIDUALS)) continue;
            info = true;
            ExpectCentredOn(d, f->m_hWnd, "file information on the main window");
            RECT r;
            GetWindowRect(d, &r);
            EXPECT_GT(r.left, 180) << "not at the screen's left edge";
            PostMessageW(d, WM_COMMAND, IDOK, 0);
        }
    });
    f->SendMessage(WM_COMMAND, ID_FILE_INFORMATION);
    EXPECT_TRUE(info);

    // From a dialog: the source list opens the source editor on itself.
    bool editor = false;
    uitest::RunSoon([&] {
        for (HWND list : uitest::ThreadDialogs()) {
            if (!GetDlgItem(list, IDC_SRCLIST_CAPTION)) continue;
            ExpectCentredOn(list, f->m_hWnd, "source list on the main window");
            // Moved off the main window's centre, as a user may drag it.
            SetWindowPos(list, nullptr, 260, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            uitest::RunSoon([&, list] {
                for (HWND d : uitest::ThreadDialogs()) {
                    if (!GetDlgItem(d, IDC_SRCEDIT_TITLE)) continue;
                    editor = true;
                    ExpectCentredOn(d, list, "source editor on the source list");
                    windowshot::Screenshot({f->m_hWnd, list, d}, L"dialog-centred-on-its-owner.png");
                    PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
                }
            });
            uitest::ClickButton(list, IDC_SRCLIST_NEW);
            PostMessageW(list, WM_COMMAND, IDCANCEL, 0);
        }
    });
    f->SendMessage(WM_COMMAND, ID_SOURCE_LIST);
    EXPECT_TRUE(editor);
}

// ---- Keys on the edit screen, with the program's own message boxes -------------------------

namespace {

void PressKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// Steps run one at a time from a timer of the thread, inside whatever
// message loop is up (the screen's, a message box's), so every key goes
// the program's own way. A step returns true when done, false to be tried
// again at the next tick; a step still undone after 40 ticks fails the test
// and ends the dialogs that are up.
std::vector<std::function<bool()>> g_steps;
size_t g_step = 0;
int g_tries = 0;

void CALLBACK StepTimer(HWND, UINT, UINT_PTR, DWORD)
{
    static bool running = false;   // a step that pumps messages (a screenshot) meets later ticks
    if (running || g_step >= g_steps.size())
        return;
    running = true;
    const size_t now = g_step;
    const bool done = g_steps[now]();
    running = false;
    if (done) {
        ++g_step;
        g_tries = 0;
    } else if (++g_tries > 40) {
        ADD_FAILURE() << "step " << now << " never came true";
        g_step = g_steps.size();
        for (HWND h : uitest::ThreadDialogs())
            screendriving::EndLeftOpen(h);
    }
}

// Runs the command with the steps; true when every step ran.
bool RunWithSteps(CWnd* frame, UINT command, std::vector<std::function<bool()>> steps)
{
    g_steps = std::move(steps);
    g_step = 0;
    g_tries = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 120, StepTimer);
    frame->SendMessage(WM_COMMAND, command);
    KillTimer(nullptr, timer);
    const bool all = g_step == g_steps.size();
    g_steps.clear();
    return all;
}

CEditIndividualDlg* UpScreen()
{
    for (HWND h : uitest::ThreadDialogs())
        if (auto* dlg = dynamic_cast<CEditIndividualDlg*>(CWnd::FromHandlePermanent(h)))
            return dlg;
    return nullptr;
}

// The program's message box that is up: its text, else empty.
HWND UpMessageBox(std::wstring& text)
{
    for (HWND h : uitest::ThreadDialogs())
        if (HWND t = GetDlgItem(h, IDC_MSGBOX_TEXT)) {
            wchar_t buffer[512] = {};
            if (GetWindowTextU(t, buffer, 512) <= 0)
                GetWindowTextW(t, buffer, 512);
            text = buffer;
            return h;
        }
    return nullptr;
}

// The window of the line's open value cell, or null when it is closed.
HWND CellWindow(CAttribute* line)
{
    CAttributeField* field = line ? line->GetControl(1) : nullptr;
    CWnd* w = field && field->IsOpen() ? field->GetWindow() : nullptr;
    return w ? w->m_hWnd : nullptr;
}

// A step that waits for the program's message box, keeps its text and
// presses the button.
std::function<bool()> AnswerBox(std::wstring& text, int button)
{
    return [&text, button] {
        HWND box = UpMessageBox(text);
        if (box)
            PostMessageW(box, WM_COMMAND, button, 0);
        return box != nullptr;
    };
}

bool FocusIn(HWND cell)
{
    HWND focus = GetFocus();
    return cell && focus && (focus == cell || IsChild(cell, focus));
}

std::wstring FocusText()
{
    wchar_t buffer[256] = {};
    if (GetWindowTextU(GetFocus(), buffer, 256) <= 0)
        GetWindowTextW(GetFocus(), buffer, 256);
    return buffer;
}

void TypeChars(const wchar_t* text)
{
    SendMessageW(GetFocus(), EM_SETSEL, 0, -1);
    for (const wchar_t* p = text; *p; ++p)
        SendMessageW(GetFocus(), WM_CHAR, *p, 1);
}

} // namespace

namespace {

// Shows Νικόλαος (born 1872, married 1898) in the family view's first box,
// for his edit screen; his record number.
LONG ShowNikolaos(StartedApp& s)
{
    const LONG nik = FindPerson(L"Νικόλαος");
    if (nik > 0) {
        ShowPerson(s, nik);
        SelectBox(s, 0);
    }
    return nik;
}

// The edit screen that is up with its birth date and place lines, once the
// screen is the active window.
struct BirthCells {
    CEditIndividualDlg* screen = nullptr;
    CAttribute* date = nullptr;
    CAttribute* place = nullptr;
    bool Up()
    {
        screen = UpScreen();
        if (!screen)
            return false;
        SetForegroundWindow(screen->m_hWnd);
        date = screen->m_person.FindDateAttribute(0, kKeyBirth);
        place = screen->m_person.FindPlaceAttribute(0, kKeyBirth);
        return date && place && GetActiveWindow() == screen->m_hWnd;
    }
};

} // namespace

// A date typed with something the program cannot read ("1901X") is
// refused in its cell, which stays open, and takes no part in the rules of
// the lifespan: the person married in 1898 hears only that the date was
// not understood, never that the birth comes after the marriage, neither on
// Tab nor on OK, which keeps the date as typed.
TEST(Commands, RefusedDateInACellIsKeptFromTheLifespanRules)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = CopySample(dir, L"family.kyv");
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    const LONG nik = ShowNikolaos(s);
    ASSERT_GT(nik, 0);

    BirthCells cells;
    CEditIndividualDlg*& screen = cells.screen;
    CAttribute*& date = cells.date;
    CAttribute*& birthPlace = cells.place;
    std::vector<std::wstring> messages;
    int ticks = 0;
    // Answers every message box that comes up within a few ticks.
    auto collectBoxes = [&] {
        std::wstring text;
        if (HWND box = UpMessageBox(text)) {
            messages.push_back(text);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            ticks = 0;
            return false;
        }
        return ++ticks >= 6;
    };
    const bool walked = RunWithSteps(s.Frame(), ID_EDIT_INDIVIDUAL, {
        [&] { return cells.Up(); },
        [&] {
            if (!screen->m_list.OpenField(1, screen->m_list.RowOfAttribute(date), TRUE) || !FocusIn(CellWindow(date)))
                return false;
            TypeChars(L"1901X");
            PressKey(VK_TAB);
            return true;
        },
        collectBoxes,
        [&] {
            EXPECT_EQ(messages.size(), 1u) << "Tab: one message";
            EXPECT_TRUE(FocusIn(CellWindow(date))) << "the refused date's cell stays open";
            EXPECT_EQ(CellWindow(birthPlace), nullptr) << "the place's cell is not opened";
            EXPECT_EQ(FocusText(), L"1901X");
            ticks = 0;
            PostMessageW(screen->m_hWnd, WM_COMMAND, IDOK, 0);
            return true;
        },
        // Runs only when OK left a message up (a rule's): it is kept.
        [&] {
            std::wstring text;
            if (HWND box = UpMessageBox(text)) {
                messages.push_back(text);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
            return true;
        },
    });
    (void)walked;   // the screen closes on OK before the last step can run
    EXPECT_EQ(UpScreen(), nullptr);
    EXPECT_EQ(messages.size(), 1u) << "one message, on Tab";
    ASSERT_GE(messages.size(), 1u);
    for (const std::wstring& m : messages) {
        const std::string said(m.begin(), m.end());
        EXPECT_NE(m.find(L"not understood"), std::wstring::npos) << "message: " << said;
        EXPECT_EQ(m.find(L"later than"), std::wstring::npos) << "a refused date is compared with no other: " << said;
    }
    CIndividual after;
    ASSERT_EQ(K5_GetRecord(nik, kKindIndividual, &after, 0, kNavExact), 1);
    EXPECT_EQ(std::wstring(after.GetBirth().FormatDate()), L"1901X") << "kept as typed";
}

// No edit is lost by a key: a date the program does not understand keeps
// the focus in its own cell with its text selected (the next Backspace
// clears the date, not the place); Cancel with a change typed into the
// open cell asks before anything is thrown away.
TEST(Commands, EditScreenKeepsEveryTypedChange)
{
    CommandsProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = CopySample(dir, L"family.kyv");
    StartedApp s(file);
    ASSERT_TRUE(s.started);
    const LONG nik = ShowNikolaos(s);
    ASSERT_GT(nik, 0);
    const std::wstring place = L"Αθήνα, Ελλάδα";

    BirthCells cells;
    CEditIndividualDlg*& screen = cells.screen;
    CAttribute*& date = cells.date;
    CAttribute*& birthPlace = cells.place;
    std::wstring message, question;
    auto screenUp = [&] { return cells.Up(); };
    auto openCell = [&](CAttribute*& line, const wchar_t* text) {
        return [&line, &screen, text] {
            if (!screen->m_list.OpenField(1, screen->m_list.RowOfAttribute(line), TRUE) || !FocusIn(CellWindow(line)))
                return false;
            TypeChars(text);
            return true;
        };
    };
    const bool walked = RunWithSteps(s.Frame(), ID_EDIT_INDIVIDUAL, {
        screenUp,
        openCell(date, L"Frühjahr der Flut"),
        [&] { PressKey(VK_TAB); return true; },
        AnswerBox(message, IDOK),   // "The date was not understood."
        [&] {
            if (UpMessageBox(message))
                return false;
            EXPECT_TRUE(FocusIn(CellWindow(date))) << "the focus stays in the date's cell";
            EXPECT_EQ(CellWindow(birthPlace), nullptr) << "the place's cell is not opened";
            DWORD from = 1, to = 0;
            SendMessageW(GetFocus(), EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
            EXPECT_EQ(from, 0u);
            EXPECT_GE(to, (DWORD)FocusText().size()) << "the typed date is selected";
            EXPECT_EQ(FocusText(), L"Frühjahr der Flut");
            windowshot::Screenshot(screen->m_hWnd, L"edit-date-not-understood.png");
            PressKey(VK_BACK);
            return true;
        },
        [&] {
            EXPECT_EQ(FocusText(), L"") << "Backspace clears the date";
            EXPECT_EQ(std::wstring(birthPlace->GetValueText()), place) << "the place is untouched";
            TypeChars(L"12 MAR 1872");
            PressKey(VK_TAB);
            return true;
        },
        [&] {   // an understood date is kept and Tab moves on, without a message
            std::wstring none;
            EXPECT_EQ(UpMessageBox(none), nullptr) << none;
            return CellWindow(date) == nullptr && !FocusIn(CellWindow(date));
        },
        [&] { PostMessageW(screen->m_hWnd, WM_COMMAND, IDCANCEL, 0); return true; },
        AnswerBox(question, IDNO),
    });
    EXPECT_TRUE(walked);
    EXPECT_NE(message.find(L"not understood"), std::wstring::npos) << "message: " << message;
    EXPECT_EQ(question, LoadStringText(IDS_SAVE_TEXT_CHANGES));

    // A new screen: only the open cell holds a change when Cancel comes.
    question.clear();
    const bool cancelled = RunWithSteps(s.Frame(), ID_EDIT_INDIVIDUAL, {
        screenUp,
        [&] {   // the open name box stays within its own line, clear of the sex line below
            CAttribute* name = screen->m_person.FindNameAttribute(kNamePrimary);
            const int row = screen->m_list.RowOfAttribute(name);
            if (!name || row < 0 || !screen->m_list.OpenField(1, row, TRUE) || !CellWindow(name))
                return false;
            RECT box, next;
            GetWindowRect(CellWindow(name), &box);
            ListView_GetItemRect(screen->m_list.m_hWnd, row + 1, &next, LVIR_BOUNDS);
            MapWindowPoints(screen->m_list.m_hWnd, nullptr, (POINT*)&next, 2);
            EXPECT_LE(box.bottom, next.top) << "the name box reaches into the next line";
            windowshot::Screenshot(screen->m_hWnd, L"edit-name-box.png");
            screen->m_list.CloseCurrent(0, 0);
            return true;
        },
        openCell(birthPlace, L"Lyon, France"),
        [&] {
            EXPECT_FALSE(screen->m_person.m_bChanged) << "the typed place is still only in its cell";
            PostMessageW(screen->m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        AnswerBox(question, IDNO),
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(question, LoadStringText(IDS_SAVE_TEXT_CHANGES)) << "Cancel asks for the typed place";
    CIndividual after;
    ASSERT_EQ(K5_GetRecord(nik, kKindIndividual, &after, 0, kNavExact), 1);
    EXPECT_EQ(std::wstring(after.GetBirth().GetPlace().GetText()), place) << "No keeps the file as it was";
}
