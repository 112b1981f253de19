// winshim/TextMessages.h
// The private text messages through which the program's own controls hand
// over their UTF-16 text, and the three functions that send them.
// Invariants:
//  (1) the messages lie in the WM_APP range, so the system passes wParam and
//      lParam through untouched and no 8-bit conversion ever applies;
//  (2) sizes and lengths count UTF-16 units, terminator never counted in a
//      result; a WM_GETTEXTU answer always terminates what it writes;
//  (3) the senders do nothing but send: no handle check, no fallback, no
//      conversion. A window that does not answer gives 0 through its
//      default window procedure.
// Calls: SendMessageW only.
#ifndef KYV_WINSHIM_TEXTMESSAGES_H
#define KYV_WINSHIM_TEXTMESSAGES_H

#include <windows.h>
#include "winshim/PrivateMessages.h"

// Length of the window's text as its control reports it; 0 from a window
// that does not answer.
int GetWindowTextLengthU(HWND hwnd);
// Copies at most size - 1 units and a terminator into buffer; returns the
// number of units copied (0 from a window that does not answer, which then
// leaves the buffer as it was).
int GetWindowTextU(HWND hwnd, wchar_t* buffer, int size);
// Hands the text (null = empty) to the control; 1 from an answering
// control, 0 from any other window.
int SetWindowTextU(HWND hwnd, const wchar_t* text);

#endif
