// tests/edit/ScreenDriving.h
// Driving modal dialogs and the edit-individual screen from a test, as a
// user would: wait (bounded) for a dialog of this thread, act on it, type
// into the screen's fields, and end whatever a failed step left open so a
// failure never hangs.
#ifndef KYV_TESTS_EDIT_SCREENDRIVING_H
#define KYV_TESTS_EDIT_SCREENDRIVING_H

#include <gtest/gtest.h>

#include <functional>

#include "afx/afxwin.h"
#include "edit/AttributeFields.h"
#include "edit/EditIndividualDlg.h"
#include "edit/EditScreenDlg.h"
#include "edit/UIObject.h"
#include "lang/ids/editscreens.h"
#include "tests/ui/UiTestSupport.h"

namespace screendriving {

// Ends a dialog that a failed step left open without its confirmations
// (a changed screen would ask before Cancel), so the test fails instead of
// waiting in its modal loop.
inline void EndLeftOpen(HWND h)
{
    if (auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(h)))
        dlg->EndDialog(IDCANCEL);
    else
        PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
}

// Dispatches this thread's messages for up to `ms` or until `done` holds.
inline bool PumpUntil(std::function<bool()> done, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
    return true;
}

// Runs fn on the first dialog of this thread it accepts, from the next
// message loop; retried while none is up yet.
inline void WhenDialogUp(std::function<bool(HWND)> fn, int tries = 1000)
{
    uitest::RunSoon([fn, tries] {
        for (HWND h : uitest::ThreadDialogs())
            if (fn(h))
                return;
        if (tries > 0) {
            Sleep(20);
            WhenDialogUp(fn, tries - 1);
        } else {
            // Whatever is up is closed, so the test fails rather than hangs.
            ADD_FAILURE() << "the expected dialog never came up";
            for (HWND h : uitest::ThreadDialogs())
                EndLeftOpen(h);
        }
    });
}

// Drives an edit screen of class Dlg once it is up: `fill` works on it,
// then `button` is pressed (IDOK or IDCANCEL); the sex question (when it
// comes) is answered with the radio button `sex`.
template <class Dlg>
void OnScreen(std::function<void(Dlg&)> fill, int sex = 0, UINT button = IDOK)
{
    WhenDialogUp([fill, sex, button](HWND h) {
        auto* dlg = dynamic_cast<Dlg*>(CWnd::FromHandlePermanent(h));
        if (!dlg)
            return false;
        // The hook runs at the modal loop's first message, before the
        // screen has been activated: typing goes where the focus is, so
        // the screen is made active first.
        ::SetForegroundWindow(h);
        ::SetActiveWindow(h);
        EXPECT_TRUE(PumpUntil([h] { return ::GetActiveWindow() == h; }, 5000)) << "the screen never became active";
        fill(*dlg);
        if (sex)
            WhenDialogUp([sex](HWND q) {
                if (!GetDlgItem(q, IDC_SEX_MALE))
                    return false;
                CheckRadioButton(q, IDC_SEX_MALE, IDC_SEX_UNKNOWN, sex);
                PostMessageW(q, WM_COMMAND, IDOK, 0);
                return true;
            });
        dlg->SendMessage(WM_COMMAND, button);
        // A screen that closed leaves its loop before this runs; one that
        // stayed open (a refused entry) is ended as a failure.
        uitest::RunSoon([h] {
            if (::IsWindow(h) && ::IsWindowVisible(h)) {
                ADD_FAILURE() << "the screen stayed open";
                EndLeftOpen(h);
            }
        });
        return true;
    });
}

// The edit-individual screen, closed with OK.
inline void OnEditScreen(std::function<void(CEditIndividualDlg&)> fill, int sex = 0)
{
    OnScreen<CEditIndividualDlg>(fill, sex);
}

// Opens a field of the screen's list as a click would, replaces its text by
// typing into the window that has the focus (the field's own text box), and
// leaves the field keeping the value.
inline void TypeIntoField(CEditScreenDlg& dlg, CAttribute* field, const wchar_t* text, CString* before = nullptr)
{
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(dlg.m_list.OpenField(1, dlg.m_list.RowOfAttribute(field), TRUE));
    ASSERT_TRUE(field->GetControl(1) && field->GetControl(1)->GetWindow());
    CWnd* box = field->GetControl(1)->GetWindow();
    const HWND focus = ::GetFocus();
    ASSERT_TRUE(focus == box->m_hWnd || ::IsChild(box->m_hWnd, focus));
    if (before)
        box->GetWindowText(*before);   // what the field showed when it opened
    SendMessageW(focus, EM_SETSEL, 0, -1);
    for (const wchar_t* p = text; *p; ++p)
        SendMessageW(focus, WM_CHAR, *p, 1);
    CString shown;
    box->GetWindowText(shown);
    EXPECT_EQ(shown, CString(text));
    ASSERT_TRUE(dlg.m_list.CloseCurrent(1, 1));
}

// Fills name, birth date and birth place of the screen.
inline std::function<void(CEditIndividualDlg&)> Typing(const wchar_t* name, const wchar_t* date, const wchar_t* place)
{
    return [=](CEditIndividualDlg& dlg) {
        TypeIntoField(dlg, dlg.m_person.FindNameAttribute(kNamePrimary), name);
        TypeIntoField(dlg, dlg.m_person.FindDateAttribute(0, kKeyBirth), date);
        TypeIntoField(dlg, dlg.m_person.FindPlaceAttribute(0, kKeyBirth), place);
    };
}

// Keeps a picture of the dialog as build/artefacts/<name>.
using windowshot::Screenshot;

// Runs then() once the window is gone (bounded wait), so that the next
// step never mistakes a closing dialog for the one it waits for.
inline void AfterGone(HWND h, std::function<void()> then, int tries = 500)
{
    uitest::RunSoon([h, then, tries] {
        if (::IsWindow(h) && tries > 0) {
            Sleep(10);
            AfterGone(h, then, tries - 1);
        } else {
            then();
        }
    });
}

// Runs fn on the first dialog of class Dlg that comes up (bounded wait).
template <class Dlg>
void OnDialog(std::function<void(Dlg&)> fn)
{
    WhenDialogUp([fn](HWND h) {
        Dlg* dlg = dynamic_cast<Dlg*>(CWnd::FromHandlePermanent(h));
        if (!dlg)
            return false;
        fn(*dlg);
        return true;
    });
}

} // namespace screendriving

#endif
