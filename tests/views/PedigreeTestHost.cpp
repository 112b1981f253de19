// tests/views/PedigreeTestHost.cpp
// See PedigreeTestHost.h.
#include "tests/views/PedigreeTestHost.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppServices.h"
#include "views/JXDoc.h"

namespace pedtest {

namespace {

// The five generations by box: odd boxes are fathers, even boxes mothers.
const wchar_t* const kNames[31] = {
    L"太郎 /山田/",       L"一郎 /山田/",        L"Élodie /Lefèvre/",     L"健 /山田/",
    L"花子 /佐藤/",       L"Jean-Baptiste /Lefèvre/", L"Anaïs /Dubois/",  L"清 /山田/",
    L"민지 /김/",         L"偉 /王/",            L"秀英 /李/",            L"François /Lefèvre/",
    L"Ζωή /Παπαδάκη/",    L"Пётр /Дюбуа/",       L"Анна /Смирнова/",      L"源次郎 /山田/",
    L"ウメ /鈴木/",       L"성민 /김/",           L"서연 /박/",            L"建国 /王/",
    L"美玲 /陈/",         L"志强 /李/",          L"丽华 /张/",            L"Émile /Lefèvre/",
    L"Noémie /Girard/",   L"Νικόλαος /Παπαδάκης/", L"Σοφία /Γεωργίου/",   L"Иван /Дюбуа/",
    L"Мария /Петрова/",   L"Николай /Смирнов/",  L"Ольга /Кузнецова/",
};

const wchar_t* const kPlaces[6] = {L"横浜, 神奈川, 日本", L"Lyon, Rhône, France", L"서울, 대한민국",
                                   L"Θεσσαλονίκη, Ελλάδα", L"Санкт-Петербург, Россия", L"上海, 中国"};

} // namespace

void PedigreeViewTest::SetUp()
{
    famtest::FamilyFileTest::SetUp();
    // With 1 a hover opens the compact info box; tests set 0 to keep it shut or 2 for the full
    // form.
    m_options.m_nFloaterOpt = 1;
    m_options.m_nSelectOpt = 2;
    // With no delay the hover opens the info box at once, so tests need not wait for a timer.
    m_options.m_nInfoTimeOut = 0;
    m_options.m_nAppendVal = 0;
    m_options.m_nShowORV = 0;
}

void PedigreeViewTest::TearDown()
{
    CloseFrame(m_pFrame);
    famtest::FamilyFileTest::TearDown();
}

void PedigreeViewTest::BuildFiveGenerations()
{
    for (int b = 0; b < 31; ++b) {
        // Generation g starts at box 2^g - 1: boxes 0, 1, 3, 7 and 15.
        const int generation = b == 0 ? 0 : b < 3 ? 1 : b < 7 ? 2 : b < 15 ? 3 : 4;
        // Box 22, generation 4: born 1960 - 112 - 2 = 1846, died 2030 - 112 + 1 = 1919.
        const std::wstring born = std::to_wstring(1960 - 28 * generation - b % 5);
        const std::wstring died = std::to_wstring(2030 - 28 * generation + b % 7);
        m_box[b] = Person(kNames[b], b == 0 || b % 2 ? 'M' : 'F', born.c_str(), generation ? died.c_str() : nullptr);
        CIndividual ind;
        // Person is given no places, so the stored record is read, completed and written back. A
        // failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_EQ(K5_GetRecord(m_box[b], kKindIndividual, &ind, 0, kNavExact), 1);
        // The death place lies three entries on, so it differs from the birth place: box 4 gets
        // entries 4 and 1.
        ind.GetBirth().GetPlace().SetText(kPlaces[b % 6]);
        if (generation)
            ind.GetDeath().GetPlace().SetText(kPlaces[(b + 3) % 6]);
        ASSERT_EQ(K5_UpdateRecord(m_box[b], kKindIndividual, &ind, 0), 1);
    }
    // The parents of box b sit in boxes 2b + 1 and 2b + 2, so b = 14 reaches the last two, 29 and
    // 30.
    for (int b = 0; b < 15; ++b)
        Couple(m_box[2 * b + 1], m_box[2 * b + 2], {m_box[b]});
    // Parents further back of boxes 20 and 22.
    Couple(Person(L"Wei /陈/", 'M', L"1830"), 0, {m_box[20]});
    // Box 22 gets both parents, box 20 only a father. None of these three is kept in m_box.
    Couple(Person(L"Ming /张/", 'M', L"1832"), Person(L"Lan /刘/", 'F', L"1835"), {m_box[22]});
    // The root's wife and children.
    const LONG wife = Person(L"Sofía /García/", 'F', L"1962");
    m_rootChildren = {Person(L"Ken /山田/", 'M', L"1990"), Person(L"Mia /山田/", 'F', L"1992")};
    m_rootMarriage = Couple(m_box[0], wife, {m_rootChildren[0], m_rootChildren[1]});
    CMarriage wedding;
    ASSERT_EQ(K5_GetRecord(m_rootMarriage, kKindMarriage, &wedding, 0, kNavExact), 1);
    wedding.GetMarriageEvent().GetDate().SetText(L"4 JUN 1988");
    wedding.GetMarriageEvent().GetPlace().SetText(L"Sevilla, Andalucía, España");
    ASSERT_EQ(K5_UpdateRecord(m_rootMarriage, kKindMarriage, &wedding, 0), 1);
}

void PedigreeViewTest::Open(LONG root, int width, int height)
{
    // Stored before the view exists, as nothing below hands it a root; 0 leaves the header as it
    // is.
    if (root)
        K5_SetHeaderDword730(root);
    // Keys move the real pointer: it is put away from the new window, so no
    // move over a box arrives unasked.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    m_pDoc = new CJXDoc;
    m_pFrame = new famtest::RecordingFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CJXView);
    context.m_pCurrentDoc = m_pDoc;
    RECT r = {0, 0, width, height};
    ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // width and height mean the client area: the adjusted rectangle starts at negative
    // coordinates, so the differences give the outer size.
    ASSERT_TRUE(m_pFrame->Create(nullptr, L"Stammbaum", WS_OVERLAPPEDWINDOW,
                                 CRect(0, 0, r.right - r.left, r.bottom - r.top), nullptr, nullptr, 0, &context));
    // Runs the view's initial update and makes it the active view, which the next line relies on.
    m_pFrame->InitialUpdateFrame(m_pDoc, TRUE);
    m_pView = dynamic_cast<CJXView*>(m_pFrame->GetActiveView());
    ASSERT_NE(m_pView, nullptr);
    m_app.m_pMainWnd = m_pFrame;
    SetMainFrame(m_pFrame);
    m_pView->SetFocus();
    Settle();
}

void PedigreeViewTest::Settle()
{
    uitest::Pump(30);
    if (m_pFrame)
        m_pFrame->UpdateWindow();
}

void PedigreeViewTest::KeyUp(UINT vk)
{
    // Sent straight to the view, whichever window has the focus. No WM_CHAR goes with it, so a
    // test of Enter sends that first.
    m_pView->SendMessage(WM_KEYUP, vk, 0);
    Settle();
}

static LPARAM BoxMiddle(const CJXView& view, int box)
{
    const RECT d = view.ToDevice(PedigreeBoxRect(box));
    return MAKELPARAM((d.left + d.right) / 2, (d.top + d.bottom) / 2);
}

void PedigreeViewTest::MoveOver(int box)
{
    m_pView->SendMessage(WM_MOUSEMOVE, 0, BoxMiddle(*m_pView, box));
    Settle();
}

void PedigreeViewTest::ClickBox(int box, bool doubleClick, bool ctrl)
{
    const LPARAM at = BoxMiddle(*m_pView, box);
    const WPARAM flags = MK_LBUTTON | (ctrl ? MK_CONTROL : 0);
    m_pView->SendMessage(WM_LBUTTONDOWN, flags, at);
    m_pView->SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, at);
    // Windows delivers a double-click as down, up, double-click, up, so the view handles a plain
    // click first.
    if (doubleClick) {
        m_pView->SendMessage(WM_LBUTTONDBLCLK, flags, at);
        m_pView->SendMessage(WM_LBUTTONUP, flags & ~MK_LBUTTON, at);
    }
    Settle();
}

void PedigreeViewTest::Paint()
{
    RECT client = {};
    ::GetClientRect(m_pView->m_hWnd, &client);
    m_nWidth = client.right;
    m_nHeight = client.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = m_nWidth;
    // A negative height makes row 0 the top one, as PixelAt expects.
    bi.bmiHeader.biHeight = -m_nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    RECT all = {0, 0, m_nWidth, m_nHeight};
    ::FillRect(dc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    m_pView->DrawPage(dc, m_nWidth, m_nHeight);
    ::GdiFlush();
    // The bits belong to the bitmap, so they are copied before it is deleted, and after the flush
    // that finishes pending drawing.
    m_pixels.assign((BYTE*)bits, (BYTE*)bits + (size_t)m_nWidth * m_nHeight * 4);
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}

COLORREF PedigreeViewTest::PixelAt(LONG x, LONG y) const
{
    const POINT p = m_pView->ToDevicePoint(POINT{x, y});
    // Also catches a call before the first Paint, when both sizes are 0.
    if (p.x < 0 || p.y < 0 || p.x >= m_nWidth || p.y >= m_nHeight)
        return CLR_INVALID;
    const BYTE* px = &m_pixels[((size_t)p.y * m_nWidth + p.x) * 4];
    // The bytes lie in memory as blue, green, red.
    return RGB(px[2], px[1], px[0]);
}

} // namespace pedtest
