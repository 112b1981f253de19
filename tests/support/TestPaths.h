// tests/support/TestPaths.h
// Where a test finds its data and where it may write: the project's own
// tests/data, the shared third-party data beside the project, the build
// folder (program, language libraries) and a fresh scratch folder per test.
#ifndef KYV_TESTS_SUPPORT_TESTPATHS_H
#define KYV_TESTS_SUPPORT_TESTPATHS_H

#include <string>

namespace testpaths {

// Folder of tests/data, as a Windows path with backslashes, no trailing one.
std::wstring DataDir();
// Folder ../shared beside the project (third-party GEDCOM files, tables).
std::wstring SharedDir();
// The path of a file under ../shared when it is there, else empty. A test
// that needs it skips when it is missing, naming the path:
//   std::wstring path = testpaths::SharedFile(L"data\\table.tsv");
//   if (path.empty()) GTEST_SKIP() << testpaths::MissingShared(L"data\\table.tsv");
std::wstring SharedFile(const std::wstring& relative);
// "missing: <path>" for the skip message.
std::string MissingShared(const std::wstring& relative);
// The build folder's bin/ (Kyvolon.exe, language libraries).
std::wstring BinDir();
// build/artefacts beside bin/ (created when missing): the screenshots and
// other pictures a reviewer looks at; build/artefacts/cp<code page> in the
// copies started as Windows 98 under another code page.
std::wstring ArtefactDir();
// True in the copies of a test started as Windows 98 (KYV_EXPECT_PLATFORM).
bool RunsAsNineX();
// The program the test starts: bin/Kyvolon.exe, or the copy named by
// KYV_PROGRAM (the copy that runs as Windows 98).
std::wstring ProgramFile();
// A new empty folder under the system temp folder, removed with its
// contents when the object goes away.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }
private:
    std::wstring m_path;
};

// Whole-file helpers for byte-level checks. The reader shares write and
// delete access, so it also reads work files open with delete-on-close.
std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

} // namespace testpaths

#endif
