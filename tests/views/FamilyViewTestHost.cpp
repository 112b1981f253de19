// tests/views/FamilyViewTestHost.cpp
// See FamilyViewTestHost.h.
#include "tests/views/FamilyViewTestHost.h"

#include "afx/View.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "db/engine/K5FileHooks.h"
#include "views/JXDoc.h"
#include "winshim/PrivateMessages.h"

namespace famtest {

// Sets up what the view tests stand on: a family file written through the K5_ functions, a frame
// that logs what reaches it, and a host that answers dialogs with preset values.
// FamilyFileTest::SetUp opens the file and installs pointers to the fixture's own engine, options
// and host, and TearDown takes them back. The key, click and capture helpers go straight to
// m_pView, so Open has to run before them. Input is sent rather than posted, so the view has
// handled it when the helper returns. Colour checks read a copy of the client area drawn into
// memory.
LRESULT RecordingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means a menu, a shortcut or code sent the command. Notifications from child
    // controls carry their window handle there and stay out of the log.
    if (message == WM_COMMAND && lParam == 0)
        commands.push_back(LOWORD(wParam));
    if (message == kMsgSetStatusText && wParam >= 1 && wParam <= 4)
        panes[(int)wParam] = lParam;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

int RecordingHost::EditIndividual(CIndividual&, UINT titleId)
{
    calls.push_back("individual " + std::to_string(titleId));
    return editIndividualAnswer;
}

int RecordingHost::EditMarriage(LONG mrin)
{
    calls.push_back("marriage " + std::to_string(mrin));
    return editMarriageAnswer;
}

void RecordingHost::EditNotes(LONG number, RecordKind kind)
{
    calls.push_back("notes " + std::to_string(number) + " " + std::to_string(CodeOf(kind)));
}

LONG RecordingHost::ChooseFromFamilyList(LONG primary)
{
    calls.push_back("family list " + std::to_string(primary));
    return familyListAnswer;
}

LONG RecordingHost::ChooseMarriage(LONG rin, LONG current)
{
    calls.push_back("marriage choice " + std::to_string(rin));
    return marriageAnswer;
}

void FamilyFileTest::SetUp()
{
    uitest::UseEnglishLibrary();
    // The engine goes in before the other K5_ calls and comes out last in TearDown, so creating,
    // opening and closing the file all run on it.
    K5_SetEngine(&m_engine);
    K5_InstallFileHooks();
    m_path = m_dir.File(L"Familie Ōta-Lefèvre.kyv");
    ASSERT_EQ(K5_CreateFile(m_path.c_str()), 1);
    ASSERT_EQ(K5_OpenFileDefault(m_path.c_str()), 1);
    m_options.m_fonts[kFontPedSized] = L"Tahoma;Normal;10pt";
    m_options.m_colors[kColorBackground] = RGB(192, 192, 192);
    m_options.m_colors[kColorNameBackground] = RGB(255, 255, 240);
    m_options.m_colors[kColorNameText] = RGB(0, 0, 0);
    m_options.m_colors[kColorSelectedNameBackground] = RGB(0, 0, 128);
    m_options.m_colors[kColorSelectedNameText] = RGB(255, 255, 255);
    SetOptionsRecord(&m_options);
    SetFamilyViewHost(&m_host);
}

void FamilyFileTest::CloseFrame(CFrameWnd* frame)
{
    // The main window is forgotten first, so code that runs while the frame is being destroyed
    // cannot reach it through the application.
    SetMainFrame(nullptr);
    m_app.m_pMainWnd = nullptr;
    if (frame && frame->m_hWnd)
        frame->DestroyWindow();
    uitest::Pump(20);
}

void FamilyViewTest::TearDown()
{
    // The view closes while the file, options and host are still installed; the base class then
    // removes them.
    CloseFrame(m_pFrame);
    FamilyFileTest::TearDown();
}

void FamilyFileTest::TearDown()
{
    // These pointers lead into the fixture, which is destroyed after the test. Left in place they
    // would dangle into the next one.
    SetFamilyViewHost(nullptr);
    SetOptionsRecord(nullptr);
    K5_CloseFile(nullptr);
    K5_SetEngine(nullptr);
}

LONG FamilyFileTest::Person(const wchar_t* name, char sex, const wchar_t* birth, const wchar_t* death)
{
    CIndividual ind;
    ind.AddName(new CName(name, kNamePrimary));
    ind.GetIndividualSex().SetLetter(sex);
    if (birth)
        ind.GetBirth().GetDate().SetText(birth);
    if (death)
        ind.GetDeath().GetDate().SetText(death);
    const LONG n = K5_AddRecord(kKindIndividual, 0, &ind);
    EXPECT_GT(n, 0);
    return n;
}

LONG FamilyFileTest::Couple(LONG husband, LONG wife, std::initializer_list<LONG> children)
{
    // A husband of 0 starts the marriage from the wife alone, so Couple(0, w, {c}) gives c a
    // mother and no father.
    const LONG m = husband > 0 ? K5_SetRelation(husband, wife, kRelHusband, 0) : K5_SetRelation(wife, 0, kRelWife, 0);
    EXPECT_GT(m, 0);
    for (LONG c : children)
        Child(m, c);
    return m;
}

void FamilyFileTest::Child(LONG marriage, LONG child) { EXPECT_GT(K5_SetRelation(child, 0, kRelFather, marriage), 0); }

void FamilyViewTest::Open(LONG person, int width, int height)
{
    if (person)
        K5_SetHeaderDword730(person);
    m_pDoc = new CJXDoc;
    m_pFrame = new RecordingFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CJXView2);
    context.m_pCurrentDoc = m_pDoc;
    // The size asked for is that of the client area. Adding the borders moves left and top below
    // zero, so the window size is right - left, not right.
    RECT r = {0, 0, width, height};
    ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    ASSERT_TRUE(m_pFrame->Create(nullptr, L"Familie", WS_OVERLAPPEDWINDOW,
                                 CRect(0, 0, r.right - r.left, r.bottom - r.top), nullptr, nullptr, 0, &context));
    m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
    m_pView = dynamic_cast<CJXView2*>(m_pFrame->GetActiveView());
    ASSERT_NE(m_pView, nullptr);
    m_app.m_pMainWnd = m_pFrame;
    SetMainFrame(m_pFrame);
    m_pView->SendMessage(kMsgShowFamily, 0, 0);   // the panes reach the main window now
    m_pView->SetFocus();
    m_pFrame->UpdateWindow();
    uitest::Pump(20);
}

void FamilyViewTest::Key(UINT vk) { m_pView->SendMessage(WM_KEYDOWN, vk, 0); }

void FamilyViewTest::Char(wchar_t ch) { m_pView->SendMessage(WM_CHAR, ch, 0); }

void FamilyViewTest::Click(int box, int row, bool doubleClick, bool ctrl)
{
    // A row of 0 or more wins over the box number, which is then ignored.
    const RECT logical = row >= 0 ? FamilyChildRowRect(row) : FamilyBoxRect(box);
    const RECT device = m_pView->ToDevice(logical);
    const LPARAM at = MAKELPARAM((device.left + device.right) / 2, (device.top + device.bottom) / 2);
    const WPARAM flags = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
    m_pView->SendMessage(WM_LBUTTONDOWN, flags, at);
    m_pView->SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, at);
    // Windows sends a double-click as down, up, double-click, up, so the view has already handled
    // a single click when the double-click arrives.
    if (doubleClick) {
        m_pView->SendMessage(WM_LBUTTONDBLCLK, flags, at);
        m_pView->SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, at);
    }
}

bool FamilyViewTest::Visible(UINT id) const
{
    HWND h = ::GetDlgItem(m_pView->m_hWnd, (int)id);
    return h && ::IsWindowVisible(h);
}

// The view paints into a bitmap of its own rather than being read off the
// screen: other test programs share the display and may cover the window.
void FamilyViewTest::CaptureClient()
{
    RECT client = {};
    ::GetClientRect(m_pView->m_hWnd, &client);
    m_nWidth = client.right;
    m_nHeight = client.bottom;
    m_client = POINT{0, 0};
    m_pixels.clear();
    if (m_nWidth <= 0 || m_nHeight <= 0)
        return;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = m_nWidth;
    // A negative height makes the bitmap top-down: pixel (x, y) starts at byte (y * width + x) *
    // 4.
    bi.bmiHeader.biHeight = -m_nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    {
        CDC dc;
        dc.Attach(mem);
        // The same order as a real paint: background, then the mapping of logical to device units,
        // then the drawing in those units.
        m_pView->SendMessage(WM_ERASEBKGND, (WPARAM)mem, 0);
        m_pView->OnPrepareDC(&dc);
        m_pView->OnDraw(&dc);
        dc.Detach();
    }
    ::GdiFlush();
    // The bits belong to the bitmap, so they are copied out before it is deleted.
    const BYTE* p = static_cast<const BYTE*>(bits);
    m_pixels.assign(p, p + (size_t)m_nWidth * m_nHeight * 4);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(bmp);
}

COLORREF FamilyViewTest::PixelAt(LONG x, LONG y) const
{
    // An empty rectangle carries the point through ToDevice, which converts rectangles.
    const RECT r = m_pView->ToDevice(RECT{x, y, x, y});
    const LONG px = r.left + m_client.x, py = r.top + m_client.y;
    if (px < 0 || py < 0 || px >= m_nWidth || py >= m_nHeight)
        return CLR_INVALID;
    const BYTE* p = &m_pixels[((size_t)py * m_nWidth + px) * 4];
    // A 32-bit bitmap stores blue, green, red and an unused byte, while RGB takes red first.
    return RGB(p[2], p[1], p[0]);
}

int FamilyViewTest::InkInBox(int box, COLORREF background)
{
    CaptureClient();
    const RECT r = m_pView->ToDevice(FamilyBoxRect(box));
    int ink = 0;
    // The outer two pixels on each side are not counted, so what is drawn along the box's edge
    // does not pass for ink.
    for (LONG y = r.top + 2; y < r.bottom - 2; ++y)
        for (LONG x = r.left + 2; x < r.right - 2; ++x) {
            const LONG px = x + m_client.x, py = y + m_client.y;
            if (px < 0 || py < 0 || px >= m_nWidth || py >= m_nHeight)
                continue;
            const BYTE* p = &m_pixels[((size_t)py * m_nWidth + px) * 4];
            if (RGB(p[2], p[1], p[0]) != background)
                ++ink;
        }
    return ink;
}

} // namespace famtest
