// edit/SourceTexts.cpp
// Source, citation and repository texts and duplicate tests (SourceTexts.h).
#include "edit/SourceTexts.h"

#include "db/engine/K5.h"
#include "dates/MonthNames.h"   // TrimRightCString

#include <initializer_list>

namespace {

// Reads the repository of a source; false (and an empty record) when there
// is none or it cannot be read.
bool ReadRepository(int32_t number, RepositoryRecord& rep)
{
    rep.Clear();
    return number > 0 && K5_GetRecord(number, kKindRepository, RecordRef(&rep)) == 1;
}

bool ReadSource(int32_t number, SourceRecord& src)
{
    src.Clear();
    return number > 0 && K5_GetRecord(number, kKindSource, RecordRef(&src)) == 1;
}

CString Trimmed(const CString& text)
{
    CString t = text;
    TrimRightCString(t, nullptr);
    return t;
}

bool EndsWith(const CString& t, wchar_t c) { return !t.IsEmpty() && t[t.GetLength() - 1] == c; }

void AddPeriod(CString& t)
{
    if (!t.IsEmpty() && !EndsWith(t, L'.')) t += L'.';
}

// ", " when the text is not empty.
void AddSeparator(CString& t)
{
    if (!t.IsEmpty()) t += L", ";
}

// The title, in italic tags or with its positions noted when set in italics.
void AddTitle(CString& t, const SourceRecord& src, bool italics, int* start, int* end)
{
    const bool italic = italics && src.m_bItalic && !src.m_title.IsEmpty();
    if (start) *start = -1;
    if (end) *end = -1;
    if (italic && start && end) {
        *start = t.GetLength();
        t += src.m_title;
        *end = t.GetLength();
    } else if (italic) {
        t += L"<I>" + src.m_title + L"</I>";
    } else {
        t += src.m_title;
    }
}

// The publication facts: after a text, "," (unless in parentheses) and a
// blank; then the facts, in parentheses when the source says so.
void AddPublication(CString& t, const SourceRecord& src)
{
    if (src.m_publication.IsEmpty()) return;
    if (!t.IsEmpty()) t += src.m_bParentheses ? L" " : L", ";
    t += src.m_bParentheses ? L"(" + src.m_publication + L")" : src.m_publication;
}

// ", " and the repository's name and each non-empty address line; nothing
// for an unreadable repository (2). A line that repeats one written before
// (an imported address often holds its first line twice, as the address
// and as its first line) is written once.
void AddRepository(CString& t, int32_t number)
{
    RepositoryRecord rep;
    if (!ReadRepository(number, rep)) return;
    t += L", " + rep.m_name;
    for (int i = 0; i < kRepositoryAddressLines; ++i) {
        const CString line = Trimmed(rep.m_address[i]);
        bool repeated = line.IsEmpty();
        for (int j = 0; j < i && !repeated; ++j)
            repeated = Trimmed(rep.m_address[j]) == line;
        if (!repeated) t += L", " + rep.m_address[i];
    }
}

// CR LF and the trimmed text, in quotes when asked, closed by a period when
// asked and it has none; nothing for a text that is empty or blank.
void AddTextLine(CString& t, const CString& text, bool quoted, bool period)
{
    CString body = Trimmed(text);
    if (body.IsEmpty()) return;
    if (period) AddPeriod(body);
    t += L"\r\n";
    t += quoted ? L"\"" + body + L"\"" : body;
}

CString DateText(const CDate& date, bool english)
{
    CDate copy(date);
    return copy.FormatText(english);
}

std::wstring W(const CString& s) { return s.Str(); }

} // namespace

CString FormatText(const SourceRecord& src, bool italics, int* titleStart, int* titleEnd)
{
    CString t = src.m_author;
    AddSeparator(t);
    AddTitle(t, src, italics, titleStart, titleEnd);
    if (!src.m_other.IsEmpty()) t += L", " + src.m_other;
    AddPublication(t, src);
    AddRepository(t, src.m_nRepository);
    if (!src.m_callNumber.IsEmpty()) {
        AddSeparator(t);
        t += src.m_callNumber;
    }
    AddPeriod(t);
    AddTextLine(t, src.m_text, true, false);
    AddTextLine(t, src.m_notes, false, true);
    return t;
}

CString FormatForReport(const CitationRecord& cit, const CitationReportForm& form)
{
    SourceRecord src;
    ReadSource(cit.m_nSource, src);
    const bool full = !form.compact && !form.brief;
    CString t;
    if (!form.brief) t = src.m_author;
    if (!src.m_title.IsEmpty()) {
        AddSeparator(t);
        AddTitle(t, src, form.italics, nullptr, nullptr);
    }
    if (full) {
        if (!src.m_other.IsEmpty()) {
            AddSeparator(t);
            t += src.m_other;
        }
        AddPublication(t, src);
    }
    for (const CString& part : {cit.m_text, DateText(cit.m_date, false)}) {
        if (part.IsEmpty()) continue;
        AddSeparator(t);
        t += part;
    }
    if (full) {
        AddRepository(t, src.m_nRepository);
        if (!src.m_callNumber.IsEmpty()) {
            AddSeparator(t);
            t += src.m_callNumber;
        }
    }
    AddPeriod(t);
    if (full) {
        if (form.withTexts) AddTextLine(t, src.m_text, true, true);
        if (form.withComments) AddTextLine(t, src.m_notes, false, false);
    }
    AddPeriod(t);
    if (!form.brief) {
        if (form.withTexts) AddTextLine(t, cit.m_actualText, true, true);
        if (form.withComments) AddTextLine(t, cit.m_comments, false, true);
    }
    return t;
}

std::wstring FormatForExport(const CitationRecord& cit)
{
    SourceRecord src;
    ReadSource(cit.m_nSource, src);
    std::wstring t = W(src.m_author);
    if (!src.m_title.IsEmpty()) t += (t.empty() ? L"" : L", ") + W(src.m_title);
    t += L"; ; " + W(src.m_publication) + L"; ";
    bool added = false;
    for (const CString* part : std::initializer_list<const CString*>{&src.m_callNumber, &cit.m_reference, &cit.m_text}) {
        if (part->IsEmpty()) continue;
        t += (added ? L", " : L"") + W(*part);
        added = true;
    }
    t += L"; ";
    // A repository is written with no "; " after it; it counts as written
    // since the groups closed, so the date and texts that follow are set off
    // by ". " instead of running on into its address.
    RepositoryRecord rep;
    size_t mark = 0;
    if (ReadRepository(src.m_nRepository, rep)) {
        mark = t.size();
        t += L", " + W(rep.m_name);
        for (const CString& line : rep.m_address)
            if (!line.IsEmpty()) t += L", " + W(line);
    } else {
        t += L"; ";
        mark = t.size();
    }
    t += W(src.m_other);
    const CString date = DateText(cit.m_date, true);
    if (!date.IsEmpty()) t += (t.size() > mark ? L". " : L"") + W(date);
    for (const CString* text : std::initializer_list<const CString*>{&src.m_text, &src.m_notes, &cit.m_actualText, &cit.m_comments}) {
        if (text->IsEmpty()) continue;
        // After a text that ends in a full stop a blank still parts the next one.
        if (t.size() > mark) t += t.back() == L'.' ? L" " : L". ";
        t += W(*text);
    }
    while (!t.empty() && t.back() == L';') t.pop_back();
    return t;
}

bool IsSameSource(const SourceRecord& a, const SourceRecord& b)
{
    // Whole texts, (1).
    return a.m_title == b.m_title && a.m_author == b.m_author && a.m_publication == b.m_publication &&
           a.m_other == b.m_other && a.m_callNumber == b.m_callNumber && FormatText(a, true) == FormatText(b, true);
}

bool IsSameAs(const RepositoryRecord& a, const RepositoryRecord& b)
{
    for (int i = 0; i < kRepositoryAddressLines; ++i)
        if (a.m_address[i] != b.m_address[i]) return false;
    return a.m_name == b.m_name && a.m_phone == b.m_phone && a.m_noteText == b.m_noteText;
}

bool IsSameCitation(const CitationRecord& a, const CitationRecord& b)
{
    if (a.m_nSource != b.m_nSource || a.m_cOwner != b.m_cOwner || a.m_nOwner != b.m_nOwner) return false;
    if (a.m_reference != b.m_reference || a.m_text != b.m_text) return false;
    if ((a.m_date.HasValue() || b.m_date.HasValue()) && !a.m_date.Equals(b.m_date)) return false;
    return a.m_actualText == b.m_actualText && a.m_comments == b.m_comments;
}
