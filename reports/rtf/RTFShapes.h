// reports/rtf/RTFShapes.h
// Drawing shapes of an RTF report: CRTFLine, CRTFRectangle, CRTFArc and
// CRTFPolyline, each written as a shape positioned on the page (twips from the page's
// top-left corner) with a fallback drawing object for readers that know
// no shapes. Each shape takes the document's next shape order and id.
// Line widths go out twice: EMUs (twips x 635) in the shape, twips in the
// fallback. Colours are COLORREF values.
// Calls: the document's shape counters, the output file.
#ifndef KYV_REPORTS_RTF_RTFSHAPES_H
#define KYV_REPORTS_RTF_RTFSHAPES_H

#include "reports/rtf/RTFObject.h"

#include <vector>

class CRTFLine : public CRTFObject {
    DECLARE_SERIAL(CRTFLine)
public:
    CRTFLine() = default;
    CRTFLine(int x1, int y1, int x2, int y2, int width, COLORREF color)
        : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_nWidth(width), m_color((LONG)color) {}

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // A shape of type 20 over the box of the two points; a line rising
    // from bottom-left to top-right is the box's other diagonal (fFlipV).
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    LONG m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;   // twips
    LONG m_nWidth = 0;                               // twips
    LONG m_color = 0;                                // COLORREF
};

class CRTFRectangle : public CRTFObject {
    DECLARE_SERIAL(CRTFRectangle)
public:
    CRTFRectangle() = default;
    CRTFRectangle(int left, int top, int right, int bottom, int width, int line, COLORREF lineColor, int filled,
                  COLORREF fillColor)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_nWidth(width), m_bLine(line),
          m_lineColor((LONG)lineColor), m_bFilled(filled), m_fillColor((LONG)fillColor) {}

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // A shape of type 1 behind the text, corners as given.
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    LONG m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;   // twips
    LONG m_nWidth = 0;       // line width, twips
    LONG m_bLine = 0;        // 0 = no outline
    LONG m_lineColor = 0;    // COLORREF
    LONG m_bFilled = 0;
    LONG m_fillColor = 0;    // COLORREF
};

class CRTFArc : public CRTFObject {
    DECLARE_SERIAL(CRTFArc)
public:
    CRTFArc() = default;
    CRTFArc(int left, int top, int right, int bottom, int flipH, int flipV, int width, COLORREF color)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_bFlipH(flipH), m_bFlipV(flipV),
          m_nWidth(width), m_color((LONG)color) {}

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // A quarter arc (shape type 19) filling its box; the flips pick the quarter.
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    LONG m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;   // twips
    LONG m_bFlipH = 0, m_bFlipV = 0;
    LONG m_nWidth = 0;   // twips
    LONG m_color = 0;    // COLORREF
};

// A path of straight segments drawn as one shape, so that its joins stay
// joined in the word processor (a chart box's outline with its rounded or
// notched corners). Closed: the last point joins the first.
class CRTFPolyline : public CRTFObject {
    DECLARE_SERIAL(CRTFPolyline)
public:
    CRTFPolyline() = default;
    CRTFPolyline(std::vector<POINT> points, int closed, int width, COLORREF color)
        : m_points(std::move(points)), m_bClosed(closed), m_nWidth(width), m_color((LONG)color) {}

    void WriteToFile(CFlatFile& file) override;
    void ReadFromFile(CFlatFile& file) override;
    // A freeform shape (type 0) over the points' bounding box, its vertices
    // relative to that box; fallback: a drawing-object polyline. Nothing
    // for fewer than two points.
    void WriteRtf(CRTFDocument& doc, CRTFOutputFile& out) override;

    std::vector<POINT> m_points;   // twips from the page's top-left corner
    LONG m_bClosed = 0;
    LONG m_nWidth = 0;             // twips
    LONG m_color = 0;              // COLORREF
};

// Joins a page's straight lines that continue each other (the same
// across, or the same down, with the same pen, their spans touching or
// overlapping) into one line, so that a connector drawn a row at a time
// stays one line in the word processor. The joined line takes the place
// of the first piece in the drawing order, or of the later piece when a
// rectangle drawn between them crosses the later piece (it lay over the
// rectangle); when rectangles between them cross both, the pieces stay
// apart. The joined-in pieces are deleted and left out of `shapes`; the
// order of the others is kept.
void JoinLineSegments(std::vector<CRTFObject*>& shapes);

#endif
