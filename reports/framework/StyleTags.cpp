// reports/framework/StyleTags.cpp
// See StyleTags.h.
#include "reports/framework/StyleTags.h"

int ParseStyleTagAt(const wchar_t* p)
{
    if (!p || *p != L'<')
        return 0;
    static const struct {
        const wchar_t* tag;
        int code;
    } tags[] = {{L"<I>", 1}, {L"</I>", -1}, {L"<B>", 2}, {L"</B>", -2}, {L"<S>", 4}, {L"</S>", -4}};
    // The match is exact and case-sensitive: "<i>" gives 0. No tag is a prefix of another, so the
    // table's order does not matter.
    for (const auto& t : tags) {
        // A text ending inside the tag differs at its NUL, so no read runs past it.
        const size_t len = wcslen(t.tag);
        if (wcsncmp(p, t.tag, len) == 0)
            return t.code;
    }
    return 0;
}

int ParseStyleTag(const CString& text, int index)
{
    const int n = text.GetLength();
    if (index < 0 || index >= n)
        return 0;
    return ParseStyleTagAt(text.GetString() + index);
}

HFONT StyleFont(const ReportStyleFonts& set, int code)
{
    // The sign is dropped, so -2 finds the bold font just as 2 does.
    switch (code < 0 ? -code : code) {
    case 1: return set.italic;
    case 2: return set.bold;
    case 4: return set.small;
    default: return nullptr;
    }
}

void SelectStyleFont(HDC dc, int code, ReportStyleFonts& set)
{
    // With a null font the context keeps its font, yet currentStyle still changes.
    HFONT font = code > 0 ? StyleFont(set, code) : set.plain;
    if (font && dc)
        ::SelectObject(dc, font);
    set.currentStyle = (BYTE)(code > 0 ? code : 0);
}

bool ApplyStyleTag(HDC dc, int code, ReportStyleFonts* set, int& index)
{
    // A closing tag is tested for its own style's font, not for plain. On false, index, font and
    // style are untouched.
    if (!set || code == 0 || !StyleFont(*set, code))
        return false;
    // From index 5, "<B>" moves to 8 and "</B>" to 9.
    index += code > 0 ? 3 : 4;
    SelectStyleFont(dc, code, *set);
    return true;
}
