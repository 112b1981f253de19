// db/model/StartupTables.cpp
// Start-up tables and small utilities; string formats in StartupTables.h.
// Invariants:
//  (1) each table is built only from the language library and owns what it
//      holds; freeing empties it;
//  (2) a malformed resource string never stops start-up: it is reported once
//      and what could be read is kept.
// Calls: the language library, the program's message box, CDate for date
// texts, the user's locale for string sorts.
#include "db/model/StartupTables.h"

#include "db/model/ObArrayEx.h"
#include "db/model/PersonObject.h"
#include "db/model/UserEvent.h"
#include "dates/Date.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"
#include "base/CoreServices.h"
#include "base/Paths.h"
#include "afx/afxwin.h"

#include <ctime>
#include <memory>

namespace {

bool IsWhite(wchar_t ch) { return ch != 0 && UniIsSpace(ch); }

const int kEventTypeFields = 9;
const int kIdsPerEventType = 13;
const int kMaxNames = 48;

std::vector<std::unique_ptr<CEventType>>& DefaultEventTypes()
{
    static std::vector<std::unique_ptr<CEventType>> types;
    return types;
}

wchar_t g_navigationLetters[4] = {0, 0, 0, 0};

std::vector<CString>& NameListTexts()
{
    static std::vector<CString> names;
    return names;
}

std::vector<const wchar_t*>& NameListPointers()
{
    static std::vector<const wchar_t*> pointers(1, nullptr);
    return pointers;
}

void ReportBadEventTypeField(UINT headerId, int field)
{
    CString msg;
    msg.Format(L"Invalid custom event string %d in resource (field %d)", int(headerId), field);
    ShowMessage(msg, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

int ParseEventTypeHeader(UINT headerId, const wchar_t* header, CEventType& type)
{
    std::vector<CString> fields = SplitResourceFields(header);
    for (int f = 0; f < kEventTypeFields; ++f) {
        if (size_t(f) >= fields.size()) {
            ReportBadEventTypeField(headerId, f);
            return 0;
        }
        const CString& v = fields[size_t(f)];
        switch (f) {
        case 0: type.SetTitle(v); break;
        case 1: type.SetAbbreviation(v); break;
        case 2: type.SetShortForm(v); break;
        case 3:
            type.SetGedcomTag(v);
            type.SetHasTag(v.IsEmpty() ? 0 : 1);
            break;
        case 8:
            if (v != L"I" && v != L"M") {
                ReportBadEventTypeField(headerId, f);
                return 0;
            }
            type.SetOwnerLetter(char(v[0]));
            break;
        default:
            if (v != L"0" && v != L"1") {
                ReportBadEventTypeField(headerId, f);
                return 0;
            }
            type.SetFlag(f - 4, uint8_t(v[0] - L'0'));
            break;
        }
    }
    return 1;
}

std::vector<CString> SplitResourceFields(const wchar_t* text)
{
    std::vector<CString> fields;
    const wchar_t* p = text ? text : L"";
    for (;;) {
        while (IsWhite(*p)) ++p;
        const wchar_t* end = p;
        while (*end && *end != L'|') ++end;
        const wchar_t* stop = end;
        if (stop > p && IsWhite(stop[-1])) --stop;
        fields.emplace_back(p, int(stop - p));
        if (!*end) break;
        p = end + 1;
    }
    return fields;
}

// ---- built-in event types --------------------------------------------------

void LoadDefaultEventTypes()
{
    FreeDefaultEventTypes();
    auto& types = DefaultEventTypes();
    for (UINT id = IDS_EVENT_TYPE_FIRST; id + kIdsPerEventType - 1 <= IDS_EVENT_TYPE_LAST;
         id += kIdsPerEventType) {
        CString header;
        if (!header.LoadString(id)) break;
        std::unique_ptr<CEventType> type(new CEventType);
        ParseEventTypeHeader(id, header, *type);   // keeps (2)
        for (int s = 0; s < kEventTypeSentences; ++s) {
            CString sentence;
            sentence.LoadString(id + 1 + UINT(s));
            type->SetSentence(s, sentence);
        }
        types.push_back(std::move(type));
    }
}

void FreeDefaultEventTypes()
{
    auto& types = DefaultEventTypes();
    while (!types.empty()) types.pop_back();   // from the last to the first
}

int GetDefaultEventTypeCount()
{
    return int(DefaultEventTypes().size());
}

const CEventType* GetDefaultEventType(int index)
{
    auto& types = DefaultEventTypes();
    return index >= 0 && size_t(index) < types.size() ? types[size_t(index)].get() : nullptr;
}

// ---- navigation letters ----------------------------------------------------

void LoadNavigationLetters()
{
    for (int i = 0; i < 4; ++i) {
        CString s;
        s.LoadString(IDS_NAVIGATION_LETTER_FIRST + UINT(i));
        g_navigationLetters[i] = s.IsEmpty() ? 0 : s[0];
    }
}

wchar_t MapNavigationLetter(wchar_t ch)
{
    static const wchar_t kFixed[] = L"FMCS";
    for (int i = 0; i < 4; ++i)
        if (ch != 0 && ch == g_navigationLetters[i]) return kFixed[i];
    return ch;
}

// ---- name list -------------------------------------------------------------

void LoadResourceNameList()
{
    FreeResourceNameList();
    auto& names = NameListTexts();
    for (int i = 0; i < kMaxNames; ++i) {
        CString s;
        if (!s.LoadString(IDS_NAME_LIST_FIRST + UINT(i))) break;
        names.push_back(s);
    }
    auto& pointers = NameListPointers();
    pointers.clear();
    for (const CString& s : names) pointers.push_back(s.GetString());
    pointers.push_back(nullptr);
}

void FreeResourceNameList()
{
    NameListTexts().clear();
    NameListPointers().assign(1, nullptr);
}

const wchar_t* const* GetResourceNameList()
{
    return NameListPointers().data();
}

// ---- utilities -------------------------------------------------------------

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
    DWORD flags = SORT_STRINGSORT | (noCase ? NORM_IGNORECASE : 0);
    int r = CompareStringW(LOCALE_USER_DEFAULT, flags, a, lenA, b, lenB);
    return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

int ComparePrefix(const wchar_t* a, const wchar_t* b, int n, bool noCase)
{
    if (!a) a = L"";
    if (!b) b = L"";
    if (n < 0) n = 0;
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
            if (!*p) return 0;
            while (*t && !SameChar(*t, *p, noCase)) ++t;
            if (!*t) return 1;
            continue;
        }
        // A literal run up to the next wildcard; the rest of the pattern is
        // compared whole when it holds none.
        size_t run = wcscspn(p, L"?*");
        if (!p[run]) return CompareWithLocale(p, -1, t, -1, noCase);
        int r = noCase ? CompareTextPrefixNoCase(p, t, int(run)) : CompareTextPrefix(p, t, int(run));
        if (r != 0) return r;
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
        if (IsWhite(*p)) {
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
    CString s(text);
    int at = s.Find(L'|');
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
    target.DeleteAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        target.Add(static_cast<CKyvObject*>(source[i])->Clone());
    return int(source.GetSize());
}

CString GetPrimaryName(const CPersonObject& person)
{
    return person.GetNameText(kNamePrimary);
}
