// tests/ui/UiTestSupport.h
// Shared pieces of the dialog-foundation tests: the English language
// library as resource module, the captured message box and help calls, and
// a helper that runs code once a modal dialog is up.
#ifndef KYV_TESTS_UI_UITESTSUPPORT_H
#define KYV_TESTS_UI_UITESTSUPPORT_H

#include <windows.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/MessageBoxCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WindowShot.h"

class CWnd;

namespace uitest {

// Loads KyvolonEN.dll once and makes it the resource module.
void UseEnglishLibrary();

// Every message of the program captured while the object lives.
using testsupport::CapturedBox;
using testsupport::MessageBoxCapture;

// One HtmlHelp call that would have been made.
struct CapturedHelp {
    HWND caller;
    UINT command;
    std::vector<DWORD> table;   // the id pairs for the table commands, up to (0, 0)
    DWORD_PTR data;
    std::wstring file;          // the help file asked for (empty: none)
    std::wstring windowClass;   // the asking top-level window's class, when the call was made
    std::wstring window;        // its caption, or for a property sheet the page shown
};

class HelpCapture {
public:
    HelpCapture();
    ~HelpCapture();
    const std::vector<CapturedHelp>& Calls() const;
    void Clear();
};
// The id a help call asks for: its context, or the first pop-up of its table.
DWORD HelpIdOf(const CapturedHelp& call);
// Writes the calls as lines "command<TAB>id<TAB>file<TAB>window class<TAB>
// window" (the help file's check reads them, doc/check_chm.py, and matches
// each topic with the window that asked); false when the file cannot be
// written.
bool WriteHelpCalls(const std::wstring& path, const std::vector<CapturedHelp>& calls);

// Posts a message to the thread that runs `fn` from the next message loop
// (so from inside DoModal), then ends nothing by itself.
void RunSoon(std::function<void()> fn);

// Runs fn once the window object is attached to its window: a system
// dialog (the open and save dialogs) may still be starting when the first
// posted call arrives, so the call is posted again until it is.
void RunWhenAttached(::CWnd& wnd, std::function<void()> fn, int tries = 100);

// The items of the popup menu that is up, as (command id, greyed), then
// closes the menu; empty when none is up. Run it from inside the menu's
// loop (RunSoon before the menu opens).
std::vector<std::pair<UINT, bool>> ReadOpenMenu();

// Lets waiting messages through for a short while.
void Pump(int milliseconds = 50);

// A button of a dialog clicked as the mouse would: its parent is told.
void ClickButton(HWND dlg, int id);
// Selects a line of a dialog's list box as a click would (LBN_SELCHANGE).
void SelectListLine(HWND dlg, int id, int line);
// Clicks the upper (up) or lower (down) arrow of an up-down control.
void ClickUpDownArrow(HWND updown, bool up);

// The text a system control keeps of `text`: the text itself where the
// window manager keeps wide text (the NT family, Wine as Windows 98); on
// Windows 95/98/Me itself what the ANSI code page holds of it.
std::wstring SystemControlText(const std::wstring& text);

} // namespace uitest

#endif

namespace uitest {

// The visible dialog windows of this thread, newest first.
std::vector<HWND> ThreadDialogs();
// True when `h` is this thread's active window, or when this thread has no
// active window because another program on the shared display holds the
// foreground: tests run side by side, and their windows take the
// activation from each other. Another of this thread's windows being
// active is never taken.
bool ActiveUnlessElsewhere(HWND h);
// build/artefacts under the build folder (created when missing).
using testpaths::ArtefactDir;
// Number of pixels in the window's client area that differ from `background`.
int CountInkPixels(HWND hwnd, COLORREF background);

} // namespace uitest
