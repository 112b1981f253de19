// render/SummaryFacts.cpp
// The upper part of an individual summary page (see SummaryReport.h): the
// title band with the name and the picture, the page header, and the
// person's own block: the events table with footnote marks, the other
// names and numbers, the description and the address. Each block starts
// where the page entry resumes and stops where the next page resumes
// (keeps (1) and (2)).
#include "render/SummaryReport.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/KyvEvent.h"
#include "db/model/ModelUtilities.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "lang/ids/charts.h"
#include "lang/ids/fgr.h"
#include "lang/ids/summary.h"
#include "media/MediaItems.h"
#include "render/SummaryDrawing.h"
#include "render/TextFitRule.h"
#include "reports/framework/ShownEvents.h"
#include "reports/framework/StyleWrap.h"
#include "text/NameUtils.h"
#include "ui/DcTextWidth.h"

#include <algorithm>

using namespace summarydraw;

namespace {

// Draws the upper part of one person's page from top to bottom, with y falling as the page fills.
// The title band returns its lower edge, the page header hangs its date, number and rules below
// that and returns its own base line, and the person's block then moves y by reference through the
// fact rows, the names, the description and the address. The block methods return true when the
// next block may follow, also when they had nothing to print here, and false when the page ends.
// Where a block starts and stops is decided by points of section, position and count.
const int kRow = 170;

// The lines of a multi-line field: split at CR LF (or a lone LF).
std::vector<CString> FieldLines(const CString& text)
{
    std::vector<CString> lines;
    std::wstring s = text.GetString();
    // The end position itself is let in, so an empty text and a text ending in a line break each
    // get one last pass that finds an empty piece and stops. Empty pieces are dropped: "A", two
    // breaks and "B" give two lines, not three.
    size_t at = 0;
    while (at <= s.size()) {
        size_t end = s.find(L'\n', at);
        std::wstring line = s.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line.c_str());
        if (end == std::wstring::npos)
            break;
        at = end + 1;
    }
    return lines;
}

} // namespace

// ---- Title band and page header -------------------------------------------------------------

int CIndividualSummaryReport::RenderTitleBand(CDC* pDC, CPrintInfo* pInfo, const CIndividual& ind, bool firstPage)
{
    const HDC dc = pDC->m_hDC;
    scoped::Select font(dc, m_fTitle.Get());
    CString prefix = m_titlePrefix, suffix = m_titleSuffix;
    SpaceTitleAround(prefix, suffix, m_useName != 0);
    const int32_t rin = ind.GetRecordNumber();
    // The picture belongs to the person's first page. With m_photoRsrv set its room is taken even
    // when the size query finds no picture, and an empty frame is drawn there further down.
    const bool picture = m_photoOpt && firstPage &&
                         (GetPrimaryPictureSize(rin, kKindIndividual, nullptr) == 1 || m_photoRsrv);
    const bool beside = picture && m_photoPlace != 1;
    CString title = prefix;
    if (m_useName) {
        CDcTextWidth measure(AttribDC(pDC));
        // The name gets what prefix and suffix leave of the line, and zero instead of a negative
        // width when they already fill it. Beside a picture the name is not fitted here, because
        // the title is split into two lines below.
        const int room = std::max(0, m_W - (int)GetStringExtent(pDC, prefix).cx - (int)GetStringExtent(pDC, suffix).cx);
        title += beside ? ind.FormatDisplayName(m_nameOption, 480, 0, nullptr)
                        : fitrule::FitName(pDC, ind, m_nameOption, room);
    }
    title += suffix;

    int bandEnd = m_Y0 - 330;
    int endX = 0, endY = m_Y0, endHeight = FontHeight(pDC);
    RECT pictureRect{};
    int alignment = 3;
    if (!picture || m_photoPlace == 1) {
        const int w = GetStringExtent(pDC, title).cx;
        // The line is centred between m_L and m_L + m_W with a single division by two. With m_L
        // 500, m_W 7500 and a title 3000 wide it starts at 2750, and endX becomes 5750, where the
        // citation marks go.
        OutputText(pDC, (2 * m_L + m_W - w) / 2, m_Y0, title);
        endX = (w + 2 * m_L + m_W) / 2;
        if (picture) {
            const int left = (2 * m_L + m_W - m_photoX) / 2;
            pictureRect = RECT{left, m_Y0 - 300, left + m_photoX, m_Y0 - 300 - m_photoY};
            bandEnd = pictureRect.bottom;
        }
    } else {
        CString line1, line2;
        SplitTextInTwoLines(title, line1, line2);
        const int w1 = GetStringExtent(pDC, line1).cx, w2 = line2.IsEmpty() ? 0 : GetStringExtent(pDC, line2).cx;
        const int wmax = std::max(0, std::max(w1, w2));
        int pw = m_photoX, ph = m_photoY;
        // The title has priority over the picture, which shrinks in proportion to what is left
        // after a gap of 50. With m_W 7500, a title 6000 wide and a picture of 2000 x 2400 it
        // becomes 1450 x 1740. The product is taken in 64 bits so that it cannot overflow, and the
        // width stays at least 1.
        if (m_photoX > m_W - wmax - 50) {
            pw = std::max(1, m_W - wmax - 50);
            ph = (int)((int64_t)m_photoY * pw / m_photoX);
        }
        const bool left = m_photoPlace == 0;
        const int centre = left ? 2 * m_L + m_W + pw + 50 : 2 * m_L + m_W - pw - 50;
        int y = m_Y0;
        for (const CString* line : {&line1, &line2}) {
            if (!line->IsEmpty()) {
                const int w = GetStringExtent(pDC, *line).cx;
                OutputText(pDC, (centre - w) / 2, y, *line);
                // The end of the last line that has text is kept, so the citation marks follow the
                // title's real end when the second line is empty.
                endX = (centre + w) / 2;
                endY = y;
            }
            y -= 200;
        }
        pictureRect = left ? RECT{m_L, m_Y0, m_L + pw, m_Y0 - ph} : RECT{m_XR - pw, m_Y0, m_XR, m_Y0 - ph};
        alignment = left ? 5 : 6;
        bandEnd = m_Y0 - std::max(ph, 400);
    }
    if (picture) {
        const int result = OutputPictureAt(rin, pDC, pictureRect, pInfo->m_bPreview ? 1 : 0, alignment, nullptr,
                                           kKindIndividual);
        if (result == kNoPrimaryPicture)
            Rectangle(pDC, pictureRect);
    }
    // The person's own citations, after the title; only where the sources
    // list they point to is printed.
    if (firstPage && m_source) {
        // A citation without a number is passed over and leaves firstMark set, so the first mark
        // printed has no comma before it. The marks are raised by a quarter of the title font's
        // height, measured before the mark font is selected.
        std::vector<int32_t> citations;
        K5_GetRinList(citations, kKindCitation, rin, 'I');
        scoped::Select mark(dc, m_fMark.Get());
        int x = endX;
        bool firstMark = true;
        for (int32_t c : citations) {
            const int n = GetCitationNumber(c);
            if (!n)
                continue;
            const CString text = CString(firstMark ? L"" : L",") + std::to_wstring(n).c_str();
            OutputText(pDC, x, endY + endHeight / 4, text);
            x += GetStringExtent(pDC, text).cx;
            firstMark = false;
        }
    }
    return bandEnd;
}

int CIndividualSummaryReport::RenderPageHeader(CDC* pDC, int bandEnd, int page)
{
    scoped::Select font(pDC->m_hDC, m_fTable.Get());
    const int y1 = bandEnd - 370;
    CString today;
    FormatToday(today);
    OutputText(pDC, m_L, y1 + 230, today);
    const CString number = reportfonts::Inserts(IDS_SUM_PAGE, page);
    OutputText(pDC, m_XR - GetStringExtent(pDC, number).cx, y1 + 250, number);
    Rule(pDC, y1 + 75);
    Rule(pDC, y1 + 55);
    return y1;
}

// ---- The person's block ---------------------------------------------------------------------

bool CIndividualSummaryReport::RenderPersonBlock(CDC* pDC, CIndividual& ind, int& y)
{
    const HDC dc = pDC->m_hDC;
    scoped::Select font(dc, m_fTable.Get());
    const char sex = ind.GetSexLetter();
    const int32_t rin = ind.GetRecordNumber();
    const bool first = m_start.section == 0;
    // The column headings are repeated on a page that resumes in the events (position 0) or the
    // ordinances (position 1). Positions 2 to 4 are the names, the description and the address,
    // which are not part of the table.
    const bool table = first || (m_start.section == 1 && m_start.position <= 1);
    if (table) {
        OutputText(pDC, m_L, y, Str(IDS_SUM_HEAD_EVENT));
        OutputText(pDC, (m_XF2 + m_XF3) / 2, y, Str(IDS_SUM_HEAD_DATE));
        OutputText(pDC, m_XF3, y, Str(IDS_FIELD_PLACE));
        OutputText(pDC, m_XF4, y, Str(IDS_FIELD_DESCRIPTION));
        Rule(pDC, y - 170);
        y -= 255;
    }
    if (first) {
        RenderFootnotedFacts(pDC, sex, &ind.GetBirth(), 1, y, nullptr, nullptr, rin, 'B', CString(), m_XR, -kRow);
        y -= kRow;
        RenderFootnotedFacts(pDC, sex, &ind.GetChristening(), 2, y, nullptr, nullptr, rin, 'C', CString(), m_XR,
                             -kRow);
        y -= kRow;
    }
    // The user events after the rows the page entry says were printed.
    const Point deathPoint{1, 0, INT_MAX};
    if (Started(deathPoint)) {
        // Birth and christening are the first two rows, so the first user event is tested as count
        // 2. A page entry of section 1, position 0, count 4 means that those two and two user
        // events are printed, and the third event opens the page. The events must come in the same
        // order on each page for this to hold.
        int row = 2;
        for (const auto& e : ShownUserEvents(ind, m_confident != 0)) {
            ++row;
            const Point p{1, 0, row - 1};
            if (!Started(p))
                continue;
            if (Stopped(p) || Remaining(y) < kRow)
                return false;
            RenderFootnotedFacts(pDC, sex, e.get(), 5, y, nullptr, e.get(), e->GetRecordNumber(), 'U', CString(), m_XR,
                                 -kRow);
            y -= kRow;
        }
        // Death and burial share one point, so they are printed together or not at all, and both
        // rows must fit.
        if (Stopped(deathPoint) || Remaining(y) < 2 * kRow)
            return false;
        RenderFootnotedFacts(pDC, sex, &ind.GetDeath(), 3, y, nullptr, nullptr, rin, 'D', ind.GetCauseOfDeath(), m_XR,
                             -kRow);
        y -= kRow;
        RenderFootnotedFacts(pDC, sex, &ind.GetBurial(), 4, y, nullptr, nullptr, rin, 'R', CString(), m_XR, -kRow);
        y -= kRow;
    }
    const Point orv{1, 1, 0};
    if (m_showOrv && Started(orv)) {
        if (Stopped(orv) || Remaining(y) < 3 * kRow)
            return false;
        if (m_start.section == 0 || m_start.position == 0)
            Rule(pDC, y);
        y -= 85;
        const CBaptism& baptism = ind.GetBaptism();
        // A baptism with a temple code is passed as an ordinance, which prints the code in the
        // place column. Without a code it is passed as an event, so that its place is printed
        // instead.
        const bool temple = baptism.GetTemple() && !baptism.GetTemple()->GetCode().IsEmpty();
        RenderFootnotedFacts(pDC, sex, temple ? nullptr : &baptism, 6, y, temple ? &baptism : nullptr, nullptr, rin,
                             'A', CString(), m_XR, -kRow);
        y -= kRow;
        RenderFootnotedFacts(pDC, sex, nullptr, 7, y, &ind.GetEndowment(), nullptr, rin, 'E', CString(), m_XR, -kRow);
        y -= kRow;
        // The citations of this row are looked up under the family link, not under the person's
        // own record number as in the other two ordinance rows.
        RenderFootnotedFacts(pDC, sex, nullptr, 8, y, &ind.GetSealingToParents(), nullptr, ind.m_nFirstFamilyLink, 'p',
                             CString(), m_XR, -kRow);
        y -= kRow;
    }
    if (table && Remaining(y) > 3 * kRow) {
        Rule(pDC, y + 20);
        Rule(pDC, y);
    }
    // The order matters: the first block that returns false ends the page and keeps the later ones
    // from drawing. The closing double rule is then left out, since the block goes on overleaf.
    if (!RenderNames(pDC, ind, y) || !RenderDescription(pDC, ind, y) || !RenderAddress(pDC, ind, y))
        return false;
    Rule(pDC, y + 20);
    Rule(pDC, y);
    return true;
}

// Draws one row of the table at y and leaves moving y to the caller. The event is used before the
// ordinance, and with neither the row has just its label and perhaps a detail. The caller's kind
// picks the label: 1 to 4 are the fixed events, 5 a user event, 6 to 8 the ordinances.
void CIndividualSummaryReport::RenderFootnotedFacts(CDC* pDC, char sex, const CKyvEvent* event, int kind, int y,
                                                    const COrdinance* ordinance, CUserEvent* userEvent,
                                                    int32_t citedOwner, char citedLetter, const CString& extra,
                                                    int right, int height)
{
    const HDC dc = pDC->m_hDC;
    scoped::Select font(dc, m_fTable.Get());
    CDcTextWidth measure(AttribDC(pDC));
    CString date, place;
    if (event) {
        date = event->FormatDate();
        place = FormatPlaceFitted(event, 81, L", ", measure.Get(), std::max(0, m_XF4 - m_XF3));
    } else if (ordinance) {
        date = ordinance->FormatDate();
        place = ordinance->GetTemple() ? ordinance->GetTemple()->GetCode() : CString();
    }
    // The marks are sorted by where they are drawn: general behind the label, the others behind
    // the date and the place. The two flags tell whether there is a date or place text for marks
    // to follow.
    Marks general, dateMarks, placeMarks;
    if (m_source && (event || ordinance))
        CiteByCode(citedOwner, citedLetter, !date.IsEmpty(), !place.IsEmpty(), general, dateMarks, placeMarks);

    CString label;
    switch (kind) {
    case 1: label = Str(IDS_FAM_COLUMN_BIRTH); break;
    case 2: label = Str(IDS_SUM_CHRISTENED); break;
    case 3: label = Str(IDS_FGR_DIED); break;
    case 4: label = Str(sex == 'F' ? IDS_FGR_BURIED_FEMALE : IDS_FGR_BURIED); break;
    case 6: label = Str(sex == 'F' ? IDS_FGR_ORD_BAPTISM_F : IDS_PED_ORD_BAPTISM_TEXT); break;
    case 7: label = Str(IDS_SUM_ENDOWMENT); break;
    case 8: label = Str(IDS_SUM_SEALED_PARENTS); break;
    case 5:
        if (userEvent) {
            CEventType* type = userEvent->GetEventType();
            label = type ? type->GetTitle() : userEvent->GetName();
            // The abbreviation replaces the title when the title is too wide for the column and
            // the type has one. An abbreviation that is itself too wide is cut further down like a
            // title.
            if (type && GetStringExtent(pDC, label).cx > m_XF2 - m_L && !type->GetAbbreviation().IsEmpty())
                label = type->GetAbbreviation();
        }
        break;
    default: break;
    }
    // An event title wider than its column, without an abbreviation, is
    // cut, so it never runs into the dates.
    if (kind == 5 && GetStringExtent(pDC, label).cx > m_XF2 - m_L)
        label = FitTextToWidth(pDC, RECT{m_L, y, m_XF2 - 40, y - kRow}, label);
    OutputText(pDC, m_L, y, label);
    const int h = FontHeight(pDC);
    DrawMarks(pDC, m_L + GetStringExtent(pDC, label).cx, y, h, general);
    // The marks' width is taken in the mark font, which is selected just for this measurement,
    // because the date is set from the right. With m_XF3 at 4000, marks 90 wide and a date 700
    // wide, the date runs from 3010 to 3710 and the marks from there to 3800.
    const int wm = dateMarks.empty() ? 0 : [&] {
        scoped::Select mark(dc, m_fMark.Get());
        return (int)GetStringExtent(pDC, MarksText(dateMarks)).cx;
    }();
    DrawMarks(pDC, m_XF3 - wm - 200, y, h, dateMarks);
    if (!date.IsEmpty())
        OutputText(pDC, m_XF3 - wm - GetStringExtent(pDC, date).cx - 200, y, date);
    if (!place.IsEmpty()) {
        const CString shown = place + L" ";
        OutputText(pDC, m_XF3, y, shown);
        DrawMarks(pDC, m_XF3 + GetStringExtent(pDC, shown).cx, y, h, placeMarks);
    }
    // The last column holds the cause for a death and the description for a user event. The other
    // kinds leave it empty, even if the caller passes an extra text.
    const CString detail = kind == 3 ? extra : kind == 5 && userEvent ? userEvent->GetDescription() : CString();
    if (!detail.IsEmpty() && right > m_XF4) {
        // One row high: what does not fit the column is cut.
        const CString fitted = FitTextToWidth(pDC, RECT{m_XF4, y, right, y + height}, detail);
        OutputText(pDC, m_XF4, y, fitted);
    }
}

// ---- Names, description, address ------------------------------------------------------------

bool CIndividualSummaryReport::RenderNames(CDC* pDC, const CIndividual& ind, int& y)
{
    const Point p{1, 2, 0};
    // A block printed on an earlier page returns true so that the later blocks get their turn,
    // whereas one that belongs to the next page returns false and ends this one. The description
    // and the address follow the same pattern.
    if (!Started(p))
        return true;
    if (Stopped(p))
        return false;
    if (Remaining(y) < 3 * kRow)
        return false;
    y -= 85;
    const int x3 = 2 * m_XT - 500;
    const CString l1 = Str(IDS_SUM_NICKNAME) + L": ", l2 = Str(IDS_SUM_AKA) + L": ", l3 = Str(IDS_SUM_MARRIED_NAME) + L": ";
    OutputText(pDC, m_L, y, l1 + ind.GetNickname());
    OutputText(pDC, m_XT, y, l2 + ind.GetAlsoKnownAs());
    OutputText(pDC, x3, y, l3 + ind.GetMarriedName());
    // The label widths of the first row also place the values of the second row, so that the
    // values stand under each other in each of the three columns.
    const int w1 = GetStringExtent(pDC, l1).cx, w2 = GetStringExtent(pDC, l2).cx, w3 = GetStringExtent(pDC, l3).cx;
    const char sex = ind.GetSexLetter();
    OutputText(pDC, m_L, y - kRow, Str(IDS_SUM_SEX));
    OutputText(pDC, m_L + w1, y - kRow, sex == 'M' ? Str(IDS_INDLIST_MALE) : sex == 'F' ? Str(IDS_INDLIST_FEMALE) : L" ");
    OutputText(pDC, m_XT, y - kRow, Str(IDS_CHART_ID_LABEL) + L":");
    OutputText(pDC, m_XT + w2, y - kRow, ind.GetIdNumber());
    OutputText(pDC, x3, y - kRow, Str(IDS_SUM_CVN));
    OutputText(pDC, x3 + w3, y - kRow, ind.GetCvn());
    CString changed = Str(IDS_SUM_CHANGED) + L": ";
    if (ind.GetTimeStamp() != 0)
        changed += FormatTimeAsDate((time_t)ind.GetTimeStamp());
    OutputText(pDC, m_L, y - 2 * kRow, changed);
    y -= 3 * kRow;
    return true;
}

bool CIndividualSummaryReport::RenderDescription(CDC* pDC, const CIndividual& ind, int& y)
{
    const Point p{1, 3, 0};
    const CString description = ind.GetDescription();
    if (!Started(p) || description.IsEmpty())
        return true;
    if (Stopped(p) || Remaining(y) < kRow)
        return false;
    // Every line: the collector breaks the page before a description that
    // does not fit what is left of it.
    const std::wstring text = std::wstring(Str(IDS_SUMMARY_DESCRIPTION).GetString()) + L": " + description.GetString();
    const HDC attrib = AttribDC(pDC);
    const wchar_t* at = text.c_str();
    while (*at && Remaining(y) >= kRow) {
        const wchar_t* next = WrapStyledText(at, attrib, m_W, std::max(1, m_W / 80), nullptr);
        // A line break that the wrap took into the piece is trimmed from the drawn length, and one
        // that it stopped in front of is stepped over below. Either way no break characters reach
        // the output.
        int n = (int)(next - at);
        while (n > 0 && (at[n - 1] == L'\r' || at[n - 1] == L'\n'))
            --n;
        OutputTextRunStr(pDC, m_L, y, at, n);
        y -= kRow;
        at = next;
        if (at[0] == L'\r' && at[1] == L'\n')
            at += 2;
    }
    return true;
}

// Collects the lines first and draws them afterwards, because the address is not split over pages
// and its height must be known before the heading is drawn.
bool CIndividualSummaryReport::RenderAddress(CDC* pDC, const CIndividual& ind, int& y)
{
    const Point p{1, 4, 0};
    if (!m_contact || !Started(p))
        return true;
    if (Stopped(p))
        return false;
    std::vector<CString> lines;
    for (const CString& t : {ind.GetAddressName(), ind.GetAddressLine1()})
        if (!t.IsEmpty())
            lines.push_back(t);
    // Line 2 may hold several lines: each is printed (the collector counts
    // one row per line break).
    for (const CString& t : FieldLines(ind.GetAddressLine2()))
        lines.push_back(t);
    const CString city = ind.GetAddressCity(), state = ind.GetAddressState(), code = ind.GetAddressPostalCode(),
                  country = ind.GetAddressCountry();
    if (!city.IsEmpty() || !state.IsEmpty() || !code.IsEmpty() || !country.IsEmpty())
        lines.push_back(city + L", " + state + L"  " + code + L"  " + country);
    for (const CString& t : {ind.GetPhone(), ind.GetEmail(), ind.GetWebPage()})
        if (!t.IsEmpty())
            lines.push_back(t);
    if (lines.empty())
        return true;
    const bool here = m_start.section == 1 && m_start.position == 4;
    // The heading takes 170, and 85 of space goes above it unless the address opens the page. Four
    // lines need 255 + 680 = 935 below another block, but 850 at the top of a page. This sum must
    // agree with the steps taken below.
    const int need = (here ? 170 : 255) + kRow * (int)lines.size();
    if (Remaining(y) < need)
        return false;
    if (!here)
        y -= 85;
    OutputText(pDC, m_L, y, Str(IDS_SUM_ADDRESS));
    y -= kRow;
    for (const CString& t : lines) {
        OutputText(pDC, m_L, y, t);
        y -= kRow;
    }
    return true;
}
