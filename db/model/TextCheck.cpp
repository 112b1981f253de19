// db/model/TextCheck.cpp
// Checks of typed names and places; text measuring for the fitting code.
// Calls: the character library's classes, the word search of the string
// utilities, the complex-script text measuring.
#include "db/model/TextCheck.h"

#include "text/Unicode.h"
#include "lang/KyvRes.h"
#include "text/StringTokenizer.h"

#include <cwchar>

namespace {

// Words that stand for a missing name, in the order they are tried. Places
// use the same list without husband and wife.
const UINT kNameWords[] = {
    IDS_UNKNOWN, 7260, 7261, 7262, 7263, 7264, 7265, 7266, 7267, 7268,
    IDS_WORD_HUSBAND, IDS_WORD_WIFE, IDS_WORD_MOTHER, IDS_WORD_FATHER,
    IDS_WORD_SISTER, IDS_WORD_BROTHER, IDS_WORD_UNCLE, IDS_WORD_AUNT,
    IDS_WORD_COUSIN_M, IDS_WORD_COUSIN_F, IDS_WORD_NEPHEW, IDS_WORD_NIECE,
    IDS_WORD_STILLBORN,
};

bool IsAllowedPunctuation(wchar_t ch, TypedTextKind kind)
{
    if (ch == L'/') return kind == TypedTextKind::Name;
    return ch != 0 && wcschr(L"()\"'.-,", ch) != nullptr;
}

} // namespace

UINT CheckTypedText(const wchar_t* text, TypedTextKind kind)
{
    const bool name = kind == TypedTextKind::Name;
    if (!text) return 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (!UniIsAlpha(*p) && !UniIsSpace(*p) && !IsAllowedPunctuation(*p, kind))
            return name ? IDS_NAME_BAD_CHARACTER : IDS_PLACE_BAD_CHARACTER;
    }
    if (!*text) return 0;
    for (UINT id : kNameWords) {
        if (!name && (id == IDS_WORD_HUSBAND || id == IDS_WORD_WIFE)) continue;
        if (FindWordNoCase(text, id) >= 0)
            return name ? IDS_NAME_UNKNOWN_WORD : IDS_PLACE_UNKNOWN_WORD;
    }
    return 0;
}
