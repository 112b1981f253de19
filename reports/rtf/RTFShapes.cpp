// reports/rtf/RTFShapes.cpp
// See RTFShapes.h.
#include "reports/rtf/RTFShapes.h"

#include "reports/rtf/RTFDocument.h"
#include "reports/rtf/RTFOutputFile.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <utility>

// Writes drawing shapes as RTF and joins straight line pieces that meet. Each WriteRtf gives the
// shape twice in one group: \shpinst with named properties for readers that know shapes, then
// \shprslt with the older \do drawing for those that do not, so a change of look concerns both.
// The stacking order and the shape id come from the document, taken once per written shape.
// JoinLineSegments changes a list of shapes still in memory and produces no output itself.
IMPLEMENT_SERIAL(CRTFLine, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFRectangle, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFArc, CRTFObject, 1)
IMPLEMENT_SERIAL(CRTFPolyline, CRTFObject, 1)

namespace {

// An inch is 914400 EMU or 1440 twips, so a line of 15 twips gets a lineWidth of 9525.
const int kEmuPerTwip = 635;

// The braced list fixes the order of the fields in the record; the matching ReadLongs call has to
// list them in the same order.
void WriteLongs(CFlatFile& file, std::initializer_list<LONG> values)
{
    for (LONG v : values)
        file.WriteLong(v);
}

void ReadLongs(CFlatFile& file, std::initializer_list<LONG*> values)
{
    for (LONG* v : values)
        file.ReadLong(*v);
}

// Formats into a string long enough for any shape's text.
template <class... A> std::wstring Fmt(const wchar_t* format, A... args)
{
    // The filled-in text and its terminator must fit 1024 units, so text of varying length, such
    // as a polyline's vertices, is joined on outside. Arguments must match the format in type,
    // hence the casts from LONG to int at the calls.
    wchar_t buf[1024];
    swprintf(buf, 1024, format, args...);
    return buf;
}

} // namespace

// ---- Line ---------------------------------------------------------------------------

void CRTFLine::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    WriteLongs(file, {m_x1, m_y1, m_x2, m_y2, m_nWidth, m_color});
}

void CRTFLine::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    ReadLongs(file, {&m_x1, &m_y1, &m_x2, &m_y2, &m_nWidth, &m_color});
}

void CRTFLine::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    const int left = std::min(m_x1, m_x2), right = std::max(m_x1, m_x2);
    const int top = std::min(m_y1, m_y2), bottom = std::max(m_y1, m_y2);
    // The box's diagonal runs from top-left to bottom-right; a line whose
    // ends rise to the right is that diagonal flipped upside down.
    const int flipV = (long long)(m_x2 - m_x1) * (m_y2 - m_y1) < 0 ? 1 : 0;
    // Ends (100,500) and (300,200) give the product 200 x -300, so flipV is 1, w is 200 and h is
    // 300, and the fallback runs from (0,300) to (200,0). Swapping the ends changes nothing; a
    // level or upright line gives 0 and no flip.
    const int w = right - left, h = bottom - top;
    // Taken in declarations rather than inside the argument list, where the order of the two calls
    // would not be fixed.
    const int order = doc.TakeShapeOrder(), id = doc.TakeShapeId();
    out.WriteString(Fmt(
        L"\r\n\\pard{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\\shpfhdr0\\shpbxpage"
        L"\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz%d\\shplid%d{\\sp{\\sn shapeType}{\\sv 20}}"
        L"{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv %d}}{\\sp{\\sn lineWidth}{\\sv %d}}"
        L"{\\sp{\\sn lineColor}{\\sv %d}}{\\sp{\\sn fShadow}{\\sv 0}}}{\\shprslt{\\*\\do\\dobxpage\\dobypage"
        L"\\dodhgt8192\\dpline\\dpptx0\\dppty%d\\dpptx%d\\dppty%d\\dpx%d\\dpy%d\\dpxsize%d\\dpysize%d\\dplinew%d"
        L"\\dplinecor0\\dplinecog0\\dplinecob0}}}",
        left, top, right, bottom, order, id, flipV, (int)(m_nWidth * kEmuPerTwip), (int)m_color,
        flipV ? h : 0, w, flipV ? 0 : h, left, top, w, h, (int)m_nWidth));
}

// ---- Rectangle ----------------------------------------------------------------------

void CRTFRectangle::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    WriteLongs(file, {m_left, m_top, m_right, m_bottom, m_nWidth, m_bLine, m_lineColor, m_bFilled, m_fillColor});
}

void CRTFRectangle::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    ReadLongs(file, {&m_left, &m_top, &m_right, &m_bottom, &m_nWidth, &m_bLine, &m_lineColor, &m_bFilled,
                     &m_fillColor});
}

void CRTFRectangle::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    const int order = doc.TakeShapeOrder(), id = doc.TakeShapeId();
    const COLORREF fill = (COLORREF)m_fillColor, line = (COLORREF)m_lineColor;
    // The shape properties take corners and whole colour numbers, the fallback a position, a size
    // and separate red, green and blue: left 100 and right 400 become \dpx100 and \dpxsize300.
    // Without a line, fLine is 0 and the fallback ends in \dplinehollow.
    out.WriteString(Fmt(
        L"\r\n\\pard{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\\shpfhdr0\\shpbxpage"
        L"\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz%d\\shplid%d{\\sp{\\sn shapeType}{\\sv 1}}"
        L"{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}{\\sp{\\sn fillColor}{\\sv %d}}"
        L"{\\sp{\\sn fFilled}{\\sv %d}}{\\sp{\\sn lineColor}{\\sv %d}}{\\sp{\\sn fLine}{\\sv %d}}"
        L"{\\sp{\\sn lineWidth}{\\sv %d}}{\\sp{\\sn pWrapPolygonVertices}{\\sv 8;5;(-220,0);(-220,21600);"
        L"(21820,21600);(21820,0);(-220,0)}}{\\sp{\\sn fEditedWrap}{\\sv 0}}{\\sp{\\sn fBehindDocument}{\\sv 1}}}"
        L"{\\shprslt{\\*\\do\\dobxpage\\dobypage\\dodhgt0\\dprect\\dpx%d\\dpy%d\\dpxsize%d\\dpysize%d"
        L"\\dpfillfgcr255\\dpfillfgcg255\\dpfillfgcb255\\dpfillbgcr%d\\dpfillbgcg%d\\dpfillbgcb%d\\dpfillpat1"
        L"\\dplinew%d\\dplinecor%d\\dplinecog%d\\dplinecob%d%ls}}}",
        (int)m_left, (int)m_top, (int)m_right, (int)m_bottom, order, id, (int)m_fillColor, (int)m_bFilled,
        (int)m_lineColor, (int)m_bLine, (int)(m_nWidth * kEmuPerTwip), (int)m_left, (int)m_top,
        (int)(m_right - m_left), (int)(m_bottom - m_top), GetRValue(fill), GetGValue(fill), GetBValue(fill),
        (int)m_nWidth, GetRValue(line), GetGValue(line), GetBValue(line), m_bLine ? L"" : L"\\dplinehollow"));
}

// ---- Arc ------------------------------------------------------------------------------

void CRTFArc::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    WriteLongs(file, {m_left, m_top, m_right, m_bottom, m_bFlipH, m_bFlipV, m_nWidth, m_color});
}

void CRTFArc::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    ReadLongs(file, {&m_left, &m_top, &m_right, &m_bottom, &m_bFlipH, &m_bFlipV, &m_nWidth, &m_color});
}

void CRTFArc::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    // The flip flags mirror one arc shape across either axis, so four orientations share a single
    // shape type; the box stays the same.
    const int order = doc.TakeShapeOrder(), id = doc.TakeShapeId();
    const COLORREF c = (COLORREF)m_color;
    out.WriteString(Fmt(
        L"{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\\shpfhdr0\\shpbxpage\\shpbypage"
        L"\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz%d\\shplid%d{\\sp{\\sn shapeType}{\\sv 19}}{\\sp{\\sn fFlipH}{\\sv %d}}"
        L"{\\sp{\\sn fFlipV}{\\sv %d}}{\\sp{\\sn lineColor}{\\sv %d}}{\\sp{\\sn lineWidth}{\\sv %d}}"
        L"{\\sp{\\sn fEditedWrap}{\\sv 0}}{\\sp{\\sn fBehindDocument}{\\sv 1}}}{\\shprslt{\\*\\do\\dobxpage"
        L"\\dobypage\\dodhgt8192\\dprect\\dpx%d\\dpy%d\\dpxsize%d\\dpysize%d\\dpfillfgcr255\\dpfillfgcg255"
        L"\\dpfillfgcb255\\dpfillbgcr255\\dpfillbgcg255\\dpfillbgcb255\\dpfillpat0\\dplinew%d\\dplinecor%d"
        L"\\dplinecog%d\\dplinecob%d}}}",
        (int)m_left, (int)m_top, (int)m_right, (int)m_bottom, order, id, (int)m_bFlipH, (int)m_bFlipV, (int)m_color,
        (int)(m_nWidth * kEmuPerTwip), (int)m_left, (int)m_top, (int)(m_right - m_left), (int)(m_bottom - m_top),
        (int)m_nWidth, GetRValue(c), GetGValue(c), GetBValue(c)));
}

// ---- Polyline ---------------------------------------------------------------------------

namespace {
const LONG kMostPolylinePoints = 4096;   // a stored count above it is corrupt
}

void CRTFPolyline::WriteToFile(CFlatFile& file)
{
    CRTFObject::WriteToFile(file);
    // The count goes ahead of the points so that the reader knows how many pairs follow. It
    // refuses more than kMostPolylinePoints, so a longer polyline has to be divided before it is
    // stored.
    WriteLongs(file, {m_bClosed, m_nWidth, m_color, (LONG)m_points.size()});
    for (const POINT& p : m_points)
        WriteLongs(file, {p.x, p.y});
}

void CRTFPolyline::ReadFromFile(CFlatFile& file)
{
    CRTFObject::ReadFromFile(file);
    LONG count = 0;
    ReadLongs(file, {&m_bClosed, &m_nWidth, &m_color, &count});
    // Cleared before the count is checked, so a rejected record leaves no earlier points behind.
    m_points.clear();
    if (count < 0 || count > kMostPolylinePoints)
        AfxThrowArchiveException(CArchiveException::badIndex, file.GetFilePath());
    m_points.resize((size_t)count);
    for (POINT& p : m_points)
        if (!file.ReadLong(p.x) || !file.ReadLong(p.y))
            AfxThrowArchiveException(CArchiveException::endOfFile, file.GetFilePath());
}

void CRTFPolyline::WriteRtf(CRTFDocument& doc, CRTFOutputFile& out)
{
    // One point makes no line; leaving before the document is asked for an order and an id means
    // none are used up.
    if (m_points.size() < 2)
        return;
    LONG left = m_points[0].x, top = m_points[0].y, right = left, bottom = top;
    for (const POINT& p : m_points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // A level or upright polyline has no height or width; the 1 keeps the path's coordinate space,
    // geoRight by geoBottom, from being empty. The box has the same size, so one path unit is one
    // twip.
    const int w = std::max<LONG>(1, right - left), h = std::max<LONG>(1, bottom - top);
    // The path: a move to the first vertex, one line to each of the others,
    // a closing segment when closed, the end mark.
    std::wstring vertices = Fmt(L"8;%d", (int)m_points.size() + (m_bClosed ? 1 : 0));
    // Both counts include the repeated first point of a closed path and must equal the number of
    // add calls below: the closed triangle (100,100), (400,100), (400,300) gives
    // 8;4;(0,0);(300,0);(300,200);(0,0).
    std::wstring fallback = Fmt(L"\\dppolycount%d", (int)m_points.size() + (m_bClosed ? 1 : 0));
    auto add = [&](const POINT& p) {
        vertices += Fmt(L";(%d,%d)", (int)(p.x - left), (int)(p.y - top));
        fallback += Fmt(L"\\dpptx%d\\dppty%d", (int)(p.x - left), (int)(p.y - top));
    };
    for (const POINT& p : m_points)
        add(p);
    if (m_bClosed)
        add(m_points[0]);
    // One line per vertex after the first: three points give 2 when open and 3 when closed, so the
    // triangle's segments read 2;3;16384;3;32768.
    const int lines = (int)m_points.size() - (m_bClosed ? 0 : 1);
    const std::wstring segments = Fmt(L"2;3;16384;%d;32768", lines);
    const int order = doc.TakeShapeOrder(), id = doc.TakeShapeId();
    const COLORREF c = (COLORREF)m_color;
    out.WriteString(Fmt(
        L"\r\n\\pard{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\\shpfhdr0\\shpbxpage"
        L"\\shpbypage\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz%d\\shplid%d{\\sp{\\sn shapeType}{\\sv 0}}"
        L"{\\sp{\\sn geoLeft}{\\sv 0}}{\\sp{\\sn geoTop}{\\sv 0}}{\\sp{\\sn geoRight}{\\sv %d}}"
        L"{\\sp{\\sn geoBottom}{\\sv %d}}",
        (int)left, (int)top, (int)left + w, (int)top + h, order, id, w, h));
    // Sent in pieces because thousands of vertices outgrow Fmt's buffer. The braces span the
    // pieces: \shpinst, opened above, is closed in the next Fmt text, and the last one closes the
    // whole shape.
    out.WriteString(L"{\\sp{\\sn pVerticies}{\\sv " + vertices + L"}}{\\sp{\\sn pSegmentInfo}{\\sv " + segments +
                    L"}}");
    out.WriteString(Fmt(
        L"{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv %d}}{\\sp{\\sn lineWidth}{\\sv %d}}"
        L"{\\sp{\\sn fEditedWrap}{\\sv 0}}{\\sp{\\sn fBehindDocument}{\\sv 1}}}{\\shprslt{\\*\\do\\dobxpage"
        L"\\dobypage\\dodhgt8192\\dppolyline",
        (int)m_color, (int)(m_nWidth * kEmuPerTwip)));
    out.WriteString(fallback);
    out.WriteString(Fmt(L"\\dpx%d\\dpy%d\\dpxsize%d\\dpysize%d\\dplinew%d\\dplinecor%d\\dplinecog%d\\dplinecob%d}}}",
                        (int)left, (int)top, w, h, (int)m_nWidth, GetRValue(c), GetGValue(c), GetBValue(c)));
}

// ---- Joining lines ---------------------------------------------------------------------

namespace {

// Across and Down are both false for a slanted line and for one of no length, which keeps such
// lines out of the joining.
bool Across(const CRTFLine& l) { return l.m_y1 == l.m_y2 && l.m_x1 != l.m_x2; }
bool Down(const CRTFLine& l) { return l.m_x1 == l.m_x2 && l.m_y1 != l.m_y2; }

// The line's span along its direction, low end first.
std::pair<LONG, LONG> Span(const CRTFLine& l)
{
    return Across(l) ? std::minmax(l.m_x1, l.m_x2) : std::minmax(l.m_y1, l.m_y2);
}

bool Crosses(const CRTFRectangle& r, const CRTFLine& l)
{
    const LONG left = std::min(r.m_left, r.m_right), right = std::max(r.m_left, r.m_right);
    const LONG top = std::min(r.m_top, r.m_bottom), bottom = std::max(r.m_top, r.m_bottom);
    // Compares the line's box with the rectangle's, edges included, so touching counts as
    // crossing. The line's width plays no part.
    return std::max(l.m_x1, l.m_x2) >= left && std::min(l.m_x1, l.m_x2) <= right &&
           std::max(l.m_y1, l.m_y2) >= top && std::min(l.m_y1, l.m_y2) <= bottom;
}

} // namespace

// List order is drawing order, later shapes on top. A piece joined into another is deleted here
// and its pointer removed from the list, so a caller must not go on using pointers it copied from
// the list before.
void JoinLineSegments(std::vector<CRTFObject*>& shapes)
{
    for (size_t i = 0; i < shapes.size();) {
        auto* first = dynamic_cast<CRTFLine*>(shapes[i]);
        if (!first || !(Across(*first) || Down(*first))) {
            ++i;
            continue;
        }
        // A joined piece lengthens the line, which may then reach pieces
        // passed over before: look again until nothing joins.
        for (bool joined = true; joined && first;) {
            joined = false;
            for (size_t j = i + 1; j < shapes.size();) {
                auto* later = dynamic_cast<CRTFLine*>(shapes[j]);
                // Pieces must share direction, width, colour and the level or upright they lie on.
                // A shape that is not a line gives a null cast, which ends the test first.
                bool joins = later && Across(*later) == Across(*first) && Down(*later) == Down(*first) &&
                             later->m_nWidth == first->m_nWidth && later->m_color == first->m_color &&
                             (Across(*first) ? later->m_y1 == first->m_y1 : later->m_x1 == first->m_x1);
                const auto a = Span(*first);
                const auto b = joins ? Span(*later) : a;
                // Both ranges include their ends, so touching is enough: 0 to 100 and 100 to 250
                // join, 0 to 100 and 101 to 250 do not.
                joins = joins && b.first <= a.second && a.first <= b.second;
                // The joined line goes where neither piece changes sides
                // with a rectangle drawn between them: in the first's place
                // when none crosses the later piece, else in the later's
                // when none crosses the first.
                bool laterCovered = false, firstCovered = false;
                // Take a level line from 0 to 100, a rectangle from 150 to 200 across that level,
                // then a line from 100 to 250. The rectangle crosses only the later line, so the
                // joined line, 0 to 250, takes the later place and stays above it.
                for (size_t k = i + 1; k < j && joins; ++k)
                    if (const auto* r = dynamic_cast<const CRTFRectangle*>(shapes[k])) {
                        laterCovered = laterCovered || Crosses(*r, *later);
                        firstCovered = firstCovered || Crosses(*r, *first);
                    }
                // With both crossed, either place would put one piece on the wrong side of a
                // rectangle, so the two stay apart.
                if (!joins || (laterCovered && firstCovered)) {
                    ++j;
                    continue;
                }
                const LONG low = std::min(a.first, b.first), high = std::max(a.second, b.second);
                CRTFLine* kept = laterCovered ? later : first;
                if (Across(*kept)) {
                    kept->m_x1 = low;
                    kept->m_x2 = high;
                } else {
                    kept->m_y1 = low;
                    kept->m_y2 = high;
                }
                joined = true;
                if (kept == later) {
                    // The first piece gives way; the later one goes on
                    // collecting pieces from its own place.
                    delete first;
                    shapes.erase(shapes.begin() + (std::ptrdiff_t)i);
                    first = nullptr;
                    break;
                }
                delete later;
                // j is not advanced, as the erase has moved the next shape to it.
                shapes.erase(shapes.begin() + (std::ptrdiff_t)j);
            }
        }
        if (first)
            ++i;   // else the shape now at i is looked at next
    }
}
