// reports/framework/ReportTexts.cpp
// Texts the renderers share through CReport: styled runs, footnote marks,
// the relationship indicator of a person and its legend.
// Legend line (device contexts only): the title, then per entry its marker
// in the marker font, a blank and its text in the text font, each item
// followed by a gap of two blanks; entries in the order of their flags.
#include "reports/framework/Report.h"

#include "base/ScopedHandles.h"
#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "text/ScriptText.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

int CReport::OutputStyledText(CDC* pDC, int& x, int y, const CString& text, int index, ReportStyleFonts& fonts)
{
    const HDC dc = pDC ? pDC->m_hDC : nullptr;
    const int n = text.GetLength();
    int start = index;
    for (int i = index; i < n; ++i) {
        const int code = ParseStyleTag(text, i);
        if (code == 0 || !StyleFont(fonts, code))
            continue;
        CString run = text.Mid(start, i - start);
        if (code < 0 && run.IsEmpty() && !m_bPreview && !m_bPrintToFile)
            run = L" ";
        OutputText(pDC, x, y, run);
        x += GetStringExtent(pDC, run).cx;
        int next = i;
        ApplyStyleTag(dc, code, &fonts, next);
        return next;
    }
    const CString rest = text.Mid(start);
    OutputText(pDC, x, y, rest);
    x += GetStringExtent(pDC, rest).cx;
    return 0;
}

void CReport::DrawStyledPiece(CDC* pDC, int x, int y, const wchar_t* text, int length, ReportStyleFonts fonts,
                              BYTE style)
{
    const CString piece(std::wstring(text, (size_t)std::max(0, length)).c_str());
    fonts.currentStyle = style;
    SelectStyleFont(pDC->m_hDC, style, fonts);
    for (int index = 0; (index = OutputStyledText(pDC, x, y, piece, index, fonts)) > 0;) {
    }
}

void InsertSortedUnique(int number, std::vector<int>& numbers)
{
    auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (at == numbers.end() || *at != number)
        numbers.insert(at, number);
}

void SpaceTitleAround(CString& prefix, CString& suffix, bool useName)
{
    if ((useName || !suffix.IsEmpty()) && !prefix.IsEmpty() && prefix.Right(1) != L" ")
        prefix += L" ";
    if (useName && !suffix.IsEmpty() && suffix.Left(1) != L" ")
        suffix = L" " + suffix;
}

std::wstring FormatFootnoteMarks(const std::vector<int>& numbers, bool fullForm)
{
    std::wstring text;
    if (fullForm) {
        CString prefix;
        prefix.LoadString(IDS_FOOTNOTE_MARKS_PREFIX);
        text = prefix.GetString();
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        text += std::to_wstring(numbers[i]);
        if (i + 1 < numbers.size())
            text += L',';
    }
    if (fullForm)
        text += L'.';
    return text;
}

namespace {

struct RelationLetter {
    char letter;
    UINT marker;        // string id of its marker
    DWORD bit;          // legend flag
    UINT description;   // string id of its legend text
};
// In the order of their legend flags, the legend's order.
const RelationLetter kLetters[] = {
    {'a', IDS_REL_MARK_ADOPTED, 0x10, IDS_FAM_REL_ADOPTED},
    {'g', IDS_REL_MARK_GUARDIAN, 0x100, IDS_FAM_REL_FOSTER},
    {'s', IDS_REL_MARK_SEALING, 0x1000, IDS_FAM_REL_SEALING},
    {'c', IDS_REL_MARK_CHALLENGED, 0x10000, IDS_FAM_REL_CHALLENGED},
    {'d', IDS_REL_MARK_DISPROVED, 0x100000, IDS_FAM_REL_DISPROVED},
};
const DWORD kSeveralParentsBit = 0x1;   // "{+}"

const RelationLetter* FindLetter(char letter)
{
    for (const RelationLetter& l : kLetters) {
        if (l.letter == letter)
            return &l;
    }
    return nullptr;
}

} // namespace

int CReport::GetRelationshipIndicator(CString& text, DWORD& flags, int32_t individual, int checkRelationships,
                                      int checkParentFamilies, int32_t parentsMarriage)
{
    int code = 0;
    text.Empty();
    // The person's links to parents' families, each naming its marriage.
    std::vector<int32_t> links;
    K5_GetRelationList(links, kRelFamilyLinks, CodeOf(kRelParents), individual, 0);
    if (checkParentFamilies && links.size() > 1) {
        flags |= kSeveralParentsBit;
        code = 1;
    }
    CString letterText;
    if (checkRelationships && !links.empty()) {
        // The link to the parents' marriage, found among the person's own
        // links (a list bounded by the file, not a chain that might loop).
        CFamilyLink link;
        bool found = false;
        for (int32_t number : links) {
            if (K5_GetRecord(number, kKindFamilyLink, &link, 0, kNavExact) == 1 &&
                (!parentsMarriage || link.GetParentsMarriage() == parentsMarriage)) {
                found = true;
                break;
            }
        }
        if (found) {
            const char father = link.GetFatherRelationship(), mother = link.GetMotherRelationship();
            if (father != 'b') {
                code += 2;
                if (const RelationLetter* l = FindLetter(father)) {
                    letterText.LoadString(l->marker);
                    flags |= l->bit;
                }
            }
            if (mother != father && mother != 'b') {
                code += 2;
                if (const RelationLetter* l = FindLetter(mother)) {
                    letterText.LoadString(l->marker);
                    flags |= l->bit;
                }
            }
        }
    }
    if (code == 1 || code == 3 || code == 5)
        text = L"{+}";
    if (code >= 2)
        text += letterText;
    return code;
}

std::vector<RelationshipLegendEntry> GetRelationshipLegendEntries(DWORD flags, int drawAll, int extraMarker)
{
    std::vector<RelationshipLegendEntry> entries;
    if (!drawAll && !extraMarker)
        return entries;
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return std::wstring(s.GetString());
    };
    // "{+}" only where the chart marks several sets of parents: a chart
    // that also marks relationships still shows what its "{+}" means.
    if ((flags & kSeveralParentsBit) && extraMarker)
        entries.push_back({L"{+}", text(IDS_REL_LEGEND_PARENTS)});
    for (const RelationLetter& l : kLetters) {
        if (flags & l.bit)
            entries.push_back({text(l.marker), text(l.description)});
    }
    return entries;
}

namespace {

// The font's height in logical units, positive.
int FontHeight(HDC dc, HFONT font)
{
    const scoped::Select selected(dc, font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    return std::abs((int)tm.tmHeight);
}

int WidthIn(CDC* pDC, HFONT font, const std::wstring& text)
{
    const scoped::Select selected(pDC->m_hDC, font);
    return CReport::GetStringExtent(pDC, text.c_str()).cx;
}

void DrawIn(CDC* pDC, HFONT font, int x, int y, const std::wstring& text)
{
    const scoped::Select selected(pDC->m_hDC, font);
    CReport::DrawTextAligned(pDC, x, y, text.c_str());
}

} // namespace

int CReport::DrawRelationshipLegend(CDC* pDC, int x, int y, HFONT markerFont, HFONT textFont, DWORD flags,
                                    int rightLimit, int layout, int drawAll, int extraMarker)
{
    if (!pDC || !pDC->m_hDC || IsRtfMode() || !markerFont || !textFont)
        return 0;
    const std::vector<RelationshipLegendEntry> entries = GetRelationshipLegendEntries(flags, drawAll, extraMarker);
    if (entries.empty())
        return 0;
    CString title;
    title.LoadString(IDS_REL_LEGEND_TITLE);
    // Item 0 is the title, then one item per entry; each ends in the gap.
    const int gap = WidthIn(pDC, textFont, L"  "), blank = WidthIn(pDC, textFont, L" ");
    std::vector<int> widths{WidthIn(pDC, markerFont, title.GetString()) + gap};
    for (const RelationshipLegendEntry& e : entries)
        widths.push_back(WidthIn(pDC, markerFont, e.marker) + blank + WidthIn(pDC, textFont, e.description) + gap);
    int line = 0;
    for (int w : widths)
        line += w;
    const size_t half = (widths.size() + 1) / 2;
    size_t first = 0, last = widths.size();
    int left = x;
    if (layout == 0) {
        if (rightLimit > x && line <= rightLimit - x)
            left = x + (rightLimit - x - line) / 2;   // centred between x and the limit
    } else {
        // Two lines under each other, both starting where the whole line
        // would end at the limit had it been cut in half.
        if (rightLimit > 0)
            left = rightLimit - line / 2;
        if (layout == 1)
            last = half;
        else
            first = half;
    }
    // The description stands centred on the marker's line.
    const int markerHeight = FontHeight(pDC->m_hDC, markerFont);
    const int textHeight = FontHeight(pDC->m_hDC, textFont);
    const int textY = y + (textHeight - markerHeight) / 2;
    int at = left;
    for (size_t i = first; i < last; ++i) {
        if (i == 0) {
            DrawIn(pDC, markerFont, at, y, title.GetString());
        } else {
            const RelationshipLegendEntry& e = entries[i - 1];
            DrawIn(pDC, markerFont, at, y, e.marker);
            const int markerWidth = WidthIn(pDC, markerFont, e.marker);
            DrawIn(pDC, textFont, at + markerWidth + blank, textY, e.description);
        }
        at += widths[i];
    }
    return at - left;
}
