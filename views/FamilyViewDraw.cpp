// views/FamilyViewDraw.cpp
// CJXView2: painting the family page. Every position is a logical unit of
// the 808 x 500 page turned into client pixels by ToDevice, so text,
// lines, pictures and the child windows share one mapping.
// Calls: the options record (colours, fonts, switches), the system's text
// output, the picture layer, the view tabs.
#include "views/FamilyView.h"

#include <algorithm>

#include "afx/Gdi.h"
#include "base/ColumnPlan.h"
#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/MediaItem.h"
#include "lang/KyvRes.h"
#include "media/MediaImage.h"
#include "media/MediaItems.h"
#include "text/ScriptText.h"
#include "ui/AppServices.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "views/ViewShell.h"
#include "views/ViewTabs.h"
#include "ui/DcTextWidth.h"
#include "text/TextHelpers.h"

namespace {

// Caps names, and also the event date and place strings, which are formatted with the same limit.
const int kNameCharLimit = 128;

const COptions& Opt() { return GetOptions(); }

using texthelp::Str;   // the language library's string by id

// ExtTextOutW with ETO_OPAQUE and no characters paints just the rectangle in the background
// colour, so no brush is needed. The background colour stays set in the DC afterwards; text drawn
// later does not show it because OnDraw sets the TRANSPARENT mode.
void Fill(HDC dc, const RECT& r, COLORREF colour)
{
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// The text cut to the rectangle's width (left-aligned, or centred), through
// the program's one text path, which reaches the glyphs of other scripts
// through the face's linked fonts with their own advances.
void DrawFitted(HDC dc, const CString& text, const RECT& r, bool centre = false)
{
    DrawTextInRectScript(dc, text, r, (centre ? kScriptCenter : 0) | kScriptVCenter | kScriptEllipsis);
}

// The event's date and place, or "*" and the alternative's when the date
// of the first is empty and the alternative has one.
CString EventLine(const CKyvEvent& main, const CKyvEvent& alternative, HDC dc, int pixels)
{
    // The alternative is taken only when it has a date itself. If neither event is dated the first
    // one is formatted, so what it has without a date can still appear.
    if (!main.GetDate().HasValue() && alternative.GetDate().HasValue())
        return L"*" + alternative.FormatDateAndPlace(kNameCharLimit, CDcTextWidth(dc).Get(), pixels, 0);
    return main.FormatDateAndPlace(kNameCharLimit, CDcTextWidth(dc).Get(), pixels, 0);
}

// A child's birth date, or "*" and the christening date when the birth
// has none.
CString ChildBirthText(const CIndividual& ind)
{
    if (ind.GetBirth().GetDate().HasValue())
        return ind.GetBirth().FormatDate();
    if (ind.GetChristening().GetDate().HasValue())
        return L"*" + ind.GetChristening().FormatDate();
    // The empty text counts as zero width in PlanChildColumns, so a child with neither date does
    // not widen the birth column.
    return CString();
}

} // namespace

// Fits the five child columns to their contents and returns edges and heading centres in client
// pixels. All measuring uses the font selected in the DC, so the caller must select the text font
// first, as OnDraw does, or the widths will not match what is drawn.
CJXView2::ChildColumnEdges CJXView2::PlanChildColumns(HDC dc) const
{
    // The plan works in thousandths of an inch at the screen's resolution,
    // so the least width a giving-way name keeps is the same length as on
    // paper.
    const int dpi = std::max(1, ::GetDeviceCaps(dc, LOGPIXELSX));
    // MulDiv rounds to the nearest value: at 96 dpi, 48 pixels become 500 units, and 500 units
    // turn back into 48 pixels.
    auto units = [dpi](LONG px) { return ::MulDiv(px, 1000, dpi); };
    auto pixels = [dpi](int u) { return (LONG)::MulDiv(u, dpi, 1000); };
    const RECT list = FamilyBoxRect(kBoxChildren);
    const LONG W = list.right - list.left;
    // Turns a percentage of the list's logical width into a client x, so the designed edges follow
    // the window's scaling before they become plan units.
    auto at = [&](int percent) { return ToDevice(RECT{list.left + W * percent / 100, 0, 0, 0}).left; };
    // The designed columns (percent of the list's width); without the
    // ordinances the relationship column reaches near the list's edge.
    const bool ordinances = Opt().m_nShowORV != 0;
    // Without ordinances the last column shrinks to an empty one at 98 percent instead of being
    // dropped, so the column indexes and the fixed-size edge arrays stay valid in both cases.
    const int designed[kChildColumns][2] = {
        {0, 3}, {3, 53}, {54, 71}, {72, ordinances ? 88 : 97}, {ordinances ? 89 : 98, ordinances ? 100 : 98}};
    CListColumnPlan plan;
    for (int c = 0; c < kChildColumns; ++c)
        plan.Add(units(at(designed[c][0])), units(at(designed[c][1])), L'l', c == kChildName);
    // A text's width with a little room at each side.
    const LONG pad = std::max(2, ::MulDiv(3, dpi, 96));
    // Empty text must give 0 and not just the padding, otherwise blank cells would claim room.
    auto width = [&](const CString& text) {
        return text.IsEmpty() ? 0 : units(GetTextExtentScriptString(dc, text).cx + 2 * pad);
    };
    plan.HoldAtLeast(kChildBirth, width(Str(IDS_FAM_COLUMN_BIRTH)));
    plan.HoldAtLeast(kChildRelationship, width(Str(IDS_FAM_COLUMN_RELATIONSHIP)));
    // The ordinance column: its heading and four tab stops of 20 units.
    const LONG tab = ToDevice(RECT{20, 0, 0, 0}).left - ToDevice(RECT{0, 0, 0, 0}).left;
    if (ordinances) {
        plan.HoldAtLeast(kChildOrdinances, width(Str(IDS_FAM_COLUMN_ORDINANCES)));
        plan.HoldAtLeast(kChildOrdinances, units(4 * tab));
    }
    CDcTextWidth measure(dc);
    // Children scrolled out of sight are measured too, so the columns do not shift as the list
    // scrolls.
    for (int i = 0; i < m_family.ChildCount(); ++i) {
        const FamilyChild& c = m_family.m_children[(size_t)i];
        CString number;
        number.Format(L"%d", i + 1);
        plan.Hold(kChildNumber, width(number));
        if (c.missing || !c.person) {
            plan.Hold(kChildName, width(Str(IDS_UNKNOWN)));
            continue;
        }
        // The pixel limit of 1 << 20 is far wider than a window, so the name is measured in full,
        // up to the character limit. DrawChildren later formats it again for the width the column
        // really got.
        plan.Hold(kChildName, width(c.person->FormatDisplayName(Opt().m_nAppendVal, kNameCharLimit, 1 << 20,
                                                                measure.Get())));
        plan.Hold(kChildBirth, width(ChildBirthText(*c.person)));
        if (const UINT rel = ChildRelationshipStringId(c.fatherLetter, c.motherLetter))
            plan.Hold(kChildRelationship, width(Str(rel)));
    }
    // Fitting comes after the last width is entered, and the edges are read only after it.
    plan.Fit();
    ChildColumnEdges out;
    for (int c = 0; c < kChildColumns; ++c) {
        out.left[c] = pixels(plan.Left(c));
        out.right[c] = pixels(plan.Right(c));
    }
    // A heading keeps its place within its column as the column moves
    // (the same share of the column's width to its left), and stays over it.
    auto heading = [&](int c, LONG designedX, UINT id) {
        const LONG L = at(designed[c][0]), R = at(designed[c][1]);
        // For example, a designed column from 400 to 500 with its heading at 440, fitted to 420 to
        // 480, gives 420 + 40 * 60 / 100 = 444. The product is taken in long long so that it
        // cannot overflow, and the divisor is at least 1 because the ordinance column has no width
        // when ordinances are off.
        LONG x = out.left[c] + (LONG)((long long)(designedX - L) * (out.right[c] - out.left[c]) / std::max(1L, R - L));
        const LONG half = (LONG)GetTextExtentScriptString(dc, Str(id)).cx / 2;
        // x is the centre of the heading, so half its width is kept clear at each side. The left
        // limit is applied last and wins: a heading wider than its column starts at the column's
        // left edge and runs over on the right.
        x = std::min(x, out.right[c] - half);
        return std::max(x, out.left[c] + half);
    };
    out.birthHeading = heading(kChildBirth, ToDevice(RECT{500, 0, 0, 0}).left, IDS_FAM_COLUMN_BIRTH);
    out.relationshipHeading = heading(kChildRelationship, ToDevice(RECT{618, 0, 0, 0}).left, IDS_FAM_COLUMN_RELATIONSHIP);
    out.ordinanceHeading = heading(kChildOrdinances, ToDevice(RECT{730, 0, 0, 0}).left, IDS_FAM_COLUMN_ORDINANCES);
    out.ordinanceTab = tab;
    return out;
}

// Builds the text font from the chosen face and style but takes the height from the window, so the
// text grows and shrinks with the page.
void CJXView2::CreateTextFont()
{
    // Dropping the old font first means that an early return leaves none, and OnDraw then tries
    // again at the next paint.
    m_textFont.Reset();
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    // The height is a divisor below, and a window without height has nothing to show.
    if (client.bottom <= 0)
        return;
    CString face;
    int size = 0, weight = FW_NORMAL;
    BYTE italic = 0;
    {
        // The inner block gives the window DC back as soon as the description is parsed. The size
        // read here is not used further on.
        scoped::WindowDc dc(m_hWnd);
        ParseFontDescription(Opt().m_fonts[kFontPedSized], face, &size, &weight, &italic, dc.Get());
    }
    // -min(15, 12 * width / height) logical units, in pixels of the page's height.
    const int logical = std::min(15, 12 * (int)client.right / (int)client.bottom);
    const int pageHeight = client.bottom - client.bottom / 20;
    const int pixels = std::max(1, ::MulDiv(logical, pageHeight, kFamilyPageHeight));
    LOGFONTW lf = {};
    // A negative height asks GDI for the character height, without the internal leading that a
    // positive cell height includes.
    lf.lfHeight = -pixels;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)(italic != 0);
    lf.lfCharSet = (BYTE)Opt().m_nCharSet;
    lf.lfQuality = CLEARTYPE_QUALITY;
    // The structure was zeroed, so copying at most LF_FACESIZE - 1 characters leaves the
    // terminator in place even for a long face name.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    m_textFont.Reset(::CreateFontIndirectW(&lf));
}

// Paints the whole page in a fixed order: tabs, labels, connecting lines, boxes, then the child
// list. The child columns are planned once, after the font is selected, and shared by headings and
// rows so that both stand on the same edges.
void CJXView2::OnDraw(CDC* pDC)
{
    IViewShell* shell = GetViewShell();
    // The shell decides whether a family file is open; without a shell the engine's file name
    // does. With no file open nothing is painted, not even the tabs.
    if (shell ? !shell->IsFamilyFileOpen() : !K5_GetFileName())
        return;
    HDC dc = pDC->m_hDC;
    DrawViewTabs(pDC, this, 0);
    if (!m_textFont)
        CreateTextFont();
    CSelectGuard font(dc, m_textFont.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    const ChildColumnEdges columns = PlanChildColumns(dc);

    // Labels; the column headings stand over their measured columns.
    struct Label { UINT id; LONG x, y; bool centre; };
    // For the three column headings only y is used as it stands. Their x is replaced below by the
    // planned centre, which PlanChildColumns works out from the same 500, 618 and 730, so a change
    // here must be made there as well.
    const Label labels[] = {
        {IDS_FAM_LABEL_SPOUSE, 37, 182, false}, {IDS_FAM_LABEL_PARENTS, 425, 19, false},
        {IDS_FAM_LABEL_CHILDREN, 37, 277, false}, {IDS_FAM_COLUMN_BIRTH, 500, 277, true},
        {IDS_FAM_COLUMN_RELATIONSHIP, 618, 277, true}, {IDS_FAM_COLUMN_ORDINANCES, 730, 277, true},
    };
    for (const Label& l : labels) {
        if (l.id == IDS_FAM_COLUMN_ORDINANCES && !Opt().m_nShowORV)
            continue;
        const CString text = Str(l.id);
        // A rectangle without size carries a single point through ToDevice, which maps rectangles
        // only.
        RECT at = ToDevice(RECT{l.x, l.y, l.x, l.y});
        if (l.id == IDS_FAM_COLUMN_BIRTH)
            at.left = columns.birthHeading;
        else if (l.id == IDS_FAM_COLUMN_RELATIONSHIP)
            at.left = columns.relationshipHeading;
        else if (l.id == IDS_FAM_COLUMN_ORDINANCES)
            at.left = columns.ordinanceHeading;
        ::SetTextAlign(dc, (l.centre ? TA_CENTER : TA_LEFT) | TA_TOP);
        TextOutScript(dc, at.left, at.top, nullptr, text, text.GetLength(), false);
    }
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);

    // The lines from box 0 to the parents.
    {
        scoped::Pen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        // Declared after the pen so that it is destroyed before it: GDI does not delete a pen that
        // is still selected in a DC.
        CSelectGuard keep(dc, pen.Get());
        const RECT b0 = FamilyBoxRect(0), b3 = FamilyBoxRect(3), b4 = FamilyBoxRect(4);
        const LONG x = FamilyConnectorX();
        const LONG y0 = (b0.top + b0.bottom) / 2, y3 = (b3.top + b3.bottom) / 2, y4 = (b4.top + b4.bottom) / 2;
        // Two separate strokes: points 0 and 1 run from box 0 to the connector, and points 2 to 5
        // form a bracket from box 3 along the connector to box 4. They meet on the shared x.
        const POINT pts[] = {{b0.right, y0}, {x, y0}, {b3.left, y3}, {x, y3}, {x, y4}, {b4.left, y4}};
        POINT dev[6];
        for (int i = 0; i < 6; ++i) {
            const RECT r = ToDevice(RECT{pts[i].x, pts[i].y, pts[i].x, pts[i].y});
            dev[i] = POINT{r.left, r.top};
        }
        ::MoveToEx(dc, dev[0].x, dev[0].y, nullptr);
        ::LineTo(dc, dev[1].x, dev[1].y);
        ::MoveToEx(dc, dev[2].x, dev[2].y, nullptr);
        ::LineTo(dc, dev[3].x, dev[3].y);
        ::LineTo(dc, dev[4].x, dev[4].y);
        ::LineTo(dc, dev[5].x, dev[5].y);
    }

    // Box 1 is the marriage box and has its own routine, since it shows a single line and no
    // person.
    for (int box : {0, 2, 3, 4})
        DrawPersonBox(pDC, box);
    DrawMarriageBox(pDC);
    DrawChildren(pDC, columns);
    ::ValidateRect(m_hWnd, nullptr);
}

// The note triangle and the multimedia square in the top-right corner of
// the logical rectangle.
static void DrawMarkers(const CJXView2& view, HDC dc, const RECT& box, bool note, bool media, COLORREF colour)
{
    auto dev = [&](LONG x, LONG y) {
        const RECT r = view.ToDevice(RECT{x, y, x, y});
        return POINT{r.left, r.top};
    };
    if (note) {
        scoped::Brush brush(::CreateSolidBrush(colour));
        scoped::Pen pen(::CreatePen(PS_SOLID, 1, colour));
        CSelectGuard b(dc, brush.Get());
        CSelectGuard p(dc, pen.Get());
        // The corner is set in logical units and mapped point by point. A box with right 100 and
        // top 10 gives (91, 11), (99, 11) and (99, 17).
        const POINT tri[3] = {dev(box.right - 9, box.top + 1), dev(box.right - 1, box.top + 1),
                              dev(box.right - 1, box.top + 7)};
        ::Polygon(dc, tri, 3);
    }
    if (media) {
        const POINT a = dev(box.right - 5, box.top + 1), b = dev(box.right - 1, box.top + 4);
        // On a small window the 4 x 3 unit square could shrink to nothing, so each side is kept at
        // 2 pixels or more.
        const RECT square = {a.x, a.y, std::max(b.x, a.x + 2), std::max(b.y, a.y + 2)};
        // The square lies over the triangle, which has the same colour, so filling it would hide
        // it; inverting keeps it visible.
        if (note) {
            ::InvertRect(dc, &square);
        } else {
            scoped::Brush brush(::CreateSolidBrush(colour));
            ::FillRect(dc, &square, brush.Get());
        }
    }
}

// Works out the text area, the picture area and the three lines of a person box without painting.
// An absent person gives blank lines and no picture.
CJXView2::PersonBoxText CJXView2::PlanPersonBox(HDC dc, int box) const
{
    PersonBoxText plan;
    const RECT logical = FamilyBoxRect(box);
    const RECT inner = ToDevice(RECT{logical.left + 4, logical.top + 3, logical.right - 4, logical.bottom - 3});
    plan.text = inner;
    const FamilyPerson* p = m_family.BoxPerson(box);
    if (!p || !p->Present())
        return plan;
    // The photo setting is compared with the box number: a value of 2 allows pictures in boxes 0
    // and 2, and a value of 3 adds box 3. The space is set aside on hasMedia alone, before it is
    // known whether a picture can be loaded.
    if (Opt().m_nFamvwPhoto && Opt().m_nShowFamvwPhotos >= box && p->hasMedia) {
        plan.picture = inner;
        // The picture takes the right sixth. An inner area from 0 to 240 gives a picture from 200
        // to 240 and text up to 198.
        plan.picture.left = inner.right - (inner.right - inner.left) / 6;
        plan.text.right = plan.picture.left - 2;
        plan.hasPicture = true;
    }
    // Taken after the picture has narrowed the text area, so names and places are shortened to the
    // room that is left.
    const int width = plan.text.right - plan.text.left;
    const CIndividual& ind = *p->person;
    plan.lines[0] = ind.FormatDisplayName(Opt().m_nAppendVal, kNameCharLimit, width, CDcTextWidth(dc).Get());
    plan.lines[1] = EventLine(ind.GetBirth(), ind.GetChristening(), dc, width);
    plan.lines[2] = EventLine(ind.GetDeath(), ind.GetBurial(), dc, width);
    return plan;
}

void CJXView2::DrawPersonBox(CDC* pDC, int box)
{
    HDC dc = pDC->m_hDC;
    const bool selected = m_sel.box == box;
    const COLORREF bg = Opt().m_colors[selected ? kColorSelectedNameBackground : kColorNameBackground];
    const COLORREF fg = Opt().m_colors[selected ? kColorSelectedNameText : kColorNameText];
    const RECT logical = FamilyBoxRect(box);
    Fill(dc, ToDevice(logical), bg);
    RECT inner = ToDevice(RECT{logical.left + 4, logical.top + 3, logical.right - 4, logical.bottom - 3});
    ::SetTextColor(dc, fg);
    const FamilyPerson* p = m_family.BoxPerson(box);
    // Integer division can leave up to two spare pixels at the bottom: a height of 50 gives three
    // lines of 16.
    const int third = (inner.bottom - inner.top) / 3;
    RECT line = {inner.left, inner.top, inner.right, inner.top + third};
    if (!p || !p->Present()) {
        // "Unknown" appears only where the family data says somebody belongs: the record is
        // missing, the marriage stands alone (box 0), there is a marriage (box 2), or there is a
        // parents' family (boxes 3 and 4). Otherwise the box stays blank in its background colour.
        const bool unknown = (p && p->missing) || (box == 0 && m_family.m_bMarriageAlone) ||
                             (box == 2 && m_family.m_nMarriage != 0) ||
                             ((box == 3 || box == 4) && m_family.m_nParentsFamily != 0);
        if (unknown)
            DrawFitted(dc, Str(IDS_UNKNOWN), line);
        return;
    }
    const PersonBoxText plan = PlanPersonBox(dc, box);
    if (plan.hasPicture)
        DrawPicture(pDC, box, plan.picture);
    for (int i = 0; i < 3; ++i) {
        const RECT r = {plan.text.left, plan.text.top + i * third, plan.text.right, plan.text.top + (i + 1) * third};
        DrawFitted(dc, plan.lines[i], r);
    }
    DrawMarkers(*this, dc, logical, p->hasNote, p->hasMedia, fg);
}

void CJXView2::DrawMarriageBox(CDC* pDC)
{
    HDC dc = pDC->m_hDC;
    const bool selected = m_sel.box == 1;
    const RECT logical = FamilyBoxRect(1);
    Fill(dc, ToDevice(logical), Opt().m_colors[selected ? kColorSelectedNameBackground : kColorNameBackground]);
    ::SetTextColor(dc, Opt().m_colors[selected ? kColorSelectedNameText : kColorNameText]);
    // No marriage number means no marriage, so the box keeps its background only. A number without
    // a loaded record is a different case and reads "unknown" below.
    if (!m_family.m_nMarriage)
        return;
    const RECT inner = ToDevice(RECT{logical.left + 4, logical.top + 2, logical.right - 4, logical.bottom - 2});
    CString text;
    if (!m_family.m_pMarriage) {
        text = Str(IDS_UNKNOWN);
    } else {
        text = Str(IDS_FAM_MARRIED) + L" " + m_family.m_pMarriage->FormatMarriageDate();
        if (m_family.m_pMarriage->m_cStatus == 'D')
            text += Str(IDS_FAM_DIVORCED);
        // With this setting the marriage number follows the text, so marriage 12 ends in " --12".
        // Names receive the same option through FormatDisplayName.
        if (Opt().m_nAppendVal == 1) {
            CString number;
            number.Format(L" --%ld", (long)m_family.m_nMarriage);
            text += number;
        }
    }
    DrawFitted(dc, text, inner);
}

void CJXView2::DrawChildren(CDC* pDC, const ChildColumnEdges& columns)
{
    HDC dc = pDC->m_hDC;
    const RECT list = FamilyBoxRect(kBoxChildren);
    Fill(dc, ToDevice(list), Opt().m_colors[kColorNameBackground]);
    // Left and right come from the planned columns, already in client pixels; only top and bottom
    // come from mapping the logical row.
    auto column = [&](const RECT& row, int c) {
        const RECT device = ToDevice(row);
        return RECT{columns.left[c], device.top, columns.right[c], device.bottom};
    };
    const std::wstring ordinanceNames[4] = {LoadStringText(IDS_FAM_ORD_BAPTISM), LoadStringText(IDS_FAM_ORD_ENDOWMENT),
                                            LoadStringText(IDS_FAM_ORD_SEALING_PARENTS),
                                            LoadStringText(IDS_FAM_ORD_SEALING_SPOUSE)};
    const bool listSelected = m_sel.box == kBoxChildren;
    for (int r = 0; r < kFamilyRows; ++r) {
        // The first visible child comes from the selection state: with first at 5, row 0 shows
        // child index 5, numbered 6.
        const int index = m_sel.first + r;
        const RECT row = FamilyChildRowRect(r);
        if (index >= m_family.ChildCount()) {
            // With no child to show in row 0, the highlight goes there so that a selected but
            // empty list can still be seen.
            if (r == 0 && listSelected)
                Fill(dc, ToDevice(row), Opt().m_colors[kColorSelectedNameBackground]);
            continue;
        }
        const FamilyChild& c = m_family.m_children[(size_t)index];
        const bool selected = listSelected && index == m_sel.child;
        const COLORREF fg = Opt().m_colors[selected ? kColorSelectedNameText : kColorNameText];
        if (selected)
            Fill(dc, ToDevice(row), Opt().m_colors[kColorSelectedNameBackground]);
        ::SetTextColor(dc, fg);
        CString number;
        number.Format(L"%d", index + 1);
        DrawFitted(dc, number, column(row, kChildNumber));
        // Such a row ends after the number and the word, without dates, ordinances or markers,
        // since there is no person to read from.
        if (c.missing || !c.person) {
            DrawFitted(dc, Str(IDS_UNKNOWN), column(row, kChildName));
            continue;
        }
        const RECT nameRect = column(row, kChildName);
        DrawFitted(dc, c.person->FormatDisplayName(Opt().m_nAppendVal, kNameCharLimit,
                                                   nameRect.right - nameRect.left, CDcTextWidth(dc).Get()),
                   nameRect);
        DrawFitted(dc, ChildBirthText(*c.person), column(row, kChildBirth), true);
        if (const UINT rel = ChildRelationshipStringId(c.fatherLetter, c.motherLetter))
            DrawFitted(dc, Str(rel), column(row, kChildRelationship));
        if (Opt().m_nShowORV) {
            const std::wstring text = OrdinanceColumnText(c.ordinances, ordinanceNames);
            const RECT cells = column(row, kChildOrdinances);
            LONG x = cells.left;
            size_t start = 0;
            // The text holds up to four pieces parted by tabs, each drawn in its own cell. With a
            // left edge of 600 and a stop of 24 they start at 600, 624, 648 and 672; an empty
            // piece still uses up its cell, and the loop ends early when no tab follows.
            for (int part = 0; part < 4; ++part, x += columns.ordinanceTab) {
                const size_t tab = text.find(L'\t', start);
                const std::wstring piece = text.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
                DrawFitted(dc, piece.c_str(), RECT{x, cells.top, x + columns.ordinanceTab, cells.bottom});
                if (tab == std::wstring::npos)
                    break;
                start = tab + 1;
            }
        }
        DrawMarkers(*this, dc, row, c.hasNote, c.hasMedia, fg);
    }
}

// Paints the person's primary picture from a per-box cache, decoding it again only when the key
// changes.
void CJXView2::DrawPicture(CDC* pDC, int box, const RECT& area)
{
    const LONG rin = m_family.BoxRin(box, 0);
    CMediaItem* list = rin ? GetPrimaryMediaItems(rin, kKindIndividual, nullptr) : nullptr;
    if (!list || list->m_cType != 'P') {
        // The item list belongs to this method once it is fetched, so each way out releases it. A
        // primary item of a type other than 'P' draws nothing.
        FreeMediaItemList(list);
        return;
    }
    // Refers into the list, so the list may be released only after the last use of item, below the
    // reload.
    const CMediaItem& item = *list;
    CString key;
    key.Format(L"%s|%u|%u|%u|%u|%d|%ld|%ld", (const wchar_t*)item.m_path, (unsigned)item.m_crop[0],
               (unsigned)item.m_crop[1], (unsigned)item.m_crop[2], (unsigned)item.m_crop[3],
               (int)item.m_nFlags, (long)(area.right - area.left), (long)(area.bottom - area.top));
    // There is no slot for the marriage box: boxes 0, 2, 3 and 4 use slots 0, 1, 2 and 3, and the
    // same index picks the picture, its key and its rectangle.
    std::unique_ptr<CMediaImage>& picture = m_pictures[box == 0 ? 0 : box - 1];
    std::wstring& remembered = m_pictureKeys[box == 0 ? 0 : box - 1];
    RECT& place = m_pictureRects[box == 0 ? 0 : box - 1];
    if (remembered != (const wchar_t*)key) {
        // Reloaded only when its file, crop, turns or size changed.
        remembered = (const wchar_t*)key;
        // The key is stored before loading, so a picture that fails leaves an empty slot and is
        // not tried again at each paint until the key changes.
        picture.reset(new CMediaImage);
        place = area;
        const SIZE wanted = {area.right - area.left, area.bottom - area.top};
        if (!picture->Load(ResolveMediaPath(item), GetMediaVolumeId(item.m_path), item.m_nRecord, &wanted, 0)) {
            picture.reset();
        } else {
            SetTransformsFromItem(*picture, item);
            // Only a result of 1 counts as success; otherwise the picture is dropped and neither
            // it nor its frame is drawn.
            if (picture->ApplyTransformsFitted(place, 0) != 1)
                picture.reset();
        }
    }
    FreeMediaItemList(list);
    if (!picture)
        return;
    HDC dc = pDC->m_hDC;
    picture->PaintAt(dc, place.left, place.top);
    scoped::Pen pen(::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    CSelectGuard keepPen(dc, pen.Get());
    // The hollow brush keeps Rectangle from filling over the picture. The frame runs one pixel
    // outside: Rectangle leaves out its right and bottom edges, so a picture from 200 to 240 gets
    // lines at 199 and 240.
    CSelectGuard keepBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, place.left - 1, place.top - 1, place.right + 1, place.bottom + 1);
}
