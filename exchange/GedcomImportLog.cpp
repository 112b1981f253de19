// exchange/GedcomImportLog.cpp
// The import's message log and report (GedcomImportLog.h).
#include "exchange/GedcomImportLog.h"

#include "exchange/GedcomCharset.h"

#include "lang/ids/temple.h"

#include "base/CoreServices.h"
#include "base/ScopedHandles.h"
#include "lang/KyvRes.h"

#include <ctime>

// Gathers an import's messages as one growing text and turns it into the report file. Error,
// Warning, WarningWhole and Unread hand their entry to Add, which counts the message id, names the
// place and fills in the message; Overflow appends its text directly. Entries are worded when they
// are made, so a volume's name must be set before an entry refers to it. At the end
// WriteGedcomImportReport has GedcomImportReportText put the head before the log and writes the
// result.
std::wstring FormatImportMessage(UINT id, const ImportArgs& args, bool whole)
{
    std::wstring format = LoadStringText(id);
    // With no text for the id, a format is made from the number and one placeholder for each
    // value: id 1234 with values a and b gives "#1234 %1 %2" and then "#1234 a b". Nine is the
    // limit because a placeholder has a single digit.
    if (format.empty()) {
        format = L"#" + std::to_wstring(id);
        for (size_t i = 0; i < args.size() && i < 9; ++i) format += L" %" + std::to_wstring(i + 1);
    }
    std::wstring out;
    out.reserve(format.size() + 32);
    for (size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        // Only a percent sign before 1 to 9 is a placeholder, so "50%" stays as it is and "%12" is
        // value 1 followed by a 2. The output is not scanned again: a "%1" inside a value stays
        // literal.
        if (c == L'%' && i + 1 < format.size() && format[i + 1] >= L'1' && format[i + 1] <= L'9') {
            const size_t n = (size_t)(format[i + 1] - L'1');
            if (n < args.size()) {
                std::wstring value = args[n];
                if (!whole && value.size() > CGedcomImportLog::kMaxEntryValue)
                    value.resize(CGedcomImportLog::kMaxEntryValue);
                out += value;
            }
            // Skips the digit even when there is no such value, so "%3" with two values leaves
            // nothing behind.
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void CGedcomImportLog::SetVolumeName(int volume, const std::wstring& name)
{
    if (volume < 0) return;
    // A gap is filled with empty names: volume 2 set first makes three slots, of which 0 and 1 are
    // empty.
    if ((size_t)volume >= m_volumes.size()) m_volumes.resize((size_t)volume + 1);
    m_volumes[(size_t)volume] = name;
}

int CGedcomImportLog::CountOf(UINT id) const
{
    auto it = m_counts.find(id);
    return it == m_counts.end() ? 0 : it->second;
}

void CGedcomImportLog::Count(UINT id)
{
    ++m_counts[id];   // keeps (1)
}

std::wstring CGedcomImportLog::LocusText(const ImportLocus* at) const
{
    std::wstring out;
    if (!at) return out;
    if (at->volume >= 0) {
        const std::wstring name = (size_t)at->volume < m_volumes.size() ? m_volumes[(size_t)at->volume] : std::wstring();
        out += name + L" " + FormatImportMessage(IDS_GEDIMP_LINE, {std::to_wstring(at->line)}) + L": ";
    }
    if (at->kind && at->record > 0) {
        // Each record by its own kind: a source's number is no person's RIN.
        const UINT kind = at->kind == 'M'   ? IDS_RECNUM_MRIN
                          : at->kind == 'S' ? IDS_GEDIMP_RECORD_SOURCE
                          : at->kind == 'R' ? IDS_GEDIMP_RECORD_REPOSITORY
                                            : IDS_RECNUM_RIN;
        out += LoadStringText(kind) + L" " + std::to_wstring(at->record) + L": ";
    }
    return out;
}

// An entry is one line of lead, place and message, then the listed lines, each behind a tab, then
// an empty line that parts it from the next. Null lines mean no list.
void CGedcomImportLog::Add(const wchar_t* kindText, const ImportLocus* at, UINT id, const ImportArgs& args,
                           const std::vector<std::wstring>* lines, bool whole)
{
    Count(id);
    m_text += kindText;
    m_text += L" ";
    m_text += LocusText(at);
    m_text += FormatImportMessage(id, args, whole);
    m_text += L"\r\n";
    if (lines) {
        for (const std::wstring& line : *lines)
            m_text += L"\t" + line + L"\r\n";   // whole: keeps (2)
    }
    m_text += L"\r\n";
}

void CGedcomImportLog::Error(const ImportLocus* at, UINT id, const ImportArgs& args)
{
    // Raised first, because the entry carries its own number and the listener gets the count that
    // includes it.
    ++m_nErrors;
    Add(FormatImportMessage(IDS_GEDIMP_ERROR_ENTRY, {std::to_wstring(m_nErrors)}).c_str(), at, id, args, nullptr);
    if (onError) onError(m_nErrors);
}

void CGedcomImportLog::Warning(const ImportLocus* at, UINT id, const ImportArgs& args)
{
    Add(LoadStringText(IDS_GEDIMP_WARNING_ENTRY).c_str(), at, id, args, nullptr);
}

void CGedcomImportLog::WarningWhole(const ImportLocus* at, UINT id, const ImportArgs& args)
{
    Add(LoadStringText(IDS_GEDIMP_WARNING_ENTRY).c_str(), at, id, args, nullptr, true);
}

void CGedcomImportLog::Unread(const ImportLocus* at, UINT id, const ImportArgs& args,
                              const std::vector<std::wstring>& lines)
{
    ++m_nNotKept;   // keeps (4)
    Add(FormatImportMessage(IDS_GEDIMP_NOT_KEPT_ENTRY, {std::to_wstring(m_nNotKept)}).c_str(), at, id, args, &lines);
}

// Shares its numbering with Error: after two errors an overflow is number 3. The text goes below
// the message, and no place is named.
void CGedcomImportLog::Overflow(const std::wstring& text)
{
    ++m_nErrors;
    Count(IDS_GEDIMP_OVERFLOW);
    m_text += FormatImportMessage(IDS_GEDIMP_OVERFLOW, {std::to_wstring(m_nErrors)}) + L"\r\n" +
              (text.size() > kMaxEntryValue ? text.substr(0, kMaxEntryValue) : text) + L"\r\n\r\n";
}

std::wstring CGedcomImportLog::Text() const
{
    return m_text;
}

std::wstring GedcomImportReportText(const GedcomReportHead& head, const CGedcomImportLog& log)
{
    wchar_t today[64] = {};
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_s(&local, &now);
    wcsftime(today, 64, L"%d %b %Y", &local);
    std::wstring out = LoadStringText(head.returnMode ? IDS_RETURN_REPORT_TITLE : IDS_GEDIMP_REPORT_TITLE) + L" - " +
                       today + L"\r\n";
    out += L"    " + LoadStringText(IDS_GEDIMP_REPORT_FILE) + L" " + head.volumeName;
    if (!head.fileDate.empty()) out += L" (" + head.fileDate + L")";
    out += L"\r\n";
    // The program's identifier, its name (when it says more) and version.
    std::wstring writer = head.sourceId;
    // The comparison ignores case, so an identifier "ABC" with the name "Abc" is printed once.
    if (!head.sourceName.empty() && GedcomUpper(head.sourceName) != GedcomUpper(head.sourceId))
        writer += L" " + head.sourceName;
    if (!head.sourceVersion.empty()) writer += L" " + head.sourceVersion;
    out += L"    " + LoadStringText(IDS_GEDIMP_REPORT_SOURCE) + L" " + writer + L"\r\n";
    out += L"    " + LoadStringText(IDS_GEDIMP_REPORT_SUBMITTER) + L" " +
           (head.submitter.empty() ? LoadStringText(IDS_UNKNOWN) : head.submitter) + L"\r\n";
    const struct { UINT id; long n; } counts[] = {{IDS_GEDIMP_REPORT_INDIVIDUALS, head.individuals},
                                                 {IDS_GEDIMP_REPORT_MARRIAGES, head.marriages},
                                                 {IDS_GEDIMP_REPORT_SOURCES, head.sources},
                                                 {IDS_GEDIMP_REPORT_REPOSITORIES, head.repositories}};
    for (const auto& c : counts) out += L"    " + LoadStringText(c.id) + L" " + std::to_wstring(c.n) + L"\r\n";
    if (head.returnMode) {
        out += L"    " + LoadStringText(IDS_RETURN_REPORT_IMPORTED) + L" " + std::to_wstring(head.imported) + L"\r\n";
        out += L"\r\n" + head.importedList;
    } else {
        out += L"    " + LoadStringText(IDS_GEDIMP_REPORT_ERRORS) + L" " + std::to_wstring(log.ErrorCount()) + L"\r\n";
        out += L"    " + LoadStringText(IDS_GEDIMP_REPORT_NOT_KEPT) + L" " + std::to_wstring(log.NotKeptCount()) +
               L"\r\n\r\n";
        // Warnings alone do not bring this line, though they stand in the log below.
        if (log.ErrorCount() > 0 || log.NotKeptCount() > 0)
            out += LoadStringText(IDS_GEDIMP_REPORT_SEE_BELOW) + L"\r\n\r\n";
    }
    out += log.Text();
    if (head.returnMode && !head.rejectedList.empty()) {
        out += L"\r\n\r\n";
        // The three strings must keep consecutive ids, starting at the first.
        for (UINT id = IDS_RETURN_REJECTED_FIRST; id < IDS_RETURN_REJECTED_FIRST + 3; ++id)
            out += LoadStringText(id) + L"\r\n";
        out += head.rejectedList;
    }
    return out;
}

// The text is built in full before the file is opened, so an old report is replaced only when the
// new one is ready.
int WriteGedcomImportReport(const std::wstring& path, const GedcomReportHead& head, const CGedcomImportLog& log)
{
    const std::wstring text = GedcomImportReportText(head, log);
    std::string bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (wchar_t c : text) {
        // Low byte first, to match the mark: U+20AC becomes AC 20. A wchar_t has 16 bits on
        // Windows, so a surrogate pair goes out as its two halves.
        bytes.push_back((char)(c & 0xFF));
        bytes.push_back((char)(c >> 8));
    }
    scoped::File file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return 0;
    DWORD written = 0;
    // A short write counts as a failure too.
    return WriteFile(file.Get(), bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size() ? 1 : 0;
}
