// reports/framework/ReportTexts.cpp
// Texts the renderers share through CReport: styled runs, footnote marks,
// the relationship indicator of a person and its legend.
#include "reports/framework/Report.h"

#include "db/engine/K5.h"
#include "db/model/FamilyLink.h"
#include "db/model/RecordKinds.h"
#include "lang/KyvRes.h"
#include "text/ScriptText.h"

#include <algorithm>

int CReport::OutputStyledText(CDC* pDC, int& x, int y, const CString& text, int index)
{
    const HDC dc = pDC ? pDC->m_hDC : nullptr;
    const int n = text.GetLength();
    int start = index;
    for (int i = index; i < n; ++i) {
        const int code = ParseStyleTag(text, i);
        if (code == 0 || !StyleFont(g_ReportStyleFonts, code))
            continue;
        CString run = text.Mid(start, i - start);
        if (code < 0 && run.IsEmpty() && !m_bPreview && !m_bPrintToFile)
            run = L" ";
        OutputText(pDC, x, y, run);
        x += GetStringExtent(pDC, run).cx;
        int next = i;
        ApplyStyleTag(dc, code, &g_ReportStyleFonts, next);
        return next;
    }
    const CString rest = text.Mid(start);
    OutputText(pDC, x, y, rest);
    x += GetStringExtent(pDC, rest).cx;
    return 0;
}

void InsertSortedUnique(int number, std::vector<int>& numbers)
{
    auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (at == numbers.end() || *at != number)
        numbers.insert(at, number);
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
    UINT marker;    // string id of its marker
    DWORD bit;      // legend flag
};
const RelationLetter kLetters[] = {
    {'a', IDS_REL_MARK_ADOPTED, 0x10},        {'c', IDS_REL_MARK_CHALLENGED, 0x10000},
    {'d', IDS_REL_MARK_DISPROVED, 0x100000},  {'g', IDS_REL_MARK_GUARDIAN, 0x100},
    {'s', IDS_REL_MARK_SEALING, 0x1000},
};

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
    std::vector<int32_t> links;
    K5_GetRelationList(links, 103, 0, individual, 0);
    if (checkParentFamilies && links.size() > 1) {
        flags |= 0x1;
        code = 1;
    }
    CString letterText;
    if (checkRelationships && !links.empty()) {
        // The link to the parents' marriage, found among the person's own
        // links (a list bounded by the file, not a chain that might loop).
        CFamilyLink link;
        bool found = false;
        for (int32_t number : links) {
            if (K5_GetRecord(number, kKindFamilyLink, &link, 0, kNavExact, 0, 0) == 1 &&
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
