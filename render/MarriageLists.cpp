// render/MarriageLists.cpp
// The marriage list and the incomplete ordinances and sealings lists (see
// ListReports.h; keeps (1), (2) and (4)).
#include "render/ListReports.h"

#include "collect/ListCollect.h"
#include "collect/ListCollectors.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/listcollect.h"
#include "lang/ids/listreports.h"
#include "reports/framework/ReportRun.h"
#include "ui/DcTextWidth.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"

#include <algorithm>

using reportfonts::Str;

namespace {

CString Number(long n)
{
    CString s;
    s.Format(L"%ld", n);
    return s;
}

// An empty string stands for a null event, a date without a value and a year of 0 alike, so
// callers can pass an event unchecked and need no more than IsEmpty on the result.
CString Year(const CKyvEvent* event)
{
    if (!event || !event->GetDate().HasValue() || event->GetDate().GetYear() == 0)
        return CString();
    CDate date = event->GetDate();
    return date.FormatYears();
}

// The status words of a marriage: divorced, not married, else none; short
// words, for the status column is 0.3 inch wide.
CString StatusText(const CMarriage& m)
{
    // A status other than 'D' or 'N' gives an empty string, which leaves the status column of that
    // row blank.
    return m.m_cStatus == 'D'   ? Str(IDS_LSTR_DIVORCED)
           : m.m_cStatus == 'N' ? Str(IDS_LSTR_NOT_MARRIED)
                                : CString();
}

// The ordinance filter of the run's year range and the ORVRpt settings
// (the end-of-line flag at its default).
OrdinanceFilter SheetOrdinanceFilter(const ReportRunParams& run, const ReportSettingsSnapshot& s)
{
    // In the two ordinance lists the run's mode and limit carry the first and last year.
    // CMarriageListReport::Collect reads the same mode field as its sort order, so the field has
    // no fixed meaning across reports.
    OrdinanceFilter f;
    f.startYear = run.mode;
    f.endYear = run.limit;
    f.deceased = (int16_t)s.ORVRptDeceased;
    f.sub = (int16_t)s.ORVRptSub;
    f.complete = (int16_t)s.ORVRptComplete;
    f.temple = (int16_t)s.ORVRptTemple;
    return f;
}


} // namespace

// ---- Marriages ----------------------------------------------------------------------------

namespace {

// Unfitted column edges of the marriage list, in thousandths of an inch: X0 is the left of the
// husband column, X2 the left of the wife column, Rd the left of the place column, and d a tenth
// of the width left after 1900 is set aside.
struct MarriageGeometry {
    int X0, d, Rd, X2;
};
MarriageGeometry MarriageColumns(const ListPageGeometry& g)
{
    // With L = 0 and R = 7500: X0 = 550, d = 5600 / 10 = 560, Rd = 7500 - 2240 = 5260 and X2 = 550
    // + 3590 / 2 = 2345. The husband column is then 1795 wide, and the wife column runs from 2345
    // to Rd - 1320 = 3940.
    MarriageGeometry m;
    m.X0 = g.L + 550;
    m.d = (g.R - g.L - 1900) / 10;
    m.Rd = g.R - 4 * m.d;
    m.X2 = m.X0 + (m.Rd - 320 - m.X0 - 800) / 2;
    return m;
}

} // namespace

CString CMarriageListReport::GetTitle() { return Str(IDS_LSTR_MARRIAGES); }

CString CMarriageListReport::PageTitle(CDC*, const ListPageGeometry&) { return Str(IDS_LSTR_MARRIAGES_PAGE); }

int CMarriageListReport::Collect()
{
    // The sort order is kept in a member because MeasureWholeList and DrawRows need it later to
    // choose the form of a first child's name. Collect therefore has to run before either of them.
    m_sort = Run().mode;
    // The number range is checked for sort 0 alone. A reversed range gives 0 at once, before
    // anything is collected; with another sort order the numbers are passed on unchecked.
    if (m_sort == 0 && RangeReversed(Run().startRIN, Run().endRIN))
        return 0;
    return PagesOf(CollectMarriageList(Collected(), m_sort, Run().startRIN, Run().endRIN, Run().fromName.c_str(),
                                       LastName().c_str(), m_linesPerPage, CollectHost()));
}

namespace {

// The plan's columns of the marriage list.
enum { kMarNumber, kMarStar, kMarHusband, kMarWife, kMarDate, kMarStatus, kMarPlace };

} // namespace

void CMarriageListReport::PlanColumns(CDC* pDC, int, ListPageGeometry& g)
{
    // When the columns can be reused the plan is left as it is, so that nothing below adds a
    // second set of columns to it.
    if (ReuseListColumns(pDC, g))
        return;
    const MarriageGeometry m = MarriageColumns(g);
    // The Add calls follow the order of the kMar values, because measuring, headings and drawing
    // all address a column by that number. A column added or moved here needs the same change in
    // the enum.
    CListColumnPlan& cols = g.cols;
    cols.Add(g.L, m.X0 - 150, L'r');
    cols.Add(m.X0 - 75, m.X0, L'l');
    cols.Add(m.X0, m.X2, L'l', true);
    cols.Add(m.X2, m.Rd - 1320, L'l', true);
    // The date column ends at Rd - 320 and the status column starts at Rd - 300, which leaves 0.02
    // inch between a right-aligned date and the left-aligned status word.
    cols.Add(m.Rd - 1320, m.Rd - 320, L'r');
    cols.Add(m.Rd - 300, m.Rd, L'l');
    cols.Add(m.Rd, g.R, L'l', true);
    // A place shortens before a name is cut.
    cols.GiveWayFirst(kMarPlace);
    FitWholeList(pDC, g, Headings(g));
}

UINT CMarriageListReport::WholeListCaption() const { return IDS_LSTC_MARRIAGES; }

// Collects the width each column would like by walking the records and holding text width plus
// margin. The margins, name forms and choice of cases mirror DrawRows; if one side changes alone,
// the columns no longer match what is drawn. It returns false when the progress object asks to
// stop, true when the walk ends.
bool CMarriageListReport::MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress)
{
    // A person who cannot be loaded counts as 0 wide, so the row then asks for its margins and
    // nothing more.
    auto nameWidth = [&](int32_t rin) {
        CIndividual person;
        if (!LoadListIndividual(rin, person))
            return 0;
        return NameWidthIn(pDC, row, person, Settings().Options.m_nAppendVal);
    };
    // Every row of the list, so that the columns stand where they stand on
    // every page.
    for (int32_t k = 0; k < m_records; ++k) {
        if (!KeepGoing(progress))
            return false;
        const int32_t mrin = ReadListRinRecord(Collected(), k);
        // A number of 0 or less ends the walk as a normal end of the list: the method still
        // returns true with the widths held so far.
        if (mrin <= 0)
            break;
        wants.Hold(kMarNumber, TextWidthIn(pDC, row, Number(mrin)));
        CMarriage marriage;
        // The number was held before this test because MarriageRows draws it even for a marriage
        // that cannot be loaded.
        if (!LoadListMarriage(mrin, marriage))
            continue;
        // A name keeps 0.15 inch from the column after it.
        if (marriage.m_nHusband)
            wants.Hold(kMarHusband, nameWidth(marriage.m_nHusband) + 150);
        // The wife's name and the date right-aligned after it share their
        // two columns, as the rows fit the name.
        const CKyvEvent& event = marriage.GetMarriageEvent();
        const CString date = DateText(&event);
        // A date with a year and without a status keeps 0.05 inch from the wife's name, another
        // non-empty date 0.4 inch, and with no date the name keeps 0.2 inch from the edge. For a
        // date 600 wide dateRoom is 650 or 1000. DrawRows makes the same three-way choice when it
        // computes the name's width.
        const bool year = event.GetDate().GetYear() != 0 && !event.GetDate().HasStatus();
        const int dateRoom = date.IsEmpty() ? 200 : TextWidthIn(pDC, row, date) + (year ? 50 : 400);
        if (!date.IsEmpty())
            wants.Hold(kMarDate, dateRoom);
        if (marriage.m_nWife)
            wants.HoldWithNext(kMarWife, nameWidth(marriage.m_nWife) + dateRoom);
        // The status stands 0.005 inch into its column and keeps 0.06 inch
        // from the place.
        const CString status = StatusText(marriage);
        if (!status.IsEmpty())
            wants.Hold(kMarStatus, 5 + TextWidthIn(pDC, row, status) + 60);
        // With neither spouse recorded, the row shows a star and borrows the husband column for
        // the first child.
        if (!marriage.m_nHusband && !marriage.m_nWife) {
            // The "*" stands 0.025 inch into its column and keeps 0.04 inch
            // from the name after it.
            wants.Hold(kMarStar, 25 + TextWidthIn(pDC, row, L"*") + 40);
            // The first child's name (or the words for none) in the husband's column.
            int32_t child = 0;
            // The child number starts at 0, so a marriage known to have no children skips the
            // lookup and falls through to the fixed words below.
            if (marriage.m_nChildCount != 0)   // -1: not known
                K5_GetRelation(mrin, kRelChildren, 1, &child);
            CIndividual person;
            // The -1 goes with the surname-first form that DrawRows uses when the list has a sort
            // order other than 0; otherwise the append option applies, as it does for the spouses.
            // No 150 is added here, since DrawRows gives this text the full width of the husband
            // column.
            if (child > 0 && LoadListIndividual(child, person))
                wants.Hold(kMarHusband, NameWidthIn(pDC, row, person, m_sort != 0 ? -1 : Settings().Options.m_nAppendVal));
            else
                wants.Hold(kMarHusband, TextWidthIn(pDC, row, Str(IDS_LSTR_NO_SPOUSES)));
        }
        // The place is formatted with the same 80 and the same separator as in DrawRows, so the
        // width asked for belongs to the text that will be drawn.
        if (!event.GetPlace().IsEmpty())
            wants.Hold(kMarPlace, WholeWidthIn(pDC, row, [&](const ITextWidth* measure, int width) {
                          return FormatPlaceFitted(&event, 80, L",", measure, width);
                      }));
    }
    return true;
}

std::vector<ListHeading> CMarriageListReport::Headings(const ListPageGeometry&) const
{
    CString firstChild = Str(IDS_LSTR_FIRST_CHILD);
    // The words stand alone on their heading line, where a leading blank would push them off the
    // left edge of the column.
    firstChild.Trim();
    // keeps (4): the place column ends at the page's right edge.
    return {ListHeading{kMarNumber, L'r', CString(), Str(IDS_LSTR_MRIN), true},
            ListHeading{kMarStar, L'l'},
            ListHeading{kMarHusband, L'l', Str(IDS_WORD_HUSBAND), firstChild},
            ListHeading{kMarWife, L'l', CString(), Str(IDS_WORD_WIFE)},
            ListHeading{kMarDate, L'r', Str(IDS_EVENT_MARRIAGE), Str(IDS_LSTR_DATE)},
            ListHeading{kMarStatus, L'l'},
            ListHeading{kMarPlace, L'l', CString(), Str(IDS_FIELD_PLACE)}};
}

// Shared by the marriage list and the sealings list. The number is drawn before the marriage is
// loaded, so the row callback runs only for a marriage that exists. The marriage passed to it is
// local to that one call, and the callback must not keep a reference to it.
void CListReport::MarriageRows(CDC* pDC, const ListPageGeometry& g, ListPageRange range, int numberRight,
                               const std::function<void(int32_t mrin, const CMarriage& marriage, int y)>& row)
{
    RecordRows(pDC, g, range, [&](int32_t mrin, int y) {
        RightCell(pDC, 0, numberRight, y, Number(mrin));
        CMarriage marriage;
        if (LoadListMarriage(mrin, marriage))   // else deleted since the collection: its number alone
            row(mrin, marriage, y);
    });
}

void CMarriageListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    // The edges used for drawing come from the plan, whose columns may have been fitted to the
    // list. The unfitted geometry in m serves only for the offsets of the star and the status
    // word, so m.Rd and the local Rd are not interchangeable.
    const MarriageGeometry m = MarriageColumns(g);
    const CListColumnPlan& cols = g.cols;
    const int X0 = cols.Left(kMarHusband), X2 = cols.Left(kMarWife), Rdt = cols.Right(kMarDate);
    const int Rd = cols.Left(kMarPlace);
    const ITextWidth* measure = NameWidths(pDC);   // the places' parts as the plan measured them
    MarriageRows(pDC, g, PageRecords(page, g), cols.Right(kMarNumber), [&](int32_t mrin, const CMarriage& marriage,
                                                                           int y) {
        // The name may use the column up to 0.05 inch before the wife's name. MeasureWholeList
        // asks for 0.15 inch, so a column that got its wanted width does not force the name to be
        // shortened.
        if (marriage.m_nHusband)
            Cell(pDC, 2, X0, y, DisplayName(pDC, marriage.m_nHusband, X2 - X0 - 50));
        const CKyvEvent& event = marriage.GetMarriageEvent();
        const CString date = DateText(&event);
        if (!event.GetPlace().IsEmpty())
            Cell(pDC, 6, Rd, y, FormatPlaceFitted(&event, 80, L",", measure, g.R - Rd));
        if (marriage.m_nWife) {
            // The name may run on into the date column as far as this row's date allows. With X2 =
            // 2345, Rdt = 4940 and a date 600 wide, the name gets 1945 after a plain dated year
            // and 1595 for other dates; without a date it gets 2395.
            const int w = CellWidth(pDC, date);
            const bool year = event.GetDate().GetYear() != 0 && !event.GetDate().HasStatus();
            const int width = date.IsEmpty() ? Rdt - X2 - 200 : year ? Rdt - X2 - w - 50 : Rdt - X2 - w - 400;
            Cell(pDC, 3, X2, y, DisplayName(pDC, marriage.m_nWife, width));
        }
        if (!date.IsEmpty())
            DateCell(pDC, 4, Rdt, cols.Width(kMarDate) - 50, y, date);
        const CString status = StatusText(marriage);
        // Rd - 295 lies 5 past Rd - 300, the left edge PlanColumns gave this column; that is the 5
        // MeasureWholeList adds in front of the word.
        if (!status.IsEmpty())
            Cell(pDC, 5, cols.X(kMarStatus, m.Rd - 295), y, status);
        if (!marriage.m_nHusband && !marriage.m_nWife) {
            // X0 - 50 lies 25 inside a column that was planned from X0 - 75, matching the 25 held
            // for the star.
            Cell(pDC, 1, cols.X(kMarStar, m.X0 - 50), y, L"*");
            int32_t child = 0;
            if (marriage.m_nChildCount != 0)   // -1: not known
                K5_GetRelation(mrin, kRelChildren, 1, &child);
            CIndividual person;
            CString name = Str(IDS_LSTR_NO_SPOUSES);
            // The list by number shows the child's name in the same form as the spouses; the other
            // sort orders put the surname first. A missing child, or one who cannot be loaded,
            // leaves the fixed words in place.
            if (child > 0 && LoadListIndividual(child, person))
                name = m_sort != 0 ? SurnameFirst(pDC, person, X2 - X0) : DisplayName(pDC, child, X2 - X0);
            Cell(pDC, 2, X0, y, name);
        }
    });
}

// ---- Incomplete ordinances ----------------------------------------------------------------

CIncompleteORVOrdinancesListReport::CIncompleteORVOrdinancesListReport() : CListReport(IDS_LSTR_ORDINANCES, true) {}

int CIncompleteORVOrdinancesListReport::Collect()
{
    // The end-of-line flag is set here because the shared filter leaves it at its default, which
    // is what the sealings list passes on.
    OrdinanceFilter f = SheetOrdinanceFilter(Run(), Settings());
    f.eol = (int16_t)Settings().ORVRptEOL;
    return CollectIncompleteOrdinancesList(Collected(), m_linesPerPage, f, Run().fromName.c_str(), LastName().c_str(),
                                           CollectHost());
}

// Finds the right edge of the birth year column, which is also the left edge of the death year
// column. That column is 550 wide unless its widest text plus 100 needs more: at 400 wide the edge
// is R - 3850, at 520 it moves left to R - 3920. Both fonts must have been created before the
// call.
int CIncompleteORVOrdinancesListReport::BornRight(CDC* pDC, const ListPageGeometry& g)
{
    const HDC dc = pDC->m_hDC;
    // The font selected on entry is put back after the loop, so measuring leaves the device
    // context as the caller had it.
    const HGDIOBJ before = ::GetCurrentObject(dc, OBJ_FONT);
    int widest = 0;
    // Both fonts are tried because the column holds years in the row font and its heading in the
    // heading font; "0000" stands for a four-digit year.
    for (HFONT font : {m_rowFont.Get(), m_headFont.Get()}) {
        ::SelectObject(dc, font);
        for (const CString& text : {CString(L"0000"), Str(IDS_LSTR_DIED), L"/" + Str(IDS_LSTR_BUR)})
            widest = std::max(widest, (int)GetStringExtent(pDC, text).cx);
    }
    ::SelectObject(dc, before);
    return std::min(g.R - 3850, g.R - 3300 - widest - 100);
}

namespace {

// The plan's columns of the incomplete ordinances list after the number
// column: name, birth year, death year and the three ordinance dates.
enum { kOrdName = 1, kOrdBorn, kOrdDied, kOrdBaptism, kOrdEndowment, kOrdSealing };
// The room a right-aligned text keeps from the text on its left.
const int kCellGap = 100;

} // namespace

void CIncompleteORVOrdinancesListReport::PlanColumns(CDC* pDC, int, ListPageGeometry& g)
{
    if (ReuseListColumns(pDC, g))
        return;
    const int R = g.R, Rb = BornRight(pDC, g);
    CListColumnPlan& cols = g.cols;
    // The number column has to be planned first: it takes index 0, and the kOrd values start at 1
    // for the name.
    PlanNumberColumn(g);
    // The birth year is right-aligned at Rb with 0.12 inch before it; the
    // name takes the rest from X1.
    cols.Add(g.X1, Rb - 600, L'l', true);
    cols.Add(Rb - 600, Rb, L'r');
    cols.Add(Rb, R - 3300, L'r');
    // The three ordinance columns are 1100 wide each and fill the last 3300 up to the right edge.
    cols.Add(R - 3300, R - 2200, L'r');
    cols.Add(R - 2200, R - 1100, L'r');
    cols.Add(R - 1100, R, L'r');
    // Every row of the list, so that the columns stand where they stand on
    // every page.
    FitWholeList(pDC, g, Headings(g));
}

UINT CIncompleteORVOrdinancesListReport::WholeListCaption() const { return IDS_LSTC_ORDINANCES; }

bool CIncompleteORVOrdinancesListReport::MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants,
                                                          ICollectProgress* progress)
{
    // The result of ForEveryPerson is passed straight back, so a stopped walk is reported to the
    // caller by the same value.
    return ForEveryPerson(progress, [&](const CIndividual& person) {
        HoldNumber(pDC, row, wants, person.GetRecordNumber(), &person);
        // The name and the birth year right-aligned after it share their
        // two columns, as the rows fit the name.
        const CString born = Year(DatedOf(person.GetBirth(), person.GetChristening()));
        // A birth year 330 wide makes bornRoom 450, and DrawRows leaves the name the two columns
        // less the same 450. Without a year the name keeps 200 from the edge.
        const int bornRoom = born.IsEmpty() ? 200 : TextWidthIn(pDC, row, born) + 120;
        if (!born.IsEmpty())
            wants.Hold(kOrdBorn, bornRoom);
        // The -1 matches SurnameFirst, which draws the names of this list whatever the append
        // option says.
        wants.HoldWithNext(kOrdName, NameWidthIn(pDC, row, person, -1) + bornRoom);
        wants.Hold(kOrdDied, TextWidthIn(pDC, row, Year(DatedOf(person.GetDeath(), person.GetBurial()))) + kCellGap);
        const CString dates[3] = {DateText(&person.GetBaptism()), DateText(&person.GetEndowment()),
                                  DateText(&person.GetSealingToParents())};
        // Adding i to kOrdBaptism relies on baptism, endowment and sealing being consecutive in
        // the enum and in the same order in the array. DrawRows depends on this too.
        for (int i = 0; i < 3; ++i)
            if (!dates[i].IsEmpty())
                wants.Hold(kOrdBaptism + i, TextWidthIn(pDC, row, dates[i]) + kCellGap);
    });
}

std::vector<ListHeading> CIncompleteORVOrdinancesListReport::Headings(const ListPageGeometry& g) const
{
    std::vector<ListHeading> headings = {NumberColumnHeading(g)};
    for (const ListHeading& h : LifeDateHeadingList(kOrdName))
        headings.push_back(h);
    headings.push_back(ListHeading{kOrdBaptism, L'r', CString(), Str(IDS_PED_ORD_BAPTISM_TEXT)});
    headings.push_back(ListHeading{kOrdEndowment, L'r', CString(), Str(IDS_PED_ORD_ENDOWMENT_TEXT)});
    headings.push_back(ListHeading{kOrdSealing, L'r', Str(IDS_LSTR_SEALED_TO), Str(IDS_LSTR_PARENTS)});
    return headings;
}

void CIncompleteORVOrdinancesListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const ListPageRange range = ListPageRecords(Collected(), page);
    const CListColumnPlan& cols = g.cols;
    const int X1 = cols.Left(kOrdName), Rb = cols.Right(kOrdBorn);
    // A text is cut with "…" only where its column is full (a page too
    // narrow for every column's text).
    auto fitted = [&](int column, const CString& text, int gap) { return FitCell(pDC, text, cols.Width(column) - gap); };
    PersonRows(pDC, g, range, [&](const CIndividual& person, int y) {
        NumberCell(pDC, g, person.GetRecordNumber(), &person, y);
        const CString born = Year(DatedOf(person.GetBirth(), person.GetChristening()));
        // The name gives way to the birth year, which is drawn uncut. The death year and the
        // ordinance dates are instead fitted to their own columns.
        const int width = born.IsEmpty() ? (Rb - X1) - 200 : (Rb - X1) - CellWidth(pDC, born) - 120;
        Cell(pDC, 1, X1, y, SurnameFirst(pDC, person, width));
        if (!born.IsEmpty())
            RightCell(pDC, 2, Rb, y, born);
        const CString died = Year(DatedOf(person.GetDeath(), person.GetBurial()));
        if (!died.IsEmpty())
            RightCell(pDC, 3, cols.Right(kOrdDied), y, fitted(kOrdDied, died, kCellGap));
        const CString texts[3] = {DateText(&person.GetBaptism()), DateText(&person.GetEndowment()),
                                  DateText(&person.GetSealingToParents())};
        for (int i = 0; i < 3; ++i)
            if (!texts[i].IsEmpty())
                RightCell(pDC, 4 + i, cols.Right(kOrdBaptism + i), y, fitted(kOrdBaptism + i, texts[i], kCellGap));
    });
}

// ---- Incomplete sealings ------------------------------------------------------------------

CIncompleteORVSealingsListReport::CIncompleteORVSealingsListReport() : CListReport(IDS_LSTR_SEALINGS, true) {}

int CIncompleteORVSealingsListReport::Collect()
{
    // This list is always chosen by number range, so a reversed range gives 0 before anything is
    // collected.
    if (RangeReversed(Run().startRIN, Run().endRIN))
        return 0;
    return CollectIncompleteSealingsList(Collected(), m_linesPerPage, SheetOrdinanceFilter(Run(), Settings()), Run().startRIN, Run().endRIN,
                                         CollectHost());
}

namespace {

// The plan's columns of the incomplete sealings list.
enum { kSeaNumber, kSeaHusband, kSeaWife, kSeaYear, kSeaStatus, kSeaSealing };

} // namespace

void CIncompleteORVSealingsListReport::PlanColumns(CDC* pDC, int, ListPageGeometry& g)
{
    if (ReuseListColumns(pDC, g))
        return;
    // The two name columns share the room between X1 and Rs equally. With X1 = 700 and R = 7500,
    // Rs is 5700 and Xw 3200, so each is 2500 wide; the year then runs to 6050, the status from
    // 6100 to 6700 and the sealing date from there to 7500.
    const int R = g.R, Rs = R - 1800, Xw = (g.X1 + Rs) / 2;
    CListColumnPlan& cols = g.cols;
    cols.Add(g.L, g.X1 - 100, L'r');
    cols.Add(g.X1, Xw, L'l', true);
    cols.Add(Xw, Rs, L'l', true);
    cols.Add(Rs, R - 1450, L'r');
    cols.Add(R - 1400, R - 800, L'l');
    cols.Add(R - 800, R, L'r');
    FitWholeList(pDC, g, Headings(g));
}

UINT CIncompleteORVSealingsListReport::WholeListCaption() const { return IDS_LSTC_SEALINGS; }

// Works as the marriage list's measuring does, but here the wife's name and the year keep to their
// own columns, so no width is shared between neighbours.
bool CIncompleteORVSealingsListReport::MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants,
                                                        ICollectProgress* progress)
{
    auto nameWidth = [&](int32_t rin) {
        CIndividual person;
        if (!LoadListIndividual(rin, person))
            return 0;
        return NameWidthIn(pDC, row, person, Settings().Options.m_nAppendVal);
    };
    // Every row of the list, so that the columns stand where they stand on
    // every page.
    const int32_t records = ListCollection(Collected()).records;
    for (int32_t k = 0; k < records; ++k) {
        if (!KeepGoing(progress))
            return false;
        const int32_t mrin = ReadListRinRecord(Collected(), k);
        if (mrin <= 0)
            break;
        // The number is right-aligned 0.02 inch left of its column's edge.
        wants.Hold(kSeaNumber, TextWidthIn(pDC, row, Number(mrin)) + 20);
        CMarriage marriage;
        // A marriage that cannot be loaded still has its number held above, since the number is
        // what its row will show.
        if (!LoadListMarriage(mrin, marriage))
            continue;
        // A name keeps 0.15 inch from the column after it.
        if (marriage.m_nHusband)
            wants.Hold(kSeaHusband, nameWidth(marriage.m_nHusband) + 150);
        if (marriage.m_nWife)
            wants.Hold(kSeaWife, nameWidth(marriage.m_nWife) + 150);
        wants.Hold(kSeaYear, TextWidthIn(pDC, row, Year(&marriage.GetMarriageEvent())) + 100);
        // The status word needs no margin of its own, because the right-aligned sealing date after
        // it holds 0.1 inch in front of itself.
        wants.Hold(kSeaStatus, TextWidthIn(pDC, row, StatusText(marriage)));
        wants.Hold(kSeaSealing, TextWidthIn(pDC, row, DateText(&marriage.GetSealingToSpouse())) + 100);
    }
    return true;
}

std::vector<ListHeading> CIncompleteORVSealingsListReport::Headings(const ListPageGeometry&) const
{
    return {ListHeading{kSeaNumber, L'r', CString(), Str(IDS_LSTR_MRIN), true},
            ListHeading{kSeaHusband, L'l', CString(), Str(IDS_WORD_HUSBAND)},
            ListHeading{kSeaWife, L'l', CString(), Str(IDS_WORD_WIFE)},
            ListHeading{kSeaYear, L'r', Str(IDS_LSTR_MARRIED), Str(IDS_LSTR_YEAR)},
            ListHeading{kSeaStatus, L'l'},
            ListHeading{kSeaSealing, L'r', Str(IDS_LSTR_SEALED), Str(IDS_LSTR_SPOUSE)}};
}

void CIncompleteORVSealingsListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const ListPageRange range = ListPageRecords(Collected(), page);
    const CListColumnPlan& cols = g.cols;
    const int X1 = cols.Left(kSeaHusband), Xw = cols.Left(kSeaWife), Rs = cols.Right(kSeaWife);
    // X1 - 120 is 20 left of the column edge planned at X1 - 100, the 20 that MeasureWholeList
    // adds to the number's width.
    MarriageRows(pDC, g, range, cols.X(kSeaNumber, g.X1 - 120), [&](int32_t, const CMarriage& marriage, int y) {
        if (marriage.m_nHusband)
            Cell(pDC, 1, X1, y, DisplayName(pDC, marriage.m_nHusband, Xw - X1 - 50));
        if (marriage.m_nWife)
            Cell(pDC, 2, Xw, y, DisplayName(pDC, marriage.m_nWife, Rs - Xw - 50));
        const CString year = Year(&marriage.GetMarriageEvent());
        if (!year.IsEmpty())
            RightCell(pDC, 3, cols.Right(kSeaYear), y, year);
        const CString status = StatusText(marriage);
        if (!status.IsEmpty())
            Cell(pDC, 4, cols.Left(kSeaStatus), y, status);
        const CString sealing = DateText(&marriage.GetSealingToSpouse());
        // The last column was planned to end at R, so the date is aligned to the page edge itself.
        // Its width leaves out the 100 held as the gap after the status word.
        if (!sealing.IsEmpty())
            DateCell(pDC, 5, g.R, cols.Width(kSeaSealing) - 100, y, sealing);
    });
}
