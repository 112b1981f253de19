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
#include "reports/framework/ReportGlobals.h"
#include "reports/framework/ReportSettings.h"
#include "text/TextHelpers.h"
#include "ui/DcTextWidth.h"
#include "ui/MessageBox.h"

#include <algorithm>

namespace {

using texthelp::Str;

HDC AttribDC(CDC* pDC) { return pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC; }

bool LoadMarriage(int32_t mrin, CMarriage& out)
{
    return mrin > 0 && K5_GetRecord(mrin, kKindMarriage, &out, 0, kNavExact) == 1;
}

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
    CString s;
    s.Format(L"%d", event->GetDate().GetYear());
    return s;
}

const CKyvEvent* DatedOf(const CKyvEvent& first, const CKyvEvent& second)
{
    if (first.GetDate().HasValue())
        return &first;
    return second.GetDate().HasValue() ? &second : nullptr;
}

CString DateOf(const CKyvEvent& event)
{
    if (!event.GetDate().HasValue())
        return CString();
    CDate copy = event.GetDate();
    return copy.FormatText(false);
}

// The status words of a marriage: divorced, not married, else none; short
// words, for the status column is 0.3 inch wide.
CString StatusText(const CMarriage& m)
{
    return m.m_cStatus == 'D' ? Str(IDS_LSTR_DIVORCED) : m.m_cStatus == 'N' ? Str(IDS_LSTR_NOT_MARRIED) : CString();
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

int CMarriageListReport::CollectData(CPrintInfo*, int, int height, CDC* pPrinterDC, int)
{
    m_records = 0;
    if (!PrepareCollection(pPrinterDC, height))
        return 0;
    m_sort = g_ReportMode;
    if (m_sort == 0 && g_ReportStartRIN > 0 && g_ReportEndRIN > 0 && g_ReportStartRIN > g_ReportEndRIN) {
        ShowMessageId(IDS_LST_RANGE_REVERSED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    std::wstring last = g_ReportToName;
    if (g_ReportToNameIsPrefix && !last.empty())
        last += L'\xFFFF';
    const int32_t count = CollectMarriageList(m_sort, g_ReportStartRIN, g_ReportEndRIN, g_ReportFromName.c_str(),
                                              last.c_str(), m_linesPerPage);
    if (count <= 0) {
        FreeCollection();
        return 0;
    }
    m_records = count;
    return (count - 1) / m_linesPerPage + 1;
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

void CMarriageListReport::DrawRows(CDC* pDC, int page, const ListPageGeometry& g)
{
    const MarriageGeometry m = MarriageColumns(g);
    CDcTextWidth measure(AttribDC(pDC));
    const int32_t first = (int32_t)(page - 1) * g.N;
    const int32_t end = std::min<int64_t>((int64_t)page * g.N, m_records);
    for (int32_t k = first, r = 0; k < end; ++k, ++r) {
        const int32_t mrin = ReadListRinRecord(k);
        if (mrin <= 0)
            break;
        const int y = g.Y0 - r * g.line;
        ShadeRow(pDC, g, r, y);
        RightCell(pDC, 0, m.X0 - 150, y, Number(mrin));
        CMarriage marriage;
        if (!LoadMarriage(mrin, marriage)) {
            EndRow(pDC);   // deleted since the collection: its number alone
            continue;
        }
        if (marriage.m_nHusband)
            Cell(pDC, 2, m.X0, y, DisplayName(pDC, marriage.m_nHusband, m.X2 - m.X0 - 50));
        const CKyvEvent& event = marriage.GetMarriageEvent();
        const CString date = DateOf(event);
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
            if (child > 0 && K5_GetRecord(child, kKindIndividual, &person, 0, kNavExact) == 1)
                name = m_sort != 0 ? SurnameFirst(pDC, person, m.X2 - m.X0) : DisplayName(pDC, child, m.X2 - m.X0);
            Cell(pDC, 2, m.X0, y, name);
        }
        EndRow(pDC);
    }
}

// ---- Incomplete ordinances ----------------------------------------------------------------

CString CIncompleteORVOrdinancesListReport::GetTitle() { return Str(IDS_LSTR_ORDINANCES); }

int CIncompleteORVOrdinancesListReport::CollectData(CPrintInfo*, int, int height, CDC* pPrinterDC, int)
{
    if (!PrepareCollection(pPrinterDC, height))
        return 0;
    OrdinanceFilter f;
    f.startYear = g_ReportMode;
    f.endYear = g_ReportLimit;
    f.deceased = (int16_t)GetORVRptDeceased();
    f.eol = (int16_t)GetORVRptEOL();
    f.sub = (int16_t)GetORVRptSub();
    f.complete = (int16_t)GetORVRptComplete();
    f.temple = (int16_t)GetORVRptTemple();
    std::wstring last = g_ReportToName;
    if (g_ReportToNameIsPrefix && !last.empty())
        last += L'\xFFFF';
    const int pages = CollectIncompleteOrdinancesList(m_linesPerPage, f, g_ReportFromName.c_str(), last.c_str());
    if (pages == 0)
        FreeListCollection();
    return pages;
}

bool CIncompleteORVOrdinancesListReport::HasPage(int page) { return FindListPageEntry(page) != nullptr; }

void CIncompleteORVOrdinancesListReport::DrawHeadings(CDC* pDC, const ListPageGeometry& g)
{
    const int R = g.R, Rb = R - 3850;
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
    ListPageRange range;
    if (!ListPageRecords(page, range))
        return;
    const int R = g.R, Rb = R - 3850;
    int r = 0;
    for (int32_t k = range.first; k < range.end && r < g.N; ++k, ++r) {
        const int32_t rin = ReadListRinRecord(k);
        if (rin <= 0)
            break;
        const int y = g.Y0 - r * g.line;
        ShadeRow(pDC, g, r, y);
        CIndividual person;
        if (K5_GetRecord(rin, kKindIndividual, &person, 0, kNavExact) != 1) {
            NumberCell(pDC, g, rin, nullptr, y);
            EndRow(pDC);
            continue;
        }
        NumberCell(pDC, g, rin, &person, y);
        const CString born = Year(DatedOf(person.GetBirth(), person.GetChristening()));
        const int width = born.IsEmpty() ? (Rb - g.X1) - 200 : (Rb - g.X1) - GetStringExtent(pDC, born).cx - 120;
        Cell(pDC, 1, g.X1, y, SurnameFirst(pDC, person, width));
        if (!born.IsEmpty())
            RightCell(pDC, 2, Rb, y, born);
        const CString died = Year(DatedOf(person.GetDeath(), person.GetBurial()));
        if (!died.IsEmpty())
            RightCell(pDC, 3, R - 3300, y, died);
        const CString texts[3] = {DateOf(person.GetBaptism()), DateOf(person.GetEndowment()),
                                  DateOf(person.GetSealingToParents())};
        const int rights[3] = {R - 2200, R - 1100, R};
        for (int i = 0; i < 3; ++i)
            if (!texts[i].IsEmpty())
                RightCell(pDC, 4 + i, rights[i], y, texts[i]);
        EndRow(pDC);
    }
}

// ---- Incomplete sealings ------------------------------------------------------------------

CString CIncompleteORVSealingsListReport::GetTitle() { return Str(IDS_LSTR_SEALINGS); }

int CIncompleteORVSealingsListReport::CollectData(CPrintInfo*, int, int height, CDC* pPrinterDC, int)
{
    if (!PrepareCollection(pPrinterDC, height))
        return 0;
    if (g_ReportStartRIN > 0 && g_ReportEndRIN > 0 && g_ReportStartRIN > g_ReportEndRIN) {
        ShowMessageId(IDS_LST_RANGE_REVERSED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    OrdinanceFilter f;
    f.startYear = g_ReportMode;
    f.endYear = g_ReportLimit;
    f.deceased = (int16_t)GetORVRptDeceased();
    f.sub = (int16_t)GetORVRptSub();
    f.complete = (int16_t)GetORVRptComplete();
    f.temple = (int16_t)GetORVRptTemple();
    const int pages = CollectIncompleteSealingsList(m_linesPerPage, f, g_ReportStartRIN, g_ReportEndRIN);
    if (pages == 0)
        FreeListCollection();
    return pages;
}

bool CIncompleteORVSealingsListReport::HasPage(int page) { return FindListPageEntry(page) != nullptr; }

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
    ListPageRange range;
    if (!ListPageRecords(page, range))
        return;
    const int R = g.R, Rs = R - 1800, Xw = (g.X1 + Rs) / 2;
    int r = 0;
    for (int32_t k = range.first; k < range.end && r < g.N; ++k, ++r) {
        const int32_t mrin = ReadListRinRecord(k);
        if (mrin <= 0)
            break;
        const int y = g.Y0 - r * g.line;
        ShadeRow(pDC, g, r, y);
        RightCell(pDC, 0, g.X1 - 120, y, Number(mrin));
        CMarriage marriage;
        if (LoadMarriage(mrin, marriage)) {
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
            const CString sealing = DateOf(marriage.GetSealingToSpouse());
            if (!sealing.IsEmpty())
                RightCell(pDC, 5, R, y, sealing);
        }
        EndRow(pDC);
    }
}
