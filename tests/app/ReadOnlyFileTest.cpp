// tests/app/ReadOnlyFileTest.cpp
// A family file that can only be read, on the started program: a name
// edited on the edit screen and confirmed with OK is refused with the
// read-only message, the file keeps every byte, and after the screen is
// left the family view and the file still hold the old name.
#include <gtest/gtest.h>

#include <string>

#include "afx/MDIWnd.h"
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

using namespace screendriving;

TEST(ReadOnlyFile, AnEditedNameIsRefusedAndNothingChanges)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"read-only copy.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = testpaths::ReadFileBytes(file);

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
            const CIndividual* p = reinterpret_cast<const CIndividual*>(view->SendMessage(0x806E, 1, 0));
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
    EXPECT_TRUE(testpaths::ReadFileBytes(file) == before) << "the file keeps every byte";
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}
