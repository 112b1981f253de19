// db/model/ModelUtilities.cpp
// The record model's small text, date and list utilities (ModelUtilities.h).
// Calls: CDate for date texts, the user's locale for string sorts.
#include "db/model/ModelUtilities.h"

#include "db/model/ObArrayEx.h"
#include "db/model/PersonObject.h"
#include "dates/Date.h"
#include "text/Unicode.h"
#include "afx/afxwin.h"

namespace {

bool IsWhiteChar(wchar_t ch) { return ch != 0 && UniIsSpace(ch); }

} // namespace

CString FormatTimeAsDate(time_t time)
{
    CDate date;
    date.SetFromTime(time);
    return date.GetDisplayString();
}

CString GetTodayText()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    CDate date(now.wYear, now.wMonth, now.wDay, 0);
    return date.GetDisplayString();
}

void FormatToday(CString& out)
{
    out = GetTodayText();
}

int GetMediaFileKind(const wchar_t* fileName)
{
    // The last dot decides: "a.b.wav" gives 1. A dot in a folder name does no harm, since
    // "x.avi\clip" yields ".avi\clip", which equals no entry.
    const wchar_t* dot = fileName ? wcsrchr(fileName, L'.') : nullptr;
    if (!dot) return 0;
    static const struct { const wchar_t* ext; int kind; } kKinds[] = {
        {L".wav", 1}, {L".mid", 2}, {L".rmi", 2}, {L".avi", 3}, {L".mpg", 4}, {L".mov", 5},
    };
    for (const auto& k : kKinds)
        if (CString(dot).CompareNoCase(k.ext) == 0) return k.kind;
    return 0;
}

CString JoinNonEmpty(const wchar_t* first, const wchar_t* second, const wchar_t* third,
                     const wchar_t* fourth, const wchar_t* separator)
{
    const wchar_t* rest[3] = {second, third, fourth};
    CString out(first);
    for (int i = 0; i < 3; ++i) {
        bool anyLater = false;
        // An empty text is skipped only when nothing after it has content, so positions are kept:
        // "A", "", "C", "" with ", " gives "A, , C". An empty first text still gets the separator
        // after it.
        for (int j = i; j < 3; ++j) anyLater = anyLater || (rest[j] && *rest[j]);
        if (!anyLater) break;
        out += separator;
        out += rest[i];
    }
    return out;
}

namespace {

int CompareWithLocale(const wchar_t* a, int lenA, const wchar_t* b, int lenB, bool noCase)
{
    // A string sort treats hyphen and apostrophe like other symbols, where the default word sort
    // gives them little weight.
    DWORD flags = SORT_STRINGSORT | (noCase ? NORM_IGNORECASE : 0);
    int r = CompareStringW(LOCALE_USER_DEFAULT, flags, a, lenA, b, lenB);
    return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

int ComparePrefix(const wchar_t* a, const wchar_t* b, int n, bool noCase)
{
    if (!a) a = L"";
    if (!b) b = L"";
    if (n < 0) n = 0;
    // The length stops at the terminator, so nothing behind a short text is read. With n = 5,
    // "Ann" and "Annabel" are compared as "Ann" and "Annab", giving -1.
    int lenA = int(wcsnlen(a, size_t(n)));
    int lenB = int(wcsnlen(b, size_t(n)));
    return CompareWithLocale(a, lenA, b, lenB, noCase);
}

bool SameChar(wchar_t a, wchar_t b, bool noCase)
{
    return a == b || (noCase && UniCharUpper(a) == UniCharUpper(b));
}

} // namespace

int CompareTextPrefix(const wchar_t* a, const wchar_t* b, int n)
{
    return ComparePrefix(a, b, n, false);
}

int CompareTextPrefixNoCase(const wchar_t* a, const wchar_t* b, int n)
{
    return ComparePrefix(a, b, n, true);
}

// Walks pattern and text together, handling one wildcard or one literal run per round. A null or
// empty pattern matches at once.
int WildcardCompare(const wchar_t* pattern, const wchar_t* text, int ignoreCase)
{
    const bool noCase = ignoreCase != 0;
    const wchar_t* p = pattern ? pattern : L"";
    const wchar_t* t = text ? text : L"";
    while (*p) {
        if (*p == L'?') {
            if (!*t) return 1;
            ++p;
            ++t;
            continue;
        }
        if (*p == L'*') {
            while (*p == L'*' || *p == L'?') ++p;
            // A closing star takes whatever text is left, even none.
            if (!*p) return 0;
            while (*t && !SameChar(*t, *p, noCase)) ++t;
            // The text now stands at the first character equal to the pattern's next literal, and
            // later places are not tried: "*ab" against "aab" stops at the first "a", compares
            // "ab" with "aab" and fails.
            if (!*t) return 1;
            continue;
        }
        // A literal run up to the next wildcard; the rest of the pattern is
        // compared whole when it holds none.
        size_t run = wcscspn(p, L"?*");
        // Length -1 compares both up to their terminators, so left-over text counts as a
        // difference: "*.wav" does not match "x.wav.bak".
        if (!p[run]) return CompareWithLocale(p, -1, t, -1, noCase);
        int r = noCase ? CompareTextPrefixNoCase(p, t, int(run)) : CompareTextPrefix(p, t, int(run));
        if (r != 0) return r;
        // A locale comparison can call texts of different lengths equal; without this test the
        // step below could pass the text's terminator.
        if (wcsnlen(t, run) < run) return 1;
        p += run;
        t += run;
    }
    return 0;
}

CString CollapseWhiteSpace(const wchar_t* text)
{
    CString out;
    bool pendingBlank = false;
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        if (IsWhiteChar(*p)) {
            // The blank is only noted here and written before the next visible character, so white
            // space at either end never reaches the result.
            pendingBlank = !out.IsEmpty();
            continue;
        }
        if (pendingBlank) out += L' ';
        pendingBlank = false;
        out += *p;
    }
    return out;
}

void SplitAtBarOrComma(const wchar_t* text, CString& first, CString& second)
{
    // The copy lets text point into first or second, which are overwritten below.
    CString s(text);
    int at = s.Find(L'|');
    // A bar wins even behind a comma: "a,b|c" splits into "a,b" and "c".
    if (at < 0) at = s.Find(L',');
    if (at < 0) {
        first = CollapseWhiteSpace(s);
        second.Empty();
        return;
    }
    first = CollapseWhiteSpace(s.Left(at));
    second = CollapseWhiteSpace(s.Mid(at + 1));
}

int CopyArrayClones(CObArrayEx& target, const CObArrayEx& source)
{
    // Target and source must be different arrays, or the elements to clone would be destroyed
    // here. Target's owner flag stays as it was; if clear, the caller must delete the clones.
    target.DeleteAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        target.Add(static_cast<CKyvObject*>(source[i])->Clone());
    return int(source.GetSize());
}

CString GetPrimaryName(const CPersonObject& person)
{
    return person.GetNameText(kNamePrimary);
}
