// tests/media/ModalDriver.h
// Runs a modal dialog of the class library and drives it from inside its
// loop; whatever is still up afterwards is ended with 99, so a test never
// waits on a dialog.
#ifndef KYV_TESTS_MEDIA_MODALDRIVER_H
#define KYV_TESTS_MEDIA_MODALDRIVER_H

#include "afx/Dialog.h"
#include "tests/ui/UiTestSupport.h"

#include <functional>

namespace mediatest {

// The dialog's result; 99 when `drive` left it open.
inline int RunModal(CDialog& dlg, std::function<void(HWND)> drive)
{
    uitest::RunSoon([&dlg, drive] {
        drive(dlg.m_hWnd);
        if (dlg.GetModalResult() == -1) dlg.EndDialog(99);  // still up
    });
    return (int)dlg.DoModal();
}

} // namespace mediatest

#endif
