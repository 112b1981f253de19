// tests/support/MessageBoxCapture.cpp
// See MessageBoxCapture.h.
#include "tests/support/MessageBoxCapture.h"

#include "base/CoreServices.h"

namespace testsupport {

namespace {

std::vector<CapturedBox> g_boxes;
int g_answer = IDOK;

int CaptureBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    g_boxes.push_back({owner, text ? text : L"", caption ? caption : L"", type});
    return g_answer;
}

} // namespace

MessageBoxCapture::MessageBoxCapture(int answer)
{
    g_boxes.clear();
    g_answer = answer;
    SetAppMessageFunction(CaptureBox);
}

MessageBoxCapture::~MessageBoxCapture() { SetAppMessageFunction(nullptr); }

const std::vector<CapturedBox>& MessageBoxCapture::Boxes() const { return g_boxes; }

} // namespace testsupport
