// maint/Capitalise.cpp
// Capitalisation of names and places (rules and invariants in Capitalise.h).
#include "maint/Capitalise.h"

#include "db/engine/K5.h"
#include "text/Unicode.h"
#include "lang/KyvRes.h"
#include "maint/CheckMessages.h"
#include "maint/CheckReport.h"
#include "ui/AppServices.h"
#include "ui/MessageBox.h"
#include "base/Paths.h"
#include "ui/Progress.h"

#include <cwchar>

namespace {

// The null check matters because wcschr also finds the terminator of its list; without it a null
// character could count as a separator.
bool IsSeparator(wchar_t c) { return UniIsSpace(c) || (c && std::wcschr(L"\",()[];./<>-", c)); }

// A word in small letters; a Greek sigma that ends a word of more than one
// letter takes its final form (the same length in UTF-8).
std::wstring Lower(const std::wstring& s)
{
    std::wstring out(s);
    for (wchar_t& c : out) c = UniCharLower(c);
    if (out.size() > 1 && out.back() == L'\u03C3') out.back() = L'\u03C2';
    return out;
}

// Maps character by character, so the length stays the same. A word without letters, such as 1850,
// equals its own upper form and so passes the all-capitals test in CapitaliseWords.
std::wstring Upper(const std::wstring& s)
{
    std::wstring out(s);
    for (wchar_t& c : out) c = UniCharUpper(c);
    return out;
}

bool StartsWith(const std::wstring& w, const wchar_t* prefix) { return w.compare(0, std::wcslen(prefix), prefix) == 0; }

// Expects lower-case text and knows only one to ten.
bool IsRomanNumeral(const std::wstring& w)
{
    for (const wchar_t* r : {L"i", L"ii", L"iii", L"iv", L"v", L"vi", L"vii", L"viii", L"ix", L"x"})
        if (w == r) return true;
    return false;
}

} // namespace

// Lower-cases with the same function as CapitaliseWords, so an entry ending in a sigma gets the
// same final form as the word looked up.
void FillWordSet(WordSet& set, const std::wstring& text)
{
    set.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        // A CR LF pair leaves an empty piece between its two characters, which this test drops
        // along with blank lines.
        if (end > start) set.insert(Lower(text.substr(start, end - start)));
        start = end + 1;
    }
}

// The order decides: the list wins over a prefix, and a prefix over a roman numeral. The word must
// already be lower-cased, since the list and the rules hold small letters only.
int ClassifyWord(const std::wstring& w, int mode, bool first, const WordSet& set, int* prefix)
{
    if (prefix) *prefix = 0;
    if (w.empty()) return 0;
    if ((!first || w == L"of") && set.count(w)) return mode == 1 && w == L"usa" ? 1 : 5;
    const size_t n = w.size();
    // In each rule the word must be longer than the prefix itself, so a letter follows it and the
    // caller may index the word at the prefix length. Thus "mac" alone is ordinary, while "d'arc"
    // (5 > 2) gives class 3 with prefix 2.
    const struct { size_t longer; const wchar_t* text; int length; int cls; } rules[] = {
        {4, L"fitz", 4, 2},  {3, L"mac", 3, 2},   {2, L"mc", 2, 2},    {2, L"o'", 2, 2},    {2, L"m'", 2, 2},
        {5, L"coll'", 5, 3}, {5, L"dell'", 5, 3}, {5, L"nell'", 5, 3}, {5, L"sull'", 5, 3}, {4, L"all'", 4, 3},
        {2, L"l'", 2, 3},    {2, L"d'", 2, 3},
    };
    for (const auto& r : rules) {
        if (n > r.longer && StartsWith(w, r.text)) {
            if (prefix) *prefix = r.length;
            return r.cls;
        }
    }
    return IsRomanNumeral(w) ? 4 : 0;
}

std::wstring CapitaliseWords(const std::wstring& text, int mode, const WordSet& set)
{
    std::wstring out(text);
    // Only places treat their first word specially; in names the list applies from the first word
    // on.
    bool first = mode == 1;
    size_t i = 0;
    while (i < out.size()) {
        while (i < out.size() && IsSeparator(out[i])) ++i;
        const size_t start = i;
        while (i < out.size() && !IsSeparator(out[i])) ++i;
        // Only separators were left, so there is no word whose first letter could be set.
        if (i == start) break;
        const std::wstring word = out.substr(start, i - start);
        const std::wstring lower = Lower(word);
        const bool wasFirst = first;
        first = false;
        // Mixed-case words stay as typed, but a numeral is taken in any case, so "iii" becomes
        // "III". The first-word flag is already cleared, so a skipped word still counts as the
        // first.
        if (Upper(word) != word && !IsRomanNumeral(lower)) continue;
        int prefix = 0;
        std::wstring now = lower;
        switch (ClassifyWord(lower, mode, wasFirst, set, &prefix)) {
        case 0: now[0] = UniCharUpper(now[0]); break;
        case 1: now = word; break;
        case 2:
            now[0] = UniCharUpper(now[0]);
            // MCDONALD arrives as "mcdonald" with prefix 2; positions 0 and 2 are raised, giving
            // "McDonald".
            now[(size_t)prefix] = UniCharUpper(now[(size_t)prefix]);
            break;
        case 3: now[(size_t)prefix] = UniCharUpper(now[(size_t)prefix]); break;
        case 4: now = Upper(lower); break;
        default: break;  // 5: all small
        }
        // Case mapping keeps the character count, so the replacement fits exactly and i still
        // points just past the word.
        out.replace(start, now.size(), now);
    }
    return out;
}

// Returns true only when the text really changed; other name types are left untouched.
bool CCapitaliser::RecaseName(std::wstring& text, int nameType)
{
    // Full name, title, married name, also known as, nickname.
    if (nameType != 1 && (nameType < 4 || nameType > 7)) return false;
    const std::wstring now = CapitaliseWords(text, 0, m_names);
    if (now == text) return false;
    text = now;
    return true;
}

bool CCapitaliser::RecasePoolText(std::wstring& text, int kind)
{
    std::wstring now;
    if (kind == 1) now = Upper(text);                          // a temple code
    else if (kind == 2) now = CapitaliseWords(text, 1, m_places);  // a place
    else return false;                                         // a date text
    if (now == text) return false;
    text = now;
    return true;
}

// The total is known only once the walk runs, so the range is set on the first call. Both values
// are capped because the meter takes an int. Pumping messages lets a click on Cancel arrive before
// it is asked for.
bool CCapitaliser::Step(int64_t done, int64_t total)
{
    if (!m_meter) return true;
    if (done <= 1) m_meter->SetRange(0, (int)std::min<int64_t>(total, INT32_MAX));
    m_meter->SetPos((int)std::min<int64_t>(done, INT32_MAX));
    PumpMessages();
    return !m_meter->IsCancelled();
}

// Returns 0 when it stops before the walk, and 1 once the walk was tried, even if it failed.
int CapitaliseCommand()
{
    CFamilyFile* engine = K5_GetEngine();
    if (!engine || !engine->IsOpen()) return 0;
    // Keeps (2).
    if (!CheckEditPassword()) return 0;
    if (engine->IsReadOnly() || (GetFamilyFileReadOnlyFlag() & 1)) {
        ShowMessageId(IDS_CR_CAP_READ_ONLY, MB_ICONEXCLAMATION);
        return 0;
    }
    if (ShowMessageId(IDS_CR_CAP_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    // The capitaliser keeps references to these sets, so they must be declared before it and
    // outlive it.
    WordSet names, places;
    FillWordSet(names, (const wchar_t*)LoadTextFileResource(IDR_CAP_NAME_WORDS));
    FillWordSet(places, (const wchar_t*)LoadTextFileResource(IDR_CAP_PLACE_WORDS));
    CCapitaliser capitaliser(names, places);
    CProgressMeter meter(IDS_APP_TITLE, IDS_CR_CAP_METER, 0, 100);
    meter.SetStep(100);
    meter.Show();
    capitaliser.m_meter = &meter;
    CCheckReport meters(1);  // no report, no window: only the rebuild's meter
    const RecaseResult result = RecaseStringAreas(*engine, capitaliser, meters);
    meter.Hide();
    if (!result.walked) {
        ShowMessageId(IDS_CR_CAP_FAILED, MB_ICONEXCLAMATION);
        return 1;
    }
    ShowMessage(FormatMessageText(LoadStringText(IDS_CR_CAP_DONE),
                                  {CheckArg::Num(result.strings), CheckArg::Num(result.changed)})
                    .c_str(),
                MB_ICONINFORMATION);
    if (result.skipped > 0)
        ShowMessage(FormatMessageText(LoadStringText(IDS_CR_CAP_SKIPPED), {CheckArg::Num(result.skipped)}).c_str(),
                    MB_ICONINFORMATION);
    return 1;
}
