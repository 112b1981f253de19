// base/MessageCapture.h
// The capture of the program's one message function (base/CoreServices.h):
// a test hands it what would be shown and gets the answer back. It takes
// the place of the screen, not of the route:
//  (1) the installed message function (the program's message box, which
//      start-up installs) hands each message to the capture instead of
//      showing it;
//  (2) with no message function installed, ShowAppMessage hands the
//      message to the capture itself;
//  (3) null shows again.
// Calls: nothing; read by base/CoreServices.cpp and ui/MessageBox.cpp.
#ifndef KYV_BASE_MESSAGECAPTURE_H
#define KYV_BASE_MESSAGECAPTURE_H

#include "base/CoreServices.h"

// Installs the capture and returns the previous one.
AppMessageFn SetAppMessageCapture(AppMessageFn fn);
AppMessageFn GetAppMessageCapture();
// The installed message function (null when none).
AppMessageFn GetAppMessageFunction();

#endif
