// dates/DateFormatter.cpp
// Writes a CDateValue as text from its display pattern: qualifier slots,
// day, month and year runs, the second date's parts, angle brackets,
// quoted literals; the English mode for language-neutral texts; and the
// qualifier and status words in the user-interface language.
// Invariants:
//  (1) the output never exceeds 58 characters plus its terminator;
//  (2) the English mode changes the shared calendars' language only for
//      one call: every return path restores it;
//  (3) each pass writes its date as a text of its own that begins where the
//      pass begins: a pattern space is dropped only there and right after a
//      written '<', and an empty day or month takes back a space of its own
//      pass only. The one space between the two dates of a range is the one
//      the second pass writes first (unless the text ends with a space).
// Calls: the calendars (part texts, whole era dates) and the keyword
// tables of DateLibrary.h.
#include "dates/DateValue.h"

#include "dates/Calendar.h"
#include "dates/DateLibrary.h"
#include "dates/DateText.h"

namespace {

const int kOutputLimit = 58;
const wchar_t kEnglishPositions[] = L"-bbbbbbbbbb";

bool UseEnglish(const CDateValue& value)
{
    return value.EnglishMode || IsDateLanguageEnglish();
}

// Language form of a keyword: by the word form, or by the event key's
// gender when the word follows it.
int FormOf(const CDateValue& value, bool byGender)
{
    if (byGender) {
        int g = GetGenderForKey(value.EventKey);
        return (g >= 1 && g <= 3) ? g : 0;
    }
    return (value.WordForm >= 1 && value.WordForm <= 3) ? value.WordForm : 0;
}

// Restores the shared calendars' languages when the English mode ends.
class CalendarLanguages {
public:
    explicit CalendarLanguages(const CDateValue& value)
    {
        m_cal[0] = value.First.Calendar;
        m_cal[1] = value.Second.Calendar;
        for (int i = 0; i < 2; ++i)
            m_lang[i] = m_cal[i] ? m_cal[i]->GetLanguage() : 0;
    }
    ~CalendarLanguages()
    {
        // Second first, so a calendar shared by both parts gets its own.
        for (int i = 1; i >= 0; --i)
            if (m_cal[i])
                m_cal[i]->SetLanguage(m_lang[i]);
    }
    void English()
    {
        for (CCalendar* c : m_cal)
            if (c)
                c->SetLanguage(kLangEnglish);
    }

private:
    CCalendar* m_cal[2];
    WORD m_lang[2];
};

// Writer of the output text with its limit.
struct Output {
    wchar_t* buf;
    int len;
    wchar_t* End() const { return buf + kOutputLimit + 1; }
    wchar_t* Pos() const { return buf + len; }
    bool Full() const { return len >= kOutputLimit; }
    void Put(wchar_t c)
    {
        if (len < kOutputLimit) {
            buf[len++] = c;
            buf[len] = 0;
        }
    }
    void Added(int n) { len += n; buf[len] = 0; }
    wchar_t Last() const { return len > 0 ? buf[len - 1] : 0; }
    // Removes a last character c written at or after position from.
    void DropLast(wchar_t c, int from = 0)
    {
        if (len > from && buf[len - 1] == c)
            buf[--len] = 0;
    }
};

int LeadingCapitals(const wchar_t* p, int len)
{
    int c = 0;
    while (c < len && p[c] >= L'A' && p[c] <= L'Z')
        ++c;
    return c;
}

bool HasCapital(const wchar_t* p, int len)
{
    for (int i = 0; i < len; ++i)
        if (p[i] >= L'A' && p[i] <= L'Z')
            return true;
    return false;
}

// The letter of the element a pattern character belongs to (lower case), 0
// for a character copied as it is. Qualifier slots and months are read in
// either case; days and years only in lower case, so 'D' and 'Y' are text.
wchar_t ElementLetter(wchar_t ch)
{
    switch (ch) {
    case L'a': case L'A': return L'a';
    case L'm': case L'M': return L'm';
    case L'g': case L'G': return L'g';
    case L'd': return L'd';
    case L'y': return L'y';
    default: return 0;
    }
}

// One pass over the pattern for the first (pass 1) or second (pass 2) date.
void RunPass(CDateValue& value, const wchar_t* pattern, int pass, Output& out, CalendarLanguages& langs)
{
    const CDatePart& own = pass == 1 ? value.First : value.Second;
    const bool fromTo = value.Qualifier == QUAL_FROM;
    int slots = 0;
    const int start = out.len;   // where this pass's date begins, keeps (3)
    const wchar_t* p = pattern;
    if (*p == L'e') {
        value.EnglishMode = 1;
        langs.English();
        ++p;
    } else {
        value.EnglishMode = 0;
    }
    while (*p && !out.Full()) {
        wchar_t ch = *p;
        const wchar_t lower = ElementLetter(ch);
        if (lower) {
            const wchar_t* q = p;
            while (ElementLetter(*q) == lower)
                ++q;
            int run = int(q - p);
            int caps = LeadingCapitals(p, run);
            bool literal = (p[0] >= L'a' && HasCapital(p, run));
            if (lower == L'a')
                literal = literal || run < 3 || run > 4;
            else if (lower == L'm' || lower == L'g')
                literal = literal || run > 4 || (caps != 0 && caps != 1 && caps != run);
            else
                literal = literal || run > 4;
            if (literal) {
                for (; p < q; ++p)
                    out.Put(*p);
                continue;
            }
            p = q;
            if (lower == L'a') {
                ++slots;
                // From-to values always write the full word; between
                // follows the slot (bet in a short slot, between in a long).
                int n = FormatQualifierWord(value, out.Pos(), out.End(), pass, fromTo ? 4 : run, caps, slots);
                out.Added(n);
                continue;
            }
            if (lower == L'g') {
                value.EnglishMode = 1;
                langs.English();
            }
            // Suffix: '2' the second date's part, '1' the first date's.
            const CDatePart* part = &own;
            bool second = false;
            if (*p == L'2') {
                second = true;
                part = &value.Second;
                ++p;
            } else if (*p == L'1') {
                part = &value.First;
                ++p;
            }
            int mine = lower == L'd' ? part->Day : lower == L'y' ? part->Year : part->Month;
            if (second) {
                int firstValue = lower == L'd' ? value.First.Day : lower == L'y' ? value.First.Year : value.First.Month;
                if (mine == 0 || mine == firstValue || !part->Calendar) {
                    out.DropLast(L'/');
                    continue;
                }
            }
            CCalendar* cal = part->Calendar;
            int n = 0;
            if (cal) {
                if (lower == L'd')
                    n = cal->FormatDay(out.Pos(), out.End(), mine, run);
                else if (lower == L'y')
                    n = cal->FormatYear(out.Pos(), out.End(), mine, run);
                else
                    n = cal->FormatMonth(out.Pos(), out.End(), mine, run, caps == 0 ? 0 : caps == 1 ? 1 : 2);
            }
            if (n == 0 && lower != L'y')
                out.DropLast(L' ', start);
            out.Added(n);
            continue;
        }
        if (ch == L'<' && p[1] == L'<' && p[2] == L'<') {
            if (value.ExtraFlag)
                out.Put(L'<');
            p += 3;
            continue;
        }
        if (ch == L'>' && p[1] == L'>' && p[2] == L'>') {
            if (value.ExtraFlag)
                out.Put(L'>');
            p += 3;
            continue;
        }
        if (ch == L'\'') {
            ++p;
            while (*p && *p != L'\'')
                out.Put(*p++);
            if (*p)
                ++p;
            continue;
        }
        // Judged by what was written: an element that wrote nothing does not
        // stand between a written '<' and the space after it. Every other
        // space is copied, after a space too, keeps (3).
        if (ch == L' ' && (out.len == start || out.Last() == L'<')) {
            ++p;
            continue;
        }
        out.Put(ch);
        ++p;
    }
}

} // namespace

const wchar_t* GetQualifierWord(int q)
{
    if (IsDateLanguageEnglish())
        return EnglishQualifierWord(q).c_str();
    return LanguageQualifierWord(0, q).c_str();
}

const wchar_t* GetStatusWord(const CDateValue& value)
{
    int s = value.Status;
    if (UseEnglish(value))
        return EnglishStatusWord(s).c_str();
    return LanguageStatusWord(FormOf(value, StatusFollowsGender(s)), s).c_str();
}

int FormatQualifierWord(const CDateValue& value, wchar_t* buf, wchar_t* end, int which, int form, int caseMode,
                        int filter)
{
    if (buf < end)
        *buf = 0;
    int q = value.Qualifier;
    if (q < 1 || q > QUAL_AND)
        return 0;
    if (which == 2 && (q == QUAL_FROM || q == QUAL_BETWEEN))
        q = q == QUAL_FROM ? QUAL_TO : QUAL_AND;
    bool english = UseEnglish(value);
    const std::wstring* chosen = &EnglishQualifierWord(q);
    if (!english) {
        chosen = &LanguageQualifierWord(FormOf(value, QualifierFollowsGender(q)), q);
        // A language library without the between words writes the English
        // ones, where English puts them, rather than none.
        if (chosen->empty() && q >= QUAL_BETWEEN) {
            chosen = &EnglishQualifierWord(q);
            english = true;
        }
    }
    const wchar_t* positions = english ? kEnglishPositions : QualifierPositions().c_str();
    // The position strings name the first eleven codes; the between words
    // stand where the language puts its from and to words.
    const int at = q >= QUAL_BETWEEN && size_t(q) >= wcslen(positions) ? q - 2 : q;
    wchar_t position = size_t(at) < wcslen(positions) ? positions[at] : L'-';
    if ((filter == 1 && position != L'b') || (filter == 2 && position != L'a'))
        return 0;
    const std::wstring& word = *chosen;
    const wchar_t* start = word.c_str();
    int len = datetext::FirstAlternativeLength(word);
    if (form == 3) {
        if (size_t(len) < word.size()) {
            start += len + 1;
            const wchar_t* e = start;
            while (*e && *e != L';')
                ++e;
            len = int(e - start);
        } else if (len > 3) {
            len = 3;
        }
    }
    wchar_t* pos = buf;
    if (!datetext::Append(buf, end, &pos, start, len))
        return 0;
    datetext::ApplyCase(buf, len, caseMode);
    return len;
}

const wchar_t* Format(CDateValue& value)
{
    if (value.Status > 0 && !(value.First.Flags & DATE_BAD_STATUS)) {
        value.EnglishMode = value.Pattern[0] == L'e';
        const wchar_t* word = GetStatusWord(value);
        int len = 0;
        while (word[len] && word[len] != L';' && len < kDisplayTextSize - 1) {
            value.DisplayText[len] = word[len];
            ++len;
        }
        value.DisplayText[len] = 0;
        const wchar_t* a = value.Pattern;
        while (*a && *a != L'a' && *a != L'A')
            ++a;
        int caseMode = 1;
        if (*a == L'a')
            caseMode = 0;
        else if (*a == L'A')
            caseMode = a[1] == L'a' ? 1 : 2;
        datetext::ApplyCase(value.DisplayText, len, caseMode);
        return value.DisplayText;
    }
    if (!value.First.Calendar || value.PatternLength == 0 || value.First.DayNumber == 0 ||
        (value.First.Flags & DATE_UNKNOWN_TEXT))
        return value.GetTextBuffer();
    if (value.DisplayText[0])
        return value.DisplayText;

    wchar_t pattern[kPatternSize];
    const bool range = IsRangeQualifier(value.Qualifier);
    int n = 0;
    for (const wchar_t* p = value.Pattern; *p && n < kPatternSize - 1; ++p) {
        if (range && *p == L'/') {
            while (*p && *p != L'2')
                ++p;
            if (!*p)
                break;
            continue;
        }
        pattern[n++] = *p;
    }
    pattern[n] = 0;

    wchar_t out[kOutputLimit + 2];
    out[0] = 0;
    // A calendar that writes the whole date (the era calendar) writes no
    // brackets: the pattern's "<<<" and ">>>" put them around its text.
    const bool brackets = value.ExtraFlag && wcsstr(pattern, L"<<<") && wcsstr(pattern, L">>>");
    if (value.First.Calendar->FormatDate(out + (brackets ? 1 : 0), out + kDisplayTextSize - (brackets ? 1 : 0),
                                         value) > 0) {
        if (brackets) {
            out[0] = L'<';
            size_t len = wcslen(out);
            out[len] = L'>';
            out[len + 1] = 0;
        }
        wcsncpy(value.DisplayText, out, kDisplayTextSize - 1);
        value.DisplayText[kDisplayTextSize - 1] = 0;
        return value.DisplayText;
    }
    Output o{out, 0};
    {
        CalendarLanguages langs(value);
        for (int pass = 1; pass <= (range ? 2 : 1); ++pass) {
            if (pass == 2 && o.len > 0 && out[o.len - 1] != L' ')
                o.Put(L' ');
            RunPass(value, pattern, pass, o, langs);
        }
    }
    while (o.len > 0 && out[o.len - 1] == L' ')
        out[--o.len] = 0;
    wcsncpy(value.DisplayText, out, kDisplayTextSize - 1);
    value.DisplayText[kDisplayTextSize - 1] = 0;
    return value.DisplayText;
}
