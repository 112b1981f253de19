// tests/support/MessageBoxCapture.h
// Captures every message of the program (the one message function of
// base/CoreServices.h, which the message box of ui/ goes through too) while
// it lives; nothing is shown and each message answers as told.
#ifndef KYV_TESTS_SUPPORT_MESSAGEBOXCAPTURE_H
#define KYV_TESTS_SUPPORT_MESSAGEBOXCAPTURE_H

#include <windows.h>
#include <string>
#include <vector>

namespace testsupport {

// One message that would have been shown.
struct CapturedBox {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

class MessageBoxCapture {
public:
    explicit MessageBoxCapture(int answer = IDOK);
    ~MessageBoxCapture();
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;
    const std::vector<CapturedBox>& Boxes() const;
    // The next messages answer these, in order; then the answer given at
    // construction again.
    void QueueAnswers(std::vector<int> answers);
};

} // namespace testsupport

#endif
