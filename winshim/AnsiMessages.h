// winshim/AnsiMessages.h
// Conversion of window messages between the wide form the program's code
// speaks and the 8-bit form of windows, procedures and dialogs on the 8-bit
// path, and the bookkeeping of which window procedures are wide.
// Invariants:
//  (1) every procedure the program registers or installs (window class,
//      subclass, dialog or property page procedure) is wide: on the 8-bit
//      path the system sees a thunk instead, which converts each 8-bit
//      message to its wide form before the program's procedure gets it;
//  (2) a procedure the system hands out (a system control's, the dialog
//      manager's) is 8-bit: the layer records it when it hands it to the
//      program, and CallWindowProcW converts wide messages for it;
//  (3) a message sent to a window of this thread whose procedure is the
//      program's goes straight to that wide procedure, unconverted;
//  (4) text answers to a wide sender count UTF-16 units; list and combo
//      item texts are converted only for the system's list and combo boxes
//      that keep strings; private messages (WM_APP range and above) and
//      the rich edit control's code-page messages pass unchanged.
// Calls: the 8-bit message functions of USER32, AnsiText.
#ifndef KYV_WINSHIM_ANSIMESSAGES_H
#define KYV_WINSHIM_ANSIMESSAGES_H

#include <windows.h>
#include <commdlg.h>

namespace winshim {

// Where a converted 8-bit message goes.
struct AnsiReceiver {
    enum Kind { Send, DefProc, CallProc, DefFrame, DefMdiChild } kind;
    HWND hwnd;
    WNDPROC proc;          // CallProc only
    HWND client = nullptr;  // DefFrame only: the frame's MDI client window
    LRESULT operator()(UINT m, WPARAM w, LPARAM l) const;
};

// True for the class names of the wide rich edit controls, which read
// their text as UTF-16 (their window name at creation too) whatever the
// window's form.
bool IsWideRichEditClass(LPCSTR cls);
bool IsWideRichEditClassW(LPCWSTR cls);

// True where the window manager keeps wide text (Platform.h (4)) and the
// window is wide: a call about it takes the wide function as it is. The
// system's 8-bit windows (its dialogs on the 8-bit path) and the wide rich
// edit control, whose window the system keeps 8-bit on Windows 95/98/Me,
// keep to the 8-bit path (5).
bool TakesWide(HWND h);

// Sends a wide message to an 8-bit receiver, converting it (4).
LRESULT SendWideToAnsi(const AnsiReceiver& to, UINT m, WPARAM w, LPARAM l);

// A file dialog notification (CDN_*) in 8-bit form, while a file dialog of
// the layer runs on this thread: `out` becomes its wide form, whose record
// is the caller's own, brought up to date with the dialog's results before
// CDN_FILEOK; the file text lands in `file` (cap units). False for any
// other notification, or when no file dialog of the layer runs.
bool WideFileDialogNotify(const NMHDR* hdr, OFNOTIFYW* out, WCHAR* file, int cap);

// Delivers an 8-bit message to a wide procedure, converting it (1), and
// unpacks WideCharMessage. A file dialog notification is converted as
// WideFileDialogNotify says, so a procedure that subclasses the dialog
// reads it in the form the hook gets.
LRESULT DeliverAnsiToWide(WNDPROC proc, HWND h, UINT m, WPARAM w, LPARAM l);

// A registered message that carries a posted character message to a
// window with a wide procedure in wide form: wParam holds the character in
// its low 16 bits and the character message in its high 32 bits.
UINT WideCharMessage();

// The program's wide procedure of a window of this thread, or null (3).
WNDPROC OwnWideProc(HWND h);
// True when the window's procedure is the layer's thunk (any thread).
bool HasWideProc(HWND h);

// (2): records an 8-bit procedure handed to the program; asks whether a
// procedure is one.
void NoteAnsiProc(WNDPROC proc);
bool IsAnsiProc(WNDPROC proc);

} // namespace winshim

#endif
