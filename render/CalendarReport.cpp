// render/CalendarReport.cpp
// The event calendar's report protocol and pages (see CalendarReport.h).
#include "render/CalendarReport.h"

#include "base/CoreServices.h"
#include "collect/CollectProtocol.h"
#include "dates/Date.h"
#include "dates/MonthNames.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/calendarforms.h"
#include "lang/ids/search.h"
#include "render/ChartBox.h"
#include "render/ReportFonts.h"
#include "render/TextFitRule.h"
#include "search/SearchFilter.h"
#include "search/SearchServices.h"
#include "text/ScriptText.h"
#include "ui/DcTextWidth.h"
#include "ui/Options.h"
#include "ui/PageMetrics.h"

#include <algorithm>
#include <ctime>

using namespace reportfonts;

namespace {

// The pages are laid out in MM_HIENGLISH, so these are thousandths of an inch: the insets of a
// cell's text from its border and the two-inch width handed to the measuring for overflow boxes.
const int kTextInsetX = 30, kTextInsetY = 24, kOverflowBoxWidth = 2000;
// A marriage event with this status is passed over when a woman's married name is looked for.
const int kStatusNotMarried = 12;

int ThisYear()
{
    const time_t now = time(nullptr);
    struct tm t{};
    localtime_s(&t, &now);
    return t.tm_year + 1900;
}

// The year of a date for the calendar, 0 when it has none.
bool HasYear(const CDate& date) { return date.HasValue() && date.GetYear() != 0; }

// The day names share one font, made smaller while the widest of the seven
// does not fit room (its column less the text inset on both sides): a long
// name in a large day-name font on narrow paper would run into the next.
void FitDayNameFont(HDC dc, const ReportFontSpec& font, int room, scoped::Font& made)
{
    // Measures all seven names, shrinks the font in proportion to the widest, and measures again,
    // since glyph widths do not follow the height exactly. After eight rounds it keeps the last
    // size.
    int height = font.Height();
    for (int tries = 0; tries < 8 && room > 0; ++tries) {
        int widest = 0;
        const HGDIOBJ old = ::SelectObject(dc, made.Get());
        for (int i = 0; i < 7; ++i) {
            const CString name = Str(IDS_CAL_WEEKDAY_FIRST + i);
            SIZE size{};
            GetTextExtentScript(dc, name.GetString(), name.GetLength(), &size);
            widest = std::max(widest, (int)size.cx);
        }
        ::SelectObject(dc, old);
        if (widest <= room || height <= 1)
            return;
        // A height of 200 with a widest name of 1000 in a room of 800 becomes 160. Taking at least
        // one unit off makes every round count, and the wide product avoids overflow. The old font
        // is selected back above, because a font still selected in a context must not be deleted
        // by Reset.
        height = std::max(1, std::min(height - 1, (int)((long long)height * room / widest)));
        made.Reset(MakeReportFont(height, font.weight, font.italic != 0, FF_DONTCARE, font.face));
    }
}

} // namespace

// ---- Overflow placement (the collector's rule) ------------------------------------------

std::vector<CalendarOverflowPlace> PlaceCalendarOverflow(const std::vector<CalendarRecord>& records,
                                                         const CalendarLines& L)
{
    // Walks the records once and returns one place for each, in the same order, so callers can use
    // one index for both lists. used counts the lines taken in the current box, and page and box
    // only move forward. Any change here has to match the rule by which the pages were collected.
    std::vector<CalendarOverflowPlace> out;
    out.reserve(records.size());
    int page = 1, box = 1, used = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const CalendarRecord& r = records[i];
        CalendarOverflowPlace p;
        const bool first = i == 0;
        // Days are compared only with the record just before, so the records have to come grouped
        // by day.
        const bool newDay = first || r.day != records[i - 1].day;
        const int n = r.kind == 'I' ? 1 : 2;
        // Without a free box beside the last days of the month, the list cannot begin on the
        // calendar page and starts on page 2.
        if (first && page == 1 && L.firstPageColumns <= 0) {
            page = 2;
            box = 1;
        }
        const int available = page == 1 ? L.firstPageColumnLines : L.linesPerColumn;
        // The heading of the whole list takes one line, once, ahead of the first day.
        if (first) {
            p.listHeading = true;
            used += 1;
        }
        int top;
        // An entry and its day heading stay together. With 20 lines available and 17 used, a new
        // day with a one-line entry needs three more and just fits; with 18 used it moves to the
        // next box, or to the next page after the last box.
        if (available < used + n + (newDay ? 2 : 0)) {
            const int boxes = page == 1 ? L.firstPageColumns : L.columnsPerPage;
            if (box >= boxes) {
                box = 1;
                ++page;
            } else {
                ++box;
            }
            // In a new box the count starts again with this entry. A day that merely runs on into
            // it gets no second heading, because newDay is still false.
            top = 0;
            used = n;
        } else {
            top = used;
            used += n;
        }
        if (newDay)
            used += 2;
        p.page = page;
        // Boxes are counted from 1 above and handed out from 0, ready to be multiplied by the box
        // width.
        p.box = box - 1;
        p.dayHeading = newDay;
        p.line = top + (newDay ? 2 : 0);
        out.push_back(p);
    }
    return out;
}

// ---- Report protocol --------------------------------------------------------------------

CCalendarReport::CCalendarReport()
{
    m_month = std::max(0, std::min(11, Settings().CalendarRptMonth));   // keeps (1)
    // A year of 0 in the settings stands for the current year, read when the report is created.
    m_year = Settings().CalendarRptYear;
    if (m_year == 0)
        m_year = ThisYear();
    m_startDay = std::max(0, std::min(6, Settings().CalendarRptStartDayOfWeek));
    m_age = Settings().CalendarRptAge;
    m_ageUnder = Settings().CalendarRptAgeUnder;
    m_womenName = Settings().CalendarRptWomenName;
}

CCalendarReport::~CCalendarReport() = default;

int CCalendarReport::ShouldCancel()
{
    // Anyone in the result set lets the report start without a question. Otherwise the user is
    // asked, and only the answer No returns 1 and stops it; Yes goes on with nobody selected.
    const CSearchFilter* filter = GetDocumentSelection();
    if (filter && filter->GetCount(CSearchFilter::kResultSet) > 0)
        return 0;
    return HostMessage(IDS_CAL_NOBODY_SELECTED, MB_YESNO | MB_ICONQUESTION) == IDNO ? 1 : 0;
}

CString CCalendarReport::GetTitle() { return Str(IDS_CALENDAR_PROGRESS); }

void CCalendarReport::LoadMargins()
{
    LoadPageMargins(m_margins, Settings(),
                    {&ReportSettingsSnapshot::CalendarRptPageLM, &ReportSettingsSnapshot::CalendarRptPageTM,
                     &ReportSettingsSnapshot::CalendarRptPageRM, &ReportSettingsSnapshot::CalendarRptPageBM});
}

int CCalendarReport::Allowance() const
{
    // The distance between the outer frame and the grid, larger for the higher corner settings.
    // CollectData and CreateResources both take it from here, and they have to agree for the
    // collected pages to match the drawn ones.
    static const int kAllowance[3] = {140, 180, 260};
    return kAllowance[std::max(0, std::min(2, Settings().CalendarRptBoxCorner))];   // keeps (1)
}

void CCalendarReport::Measure(CalendarLayout& out, HDC dc, int gridWidth, int gridHeight) const
{
    // One measuring routine serves both the collection and the drawing, so a cell holds the same
    // number of lines in each. The font texts are held in locals so that their pointers last
    // through the call.
    const std::wstring days = Settings().FontCalDays, date = Settings().FontCalDate, text = Settings().FontCalText;
    MeasureCalendarCell(out, gridWidth, gridHeight, m_year, m_month, m_startDay, kTextInsetX, kTextInsetY,
                        days.c_str(), date.c_str(), text.c_str(), dc, kOverflowBoxWidth);
}

CalendarLines CCalendarReport::LinesOf(const CalendarLayout& m) const
{
    // Full pages get at least one box and one line. firstPageColumns is passed on unchanged, since
    // 0 tells the placing that the first page has no free box.
    CalendarLines lines;
    lines.cellLines = m.linesPerCell;
    lines.firstPageColumns = m.lastRowBoxes;
    lines.firstPageColumnLines = m.linesPerRow;
    lines.columnsPerPage = std::max(1, m.pageBoxes);
    lines.linesPerColumn = std::max(1, m.linesPerPage);
    return lines;
}

int CCalendarReport::CollectData(CPrintInfo*, int width, int height, CDC* pPrinterDC, int)
{
    if (!pPrinterDC || !pPrinterDC->m_hDC)
        return 0;
    const HDC dc = pPrinterDC->m_hDC;
    // Measuring needs thousandths of an inch, whatever mode the printer context came in; the
    // caller's mode is put back afterwards.
    const int oldMode = ::SetMapMode(dc, MM_HIENGLISH);
    const int n = Allowance();
    const int titleEm = ParseReportFont(Settings().FontCalTitle).Height();
    CalendarLayout m{};
    // This has to equal the grid that CreateResources cuts from the printable area: 4 units off
    // each side of the frame, the allowance left, right and below, and one and a half title
    // heights above. If the two drift apart, the entries are collected for cells of another size
    // than those drawn.
    Measure(m, dc, width - 2 * n - 8, height - titleEm * 3 / 2 - n - 8);
    ::SetMapMode(dc, oldMode);

    CalendarSettings s;
    s.year = m_year;
    // The month is kept from 0 to 11 in this class, while the collector gets it from 1 to 12.
    s.month = m_month + 1;
    s.living = Settings().CalendarRptLiving;
    s.birthday = Settings().CalendarRptBirthday;
    s.anniversary = Settings().CalendarRptAnniversary;
    s.divorceStat = Settings().CalendarRptDivorceStat;
    const CSearchFilter* filter = GetDocumentSelection();
    const CBitArray* set = filter ? filter->GetSet(CSearchFilter::kResultSet) : nullptr;
    // Without a selection the collector is handed an empty set, so it never has to deal with a
    // missing one.
    CBitArray none;
    const int pages = CollectEventCalendar(CollectionOf(OwnedCollection()), set ? *set : none, s, LinesOf(m), CollectHost());
    // A count of zero or less leaves nothing to print, so the collection is released at once, and
    // the caller gets 0 and never a negative number.
    if (pages <= 0)
        FreeData();
    m_overflowRead = false;
    return std::max(0, pages);
}

void CCalendarReport::FreeData()
{
    // The overflow records are a copy read from the collection, so they go together with it; the
    // next drawing reads them again.
    FreeCalendarCollection(CollectionOf(OwnedCollection()));
    m_overflow.clear();
    m_overflowRead = false;
}

void CCalendarReport::CreateResources(CDC* pDC, CPrintInfo* pInfo)
{
    // Prepares the fonts, pens, brushes and measures that the drawing methods share. The steps
    // depend on each other: the title height sets the top of the grid, the grid sets the cell
    // sizes, and the column width then limits the day names.
    const HDC dc = AttribDC(pDC);
    const scoped::MapMode hiEnglish(dc, MM_HIENGLISH);
    const ReportFontSpec title = ParseReportFont(Settings().FontCalTitle), date = ParseReportFont(Settings().FontCalDate),
                         days = ParseReportFont(Settings().FontCalDays), text = ParseReportFont(Settings().FontCalText);
    m_fTitle.Reset(title.Create());
    m_fDate.Reset(date.Create());
    m_fDays.Reset(days.Create());
    m_fText.Reset(text.Create());
    m_titleEm = title.Height();
    m_dateEm = date.Height();
    m_daysEm = days.Height();
    m_textEm = text.Height();
    m_shade.Reset(::CreateSolidBrush(Settings().CalendarRptShadeColor));
    m_back.Reset(::CreateSolidBrush(Settings().CalendarRptBackColor));
    // The line setting 1 gives a border ten thousandths of an inch wide, any other value one of
    // four.
    m_border.Reset(::CreatePen(PS_SOLID, Settings().CalendarRptBoxLine == 1 ? 10 : 4, Settings().CalendarRptBorderLineColor));
    m_line.Reset(::CreatePen(PS_SOLID, 4, Settings().CalendarRptLineColor));
    PrintableAreaRecord area{};
    GetPrintableArea(dc, m_margins[0], m_margins[1], m_margins[2], m_margins[3], area, 0);
    SetRtfPageFromPrinter(pDC);
    // In this mapping mode y falls down the page, so the printable area's offsets are negated and
    // the bottom is the smaller number. Four units on each side keep the frame's line inside the
    // area.
    m_frame = RECT{area.x + 4, -area.y - 4, area.x + area.width - 4, -(area.y + area.height) + 4};
    m_gridTop = m_frame.top - m_titleEm * 3 / 2;
    const int n = Allowance();
    m_gridLeft = m_frame.left + n;
    Measure(m_metrics, dc, (m_frame.right - m_frame.left) - 2 * n, m_gridTop - n - m_frame.bottom);
    // Comes after Measure because it needs the column width, less the inset on both sides of a
    // name.
    FitDayNameFont(dc, days, m_metrics.columnWidth - 2 * kTextInsetX, m_fDays);
}

CString CCalendarReport::Title(int page) const
{
    // Both parts are copies, since SpaceTitleAround may change them and the settings must stay as
    // they are. With the name switched off, month and year are left out and only prefix and suffix
    // remain.
    CString prefix = Settings().CalendarRptTitlePrefix.c_str(), suffix = Settings().CalendarRptTitleSuffix.c_str();
    const bool useName = Settings().CalendarRptUseName != 0;
    SpaceTitleAround(prefix, suffix, useName);
    CString title = prefix;
    if (useName) {
        title += ReportMonthName(12 + m_month);   // the full names follow the short ones
        title += CString(L" ") + std::to_wstring(m_year).c_str();
    }
    title += suffix;
    // The page number appears from the second page on; the calendar page itself carries the plain
    // title.
    if (page > 1)
        title += L" " + Inserts(IDS_CAL_PAGE, page);
    return title;
}

void CCalendarReport::RenderPage(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->m_hDC || !pInfo)
        return;
    if (IsRtfMode())
        SetRtfPageFromPrinter(pDC);
    const HDC dc = pDC->m_hDC;
    const int page = (int)pInfo->m_nCurPage;
    // The index of the first overflow record on this page, negative if the page has none. It
    // decides below whether the list is drawn, and where in the list it begins.
    const int32_t first = GetCalendarPageFirst(CollectionOf(OwnedCollection()), page);
    ::SetTextAlign(dc, TA_TOP | TA_LEFT);
    // The objects the caller had selected are put back at the end, so that none of this report's
    // own fonts, pens or brushes stays selected in the context after the page.
    const HGDIOBJ oldFont = ::GetCurrentObject(dc, OBJ_FONT);
    const HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ oldBrush = ::GetCurrentObject(dc, OBJ_BRUSH);

    RECT textRect{};
    DrawChartBoxShape(this, pDC, m_frame.left, m_frame.top, m_frame.right, m_frame.bottom, Settings().CalendarRptBoxLine,
                      std::max(0, std::min(2, Settings().CalendarRptBoxCorner)), 0, Settings().CalendarRptBoxShade, 0,
                      m_border.Get(), &textRect, 1, m_shade.Get(), nullptr, 0, 1);

    // The title in the title font, made smaller where it is wider than the
    // frame (a long month name with the page text in a large font).
    ::SelectObject(dc, m_fTitle.Get());
    const CString title = Title(page);
    int tw = GetStringExtent(pDC, title).cx;
    // Forty units stay free on each side. A title of 5000 in a room of 4000 gets four fifths of
    // its font height and is measured again, because the centring needs its real width.
    const int room = m_frame.right - m_frame.left - 80;
    scoped::Font fitted;
    if (room > 0 && tw > room) {
        const ReportFontSpec titleFont = ParseReportFont(Settings().FontCalTitle);
        fitted.Reset(MakeReportFont(std::max(1, (int)((long long)titleFont.Height() * room / tw)), titleFont.weight,
                                    titleFont.italic != 0, FF_DONTCARE, titleFont.face));
        ::SelectObject(dc, fitted.Get());
        tw = GetStringExtent(pDC, title).cx;
    }
    OutputText(pDC, (m_frame.left + m_frame.right) / 2 - tw / 2, m_frame.top - 40, title);
    ::SelectObject(dc, m_fTitle.Get());

    // The grid belongs to the first page alone, but the list can begin there too, in the free
    // boxes of the last row. So these are two separate tests and not a choice.
    if (page == 1)
        DrawMonth(pDC);
    if (first >= 0)
        DrawOverflow(pDC, page, first);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    EndRtfPageUnlessLast(pInfo, (UINT)page);
}

void CCalendarReport::DrawMonth(CDC* pDC)
{
    const HDC dc = pDC->m_hDC;
    const CalendarLayout& M = m_metrics;
    const int cw = M.columnWidth, ch = M.rowHeight;
    ::SelectObject(dc, m_fDays.Get());
    // The week begins with the day from the settings and wraps around: for a start day of 1 the
    // names run 1 to 6 and then 0.
    for (int i = 0; i < 7; ++i) {
        const CString name = Str(IDS_CAL_WEEKDAY_FIRST + (m_startDay + i) % 7);
        const int w = GetStringExtent(pDC, name).cx;
        OutputText(pDC, m_gridLeft + i * cw + cw / 2 - w / 2, m_gridTop, name);
    }
    ::SelectObject(dc, m_line.Get());
    ::SelectObject(dc, m_back.Get());
    ::SelectObject(dc, m_fDate.Get());
    const int cellsTop = m_gridTop - M.headerHeight;
    int day = 1;
    // The first row starts at the column of day 1 and the last ends at the column of the final
    // day, so no empty cells are drawn. The day counter runs on across the rows, and the space
    // after the last day is left for the overflow list.
    for (int r = 0; r < M.rows; ++r) {
        const int from = r == 0 ? M.firstColumn : 0;
        const int to = r == M.rows - 1 ? M.lastColumn : 6;
        for (int c = from; c <= to; ++c, ++day) {
            const int left = m_gridLeft + c * cw, top = cellsTop - r * ch;
            Rectangle(pDC, RECT{left, top, left + cw, top - ch});
            OutputText(pDC, left + kTextInsetX, top - kTextInsetY, CString(std::to_wstring(day).c_str()));
        }
    }
    // The entries of the cells.
    uint8_t buf[kCalendarRecordSize];
    // The records arrive grouped by day, and a change of day starts again at the cell's first
    // line. marked is kept separately so that a day gets a single asterisk.
    int currentDay = -1, line = 0, row = 0, column = 0, marked = -1;
    const int step = m_textEm * 6 / 5;
    for (int32_t i = 0; ReadCalendarRecord(CollectionOf(OwnedCollection()), 0, i, buf); ++i) {
        const CalendarRecord rec = GetCalendarRecord(buf);
        if (rec.day != currentDay) {
            currentDay = rec.day;
            line = 0;
            // With day 1 in column 3, day 10 gives 12, which is column 5 of the second row.
            const int k = rec.day + M.firstColumn - 1;
            column = k % 7;
            row = k / 7;
        }
        const int left = m_gridLeft + column * cw, top = cellsTop - row * ch;
        if (rec.kind == '*') {
            // One mark a day, however many of its entries went to the list.
            if (marked == rec.day)
                continue;
            marked = rec.day;
            ::SelectObject(dc, m_fDate.Get());
            // Where the entries begin below the date, the asterisk goes beside the number, past
            // its measured width; otherwise it stands under the number and clear of the entries to
            // the right.
            if (M.entriesBelow) {
                const CString number = (std::to_wstring(rec.day) + L" ").c_str();
                OutputText(pDC, left + kTextInsetX + GetStringExtent(pDC, number).cx, top - kTextInsetY, L" *");
            } else {
                OutputText(pDC, left + kTextInsetX, top - (m_dateEm * 6 / 5 + kTextInsetY), L" *");
            }
            continue;
        }
        ::SelectObject(dc, m_fText.Get());
        // Lines are counted down from the cell's first entry line. The width ends 30 units short
        // of the cell's right border.
        const int x = left + M.entryX, y = top - M.entryY - line * step;
        const int width = cw - M.entryX - 30;
        if (rec.kind == 'I') {
            DrawIndividualEntry(pDC, rec, x, y, width);
            line += 1;
        } else if (rec.kind == 'M') {
            // The wife's line sits a little closer than a normal step, at 11 tenths of the text
            // height against 12, which keeps the couple together; the entry still counts as two
            // full lines.
            DrawMarriageEntry(pDC, rec, x, y, width, m_textEm * 11 / 10);
            line += 2;
        }
    }
}

void CCalendarReport::DrawOverflow(CDC* pDC, int page, int32_t first)
{
    const HDC dc = pDC->m_hDC;
    // Read at the first page that needs it and kept for the pages after it. The flag, not an empty
    // list, says whether reading has been done.
    if (!m_overflowRead) {
        uint8_t buf[kCalendarRecordSize];
        for (int32_t i = 0; ReadCalendarRecord(CollectionOf(OwnedCollection()), 1, i, buf); ++i)
            m_overflow.push_back(GetCalendarRecord(buf));
        m_overflowRead = true;
    }
    const CalendarLayout& M = m_metrics;
    // Each place depends on all the records before it, so the whole list is placed again even if
    // this page draws only its end.
    const std::vector<CalendarOverflowPlace> places = PlaceCalendarOverflow(m_overflow, LinesOf(M));
    const bool firstPage = page == 1;
    // On the calendar page the boxes begin after the last day's cell and at the height of the last
    // row; on other pages they use the full grid from its top, as no days are drawn there.
    const int left = firstPage ? m_gridLeft + (M.lastColumn + 1) * M.columnWidth : m_gridLeft;
    const int top = firstPage ? m_gridTop - M.headerHeight - (M.rows - 1) * M.rowHeight - kTextInsetY : m_gridTop;
    const int boxWidth = firstPage ? M.lastRowBoxWidth : M.pageBoxWidth;
    const int step = m_textEm * 6 / 5;
    ::SelectObject(dc, m_fDate.Get());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(AttribDC(pDC), &tm);
    // The height of the date font without its internal leading. Added to y it raises the day
    // heading by that much above the entry's line, into the two lines kept free for it.
    const int dateLine = std::abs(tm.tmHeight) - std::abs(tm.tmInternalLeading);
    for (size_t i = (size_t)std::max<int32_t>(0, first); i < m_overflow.size(); ++i) {
        // places has one element for each overflow record, so the same index serves both. The
        // first record that belongs to another page ends the drawing.
        const CalendarOverflowPlace& p = places[i];
        if (p.page != page)
            break;
        const CalendarRecord& r = m_overflow[i];
        const int x = left + p.box * boxWidth + kTextInsetX;
        if (p.listHeading) {
            ::SelectObject(dc, m_fDate.Get());
            OutputText(pDC, firstPage ? x : m_gridLeft + kTextInsetX, top, Str(IDS_CAL_CONTINUED));
        }
        if (p.dayHeading) {
            ::SelectObject(dc, m_fDate.Get());
            CDate date(m_year, m_month + 1, r.day);
            OutputText(pDC, x, top - p.line * step + dateLine, date.GetDisplayString());
        }
        ::SelectObject(dc, m_fText.Get());
        const int y = top - p.line * step;
        const int width = boxWidth - kTextInsetX - 30;
        if (r.kind == 'I')
            DrawIndividualEntry(pDC, r, x, y, width);
        else if (r.kind == 'M')
            DrawMarriageEntry(pDC, r, x, y, width, step);
    }
}

// ---- Entries ----------------------------------------------------------------------------

void CCalendarReport::DrawIndividualEntry(CDC* pDC, const CalendarRecord& record, int x, int y, int width)
{
    // The person is read again when the page is drawn, and the name is changed only in this local
    // copy. What to show is settled first, then fitted to the width the age leaves.
    CIndividual ind;
    if (K5_GetRecord(record.number, kKindIndividual, &ind, 0, kNavExact) != 1)
        return;   // deleted since the collection
    const CDcTextWidth measure(AttribDC(pDC));
    CString age;
    // An age needs a year of birth and a count that is not negative; an age of 0 is allowed.
    if (m_age && HasYear(ind.GetBirth().GetDate()) && record.years >= 0)
        age = (std::to_wstring(record.years) + L" ").c_str();
    const int ageWidth = age.IsEmpty() ? 0 : GetStringExtent(pDC, age).cx;
    const int nameWidth = std::max(0, width - ageWidth);
    const int option = Settings().Options.m_nAppendVal;
    CString first = ind.GetFirstGivenName(), second = ind.GetSecondGivenName(), other = ind.GetOtherGivenNames();
    CString surname = ind.GetSurname(), suffix = ind.GetSuffix();
    bool rebuild = false;
    const CString nickname = ind.GetNickname();
    // A nickname replaces all the given names, and the suffix and title go too, leaving nickname
    // and surname. The married name below can still change that surname.
    if (!nickname.IsEmpty()) {
        first = nickname;
        second.Empty();
        other.Empty();
        suffix.Empty();
        ind.SetTitleText(L"");
        rebuild = true;
    }
    if (m_womenName) {
        CString married = ind.GetMarriedName();
        // A married name on the person's own record comes first. Only if there is none, and the
        // sex letter is F, is a husband's surname looked for.
        if (married.IsEmpty() && ind.GetSexLetter() == 'F') {
            std::vector<int32_t> marriages;
            GetMarriages(record.number, marriages);
            CDate latest;
            int32_t husband = 0;
            bool dated = false;
            for (int32_t mrin : marriages) {
                CMarriage m;
                if (K5_GetRecord(mrin, kKindMarriage, &m, 0, kNavExact) != 1)
                    continue;
                const CDate& date = m.GetMarriageEvent().GetDate();
                if (date.HasStatus() && date.Value().GetStatus() == kStatusNotMarried)
                    continue;
                const bool hasYear = HasYear(date);
                // The latest marriage with a year wins. Until one is found, each undated marriage
                // replaces the one before; after that the undated ones are ignored. For undated,
                // 1950, 1962, undated the husband of 1962 is taken.
                if (!dated || (hasYear && date.Compare(latest) > 0)) {
                    husband = m.m_nHusband;
                    if (hasYear) {
                        latest = date;
                        dated = true;
                    }
                }
            }
            CIndividual man;
            // With no husband found, or his record unreadable, married stays empty and the woman
            // keeps her own surname.
            if (husband > 0 && K5_GetRecord(husband, kKindIndividual, &man, 0, kNavExact) == 1)
                married = man.GetSurname();
        }
        if (!married.IsEmpty()) {
            surname = married;
            rebuild = true;
        }
    }
    if (rebuild)
        ind.SetNameFromParts(first, second, other, surname, suffix);
    const CString name = fitrule::FitName(pDC, ind, option, nameWidth);
    const RECT rect{x, y + 300, x + width, y - 300};
    // The limit is exclusive: with m_ageUnder at 18 an age of 17 is printed and 18 is not.
    if (m_age && !age.IsEmpty() && record.years < m_ageUnder)
        OutputWrappedTextStr(pDC, x, y, rect, age);
    OutputWrappedTextStr(pDC, x + ageWidth, y, RECT{x + ageWidth, y + 300, x + width, y - 300}, name);
}

void CCalendarReport::DrawMarriageEntry(CDC* pDC, const CalendarRecord& record, int x, int y, int width,
                                        int lineHeight)
{
    // Two lines: the count of years, his given names and the joining word, then her name below.
    // Either partner may be missing, and the unknown text then takes that place; only an
    // unreadable marriage draws nothing.
    CMarriage m;
    if (K5_GetRecord(record.number, kKindMarriage, &m, 0, kNavExact) != 1)
        return;
    CIndividual husband, wife;
    const bool hasHusband = m.m_nHusband > 0 &&
                            K5_GetRecord(m.m_nHusband, kKindIndividual, &husband, 0, kNavExact) == 1;
    const bool hasWife = m.m_nWife > 0 && K5_GetRecord(m.m_nWife, kKindIndividual, &wife, 0, kNavExact) == 1;
    const CDcTextWidth measure(AttribDC(pDC));
    CString years;
    // The count starts with the first anniversary, so the year of the wedding itself shows no 0,
    // unlike a birthday.
    if (record.years > 0 && HasYear(m.GetMarriageEvent().GetDate()))
        years = (std::to_wstring(record.years) + L" ").c_str();
    const int yearsWidth = years.IsEmpty() ? 0 : GetStringExtent(pDC, years).cx;
    const CString joiner = Str(IDS_CAL_AND);
    const int joinerWidth = GetStringExtent(pDC, joiner).cx;
    CString his;
    if (hasHusband) {
        // Surname and title are dropped on a copy, because his full record is still needed: his
        // surname goes to the second line.
        CIndividual given(husband);
        given.SetNameFromParts(husband.GetFirstGivenName(), husband.GetSecondGivenName(),
                               husband.GetOtherGivenNames(), L"", L"");
        given.SetTitleText(L"");
        his = fitrule::FitName(pDC, given, 0, std::max(0, width - yearsWidth - joinerWidth));
        // Fitting can leave blanks at the end; they are trimmed so that exactly one space stands
        // before the joining word.
        his.TrimRight();
        his += L" ";
    } else {
        his = Str(IDS_RELLIST_UNKNOWN) + L" ";
    }
    if (!years.IsEmpty())
        OutputText(pDC, x, y, years);
    const CString line1 = his + joiner;
    // The name was fitted without counting the space added after it, so the line can still be too
    // wide. The joining word then goes to the right edge, and the name is wrapped in what is left
    // before it.
    if (yearsWidth + GetStringExtent(pDC, line1).cx > width) {
        OutputText(pDC, x + width - joinerWidth, y, joiner);
        const int room = std::max(0, width - yearsWidth - joinerWidth - 30);
        OutputWrappedTextStr(pDC, x + yearsWidth, y, RECT{x + yearsWidth, y + 300, x + yearsWidth + room, y - lineHeight},
                             his);
    } else {
        OutputText(pDC, x + yearsWidth, y, line1);
    }
    CString hers;
    const CString hisSurname = hasHusband ? husband.GetSurname() : CString();
    if (hasWife) {
        // Without a surname from him she is printed under her own full name. Otherwise her given
        // names take his surname, so that the couple reads as one name across the two lines.
        if (hisSurname.IsEmpty()) {
            hers = fitrule::FitName(pDC, wife, 0, std::max(0, width - yearsWidth));
        } else {
            CIndividual named(wife);
            named.SetNameFromParts(wife.GetFirstGivenName(), wife.GetSecondGivenName(), wife.GetOtherGivenNames(),
                                   hisSurname, L"");
            named.SetTitleText(L"");
            hers = fitrule::FitName(pDC, named, 0, std::max(0, width - yearsWidth));
        }
    } else {
        // An unknown wife still gets his surname, which closes the name that the first line left
        // open.
        hers = Str(IDS_RELLIST_UNKNOWN) + L" " + hisSurname;
    }
    // Starts past the count of years, so her name stands directly under his.
    OutputText(pDC, x + yearsWidth, y - lineHeight, hers);
}
