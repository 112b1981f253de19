// tests/views/FamilyViewTestHost.h
// The family view on real windows over a family file the test writes
// through the K5_ functions: a frame that records the commands and status
// panes the view sends it, a family view host that answers the dialogs of
// later work as told and records what was asked, and helpers that press
// keys and click boxes by their logical position on the page.
#ifndef KYV_TESTS_VIEWS_FAMILYVIEWTESTHOST_H
#define KYV_TESTS_VIEWS_FAMILYVIEWTESTHOST_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "afx/FrameWnd.h"
#include "afx/WinApp.h"
#include "db/engine/FamilyFile.h"
#include "tests/support/TestPaths.h"
#include "ui/Options.h"
#include "views/FamilyView.h"
#include "views/FamilyViewHost.h"

namespace famtest {

// Records WM_COMMAND ids and the status panes (0x8064) it receives.
class RecordingFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::map<int, LPARAM> panes;   // pane -> last number
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Answers the dialogs of later work as told.
struct RecordingHost : IFamilyViewHost {
    std::vector<std::string> calls;
    int editMarriageAnswer = IDCANCEL;
    int editIndividualAnswer = IDCANCEL;
    LONG familyListAnswer = -1;   // -1: the list is not there
    LONG marriageAnswer = 0;
    int EditIndividual(CIndividual&, UINT titleId) override;
    int EditMarriage(LONG mrin) override;
    void EditNotes(LONG number, RecordKind kind) override;
    LONG ChooseFromFamilyList(LONG primary) override;
    LONG ChooseMarriage(LONG rin, LONG current) override;
};

// A family file the test writes through the K5_ functions, with the
// English library, the options record (the view colours) and the recording
// host installed; the base of the view tests.
class FamilyFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    LONG Person(const wchar_t* name, char sex, const wchar_t* birth = nullptr, const wchar_t* death = nullptr);
    LONG Couple(LONG husband, LONG wife, std::initializer_list<LONG> children = {});
    void Child(LONG marriage, LONG child);
    // Destroys the frame of the test's view (if any) and lets the window
    // messages through; the main window is forgotten.
    void CloseFrame(CFrameWnd* frame);

    CWinApp m_app{L"Family View Test"};
    testpaths::ScratchDir m_dir;
    CFamilyFile m_engine;
    COptions m_options;
    RecordingHost m_host;
    std::wstring m_path;
};

class FamilyViewTest : public FamilyFileTest {
protected:
    void TearDown() override;

    // ---- The view ----
    // Opens the view on the person (0: the file's first) in a frame of the
    // client size.
    void Open(LONG person, int width = 1000, int height = 640);
    void Key(UINT vk);
    void Char(wchar_t ch);
    // A click (or double-click) at the middle of a box, or of a child row
    // of box 5.
    void Click(int box, int row = -1, bool doubleClick = false, bool ctrl = false);
    LONG Primary() const { return m_pView->m_family.m_primary.rin; }
    bool Visible(UINT id) const;
    // Repaints the view and takes its client area from the screen.
    void CaptureClient();
    // The colour at a logical point of the page in the last capture.
    COLORREF PixelAt(LONG x, LONG y) const;
    // Pixels inside the box (repainted now) that differ from the colour.
    int InkInBox(int box, COLORREF background);

    RecordingFrame* m_pFrame = nullptr;
    CJXView2* m_pView = nullptr;
    CJXDoc* m_pDoc = nullptr;
    std::vector<BYTE> m_pixels;    // the last capture, 32 bits, top-down
    int m_nWidth = 0, m_nHeight = 0;
    POINT m_client = {};           // the client origin within the capture
};

} // namespace famtest

#endif
