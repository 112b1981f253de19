// render/FamilyGroupBlocks.cpp
// The person blocks of the family group record (see FamilyGroupReport.h):
// the couple, a spouse's block, a child's block, their empty forms, the
// continuation heading and the pictures. A block's rows are counted in one
// order, the order in which the family collector counted them, so that a
// page resumed inside a block skips exactly the rows printed before
// (keeps (2) there).
#include "render/FamilyGroupReport.h"

#include "collect/CollectProtocol.h"
#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "lang/KyvRes.h"
#include "lang/ids/fgr.h"
#include "media/MediaItems.h"
#include "reports/framework/ShownEvents.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using texthelp::Str;

// True only for a positive record number whose primary picture reports a size with result 1. The
// size itself is not used, the call only proves that there is a picture.
bool HasPicture(int32_t rin)
{
    SIZE size{};
    return rin > 0 && GetPrimaryPictureSize(rin, kKindIndividual, &size) == 1;
}

} // namespace

// The role of the report's own person: 3 as a child, else 1 for sex 'M' and 2 for every other sex
// letter, so a person of unknown sex takes the wife's place.
int CFamilyGroupReport::PersonRole() const
{
    if (m_params.asChild)
        return 3;
    return K5_GetSex(m_params.rin) == 'M' ? 1 : 2;
}

// Gives the couple of a family, or, without a family, puts the report's own person alone in the
// place PersonRole names. A person in role 3 fills neither place, so both come back 0. The mask
// then clears who is not wanted: bit 1 keeps the husband, bit 2 the wife, and 3 keeps both.
void CFamilyGroupReport::Spouses(int32_t mrin, int mask, int32_t& husband, int32_t& wife) const
{
    husband = wife = 0;
    if (mrin > 0) {
        GetSpouses(mrin, husband, wife);
    } else if (m_params.rin > 0) {
        const int role = PersonRole();
        if (role == 2)
            wife = m_params.rin;
        else if (role == 1)
            husband = m_params.rin;
    }
    if (!(mask & 1))
        husband = 0;
    if (!(mask & 2))
        wife = 0;
}

// Writes the family's number on the row whose lower edge is bottom; nothing when numbers are
// suppressed or there is no family.
void CFamilyGroupReport::RenderFamilyReference(CDC* pDC, int32_t mrin, int bottom)
{
    if (m_suppressRin || mrin <= 0)
        return;
    CString text;
    text.Format(L"%s: %ld", Str(IDS_RECNUM_MRIN).GetString(), (long)mrin);
    // The font has to be selected before the metrics and the extent are read, as both depend on
    // it.
    scoped::Select font(pDC->m_hDC, m_fData.Get());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC, &tm);
    const int e = m_picturePlace == 2 ? m_pictureX : m_rightX;
    // Layout 2 sets the text flush right, 40 units before the picture column or the right edge;
    // the other layouts start it at a fixed place left of the temple column.
    const int x = m_layout == 2 ? e - 40 - GetStringExtent(pDC, text).cx : m_templeX - 60;
    // The row gives a baseline while the text is placed by its top, and y runs upward, so the
    // ascent is added.
    OutputText(pDC, x, ValueBaseline(pDC, bottom, 20) + std::abs(tm.tmAscent), text);
}

// ---- Rows of a block ------------------------------------------------------------------------

// One fact row of a block, drawn at CurrentY when its turn comes.
using RowFn = std::function<void(int top, int bottom)>;

namespace {

// The other events of a person or marriage that are printed.
std::vector<std::unique_ptr<CUserEvent>> OtherEventsOf(CPersonObject& person, bool wanted, bool confident)
{
    // The returned vector owns the events. Callers put bare pointers to them into row functions,
    // so the vector has to live until those rows are drawn.
    if (!wanted)
        return {};
    return ShownUserEvents(person, confident);
}

// The caption of another event: the type's abbreviation in the layouts other than 0 where it has
// one, else the type's title; an event without a type falls back to its own name.
CString TypeCaption(CUserEvent& e, int layout)
{
    CEventType* type = e.GetEventType();
    if (!type)
        return e.GetName();
    if (layout && !type->GetAbbreviation().IsEmpty())
        return type->GetAbbreviation();
    return type->GetTitle();
}

} // namespace

// Draws the name row at once, then collects the fact rows as functions and runs only those that
// belong to this page. All rows are built even when the block is resumed, because linesDone and
// stop.lines are indexes into the full list; leaving a row out, or adding one under another
// condition than the collector's, would repeat or lose rows at a page break. m_currentY is the
// block's top on entry and its lower edge on return.
void CFamilyGroupReport::RenderSpouseBlock(CDC* pDC, const ReportPageEntry& entry, int32_t rin, int role,
                                           int preview, int children, int limit, const Stop& stop)
{
    const int F = m_rows.first, L = m_line;
    const int start = m_currentY;
    const int32_t mrin = entry.record;
    auto ind = std::make_unique<CIndividual>();
    const bool loaded = rin > 0 && K5_GetRecord(rin, kKindIndividual, ind.get(), 0, kNavExact) == 1;
    // The resume and stop counts apply only when they name this very block: part 0 is the couple
    // and the item is the role. Otherwise the block starts at row 0 and has no stop, for which 1
    // << 30 stands as a count no block reaches.
    const int resumeRows = entry.part == 0 && entry.startItem == role ? entry.linesDone : 0;
    const int stopRows = stop.part == 0 && stop.item == role ? stop.lines : 1 << 30;
    // The grid belongs to the block's first rows, so a resumed block leaves it out.
    const bool ordinances = m_showOrv && resumeRows == 0;
    if (ordinances)
        RenderOrdinanceGrid(pDC, loaded ? ind.get() : nullptr, 1);
    CString name, phonetic, romanized;
    GetNameTexts(pDC, rin, m_templeX - m_pictureWidth - m_leftX - 800, name, phonetic, romanized,
                 GetParentFamily(rin).marriage);
    // The name row is drawn on a resumed page too, where it heads the remaining rows. It is not in
    // the row list, so it does not count in linesDone.
    RenderNameRow(pDC, name, phonetic, romanized, m_currentY, m_currentY - F, role == 1 ? 2 : 3, rin, 0, L' ', 0, 0);
    m_currentY -= F;

    std::vector<RowFn> rows;
    std::vector<std::unique_ptr<CUserEvent>> others = OtherEventsOf(*ind, loaded && m_otherEvents, m_confident != 0);
    const int person = 0;
    (void)person;
    auto fact = [&](const CKyvEvent* event, const CString& caption, bool closing, char status, const CString& extra,
                    int32_t marriage, bool beside) {
        // The function copies the caption and the extra text but holds the event as a bare
        // pointer. The individual and the vectors of other events therefore stay in scope until
        // the drawing loop below has ended.
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, event, caption, top, bottom, 0, closing, status, extra, beside, marriage, rin);
        });
    };
    // The ordinance grid takes the depth of four rows. A row is beside it when fewer than four
    // rows were added before it, which is why beside() is asked just before each row is added.
    const int orvRows = m_showOrv ? 4 : 0;
    auto beside = [&] { return m_showOrv && (int)rows.size() < 4; };
    // The order is birth, christening, other events, death, burial. With m_reserveStd a standard
    // event without data still gets its row; the other events have rows only when they exist.
    if (loaded) {
        if (!IsEmpty(&ind->GetBirth()) || m_reserveStd)
            fact(&ind->GetBirth(), EventCaption(*ind, 0), false, 'x', L"", 0, beside());
        if (!IsEmpty(&ind->GetChristening()) || m_reserveStd)
            fact(&ind->GetChristening(), EventCaption(*ind, 1), false, 'x', L"", 0, beside());
        for (auto& e : others)
            fact(e.get(), TypeCaption(*e, m_layout), false, 'x', e->GetDescription(), 0, beside());
        if (!IsEmpty(&ind->GetDeath()) || m_reserveStd)
            fact(&ind->GetDeath(), EventCaption(*ind, 2), false, 'x', L"", 0, beside());
        if (!IsEmpty(&ind->GetBurial()) || m_reserveStd)
            fact(&ind->GetBurial(), EventCaption(*ind, 3), true, 'x', L"", 0, beside());
    }
    // Fills up to the grid's depth, so the rows that follow start below it. With ordinances shown
    // and only a birth and a death known, two empty rows are added and the next row has index 4.
    while ((int)rows.size() < orvRows)
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, nullptr, L"", top, bottom, 0, 0, 'x', L"", 0, 0);
        });
    // The family's marriage (husband only) with its other events.
    auto marriage = std::make_shared<CMarriage>();
    std::vector<std::unique_ptr<CUserEvent>> marriageEvents;
    if (role == 1 && (mrin > 0 || m_reserveStd)) {
        const bool has = mrin > 0 && K5_GetRecord(mrin, kKindMarriage, marriage.get(), 0, kNavExact) == 1;
        const bool besideOrv = m_showOrv && (int)rows.size() < 4;
        // The function holds its own share of the marriage record, so the event it points into
        // stays alive until the row is drawn.
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, has ? &marriage->GetMarriageEvent() : nullptr, Str(IDS_FGR_MARRIED), top, bottom, 0,
                           1, has ? marriage->m_cStatus : 'x', L"", besideOrv, has ? mrin : 0, mrin);
            if (m_showOrv) {
                // The sealing is drawn on the same row as the marriage, so the position is set to
                // the row's top for it and put back afterwards. Only the drawing loop steps down
                // from row to row.
                const int keep = m_currentY;
                m_currentY = top;
                RenderSealingRow(pDC, has ? marriage.get() : nullptr, !has, 0);
                m_currentY = keep;
            }
        });
        if (has)
            marriageEvents = OtherEventsOf(*marriage, m_otherEvents != 0, m_confident != 0);
        // These pointers stay good because marriageEvents is declared outside this condition and
        // lives to the end of the method.
        for (auto& e : marriageEvents)
            fact(e.get(), TypeCaption(*e, m_layout), false, 'x', e->GetDescription(), 0, false);
    }
    // Other marriages: the spouse and the marriage, two rows each.
    std::vector<int32_t> marriages;
    if (loaded && m_params.otherMarriageRows)
        GetMarriages(rin, marriages);
    std::vector<std::shared_ptr<CMarriage>> otherMarriages;
    for (size_t k = 0; k < marriages.size(); ++k) {
        const int32_t m = marriages[k];
        // The family being printed has its marriage row in the husband's block, so it is not
        // listed again as another marriage.
        if (m == mrin)
            continue;
        auto other = std::make_shared<CMarriage>();
        const bool has = K5_GetRecord(m, kKindMarriage, other.get(), 0, kNavExact) == 1;
        // The partner is whichever side of the marriage is not this person; 0 when the marriage
        // could not be read, and the row then shows the text for an unknown person.
        const int32_t partner = has ? (other->m_nHusband == rin ? other->m_nWife : other->m_nHusband) : 0;
        rows.push_back([=](int top, int bottom) {
            CString n, p, r;
            GetNameTexts(pDC, partner, m_ordinanceX - m_valueX - 420, n, p, r, 0);
            if (partner <= 0)
                n = Str(IDS_UNKNOWN);
            RenderNameRow(pDC, n, p, r, top, bottom, 9, partner, 0, L' ', 0, 0);
            RenderFamilyReference(pDC, m, bottom);
        });
        std::vector<int32_t> partnerMarriages;
        if (partner > 0)
            GetMarriages(partner, partnerMarriages);
        const bool closing = partner <= 0 || (int)partnerMarriages.size() == (int)k + 1;
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, has ? &other->GetMarriageEvent() : nullptr, Str(IDS_FGR_MARRIED), top, bottom, 0,
                           closing, has ? other->m_cStatus : 'x', L"", m_showOrv, has ? m : 0, m);
            if (m_showOrv) {
                const int keep = m_currentY;
                m_currentY = top;
                RenderSealingRow(pDC, has ? other.get() : nullptr, !has, 0);
                m_currentY = keep;
            }
        });
        otherMarriages.push_back(other);
    }
    // The parents.
    const ParentFamily parents = GetParentFamily(rin);
    // The width left for a parent's name. Layout 2 gives it half the room right of the value
    // column, the others the room up to the ordinance column, and each then gives up 1000 units.
    // In layout 2, with the value column at 1500 and the right edge at 7500, this is 6000 / 2 -
    // 1000 = 2000.
    const int parentWidth = (m_layout == 2 ? ((m_picturePlace == 2 ? m_pictureX : m_rightX) - m_valueX) / 2
                                           : (m_layout == 1 ? m_ordinanceX - 40 : m_ordinanceX) - m_valueX) - 1000;
    // Both parents get a row even when they are unknown, so the row count does not depend on them.
    // The row kinds are 4 and 5 for the husband's father and mother, 6 and 7 for the wife's; the
    // parents' family number stands on the father's row.
    for (int k = 0; k < 2; ++k) {
        const int32_t parent = k == 0 ? parents.father : parents.mother;
        const int kind = (role == 1 ? 4 : 6) + k;
        rows.push_back([=](int top, int bottom) {
            CString n, p, r;
            GetNameTexts(pDC, parent, parentWidth, n, p, r, 0);
            RenderNameRow(pDC, n, p, r, top, bottom, kind, parent, 0, L' ', 0, 0);
            if (k == 0)
                RenderFamilyReference(pDC, parents.marriage, bottom);
        });
    }
    // Draw the rows of this page: from where it resumes up to where the
    // next page resumes, while they fit.
    int drawn = 0;
    for (int k = 0; k < (int)rows.size(); ++k) {
        // Rows printed on earlier pages are passed over without moving the position, so the first
        // one left stands directly below the name row.
        if (k < resumeRows)
            continue;
        // Row 0 may reach one line below the limit, later rows may not. With L 200, limit 1000 and
        // the position at 1000, row 0 is drawn down to 800 and row 1 is left for the next page.
        if (k >= stopRows || m_currentY - L < limit - (k == 0 ? L : 0))
            break;
        rows[(size_t)k](m_currentY, m_currentY - L);
        m_currentY -= L;
        ++drawn;
    }
    // This comes after the rows, since the picture needs their depth and may push m_currentY
    // further down. start was taken on this page, so a resumed spouse block places its picture
    // from its new top.
    if (m_picturePlace != 0)
        RenderPicture(pDC, rin, start, preview, false, role == 2 && children > 0 ? F : 0);
}

// The depth of a spouse's block worked out without drawing it: the name row plus a line for each
// row counted. The count starts at 2 for the parents; with birth, death and burial known and no
// options on, it is 5, giving F + 5 * L. Without a readable record it is the empty form's F + 6 *
// L.
int CFamilyGroupReport::EstimateSpouseBlockHeight(int32_t rin, int32_t mrin) const
{
    const int F = m_rows.first, L = m_line;
    CIndividual ind;
    if (rin <= 0 || K5_GetRecord(rin, kKindIndividual, &ind, 0, kNavExact) != 1)
        return F + 6 * L;
    int n = 2;
    // Each comparison adds 1 or 0, by the same test that gives the event a row in
    // RenderSpouseBlock.
    for (const CKyvEvent* e : {(const CKyvEvent*)&ind.GetBirth(), (const CKyvEvent*)&ind.GetChristening(),
                               (const CKyvEvent*)&ind.GetDeath(), (const CKyvEvent*)&ind.GetBurial()})
        n += !IsEmpty(e) || m_reserveStd;
    n += (int)OtherEventsOf(ind, m_otherEvents != 0, m_confident != 0).size();
    if (m_showOrv)
        n = std::max(n, 4);
    if (m_params.otherMarriageRows) {
        std::vector<int32_t> marriages;
        GetMarriages(rin, marriages);
        n += 2 * (int)marriages.size() - 2;
    }
    int h = F + n * L;
    // A picture deeper than the rows sets the block's depth, as RenderPicture extends the block to
    // it. The picture is looked up only when room is not reserved anyway.
    if (m_photoOpt && m_pictureHeight > h && (m_photoRsrv || HasPicture(rin)))
        h = m_pictureHeight;
    return h;
}

// Draws the husband's block and then the wife's from the top of the table, as far as the page's
// stop allows. Returns 1 when the page may go on below the couple, and 0 when it ends here and the
// rest is left to the next page.
int CFamilyGroupReport::RenderCouple(CDC* pDC, const ReportPageEntry& entry, int mask, int preview, int children,
                                     int limit, const Stop& stop)
{
    const int F = m_rows.first, L = m_line;
    int32_t husband = 0, wife = 0;
    Spouses(entry.record, mask, husband, wife);
    m_currentY = m_tableTopY;
    // The page resumes in the wife's block, so the husband is only named above it as a heading;
    // his rows were printed before. His record number is passed as 0 for that row.
    if (entry.part == 0 && entry.startItem == 2) {
        CString n, p, r;
        GetNameTexts(pDC, husband, m_templeX - m_leftX - 800, n, p, r, 0);
        RenderNameRow(pDC, n, p, r, m_currentY, m_currentY - F, 2, 0, 0, L' ', 0, 0);
        m_currentY -= F;
    } else if (!(stop.part == 0 && stop.item == 1 && stop.lines == 0 && entry.startItem != 1)) {
        if (husband <= 0)
            RenderBlankSpouseBlock(pDC, 1, false);
        else
            RenderSpouseBlock(pDC, entry, husband, 1, preview, children, limit, stop);
    } else {
        return 0;   // the husband's block starts on the next page
    }
    // The page ends inside the husband's block, so the wife's must not be started, even if there
    // is room left below.
    if (stop.part == 0 && stop.item == 1)
        return 0;
    if (stop.part == 0 && stop.item == 2 && stop.lines == 0)
        return 0;   // the wife's block starts on the next page
    if (m_currentY - L < limit)
        return 1;
    if (wife <= 0) {
        // An empty wife's block is not split over pages: it needs its name row, four events and
        // two parents, F + 6 * L, in one piece.
        if (m_currentY - (F + 6 * L) < limit)
            return 0;
        RenderBlankSpouseBlock(pDC, 2, false);
    } else {
        RenderSpouseBlock(pDC, entry, wife, 2, preview, children, limit, stop);
    }
    // A stop in part 0 means that the next page still continues the couple, so no child may follow
    // on this one.
    return stop.part == 0 ? 0 : 1;
}

// Draws one child in the manner of RenderSpouseBlock: the rows are listed in full, then those of
// this page are run. The children are part 1 and the item is the child's number. Returns 1 when
// another line fits below the block, 0 when the page is full or the child belongs to the next
// page.
int CFamilyGroupReport::RenderChildBlock(CDC* pDC, const ReportPageEntry& entry, int number, int32_t rin, int preview,
                                         const Stop& stop)
{
    const int F = m_rows.first, L = m_line;
    const bool firstPage = entry.pageInRecord == 1;
    // The first page of a record keeps room for the submitter, and one more line if an indicator
    // is on as well. With m_bottomY 500, a submitter of 900 and L 170 the limit is 1570 with an
    // indicator and 1400 without; later pages have 670.
    int limit = firstPage ? m_bottomY + m_submitterHeight + ((m_relInd || m_parInd) && m_submitterHeight ? L : 0)
                          : m_bottomY + L;
    const int resumeRows = entry.part == 1 && entry.startItem == number ? entry.linesDone : 0;
    const int stopRows = stop.part == 1 && stop.item == number ? stop.lines : 1 << 30;
    // A stop at row 0 moves the whole child, so not even its name row may be drawn here.
    if (stopRows == 0)
        return 0;
    const int start = m_currentY;
    auto ind = std::make_unique<CIndividual>();
    const bool loaded = rin > 0 && K5_GetRecord(rin, kKindIndividual, ind.get(), 0, kNavExact) == 1;
    const bool resumed = resumeRows > 0;
    std::vector<RowFn> rows;
    if (!loaded) {
        // Only the first child has an empty form, for a family without children. Any other number
        // that cannot be read draws nothing and lets the page go on.
        if (number != 1)
            return 1;
        if (m_showOrv)
            RenderOrdinanceGrid(pDC, nullptr, 4);
        RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - F, 1, 0, 0, L' ', 1, 0);
        m_currentY -= F;
        static const UINT kEmpty[4] = {IDS_FAM_COLUMN_BIRTH, IDS_FGR_CHRISTENED, IDS_FGR_DIED, IDS_FGR_BURIED};
        for (UINT id : kEmpty) {
            RenderEventRow(pDC, nullptr, Str(m_layout && id == IDS_FGR_CHRISTENED ? IDS_FGR_CHRISTENED_SHORT : id),
                           m_currentY, m_currentY - L, 1, 0, 'x', L"", 0, 0);
            m_currentY -= L;
        }
        RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - L, 8, 0, 0, L' ', 0, 0);
        m_currentY -= L;
        RenderEventRow(pDC, nullptr, Str(IDS_FGR_MARRIED), m_currentY, m_currentY - L, 1, 1, 'x', L"", 0, 0);
        m_currentY -= L;
        HRule(pDC, m_leftX, m_rightX, m_currentY, m_layout == 2 ? m_thinPen.Get() : m_thickPen.Get());
        return m_currentY - L > limit ? 1 : 0;
    }
    if (m_showOrv && !resumed)
        RenderOrdinanceGrid(pDC, ind.get(), 2);
    CString name, phonetic, romanized;
    const int32_t parents = GetParentFamily(rin).marriage;
    // The name is prepared for the family being printed; the child's own parent family is used
    // only when the page entry has no record.
    GetNameTexts(pDC, rin, m_templeX - m_pictureWidth - m_leftX - 800, name, phonetic, romanized,
                 entry.record ? entry.record : parents);
    const bool direct = m_markDirect && entry.highlight == number;
    RenderNameRow(pDC, name, phonetic, romanized, m_currentY, m_currentY - F, 1, m_notePar ? 0 : rin, 0,
                  (wchar_t)ind->GetSexLetter(), number, direct);
    m_currentY -= F;
    std::vector<std::unique_ptr<CUserEvent>> others = OtherEventsOf(*ind, m_otherEvents != 0, m_confident != 0);
    auto fact = [&](const CKyvEvent* event, const CString& caption, bool closing, const CString& extra) {
        // A child's grid is three rows deep, where a spouse's is four. This is read before the row
        // is added, so rows 0 to 2 are beside it.
        const bool beside = m_showOrv && (int)rows.size() < 3;
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, event, caption, top, bottom, 1, closing, 'x', extra, beside, 0, rin);
        });
    };
    if (!IsEmpty(&ind->GetBirth()) || m_reserveStd)
        fact(&ind->GetBirth(), EventCaption(*ind, 0), false, L"");
    if (!IsEmpty(&ind->GetChristening()) || m_reserveStd)
        fact(&ind->GetChristening(), EventCaption(*ind, 1), false, L"");
    for (auto& e : others)
        fact(e.get(), TypeCaption(*e, m_layout), false, e->GetDescription());
    if (!IsEmpty(&ind->GetDeath()) || m_reserveStd)
        fact(&ind->GetDeath(), EventCaption(*ind, 2), false, L"");
    if (!IsEmpty(&ind->GetBurial()) || m_reserveStd)
        fact(&ind->GetBurial(), EventCaption(*ind, 3), true, L"");
    // Keeps the spouse and marriage rows below the grid: with only a birth known, two empty rows
    // follow it and the first marriage starts at row 3.
    while (m_showOrv && rows.size() < 3)
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, nullptr, L"", top, bottom, 1, 0, 'x', L"", 0, 0);
        });
    std::vector<int32_t> marriages;
    GetMarriages(rin, marriages);
    // Without the rows for other marriages only the first marriage in the list is shown.
    if (!m_params.otherMarriageRows && marriages.size() > 1)
        marriages.resize(1);
    std::vector<std::shared_ptr<CMarriage>> kept;
    for (size_t k = 0; k < marriages.size(); ++k) {
        const int32_t m = marriages[k];
        auto mar = std::make_shared<CMarriage>();
        const bool has = K5_GetRecord(m, kKindMarriage, mar.get(), 0, kNavExact) == 1;
        const int32_t partner = has ? (mar->m_nHusband == rin ? mar->m_nWife : mar->m_nHusband) : 0;
        rows.push_back([=](int top, int bottom) {
            CString n, p, r;
            GetNameTexts(pDC, partner, m_ordinanceX - m_valueX - 420, n, p, r, 0);
            if (partner <= 0)
                n = Str(IDS_UNKNOWN);
            RenderNameRow(pDC, n, p, r, top, bottom, 8, m_notePar ? 0 : partner, 0, L' ', 0, 0);
            RenderFamilyReference(pDC, m, bottom);
        });
        std::vector<int32_t> partnerMarriages;
        if (partner > 0)
            GetMarriages(partner, partnerMarriages);
        const bool closing = partner <= 0 || !m_params.otherMarriageRows || (int)partnerMarriages.size() == (int)k + 1;
        const UINT caption = ind->GetSexLetter() == 'F' ? IDS_FGR_MARRIED_FEMALE : IDS_FGR_MARRIED;
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, has ? &mar->GetMarriageEvent() : nullptr, Str(caption), top, bottom, 1, closing,
                           has ? mar->m_cStatus : 'x', L"", m_showOrv, has ? m : 0, m);
            if (m_showOrv) {
                const int keep = m_currentY;
                m_currentY = top;
                RenderSealingRow(pDC, has ? mar.get() : nullptr, !has, m_notePar);
                m_currentY = keep;
            }
        });
        // The events of one marriage would be gone at the end of this loop pass, while their rows
        // are drawn after it. They are therefore shared: each row function names the vector, which
        // makes it keep a share, and the bare event pointer stays good as long as the function
        // exists.
        auto events = std::make_shared<std::vector<std::unique_ptr<CUserEvent>>>(
            has ? OtherEventsOf(*mar, m_otherEvents != 0, m_confident != 0)
                : std::vector<std::unique_ptr<CUserEvent>>());
        for (auto& e : *events) {
            CUserEvent* ev = e.get();
            rows.push_back([=](int top, int bottom) {
                (void)events;
                RenderEventRow(pDC, ev, TypeCaption(*ev, m_layout), top, bottom, 1, 0, 'x', ev->GetDescription(), 0,
                               0);
            });
        }
        kept.push_back(mar);
    }
    // Reserved rows for a child without a marriage: an empty spouse row and an empty marriage row,
    // which count as two rows like those of a real marriage.
    if (marriages.empty() && m_reserveStd) {
        rows.push_back([=](int top, int bottom) {
            RenderNameRow(pDC, L"", L"", L"", top, bottom, 8, 0, 0, L' ', 0, 0);
        });
        rows.push_back([=](int top, int bottom) {
            RenderEventRow(pDC, nullptr, Str(IDS_FGR_MARRIED), top, bottom, 1, 1, 'x', L"", 0, 0);
        });
    }
    for (int k = 0; k < (int)rows.size(); ++k) {
        if (k < resumeRows)
            continue;
        if (k >= stopRows || m_currentY - L < limit)
            break;
        rows[(size_t)k](m_currentY, m_currentY - L);
        m_currentY -= L;
    }
    // A child's picture is drawn only where the child starts, not again on the pages that continue
    // it. It must come before the closing rule, since it may lower m_currentY.
    if (m_picturePlace != 0 && !resumed)
        RenderPicture(pDC, rin, start, preview, true, 0);
    HRule(pDC, m_leftX, m_rightX, m_currentY, m_layout == 2 ? m_thinPen.Get() : m_thickPen.Get());
    // Strictly more than the limit, while the loop above still draws a row that ends on it. With
    // limit 670 and L 170, a position of 841 returns 1 and 840 returns 0.
    return m_currentY - L > limit ? 1 : 0;
}

// Draws a person's picture beside the block that began at start. Where the rows are shallower than
// the picture, the block is first extended to the picture's depth, its side rules included, so
// that the next block starts below it.
void CFamilyGroupReport::RenderPicture(CDC* pDC, int32_t rin, int start, int preview, bool child, int extraDepth)
{
    const bool left = m_picturePlace == 1;
    const int k = m_layout == 2 ? 3 : 8;
    const bool has = HasPicture(rin);
    int bottom = m_currentY;
    // y runs upward, so start - m_currentY is the depth of the rows. With start 8000, the position
    // at 7200 and a picture height of 1000, the block is 800 deep and is extended to 7000.
    // Reserved room extends it even for a person without a picture.
    if (start - m_currentY < m_pictureHeight && (m_photoRsrv || has)) {
        bottom = start - m_pictureHeight;
        if (left) {
            HRule(pDC, m_valueX, m_rightX, m_currentY);
            for (int x : {m_leftX, m_valueX, m_rightX})
                VRule(pDC, x, m_currentY, bottom);
            if (child)
                VRule(pDC, m_pictureX, m_currentY, bottom);
        } else {
            HRule(pDC, m_leftX, m_pictureX, m_currentY);
            for (int x : {m_leftX, m_pictureX, m_rightX})
                VRule(pDC, x, m_currentY, bottom);
            if (child)
                HRule(pDC, m_rightX, m_pictureX, bottom);
        }
        m_currentY = bottom;
    }
    (void)extraDepth;
    if (!has)
        return;
    // The picture's cell less a margin to its rules. Vertically this is 6 above and 9 below in
    // layout 2, 16 and 24 in the others; the top is the larger number.
    const RECT rect{(left ? m_leftX : m_pictureX) + 12, start - 2 * k, (left ? m_valueX : m_rightX) - 3,
                    bottom + 3 * k};
    OutputPictureAt(rin, pDC, rect, preview, 3, nullptr, kKindIndividual);
}

// ---- Empty blocks and the continuation heading --------------------------------------------

void CFamilyGroupReport::RenderBlankSpouseBlock(CDC* pDC, int role, bool blankForm)
{
    const int F = m_rows.first, L = m_line;
    // Role 0 draws both spouses one after the other; role 1 or 2 draws that one alone.
    for (int r = (role == 0 ? 1 : role); r <= (role == 0 ? 2 : role); ++r) {
        const int top = m_currentY;
        if (m_showOrv)
            RenderOrdinanceGrid(pDC, nullptr, 3);
        RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - F, r == 1 ? 2 : 3, 0, 0, L' ', 0, 0);
        if (role == 0)
            RenderDirectLineBox(pDC, top);
        m_currentY -= F;
        // Without reserved rows the events are left out, and only the ordinances, when shown,
        // still need three empty rows beside them. A blank form to be filled in by hand has the
        // captioned rows in any case.
        if (!m_reserveStd && !blankForm) {
            for (int k = 0; m_showOrv && k < 3; ++k) {
                RenderEventRow(pDC, nullptr, L"", m_currentY, m_currentY - L, 0, 0, 'x', L"", 0, 0);
                m_currentY -= L;
            }
        } else {
            const UINT ids[4] = {IDS_FAM_COLUMN_BIRTH, IDS_FGR_CHRISTENED, IDS_FGR_DIED, IDS_FGR_BURIED};
            for (int k = 0; k < 4; ++k) {
                RenderEventRow(pDC, nullptr, Str(ids[k]), m_currentY, m_currentY - L, 0, k == 3, 'x', L"",
                               m_showOrv && k < 4, 0);
                m_currentY -= L;
            }
            // The marriage stands in the husband's block only. The full form is thus F + 7 * L for
            // him and F + 6 * L for her; with the closing row of role 0 the pair takes 3 * F + 13
            // * L.
            if (r == 1) {
                RenderEventRow(pDC, nullptr, Str(IDS_FGR_MARRIED), m_currentY, m_currentY - L, 0, 1, 'x', L"",
                               m_showOrv, 0);
                // Drawn before the position steps down, so that the sealing stands on the marriage
                // row.
                if (m_showOrv)
                    RenderSealingRow(pDC, nullptr, 1, 1);
                m_currentY -= L;
            }
        }
        for (int k = 0; k < 2; ++k) {
            RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - L, (r == 1 ? 4 : 6) + k, 0, 0, L' ', 0, 0);
            m_currentY -= L;
        }
    }
    if (role == 0) {
        RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - F, 10, 0, 0, L' ', 0, 0);
        m_currentY -= F;
    }
}

void CFamilyGroupReport::RenderDirectLineBox(CDC* pDC, int top)
{
    // The caption on one line, right-aligned in the name row and centred in
    // its height, the box left of it: the caption's two parts are wider
    // than the temple cell, and above the row they would run into the
    // form's note or the row before.
    scoped::Select font(pDC->m_hDC, m_fLabel90.Get());
    const CString text = Str(IDS_FGR_BLANK_CHECK1) + L" " + Str(IDS_FGR_BLANK_CHECK2);
    const SIZE size = GetStringExtent(pDC, text);
    const int F = m_rows.first;
    const int x = m_rightX - 40 - size.cx;
    // Half of the height left over goes above the text: a row of 240 and a text of 100 start it 70
    // below the top. A text taller than the row starts at the top instead of above it.
    OutputText(pDC, x, top - std::max(0, (F - (int)size.cy) / 2), text);
    // The box is 70 wide at most and never more than half the row, so a row of 120 has a box of
    // 60.
    const int box = std::min(70, F / 2);
    const int mid = top - F / 2;
    RectangleXY(pDC, x - 40 - box, mid + box / 2, x - 40, mid - box / 2);
}

// Draws one child of the form to be filled in: the name row with its caption and direct line box,
// three events, the spouse and the marriage, F + 5 * L in all. It does not look for the page's
// end, so the caller has to know that this depth fits.
void CFamilyGroupReport::RenderBlankChildBlock(CDC* pDC, int number)
{
    const int F = m_rows.first, L = m_line;
    if (m_showOrv)
        RenderOrdinanceGrid(pDC, nullptr, 4);
    const int top = m_currentY;
    RenderNameRow(pDC, L"", L"", L"", top, top - F, 1, -1, 0, L'?', number, 0);
    {
        scoped::Select font(pDC->m_hDC, m_fLabel90.Get());
        OutputText(pDC, m_valueX + 40, top - m_labelDrop, Str(IDS_FGR_CHILD_BLANK));
    }
    RenderDirectLineBox(pDC, top);
    m_currentY -= F;
    const UINT ids[3] = {IDS_FAM_COLUMN_BIRTH, IDS_FGR_CHRISTENED, IDS_FGR_DIED};
    for (UINT id : ids) {
        RenderEventRow(pDC, nullptr, Str(id), m_currentY, m_currentY - L, 1, 0, 'x', L"", m_showOrv, 0);
        m_currentY -= L;
    }
    RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - L, 8, 0, 0, L' ', 0, 0);
    m_currentY -= L;
    RenderEventRow(pDC, nullptr, Str(IDS_FGR_MARRIED), m_currentY, m_currentY - L, 1, 1, 'x', L"", m_showOrv, 0);
    if (m_showOrv)
        RenderSealingRow(pDC, nullptr, 1, 1);
    m_currentY -= L;
    HRule(pDC, m_leftX, m_rightX, m_currentY, m_thickPen.Get());
}

// Names the couple again at the top of the table and leaves m_currentY below the heading, 2 * F
// deep, or 3 * F with the further row of modes 0 and 1. A mask of 0 means both spouses when there
// is a family; with neither family nor mask, both name rows are drawn empty.
void CFamilyGroupReport::RenderFamilyHeader(CDC* pDC, int mode, int32_t mrin, int mask)
{
    const int F = m_rows.first;
    m_currentY = m_tableTopY;
    int32_t husband = 0, wife = 0;
    if (mrin > 0 || mask)
        Spouses(mrin, mask ? mask : 3, husband, wife);
    for (int r = 0; r < 2; ++r) {
        CString n, p, ro;
        const int32_t who = r == 0 ? husband : wife;
        if (who > 0)
            GetNameTexts(pDC, who, m_templeX - m_leftX - 800, n, p, ro, GetParentFamily(who).marriage);
        RenderNameRow(pDC, n, p, ro, m_currentY, m_currentY - F, r == 0 ? 2 : 3, 0, 1, L' ', 0, 0);
        m_currentY -= F;
    }
    if (mode == 0 || mode == 1) {
        RenderNameRow(pDC, L"", L"", L"", m_currentY, m_currentY - F, 10, 0, 0, L' ', 0, 0);
        m_currentY -= F;
    }
}
