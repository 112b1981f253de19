// exchange/GedcomDialect.cpp
// CGedcomDialect: header, submitter, event definitions, sources,
// repositories, notes, citations and multimedia (the people and families
// are in GedcomDialectPeople.cpp; format and invariants in GedcomDialect.h).
#include "exchange/GedcomDialect.h"

#include "base/CoreServices.h"
#include "db/engine/K5.h"
#include "db/model/MediaItem.h"
#include "db/model/SourceRecords.h"
#include "db/model/UserEvent.h"
#include "dates/Calendar.h"
#include "dates/Date.h"
#include "dates/DateUnderstood.h"
#include "dates/DateLibrary.h"
#include "dates/DateServices.h"
#include "dates/GregorianDate.h"
#include "exchange/ExchangeServices.h"
#include "exchange/GedcomCharset.h"
#include "lang/KyvRes.h"
#include "search/SearchServices.h"
#include "text/Unicode.h"

#include <algorithm>
#include <cstdarg>
#include <cwctype>
#include <unordered_set>
#include <vector>

std::wstring GedcomMediumParagraph(const std::wstring& medium)
{
    std::wstring text = LoadStringText(IDS_GEDIMP_MEDIUM);
    const size_t hole = text.find(L"%1");
    return hole == std::wstring::npos ? text + L" " + medium : text.replace(hole, 2, medium);
}

std::vector<std::wstring> TakeGedcomMediumParagraphs(std::wstring& notes)
{
    const std::wstring form = LoadStringText(IDS_GEDIMP_MEDIUM);
    const size_t hole = form.find(L"%1");
    std::vector<std::wstring> media;
    if (hole == std::wstring::npos || notes.empty()) return media;
    const std::wstring before = form.substr(0, hole), after = form.substr(hole + 2);
    static const wchar_t kBreak[] = L"\r\n\r\n";
    std::wstring rest;
    for (size_t at = 0; at <= notes.size();) {
        size_t end = notes.find(kBreak, at);
        if (end == std::wstring::npos) end = notes.size();
        const std::wstring p = notes.substr(at, end - at);
        const bool medium = p.size() > before.size() + after.size() && p.compare(0, before.size(), before) == 0 &&
                            p.compare(p.size() - after.size(), after.size(), after) == 0 &&
                            p.find_first_of(L"\r\n") == std::wstring::npos;
        if (medium) media.push_back(p.substr(before.size(), p.size() - before.size() - after.size()));
        else rest += (rest.empty() ? L"" : kBreak) + p;
        at = end + 4;
    }
    if (!media.empty()) notes = rest;
    return media;
}

const wchar_t* const kGedcomMakerAddress[3] = {L"Orvane Software, 14 Tessaly Row", L"Harrowgate HG4 2KY",
                                               L"United Kingdom"};

namespace {

std::wstring W(const CString& s)
{
    return std::wstring((const wchar_t*)s, (size_t)s.GetLength());
}

} // namespace

CGedcomDialect::CGedcomDialect(const GedcomOptions& options, CGedcomLines& lines, IGedcomRecordChoice& choice)
    : m_options(options), m_lines(lines), m_choice(choice), m_b55(options.Is55()),
      m_bOrdinances(options.ordinances && GetShowOrdinances())
{
    m_usedEventTypes.Init(K5_GetHighestRecordNumber(kKindEventType) + 1);
    m_usedSources.Init(K5_GetHighestRecordNumber(kKindSource) + 1);
    m_sourceExists.assign((size_t)std::max<LONG>(K5_GetHighestRecordNumber(kKindSource), 0) + 1, 0);
    m_usedRepositories.Init(K5_GetHighestRecordNumber(kKindRepository) + 1);
}

// ---- line helpers -------------------------------------------------------------------------

int CGedcomDialect::Format(const wchar_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    const int ok = m_lines.LineV(format, ap);
    va_end(ap);
    return ok;
}

int CGedcomDialect::Tag(int level, const wchar_t* tag, const std::wstring& value)
{
    return m_lines.TagValue(level, tag, value);
}

int CGedcomDialect::WholeValue(int level, const wchar_t* tag, const std::wstring& value)
{
    return m_lines.WholeValue(GedcomLevelTag(level, tag), level, value);
}

int CGedcomDialect::LongText(int level, const wchar_t* tag, const std::wstring& text)
{
    return m_lines.LongText(GedcomLevelTag(level, tag, true), level, text);
}

namespace {

// Appends text[at, end) to out in capitals, as GedcomUpper gives them.
void AppendUpper(std::wstring& out, const std::wstring& text, size_t at, size_t end)
{
    for (size_t i = at; i < end; ++i) out += (wchar_t)std::towupper(text[i]);
}

bool AllDigits(const wchar_t* s, size_t n)
{
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i)
        if (s[i] < L'0' || s[i] > L'9') return false;
    return true;
}

// Takes the leading zeros off out[from, end) ("0" stays).
void DropLeadingZeros(std::wstring& out, size_t from)
{
    size_t first = from;
    while (first < out.size() && out[first] == L'0') ++first;
    if (first == out.size()) first = out.size() - 1;
    out.erase(from, first - from);
}

bool WordIs(const std::wstring& out, size_t from, const wchar_t* word)
{
    return out.compare(from, std::wstring::npos, word) == 0;
}

} // namespace

// The words are written into the result one by one, each changed there:
// a date is formatted for every event of an export.
std::wstring GedcomDateForm(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + 4);
    size_t lastWord = std::wstring::npos;   // where the last word begins in out
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(L' ', at), text.size());
        if (end > at) {
            if (!out.empty()) out += L' ';
            const size_t w = out.size();
            lastWord = w;
            AppendUpper(out, text, at, end);
            const size_t slash = out.find(L'/', w);
            if (slash == std::wstring::npos) {
                const size_t n = out.size() - w;
                if (n > 1 && out[w] == L'0' && AllDigits(out.data() + w, n)) DropLeadingZeros(out, w);
                if (WordIs(out, w, L"BC")) out.replace(w, 2, L"B.C.");   // the GEDCOM spelling
            } else {
                const std::wstring a = out.substr(w, slash - w), b = out.substr(slash + 1);
                if (AllDigits(a.data(), a.size()) && AllDigits(b.data(), b.size()) && a.size() >= 3) {
                    const long first = std::stol(a), second = std::stol(b);
                    wchar_t two[8];
                    swprintf(two, 8, L"%02ld", second % 100);
                    out.resize(w);
                    out += a;
                    DropLeadingZeros(out, w);
                    out += L'/';
                    if (second == first + 1) {
                        out += two;
                    } else {
                        const size_t from = out.size();
                        out += b;
                        DropLeadingZeros(out, from);
                    }
                }
            }
        }
        at = end + 1;
    }
    if (lastWord != std::wstring::npos && WordIs(out, lastWord, L"TO")) out.resize(lastWord ? lastWord - 1 : 0);
    return out;
}

std::wstring GedcomDateWords(const std::wstring& text)
{
    static const wchar_t* const kMonths[] = {L"JANUARY", L"FEBRUARY", L"MARCH",     L"APRIL",   L"MAY",      L"JUNE",
                                             L"JULY",    L"AUGUST",   L"SEPTEMBER", L"OCTOBER", L"NOVEMBER", L"DECEMBER"};
    static const struct { const wchar_t* word; const wchar_t* gedcom; } kWords[] = {
        {L"ABOUT", L"ABT"},       {L"CIRCA", L"ABT"},  {L"CA", L"ABT"},     {L"CA.", L"ABT"},  {L"AFTER", L"AFT"},
        {L"BEFORE", L"BEF"},      {L"ESTIMATED", L"EST"}, {L"CALCULATED", L"CAL"}, {L"B.C.", L"BC"}, {L"B.C", L"BC"},
        {L"(B.C.)", L"BC"},       {L"BETWEEN", L"BET"},
    };
    std::wstring out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && text[end] != L' ' && text[end] != L'\t') ++end;
        if (end > at) {
            if (!out.empty()) out += L' ';
            const size_t w = out.size();
            AppendUpper(out, text, at, end);
            if (AllDigits(out.data() + w, out.size() - w)) DropLeadingZeros(out, w);
            for (const wchar_t* m : kMonths)
                if (WordIs(out, w, m)) out.resize(w + 3);
            for (const auto& k : kWords)
                if (WordIs(out, w, k.word)) out.replace(w, std::wstring::npos, k.gedcom);
        }
        at = end + 1;
    }
    return out;
}

namespace {

// One part of a date (first or second) in Gregorian GEDCOM words: "8 APR
// 1875", "APR 1875", "1875", "44 B.C."; empty when it has no year.
std::wstring GregorianPart(const CDate& date, bool second)
{
    static const wchar_t* const kMonths[] = {L"JAN", L"FEB", L"MAR", L"APR", L"MAY", L"JUN",
                                             L"JUL", L"AUG", L"SEP", L"OCT", L"NOV", L"DEC"};
    CDate part(date);
    if (second) {
        part.Value().First = date.Value().Second;
        part.Value().Second = date.Value().First;
    }
    const GregorianDay g = ToGregorianDay(part);
    if (g.year == 0) return std::wstring();
    std::wstring out;
    if (g.day) out += std::to_wstring(g.day) + L" ";
    if (g.month >= 1 && g.month <= 12) out += std::wstring(kMonths[g.month - 1]) + L" ";
    return out + (g.year < 0 ? std::to_wstring(-g.year) + L" B.C." : std::to_wstring(g.year));
}

// A date of another calendar (a Japanese era) as a Gregorian GEDCOM date,
// as the books print it; empty when it has no year to place it by.
std::wstring GregorianGedcomDate(const CDate& date)
{
    const CDateValue& v = date.Value();
    const std::wstring first = GregorianPart(date, false);
    if (first.empty()) return first;
    const std::wstring second = v.Second.DayNumber != 0 ? GregorianPart(date, true) : std::wstring();
    static const wchar_t* const kQualifiers[] = {L"", L"ABT ", L"AFT ", L"BEF ", L"EST ", L"CAL "};
    switch (v.GetQualifier()) {
    case QUAL_FROM: return second.empty() ? L"FROM " + first : L"FROM " + first + L" TO " + second;
    case QUAL_TO: return L"TO " + first;
    default: break;
    }
    if (!second.empty()) return L"BET " + first + L" AND " + second;
    const int q = v.GetQualifier();
    return (q >= 0 && q <= 5 ? kQualifiers[q] : L"") + first;
}

bool IsWesternCalendar(CCalendar* calendar)
{
    if (!calendar) return false;
    const int kind = calendar->GetKind();
    return kind == kCalendarGregorian || kind == kCalendarJulian;
}

// Appends a qualifier word of the English table in capitals: the full word
// (its first alternative) or the short one (the second alternative, else
// the first three letters), as the formatter's qualifier slots choose.
// False when the word is not a plain run of letters (the formatter route
// then writes it).
bool AppendQualifier(std::wstring& out, int qualifier, bool full)
{
    const std::wstring& entry = EnglishQualifierWord(qualifier);
    const size_t semi = entry.find(L';');
    size_t from = 0, len = semi == std::wstring::npos ? entry.size() : semi;
    if (!full) {
        if (semi != std::wstring::npos) {
            from = semi + 1;
            const size_t next = entry.find(L';', from);
            len = (next == std::wstring::npos ? entry.size() : next) - from;
        } else if (len > 3) {
            len = 3;
        }
    }
    if (len == 0) return false;
    if (!out.empty()) out += L' ';
    for (size_t i = from; i < from + len; ++i) {
        const wchar_t c = (wchar_t)std::towupper(entry[i]);
        if (c < L'A' || c > L'Z') return false;
        out += c;
    }
    return true;
}

void AppendNumber(std::wstring& out, int n)
{
    wchar_t digits[12];
    int k = 0;
    do {
        digits[k++] = (wchar_t)(L'0' + n % 10);
        n /= 10;
    } while (n && k < 12);
    while (k) out += digits[--k];
}

// Appends one date part's words: day, month, year (B.C. after a year
// before Christ), each only where the formatter writes it.
void AppendPart(std::wstring& out, const CDatePart& part)
{
    if (!part.Calendar) return;
    if (part.Day >= 1) {
        if (!out.empty()) out += L' ';
        AppendNumber(out, part.Day);
    }
    if (part.Month >= 1 && part.Month <= 12) {
        const std::wstring& name = EnglishMonthName(part.Month);
        if (!out.empty()) out += L' ';
        for (size_t i = 0; i < 3 && i < name.size(); ++i) out += (wchar_t)std::towupper(name[i]);
    }
    if (part.Year != 0 && part.Year >= -4000 && part.Year <= 3000) {
        if (!out.empty()) out += L' ';
        AppendNumber(out, part.Year < 0 ? -part.Year : part.Year);
        if (part.Year < 0) out += L" B.C.";
    }
}

// The GEDCOM form of a western date written straight from its parts: the
// words GedcomDateForm makes of the formatter's English text, for the
// values whose text is only a qualifier, day, month and year per part.
// False for any other value (a status word, angle brackets, an either-or
// date, a qualifier outside the plain ones, a part of an era calendar):
// the formatter route writes those.
bool WesternGedcomForm(const CDateValue& v, std::wstring& out)
{
    if (v.Status != 0 || v.ExtraFlag || v.First.DayNumber == 0 || !IsWesternCalendar(v.First.Calendar)) return false;
    const CDatePart& second = v.Second;
    out.clear();
    switch (v.Qualifier) {
    case QUAL_NONE: case QUAL_ABOUT: case QUAL_AFTER: case QUAL_BEFORE: case QUAL_ESTIMATED:
    case QUAL_CALCULATED: case QUAL_TO:
        if (second.Day || second.Month || second.Year) return false;
        if (v.Qualifier != QUAL_NONE && !AppendQualifier(out, v.Qualifier, false)) return false;
        AppendPart(out, v.First);
        break;
    case QUAL_FROM: case QUAL_BETWEEN: {
        // Each end in a pass of its own, the second after its own word
        // (TO, AND); a period without its end drops the TO.
        if (second.Calendar && !IsWesternCalendar(second.Calendar)) return false;
        const bool from = v.Qualifier == QUAL_FROM;
        if (!AppendQualifier(out, v.Qualifier, from)) return false;
        AppendPart(out, v.First);
        const size_t word = out.size();
        if (!AppendQualifier(out, from ? QUAL_TO : QUAL_AND, from)) return false;
        const size_t words = out.size();
        AppendPart(out, second);
        if (from && out.size() == words) out.resize(word);
        break;
    }
    default:
        return false;
    }
    // A lone TO (a value with no part the formatter writes) is dropped.
    if (out == L"TO") out.clear();
    return true;
}

} // namespace

std::wstring CGedcomDialect::GedcomDate(const CDate& date, bool valueOnly)
{
    std::wstring out;
    GedcomDateInto(date, valueOnly, out);
    return out;
}

void CGedcomDialect::GedcomDateInto(const CDate& date, bool valueOnly, std::wstring& out)
{
    const CDateValue& v = date.Value();
    // A text the date library did not understand goes out as it came in.
    const bool understood = IsDateUnderstood(v);
    if ((!understood || date.IsTextOnly()) && v.GetTextLength() > 0) {
        out.assign(v.GetTextBuffer());
        // A text that is one "@...@" (a calendar escape with no date after
        // it) would be read back as a pointer: it goes out as a date phrase.
        if (out.size() >= 2 && out.front() == L'@' && out.back() == L'@' &&
            out.find(L'@', 1) == out.size() - 1)
            out = L"(" + out + L")";
        return;
    }
    const int type = v.First.CalendarType;
    const bool western = type == 0 || type == kCalTypeGregorian || type == kCalTypeJulian;
    if (!western || date.IsTextOnly() || !WesternGedcomForm(v, out)) {
        CDate copy(date);
        const std::wstring text = W(copy.FormatText(true));
        if (date.IsTextOnly()) {
            out = text;
            return;
        }
        if (!western) {
            // Other programs read no era date: it goes out as its Gregorian day.
            const std::wstring gregorian = GregorianGedcomDate(date);
            out = gregorian.empty() ? text : gregorian;
            return;
        }
        out = GedcomDateForm(text);
    }
    if (valueOnly) return;
    // A date the family file keeps as its text (one the date model would
    // read into another meaning, "1647/16", or the same date in other words,
    // "44 BC") is understood again when it is loaded: its text goes out as
    // it was written.
    if (v.GetTextLength() > 0) out.assign(v.GetTextBuffer(), (size_t)v.GetTextLength());
}

bool CGedcomDialect::SourceExists(LONG source)
{
    if (source <= 0) return false;
    const size_t n = (size_t)source;
    if (n < m_sourceExists.size() && m_sourceExists[n]) return m_sourceExists[n] == 1;
    SourceRecord src;
    const bool exists = K5_GetRecord(source, kKindSource, RecordRef(&src)) != 0;
    if (n < m_sourceExists.size()) m_sourceExists[n] = exists ? 1 : 2;
    return exists;
}

bool CGedcomDialect::IsHappenedOnly(const CDate& date)
{
    const int status = date.Value().GetStatus();
    return (status == kGedcomStatusDeceased || status == kGedcomStatusHappened) && date.Value().First.DayNumber == 0;
}

bool CGedcomDialect::HasCitations(LONG owner, char code) const
{
    if (!m_options.sources || owner < 1) return false;
    std::vector<int32_t> list;
    K5_GetRinList(list, kKindCitation, owner, code);
    return !list.empty();
}

// ---- header and submitter -----------------------------------------------------------------

int CGedcomDialect::WriteHeader(const std::wstring& fileName, const GedcomSubmitter* submitter)
{
    static const wchar_t* const kDest[] = {L"KYV", L"KYV", L"KYV 3", L"KYV", L"CORVFILE", L"Vessary", L"Other", L"Other"};
    m_lines.Line(L"0 HEAD");
    Tag(1, L"SOUR", m_b55 ? L"KYV" : L"KYV 5.0");
    Tag(2, L"NAME", L"Kyvolon");
    Tag(2, L"VERS", GetExchangeProgramVersion());
    Tag(2, L"CORP", L"Orvane");
    Tag(3, L"ADDR", kGedcomMakerAddress[0]);
    Tag(4, L"CONT", kGedcomMakerAddress[1]);
    Tag(4, L"CONT", kGedcomMakerAddress[2]);
    if (m_options.destination >= 0 && m_options.destination <= 7) Tag(1, L"DEST", kDest[m_options.destination]);
    const time_t now = GetExchangeTime();
    CDate today;
    today.SetFromTime(now);
    Tag(1, L"DATE", GedcomDate(today));
    struct tm local = {};
    localtime_s(&local, &now);
    Format(L"2 TIME %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    Tag(1, L"FILE", fileName);
    m_lines.Line(L"1 GEDC");
    Tag(2, L"VERS", m_b55 ? L"5.5" : L"4.0");
    m_lines.Line(L"2 FORM LINEAGE-LINKED");
    Tag(1, L"CHAR", GedcomCharsetName(m_options.charset));
    static const wchar_t* const kLanguages[][2] = {
        {L"EN", L"English"}, {L"ES", L"Spanish"}, {L"FR", L"French"}, {L"PT", L"Portuguese"}, {L"DE", L"German"},
        {L"SV", L"Swedish"}, {L"ZH", L"Chinese"}, {L"JA", L"Japanese"}, {L"KO", L"Korean"}};
    std::wstring code = GetLanguageUI();
    for (wchar_t& c : code) c = UniCharUpper(c);
    for (const auto& l : kLanguages)
        if (code == l[0]) Tag(1, L"LANG", l[1]);

    if (m_options.submitter && submitter) {
        bool any = false;
        for (int i : {0, 1, 2, 3, 4, 6, 7, 8}) any = any || !submitter->texts[i].empty();
        if (any) {
            const std::wstring* t = submitter->texts;
            m_lines.Line(L"1 SUBM @SUB1@");
            m_lines.Line(L"0 @SUB1@ SUBM");
            Tag(1, L"NAME", t[0]);
            bool first = true;
            for (int i = 1; i <= 4; ++i) {
                if (t[i].empty()) continue;
                Tag(first ? 1 : 2, first ? L"ADDR" : L"CONT", t[i]);
                first = false;
            }
            // The country belongs under ADDR, an empty one if need be.
            if (first && !t[5].empty()) m_lines.Line(L"1 ADDR");
            Tag(2, L"CTRY", t[5]);
            Tag(1, L"PHON", t[6]);
            if (m_options.destination == kDestArchive) Tag(1, L"CVN", t[7]);
            Tag(1, L"EMAIL", t[8]);
        }
    }
    return m_lines.Failed() ? 0 : 1;
}

// ---- event definitions, sources, repositories ---------------------------------------------------

int CGedcomDialect::WriteEventDefinition(LONG number)
{
    CEventType type;
    if (!K5_GetRecord(number, kKindEventType, &type, 0, kNavExact)) return m_lines.Failed() ? 0 : 1;
    // A type of a tag of its own ("_MILT") is a record of that tag; a
    // standard tag (OCCU, RESI, ...) names no record in GEDCOM, so its
    // definition is an _EVENT_DEFN keyed by the tag, which other readers
    // take and our import matches to the type of that tag.
    const std::wstring tag = W(type.GetGedcomTag());
    if (!tag.empty() && tag[0] == L'_') Format(L"0 @ET%ld@ %ls", number, tag.c_str());
    else Tag(0, L"_EVENT_DEFN", tag.empty() ? W(type.GetTitle()) : tag);
    const char owner = type.GetOwnerLetter();
    if (owner == 'I' || owner == 'M') Format(L"1 TYPE %c", owner);
    Tag(1, L"TITL", W(type.GetTitle()));
    // The type's own abbreviation only: the family file stores the title's
    // first 20 characters when a type has none, and that made-up label
    // would come back as an abbreviation the type never had.
    const std::wstring abbreviation = W(type.GetAbbreviation()), title = W(type.GetTitle());
    auto trimmed = [](std::wstring t) {
        while (!t.empty() && t.back() == L' ') t.pop_back();
        return t;
    };
    if (trimmed(abbreviation) != trimmed(title.substr(0, 20))) Tag(2, L"ABBR", abbreviation);
    Tag(1, L"ABBR", W(type.GetShortForm()));
    static const wchar_t* const kSentences[kEventTypeSentences] = {
        L"_SENM", L"_SENDOM", L"_SENPOM", L"_SENDPM", L"_SENF", L"_SENDOF",
        L"_SENPOF", L"_SENDPF", L"_SENU", L"_SENDOU", L"_SENPOU", L"_SENDPU"};
    for (int i = 0; i < kEventTypeSentences; ++i) Tag(1, kSentences[i], W(type.GetSentence(i)));
    Format(L"1 _DATE_TYPE %d", type.GetFlag(0));
    Format(L"1 _PLACE_TYPE %d", type.GetFlag(2));
    Format(L"1 _DESC_FLAG %d", type.GetFlag(1));
    Format(L"1 _CONF_FLAG %d", type.GetFlag(3));
    return m_lines.Failed() ? 0 : 1;
}

int CGedcomDialect::WriteSource(LONG number)
{
    SourceRecord src;
    if (!K5_GetRecord(number, kKindSource, RecordRef(&src))) return m_lines.Failed() ? 0 : 1;
    Format(L"0 @S%ld@ SOUR", number);
    // The call number and its media go under the repository, where other
    // readers look for them; a source without a repository names none
    // ("1 REPO" without a pointer).
    const std::wstring callNumber = W(src.m_callNumber);
    std::wstring notes = W(src.m_notes);
    const std::vector<std::wstring> media =
        callNumber.empty() || !m_options.notes ? std::vector<std::wstring>() : TakeGedcomMediumParagraphs(notes);
    RepositoryRecord rep;
    if (src.m_nRepository > 0 && K5_GetRecord(src.m_nRepository, kKindRepository, RecordRef(&rep))) {
        Format(L"1 REPO @REPO%ld@", (long)src.m_nRepository);
        m_usedRepositories.SetBit(src.m_nRepository);
    } else if (!callNumber.empty()) {
        m_lines.Line(L"1 REPO");
    }
    Tag(2, L"CALN", callNumber);
    for (const std::wstring& m : media) Tag(3, L"MEDI", m);
    LongText(1, L"TITL", W(src.m_title));
    LongText(1, L"AUTH", W(src.m_author));
    if (!src.m_author.IsEmpty() && src.m_nKind != 0) Format(L"2 _TYPE %c", (wchar_t)src.m_nKind);
    LongText(1, L"PUBL", W(src.m_publication));
    Tag(1, L"_OTHER", W(src.m_other));
    if (m_options.notes) LongText(1, L"NOTE", notes);
    LongText(1, L"TEXT", W(src.m_text));
    if (src.m_bItalic) m_lines.Line(L"1 _ITALIC Y");
    if (src.m_bParentheses) m_lines.Line(L"1 _PAREN Y");
    // The reader takes the master flag back from this line.
    if (src.m_bFirstFlag) m_lines.Line(L"1 _MASTER Y");
    if (m_b55 && m_options.multimedia && src.GetMediaItems()) WriteMedia(*src.GetMediaItems(), 1);
    return m_lines.Failed() ? 0 : 1;
}

int CGedcomDialect::WriteRepository(LONG number)
{
    RepositoryRecord rep;
    if (!K5_GetRecord(number, kKindRepository, RecordRef(&rep))) return m_lines.Failed() ? 0 : 1;
    Format(L"0 @REPO%ld@ REPO", number);
    Tag(1, L"NAME", W(rep.m_name));
    // The first non-empty address line goes on ADDR, the later ones on
    // CONT: lines 2 to 4 are never lost behind an empty line 1.
    bool first = true;
    for (const CString& line : rep.m_address) {
        if (line.IsEmpty()) continue;
        Tag(first ? 1 : 2, first ? L"ADDR" : L"CONT", W(line));
        first = false;
    }
    Tag(1, L"PHON", W(rep.m_phone));
    if (m_options.notes) LongText(1, L"NOTE", W(rep.m_noteText));
    return m_lines.Failed() ? 0 : 1;
}

// ---- notes, citations, multimedia -------------------------------------------------------------

std::wstring CGedcomDialect::NoteText(LONG owner, RecordKind kind, LONG chain) const
{
    if (!m_options.notes) return std::wstring();
    wchar_t* text = chain > 0 ? K5_GetNoteText(chain, 1, kind, 0, m_options.confidential, 0)
                              : owner > 0 ? K5_GetNoteText(owner, 0, kind, 0, m_options.confidential, 0) : nullptr;
    std::wstring out = text ? text : L"";
    K5_FreeText(text);
    return out;
}

int CGedcomDialect::WriteNoteAndCitations(LONG noteOwner, RecordKind noteKind, LONG noteChain, LONG citationOwner, char code,
                                          int level)
{
    LongText(level, L"NOTE", NoteText(noteOwner, noteKind, noteChain));
    if (m_b55) WriteCitations(citationOwner, code, level);
    return m_lines.Failed() ? 0 : 1;
}

int CGedcomDialect::WriteCitations(LONG owner, char code, int level)
{
    if (!m_options.sources || owner < 1) return m_lines.Failed() ? 0 : 1;
    std::vector<int32_t> list;
    K5_GetRinList(list, kKindCitation, owner, code);
    for (int32_t c : list) {
        CitationRecord cit;
        if (!K5_GetRecord(c, kKindCitation, RecordRef(&cit))) continue;
        if (SourceExists(cit.m_nSource)) {
            Format(L"%d SOUR @S%ld@", level, (long)cit.m_nSource);
            m_usedSources.SetBit(cit.m_nSource);
        } else {
            Format(L"%d SOUR", level);
        }
        // A page of several lines keeps them on CONT lines instead of "~".
        const std::wstring page = W(cit.m_text);
        if (page.find_first_of(L"\r\n") == std::wstring::npos) Tag(level + 1, L"PAGE", page);
        else LongText(level + 1, L"PAGE", page);
        if (m_options.notes) LongText(level + 1, L"NOTE", W(cit.m_comments));
        const bool hasDate = cit.m_date.HasValue();
        if (!cit.m_actualText.IsEmpty() || hasDate) {
            Format(L"%d DATA", level + 1);
            LongText(level + 2, L"TEXT", W(cit.m_actualText));
            if (hasDate) {
                GedcomDateInto(cit.m_date, false, m_dateText);
                Tag(level + 2, L"DATE", m_dateText);
            }
        }
        if (m_options.multimedia && cit.GetMediaItems()) WriteMedia(*cit.GetMediaItems(), level + 1);
    }
    return m_lines.Failed() ? 0 : 1;
}

int CGedcomDialect::WriteMedia(const CMediaItem& item, int n)
{
    std::wstring path = W(item.m_path);
    const size_t lf = path.find(L'\n');
    if (lf != std::wstring::npos) path.resize(lf);   // a Photo CD's disc id stays home
    const size_t slash = path.find_last_of(L"\\/"), dot = path.find_last_of(L'.');
    const std::wstring ext = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
                                 ? path.substr(dot + 1) : std::wstring();
    Format(L"%d OBJE", n);
    Tag(n + 1, L"FORM", ext);
    Tag(n + 1, L"FILE", path);
    m_lines.Line(GedFormat(L"%d TITL %ls", n + 1, (const wchar_t*)item.m_title));
    m_lines.Line(GedFormat(L"%d NOTE %ls", n + 1, (const wchar_t*)item.m_note));
    Format(L"%d _SCBK %c", n + 1, item.m_nFlags & 0x04 ? L'Y' : L'N');
    Format(L"%d _PRIM %c", n + 1, item.m_nFlags & 0x01 ? L'Y' : L'N');
    Tag(n + 1, L"_TYPE", item.m_cType == 'S' ? L"SOUND" : item.m_cType == 'V' ? L"VIDEO" : L"PHOTO");
    Tag(n + 1, L"_SOUND", W(item.m_soundFile));
    if (item.m_crop[0] || item.m_crop[1] || item.m_crop[2] || item.m_crop[3]) {
        Format(L"%d _CLIP", n + 1);
        Format(L"%d _UNITS INCHES", n + 2);
        Format(L"%d _TOP %d", n + 2, item.m_crop[0]);
        Format(L"%d _BOTTOM %d", n + 2, item.m_crop[1]);
        Format(L"%d _LEFT %d", n + 2, item.m_crop[2]);
        Format(L"%d _RIGHT %d", n + 2, item.m_crop[3]);
    }
    if (item.m_nFlags & 0x02) {
        Format(L"%d _SSHOW Y", n + 1);
        if (item.m_nSlideTime) Format(L"%d _STIME %d.%d", n + 2, item.m_nSlideTime / 10, item.m_nSlideTime % 10);
    }
    static const wchar_t* const kFlip[] = {L"", L"VERT", L"HORIZ", L"VERTHORIZ"};
    static const wchar_t* const kTurn[] = {L"", L"90", L"180", L"270"};
    Tag(n + 1, L"_FLIP", kFlip[(item.m_nFlags >> 3) & 3]);
    Tag(n + 1, L"_ROTATE", kTurn[(item.m_nFlags >> 5) & 3]);
    return m_lines.Failed() ? 0 : 1;
}

int CGedcomDialect::WriteMediaChain(LONG first)
{
    std::unordered_set<LONG> seen;   // a chain that loops ends the walk
    for (LONG n = first; n > 0 && seen.insert(n).second;) {
        CMediaItem item;
        if (!K5_GetRecord(n, kKindMedia, RecordRef(&item))) break;
        if (!WriteMedia(item, 1)) return 0;
        n = item.m_nNext;
    }
    return m_lines.Failed() ? 0 : 1;
}
