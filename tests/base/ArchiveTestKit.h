// tests/base/ArchiveTestKit.h
// Shared pieces of the archive tests: the folder of archives made by other
// tools (tests/base/archive_fixtures.py, run by CTest before test_base),
// family-file-like test bytes, and file helpers.
#ifndef KYV_TESTS_BASE_ARCHIVETESTKIT_H
#define KYV_TESTS_BASE_ARCHIVETESTKIT_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Progress.h"

namespace archivetest {

// build/archive-fixtures; empty when the fixtures were not made (the test
// program run alone, outside CTest).
std::wstring FixtureDir();
// Bytes of mixed text, zero runs and noise, the same for the same seed.
std::string FamilyBytes(uint32_t seed, size_t size);
bool FileExists(const std::wstring& path);
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& text);   // UTF-8

// Records what the archive code reports; cancels once the position has
// reached `cancelAt` (never with -1).
class RecordingProgress : public IProgress {
public:
    explicit RecordingProgress(int cancelAt = -1) : m_cancelAt(cancelAt) {}
    void SetRange(int low, int high) override { m_low = low, m_high = high; }
    void SetPosition(int pos) override { m_positions.push_back(pos); }
    void SetStatusId(UINT id) override { m_statusIds.push_back(id); }
    int IsCancelled() override
    {
        ++m_polls;
        return m_cancelAt >= 0 && !m_positions.empty() && m_positions.back() >= m_cancelAt;
    }
    int m_low = 0, m_high = 0, m_polls = 0, m_cancelAt;
    std::vector<int> m_positions;
    std::vector<UINT> m_statusIds;
};

} // namespace archivetest

#endif
