// tests/support/MessageBoxCapture.cpp
// See MessageBoxCapture.h.
#include "tests/support/MessageBoxCapture.h"

#include "base/MessageCapture.h"

namespace testsupport {

namespace {

// The hook is a plain function, so the captured messages and answers live in file-wide state. A
// new capture clears that state and installs the hook; destroying one removes the hook but leaves
// the boxes as they are.
std::vector<CapturedBox> g_boxes;
int g_answer = IDOK;
std::vector<int> g_queued;   // answers before g_answer, first at the back

int CaptureBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    g_boxes.push_back({owner, text ? text : L"", caption ? caption : L"", type});
    if (!g_queued.empty()) {
        const int answer = g_queued.back();
        g_queued.pop_back();
        return answer;
    }
    return g_answer;
}

} // namespace

MessageBoxCapture::MessageBoxCapture(int answer)
{
    g_boxes.clear();
    g_queued.clear();
    g_answer = answer;
    SetAppMessageCapture(CaptureBox);
}

MessageBoxCapture::~MessageBoxCapture() { SetAppMessageCapture(nullptr); }

const std::vector<CapturedBox>& MessageBoxCapture::Boxes() const { return g_boxes; }

// Stored reversed, so that pop_back hands them out in order: {IDYES, IDNO} answers IDYES first.
void MessageBoxCapture::QueueAnswers(std::vector<int> answers) { g_queued.assign(answers.rbegin(), answers.rend()); }

} // namespace testsupport
