// render/CalendarReport.h
// CCalendarReport: the event calendar. One month as a grid of day cells
// under the weekday names, each cell holding the birthdays and wedding
// anniversaries of the selected individuals that fall on that day (with
// the age or the years married). A day with more entries than its cell
// holds shows " *" beside or under its number, and its other entries go
// under date headings into the boxes after the month's last day and, when
// those are full, into the boxes of further pages.
//
// Geometry (0.001 inch, y upward): the page frame is the printable area
// inset by 4; the grid stays the corner allowance inside it (140, 180 or
// 260 by the box corner style) at the left, right and bottom, and begins
// 3/2 of the title's em below the frame's top. The collector and the pages
// take their metrics from one call of MeasureCalendarCell with the same
// lengths, so both see the same grid.
// Invariants:
//  (1) the month (0-11) and the corner style (0-2) are clamped before use;
//  (2) a page is drawn from the collection alone: the overflow placement is
//      recomputed from the overflow list's start by the collector's rule,
//      so any page can be drawn alone, in any order;
//  (3) every text, line and rectangle goes through the report primitives.
// Calls: the calendar collector, the report base, the chart box shape, the
// record model, the document's selection.
#ifndef KYV_RENDER_CALENDARREPORT_H
#define KYV_RENDER_CALENDARREPORT_H

#include "base/ScopedHandles.h"
#include "collect/CalendarCollect.h"
#include "render/CollectingReport.h"
#include "ui/CalendarLayout.h"

#include <vector>

// Where the collector's rule puts overflow record i: its page, box (0-based)
// and first line in the box, and whether a date heading stands above it
// (the two lines before the entry). The list heading takes line 0 of the
// first box that holds the list.
struct CalendarOverflowPlace {
    int page = 1, box = 0, line = 0;
    bool dayHeading = false, listHeading = false;
};
std::vector<CalendarOverflowPlace> PlaceCalendarOverflow(const std::vector<CalendarRecord>& records,
                                                         const CalendarLines& lines);

class CCalendarReport : public CCollectingReport {
public:
    CCalendarReport();
    ~CCalendarReport() override;

    int ShouldCancel() override;
    CString GetTitle() override;
    void FreeData() override;
    int CollectData(CPrintInfo* pInfo, int width, int height, CDC* pPrinterDC, int reserved) override;
    void LoadMargins() override;
    void RenderPage(CDC* pDC, CPrintInfo* pInfo) override;

    void DrawIndividualEntry(CDC* pDC, const CalendarRecord& record, int x, int y, int width);
    void DrawMarriageEntry(CDC* pDC, const CalendarRecord& record, int x, int y, int width, int lineHeight);

protected:
    // The calendar's fonts, brushes, pens and grid, once per report.
    void CreateResources(CDC* pDC, CPrintInfo* pInfo) override;

private:
    int Allowance() const;
    void Measure(CalendarLayout& out, HDC dc, int gridWidth, int gridHeight) const;
    CalendarLines LinesOf(const CalendarLayout& m) const;
    CString Title(int page) const;
    void DrawMonth(CDC* pDC);
    void DrawOverflow(CDC* pDC, int page, int32_t first);

    int m_year = 0, m_month = 0, m_startDay = 0;
    int m_age = 1, m_ageUnder = 999, m_womenName = 1;
    CalendarLayout m_metrics{};
    RECT m_frame{};
    int m_gridTop = 0, m_gridLeft = 0;
    int m_titleEm = 0, m_dateEm = 0, m_daysEm = 0, m_textEm = 0;
    scoped::Font m_fTitle, m_fDate, m_fDays, m_fText;
    scoped::Brush m_shade, m_back;
    scoped::Pen m_border, m_line;
    std::vector<CalendarRecord> m_overflow;   // the overflow list, read once per run
    bool m_overflowRead = false;
};

#endif
