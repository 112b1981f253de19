// views/PedigreeViewDraw.cpp
// CJXView: painting the pedigree page. The page is mapped anisotropically
// onto the client area (808 x 530 logical units, y upwards), so boxes,
// lines, text and markers are drawn in the page's own units.
// Calls: the options record (colours, fonts, switches), the system's text
// output, the view tabs.
#include "views/PedigreeView.h"

#include <algorithm>

#include "afx/Gdi.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "text/NumberWords.h"
#include "text/ScriptText.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "views/JXDoc.h"
#include "views/ViewShell.h"
#include "views/ViewTabs.h"
#include "ui/DcTextWidth.h"

namespace {

// Upper limit in characters that DrawBox hands to FormatDisplayName, beside the limit in device
// pixels.
const int kNameCharLimit = 125;

const COptions& Opt() { return GetOptions(); }

// The page's mapping on a device context of the client's size.
void MapPage(HDC dc, int cx, int cy)
{
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, kPedPageWidth, kPedPageHeight, nullptr);
    ::SetViewportExtEx(dc, cx, -cy, nullptr);
    ::SetViewportOrgEx(dc, 0, cy, nullptr);
}

// The note triangle and the multimedia square at a box's top-right corner.
void DrawMarkers(HDC dc, const RECT& box, bool note, bool media, COLORREF colour)
{
    if (note) {
        scoped::Brush brush(::CreateSolidBrush(colour));
        scoped::Pen pen(::CreatePen(PS_SOLID, 1, colour));
        CSelectGuard b(dc, brush.Get());
        CSelectGuard p(dc, pen.Get());
        // The page's y axis points up, so top - 1 lies just below the box's upper edge and top - 7
        // further down. The right angle sits in the box's top-right corner.
        const POINT tri[3] = {{box.right - 9, box.top - 1}, {box.right - 2, box.top - 1}, {box.right - 2, box.top - 7}};
        ::Polygon(dc, tri, 3);
    }
    if (media) {
        RECT square = {box.right - 5, box.top - 1, box.right - 1, box.top - 4};
        // The square is converted to pixels because it is filled with the mapping switched off.
        // The y axis is flipped, so min and max put the corners in order, and the + 1 makes up for
        // the right and bottom edges that FillRect and InvertRect leave out.
        POINT pts[2] = {{square.left, square.top}, {square.right, square.bottom}};
        ::LPtoDP(dc, pts, 2);
        RECT device = {std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
                       std::max(pts[0].x, pts[1].x) + 1, std::max(pts[0].y, pts[1].y) + 1};
        // MM_TEXT alone is not enough: MapPage moved the viewport origin to the bottom of the
        // client area, so it must go back to 0,0 as well. RestoreDC brings back both.
        const int saved = ::SaveDC(dc);
        ::SetMapMode(dc, MM_TEXT);
        ::SetViewportOrgEx(dc, 0, 0, nullptr);
        // The square overlaps the triangle and would vanish in it if painted in the same colour,
        // so with a note present the pixels are inverted instead.
        if (note) {
            ::InvertRect(dc, &device);
        } else {
            scoped::Brush brush(::CreateSolidBrush(colour));
            ::FillRect(dc, &device, brush.Get());
        }
        ::RestoreDC(dc, saved);
    }
}

} // namespace

// Replaces m_font. For an empty client area it stays null, and DrawPage tries again on the next
// painting that has a real size.
void CJXView::CreateViewFont(int cx, int cy)
{
    m_font.Reset();
    if (cx <= 0 || cy <= 0)
        return;
    CString face;
    int size = 0, weight = FW_NORMAL;
    BYTE italic = 0;
    {
        scoped::WindowDc dc(m_hWnd);
        ParseFontDescription(Opt().m_fonts[kFontPedSized], face, &size, &weight, &italic, dc.Get());
    }
    LOGFONTW lf = {};
    // A negative height asks for the character height without internal leading, here in page
    // units. The value follows the client's shape, because a narrow window squeezes the page
    // sideways: 600 x 600 gives 12, while 808 x 530 gives 18 and is capped at 16.
    lf.lfHeight = -std::min(16, 12 * cx / cy);
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)(italic != 0);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    // Copies one character less than the array holds; the zeroed structure supplies the terminator
    // for a long face name.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    m_font.Reset(::CreateFontIndirectW(&lf));
}

void CJXView::OnDraw(CDC* pDC)
{
    IViewShell* shell = GetViewShell();
    // Without a shell the engine's file name decides whether a family file is open.
    if (shell ? !shell->IsFamilyFileOpen() : !K5_GetFileName())
        return;
    // Must come before DrawPage, which switches the device context to page units.
    DrawViewTabs(pDC, this, 1);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    DrawPage(pDC->m_hDC, client.right, client.bottom);
}

void CJXView::DrawPage(HDC dc, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    // The font is made on first use, so callers need not prepare it.
    if (!m_font)
        CreateViewFont(cx, cy);
    const int saved = ::SaveDC(dc);
    MapPage(dc, cx, cy);
    CSelectGuard font(dc, m_font.Get());

    // The header band with the generation numbers.
    {
        scoped::Brush band(::CreateSolidBrush(Opt().m_colors[kColorBackground]));
        const RECT r = kPedHeaderBand;
        ::FillRect(dc, &r, band.Get());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
        CJXDoc* doc = GetPedigreeDoc();
        // Each root left behind in the history moves the numbering on by one: with two entries the
        // five columns are labelled 3 to 7. Without a document they start at 1.
        const int history = doc ? (int)doc->m_history.size() : 0;
        for (int g = 1; g <= 5; ++g) {
            CString label;
            FormatOrdinalNumber(label, history + g);
            TextOutScript(dc, kPedLabelX[g - 1], kPedHeaderBand.top, nullptr, label, label.GetLength(), false);
        }
    }

    // The lines between the generations.
    scoped::Pen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    CSelectGuard keepPen(dc, pen.Get());
    for (int father = 1; father < kPedBoxCount; father += 2) {
        const RECT f = PedigreeBoxRect(father), m = PedigreeBoxRect(father + 1);
        const POINT line[4] = {{f.left, f.top - 12}, {f.left - 9, f.top - 12}, {m.left - 9, m.top - 12},
                               {m.left, m.top - 12}};
        ::Polyline(dc, line, 4);
        // Couples of the last generation also get a short stub from the bracket further left.
        if (father + 1 >= kPedFirstLastGeneration) {
            ::MoveToEx(dc, m.left - 9, m.top + 3, nullptr);
            ::LineTo(dc, m.left - 18, m.top + 3);
        }
    }

    // The boxes come after the lines, so their filled rectangles cover any part of a line that
    // reaches into them.
    for (int box = 0; box < kPedBoxCount; ++box)
        DrawBox(dc, box);
    // Cleared only after the loop, so one request refits the names in all the boxes.
    m_bRefitNames = 0;
    ::RestoreDC(dc, saved);
}

void CJXView::DrawBox(HDC dc, int box)
{
    const RECT r = PedigreeBoxRect(box);
    // Locked wins over current: a box that is both gets the system's highlight colours, not those
    // of the options.
    const bool locked = box == m_nLocked;
    const bool current = !locked && box == m_nCurrent;
    COLORREF bg, fg;
    if (locked) {
        bg = ::GetSysColor(COLOR_HIGHLIGHT);
        fg = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (current) {
        bg = Opt().m_colors[kColorSelectedNameBackground];
        fg = Opt().m_colors[kColorSelectedNameText];
    } else {
        bg = Opt().m_colors[kColorNameBackground];
        fg = Opt().m_colors[kColorNameText];
    }
    {
        scoped::Brush brush(::CreateSolidBrush(bg));
        CSelectGuard keep(dc, brush.Get());
        ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    if (locked && Opt().m_nSelectOpt == 2 && m_bViewHasFocus) {
        POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ::LPtoDP(dc, pts, 2);
        // Worked out in pixels, one pixel inside the frame, since DrawFocusRect is called with the
        // page mapping switched off.
        RECT focus = {std::min(pts[0].x, pts[1].x) + 1, std::min(pts[0].y, pts[1].y) + 1,
                      std::max(pts[0].x, pts[1].x) - 1, std::max(pts[0].y, pts[1].y) - 1};
        const int saved = ::SaveDC(dc);
        ::SetMapMode(dc, MM_TEXT);
        ::SetViewportOrgEx(dc, 0, 0, nullptr);
        ::DrawFocusRect(dc, &focus);
        ::RestoreDC(dc, saved);
    }
    const PedigreeSlot& slot = m_data.m_boxes[box];
    // An empty box keeps its frame and background but gets no text or markers.
    if (!slot.Present())
        return;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, fg);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    // The fitted name is stored with the person and used again by later paintings; it is worked
    // out anew only when it is empty or a refit was asked for.
    if (m_bRefitNames || slot.person->GetDisplayName().IsEmpty()) {
        // The text is measured in device pixels: 215 units of the page.
        POINT width[2] = {{0, 0}, {kPedNameWidth, 0}};
        ::LPtoDP(dc, width, 2);
        // Taking the difference of two converted points leaves the origin out. On a client 1616
        // pixels wide the 215 units become 430 pixels.
        slot.person->SetDisplayName(
            slot.person->FormatDisplayName(Opt().m_nAppendVal, kNameCharLimit, width[1].x - width[0].x, CDcTextWidth(dc).Get()));
    }
    const CString name = slot.person->GetDisplayName();
    // A name fitted on another device (the loader's, a printer's) may still
    // be wider here: it never runs over the box's frame.
    const RECT inside = {r.left + 1, r.top - 1, r.right - 1, r.bottom + 1};
    TextOutScript(dc, r.left + 4, r.top - 1, &inside, name, name.GetLength(), true);
    // The markers take the text colour, so they stand out from the background in each of the three
    // states, and they are painted over the end of a long name.
    DrawMarkers(dc, r, slot.hasNote, slot.hasMedia, fg);
}
