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
#include "lang/ids/listreports.h"
#include "reports/framework/ReportRun.h"
#include "reports/framework/ReportSettings.h"
#include "ui/DcTextWidth.h"
#include "ui/MessageBox.h"

#include <algorithm>

using reportfonts::Str;

namespace {

CString Number(long n)
{
    CString s;
    s.Format(L"%ld", n);
    return s;
}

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
    return m.m_cStatus == 'D'   ? Str(IDS_LSTR_DIVORCED)
           : m.m_cStatus == 'N' ? Str(IDS_LSTR_NOT_MARRIED)
                                : CString();
}

// The ordinance filter of the run's year range and the ORVRpt settings
// (the end-of-line flag at its default).
OrdinanceFilter SheetOrdinanceFilter(const ReportRunParams& run)
{
    OrdinanceFilter f;
    f.startYear = run.mode;
    f.endYear = run.limit;
    f.deceased = (int16_t)GetORVRptDeceased();
    f.sub = (int16_t)GetORVRptSub();
    f.complete = (int16_t)GetORVRptComplete();
    f.temple = (int16_t)GetORVRptTemple();
    return f;
}

// A heading centred on x.
int CentredAt(CDC* pDC, int x, const CString& text) { return x - CReport::GetStringExtent(pDC, text).cx / 2; }

} // namespace

// ---- Marriages ----------------------------------------------------------------------------

namespace {

struct MarriageGeometry {
    int X0, d, Rd, X2;
};
MarriageGeometry MarriageColumns(const ListPageGeometry& g)
{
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
    m_sort = Run().mode;
    if (m_sort == 0 && RangeReversed(Run().startRIN, Run().endRIN))
        return 0;
    return PagesOf(CollectMarriageList(m_sort, Run().startRIN, Run().endRIN, Run().fromName.c_str(),
                                       LastName().c_str(), m_linesPerPage, CollectHost()));
}

void CMarriageListReport::DrawHeadings(CDC* pDC, const ListPageGeometry& g)
{
    const MarriageGeometry m = MarriageColumns(g);
    Heading(pDC, 2, L'l', m.X0, m.X2, m.X0, g.T - 300, IDS_WORD_HUSBAND);
    Heading(pDC, 4, L'r', m.Rd - 1320, m.Rd - 320, m.Rd - 520, g.T - 300, IDS_EVENT_MARRIAGE);
    EndRtfColumnLayout(pDC, false);
    const CString mrin = Str(IDS_LSTR_MRIN);
    HeadingText(pDC, 0, L'r', m.X0 - 150 - GetStringExtent(pDC, mrin).cx, m.X0 - 150, g.L, g.T - 460, mrin);
    HeadingText(pDC, 1, L'l', m.X0 - 75, m.X0, g.L, g.T - 460, CString());
    Heading(pDC, 2, L'l', m.X0, m.X2, m.X0 - 150, g.T - 460, IDS_LSTR_FIRST_CHILD, L" ");
    Heading(pDC, 3, L'l', m.X2, m.Rd - 1320, m.X2, g.T - 460, IDS_WORD_WIFE);
    Heading(pDC, 4, L'r', m.Rd - 1320, m.Rd - 320, m.Rd - 820, g.T - 460, IDS_LSTR_DATE);
    HeadingText(pDC, 5, L'l', m.Rd - 300, m.Rd, m.Rd - 820, g.T - 460, CString());
    // keeps (4): the place column ends at the page's right edge.
    Heading(pDC, 6, L'l', m.Rd, g.R, m.Rd, g.T - 460, IDS_FIELD_PLACE);
    EndRtfColumnLayout(pDC, false);
}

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
    const MarriageGeometry m = MarriageColumns(g);
    CDcTextWidth measure(AttribDC(pDC));
    MarriageRows(pDC, g, PageRecords(page, g), m.X0 - 150, [&](int32_t mrin, const CMarriage& marriage, int y) {
        if (marriage.m_nHusband)
            Cell(pDC, 2, m.X0, y, DisplayName(pDC, marriage.m_nHusband, m.X2 - m.X0 - 50));
        const CKyvEvent& event = marriage.GetMarriageEvent();
        const CString date = DateText(&event);
        if (!event.GetPlace().IsEmpty())
            Cell(pDC, 6, m.Rd, y, FormatPlaceFitted(&event, 80, L",", measure.Get(), g.R - m.Rd));
        if (marriage.m_nWife) {
            const int w = date.IsEmpty() ? 0 : GetStringExtent(pDC, date).cx;
            const bool year = event.GetDate().GetYear() != 0 && !event.GetDate().HasStatus();
            const int width = date.IsEmpty() ? (m.Rd - 320) - m.X2 - 200
                              : year         ? (m.Rd - 320) - m.X2 - w - 50
                                             : (m.Rd - 320) - m.X2 - w - 400;
            Cell(pDC, 3, m.X2, y, DisplayName(pDC, marriage.m_nWife, width));
        }
        if (!date.IsEmpty())
            RightCell(pDC, 4, m.Rd - 320, y, date);
        const CString status = StatusText(marriage);
        if (!status.IsEmpty())
            Cell(pDC, 5, m.Rd - 295, y, status);
        if (!marriage.m_nHusband && !marriage.m_nWife) {
            Cell(pDC, 1, m.X0 - 50, y, L"*");
            int32_t child = 0;
            if (marriage.m_nChildCount != 0)   // -1: not known
                K5_GetRelation(mrin, kRelChildren, 1, &child);
            CIndividual person;
            CString name = Str(IDS_LSTR_NO_SPOUSES);
            if (child > 0 && LoadListIndividual(child, person))
                name = m_sort != 0 ? SurnameFirst(pDC, person, m.X2 - m.X0) : DisplayName(pDC, child, m.X2 - m.X0);
            Cell(pDC, 2, m.X0, y, name);
        }
    });
}

// ---- Incomplete ordinances ----------------------------------------------------------------

CIncompleteORVOrdinancesListReport::CIncompleteORVOrdinancesListReport() : CListReport(IDS_LSTR_ORDINANCES) {}

int CIncompleteORVOrdinancesListReport::Collect()
{
    OrdinanceFilter f = SheetOrdinanceFilter(Run());
    f.eol = (int16_t)GetORVRptEOL();
    return CollectIncompleteOrdinancesList(m_linesPerPage, f, Run().fromName.c_str(), LastName().c_str(),
                                           CollectHost());
}

int CIncompleteORVOrdinancesListReport::BornRight(CDC* pDC, const ListPageGeometry& g)
{
    const HDC dc = pDC->m_hDC;
    const HGDIOBJ before = ::GetCurrentObject(dc, OBJ_FONT);
    int widest = 0;
    for (HFONT font : {m_rowFont.Get(), m_headFont.Get()}) {
        ::SelectObject(dc, font);
        for (const CString& text : {CString(L"0000"), Str(IDS_LSTR_DIED), L"/" + Str(IDS_LSTR_BUR)})
            widest = std::max(widest, (int)GetStringExtent(pDC, text).cx);
    }
    ::SelectObject(dc, before);
    return std::min(g.R - 3850, g.R - 3300 - widest - 100);
}

void CIncompleteORVOrdinancesListReport::DrawHeadings(CDC* pDC, const ListPageGeometry& g)
{
    const int R = g.R, Rb = BornRight(pDC, g);
    const CString born = Str(IDS_LSTR_BORN), died = Str(IDS_LSTR_DIED), sealed = Str(IDS_LSTR_SEALED_TO);
    HeadingText(pDC, 2, L'r', g.X1, Rb, Rb - GetStringExtent(pDC, born).cx, g.T - 300, born);
    HeadingText(pDC, 3, L'r', Rb, R - 3300, R - 3300 - GetStringExtent(pDC, died).cx, g.T - 300, died);
    HeadingText(pDC, 6, L'r', R - 1100, R, CentredAt(pDC, R - 400, sealed), g.T - 300, sealed);
    EndRtfColumnLayout(pDC, false);
    NumberHeading(pDC, g, true);
    const CString chr = L"/" + Str(IDS_LSTR_CHR), bur = L"/" + Str(IDS_LSTR_BUR);
    Heading(pDC, 1, L'l', g.X1, Rb - GetStringExtent(pDC, Str(IDS_LSTR_CHR)).cx, g.X1, g.T - 460, IDS_LSTR_NAME);
    HeadingText(pDC, 2, L'r', g.X1, Rb, Rb - GetStringExtent(pDC, chr).cx, g.T - 460, chr);
    HeadingText(pDC, 3, L'r', Rb, R - 3300, R - 3300 - GetStringExtent(pDC, bur).cx, g.T - 460, bur);
    const CString baptism = Str(IDS_PED_ORD_BAPTISM_TEXT), endowment = Str(IDS_PED_ORD_ENDOWMENT_TEXT),
                  parents = Str(IDS_LSTR_PARENTS);
    HeadingText(pDC, 4, L'r', R - 3300, R - 2200, R - 2200 - GetStringExtent(pDC, baptism).cx, g.T - 460, baptism);
    HeadingText(pDC, 5, L'r', R - 2200, R - 1100, R - 1100 - GetStringExtent(pDC, endowment).cx, g.T - 460,
                endowment);
    HeadingText(pDC, 6, L'r', R - 1100, R, CentredAt(pDC, R - 400, parents), g.T - 460, parents);
    EndRtfColumnLayout(pDC, false);
}

void CIncompleteORVOrdinancesListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const ListPageRange range = ListPageRecords(page);
    const int R = g.R, Rb = BornRight(pDC, g);
    PersonRows(pDC, g, range, [&](const CIndividual& person, int y) {
        NumberCell(pDC, g, person.GetRecordNumber(), &person, y);
        const CString born = Year(DatedOf(person.GetBirth(), person.GetChristening()));
        const int width = born.IsEmpty() ? (Rb - g.X1) - 200 : (Rb - g.X1) - GetStringExtent(pDC, born).cx - 120;
        Cell(pDC, 1, g.X1, y, SurnameFirst(pDC, person, width));
        if (!born.IsEmpty())
            RightCell(pDC, 2, Rb, y, born);
        const CString died = Year(DatedOf(person.GetDeath(), person.GetBurial()));
        if (!died.IsEmpty())
            RightCell(pDC, 3, R - 3300, y, died);
        const CString texts[3] = {DateText(&person.GetBaptism()), DateText(&person.GetEndowment()),
                                  DateText(&person.GetSealingToParents())};
        const int rights[3] = {R - 2200, R - 1100, R};
        for (int i = 0; i < 3; ++i)
            if (!texts[i].IsEmpty())
                RightCell(pDC, 4 + i, rights[i], y, texts[i]);
    });
}

// ---- Incomplete sealings ------------------------------------------------------------------

CIncompleteORVSealingsListReport::CIncompleteORVSealingsListReport() : CListReport(IDS_LSTR_SEALINGS) {}

int CIncompleteORVSealingsListReport::Collect()
{
    if (RangeReversed(Run().startRIN, Run().endRIN))
        return 0;
    return CollectIncompleteSealingsList(m_linesPerPage, SheetOrdinanceFilter(Run()), Run().startRIN, Run().endRIN,
                                         CollectHost());
}

void CIncompleteORVSealingsListReport::DrawHeadings(CDC* pDC, const ListPageGeometry& g)
{
    const int R = g.R, Rs = R - 1800, Xw = (g.X1 + Rs) / 2;
    const CString married = Str(IDS_LSTR_MARRIED), sealed = Str(IDS_LSTR_SEALED);
    HeadingText(pDC, 3, L'r', Rs, R - 1450, CentredAt(pDC, R - 1600, married), g.T - 300, married);
    HeadingText(pDC, 5, L'r', R - 800, R, CentredAt(pDC, R - 500, sealed), g.T - 300, sealed);
    EndRtfColumnLayout(pDC, false);
    const CString mrin = Str(IDS_LSTR_MRIN), year = Str(IDS_LSTR_YEAR), spouse = Str(IDS_LSTR_SPOUSE);
    const int w = GetStringExtent(pDC, mrin).cx;
    HeadingText(pDC, 0, L'r', g.X1 - 100 - w, g.X1 - 100, g.X1 - 100 - w, g.T - 460, mrin);
    Heading(pDC, 1, L'l', g.X1, Xw, g.X1 + 200, g.T - 460, IDS_WORD_HUSBAND);
    Heading(pDC, 2, L'l', Xw, Rs, Xw + 200, g.T - 460, IDS_WORD_WIFE);
    HeadingText(pDC, 3, L'r', Rs, R - 1450, CentredAt(pDC, R - 1600, year), g.T - 460, year);
    HeadingText(pDC, 4, L'l', R - 1400, R - 800, R - 1400, g.T - 460, CString());
    HeadingText(pDC, 5, L'r', R - 800, R, CentredAt(pDC, R - 500, spouse), g.T - 460, spouse);
    EndRtfColumnLayout(pDC, false);
}

void CIncompleteORVSealingsListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const ListPageRange range = ListPageRecords(page);
    const int R = g.R, Rs = R - 1800, Xw = (g.X1 + Rs) / 2;
    MarriageRows(pDC, g, range, g.X1 - 120, [&](int32_t, const CMarriage& marriage, int y) {
        if (marriage.m_nHusband)
            Cell(pDC, 1, g.X1, y, DisplayName(pDC, marriage.m_nHusband, Xw - g.X1 - 50));
        if (marriage.m_nWife)
            Cell(pDC, 2, Xw, y, DisplayName(pDC, marriage.m_nWife, Rs - Xw - 50));
        const CString year = Year(&marriage.GetMarriageEvent());
        if (!year.IsEmpty())
            RightCell(pDC, 3, R - 1450, y, year);
        const CString status = StatusText(marriage);
        if (!status.IsEmpty())
            Cell(pDC, 4, R - 1400, y, status);
        const CString sealing = DateText(&marriage.GetSealingToSpouse());
        if (!sealing.IsEmpty())
            RightCell(pDC, 5, R, y, sealing);
    });
}
