// tests/app/ShellRecorder.h
// The recorder program (helpers/Recorder.cpp) as the program the shell
// starts: for http and https addresses and .rtf, .pdf and .html documents
// (or, under a class name of its own, the extensions a test names) while the
// object lives (the machine's class keys, which the shell reads,
// are put back afterwards), and its log of the arguments it got.
#ifndef KYV_TESTS_APP_SHELLRECORDER_H
#define KYV_TESTS_APP_SHELLRECORDER_H

#include <windows.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace apptest {

// bin\KyvRecorder.exe.
std::wstring RecorderPath();

// The log the recorder appends to: each start's arguments, then "cwd=...".
class RecorderLog {
public:
    explicit RecorderLog(const std::wstring& path);
    ~RecorderLog();
    RecorderLog(const RecorderLog&) = delete;
    RecorderLog& operator=(const RecorderLog&) = delete;
    // The starts recorded so far, each its lines without "--"; waits up to
    // ms for at least `count` of them.
    std::vector<std::vector<std::wstring>> Starts(size_t count = 1, DWORD ms = 10000) const;

private:
    std::wstring m_path;
};

class RecorderAssociations {
public:
    // The recorder opens http and https addresses and .rtf, .pdf and .html
    // documents.
    RecorderAssociations();
    // The recorder, under a class name of the caller's, opens files of the
    // given extensions only; another test program running at the same time
    // with its own associations leaves these alone.
    RecorderAssociations(const wchar_t* className, std::initializer_list<const wchar_t*> extensions);
    ~RecorderAssociations();
    RecorderAssociations(const RecorderAssociations&) = delete;
    RecorderAssociations& operator=(const RecorderAssociations&) = delete;

private:
    struct Saved {
        std::wstring key;     // under HKLM\Software\Classes
        bool existed;         // the key was there before
        bool hadValue;        // with a default value
        std::wstring value;   // which was this
    };
    void Set(const std::wstring& key, const std::wstring& text);
    std::vector<Saved> m_saved;
    std::wstring m_class;     // the recorder's class key under HKLM\Software\Classes
};

} // namespace apptest

#endif
