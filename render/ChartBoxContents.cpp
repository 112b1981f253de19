// render/ChartBoxContents.cpp
// The wall-chart box lines (see ChartBoxContents.h; keeps (1)-(3)).
#include "render/ChartBoxContents.h"

#include "db/engine/K5.h"
#include "db/model/Individual.h"
#include "db/model/Marriage.h"
#include "db/model/Place.h"
#include "db/model/RecordKinds.h"
#include "db/model/UserEvent.h"
#include "edit/NoteSections.h"
#include "lang/KyvRes.h"
#include "lang/ids/pedigree.h"
#include "reports/framework/Report.h"
#include "reports/framework/StyleWrap.h"
#include "text/TextHelpers.h"
#include "text/Unicode.h"
#include "ui/DcTextWidth.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <memory>
#include <string>

namespace {

using texthelp::Str;

// A reader supplied in the context wins, as when DrawWallBox passes its own. An empty
// std::function tests false, and the report is then asked with the section that fits the chart, so
// c.report must be non-null by then. The drawing routines check it before they get here.
int Setting(const ChartBoxLineContext& c, const wchar_t* key)
{
    return c.setting ? c.setting(key) : c.report->Settings().Int(c.descendancy ? L"DescRpt" : L"AncRpt", key);
}

// An MFC context may hold two handles, one for output and one for attributes. Text is measured on
// the attribute handle when there is one, as that is where font metrics are read.
HDC MeasureDC(CDC* pDC) { return pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC; }

int Width(CDC* pDC, const CString& text) { return CReport::GetStringExtent(pDC, text).cx; }

// The place of an event fitted to the room, keeps (2).
CString FittedPlace(CDC* pDC, const CKyvEvent* event, int room)
{
    // The callers pass what is left of the line, which falls to zero or below once label and date
    // fill it. No place is shown then.
    if (!event || room <= 0)
        return CString();
    CDcTextWidth measure(MeasureDC(pDC));
    return FormatPlaceFitted(event, 80, L", ", measure.Get(), room);
}

CString DateText(const CKyvEvent* event)
{
    if (!event)
        return CString();
    CDate date = event->GetDate();
    return date.GetDisplayString();
}

// The date part of a line, the marriage's status after it.
CString DateWithStatus(const CKyvEvent* event, const CMarriage* marriage, wchar_t letter)
{
    // The status is added even when the marriage has no date, so the line can consist of the
    // status word alone. A null event gives an empty text and no status.
    CString text = DateText(event);
    if (letter == L'M' && marriage && event) {
        if (marriage->m_cStatus == 'D')
            text += L" " + Str(IDS_MARLIST_DIVORCED);
        else if (marriage->m_cStatus == 'N')
            text += L" " + Str(IDS_MARLIST_NOT_MARRIED);
    }
    return text;
}

// The date and place lines shared by standard and custom events. x: where
// the value starts on the label's line; afterDate follows the date.
void DateAndPlaceLines(const ChartBoxLineContext& c, int& lineY, int x, const CKyvEvent* event,
                       const CString& dateText, const CString& afterDate)
{
    // WCDate and WCPlace give one line each, while WCDNP puts date and place together on a single
    // line. x lies behind the event's label, which the caller has already drawn at lineY. Since y
    // grows upward, moving down a line is a subtraction.
    const int wcDate = Setting(c, L"WCDate"), wcPlace = Setting(c, L"WCPlace"), wcDNP = Setting(c, L"WCDNP");
    CDC* pDC = c.pDC;
    if (wcDate || wcDNP) {
        CString text = dateText;
        int right = c.text.right;
        if (wcDNP) {
            text += L" - ";
            // The dash is added before measuring so that the place gets only what really remains.
            // With right 1000, x 200 and a date with dash 300 wide, the place has 500.
            text += FittedPlace(pDC, event, right - x - Width(pDC, text));
        } else {
            text += afterDate;
        }
        // Fitting the finished text is still needed after the place was fitted: the date or the
        // description behind it can be wider than the line by itself.
        c.report->OutputText(pDC, x, lineY, c.report->FitTextToWidth(pDC, RECT{x, lineY, right, lineY}, text));
        lineY -= c.lineHeight;
    }
    if (wcPlace) {
        int px = x;
        // With a date line above, the event's label is used up and the place starts a new line
        // under its own label. Without WCDate the place follows the event's label at x.
        if (wcDate) {
            const CString label = Str(IDS_PED_PLACE_LABEL) + L": ";
            c.report->OutputText(pDC, c.text.left, lineY, label);
            px = c.text.left + Width(pDC, label);
        }
        c.report->OutputText(pDC, px, lineY, FittedPlace(pDC, event, c.text.right - px));
        lineY -= c.lineHeight;
    }
}

} // namespace

const CKyvEvent* ChartEventOf(const CIndividual& ind, const CMarriage* marriage, wchar_t letter)
{
    switch (letter) {
    case L'B': return &ind.GetBirth();
    case L'C': return &ind.GetChristening();
    case L'D': return &ind.GetDeath();
    case L'U': return &ind.GetBurial();
    case L'M': return marriage ? &marriage->GetMarriageEvent() : nullptr;
    default: return nullptr;
    }
}

UINT ChartEventLabelId(wchar_t letter)
{
    switch (letter) {
    case L'B': return IDS_ABBREV_BIRTH;
    case L'C': return IDS_ABBREV_CHRISTENING;
    case L'D': return IDS_ABBREV_DEATH;
    case L'U': return IDS_ABBREV_BURIAL;
    default: return IDS_ABBREV_MARRIAGE;
    }
}

// A date in a later letter beats a place in an earlier one: with dates {no, yes} and places {yes,
// no} the result is 1. The fallback 0 is also returned for a count of 0, so the caller must have
// at least one letter.
int ChooseEventLetter(int count, const bool* hasDate, const bool* hasPlace)
{
    for (int i = 0; i < count; ++i)
        if (hasDate[i])
            return i;
    for (int i = 0; i < count; ++i)
        if (hasPlace[i])
            return i;
    return 0;
}

void DrawChartBoxEventLines(const ChartBoxLineContext& c, int& lineY, const wchar_t* letters, const CIndividual& ind,
                            const CMarriage* marriage)
{
    if (!c.report || !c.pDC || !letters || !*letters)
        return;
    std::wstring upper = letters;
    for (wchar_t& ch : upper)
        ch = (wchar_t)std::towupper(ch);
    // The two arrays hold four entries, so letters after the fourth are ignored. The empty string
    // was turned away above, hence n is at least 1.
    const int n = (int)std::min<size_t>(upper.size(), 4);
    bool hasDate[4] = {}, hasPlace[4] = {};
    for (int i = 0; i < n; ++i) {
        const CKyvEvent* e = ChartEventOf(ind, marriage, upper[(size_t)i]);
        hasDate[i] = e && e->GetDate().HasValue();
        hasPlace[i] = e && !e->GetPlace().IsEmpty();
    }
    const wchar_t letter = upper[(size_t)ChooseEventLetter(n, hasDate, hasPlace)];
    const CKyvEvent* event = ChartEventOf(ind, marriage, letter);
    const CString label = Str(ChartEventLabelId(letter)) + L": ";
    c.report->OutputText(c.pDC, c.text.left, lineY, label);
    const int x = c.text.left + Width(c.pDC, label);
    // The pending letters of this box go to the right of the date line.
    ChartBoxLineContext own = c;
    // The right end is taken only on a date line without a place, since a place may fill the line
    // up to the edge. Otherwise the flag stays set for a later routine. This must happen before
    // DateAndPlaceLines, which moves lineY to the next line.
    if (c.orvPending && *c.orvPending && Setting(c, L"WCDate") && !Setting(c, L"WCDNP")) {
        DrawChartBoxOrdinanceLetters(c, lineY, 1, ind, marriage);
        *c.orvPending = false;   // keeps (3)
    }
    own.orvPending = nullptr;
    DateAndPlaceLines(own, lineY, x, event, DateWithStatus(event, marriage, letter), CString());
}

void DrawChartBoxUserEventLines(const ChartBoxLineContext& c, int& lineY, const CEventType& type,
                                const CUserEvent* event, const CIndividual& ind, const CMarriage* marriage)
{
    if (!c.report || !c.pDC)
        return;
    const CString label = type.GetShortForm() + L": ";
    c.report->OutputText(c.pDC, c.text.left, lineY, label);
    const int labelWidth = Width(c.pDC, label);
    const int x = c.text.left + labelWidth;
    const int wcDate = Setting(c, L"WCDate"), wcDNP = Setting(c, L"WCDNP"), wcDescr = Setting(c, L"WCDescr");
    // A null event leaves date and description empty, yet the date and place lines are still
    // stepped over, so the label stands beside blank space.
    const CString description = event ? event->GetDescription() : CString();
    CString afterDate;
    // From the branch below on, this flag means that the letters were drawn on this line, no
    // longer that the box owes them. The description is then kept off the date line, whose right
    // end is occupied.
    bool pending = c.orvPending && *c.orvPending;
    if (wcDate && !wcDNP && pending) {
        DrawChartBoxOrdinanceLetters(c, lineY, 1, ind, marriage);
        *c.orvPending = false;   // keeps (3)
        pending = true;
    } else {
        pending = false;
    }
    if (!wcDNP && !pending && !wcDescr && !description.IsEmpty())
        afterDate = L" - " + description;
    ChartBoxLineContext own = c;
    own.orvPending = nullptr;
    DateAndPlaceLines(own, lineY, x, event, DateText(event), afterDate);
    if (wcDescr && !description.IsEmpty()) {
        // The description lines up with the value above it. A label wider than the box is cut to
        // the box's width: label 300 and width 200 give 200, so the left edge never passes the
        // right one.
        const int dx = std::min(labelWidth, std::max(0, (int)(c.text.right - c.text.left)));
        const RECT room{c.text.left + dx, lineY, c.text.right, lineY};
        c.report->OutputText(c.pDC, c.text.left + dx, lineY, c.report->FitTextToWidth(c.pDC, room, description));
        lineY -= c.lineHeight;
    }
}

void DrawChartBoxNoteLines(const ChartBoxLineContext& c, int& lineY, const wchar_t* tag, const CIndividual& ind)
{
    if (!c.report || !c.pDC || !tag || !*tag)
        return;
    // The section is a heap buffer released with free, and the holder does this on every return
    // path.
    std::unique_ptr<wchar_t, void (*)(void*)> section(
        GetNoteSectionByTag(ind.GetRecordNumber(), tag, 0, kKindIndividual), std::free);
    if (!section || !*section)
        return;
    // WCLpt counts the lines after the first: 0 gives one line, 2 gives three, and a negative
    // value counts as 0.
    const int lines = std::max(0, Setting(c, L"WCLpt")) + 1;
    const int width = std::max(1, (int)(c.text.right - c.text.left));
    int indent = 0;
    if (Setting(c, L"WCTagNm")) {
        std::wstring name = tag;
        if (!name.empty() && name[0] == L'!')
            name.erase(0, 1);
        name += L" ";
        c.report->OutputText(c.pDC, c.text.left, lineY, name.c_str());
        indent = std::min(width, Width(c.pDC, name.c_str()));
    }
    // The section begins with its tag: the text after it is shown.
    const wchar_t* p = section.get();
    const size_t tagLength = wcslen(tag);
    // The comparison uses the whole tag, with a leading exclamation mark, though the name drawn
    // above drops it. A section that does not start with exactly this tag is shown from its first
    // character.
    if (wcsncmp(p, tag, tagLength) == 0)
        p += tagLength;
    while (*p == L' ' || *p == L'\t')
        ++p;
    for (int line = 0; line < lines && *p; ++line) {
        const int room = std::max(1, width - (line == 0 ? indent : 0));
        const wchar_t* next = WrapStyledText(p, MeasureDC(c.pDC), room, std::max(1, width / 35), nullptr);
        // If the wrapper makes no headway, the whole rest becomes one piece. Without this the loop
        // would draw the same text again until its lines ran out.
        if (!next || next <= p)
            next = p + wcslen(p);
        std::wstring piece(p, (size_t)(next - p));
        while (!piece.empty() && (piece.back() == L'\r' || piece.back() == L'\n'))
            piece.pop_back();
        c.report->OutputTextRunStr(c.pDC, c.text.left + (line == 0 ? indent : 0), lineY, piece.c_str(),
                                   (int)piece.size());
        lineY -= c.lineHeight;
        p = next;
        // When the wrapper stops in front of a line end, the pair is skipped, or the next piece
        // would begin with it.
        if (p[0] == L'\r' && p[1] == L'\n')
            p += 2;
    }
}

void DrawChartBoxOrdinanceLetters(const ChartBoxLineContext& c, int lineY, int mode, const CIndividual& ind,
                                  const CMarriage* marriage)
{
    if (!c.report || !c.pDC)
        return;
    // Letters and states share one index, so the order here must match that of states below. It is
    // also the order in which the letters read on the page.
    static const UINT ids[5] = {IDS_FAM_ORD_BAPTISM, IDS_FAM_ORD_ENDOWMENT, IDS_FAM_ORD_SEALING_PARENTS,
                                IDS_FAM_ORD_SEALING_SPOUSE, IDS_ORD_CHILDREN_LETTER};
    int states[5] = {ind.GetBaptism().GetOrdinanceState(), ind.GetEndowment().GetOrdinanceState(),
                     ind.GetSealingToParents().GetOrdinanceState(), 0, 0};
    if (marriage && marriage->GetRecordNumber() > 0) {
        states[3] = K5_GetSealingState(marriage->GetRecordNumber(), kKindMarriage);
        const int children = K5_GetChildrenOrdinanceCompletion(marriage->GetRecordNumber(), kKindMarriage);
        // A completion of 1 or 2 becomes state 2 and is shown as a capital; 3 or more becomes
        // state 3, a small letter. Anything below 1 shows nothing, like the other states under 2.
        states[4] = children >= 1 ? (children >= 3 ? 3 : 2) : 0;
    }
    CString letters[5];
    for (int k = 0; k < 5; ++k) {
        if (states[k] < 2)
            continue;
        letters[k] = Str(ids[k]).Left(1);
        if (states[k] == 3)
            UniCStringLower(letters[k]);
    }
    const int gap = c.lowRes ? 1 : 10;
    if (mode == 0) {
        int x = c.text.left;
        c.report->OutputText(c.pDC, x, lineY, Str(IDS_CHART_ORV_LABEL) + L": ");
        x += Width(c.pDC, Str(IDS_CHART_ORV_LABEL) + L": ");
        for (const CString& l : letters)
            if (!l.IsEmpty()) {
                c.report->OutputText(c.pDC, x, lineY, l);
                x += Width(c.pDC, l) + gap;
            }
        return;
    }
    // Working from the last letter back keeps the reading order while the group ends at the right
    // edge. With letters 50 wide, gap 10 and right 1000, the last starts at 950 and the one before
    // it at 890.
    int x = c.text.right;
    for (int k = 4; k >= 0; --k)
        if (!letters[k].IsEmpty()) {
            x -= Width(c.pDC, letters[k]);
            c.report->OutputText(c.pDC, x, lineY, letters[k]);
            x -= gap;
        }
}
