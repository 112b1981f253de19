// tests/exchange/ExportTestKit.h
// Running an export in a test: a host that records the questions and the
// summary and answers as told (Cancel at a chosen record), a removable test
// "disk" of a few KB, and the written file read back as lines.
#ifndef KYV_TESTS_EXCHANGE_EXPORTTESTKIT_H
#define KYV_TESTS_EXCHANGE_EXPORTTESTKIT_H

#include "base/DiskMedium.h"
#include "exchange/GedcomExporter.h"
#include "search/SearchFilter.h"
#include "tests/tools/GedcomCheck.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace exportkit {

class RecordingHost : public IGedcomExportHost {
public:
    int CancelRequested() override { return ++checks == cancelAt ? 1 : 0; }
    int Ask(UINT id, const std::wstring& text, UINT type) override
    {
        asked.push_back(id);
        auto it = answers.find(id);
        return it != answers.end() ? it->second : IGedcomExportHost::Ask(id, text, type);
    }
    void Summary(int ok, long individuals, long families, int cut, int dropped) override
    {
        summary = {ok, (int)individuals, (int)families, cut, dropped};
    }
    int checks = 0;
    int cancelAt = -1;                  // the cancel check that reports Cancel
    std::map<UINT, int> answers;        // message id -> button
    std::vector<UINT> asked;
    std::vector<int> summary;           // ok, individuals, families, cut, dropped
};

// A drive of the given kind whose every disk holds `capacity` bytes.
class TestDisk : public IDiskMedium {
public:
    TestDisk(UINT type, ULONGLONG capacity) : m_type(type), m_capacity(capacity) {}
    UINT DriveType(const std::wstring&) override { return m_type; }
    uint64_t FreeBytes(const std::wstring&) override { return m_capacity; }

private:
    UINT m_type;
    ULONGLONG m_capacity;
};

struct Export {
    int ok = 0;
    std::vector<std::wstring> volumes;
    std::vector<std::wstring> lines;   // the first volume as text (UTF-8 files only)
    std::vector<std::string> problems;
    long individuals = 0, families = 0;
};

// The lines of a UTF-8 file with its mark.
inline std::vector<std::wstring> Utf8Lines(const std::string& bytes)
{
    std::vector<std::wstring> lines;
    size_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < bytes.size()) {
        size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(at, end - at);
        std::vector<wchar_t> wide(line.size() + 1);
        Utf8ToUtf16(wide.data(), line.c_str(), (int)line.size());
        lines.emplace_back(wide.data());
        at = end + 2;
    }
    return lines;
}

// Runs one export to path with the options; the checker runs on whatever
// was written.
inline Export RunExport(const std::wstring& path, const GedcomOptions& options, IGedcomExportHost* host = nullptr,
                  IDiskMedium* medium = nullptr, const std::vector<GedcomCommand>* commands = nullptr,
                  const CSearchFilter* selection = nullptr)
{
    Export e;
    CGedcomExporter exporter;
    exporter.m_options = options;
    exporter.SetHost(host);
    IDiskMedium* const previousMedium = SetDiskMedium(medium);
    GedcomSubmitter submitter;
    submitter.texts[0] = L"Ελένη Παπαδοπούλου";
    submitter.texts[2] = L"Οδός Ερμού 10";
    submitter.texts[3] = L"105 63 Αθήνα";
    submitter.texts[5] = L"Ελλάδα";
    submitter.texts[8] = L"eleni@example.gr";
    exporter.SetSubmitter(submitter);
    if (exporter.OpenOutput(path, L"")) {
        exporter.m_outputPathText = path;
        e.ok = exporter.Run(commands, selection);
    }
    SetDiskMedium(previousMedium);
    e.volumes = exporter.m_volumes;
    e.individuals = exporter.m_nIndividualsWritten;
    e.families = exporter.m_nFamiliesWritten;
    if (!e.volumes.empty()) {
        e.problems = CheckGedcomFiles(e.volumes);
        if (options.charset == 0) e.lines = Utf8Lines(ReadFileBytes(e.volumes[0]));
    }
    return e;
}

// Every option that adds lines on.
inline GedcomOptions FullOptions(int charset = 0, int version = 1)
{
    GedcomOptions o;
    o.charset = charset;
    o.version = version;
    o.notes = o.sources = o.multimedia = o.address = o.ordinances = o.living = o.submitter = 1;
    return o;
}

inline bool Has(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    for (const std::wstring& l : lines)
        if (l == line) return true;
    return false;
}

inline bool Contains(const std::vector<std::wstring>& lines, const std::wstring& part)
{
    for (const std::wstring& l : lines)
        if (l.find(part) != std::wstring::npos) return true;
    return false;
}

// The lines of the record that starts with the record line.
inline std::vector<std::wstring> Record(const std::vector<std::wstring>& lines, const std::wstring& start)
{
    std::vector<std::wstring> out;
    bool in = false;
    for (const std::wstring& l : lines) {
        if (l.rfind(L"0 ", 0) == 0) in = l == start;
        if (in) out.push_back(l);
    }
    return out;
}

} // namespace exportkit

#endif
