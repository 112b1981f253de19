// reports/framework/ListPrintObject.cpp
// See ListPrintObject.h. Keeps its invariants (1)-(3).
#include "reports/framework/ListPrintObject.h"

#include "afx/MDIWnd.h"
#include "base/CoreServices.h"
#include "lang/KyvRes.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportSettings.h"
#include "ui/FontDescription.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>

// Lays out and draws the framework of a printed list: fonts, pens, page rectangle, columns and
// horizontal rules. SetupPrinterMetrics reads the default printer once and stores the paper size
// and offset, from which OnPrepareDC rebuilds the page rectangle; PreparePage then cuts the
// margins from it and puts m_y at its top. The rules move m_y down from there, while each column
// keeps its own y. In print-to-file mode nothing is drawn, and OnEndPrinting writes the collected
// RTF document instead.
CListPrintObject::CListPrintObject(void* owner) : m_pOwner(owner)
{
    m_rtf.AddFont(GetOptions().m_strAltFaceSerif.IsEmpty() ? L"Times New Roman" : GetOptions().m_strAltFaceSerif.GetString());
    // Pen widths are logical units, so under MM_HIENGLISH the three rules come out 0.002, 0.010
    // and 0.040 inch thick on a printer of any resolution.
    m_thinPen.Reset(::CreatePen(PS_SOLID, 2, RGB(0, 0, 0)));
    m_mediumPen.Reset(::CreatePen(PS_SOLID, 10, RGB(0, 0, 0)));
    m_heavyPen.Reset(::CreatePen(PS_SOLID, 40, RGB(0, 0, 0)));
}

CListPrintObject::~CListPrintObject() = default;

void CListPrintObject::SetupFonts()
{
    // GetFont finds fonts by position, so the old ones must go first; otherwise a second run would
    // append its fonts behind them and indexes 0 to 2 would still give the old set.
    ClearFonts();
    for (const std::wstring& desc : {GetFontListBody(), GetFontListHead(), GetFontListTitle()}) {
        CString face;
        int points = 10, weight = 400;
        BYTE italic = 0;
        ParseFontDescription(desc.c_str(), face, &points, &weight, &italic);
        // A negative height asks for the character height without internal leading. 10 points give
        // 10 * -1000 / 72 = -138, or 0.138 inch. The face name is cut to 31 characters because
        // GDI's limit of LF_FACESIZE includes the terminating null.
        AddFont(::CreateFontW(points * -1000 / 72, 0, 0, 0, weight, italic, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face.Left(LF_FACESIZE - 1).GetString()));
    }
}

void CListPrintObject::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_bFontsWanted)   // keeps (2)
        SetupFonts();
}

void CListPrintObject::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    // An anisotropic context already carries the preview's scale, and setting the mode here would
    // lose it.
    if (pDC->m_hDC && ::GetMapMode(pDC->m_hDC) != MM_ANISOTROPIC)
        ::SetMapMode(pDC->m_hDC, MM_HIENGLISH);
    // keeps (1): the paper's edges as seen from the printer's origin.
    const int w = m_bPortrait ? m_paperWidth : m_paperHeight;
    const int h = m_bPortrait ? m_paperHeight : m_paperWidth;
    // Assigned afresh and not adjusted, so margins cut off for an earlier page disappear. Paper of
    // 8500 x 11000 with offsets 250 and 167 gives left -250, top 167, right 8250 and bottom
    // -10833.
    pInfo->m_rectDraw.SetRect(-m_offsetX, m_offsetY, w - m_offsetX, -(h - m_offsetY));
}

void CListPrintObject::SetupPrinterMetrics(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    CPrintDialog defaults(FALSE);
    CWinApp* app = AfxGetApp();
    if (!app || !app->GetPrinterDeviceDefaults(&defaults.m_pd))
        return;
    const HDC dc = defaults.CreatePrinterDC();
    if (!dc)
        return;
    // From here the caller's pDC holds the printer context, also after return; on the earlier
    // exits nothing is attached to it.
    pDC->Attach(dc);
    const DEVMODEW* mode = defaults.GetDevMode();
    const int old = ::SetMapMode(dc, MM_HIENGLISH);
    const int orientation = mode ? mode->dmOrientation : DMORIENT_PORTRAIT;
    m_rtf.m_nOrientation = orientation;
    m_rtf.m_nPaperSize = mode ? mode->dmPaperSize : 1;
    // The physical page and the printable area's offset, 0.001 inch, keeps (1).
    const PrinterCaps caps = ReadPrinterCaps(dc);
    // Without a usable resolution the division is skipped, the paper fields keep their previous
    // values and m_bMetrics is not set. At 600 dpi, 5100 pixels become 8500 units.
    if (caps.logPixelsX > 0 && caps.logPixelsY > 0) {
        const int pw = MulDiv(caps.physWidth, 1000, caps.logPixelsX), ph = MulDiv(caps.physHeight, 1000, caps.logPixelsY);
        m_offsetX = MulDiv(caps.physOffsetX, 1000, caps.logPixelsX);
        m_offsetY = MulDiv(caps.physOffsetY, 1000, caps.logPixelsY);
        // Stored as the portrait paper; the landscape page swaps them back.
        m_bPortrait = orientation != DMORIENT_LANDSCAPE ? 1 : 0;
        m_paperWidth = m_bPortrait ? pw : ph;
        m_paperHeight = m_bPortrait ? ph : pw;
        const SIZE paper = RtfPaperTwips(dc, m_rtf.m_nPaperSize);
        m_rtf.m_nPaperWidth = paper.cx;
        m_rtf.m_nPaperHeight = paper.cy;
        m_bMetrics = 1;
    }
    MarginRecord margins{GetLstRptPageLM(), GetLstRptPageTM(), GetLstRptPageRM(), GetLstRptPageBM()};
    ClampMarginsToPrinter(margins, 0);
    const RECT tw = ToTwips(RECT{margins.left, margins.top, margins.right, margins.bottom});
    m_rtf.m_nMarginLeft = tw.left;
    m_rtf.m_nMarginTop = tw.top;
    m_rtf.m_nMarginRight = tw.right;
    m_rtf.m_nMarginBottom = tw.bottom;
    ::SetMapMode(dc, old);
    OnPrepareDC(pDC, pInfo);
    PreparePage(pDC, pInfo);
}

// Shrinks the rectangle in place, so outside a preview OnPrepareDC must have run just before; two
// calls in a row would take the margins off twice. In a preview it rebuilds the rectangle itself.
// Since y grows upward, the top margin is subtracted and the bottom margin added.
void CListPrintObject::PreparePage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pInfo)
        return;
    if (pInfo->m_bPreview)
        OnPrepareDC(pDC, pInfo);
    CRect& r = pInfo->m_rectDraw;
    r.left += GetLstRptPageLM();
    r.right -= GetLstRptPageRM();
    r.top -= GetLstRptPageTM();
    r.bottom += GetLstRptPageBM();
    m_y = r.top;
}

// An inch is 1440 twips, so 250 units become 360. The integer division drops fractions: 333 gives
// 479.
RECT CListPrintObject::ToTwips(const RECT& r)
{
    return RECT{r.left * 1440 / 1000, r.top * 1440 / 1000, r.right * 1440 / 1000, r.bottom * 1440 / 1000};
}

void CListPrintObject::ResetColumns(int y)
{
    for (auto& c : m_columns) {
        c->m_y = y;
        c->m_x = c->m_left;
    }
}

int CListPrintObject::GetLowestColumnTop() const
{
    // An entry continued from a page before lies partly above the page
    // (y above 0), so the columns are not capped at 0; none gives 0.
    if (m_columns.empty())
        return 0;
    int lowest = m_columns.front()->m_y;
    // Further down the page means more negative, so the minimum is the column that reaches lowest:
    // of -1200 and -1450 it is -1450.
    for (const auto& c : m_columns)
        lowest = std::min(lowest, c->m_y);
    return lowest;
}

int CListPrintObject::IsPastPageBottom(CPrintInfo* pInfo, int y) const
{
    if (!pInfo)
        return 0;
    // Zero stands for the current position, so a y of exactly 0 cannot be tested. A y equal to the
    // bottom still counts as on the page.
    return (y ? y : m_y) < pInfo->m_rectDraw.bottom ? 1 : 0;
}

namespace {
// One line across the drawing rectangle at y with the pen.
int DrawLine(CDC* pDC, CPrintInfo* pInfo, HPEN pen, int y)
{
    if (!pDC || !pDC->m_hDC || !pInfo)
        return 0;
    scoped::Select select(pDC->m_hDC, pen);
    ::MoveToEx(pDC->m_hDC, pInfo->m_rectDraw.left, y, nullptr);
    return ::LineTo(pDC->m_hDC, pInfo->m_rectDraw.right, y) ? 1 : 0;
}
} // namespace

int CListPrintObject::DrawDoubleRule(CDC* pDC, CPrintInfo* pInfo, int measureOnly)
{
    int drawn = 0;
    if (!measureOnly && DrawsOnDC()) {
        DrawLine(pDC, pInfo, m_thinPen.Get(), m_y);
        // The second line lies 10 units above the first, as y grows upward; the result tells only
        // whether this one was drawn.
        drawn = DrawLine(pDC, pInfo, m_thinPen.Get(), m_y + 10);
    }
    m_y -= 50;   // keeps (3)
    return drawn;
}

int CListPrintObject::DrawRule(CDC* pDC, CPrintInfo* pInfo, int measureOnly)
{
    const int drawn = !measureOnly && DrawsOnDC() ? DrawLine(pDC, pInfo, m_mediumPen.Get(), m_y) : 0;
    // Moves even when nothing was drawn, so a measuring pass and the printing pass reach the same
    // y and the page breaks agree.
    m_y -= 50;
    return drawn;
}

int CListPrintObject::DrawHeavyRule(CDC* pDC, CPrintInfo* pInfo, int measureOnly)
{
    const int drawn = !measureOnly && DrawsOnDC() ? DrawLine(pDC, pInfo, m_heavyPen.Get(), m_y) : 0;
    // The heavy pen is 40 wide and centred on y, so 20 units of it lie below the line and 80 of
    // the step stay clear.
    m_y -= 100;
    return drawn;
}

void CListPrintObject::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    RestoreReportDocumentTitle();
    // A cancelled run has m_bContinuePrinting cleared and so writes no file.
    if (IsRtfMode() && pInfo && pInfo->m_bContinuePrinting) {
        // The shared writer of report files: written beside the target and
        // put in place only when complete, then opened in its program.
        WriteRtfDocument(m_rtf, m_strOutputPath.GetString());
    }
    // A run from the Reports dialog brings the dialog back with its choices.
    const ReportState state = GetReportState();
    if (state == ReportState::DialogPrint || state == ReportState::DialogPreview || state == ReportState::Preview) {
        // The command is posted, not sent, so the dialog opens only once the message loop runs
        // again; by then the state below is already ReopenSheet.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, ID_REPORTS);
        SetReportState(ReportState::ReopenSheet);
    }
}

// Left empty because the return to the Reports dialog is handled in OnEndPrinting, for previews as
// well.
void CListPrintObject::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
}
