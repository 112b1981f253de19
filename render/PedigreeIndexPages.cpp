// render/PedigreeIndexPages.cpp
// The pedigree chart's other pages: the alphabetical name index printed
// after the charts, the blank four-generation form to fill in by hand and
// the fixed-form page that prints fifteen ancestors at the fixed places of
// a pre-printed form (see PedigreeChartReport.h).
//
// The blank form is laid out on a grid 8000 wide and 10050 high (0.001
// inch, top at y = 0). On paper narrower than 8 inches every x moves left
// by up to 450; on paper shorter than 10.4 inches the grid's y values close
// up proportionally while the title and the legend keep their places.
#include "render/PedigreeChartReport.h"

#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/ModelUtilities.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/calendarforms.h"
#include "lang/ids/charts.h"
#include "lang/ids/familyview.h"
#include "lang/ids/fgr.h"
#include "lang/ids/pedigree.h"
#include "lang/ids/prefs.h"
#include "render/ReportFonts.h"
#include "render/TextFitRule.h"
#include "ui/DcTextWidth.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"

#include <algorithm>

using reportfonts::Inserts;
using reportfonts::Str;

namespace {

int TextWidth(CDC* pDC, const CString& text) { return CReport::GetStringExtent(pDC, text).cx; }

// Describes whichever font is selected when it is called, so callers select the font first and
// then measure. The struct starts zeroed, and callers take absolute values of the heights before
// using them as distances.
TEXTMETRICW Metrics(CDC* pDC)
{
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    return tm;
}

// Converts points to 0.001 inch (1000 / 72) and adds a ninth as line spacing. The divisions
// truncate from left to right: 10 points give 10000 / 72 = 138, then 1380 / 9 = 153.
int IndexLineHeight(int namePoints) { return namePoints * 1000 / 72 * 10 / 9; }

int NamePoints(const COptions& options)
{
    CString face;
    // Starting from 0 means that a font description yielding no size gives a line height of 0,
    // which PedigreeIndexRowsPerPage turns into zero rows instead of dividing by it.
    int points = 0;
    ParseFontDescription(options.m_fonts[kFontPedName], face, &points);
    return points;
}

} // namespace

// The 1000 and 200 taken off the height are the heading room and the bottom margin that
// RenderIndexPage uses for its first row and its footer rule; change them in both places together.
// With a height of 10000 and 10 points, the room is 8800 and 8800 / 153 gives 57 rows.
int PedigreeIndexRowsPerPage(int topToBottom, int namePoints)
{
    const int lineHeight = IndexLineHeight(namePoints);
    const int room = topToBottom - 1000 - 200;
    return lineHeight > 0 && room > 0 ? room / lineHeight : 0;
}

// ---- Name index -------------------------------------------------------------------------

void CPedigreeChartReport::RenderIndexPage(CDC* pDC, const PedigreePageEntry& entry)
{
    const HDC dc = pDC->m_hDC;
    const PedigreeLayout& L = m_layout;
    const int appendVal = Settings().Options.m_nAppendVal;
    // Without the identifier column the names start at the left edge; with it they move 1000 to
    // the right.
    const bool idColumn = !Settings().PedRptSuppressRIN && appendVal != 0;
    const int n = idColumn ? L.leftX + 1000 : L.leftX;
    // Here c1 and c2 are the x positions of the birth and death columns, t is the y of the first
    // row and f that of the footer rule. Since y grows upward, t lies below topY and f above
    // bottomY.
    const int c1 = L.rightX - 2950, c2 = L.rightX - 1700, t = L.topY - 1000, f = L.bottomY + 200;
    // Ends the text at x. The width is measured in the currently selected font, so the font must
    // be chosen before the call.
    auto right = [&](int x, int y, const CString& text) { OutputText(pDC, x - TextWidth(pDC, text), y, text); };

    ::SelectObject(dc, m_fTitle.Get());
    OutputText(pDC, L.leftX, L.topY, Str(IDS_PEDIGREE_CHART));
    const TEXTMETRICW title = Metrics(pDC);
    ::SelectObject(dc, m_fMedium160.Get());
    OutputText(pDC, L.leftX, L.topY - std::abs(title.tmHeight) + std::abs(title.tmInternalLeading) - 60,
               Str(IDS_PIX_SUBTITLE));

    ::SelectObject(dc, m_fHeadings.Get());
    // The headings are placed upward from the first row: the lower line sits at t + h + 100 and
    // the upper one a full text height above it, so a larger heading font grows away from the
    // rows.
    const int h = std::abs(Metrics(pDC).tmHeight);
    OutputText(pDC, c1 - 500, t + 2 * h + 100, Str(IDS_FAM_COLUMN_BIRTH));
    OutputText(pDC, c2 - 500, t + 2 * h + 100, Str(IDS_FGR_DIED));
    OutputText(pDC, L.rightX - 920, t + 2 * h + 100, Str(IDS_PIX_HEAD_CHART));
    const int y2 = t + h + 100;
    if (idColumn) {
        // The same appendVal cases pick the row values further down: 1 the record number, 2 the ID
        // number, anything else the CVN. Heading and values must stay in step.
        const UINT id = appendVal == 1 ? IDS_RECNUM_RIN : appendVal == 2 ? IDS_CHART_ID_LABEL : IDS_PIX_HEAD_CVN;
        OutputText(pDC, L.leftX + 220, y2, Str(id));
    }
    OutputText(pDC, n, y2, Str(IDS_COLORS_NAME_SAMPLE));
    OutputText(pDC, c1 - 470, y2, L"/" + Str(IDS_PIX_HEAD_BIRTH_DATE));
    OutputText(pDC, c2 - 470, y2, L"/" + Str(IDS_PIX_HEAD_DEATH_DATE));
    right(L.rightX - 750, y2, Str(IDS_PIX_HEAD_CHART_NO));
    right(L.rightX, y2, Str(IDS_PIX_HEAD_POSITION));
    for (int ry : {t + 90, t + 50}) {
        MoveTo(pDC, L.leftX, ry);
        LineTo(pDC, L.rightX, ry);
    }

    ::SelectObject(dc, m_fName.Get());
    // The count must come from the same function the collector cuts the index with; otherwise
    // entry.firstRow would no longer fall on a page boundary, and rows would be repeated or lost
    // between pages.
    const int rows = PedigreeIndexRowsPerPage(L.topY - L.bottomY, NamePoints(Settings().Options));
    const int lineHeight = IndexLineHeight(NamePoints(Settings().Options));
    for (int r = 0; r < rows; ++r) {
        // A row holds the person's record number, the chart number and the position on that chart,
        // in this order.
        int32_t row[3] = {};
        if (!ReadPedigreeRecord(Collected(), entry.firstRow + r, row))
            break;   // the rows are exhausted, or a row is missing
        const int y = t - r * lineHeight;
        CIndividual ind;
        // If the person's record cannot be loaded, the name and dates stay blank, but the chart
        // number and position are still printed and the row keeps its line.
        if (K5_GetRecord(row[0], kKindIndividual, &ind, 0, kNavExact) == 1) {
            if (idColumn) {
                if (appendVal == 1)
                    right(n - 300, y, CString(std::to_wstring(row[0]).c_str()));
                else
                    OutputText(pDC, L.leftX, y, appendVal == 2 ? ind.GetIdNumber() : ind.GetCvn());
            }
            // The name's width stops 1350 short of c1, the same 1350 that the birth date receives
            // as its width. The identifier column therefore shortens the names, not the dates.
            OutputText(pDC, n, y, fitrule::FitName(pDC, ind, 0, c1 - n - 1350, true));
            // The choice depends on the date alone: a birth with a place but no date still gives
            // way to the christening. Death and burial follow the same rule.
            const CKyvEvent& born = ind.GetBirth().GetDate().HasValue() ? (const CKyvEvent&)ind.GetBirth()
                                                                         : (const CKyvEvent&)ind.GetChristening();
            fitrule::OutputWhole(*this, pDC, c1, y, born.FormatDate(), 1350, true);
            // The death date's width is the distance between the two columns less a gap of 50,
            // that is 1250 - 50 = 1200.
            const CKyvEvent& died = ind.GetDeath().GetDate().HasValue() ? (const CKyvEvent&)ind.GetDeath()
                                                                         : (const CKyvEvent&)ind.GetBurial();
            fitrule::OutputWhole(*this, pDC, c2, y, died.FormatDate(), c2 - c1 - 50, true);
        }
        // The stored 32-bit value is printed as unsigned, so a chart number above 2147483647 does
        // not appear as negative.
        right(L.rightX - 750, y, CString(std::to_wstring((uint32_t)row[1]).c_str()));
        // Position 0 marks a spouse, who has no numbered place in the tree, so the label is
        // printed instead of a number.
        right(L.rightX, y, row[2] ? CString(std::to_wstring((uint32_t)row[2]).c_str()) : Str(IDS_FAM_LABEL_SPOUSE));
    }

    MoveTo(pDC, L.leftX, f);
    LineTo(pDC, L.rightX, f);
    ::SelectObject(dc, m_fMedium106.Get());
    OutputText(pDC, L.leftX, f - 50, GetTodayText());
    if (rows > 0) {   // a page too short for one row has no page number to give
        // The page number follows from the first row alone, which lets an index page be drawn
        // without the ones before it: with 57 rows per page, first row 114 gives 114 / 57 + 1 =
        // page 3.
        right(L.rightX, f - 50, Inserts(IDS_CHART_PAGE, entry.firstRow / rows + 1));
    }
}

// ---- Blank form -------------------------------------------------------------------------

void CPedigreeChartReport::RenderBlankOrdinanceBoxes(CDC* pDC, HFONT font, int x, int y, char role)
{
    ::SelectObject(pDC->m_hDC, font);
    static const UINT kLetters[6] = {IDS_FAM_ORD_BAPTISM, IDS_FAM_ORD_ENDOWMENT, IDS_FAM_ORD_SEALING_PARENTS,
                                     IDS_FAM_ORD_SEALING_SPOUSE, IDS_ORD_CHILDREN_LETTER, IDS_PBF_ORD_COMPLETE_LETTER};
    // Only role 'H' gets the last two letters, children and complete; every other role stops after
    // the sealing to the spouse.
    const int count = role == 'H' ? 6 : 4;
    for (int i = 0; i < count; ++i) {
        CString letter = Str(kLetters[i]);
        // Only the first character of this text is used, so it fits the 140 step between letters.
        if (kLetters[i] == IDS_ORD_CHILDREN_LETTER)
            letter = letter.Left(1);
        OutputText(pDC, x + 140 * i, y, letter);
    }
}

// Here y is the top of the first label and each dy is a distance below it, on a line step of about
// 167. The full form leaves an empty line between events; the compact one closes those gaps and
// drops the marriage place, so its last label for 'H' is at 668 instead of 1167.
void CPedigreeChartReport::RenderBlankPersonLabels(CDC* pDC, HFONT font, int x, int y, char role, bool compact)
{
    ::SelectObject(pDC->m_hDC, font);
    auto label = [&](UINT id, int dy) { OutputText(pDC, x, y - dy, Str(id) + L":"); };
    label(IDS_PBF_BORN, 0);
    label(IDS_FIELD_PLACE, 167);
    if (!compact) {
        if (role == 'H') {
            label(IDS_FGR_MARRIED, 500);
            label(IDS_FIELD_PLACE, 667);
            label(IDS_FGR_DIED, 1000);
            label(IDS_FIELD_PLACE, 1167);
        } else {
            label(IDS_FGR_DIED, 500);
            label(IDS_FIELD_PLACE, 667);
        }
    } else if (role == 'H') {
        label(IDS_FGR_MARRIED, 334);
        label(IDS_FGR_DIED, 501);
        label(IDS_FIELD_PLACE, 668);
    } else {
        label(IDS_FGR_DIED, 334);
        label(IDS_FIELD_PLACE, 501);
    }
}

void CPedigreeChartReport::RenderBlankContinuation(CDC* pDC, HFONT font, int x, int y)
{
    ::SelectObject(pDC->m_hDC, font);
    OutputText(pDC, x, y, Str(IDS_PBF_CONT_1));
    OutputText(pDC, x, y - 80, Str(IDS_PBF_CONT_2));
}

void CPedigreeChartReport::RenderBlankChart(CDC* pDC)
{
    const HDC dc = pDC->m_hDC;
    const HDC attrib = AttribDC(pDC);
    // HORZSIZE and VERTSIZE are whole millimetres; 394 / 10 turns them into 0.001 inch, so 210 mm
    // become 8274.
    const int across = ::GetDeviceCaps(attrib, HORZSIZE) * 394 / 10;
    const int down = ::GetDeviceCaps(attrib, VERTSIZE) * 394 / 10;
    // Paper 195 mm wide measures 7683, so everything moves left by 317. The limit of 450 is the
    // grid's left margin, which keeps its leftmost items from going below x = 0.
    const int dx = across < 8000 ? -std::min(8000 - across, 450) : 0;
    // At a height of 10400 the factor is exactly 1, so there is no jump where the scaling begins.
    // At 9850 it is 9500 / 10050, and y = -10050 becomes -9500.
    auto Y = [down](int y) { return down < 10400 ? (int)((long long)y * (down - 350) / 10050) : y; };
    // Takes an x that already includes dx, unlike the line helper below, and leaves the bold font
    // selected; callers choose their own font again before the next text.
    auto number = [&](int x, int y, int n) {
        ::SelectObject(dc, m_fBold.Get());
        OutputText(pDC, x, y, CString(std::to_wstring(n).c_str()));
    };
    // Adds dx itself, so callers pass plain grid values. Passing an already shifted x would move
    // the line twice.
    auto line = [&](int x1, int y1, int x2, int y2) {
        MoveTo(pDC, x1 + dx, y1);
        LineTo(pDC, x2 + dx, y2);
    };

    ::SelectObject(dc, m_fTitle.Get());
    OutputText(pDC, 450 + dx, 0, Str(IDS_PEDIGREE_CHART));
    ::SelectObject(dc, m_fThin108.Get());
    OutputText(pDC, 450 + dx, -440, Str(IDS_PBF_SUBTITLE));
    ::SelectObject(dc, m_fMedium120.Get());
    const CString chartNo = Str(IDS_PBF_CHART_NO);
    OutputText(pDC, 7950 - 50 - TextWidth(pDC, chartNo) + dx, -50, chartNo);

    if (Settings().Options.m_nShowOrvRpt) {
        static const UINT kLetters[6] = {IDS_FAM_ORD_BAPTISM, IDS_FAM_ORD_ENDOWMENT, IDS_FAM_ORD_SEALING_PARENTS,
                                         IDS_FAM_ORD_SEALING_SPOUSE, IDS_ORD_CHILDREN_LETTER,
                                         IDS_PBF_ORD_COMPLETE_LETTER};
        static const UINT kTexts[6] = {IDS_PED_ORD_BAPTISM_TEXT, IDS_PED_ORD_ENDOWMENT_TEXT,
                                       IDS_PED_ORD_SEAL_PAR_TEXT, IDS_PED_ORD_SEAL_SP_TEXT,
                                       IDS_PED_ORD_CHILDREN_TEXT, IDS_PBF_ORD_COMPLETE_TEXT};
        ::SelectObject(dc, m_fBold.Get());
        for (int i = 0; i < 6; ++i) {
            CString letter = Str(kLetters[i]);
            if (kLetters[i] == IDS_ORD_CHILDREN_LETTER)
                letter = letter.Left(1);
            OutputText(pDC, 450 + dx, -1084 - 164 * i, letter);
        }
        ::SelectObject(dc, m_fMedium106.Get());
        OutputText(pDC, 450 + dx, -870, Str(IDS_PBF_ORD_HEADING));
        for (int i = 0; i < 6; ++i)
            OutputText(pDC, 610 + dx, -1090 - 164 * i, Str(kTexts[i]));
    }

    const int X = 1050;
    // The heavy pen serves only the chosen person's line. The previous pen is kept and selected
    // again at the end, so that no pen owned by the report stays selected in the context.
    const HGDIOBJ oldPen = ::SelectObject(dc, m_heavyPen.Get());
    // The chosen person, and the spouse line under him.
    const int y1 = Y(-4950);
    line(550, y1, 3150, y1);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    number(450 + dx, y1 + 140, 1);
    RenderBlankPersonLabels(pDC, m_fMedium106.Get(), X - 80 + dx, y1 - 200, 'H', false);
    RenderBlankOrdinanceBoxes(pDC, m_fBold.Get(), X - 40 + dx, y1 - 40, 'H');
    const int ys = Y(-6790);
    line(X - 50, ys, 3030, ys);
    RenderBlankOrdinanceBoxes(pDC, m_fBold.Get(), X + 780 + dx, ys - 40, 'W');
    ::SelectObject(dc, m_fNormal92.Get());
    RenderRoleLabel(pDC, X - 80 + dx, ys - 20, 'S', 1);

    // Parents (2, 3), grandparents (4-7), great-grandparents (8-15).
    struct Column {
        int lineX, lineEnd, numberX, labelX, letterX;
        bool compact;
    };
    // Draws one ancestor's line, number, labels, letters and role. Even positions are fathers and
    // odd ones mothers; childPosition is the person whose parent this is, always half the position
    // rounded down, for example 5 for position 11.
    auto person = [&](const Column& c, int position, int y, int childPosition) {
        const bool father = position % 2 == 0;
        line(c.lineX, y, c.lineEnd, y);
        // Two-digit numbers start 60 further left to make room for the extra digit.
        number((position < 10 ? c.numberX : c.numberX - 60) + dx, y + 140, position);
        RenderBlankPersonLabels(pDC, m_fMedium106.Get(), c.labelX + dx, y - 200, father ? 'H' : 'W', c.compact);
        RenderBlankOrdinanceBoxes(pDC, m_fBold.Get(), c.letterX + dx, y - 40, father ? 'H' : 'W');
        ::SelectObject(dc, m_fNormal92.Get());
        RenderRoleLabel(pDC, c.labelX + dx, y - 20, father ? 'F' : 'M', childPosition);
    };
    const Column parents{X - 120, X + 2300, X - 220, X - 80, X + 780, false};
    const int y2 = Y(-2440), y3 = Y(-7540);
    // The connector is drawn in two pieces, leaving the stretch from -4470 down to -4950 open
    // above the first person's line.
    line(X - 120, Y(-4470), X - 120, y2);
    line(X - 120, y1, X - 120, y3);
    person(parents, 2, y2, 1);
    person(parents, 3, y3, 1);
    const Column grand{X + 2300, X + 4600, X + 2200, X + 2340, X + 3200, false};
    for (int k = 0; k < 2; ++k) {
        // Each couple is centred on its child's line: -1165 and -3715 average -2440, the line of
        // person 2, and 5100 lower they average -7540, that of person 3. The next column repeats
        // this with a step of 2550, so a change to one y value must be carried through the
        // columns.
        const int fy = Y(-1165 - k * 5100), my = Y(-3715 - k * 5100);
        line(X + 2300, fy, X + 2300, my);
        person(grand, 4 + 2 * k, fy, 2 + k);
        person(grand, 5 + 2 * k, my, 2 + k);
    }
    const Column great{X + 4600, X + 6900, X + 4500, X + 4640, X + 5500, true};
    for (int k = 0; k < 4; ++k) {
        const int fy = Y(-490 - k * 2550), my = Y(-1840 - k * 2550);
        line(X + 4600, fy, X + 4600, my);
        for (int s = 0; s < 2; ++s) {
            const int y = s ? my : fy;
            person(great, 8 + 2 * k + s, y, 4 + k);
            // The short rule below the continuation text keeps a fixed distance of 350 from the
            // person's line; only the line itself is moved by Y on short paper.
            line(X + 6500, y - 350, X + 6900, y - 350);
            RenderBlankContinuation(pDC, m_fNormal87.Get(), X + 6500 + dx, y - 20);
        }
    }

    // The submitter's box.
    ::SelectObject(dc, m_fNormal92.Get());
    // The empty brush makes the rectangle an outline only, so it does not paint over what is
    // already on the page.
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    RectangleXY(pDC, 450 + dx, Y(-8800), 2950 + dx, Y(-10300));
    ::SelectObject(dc, oldBrush);
    line(450, Y(-9950), 2950, Y(-9950));
    line(1970, Y(-9950), 1970, Y(-10300));
    OutputText(pDC, 490 + dx, Y(-8820), Str(IDS_PED_SUBMITTER));
    OutputText(pDC, 490 + dx, Y(-9970), Str(IDS_PED_SUBMIT_PHONE));
    OutputText(pDC, 2010 + dx, Y(-9970), Str(IDS_PED_SUBMIT_DATE));
    DrawTextWithFont(pDC, 450 + dx, Y(-10350));
    ::SelectObject(dc, oldPen);
}

// ---- Fixed form -------------------------------------------------------------------------

void CPedigreeChartReport::RenderFixedFormPerson(CDC* pDC, HFONT nameFont, HFONT dataFont, int x, int y, int width,
                                                 const CIndividual& ind)
{
    const HDC dc = pDC->m_hDC;
    ::SelectObject(dc, nameFont);
    OutputText(pDC, x, y, ind.GetDisplayName());
    ::SelectObject(dc, dataFont);
    const TEXTMETRICW tm = Metrics(pDC);
    // One line step of the data font. The birth date goes one step below the name's y and the
    // place two, so the spacing follows the data font, not the name font.
    const int a = std::abs(tm.tmHeight) + std::abs(tm.tmExternalLeading);
    fitrule::OutputWhole(*this, pDC, x, y - a, ind.GetBirth().FormatDate(), width);
    fitrule::OutputPlace(*this, pDC, x, y - 2 * a, ind.GetBirth(), width);
}

// The right end of the fixed form's texts: its last column's origin plus
// the text width (0.001 inch).
const int kFixedFormRight = 7850 + 1675;

void CPedigreeChartReport::RenderFixedFormPage(CDC* pDC)
{
    // Indexed by position in the tree, with entry 0 unused; y is negative because it runs down the
    // page.
    static const POINT kOrigins[16] = {
        {0, 0},         {975, -7600},   {3225, -5725},  {3225, -9476},  {5600, -4788}, {5600, -6601},
        {5600, -8538},  {5600, -10413}, {7850, -4288},  {7850, -5225},  {7850, -6163}, {7850, -7100},
        {7850, -8038},  {7850, -9038},  {7850, -9913},  {7850, -10851}};
    int32_t rins[16] = {};
    rins[1] = m_params.rin;
    // Going upward guarantees that each person is known before the parents are looked up: position
    // p fills 2p and 2p + 1, and 7 fills the last two, 14 and 15. An unknown person stays 0, and
    // so does the whole line behind: without person 5, positions 10 and 11 are never set.
    for (int p = 1; p < 8; ++p) {
        if (rins[p] <= 0)
            continue;
        const ParentFamily parents = GetParentFamily(rins[p]);
        rins[2 * p] = parents.father;
        rins[2 * p + 1] = parents.mother;
    }
    // The form is pre-printed: its origins are true inches on the paper.
    // The mapping's scale comes from the device's size in whole millimetres
    // and may miss the device's resolution by a few tenths of a per cent,
    // which would move the farthest names off their places; the origins
    // are corrected by that ratio.
    double fx = 1.0, fy = 1.0;
    const HDC attrib = AttribDC(pDC);
    if (::GetMapMode(attrib) == MM_HIENGLISH) {
        // In this mapping 10000 units are nominally 10 inches, so the converted distance can be
        // compared with ten times the device's dots per inch. At 600 dpi and 5980 measured dots,
        // the factor is 6000 / 5980, about 1.0033. In other mapping modes both factors stay 1.
        POINT pts[2] = {{0, 0}, {10000, -10000}};
        ::LPtoDP(attrib, pts, 2);
        const int mx = std::abs(pts[1].x - pts[0].x), my = std::abs(pts[1].y - pts[0].y);
        if (mx > 0 && my > 0) {
            fx = ::GetDeviceCaps(attrib, LOGPIXELSX) * 10.0 / mx;
            fy = ::GetDeviceCaps(attrib, LOGPIXELSY) * 10.0 / my;
        }
    }
    // The form's last column begins 7.85 inches in and its texts run 1.675
    // inches from there: on paper narrower than that the form is drawn
    // narrower, its origins and widths scaled to the printable width, so
    // that no text is cut at the paper's edge.
    const int printable = (int)((long long)::GetDeviceCaps(attrib, HORZRES) * 1000 /
                                std::max(1, ::GetDeviceCaps(attrib, LOGPIXELSX)));
    // Never enlarges. A printable width of 8000 gives 8000 / 9545, about 0.838, which brings the
    // last column from 7850 to about 6579. Only x values and widths are scaled; the vertical
    // places stay true to the form.
    const double narrow = std::min(1.0, (double)printable / (kFixedFormRight + 20));
    for (int p = 1; p < 16; ++p) {
        CIndividual ind;
        if (rins[p] <= 0 || K5_GetRecord(rins[p], kKindIndividual, &ind, 0, kNavExact) != 1)
            continue;
        // Adding 0.5 rounds to the nearest unit, as the cast alone would cut toward zero; the y
        // values are negative and therefore subtract 0.5.
        const int x = (int)(kOrigins[p].x * narrow * fx + 0.5);
        ::SelectObject(pDC->m_hDC, m_fRootName.Get());
        // The name is fitted in the font it will be printed in, which is why that font is selected
        // first. The shortened name is put into the local record, because RenderFixedFormPerson
        // prints the display name without fitting it.
        ind.SetDisplayName(fitrule::FitName(pDC, ind, 0, (int)(1475 * narrow)));
        RenderFixedFormPerson(pDC, m_fRootName.Get(), m_fData.Get(), x, (int)(kOrigins[p].y * fy - 0.5),
                              (int)(1675 * narrow), ind);
    }
}
