// tests/search/DialogTestKit.h
// Window helpers of the search layer's dialog tests: control texts,
// clicks, list lines, the newest dialog of the thread, running a modal
// dialog with a step, and screenshots kept as build artefacts.
#ifndef KYV_TESTS_SEARCH_DIALOGTESTKIT_H
#define KYV_TESTS_SEARCH_DIALOGTESTKIT_H

#include "lang/KyvRes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ColumnListBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace searchui {

inline CString Text(HWND dlg, int id)
{
    CString s;
    CWnd::FromHandle(::GetDlgItem(dlg, id))->GetWindowText(s);
    return s;
}

inline void Click(HWND dlg, int id)
{
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

inline bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }

inline std::vector<std::wstring> Lines(CColumnListBox& box)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString s;
        box.GetText(i, s);
        out.push_back((const wchar_t*)s);
    }
    return out;
}

inline std::wstring Line(CColumnListBox& box, int i)
{
    CString s;
    box.GetText(i, s);
    return (const wchar_t*)s;
}

// The newest visible dialog of the thread, once it shows (a modal dialog's
// loop may start before its window is visible); null after two seconds.
inline HWND NewestDialog()
{
    for (int i = 0; i < 100; ++i) {
        const std::vector<HWND> dialogs = uitest::ThreadDialogs();
        if (!dialogs.empty()) return dialogs.front();
        uitest::Pump(20);
    }
    return nullptr;
}

// Presses OK, then queues Cancel behind it: a dialog that refuses OK ends
// with Cancel (which the test sees in the result) instead of waiting for a
// press nobody makes; one that ended is gone before the Cancel arrives.
inline void ClickOk(HWND h)
{
    Click(h, IDOK);
    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
}

// Answers the record-number dialog that the next click opens with a number.
inline void PickRecordNumber(LONG rin)
{
    uitest::RunSoon([rin] {
        HWND picker = NewestDialog();
        ASSERT_NE(picker, nullptr);
        ::SetDlgItemTextW(picker, IDC_RECNUM_FIELD, std::to_wstring(rin).c_str());
        ClickOk(picker);
    });
}

// Runs a call object whose DoModal opens a window (the pickers); `step`
// acts on the window found open, which is cancelled afterwards if still there.
template <class Call>
INT_PTR RunCall(Call& call, std::function<void(HWND)> step)
{
    uitest::RunSoon([step] {
        HWND h = NewestDialog();
        ASSERT_NE(h, nullptr);
        step(h);
        if (::IsWindow(h)) ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
    return call.DoModal();
}

// Runs a dialog; `step` acts on the open window; a dialog still open
// afterwards is cancelled.
inline INT_PTR RunDialog(CDialog& dlg, std::function<void()> step)
{
    uitest::RunSoon([&dlg, step] {
        step();
        if (::IsWindow(dlg.m_hWnd) && ::IsWindowVisible(dlg.m_hWnd)) ::PostMessageW(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    return dlg.DoModal();
}

// Saves the window as a screenshot artefact.
using windowshot::Screenshot;

} // namespace searchui

#endif
