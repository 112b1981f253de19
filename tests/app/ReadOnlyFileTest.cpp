// tests/app/ReadOnlyFileTest.cpp
// A family file that can only be read, on the started program: a name
// edited on the edit screen and confirmed with OK is refused with the
// read-only message, the file keeps every byte, and after the screen is
// left the family view and the file still hold the old name. Then a table
// of the other writes a user can reach there (a marriage deleted on its
// screen, a new individual, a custom event added on the edit screen, the
// submitter changed in the Preferences): each is refused with the same
// message, what the program holds stays as the file holds it, and the
// file keeps every byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx/MDIWnd.h"
#include "afx/PropertySheet.h"
#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "edit/EditIndividualDlg.h"
#include "lang/KyvRes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/edit/ScreenDriving.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "app/MainFrame.h"
#include "edit/EditMarriageDlg.h"
#include "edit/EventTypeListDlg.h"
#include "lang/ids/app.h"
#include "views/FamilyFileSettings.h"
#include "views/FamilyView.h"
#include "exchange/GedcomImporter.h"
#include "maint/Capitalise.h"
#include "maint/MergePair.h"
#include "media/MediaItems.h"
#include "search/SearchReplace.h"
#include "lang/ids/maint.h"
#include "lang/ids/search.h"
#include "db/engine/TextKeys.h"
#include "winshim/PrivateMessages.h"

using namespace screendriving;

namespace {

// A read-only copy of the sample family in a scratch folder, on a scratch
// profile; its bytes as copied. Made writable again at the end.
struct ReadOnlyCopy {
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"read-only copy.kyv");
    std::string before;
    bool made = CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE) &&
                SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    ReadOnlyCopy() { before = testpaths::ReadFileBytes(file); }
    ~ReadOnlyCopy() { SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL); }
    bool Unchanged() const { return testpaths::ReadFileBytes(file) == before; }
};

} // namespace

TEST(ReadOnlyFile, AnEditedNameIsRefusedAndNothingChanges)
{
    ReadOnlyCopy copy;
    ASSERT_TRUE(copy.made);
    const std::wstring& file = copy.file;

    // Yes: open the read-only file when asked at start-up.
    uitest::MessageBoxCapture boxes(IDYES);
    {
        apptest::StartedApp s(file);
        ASSERT_TRUE(s.started);
        ASSERT_EQ(K5_GetReadOnlyState() & 1, 1) << "the copy opened for reading only";
        CMDIChildWnd* child = s.Frame()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        CView* view = child->GetActiveView();
        auto shown = [view]() -> CString {
            const CIndividual* p = reinterpret_cast<const CIndividual*>(view->SendMessage(kMsgSelectedIndividual, 1, 0));
            return p ? p->GetNameText(kNamePrimary) : CString();
        };
        const CString oldName = shown();
        ASSERT_FALSE(oldName.IsEmpty());

        size_t refusedAt = 0;
        bool stayedOpen = false;
        OnDialog<CEditIndividualDlg>([&](CEditIndividualDlg& dlg) {
            ::SetForegroundWindow(dlg.m_hWnd);
            ::SetActiveWindow(dlg.m_hWnd);
            PumpUntil([&] { return ::GetActiveWindow() == dlg.m_hWnd; }, 5000);
            TypeIntoField(dlg, dlg.m_person.FindNameAttribute(kNamePrimary), L"Changed /Name/");
            dlg.SendMessage(WM_COMMAND, IDOK);
            refusedAt = boxes.Boxes().size();
            stayedOpen = ::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1;
            // Leaving the screen: its question about the change is answered No.
            boxes.QueueAnswers({IDNO});
            dlg.SendMessage(WM_COMMAND, IDCANCEL);
            if (::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1) {
                ADD_FAILURE() << "the screen could not be left";
                EndLeftOpen(dlg.m_hWnd);
            }
        });
        s.Frame()->SendMessage(WM_COMMAND, ID_EDIT_INDIVIDUAL);

        ASSERT_GE(refusedAt, 1u) << "OK showed a message";
        EXPECT_EQ(boxes.Boxes()[refusedAt - 1].text, LoadStringText(IDS_FILE_READ_ONLY));
        EXPECT_TRUE(stayedOpen) << "OK did not close the screen as if it had saved";
        uitest::Pump(100);
        EXPECT_EQ(shown(), oldName) << "the view shows the old name";
    }
    EXPECT_TRUE(copy.Unchanged()) << "the file keeps every byte";
}

namespace {

// What a case reads of the program's state before and after: the engine's
// answers, which the views show.
struct Held {
    int people, marriages, events;
    LONG highestPerson;
    std::wstring submitter;
    bool operator==(const Held& o) const
    {
        return people == o.people && marriages == o.marriages && events == o.events &&
               highestPerson == o.highestPerson && submitter == o.submitter;
    }
};

Held ReadHeld(apptest::StartedApp& s)
{
    return {K5_GetActiveRecordCount(kKindIndividual), K5_GetActiveRecordCount(kKindMarriage), K5_GetActiveRecordCount(kKindEvent),
            K5_GetHighestRecordNumber(kKindIndividual), s.app.m_pFileSettings ? s.app.m_pFileSettings->m_submitter[0] : L"?"};
}

// Makes the screen active so typing reaches it, as in the first test.
void Activate(HWND h)
{
    ::SetForegroundWindow(h);
    ::SetActiveWindow(h);
    PumpUntil([h] { return ::GetActiveWindow() == h; }, 5000);
}

// Leaves a screen with Cancel, its question about a change answered No.
void LeaveWithCancel(CDialog& dlg, uitest::MessageBoxCapture& boxes)
{
    boxes.QueueAnswers({IDNO});
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    if (::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1) {
        ADD_FAILURE() << "the screen could not be left";
        EndLeftOpen(dlg.m_hWnd);
    }
}

struct WriteCase {
    const char* what;
    UINT command;   // sent to the main window
    // Drives the dialog the command opens up to the refused write; false
    // when the refusal closed a screen that had to stay open.
    std::function<void(uitest::MessageBoxCapture&, bool& stayedOpen)> drive;
};

} // namespace

TEST(ReadOnlyFile, EveryReachableWriteIsRefusedAndNothingChanges)
{
    ReadOnlyCopy copy;
    ASSERT_TRUE(copy.made);
    const std::wstring& file = copy.file;

    uitest::MessageBoxCapture boxes(IDYES);
    {
        apptest::StartedApp s(file);
        ASSERT_TRUE(s.started);
        ASSERT_EQ(K5_GetReadOnlyState() & 1, 1);
        CMDIChildWnd* child = s.Frame()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        auto* fam = dynamic_cast<CJXView2*>(child->GetActiveView());
        ASSERT_NE(fam, nullptr);
        // A person with a marriage, so the marriage screen has one to delete.
        for (LONG n = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext); n > 0 && !fam->m_family.m_nMarriage; n = K5_GetRIN(n, kRinIndividual, kNavNext))
            fam->ShowIndividual(n);
        const LONG marriage = fam->m_family.m_nMarriage;
        ASSERT_GT(marriage, 0);

        const WriteCase cases[] = {
            {"a marriage deleted on its screen", ID_EDIT_MARRIAGE,
             [&](uitest::MessageBoxCapture& b, bool& open) {
                 OnDialog<CEditMarriageDlg>([&](CEditMarriageDlg& dlg) {
                     dlg.SendMessage(WM_COMMAND, IDC_ES_DELETE_MARRIAGE);
                     open = ::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1;
                     if (open)
                         LeaveWithCancel(dlg, b);
                 });
             }},
            {"a new individual confirmed with OK", ID_ADD_UNRELATED,
             [&](uitest::MessageBoxCapture& b, bool& open) {
                 OnDialog<CEditIndividualDlg>([&](CEditIndividualDlg& dlg) {
                     Activate(dlg.m_hWnd);
                     TypeIntoField(dlg, dlg.m_person.FindNameAttribute(kNamePrimary), L"Nouvelle /Personne/");
                     dlg.SendMessage(WM_COMMAND, IDOK);
                     open = ::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1;
                     if (open)
                         LeaveWithCancel(dlg, b);
                 });
             }},
            {"a custom event added on the edit screen", ID_EDIT_INDIVIDUAL,
             [&](uitest::MessageBoxCapture& b, bool& open) {
                 OnDialog<CEditIndividualDlg>([&](CEditIndividualDlg& dlg) {
                     Activate(dlg.m_hWnd);
                     // A list of event types opening (modal) would be
                     // ended here as a failure.
                     uitest::RunSoon([] {
                         for (HWND h : uitest::ThreadDialogs())
                             if (dynamic_cast<CEventTypeListDlg*>(CWnd::FromHandlePermanent(h))) {
                                 ADD_FAILURE() << "the event-type list opened";
                                 EndLeftOpen(h);
                             }
                     });
                     dlg.SendMessage(WM_COMMAND, ID_ES_ADD_EVENT);
                     open = ::IsWindow(dlg.m_hWnd) && dlg.GetModalResult() == -1;
                     if (open)
                         LeaveWithCancel(dlg, b);
                 });
             }},
            {"the submitter changed in the Preferences", ID_PREFERENCES,
             [&](uitest::MessageBoxCapture&, bool& open) {
                 open = true;   // the sheet closes with OK: only its message counts
                 WhenDialogUp([](HWND sheet) {
                     if (!::SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0))
                         return false;
                     ::SendMessageW(sheet, PSM_SETCURSEL, 3, 0);   // general, family file, names, submitter
                     HWND page = (HWND)::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
                     ::SetDlgItemTextW(page, 1000, L"Someone Else");
                     ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
                     // A sheet that refuses OK keeps its modal loop open:
                     // it is ended here, so the case fails instead of hanging.
                     uitest::RunSoon([sheet] {
                         if (::IsWindow(sheet) && ::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) {
                             ADD_FAILURE() << "the Preferences sheet refused OK and stayed open";
                             if (auto* open = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet)))
                                 open->EndDialog(IDCANCEL);
                             else
                                 ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                         }
                     });
                     return true;
                 });
             }},
        };
        for (const WriteCase& c : cases) {
            SCOPED_TRACE(c.what);
            const Held held = ReadHeld(s);
            const size_t first = boxes.Boxes().size();
            bool stayedOpen = false;
            c.drive(boxes, stayedOpen);
            s.Frame()->SendMessage(WM_COMMAND, c.command);
            uitest::Pump(100);
            int refusals = 0;
            for (size_t i = first; i < boxes.Boxes().size(); ++i)
                refusals += boxes.Boxes()[i].text == LoadStringText(IDS_FILE_READ_ONLY) ? 1 : 0;
            EXPECT_EQ(refusals, 1) << "the read-only message, once";
            EXPECT_TRUE(stayedOpen) << "the refusal did not close the screen as if it had saved";
            EXPECT_TRUE(ReadHeld(s) == held) << "what the program holds stays as the file holds it";
            EXPECT_EQ(K5_IsRecordDeleted(kKindMarriage, marriage), 0);
        }
    }
    EXPECT_TRUE(copy.Unchanged()) << "the file keeps every byte";
}

namespace {

// Merge hooks that show the merge's message through the program's message
// route, as the merge dialog does.
struct ShownMergeHooks : IMergeHooks {
    void ShowMessage(UINT id) override { ShowMessageId(id, MB_OK | MB_ICONINFORMATION); }
};

struct ToolCase {
    const char* what;
    UINT refusal;                           // the message the user is shown; 0: the caller shows it
    std::function<std::wstring()> run;     // runs the writer; the text it reported besides a box, if any
};

} // namespace

// The tools of the maintenance, exchange, search and media layers that
// write into the open family file, each run on a read-only copy of the
// sample family: each says why it wrote nothing, what the engine answers
// stays as it was, and the file keeps every byte.
TEST(ReadOnlyFile, EveryToolThatWritesIsRefusedAndTheFileKeepsItsBytes)
{
    ReadOnlyCopy copy;
    ASSERT_TRUE(copy.made);
    const std::wstring& file = copy.file;

    uitest::MessageBoxCapture boxes(IDYES);
    {
        apptest::StartedApp s(file);
        ASSERT_TRUE(s.started);
        ASSERT_EQ(K5_GetReadOnlyState() & 1, 1);
        const LONG first = K5_GetRIN(0L, kRinIndividual, kNavThisOrNext);
        const LONG second = K5_GetRIN(first, kRinIndividual, kNavNext);
        ASSERT_GT(second, 0);
        CIndividual person;
        ASSERT_EQ(K5_LoadIndividual(first, &person, 9), 1);
        const std::string name = TextToUtf8((const wchar_t*)person.GetNameText(kNamePrimary), 1000);
        const std::wstring gedcom = copy.dir.File(L"more.ged"), returned = copy.dir.File(L"returned.oup");
        ASSERT_TRUE(testpaths::WriteFileBytes(gedcom, "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME New /Person/\r\n0 TRLR\r\n"));
        ASSERT_TRUE(testpaths::WriteFileBytes(returned, "0 HEAD\r\n1 SOUR VS Update\r\n1 CHAR UTF-8\r\n0 @R1@ ODM\r\n1 INDI\r\n2 RIN " +
                                                            std::to_string(first) + "\r\n2 NAME " + name + "\r\n2 SEX " +
                                                            std::string(1, person.GetSexLetter()) +
                                                            "\r\n2 BAPL\r\n3 DATE 12 MAR 2001\r\n0 TRLR\r\n"));
        const ToolCase cases[] = {
            {"capitalisation of names and places", IDS_CR_CAP_READ_ONLY, [] {
                 CapitaliseCommand();
                 return std::wstring();
             }},
            {"a merge of two individuals", IDS_MERGE_READ_ONLY, [&] {
                 ShownMergeHooks hooks;
                 EXPECT_EQ(MergePair(first, second, MergeSelection(), MergeOptions(), hooks), kMergeReadOnly);
                 return std::wstring();
             }},
            {"search and replace of places", IDS_REPLACE_READ_ONLY, [] {
                 CSearchReplaceJob job(kReplacePlaces, L"a", L"b", 0, 0);
                 const ReplaceOutcome o = job.Run(nullptr);
                 EXPECT_EQ(o.refused, 1);
                 return std::wstring((const wchar_t*)o.message);
             }},
            {"a GEDCOM import", IDS_FILE_READ_ONLY, [&] {
                 CGedcomImporter importer(gedcom, file, 1, 0);
                 EXPECT_EQ(importer.Run(), 0);
                 return std::wstring();
             }},
            {"returned ordinances", IDS_FILE_READ_ONLY, [&] {
                 EXPECT_EQ(ImportTempleReturnFile(returned, file, nullptr, nullptr), 0);
                 return std::wstring();
             }},
            // The scrapbook keeps its Add and OK disabled on such a file; its
            // save answers "not saved" for the scrapbook to show.
            {"a scrapbook's items saved", 0, [&] {
                 const int32_t link = GetMediaItemLink(first, kKindIndividual);
                 CMediaItem* picture = new CMediaItem;
                 picture->m_cType = 'P';
                 picture->m_path = L"portrait.jpg";
                 picture->m_title = L"Portrait";
                 EXPECT_EQ(SetMediaItems(first, picture, kKindIndividual), 0);
                 FreeMediaItemList(picture);
                 EXPECT_EQ(GetMediaItemLink(first, kKindIndividual), link);
                 return std::wstring();
             }},
        };
        for (const ToolCase& c : cases) {
            SCOPED_TRACE(c.what);
            const Held held = ReadHeld(s);
            CIndividual was;
            ASSERT_EQ(K5_LoadIndividual(first, &was, 9), 1);
            const size_t shownBefore = boxes.Boxes().size();
            const std::wstring reported = c.run();
            const std::wstring expected = LoadStringText(c.refusal);
            const bool toldInABox = boxes.Boxes().size() > shownBefore && boxes.Boxes().back().text == expected;
            if (c.refusal)
                EXPECT_TRUE(toldInABox || reported == expected) << "refused with its message";
            else
                EXPECT_EQ(boxes.Boxes().size(), shownBefore) << "no message of its own";
            EXPECT_TRUE(ReadHeld(s) == held) << "what the program holds is unchanged";
            CIndividual now;
            ASSERT_EQ(K5_LoadIndividual(first, &now, 9), 1);
            EXPECT_EQ(now.GetNameText(kNamePrimary), was.GetNameText(kNamePrimary));
            EXPECT_FALSE(now.GetBaptism().GetDate().HasValue() && !was.GetBaptism().GetDate().HasValue());
            EXPECT_TRUE(copy.Unchanged()) << "the file keeps every byte";
        }
    }
    EXPECT_TRUE(copy.Unchanged()) << "the file keeps every byte";
}
