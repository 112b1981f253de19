// render/PersonLists.cpp
// The lists of one line (or, for possible problems, several lines) per
// individual: duplicates, unlinked individuals, the sorted list and the
// possible problems (see ListReports.h; keeps (1) and (2)).
#include "render/ListReports.h"

#include "afx/ByteOrder.h"
#include "collect/ListCollect.h"
#include "collect/ListCollectors.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "lang/ids/listcollect.h"
#include "lang/ids/listreports.h"
#include "reports/framework/ReportRun.h"
#include "ui/DcTextWidth.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/TextFit.h"

#include <algorithm>
#include <vector>

using reportfonts::Str;

// ---- Duplicates ---------------------------------------------------------------------------

CDuplicatesListReport::CDuplicatesListReport() : CListReport(IDS_LSTR_DUPLICATES, true) {}

// The lines per page go to the collector along with the match settings, because it counts the
// blank lines between groups when it divides the records into pages. DrawRows has to spend its
// lines in the same way.
int CDuplicatesListReport::Collect()
{
    return CollectDuplicatesList(Collected(), DuplicateMatchSettingsFromOptions(Settings().Options), m_linesPerPage,
                                 CollectHost());
}

UINT CDuplicatesListReport::WholeListCaption() const { return IDS_LSTC_DUPLICATES; }

bool CDuplicatesListReport::MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants,
                                             ICollectProgress* progress)
{
    return MeasurePersonList(pDC, row, 0, wants, progress);
}

// Plans from the same record range that DrawRows walks, so a row's place in that range identifies
// its planned person. If one of the two took its range from elsewhere, the rows would get other
// people's plans.
void CDuplicatesListReport::PlanColumns(CDC* pDC, int page, ListPageGeometry& g)
{
    PlanPersonColumns(pDC, ListPageRecords(Collected(), page), 0, 0, g);
}

std::vector<ListHeading> CDuplicatesListReport::Headings(const ListPageGeometry& g) const
{
    return PersonHeadings(g, 0);
}

void CDuplicatesListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const ListPageRange range = ListPageRecords(Collected(), page);
    // Rows are placed from the top down by subtracting, y = Y0 - c * line, so a larger y is higher
    // on the page. With Y0 = -1000 and line = 150, the third line (c = 2) has its top at -1300.
    int c = 0;              // lines used on the page
    bool shaded = false;    // the band of the current group
    // keeps (1): exactly the records of the page; a group that starts
    // after the page's first record has a blank line before it, as the
    // collector counted it.
    for (int32_t k = range.first; k < range.end && c < g.N; ++k) {
        const uint8_t* record = ReadListRecord(Collected(), k);
        if (!record)
            break;
        const int32_t rin = (int32_t)GetU32LE(record);
        // A zero in the second 32-bit word marks the first record of a group. The page's first
        // record is left out even when it starts a group, so a page does not open with a blank
        // line and its first group is unshaded.
        const bool groupStart = GetU32LE(record + 4) == 0 && k > range.first;
        if (groupStart) {
            Cell(pDC, 0, g.L, g.Y0 - c * g.line, CString());
            EndRow(pDC);
            ++c;
        }
        // The blank line may have used up the last line of the page. Without this second check the
        // row after it would be drawn below the page's last line.
        if (c >= g.N)
            break;
        const int y = g.Y0 - c * g.line;
        ++c;
        if (g.shade) {
            // At a group start y is the top of the new row and y + line the top of the blank line
            // above it. With line = 150, a shaded group first fills the 75 units just above its
            // row, and an unshaded one fills the upper 75 of the blank line to finish the band
            // before it.
            if (groupStart) {
                shaded = !shaded;
                // The previous band ends half a line into the blank line;
                // a new one starts half a line above its first row.
                if (shaded)
                    Fill(pDC, g.L, y + g.line / 2, g.R, y);
                else
                    Fill(pDC, g.L, y + g.line, g.R, y + g.line / 2);
            }
            if (shaded)
                Fill(pDC, g.L, y, g.R, y - g.line);
        }
        // The plan is looked up by the row's place on the page, not by its record number in the
        // collection: record 57 on a page that starts at 50 is planned person 7.
        PersonRow(pDC, g, PlannedPerson(pDC, g, (size_t)(k - range.first), rin, 0), y, 0);
        EndRow(pDC);
    }
}

// ---- Unlinked individuals -----------------------------------------------------------------

CUnlinkedIndividualsListReport::CUnlinkedIndividualsListReport() : CListReport(IDS_LSTR_UNLINKED, true) {}

int CUnlinkedIndividualsListReport::Collect() { return CollectUnlinkedList(Collected(), m_linesPerPage, CollectHost()); }

namespace {

// The plan's columns of the unlinked list after the number column.
enum { kUnlName = 1, kUnlBorn, kUnlDied };

} // namespace

// The columns must be added in the order of the enum above: the number column is 0, then name,
// birth and death. DrawRows and MeasureWholeList address them by these numbers. When
// ReuseListColumns reports success, nothing is planned again.
void CUnlinkedIndividualsListReport::PlanColumns(CDC* pDC, int, ListPageGeometry& g)
{
    if (ReuseListColumns(pDC, g))
        return;
    const int R = g.R;
    CListColumnPlan& cols = g.cols;
    PlanNumberColumn(g);
    // The name may run 0.1 inch into the birth column, which keeps 1.4
    // inches for its date.
    cols.Add(g.X1, R - 3000, L'l', true);
    // Both date columns are 1500 wide and DrawRows gives the text 100 less, which leaves 1400, or
    // 1.4 inches at 1000 units to the inch.
    cols.Add(R - 3000, R - 1500, L'r');
    cols.Add(R - 1500, R, L'r');
    FitWholeList(pDC, g, Headings(g));
}

UINT CUnlinkedIndividualsListReport::WholeListCaption() const { return IDS_LSTC_UNLINKED; }

bool CUnlinkedIndividualsListReport::MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants,
                                                      ICollectProgress* progress)
{
    // The wants mirror what DrawRows allows a cell. A name may overrun its column by 100, so it
    // asks for 100 less than its width; a date gets 100 less than its column, so it asks for 100
    // more. Changing a margin in one place means changing it in the other.
    return ForEveryPerson(progress, [&](const CIndividual& person) {
        HoldNumber(pDC, row, wants, person.GetRecordNumber(), &person);
        wants.Hold(kUnlName, NameWidthIn(pDC, row, person, -1) - 100);
        wants.Hold(kUnlBorn, TextWidthIn(pDC, row, BirthText(person)) + 100);
        wants.Hold(kUnlDied, TextWidthIn(pDC, row, DeathText(person)) + 100);
    });
}

std::vector<ListHeading> CUnlinkedIndividualsListReport::Headings(const ListPageGeometry& g) const
{
    std::vector<ListHeading> headings = {NumberColumnHeading(g)};
    // The life date headings start at the name's column, so they follow the number heading in the
    // same order as the planned columns.
    for (const ListHeading& h : LifeDateHeadingList(kUnlName))
        headings.push_back(h);
    return headings;
}

void CUnlinkedIndividualsListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const ListPageRange range = ListPageRecords(Collected(), page);
    const CListColumnPlan& cols = g.cols;
    const int X1 = cols.Left(kUnlName);
    PersonRows(pDC, g, range, [&](const CIndividual& person, int y) {
        NumberCell(pDC, g, person.GetRecordNumber(), &person, y);
        // The room runs from the name's left edge to 100 past its column's right edge. With the
        // designed columns that is R - 2900 - X1, and the birth date, held to 1400, still starts
        // clear of it.
        Cell(pDC, 1, X1, y, SurnameFirst(pDC, person, cols.Right(kUnlName) + 100 - X1));
        DateCell(pDC, 2, cols.Right(kUnlBorn), cols.Width(kUnlBorn) - 100, y, BirthText(person));
        // The death date keeps 0.1 inch from the birth date on its left.
        DateCell(pDC, 3, cols.Right(kUnlDied), cols.Width(kUnlDied) - 100, y, DeathText(person));
    });
}

// ---- The sorted list ----------------------------------------------------------------------

CString CSortedListReport::GetTitle()
{
    // Modes 102 and 103 have titles of their own, and the remaining modes fall through to the end
    // of line title. The heading printed on the pages comes from PageTitle and can differ from
    // this one.
    return Str(m_mode == 102 ? IDS_LSTR_BY_RIN : m_mode == 103 ? IDS_LSTR_ALPHA : IDS_LSTR_EOL);
}

// The count is cleared together with the collection. PageRecords then yields an empty range, so no
// row is looked up in freed records.
void CSortedListReport::FreeCollection()
{
    FreeSortedListCollection(Collected());
    m_records = 0;
}

// Keeps the record count for PageRecords and returns the number of pages, rounded up. With 50
// lines, 100 records give 99 / 50 + 1 = 2 pages and 101 give 3. A negative count is taken as 0 and
// gives no pages.
int CSortedListReport::PagesOf(int32_t records)
{
    m_records = std::max<int32_t>(0, records);
    return m_records > 0 ? (m_records - 1) / m_linesPerPage + 1 : 0;
}

int CSortedListReport::Collect()
{
    if (m_mode == 102) {
        // A reversed number range gives an empty report without calling the collector.
        if (RangeReversed(Run().startRIN, Run().endRIN))
            return 0;
        return PagesOf(CollectSortedRinList(Collected(), Run().startRIN, Run().endRIN, m_linesPerPage, CollectHost()));
    }
    if (m_mode == 103)
        return PagesOf(CollectAlphaList(Collected(), Run().fromName.c_str(), LastName().c_str(), m_linesPerPage, CollectHost()));
    // The start number is a subject only when the run has a mode; otherwise 0 is stored, which
    // PageTitle reads as "nobody to name".
    m_subject = Run().mode ? Run().startRIN : 0;
    return PagesOf(CollectEndOfLineList(Collected(), Run().mode, m_subject, m_linesPerPage, CollectHost()));
}

CString CSortedListReport::PageTitle(CDC* pDC, const ListPageGeometry& g)
{
    if (m_mode != 106)
        return Str(IDS_LSTR_INDIVIDUALS);
    // The title names a person only when the report type is set and Collect stored a subject.
    // Either one missing gives the plain title.
    if (Settings().EOLRptType == 0 || m_subject == 0)
        return Str(IDS_LSTR_EOL);
    CString title;
    title.FormatMessage(IDS_LSTR_EOL_OF, DisplayName(pDC, m_subject, g.R - g.L).GetString());
    return title;
}

UINT CSortedListReport::WholeListCaption() const
{
    return m_mode == 102 ? IDS_LSTC_SORTED : m_mode == 103 ? IDS_LSTC_ALPHA : IDS_LSTC_END_OF_LINE;
}

bool CSortedListReport::MeasureWholeList(CDC* pDC, HFONT row, CListColumnWants& wants, ICollectProgress* progress)
{
    // The name form, 1 for mode 102 and 0 otherwise, is chosen again in PlanColumns and DrawRows.
    // The three must agree, or the names are measured in one form and drawn in another.
    return MeasurePersonList(pDC, row, m_mode == 102 ? 1 : 0, wants, progress);
}

void CSortedListReport::PlanColumns(CDC* pDC, int page, ListPageGeometry& g)
{
    PlanPersonColumns(pDC, PageRecords(page, g), m_mode == 102 ? 1 : 0,
                      m_mode == 106 ? IDS_LSTR_RELATED_EOL : IDS_LSTR_RELATED, g);
}

std::vector<ListHeading> CSortedListReport::Headings(const ListPageGeometry& g) const
{
    return PersonHeadings(g, m_mode == 106 ? IDS_LSTR_RELATED_EOL : IDS_LSTR_RELATED);
}

// Each record takes one line, so the range is plain arithmetic: with 50 rows and 120 records, page
// 3 covers 100 up to but not including 120. A page past the end gets first > end and draws no row.
// PagesOf divides by m_linesPerPage, so g.N must match it for the page count to hold.
ListPageRange CSortedListReport::PageRecords(int page, const ListPageGeometry& g) const
{
    ListPageRange range;
    range.first = (int32_t)(page - 1) * g.N;
    range.end = (int32_t)std::min<int64_t>((int64_t)page * g.N, m_records);
    return range;
}

void CSortedListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    // The rows as the page's plan measured them.
    const ListPageRange range = PageRecords(page, g);
    const int nameForm = m_mode == 102 ? 1 : 0;
    // Counts the rows in the order RecordRows hands them over, which must be the order PlanColumns
    // saw them in, since PlannedPerson is looked up by this position.
    size_t index = 0;
    RecordRows(pDC, g, range, [&](int32_t rin, int y) {
        PersonRow(pDC, g, PlannedPerson(pDC, g, index++, rin, nameForm), y, nameForm);
    });
}

// ---- Possible problems --------------------------------------------------------------------

CPossibleProblemsListReport::CPossibleProblemsListReport() : CListReport(IDS_PRB_TITLE, true) {}

int CPossibleProblemsListReport::Collect()
{
    // The settings are kept in the member because DrawRows works out the problems again with them.
    // Page entries point to line numbers within a person's messages, and other limits at drawing
    // time would shift those lines.
    ProblemSettings& s = m_settings;
    s.moLowest = Settings().PrRptMoLowest;
    s.moHighest = Settings().PrRptMoHighest;
    s.faLowest = Settings().PrRptFaLowest;
    s.faHighest = Settings().PrRptFaHighest;
    s.hwSpan = Settings().PrRptHWSpan;
    s.sort = Settings().PrRptSort;
    s.checkOrv = Settings().PrRptCheckORV;
    s.checkMcOrder = Settings().PrRptCheckMCOrder;
    // The range is checked only when no sort is chosen; with a sort the collector gets both
    // numbers as they are.
    if (!s.sort && RangeReversed(Run().startRIN, Run().endRIN))
        return 0;
    return CollectPossibleProblemsList(Collected(), Run().startRIN, Run().endRIN, s, m_linesPerPage, CollectHost());
}

namespace {

// The page's entry, checked: null for a page outside the index.
const ProblemPageEntry* ProblemPage(const CCollection& c, int page)
{
    // Pages count from 1 and the index from 0. An entry of another type also comes back as null,
    // so callers need just the one test.
    return page >= 1 ? dynamic_cast<const ProblemPageEntry*>(GetReportPageIndexEntry(c, page - 1)) : nullptr;
}

} // namespace

bool CPossibleProblemsListReport::HasPage(int page) { return ProblemPage(Collected(), page) != nullptr; }

void CPossibleProblemsListReport::PlanColumns(CDC* pDC, int, ListPageGeometry& g)
{
    // The designed columns: the rows are drawn at their designed places.
    PlanNumberColumn(g);
    // DrawRows places the message with its own R - 4900 and cuts it to 4900, so this split and
    // those numbers must change together.
    g.cols.Add(g.X1, g.R - 4900, L'l', true);
    g.cols.Add(g.R - 4900, g.R, L'l', true);
}

std::vector<ListHeading> CPossibleProblemsListReport::Headings(const ListPageGeometry& g) const
{
    return {NumberColumnHeading(g), ListHeading{1, L'l', CString(), Str(IDS_LSTR_NAME)},
            ListHeading{2, L'l', CString(), Str(IDS_LSTR_PROBLEM)}};
}

void CPossibleProblemsListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const ProblemPageEntry* entry = ProblemPage(Collected(), page);
    if (!entry)
        return;
    // keeps (1): the page ends where the next page's entry begins.
    const ProblemPageEntry* next = ProblemPage(Collected(), page + 1);
    const int32_t endRecord = next ? next->record : ListCollection(Collected()).records;
    const int endLine = next ? next->line : 1;
    const int R = g.R;
    int c = 0;
    for (int32_t k = entry->record; c < g.N && (k < endRecord || (k == endRecord && endLine > 1)); ++k) {
        const uint8_t* record = ReadListRecord(Collected(), k);
        if (!record)
            break;
        const int32_t rin = (int32_t)GetU32LE(record);
        CIndividual person;
        const bool loaded = LoadListIndividual(rin, person);
        // The messages are not stored in the collection but found anew here, so they reflect the
        // person as the database has him now. That is why the loops below also check the real
        // number of lines.
        const std::vector<std::wstring> lines =
            loaded ? ProblemLinesOf(FindIndividualProblems(rin, m_settings, &person), m_settings)
                   : std::vector<std::wstring>();
        const int from = k == entry->record ? std::max(entry->line, 1) : 1;
        const int to = k == endRecord ? endLine - 1 : (int)lines.size();
        if (!loaded || lines.empty()) {
            // Deleted or mended since the collection: its number alone.
            const int y = g.Y0 - c * g.line;
            // The band is drawn before the cells, which would otherwise be painted over. It takes
            // the line's index, so c is raised only afterwards.
            ShadeRow(pDC, g, c, y);
            ++c;
            NumberCell(pDC, g, rin, nullptr, y);
            EndRow(pDC);
            continue;
        }
        // The message column starts at R - 4900, so this width ends the name 100 units before it.
        const CString name = SurnameFirst(pDC, person, R - g.X1 - 5000);
        // The limit from the page index can exceed the messages found now, so the size is tested
        // as well before lines[i - 1] is read.
        for (int i = from; i <= to && i <= (int)lines.size() && c < g.N; ++i) {
            const std::wstring& text = lines[(size_t)i - 1];
            const int y = g.Y0 - c * g.line;
            ShadeRow(pDC, g, c, y);
            ++c;
            // The families line of a message is a marker line: no number
            // and no name.
            if (text.empty() || text[0] != L' ') {
                NumberCell(pDC, g, rin, &person, y);
                Cell(pDC, 1, g.X1, y, name);
            }
            // A message longer than its column is cut with "…", so a cut
            // one never reads as whole.
            Cell(pDC, 2, R - 4900, y, FitCell(pDC, text.c_str(), 4900));
            EndRow(pDC);
        }
    }
}
