// db/model/BuiltInTables.cpp
// The tables built from the language library; string formats in BuiltInTables.h.
// Invariants:
//  (1) each table is built only from the language library and owns what it
//      holds; freeing empties it;
//  (2) a malformed resource string never stops start-up: it is reported once
//      and what could be read is kept.
// Calls: the language library, the program's message box.
#include "db/model/BuiltInTables.h"

#include "db/model/Temple.h"
#include "db/model/UserEvent.h"
#include "dates/MonthNames.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"
#include "base/CoreServices.h"

#include <memory>

namespace {

// Zero is excluded so that the blank-skipping loop of SplitResourceFields stops at the end of the
// text.
bool IsWhite(wchar_t ch) { return ch != 0 && UniIsSpace(ch); }

const int kEventTypeFields = 9;
// The distance from one type's header id to the next; the sentences follow their header from id +
// 1.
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
    // Starts with the closing null, so the list can be walked as an empty one before anything is
    // loaded.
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

// Fields are applied as they are checked, so on the first bad or missing one the type keeps those
// before it, and 0 is returned after one message. An empty header gives a single empty field: the
// title is set empty and field 1 is reported missing. Fields beyond the ninth are ignored.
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
        // Fields 4 to 7 become flags 0 to 3: a "1" in field 6 sets flag 2 to 1.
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

// Empty fields count, so positions stay fixed: " a | b|" gives "a", "b" and "". Null is taken as
// an empty text and gives one empty field, so the result is never empty.
std::vector<CString> SplitResourceFields(const wchar_t* text)
{
    std::vector<CString> fields;
    const wchar_t* p = text ? text : L"";
    for (;;) {
        while (IsWhite(*p)) ++p;
        const wchar_t* end = p;
        while (*end && *end != L'|') ++end;
        const wchar_t* stop = end;
        // At most one trailing blank is dropped. The test against p keeps stop[-1] inside the
        // field when it is empty.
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
    // A type is loaded only when its whole block of 13 ids lies within the range.
    for (UINT id = IDS_EVENT_TYPE_FIRST; id + kIdsPerEventType - 1 <= IDS_EVENT_TYPE_LAST;
         id += kIdsPerEventType) {
        CString header;
        // The first missing header ends the table, even if later ids exist.
        if (!header.LoadString(id)) break;
        std::unique_ptr<CEventType> type(new CEventType);
        // The result is ignored on purpose: a type with a bad header is still added, so the types
        // after it keep their index.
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

// The table keeps ownership; the pointer is good until the types are freed or loaded again. An
// index out of range gives null.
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
        // An empty or missing string leaves 0, which MapNavigationLetter never matches.
        g_navigationLetters[i] = s.IsEmpty() ? 0 : s[0];
    }
}

// Translates by slot: if the loaded letter in slot 1 is 'W', then 'W' gives 'M'. A letter found in
// two slots takes the first, and one found in none comes back unchanged.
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
    // The pointers lead into the strings held by NameListTexts, so they are taken once that list
    // is complete and must be rebuilt whenever it changes.
    for (const CString& s : names) pointers.push_back(s.GetString());
    pointers.push_back(nullptr);
}

void FreeResourceNameList()
{
    NameListTexts().clear();
    // One null is kept instead of an empty vector, so GetResourceNameList still returns a
    // terminated list.
    NameListPointers().assign(1, nullptr);
}

// Ends with a null pointer. Fetch it again after a load or a free, since both rewrite the array
// and release the strings.
const wchar_t* const* GetResourceNameList()
{
    return NameListPointers().data();
}

void LoadStartupTables()
{
    InitDateKeywordTables();
    LoadResourceNameList();
    LoadTempleTable();
    LoadDefaultEventTypes();
    LoadNavigationLetters();
}
