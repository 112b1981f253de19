// dates/DateLibrary.cpp
// Start-up and shut-down of the date library and its process-wide tables.
// Keeps DateLibrary.h (1)-(3).
// Calls: LoadStringForLanguage on the language library, the calendars,
// GetLocaleInfoA.
#include "dates/DateLibrary.h"

#include "dates/DateText.h"
#include "dates/DateValue.h"
#include "text/LangStrings.h"
#include "lang/KyvRes.h"

namespace {

const wchar_t* const kEnglishMonths[12] = {
    L"JANUARY", L"FEBRUARY", L"MARCH", L"APRIL", L"MAY", L"JUNE", L"JULY", L"AUGUST",
    L"SEPTEMBER", L"OCTOBER", L"NOVEMBER", L"DECEMBER",
};
// The index is the qualifier code and ';' separates spellings. FormatQualifierWord writes the
// first spelling in a long slot and the second in a three-letter slot: code 1 gives ABOUT or ABT.
// A word with one spelling is cut instead, so AFTER becomes AFT.
const wchar_t* const kEnglishQualifiers[kQualifierCount] = {
    L"", L"ABOUT;ABT;CIRCA;CA", L"AFTER", L"BEFORE", L"ESTIMATED", L"CALCULATED", L"SUBMITTED",
    L"IN PROCESS", L"BC;B.C.;B C", L"FROM", L"TO", L"BETWEEN;BET", L"AND",
};
// Indexed by status code. Entry 0 is empty because 0 means no status; Format writes only the text
// before the first ';'.
const wchar_t* const kEnglishStatuses[kStatusCount] = {
    L"", L"BIC;B.I.C.;B I C", L"CANCELLED", L"CHILD", L"CLEARED", L"COMPLETED", L"DEAD",
    L"DECEASED", L"DONE", L"DNS;D.N.S.;D N S", L"DNS/CAN", L"INFANT", L"NOT MARRIED",
    L"PRE-1970;PRE 1970", L"STILLBORN", L"SUBMITTED", L"UNCLEARED", L"QUALIFIED", L"DONTDOIT",
    L"IN PROCESS",
};
// One character per qualifier code: 'b' lets the word into the pattern's first qualifier slot, 'a'
// into the second. It ends at code 10; FormatQualifierWord looks up 11 and 12 as 9 and 10.
const wchar_t kEnglishDayPositions[] = L"-bbbbbbbbbb";

// Event keys whose grammatical gender the language library gives (string
// 11451 + index).
const int kGenderKeys[] = {
    5, 12, 15, 16, 17, 18, 19, 20, 22, 24, 26, 30, 31, 34, 35, 43, 47, 48, 50, 51, 52, 53, 54,
    59, 64, 67, 68, 72, 73, 74, 75, 76, 79, 80, 81, 83, 88, 89, 90, 96, 97, 102, 104, 106, 111,
    112, 115, 124, 129, -1,
};
// Leaves out the closing -1, so loops and the genders array cover real keys only.
const int kGenderKeyCount = int(sizeof(kGenderKeys) / sizeof(kGenderKeys[0])) - 1;


// State shared by the whole process. The English word arrays are filled on construction and
// survive FreeTables; the language arrays are filled by LoadLanguageTables. There is no
// destructor, so the calendars are deleted only through FreeTables.
struct Tables {
    CCalendar* calendars[kCalendarSlots] = {};
    WORD lang = kLangEnglish;
    HMODULE strings = nullptr;
    HMODULE eraModule = nullptr;
    std::wstring englishMonths[12];
    std::wstring englishQualifiers[kQualifierCount];
    std::wstring englishStatuses[kStatusCount];
    std::wstring months[12];       // language full names
    std::wstring shortMonths[12];  // language short names
    // The first index is the form: 0 is the base word, 1 to 3 are the forms FormOf picks from the
    // word form or the event key's gender.
    std::wstring qualifiers[kKeywordForms][kQualifierCount];
    std::wstring statuses[kKeywordForms][kStatusCount];
    std::wstring positions = kEnglishDayPositions;
    std::wstring bcWord;           // first alternative of the language's BC word, as stored
    // True when the word takes its form from the event key's gender instead of the value's word
    // form.
    bool qualifierByGender[kQualifierCount] = {};
    bool statusByGender[kStatusCount] = {};
    // Parallel to kGenderKeys: 1 for M, 2 for F, 3 for N, 0 when the library gives none of these.
    int genders[kGenderKeyCount] = {};
    // Coded as LOCALE_IDATE: 0 month first, 1 day first, 2 year first.
    int defaultOrder = 1;

    Tables()
    {
        for (int m = 0; m < 12; ++m)
            englishMonths[m] = kEnglishMonths[m];
        for (int q = 0; q < kQualifierCount; ++q)
            englishQualifiers[q] = kEnglishQualifiers[q];
        for (int s = 0; s < kStatusCount; ++s)
            englishStatuses[s] = kEnglishStatuses[s];
    }
};

// A function-local static is built on first use, so a caller running during static initialization
// still finds the English words in place.
Tables& T()
{
    static Tables tables;
    return tables;
}

// Gives the accessors something lasting to return by reference when an index is bad.
const std::wstring& Empty()
{
    static const std::wstring empty;
    return empty;
}

// A qualifier or status word in one form; an empty text is retried with the
// base id in the neutral language.
std::wstring LoadFormWord(UINT baseId, int form)
{
    Tables& t = T();
    std::wstring s = LoadDateString(t.strings, baseId + form * IDS_DATE_FORM_STEP, t.lang);
    if (s.empty())
        s = LoadDateString(t.strings, baseId, 0);
    // Stored in capitals like the English tables; the formatter sets the display case afterwards
    // with ApplyCase.
    datetext::UpperInPlace(s);
    return s;
}

// Reads t.lang and t.strings, so both must be set before the call. For English the month,
// qualifier and status arrays stay empty, while the gender flags and key genders are loaded for
// every language.
void LoadLanguageTables()
{
    Tables& t = T();
    bool english = PRIMARYLANGID(t.lang) == kLangEnglish;
    if (!english) {
        for (int m = 0; m < 12; ++m) {
            t.months[m] = LoadDateString(t.strings, IDS_DATE_MONTH_FULL + m, t.lang, 100);
            t.shortMonths[m] = LoadDateString(t.strings, IDS_DATE_MONTH_SHORT + m, t.lang, 100);
            datetext::UpperInPlace(t.months[m]);
            datetext::UpperInPlace(t.shortMonths[m]);
        }
        for (int f = 0; f < kKeywordForms; ++f) {
            for (int q = 0; q < kQualifierCount; ++q)
                t.qualifiers[f][q] = LoadFormWord(IDS_DATE_QUALIFIER + q, f);
            for (int s = 0; s < kStatusCount; ++s)
                t.statuses[f][s] = LoadFormWord(IDS_DATE_STATUS + s, f);
        }
        // Loaded again rather than taken from the qualifiers table, whose words are already in
        // capitals.
        t.bcWord = LoadDateString(t.strings, IDS_DATE_QUALIFIER + QUAL_BC, t.lang);
        if (t.bcWord.empty())
            t.bcWord = LoadDateString(t.strings, IDS_DATE_QUALIFIER + QUAL_BC, 0);
        t.bcWord.resize(datetext::FirstAlternativeLength(t.bcWord));
        t.positions = LoadDateString(t.strings, IDS_DATE_QUALIFIER_POSITIONS, t.lang);
        if (t.positions.empty())
            t.positions = LoadDateString(t.strings, IDS_DATE_QUALIFIER_POSITIONS, 0);
    } else {
        t.positions = kEnglishDayPositions;
    }
    // Indexing [0] is valid even for an empty string, where it yields the terminator, so a missing
    // entry counts as false.
    for (int q = 0; q < kQualifierCount; ++q)
        t.qualifierByGender[q] = LoadDateString(t.strings, IDS_DATE_QUALIFIER_BY_GENDER + q, t.lang)[0] == L'E';
    for (int s = 0; s < kStatusCount; ++s)
        t.statusByGender[s] = LoadDateString(t.strings, IDS_DATE_STATUS_BY_GENDER + s, t.lang)[0] == L'E';
    for (int k = 0; k < kGenderKeyCount; ++k) {
        wchar_t c = LoadDateString(t.strings, IDS_DATE_GENDER_OF_KEY + k, t.lang)[0];
        t.genders[k] = c == L'M' ? 1 : c == L'F' ? 2 : c == L'N' ? 3 : 0;
    }
}

// Date order of the locale's short-date form; false when it cannot be read.
bool LocaleDateOrder(WORD lang, int* order)
{
    char digit[4] = {};
    // Writes *order only on success, so a failed call leaves the caller's value alone. One digit
    // and its terminator fit in the buffer.
    if (GetLocaleInfoA(MAKELCID(MAKELANGID(lang, SUBLANG_DEFAULT), SORT_DEFAULT), LOCALE_IDATE, digit,
                       sizeof(digit)) <= 0)
        return false;
    if (digit[0] < '0' || digit[0] > '2')
        return false;
    *order = digit[0] - '0';
    return true;
}

// Pointers obtained earlier from GetDateCalendar are invalid after this. The language, module
// handles, default order and English words are kept.
void FreeTables()
{
    Tables& t = T();
    // Taken by reference so that the slot itself becomes null and a second call deletes nothing
    // twice.
    for (CCalendar*& c : t.calendars) {
        delete c;
        c = nullptr;
    }
    for (int m = 0; m < 12; ++m) {
        t.months[m].clear();
        t.shortMonths[m].clear();
    }
    for (int f = 0; f < kKeywordForms; ++f) {
        for (auto& q : t.qualifiers[f])
            q.clear();
        for (auto& s : t.statuses[f])
            s.clear();
    }
    // Goes back to the English positions, not to an empty text, which would close both qualifier
    // slots to every word.
    t.positions = kEnglishDayPositions;
    t.bcWord.clear();
    for (bool& b : t.qualifierByGender)
        b = false;
    for (bool& b : t.statusByGender)
        b = false;
    for (int& g : t.genders)
        g = 0;
}

} // namespace

std::wstring LoadDateString(HMODULE module, UINT id, WORD lang, int size)
{
    wchar_t buf[256];
    // Keeps the length passed on within buf, whatever the caller asks for.
    if (size > 256)
        size = 256;
    int n = LoadStringForLanguage(id, buf, size, lang, module);
    // A result of zero or less becomes an empty text, which callers test to try the neutral
    // language.
    return std::wstring(buf, n > 0 ? size_t(n) : 0);
}

void InitDateLibrary(BOOL start, WORD lang, HMODULE strings, HMODULE eraModule)
{
    Tables& t = T();
    // Runs before the start test, so a repeated start releases the old calendars first and a call
    // with start false is the shut-down.
    FreeTables();
    if (!start)
        return;
    for (int m = 0; m < 12; ++m)
        if (t.englishMonths[m].empty())
            t.englishMonths[m] = kEnglishMonths[m];
    for (int q = 0; q < kQualifierCount; ++q)
        if (t.englishQualifiers[q].empty())
            t.englishQualifiers[q] = kEnglishQualifiers[q];
    for (int s = 0; s < kStatusCount; ++s)
        if (t.englishStatuses[s].empty())
            t.englishStatuses[s] = kEnglishStatuses[s];
    // Must precede LoadLanguageTables, which looks up its strings with these values.
    t.lang = lang;
    t.strings = strings;
    t.eraModule = eraModule;
    t.calendars[kCalendarGregorian] = new CGregorianCalendar(strings, lang);
    t.calendars[kCalendarJulian] = new CJulianCalendar(strings, lang);
    t.calendars[kCalendarEra] = new CEraCalendar(eraModule);
    LoadLanguageTables();
    WORD primary = PRIMARYLANGID(lang);
    // Only the primary language counts: 0x0809 is reduced to 0x09 and asked for as 0x0409. If the
    // locale gives no answer, Chinese, Japanese and Korean get year first, others day first.
    if (!LocaleDateOrder(primary, &t.defaultOrder))
        t.defaultOrder = (primary == kLangChinese || primary == kLangJapanese || primary == kLangKorean) ? 2 : 1;
}

// Null for a bad index, for a slot that was not filled, and before start-up or after shut-down.
CCalendar* GetDateCalendar(int index)
{
    return (index >= 0 && index < kCalendarSlots) ? T().calendars[index] : nullptr;
}

WORD GetDateLanguage() { return T().lang; }
HMODULE GetDateStringModule() { return T().strings; }
bool IsDateLanguageEnglish() { return PRIMARYLANGID(T().lang) == kLangEnglish; }
int GetDefaultDateOrder() { return T().defaultOrder; }

// Entry i of a table, or the empty text for a bad index.
template <size_t N>
const std::wstring& At(const std::wstring (&table)[N], int i)
{
    // The sign is tested before the cast, since a negative i would turn into a huge size_t.
    return (i >= 0 && size_t(i) < N) ? table[i] : Empty();
}

const std::wstring& EnglishMonthName(int month)
{
    // Months count from 1, so month 0 becomes index -1 and gives the empty text.
    return At(T().englishMonths, month - 1);
}

const std::wstring& LanguageMonthName(int month, bool full)
{
    return At(full ? T().months : T().shortMonths, month - 1);
}

const std::wstring& EnglishQualifierWord(int q)
{
    return At(T().englishQualifiers, q);
}

const std::wstring& LanguageQualifierWord(int form, int q)
{
    // At checks only q, so the form needs its own test before it selects a row.
    return (form >= 0 && form < kKeywordForms) ? At(T().qualifiers[form], q) : Empty();
}

const std::wstring& EnglishStatusWord(int s)
{
    return At(T().englishStatuses, s);
}

const std::wstring& LanguageStatusWord(int form, int s)
{
    return (form >= 0 && form < kKeywordForms) ? At(T().statuses[form], s) : Empty();
}

// 0 is English, 1 the language's full names, anything else its short names. The pointer leads to
// 12 entries.
const std::wstring* MonthTable(int which)
{
    Tables& t = T();
    return which == 0 ? t.englishMonths : which == 1 ? t.months : t.shortMonths;
}

// A form out of range, such as -1, selects the English words. The pointer carries no length; the
// table has kQualifierCount entries.
const std::wstring* QualifierTable(int form)
{
    Tables& t = T();
    return (form >= 0 && form < kKeywordForms) ? t.qualifiers[form] : t.englishQualifiers;
}

const std::wstring* StatusTable(int form)
{
    Tables& t = T();
    return (form >= 0 && form < kKeywordForms) ? t.statuses[form] : t.englishStatuses;
}

const std::wstring& QualifierPositions() { return T().positions; }
const std::wstring& LanguageBCWord() { return T().bcWord; }

bool QualifierFollowsGender(int q)
{
    return q >= 0 && q < kQualifierCount && T().qualifierByGender[q];
}

bool StatusFollowsGender(int s)
{
    return s >= 0 && s < kStatusCount && T().statusByGender[s];
}

// Key 12 stands at index 1 of kGenderKeys, so its answer is genders[1]. An unlisted key gives 0,
// which FormOf treats as the base form.
int GetGenderForKey(int key)
{
    for (int k = 0; k < kGenderKeyCount; ++k)
        if (kGenderKeys[k] == key)
            return T().genders[k];
    return 0;
}
