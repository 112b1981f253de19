// tests/ui/ResizableDialogTest.cpp
// The resizable dialog on a real window: anchored controls follow the
// client size, the minimum tracking size holds, minimising moves nothing.
#include <gtest/gtest.h>

#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ResizableDialog.h"

namespace {

// The value input template made resizable: OK moves right and down, the
// field stretches to the right only (mode 1), Cancel moves down only.
class AnchoredDialog : public CResizableDialog {
public:
    AnchoredDialog() : CResizableDialog(IDD_VALUE_INPUT) {}
    // These wrappers are bound to the template's controls in OnInitDialog and released in
    // PostNcDestroy, so they hold handles only while the dialog's window lives.
    CWnd m_field, m_ok, m_cancel;
protected:
    BOOL OnInitDialog() override
    {
        CResizableDialog::OnInitDialog();
        // A modal frame cannot be dragged, so it is swapped for a sizing one. SWP_FRAMECHANGED
        // makes Windows recompute the frame, as a style change alone does not.
        ModifyStyle(DS_MODALFRAME, WS_THICKFRAME | WS_MINIMIZEBOX, SWP_FRAMECHANGED);
        m_field.Attach(::GetDlgItem(m_hWnd, IDC_VALUE_FIELD));
        m_ok.Attach(::GetDlgItem(m_hWnd, IDOK));
        m_cancel.Attach(::GetDlgItem(m_hWnd, IDCANCEL));
        // The field gets both stretch flags on purpose: the horizontal axis mode must mask the
        // downward one, which the 40 pixel height step below checks.
        AddAnchor(&m_field, kAnchorStretchRight | kAnchorStretchDown, kAnchorAxisHorizontal);
        AddAnchor(&m_ok, kAnchorMoveRight | kAnchorMoveDown, kAnchorAxisMoveOnly);
        AddAnchor(&m_cancel, kAnchorMoveDown, kAnchorAxisMoveOnly);
        AddAnchor(nullptr, kAnchorMoveDown, kAnchorAxisMoveOnly);   // ignored
        return TRUE;
    }
    void PostNcDestroy() override
    {
        // The children are destroyed before the dialog reaches this point, so the wrappers hold
        // dead handles. Detaching keeps their destructors from destroying windows that are already
        // gone.
        m_field.Detach();
        m_ok.Detach();
        m_cancel.Detach();
    }
};

CRect ChildRect(HWND dlg, int id)
{
    CRect r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // Screen coordinates become client coordinates of the dialog, so a moved dialog does not
    // change the result. The count 2 treats the rectangle as its two corner points.
    MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
    return r;
}

void Resize(HWND hwnd, int dw, int dh)
{
    CRect r;
    GetWindowRect(hwnd, &r);
    // The outer size is changed, but with an unchanged frame the client area grows by the same dw
    // and dh.
    SetWindowPos(hwnd, nullptr, 0, 0, r.Width() + dw, r.Height() + dh, SWP_NOMOVE | SWP_NOZORDER);
    uitest::Pump(20);
}

} // namespace

TEST(ResizableDialog, AnchoredControlsFollowTheClientSize)
{
    uitest::UseEnglishLibrary();
    AnchoredDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_VALUE_INPUT));
    dlg.ShowWindow(SW_SHOW);
    uitest::Pump(20);

    // The walk also proves that the null control was not stored: four AddAnchor calls leave three
    // anchors.
    int n = 0;
    for (CControlAnchor* a = dlg.GetFirstAnchor(); a; a = dlg.GetNextAnchor())
        ++n;
    EXPECT_EQ(3, n);

    CRect field0 = ChildRect(dlg, IDC_VALUE_FIELD), ok0 = ChildRect(dlg, IDOK), cancel0 = ChildRect(dlg, IDCANCEL);
    Resize(dlg, 30, 0);
    CRect field1 = ChildRect(dlg, IDC_VALUE_FIELD), ok1 = ChildRect(dlg, IDOK), cancel1 = ChildRect(dlg, IDCANCEL);
    EXPECT_EQ(ok0.left + 30, ok1.left);
    EXPECT_EQ(ok0.Size(), ok1.Size());
    EXPECT_EQ(field0.Width() + 30, field1.Width());
    EXPECT_EQ(field0.TopLeft(), field1.TopLeft());
    EXPECT_EQ(cancel0, cancel1);

    // The second step is measured against the positions after the first one, so each expectation
    // covers the 40 pixels of height alone.
    Resize(dlg, 0, 40);
    CRect field2 = ChildRect(dlg, IDC_VALUE_FIELD), ok2 = ChildRect(dlg, IDOK), cancel2 = ChildRect(dlg, IDCANCEL);
    EXPECT_EQ(field1, field2);                 // axis mode 1 never follows the height
    EXPECT_EQ(ok1.top + 40, ok2.top);
    EXPECT_EQ(cancel1.top + 40, cancel2.top);
    EXPECT_EQ(cancel1.left, cancel2.left);

    // Minimise and restore: the controls stay where they were.
    dlg.ShowWindow(SW_MINIMIZE);
    uitest::Pump(20);
    dlg.ShowWindow(SW_RESTORE);
    uitest::Pump(20);
    EXPECT_EQ(ok2, ChildRect(dlg, IDOK));
    EXPECT_EQ(field2, ChildRect(dlg, IDC_VALUE_FIELD));
    dlg.DestroyWindow();
}

TEST(ResizableDialog, MinimumTrackingSize)
{
    uitest::UseEnglishLibrary();
    AnchoredDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_VALUE_INPUT));
    // A limit applies only when both minimums are set. In the first row the drag is 150 wide, so
    // right becomes 100 + 300 = 400. In the second it is 70 high, so bottom becomes 50 + 200 =
    // 250.
    struct { int minW, minH; RECT drag; RECT expected; const char* why; } cases[] = {
        { 300, 200, { 100, 50, 250, 400 }, { 100, 50, 400, 400 }, "left edge stays, right pushed out" },
        { 300, 200, { 100, 50, 500, 120 }, { 100, 50, 500, 250 }, "bottom pushed out" },
        { 300, 0, { 100, 50, 150, 80 }, { 100, 50, 150, 80 }, "only one minimum: no limit" },
        { 0, 200, { 100, 50, 150, 80 }, { 100, 50, 150, 80 }, "only the other minimum" },
    };
    for (const auto& c : cases) {
        dlg.m_nMinWidth = c.minW;
        dlg.m_nMinHeight = c.minH;
        RECT r = c.drag;
        // The handler corrects the rectangle in place through lParam, hence the copy. Even for a
        // drag of the left edge it is the right edge that gives way.
        dlg.SendMessage(WM_SIZING, WMSZ_LEFT, (LPARAM)&r);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.why << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    dlg.DestroyWindow();
}
