// tests/app/WindowMenuTest.cpp
// The Window menu of the started program on the sample family: it lists the
// open windows, and Cascade leaves the family view laid out on its new size
// (every control inside the view) and painted again when maximised.
#include <gtest/gtest.h>

#include "afx/MDIWnd.h"
#include "lang/KyvRes.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/StartedApp.h"
#include "tests/support/ScratchProfile.h"
#include "tests/support/TestPaths.h"
#include "tests/ui/UiTestSupport.h"
#include "views/FamilyLayout.h"
#include "views/FamilyView.h"

namespace {

// The controls of the family view that are shown, each inside its client.
void ExpectControlsInside(CView* view, const char* when)
{
    RECT client;
    GetClientRect(view->m_hWnd, &client);
    int shown = 0;
    for (HWND c = GetWindow(view->m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || GetDlgCtrlID(c) < kIdFatherButton || GetDlgCtrlID(c) > kIdChildScrollBar)
            continue;
        ++shown;
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, view->m_hWnd, (POINT*)&r, 2);
        EXPECT_TRUE(r.left >= client.left && r.right <= client.right && r.top >= client.top &&
                    r.bottom <= client.bottom)
            << when << ": control " << GetDlgCtrlID(c) << " at " << r.left << "," << r.top << "-" << r.right << ","
            << r.bottom << " outside " << client.right << "x" << client.bottom;
    }
    EXPECT_GT(shown, 0) << when;
}

} // namespace

TEST(WindowMenu, ListsTheWindowsAndCascadeLaysTheFamilyViewOut)
{
    testpaths::ScratchProfile profile;
    testpaths::ScratchDir dir;
    const std::wstring file = dir.File(L"family.kyv");
    ASSERT_TRUE(CopyFileW(apptest::SampleFamilyPath().c_str(), file.c_str(), FALSE));
    uitest::MessageBoxCapture boxes(IDOK);
    apptest::StartedApp s(file);
    ASSERT_TRUE(s.started);
    CMainFrame* frame = s.Frame();
    ASSERT_NE(frame, nullptr);

    // The Window menu names the family file's window.
    HMENU windowMenu = frame->GetWindowMenuPopup(GetMenu(frame->m_hWnd));
    ASSERT_NE(windowMenu, nullptr);
    bool listed = false;
    for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(windowMenu, i, text, 128, MF_BYPOSITION);
        if (wcsstr(text, L"family.kyv"))
            listed = true;
    }
    EXPECT_TRUE(listed) << "the Window menu lists the open window";


    CView* view = s.app.CurrentTypeView();
    ASSERT_NE(dynamic_cast<CJXView2*>(view), nullptr);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE, 0);
    uitest::Pump(300);
    BOOL maximized = TRUE;
    ASSERT_NE(frame->MDIGetActive(&maximized), nullptr);
    EXPECT_FALSE(maximized);
    ExpectControlsInside(view, "cascaded");
    windowshot::Screenshot(frame->m_hWnd, L"window-cascade.png");

    // Maximised again: laid out on the whole client.
    frame->MDIMaximize(frame->MDIGetActive());
    uitest::Pump(300);
    ExpectControlsInside(view, "maximised");
    RECT client;
    GetClientRect(view->m_hWnd, &client);
    RECT father;
    GetWindowRect(GetDlgItem(view->m_hWnd, kIdFatherButton), &father);
    MapWindowPoints(nullptr, view->m_hWnd, (POINT*)&father, 2);
    EXPECT_GT(father.right, client.right * 3 / 4) << "the father's button sits at the right of the whole view";
    // The frame's title names the maximised window's family file.
    wchar_t title[256] = L"";
    GetWindowTextW(frame->m_hWnd, title, 256);
    EXPECT_NE(std::wstring(title).find(L"family"), std::wstring::npos) << "the frame title names no file";
    windowshot::Screenshot(frame->m_hWnd, L"window-maximised.png");
}
