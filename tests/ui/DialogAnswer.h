// tests/ui/DialogAnswer.h
// Answers a dialog of the test's thread once it shows, as a user would,
// however the program's work before it lets messages through. A thread
// timer looks for the dialog every 50 ms of real time, so a loop that takes
// every waiting message of the thread (a progress dialog's Cancel check)
// cannot use up the wait at once, as a message that posts itself again
// would be.
#ifndef KYV_TESTS_UI_DIALOGANSWER_H
#define KYV_TESTS_UI_DIALOGANSWER_H

#include <windows.h>

#include <functional>

namespace uitest {

// From the next message loop on, looks at the visible dialogs of this
// thread (newest first) until one matches, hands it to `answer` once and
// stops; after `timeoutMs` without a match it stops unanswered.
void AnswerDialog(std::function<bool(HWND)> match, std::function<void(HWND)> answer, DWORD timeoutMs = 60000);

// Whether a dialog is the print dialog (it has the printer list).
bool IsPrintDialog(HWND dlg);

} // namespace uitest

#endif
