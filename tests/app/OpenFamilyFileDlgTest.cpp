// tests/app/OpenFamilyFileDlgTest.cpp
// The family-file open dialog's information area: the states of a family
// file, another file, a folder and a file in use; and the dialog on the
// sample family file with its screenshot.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include "app/OpenFamilyFileDlg.h"
#include "tests/app/AppTestSupport.h"
#include "tests/dates/DateTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"

namespace {

// Selects a file in the running dialog (as a click would), checks the
// area, takes the screenshot and cancels.
void InspectThenCancel(COpenFamilyFileDlg& dlg, const std::wstring& name, std::function<void()> check, int tries = 100)
{
    // The caller schedules this before DoModal, so the window may not exist yet when it first
    // runs. It then waits 20 ms and schedules itself again with one try less, about two seconds
    // for 100 tries. name and check are captured by value because this function has returned by
    // the time they are used; dlg is captured by reference and must outlive the run.
    uitest::RunSoon([&dlg, name, check, tries] {
        if (!dlg.m_hWnd && tries > 0) {
            Sleep(20);
            InspectThenCancel(dlg, name, check, tries - 1);
            return;
        }
        // The CDM_ messages go to the common dialog's frame, the parent of the child window that
        // m_hWnd holds. The name is set in cmb13 and edt1 both, since the name field is a combo
        // box or an edit control depending on the dialog's style.
        HWND frame = GetParent(dlg.m_hWnd);
        SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, (LPARAM)name.c_str());
        SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, (LPARAM)name.c_str());
        uitest::Pump(200);
        check();
        // Posted, not sent, so that this callback has returned before the dialog ends.
        PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace

TEST(OpenFamilyFileDlg, InformationStates)
{
    const std::wstring sample = apptest::SampleFamilyPath();
    testpaths::ScratchDir dir;
    CString date, rin, mrin;
    EXPECT_EQ(ReadFamilyFileInfo(sample, date, rin, mrin), kFileInfoShown);
    EXPECT_EQ(rin, L"43");
    EXPECT_EQ(mrin, L"16");
    EXPECT_FALSE(date.IsEmpty());

    const std::wstring text = dir.File(L"notes.kyv");
    ASSERT_TRUE(testpaths::WriteFileBytes(text, "not a family file"));
    EXPECT_EQ(ReadFamilyFileInfo(text, date, rin, mrin), kFileInfoUnreadable);
    // The reverse of the case before: a genuine family file under another extension.
    const std::wstring copy = dir.File(L"copy.ged");
    ASSERT_TRUE(CopyFileW(sample.c_str(), copy.c_str(), FALSE));
    EXPECT_EQ(ReadFamilyFileInfo(copy, date, rin, mrin), kFileInfoUnreadable) << "only .kyv files are read";

    // This reader accepts everything, so an unreadable state below can come only from
    // FileInfoStateFor's own look at the path.
    auto always = [](const std::wstring&) { return (int)kFileInfoShown; };
    EXPECT_EQ(FileInfoStateFor(dir.Path(), always), kFileInfoUnreadable) << "a folder";
    EXPECT_EQ(FileInfoStateFor(dir.File(L"*.kyv"), always), kFileInfoUnreadable) << "a pattern";
    EXPECT_EQ(FileInfoStateFor(dir.File(L"missing.kyv"), always), kFileInfoUnreadable);
    EXPECT_EQ(FileInfoStateFor(L"", always), kFileInfoUnreadable);

    const std::wstring locked = dir.File(L"locked.kyv");
    ASSERT_TRUE(CopyFileW(sample.c_str(), locked.c_str(), FALSE));
    // Share mode 0 refuses other opens for as long as h is held, so the read must come before
    // CloseHandle.
    HANDLE h = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadFamilyFileInfo(locked, date, rin, mrin), kFileInfoInUse);
    CloseHandle(h);
}

TEST(OpenFamilyFileDlg, ShowsTheSelectedFamilyFile)
{
    uitest::UseEnglishLibrary();
    const std::wstring sample = apptest::SampleFamilyPath();
    DateLibraryScope dates;   // the file date is written as a date
    std::wstring folder = sample.substr(0, sample.find_last_of(L'\\'));
    std::wstring shownRin, shownDate;
    bool unreadableHidden = false, searchShown = false;
    CString filter;
    filter.LoadString(9991);
    COpenFamilyFileDlg dlg(L"kyv", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    // m_ofn keeps just the pointer; folder must stay alive and unchanged until DoModal returns.
    dlg.m_ofn.lpstrInitialDir = folder.c_str();
    InspectThenCancel(dlg, sample.substr(folder.size() + 1), [&] {
        // CDN_SELCHANGE comes from the list; ask as the dialog would.
        dlg.UpdateFileInfo();
        HWND frame = GetParent(dlg.m_hWnd);
        SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        uitest::Pump(300);
        // The texts are copied out here because the controls are gone once DoModal returns.
        wchar_t text[64] = {};
        GetDlgItemTextW(dlg.m_hWnd, 1374, text, 64);
        shownRin = text;
        GetDlgItemTextW(dlg.m_hWnd, 1371, text, 64);
        shownDate = text;
        unreadableHidden = !IsWindowVisible(GetDlgItem(dlg.m_hWnd, 1382));
        searchShown = IsWindowVisible(GetDlgItem(dlg.m_hWnd, 1318)) != FALSE;
        windowshot::Screenshot(frame, L"open-family-file.png");
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shownRin, L"43");
    EXPECT_FALSE(shownDate.empty());
    EXPECT_TRUE(unreadableHidden);
    EXPECT_TRUE(searchShown) << "the disk search is offered";
}
